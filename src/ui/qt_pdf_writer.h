// A finished print job as the worker threads take it, and how a worker draws it: on the installed
// printer it goes to, or into a PDF file made whole in memory and then put in the place of the
// named file.
#pragma once

#include <QFont>
#include <QPageLayout>
#include <QPointF>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "printing/print_device.h"

class QPrinter;

namespace tlx::ui {

struct WorkerFonts;

// Where a page layout of the given size goes on a printer's sheet (paper and printable area in
// the printer's pixels): centred on the paper, within the printable area, and scaled down (never
// up) only when it does not fit; offset from the printable area's top left.
struct LayoutPlacement {
    double scale = 1;
    QPointF offset;
};

// The face a report font name is drawn in: the classic faces map to their metric twins.
QString ReportFace(const std::string& name);
// The weight a bold text of the family prints at: bold, or the family's heaviest face where that is
// lighter (a demi-bold) beside a lighter one, so that no bold is faked over it. A family of one
// weight is asked for bold, which the toolkit fakes from its one face.
int BoldWeight(const QString& family);
// When the report font named is not installed, a note that says so and names the face the reports
// print in instead; empty when it is installed (or none is named).
std::string MissingFaceNote(const std::string& name);
// When the report font named is installed in one weight only, a note that it has no bold face and
// how its headings print; empty otherwise.
std::string NoBoldNote(const std::string& name);
// The report font as Qt draws it.
QFont ReportQFont(const PrintFont& font);

// How far each printable ASCII character's glyph in a font reaches above and below the baseline,
// in the font's pixels on a device, and the most of any of them; a blank reaches nowhere. The
// room the composer keeps between rows is worked from these.
struct GlyphInk {
    double above[95] = {}, below[95] = {};
    double mostAbove = 0, mostBelow = 0;
};
// The glyphs' ink of the font on the device (none: the screen).
GlyphInk MeasureGlyphInk(const QFont& font, const QPaintDevice* device = nullptr);

// Whether the bytes are a whole PDF file: its header at the start and its end-of-file mark last.
bool WholePdf(const QByteArray& bytes);

// How a handed-off job went, once a worker has written it out.
struct JobOutcome {
    void Finish(std::string e);
    bool WaitFor(std::chrono::milliseconds wait);
    void Wait();
    bool Done();

    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::string error;   // read once done
    InPlaceNotes found;  // what the file's write found of an earlier one cut off; read once done
    WriteAdvice advice;  // what a failed write said to do beyond its words; read once done
};

// One drawing of a job: a text (plain or scaled), a rule, or a new sheet.
struct JobDrawing {
    enum Kind { kText, kScaledText, kLine, kNewPage };
    Kind kind = kText;
    int font = 0;  // in the job's font list
    double x = 0, y = 0;
    double a = 0, b = 0;  // a rule's other end, or a scaled text's scales across and down
    std::string text;
};

// Everything a worker needs to draw and write a job, taken from the device when the job ends.
struct QtJob {
    QtJob();
    ~QtJob();
    std::string printerName, pdfFile;
    // The installed printer the job goes to; for a PDF job the page layout and resolution of the
    // PDF printer the pages were measured on.
    std::unique_ptr<QPrinter> printer;
    QPageLayout layout;
    int resolution = 1200;
    QString title;
    // Where the Letter layout lies on the printer's paper, and at what scale.
    LayoutPlacement placement;
    bool drawn = false;
    std::vector<PrintFont> fonts;
    std::vector<JobDrawing> drawings;
    std::shared_ptr<JobOutcome> outcome;
    // The job before this one that writes the same PDF file: the file ends as the later job left it.
    std::shared_ptr<JobOutcome> before;
};

// Draws the job and writes it out, on a worker thread; what went wrong, empty when nothing did.
// A PDF file is written whole in memory first and then put in the place of the named file by an
// ReplaceFileContents (after the job before it that writes the same file).
std::string WriteOutJob(QtJob& job, WorkerFonts& fonts);

}  // namespace tlx::ui

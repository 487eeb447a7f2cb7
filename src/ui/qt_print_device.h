// The print device of the program: QPainter on a QPrinter, either an installed (CUPS) printer or
// the built-in PDF printer, which writes each job to the file named in the registry store.
#pragma once

#include <QElapsedTimer>
#include <QFont>
#include <QPageSize>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/registry_store.h"
#include "platform/system_printer_profile.h"
#include "printing/print_device.h"
#include "ui/qt_pdf_writer.h"

class QPrinter;

namespace tlx::ui {

// Where a page layout of the given size goes on a printer's sheet (see LayoutPlacement).
LayoutPlacement PlaceLayout(const QSizeF& layout, const QRectF& paper, const QRectF& paint);

// The paper a job to an installed printer is laid out on: the printer's own default paper, or
// Letter, the paper the pages were drawn for, when the printer names none.
QPageSize PrinterPaper(const QPageSize& printerDefault);

class PrintWorkers;

// Pages are measured and laid out on the caller's thread, which holds every text and rule of a job
// until the job ends; worker threads then draw and write the finished jobs: PDF jobs side by side
// (a bounded pool, one thread a processor at most), the jobs of an installed printer one after
// another, in the order they were ended, so that the printer's queue keeps the run's order.
class QtPrintDevice : public PrintDevice {
  public:
    // The printer of a job is the program's default printer of the profile (none or not
    // installed: the PDF printer).
    QtPrintDevice(const SystemPrinterProfile* profile, RegistryStore& registry);
    // Waits for the jobs still being written.
    ~QtPrintDevice() override;

    std::string DeviceName() const override;
    // On the PDF printer the job takes the waiting file name at once, so a job that prints nothing
    // leaves no name behind for the next one to wait on.
    void BeginDocument() override;
    // The queue shows this title for the job (the program's title when none is given).
    void SetJobTitle(const std::string& title) override;
    void NewPage() override;
    // Waits until the job is written out.
    void EndDocument() override;
    // A PDF file is written whole in memory first and then put in the place of the named file by
    // ReplaceFileContents, so a full disk or a file-size limit leaves the earlier file as it was and
    // is reported with its reason.
    void EndDocumentLater() override;
    // Waits, letting the window system handle pending events, until the jobs are written out.
    std::vector<std::string> FinishDocuments() override;
    InPlaceNotes TakeFoundNotes() override { return std::exchange(found_, {}); }
    WriteAdvice TakeWriteAdvice() override { return std::exchange(advice_, {}); }
    // A PDF job is dropped and the named file left as it was; a printer's job is ended as usual
    // (what a printer was sent cannot be called back).
    void AbortDocument() override;
    // The pages are laid out for Letter paper with quarter-inch margins whatever the printer's
    // paper (an installed printer's own default paper, PrinterPaper): on other paper that layout
    // is centred, and made smaller only when it does not fit.
    double PageWidth() const override;
    double PageHeight() const override;
    void SetFont(const PrintFont& font) override;
    PrintFont Font() const override { return font_; }
    double TextWidth(const std::string& text) override;
    FontExtents Extents() override;
    FontExtents TextInk(const std::string& text) override;
    void DrawText(double x, double y, const std::string& text) override;
    void DrawScaledText(double x, double y, const std::string& text, double xScale, double yScale) override;
    void DrawLine(double x1, double y1, double x2, double y2) override;
    // Lets the window system handle pending events, at most every few milliseconds.
    void PumpEvents() override;
    // What went wrong in the last job ended with EndDocument.
    std::string Error() const override { return error_; }
    // The first report font of the device's jobs that is not installed, and the face used instead.
    std::string FontNote() const override { return fontNote_; }

  private:
    // A face in one style at the reference size, with the widths of the texts measured in it: a
    // print run uses a handful of fonts for tens of thousands of texts, most of them repeated.
    // Every size of the face is measured here and scaled in proportion, so that a text measures
    // the same at every size in points (the printer renders a face at whole pixels: 8 points are
    // 133 pixels at 1200 dpi, not 133.33, and its glyphs' boxes come in whole pixels too).
    struct FontEntry {
        FontEntry(const QFont& f, QPaintDevice* device);
        QFont font;
        double ascent;
        GlyphInk ink;
        // Shared by the entries of every device of the thread with the same key (KeptWidths).
        std::shared_ptr<std::unordered_map<std::string, double>> widths;
    };
    // A face at one size: its reference face, what the reference's measures are multiplied by,
    // and how its texts are drawn so that they come out at the size measured: scaled by
    // drawScale, their top moved by baselineShift (the printer's own ascent at its whole-pixel
    // size is not quite the one measured).
    struct SizedFont {
        FontEntry* reference = nullptr;
        double factor = 1, drawScale = 1, baselineShift = 0;
    };
    // Face, size (0 for a reference face), bold, italic, underline, and the printer's resolution
    // across and down.
    using FontKey = std::tuple<std::string, double, bool, bool, bool, int, int>;
    // The widths measured in the reference face of key by the devices of this thread, kept from
    // device to device: a later report dialog's print measures only the texts no earlier print
    // measured. (The widths depend on the key alone; the faces stay the device's, as a face must
    // not outlive the application object.)
    static std::shared_ptr<std::unordered_map<std::string, double>> KeptWidths(const FontKey& key);

    bool Painting();  // false when the job cannot be drawn
    void PlaceLetterLayout();
    // The current font, made for the printer of the job (metrics depend on its resolution).
    SizedFont* Current();
    // Adds a drawing of the current font to the job.
    void Hold(int kind, double x, double y, double a, double b, const std::string& text);
    // Hands the open job to a worker; its outcome tells when it is written and how it went.
    std::shared_ptr<JobOutcome> HandOff();
    // Frees the handed-off jobs that are written out.
    void DropWrittenJobs();

    const SystemPrinterProfile* profile_;
    RegistryStore& registry_;
    // The printer of the open job: its page and fonts measure the pages; a job for an installed
    // printer is drawn on it by the worker.
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QtJob> job_;
    PrintFont font_;
    bool fontSet_ = false;
    int jobFont_ = -1;  // font_ in the open job's font list; -1 when not there yet
    QFont qfont_;
    std::map<FontKey, QFont> qfonts_;  // each font set so far as ReportQFont makes it (resolution 0)
    // Reference faces and sized fonts of the printers of the device's jobs; current_ is font_ on
    // the printer of the job, none between jobs.
    std::map<FontKey, std::unique_ptr<FontEntry>> references_;
    std::map<FontKey, SizedFont> fonts_;
    SizedFont* current_ = nullptr;
    QElapsedTimer sincePump_;
    std::string printerName_, error_, fontNote_;
    // The Letter layout in the printer's pixels, and where and at what scale it lies within the
    // printer's printable area.
    QSizeF layout_;
    LayoutPlacement placement_;
    bool failed_ = false;
    // The jobs ended with EndDocumentLater and not yet finished, in order; and for each PDF file
    // the last job that writes it, which a later job of the same file waits for.
    std::vector<std::shared_ptr<JobOutcome>> later_;
    WriteAdvice advice_;  // what the failed writes of the jobs written out said to do (TakeWriteAdvice)
    InPlaceNotes found_;  // what the jobs written out found of cut-off writes (TakeFoundNotes)
    std::map<std::string, std::shared_ptr<JobOutcome>> lastWriter_;
    // The jobs handed to the workers and not yet freed (DropWrittenJobs); kept past the workers.
    std::vector<std::shared_ptr<QtJob>> handed_;
    std::unique_ptr<PrintWorkers> pdfWorkers_, printerWorker_;
};

}  // namespace tlx::ui

// The print device of the program: QPainter on a QPrinter, either an installed (CUPS) printer or
// the built-in PDF printer, which writes each job to the file named in the registry store.
#pragma once

#include <QElapsedTimer>
#include <QFont>
#include <QFontMetricsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTextLayout>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>

#include "platform/registry_store.h"
#include "platform/system_printer_profile.h"
#include "printing/print_device.h"

class QPainter;
class QPrinter;

namespace tlx::ui {

// Where a page layout of the given size goes on a printer's sheet (paper and printable area in
// the printer's pixels): centred on the paper, within the printable area, and scaled down (never
// up) only when it does not fit; offset from the printable area's top left.
struct LayoutPlacement {
    double scale = 1;
    QPointF offset;
};
LayoutPlacement PlaceLayout(const QSizeF& layout, const QRectF& paper, const QRectF& paint);

class QtPrintDevice : public PrintDevice {
  public:
    // The printer of a job is the program's default printer of the profile (none or not
    // installed: the PDF printer).
    QtPrintDevice(const SystemPrinterProfile* profile, RegistryStore& registry);
    ~QtPrintDevice() override;

    std::string DeviceName() const override;
    // On the PDF printer the job takes the waiting file name at once, so a job that prints nothing
    // leaves no name behind for the next one to wait on.
    void BeginDocument() override;
    // The queue shows this title for the job (the program's title when none is given).
    void SetJobTitle(const std::string& title) override;
    void NewPage() override;
    void EndDocument() override;
    // A PDF job's part file is removed and the named file left as it was; a printer's job, once
    // spooled, cannot be called back and is ended as usual.
    void AbortDocument() override;
    // The pages are laid out for Letter paper with quarter-inch margins whatever the printer's
    // paper: on other paper that layout is centred, and made smaller only when it does not fit.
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
    std::string Error() const override { return error_; }

    // The PDF file of the last PDF job, empty when it printed nothing.
    std::string LastPdfFile() const { return lastPdf_; }

  private:
    // A face at one size and style, with its ascent and the widths of the texts measured in it:
    // a print run uses a handful of fonts for tens of thousands of texts, most of them repeated.
    struct FontEntry {
        FontEntry(const QFont& f, QPaintDevice* device);
        QFont font;
        double ascent;
        // How far each printable ASCII character's glyph reaches above and below the baseline,
        // and the most of any of them.
        double above[95], below[95];
        double mostAbove = 0, mostBelow = 0;
        std::unordered_map<std::string, double> widths;
        // The texts measured, shaped once, so that drawing them (a label on every bank's page
        // again) does not shape them again.
        std::unordered_map<std::string, std::unique_ptr<QTextLayout>> shaped;
    };
    // Face, size, bold, italic, underline, and the printer's resolution across and down.
    using FontKey = std::tuple<std::string, double, bool, bool, bool, int, int>;

    bool Painting();  // opens the document on first use; false when it cannot
    void PlaceLetterLayout();
    // The current font's entry, made for the printer of the job (metrics depend on its resolution).
    FontEntry* Current();
    void DrawWith(FontEntry& f, double x, double y, const std::string& text);
    const SystemPrinterProfile* profile_;
    RegistryStore& registry_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    PrintFont font_;
    bool fontSet_ = false;
    QFont qfont_;
    // Font entries of the printers of the device's jobs; current_ is the entry of font_ on the
    // printer of the job, none between jobs.
    std::map<FontKey, std::unique_ptr<FontEntry>> fonts_;
    FontEntry* current_ = nullptr;
    const QFont* painterFont_ = nullptr;  // what the painter was last given
    QElapsedTimer sincePump_;
    std::string printerName_, pdfFile_, partFile_, lastPdf_, error_;
    // The Letter layout in the printer's pixels, and where and at what scale it lies within the
    // printer's printable area.
    QSizeF layout_;
    LayoutPlacement placement_;
    bool failed_ = false;
};

// The face a report font name is drawn in: the classic faces map to their metric twins.
QString ReportFace(const std::string& name);

}  // namespace tlx::ui

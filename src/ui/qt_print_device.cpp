// QPainter on a QPrinter for the report pages: jobs laid out here and drawn by worker threads; PDF
// jobs are made in memory and saved whole over the named file, as ReplaceFileContents saves.
#include "ui/qt_print_device.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextLayout>
#include <algorithm>
#include <chrono>
#include <exception>

#include "commands/printer_ops.h"
#include "platform/printer_catalog.h"
#include "platform/program_info.h"
#include "printing/pdf_naming.h"
#include "ui/input_pump.h"
#include "ui/qt_print_workers.h"

namespace tlx::ui {

namespace {

// The least time between two turns of the window system's event loop while a job prints.
constexpr qint64 kPumpIntervalMs = 10;

const char* const kDocumentName = "Tellerix Bank Game XII";

// The size, in the printer's pixels, every face is measured at (12 points at 1200 dpi): the
// glyphs' boxes, which come in whole pixels, are then true to a twenty-fifth of a point at the
// report sizes, and a face laid out at it costs no more than at a report size (a face four times
// larger takes a quarter longer to lay out a run's texts).
constexpr int kReferencePixels = 200;

// The most texts whose widths a reference face keeps; they are measured afresh once it has this many.
constexpr size_t kMostWidthsKept = 1 << 16;

}  // namespace

QtPrintDevice::FontEntry::FontEntry(const QFont& f, QPaintDevice* device)
    : font(f), ascent(QFontMetricsF(f, device).ascent()), ink(MeasureGlyphInk(f, device)) {}

std::shared_ptr<std::unordered_map<std::string, double>> QtPrintDevice::KeptWidths(const FontKey& key) {
    // A thread's own: its devices measure on it, and need no lock to share them.
    static thread_local std::map<FontKey, std::shared_ptr<std::unordered_map<std::string, double>>> kept;
    std::shared_ptr<std::unordered_map<std::string, double>>& widths = kept[key];
    if (!widths) widths = std::make_shared<std::unordered_map<std::string, double>>();
    return widths;
}

QtPrintDevice::QtPrintDevice(const SystemPrinterProfile* profile, RegistryStore& registry)
    : profile_(profile), registry_(registry) {
    font_.name = "Times New Roman";
    SetFont(font_);
    pdfWorkers_ = std::make_unique<PrintWorkers>(Processors());
    // An installed printer's jobs are drawn one after another, so they reach its queue in order.
    printerWorker_ = std::make_unique<PrintWorkers>(1);
}

QtPrintDevice::~QtPrintDevice() {
    if (job_) EndDocument();
    pdfWorkers_.reset();
    printerWorker_.reset();
}

std::string QtPrintDevice::DeviceName() const {
    const std::string name = profile_ ? GetSystemDefaultPrinter(*profile_) : std::string{};
    return name.empty() ? kPdfPrinterName : name;
}

void QtPrintDevice::BeginDocument() {
    if (job_) HandOff();
    error_.clear();
    failed_ = false;
    job_ = std::make_unique<QtJob>();
    jobFont_ = -1;
    printerName_ = DeviceName();
    job_->printerName = printerName_;
    const bool pdf = printerName_ == kPdfPrinterName;
    QPrinterInfo info;
    if (!pdf) info = QPrinterInfo::printerInfo(QString::fromStdString(printerName_));
    if (pdf || info.isNull()) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        current_ = nullptr;
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                            QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch));
    } else {
        printer_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        current_ = nullptr;
        // Qt would ask for the paper of the locale, and a Letter printer's job would wait for A4.
        printer_->setPageSize(PrinterPaper(info.defaultPageSize()));
    }
    if (pdf) {
        std::string file = TakeNextPdfFileName(registry_);
        if (file.empty()) file = ProgramFolder() + "/Reports.pdf";
        job_->pdfFile = file;
    } else if (info.isNull()) {
        failed_ = true;
        error_ = "The printer " + printerName_ + " is not installed";
    }
    printer_->setDocName(kDocumentName);
    PlaceLetterLayout();
    // The PDF file is drawn on a writer of its own, set up as the printer the pages are measured on.
    job_->layout = printer_->pageLayout();
    job_->resolution = printer_->resolution();
    job_->title = printer_->docName();
    job_->placement = placement_;
}

QPageSize PrinterPaper(const QPageSize& printerDefault) {
    return printerDefault.isValid() ? printerDefault : QPageSize(QPageSize::Letter);
}

LayoutPlacement PlaceLayout(const QSizeF& layout, const QRectF& paper, const QRectF& paint) {
    LayoutPlacement p;
    if (paint.width() > 0 && paint.height() > 0 && layout.width() > 0 && layout.height() > 0)
        p.scale = std::min({1.0, paint.width() / layout.width(), paint.height() / layout.height()});
    // Centred on the paper, kept within what the printer can print (its margins need not be even).
    const QSizeF placed = layout * p.scale;
    const double left = std::clamp((paper.width() - placed.width()) / 2, paint.left(),
                                   std::max(paint.left(), paint.right() - placed.width()));
    const double top = std::clamp((paper.height() - placed.height()) / 2, paint.top(),
                                  std::max(paint.top(), paint.bottom() - placed.height()));
    // The painter's origin is the top left of the printable area.
    p.offset = QPointF(left - paint.left(), top - paint.top());
    return p;
}

void QtPrintDevice::PlaceLetterLayout() {
    // Letter paper's printable area with quarter-inch margins, the sheet the pages were drawn for.
    const int res = printer_->resolution();
    layout_ = QSizeF(kLayoutWidthPoints / 72 * res, kLayoutHeightPoints / 72 * res);
    const QPageLayout page = printer_->pageLayout();
    placement_ = PlaceLayout(layout_, page.fullRectPixels(res), page.paintRectPixels(res));
}

void QtPrintDevice::SetJobTitle(const std::string& title) {
    if (!job_ || job_->drawn || title.empty()) return;
    job_->title = QString::fromStdString(title);
    if (printer_) printer_->setDocName(job_->title);
}

bool QtPrintDevice::Painting() {
    if (!job_ || failed_) return false;
    job_->drawn = true;
    return true;
}

void QtPrintDevice::Hold(int kind, double x, double y, double a, double b, const std::string& text) {
    if (jobFont_ < 0) {
        job_->fonts.push_back(font_);
        jobFont_ = static_cast<int>(job_->fonts.size()) - 1;
    }
    JobDrawing& d = job_->drawings.emplace_back();
    d.kind = static_cast<JobDrawing::Kind>(kind);
    d.font = jobFont_;
    d.x = x;
    d.y = y;
    d.a = a;
    d.b = b;
    if (kind == JobDrawing::kText || kind == JobDrawing::kScaledText) {
        d.text = text;
        // The printer draws the face at whole pixels: scaled back to the size it was measured at,
        // on the baseline measured.
        if (const SizedFont* f = Current()) {
            if (kind == JobDrawing::kText && f->drawScale != 1) {
                d.kind = JobDrawing::kScaledText;
                d.a = d.b = 1;
            }
            if (d.kind == JobDrawing::kScaledText) {
                d.a *= f->drawScale;
                d.b *= f->drawScale;
            }
            d.y += f->baselineShift;
        }
    }
}

void QtPrintDevice::NewPage() {
    if (Painting()) Hold(JobDrawing::kNewPage, 0, 0, 0, 0, {});
}

void QtPrintDevice::DropWrittenJobs() {
    std::erase_if(handed_, [](const std::shared_ptr<QtJob>& job) { return job->outcome->Done(); });
}

std::shared_ptr<JobOutcome> QtPrintDevice::HandOff() {
    DropWrittenJobs();
    auto outcome = std::make_shared<JobOutcome>();
    std::shared_ptr<QtJob> job(std::move(job_));
    current_ = nullptr;
    jobFont_ = -1;
    if (!job || !job->drawn) {
        // Nothing to draw: no sheet, no file; only a printer that is not there is a problem.
        printer_.reset();
        outcome->Finish(job ? error_ : std::string{});
        return outcome;
    }
    job->outcome = outcome;
    const bool pdf = !job->pdfFile.empty();
    if (pdf) {
        std::shared_ptr<JobOutcome>& last = lastWriter_[job->pdfFile];
        job->before = last;
        last = outcome;
        printer_.reset();
    } else {
        job->printer = std::move(printer_);
    }
    // The job's drawings were made on this thread and are freed on it (DropWrittenJobs), not by
    // the worker: a worker that frees them takes this thread's heap lock once for each, and keeps
    // some of their blocks for its own next needs, which then take that lock again as they grow,
    // so that the two threads queue on one lock all through the print.
    handed_.push_back(job);
    auto work = [job = job.get(), outcome](WorkerFonts& fonts) {
        std::string error;
        try {
            error = WriteOutJob(*job, fonts);
        } catch (const std::exception& e) {
            error = (job->pdfFile.empty() ? "The printer " + job->printerName + " did not take the job"
                                          : "Could not write " + job->pdfFile) +
                    ": " + e.what();
        }
        job->printer.reset();
        // The last the worker does with the job: once it is done, this thread may free it.
        outcome->Finish(std::move(error));
    };
    (pdf ? pdfWorkers_ : printerWorker_)->Start(work);
    return outcome;
}

void QtPrintDevice::EndDocument() {
    const std::shared_ptr<JobOutcome> outcome = HandOff();
    outcome->Wait();
    error_ = outcome->error;
    found_.Add(outcome->found);
    advice_.Add(outcome->advice);
    DropWrittenJobs();
}

void QtPrintDevice::EndDocumentLater() {
    later_.push_back(HandOff());
}

std::vector<std::string> QtPrintDevice::FinishDocuments() {
    std::vector<std::string> errors;
    for (const std::shared_ptr<JobOutcome>& outcome : later_) {
        while (!outcome->WaitFor(std::chrono::milliseconds(kPumpIntervalMs))) PumpEvents();
        errors.push_back(outcome->error);
        found_.Add(outcome->found);
        advice_.Add(outcome->advice);
    }
    later_.clear();
    DropWrittenJobs();
    for (auto it = lastWriter_.begin(); it != lastWriter_.end();)
        it = it->second->Done() ? lastWriter_.erase(it) : std::next(it);
    return errors;
}

void QtPrintDevice::AbortDocument() {
    if (!job_ || job_->pdfFile.empty()) {
        HandOff();
        return;
    }
    job_.reset();
    printer_.reset();
    current_ = nullptr;
    jobFont_ = -1;
}

double QtPrintDevice::PageWidth() const {
    return printer_ ? layout_.width() : 0;
}

double QtPrintDevice::PageHeight() const {
    return printer_ ? layout_.height() : 0;
}

void QtPrintDevice::SetFont(const PrintFont& font) {
    if (fontSet_ && font == font_) return;
    fontSet_ = true;
    if (fontNote_.empty() && font.name != font_.name) fontNote_ = MissingFaceNote(font.name);
    font_ = font;
    // A print sets its fonts thousands of times over, a few faces each time: each is resolved
    // (ReportQFont) once a device.
    const auto [at, fresh] =
        qfonts_.try_emplace(FontKey{font.name, font.size, font.bold, font.italic, font.underline, 0, 0});
    if (fresh) at->second = ReportQFont(font);
    qfont_ = at->second;
    current_ = nullptr;
    jobFont_ = -1;
}

QtPrintDevice::SizedFont* QtPrintDevice::Current() {
    if (current_) return current_;
    if (!printer_) return nullptr;
    const int dpiX = printer_->logicalDpiX(), dpiY = printer_->logicalDpiY();
    SizedFont& sized =
        fonts_[FontKey{font_.name, font_.size, font_.bold, font_.italic, font_.underline, dpiX, dpiY}];
    if (!sized.reference) {
        const FontKey key{font_.name, 0, font_.bold, font_.italic, font_.underline, dpiX, dpiY};
        std::unique_ptr<FontEntry>& reference = references_[key];
        if (!reference) {
            QFont f(qfont_);
            f.setPixelSize(kReferencePixels);
            reference = std::make_unique<FontEntry>(f, printer_.get());
            reference->widths = KeptWidths(key);
        }
        sized.reference = reference.get();
        const double pixels = qfont_.pointSizeF() * dpiY / 72.0;
        sized.factor = pixels / kReferencePixels;
        const int drawn = QFontInfo(QFont(qfont_, printer_.get())).pixelSize();
        sized.drawScale = drawn > 0 ? pixels / drawn : 1;
        // The printer puts the baseline its own ascent below a text's top.
        sized.baselineShift =
            reference->ascent * sized.factor - QFontMetricsF(qfont_, printer_.get()).ascent();
    }
    current_ = &sized;
    return current_;
}

double QtPrintDevice::TextWidth(const std::string& text) {
    SizedFont* s = Current();
    if (!s) return 0;
    FontEntry* f = s->reference;
    std::unordered_map<std::string, double>& widths = *f->widths;
    auto known = widths.find(text);
    if (known == widths.end()) {
        // Kept from print to print, but not without end over a long sitting: a print measures some
        // thousands of texts in a face.
        if (widths.size() >= kMostWidthsKept) widths.clear();
        QTextLayout layout(QString::fromStdString(text), f->font, printer_.get());
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        layout.setTextOption(option);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        known = widths.emplace(text, line.isValid() ? line.naturalTextWidth() : 0).first;
    }
    return known->second * s->factor;
}

FontExtents QtPrintDevice::Extents() {
    SizedFont* s = Current();
    if (!s) return {};
    const FontEntry* f = s->reference;
    return {f->ascent * s->factor, f->ink.mostAbove * s->factor, f->ink.mostBelow * s->factor,
            printer_->resolution() / 72.0};
}

FontExtents QtPrintDevice::TextInk(const std::string& text) {
    SizedFont* s = Current();
    if (!s) return {};
    const FontEntry* f = s->reference;
    double above = 0, below = 0;
    for (unsigned char c : text) {
        if (c < 32 || c >= 127) return Extents();  // beyond ASCII: the font's most
        above = std::max(above, f->ink.above[c - 32]);
        below = std::max(below, f->ink.below[c - 32]);
    }
    return {f->ascent * s->factor, above * s->factor, below * s->factor, printer_->resolution() / 72.0};
}

void QtPrintDevice::DrawText(double x, double y, const std::string& text) {
    if (Painting()) Hold(JobDrawing::kText, x, y, 0, 0, text);
}

void QtPrintDevice::DrawScaledText(double x, double y, const std::string& text, double xScale,
                                   double yScale) {
    if (Painting()) Hold(JobDrawing::kScaledText, x, y, xScale, yScale, text);
}

void QtPrintDevice::DrawLine(double x1, double y1, double x2, double y2) {
    if (Painting()) Hold(JobDrawing::kLine, x1, y1, x2, y2, {});
}

void QtPrintDevice::PumpEvents() {
    // A page asks before every text; a window repainted a hundred times a second looks alive, and
    // asking the window system every time costs a system call per text.
    if (sincePump_.isValid() && sincePump_.elapsed() < kPumpIntervalMs) return;
    PumpEventsHoldingInput();
    sincePump_.start();
}

}  // namespace tlx::ui

// QPainter on a QPrinter for the report pages; PDF jobs are written to a part file and renamed
// over the named file when complete.
#include "ui/qt_print_device.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextLayout>
#include <algorithm>
#include <cstdio>

#include "commands/printer_ops.h"
#include "platform/printer_catalog.h"
#include "platform/program_info.h"
#include "printing/pdf_naming.h"

namespace tlx::ui {

namespace {

// Shaped texts kept per font: a bank's eleven pages hold a few thousand texts, most of them the
// same labels for every bank; past this many the font starts afresh.
constexpr size_t kShapedTextsKept = 8192;

// The least time between two turns of the window system's event loop while a job prints.
constexpr qint64 kPumpIntervalMs = 10;

// The part file reaches the disk before it takes the place of the named file, so a crash leaves
// either the old file or the whole new one.
bool SyncFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

QString ReportFace(const std::string& name) {
    const QString n = QString::fromStdString(name);
    if (n.compare("Times New Roman", Qt::CaseInsensitive) == 0 ||
        n.compare("Times", Qt::CaseInsensitive) == 0)
        return "Liberation Serif";
    if (n.compare("Arial", Qt::CaseInsensitive) == 0 || n.compare("Helvetica", Qt::CaseInsensitive) == 0)
        return "Liberation Sans";
    if (n.compare("Courier New", Qt::CaseInsensitive) == 0 || n.compare("Courier", Qt::CaseInsensitive) == 0)
        return "Liberation Mono";
    return n;
}

QtPrintDevice::FontEntry::FontEntry(const QFont& f, QPaintDevice* device) : font(f) {
    const QFontMetricsF m(f, device);
    ascent = m.ascent();
    for (int c = 32; c < 127; ++c) {
        const QRectF r = m.boundingRect(QChar(c));
        above[c - 32] = c == ' ' ? 0 : std::max(0.0, -r.top());
        below[c - 32] = c == ' ' ? 0 : std::max(0.0, r.bottom());
        mostAbove = std::max(mostAbove, above[c - 32]);
        mostBelow = std::max(mostBelow, below[c - 32]);
    }
}

QtPrintDevice::QtPrintDevice(const SystemPrinterProfile* profile, RegistryStore& registry)
    : profile_(profile), registry_(registry) {
    font_.name = "Times New Roman";
    SetFont(font_);
}

QtPrintDevice::~QtPrintDevice() {
    if (painter_) EndDocument();
}

std::string QtPrintDevice::DeviceName() const {
    const std::string name = profile_ ? GetSystemDefaultPrinter(*profile_) : std::string{};
    return name.empty() ? kPdfPrinterName : name;
}

void QtPrintDevice::BeginDocument() {
    if (painter_) EndDocument();
    error_.clear();
    failed_ = false;
    pdfFile_.clear();
    partFile_.clear();
    printerName_ = DeviceName();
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
    }
    if (pdf) {
        pdfFile_ = TakeNextPdfFileName(registry_);
        if (pdfFile_.empty()) pdfFile_ = ProgramFolder() + "/Reports.pdf";
        const QFileInfo fi(QString::fromStdString(pdfFile_));
        partFile_ = (fi.absolutePath() + "/." + fi.fileName() + ".part").toStdString();
        printer_->setOutputFileName(QString::fromStdString(partFile_));
    } else if (info.isNull()) {
        failed_ = true;
        error_ = "The printer " + printerName_ + " is not installed";
    }
    printer_->setDocName("Tellerix Bank Game XII");
    PlaceLetterLayout();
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
    layout_ = QSizeF(8.0 * res, 10.5 * res);
    const QPageLayout page = printer_->pageLayout();
    placement_ = PlaceLayout(layout_, page.fullRectPixels(res), page.paintRectPixels(res));
}

void QtPrintDevice::SetJobTitle(const std::string& title) {
    if (printer_ && !painter_ && !title.empty()) printer_->setDocName(QString::fromStdString(title));
}

bool QtPrintDevice::Painting() {
    if (painter_) return true;
    if (failed_ || !printer_) return false;
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
        painter_.reset();
        failed_ = true;
        error_ = pdfFile_.empty() ? "The printer " + printerName_ + " could not start the job"
                                  : "Could not write " + pdfFile_;
        return false;
    }
    painterFont_ = nullptr;
    painter_->translate(placement_.offset);
    painter_->scale(placement_.scale, placement_.scale);
    // Rules about as heavy as a printer's default pen (0.72 point).
    painter_->setPen(QPen(Qt::black, printer_->resolution() / 100.0));
    return true;
}

void QtPrintDevice::NewPage() {
    if (Painting()) printer_->newPage();
}

void QtPrintDevice::EndDocument() {
    if (!painter_) {
        printer_.reset();
        current_ = nullptr;
        return;
    }
    const bool ok = painter_->end();
    painter_.reset();
    printer_.reset();
    current_ = nullptr;
    if (!partFile_.empty()) {
        if (ok && SyncFile(partFile_) && std::rename(partFile_.c_str(), pdfFile_.c_str()) == 0) {
            lastPdf_ = pdfFile_;
        } else {
            QFile::remove(QString::fromStdString(partFile_));
            if (error_.empty()) error_ = "Could not write " + pdfFile_;
        }
    } else if (!ok && error_.empty()) {
        error_ = "The printer " + printerName_ + " did not take the job";
    }
}

void QtPrintDevice::AbortDocument() {
    if (!painter_ || partFile_.empty()) {
        EndDocument();
        return;
    }
    painter_->end();
    painter_.reset();
    printer_.reset();
    current_ = nullptr;
    QFile::remove(QString::fromStdString(partFile_));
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
    font_ = font;
    qfont_ = QFont(ReportFace(font.name));
    qfont_.setPointSizeF(font.size > 0 ? font.size : 10);
    qfont_.setBold(font.bold);
    qfont_.setItalic(font.italic);
    qfont_.setUnderline(font.underline);
    current_ = nullptr;
}

QtPrintDevice::FontEntry* QtPrintDevice::Current() {
    if (current_) return current_;
    if (!printer_) return nullptr;
    std::unique_ptr<FontEntry>& e =
        fonts_[FontKey{font_.name, font_.size, font_.bold, font_.italic, font_.underline,
                       printer_->logicalDpiX(), printer_->logicalDpiY()}];
    if (!e) e = std::make_unique<FontEntry>(qfont_, printer_.get());
    current_ = e.get();
    return current_;
}

double QtPrintDevice::TextWidth(const std::string& text) {
    FontEntry* f = Current();
    if (!f) return 0;
    const auto known = f->widths.find(text);
    if (known != f->widths.end()) return known->second;
    // Shaped once: the layout that gives the width is kept for drawing the text.
    auto layout = std::make_unique<QTextLayout>(QString::fromStdString(text), f->font, printer_.get());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    const QTextLine line = layout->createLine();
    layout->endLayout();
    const double w = line.isValid() ? line.naturalTextWidth() : 0;
    f->widths.emplace(text, w);
    if (f->shaped.size() >= kShapedTextsKept) f->shaped.clear();
    if (line.isValid()) f->shaped[text] = std::move(layout);
    return w;
}

FontExtents QtPrintDevice::Extents() {
    FontEntry* f = Current();
    if (!f) return {};
    return {f->ascent, f->mostAbove, f->mostBelow, printer_->resolution() / 72.0};
}

FontExtents QtPrintDevice::TextInk(const std::string& text) {
    FontEntry* f = Current();
    if (!f) return {};
    FontExtents e{f->ascent, 0, 0, printer_->resolution() / 72.0};
    for (unsigned char c : text) {
        if (c < 32 || c >= 127) return Extents();  // beyond ASCII: the font's most
        e.inkAbove = std::max(e.inkAbove, f->above[c - 32]);
        e.inkBelow = std::max(e.inkBelow, f->below[c - 32]);
    }
    return e;
}

void QtPrintDevice::DrawWith(FontEntry& f, double x, double y, const std::string& text) {
    const auto shaped = f.shaped.find(text);
    if (shaped != f.shaped.end()) {
        const QTextLine line = shaped->second->lineAt(0);
        line.draw(painter_.get(), QPointF(x, y - line.ascent()));
        return;
    }
    if (painterFont_ != &f.font) {
        painter_->setFont(f.font);
        painterFont_ = &f.font;
    }
    painter_->drawText(QPointF(x, y), QString::fromStdString(text));
}

void QtPrintDevice::DrawText(double x, double y, const std::string& text) {
    if (!Painting()) return;
    FontEntry* f = Current();
    DrawWith(*f, x, y + f->ascent, text);
}

void QtPrintDevice::DrawScaledText(double x, double y, const std::string& text, double xScale,
                                   double yScale) {
    if (!Painting()) return;
    FontEntry* f = Current();
    // The baseline stays where the full-size text would have it.
    painter_->save();
    painter_->translate(x, y + f->ascent);
    painter_->scale(xScale, yScale);
    DrawWith(*f, 0, 0, text);
    painter_->restore();
    painterFont_ = nullptr;  // restore() gave the painter back its earlier font
}

void QtPrintDevice::DrawLine(double x1, double y1, double x2, double y2) {
    if (!Painting()) return;
    painter_->drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void QtPrintDevice::PumpEvents() {
    // A page asks before every text; a window repainted a hundred times a second looks alive, and
    // asking the window system every time costs a system call per text.
    if (sincePump_.isValid() && sincePump_.elapsed() < kPumpIntervalMs) return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    sincePump_.start();
}

}  // namespace tlx::ui

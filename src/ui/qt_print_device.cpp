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
#include <cstdio>

#include "commands/printer_ops.h"
#include "platform/printer_catalog.h"
#include "platform/program_info.h"
#include "printing/pdf_naming.h"

namespace tlx::ui {

namespace {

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
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                            QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch));
    } else {
        printer_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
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
    painter_->setFont(qfont_);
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
        return;
    }
    const bool ok = painter_->end();
    painter_.reset();
    printer_.reset();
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
    QFile::remove(QString::fromStdString(partFile_));
}

double QtPrintDevice::PageWidth() const {
    return printer_ ? printer_->pageLayout().paintRectPixels(printer_->resolution()).width() : 0;
}

double QtPrintDevice::PageHeight() const {
    return printer_ ? printer_->pageLayout().paintRectPixels(printer_->resolution()).height() : 0;
}

void QtPrintDevice::SetFont(const PrintFont& font) {
    font_ = font;
    qfont_ = QFont(ReportFace(font.name));
    qfont_.setPointSizeF(font.size > 0 ? font.size : 10);
    qfont_.setBold(font.bold);
    qfont_.setItalic(font.italic);
    qfont_.setUnderline(font.underline);
    if (painter_) painter_->setFont(qfont_);
}

double QtPrintDevice::TextWidth(const std::string& text) {
    if (!printer_) return 0;
    return QFontMetricsF(qfont_, printer_.get()).horizontalAdvance(QString::fromStdString(text));
}

void QtPrintDevice::DrawText(double x, double y, const std::string& text) {
    if (!Painting()) return;
    const double ascent = QFontMetricsF(qfont_, printer_.get()).ascent();
    painter_->drawText(QPointF(x, y + ascent), QString::fromStdString(text));
}

void QtPrintDevice::DrawLine(double x1, double y1, double x2, double y2) {
    if (!Painting()) return;
    painter_->drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void QtPrintDevice::PumpEvents() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace tlx::ui

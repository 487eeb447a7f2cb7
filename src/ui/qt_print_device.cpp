// QPainter on a QPrinter for the report pages: jobs laid out here and drawn by worker threads; PDF
// jobs are made in memory and saved by atomic replacement of the named file.
#include "ui/qt_print_device.h"

#include <sched.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextLayout>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>

#include "commands/printer_ops.h"
#include "platform/printer_catalog.h"
#include "platform/profile_file.h"
#include "platform/program_info.h"
#include "printing/pdf_naming.h"

namespace tlx::ui {

namespace {

// The least time between two turns of the window system's event loop while a job prints.
constexpr qint64 kPumpIntervalMs = 10;

constexpr qsizetype kPdfBytesReserved = 128 * 1024;

const char* const kDocumentName = "Tellerix Bank Game XII";

enum Kind { kText, kScaledText, kLine, kNewPage };

QFont MakeFont(const PrintFont& font) {
    QFont f(ReportFace(font.name));
    f.setPointSizeF(font.size > 0 ? font.size : 10);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    return f;
}

// The processors this program may run on: no more than the machine has, and no more than the
// program is allowed (a container or a pinned process gets fewer).
size_t Processors() {
    size_t n = std::thread::hardware_concurrency();
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        const size_t count = static_cast<size_t>(CPU_COUNT(&allowed));
        n = n == 0 ? count : std::min(n, count);
    }
    return std::max<size_t>(1, n);
}

// Whether the bytes are a whole PDF file: its header at the start and its end-of-file mark last.
bool WholePdf(const QByteArray& bytes) {
    return bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF");
}

// One drawing of a job: a text (plain or scaled), a rule, or a new sheet.
struct Drawing {
    Kind kind = kText;
    int font = 0;  // in the job's font list
    double x = 0, y = 0;
    double a = 0, b = 0;  // a rule's other end, or a scaled text's scales across and down
    std::string text;
};

}  // namespace

// The fonts a worker draws with, kept from job to job: a font's engine belongs to the thread that
// made it.
struct WorkerFonts {
    struct Face {
        QFont font;
        double ascent = 0;
    };
    // Face, size, bold, italic, underline, and the resolution across and down.
    std::map<std::tuple<std::string, double, bool, bool, bool, int, int>, Face> faces;
};

// Worker threads that take the jobs in the order they came (one thread: one job after another),
// each with its own fonts. A thread is started only when a job finds none free, so there are never
// more threads than jobs, nor more than `most`.
class PrintWorkers {
  public:
    using Task = std::function<void(WorkerFonts&)>;
    explicit PrintWorkers(size_t most) : most_(std::max<size_t>(1, most)) {}
    // Lets the queued jobs finish, then ends the threads.
    ~PrintWorkers() {
        {
            std::lock_guard<std::mutex> lock(m_);
            stop_ = true;
        }
        cv_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

    void Start(Task task) {
        {
            std::lock_guard<std::mutex> lock(m_);
            queue_.push_back(std::move(task));
            if (threads_.size() - busy_ < queue_.size() && threads_.size() < most_) {
                try {
                    threads_.emplace_back([this] { Loop(); });
                } catch (const std::system_error&) {
                    // No thread to be had: the ones there take the job, or this thread does.
                    if (threads_.empty()) {
                        Task now = std::move(queue_.back());
                        queue_.pop_back();
                        WorkerFonts fonts;
                        now(fonts);
                        return;
                    }
                }
            }
        }
        cv_.notify_one();
    }

  private:
    void Loop() {
        WorkerFonts fonts;
        std::unique_lock<std::mutex> lock(m_);
        for (;;) {
            cv_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, and nothing left to do
            Task task = std::move(queue_.front());
            queue_.pop_front();
            ++busy_;
            lock.unlock();
            task(fonts);
            lock.lock();
            --busy_;
        }
    }

    const size_t most_;
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<Task> queue_;
    std::vector<std::thread> threads_;
    size_t busy_ = 0;
    bool stop_ = false;
};

// How a handed-off job went, once a worker has written it out.
struct QtPrintDevice::Outcome {
    void Finish(std::string e) {
        {
            std::lock_guard<std::mutex> lock(m);
            error = std::move(e);
            done = true;
        }
        cv.notify_all();
    }
    bool WaitFor(std::chrono::milliseconds ms) {
        std::unique_lock<std::mutex> lock(m);
        return cv.wait_for(lock, ms, [this] { return done; });
    }
    void Wait() {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [this] { return done; });
    }
    bool Done() {
        std::lock_guard<std::mutex> lock(m);
        return done;
    }
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::string error;  // read once done
};

// Everything a worker needs to draw and write a job, taken from the device when the job ends.
struct QtPrintDevice::Job {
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
    std::vector<Drawing> drawings;
    std::shared_ptr<Outcome> outcome;
    // The job before this one that writes the same PDF file: the file ends as the later job left it.
    std::shared_ptr<Outcome> before;
};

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
    job_ = std::make_unique<Job>();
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
    Drawing& d = job_->drawings.emplace_back();
    d.kind = static_cast<Kind>(kind);
    d.font = jobFont_;
    d.x = x;
    d.y = y;
    d.a = a;
    d.b = b;
    if (kind == kText || kind == kScaledText) d.text = text;
}

void QtPrintDevice::NewPage() {
    if (Painting()) Hold(kNewPage, 0, 0, 0, 0, {});
}

std::shared_ptr<QtPrintDevice::Outcome> QtPrintDevice::HandOff() {
    auto outcome = std::make_shared<Outcome>();
    std::shared_ptr<Job> job(std::move(job_));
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
        std::shared_ptr<Outcome>& last = lastWriter_[job->pdfFile];
        job->before = last;
        last = outcome;
        printer_.reset();
    } else {
        job->printer = std::move(printer_);
    }
    auto work = [job](WorkerFonts& fonts) {
        std::string error;
        try {
            error = WriteOut(*job, fonts);
        } catch (const std::exception& e) {
            error = (job->pdfFile.empty() ? "The printer " + job->printerName + " did not take the job"
                                          : "Could not write " + job->pdfFile) +
                    ": " + e.what();
        }
        job->printer.reset();
        job->drawings = {};
        job->before.reset();
        job->outcome->Finish(std::move(error));
    };
    (pdf ? pdfWorkers_ : printerWorker_)->Start(work);
    return outcome;
}

void QtPrintDevice::EndDocument() {
    const std::shared_ptr<Outcome> outcome = HandOff();
    outcome->Wait();
    error_ = outcome->error;
}

void QtPrintDevice::EndDocumentLater() {
    later_.push_back(HandOff());
}

std::vector<std::string> QtPrintDevice::FinishDocuments() {
    std::vector<std::string> errors;
    for (const std::shared_ptr<Outcome>& outcome : later_) {
        while (!outcome->WaitFor(std::chrono::milliseconds(kPumpIntervalMs))) PumpEvents();
        errors.push_back(outcome->error);
    }
    later_.clear();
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

std::string QtPrintDevice::WriteOut(Job& job, WorkerFonts& fonts) {
    std::vector<WorkerFonts::Face*> faces(job.fonts.size());

    // A bank's report makes some 75 KB of PDF, written in small pieces.
    QByteArray pdf;
    pdf.reserve(kPdfBytesReserved);
    QBuffer buffer(&pdf);
    std::unique_ptr<QPdfWriter> writer;
    QPagedPaintDevice* device = job.printer.get();
    if (!device) {
        buffer.open(QIODevice::WriteOnly);
        writer = std::make_unique<QPdfWriter>(&buffer);
        writer->setResolution(job.resolution);
        writer->setPageLayout(job.layout);
        writer->setTitle(job.title);
        device = writer.get();
    }
    const std::string cannotWrite = "Could not write " + job.pdfFile;
    QPainter painter;
    if (!painter.begin(device))
        return writer ? cannotWrite : "The printer " + job.printerName + " could not start the job";
    painter.translate(job.placement.offset);
    painter.scale(job.placement.scale, job.placement.scale);
    // Rules about as heavy as a printer's default pen (0.72 point).
    painter.setPen(QPen(Qt::black, (writer ? job.resolution : job.printer->resolution()) / 100.0));

    const QFont* painterFont = nullptr;  // what the painter was last given
    auto faceOf = [&](int i) -> WorkerFonts::Face& {
        WorkerFonts::Face*& face = faces[static_cast<size_t>(i)];
        if (face) return *face;
        const PrintFont& pf = job.fonts[static_cast<size_t>(i)];
        const auto [it, made] = fonts.faces.try_emplace({pf.name, pf.size, pf.bold, pf.italic, pf.underline,
                                                         device->logicalDpiX(), device->logicalDpiY()});
        if (made) {
            it->second.font = MakeFont(pf);
            it->second.ascent = QFontMetricsF(it->second.font, device).ascent();
        }
        face = &it->second;
        return *face;
    };
    // The text as the printer draws it: its baseline at y. The pages measured it shaped the same way.
    auto draw = [&](WorkerFonts::Face& f, double x, double y, const Drawing& d) {
        if (painterFont != &f.font) {
            painter.setFont(f.font);
            painterFont = &f.font;
        }
        painter.drawText(QPointF(x, y), QString::fromStdString(d.text));
    };

    for (const Drawing& d : job.drawings) {
        switch (d.kind) {
            case kNewPage:
                device->newPage();
                break;
            case kLine:
                painter.drawLine(QPointF(d.x, d.y), QPointF(d.a, d.b));
                break;
            case kText: {
                WorkerFonts::Face& f = faceOf(d.font);
                draw(f, d.x, d.y + f.ascent, d);
                break;
            }
            case kScaledText: {
                WorkerFonts::Face& f = faceOf(d.font);
                // The baseline stays where the full-size text would have it.
                painter.save();
                painter.translate(d.x, d.y + f.ascent);
                painter.scale(d.a, d.b);
                draw(f, 0, 0, d);
                painter.restore();
                painterFont = nullptr;  // restore() gave the painter back its earlier font
                break;
            }
        }
    }
    const bool ended = painter.end();
    if (!writer) return ended ? std::string{} : "The printer " + job.printerName + " did not take the job";

    writer.reset();
    buffer.close();
    if (!ended || !WholePdf(pdf)) return cannotWrite + ": the PDF file was not completed";
    if (job.before) job.before->Wait();
    std::string reason;
    if (!ReplaceFileContents(job.pdfFile, pdf.toStdString(), &reason))
        return cannotWrite + (reason.empty() ? "" : ": " + reason);
    return {};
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
    qfont_ = MakeFont(font);
    current_ = nullptr;
    jobFont_ = -1;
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
    QTextLayout layout(QString::fromStdString(text), f->font, printer_.get());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const double w = line.isValid() ? line.naturalTextWidth() : 0;
    f->widths.emplace(text, w);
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

void QtPrintDevice::DrawText(double x, double y, const std::string& text) {
    if (Painting()) Hold(kText, x, y, 0, 0, text);
}

void QtPrintDevice::DrawScaledText(double x, double y, const std::string& text, double xScale,
                                   double yScale) {
    if (Painting()) Hold(kScaledText, x, y, xScale, yScale, text);
}

void QtPrintDevice::DrawLine(double x1, double y1, double x2, double y2) {
    if (Painting()) Hold(kLine, x1, y1, x2, y2, {});
}

void QtPrintDevice::PumpEvents() {
    // A page asks before every text; a window repainted a hundred times a second looks alive, and
    // asking the window system every time costs a system call per text.
    if (sincePump_.isValid() && sincePump_.elapsed() < kPumpIntervalMs) return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    sincePump_.start();
}

}  // namespace tlx::ui

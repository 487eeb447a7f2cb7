// Drawing a finished job on its printer or into its PDF file, on a worker thread.
#include "ui/qt_pdf_writer.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPrinter>
#include <QTransform>
#include <algorithm>
#include <map>
#include <mutex>
#include <set>

#include "filesafety/report_files.h"
#include "ui/qt_print_workers.h"

namespace tlx::ui {

namespace {

// A bank's report makes some 75 KB of PDF, written in small pieces.
constexpr qsizetype kPdfBytesReserved = 128 * 1024;

}  // namespace

namespace {

// The installed face that stands for a face the settings name: the classic faces' metric twins.
QString AliasFace(const std::string& name) {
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

// Whether the toolkit finds family itself, not a substitute. It names a family it finds from more
// than one foundry with its foundry too ("C059 [urw]"): that is the family asked for. Asked once
// a family: a print sets its fonts many times over.
bool Installed(const QString& family) {
    static std::mutex mutex;
    static std::map<QString, bool> known;
    const std::lock_guard<std::mutex> guard(mutex);
    if (const auto it = known.find(family); it != known.end()) return it->second;
    const QString used = QFontInfo(QFont(family)).family();
    const bool installed =
        !family.isEmpty() && (used.compare(family, Qt::CaseInsensitive) == 0 ||
                              (used.startsWith(family + " [", Qt::CaseInsensitive) && used.endsWith(']')));
    known[family] = installed;
    return installed;
}

// The reports' own face, Times New Roman's twin: what a face this machine lacks gives way to, as a
// report set in whatever face the toolkit substitutes (a sans serif) would not look like one.
constexpr const char* kDefaultReportFace = "Liberation Serif";

}  // namespace

QString ReportFace(const std::string& name) {
    const QString face = AliasFace(name);
    return Installed(face) ? face : QString(kDefaultReportFace);
}

std::string MissingFaceNote(const std::string& name) {
    if (name.empty() || Installed(AliasFace(name))) return {};
    return "the font " + name + " is not installed: the reports print in the default report face, " +
           std::string(kDefaultReportFace);
}

namespace {

// The weights of the family's faces (none when the family is not installed).
std::set<int> FamilyWeights(const QString& family) {
    std::set<int> weights;
    for (const QString& style : QFontDatabase::styles(family))
        weights.insert(QFontDatabase::weight(family, style));
    return weights;
}

}  // namespace

int BoldWeight(const QString& family) {
    static std::mutex m;
    static std::map<QString, int> known;
    std::lock_guard<std::mutex> lock(m);
    const auto [at, fresh] = known.try_emplace(family.toLower(), QFont::Bold);
    if (!fresh) return at->second;
    const std::set<int> weights = FamilyWeights(family);
    const int heaviest = weights.empty() ? static_cast<int>(QFont::Normal) : *weights.rbegin();
    // A family whose heaviest face is lighter than bold (a demi-bold) beside a lighter face prints
    // its bold texts in that face: asked for bold, the toolkit would draw the face twice side by
    // side to fake it. A family of one weight (whatever weight that is) has no bold of its own, and
    // gets the toolkit's, so that its headings stand out from its labels.
    if (weights.size() > 1 && heaviest > QFont::Normal && heaviest < QFont::Bold) at->second = heaviest;
    return at->second;
}

std::string NoBoldNote(const std::string& name) {
    if (name.empty() || !MissingFaceNote(name).empty()) return {};
    if (FamilyWeights(ReportFace(name)).size() != 1) return {};
    return "the font " + name + " has no bold face: headings print in a bold drawn from it";
}

QFont ReportQFont(const PrintFont& font) {
    QFont f(ReportFace(font.name));
    f.setPointSizeF(font.size > 0 ? font.size : 10);
    f.setBold(font.bold);
    if (font.bold) f.setWeight(static_cast<QFont::Weight>(BoldWeight(f.family())));
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    return f;
}

GlyphInk MeasureGlyphInk(const QFont& font, const QPaintDevice* device) {
    const QFontMetricsF m = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
    GlyphInk ink;
    for (int c = 33; c < 127; ++c) {
        const QRectF r = m.boundingRect(QChar(c));
        ink.above[c - 32] = std::max(0.0, -r.top());
        ink.below[c - 32] = std::max(0.0, r.bottom());
        ink.mostAbove = std::max(ink.mostAbove, ink.above[c - 32]);
        ink.mostBelow = std::max(ink.mostBelow, ink.below[c - 32]);
    }
    return ink;
}

bool WholePdf(const QByteArray& bytes) {
    return bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF");
}

void JobOutcome::Finish(std::string e) {
    {
        std::lock_guard<std::mutex> lock(m);
        error = std::move(e);
        done = true;
    }
    cv.notify_all();
}

bool JobOutcome::WaitFor(std::chrono::milliseconds wait) {
    std::unique_lock<std::mutex> lock(m);
    return cv.wait_for(lock, wait, [this] { return done; });
}

void JobOutcome::Wait() {
    std::unique_lock<std::mutex> lock(m);
    cv.wait(lock, [this] { return done; });
}

bool JobOutcome::Done() {
    std::lock_guard<std::mutex> lock(m);
    return done;
}

QtJob::QtJob() = default;
QtJob::~QtJob() = default;

std::string WriteOutJob(QtJob& job, WorkerFonts& fonts) {
    std::vector<WorkerFonts::Face*> faces(job.fonts.size());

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

    const QTransform page = painter.transform();
    const QFont* painterFont = nullptr;  // what the painter was last given
    auto faceOf = [&](int i) -> WorkerFonts::Face& {
        WorkerFonts::Face*& face = faces[static_cast<size_t>(i)];
        if (face) return *face;
        const PrintFont& pf = job.fonts[static_cast<size_t>(i)];
        const auto [it, made] = fonts.faces.try_emplace({pf.name, pf.size, pf.bold, pf.italic, pf.underline,
                                                         device->logicalDpiX(), device->logicalDpiY()});
        if (made) {
            it->second.font = ReportQFont(pf);
            it->second.ascent = QFontMetricsF(it->second.font, device).ascent();
        }
        face = &it->second;
        return *face;
    };
    // The text as the printer draws it: its baseline at y. The pages measured it shaped the same way.
    auto draw = [&](WorkerFonts::Face& f, double x, double y, const JobDrawing& d) {
        if (painterFont != &f.font) {
            painter.setFont(f.font);
            painterFont = &f.font;
        }
        painter.drawText(QPointF(x, y), QString::fromStdString(d.text));
    };

    for (const JobDrawing& d : job.drawings) {
        switch (d.kind) {
            case JobDrawing::kNewPage:
                device->newPage();
                break;
            case JobDrawing::kLine:
                painter.drawLine(QPointF(d.x, d.y), QPointF(d.a, d.b));
                break;
            case JobDrawing::kText: {
                WorkerFonts::Face& f = faceOf(d.font);
                draw(f, d.x, d.y + f.ascent, d);
                break;
            }
            case JobDrawing::kScaledText: {
                WorkerFonts::Face& f = faceOf(d.font);
                // The baseline stays where the full-size text would have it. The page's transform
                // is set back by hand rather than by save() and restore(), which would also give
                // the painter back its earlier font and make the next text set its font again.
                painter.setTransform(QTransform(page).translate(d.x, d.y + f.ascent).scale(d.a, d.b));
                draw(f, 0, 0, d);
                painter.setTransform(page);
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
    if (!WriteReportFile(job.pdfFile, pdf.toStdString(), &reason,
                         job.outcome ? &job.outcome->advice : nullptr,
                         job.outcome ? &job.outcome->found : nullptr))
        return cannotWrite + (reason.empty() ? "" : ": " + reason);
    return {};
}

}  // namespace tlx::ui

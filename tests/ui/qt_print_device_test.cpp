// A page printed through the Qt device on the built-in PDF printer: the file is named through the
// registry, written whole, and its text reads back with pdftotext; a file that cannot be written
// whole leaves the earlier one; jobs written after they end keep their order.
#include "ui/qt_print_device.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest/QtTest>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "commands/game_state.h"
#include "commands/printer_ops.h"
#include "filesafety/write_failure.h"
#include "platform/program_info.h"
#include "printing/pdf_naming.h"
#include "printing/print_primitives.h"

using namespace tlx;

class QtPrintDeviceTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    // The quarter printed, labelled 2.3.
    static constexpr int16_t kPrintedCycle = 6;

    // An empty game whose settings file lies in the scratch folder, printing quarter 2.3.
    std::unique_ptr<GameState> PrintState() {
        auto gs = MakeGameState();
        gs->settings.ginifile = (dir.path() + "/GAMEINI.TLX").toStdString();
        gs->model.gcyclelabel(kPrintedCycle) = 2.3f;
        return gs;
    }

    // The hidden files of the folder: a temporary file left behind would be one. The settings
    // file's lock file stays by design (removing it would let two copies lock different files).
    QStringList Hidden() const {
        QStringList hidden =
            QDir(dir.path()).entryList({".*"}, QDir::Hidden | QDir::Files | QDir::NoDotAndDotDot);
        hidden.removeIf([](const QString& name) { return name.endsWith(".lock"); });
        return hidden;
    }

    static QByteArray Read(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static QString PdfText(const QString& file) {
        QProcess p;
        p.start(QStandardPaths::findExecutable("pdftotext"), {"-layout", file, "-"});
        p.waitForFinished(20000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // One sheet with the given text on it, as a job of the given file.
    static void OneSheet(ui::QtPrintDevice& device, RegistryStore& registry, const QString& file,
                         const std::string& text) {
        NameNextPdfFile(registry, file.toStdString(), false, nullptr, nullptr);
        device.BeginDocument();
        PrintFont font;
        font.name = "Times New Roman";
        device.SetFont(font);
        device.DrawText(1000, 1000, text);
    }

    void PrintPage(GameState& gs, PageWriter& pw) {
        InitPrinter(pw, ReportPrinterChoice{});
        pw.naming.quarter = gs.model.gcyclelabel(kPrintedCycle);
        pw.gprintcycle = kPrintedCycle;
        pw.gprinting = -1;
        pw.gpage = 1;
        pw.gpagebank = 3;
        pw.gexportbank = 3;
        pw.gpagetitle = "Bank3 \xE2\x80\x94 Statements of Financial Condition ";
        StartPage(pw);
        PrintText(pw, "Balance Sheet", 7.0, 2.5, 0, pw.gright + pw.gfstyle16, 7);
        PrintText(pw, "Cash and due from banks", 10.0, 0.5, 0, pw.gleft, 10);
        PrintAmount(pw, -12.5f, 10.0, 2.9, 0, pw.gright, 10);
        DrawUnderline(pw, 10, 0, 0);
        pw.grow = 71;
        PrintText(pw, "Second sheet", pw.grow, 0.5, 0, pw.gleft, 11);
    }

  private slots:
    void init() { SetProgramFolderForTesting(dir.path().toStdString()); }
    void cleanup() { SetProgramFolderForTesting(""); }

    void pdfPage() {
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        if (pdftotext.isEmpty()) QSKIP("pdftotext is not installed");
        auto gs = PrintState();
        RegistryStore registry;
        ui::QtPrintDevice device(nullptr, registry);  // no installed printers: the PDF printer
        QCOMPARE(QString::fromStdString(device.DeviceName()), QString::fromStdString(kPdfPrinterName));
        const std::string file = dir.path().toStdString() + "/Game Bank 3 Quarter 2-3.pdf";
        NameNextPdfFile(registry, file, false, nullptr, nullptr);
        PageWriter pw{device};
        PrintPage(*gs, pw);
        QVERIFY(pw.gcolunit > 0);
        QCOMPARE(QString::fromStdString(pw.exports.gexportcell(1, 10, 3)), QString("-12.500"));
        device.EndDocument();
        QCOMPARE(QString::fromStdString(device.Error()), QString());
        QVERIFY(QFile::exists(QString::fromStdString(file)));
        QCOMPARE(QString::fromStdString(TakeNextPdfFileName(registry)), QString());  // taken
        QCOMPARE(Hidden(), QStringList());

        QProcess p;
        p.start(pdftotext, {"-layout", QString::fromStdString(file), "-"});
        QVERIFY(p.waitForFinished(20000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(text.contains("The Tellerix Bank Game, Version XII"), qPrintable(text));
        QVERIFY2(text.contains("Bank no. 3 \u2014 Period 2.3, Page 1"), qPrintable(text));
        QVERIFY2(text.contains("Bank3 \u2014 Statements of Financial Condition"), qPrintable(text));
        QVERIFY2(text.contains("(12.500)"), qPrintable(text));
        QVERIFY2(text.contains("Cash and due from banks"), qPrintable(text));
        QVERIFY2(text.contains("\f"), "the page overflow starts a second sheet");
        QVERIFY2(text.section('\f', 1).contains("Second sheet"), qPrintable(text));

        // A job that prints nothing writes no file and leaves no name waiting.
        NameNextPdfFile(registry, dir.path().toStdString() + "/unused.pdf", false, nullptr, nullptr);
        device.BeginDocument();
        device.EndDocument();
        QVERIFY(!QFile::exists(dir.path() + "/unused.pdf"));
        QCOMPARE(QString::fromStdString(TakeNextPdfFileName(registry)), QString());
    }

    // The Letter layout on A4 paper: centred, whole within the printable area, scaled down only as
    // far as A4's narrower width asks; on Letter it stays where it is, at full size.
    void letterLayoutOnOtherPaper() {
        struct Case {
            QPageSize::PageSizeId paper;
            double margin;  // inches
        } cases[] = {{QPageSize::A4, 0.25},
                     {QPageSize::A4, 0.17},
                     {QPageSize::Letter, 0.25},
                     {QPageSize::Legal, 0.25}};
        for (const Case& c : cases) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setPageLayout(QPageLayout(QPageSize(c.paper), QPageLayout::Portrait,
                                              QMarginsF(c.margin, c.margin, c.margin, c.margin),
                                              QPageLayout::Inch));
            const int res = printer.resolution();
            const QRectF paper = printer.pageLayout().fullRectPixels(res);
            const QRectF paint = printer.pageLayout().paintRectPixels(res);
            const QSizeF letter(8.0 * res, 10.5 * res);
            const ui::LayoutPlacement p = ui::PlaceLayout(letter, paper, paint);
            const QRectF placed(paint.topLeft() + p.offset, letter * p.scale);
            QVERIFY(p.scale <= 1);
            QVERIFY2(paint.adjusted(-0.5, -0.5, 0.5, 0.5).contains(placed), "nothing is cut");
            const bool fits = letter.width() <= paint.width() && letter.height() <= paint.height();
            if (fits)
                QCOMPARE(p.scale, 1.0);
            else
                QVERIFY(qFuzzyCompare(placed.width(), paint.width()) ||
                        qFuzzyCompare(placed.height(), paint.height()));
            QVERIFY(std::abs(placed.center().x() - paper.center().x()) < 1);
            QVERIFY(std::abs(placed.center().y() - paper.center().y()) < 1);
        }
        // Uneven margins: kept within the printable area though not quite centred.
        const QRectF paper(0, 0, 1000, 1000), paint(300, 0, 700, 1000);
        const ui::LayoutPlacement p = ui::PlaceLayout(QSizeF(600, 600), paper, paint);
        QCOMPARE(p.scale, 1.0);
        QCOMPARE(p.offset, QPointF(0, 200));
    }

    // A job to an installed printer goes on the paper the printer names as its own, Letter when it
    // names none; the Letter layout then lies whole and centred on that paper.
    void printerPaperIsThePrintersOwn() {
        struct Case {
            QPageSize described;  // what the printer reports as its default paper
            QPageSize::PageSizeId paper;
        } cases[] = {{QPageSize(QPageSize::Letter), QPageSize::Letter},
                     {QPageSize(QPageSize::A4), QPageSize::A4},
                     {QPageSize(QPageSize::Legal), QPageSize::Legal},
                     {QPageSize(), QPageSize::Letter}};
        for (const Case& c : cases) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setPageSize(QPageSize(QPageSize::A3));  // whatever Qt would have chosen
            printer.setPageSize(ui::PrinterPaper(c.described));
            QCOMPARE(printer.pageLayout().pageSize().id(), c.paper);
            const int res = printer.resolution();
            const QRectF paper = printer.pageLayout().fullRectPixels(res);
            const QRectF paint = printer.pageLayout().paintRectPixels(res);
            const QSizeF letter(8.0 * res, 10.5 * res);
            const ui::LayoutPlacement p = ui::PlaceLayout(letter, paper, paint);
            const QRectF placed(paint.topLeft() + p.offset, letter * p.scale);
            QVERIFY2(paint.adjusted(-0.5, -0.5, 0.5, 0.5).contains(placed), "nothing is cut");
            QVERIFY(std::abs(placed.center().x() - paper.center().x()) < 1);
            QVERIFY(std::abs(placed.center().y() - paper.center().y()) < 1);
        }
    }

    void unwritableFileIsReported() {
        auto gs = PrintState();
        RegistryStore registry;
        ui::QtPrintDevice device(nullptr, registry);
        NameNextPdfFile(registry, dir.path().toStdString() + "/no/such/folder/x.pdf", false, nullptr,
                        nullptr);
        PageWriter pw{device};
        PrintPage(*gs, pw);
        device.EndDocument();
        QVERIFY(QString::fromStdString(device.Error()).startsWith("Could not write"));
    }

    // A report printed whole to the file, whose bytes the later jobs of the same name must keep.
    QByteArray PrintEarlierFile(GameState& gs, ui::QtPrintDevice& device, RegistryStore& registry,
                                const QString& file) {
        PageWriter pw{device};
        NameNextPdfFile(registry, file.toStdString(), false, nullptr, nullptr);
        PrintPage(gs, pw);
        device.EndDocument();
        return device.Error().empty() ? Read(file) : QByteArray();
    }

    void abortedJobLeavesTheEarlierFile() {
        auto gs = PrintState();
        RegistryStore registry;
        ui::QtPrintDevice device(nullptr, registry);
        const QString file = dir.path() + "/Game Bank 3 Quarter 2-3.pdf";
        QFile whole(file);
        const QByteArray before = PrintEarlierFile(*gs, device, registry, file);
        QVERIFY(before.startsWith("%PDF"));

        // A second job of the same name stops part way: the first file stays as it was.
        NameNextPdfFile(registry, file.toStdString(), false, nullptr, nullptr);
        PageWriter pw{device};
        InitPrinter(pw, ReportPrinterChoice{});
        pw.gprinting = -1;
        StartPage(pw);
        PrintText(pw, "Half a page", 10.0, 0.5, 0, pw.gleft, 10);
        device.AbortDocument();
        QVERIFY(whole.open(QIODevice::ReadOnly));
        QCOMPARE(whole.readAll(), before);
        QCOMPARE(Hidden(), QStringList());
    }

    // A disk that fills up while a report is written (here a file-size limit, which holds for root
    // too) leaves the report of the earlier run as it was, no temporary file, and a reason.
    void aFullDiskLeavesTheEarlierFile() {
        auto gs = PrintState();
        RegistryStore registry;
        ui::QtPrintDevice device(nullptr, registry);
        const QString file = dir.path() + "/Game Bank 3 Quarter 2-3.pdf";
        const QByteArray before = PrintEarlierFile(*gs, device, registry, file);
        QCOMPARE(QString::fromStdString(device.Error()), QString());
        QVERIFY(before.size() > 4096);
        const QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);

        PageWriter pw{device};
        NameNextPdfFile(registry, file.toStdString(), false, nullptr, nullptr);
        PrintPage(*gs, pw);
        {
            test::FileSizeLimit full(4096);
            device.EndDocument();
        }
        QCOMPARE(QString::fromStdString(device.Error()),
                 "Could not write " + file + ": " + QString::fromLocal8Bit(std::strerror(EFBIG)));
        QCOMPARE(Read(file), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), files);

        // A first print of a file on the full disk leaves no file of that name at all.
        const QString fresh = dir.path() + "/Game Bank 4 Quarter 2-3.pdf";
        NameNextPdfFile(registry, fresh.toStdString(), false, nullptr, nullptr);
        PrintPage(*gs, pw);
        {
            test::FileSizeLimit full(4096);
            device.EndDocument();
        }
        QVERIFY(QString::fromStdString(device.Error()).startsWith("Could not write " + fresh + ": "));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), files);
    }

    // Jobs handed over to be written later: each is told in the order the jobs ended, and two jobs
    // of one file leave it as the later one made it, whichever was written first.
    void laterJobsKeepTheirOrder() {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("pdftotext is not installed");
        RegistryStore registry;
        ui::QtPrintDevice device(nullptr, registry);
        const QString same = dir.path() + "/same.pdf";
        const QString blocked = dir.path() + "/not a folder/x.pdf";
        QVERIFY(QFile(dir.path() + "/not a folder").open(QIODevice::WriteOnly));
        for (int round = 0; round < 5; ++round) {
            // A long first job and a short second one of the same file.
            OneSheet(device, registry, same, "First job");
            for (int i = 0; i < 2000; ++i)
                device.DrawText(1000, 2000 + i, "First job, line " + std::to_string(i));
            device.EndDocumentLater();
            OneSheet(device, registry, blocked, "Cannot be written");
            device.EndDocumentLater();
            OneSheet(device, registry, same, "Second job");
            device.EndDocumentLater();
            device.BeginDocument();  // a job that draws nothing writes nothing and fails nothing
            device.EndDocumentLater();
            const std::vector<std::string> outcomes = device.FinishDocuments();
            QCOMPARE(int(outcomes.size()), 4);
            QCOMPARE(QString::fromStdString(outcomes[0]), QString());
            QVERIFY2(QString::fromStdString(outcomes[1]).startsWith("Could not write " + blocked + ": "),
                     outcomes[1].c_str());
            QCOMPARE(QString::fromStdString(outcomes[2]), QString());
            QCOMPARE(QString::fromStdString(outcomes[3]), QString());
            const QString text = PdfText(same);
            QVERIFY2(text.contains("Second job") && !text.contains("First job"), qPrintable(text));
            QVERIFY(device.FinishDocuments().empty());
        }
        QCOMPARE(Hidden(), QStringList());
    }

    // A text drawn scaled covers the scaled share of the width the device gives for it, from the
    // same left edge; a text drawn plainly covers that width. Read back from the PDF's word boxes.
    void scaledTextCoversItsScaledWidth() {
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        if (pdftotext.isEmpty()) QSKIP("pdftotext is not installed");
        RegistryStore registry;
        ui::QtPrintDevice device(nullptr, registry);
        const QString file = dir.path() + "/scaled.pdf";
        NameNextPdfFile(registry, file.toStdString(), false, nullptr, nullptr);
        device.BeginDocument();
        PrintFont font;
        font.name = "Times New Roman";
        font.size = 10;
        device.SetFont(font);
        const double unitsPerPoint = 1200.0 / 72;  // the PDF printer draws at 1200 dots an inch
        const double width = device.TextWidth("Condensed") / unitsPerPoint;
        QVERIFY(width > 30 && width < 60);
        device.DrawText(72 * unitsPerPoint, 72 * unitsPerPoint, "Condensed");
        device.DrawScaledText(72 * unitsPerPoint, 144 * unitsPerPoint, "Condensed", 0.5, 0.8);
        device.EndDocument();
        QCOMPARE(QString::fromStdString(device.Error()), QString());

        QProcess p;
        p.start(pdftotext, {"-bbox", file, "-"});
        QVERIFY(p.waitForFinished(20000));
        const QString html = QString::fromUtf8(p.readAllStandardOutput());
        QRegularExpression word(
            R"re(xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">Condensed<)re");
        QList<QRectF> boxes;
        for (auto it = word.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            boxes.append(QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())));
        }
        QCOMPARE(boxes.size(), 2);
        QVERIFY2(qAbs(boxes[1].left() - boxes[0].left()) < 0.05, qPrintable(html));
        QVERIFY2(qAbs(boxes[0].width() - width) < 0.2, qPrintable(QString::number(boxes[0].width())));
        QVERIFY2(qAbs(boxes[1].width() - 0.5 * width) < 0.2, qPrintable(QString::number(boxes[1].width())));
        QVERIFY2(qAbs(boxes[1].height() - 0.8 * boxes[0].height()) < 0.3, qPrintable(html));
    }

    // A later device (the next report dialog's) measures a text as the first did in every face and
    // style, whatever it measured before: the widths it keeps from earlier devices are each face's
    // own.
    void aLaterDeviceMeasuresAsTheFirstDid() {
        auto style = [](const char* name, double size, bool bold, bool italic) {
            PrintFont f;
            f.name = name;
            f.size = size;
            f.bold = bold;
            f.italic = italic;
            return f;
        };
        const std::vector<PrintFont> fonts = {
            style("Times New Roman", 10, false, false), style("Times New Roman", 10, true, false),
            style("Times New Roman", 10, false, true),  style("Arial", 10, false, false),
            style("Arial", 14, false, false),           style("DejaVu Sans", 10, true, true),
        };
        const std::vector<std::string> texts = {"Total Assets", "1,234,567", "Net Income (Loss)"};
        RegistryStore registry;
        // The widths of every text in every font, measured in the order given.
        auto measure = [&](const std::vector<PrintFont>& order) {
            ui::QtPrintDevice device(nullptr, registry);
            NameNextPdfFile(registry, (dir.path() + "/measured.pdf").toStdString(), false, nullptr, nullptr);
            device.BeginDocument();
            std::map<std::pair<std::string, std::string>, double> widths;
            for (const PrintFont& f : order) {
                device.SetFont(f);
                for (const std::string& t : texts)
                    widths[{f.name + (f.bold ? " bold" : "") + (f.italic ? " italic" : "") +
                                std::to_string(f.size),
                            t}] = device.TextWidth(t);
            }
            device.AbortDocument();
            return widths;
        };
        const auto first = measure(fonts);
        const auto later = measure(std::vector<PrintFont>(fonts.rbegin(), fonts.rend()));
        QCOMPARE(later.size(), first.size());
        for (const auto& [key, width] : first)
            QVERIFY2(later.at(key) == width, (key.first + ": " + key.second).c_str());
        // The faces and styles set words differently (figures may share their widths), so that a
        // width of one taken for another shows; a larger size measures in proportion.
        const std::string words = "Total Assets";
        const double regular = first.at({"Times New Roman10.000000", words});
        QVERIFY(first.at({"Times New Roman bold10.000000", words}) != regular);
        QVERIFY(first.at({"Times New Roman italic10.000000", words}) != regular);
        QVERIFY(first.at({"Arial10.000000", words}) != regular);
        for (const std::string& t : texts)
            QVERIFY(qAbs(first.at({"Arial14.000000", t}) - 1.4 * first.at({"Arial10.000000", t})) <
                    1e-6 * first.at({"Arial14.000000", t}));
    }

    void classicFaces() {
        QCOMPARE(ui::ReportFace("Times New Roman"), QString("Liberation Serif"));
        QCOMPARE(ui::ReportFace("arial"), QString("Liberation Sans"));
        QCOMPARE(ui::ReportFace("Courier New"), QString("Liberation Mono"));
        QCOMPARE(ui::ReportFace("DejaVu Sans"), QString("DejaVu Sans"));
    }

    // A family whose heaviest face is a demi-bold prints its bold texts in that face, with no bold
    // faked over it; a family with a bold face prints in that.
    void boldTakesTheFamilysHeaviestFace() {
        const struct {
            const char* family;
            int weight;
        } cases[] = {{"URW Bookman", QFont::DemiBold},
                     {"DejaVu Sans", QFont::Bold},
                     {"Liberation Serif", QFont::Bold}};
        const QStringList families = QFontDatabase::families();
        for (const auto& c : cases) {
            // The toolkit lists a family that more than one foundry makes with its foundry
            // ("URW Bookman [urw]"); the reports name it without.
            const QString family = c.family;
            const bool installed = std::any_of(families.begin(), families.end(), [&](const QString& f) {
                return f == family || f.startsWith(family + " [");
            });
            QVERIFY2(installed,
                     qPrintable(family + " is not installed (scripts/setup.sh tests installs it)"));
            QCOMPARE(ui::BoldWeight(c.family), c.weight);
            PrintFont f;
            f.name = c.family;
            f.bold = true;
            QCOMPARE(static_cast<int>(ui::ReportQFont(f).weight()), c.weight);
            f.bold = false;
            QCOMPARE(static_cast<int>(ui::ReportQFont(f).weight()), static_cast<int>(QFont::Normal));
        }
    }

    // A report font this machine lacks is named, with the face the reports print in instead; the
    // device tells the first such font of its jobs, for the print's status line.
    void aMissingFontIsNamed() {
        // It prints in the reports' own face, not whatever face the toolkit would put in its place.
        const std::string note = ui::MissingFaceNote("Nonexistent Face");
        QCOMPARE(QString::fromStdString(note),
                 QString("the font Nonexistent Face is not installed: the reports "
                         "print in the default report face, Liberation Serif"));
        PrintFont missing;
        missing.name = "Nonexistent Face";
        missing.size = 10;
        QCOMPARE(QFontInfo(ui::ReportQFont(missing)).family(), QString("Liberation Serif"));
        QCOMPARE(QString::fromStdString(ui::MissingFaceNote("Times New Roman")), QString());
        // A family the toolkit names with its foundry ("C059 [urw]") is installed.
        for (const char* urw : {"C059", "URW Bookman", "Z003"}) {
            if (!QFontInfo(QFont(urw)).family().startsWith(QString(urw) + " ["))
                QFAIL(qPrintable(QString(urw) + " is not installed under a foundry's name: nothing to test"));
            QCOMPARE(QString::fromStdString(ui::MissingFaceNote(urw)), QString());
        }
        QCOMPARE(QString::fromStdString(ui::MissingFaceNote("")), QString());
        RegistryStore registry;
        ui::QtPrintDevice device(nullptr, registry);
        QCOMPARE(QString::fromStdString(device.FontNote()), QString());
        PrintFont f;
        f.name = "Nonexistent Face";
        device.SetFont(f);
        f.name = "DejaVu Sans";
        device.SetFont(f);
        QCOMPARE(QString::fromStdString(device.FontNote()), QString::fromStdString(note));
    }

    // A family of one weight (Z003: one medium italic face) has no bold face: its bold texts get
    // the toolkit's, which lays more ink than its one face, so that headings stand out from the
    // labels; the options dialog's note says so. A family with a bold or demi-bold face, or one
    // not installed, gets no such note.
    void aFamilyOfOneWeightStandsOutInBold() {
        const QString family = "Z003";
        if (QFontDatabase::styles(family).size() != 1)
            QFAIL("Z003 is not installed as a family of one face (fonts-urw-base35): nothing to test");
        QCOMPARE(ui::BoldWeight(family), static_cast<int>(QFont::Bold));
        // The ink of a line of text in the family, plain or bold, in a PDF file as a viewer shows it.
        const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
        if (pdftoppm.isEmpty()) QFAIL("pdftoppm is not installed (poppler-utils): nothing to look at");
        QTemporaryDir scratch;
        auto ink = [&](bool bold) {
            const QString file = scratch.filePath(bold ? "bold.pdf" : "plain.pdf");
            {
                QPdfWriter pdf(file);
                QPainter painter(&pdf);
                PrintFont f;
                f.name = family.toStdString();
                f.size = 24;
                f.bold = bold;
                painter.setFont(ui::ReportQFont(f));
                painter.drawText(200, 1000, "Statements of Financial Condition");
            }
            QProcess p;
            p.start(pdftoppm, {"-gray", "-r", "72", "-f", "1", "-l", "1", file, scratch.filePath("page")});
            if (!p.waitForFinished(20000)) return -1.0;
            QImage image(scratch.filePath("page-1.pgm"));
            double dark = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) dark += 255 - qGray(image.pixel(x, y));
            return dark;
        };
        const double plain = ink(false), bold = ink(true);
        QVERIFY(plain > 0);
        QVERIFY2(bold > 1.1 * plain, qPrintable(QString("bold ink %1 against %2").arg(bold).arg(plain)));
        QCOMPARE(QString::fromStdString(ui::NoBoldNote("Z003")),
                 QString("the font Z003 has no bold face: headings print in a bold drawn from it"));
        for (const char* other : {"DejaVu Sans", "URW Bookman", "Nonexistent Face", ""})
            QCOMPARE(QString::fromStdString(ui::NoBoldNote(other)), QString());
    }
};

QTEST_MAIN(QtPrintDeviceTest)
#include "qt_print_device_test.moc"

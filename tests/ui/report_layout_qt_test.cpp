// The fixture games' reports printed through the program's Qt device to PDF, offscreen: by the
// device's own font measures, no two texts of a row run into each other and none passes the
// printable edge, no glyphs of two rows overlap, no rule strikes a glyph and no text is narrowed or
// made smaller past the limits, the labels of a table share one size and the figures of a column
// one narrowing, at the report font sizes; a face measures in proportion to its size; and a larger
// chosen size never prints a sheet, nor any text of it, smaller; no sheet reads much smaller than
// the others of its report.
#include <QFile>
#include <QFontInfo>
#include <QtTest/QtTest>
#include <algorithm>
#include <filesystem>
#include <map>
#include <utility>

#include "printing/report_print_rig.h"
#include "ui/qt_print_device.h"

using namespace tlx;

namespace {

// Passes everything to the Qt device and notes where each text lands and how wide it is there.
class MeasuringDevice : public PrintDevice {
  public:
    explicit MeasuringDevice(PrintDevice& target) : t_(target) {}
    std::string DeviceName() const override { return t_.DeviceName(); }
    void BeginDocument() override {
        ++document_;
        sheet_ = 1;
        t_.BeginDocument();
    }
    void NewPage() override {
        ++sheet_;
        t_.NewPage();
    }
    void EndDocument() override { t_.EndDocument(); }
    void AbortDocument() override { t_.AbortDocument(); }
    double PageWidth() const override { return t_.PageWidth(); }
    double PageHeight() const override { return t_.PageHeight(); }
    void SetFont(const PrintFont& font) override { t_.SetFont(font); }
    PrintFont Font() const override { return t_.Font(); }
    double TextWidth(const std::string& text) override { return t_.TextWidth(text); }
    FontExtents Extents() override { return t_.Extents(); }
    FontExtents TextInk(const std::string& text) override { return t_.TextInk(text); }
    void DrawText(double x, double y, const std::string& text) override { DrawScaledText(x, y, text, 1, 1); }
    void DrawScaledText(double x, double y, const std::string& text, double xScale, double yScale) override {
        // The glyphs' own ink, scaled about the baseline of the full-size text.
        const FontExtents ink = t_.TextInk(text);
        const double baseline = y + ink.ascent;
        texts.push_back({document_, sheet_, y, x, t_.TextWidth(text) * xScale, text,
                         baseline - yScale * ink.inkAbove, baseline + yScale * ink.inkBelow, xScale, yScale,
                         t_.Font().size, t_.TextWidth(" "), std::exchange(placement_, {})});
        point = ink.unitsPerPoint;
        const double blank = t_.TextWidth(" ");
        if (smallestBlank == 0 || blank < smallestBlank) smallestBlank = blank;
        condensed += xScale < 1;
        t_.DrawScaledText(x, y, text, xScale, yScale);
    }
    void DrawLine(double x1, double y1, double x2, double y2) override {
        lines.push_back({document_, sheet_, x1, x2, y1});
        t_.DrawLine(x1, y1, x2, y2);
    }
    std::string Error() const override { return t_.Error(); }
    void NoteText(const TextPlacement& placement) override { placement_ = placement; }

    std::vector<test::SheetText> texts;
    std::vector<test::SheetLine> lines;
    double point = 0;  // device units in a point
    double smallestBlank = 0;
    int condensed = 0;

  private:
    PrintDevice& t_;
    TextPlacement placement_;  // of the text drawn next
    int document_ = 0, sheet_ = 0;
};

// The runs of text the PDF file draws a second time a hair to the right to fake a bold face the
// family lacks: the toolkit marks each such second drawing as a span with no text of its own.
int FakedBoldRuns(const std::filesystem::path& pdf) {
    QFile file(QString::fromStdString(pdf.string()));
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const QByteArray bytes = file.readAll();
    int runs = 0;
    for (qsizetype at = bytes.indexOf("stream"); at >= 0; at = bytes.indexOf("stream", at)) {
        qsizetype begin = at + 6;
        if (bytes.mid(begin, 2) == "\r\n")
            begin += 2;
        else if (bytes.mid(begin, 1) == "\n")
            begin += 1;
        const qsizetype end = bytes.indexOf("endstream", begin);
        if (end < 0) break;
        // A packed stream starts with zlib's header byte; the others are read as they are.
        if (bytes.at(begin) != 0x78) {
            runs += static_cast<int>(bytes.mid(begin, end - begin).count("/ActualText <>"));
            at = end + 9;
            continue;
        }
        // A zlib stream, as qUncompress takes it: behind the length it is expected to unpack to.
        QByteArray packed(4, '\0');
        const quint32 room = static_cast<quint32>(std::min<qsizetype>(64 * (end - begin) + 1024, 1 << 28));
        for (int k = 0; k < 4; ++k) packed[k] = static_cast<char>((room >> (24 - 8 * k)) & 0xff);
        packed += bytes.mid(begin, end - begin);
        runs += static_cast<int>(qUncompress(packed).count("/ActualText <>"));
        at = end + 9;
    }
    return runs;
}

// How small a sheet's smallest text may print beside the others of its report, as a share of
// theirs. In a monospace face every character takes the widest one's room, so the sheets whose rows
// run edge to edge (bank pages 5 and 9) reach the narrowing floor at a size well below the sparser
// sheets': there a sheet is held to 85 % of the others, as every sheet's size is.
double SheetFloor(const QString& font) {
    const bool monospace = !font.isEmpty() && QFontInfo(QFont(font)).fixedPitch();
    return monospace ? 0.85 : 0.9;
}

}  // namespace

class ReportLayoutQtTest : public QObject {
    Q_OBJECT

  private slots:
    void noTextRunsIntoAnother_data() {
        QTest::addColumn<int>("economy");
        QTest::addColumn<int>("cycle");
        QTest::addColumn<bool>("longNames");
        QTest::addColumn<double>("size");
        QTest::addColumn<QString>("font");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("competitive");
        for (const test::PrintGameCase& c : test::LayoutCases())
            QTest::newRow(test::CaseTag(c).c_str())
                << c.economy << c.cycle << c.longNames << c.fontSize << QString::fromStdString(c.font)
                << c.position << c.competitive;
    }

    void noTextRunsIntoAnother() {
        QFETCH(int, economy);
        QFETCH(int, cycle);
        QFETCH(bool, longNames);
        QFETCH(double, size);
        QFETCH(QString, font);
        QFETCH(int, position);
        QFETCH(bool, competitive);
        RegistryStore registry;
        ui::QtPrintDevice qt(nullptr, registry);  // the built-in PDF printer
        MeasuringDevice device(qt);
        test::PrintGameReports({economy, cycle, longNames, size, font.toStdString(), position, competitive},
                               device, registry);
        QVERIFY(device.texts.size() > 1000);
        QVERIFY(device.smallestBlank > 0);
        double width = 0, height = 0;
        {
            // The printable area of the PDF printer's page, as the pages saw it.
            qt.BeginDocument();
            width = qt.PageWidth();
            height = qt.PageHeight();
            qt.AbortDocument();
        }
        const std::string faults = test::LayoutFaults(device.texts, width, device.smallestBlank * 0.999);
        QVERIFY2(faults.empty(), faults.c_str());
        // The printer's pen is a hundredth of an inch wide.
        const test::SheetFaults sheet =
            test::FindSheetFaults(device.texts, device.lines, 0.36 * device.point, device.point, height / 70,
                                  device.smallestBlank, width);
        QVERIFY2(sheet.Clean(), test::Describe(sheet).c_str());
        const std::string small = test::SmallSheets(device.texts, SheetFloor(font));
        QVERIFY2(small.empty(), small.c_str());
        if (size >= 10) QVERIFY2(device.condensed > 0, "the larger sizes crowd some rows");
    }

    // A text measures the same at every size, in points: its width and the reach of its glyphs
    // grow in exact proportion to the size, though the printer renders each size at whole pixels.
    // A sheet then fits at a printed size whatever size was chosen.
    void measuresGrowInProportion_data() {
        QTest::addColumn<QString>("font");
        QTest::addColumn<bool>("bold");
        for (const std::string& face : test::kLayoutFonts) {
            const std::string name = face.empty() ? "Times New Roman" : face;
            QTest::newRow(name.c_str()) << QString::fromStdString(name) << false;
            QTest::newRow((name + " bold").c_str()) << QString::fromStdString(name) << true;
        }
    }

    void measuresGrowInProportion() {
        QFETCH(QString, font);
        QFETCH(bool, bold);
        RegistryStore registry;
        ui::QtPrintDevice qt(nullptr, registry);
        qt.BeginDocument();
        const std::string texts[] = {"Personnel Expense", "(1,234,567.89)", " ", "Credit Card Rcvbls",
                                     "gjpqy"};
        // What each size measures, per point of its size.
        auto perPoint = [&](double size) {
            PrintFont f;
            f.name = font.toStdString();
            f.size = size;
            f.bold = bold;
            qt.SetFont(f);
            std::vector<double> m;
            for (const std::string& t : texts) {
                const FontExtents ink = qt.TextInk(t);
                m.insert(m.end(), {qt.TextWidth(t) / size, ink.ascent / size, ink.inkAbove / size,
                                   ink.inkBelow / size});
            }
            const FontExtents e = qt.Extents();
            m.insert(m.end(), {e.ascent / size, e.inkAbove / size, e.inkBelow / size});
            return m;
        };
        const std::vector<double> reference = perPoint(10);
        QVERIFY(reference.front() > 0);
        for (double size : {8.0, 9.45, 11.0, 12.0, 13.0, 14.0}) {
            const std::vector<double> m = perPoint(size);
            for (size_t i = 0; i < m.size(); ++i)
                QVERIFY2(std::abs(m[i] - reference[i]) <= 1e-9 * reference[i],
                         (std::to_string(size) + " points, measure " + std::to_string(i) + ": " +
                          std::to_string(m[i]) + " per point against " + std::to_string(reference[i]))
                             .c_str());
        }
        qt.AbortDocument();
    }

    // A larger chosen size never prints a sheet smaller than a smaller chosen size does.
    void largerSizeNeverPrintsSmaller_data() {
        QTest::addColumn<int>("economy");
        QTest::addColumn<int>("cycle");
        QTest::addColumn<bool>("longNames");
        QTest::addColumn<QString>("font");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("competitive");
        for (const test::PrintGameCase& c : test::SizeOrderCases())
            QTest::newRow(test::CaseTag(c).c_str())
                << c.economy << c.cycle << c.longNames << QString::fromStdString(c.font) << c.position
                << c.competitive;
    }

    void largerSizeNeverPrintsSmaller() {
        QFETCH(int, economy);
        QFETCH(int, cycle);
        QFETCH(bool, longNames);
        QFETCH(QString, font);
        QFETCH(int, position);
        QFETCH(bool, competitive);
        std::map<double, test::SheetSizes> sizes;
        std::map<double, std::vector<test::SheetText>> texts;
        int fakedBold = 0;
        double point = 0;
        std::string small;
        for (double size : test::kSizeOrderSizes) {
            RegistryStore registry;
            ui::QtPrintDevice qt(nullptr, registry);
            MeasuringDevice device(qt);
            test::PrintGameReports(
                {economy, cycle, longNames, size, font.toStdString(), position, competitive}, device,
                registry, [&](const std::filesystem::path& pdf) { fakedBold += FakedBoldRuns(pdf); });
            // Every face at every size holds each sheet to its floor beside its report's others.
            const std::string below = test::SmallSheets(device.texts, SheetFloor(font));
            if (!below.empty()) small += test::SizeText(size) + " points chosen:\n" + below;
            sizes[size] = test::PrintedSheetSizes(device.texts);
            texts[size] = std::move(device.texts);
            point = device.point;
        }
        const std::string smaller = test::SmallerAtLarger(sizes);
        QVERIFY2(smaller.empty(), smaller.c_str());
        const std::string smallerTexts = test::TextsSmallerAtLarger(texts);
        QVERIFY2(smallerTexts.empty(), smallerTexts.c_str());
        test::SizeOrderCounts counts = test::CountSizeOrder(texts, point);
        counts.drawnTwice += fakedBold;
        if (fakedBold > 0) counts.list += std::to_string(fakedBold) + " runs drawn again as a faked bold\n";
        QVERIFY2(counts.Clean(), counts.Describe().c_str());
        QVERIFY2(small.empty(), small.c_str());
    }
};

QTEST_MAIN(ReportLayoutQtTest)
#include "report_layout_qt_test.moc"

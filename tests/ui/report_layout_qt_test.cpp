// The fixture games' reports printed through the program's Qt device to PDF, offscreen: by the
// device's own font measures, no two texts of a row run into each other and none passes the
// printable edge, no glyphs of two rows overlap, no rule strikes a glyph and no text is narrowed or
// made smaller past the limits, the labels of a table share one size and the figures of a column
// one narrowing, at the report font sizes; and a larger chosen size never prints a sheet smaller.
#include <QtTest/QtTest>
#include <map>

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
                         t_.Font().size, t_.TextWidth(" ")});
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

    std::vector<test::SheetText> texts;
    std::vector<test::SheetLine> lines;
    double point = 0;  // device units in a point
    double smallestBlank = 0;
    int condensed = 0;

  private:
    PrintDevice& t_;
    int document_ = 0, sheet_ = 0;
};

}  // namespace

class ReportLayoutQtTest : public QObject {
    Q_OBJECT

  private slots:
    void noTextRunsIntoAnother_data() {
        QTest::addColumn<int>("economy");
        QTest::addColumn<int>("cycle");
        QTest::addColumn<bool>("longNames");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("font");
        for (const test::PrintGameCase& c : test::LayoutCases())
            QTest::newRow(test::CaseTag(c).c_str())
                << c.economy << c.cycle << c.longNames << c.fontSize << QString::fromStdString(c.font);
    }

    void noTextRunsIntoAnother() {
        QFETCH(int, economy);
        QFETCH(int, cycle);
        QFETCH(bool, longNames);
        QFETCH(int, size);
        QFETCH(QString, font);
        RegistryStore registry;
        ui::QtPrintDevice qt(nullptr, registry);  // the built-in PDF printer
        MeasuringDevice device(qt);
        test::PrintGameReports({economy, cycle, longNames, size, font.toStdString()}, device, registry);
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
        const test::SheetFaults sheet = test::FindSheetFaults(
            device.texts, device.lines, 0.36 * device.point, device.point, height / 70, device.smallestBlank);
        QVERIFY2(sheet.Clean(), test::Describe(sheet).c_str());
        if (size >= 10) QVERIFY2(device.condensed > 0, "the larger sizes crowd some rows");
    }

    // A larger chosen size never prints a sheet smaller than a smaller chosen size does.
    void largerSizeNeverPrintsSmaller_data() {
        QTest::addColumn<int>("economy");
        QTest::addColumn<int>("cycle");
        QTest::addColumn<bool>("longNames");
        QTest::addColumn<QString>("font");
        for (const test::PrintGameCase& c : test::SizeOrderCases())
            QTest::newRow(test::CaseTag(c).c_str())
                << c.economy << c.cycle << c.longNames << QString::fromStdString(c.font);
    }

    void largerSizeNeverPrintsSmaller() {
        QFETCH(int, economy);
        QFETCH(int, cycle);
        QFETCH(bool, longNames);
        QFETCH(QString, font);
        std::map<int, test::SheetSizes> sizes;
        for (int size : test::kLayoutSizes) {
            RegistryStore registry;
            ui::QtPrintDevice qt(nullptr, registry);
            MeasuringDevice device(qt);
            test::PrintGameReports({economy, cycle, longNames, size, font.toStdString()}, device, registry);
            sizes[size] = test::PrintedSheetSizes(device.texts);
        }
        const std::string smaller = test::SmallerAtLarger(sizes);
        QVERIFY2(smaller.empty(), smaller.c_str());
    }
};

QTEST_MAIN(ReportLayoutQtTest)
#include "report_layout_qt_test.moc"

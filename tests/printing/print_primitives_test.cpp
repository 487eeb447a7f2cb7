// The page grid, header, text alignment, numbers, rules and export stores on the recording device.
#include "printing/print_primitives.h"

#include <gtest/gtest.h>

#include "platform/default_printer.h"
#include "platform/profile_file.h"
#include "platform/system_printer_profile.h"
#include "printing/print_settings.h"
#include "printing/recording_device.h"

namespace tlx {
namespace {

// Recording device: a column unit is 100 units, a row 100 units, a character 0.1 column units.
class PrimitivesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitPrinter(pw_, ReportPrinterChoice{});
        pw_.naming.quarter = 2.3f;  // the label of the printed quarter 6
        pw_.gprintcycle = 6;
        pw_.gprinting = -1;
        pw_.gpage = 1;
        pw_.gexportbank = 1;
    }
    // The last text drawn.
    const RecordingDevice::Text& Last() const { return dev_.current.texts.back(); }

    PrinterChoice printer_;
    RecordingDevice dev_;
    PageWriter pw_{dev_};
};

TEST_F(PrimitivesTest, InitPrinterSetsGridAndStyles) {
    EXPECT_EQ(pw_.gproductline, "The Tellerix Bank Game, Version XII ");
    EXPECT_FLOAT_EQ(pw_.gcolunit, 100);
    EXPECT_FLOAT_EQ(pw_.glineheight, 100);
    EXPECT_EQ(pw_.gtab(0), Single(0.0));
    EXPECT_EQ(pw_.gtab(21), Single(21 * 8.0 / 100));
    EXPECT_EQ(pw_.gtab(100), Single(8.0));
    EXPECT_EQ(
        pw_.gleft + pw_.gright + pw_.gcenter + pw_.gfstyle8 + pw_.gfstyle16 + pw_.gfstyle32 + pw_.gdecalign,
        127);
    EXPECT_NE(pw_.gfirstpage, 0);
    EXPECT_EQ(dev_.begins, 1);
}

TEST_F(PrimitivesTest, FontSettings) {
    // A size the reports do not print in (0, the way a file says it names none, among them) prints
    // in 10 points, the size the settings reader and the options dialog name for it.
    struct Case {
        const char* font;
        double size;
        const char* name;
        double points;
    } cases[] = {
        {"", 0, "Times New Roman", 10}, {"Arial", 15, "Arial", 10},   {"Arial", 14, "Arial", 14},
        {"Arial", -1, "Arial", 10},     {"Arial", 9.5, "Arial", 9.5}, {"Arial", 14.00000001, "Arial", 14},
        {"", 9, "Times New Roman", 9},  {"Arial", 3, "Arial", 10},    {"Arial", 4, "Arial", 4},
        {"Arial", 99, "Arial", 10},
    };
    for (const Case& c : cases) {
        InitPrinter(pw_, ReportPrinterChoice{"", c.font, c.size, ""});
        EXPECT_EQ(dev_.Font().name, c.name) << c.font << " " << c.size;
        EXPECT_DOUBLE_EQ(dev_.Font().size, c.points) << c.font << " " << c.size;
    }
}

// The settings file's size, the font chooser's box, the options dialog's note and the print read a
// size one way: the whole text is a size from 4 to 14, or the reports print in 10 points and the
// teacher is told, unless the text names no size at all.
TEST_F(PrimitivesTest, AFontSizeIsReadOneWayEverywhere) {
    const std::string told = " is not a font size from 4 to 14: the reports print in 10 points";
    const struct {
        const char* text;
        std::optional<float> size;  // what the chooser takes
        float prints;               // what the print uses
        bool noted;                 // told, with the text as the file holds it
    } cases[] = {
        {"10", 10.0f, 10, false},
        {"10.5", 10.5f, 10.5f, false},
        {" 12 ", 12.0f, 12, false},
        {"+9", 9.0f, 9, false},
        {"4", 4.0f, 4, false},
        {"14", 14.0f, 14, false},
        {"14.00000001", 14.0f, 14, false},  // a single holds it as 14
        {"11.", 11.0f, 11, false},
        {"12\r\n", 12.0f, 12, false},  // pasted with its line break into the chooser's box
        {".5e1", std::nullopt, 10, true},
        {"", std::nullopt, 10, false},  // no size named: the default, nothing to tell
        {"0", std::nullopt, 10, false},
        {"-0", std::nullopt, 10, false},
        {"0.0", std::nullopt, 10, false},
        {"10abc", std::nullopt, 10, true},
        {"1e1", std::nullopt, 10, true},
        {"3", std::nullopt, 10, true},
        {"3.99", std::nullopt, 10, true},
        {"14.5", std::nullopt, 10, true},
        {"99", std::nullopt, 10, true},
        {"-5", std::nullopt, 10, true},
        {"0x10", std::nullopt, 10, true},
        {"2,5", std::nullopt, 10, true},
        {"10.5.1", std::nullopt, 10, true},
        {"\xD9\xA1\xD9\xA0", std::nullopt, 10, true},  // 10 in Arabic-Indic digits
        {"abc", std::nullopt, 10, true},
        {"1000000000000000000000000000000000000000000000000", std::nullopt, 10, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FontSizeOfText(c.text), c.size);
        EXPECT_EQ(ReportFontSizeOf(c.text), c.prints);
        EXPECT_EQ(FontSizeSettingNote(c.text),
                  c.noted ? "the settings file's FONTSIZE=" + std::string(c.text) + told : "");
        InitPrinter(pw_, ReportPrinterChoice{"", "Arial", ReportFontSizeOf(c.text), ""});
        EXPECT_EQ(dev_.Font().size, c.prints);
    }
}

TEST_F(PrimitivesTest, PrinterSettingsSwitchTheProgramDefaultAndBack) {
    FixedPrinterCatalog catalog({"Laser", "Inkjet"}, "Laser");
    SystemPrinterProfile profile(catalog);
    printer_.gdefaultprinter = "Laser";

    // No printer named: the default printer is the game's printer.
    LoadPrinterSettings(printer_, ReportPrinterChoice{}, &profile);
    EXPECT_EQ(printer_.gprintername, "Laser");
    EXPECT_EQ(GetSystemDefaultPrinter(profile), "Laser");

    LoadPrinterSettings(printer_, ReportPrinterChoice{kPdfPrinterName, "", 0, ""}, &profile);
    EXPECT_EQ(GetSystemDefaultPrinter(profile), kPdfPrinterName);
    RestoreDefaultPrinter(printer_, &profile);
    EXPECT_EQ(GetSystemDefaultPrinter(profile), "Laser");
}

TEST_F(PrimitivesTest, HeaderOfEveryKindOfPage) {
    struct Case {
        int page, bank;
        const char* heading;
    } cases[] = {
        {5, 3, "Bank no. 3 \xE2\x80\x94 Period 2.3, Page 5"},
        {8, 0, "Information common to all banks \xE2\x80\x94 Period 2.3, Page 8"},
        {7, -1, "Instructor's report \xE2\x80\x94 Period 2.3, Page 7"},
    };
    for (const Case& c : cases) {
        pw_.gpage = static_cast<int16_t>(c.page);
        pw_.gpagebank = static_cast<int16_t>(c.bank);
        pw_.gpagetitle = "Title";
        StartPage(pw_);
        EXPECT_EQ(pw_.exports.gexporthead(c.page, 4), c.heading);
        EXPECT_EQ(pw_.exports.gexporthead(c.page, 2), "Title");
        EXPECT_EQ(pw_.exports.gexporthead(c.page, 5), "Title");
        EXPECT_EQ(Last().text, c.heading);
        // Ends at 7.5 on row 2; the last-text extents describe the heading.
        EXPECT_NEAR(Last().col + Utf8Length(c.heading) * 0.1, 7.5, 1e-9);
        EXPECT_DOUBLE_EQ(Last().row, 2);
        EXPECT_NEAR(pw_.grulex2, 7.5, 1e-5);
        EXPECT_EQ(pw_.grow, Single(5.0));
    }
    const auto& t = dev_.current.texts;
    EXPECT_EQ(t[0].text, kProductLine);
    EXPECT_DOUBLE_EQ(t[0].col, 0.5);
    EXPECT_EQ(t[1].text, "Title");
    EXPECT_DOUBLE_EQ(t[1].col, (8 - 0.5) / 2);
    EXPECT_DOUBLE_EQ(t[1].row, 4);
}

TEST_F(PrimitivesTest, PageBreaksOnlyBetweenPrintedPages) {
    // Pages 1 and 2 silent, 3 and 4 printed: page 3 is on the first sheet.
    pw_.gprinting = 0;
    StartPage(pw_);
    StartPage(pw_);
    EXPECT_EQ(dev_.current.sheets, 0);
    EXPECT_NE(pw_.gfirstpage, 0);
    pw_.gprinting = -1;
    StartPage(pw_);
    EXPECT_EQ(dev_.current.sheets, 1);
    EXPECT_EQ(pw_.gfirstpage, 0);
    pw_.gprinting = 0;
    StartPage(pw_);
    pw_.gprinting = -1;
    StartPage(pw_);
    EXPECT_EQ(dev_.current.sheets, 2);
}

TEST_F(PrimitivesTest, RowOverflowStartsANewSheet) {
    StartPage(pw_);
    pw_.grow = 70;
    PrintText(pw_, "last", pw_.grow, 1, 0, pw_.gleft, 10);
    EXPECT_DOUBLE_EQ(Last().row, 70);
    EXPECT_EQ(Last().sheet, 1);
    pw_.grow = 70.5;
    PrintText(pw_, "next", pw_.grow, 1, 0, pw_.gleft, 11);
    EXPECT_DOUBLE_EQ(Last().row, 5);
    EXPECT_EQ(Last().sheet, 2);
    EXPECT_EQ(pw_.grow, Single(5.0));
    EXPECT_EQ(pw_.exports.gexporthead(1, 11), "next");
}

TEST_F(PrimitivesTest, Alignment) {
    const int R = pw_.gright, C = pw_.gcenter, D = pw_.gdecalign;
    struct Case {
        const char* text;
        float col, colEnd;
        int style;
        double x;  // left edge, column units
    } cases[] = {
        {"abc", 2.0f, 0, pw_.gleft, 2.0},  {"abc", 2.9f, 0, R, 2.6},
        {"12.345", 2.9f, 0, R + D, 2.6},    // "12." ends at 2.9
        {"(12.345)", 2.9f, 0, R + D, 2.5},  // "(12." ends at 2.9
        {"12345", 2.9f, 0, R + D, 2.4},     // no point: plain right alignment
        {"12.345", 2.9f, 0, D, 2.9},        // decimal alignment alone does nothing
        {"abcd", 5.0f, 0, C, 3.8},          // centred on the page, col ignored
        {"abcd", 2.0f, 3.0f, C, 2.3},       // centred between 2 and 3
        {"1.5", 2.4f, 2.9f, C + D, 2.55},   // "." begins at 2.65
        {".5", 2.4f, 2.9f, C + D, 2.65},    // the text starts at 2.65
        {"15", 2.4f, 2.9f, C + D, 2.55},    // no point: plain centring
        {"abcd", 2.0f, -1.0f, C, 2.0},      // negative end: stays at the column
        {"abcd", 2.9f, 0, R + C, 3.8},      // centring wins over right alignment
    };
    for (const Case& c : cases) {
        PrintText(pw_, c.text, 10.0, c.col, c.colEnd, c.style, 0);
        EXPECT_NEAR(Last().col, c.x, 1e-5) << c.text << " style " << c.style;
        EXPECT_NEAR(pw_.grulex1, c.x, 1e-5) << c.text;
        EXPECT_NEAR(pw_.grulex2, c.x + Utf8Length(c.text) * 0.1, 1e-5) << c.text;
        EXPECT_NEAR(pw_.gtextcols, Utf8Length(c.text) * 0.1, 1e-6) << c.text;
        const TextExtent e = MeasureText(pw_, c.text, c.col, c.colEnd, c.style);
        EXPECT_NEAR(e.left, c.x, 1e-5) << c.text;
    }
}

TEST_F(PrimitivesTest, StyleBitsSetTheFontAndTheNextTextResetsThem) {
    PrintText(pw_, "Heading", 9.0, 0.5, 0, pw_.gleft + pw_.gfstyle16, 7);
    EXPECT_TRUE(Last().font.bold);
    EXPECT_FALSE(Last().font.italic);
    PrintText(pw_, "plain", 10.0, 0.5, 0, pw_.gleft, 8);
    EXPECT_FALSE(Last().font.bold);
    PrintText(pw_, "u", 10.0, 0.5, 0, pw_.gfstyle8 + pw_.gfstyle32, 8);
    EXPECT_TRUE(Last().font.underline);
    EXPECT_TRUE(Last().font.italic);
}

TEST_F(PrimitivesTest, SilentPassStoresWhatAPrintedPassStores) {
    auto page = [&] {
        pw_.gpage = 3;
        pw_.gpagebank = 1;
        pw_.gpagetitle = "Bank1 \xE2\x80\x94 Notes";
        StartPage(pw_);
        PrintText(pw_, "Label", pw_.grow, 0.5, 0, pw_.gleft, 12);
        PrintAmount(pw_, -4.25f, pw_.grow, 2.9, 0, pw_.gright, 12);
        PrintTextLines(pw_, "Matures|at start|of period", pw_.grow, 1, 0, pw_.gleft, 13);
        PrintNumber(pw_, 0.1234f, pw_.grow, 5, 0, pw_.gright, "#0.00%", 14);
        DrawRule(pw_, 20, 1, 2);
        DrawUnderline(pw_, 20, 1, 2);
        DrawDoubleUnderline(pw_, 20, 1, 2);
    };
    pw_.gprinting = 0;
    page();
    EXPECT_TRUE(dev_.current.texts.empty());
    EXPECT_TRUE(dev_.current.lines.empty());
    auto heads = pw_.exports.gexporthead;
    auto cells = pw_.exports.gexportcell;
    const Single rx1 = pw_.grulex1, rx2 = pw_.grulex2;
    pw_.exports.gexporthead = {};
    pw_.exports.gexportcell = {};
    pw_.gprinting = -1;
    page();
    EXPECT_FALSE(dev_.current.texts.empty());
    EXPECT_EQ(dev_.current.lines.size(), 4u);
    for (int c = 0; c <= 400; ++c) {
        EXPECT_EQ(pw_.exports.gexporthead(3, c), heads(3, c)) << c;
        EXPECT_EQ(pw_.exports.gexportcell(3, c, 1), cells(3, c, 1)) << c;
    }
    EXPECT_EQ(pw_.grulex1, rx1);
    EXPECT_EQ(pw_.grulex2, rx2);
    EXPECT_EQ(pw_.exports.gexporthead(3, 12), "Label");
    EXPECT_EQ(pw_.exports.gexportcell(3, 12, 1), "-4.250");
    EXPECT_EQ(pw_.exports.gexporthead(3, 13), "of period");
    EXPECT_EQ(pw_.exports.gexportcell(3, 14, 1), "0.123");
}

TEST_F(PrimitivesTest, TextLines) {
    pw_.grow = 12;
    PrintTextLines(pw_, "Matures|at start|of period", pw_.grow, 1, 0, pw_.gleft, 20);
    ASSERT_EQ(dev_.current.texts.size(), 3u);
    EXPECT_DOUBLE_EQ(dev_.current.texts[0].row, 12);
    EXPECT_DOUBLE_EQ(dev_.current.texts[2].row, 14);
    EXPECT_EQ(dev_.current.texts[2].text, "of period");
    EXPECT_EQ(pw_.grow, Single(12.0));
    EXPECT_EQ(pw_.exports.gexporthead(1, 20), "of period");
    EXPECT_EQ(pw_.exports.gexporthead(1, 0), "at start");

    StoreTextLines(pw_, "Matures|at start|of period", 21);
    EXPECT_EQ(pw_.exports.gexporthead(1, 21), "Matures at start of period");

    // "Bank|No." centred between two tab stops: the widest line gives both edges.
    const TextExtent e = MeasureTextLines(pw_, "Bank|No.", pw_.gtab(10), pw_.gtab(20), pw_.gcenter);
    EXPECT_NEAR(e.left, 1.2 - 0.2, 1e-5);
    EXPECT_NEAR(e.right, 1.2 + 0.2, 1e-5);
    EXPECT_EQ(dev_.current.texts.size(), 3u);  // measuring draws nothing
}

TEST_F(PrimitivesTest, NumbersAndTheirExportCopies) {
    const int R = pw_.gright;
    struct Case {
        float value;
        const char* pattern;  // nullptr: PrintAmount
        const char* printed;
        const char* stored;
        double x;  // left edge when right-aligned at 2.9
    } cases[] = {
        {-12.5f, nullptr, "(12.500)", "-12.500", 2.2},  // bracket hangs right of 2.9
        {12.5f, nullptr, "12.500", "12.500", 2.3},
        {0.0f, nullptr, ".000", "0.000", 2.5},
        {-0.0001f, nullptr, "(.000)", "-0.000", 2.4},
        {0.1234f, "#0.00%", "12.34%", "0.123", 2.3},
        {0.0f, "###", "", "0.", 2.9},
        {12.4f, "###0.", "12.", "12.", 2.6},
        {-3.456f, "####.00;(####.00)", "(3.46)", "-3.456", 2.4},
        {2.3f, "0.0", "2.3", "2.3", 2.6},
    };
    for (const Case& c : cases) {
        if (c.pattern)
            PrintNumber(pw_, c.value, pw_.grow, 2.9, 0, R, c.pattern, 30);
        else
            PrintAmount(pw_, c.value, pw_.grow, 2.9, 0, R, 30);
        EXPECT_EQ(pw_.exports.gexporthead(1, 0), c.printed);
        EXPECT_EQ(pw_.exports.gexportcell(1, 30, 1), c.stored) << c.printed;
        EXPECT_NEAR(pw_.grulex1, c.x, 1e-5) << c.printed;
        EXPECT_EQ(pw_.exports.gexporthead(1, 30), "");  // the value's cell gets no label
    }
    // The next output at the same column is not shifted by a bracket before it.
    PrintText(pw_, "1.0", pw_.grow, 2.9, 0, R, 0);
    EXPECT_NEAR(pw_.grulex1, 2.6, 1e-5);
}

TEST_F(PrimitivesTest, StoresOnly) {
    struct Case {
        const char* pattern;
        float value;
        const char* stored;
    } cases[] = {
        {"###0", 12.4f, "12.4000"},
        {"0.00", 1.5f, "1.50"},
        {"#0.00%", 0.1234f, "0.123"},
        {"0", 7.0f, "7.0"},
    };
    for (const Case& c : cases) {
        StoreNumber(pw_, c.value, pw_.grow, 1, 0, 0, c.pattern, 40);
        EXPECT_EQ(pw_.exports.gexportcell(1, 40, 1), c.stored) << c.pattern;
    }
    StoreAmount(pw_, -2.0f, 41);
    EXPECT_EQ(pw_.exports.gexportcell(1, 41, 1), "-2.000");
    StoreText(pw_, "Reserved 1", 357);
    EXPECT_EQ(pw_.exports.gexporthead(1, 357), "Reserved 1");
    EXPECT_TRUE(dev_.current.texts.empty());
}

TEST_F(PrimitivesTest, Rules) {
    PrintText(pw_, "123456789", 16.0, 2.0, 0, pw_.gleft, 0);  // from 2.0 to 2.9
    DrawRule(pw_, 16, 1.5, 0);
    DrawUnderline(pw_, 16, 0, 0);
    DrawDoubleUnderline(pw_, 16, 1.5, 0);
    const auto& l = dev_.current.lines;
    ASSERT_EQ(l.size(), 4u);
    EXPECT_NEAR(l[0].col1, 1.5, 1e-6);
    EXPECT_NEAR(l[0].col2, 2.9, 1e-5);
    EXPECT_NEAR(l[0].row, 16, 1e-9);
    EXPECT_NEAR(l[1].col1, 2.0, 1e-5);
    EXPECT_NEAR(l[1].row, 17, 1e-9);
    // The double underline keeps 0 as column 0.
    EXPECT_NEAR(l[2].col2, 0, 1e-9);
    EXPECT_NEAR(l[2].row, 17, 1e-9);
    EXPECT_NEAR(l[3].row, 17.15, 1e-9);
}

TEST_F(PrimitivesTest, AnIndexOutsideTheGridsIsRefused) {
    EXPECT_THROW(StoreText(pw_, "x", 401), IndexError);
    pw_.gexportbank = 9;
    EXPECT_THROW(StoreAmount(pw_, 1.0f, 1), IndexError);
}

}  // namespace
}  // namespace tlx

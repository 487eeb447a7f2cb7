// The developer sheet: cells kept across openings, quoting, bounds and the dump number patterns.
#include "platform/developer_sheet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "platform/profile_file.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

TEST(DeveloperSheetTest, CellsSurviveASaveAndAReopening) {
    const auto path = (test::ScratchDir("devsheet") / "DEVSHEET.CSV").string();
    {
        DeveloperSheet s(path);
        s.Cell(1, 1, Single(2.3f));
        s.Cell(1, 3, "three");
        s.Cell(2, 2, "a, \"quoted\" text");
        s.Cell(3, 1, 0.1);
        // Row 0 and a column past kMaxCols lie outside the sheet; the expected bytes show neither
        // was written.
        s.Cell(0, 1, "outside");
        s.Cell(1, DeveloperSheet::kMaxCols + 1, "outside");
        ASSERT_TRUE(s.Save());
    }
    std::string bytes;
    ASSERT_TRUE(ReadFileContents(PlaceGameFile(path), &bytes));
    // Every row has as many fields as the widest row (three, from row 1's column 3) and ends in
    // CRLF; a text with a comma or quote is quoted with its quotes doubled, and Single(2.3f) shows
    // as 2.3.
    EXPECT_EQ(bytes, "2.3,,three\r\n,\"a, \"\"quoted\"\" text\",\r\n0.1,,\r\n");

    DeveloperSheet again(path);
    EXPECT_EQ(again.CellText(1, 1), "2.3");
    EXPECT_EQ(again.CellText(2, 2), "a, \"quoted\" text");
    EXPECT_EQ(again.CellText(3, 1), "0.1");
    EXPECT_EQ(again.CellText(2, 1), "");
    // An empty text clears a cell, and a NaN is kept as the text NaN.
    again.Cell(1, 3, "");
    again.Cell(5, 2, std::numeric_limits<double>::quiet_NaN());
    ASSERT_TRUE(again.Save());
    DeveloperSheet third(path);
    EXPECT_EQ(third.CellText(1, 3), "");
    EXPECT_EQ(third.CellText(5, 2), "NaN");
}

TEST(DeveloperSheetTest, SaveIntoAMissingFolderFails) {
    DeveloperSheet s((test::ScratchDir("devsheet_missing") / "no" / "DEVSHEET.CSV").string());
    s.Cell(1, 1, "x");
    // Save reports false when the file's folder does not exist.
    EXPECT_FALSE(s.Save());
}

TEST(DeveloperSheetTest, DumpNumberPatterns) {
    const struct {
        double value;
        const char* pattern;
        const char* text;
    } cases[] = {
        {1.25, "000.00000", "001.25000"},
        {-0.5, "000.00000", "-000.50000"},
        {0.91, "000.00000", "000.91000"},
        {1234.5, "000.00000", "1234.50000"},
        {7, "00", "07"},
        {40, "00", "40"},
        {-0.000001, "000.00000", "000.00000"},
        {0.0000349999, "000.00000", "000.00003"},
        {2.5, "0.0", "2.5"},
    };
    // Zeros set the least digits, so 1234.5 widens; the sign comes before the padding; -0.000001
    // rounds to zero and loses its sign.
    for (const auto& k : cases)
        EXPECT_EQ(DumpNumber(k.value, k.pattern), k.text) << k.value << " " << k.pattern;
}

}  // namespace
}  // namespace tlx

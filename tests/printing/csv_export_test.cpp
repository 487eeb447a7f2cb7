// The comma-separated file of a bank: exact bytes, cells left out, the code page and the rewrite.
#include "printing/csv_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/program_info.h"
#include "platform/text_encoding.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class CsvExportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = test::ScratchDir("csv_export");
        SetProgramFolderForTesting(dir_.string());
    }
    void TearDown() override { SetProgramFolderForTesting(""); }

    // A small export grid: labels with and without values, values without labels, cell 0, a
    // label with quotes (doubled in the file) and a comma, characters in and out of the code
    // page, other banks' values.
    void FillGrids() {
        ExportGrids& g = *grids_;
        g.gexporthead(1, 0) = "scratch";
        g.gexportcell(1, 0, 2) = "5.000";
        g.gexporthead(1, 2) = "Bank2 \xE2\x80\x94 Statements";
        g.gexporthead(1, 4) = "Bank no. 2 \xE2\x80\x94 Period 2.3, Page 1";
        g.gexporthead(1, 7) = "Balance Sheet";
        g.gexporthead(1, 10) = "Cash and due from banks";
        g.gexportcell(1, 10, 2) = "12.500";
        g.gexportcell(1, 10, 1) = "99.000";
        g.gexportcell(1, 20, 2) = "7.000";  // no label: not written
        g.gexporthead(1, 50) = "He said \"hi\", ok";
        g.gexportcell(1, 50, 2) = "-0.000";
        g.gexporthead(2, 3) = "Caf\xC3\xA9 \xE2\x82\xAC and \xCE\xA9";
        g.gexporthead(3, 357) = "Reserved 1";
        g.gexporthead(11, 400) = "Last";
        g.gexportcell(11, 400, 2) = "1.";
    }

    bool Write(int b, std::string* error = nullptr) {
        return WriteBankExportFile(*grids_, naming_, b, error);
    }

    std::filesystem::path dir_;
    std::unique_ptr<ExportGrids> grids_ = std::make_unique<ExportGrids>();
    const ReportFileNaming naming_{"Spring Game", 2.3f};
};

TEST_F(CsvExportTest, FileBytesMatchTheFixture) {
    FillGrids();
    std::string error;
    ASSERT_TRUE(Write(2, &error)) << error;
    const auto path = dir_ / "Spring Game Bank 2 Quarter 2-3.csv";
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(ReadBytes(path), ReadBytes(test::DataDir() / "printing" / "bank2_quarter_2-3.csv"));
}

TEST_F(CsvExportTest, SecondRunReplacesTheFile) {
    FillGrids();
    ASSERT_TRUE(Write(2));
    grids_->gexportcell(1, 10, 2) = "13.000";
    ASSERT_TRUE(Write(2));
    const std::string bytes = ReadBytes(dir_ / "Spring Game Bank 2 Quarter 2-3.csv");
    EXPECT_NE(bytes.find("\"13.000\""), std::string::npos);
    EXPECT_EQ(bytes.find("\"12.500\""), std::string::npos);
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(CsvExportTest, EmptyGridsGiveAnEmptyFile) {
    ASSERT_TRUE(Write(1));
    EXPECT_EQ(ReadBytes(dir_ / "Spring Game Bank 1 Quarter 2-3.csv"), "");
}

TEST_F(CsvExportTest, AFailedWriteIsReported) {
    SetProgramFolderForTesting((dir_ / "missing" / "folder").string());
    std::string error;
    EXPECT_FALSE(Write(1, &error));
    EXPECT_NE(error.find("Bank 1 Quarter 2-3.csv"), std::string::npos);

    // A folder that took the file's name is told as the folder in the way.
    SetProgramFolderForTesting(dir_.string());
    const auto path = dir_ / "Spring Game Bank 1 Quarter 2-3.csv";
    std::filesystem::create_directory(path);
    EXPECT_FALSE(Write(1, &error));
    EXPECT_EQ(error, "Could not write " + path.string() +
                         ": a folder of that name stands where the file should be: that folder must be moved "
                         "out of the way");
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

// Which names the CSV files wrote with "?", and how: a name the code page holds, or one that no
// changed field holds, is not told.
TEST(CodePageNoteTest, NamesTheNamesWrittenWithQuestionMarks) {
    const std::string lancut =
                          "\xC5\x81"
                          "a\xC5\x84"
                          "cut",
                      omega = "\xCE\xA9mega";
    std::vector<std::string> changed;
    const auto grids = std::make_unique<ExportGrids>();
    ExportGrids& g = *grids;
    g.gexporthead(1, 1) = lancut + " Statements";
    g.gexporthead(1, 2) = "Caf\xC3\xA9";
    g.gexportcell(1, 2, 1) = omega;
    BankExportText(g, 1, &changed);
    EXPECT_EQ(changed, (std::vector<std::string>{lancut + " Statements", omega}));
    EXPECT_EQ(
        CodePageNote({"Game", lancut, "Caf\xC3\xA9", "Gda\xC5\x84sk"}, changed),
        "the CSV files write \"" + lancut +
            "\" as \"?a?cut\": the Windows-1252 code page they are written in lacks letters of that name");
    EXPECT_EQ(
        CodePageNote({lancut, omega, lancut}, changed),
        "the CSV files write \"" + lancut + "\" as \"?a?cut\", \"" + omega +
            "\" as \"?mega\": the Windows-1252 code page they are written in lacks letters of those names");
    EXPECT_EQ(CodePageNote({lancut}, {}), "");
}

// The note is read on the status line, in UTF-8: it gives each name as a spreadsheet shows the CSV
// file's bytes, the letters the code page kept as typed and "?" for the others, never the code
// page's bytes themselves (which a UTF-8 line shows as replacement marks, or, where they happen to
// form UTF-8, as other letters).
TEST(CodePageNoteTest, TellsTheKeptLettersAsTyped) {
    const struct {
        const char* what;
        std::string name;
        std::string toldAs;
    } cases[] = {
        {"accent and curly quotes kept",
         "\xC5\x81\xC3\xB3"
         "d\xC5\xBA \xE2\x80\x9C"
         "Alpha\xE2\x80\x9D Bank",
         "?\xC3\xB3"
         "d? \xE2\x80\x9C"
         "Alpha\xE2\x80\x9D Bank"},
        // The code page's bytes of "Ã©" are those of "é" in UTF-8.
        {"kept letters whose bytes look like UTF-8", "\xC3\x83\xC2\xA9 \xC5\x81", "\xC3\x83\xC2\xA9 ?"},
        {"euro sign and dashes kept", "\xE2\x82\xAC\xE2\x80\x94\xCE\xA9", "\xE2\x82\xAC\xE2\x80\x94?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto grids = std::make_unique<ExportGrids>();
        grids->gexporthead(1, 1) = c.name + " Statements";
        std::vector<std::string> changed;
        const std::string bytes = BankExportText(*grids, 1, &changed);
        const std::string note = CodePageNote({c.name}, changed);
        EXPECT_TRUE(ValidUtf8(note));
        EXPECT_EQ(note, "the CSV files write \"" + c.name + "\" as \"" + c.toldAs +
                            "\": the Windows-1252 code page they are written in lacks letters of that name");
        // What the note tells is what the file holds.
        EXPECT_NE(bytes.find(ToWindows1252(c.toldAs)), std::string::npos);
    }
}

TEST(Windows1252Test, Characters) {
    struct Case {
        const char* utf8;
        const char* bytes;
    } cases[] = {
        {"plain", "plain"},
        {"\xE2\x80\x94", "\x97"},  // em dash
        {"\xC2\xA0", "\xA0"},      // no-break space
        {"\xC3\xA9\xC3\xBF", "\xE9\xFF"},
        {"\xE2\x82\xAC", "\x80"},  // euro sign
        {"\xC2\x81", "?"},         // a control code the code page leaves unassigned
        {"\xE4\xB8\xAD", "?"},     // not in the code page
        {"\xF0\x9F\x98\x80", "?"},
        {"a\xE9z", "a?z"},   // not UTF-8
        {"\xC0\x80", "??"},  // over-long form
        {"\xE2\x80", "??"},  // cut short
    };
    for (const Case& c : cases) EXPECT_EQ(ToWindows1252(c.utf8), c.bytes) << c.utf8;
}

}  // namespace
}  // namespace tlx

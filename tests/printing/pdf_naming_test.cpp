// File names of a print run made safe, the PDF printer's registry values and the naming wait.
#include "printing/pdf_naming.h"

#include <gtest/gtest.h>

#include "platform/profile_file.h"
#include "platform/program_info.h"
#include "support/decimal_comma.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

class PdfNamingTest : public ::testing::Test {
  protected:
    void SetUp() override { SetProgramFolderForTesting("/prog"); }
    void TearDown() override { SetProgramFolderForTesting(""); }
};

TEST_F(PdfNamingTest, FileNames) {
    struct Case {
        const char* game;
        float label;
        int bank;
        const char* pdf;
    } cases[] = {
        {"Spring Game", 2.3f, 2, "/prog/Spring Game Bank 2 Quarter 2-3.pdf"},
        {"Spring Game", 4.4f, 8, "/prog/Spring Game Bank 8 Quarter 4-4.pdf"},
        {"Spring Game", 1.1f, 1, "/prog/Spring Game Bank 1 Quarter 1-1.pdf"},
        {"", 2.3f, 1, "/prog/ Bank 1 Quarter 2-3.pdf"},  // no game selected: no name rather than a fault
        {"../../etc/x", 2.3f, 1, "/prog/_.._etc_x Bank 1 Quarter 2-3.pdf"},
        {"a/b\\c", 2.3f, 1, "/prog/a_b_c Bank 1 Quarter 2-3.pdf"},
        {"..hidden", 2.3f, 1, "/prog/hidden Bank 1 Quarter 2-3.pdf"},
        // A tab is text, kept as the game's name was typed; a control character is not.
        {"tab\there\nnl", 2.3f, 1, "/prog/tab\there_nl Bank 1 Quarter 2-3.pdf"},
        {"Caf\xC3\xA9", 2.3f, 1, "/prog/Caf\xC3\xA9 Bank 1 Quarter 2-3.pdf"},
    };
    for (const Case& c : cases) EXPECT_EQ(BankPdfFileName({c.game, c.label}, c.bank), c.pdf) << c.game;
    const ReportFileNaming naming{"Spring Game", 2.3f};
    EXPECT_EQ(BankCsvFileName(naming, 3), "/prog/Spring Game Bank 3 Quarter 2-3.csv");
    EXPECT_EQ(InstructorPdfFileName(naming, 1), "/prog/Spring Game Instructor pp1-3  Quarter 2-3.pdf");
    EXPECT_EQ(InstructorPdfFileName(naming, 2), "/prog/Spring Game Instructor pp4-7  Quarter 2-3.pdf");
}

TEST(SafeFileNamePartTest, LongNamesAreCutOnACharacterBoundary) {
    std::string name;
    for (int i = 0; i < 100; ++i) name += "\xC3\xA9";  // 200 bytes
    const std::string safe = SafeFileNamePart(name);
    EXPECT_EQ(safe.size(), 160u);
    EXPECT_EQ(SafeFileNamePart(std::string(300, 'x')).size(), 160u);
    EXPECT_EQ(SafeFileNamePart("..."), "");
}

// After a print the status line tells what the file names changed in the game's name.
TEST(SafeFileNamePartTest, WhatWasChangedInTheNameIsTold) {
    const std::string cut(200, 'x');
    struct Case {
        std::string game, note;
    } cases[] = {
        {"Spring Game", ""},
        {"", ""},
        {"Sec A/B", "the report file names write the game's name as \"Sec A_B\": \"/\" became \"_\""},
        {"a\\b", "the report file names write the game's name as \"a_b\": \"\\\" became \"_\""},
        {"tab\there", ""},
        {"bell\ahere",
         "the report file names write the game's name as \"bell_here\": control characters became \"_\""},
        {"..hidden/x",
         "the report file names write the game's name as \"hidden_x\": \"/\" became \"_\", the dots it "
         "begins "
         "with were dropped"},
        {cut, "the report file names write the game's name as \"" + cut.substr(0, 160) +
                  "\": it was cut to 160 bytes"},
    };
    for (const Case& c : cases) EXPECT_EQ(FileNameChangeNote(c.game), c.note) << c.game;
}

TEST(PdfDriverTest, OptionsAreWrittenUnderBothKeys) {
    RegistryStore reg;
    SetPdfDriverOptions(reg);
    for (const std::string& key : {kPdfDriverDataKey, kPdfPrinterKey}) {
        RegValue v;
        EXPECT_EQ(GetRegValue(reg, "HKCU", key, "ShowDlg", "D", int32_t{0}, v), kRegOk);
        EXPECT_EQ(std::get<int32_t>(v), 2);
        EXPECT_EQ(GetRegValue(reg, "HKCU", key, "PdfAction", "D", int32_t{7}, v), kRegOk);
        EXPECT_EQ(std::get<int32_t>(v), 0);
    }
}

TEST(PdfDriverTest, NamingWaitsUntilTheLastNameIsTaken) {
    struct Case {
        int takenAfter;  // pauses after which the printer takes the waiting name; -1 never; 0 none waits
        int pauses;
    } cases[] = {{0, 0}, {3, 3}, {-1, 60}};
    for (const Case& c : cases) {
        RegistryStore reg;
        if (c.takenAfter != 0) SetRegValue(reg, "HKCU", kPdfOutputKey, "OutputFile", "S", "/prog/old.pdf");
        int pauses = 0, pumps = 0;
        NameNextPdfFile(
            reg, "/prog/new.pdf", true, [&] { ++pumps; },
            [&](int ms) {
                EXPECT_EQ(ms, 1000);
                if (++pauses == c.takenAfter) {
                    EXPECT_EQ(TakeNextPdfFileName(reg), "/prog/old.pdf");
                }
            });
        EXPECT_EQ(pauses, c.pauses);
        EXPECT_EQ(pumps, c.pauses);
        EXPECT_EQ(TakeNextPdfFileName(reg), "/prog/new.pdf");
        EXPECT_EQ(TakeNextPdfFileName(reg), "");  // taken: nothing waits any more
    }
    // A bank's naming does not let events run while it waits.
    RegistryStore reg;
    SetRegValue(reg, "HKCU", kPdfOutputKey, "OutputFile", "S", "x");
    int pumps = 0;
    NameNextPdfFile(
        reg, "y", false, [&] { ++pumps; }, [](int) {});
    EXPECT_EQ(pumps, 0);
}

TEST(RegistryTest, ResultCodesAndTypes) {
    RegistryStore reg;
    RegValue v = std::string("?");
    // Missing key and missing value: 2, the default stays.
    EXPECT_EQ(GetRegValue(reg, "HKCU", "Software\\X\\", "Name", "S", std::string("def"), v), kRegNotFound);
    EXPECT_EQ(std::get<std::string>(v), "def");
    EXPECT_EQ(SetRegValue(reg, "HKCU", "Software\\X\\", "Other", "S", "1"), kRegOk);
    EXPECT_EQ(GetRegValue(reg, "HKCU", "Software\\X\\", "Name", "S", std::string("def"), v), kRegNotFound);
    EXPECT_EQ(std::get<std::string>(v), "def");
    // Roots by short name, any case; key and value names without regard to case.
    EXPECT_EQ(SetRegValue(reg, "hkcu", "software\\x", "NAME", "s", "text"), kRegOk);
    EXPECT_EQ(GetRegValue(reg, "HKCU", "Software\\X\\", "Name", "S", std::string(), v), kRegOk);
    EXPECT_EQ(std::get<std::string>(v), "text");
    EXPECT_EQ(GetRegValue(reg, "HKLM", "Software\\X\\", "Name", "S", std::string(), v), kRegNotFound);
    // "d" is "D"; a value outside 16 bits or not a number is refused with 99.
    EXPECT_EQ(SetRegValue(reg, "HKCU", "K", "D1", "d", "-2"), kRegOk);
    EXPECT_EQ(GetRegValue(reg, "HKCU", "K", "D1", "D", int32_t{0}, v), kRegOk);
    EXPECT_EQ(std::get<int32_t>(v), -2);
    EXPECT_EQ(SetRegValue(reg, "HKCU", "K", "D2", "D", "40000"), kRegUnexpected);
    EXPECT_EQ(SetRegValue(reg, "HKCU", "K", "D2", "D", "two"), kRegUnexpected);
    EXPECT_EQ(SetRegValue(reg, "HKCU", "K", "B1", "B", "True"), kRegOk);
    EXPECT_EQ(GetRegValue(reg, "HKCU", "K", "B1", "b", false, v), kRegOk);
    EXPECT_TRUE(std::get<bool>(v));
    // Another letter writes nothing and still succeeds.
    EXPECT_EQ(SetRegValue(reg, "HKCU", "K", "X1", "X", "1"), kRegOk);
    EXPECT_EQ(GetRegValue(reg, "HKCU", "K", "X1", "S", std::string("none"), v), kRegNotFound);
    // An unknown root.
    EXPECT_EQ(SetRegValue(reg, "HKXX", "K", "A", "S", "1"), kRegUnexpected);
    EXPECT_EQ(GetRegValue(reg, "HKXX", "K", "A", "S", std::string("d"), v), kRegUnexpected);
    EXPECT_EQ(std::get<std::string>(v), "d");
    // Deleting a subkey: gone, absent or with subkeys of its own.
    SetRegValue(reg, "HKCU", "A\\B\\C", "v", "S", "1");
    EXPECT_EQ(DeleteRegKey(reg, "HKCU", "A", "B"), kRegAccessDenied);
    EXPECT_EQ(DeleteRegKey(reg, "HKCU", "A\\B", "C"), kRegOk);
    EXPECT_FALSE(reg.KeyExists(RegistryRoot::CurrentUser, "A\\B\\C"));
    EXPECT_EQ(DeleteRegKey(reg, "HKCU", "A\\B", "C"), kRegOk);
    EXPECT_EQ(DeleteRegKey(reg, "HKCU", "Nowhere", "C"), kRegOk);
    EXPECT_EQ(DeleteRegKey(reg, "HKZZ", "A", "B"), kRegUnexpected);
}

// A number value is read with the point whatever the C library's locale.
TEST(RegistryTest, NumbersAreReadWithThePointUnderADecimalComma) {
    test::DecimalCommaNumbers comma;
    ASSERT_TRUE(comma.Active()) << comma.Problem();
    RegistryStore reg;
    RegValue v;
    EXPECT_EQ(SetRegValue(reg, "HKCU", "K", "D", "D", " 2.7"), kRegOk);
    EXPECT_EQ(GetRegValue(reg, "HKCU", "K", "D", "D", int32_t{0}, v), kRegOk);
    EXPECT_EQ(std::get<int32_t>(v), 3);
    EXPECT_EQ(SetRegValue(reg, "HKCU", "K", "B", "B", "0.5"), kRegOk);
    EXPECT_EQ(GetRegValue(reg, "HKCU", "K", "B", "B", false, v), kRegOk);
    EXPECT_EQ(std::get<bool>(v), true);
    EXPECT_EQ(SetRegValue(reg, "HKCU", "K", "D", "D", "2,7"), kRegUnexpected);
}

TEST(RegistryTest, ARootThatIsAFileUsesItsProfile) {
    const auto dir = test::ScratchDir("registry_profile");
    const std::string file = (dir / "drv.ini").string();
    ASSERT_TRUE(WritePrivateProfileString("Start", "Seed", "1", file));
    RegistryStore reg;
    EXPECT_EQ(RootKeyFromName(file), RegistryRoot::ProfileFile);
    EXPECT_EQ(RootKeyFromName((dir / "none.ini").string()), RegistryRoot::None);
    EXPECT_EQ(SetRegValue(reg, file, "Section", "Key", "S", "value"), kRegOk);
    EXPECT_EQ(GetPrivateProfileString("Section", "Key", "", file), "value");
    RegValue v;
    EXPECT_EQ(GetRegValue(reg, file, "Section", "Key", "S", std::string(), v), kRegOk);
    EXPECT_EQ(std::get<std::string>(v), "value");
    EXPECT_EQ(GetRegValue(reg, file, "Section", "Missing", "S", std::string("dflt"), v), kRegOk);
    EXPECT_EQ(std::get<std::string>(v), "dflt");
    EXPECT_EQ(SetRegValue(reg, file, "Section", "Key", "D", "1"), kRegUnexpected);
    EXPECT_EQ(GetRegValue(reg, file, "Section", "Key", "D", int32_t{5}, v), kRegOk);
    EXPECT_EQ(std::get<int32_t>(v), 5);
    // A value that cannot be a profile value is refused, not reported as written.
    EXPECT_EQ(SetRegValue(reg, file, "Section", "Key", "S", "two\nlines"), kRegUnexpected);
}

}  // namespace
}  // namespace tlx

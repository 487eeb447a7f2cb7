// The options dialog's settings on real files: a save writes only what this copy changed, onto
// what another copy (a process of its own) saved meanwhile; a clash keeps the other copy's value
// and is told; the highest quarter run never goes down.
#include "gamefiles/options_settings.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "filesafety/write_failure.h"
#include "platform/profile_file.h"
#include "printing/print_primitives.h"
#include "support/child_wait.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

using test::ReadAll;
using test::WriteAll;

class OptionsSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = test::ScratchDir(std::string("optset_") + info->name());
        files_.ginifile = (dir_ / "GAMEINI.TLX").string();
        files_.gsection = "DATA01";
        WriteAll(files_.ginifile,
                 "[DATA]\r\nPRINTER=Old LaserJet 4\r\n\r\n[DATA01]\r\nName=Fall\r\nInstructor=Smith\r\n"
                 "Numberofbanks=4\r\nBank1Players=3\r\nBank2Players=3\r\nBank3Players=2\r\nBank4Players=2\r\n"
                 "Economy=1\r\nPosition=2\r\nOneCopyPerPlayer=Y\r\nHighCycle=11\r\nCurrentCycle=12\r\n");
    }

    std::string Key(const std::string& key, const std::string& section = "DATA01") const {
        return GetPrivateProfileString(section, key, "(missing)", files_.ginifile);
    }

    // Another copy of the program, a process of its own: opens the dialog, changes the settings
    // and saves them. Returns whether its save went through without a clash.
    bool OtherCopySaves(const std::vector<OptionValue>& changes) const {
        const pid_t child = test::ForkTestChild();
        if (child == 0) {
            const StoredOptions shown = ReadStoredOptions(files_);
            const OptionsSaveOutcome o = SaveOptionChanges(files_, shown, changes);
            ::_exit(o.saved && o.clashes.empty() ? 0 : 1);
        }
        int status = 0;
        EXPECT_TRUE(test::WaitForChild(child, &status)) << test::ChildKilledText();
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    std::filesystem::path dir_;
    GameSettings files_;
};

TEST_F(OptionsSettingsTest, ReadsWhatTheFileHoldsAndWritesNothing) {
    const std::string before = ReadAll(files_.ginifile);
    const StoredOptions s = ReadStoredOptions(files_);
    EXPECT_EQ(s.Raw(OptionSetting::Instructor), "Smith");
    EXPECT_EQ(s.Raw(OptionSetting::BankPlayers, 3), "2");
    EXPECT_EQ(s.Raw(OptionSetting::BankName, 1), std::nullopt);
    EXPECT_EQ(s.Raw(OptionSetting::Printer), "Old LaserJet 4");
    // The flags read as the settings reader takes them when missing.
    EXPECT_EQ(s.Raw(OptionSetting::PrintDate), std::nullopt);
    EXPECT_EQ(s.Value(OptionSetting::PrintDate), "Y");
    EXPECT_EQ(s.Value(OptionSetting::PrintCover), "N");
    EXPECT_EQ(s.Value(OptionSetting::CompQuarter), "2.4");
    EXPECT_EQ(ReadAll(files_.ginifile), before);
}

// Copy A opens the dialog; copy B sets Economy 3 and saves; A types an assistant and saves: the
// file keeps B's economy and gets A's assistant.
TEST_F(OptionsSettingsTest, AnotherCopysSavedEconomyStays) {
    const StoredOptions shownToA = ReadStoredOptions(files_);
    ASSERT_TRUE(OtherCopySaves({{OptionSetting::Economy, 0, "3"}}));
    ASSERT_EQ(Key("Economy"), "3");
    const OptionsSaveOutcome a =
        SaveOptionChanges(files_, shownToA, {{OptionSetting::Assistant, 0, "Jones"}});
    ASSERT_TRUE(a.saved) << a.error;
    EXPECT_TRUE(a.clashes.empty());
    EXPECT_EQ(Key("Economy"), "3");
    EXPECT_EQ(Key("assistant"), "Jones");
    EXPECT_EQ(a.now.Raw(OptionSetting::Economy), "3");
}

// B gives bank 5 two players (five banks in play); A saves only the assistant: bank 5 stays in play.
TEST_F(OptionsSettingsTest, AnotherCopysNewBankStaysInPlay) {
    const StoredOptions shownToA = ReadStoredOptions(files_);
    ASSERT_TRUE(OtherCopySaves({{OptionSetting::BankPlayers, 5, "2"}}));
    ASSERT_EQ(Key("Numberofbanks"), "5");
    const OptionsSaveOutcome a =
        SaveOptionChanges(files_, shownToA, {{OptionSetting::Assistant, 0, "Jones"}});
    ASSERT_TRUE(a.saved) << a.error;
    EXPECT_EQ(Key("Numberofbanks"), "5");
    EXPECT_EQ(Key("Bank5Players"), "2");
    EXPECT_EQ(Key("assistant"), "Jones");
}

// Both copies change players: the banks in play follow the players of both.
TEST_F(OptionsSettingsTest, BanksInPlayFollowBothCopiesPlayers) {
    const StoredOptions shownToA = ReadStoredOptions(files_);
    ASSERT_TRUE(OtherCopySaves({{OptionSetting::BankPlayers, 5, "2"}}));
    OptionsSaveOutcome a = SaveOptionChanges(files_, shownToA, {{OptionSetting::BankPlayers, 3, "4"}});
    ASSERT_TRUE(a.saved);
    EXPECT_EQ(Key("Numberofbanks"), "5");
    EXPECT_EQ(Key("Bank3Players"), "4");
    a = SaveOptionChanges(files_, a.now, {{OptionSetting::BankPlayers, 7, "1"}});
    EXPECT_EQ(Key("Numberofbanks"), "7");
    // With no players anywhere the count stays as it is rather than drop to none.
    std::vector<OptionValue> none;
    for (int k = 1; k <= 8; ++k) none.push_back({OptionSetting::BankPlayers, k, "0"});
    a = SaveOptionChanges(files_, a.now, none);
    EXPECT_EQ(Key("Numberofbanks"), "7");
}

// Both copies change the economy to different values: A's save keeps B's value in the file, says
// so, and writes A's other changes; A's next save, from what the file now holds, puts A's in.
TEST_F(OptionsSettingsTest, AClashKeepsTheOtherCopysValueUntilSavedAgain) {
    const StoredOptions shownToA = ReadStoredOptions(files_);
    ASSERT_TRUE(OtherCopySaves({{OptionSetting::Economy, 0, "3"}, {OptionSetting::Course, 0, "Banking"}}));
    const std::vector<OptionValue> mine = {{OptionSetting::Economy, 0, "5"},
                                           {OptionSetting::Course, 0, "Banking"},
                                           {OptionSetting::Assistant, 0, "Jones"}};
    OptionsSaveOutcome a = SaveOptionChanges(files_, shownToA, mine);
    ASSERT_TRUE(a.saved);
    ASSERT_EQ(a.clashes.size(), 1u);  // the same course on both sides is no clash
    EXPECT_EQ(a.clashes[0].setting, OptionSetting::Economy);
    EXPECT_EQ(a.clashes[0].theirs, "3");
    EXPECT_EQ(a.clashes[0].mine, "5");
    EXPECT_EQ(Key("Economy"), "3");
    EXPECT_EQ(Key("assistant"), "Jones");
    a = SaveOptionChanges(files_, a.now, {{OptionSetting::Economy, 0, "5"}});
    EXPECT_TRUE(a.clashes.empty());
    EXPECT_EQ(Key("Economy"), "5");
}

TEST_F(OptionsSettingsTest, TheCopiesChoiceWritesBothKeysAndPrinterFontTheCommonSection) {
    const StoredOptions shown = ReadStoredOptions(files_);
    const OptionsSaveOutcome o = SaveOptionChanges(files_, shown,
                                                   {{OptionSetting::OneCopyPerPlayer, 0, "N"},
                                                    {OptionSetting::Font, 0, "Liberation Serif"},
                                                    {OptionSetting::FontSize, 0, "10.5"}});
    ASSERT_TRUE(o.saved);
    EXPECT_EQ(Key("OneCopyPerPlayer"), "N");
    EXPECT_EQ(Key("Onecopyperbank"), "Y");
    EXPECT_EQ(Key("FONT", "DATA"), "Liberation Serif");
    EXPECT_EQ(Key("fontsize", "DATA"), "10.5");
    EXPECT_EQ(Key("PRINTER", "DATA"), "Old LaserJet 4");
    EXPECT_EQ(Key("FONT"), "(missing)");
}

TEST_F(OptionsSettingsTest, AFailedSaveWritesNothingAndSaysWhy) {
    const std::string before = ReadAll(files_.ginifile);
    const StoredOptions shown = ReadStoredOptions(files_);
    OptionsSaveOutcome o;
    {
        test::FileSizeLimit limit(100);
        o = SaveOptionChanges(files_, shown, {{OptionSetting::Assistant, 0, "Jones"}});
    }
    EXPECT_FALSE(o.saved);
    EXPECT_FALSE(o.error.empty());
    EXPECT_EQ(ReadAll(files_.ginifile), before);
    EXPECT_EQ(o.now.Raw(OptionSetting::Assistant), std::nullopt);
}

// A file whose names are in Latin-1 gets its new names in Latin-1; a name with a letter Latin-1
// has not is refused whole, naming that letter, and nothing of the save is written.
TEST_F(OptionsSettingsTest, ASaveWritesInTheFilesOwnEncodingOrNothing) {
    const std::string latin1 =
        "[DATA01]\r\nName=Fall\r\nCourse=\xC9"
        "conomie\r\nInstructor=Smith\r\n";
    WriteAll(files_.ginifile, latin1);
    StoredOptions shown = ReadStoredOptions(files_);
    OptionsSaveOutcome o = SaveOptionChanges(
        files_, shown, {{OptionSetting::Instructor, 0, "M\xC3\xBCller"}, {OptionSetting::Economy, 0, "3"}});
    ASSERT_TRUE(o.saved) << o.error;
    EXPECT_EQ(ReadAll(files_.ginifile),
              "[DATA01]\r\nName=Fall\r\nCourse=\xC9"
              "conomie\r\nInstructor=M\xFC"
              "ller\r\nEconomy=3\r\n");
    EXPECT_EQ(o.now.Raw(OptionSetting::Instructor), "M\xC3\xBCller");
    EXPECT_EQ(o.now.Raw(OptionSetting::Course),
              "\xC3\x89"
              "conomie");

    const std::string before = ReadAll(files_.ginifile);
    shown = ReadStoredOptions(files_);
    o = SaveOptionChanges(
        files_, shown,
        {{OptionSetting::Assistant, 0, "Jones"}, {OptionSetting::Instructor, 0, "\xC5\x81ukasz"}});
    EXPECT_FALSE(o.saved);
    EXPECT_EQ(
        o.error,
        "the file is in Latin-1 (Windows-1252), which has no \"\xC5\x81\" for \"\xC5\x81ukasz\"; type it "
        "without that character, or save the file as UTF-8 in a text editor");
    EXPECT_EQ(ReadAll(files_.ginifile), before);
}

// Copy A reached 11; copy B, still at an older quarter, runs up to 10 in a process of its own:
// the file keeps 11. A run past it raises it.
TEST_F(OptionsSettingsTest, TheHighestQuarterRunNeverGoesDown) {
    const pid_t child = test::ForkTestChild();
    if (child == 0) {
        GameSettings files = files_;
        FileNotes notes;
        bool ok = true;
        for (int cycle = 1; cycle <= 10; ++cycle) {
            int high = 0;
            ok = ok && RaiseHighCycle(files, notes, cycle, &high) && high == 11;
        }
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_TRUE(test::WaitForChild(child, &status)) << test::ChildKilledText();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Key("HighCycle"), "11");

    FileNotes notes;
    int high = 0;
    EXPECT_TRUE(RaiseHighCycle(files_, notes, 12, &high));
    EXPECT_EQ(high, 12);
    EXPECT_EQ(Key("HighCycle"), "12");
    // A game without the key reads the default 5: quarters up to 5 leave the file alone.
    WritePrivateProfileString("DATA02", "Name", "Spring", files_.ginifile);
    GameSettings other = files_;
    other.gsection = "DATA02";
    const std::string before = ReadAll(files_.ginifile);
    EXPECT_TRUE(RaiseHighCycle(other, notes, 5, &high));
    EXPECT_EQ(high, 5);
    EXPECT_EQ(ReadAll(files_.ginifile), before);
    EXPECT_TRUE(notes.gsettingswriteerror.empty());
}

TEST_F(OptionsSettingsTest, APrintChoiceIsReadWithoutWritingTheFile) {
    ReportPrinterChoice c = ReadPrintChoice(files_);
    EXPECT_EQ(c.printer, "Old LaserJet 4");
    WritePrivateProfileString("DATA", "PRINTER", "", files_.ginifile);
    WritePrivateProfileString("DATA", "FONT", "Liberation Sans", files_.ginifile);
    WritePrivateProfileString("DATA", "Fontsize", "9.5", files_.ginifile);
    const std::string before = ReadAll(files_.ginifile);
    c = ReadPrintChoice(files_);
    EXPECT_EQ(c.printer, "");
    EXPECT_EQ(c.font, "Liberation Sans");
    EXPECT_EQ(c.fontSize, 9.5);
    EXPECT_EQ(ReadAll(files_.ginifile), before);
    // The size is the whole text's, as the font chooser takes it; any other prints in 10 points and
    // says so, unless the text names no size.
    const struct {
        const char* text;
        double size;
        bool noted;
    } sizes[] = {{"9.5pt", 10, true}, {"big", 10, true}, {"", 10, false}, {"-1", 10, true},
                 {" 12 ", 12, false}, {"0", 10, false},  {"99", 10, true}};
    for (const auto& row : sizes) {
        WritePrivateProfileString("DATA", "FONTSIZE", row.text, files_.ginifile);
        const ReportPrinterChoice read = ReadPrintChoice(files_);
        EXPECT_EQ(read.fontSize, row.size) << row.text;
        EXPECT_EQ(read.fontSizeNote, FontSizeSettingNote(row.text)) << row.text;
        EXPECT_EQ(read.fontSizeNote.empty(), !row.noted) << row.text;
    }
}

// A print of a game whose settings name no printer names the system's default printer, unless
// another copy named one since this copy read the file; without a default printer nothing is
// written.
TEST_F(OptionsSettingsTest, TheDefaultPrinterIsNamedOnlyWhereNoneIs) {
    struct Case {
        const char *inFile, *defaultPrinter, *taken, *after;
    } cases[] = {
        {"", "Laser", "Laser", "Laser"},
        {"Room 12 LaserJet", "Laser", "Room 12 LaserJet", "Room 12 LaserJet"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.inFile) + " / " + c.defaultPrinter);
        WritePrivateProfileString("DATA", "PRINTER", c.inFile, files_.ginifile);
        const std::string before = ReadAll(files_.ginifile);
        FileNotes notes;
        EXPECT_EQ(NameDefaultPrinter(files_, notes, c.defaultPrinter), c.taken);
        EXPECT_EQ(Key("PRINTER", "DATA"), c.after);
        if (std::string(c.inFile) == c.after) {
            EXPECT_EQ(ReadAll(files_.ginifile), before);
        }
        EXPECT_TRUE(notes.gsettingswriteerror.empty()) << notes.gsettingswriteerror;
    }
}

// A file that cannot take the name still prints with the default printer, and says why it was
// not named; the first failure of a command stays the one told.
TEST_F(OptionsSettingsTest, ADefaultPrinterNotNamedIsStillTakenAndTold) {
    WritePrivateProfileString("DATA", "PRINTER", "", files_.ginifile);
    const std::string before = ReadAll(files_.ginifile);
    FileNotes notes;
    {
        test::FileSizeLimit limit(100);
        EXPECT_EQ(NameDefaultPrinter(files_, notes, "Laser"), "Laser");
    }
    EXPECT_FALSE(notes.gsettingswriteerror.empty());
    EXPECT_EQ(ReadAll(files_.ginifile), before);
    notes.gsettingswriteerror = "earlier";
    {
        test::FileSizeLimit limit(100);
        NameDefaultPrinter(files_, notes, "Laser");
    }
    EXPECT_EQ(notes.gsettingswriteerror, "earlier");
}

// The quarter a Run leaves in the file: another copy's quarter (the file holds other than this copy
// read) stays only when it is later than the one this Run saves; the same quarter, or an earlier
// one, gives way to the Run's next quarter. A save that fails leaves the file as it is and stands
// where the file then says, which may be another copy's quarter saved since this copy read it.
TEST_F(OptionsSettingsTest, ARunsQuarterKeepsOnlyALaterQuarterOfAnotherCopy) {
    const struct {
        const char* name;
        const char* read;  // "CurrentCycle" as this copy last read or wrote it
        const char* file;  // what the file holds when the Run saves
        int next;          // the quarter after the one run
        bool fails;        // the write fails part-way
        bool saved, moved;
        int current;
        const char* after;  // "CurrentCycle" in the file afterwards
    } cases[] = {
        {"alone", "7", "7", 8, false, true, false, 8, "8"},
        {"the same quarter another copy ran", "7", "8", 8, false, true, false, 8, "8"},
        {"a later quarter of another copy", "7", "10", 8, false, true, true, 10, "10"},
        {"an earlier quarter of another copy", "7", "6", 8, false, true, false, 8, "8"},
        {"an earlier quarter re-run by this copy", "10", "10", 8, false, true, false, 8, "8"},
        {"a failed save", "7", "7", 8, true, false, false, 7, "7"},
        {"a failed save after another copy saved", "7", "9", 8, true, false, false, 9, "9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        WritePrivateProfileString("DATA01", "CurrentCycle", c.file, files_.ginifile);
        GameSettings settings = files_;
        settings.gfilecurrentcycle = c.read;
        FileNotes notes;
        RunQuartersSave saved;
        {
            std::unique_ptr<test::FileSizeLimit> full;
            if (c.fails) full = std::make_unique<test::FileSizeLimit>(16);
            // The highest quarter run rises each time (the file holds 11), so that every save writes.
            saved = SaveRunQuarters(settings, notes, 12, c.next);
        }
        EXPECT_EQ(saved.saved, c.saved);
        EXPECT_EQ(saved.moved, c.moved);
        EXPECT_EQ(saved.current, c.current);
        EXPECT_EQ(Key("CurrentCycle"), c.after);
        EXPECT_EQ(Key("HighCycle"), c.fails ? "11" : "12");
        EXPECT_EQ(notes.gsettingswriteerror.empty(), !c.fails) << notes.gsettingswriteerror;
        if (c.saved) {
            EXPECT_EQ(settings.gfilecurrentcycle, std::optional<std::string>(c.after));
        }
    }
}

}  // namespace
}  // namespace tlx

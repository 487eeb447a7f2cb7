// The settings reader: every key under other spellings, the seven write-backs and nothing else,
// derived quarter values, corrected out-of-range settings and the options dialog's controls.
#include "gamefiles/game_settings.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

#include "filesafety/write_failure.h"
#include "gamefiles/game_catalogue.h"
#include "gamefiles/new_game.h"
#include "platform/profile_file.h"
#include "platform/program_info.h"
#include "platform/system_printer_profile.h"
#include "state/period_tables.h"
#include "support/game_files_parts.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

using test::ReadAll;
using test::WriteAll;

class GameSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = test::ScratchDir(std::string("settings_") + info->name());
        SetProgramFolderForTesting(dir_.string());
        parts_ = std::make_unique<test::GameFilesParts>();
        InitPeriodTables(parts_->model);
        parts_->settings.ginifile = Ini();
    }
    void TearDown() override { SetProgramFolderForTesting(""); }

    std::string Ini() const { return (dir_ / "GAMEINI.TLX").string(); }

    // Game 3's section: its name, the lines given, then the settings whose missing line is told
    // that the lines do not give, as New Game writes them.
    static std::string GameSection(const std::string& section_lines) {
        std::string lower = section_lines;
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        std::string rest;
        for (const auto& [key, value] : NewGameKeys("Fall")) {
            std::string k = key;
            for (char& ch : k) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            const bool told = k == "currentcycle" || k == "numberofbanks" || k == "economy" ||
                              k == "position" || k == "compquarter";
            if (told && lower.find(k) == std::string::npos) rest += key + "=" + value + "\r\n";
        }
        return "[DATA03]\r\nName=Fall\r\n" + section_lines + rest;
    }

    // A file with one game, number 3, at list position 1 (GameSection).
    void OneGame(const std::string& section_lines) { OneGameFile(GameSection(section_lines)); }
    void OneGameFile(const std::string& text) {
        WriteAll(Ini(), text);
        parts_->catalogue.ggamenum(1) = 3;
        parts_->catalogue.ggamecount = 1;
    }

    std::filesystem::path dir_;
    std::unique_ptr<test::GameFilesParts> parts_;
};

TEST_F(GameSettingsTest, ReadsAHandWrittenFileWithOtherSpellingsAndWritesNothing) {
    const std::string fixture = ReadAll(test::DataDir() / "gamefiles" / "spellings.tlx");
    WriteAll(Ini(), fixture);
    test::GameFilesParts& parts = *parts_;
    ScanGames(parts.catalogue, parts.settings, parts.print, parts.fileNotes);
    ASSERT_EQ(parts.catalogue.ggamecount, 1);
    ReadGameHeader(parts.catalogue, parts.settings, 1);
    ReadGameSettings(parts.SettingsTarget(), 1);

    EXPECT_EQ(parts.catalogue.ggamenumber, 3);
    EXPECT_EQ(parts.settings.gsection, "DATA03");
    EXPECT_EQ(parts.settings.ggamename1, "Fall Term");
    EXPECT_EQ(parts.settings.ginstructor, "Dr. Ames");
    EXPECT_EQ(parts.settings.gassistant, "B. Oyelaran");
    EXPECT_EQ(parts.settings.gcourse, "Fin 430");
    EXPECT_EQ(parts.settings.gsectionname, "Scheduled");
    EXPECT_EQ(parts.settings.gdatadir, "/srv/tellerix/fall/");
    EXPECT_EQ(parts.model.gcurrentcycle, 9);
    EXPECT_EQ(parts.model.gcurcycle.f(), 3.1f);
    EXPECT_EQ(parts.model.ghighcycle, 8);
    EXPECT_EQ(parts.model.gnumberofbanks, 3);
    EXPECT_EQ(parts.model.gbankname(1), "First National");
    EXPECT_EQ(parts.model.gbankname(2), "Second Street");
    EXPECT_EQ(parts.model.gbankname(3), "Third Coast");
    EXPECT_EQ(parts.model.gbankname(4), "Bank4");
    EXPECT_EQ(parts.model.gplayers(1), 4);
    EXPECT_EQ(parts.model.gplayers(2), 3);
    EXPECT_EQ(parts.model.gplayers(3), 2);  // 2.5 rounds to the even 2
    EXPECT_EQ(parts.model.geconomy, 5);
    EXPECT_EQ(parts.model.gposition, 1);
    EXPECT_EQ(parts.model.gcompetitive, "Y");
    EXPECT_EQ(parts.model.gcompquarter.f(), 3.1f);
    EXPECT_EQ(parts.print.gprintdate, "N");
    EXPECT_EQ(parts.print.gprintheader, "N");
    EXPECT_EQ(parts.print.gprintreverse, "Y");
    EXPECT_EQ(parts.print.gprintcover, "Y");
    EXPECT_EQ(parts.print.gonecopyperplayer, "N");
    EXPECT_EQ(parts.print.gbreakupbybank, "N");
    EXPECT_EQ(parts.model.glowp.f(), 2.1f);
    EXPECT_EQ(parts.model.glowd.f(), 2.3f);
    EXPECT_EQ(parts.settings.gparms.Check1, 0);
    EXPECT_EQ(parts.settings.gparms.Gcompflagx, 1);
    EXPECT_EQ(parts.settings.gparms.CompQtr, "3.1");
    EXPECT_FALSE(parts.settings.gparms.Option1);
    // Players are whole: the rounded number is told, and the file keeps what the teacher wrote.
    EXPECT_EQ(parts.fileNotes.gsettingsnote,
              "Setting Bank3Players=2.5 of game 03 is not a whole number; using 2");
    EXPECT_EQ(ReadAll(Ini()), fixture) << "a complete section must not be written to";
}

TEST_F(GameSettingsTest, MissingSectionGetsTheSevenWriteBacksInOrderAndNothingElse) {
    // Position 0 holds game number 0; the file has no DATA00.
    WriteAll(Ini(), "[DATA]\r\nPattern=\r\n");
    test::GameFilesParts& parts = *parts_;
    ReadGameSettings(parts.SettingsTarget(), 0);
    EXPECT_EQ(ReadAll(Ini()),
              "[DATA]\r\nPattern=\r\n\r\n[DATA00]\r\n"
              "printdate=Y\r\nBreakUpByBank=Y\r\nprintHeader=Y\r\nCompetitive=Y\r\n"
              "PrintReverse=N\r\nPrintCover=N\r\nOneCopyPerPlayer=Y\r\n");
    EXPECT_EQ(parts.settings.gsection, "DATA00");
    EXPECT_EQ(parts.settings.gdatadir, dir_.string() + "/");
    EXPECT_EQ(parts.model.gcurrentcycle, 6);  // a missing current cycle is 2.2
    EXPECT_EQ(parts.model.ghighcycle, 5);
    EXPECT_EQ(parts.model.gnumberofbanks, 1);
    EXPECT_EQ(parts.model.gcompquarter.f(), 2.4f);
    EXPECT_EQ(parts.model.glowp.f(), 1.4f);
    EXPECT_EQ(parts.model.glowd.f(), 2.2f);
    EXPECT_EQ(parts.settings.gparms.Check1, 1);
    EXPECT_EQ(parts.settings.gparms.CompQtr, "2.4");
    EXPECT_TRUE(parts.settings.gparms.Option1);

    // A second read finds every key and writes nothing.
    const std::string after = ReadAll(Ini());
    ReadGameSettings(parts.SettingsTarget(), 0);
    EXPECT_EQ(ReadAll(Ini()), after);
}

TEST_F(GameSettingsTest, EmptyFlagsAreRewrittenInPlace) {
    OneGameFile(
        "[DATA03]\r\nName=Fall\r\nPrintdate=\r\nBreakUpByBank=N\r\nPrintHeader=Y\r\nCompetitive=N\r\n"
        "PrintReverse=\r\nPrintCover=N\r\nOneCopyPerPlayer=N\r\n");
    ReadGameSettings(parts_->SettingsTarget(), 1);
    EXPECT_EQ(ReadAll(Ini()),
              "[DATA03]\r\nName=Fall\r\nPrintdate=Y\r\nBreakUpByBank=N\r\nPrintHeader=Y\r\nCompetitive=N\r\n"
              "PrintReverse=N\r\nPrintCover=N\r\nOneCopyPerPlayer=N\r\n");
    EXPECT_EQ(parts_->print.gprintdate, "Y");
    EXPECT_EQ(parts_->settings.gparms.Check1, 1);
}

TEST_F(GameSettingsTest, PositionsOutsideTheCatalogueDoNothing) {
    test::GameFilesParts& parts = *parts_;
    parts.settings.gsection = "DATA07";
    parts.model.gcurrentcycle = 9;
    for (int idx : {-1, 100}) {
        ReadGameSettings(parts.SettingsTarget(), idx);
        EXPECT_EQ(parts.settings.gsection, "DATA07");
        EXPECT_EQ(parts.model.gcurrentcycle, 9);
        EXPECT_FALSE(std::filesystem::exists(Ini()));
    }
}

TEST_F(GameSettingsTest, DataFolderAlwaysEndsInASlash) {
    const std::string prog = dir_.string();
    const struct {
        const char* line;
        std::string expected;
    } cases[] = {
        {"", prog + "/"},
        {"DATADIRECTORY=\r\n", prog + "/"},  // empty: the program folder, never the root
        {"DATADIRECTORY=/srv/games\r\n", "/srv/games/"},
        {"DATADIRECTORY=/srv/games/\r\n", "/srv/games/"},
        {"DATADIRECTORY=fall\r\n", prog + "/fall/"},
    };
    for (const auto& c : cases) {
        OneGame(c.line);
        ReadGameSettings(parts_->SettingsTarget(), 1);
        EXPECT_EQ(parts_->settings.gdatadir, c.expected) << c.line;
    }
}

TEST_F(GameSettingsTest, CurrentCycleGivesTheQuarterAndTheLabelsThatFollow) {
    OneGame("CurrentCycle=6\r\n");
    test::GameFilesParts& parts = *parts_;
    ReadGameSettings(parts.SettingsTarget(), 1);
    EXPECT_EQ(parts.model.gcurcycle.f(), 2.2f);
    EXPECT_EQ(parts.model.gcuryear, 2);
    EXPECT_EQ(parts.model.gcurquarter, 2);
    EXPECT_EQ(parts.decisions.gdecyear, 2);
    EXPECT_EQ(parts.edit.gdecbank, 1);
    const float expected[] = {2.3f, 2.4f, 3.1f, 3.2f, 3.3f};
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(parts.model.gperiodlabel(k).f(), expected[k - 1]) << k;
    EXPECT_EQ(parts.model.gperiodlabel(64).f(), 18.2f);
    EXPECT_EQ(parts.model.gperiodlabel(0).f(), 0.0f);
}

TEST_F(GameSettingsTest, OutOfRangeSettingsAreHeldInsideTheTablesAndNoted) {
    const struct {
        const char* line;
        int cycle, banks, players, economy, high;
        const char* note;  // part of the note, or "" for none
    } cases[] = {
        {"CurrentCycle=99\r\n", 17, 1, 0, 1, 5,
         "Setting CurrentCycle=99 of game 03 is out of range; using 17"},
        {"CurrentCycle=-5\r\n", -1, 1, 0, 1, 5, "CurrentCycle=-5 of game 03 is out of range; using -1"},
        {"CurrentCycle=6.7\r\n", 6, 1, 0, 1, 5,
         "Setting CurrentCycle=6.7 of game 03 is not a whole number; using 6 (Quarter 2.2)"},
        {"CurrentCycle=abc\r\n", 0, 1, 0, 1, 5,
         "Setting CurrentCycle=abc of game 03 is not a number; using 0 (Quarter 0.4)"},
        {"CurrentCycle=\"9\"\r\n", 9, 1, 0, 1, 5, ""},
        {"CurrentCycle=\r\n", 6, 1, 0, 1, 5,
         "Setting CurrentCycle= of game 03 is empty; using 6 (Quarter 2.2)"},
        {"CurrentCycle=7\r\nNumberofbanks=12\r\n", 7, 8, 0, 1, 5,
         "Numberofbanks=12 of game 03 is out of range; using 8"},
        // No bank at all would run an empty game: 0 or less counts as one bank.
        {"CurrentCycle=7\r\nNumberofbanks=-2\r\n", 7, 1, 0, 1, 5,
         "Setting Numberofbanks=-2 of game 03 is out of range; using 1"},
        {"CurrentCycle=7\r\nNumberofbanks=0\r\n", 7, 1, 0, 1, 5,
         "Setting Numberofbanks=0 of game 03 is out of range; using 1"},
        {"CurrentCycle=7\r\nNumberofbanks=1\r\n", 7, 1, 0, 1, 5, ""},
        {"Bank1Players=70000\r\n", 6, 1, 32767, 1, 5,
         "Bank1Players=70000 of game 03 is out of range; using 32767"},
        // The run loads economy 1 for any economy but 2 to 8: the note names the one it runs.
        {"Economy=-1e9\r\n", 6, 1, 0, -32768, 5, "Setting Economy=-1e9 of game 03 is out of range; using 1"},
        {"Economy=9\r\n", 6, 1, 0, 9, 5, "Setting Economy=9 of game 03 is out of range; using 1"},
        {"Economy='7'\r\n", 6, 1, 0, 7, 5, ""},
        {"Economy=1\r\n", 6, 1, 0, 1, 5, ""},
        {"Economy=\r\n", 6, 1, 0, 0, 5, "Setting Economy= of game 03 is empty; using 1"},
        {"Economy=4 (rising rates)\r\n", 6, 1, 0, 4, 5,
         "Setting Economy=4 (rising rates) of game 03 holds more than a number; using 4"},
        {"HighCycle=99999\r\n", 6, 1, 0, 1, 32767, "HighCycle=99999"},
    };
    for (const auto& c : cases) {
        OneGame(c.line);
        test::GameFilesParts& parts = *parts_;
        ReadGameSettings(parts.SettingsTarget(), 1);
        EXPECT_EQ(parts.model.gcurrentcycle, c.cycle) << c.line;
        EXPECT_EQ(parts.model.gnumberofbanks, c.banks) << c.line;
        EXPECT_EQ(parts.model.gplayers(1), c.players) << c.line;
        EXPECT_EQ(parts.model.geconomy, c.economy) << c.line;
        EXPECT_EQ(parts.model.ghighcycle, c.high) << c.line;
        if (*c.note)
            EXPECT_NE(parts.fileNotes.gsettingsnote.find(c.note), std::string::npos)
                << parts.fileNotes.gsettingsnote;
        else
            EXPECT_EQ(parts.fileNotes.gsettingsnote, "") << c.line;
    }
}

// The names follow from the game's files alone: the quarter, and the names shown before, change
// none of them.
TEST_F(GameSettingsTest, BanksInPlayCountAsOneBeforeQuarter22) {
    test::GameFilesParts& parts = *parts_;
    for (int k = 1; k <= 8; ++k) parts.model.gbankname(k) = "Old" + std::to_string(k);
    OneGame("CurrentCycle=5\r\nNumberofbanks=3\r\nBank1=A\r\nBank2=B\r\nBank3=C\r\n");
    ReadGameSettings(parts.SettingsTarget(), 1);
    EXPECT_EQ(parts.model.gnumberofbanks, 1);
    EXPECT_EQ(parts.model.ggamebanks, 3);
    EXPECT_EQ(parts.model.gbankname(1), "A");
    EXPECT_EQ(parts.model.gbankname(2), "B");
    EXPECT_EQ(parts.model.gbankname(4), "Bank4");
    EXPECT_EQ(parts.settings.gbankkey(2), "B");

    OneGame("CurrentCycle=6\r\nNumberofbanks=3\r\nBank1=A\r\nBank3=C\r\n");
    ReadGameSettings(parts.SettingsTarget(), 1);
    EXPECT_EQ(parts.model.gnumberofbanks, 3);
    EXPECT_EQ(parts.model.gbankname(2), "");  // missing while in play: empty
    EXPECT_EQ(parts.model.gbankname(3), "C");
    EXPECT_EQ(parts.model.gbankname(4), "Bank4");
}

// "y" is competitive mode for the run, so it is for the dialog and the quarter too.
TEST_F(GameSettingsTest, CompetitiveModeInEitherCaseSetsTheDialogAndTheQuarter) {
    const struct {
        const char* lines;
        int flag;
        const char* box;
        float quarter;
    } cases[] = {
        {"Competitive=N\r\nCompQuarter=3.1\r\n", 0, "", 9.9f},
        {"Competitive=y\r\nCompQuarter=3.1\r\n", 1, "3.1", 3.1f},
        {"Competitive=Y\r\nCompQuarter=3.1\r\n", 1, "3.1", 3.1f},
        {"CompQuarter=4\r\n", 1, "4.0", 4.0f},
        {"", 1, "2.4", 2.4f},
    };
    for (const auto& c : cases) {
        OneGame(c.lines);
        parts_->model.gcompquarter = 9.9f;
        ReadGameSettings(parts_->SettingsTarget(), 1);
        EXPECT_EQ(parts_->settings.gparms.Gcompflagx, c.flag) << c.lines;
        EXPECT_EQ(parts_->settings.gparms.CompQtr, c.box) << c.lines;
        EXPECT_EQ(parts_->model.gcompquarter.f(), c.quarter) << c.lines;
    }
    EXPECT_EQ(GetPrivateProfileString("DATA03", "Competitive", "", Ini()), "Y");
}

// A value is checked as it is read: the integer reads (quarter, banks, highest quarter) by their
// leading digits, the number reads (players, the competitive quarter) by their leading number; a
// text that says more than what is read, or a value outside what the game uses, is named with the
// value used.
TEST_F(GameSettingsTest, EachValueIsNotedAsItIsRead) {
    const struct {
        const char* lines;
        const char* note;
    } cases[] = {
        {"CurrentCycle=+7\r\n", ""},
        {"CurrentCycle=6.0\r\n",
         "Setting CurrentCycle=6.0 of game 03 holds more than a whole number; using 6 (Quarter 2.2)"},
        {"CurrentCycle=.5\r\n",
         "Setting CurrentCycle=.5 of game 03 is not a whole number; using 0 (Quarter 0.4): 1.1 is the first "
         "quarter that can be run"},
        // A quarter before the first a Run can replay is told, however it is written.
        {"CurrentCycle=0\r\n",
         "Setting CurrentCycle=0 of game 03 names a quarter no Run can replay; using 0 (Quarter 0.4): 1.1 is "
         "the first quarter that can be run"},
        {"CurrentCycle=-0\r\n",
         "Setting CurrentCycle=-0 of game 03 names a quarter no Run can replay; using 0 (Quarter 0.4): 1.1 "
         "is the first quarter that can be run"},
        {"CurrentCycle=-1\r\n",
         "Setting CurrentCycle=-1 of game 03 names a quarter no Run can replay; using -1 (Quarter 0.3): 1.1 "
         "is the first quarter that can be run"},
        {"CurrentCycle=-2\r\n",
         "Setting CurrentCycle=-2 of game 03 is out of range; using -1 (Quarter 0.3): 1.1 is the first "
         "quarter that can be run"},
        {"CurrentCycle=1\r\n", ""},
        {"CurrentCycle=17\r\n", ""},
        {"CurrentCycle=30\r\n", "Setting CurrentCycle=30 of game 03 is out of range; using 17 (Quarter 5.1)"},
        {"Numberofbanks=9\r\n", "Setting Numberofbanks=9 of game 03 is out of range; using 8"},
        {"Numberofbanks=-2\r\n", "Setting Numberofbanks=-2 of game 03 is out of range; using 1"},
        {"Numberofbanks=three\r\n", "Setting Numberofbanks=three of game 03 is not a number; using 1"},
        {"HighCycle=99999\r\n", "Setting HighCycle=99999 of game 03 is out of range; using 32767"},
        {"HighCycle=7 \r\n", ""},
        {"Bank2Players=1e1\r\n", ""},
        {"Bank2Players=3 players\r\n",
         "Setting Bank2Players=3 players of game 03 holds more than a number; using 3"},
        {"Bank2Players=-40000\r\n",
         "Setting Bank2Players=-40000 of game 03 is out of range; using -32768, as no players"},
        {"Competitive=Y\r\nCompQuarter=\r\n",
         "Setting CompQuarter= of game 03 is empty; using 0.0, competing from Quarter 1.1"},
        {"Competitive=N\r\nCompQuarter=\r\n", ""},
    };
    for (const auto& c : cases) {
        OneGame(c.lines);
        ReadGameSettings(parts_->SettingsTarget(), 1);
        EXPECT_EQ(parts_->fileNotes.gsettingsnote, c.note) << c.lines;
    }
}

// The value forms a teacher may type by hand, on every number the reader takes: each is used as
// the note says, and one the game takes as written goes without a word. A key spelled in another
// case, or with blanks before its "=", is the same key; of a key given twice the first counts.
TEST_F(GameSettingsTest, EachValueFormIsUsedAsTheNoteSays) {
    const struct {
        const char* lines;
        int economy, position, players;
        const char* note;
    } cases[] = {
        {"Economy=+5\r\n", 5, 2, 0, ""},
        {"Economy= 4 \r\n", 4, 2, 0, ""},
        {"Economy=-0\r\n", 0, 2, 0, "Setting Economy=-0 of game 03 is out of range; using 1"},
        {"Economy=1e1\r\n", 10, 2, 0, "Setting Economy=1e1 of game 03 is out of range; using 1"},
        {"Economy=4abc\r\n", 4, 2, 0, "Setting Economy=4abc of game 03 holds more than a number; using 4"},
        {"Economy=0x10\r\n", 0, 2, 0, "Setting Economy=0x10 of game 03 holds more than a number; using 1"},
        {"Economy=2,5\r\n", 2, 2, 0, "Setting Economy=2,5 of game 03 holds more than a number; using 2"},
        {"Economy=\xD9\xA3\r\n", 0, 2, 0, "Setting Economy=\xD9\xA3 of game 03 is not a number; using 1"},
        {"Economy=\r\n", 0, 2, 0, "Setting Economy= of game 03 is empty; using 1"},
        {"ECONOMY=6\r\n", 6, 2, 0, ""},
        {"Economy  =6\r\n", 6, 2, 0, ""},
        {"Economy=6\r\neconomy=7\r\n", 6, 2, 0,
         "Setting economy=7 (line 4) of game 03 is not read: line 3 gives the same setting"},
        {"Position=1\r\n; Position=2\r\n", 1, 1, 0, ""},
        {"Position=1.0\r\n", 1, 1, 0, ""},
        {"Position=1,0\r\n", 1, 1, 0, "Setting Position=1,0 of game 03 holds more than a number; using 1"},
        {"Bank1Players=0x10\r\n", 1, 2, 0,
         "Setting Bank1Players=0x10 of game 03 holds more than a number; using 0"},
        {"Bank1Players=-0\r\n", 1, 2, 0, ""},
        {"Bank1Players= +3 \r\n", 1, 2, 3, ""},
        // Players the options dialog's box would not take are told as it tells them: fewer than none
        // count as none; more than a report box takes start the bank's pages at its most with one
        // copy per player, and change nothing with one per bank.
        {"Bank1Players=-3\r\n", 1, 2, -3,
         "Setting Bank1Players=-3 of game 03 is out of range; using -3, as no players"},
        {"Bank1Players=150\r\n", 1, 2, 150,
         "Setting Bank1Players=150 of game 03 is out of range; using 150, whose report pages start at 99 "
         "copies"},
        {"OneCopyPerPlayer=N\r\nBank1Players=150\r\n", 1, 2, 150,
         "Setting Bank1Players=150 of game 03 is out of range; using 150"},
        {"Bank1Players=99\r\n", 1, 2, 99, ""},
        // Numbers that are not whole are rounded half to even, where truncation, rounding half up
        // and rounding half away from zero each give another number somewhere.
        {"Economy=3.5\r\n", 4, 2, 0, "Setting Economy=3.5 of game 03 is not a whole number; using 4"},
        {"Economy=2.5\r\n", 2, 2, 0, "Setting Economy=2.5 of game 03 is not a whole number; using 2"},
        {"Economy=4.7\r\n", 5, 2, 0, "Setting Economy=4.7 of game 03 is not a whole number; using 5"},
        {"Position=1.5\r\n", 1, 2, 0, "Setting Position=1.5 of game 03 is not a whole number; using 2"},
        {"Position=0.6\r\n", 1, 1, 0, "Setting Position=0.6 of game 03 is not a whole number; using 1"},
        {"Position=0.5\r\n", 1, 2, 0, "Setting Position=0.5 of game 03 is not a whole number; using 2"},
        {"Bank1Players=2.7\r\n", 1, 2, 3,
         "Setting Bank1Players=2.7 of game 03 is not a whole number; using 3"},
        {"Bank1Players=3.5\r\n", 1, 2, 4,
         "Setting Bank1Players=3.5 of game 03 is not a whole number; using 4"},
        {"Bank1Players=2.5\r\n", 1, 2, 2,
         "Setting Bank1Players=2.5 of game 03 is not a whole number; using 2"},
        {"Bank1Players=-2.5\r\n", 1, 2, -2,
         "Setting Bank1Players=-2.5 of game 03 is not a whole number; using -2, as no players"},
        // The flags count as on for "Y" (competitive mode also "y"): another text is told.
        {"Competitive=y\r\nOneCopyPerPlayer=N\r\n", 1, 2, 0, ""},
        {"Competitive=Yes\r\n", 1, 2, 0, "Setting Competitive=Yes of game 03 is neither Y nor N; using N"},
        {"OneCopyPerPlayer=y\r\n", 1, 2, 0,
         "Setting OneCopyPerPlayer=y of game 03 is neither Y nor N; using N"},
        {"PrintCover=1\r\n", 1, 2, 0, "Setting PrintCover=1 of game 03 is neither Y nor N; using N"},
        {"Printdate=\r\n", 1, 2, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        OneGame(c.lines);
        ReadGameSettings(parts_->SettingsTarget(), 1);
        EXPECT_EQ(parts_->fileNotes.gsettingsnote, c.note);
        EXPECT_EQ(parts_->model.geconomy, c.economy);
        EXPECT_EQ(parts_->model.gposition == 1 ? 1 : 2, c.position);
        EXPECT_EQ(parts_->model.gplayers(1), c.players);
    }
}

// A section as New Game writes it reads without a word. A setting left empty (blanks only count as
// empty), and a missing line where the game's figures or quarter follow from it, are told with
// the value used, which stays what the game always took. An empty players box is what Set Options
// saves for none, and a new game's file has no players of banks 2 to 8, no LowP and no LowD: those
// go without a word.
TEST_F(GameSettingsTest, AnEmptyOrMissingSettingIsToldWithTheValueUsed) {
    const struct {
        const char* key;    // "": the file as New Game writes it
        const char* value;  // nullptr: the line is missing
        bool common;        // the key is one of the common section's
        double held;        // what the game holds for the setting
        const char* note;
    } cases[] = {
        {"", "", false, 0, ""},
        {"CurrentCycle", "", false, 6, "Setting CurrentCycle= of game 03 is empty; using 6 (Quarter 2.2)"},
        {"CurrentCycle", nullptr, false, 6,
         "Setting CurrentCycle of game 03 is missing; using 6 (Quarter 2.2)"},
        {"HighCycle", "", false, 5, "Setting HighCycle= of game 03 is empty; using 5"},
        {"HighCycle", nullptr, false, 5, ""},
        {"NumberofBanks", "", false, 1, "Setting Numberofbanks= of game 03 is empty; using 1"},
        {"NumberofBanks", nullptr, false, 1, "Setting Numberofbanks of game 03 is missing; using 1"},
        {"Bank1Players", "", false, 0, ""},
        {"Bank1Players", nullptr, false, 0, ""},
        {"Economy", "", false, 0, "Setting Economy= of game 03 is empty; using 1"},
        {"Economy", " \t ", false, 0, "Setting Economy= of game 03 is empty; using 1"},
        {"Economy", nullptr, false, 0, "Setting Economy of game 03 is missing; using 1"},
        {"Position", "", false, 0, "Setting Position= of game 03 is empty; using 2"},
        {"Position", nullptr, false, 0, "Setting Position of game 03 is missing; using 2"},
        {"CompQuarter", "", false, 0.0,
         "Setting CompQuarter= of game 03 is empty; using 0.0, competing from Quarter 1.1"},
        {"CompQuarter", nullptr, false, 2.4, "Setting CompQuarter of game 03 is missing; using 2.4"},
        {"LowP", "", true, 0.0, "Setting LowP= of the settings file is empty; using 0.0"},
        {"LowP", nullptr, true, 1.4, ""},
        {"LowD", "", true, 0.0, "Setting LowD= of the settings file is empty; using 0.0"},
        {"LowD", nullptr, true, 2.2, ""},
    };
    for (const auto& c : cases) {
        const std::string key = c.key;
        SCOPED_TRACE(key + (c.value ? "=" + std::string(c.value) : " missing"));
        std::string common = "[DATA]\r\n", game = "[DATA03]\r\n";
        if (c.common && c.value) common += key + "=" + c.value + "\r\n";
        for (const auto& [k, v] : NewGameKeys("Fall")) {
            if (c.common || k != key)
                game += k + "=" + v + "\r\n";
            else if (c.value)
                game += k + "=" + c.value + "\r\n";
        }
        OneGameFile(common + game);
        const std::string before = ReadAll(Ini());
        ReadGameSettings(parts_->SettingsTarget(), 1);
        EXPECT_EQ(parts_->fileNotes.gsettingsnote, c.note);
        const ModelState& m = parts_->model;
        const std::map<std::string, double> held = {
            {"CurrentCycle", m.gcurrentcycle},
            {"HighCycle", m.ghighcycle},
            {"NumberofBanks", m.gnumberofbanks},
            {"Bank1Players", m.gplayers(1)},
            {"Economy", m.geconomy},
            {"Position", m.gposition},
            {"CompQuarter", m.gcompquarter.f()},
            {"LowP", m.glowp.f()},
            {"LowD", m.glowd.f()},
        };
        if (!key.empty()) {
            EXPECT_EQ(static_cast<float>(held.at(key)), static_cast<float>(c.held));
        }
        // Only the write-back of a flag a new game's file lacks changes the file.
        std::string after = ReadAll(Ini());
        const size_t added = after.find("BreakUpByBank=Y\r\n");
        ASSERT_NE(added, std::string::npos);
        EXPECT_EQ(after.erase(added, 17), before);
    }
}

// The earliest quarters of the period box and the decision form, which only a hand edit sets, are
// read as their leading number; text that says more or other than a quarter is named with the
// quarter used, and a number no quarter can be takes the default.
TEST_F(GameSettingsTest, TheEarliestQuartersAreUsedAsTheNoteSays) {
    const struct {
        const char* lines;
        float lowp, lowd;
        const char* note;
    } cases[] = {
        {"", 1.4f, 2.2f, ""},
        {"LowP=1.2\r\nLowD=2.3\r\n", 1.2f, 2.3f, ""},
        {"LowD= 2.4 \r\n", 1.4f, 2.4f, ""},
        {"LowD=2,3\r\n", 1.4f, 2.0f,
         "Setting LowD=2,3 of the settings file holds more than a number; using 2.0"},
        {"LowD=2.3x\r\n", 1.4f, 2.3f,
         "Setting LowD=2.3x of the settings file holds more than a number; using 2.3"},
        {"LowP=abc\r\n", 0.0f, 2.2f, "Setting LowP=abc of the settings file is not a number; using 0.0"},
        {"LowP=\r\n", 0.0f, 2.2f, "Setting LowP= of the settings file is empty; using 0.0"},
        // A quarter after the last that the period box (5.1) or the decision form (4.4) takes would shut
        // the box to every quarter: it is told, and the default is used.
        {"LowD=1e99\r\n", 1.4f, 2.2f,
         "Setting LowD=1e99 of the settings file is after 4.4, the last quarter the decision form takes; "
         "using 2.2"},
        {"LowP=1e1\r\n", 1.4f, 2.2f,
         "Setting LowP=1e1 of the settings file is after 5.1, the last quarter the period box takes; using "
         "1.4"},
        {"LowP=5.2\r\nLowD=4.5\r\n", 1.4f, 2.2f,
         "Setting LowP=5.2 of the settings file is after 5.1, the last quarter the period box takes; using "
         "1.4; Setting LowD=4.5 of the settings file is after 4.4, the last quarter the decision form takes; "
         "using 2.2"},
        {"LowP=5.1\r\nLowD=4.4\r\n", 5.1f, 4.4f, ""},
        {"LowD=-1\r\n", 1.4f, 2.2f, "Setting LowD=-1 of the settings file is out of range; using 2.2"},
        {"LowD=2.3\r\nlowd=2.4\r\n", 1.4f, 2.3f,
         "Setting lowd=2.4 (line 3) of the settings file is not read: line 2 gives the same setting"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        OneGameFile(std::string("[DATA]\r\n") + c.lines + GameSection(""));
        ReadGameSettings(parts_->SettingsTarget(), 1);
        EXPECT_EQ(parts_->fileNotes.gsettingsnote, c.note);
        EXPECT_EQ(parts_->model.glowp.f(), c.lowp);
        EXPECT_EQ(parts_->model.glowd.f(), c.lowd);
    }
}

TEST_F(GameSettingsTest, PrinterListAndDefaultComeFromTheSystemProfile) {
    test::GameFilesParts& parts = *parts_;
    OneGame("");
    ReadGameSettings(parts.SettingsTarget(), 1);
    ReadSystemPrinters(parts.settings, parts.printer, nullptr);  // no profile: both left alone
    EXPECT_TRUE(parts.settings.gparms.PrnCombo.empty());

    const FixedPrinterCatalog catalog({"Laser", "Ink"}, "Laser");
    SystemPrinterProfile profile(catalog);
    for (int i = 0; i < 2; ++i) {  // a second fill does not repeat the names
        ReadGameSettings(parts.SettingsTarget(), 1);
        ReadSystemPrinters(parts.settings, parts.printer, &profile);
    }
    EXPECT_EQ(parts.settings.gparms.PrnCombo, (std::vector<std::string>{"Laser", "Ink", kPdfPrinterName}));
    EXPECT_EQ(parts.printer.gdefaultprinter, "Laser");

    profile.WriteProfileString("windows", "device", "Unknown,tlx,CUPS:");
    ReadGameSettings(parts.SettingsTarget(), 1);
    ReadSystemPrinters(parts.settings, parts.printer, &profile);
    EXPECT_EQ(parts.printer.gdefaultprinter, "");
}

// Write-backs that fail are said in one sentence with the system's reason, not once per key; a
// command that has met a failed write already says it itself.
TEST_F(GameSettingsTest, AWriteBackThatFailsIsNotedAndTheDefaultsAreHeld) {
    OneGame("Printdate=N\r\nBreakUpByBank=N\r\nPrintHeader=N\r\nCompetitive=N\r\nPrintReverse=N\r\n");
    const std::string before = ReadAll(Ini());
    {
        test::FileSizeLimit limit(20);
        ReadGameSettings(parts_->SettingsTarget(), 1);
    }
    EXPECT_EQ(ReadAll(Ini()), before);
    EXPECT_EQ(parts_->print.gonecopyperplayer, "Y");
    EXPECT_EQ(parts_->print.gprintcover, "N");
    EXPECT_TRUE(parts_->settings.gparms.Option1);
    EXPECT_EQ(parts_->fileNotes.gsettingsnote,
              "defaults of game 03 not saved (PrintCover=N, OneCopyPerPlayer=Y): could not write the "
              "settings file " +
                  Ini() + " (" + std::strerror(EFBIG) + ")");
    EXPECT_EQ(parts_->fileNotes.gsettingswriteerror, std::strerror(EFBIG));

    {
        test::FileSizeLimit limit(20);
        ReadGameSettings(parts_->SettingsTarget(), 1);
    }
    EXPECT_EQ(parts_->fileNotes.gsettingsnote, "");
}

}  // namespace
}  // namespace tlx

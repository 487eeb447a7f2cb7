// The main window's commands at start-up and over the settings file: the first start, the game
// list and the game chosen, files the program cannot read or write, choosing and making games.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "commands/game_state.h"
#include "commands/main_commands.h"
#include "commands/main_commands_fixture.h"
#include "commands/options_logic.h"
#include "filesafety/write_advice.h"
#include "filesafety/write_failure.h"
#include "gamefiles/new_game.h"
#include "gamefiles/options_settings.h"
#include "platform/profile_file.h"
#include "platform/program_info.h"
#include "state/economy.h"
#include "support/run_checks.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

using test::Key;
using test::Program;
using test::ReadAll;
using test::WriteAll;

// A start that made the program folder says so, naming it, on the status line and in the first
// game's options note: a mistyped TELLERIX_HOME makes a new folder, whose fresh game must not be
// taken for the class's games lost.
TEST(MainCommandsTest, AStartThatMadeTheProgramFolderSaysSo) {
    const auto folder = test::ScratchDir("main_made_folder");
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "named by TELLERIX_HOME" : "the documents folder's");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const char* old = std::getenv(kProgramHomeVariable);
        const std::string kept = old ? old : "";
        if (named)
            ::setenv(kProgramHomeVariable, folder.c_str(), 1);
        else
            ::unsetenv(kProgramHomeVariable);
        Program p(folder);
        SetProgramFolderMade(true);
        p.commands.Startup();
        if (old)
            ::setenv(kProgramHomeVariable, kept.c_str(), 1);
        else
            ::unsetenv(kProgramHomeVariable);
        const std::string made = "he program folder " + folder.string() + " did not exist and was made" +
                                 (named ? ", as TELLERIX_HOME names it" : "");
        EXPECT_EQ(p.commands.View().status,
                  "T" + made +
                      "; Print Reports waits for a run: the next Run replays to Quarter 2.2, no run was made "
                      "since the program started");
        ASSERT_EQ(p.host.optionNotes.size(), 1u);
        EXPECT_EQ(p.host.optionNotes[0].rfind("T" + made +
                                                  ". The settings file lists no game yet, so a new game, "
                                                  "New Game 01, was made.",
                                              0),
                  0u)
            << p.host.optionNotes[0];
        EXPECT_FALSE(ProgramFolderMade());  // told once
        // The next start in it, or a New Game, has nothing to tell of the folder.
        p.commands.NewGame();
        EXPECT_EQ(p.host.optionNotes.back().find("program folder"), std::string::npos);
        p.commands.Startup();
        EXPECT_EQ(p.commands.View().status.find("program folder"), std::string::npos);
    }
}

TEST(MainCommandsTest, FirstStartInAnEmptyFolderCreatesAGameAndOpensItsOptions) {
    const auto folder = test::ScratchDir("main_first_start");
    Program p(folder);
    p.commands.Startup();
    EXPECT_EQ(p.host.optionDialogs, 1);
    ASSERT_EQ(p.commands.View().games, std::vector<std::string>{"New Game 01"});
    EXPECT_EQ(p.commands.View().selected, 0);
    EXPECT_EQ(p.gs.catalogue.ggameindex, 1);
    EXPECT_EQ(p.commands.View().period, "2.2");
    EXPECT_TRUE(p.commands.GameCommandsEnabled());
    EXPECT_FALSE(p.commands.PrintEnabled());
    EXPECT_EQ(Key(folder, "DATA01", "Name"), "New Game 01");
    EXPECT_TRUE(std::filesystem::exists(folder / "DECIS01.TLX"));
    EXPECT_EQ(p.commands.View().status,
              "Print Reports waits for a run: the next Run replays to Quarter 2.2, no run was made since the "
              "program started");
    EXPECT_EQ(p.gs.settings.ginifile, (folder / "GAMEINI.TLX").string());
}

// The options dialog of a game just made says that it is new and what to set: at the first start,
// that the program made it because the settings file listed none; after New Game, that it was
// made. Set Options on a game that was there says nothing of the kind.
TEST(MainCommandsTest, TheOptionsOfAGameJustMadeSayItIsNew) {
    const auto folder = test::ScratchDir("main_first_start_note");
    Program p(folder);
    p.commands.Startup();
    p.commands.SetOptions();
    p.commands.NewGame();
    EXPECT_EQ(p.host.optionNotes,
              (std::vector<std::string>{
                  "The settings file lists no game yet, so a new game, New Game 01, was made. Set its name "
                  "(Course Identification), its banks and their players (Bank Names) and its options, then "
                  "Save and Return.",
                  "",
                  "A new game, New Game 02, was made. Set its name (Course Identification), its banks and "
                  "their players (Bank Names) and its options, then Save and Return."}));
}

TEST(MainCommandsTest, NewGameJoinsTheListAndOpensItsOptions) {
    test::FixtureGame game("main_new_game", {.banks = 1, .currentCycle = 9});
    Program p(game.Folder());
    p.commands.Startup();
    ASSERT_EQ(p.commands.View().period, "3.1");
    const std::string status = p.commands.View().status;
    p.commands.NewGame();
    EXPECT_EQ(p.commands.View().games, (std::vector<std::string>{"Fixture main_new_game", "New Game 02"}));
    EXPECT_EQ(p.commands.View().selected, 1);
    EXPECT_EQ(p.gs.catalogue.ggameindex, 2);
    EXPECT_EQ(p.gs.catalogue.ggamenumber, 2);
    EXPECT_EQ(p.commands.View().period, "2.2");
    EXPECT_EQ(p.host.optionDialogs, 1);
    // New Game writes no status text of its own: the line says why Print Reports is off, now for
    // the new game.
    EXPECT_EQ(status,
              "Print Reports waits for a run: the next Run replays to Quarter 3.1, no run was made "
              "since the program started");
    EXPECT_EQ(p.commands.View().status,
              "Print Reports waits for a run: the next Run replays to Quarter 2.2, "
              "no run was made since the program started");
}

// Two copies on one class folder: while B's options are up (of a game B has just made, or of the
// game B had), A changes the file's games. Once B's options close, B's list is the file's: a game A
// made is listed and B's game stays chosen; B's game removed by hand is told, and none is chosen.
TEST(MainCommandsTest, AfterTheOptionsTheListIsTheOneTheFileHoldsNow) {
    const struct {
        const char* name;
        bool newGame;  // B's options are those of New Game, else Set Options
        bool removed;  // another removes B's game by hand, else A makes a game
        std::vector<std::string> games;
        int selected;
    } rows[] = {
        {"New Game, a game made meanwhile",
         true,
         false,
         {"Fixture main_options_list", "Spring", "New Game 03"},
         1},
        {"Set Options, a game made meanwhile", false, false, {"Spring", "New Game 02"}, 0},
        {"Set Options, the game removed", false, true, {"Other"}, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test::FixtureGame game("main_options_list", {.banks = 1, .currentCycle = 7});
        Program a(game.Folder()), b(game.Folder());
        a.commands.Startup();
        b.commands.Startup();
        b.host.onOptions = [&](GameState& gs) {
            if (row.removed) {
                WriteAll(game.SettingsFile(), "[Data02]\r\nName=Other\r\n");
                return;  // Cancel: the game it showed is gone
            }
            a.commands.NewGame();
            // Save and Return, with the game's name set.
            OptionsSession session = LoadOptionsForm(gs.settings, nullptr);
            OptionsForm form = session.shown;
            form.Gamename = "Spring";
            std::string message;
            ASSERT_TRUE(SaveOptions(gs.settings, gs.model, gs.print, gs.printer, gs.catalogue, session, form,
                                    &message))
                << message;
        };
        const int number = row.newGame ? 2 : 1;
        if (row.newGame)
            b.commands.NewGame();
        else
            b.commands.SetOptions();
        ASSERT_EQ(b.host.optionDialogs, 1);
        EXPECT_EQ(b.commands.View().games, row.games);
        EXPECT_EQ(b.commands.View().selected, row.selected);
        if (row.removed) {
            EXPECT_EQ(b.gs.catalogue.ggameindex, 0);
            EXPECT_EQ(
                b.commands.View().status.rfind("Game 01 (Fixture main_options_list) is no longer listed", 0),
                0u)
                << b.commands.View().status;
        } else {
            EXPECT_EQ(b.gs.catalogue.ggamenumber, number);
            EXPECT_EQ(b.gs.catalogue.ggamename(b.gs.catalogue.ggameindex), "Spring");
        }
    }
}

// Games 2, 7 and 8 at list positions 1, 2 and 3.
TEST(MainCommandsTest, StartupChoosesThePatternsGameOrElseTheFirstListed) {
    struct Case {
        const char* pattern;
        int selected;
    } cases[] = {
        {"07", 1}, {"7.5", 2}, {"6.5", 0}, {"", 0}, {"7", 0}, {"x7", 0}, {"99999999", 0}, {"08", 2},
    };
    for (const Case& c : cases) {
        const auto folder = test::ScratchDir("main_pattern");
        const std::string ini = (folder / "GAMEINI.TLX").string();
        WritePrivateProfileString("DATA", "Pattern", c.pattern, ini);
        for (int n : {2, 7, 8}) {
            WritePrivateProfileString("DATA0" + std::to_string(n), "Name", "Game " + std::to_string(n), ini);
            WritePrivateProfileString("DATA0" + std::to_string(n), "Instructor", "Prof " + std::to_string(n),
                                      ini);
        }
        Program p(folder);
        p.commands.Startup();
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(p.host.optionDialogs, 0);
        EXPECT_EQ(p.commands.View().selected, c.selected);
        EXPECT_EQ(p.gs.catalogue.ggameindex, c.selected + 1);
        const int numbers[] = {2, 7, 8};
        EXPECT_EQ(p.gs.catalogue.ggamenumber, numbers[c.selected]);
        EXPECT_EQ(p.commands.View().prof, "Prof " + std::to_string(numbers[c.selected]));
        EXPECT_TRUE(p.commands.GameCommandsEnabled());
    }
}

TEST(MainCommandsTest, ASettingsFileWithCarriageReturnLineEndsListsItsGames) {
    const auto folder = test::ScratchDir("main_cr_only");
    const std::string ini = (folder / "GAMEINI.TLX").string();
    WriteAll(ini,
             "[DATA]\rPattern=03\r\r[DATA01]\rName=Fall\rCurrentCycle=9\r[DATA03]\rName=Spring\r"
             "Instructor=Prof\rCurrentCycle=7\rNumberofbanks=2\r");
    Program p(folder);
    p.commands.Startup();
    EXPECT_EQ(p.commands.View().games, (std::vector<std::string>{"Fall", "Spring"}));
    EXPECT_EQ(p.host.optionDialogs, 0) << "no new game";
    EXPECT_EQ(p.gs.catalogue.ggamenumber, 3);
    EXPECT_EQ(p.commands.View().prof, "Prof");
    EXPECT_EQ(p.commands.View().period, "2.3");
    EXPECT_EQ(p.gs.model.gnumberofbanks, 2);
    // A write-back changes its own section only; the other lines keep their CR ends.
    const std::string kept = "[DATA]\rPattern=03\r\r[DATA01]\rName=Fall\rCurrentCycle=9\r";
    EXPECT_EQ(ReadAll(ini).substr(0, kept.size()), kept);
    EXPECT_EQ(Key(folder, "DATA03", "BreakUpByBank"), "Y");
}

TEST(MainCommandsTest, ASettingsFileWithoutAGameSectionIsSaidAndGetsNoGameUntilNewGame) {
    const std::string untilRepaired =
        "; nothing is written into it until that is repaired in a text editor, or the file is moved away to "
        "start afresh";
    const struct {
        const char* name;
        std::string bytes;
        std::string what;     // what could not be read
        const char* newGame;  // none: the file is damaged, and New Game writes nothing into it
    } cases[] = {
        {"an unclosed section", "[DATA01\r\nName=Fall\r\nCurrentCycle=9\r\n",
         "line 1 \"[DATA01\" is a section header without its \"]\", so game 01's settings below it belong to "
         "no game",
         nullptr},
        {"binary garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe[\x01=\x02", 22),
         "line 1 \"\xE2\x80\xB0PNG\" is neither a setting nor a section header; line 2 \"?\" is neither a "
         "setting nor a section header; line 3 \"???\" holds NUL bytes",
         nullptr},
        {"another program's file", "[Settings]\nColour=blue\n", "no section DATA00 to DATA99 has a game name",
         "New Game 01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = test::ScratchDir("main_no_game_section");
        const std::string ini = (folder / "GAMEINI.TLX").string();
        WriteAll(ini, c.bytes);
        Program p(folder);
        p.commands.Startup();
        EXPECT_EQ(p.commands.View().status, "The settings file " + ini +
                                                " holds no game the program can read (" + c.what + ")" +
                                                (c.newGame ? "" : untilRepaired) + "; no game is opened");
        EXPECT_TRUE(p.commands.View().games.empty());
        EXPECT_EQ(p.host.optionDialogs, 0);
        EXPECT_FALSE(p.commands.GameCommandsEnabled());
        EXPECT_EQ(ReadAll(ini), c.bytes) << "nothing is written to it";
        EXPECT_EQ(test::EntryCount(folder), 1);
        p.commands.NewGame();
        if (!c.newGame) {
            // A damaged file may hold a game whose header or number was cut: a new game in it could
            // take that game's number, which the teacher's repair would then double.
            EXPECT_TRUE(p.commands.View().games.empty());
            EXPECT_EQ(ReadAll(ini), c.bytes);
            EXPECT_EQ(
                p.commands.View().status.rfind("No new game: the settings file " + ini +
                                                   " could not be written (the program writes nothing "
                                                   "into it while it holds text it cannot read: line 1 ",
                                               0),
                0u)
                << p.commands.View().status;
            EXPECT_NE(p.commands.View().status.find(
                          "; repair that in a text editor, or move the file away to start afresh)"),
                      std::string::npos);
            continue;
        }
        // Another program's file has nothing the program cannot read: New Game adds a game to it.
        EXPECT_EQ(p.commands.View().games, std::vector<std::string>{c.newGame});
        EXPECT_EQ(ReadAll(ini).substr(0, c.bytes.size()), c.bytes);
        EXPECT_EQ(Key(folder, std::string("DATA") + (c.newGame + 9), "Name"), c.newGame);
    }
}

TEST(MainCommandsTest, AGameCutFromAFileThatListsOthersIsSaidAndTheFileIsNotWritten) {
    const auto folder = test::ScratchDir("main_game_cut_off");
    const std::string ini = (folder / "GAMEINI.TLX").string();
    const std::string bytes = "[DATA01]\r\nName=Fall\r\nCurrentCycle=9\r\n[DATA02\r\nName=Spring\r\n";
    WriteAll(ini, bytes);
    Program p(folder);
    p.commands.Startup();
    EXPECT_EQ(p.commands.View().games, std::vector<std::string>{"Fall"});
    EXPECT_NE(p.commands.View().status.find("The settings file " + ini +
                                            " has text the program cannot read (line 4 \"[DATA02\""),
              std::string::npos)
        << p.commands.View().status;
    EXPECT_NE(ReadAll(ini).find("[DATA02\r\nName=Spring\r\n"), std::string::npos);  // the cut game stays
}

TEST(MainCommandsTest, WithoutAWritableSettingsFileNoGameIsChosenAndGameCommandsAreOff) {
    const auto folder = test::ScratchDir("main_no_game");
    std::filesystem::create_directories(folder / "GAMEINI.TLX");  // a folder in its place
    Program p(folder);
    p.commands.Startup();
    EXPECT_TRUE(p.commands.View().games.empty());
    EXPECT_FALSE(p.commands.HasGame());
    EXPECT_FALSE(p.commands.GameCommandsEnabled());
    EXPECT_EQ(p.commands.View().status, "The settings file " + (folder / "GAMEINI.TLX").string() +
                                            " cannot be read (" + std::strerror(EISDIR) +
                                            ": a folder stands where the file should be); no game is "
                                            "opened; this user can remove it with: rmdir " +
                                            ShellQuoted((folder / "GAMEINI.TLX").string()));
    EXPECT_EQ(test::EntryCount(folder), 1) << "nothing is written beside it";
    // The commands that act on a game do nothing.
    p.commands.FullCycle();
    p.commands.EnterDecisions();
    p.commands.SetOptions();
    EXPECT_EQ(p.host.decisionForms, 0);
    EXPECT_EQ(p.host.optionDialogs, 0);
    EXPECT_TRUE(p.host.busy.empty());
}

// A first start that cannot make its game opens none: the line says once why no game was made,
// and nothing is written for a game that is not there (no settings of a "game 00").
TEST(MainCommandsTest, AFirstStartThatMakesNoGameSaysWhyOnceAndWritesNothing) {
    const auto folder = test::ScratchDir("main_first_start_no_game");
    const struct {
        const char* name;
        int takenNumbers;  // decision files DECIS01.TLX up to this number lie in the folder
        long sizeLimit;    // 0: none; else no file can grow beyond it, as on a full disk
        std::string why;   // what the line says, whole
    } cases[] = {
        {"every number taken", 99, 0,
         "No new game: every game number 1..99 is taken by a game or a decision file"},
        {"disk full", 0, 16,
         "No new game: DECIS01.TLX could not be saved in " + folder.string() + " (" + std::strerror(EFBIG) +
             "); check that the folder exists, can be written and has room on its disk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        for (int n = 1; n <= c.takenNumbers; ++n)
            WriteAll(folder / ("DECIS" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".TLX"), "");
        Program p(folder);
        {
            std::optional<test::FileSizeLimit> full;
            if (c.sizeLimit) full.emplace(c.sizeLimit);
            p.commands.Startup();
        }
        EXPECT_EQ(p.commands.View().status, c.why);
        EXPECT_TRUE(p.commands.View().games.empty());
        EXPECT_FALSE(p.commands.HasGame());
        EXPECT_EQ(p.host.optionDialogs, 0);
        EXPECT_EQ(test::EntryCount(folder), c.takenNumbers) << "nothing is written";
    }
}

// The settings file is a link to a share that is not mounted: the games are there, only out of
// reach. Start-up makes no game in their place and writes nothing; it says where the link points.
TEST(MainCommandsTest, StartupWithALinkToAMissingSettingsFileMakesNoGame) {
    const auto folder = test::ScratchDir("main_dangling");
    const auto target = folder / "share" / "GAMEINI.TLX";
    std::filesystem::create_symlink(target, folder / "GAMEINI.TLX");
    Program p(folder);
    p.commands.Startup();
    EXPECT_EQ(p.commands.View().status, (folder / "GAMEINI.TLX").string() + " is a link to '" +
                                            target.string() + "', which is missing; no game is opened");
    EXPECT_TRUE(p.commands.View().games.empty());
    EXPECT_FALSE(p.commands.HasGame());
    EXPECT_EQ(p.host.optionDialogs, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "GAMEINI.TLX"));
    EXPECT_EQ(std::filesystem::read_symlink(folder / "GAMEINI.TLX"), target);
    EXPECT_EQ(test::EntryCount(folder), 1);

    // New Game is refused with the same words and still writes nothing.
    p.commands.NewGame();
    EXPECT_NE(p.commands.View().status.find(" is a link to '" + target.string() + "', which is missing"),
              std::string::npos)
        << p.commands.View().status;
    EXPECT_EQ(test::EntryCount(folder), 1);
}

// A settings file saved as "Unicode" (UTF-16) text by another editor: its games are listed and a
// run writes the quarter back in the same encoding, so no UTF-8 section ends up inside it.
TEST(MainCommandsTest, Utf16SettingsFileIsReadAndWrittenAsUtf16) {
    test::FixtureGame game("main_utf16", {.banks = 1, .currentCycle = 7});
    const std::string utf8 = ReadAll(game.SettingsFile());
    auto utf16 = [](const std::string& text) {
        std::string out = "\xFF\xFE";
        for (char c : text) out += std::string(1, c) + '\0';
        return out;
    };
    WriteAll(game.SettingsFile(), utf16(utf8));
    Program p(game.Folder());
    p.commands.Startup();
    ASSERT_EQ(p.commands.View().games, std::vector<std::string>{"Fixture main_utf16"});
    p.commands.RunButton();
    EXPECT_EQ(p.commands.View().status, "Finished Running Cycle 2.3");
    const std::string after = ReadAll(game.SettingsFile());
    ASSERT_EQ(after.substr(0, 2), "\xFF\xFE");
    std::string back;  // every character of the file is ASCII, so every second byte is 0
    for (size_t i = 2; i + 1 < after.size(); i += 2) {
        EXPECT_EQ(after[i + 1], '\0') << i;
        back += after[i];
    }
    EXPECT_EQ(GetPrivateProfileString("DATA01", "CurrentCycle", "", game.SettingsFile()), "8");
    EXPECT_NE(back.find("CurrentCycle=8"), std::string::npos) << back;
}

// Temporary files of saves killed part-way are removed at start-up, in the program folder and in
// the game's own data folder, when their writer is gone; nothing else is touched.
TEST(MainCommandsTest, StartupRemovesTheLeftOversOfKilledSaves) {
    test::FixtureGame game("main_leftovers", {.banks = 1, .currentCycle = 7});
    const auto data = game.Folder() / "data";
    std::filesystem::create_directory(data);
    std::filesystem::rename(game.DecisionFile(), data / "DECIS01.TLX");
    game.SetSetting("DATADIRECTORY", data.string());
    const pid_t dead = test::ForkTestChild();
    ASSERT_GE(dead, 0);
    if (dead == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
    const std::string d = std::to_string(dead), live = std::to_string(::getpid());
    const std::vector<std::filesystem::path> stale = {game.Folder() / (".GAMEINI.TLX.tmp" + d + "_0"),
                                                      data / (".DECIS01.TLX.tmp" + d + "_0"),
                                                      game.Folder() / (".DECIS02.TLX.tmp" + d + "_1")};
    const std::vector<std::filesystem::path> kept = {
        game.Folder() / (".GAMEINI.TLX.tmp" + live + "_0"), game.Folder() / (".notes.txt.tmp" + d + "_0"),
        data / ("DECIS01.TLX.tmp" + d + "_0"), data / "DECIS01.TLX", game.Folder() / "GAMEINI.TLX"};
    for (const auto& f : stale) WriteAll(f, std::string(76800, '\0'));
    for (const auto& f : kept)
        if (!std::filesystem::exists(f)) WriteAll(f, "x");
    Program p(game.Folder());
    p.commands.Startup();
    ASSERT_EQ(p.gs.settings.gdatadir, data.string() + "/");
    for (const auto& f : stale) EXPECT_FALSE(std::filesystem::exists(f)) << f;
    for (const auto& f : kept) EXPECT_TRUE(std::filesystem::exists(f)) << f;
}

// The status line speaks of the game shown: choosing another game, or making a new one, clears
// what it said of the game before; choosing the same game again keeps it.
TEST(MainCommandsTest, SwitchingGamesClearsThePreviousGamesStatus) {
    test::FixtureGame game("main_switch_status", {.banks = 1, .currentCycle = 7});
    for (const auto& [key, value] : NewGameKeys("Other"))
        WritePrivateProfileString("DATA02", key, value, game.SettingsFile());
    WritePrivateProfileString("DATA02", "CurrentCycle", "8", game.SettingsFile());
    // A game run this far has its decision file (one without is told, as a history lost).
    std::filesystem::copy_file(game.DecisionFile(), game.Folder() / "DECIS02.TLX");
    Program p(game.Folder());
    p.commands.Startup();
    p.commands.RunButton();
    ASSERT_EQ(p.commands.View().status, "Finished Running Cycle 2.3");
    p.commands.ChooseGame(0);
    EXPECT_EQ(p.commands.View().status, "Finished Running Cycle 2.3");
    // The other game's line says only why Print Reports is off for it.
    const std::string otherGame =
        "Print Reports waits for a run: the next Run replays to Quarter 2.4, the last run was of Fixture "
        "main_switch_status";
    p.commands.ChooseGame(1);
    EXPECT_EQ(p.commands.View().status, otherGame);
    p.commands.EnterDecisions();
    ASSERT_EQ(p.commands.View().status, "Finished Entering Decisions 2.4; " + otherGame);
    p.commands.NewGame();
    ASSERT_EQ(p.commands.View().selected, 2);
    EXPECT_EQ(p.commands.View().status,
              "Print Reports waits for a run: the next Run replays to Quarter 2.2, "
              "the last run was of Fixture main_switch_status");
}

// After the options dialog the line gives the notes of the settings as they now stand: the note of
// a size the teacher then chose properly goes, the note of a setting another copy saved meanwhile
// comes, and the quarter the teacher chose in the period box stays.
TEST(MainCommandsTest, TheOptionsLeaveTheNotesOfTheSettingsAsTheyNowStand) {
    test::FixtureGame game("main_options_notes",
                           {.banks = 2, .currentCycle = 8, .decidedThrough = 8, .highCycle = 8});
    const std::string ini = game.SettingsFile();
    WritePrivateProfileString("DATA", "FONTSIZE", "1e1", ini);
    Program p(game.Folder());
    const auto& status = p.commands.View().status;
    p.commands.Startup();
    ASSERT_EQ(status.rfind("The settings file's FONTSIZE=1e1 is not a font size from 4 to 14", 0), 0u)
        << status;

    // The teacher chooses 12 points and saves and returns.
    p.host.onOptions = [&](GameState& gs) {
        OptionsSession session = LoadOptionsForm(gs.settings, nullptr);
        OptionsForm form = session.shown;
        form.Defaultfontsize = "12";
        std::string message;
        ASSERT_TRUE(
            SaveOptions(gs.settings, gs.model, gs.print, gs.printer, gs.catalogue, session, form, &message))
            << message;
        gs.fileNotes.gsettingsnote.clear();
    };
    p.commands.SetOptions();
    ASSERT_EQ(GetPrivateProfileString("DATA", "FONTSIZE", "", ini), "12");
    EXPECT_EQ(status.find("FONTSIZE"), std::string::npos) << status;
    // What the game's files hold stays told (here: run to 2.4, and the next quarter to type).
    EXPECT_EQ(status,
              "The game has been run to 2.4: type 3.1 in the period box to go on; Print Reports waits for a "
              "run: the next Run replays to Quarter 2.4, no run was made since the program started");

    // Another copy saves an economy the game cannot use while the dialog is open.
    p.commands.PeriodLeave("2.3");
    p.host.onOptions = [&](GameState&) { WritePrivateProfileString("DATA01", "Economy", "9", ini); };
    p.commands.SetOptions();
    EXPECT_EQ(status.rfind("Setting Economy=9 of game 01", 0), 0u) << status;
    EXPECT_EQ(p.commands.View().period, "2.3");
    EXPECT_EQ(p.gs.model.gcurrentcycle, 7);
}

// A stored quarter means one quarter wherever it is read: the game opened at start-up stands where
// the one reading of a stored quarter (which the Run's save and following another copy use) puts it:
// the integer read (a sign and the digits before anything else) held within 0.3 .. 5.1, and 2.2 when
// missing.
TEST(MainCommandsTest, AStoredQuarterIsReadAsTheSettingsReaderReadsIt) {
    const struct {
        std::optional<std::string> stored;
        int cycle;
    } cases[] = {
        {"8", 8},   {std::nullopt, 6}, {"", 6},    {"99", 17}, {"18", 17},  {"17", 17}, {"-5", -1},
        {"-1", -1}, {"abc", 0},        {"7.9", 7}, {"+9", 9},  {"17x", 17}, {"0", 0},   {"1e1", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or("(missing)"));
        EXPECT_EQ(StoredCycle(c.stored), c.cycle);
        test::FixtureGame game("main_stored_quarter", {.banks = 2, .currentCycle = 8});
        const std::string ini = game.SettingsFile();
        std::string bytes = ReadAll(ini);
        const size_t at = bytes.find("CurrentCycle=8");
        ASSERT_NE(at, std::string::npos);
        const size_t end = bytes.find_first_of("\r\n", at);
        bytes.replace(at, end - at, c.stored ? "CurrentCycle=" + *c.stored : "");
        WriteAll(ini, bytes);
        ASSERT_EQ(FindCurrentCycle(ProfileText(ReadAll(ini)), "DATA01"), c.stored);
        Program p(game.Folder());
        p.commands.Startup();
        EXPECT_EQ(p.gs.model.gcurrentcycle, c.cycle);
    }
}

TEST(MainCommandsTest, ChoosingAGameLoadsItsEconomyAndShowsSettingsWarnings) {
    test::FixtureGame game("main_choose", {.banks = 1, .currentCycle = 7, .economy = 3});
    const std::string ini = game.SettingsFile();
    WritePrivateProfileString("DATA02", "Name", "Other", ini);
    WritePrivateProfileString("DATA02", "Economy", "5", ini);
    WritePrivateProfileString("DATA02", "CurrentCycle", "99", ini);
    Program p(game.Folder());
    p.commands.Startup();
    auto expected = MakeGameState();
    LoadEconomy(expected->model, 3);
    EXPECT_EQ(p.gs.model.gecontable(100).f(), expected->model.gecontable(100).f());
    p.commands.ChooseGame(1);
    LoadEconomy(expected->model, 5);
    for (int i : {1, 100, 1216}) EXPECT_EQ(p.gs.model.gecontable(i).f(), expected->model.gecontable(i).f());
    EXPECT_NE(p.commands.View().status.find("CurrentCycle"), std::string::npos) << p.commands.View().status;
    EXPECT_EQ(p.commands.View().period, "5.1");
}

}  // namespace
}  // namespace tlx

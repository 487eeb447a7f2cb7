// What a save finds of an earlier save that was cut off reaches the status line of the command that
// saved, while the program runs, not only at its next start.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "commands/main_commands.h"
#include "commands/main_commands_fixture.h"
#include "commands/options_logic.h"
#include "decisions/decision_file_access.h"
#include "filesafety/in_place_copy.h"
#include "filesafety/in_place_finish.h"
#include "filesafety/in_place_trust.h"
#include "filesafety/write_failure.h"
#include "gamefiles/decision_file.h"
#include "gamefiles/options_settings.h"
#include "platform/profile_file.h"
#include "support/cut_off_write.h"
#include "support/run_checks.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

namespace fs = std::filesystem;
using test::CutOffThenEditByHand;
using test::Program;
using test::ReadAll;
using test::WriteAll;

// The settings file's cut-off save and repair: a section each, after what the file holds.
void CutOffSettingsThenEditByHand(const fs::path& ini) {
    const std::string old = ReadAll(ini);
    ASSERT_TRUE(CutOffThenEditByHand(ini, old + "[CUT]\r\nHeld=1\r\n", old + "[HAND]\r\nEdited=1\r\n"));
}

// The same of a decision file, whole: a value each, the file as long as before.
std::string WithByte(std::string bytes, size_t at, char value) {
    bytes.at(at) = value;
    return bytes;
}

TEST(MainCommandsTest, ASaveThatKeepsACutOffSaveAsideTellsItOnTheStatusLine) {
    const struct {
        const char* name;
        bool decisions;  // the decision file's save was cut off, else the settings file's
        std::function<void(Program&)> command;
    } commands[] = {
        {"Run", false, [](Program& p) { p.commands.RunButton(); }},
        {"Set Options", false,
         [](Program& p) {
             // As the dialog saves: what the save found goes up with the game's settings notes.
             p.host.onOptions = [](GameState& gs) {
                 OptionsSession session = LoadOptionsForm(gs.settings, nullptr);
                 OptionsForm form = session.shown;
                 form.asst = "Lee";
                 std::string message;
                 EXPECT_TRUE(SaveOptions(gs.settings, gs.model, gs.print, gs.printer, gs.catalogue, session,
                                         form, &message, &gs.fileNotes.finishNotes))
                     << message;
             };
             p.commands.SetOptions();
         }},
        {"Print Reports", false,
         [](Program& p) {
             p.host.hasReports = true;
             // As the print names the default printer in a file that names none.
             p.host.onReport = [](GameState& gs) {
                 NameDefaultPrinter(gs.settings, gs.fileNotes, "Report Printer");
             };
             p.commands.PrintReports();
         }},
        {"New Game", false, [](Program& p) { p.commands.NewGame(); }},
        {"Enter Decisions", true,
         [](Program& p) {
             // As the form saves: it reads the file, changes a value and saves what it changed,
             // then reverts to what is saved, which reads the file again.
             p.host.onDecisions = [](GameState& gs) {
                 const DecisionFileAccess file = GameDecisionFileAccess(gs.settings, gs.catalogue);
                 file.Read(gs.decisions, gs.decisionStatus);
                 DecisionImage base = CopyDecisionImage(gs.decisions);
                 gs.decisions.gdecbuf.data()[kBlockDecisions] = Single(7.0);
                 EXPECT_TRUE(file.SaveChanged(gs.decisions, gs.decisionStatus, base, nullptr))
                     << gs.decisionStatus.gdecstatus;
                 file.Read(gs.decisions, gs.decisionStatus);
             };
             p.commands.EnterDecisions();
         }},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.name);
        test::FixtureGame game("cut_off_save_note", {.banks = 1, .currentCycle = 7});
        const std::string ini = game.SettingsFile();
        const std::string file = c.decisions ? game.DecisionFile() : ini;
        Program p(game.Folder());
        p.commands.Startup();
        if (std::string(c.name) == "Print Reports") p.commands.FullCycle();
        const std::string old = ReadAll(file);
        if (c.decisions)
            ASSERT_TRUE(CutOffThenEditByHand(file, WithByte(old, 4, '\x11'), WithByte(old, 8, '\x22')));
        else
            CutOffSettingsThenEditByHand(ini);
        c.command(p);
        const std::string told =
            file +
            " was changed after a save of it was cut off and was kept as it is: what that save held is "
            "kept in " +
            file + ".cut-off";
        const std::string& status = p.commands.View().status;
        EXPECT_NE(status.find(told), std::string::npos) << status;
        if (c.decisions) {
            EXPECT_EQ(ReadAll(file).at(8), '\x22') << "the repair by hand stays";
            EXPECT_EQ(ReadAll(file + ".cut-off"), WithByte(old, 4, '\x11'));
        } else {
            EXPECT_EQ(GetPrivateProfileString("HAND", "Edited", "", ini), "1");
            EXPECT_EQ(ReadAll(ini + ".cut-off").find("[CUT]\r\nHeld=1\r\n") != std::string::npos, true);
        }
        // Told once.
        p.commands.RefreshGames();
        EXPECT_EQ(status.find(told), status.rfind(told)) << status;
    }
}

// A note found before a command shows its first line (the list read again, a default written back)
// is told on the line the command ends with, not on the first line, which the last one replaces.
TEST(MainCommandsTest, ANoteFoundBeforeACommandsFirstLineIsToldOnItsLast) {
    const struct {
        const char* name;
        std::function<void(Program&)> command;
    } commands[] = {
        {"Run", [](Program& p) { p.commands.RunButton(); }},
        {"Enter Decisions", [](Program& p) { p.commands.EnterDecisions(); }},
        {"Print Reports",
         [](Program& p) {
             p.host.hasReports = true;
             p.commands.PrintReports();
         }},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.name);
        test::FixtureGame game("note_before_first_line", {.banks = 1, .currentCycle = 7});
        Program p(game.Folder());
        p.commands.Startup();
        if (std::string(c.name) == "Print Reports") p.commands.FullCycle();
        p.commands.View();
        p.gs.fileNotes.finishNotes.Tell("a save of GAMEINI.TLX was cut off and has been finished");
        c.command(p);
        ASSERT_GE(p.host.shown.size(), 1u);
        const std::string& status = p.commands.View().status;
        EXPECT_NE(status.find("a save of GAMEINI.TLX was cut off"), std::string::npos) << status;
    }
}

// A colleague's save of the settings file, cut off, and the file repaired by hand since: this
// teacher's start keeps what that save held aside and says so; the colleague's next start says so
// on their status line too, naming the file it is kept in, and the start after it says nothing more.
TEST(MainCommandsTest, TheTeacherWhoseCutOffSaveWasKeptAsideIsToldAtTheirNextStart) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    test::FixtureGame game("cut_off_kept_for_colleague", {.banks = 1, .currentCycle = 7});
    const std::string ini = game.SettingsFile();
    test::Share(game.Folder(), 0, t.classGroup, 03775);
    for (const auto& e : fs::directory_iterator(game.Folder()))
        if (e.is_regular_file()) test::Share(e.path(), t.a.uid, t.classGroup, 0664);
    std::string said;
    ASSERT_TRUE(test::AsUser(
        t.b, game.Folder(), [&] { return CutOffSettingsThenEditByHand(ini), std::string(); }, &said));
    auto startAs = [&](const test::TestUser& who) {
        std::string status;
        EXPECT_TRUE(test::AsUser(
            who, game.Folder(),
            [&] {
                Program p(game.Folder());
                p.commands.Startup();
                return p.commands.View().status;
            },
            &status));
        return status;
    };
    const std::string aside = ini + ".cut-off";
    EXPECT_NE(startAs(t.a).find("kept in " + aside), std::string::npos);
    // The status line begins with a capital, never the account's name: "The account tlxteacha". It
    // is the colleague's word, told as theirs.
    const std::string told = "he account tlxteacha left word beside " + ini +
                             " that a save of it by this user was cut off and could not be finished over the "
                             "file as it was, and that tlxteacha's start kept what that save held in " +
                             aside;
    said = startAs(t.b);
    EXPECT_NE(said.find(told), std::string::npos) << said;
    said = startAs(t.b);
    EXPECT_EQ(said.find("by this user was cut off"), std::string::npos) << said;
    EXPECT_EQ(GetPrivateProfileString("HAND", "Edited", "", ini), "1");
    EXPECT_NE(ReadAll(aside).find("[CUT]\r\nHeld=1\r\n"), std::string::npos);
}

}  // namespace
}  // namespace tlx

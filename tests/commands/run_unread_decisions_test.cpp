// A Run whose decisions cannot be read, or whose run history lost its decision file, runs nothing:
// it names the file as the cause, never quarters "with incomplete decisions" that the teams did
// enter, and changes no file. Each case runs as teacher B of the class, in a child process.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "commands/main_commands_fixture.h"
#include "commands/program_as_user.h"
#include "decisions/decision_form.h"
#include "filesafety/write_failure.h"
#include "gamefiles/decision_file.h"
#include "support/run_checks.h"

namespace tlx {
namespace {

namespace fs = std::filesystem;

TEST(RunUnreadDecisionsTest, NothingIsRunAndTheFileIsNamedAsTheCause) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    struct Case {
        const char* name;
        int current, high;  // the game's quarter and highest quarter run (6 is 2.2)
        std::function<void(const test::FixtureGame&)> spoil;
        std::string said;  // how the status line starts, with FILE for the decision file
        bool ran;          // whether the Run replays at all (a new game's missing file)
    } cases[] = {
        {"a folder at the decision file's name", 6, 6,
         [](const test::FixtureGame& g) {
             fs::remove(g.DecisionFile());
             fs::create_directory(g.DecisionFile());
             test::Share(g.DecisionFile(), test::SystemTeachers().a.uid, test::SystemTeachers().classGroup,
                         02775);
         },
         "Run Failed, nothing was run, as the game's decisions could not be read; the decision file FILE "
         "cannot be read (Is a directory: a folder stands where the file should be)",
         false},
        {"a colleague's 600 decision file", 14, 13,
         [](const test::FixtureGame& g) {
             test::Share(g.DecisionFile(), test::SystemTeachers().a.uid, test::SystemTeachers().a.gid, 0600);
         },
         "Run Failed, nothing was run, as the game's decisions could not be read; the decision file FILE "
         "cannot be read (Permission denied: owner " +
             t.aName + ", group " + t.aName + ", rw-------: its group may not read it)",
         false},
        {"a game run to 4.1 without its decision file", 14, 13,
         [](const test::FixtureGame& g) { fs::remove(g.DecisionFile()); },
         "Run Failed, nothing was run: the decision file FILE is missing, though the game has been run to "
         "4.1: restore it from a backup (README, \"Backing up and restoring games\")",
         false},
        // Held: a new game has no history to lose; its Run tells what is missing in its decisions.
        {"a new game without its decision file", 6, 6,
         [](const test::FixtureGame& g) { fs::remove(g.DecisionFile()); }, "Run Failed, incomplete decisions",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FixtureGame game("run_unread", {.banks = 1, .currentCycle = c.current, .highCycle = c.high});
        const fs::path folder = game.Folder();
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().filename().string().starts_with(".")) fs::remove(e.path());
        test::Share(game.SettingsFile(), t.a.uid, t.classGroup, 0664);
        if (fs::exists(game.DecisionFile())) test::Share(game.DecisionFile(), t.a.uid, t.classGroup, 0664);
        test::Share(folder, t.a.uid, t.classGroup, 02775);
        c.spoil(game);
        const std::string settingsBefore = test::ReadAll(game.SettingsFile());
        std::string said;
        ASSERT_TRUE(test::StartedAs(
            t.b, folder,
            [](test::Program& p) {
                p.commands.RunButton();
                return p.commands.View().status;
            },
            &said));
        std::string expected = c.said;
        if (const size_t at = expected.find("FILE"); at != std::string::npos)
            expected.replace(at, 4, game.DecisionFile());
        EXPECT_TRUE(said.starts_with(expected)) << said;
        if (!c.ran) {
            EXPECT_EQ(said.find("incomplete"), std::string::npos) << said;
            EXPECT_EQ(said.find("start empty"), std::string::npos) << said;
        }
        // Nothing of the game changed: no quarter saved, no decision file made over the history.
        EXPECT_EQ(test::ReadAll(game.SettingsFile()), settingsBefore);
        if (c.said.find("is missing") != std::string::npos) {
            EXPECT_FALSE(fs::exists(game.DecisionFile()));
        }
    }
}

// A game run to 4.1 whose settings put its decision file in a folder that is not there (a drive
// not connected, a name mistyped) names that folder, at the start, at the Run and in the decision
// form, rather than a history lost to restore from a backup; the Run runs nothing, and no save
// makes a folder or a file.
TEST(RunUnreadDecisionsTest, AGameWhoseDataFolderIsNotThereNamesTheFolder) {
    test::FixtureGame game("run_absent_folder", {.banks = 1, .currentCycle = 14, .highCycle = 13});
    const fs::path gone = game.Folder() / "usb" / "fall";
    WritePrivateProfileString("DATA01", "DATADIRECTORY", gone.string() + "/", game.SettingsFile());
    const std::string settingsBefore = test::ReadAll(game.SettingsFile());
    const std::string told = "folder " + gone.string() +
                             ", where the settings file puts the decision file DECIS01.TLX, is not there";
    test::Program p(game.Folder());
    p.commands.Startup();
    const std::string started = p.commands.View().status;
    EXPECT_NE(started.find(told), std::string::npos) << started;
    p.commands.RunButton();
    const std::string ran = p.commands.View().status;
    EXPECT_TRUE(ran.starts_with("Run Failed, nothing was run: the " + told)) << ran;
    // The decision form says so too, and its saves, the second one also, make nothing there.
    DecisionForm form(DecisionFormModelOf(p.gs.model), p.gs.decisions, p.gs.edit, p.gs.decisionStatus,
                      GameDecisionFileAccess(p.gs.settings, p.gs.catalogue),
                      DecisionFormNamesOf(p.gs.settings));
    form.InitDecisionForm();
    EXPECT_TRUE(form.status.starts_with("The " + told)) << form.status;
    form.BoxEdited(8, "25");
    for (int save = 1; save <= 2; ++save) {
        EXPECT_FALSE(form.SaveToDisk()) << form.status;
        EXPECT_TRUE(form.status.starts_with("Not saved: the " + told)) << form.status;
    }
    for (const std::string& said : {started, ran, form.status}) {
        EXPECT_EQ(said.find("is missing"), std::string::npos) << said;
        EXPECT_EQ(said.find("backup"), std::string::npos) << said;
    }
    EXPECT_FALSE(fs::exists(game.Folder() / "usb"));
    EXPECT_EQ(test::ReadAll(game.SettingsFile()), settingsBefore);
}

}  // namespace
}  // namespace tlx

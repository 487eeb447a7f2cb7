// Every refusal of a colleague's file or folder names its cause, its owner and a command, and the
// command works: run through a shell as the account the message names, it lets this teacher do
// what was refused. Each situation runs with the system's accounts, in child processes.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "commands/game_state.h"
#include "commands/main_commands_fixture.h"
#include "commands/options_logic.h"
#include "commands/program_as_user.h"
#include "commands/run_game.h"
#include "decisions/decision_file_access.h"
#include "decisions/decision_form.h"
#include "filesafety/write_advice.h"
#include "filesafety/write_failure.h"
#include "gamefiles/decision_file.h"
#include "messages/way_out.h"
#include "platform/program_info.h"
#include "platform/registry_store.h"
#include "printing/recording_device.h"
#include "support/child_wait.h"
#include "support/print_everything.h"
#include "support/run_checks.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

namespace fs = std::filesystem;

// How many games the program lists once started on folder, and its status line.
std::string StartupSaid(const fs::path& folder) {
    test::Program p(folder);
    p.commands.Startup();
    return "games=" + std::to_string(p.commands.View().games.size()) + "| " + p.commands.View().status;
}

// A decision read and a changed save, as the decision form does them, with whatever between does
// to the files between the two (empty where it did nothing): what went wrong, with the command
// last, or "saved".
std::string DecisionSaveSaidAround(const fs::path& folder, const std::function<std::string()>& between) {
    test::Program p(folder);
    p.commands.Startup();
    GameState& gs = p.gs;
    ReadDecisionFile(gs.settings, gs.decisions, gs.decisionStatus, 1);
    if (!gs.decisionStatus.gdecstatus.empty())
        return gs.decisionStatus.gdecstatus + SaidWayOut(gs.decisionStatus.gdecwriteadvice);
    if (between)
        if (const std::string failed = between(); !failed.empty()) return failed;
    DecisionImage base = CopyDecisionImage(gs.decisions);
    gs.decisions.gdecbuf(DecisionBlockStart(2, 3, 1)) = 5;
    if (!SaveChangedDecisionBlocks(gs.settings, gs.decisions, gs.decisionStatus, 1, base, nullptr))
        return gs.decisionStatus.gdecstatus + SaidWayOut(gs.decisionStatus.gdecwriteadvice);
    return "saved";
}
std::string DecisionSaveSaid(const fs::path& folder) {
    return DecisionSaveSaidAround(folder, {});
}

// A Run of the game the program has open (the first in the folder's settings file), whose file has
// been shut since the start: the Run's refusal with the command last, or "ran".
std::string RunSaid(const fs::path& folder) {
    test::Program p(folder);
    GameState& gs = p.gs;
    gs.settings.ginifile = (folder / "GAMEINI.TLX").string();
    gs.catalogue.ggameindex = 0;
    gs.catalogue.ggamenum(0) = 1;
    RunCommand(gs);
    return gs.model.grunfailed == 0 ? "ran" : gs.model.grunmessage;
}

// The class's data folder d of the game in folder, as B's program found it, moved away to d.away
// and B's own private folder put at its name (by B's hand here, as any teacher of the class may
// rename what the class folder holds), then a changed save as the decision form makes it: what it
// says, with the command last, or "saved". Where the folder moved away stands alone, B puts it back
// at its name first, as the message says to once what stood there is moved out of the way.
std::string SaveAcrossAReplacedDataFolder(const fs::path& folder) {
    const fs::path d = folder / "d", away = folder / "d.away", own = folder / "b_own";
    std::error_code ec;
    if (fs::exists(away) && !fs::exists(fs::symlink_status(d))) fs::rename(away, d);
    return DecisionSaveSaidAround(folder, [&]() -> std::string {
        if (!fs::exists(own)) return "";
        fs::rename(d, away, ec);
        if (!ec) fs::rename(own, d, ec);
        return ec ? "the folders could not be swapped: " + ec.message() : "";
    });
}

// A Run as the main window starts it, of the game the program opens at the start: its status line.
std::string RunLineSaid(const fs::path& folder) {
    test::Program p(folder);
    p.commands.Startup();
    p.commands.FullCycle();
    return p.commands.View().status;
}

// The commands a message gives, as a teacher copies them: from after " with: " to the end of the
// line. A message gives one, last; more than one, or words after it, fail the tests below.
std::vector<std::string> CommandsIn(const std::string& said) {
    std::vector<std::string> commands;
    for (size_t at = said.find(" with: "); at != std::string::npos; at = said.find(" with: ", at + 1)) {
        const size_t from = at + 7;
        const size_t to = said.find('\n', from);
        commands.push_back(said.substr(from, to == std::string::npos ? std::string::npos : to - from));
    }
    return commands;
}

// Removes the lock files the set-up left (root's), as a class folder has none of another account's.
void RemoveLocks(const fs::path& folder) {
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().starts_with(".")) fs::remove(e.path());
}

// A game of one bank at 2.3 in a folder of its own: where each refusal here is met.
const test::FixtureOptions kOneBankAt23{.banks = 1, .currentCycle = 7, .highCycle = 7};

// Who a game's folder or file is left to, and its mode.
struct Left {
    uid_t owner;
    gid_t group;
    mode_t mode;
};

// The game's folder, settings file and decision file left as a class leaves them, and no lock file
// of the set-up's in the folder.
void LeaveGame(const test::FixtureGame& game, const Left& folder, const Left& ini, const Left& dec) {
    RemoveLocks(game.Folder());
    test::Share(game.Folder(), folder.owner, folder.group, folder.mode);
    test::Share(game.SettingsFile(), ini.owner, ini.group, ini.mode);
    test::Share(game.DecisionFile(), dec.owner, dec.group, dec.mode);
}

// text, a cause or a command, with FOLDER filled in with folder's path.
std::string WithFolder(const std::string& text, const fs::path& folder) {
    return test::FillIn(text, {{"FOLDER", folder.string()}});
}

// The command a teacher copies from a message: everything after its last " with: ".
std::string LastCommandIn(const std::string& said) {
    const size_t at = said.rfind(" with: ");
    return at == std::string::npos ? std::string() : said.substr(at + 7);
}

// Starts, as user, in a process group of its own as a terminal's job is, flock(1) on lockFile
// running command through sh: the lock is held by flock and by everything command starts. The
// process id of flock; -1 where it could not be started.
pid_t HoldLockAs(const test::TestUser& user, const fs::path& lockFile, const std::string& command) {
    const pid_t pid = test::ForkTestChild();
    if (pid != 0) return pid;
    ::umask(002);
    if (!test::BecomeUser(user)) ::_exit(2);
    test::DieWithTest();
    ::execl("/usr/bin/flock", "flock", lockFile.c_str(), "sh", "-c", command.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(3);
}

// Whether the lock file is held, as a save would find it now; waits up to ten seconds for it to be
// taken (held) or let go (!held).
bool LockHeldSettles(const fs::path& lockFile, bool held) {
    for (int n = 0; n < 1000; ++n) {
        const int status = std::system(("flock -n " + ShellQuoted(lockFile.string()) + " true").c_str());
        const bool isHeld = !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        if (isHeld == held) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A save as the decision form makes it: a changed value, saved to disk; "saved" or the form's line.
std::string DecisionFormSaid(const test::FixtureGame& game) {
    auto gs = game.Open();
    DecisionForm form(DecisionFormModelOf(gs->model), gs->decisions, gs->edit, gs->decisionStatus,
                      GameDecisionFileAccess(gs->settings, gs->catalogue), DecisionFormNamesOf(gs->settings));
    form.InitDecisionForm();
    gs->decisions.gdecbuf(DecisionBlockStart(2, 3, 1)) = 5;
    return form.SaveToDisk() ? std::string("saved") : form.status;
}

// Set Options with the professor's name changed: "saved" or the dialog's message.
std::string OptionsSaveSaid(const test::FixtureGame& game, const std::string& professor) {
    auto gs = game.Open();
    OptionsSession s = LoadOptionsForm(gs->settings, nullptr);
    OptionsForm form = s.shown;
    form.Prof = professor;
    std::string message;
    return SaveOptions(gs->settings, gs->model, gs->print, gs->printer, gs->catalogue, s, form, &message)
               ? std::string("saved")
               : message;
}

// Where a window that writes is refused: the decision form's save, Set Options' save, or a print of
// the reports of the Run made in ran (as root, before the folder was shut); "saved" (the reports
// written) or what it says, as this user, with the program folder the class folder.
enum class Window { kDecisionForm, kOptions, kPrint };
std::string WindowSaid(Window window, const test::FixtureGame& game, test::Program& ran) {
    switch (window) {
        case Window::kDecisionForm: {
            test::Program p(game.Folder());
            return DecisionFormSaid(game);
        }
        case Window::kOptions: {
            test::Program p(game.Folder());
            return OptionsSaveSaid(game, "Dr Smith");
        }
        case Window::kPrint:
            ran.host.hasReports = true;
            ran.host.onReport = [](GameState& gs) {
                RecordingDevice device;
                RegistryStore registry;
                test::PrintEveryReport(gs, device, registry, true);
            };
            ran.commands.PrintReports();
            return ran.commands.View().status.find(" could not ") == std::string::npos &&
                           ran.commands.View().status.find(" with: ") == std::string::npos
                       ? std::string("saved")
                       : ran.commands.View().status;
    }
    return "";
}

// A file or folder whose access list keeps this teacher out though its mode would let the class
// in, a colleague's or the class folder the administrator made: every window that writes names the
// entry (or the mask that limits it), never the mode, and ends with its owner's setfacl (the
// administrator's for root's), which, run as that owner, lets the same save through; the class
// folder is never left for another.
TEST(RefusalCommandTest, AnAccessListsEntryIsToldWithTheSetfaclThatMendsIt) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    using namespace test::acl;
    const uint32_t b = t.b.uid;
    const std::string a = "its owner tlxteacha or the administrator", root = "the administrator";
    const std::vector<Window> every = {Window::kDecisionForm, Window::kOptions, Window::kPrint};
    struct Case {
        const char* name;
        bool folder;  // the folder's list, else the decision file's
        uid_t owner;  // of the folder and its files
        std::vector<std::array<uint32_t, 3>> list;
        std::string cause;
        std::string who;
        std::string command;  // with FOLDER for the folder
        std::vector<Window> windows;
    };
    const Case cases[] = {
        {"an entry on a colleague's file",
         false,
         t.a.uid,
         {{kUserObj, 6, kNone}, {kUser, 4, b}, {kGroupObj, 6, kNone}, {kMask, 6, kNone}, {kOther, 4, kNone}},
         "owner tlxteacha, group tlxclass, rw-rw-r--: its access list's entry user:tlxteachb:r-- does not "
         "let this user write it)",
         a,
         "setfacl -m u:tlxteachb:rw- FOLDER/DECIS01.TLX",
         {Window::kDecisionForm}},
        {"an entry on a colleague's folder",
         true,
         t.a.uid,
         {{kUserObj, 7, kNone}, {kUser, 5, b}, {kGroupObj, 7, kNone}, {kMask, 7, kNone}, {kOther, 5, kNone}},
         "this user may not write in the folder FOLDER (owner tlxteacha, group tlxclass, rwxrwxr-x: its "
         "access list's entry user:tlxteachb:r-x does not let this user make files in it)",
         a,
         "setfacl -m u:tlxteachb:rwx FOLDER",
         every},
        {"an entry on the class folder the administrator made",
         true,
         0,
         {{kUserObj, 7, kNone}, {kUser, 5, b}, {kGroupObj, 7, kNone}, {kMask, 7, kNone}, {kOther, 5, kNone}},
         "this user may not write in the folder FOLDER (owner root, group tlxclass, rwxrwxr-x: its "
         "access list's entry user:tlxteachb:r-x does not let this user make files in it)",
         root,
         "setfacl -m u:tlxteachb:rwx FOLDER",
         every},
        {"the mask of the class folder the administrator made",
         true,
         0,
         {{kUserObj, 7, kNone}, {kGroupObj, 7, kNone}, {kMask, 5, kNone}, {kOther, 5, kNone}},
         "this user may not write in the folder FOLDER (owner root, group tlxclass, rwxr-xr-x: its "
         "access list's mask mask::r-x does not let the entry group::rwx make files in it)",
         root,
         "setfacl -m g::rwx,m::rwx FOLDER",
         every},
    };
    const bool setfacl = std::system("command -v setfacl >/dev/null 2>&1") == 0;
    for (const Case& c : cases) {
        for (const Window window : c.windows) {
            SCOPED_TRACE(std::string(c.name) + ", window " + std::to_string(static_cast<int>(window)));
            test::FixtureGame game("refusal_access_list", kOneBankAt23);
            const fs::path folder = game.Folder();
            // The quarter a print prints is run first, while the folder lets everyone in.
            test::Program ran(folder);
            if (window == Window::kPrint) {
                ran.commands.Startup();
                ran.commands.FullCycle();
                ASSERT_TRUE(ran.commands.PrintEnabled()) << ran.commands.View().status;
            }
            LeaveGame(game, {c.owner, t.classGroup, 02775}, {c.owner, t.classGroup, 0664},
                      {c.owner, t.classGroup, 0664});
            const fs::path listed = c.folder ? folder : fs::path(game.DecisionFile());
            ASSERT_TRUE(test::SetAccessList(listed, c.list)) << "the file system keeps no access lists";
            std::string said;
            ASSERT_TRUE(test::AsUser(
                t.b, folder.parent_path(), [&] { return WindowSaid(window, game, ran); }, &said));
            EXPECT_NE(said.find(WithFolder(c.cause, folder)), std::string::npos) << said;
            EXPECT_EQ(said.find(kProgramHomeVariable), std::string::npos) << said;
            EXPECT_EQ(said.find("a folder this user may write"), std::string::npos) << said;
            const std::vector<std::string> commands = CommandsIn(said);
            ASSERT_EQ(commands.size(), 1u) << said;
            EXPECT_EQ(commands[0], WithFolder(c.command, folder)) << said;
            EXPECT_NE(said.find("; " + c.who + " can let this user write it with: " + commands[0]),
                      std::string::npos)
                << said;
            if (!setfacl) continue;  // the acl package is missing
            if (c.owner == 0) {
                ASSERT_EQ(std::system(("sh -c " + ShellQuoted(commands[0])).c_str()), 0) << commands[0];
            } else {
                ASSERT_EQ(test::ShellAs(t.a, folder.parent_path(), commands[0]), 0) << commands[0];
            }
            std::string again;
            ASSERT_TRUE(test::AsUser(
                t.b, folder.parent_path(), [&] { return WindowSaid(window, game, ran); }, &again));
            EXPECT_EQ(again, "saved");
        }
    }
}

// A read kept out by an access list though the mode would let the class read: the start, the
// decision form and a Run name the entry that keeps this teacher out (never the mode, which would
// let the teacher in), of the settings file, the decision file or the class folder, and end with its
// owner's setfacl, which, run as that owner, lets the same read through.
TEST(RefusalCommandTest, AReadKeptOutByAnAccessListNamesItsEntry) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    using namespace test::acl;
    const uint32_t b = t.b.uid;
    const std::vector<std::array<uint32_t, 3>> fileList = {
        {kUserObj, 6, kNone}, {kUser, 0, b}, {kGroupObj, 6, kNone}, {kMask, 6, kNone}, {kOther, 4, kNone}};
    const std::string fileCause =
        " cannot be read (Permission denied: owner tlxteacha, group tlxclass, rw-rw-r--: its access list's "
        "entry user:tlxteachb:--- does not let this user read it)";
    enum Listed { kSettings, kDecisions, kFolder };
    struct Case {
        const char* name;
        Listed listed;
        std::function<std::string(const fs::path&)> action;  // as teacher B
        std::string cause;                                   // with FOLDER for the folder
        std::string command;
        std::string done;  // what the action says once let through
    };
    const std::string ini = "FOLDER/GAMEINI.TLX", dec = "FOLDER/DECIS01.TLX";
    const Case cases[] = {
        {"the settings file at the start", kSettings, StartupSaid, "The settings file " + ini + fileCause,
         "setfacl -m u:tlxteachb:rw- " + ini, "games=1|"},
        {"the decision file at the start", kDecisions, StartupSaid, "the decision file " + dec + fileCause,
         "setfacl -m u:tlxteachb:rw- " + dec, "games=1|"},
        {"the decision file by the decision form", kDecisions, DecisionSaveSaid,
         "The decision file " + dec + fileCause, "setfacl -m u:tlxteachb:rw- " + dec, "saved"},
        {"the decision file by a Run", kDecisions, RunLineSaid, dec + fileCause,
         "setfacl -m u:tlxteachb:rw- " + dec, "Finished Running Cycle 2.3"},
        {"the class folder at the start", kFolder, StartupSaid,
         "The settings file " + ini +
             " cannot be read (Permission denied: this user may not enter the folder FOLDER: owner "
             "tlxteacha, "
             "group tlxclass, rwxrwxr-x: its access list's entry user:tlxteachb:--- does not let this user "
             "enter it)",
         "setfacl -m u:tlxteachb:rwx FOLDER", "games=1|"},
    };
    const bool setfacl = std::system("command -v setfacl >/dev/null 2>&1") == 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FixtureGame game("refusal_read_access_list", kOneBankAt23);
        const fs::path folder = game.Folder();
        LeaveGame(game, {t.a.uid, t.classGroup, 02775}, {t.a.uid, t.classGroup, 0664},
                  {t.a.uid, t.classGroup, 0664});
        const fs::path listed = c.listed == kFolder     ? folder
                                : c.listed == kSettings ? fs::path(game.SettingsFile())
                                                        : fs::path(game.DecisionFile());
        ASSERT_TRUE(test::SetAccessList(
            listed, c.listed == kFolder ? std::vector<std::array<uint32_t, 3>>{{kUserObj, 7, kNone},
                                                                               {kUser, 0, b},
                                                                               {kGroupObj, 7, kNone},
                                                                               {kMask, 7, kNone},
                                                                               {kOther, 5, kNone}}
                                        : fileList))
            << "the file system keeps no access lists";
        std::string said;
        ASSERT_TRUE(test::AsUser(
            t.b, folder.parent_path(), [&] { return c.action(folder); }, &said));
        EXPECT_NE(said.find(WithFolder(c.cause, folder)), std::string::npos) << said;
        const std::vector<std::string> commands = CommandsIn(said);
        ASSERT_EQ(commands.size(), 1u) << said;
        EXPECT_EQ(commands[0], WithFolder(c.command, folder)) << said;
        EXPECT_TRUE(said.ends_with(commands[0])) << said;
        EXPECT_NE(
            said.find(
                "; its owner tlxteacha or the administrator can let this user read and write it with: "),
            std::string::npos)
            << said;
        if (!setfacl) continue;  // the acl package is missing
        ASSERT_EQ(test::ShellAs(t.a, folder.parent_path(), commands[0]), 0) << commands[0];
        std::string again;
        ASSERT_TRUE(test::AsUser(
            t.b, folder.parent_path(), [&] { return c.action(folder); }, &again));
        EXPECT_NE(again.find(c.done), std::string::npos) << again;
        EXPECT_EQ(again.find("Permission denied"), std::string::npos) << again;
    }
}

// A lock held by a command a colleague typed into a terminal, with children of its own: the options
// save, the decision form and a Run each name every holder and end with the one kill, with nothing
// after it; pasted as the colleague, it ends them all, and the same save goes through.
TEST(RefusalCommandTest, AHeldLocksKillRunAsItsAccountLetsEverySaveThrough) {
    if (::access("/usr/bin/flock", X_OK) != 0) GTEST_SKIP() << "flock(1) is not installed";
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    test::FixtureGame game("held_lock_command", kOneBankAt23);
    const fs::path folder = game.Folder();
    test::ChildrenGuard children;  // every process the test starts ends with it, failed or not
    struct Route {
        const char* name;
        std::string file;  // the game file whose lock is held
        std::function<std::string()> said;
        std::string done;  // what the route says once it goes through
    };
    const Route routes[] = {
        {"Set Options", game.SettingsFile(), [&] { return OptionsSaveSaid(game, "Dr Smith"); }, "saved"},
        {"the decision form", game.DecisionFile(), [&] { return DecisionFormSaid(game); }, "saved"},
        {"a Run", game.SettingsFile(),
         [&] {
             test::Program p(folder);
             p.commands.Startup();
             p.commands.FullCycle();
             return p.commands.View().status;
         },
         "Finished Running Cycle"},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        LeaveGame(game, {t.a.uid, t.classGroup, 02775}, {t.a.uid, t.classGroup, 0664},
                  {t.a.uid, t.classGroup, 0664});
        test::LetEveryonePassTo(folder);
        const fs::path lockFile = folder / ("." + fs::path(route.file).filename().string() + ".lock");
        const pid_t holder = HoldLockAs(t.a, lockFile, "sleep 600 & sleep 600");
        ASSERT_GT(holder, 0);
        ASSERT_TRUE(LockHeldSettles(lockFile, true));
        std::string said;
        ASSERT_TRUE(test::AsUser(t.b, folder.parent_path(), route.said, &said));
        EXPECT_NE(said.find("process " + std::to_string(holder) + " ('flock')"), std::string::npos) << said;
        const std::string command = LastCommandIn(said);
        EXPECT_TRUE(command.starts_with("kill " + std::to_string(holder) + " ")) << said;
        EXPECT_EQ(command.find_first_not_of("kill 0123456789"), std::string::npos) << said;
        EXPECT_NE(said.find("; tlxteacha or the administrator can end them all with: " + command),
                  std::string::npos)
            << said;
        ASSERT_EQ(test::ShellAs(t.a, folder.parent_path(), command), 0) << command;
        int status = 0;
        EXPECT_TRUE(test::WaitForChild(holder, &status));
        EXPECT_TRUE(LockHeldSettles(lockFile, false)) << "the kill left a holder: " << said;
        std::string again;
        ASSERT_TRUE(test::AsUser(t.b, folder.parent_path(), route.said, &again));
        EXPECT_NE(again.find(route.done), std::string::npos) << again;
        EXPECT_EQ(again.find(" with: "), std::string::npos) << again;
        ::kill(-holder, SIGKILL);
    }
}

// Holders that outlive kill: one that ignores its signal is told kill -KILL at once; one that
// catches it and goes on is told kill, and at the next save, with the pids left, kill -KILL; a job
// stopped in its terminal (as Ctrl+Z stops it), which no other signal acts on, is told stopped, with
// kill -KILL at once. Each command run as the colleague it names lets the save through in the end.
TEST(RefusalCommandTest, HoldersThatOutliveKillAreToldKillDashKill) {
    if (::access("/usr/bin/flock", X_OK) != 0) GTEST_SKIP() << "flock(1) is not installed";
    if (std::system("command -v python3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is missing";
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    test::FixtureGame game("held_lock_outlived", kOneBankAt23);
    const fs::path folder = game.Folder();
    test::ChildrenGuard children;  // every process the test starts ends with it, failed or not
    const fs::path lockFile = folder / ".GAMEINI.TLX.lock";
    struct Holder {
        const char* name;
        std::string command;
        std::vector<std::string> kills;  // the command of each message, "kill" or "kill -KILL"
        bool stopped = false;            // the job is stopped once it holds the lock
    };
    const Holder holders[] = {
        {"a shell that ignores the signal, with its children",
         "trap '' TERM; sleep 600 & sleep 600",
         {"kill -KILL"}},
        {"a program that catches the signal and goes on",
         "exec python3 -c 'import signal, time; signal.signal(signal.SIGTERM, lambda *a: None); "
         "time.sleep(600)'",
         {"kill", "kill -KILL"}},
        {"a job stopped in its terminal", "sleep 600 & sleep 600", {"kill -KILL"}, true},
    };
    for (const Holder& h : holders) {
        SCOPED_TRACE(h.name);
        RemoveLocks(folder);
        test::Share(folder, t.a.uid, t.classGroup, 02775);
        test::Share(game.SettingsFile(), t.a.uid, t.classGroup, 0664);
        test::LetEveryonePassTo(folder);
        const pid_t holder = HoldLockAs(t.a, lockFile, h.command);
        ASSERT_GT(holder, 0);
        ASSERT_TRUE(LockHeldSettles(lockFile, true));
        if (h.stopped) {
            // The whole job, flock and what it started, as a terminal stops it.
            ASSERT_EQ(::kill(-holder, SIGSTOP), 0);
            bool stopped = false;
            for (int n = 0; n < 500 && !stopped; ++n) {
                const std::string stat = test::ReadAll("/proc/" + std::to_string(holder) + "/stat");
                const size_t close = stat.rfind(')');
                stopped = close != std::string::npos && stat.compare(close, 3, ") T") == 0;
                if (!stopped) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            ASSERT_TRUE(stopped) << "flock did not stop";
        }
        // The program is this process, as one copy of it saves again and again.
        for (const std::string& kill : h.kills) {
            const std::string said = OptionsSaveSaid(game, "Dr " + kill);
            if (h.stopped) {
                EXPECT_NE(said.find(", stopped)"), std::string::npos) << said;
            }
            const std::string command = LastCommandIn(said);
            EXPECT_TRUE(command.starts_with(kill + " ")) << said;
            EXPECT_EQ(command.find_first_not_of("kil -KIL0123456789"), std::string::npos) << said;
            ASSERT_EQ(test::ShellAs(t.a, folder.parent_path(), command), 0) << command;
        }
        int status = 0;
        EXPECT_TRUE(test::WaitForChild(holder, &status));
        EXPECT_TRUE(LockHeldSettles(lockFile, false)) << "a holder is left";
        EXPECT_EQ(OptionsSaveSaid(game, "Dr Jones"), "saved");
        ::kill(-holder, SIGKILL);
    }
}

TEST(RefusalCommandTest, EachCommandRunAsItsAccountLetsTheRefusedActionThrough) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    const test::TestUser& a = t.a;
    const test::TestUser& b = t.b;
    struct Situation {
        const char* name;
        // Owner, group and mode of the folder, the settings file and the decision file.
        test::TestUser owner;
        gid_t folderGroup;
        mode_t folderMode;
        gid_t iniGroup;
        mode_t iniMode;
        gid_t decGroup;
        mode_t decMode;
        std::function<std::string(const fs::path&)> action;  // as teacher B
        std::string cause;                                   // with FOLDER for the folder
        std::string command;  // the whole command, with FOLDER for the folder, quoted
        std::string done;     // what the action says once let through
        // The folder's owner where it is not the files' (root's, the administrator's), and whether
        // the command is the administrator's to run (several people's steps in one line).
        std::optional<uid_t> folderOwner = std::nullopt;
        bool byAdministrator = false;
        // What the row puts in the folder beyond the modes, as root, and whether the folder is the
        // class's once the command has run (its group may write it, and keeps its new files).
        std::function<void(const test::FixtureGame&)> prepare = nullptr;
        bool classFolderAfter = true;
        // Who the message says runs the command, where it is this teacher, not the owner.
        bool byThisTeacher = false;
    };
    // The game's decisions in the class's data folder d, which the settings file names, and B's own
    // private folder beside it.
    const auto dataFolderAndOwn = [&](const test::FixtureGame& game) {
        const fs::path d = game.Folder() / "d", own = game.Folder() / "b_own";
        fs::create_directory(d);
        fs::rename(game.DecisionFile(), d / "DECIS01.TLX");
        test::Share(d / "DECIS01.TLX", a.uid, t.classGroup, 0664);
        test::Share(d, a.uid, t.classGroup, 02775);
        game.SetSetting("DATADIRECTORY", d.string());
        RemoveLocks(game.Folder());
        test::Share(game.SettingsFile(), a.uid, t.classGroup, 0664);
        fs::create_directory(own);
        std::ofstream(own / "NOTES.TXT") << "B's own notes";
        test::Share(own / "NOTES.TXT", b.uid, b.gid, 0600);
        test::Share(own, b.uid, b.gid, 0700);
    };
    const std::string ini = "FOLDER/GAMEINI.TLX", dec = "FOLDER/DECIS01.TLX";
    const Situation situations[] = {
        {"a colleague's 700 folder, its files 600", a, a.gid, 0700, a.gid, 0600, a.gid, 0600, StartupSaid,
         "The settings file " + ini +
             " cannot be read (Permission denied: this user may not enter the folder FOLDER: owner "
             "tlxteacha, "
             "group tlxteacha, rwx------: its group may not enter it); no game is opened; its owner "
             "tlxteacha "
             "or the administrator can let this user read and write it with: ",
         "chgrp -R tlxclass FOLDER && chmod -R g+rwX FOLDER && chmod g+s FOLDER", "games=1|"},
        {"a colleague's 600 settings and decision files", a, t.classGroup, 02775, a.gid, 0600, a.gid, 0600,
         StartupSaid,
         "The settings file " + ini +
             " cannot be read (Permission denied: owner tlxteacha, group tlxteacha, rw-------: its group may "
             "not read it); no game is opened; their owner tlxteacha or the administrator can let this user "
             "read and write them with: ",
         "chgrp tlxclass " + ini + " " + dec + " && chmod g+rw " + ini + " " + dec, "games=1|"},
        {"a colleague's 600 decision file beside a 644 settings file", a, t.classGroup, 02775, t.classGroup,
         0644, a.gid, 0600, DecisionSaveSaid,
         "The decision file " + dec +
             " cannot be read (Permission denied: owner tlxteacha, group tlxteacha, rw-------: its group may "
             "not read it); its decisions are not shown, and nothing is saved over it until it can be read; "
             "their owner tlxteacha or the administrator can let this user read and write them with: ",
         "chgrp tlxclass " + dec + " && chmod g+rw " + dec + " " + ini, "saved"},
        {"a colleague's 600 settings file met by a Run", a, t.classGroup, 02775, a.gid, 0600, t.classGroup,
         0664, RunSaid,
         "Run Failed, the settings file " + ini +
             " cannot be read (Permission denied: owner tlxteacha, group tlxteacha, rw-------: its group may "
             "not read it); its owner tlxteacha or the administrator can let this user read and write it "
             "with: ",
         "chgrp tlxclass " + ini + " && chmod g+rw " + ini, "ran"},
        {"a colleague's 755 folder", a, a.gid, 0755, t.classGroup, 0664, t.classGroup, 0664, DecisionSaveSaid,
         "DECIS01.TLX could not be saved in FOLDER (Permission denied",
         "chgrp tlxclass FOLDER && chmod g+rwxs FOLDER", "saved"},
        // The files' owner changes their group, the folder's owner its set-group-ID bit: one line
        // for the administrator, who may do both.
        {"a colleague's files of their own group in the administrator's folder without set-group-ID", a,
         t.classGroup, 0775, a.gid, 0664, a.gid, 0664, DecisionSaveSaid,
         "DECIS01.TLX could not be saved in FOLDER (Permission denied",
         "chgrp tlxclass " + dec + " " + ini + " && chmod g+s FOLDER", "saved", uid_t{0}, true},
        // The teacher's own program folder, made read-only by its owner: the owner's bit given back.
        {"this teacher's own program folder made read-only", b, b.gid, 0555, b.gid, 0644, b.gid, 0644,
         DecisionSaveSaid,
         "this user may not write in the folder FOLDER: its owner, this user, may not write it",
         "chmod u+w FOLDER", "saved", std::nullopt, false, nullptr, false, true},
        // The teacher's own decision file made read-only (a finished game frozen, say): its owner, this
        // teacher, decides, and the owner's bit given back lets the save through.
        {"this teacher's own decision file made read-only", b, b.gid, 0755, b.gid, 0644, b.gid, 0444,
         DecisionSaveSaid,
         "the file is read-only for this user (owner tlxteachb, group tlxteachb, r--r--r--: its owner, this "
         "user, may not write it): its permissions must let this user write it",
         "chmod u+w " + dec, "saved", std::nullopt, false, nullptr, false, true},
        // The class's data folder, found usable, moved away and another folder put at its name: told as
        // replaced, and the folder put there (B's own) moved out of the way, never the line taken out.
        {"a data folder replaced at its name since the program found it", a, t.classGroup, 02775,
         t.classGroup, 0664, t.classGroup, 0664, SaveAcrossAReplacedDataFolder,
         "game 01's data folder 'FOLDER/d' is not the folder the program found there: that folder was moved "
         "away and a folder of tlxteachb, 'FOLDER/d' was put in its place",
         "mv -n FOLDER/d FOLDER/d.moved", "saved", std::nullopt, false, dataFolderAndOwn, true, true},
    };
    for (const Situation& s : situations) {
        SCOPED_TRACE(s.name);
        test::FixtureGame game("refusal_command", kOneBankAt23);
        const fs::path folder = game.Folder();
        LeaveGame(game, {s.folderOwner.value_or(s.owner.uid), s.folderGroup, s.folderMode},
                  {s.owner.uid, s.iniGroup, s.iniMode}, {s.owner.uid, s.decGroup, s.decMode});
        if (s.prepare) s.prepare(game);
        std::string said;
        ASSERT_TRUE(test::AsUser(
            b, folder.parent_path(), [&] { return s.action(folder); }, &said));
        const std::string command = WithFolder(s.command, folder);
        EXPECT_NE(said.find(WithFolder(s.cause, folder)), std::string::npos) << said;
        const std::vector<std::string> commands = CommandsIn(said);
        ASSERT_EQ(commands.size(), 1u) << said;
        EXPECT_EQ(commands[0], command) << said;
        EXPECT_TRUE(said.ends_with(command)) << said;
        // The colleague runs it as told, and the teacher tries again.
        const test::TestUser administrator{0, 0, {}};
        ASSERT_EQ(test::ShellAs(s.byAdministrator ? administrator
                                : s.byThisTeacher ? b
                                                  : s.owner,
                                folder.parent_path(), commands[0]),
                  0)
            << commands[0];
        std::string again;
        ASSERT_TRUE(test::AsUser(
            b, folder.parent_path(), [&] { return s.action(folder); }, &again));
        EXPECT_NE(again.find(s.done), std::string::npos) << again;
        EXPECT_EQ(again.find("Permission denied"), std::string::npos) << again;
        EXPECT_EQ(again.find(" with: "), std::string::npos) << again;
        // The folder lets the class in and keeps its new files in the class's group.
        if (!s.classFolderAfter) continue;
        struct stat st {};
        ASSERT_EQ(::stat(folder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 02070, 02070u) << std::oct << st.st_mode;
    }
}

// A teacher new to the class in the class folder the administrator made: the administrator's
// command puts them in the class's group, and once they log in again (a child in that group) the
// start that was refused makes the class's first game.
TEST(RefusalCommandTest, TheAdministratorsCommandLetsANewcomerIn) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    const auto folder = test::ScratchDir("refusal_newcomer");
    test::Share(folder, 0, t.classGroup, 02775);
    const test::TestUser newcomer{test::kNobody, test::kNobody, {}};
    std::string said;
    ASSERT_TRUE(test::AsUser(
        newcomer, folder, [&] { return StartupSaid(folder); }, &said));
    const std::vector<std::string> commands = CommandsIn(said);
    ASSERT_EQ(commands.size(), 1u) << said;
    EXPECT_EQ(commands[0], "usermod -a -G tlxclass nobody") << said;
    // The machine's accounts are not changed by a test: the group usermod gives is given here.
    const test::TestUser loggedInAgain{test::kNobody, test::kNobody, {t.classGroup}};
    ASSERT_TRUE(test::AsUser(
        loggedInAgain, folder, [&] { return StartupSaid(folder); }, &said));
    EXPECT_NE(said.find("games=1|"), std::string::npos) << said;
    EXPECT_EQ(said.find("Permission denied"), std::string::npos) << said;
}

// The administrator's command itself, run as told: an account the test makes new (useradd) is
// refused by the class folder, the printed usermod runs through the shell as root, and the
// account's next login (a fresh child with the groups the system's files give it, initgroups)
// makes the class's first game. All of it runs in a child with a view of its own, where /etc is a
// copy, so the machine's accounts stay as they were; where no such view can be had, the account is
// made on the machine and deleted again.
TEST(RefusalCommandTest, TheAdministratorsUsermodRunAsToldLetsANewAccountIn) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may make an account and run usermod";
    if (std::system("{ command -v useradd && command -v usermod && command -v userdel; } >/dev/null 2>&1") !=
        0)
        GTEST_SKIP() << "useradd, usermod or userdel is missing: the administrator's command cannot be run";
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    const fs::path folder = test::ScratchDir("refusal_usermod");
    test::Share(folder, 0, t.classGroup, 02775);
    test::LetEveryonePassTo(folder);
    const std::string name = "tlxnewcomer";

    // A login of the account in a child of its own; what its start said.
    auto loggedIn = [&](std::string* said) {
        return test::RunInChild(
            [&] {
                const passwd* pw = ::getpwnam(name.c_str());
                return pw && ::initgroups(name.c_str(), pw->pw_gid) == 0 && ::setgid(pw->pw_gid) == 0 &&
                       ::setuid(pw->pw_uid) == 0;
            },
            [&] { return ::access(folder.c_str(), X_OK) == 0 ? test::kChildSaid : test::kChildCannotReach; },
            [&] { return StartupSaid(folder); }, said);
    };
    // What each step said, one to a line of its own, for the test to check here.
    const char kNext = '\x1e';
    std::string steps;
    const int code = test::RunInChild(
        [&] {
            // /etc as a copy in a view of this child's own; without one, the machine's.
            std::string why;
            return test::accounts::OwnEtc([](const std::string&, std::string*) { return true; }, &why) !=
                   test::accounts::View::kNotCopied;
        },
        [] { return test::kChildSaid; },
        [&] {
            if (std::system(("userdel " + name + " >/dev/null 2>&1").c_str()) == 0) {
                // one that a killed run left
            }
            if (std::system(("useradd -M -U -s /usr/sbin/nologin " + name).c_str()) != 0)
                return std::string("useradd failed");
            std::string said, again;
            const int first = loggedIn(&said);
            const std::vector<std::string> commands = CommandsIn(said);
            const std::string command = commands.size() == 1 ? commands[0] : std::string();
            // As the administrator runs it: through the shell, as root.
            const int status = command.empty() ? -1 : std::system(("sh -c " + ShellQuoted(command)).c_str());
            const int second = loggedIn(&again);
            if (std::system(("userdel " + name).c_str()) != 0) return std::string("userdel failed");
            return std::to_string(first) + kNext + said + kNext + command + kNext + std::to_string(status) +
                   kNext + std::to_string(second) + kNext + again;
        },
        &steps);
    ASSERT_EQ(code, test::kChildSaid) << steps;
    std::vector<std::string> said;
    for (size_t from = 0;;) {
        const size_t to = steps.find(kNext, from);
        said.push_back(steps.substr(from, to == std::string::npos ? std::string::npos : to - from));
        if (to == std::string::npos) break;
        from = to + 1;
    }
    ASSERT_EQ(said.size(), 6u) << steps;
    ASSERT_EQ(said[0], "0") << "the account's first login: " << said[1];
    EXPECT_NE(said[1].find("Permission denied"), std::string::npos) << said[1];
    EXPECT_EQ(said[2], "usermod -a -G tlxclass " + name) << said[1];
    EXPECT_EQ(said[3], "0") << said[2];
    ASSERT_EQ(said[4], "0") << "the account's next login: " << said[5];
    EXPECT_NE(said[5].find("games=1|"), std::string::npos) << said[5];
    EXPECT_EQ(said[5].find("Permission denied"), std::string::npos) << said[5];
    EXPECT_EQ(::getpwnam(name.c_str()), nullptr) << "the account was left on the machine";
}

}  // namespace
}  // namespace tlx

namespace tlx {
namespace {

// A game run to 4.1 whose decision file was moved away: start-up and choosing the game say so with
// the way to restore it; the decision form shows none of it as the game's, and its first save makes
// no new file over the history it never read, but says what the next one would do.
TEST(MissingHistoryTest, ARunGameWithoutItsDecisionFileIsToldAndNotSavedOverUnasked) {
    test::FixtureGame game("missing_history", {.banks = 1, .currentCycle = 14, .highCycle = 13});
    const fs::path folder = game.Folder();
    const fs::path kept = folder.parent_path() / "DECIS01.kept";
    fs::rename(game.DecisionFile(), kept);
    const std::string told =
        "he decision file " + game.DecisionFile() + " is missing, though the game has been run to 4.1";
    const std::string restore = "restore it from a backup (README, \"Backing up and restoring games\")";
    test::Program p(folder);
    p.commands.Startup();
    EXPECT_NE(p.commands.View().status.find(told), std::string::npos) << p.commands.View().status;
    EXPECT_NE(p.commands.View().status.find(restore), std::string::npos) << p.commands.View().status;
    p.commands.ChooseGame(0);
    EXPECT_NE(p.commands.View().status.find(told), std::string::npos) << p.commands.View().status;

    GameState& gs = p.gs;
    const std::unique_ptr<DecisionForm> opened = DecisionFormOf(gs);
    DecisionForm& form = *opened;
    form.InitDecisionForm();
    EXPECT_NE(form.status.find(told), std::string::npos) << form.status;
    EXPECT_EQ(form.status.find("start empty"), std::string::npos) << form.status;
    EXPECT_FALSE(form.SaveToDisk());
    EXPECT_TRUE(form.status.starts_with("Not saved: t" + told)) << form.status;
    EXPECT_FALSE(fs::exists(game.DecisionFile()));
    // Told, the teacher may still make the new file.
    EXPECT_TRUE(form.SaveToDisk()) << form.status;
    EXPECT_TRUE(fs::exists(game.DecisionFile()));

    // Restored from the backup, the game says nothing of it any more.
    fs::rename(kept, game.DecisionFile());
    test::Program again(folder);
    again.commands.Startup();
    EXPECT_EQ(again.commands.View().status.find("is missing"), std::string::npos)
        << again.commands.View().status;
}

// A game made new, or at its first decided quarter, has nothing run that a missing file lost.
TEST(MissingHistoryTest, ANewGameWithoutItsDecisionFileIsNotToldAsRun) {
    test::FixtureGame game("missing_new", {.banks = 1, .currentCycle = 6, .highCycle = 6});
    fs::remove(game.DecisionFile());
    test::Program p(game.Folder());
    p.commands.Startup();
    EXPECT_EQ(p.commands.View().status.find("is missing"), std::string::npos) << p.commands.View().status;
}

}  // namespace
}  // namespace tlx

namespace tlx {
namespace {

// A start refused by a settings file that cannot be read opens no game; once its owner lets it be
// read, the window activated again (a refresh of the game list) drops the refusal and opens the
// game the start would have opened, its quarter in the period box and its commands on.
TEST(RefusalCommandTest, ARefusalLeavesWithItsCauseAndTheGameOpens) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    test::FixtureGame game("refusal_gone", kOneBankAt23);
    const fs::path folder = game.Folder();
    LeaveGame(game, {t.b.uid, t.classGroup, 02775}, {t.b.uid, t.classGroup, 0200},
              {t.b.uid, t.classGroup, 0664});
    std::string said;
    ASSERT_TRUE(test::StartedAs(
        t.b, folder,
        [&](test::Program& p) {
            std::string seen = "before: " + std::to_string(p.commands.View().games.size()) + " games, " +
                               p.commands.View().status + "\n";
            // The owner (this teacher) lets the file be read again, and comes back to the window.
            if (::chmod(game.SettingsFile().c_str(), 0664) != 0) return std::string("chmod failed");
            p.commands.RefreshGames();
            const MainView& v = p.commands.View();
            return seen + "after: " + std::to_string(v.games.size()) + " games, selected " +
                   std::to_string(v.selected) + ", period " + v.period + ", enabled " +
                   (p.commands.GameCommandsEnabled() ? "yes" : "no") + ", " + v.status;
        },
        &said));
    const size_t after = said.find("\nafter: ");
    ASSERT_NE(after, std::string::npos) << said;
    EXPECT_NE(said.find("cannot be read"), std::string::npos) << said;
    EXPECT_LT(said.find("no game is opened"), after) << said;
    const std::string now = said.substr(after);
    EXPECT_TRUE(now.starts_with("\nafter: 1 games, selected 0, period 2.3, enabled yes, ")) << said;
    EXPECT_EQ(now.find("cannot be read"), std::string::npos) << said;
    EXPECT_EQ(now.find("no game is opened"), std::string::npos) << said;
}

// A decision file this teacher may not read is told at the start; once its owner lets it be read,
// the window activated again drops the note, and the form and a Run read the file.
TEST(RefusalCommandTest, AnUnreadableDecisionFilesNoteLeavesWithItsCause) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    test::FixtureGame game("unread_gone", {.banks = 1, .currentCycle = 7, .highCycle = 7});
    const fs::path folder = game.Folder();
    RemoveLocks(folder);
    test::Share(folder, t.b.uid, t.classGroup, 02775);
    test::Share(game.SettingsFile(), t.b.uid, t.classGroup, 0664);
    test::Share(game.DecisionFile(), t.b.uid, t.classGroup, 0200);
    std::string said;
    ASSERT_TRUE(test::StartedAs(
        t.b, folder,
        [&](test::Program& p) {
            std::string seen = "before: " + p.commands.View().status + "\n";
            if (::chmod(game.DecisionFile().c_str(), 0664) != 0) return std::string("chmod failed");
            p.commands.RefreshGames();
            return seen + "after: " + p.commands.View().status;
        },
        &said));
    const size_t after = said.find("\nafter: ");
    ASSERT_NE(after, std::string::npos) << said;
    EXPECT_LT(said.find("its decisions are not shown or run"), after) << said;
    EXPECT_EQ(said.find("its decisions are not shown or run", after), std::string::npos) << said;
}

}  // namespace
}  // namespace tlx

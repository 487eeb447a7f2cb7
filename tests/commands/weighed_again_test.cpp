// A window's line gives a command only while its cause stands: each cause provoked, the line gives its
// command; the cause mended (the command run as its account, the holders killed), the window
// activated again: the command is gone, and the words of what was found stay.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "commands/game_state.h"
#include "commands/main_commands_fixture.h"
#include "decisions/decision_file_access.h"
#include "decisions/decision_form.h"
#include "filesafety/write_failure.h"
#include "gamefiles/decision_file.h"
#include "messages/way_out.h"
#include "support/child_wait.h"
#include "support/run_checks.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

namespace fs = std::filesystem;

bool Holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The command a teacher copies from a line: everything after its last " with: ".
std::string CommandIn(const std::string& said) {
    const size_t at = said.rfind(" with: ");
    return at == std::string::npos ? std::string() : said.substr(at + 7);
}

// Hands what a window said over to the hand that mends its cause, and waits until it has: false
// where it could not.
using AwaitMend = std::function<bool(const std::string& said)>;

// Runs attempt as user in a child process; where it calls its AwaitMend, mend runs, as root in a
// helper process of its own, with what the window said then, while attempt waits; attempt then goes
// on (the window activated again, say). What attempt returns comes back in *said.
::testing::AssertionResult MendedWhileShown(const test::TestUser& user, const fs::path& dir,
                                            const std::function<std::string(const AwaitMend&)>& attempt,
                                            const std::function<bool(const std::string&)>& mend,
                                            std::string* said) {
    int shown[2], mended[2];
    if (::pipe(shown) != 0) return ::testing::AssertionFailure() << "no pipe";
    if (::pipe(mended) != 0) return ::testing::AssertionFailure() << "no pipe";
    const pid_t mender = test::ForkTestChild();
    if (mender == 0) {
        ::close(shown[1]);
        ::close(mended[0]);
        std::string text;
        char c = 0;
        while (::read(shown[0], &c, 1) == 1 && c != '\0') text += c;
        // A window that said nothing (its child ended first) has nothing mended.
        if (c != '\0' || !mend(text)) ::_exit(1);
        (void)!::write(mended[1], "m", 1);
        ::_exit(0);
    }
    ::close(shown[0]);
    ::close(mended[1]);
    const AwaitMend await = [&](const std::string& text) {
        if (::write(shown[1], text.c_str(), text.size() + 1) != static_cast<ssize_t>(text.size() + 1))
            return false;
        char c = 0;
        return ::read(mended[0], &c, 1) == 1;
    };
    const ::testing::AssertionResult ran = test::AsUser(
        user, dir, [&] { return attempt(await); }, said);
    ::close(shown[1]);
    ::close(mended[0]);
    int status = 0;
    if (!test::WaitForChild(mender, &status)) return ::testing::AssertionFailure() << "the mend hung";
    if (!ran) return ran;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return ::testing::AssertionFailure() << "the cause was not mended: " << *said;
    return ::testing::AssertionSuccess();
}

// The decision form of the game in folder, opened as its window opens it.
struct OpenForm {
    std::unique_ptr<GameState> gs;
    std::unique_ptr<DecisionForm> form;
    explicit OpenForm(const test::FixtureGame& game) : gs(game.Open()) {
        form = std::make_unique<DecisionForm>(
            DecisionFormModelOf(gs->model), gs->decisions, gs->edit, gs->decisionStatus,
            GameDecisionFileAccess(gs->settings, gs->catalogue), DecisionFormNamesOf(gs->settings));
        form->InitDecisionForm();
    }
};

// What the form's line said at each step, as one text for the parent to read: the line, its command
// alone, then the same after the window was activated again.
constexpr const char* kThen = "\n--activated--\n";

// A colleague's decision file, refused to this teacher on the decision form: the form's line ends with
// the owner's command; the owner runs it while the form stays open; the window activated again, the
// line keeps its words and gives no command. A file that could not be read says that Revert to Saved
// reads it now, and it does.
TEST(WeighedAgainTest, TheDecisionFormsLineGivesNoCommandOfAMendedRefusal) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    struct Case {
        const char* name;
        mode_t mode;        // of the decision file, A's
        bool ownGroup;      // in A's own group, not the class's
        bool save;          // a changed value saved, where the read was let through
        std::string cause;  // what the line says, which stays
    };
    const Case cases[] = {
        {"a file its owner keeps from the class", 0640, true, false, " cannot be read (Permission denied"},
        {"a file the class may read but not write", 0644, false, true, "its group may not write it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FixtureGame game("weighed_form", {.banks = 1, .currentCycle = 7, .highCycle = 7});
        const fs::path folder = game.Folder();
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().filename().string().starts_with(".")) fs::remove(e.path());
        test::Share(folder, t.a.uid, t.classGroup, 02775);
        test::Share(game.SettingsFile(), t.a.uid, t.classGroup, 0664);
        test::Share(game.DecisionFile(), t.a.uid, c.ownGroup ? t.a.gid : t.classGroup, c.mode);
        std::string said;
        ASSERT_TRUE(MendedWhileShown(
            t.b, folder.parent_path(),
            [&](const AwaitMend& await) {
                test::Program p(folder);
                OpenForm open(game);
                DecisionForm& form = *open.form;
                if (c.save) {
                    open.gs->decisions.gdecbuf(DecisionBlockStart(2, 3, 1)) = 5;
                    if (form.SaveToDisk()) return std::string("saved at once");
                }
                const std::string before = form.status + "\n" + form.statusCommand;
                if (!await(form.statusCommand)) return before + kThen + "not mended";
                form.WeighStatusAgain();
                std::string after = form.status + "\n" + form.statusCommand + "\n";
                if (c.save) {
                    after += form.SaveToDisk() ? "saved" : form.status;
                } else {
                    form.RevertToSaved();
                    after += form.status.empty() ? "read" : form.status;
                }
                return before + kThen + after;
            },
            [&](const std::string& command) {
                return !command.empty() && test::ShellAs(t.a, folder.parent_path(), command) == 0;
            },
            &said));
        const size_t then = said.find(kThen);
        ASSERT_NE(then, std::string::npos) << said;
        const std::string before = said.substr(0, then),
                          after = said.substr(then + std::string(kThen).size());
        const std::string command = before.substr(before.rfind('\n') + 1);
        ASSERT_FALSE(command.empty()) << before;
        EXPECT_TRUE(Holds(before, c.cause)) << before;
        EXPECT_EQ(CommandIn(before.substr(0, before.rfind('\n'))), command) << before;

        const std::string line = after.substr(0, after.find('\n'));
        EXPECT_TRUE(Holds(line, c.cause)) << "the words stay: " << after;
        EXPECT_FALSE(Holds(line, command)) << after;
        EXPECT_FALSE(Holds(line, " with: ")) << after;
        EXPECT_TRUE(Holds(after, "\n\n")) << "no command is marked: " << after;
        EXPECT_EQ(Holds(line, "; it can be read now: Revert to Saved reads it"), !c.save) << after;
        EXPECT_TRUE(after.ends_with(c.save ? "saved" : "read")) << after;
    }
}

// Starts flock(1) on lockFile running sleep, in a process group of its own as a terminal's job is: the
// lock is held by flock and by sleep. flock's process id, and sleep's once it runs.
struct HeldByAJob {
    pid_t flock = -1, sleep = 0;
    explicit HeldByAJob(const fs::path& lockFile) {
        flock = test::ForkTestChild();
        if (flock == 0) {
            ::execl("/usr/bin/flock", "flock", lockFile.c_str(), "sleep", "120", static_cast<char*>(nullptr));
            ::_exit(3);
        }
        for (int n = 0; n < 500 && sleep == 0; ++n) {
            for (const auto& e : fs::directory_iterator("/proc")) {
                const std::string pid = e.path().filename().string();
                if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
                const std::string stat = test::ReadAll(e.path() / "stat");
                const size_t close = stat.rfind(')');
                int up = 0;
                if (close != std::string::npos &&
                    std::sscanf(stat.c_str() + close + 1, " %*c %d", &up) == 1 && up == flock &&
                    Holds(stat, "(sleep)"))
                    sleep = static_cast<pid_t>(std::stoi(pid));
            }
            if (sleep == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // Whatever the test found, the job ends with it: sleep outlives flock in flock's group.
    ~HeldByAJob() {
        if (flock > 0) ::kill(-flock, SIGKILL);
    }
};

// Whether the lock file is let go of within ten seconds, as a save would find it.
bool LetGo(const fs::path& lockFile) {
    for (int n = 0; n < 1000; ++n) {
        const int status = std::system(("flock -n " + ShellQuoted(lockFile.string()) + " true").c_str());
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// New Game while a job holds the settings file's lock: the line names both holders and ends with the
// kill that ends them. The one that took the lock killed alone, the window activated again: the kill
// names the one that still holds it. Both gone: no kill is left on the line (a kill of their ids could
// end processes given them since), and the line still tells what held the lock.
TEST(WeighedAgainTest, TheMainWindowsLineGivesNoKillOfHoldersThatAreGone) {
    if (::access("/usr/bin/flock", X_OK) != 0) GTEST_SKIP() << "flock(1) is not installed";
    test::FixtureGame game("weighed_lock", {.banks = 1, .currentCycle = 7, .highCycle = 7});
    const fs::path lockFile = game.Folder() / ".GAMEINI.TLX.lock";
    test::ChildrenGuard children;
    test::Program p(game.Folder());
    const MainView& view = p.commands.View();
    p.commands.Startup();
    p.Settle();
    const HeldByAJob job(lockFile);
    ASSERT_GT(job.flock, 0);
    ASSERT_GT(job.sleep, 0) << "flock started no sleep";

    p.commands.NewGame();
    p.Settle();
    const std::string both = "kill " + std::to_string(job.flock) + " " + std::to_string(job.sleep);
    ASSERT_EQ(view.command, both) << view.status;
    ASSERT_TRUE(view.status.ends_with(" with: " + both)) << view.status;
    const std::string told = view.status.substr(0, view.status.find("; this user can"));
    ASSERT_TRUE(Holds(told, "have held the lock of")) << view.status;

    // flock ended alone: sleep holds the lock still, and is the one the kill names.
    ::kill(job.flock, SIGKILL);
    int status = 0;
    ASSERT_TRUE(test::WaitForChild(job.flock, &status));
    p.commands.RefreshGames();
    p.Settle();
    EXPECT_EQ(view.command, "kill " + std::to_string(job.sleep)) << view.status;
    EXPECT_TRUE(Holds(view.status, told)) << view.status;

    ::kill(-job.flock, SIGKILL);
    ASSERT_TRUE(LetGo(lockFile));
    p.commands.RefreshGames();
    p.Settle();
    EXPECT_EQ(view.command, "") << view.status;
    EXPECT_FALSE(Holds(view.status, "kill")) << view.status;
    EXPECT_TRUE(Holds(view.status, told)) << view.status;
}

}  // namespace
}  // namespace tlx

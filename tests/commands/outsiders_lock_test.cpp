// Lock files an account outside the class put in a folder every account may write, before the
// files they lock exist: the first start and New Game's new decision file never wait on them or save
// under them; each is told as the outsider's with its owner and the command that removes it, and
// that command, run as the account the message names, lets the same command through.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/main_commands_fixture.h"
#include "commands/program_as_user.h"
#include "filesafety/accounts.h"
#include "filesafety/write_advice.h"
#include "filesafety/write_failure.h"
#include "support/child_wait.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

namespace fs = std::filesystem;

// An account the system knows that is in no group of the class.
const test::TestUser kOutsider{test::kNobody, test::kNobody, {}};

// The outsider, with umask 000 as a careless or hostile account has it, makes the lock files of
// names in folder (touch). Where held, the outsider then holds the first of them (flock -x) in a
// child that lives until the returned guard ends it; else the child ends once they are made.
struct OutsidersLocks {
    OutsidersLocks(const fs::path& folder, const std::vector<std::string>& names, bool held) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid = test::ForkTestChild();
        if (pid == 0) {
            ::close(ready[0]);
            ::umask(0);
            if (!test::BecomeUser(kOutsider)) ::_exit(2);
            test::DieWithTest();
            int first = -1;
            for (const std::string& name : names) {
                const int fd = ::open((folder / ("." + name + ".lock")).c_str(), O_RDWR | O_CREAT, 0666);
                if (fd < 0) ::_exit(3);
                if (first < 0) first = fd;
            }
            if (held && ::flock(first, LOCK_EX) != 0) ::_exit(4);
            (void)!::write(ready[1], "y", 1);
            if (held)
                for (;;) ::pause();
            ::_exit(0);
        }
        ::close(ready[1]);
        made = test::ReadByteFromChild(ready[0], pid) == 'y';
        ::close(ready[0]);
    }
    ~OutsidersLocks() {
        if (pid > 0) test::KillChild(pid);
    }
    pid_t pid = -1;
    bool made = false;
};

// The command a teacher copies from a message: everything after its last " with: ".
std::string LastCommandIn(const std::string& said) {
    const size_t at = said.rfind(" with: ");
    return at == std::string::npos ? std::string() : said.substr(at + 7);
}

TEST(OutsidersLockTest, AnOutsidersLockFileOfAFileNotMadeYetIsToldAtOnceAndNothingIsSavedUnderIt) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    const std::string outsider = AccountName(kOutsider.uid);
    struct Folder {
        const char* name;
        uid_t owner;
        gid_t group;
        mode_t mode;
        const char* remover;  // who the message says may remove the outsider's file
    };
    const Folder folders[] = {
        {"the administrator's class folder, 3777", 0, t.classGroup, 03777, "the administrator"},
        {"a teacher's own folder, 1777", t.a.uid, t.a.gid, 01777, "this user"},
        {"the administrator's class folder, 1777", 0, t.classGroup, 01777, "the administrator"},
        {"a teacher's class folder, 3777", t.a.uid, t.classGroup, 03777, "this user"},
    };
    enum class Moment { kFirstStart, kNewGame };
    for (const Folder& f : folders) {
        for (const Moment moment : {Moment::kFirstStart, Moment::kNewGame}) {
            for (const bool held : {false, true}) {
                SCOPED_TRACE(std::string(f.name) +
                             (moment == Moment::kFirstStart ? ", first start" : ", New Game") +
                             (held ? ", the outsider holding its lock" : ", unheld"));
                const fs::path folder = test::ScratchDir("outsiders_lock");
                test::Share(folder, f.owner, f.group, f.mode);
                test::LetEveryonePassTo(folder);
                // New Game is tried beside a game the teacher made at a first start of their own.
                std::string said;
                if (moment == Moment::kNewGame) {
                    ASSERT_TRUE(test::StartedAs(
                        t.a, folder, [](test::Program& p) { return p.commands.View().games.at(0); }, &said));
                }
                const std::string settingsBefore =
                    moment == Moment::kNewGame ? test::ReadAll(folder / "GAMEINI.TLX") : "";
                const std::vector<std::string> names =
                    moment == Moment::kFirstStart ? std::vector<std::string>{"GAMEINI.TLX", "DECIS01.TLX"}
                                                  : std::vector<std::string>{"DECIS02.TLX"};
                const OutsidersLocks locks(folder, names, held);
                ASSERT_TRUE(locks.made);
                const std::string made = moment == Moment::kFirstStart ? "DECIS01.TLX" : "DECIS02.TLX";
                auto attempt = [&](test::Program& p) {
                    if (moment == Moment::kNewGame) p.commands.NewGame();
                    return p.commands.View().status;
                };
                // Each of the outsider's lock files in turn is told with the command that removes it,
                // which its account runs; then the same command goes through.
                for (size_t told = 0; told <= names.size(); ++told) {
                    said.clear();
                    ASSERT_TRUE(test::StartedAs(t.a, folder, attempt, &said));
                    if (fs::exists(folder / made)) break;
                    ASSERT_LT(told, names.size()) << "refused with no outsider's lock file left: " << said;
                    EXPECT_NE(said.find(" was made by " + outsider + ", an account outside the class"),
                              std::string::npos)
                        << said;
                    // Never waited on, never told as a holder's.
                    EXPECT_EQ(said.find("held the lock"), std::string::npos) << said;
                    EXPECT_EQ(said.find("has been saving"), std::string::npos) << said;
                    // Nothing saved under it.
                    if (moment == Moment::kFirstStart) {
                        EXPECT_FALSE(fs::exists(folder / "GAMEINI.TLX")) << said;
                    } else {
                        EXPECT_EQ(test::ReadAll(folder / "GAMEINI.TLX"), settingsBefore) << said;
                    }
                    const std::string command = LastCommandIn(said);
                    ASSERT_TRUE(command.starts_with("rm ")) << said;
                    EXPECT_NE(said.find("; " + std::string(f.remover) + " can remove"), std::string::npos)
                        << said;
                    if (std::string(f.remover) == "this user")
                        ASSERT_EQ(test::ShellAs(t.a, folder.parent_path(), command), 0) << command;
                    else
                        ASSERT_EQ(std::system(("sh -c " + ShellQuoted(command)).c_str()), 0) << command;
                }
                EXPECT_TRUE(fs::exists(folder / made)) << said;
                EXPECT_EQ(said.find(" with: "), std::string::npos) << said;
                struct stat st {};
                ASSERT_EQ(::stat(folder.c_str(), &st), 0);
                EXPECT_EQ(st.st_mode & S_IWOTH, 0u) << "the folder is closed to outsiders";
            }
        }
    }
}

}  // namespace
}  // namespace tlx

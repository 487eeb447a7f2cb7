// The words of a save kept from its game file's lock, from the facts the lock gathered: the holders
// no save could be made past (with the command that ends them, which the file layer forms from their
// state) and what stood at the lock file's name, for the cases the lock tests cannot bring about on
// demand (a holder hidden from this user, holders that ignore a plain kill, a lock the system would
// not take).
#include "messages/lock_words.h"

#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "filesafety/accounts.h"
#include "filesafety/file_facts.h"
#include "filesafety/held_lock.h"
#include "filesafety/lock_holders.h"
#include "filesafety/write_advice.h"
#include "filesafety/write_failure.h"
#include "messages/way_out.h"

namespace tlx {
namespace {

// A folder whose name holds a blank, which the command quotes for the shell.
const std::string kFile = "/class room/GAMEINI.TLX";
const std::string kLockFile = "/class room/.GAMEINI.TLX.lock";

// Process ids above any the system gives (its largest is 4194304), so that none of them is taken
// for a process this test run once told to end.
constexpr pid_t kPid1 = 4194401, kPid2 = 4194402;

LockHolder Holder(pid_t pid, uid_t uid, LockHolder::Program program, LockHolder::Term term,
                  bool stopped = false) {
    LockHolder h;
    h.pid = pid;
    h.uid = uid;
    h.name = "sleep";
    h.program = program;
    h.term = term;
    h.stopped = stopped;
    return h;
}

// A lock held past a five-second wait by holders, said whole, as a save's refusal says it: its
// words, then the command its way out takes.
std::string HeldSaid(std::vector<LockHolder> holders) {
    WriteAdvice advice;
    HeldLockWayOut(&holders, kLockFile, &advice);
    LockRefusal refusal;
    refusal.kind = LockRefusal::kHeld;
    refusal.held = true;
    refusal.lockFile = kLockFile;
    refusal.file = kFile;
    refusal.seconds = 5;
    refusal.holders = holders;
    return Said(refusal) + SaidWayOut(advice);
}

// Holders a plain kill would leave holding the lock are told kill -KILL, said to outlive it, and the
// processes of several accounts are the administrator's to end; a holder this user cannot see is
// shown by the administrator's fuser.
TEST(LockWordsTest, AHeldLockIsToldWithTheCommandThatEndsItsHolders) {
    using P = LockHolder::Program;
    using T = LockHolder::Term;
    const uid_t self = ::geteuid(), other = test::kNobody;
    ASSERT_NE(self, other) << "the test runs as an account of its own";
    const std::string me = AccountName(self), them = AccountName(other);
    const std::string during = " for more than 5 seconds; nothing was written; the save can be made once ";
    const std::string pid1 = std::to_string(kPid1), pid2 = std::to_string(kPid2);
    struct Row {
        const char* name;
        std::vector<LockHolder> holders;
        std::string said;
    };
    const Row rows[] = {
        {"none that this user can see",
         {},
         "a process that this user cannot see has held the lock of " + kFile + " (its lock file " +
             kLockFile + ")" + during +
             "it lets go of it; the administrator can see the processes that have the lock file "
             "open with: fuser -v '" +
             kLockFile + "'"},
        {"another program of another account that ignores the polite signal",
         {Holder(kPid1, other, P::kOther, T::kDeaf)},
         "process " + pid1 + " ('sleep') of " + them +
             ", which is no copy of this program, has held the lock of " + kFile + " (its lock file " +
             kLockFile + ")" + during + "that process lets go of it or ends; a plain kill does not end it; " +
             them + " or the administrator can end it with: kill -KILL " + pid1},
        {"stopped copies of this program of two accounts",
         {Holder(kPid1, self, P::kThis, T::kEnds, true), Holder(kPid2, other, P::kThis, T::kEnds, true)},
         "process " + pid1 + " ('sleep', stopped) of " + me + " and process " + pid2 +
             " ('sleep', stopped) of " + them + ", which are copies of this program, have held the lock of " +
             kFile + " (its lock file " + kLockFile + ")" + during +
             "they are continued and have finished their saves; a stopped copy saves nothing until it is "
             "continued, and ending it would lose its save; the administrator can let them go on with their "
             "saves with: kill -CONT " +
             pid1 + " " + pid2},
        {"this user's processes, not all known to be other programs, that a plain kill ends",
         {Holder(kPid1, self, P::kOther, T::kEnds), Holder(kPid2, self, P::kUnknown, T::kCaught)},
         "process " + pid1 + " ('sleep') and process " + pid2 + " ('sleep') of " + me +
             " have held the lock of " + kFile + " (its lock file " + kLockFile + ")" + during +
             "they let go of it or end; this user can end them all with: kill " + pid1 + " " + pid2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(HeldSaid(row.holders), row.said);
    }
}

// What stood at the lock file's name, or why the system would not lock it, is said with the way out
// the lock file's words give; an outsider's lock file of a file not made yet names the folder.
TEST(LockWordsTest, ALockFileThatCouldNotBeUsedIsToldWhatStoodThere) {
    const std::string maker = AccountName(test::kNobody), group = GroupName(0);
    const std::string found = "'" + kLockFile + "' (owner " + maker + ", a named pipe)";
    LockRefusal noLockFile;
    noLockFile.kind = LockRefusal::kNoLockFile;
    noLockFile.lockFile = kLockFile;
    noLockFile.found = FoundFile{kLockFile, true, test::kNobody, FoundFile::kPipe, ""};
    LockRefusal notLocked;
    notLocked.kind = LockRefusal::kNotLocked;
    notLocked.lockFile = kLockFile;
    notLocked.error = EBADF;
    LockRefusal outsiders;
    outsiders.kind = LockRefusal::kOutsidersFile;
    outsiders.lockFile = kLockFile;
    outsiders.outsider = OutsidersLock{kLockFile, test::kNobody, "", 0, OpenToEveryone{"/class room", 01777}};
    struct Row {
        const char* name;
        LockRefusal refusal;
        std::string said;
    };
    const Row rows[] = {
        {"no lock file this program made", noLockFile,
         "its lock file " + found +
             " is no lock file this program made, and no save of the file may be locked while it stands there"
             "; it holds no data and may be removed whenever no copy of the program is in the middle "
             "of a save"},
        {"a lock the system would not take", notLocked,
         "Bad file descriptor: its lock file " + kLockFile + " could not be locked"},
        {"an outsider's lock file of a file not made yet, in a folder open to every account", outsiders,
         "its lock file '" + kLockFile + "' was made by " + maker +
             ", an account outside the class (neither the owner of its folder nor in its group " + group +
             "), and is not used: an account that holds it could stop every save; "
             "it could be made there because the folder /class room lets every account make files in it "
             "(mode 1777); nothing was written"},
        {"no refusal", LockRefusal{}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Said(row.refusal), row.said);
    }
}

}  // namespace
}  // namespace tlx

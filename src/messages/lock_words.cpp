// The words of a save kept from its game file's lock: who holds it and in what state, what stands at
// the lock file's name, and the folder that stops every save; and the who and what of the commands
// that end a lock's holders.
#include "messages/lock_words.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "filesafety/accounts.h"
#include "filesafety/class_folder.h"
#include "filesafety/lock_holders.h"
#include "messages/file_words.h"

namespace tlx {

namespace {

// Who holds the lock of the file and what lets it go, for a save that waited for it in vain. Every
// holder is named, the children that kept the lock with the one that took it: ending only that one
// leaves the lock held. A process's name is whatever its owner chose: shown as a name, never as the
// program's words, and never taken for a sign of what it runs.
std::string HeldWords(const LockRefusal& r) {
    const std::string during = " for more than " + std::to_string(r.seconds) +
                               (r.seconds == 1 ? " second" : " seconds") + "; nothing was written";
    if (r.holders.empty())
        return "a process that this user cannot see has held the lock of " + r.file + " (its lock file " +
               r.lockFile + ")" + during + "; the save can be made once it lets go of it";
    // This copy holds it itself only where no other process does (a child made by fork shares its
    // parent's lock, which is the parent's save).
    std::vector<const LockHolder*> holders;
    for (const LockHolder& h : r.holders)
        if (!h.thisProcess) holders.push_back(&h);
    if (holders.empty())
        return "this copy of the program has been saving " + r.file + " in another of its tasks" + during +
               "; the save can be made once that save has finished";
    // A stopped copy saves nothing until it is continued: it is told as stopped, below.
    for (const LockHolder* h : holders)
        if (h->program == LockHolder::Program::kThis && !h->stopped)
            return "another copy of the program, process " + std::to_string(h->pid) + " of " +
                   AccountName(h->uid) + ", has been saving " + r.file + during +
                   "; the save can be made once that copy has finished its save or is closed";
    const bool several = holders.size() > 1;
    bool oneAccount = true, outlived = false, stopped = false, copies = true, others = true;
    for (const LockHolder* h : holders) {
        oneAccount = oneAccount && h->uid == holders[0]->uid;
        outlived = outlived || h->outlivesKill;
        stopped = stopped || h->stopped;
        copies = copies && h->program == LockHolder::Program::kThis;
        others = others && h->program == LockHolder::Program::kOther;
    }
    std::string named;
    for (size_t i = 0; i < holders.size(); ++i) {
        const LockHolder& h = *holders[i];
        named += (i == 0                    ? ""
                  : i + 1 == holders.size() ? " and "
                                            : ", ") +
                 std::string("process ") + std::to_string(h.pid) + " (" + ShownName(h.name) +
                 (h.stopped ? ", stopped)" : ")") + (oneAccount ? "" : " of " + AccountName(h.uid));
    }
    if (oneAccount) named += " of " + AccountName(holders[0]->uid);
    // What they run is said only where the system shows it for every one of them.
    const std::string what =
        copies ? (several ? ", which are copies of this program," : ", which is a copy of this program,")
        : others
            ? (several ? ", which are no copies of this program," : ", which is no copy of this program,")
            : "";
    const std::string them = several ? "them" : "it";
    // Stopped copies of this program are continued, and finish their saves.
    bool toContinue = false;
    for (const LockHolder* h : holders) toContinue = toContinue || h->toBeContinued;
    if (copies && toContinue)
        return named + what + (several ? " have" : " has") + " held the lock of " + r.file +
               " (its lock file " + r.lockFile + ")" + during + "; the save can be made once " +
               (several ? "they are continued and have finished their saves"
                        : "that copy is continued and has finished its save") +
               "; a stopped copy saves nothing until it is continued, and ending it would lose its save";
    return named + what + (several ? " have" : " has") + " held the lock of " + r.file + " (its lock file " +
           r.lockFile + ")" + during + "; the save can be made once " +
           (stopped ? (several ? "they end" : "that process ends") +
                          std::string("; a stopped process lets go of nothing until it is ended")
            : several ? "they let go of it or end"
                      : "that process lets go of it or ends") +
           (outlived && !stopped ? "; a plain kill does not end " + them : "");
}

// The system's reason, as the refusal starts with it.
std::string Reason(int err) {
    return std::strerror(err);
}

}  // namespace

std::string Words(const OutsidersLock& lock) {
    return "its lock file " + ShownName(lock.lockFile) + " was made by " + AccountName(lock.maker) +
           ", an account outside the class (neither the owner of " +
           (lock.file.empty() ? std::string("its folder") : lock.file) + " nor in its group " +
           GroupName(lock.group) + "), and is not used: an account that holds it could stop every save" +
           (lock.open ? SaidFact(*lock.open) : "");
}

std::string Words(const LockRefusal& r) {
    switch (r.kind) {
        case LockRefusal::kNone:
            return "";
        case LockRefusal::kHeld:
            return HeldWords(r);
        case LockRefusal::kOutsidersFile:
            return r.outsider ? Words(*r.outsider) + "; nothing was written" : "";
        case LockRefusal::kNoLockFile:
            return "its lock file " + SaidFact(r.found) +
                   " is no lock file this program made, and no save of the file may be locked while it "
                   "stands there" +
                   kLockFileAdvice;
        case LockRefusal::kFolder:
            return "a folder stands where its lock file " + r.lockFile + " should be" + kMoveTheFolderAway;
        case LockRefusal::kNotOpened:
            // Removing the lock file helps only where this user may write the folder; elsewhere the
            // folder is what stops every save.
            return Reason(r.error) + ": its lock file " + SaidFact(r.found) +
                   " may not be opened by this user" + (r.folder ? SaidFact(*r.folder) : kLockFileAdvice);
        case LockRefusal::kNotMade:
            return Reason(r.error) + ": its lock file " + r.lockFile + " could not be made" +
                   (r.folder ? SaidFact(*r.folder) : "");
        case LockRefusal::kNotLocked:
            return Reason(r.error) + ": its lock file " + r.lockFile + " could not be locked";
        case LockRefusal::kFolderMoved:
            return r.moved;
    }
    return "";
}

WayOut Worded(WayOut way) {
    using Does = WayOut::Does;
    if (way.does == Does::kSaid) return way;
    way.who = way.actor == WayOut::kSelf ? std::string("this user")
              : way.actor == WayOut::kAdministrator
                  ? std::string("the administrator")
                  : AccountName(static_cast<uid_t>(way.actor)) + " or the administrator";
    way.what = way.does == Does::kEndProcess          ? "end it"
               : way.does == Does::kEndProcesses      ? "end them all"
               : way.does == Does::kContinueProcess   ? "let it go on with its save"
               : way.does == Does::kContinueProcesses ? "let them go on with their saves"
                                                      : "see the processes that have the lock file open";
    return way;
}

}  // namespace tlx

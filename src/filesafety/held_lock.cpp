// Tells the holders of a lock a save waited for in vain, and the kill that ends them, which is
// "kill -KILL" wherever a plain kill would leave one of them holding it.
#include "filesafety/held_lock.h"

#include <unistd.h>

#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "filesafety/accounts.h"
#include "filesafety/class_folder.h"
#include "filesafety/file_io.h"

namespace tlx {

namespace {

// The holders of locks this copy has told to be ended with a plain kill, by process id and start
// time: one still there at the next refusal outlived it, and is told the kill that cannot be caught.
std::mutex toldKillMutex;
std::set<std::pair<pid_t, std::string>> toldKill;

// Whether a plain kill does not end holder h: it is stopped (the signal waits until it is
// continued), it ignores or blocks the signal, or it catches it and is still there after this copy
// told that kill before. One that leaves the signal to the system ends by it, whatever was told
// before (another of the holders may have been ended alone).
bool OutlivedKill(const LockHolder& h) {
    if (h.stopped) return true;
    if (h.term != LockHolder::Term::kCaught) return h.term == LockHolder::Term::kDeaf;
    const std::string start = ProcessStartTime(h.pid);
    const std::lock_guard<std::mutex> guard(toldKillMutex);
    return !start.empty() && toldKill.count({h.pid, start}) > 0;
}

void RememberToldKill(const std::vector<LockHolder>& holders) {
    const std::lock_guard<std::mutex> guard(toldKillMutex);
    for (const LockHolder& h : holders)
        if (std::string start = ProcessStartTime(h.pid); !start.empty())
            toldKill.insert({h.pid, std::move(start)});
}

}  // namespace

std::string HeldLockText(const std::string& file, const std::string& lockFile,
                         const std::vector<LockHolder>& found, long long seconds, WriteAdvice* advice) {
    const std::string during = " for more than " + std::to_string(seconds) +
                               (seconds == 1 ? " second" : " seconds") + "; nothing was written";
    if (found.empty()) {
        if (advice)
            advice->waysOut.push_back({WayOut::kAdministrator, "the administrator",
                                       "see the processes that have the lock file open",
                                       "fuser -v " + ShellQuoted(lockFile)});
        return "a process that this user cannot see has held the lock of " + file + " (its lock file " +
               lockFile + ")" + during + "; the save can be made once it lets go of it";
    }
    // This copy holds it itself only where no other process does: a process made by fork shares its
    // parent's descriptors, and so the lock its parent holds, which is the parent's save, not its own.
    std::vector<LockHolder> notThis;
    for (const LockHolder& h : found)
        if (h.pid != ::getpid()) notThis.push_back(h);
    if (notThis.empty())
        return "this copy of the program has been saving " + file + " in another of its tasks" + during +
               "; the save can be made once that save has finished";
    const std::vector<LockHolder>& holders = notThis;
    // A stopped copy saves nothing until it is continued: it is told as stopped, with what ends it,
    // below.
    for (const LockHolder& h : holders)
        if (h.program == LockHolder::Program::kThis && !h.stopped)
            return "another copy of the program, process " + std::to_string(h.pid) + " of " +
                   AccountName(h.uid) + ", has been saving " + file + during +
                   "; the save can be made once that copy has finished its save or is closed";
    // Every holder is named, the children that kept the lock with the one that took it: ending
    // only that one leaves the lock held. A process's name is whatever its owner chose: shown as a
    // name, never as the program's words, and never taken for a sign of what it runs.
    const bool several = holders.size() > 1;
    bool oneAccount = true, outlived = false, stopped = false, copies = true, others = true;
    for (const LockHolder& h : holders) {
        oneAccount = oneAccount && h.uid == holders[0].uid;
        outlived = outlived || OutlivedKill(h);
        stopped = stopped || h.stopped;
        copies = copies && h.program == LockHolder::Program::kThis;
        others = others && h.program == LockHolder::Program::kOther;
    }
    std::string named, pids;
    for (size_t i = 0; i < holders.size(); ++i) {
        const LockHolder& h = holders[i];
        named += (i == 0                    ? ""
                  : i + 1 == holders.size() ? " and "
                                            : ", ") +
                 std::string("process ") + std::to_string(h.pid) + " (" + ShownName(h.name) +
                 (h.stopped ? ", stopped)" : ")") + (oneAccount ? "" : " of " + AccountName(h.uid));
        pids += " " + std::to_string(h.pid);
    }
    if (oneAccount) named += " of " + AccountName(holders[0].uid);
    WayOut end;
    end.actor = !oneAccount                     ? WayOut::kAdministrator
                : holders[0].uid == ::geteuid() ? WayOut::kSelf
                                                : static_cast<long long>(holders[0].uid);
    end.who = !oneAccount                     ? "the administrator"
              : holders[0].uid == ::geteuid() ? "this user"
                                              : AccountName(holders[0].uid) + " or the administrator";
    end.what = several ? "end them all" : "end it";
    // A holder that is stopped, ignores the polite request to end, or was asked before and is still
    // there, is told the kill it cannot ignore, which ends a stopped process too.
    end.command = (outlived ? "kill -KILL" : "kill") + pids;
    if (!outlived) RememberToldKill(holders);
    if (advice) advice->waysOut.push_back(end);
    // What they run is said only where the system shows it for every one of them.
    const std::string what =
        copies ? (several ? ", which are copies of this program," : ", which is a copy of this program,")
        : others
            ? (several ? ", which are no copies of this program," : ", which is no copy of this program,")
            : "";
    const std::string them = several ? "them" : "it";
    return named + what + (several ? " have" : " has") + " held the lock of " + file + " (its lock file " +
           lockFile + ")" + during + "; the save can be made once " +
           (stopped ? (several ? "they end" : "that process ends") +
                          std::string("; a stopped process lets go of nothing until it is ended")
            : several ? "they let go of it or end"
                      : "that process lets go of it or ends") +
           (outlived && !stopped ? "; a plain kill does not end " + them : "");
}

}  // namespace tlx

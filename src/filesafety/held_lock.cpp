// The holders of a lock a save waited for in vain, and the kill that ends them, which is
// "kill -KILL" wherever a plain kill would leave one of them holding it.
#include "filesafety/held_lock.h"

#include <unistd.h>

#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "filesafety/shell_quoted.h"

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

// The stopped copies this copy has told to be continued, by process id and start time: one still
// stopped at the next refusal was not continued, or stopped again, and is ended like any holder.
std::set<std::pair<pid_t, std::string>> toldContinue;

bool ToBeContinued(const LockHolder& h) {
    if (!h.stopped || h.program != LockHolder::Program::kThis) return false;
    const std::string start = ProcessStartTime(h.pid);
    const std::lock_guard<std::mutex> guard(toldKillMutex);
    return start.empty() || toldContinue.count({h.pid, start}) == 0;
}

void RememberToldContinue(const std::vector<const LockHolder*>& holders) {
    const std::lock_guard<std::mutex> guard(toldKillMutex);
    for (const LockHolder* h : holders)
        if (std::string start = ProcessStartTime(h->pid); !start.empty())
            toldContinue.insert({h->pid, std::move(start)});
}

void RememberToldKill(const std::vector<const LockHolder*>& holders) {
    const std::lock_guard<std::mutex> guard(toldKillMutex);
    for (const LockHolder* h : holders)
        if (std::string start = ProcessStartTime(h->pid); !start.empty())
            toldKill.insert({h->pid, std::move(start)});
}

}  // namespace

void HeldLockWayOut(std::vector<LockHolder>* found, const std::string& lockFile, WriteAdvice* advice) {
    for (LockHolder& h : *found) {
        h.outlivesKill = OutlivedKill(h);
        h.toBeContinued = ToBeContinued(h);
    }
    if (found->empty()) {
        WayOut see;
        see.actor = WayOut::kAdministrator;
        see.does = WayOut::Does::kShowLockFileUsers;
        see.command = "fuser -v " + ShellQuoted(lockFile);
        if (advice) advice->waysOut.push_back(see);
        return;
    }
    // This copy holds it itself only where no other process does: a process made by fork shares its
    // parent's descriptors, and so the lock its parent holds, which is the parent's save, not its own.
    std::vector<const LockHolder*> holders;
    for (const LockHolder& h : *found)
        if (!h.thisProcess) holders.push_back(&h);
    if (holders.empty()) return;
    // A running copy finishes its save by itself; a stopped one saves nothing until it is continued.
    for (const LockHolder* h : holders)
        if (h->program == LockHolder::Program::kThis && !h->stopped) return;
    // Where every holder is a copy of this program, the stopped ones are continued, not ended: each
    // is in the middle of its save, and finishes it. One told so before and still stopped is ended.
    bool copies = true;
    std::vector<const LockHolder*> toContinue;
    for (const LockHolder* h : holders) {
        copies = copies && h->program == LockHolder::Program::kThis;
        if (h->toBeContinued) toContinue.push_back(h);
    }
    if (copies && !toContinue.empty()) {
        WayOut go;
        bool oneAccount = true;
        for (const LockHolder* h : toContinue) {
            oneAccount = oneAccount && h->uid == toContinue[0]->uid;
            go.command += (go.command.empty() ? "kill -CONT " : " ") + std::to_string(h->pid);
        }
        go.actor = !oneAccount                         ? WayOut::kAdministrator
                   : toContinue[0]->uid == ::geteuid() ? WayOut::kSelf
                                                       : static_cast<long long>(toContinue[0]->uid);
        go.does = toContinue.size() > 1 ? WayOut::Does::kContinueProcesses : WayOut::Does::kContinueProcess;
        RememberToldContinue(toContinue);
        if (advice) advice->waysOut.push_back(go);
        return;
    }
    // Every holder is ended, the children that kept the lock with the one that took it: ending only
    // that one leaves the lock held.
    bool oneAccount = true, outlived = false;
    std::string pids;
    for (const LockHolder* h : holders) {
        oneAccount = oneAccount && h->uid == holders[0]->uid;
        outlived = outlived || h->outlivesKill;
        pids += " " + std::to_string(h->pid);
    }
    WayOut end;
    end.actor = !oneAccount                      ? WayOut::kAdministrator
                : holders[0]->uid == ::geteuid() ? WayOut::kSelf
                                                 : static_cast<long long>(holders[0]->uid);
    end.does = holders.size() > 1 ? WayOut::Does::kEndProcesses : WayOut::Does::kEndProcess;
    // A holder that is stopped, ignores the polite request to end, or was asked before and is still
    // there, is told the kill it cannot ignore, which ends a stopped process too.
    end.command = (outlived ? "kill -KILL" : "kill") + pids;
    if (!outlived) RememberToldKill(holders);
    if (advice) advice->waysOut.push_back(end);
}

}  // namespace tlx

// Finds the processes that hold an flock: the system's list of locks, each process's descriptors
// where this user may read them, and the family of the process that took the lock where not.
#include "filesafety/lock_holders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "filesafety/unique_fd.h"

namespace tlx {

namespace {

// "<maj>:<min>:<ino>" as the system's lists of locks write the file.
std::string DevIno(dev_t dev, ino_t ino) {
    char text[64];
    std::snprintf(text, sizeof text, "%02x:%02x:%llu", ::major(dev), ::minor(dev),
                  static_cast<unsigned long long>(ino));
    return text;
}

// Whether a line of a list of locks is an flock of the file devIno: "<n>: FLOCK  ADVISORY  WRITE
// <pid> <maj>:<min>:<ino> 0 EOF" (a waiter's line has "->" after "<n>:" and is not one). The pid
// it names, through pid.
bool FlockLine(const std::string& line, const std::string& devIno, long* pid) {
    char kind[16] = {}, file[64] = {};
    if (std::sscanf(line.c_str(), "%*d: %15s %*s %*s %ld %63s", kind, pid, file) != 3) return false;
    return std::string(kind) == "FLOCK" && std::string(file) == devIno;
}

// A small file of /proc, read whole (its files are no game files: read as they are).
std::string ProcText(const std::string& path) {
    std::string text;
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) return text;
    char buf[4096];
    for (ssize_t n; (n = ::read(fd.get(), buf, sizeof buf)) > 0 && text.size() < 65536;)
        text.append(buf, static_cast<size_t>(n));
    return text;
}

// The 22nd field of a /proc/<pid>/stat line, the start time; the fields after the name (which
// may hold anything, spaces and ")" too) are counted from its last ")", the state the 3rd.
std::string StartTimeField(const std::string& stat) {
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return "";
    size_t at = close + 1;  // the space before field 3
    for (int field = 3; field < 22 && at != std::string::npos; ++field) at = stat.find(' ', at + 1);
    if (at == std::string::npos) return "";
    return stat.substr(at + 1, stat.find(' ', at + 1) - at - 1);
}

// The processes found holding each lock file before, by its devIno and the process that had taken
// the lock then, each by its id and start time: a child that kept the lock after the one that took
// it ended, and whose descriptors are hidden, is known by them once its family no longer shows it
// (its parent gone, it is another's child now). Only those found under the same taker count: one
// that held an earlier lock of the file and let it go is no holder of this one.
std::mutex foundBeforeMutex;
std::map<std::string, std::set<std::pair<pid_t, std::string>>> foundBefore;

struct Process {
    pid_t parent = 0, group = 0, session = 0;
    uid_t uid = 0;
    std::string name;
    bool stopped = false;
    std::string start;      // the start time, with the id what tells it from a later process
    bool readable = false;  // whether its descriptors could be read
    bool holds = false;     // whether one of them carries the lock
};

// What /proc tells of process pid; false where it is gone, or ended and not yet reaped.
bool ReadProcess(pid_t pid, const std::string& devIno, Process* p) {
    const std::string dir = "/proc/" + std::to_string(pid);
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) return false;
    p->uid = st.st_uid;
    // "<pid> (<comm>) <state> <ppid> <pgrp> <session> ...": the name may hold anything, ")" too.
    const std::string stat = ProcText(dir + "/stat");
    const size_t open = stat.find('('), close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return false;
    p->name = stat.substr(open + 1, close - open - 1);
    p->start = StartTimeField(stat);
    char state = 0;
    int parent = 0, group = 0, session = 0;
    if (std::sscanf(stat.c_str() + close + 1, " %c %d %d %d", &state, &parent, &group, &session) != 4)
        return false;
    // A process that has ended and waits to be reaped (a zombie) has let go of its descriptors, its
    // locks with them; it holds nothing, whatever its family.
    if (state == 'Z' || state == 'X') return false;
    p->stopped = state == 'T' || state == 't';
    p->parent = parent;
    p->group = group;
    p->session = session;
    DIR* fds = ::opendir((dir + "/fdinfo").c_str());
    if (fds == nullptr) return true;
    p->readable = true;
    while (const dirent* e = ::readdir(fds)) {
        if (e->d_name[0] == '.') continue;
        const std::string info = ProcText(dir + "/fdinfo/" + e->d_name);
        for (size_t at = info.find("lock:"); at != std::string::npos; at = info.find("lock:", at + 5)) {
            const size_t end = info.find('\n', at);
            long holder = 0;
            if (FlockLine(info.substr(at + 5, end == std::string::npos ? std::string::npos : end - at - 5),
                          devIno, &holder))
                p->holds = true;
        }
        if (p->holds) break;
    }
    ::closedir(fds);
    return true;
}

// The executable process pid runs, as the system shows it; empty where it is hidden from this user
// (a process of another account, for all but the administrator) or the process is gone.
std::string ExecutableOf(const std::string& pid) {
    char text[4096];
    const ssize_t n = ::readlink(("/proc/" + pid + "/exe").c_str(), text, sizeof text);
    return n > 0 && static_cast<size_t>(n) < sizeof text ? std::string(text, static_cast<size_t>(n)) : "";
}

// Whether process pid runs this program, asked of its executable alone: a process's name is
// whatever its owner gave it, so where the executable is hidden nothing is known.
LockHolder::Program ProgramOf(pid_t pid) {
    const std::string exe = ExecutableOf(std::to_string(pid)), self = ExecutableOf("self");
    if (exe.empty() || self.empty()) return LockHolder::Program::kUnknown;
    return exe == self ? LockHolder::Program::kThis : LockHolder::Program::kOther;
}

// What process pid does with SIGTERM, from the signal masks the system shows of every process.
LockHolder::Term TermOf(pid_t pid) {
    const std::string status = ProcText("/proc/" + std::to_string(pid) + "/status");
    auto has = [&](const char* mask) {
        const size_t at = status.find(mask);
        if (at == std::string::npos) return false;
        const unsigned long long bits = std::strtoull(status.c_str() + at + std::strlen(mask), nullptr, 16);
        return (bits & (1ull << (SIGTERM - 1))) != 0;
    };
    if (has("\nSigIgn:") || has("\nSigBlk:")) return LockHolder::Term::kDeaf;
    return has("\nSigCgt:") ? LockHolder::Term::kCaught : LockHolder::Term::kEnds;
}

}  // namespace

std::string ProcessStartTime(pid_t pid) {
    return StartTimeField(ProcText("/proc/" + std::to_string(pid) + "/stat"));
}

pid_t FlockTaker(dev_t dev, ino_t ino) {
    std::ifstream locks("/proc/locks");
    const std::string wanted = DevIno(dev, ino);
    for (std::string line; std::getline(locks, line);) {
        long pid = 0;
        if (FlockLine(line, wanted, &pid) && pid > 0) return static_cast<pid_t>(pid);
    }
    return 0;
}

std::vector<LockHolder> FlockHolders(dev_t dev, ino_t ino) {
    const std::string devIno = DevIno(dev, ino);
    const pid_t taker = FlockTaker(dev, ino);
    std::map<pid_t, Process> all;
    if (DIR* proc = ::opendir("/proc")) {
        while (const dirent* e = ::readdir(proc)) {
            char* end = nullptr;
            const long pid = std::strtol(e->d_name, &end, 10);
            if (pid <= 0 || *end != '\0') continue;
            Process p;
            if (ReadProcess(static_cast<pid_t>(pid), devIno, &p)) all[static_cast<pid_t>(pid)] = p;
        }
        ::closedir(proc);
    }
    const auto takerIt = all.find(taker);
    const bool takerAlive = takerIt != all.end();
    // The one that took the lock holds it unless its descriptors show that it let go of it.
    if (takerAlive && !takerIt->second.readable) takerIt->second.holds = true;
    // A process whose descriptors are hidden, born of a holder, inherited the lock with them.
    auto descendsFromHolder = [&](pid_t pid) {
        for (int depth = 0; depth < 64 && pid > 1; ++depth) {
            const auto it = all.find(pid);
            if (it == all.end()) return false;
            if (it->second.holds && it->second.readable) return true;
            if (it->first == taker && it->second.holds) return true;
            pid = it->second.parent;
        }
        return false;
    };
    const std::lock_guard<std::mutex> guard(foundBeforeMutex);
    std::set<std::pair<pid_t, std::string>>& before = foundBefore[devIno + "/" + std::to_string(taker)];
    std::vector<LockHolder> holders;
    for (const auto& [pid, p] : all) {
        bool holds = p.holds;
        if (!holds && !p.readable) {
            holds = descendsFromHolder(p.parent) ||
                    (!takerAlive && taker > 0 &&
                     (p.group == taker || p.session == taker || before.count({pid, p.start}) > 0));
        }
        if (holds) {
            LockHolder h;
            h.pid = pid;
            h.uid = p.uid;
            h.name = p.name;
            h.program = ProgramOf(pid);
            h.stopped = p.stopped;
            h.term = TermOf(pid);
            h.start = p.start;
            h.thisProcess = pid == ::getpid();
            holders.push_back(std::move(h));
        }
    }
    for (const LockHolder& h : holders) before.insert({h.pid, all[h.pid].start});
    return holders;
}

}  // namespace tlx

// The cross-process lock of a game file: an flock on a hidden lock file beside it, waited for a
// few seconds at most, and taken again freely by the process that holds it.
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "platform/in_place_copy.h"
#include "platform/write_advice.h"

namespace tlx {

namespace {

// Lock files this process holds: the descriptor that carries the flock and how many FileLock
// objects hold it. An flock taken twice through two descriptors would wait on itself, so an inner
// lock of a held file is free.
// A child made by fork inherits the table but not the locks' ownership (unlocking the inherited
// descriptor would unlock its parent), so an entry counts only in the process that made it.
struct HeldLock {
    int fd;
    int count;
    pid_t owner;
};
std::mutex heldMutex;
std::map<std::string, HeldLock>& Held() {
    static std::map<std::string, HeldLock> held;
    return held;
}

constexpr const char* kLockSuffix = ".lock";

// Why the lock file at key could not be opened (err), and what to do. A lock file that is there
// but may not be opened (another user's, made private) blocks every save of its file by this user
// until it is removed; it holds nothing, so removing it is the way out, while no copy runs that
// could be holding it.
std::string LockFileRefusal(const std::string& key, int err, WriteAdvice* advice) {
    struct stat st {};
    *advice = {};
    advice->said = true;
    if (::lstat(key.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return "a folder stands where its lock file " + key + " should be" + kLockFolderAdvice;
        if (err == EACCES || err == EPERM) {
            const std::string who = st.st_uid != ::geteuid()
                                        ? "was made by another user and may not be opened"
                                        : "may not be opened";
            // Removing it helps only where this user may write the folder; elsewhere the folder
            // is what stops every save.
            const std::string folder =
                FolderWriteAdvice(err, std::filesystem::path(key).parent_path().string(), advice);
            return std::string(std::strerror(err)) + ": its lock file " + key + " " + who + " by this user" +
                   (folder.empty() ? kLockFileAdvice : folder);
        }
    }
    *advice = {};
    const std::string folder =
        FolderWriteAdvice(err, std::filesystem::path(key).parent_path().string(), advice);
    return std::string(std::strerror(err)) + ": its lock file " + key + " could not be made" + folder;
}

}  // namespace

std::string FileLock::LockFilePath(const std::string& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Two paths to one file (a link among them) share one lock.
    fs::path real = fs::weakly_canonical(fs::path(file), ec);
    if (ec || real.empty()) real = fs::path(file);
    const fs::path dir = real.has_parent_path() ? real.parent_path() : fs::path(".");
    return (dir / ("." + real.filename().string() + kLockSuffix)).string();
}

FileLock::FileLock(const std::string& file, std::chrono::milliseconds wait) : key_(LockFilePath(file)) {
    {
        std::lock_guard<std::mutex> guard(heldMutex);
        auto it = Held().find(key_);
        if (it != Held().end() && it->second.owner == ::getpid()) {
            ++it->second.count;
            locked_ = true;
            return;
        }
    }
    // Read access is enough for a local flock, so a lock file made by another user of a shared
    // class folder serves everyone who may read it; a network share passes an flock on as a
    // record lock, which wants the file open for writing, so that is tried first.
    // When that fails too, the first refusal is the reason: in a folder this user may not write,
    // the retry only finds that no lock file is there yet.
    int fd = ::open(key_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    const int refused = fd < 0 ? errno : 0;
    if (fd < 0 && refused == EACCES) fd = ::open(key_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        error_ = LockFileRefusal(key_, refused, &advice_);
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
        const int err = errno;
        if (err == EINTR) continue;
        if (err == ENOLCK || err == EOPNOTSUPP || err == ENOSYS) {
            // A file system without locks (some network and virtual-machine shares): the save goes
            // ahead as it would without this lock rather than never save at all.
            break;
        }
        if (err != EWOULDBLOCK) {
            error_ = std::string(std::strerror(err)) + ": its lock file " + key_ + " could not be locked";
            ::close(fd);
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            const long long seconds = (wait.count() + 999) / 1000;
            error_ = "another copy of the program has been saving " + file + " for more than " +
                     std::to_string(seconds) + (seconds == 1 ? " second" : " seconds") +
                     "; nothing was written";
            ::close(fd);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    locked_ = true;
    {
        std::lock_guard<std::mutex> guard(heldMutex);
        Held()[key_] = HeldLock{fd, 1, ::getpid()};
    }
    // A copy killed while it wrote the file in place held this lock: nobody writes it now, and
    // the read that follows must find it whole.
    FinishInPlaceWrite(file);
}

FileLock::~FileLock() {
    if (!locked_) return;
    std::lock_guard<std::mutex> guard(heldMutex);
    auto it = Held().find(key_);
    if (it == Held().end() || it->second.owner != ::getpid() || --it->second.count > 0) return;
    ::flock(it->second.fd, LOCK_UN);
    ::close(it->second.fd);
    Held().erase(it);
}

}  // namespace tlx

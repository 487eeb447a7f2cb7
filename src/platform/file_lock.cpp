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

#include "platform/class_folder.h"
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

// Why the lock file at key could not be opened (err), and what to do. A class folder is shared
// ground: what stands at the lock file's name may be another user's file made private, or no file
// at all (a named pipe, a link), put there by anyone who may write the folder. It is named with its
// owner and never waited on; a lock file holds nothing, so removing it is the way out, while no copy
// runs that could be holding it, by this user where the folder lets them, else by its owner.
std::string LockFileRefusal(const std::string& key, int err, WriteAdvice* advice) {
    struct stat st {};
    *advice = {};
    advice->said = true;
    if (::lstat(key.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return "a folder stands where its lock file " + key + " should be" + kLockFolderAdvice;
        if (!S_ISREG(st.st_mode) || err == kNotRegularFile || err == ELOOP) {
            advice->removeFor.push_back(key);
            return "its lock file " + FoundFileText(key) +
                   " is no lock file this program made, and no save of the file may be locked while it "
                   "stands there" +
                   kLockFileAdvice;
        }
        if (err == EACCES || err == EPERM) {
            // Removing it helps only where this user may write the folder; elsewhere the folder
            // is what stops every save.
            const std::string folder =
                FolderWriteAdvice(err, std::filesystem::path(key).parent_path().string(), advice);
            if (folder.empty()) advice->removeFor.push_back(key);
            return std::string(std::strerror(err)) + ": its lock file " + FoundFileText(key) +
                   " may not be opened by this user" + (folder.empty() ? kLockFileAdvice : folder);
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
    // Beside the file where its copies lie (PlaceOfGameFile): two paths to one file (a link among
    // them) share one lock; a link followed nowhere has its lock beside the link, in its own folder.
    const GameFilePlace place = PlaceOfGameFile(file);
    const fs::path path = place.Followed() ? place.real : fs::path(file);
    std::error_code ec;
    fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const fs::path real = fs::weakly_canonical(dir, ec);
    if (!ec && !real.empty()) dir = real;
    return (dir / ("." + path.filename().string() + kLockSuffix)).string();
}

FileLock::FileLock(const std::string& file, std::chrono::milliseconds wait, AfterLocking after)
    : key_(LockFilePath(file)) {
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
    // No open follows a link or waits (a named pipe put at the lock file's name opens at once and is
    // refused as what it is).
    struct stat st {};
    int fd = OpenFoundFile(key_, O_RDWR | O_CREAT, 0666, &st);
    const int refused = fd < 0 ? errno : 0;
    if (fd < 0 && refused == EACCES) fd = OpenFoundFile(key_, O_RDONLY, 0, &st);
    if (fd < 0 && errno == kNotRegularFile) {
        error_ = LockFileRefusal(key_, kNotRegularFile, &advice_);
        return;
    }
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
    if (after == kFinishCutOffWrite) FinishInPlaceWrite(file);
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

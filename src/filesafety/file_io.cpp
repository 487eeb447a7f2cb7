// The open, read and write loops of game files, written once.
#include "filesafety/file_io.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "filesafety/class_folder.h"

namespace tlx {

bool LinkMayBeFollowed(uid_t owner) {
    return owner == ::geteuid() || owner == 0;
}

namespace {

// The components of a path, in order (the empty one before a leading slash is left out: absolute
// says it).
void PushComponents(const std::string& path, std::deque<std::string>* todo) {
    std::vector<std::string> parts;
    for (size_t at = 0; at <= path.size();) {
        size_t end = path.find('/', at);
        if (end == std::string::npos) end = path.size();
        if (end > at) parts.push_back(path.substr(at, end - at));
        at = end + 1;
    }
    todo->insert(todo->begin(), parts.begin(), parts.end());
}

// Walks path a component at a time from descriptors, following this user's (and root's) links and
// no one else's (*found names the first such link). With open set, the last component is opened
// with flags and its descriptor returned; else none is returned with the walk done. None with errno
// set when a component cannot be passed (ENOENT for a missing one, kColleaguesLink at another's
// link). With end given, the walk stops at the last component, which it neither opens nor looks at:
// end learns the folder it lies in (open only to pass through) and its name.
UniqueFd Walk(int start, const std::string& path, bool open, int flags, ColleaguesLink* found,
              WalkEnd* end = nullptr) {
    std::deque<std::string> todo;
    PushComponents(path, &todo);
    const bool absolute = !path.empty() && path[0] == '/';
    UniqueFd dir(absolute ? ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)
                          : ::openat(start, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    std::filesystem::path shown = absolute ? "/" : "";
    // A walk from a folder held open names what it meets from that folder's path, for the words.
    if (!absolute && start != AT_FDCWD) {
        std::error_code ec;
        shown = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(start), ec);
    }
    auto done = [&](UniqueFd fd, int err) {
        dir.reset();
        errno = err;
        return fd;
    };
    auto nothing = [&](int err) { return done(UniqueFd(), err); };
    if (!dir) return UniqueFd();
    if (todo.empty()) todo.push_back(".");
    for (int links = 0; !todo.empty();) {
        const std::string name = todo.front();
        todo.pop_front();
        const bool last = todo.empty();
        if (last && end) {
            end->folderFd = std::move(dir);
            end->name = name;
            return nothing(0);
        }
        if (last && open) {
            UniqueFd fd(::openat(dir.get(), name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC));
            if (fd || errno != ELOOP) return done(std::move(fd), errno);
        }
        // The entry itself, link or not: its maker and a link's text come from one descriptor.
        UniqueFd entry(::openat(dir.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!entry) return nothing(errno);
        struct stat st {};
        if (::fstat(entry.get(), &st) != 0) return nothing(errno);
        if (S_ISLNK(st.st_mode)) {
            char text[4096];
            const ssize_t n = ::readlinkat(entry.get(), "", text, sizeof text - 1);
            if (n < 0) return nothing(errno);
            entry.reset();
            const std::string target(text, static_cast<size_t>(n));
            if (!LinkMayBeFollowed(st.st_uid)) {
                if (found)
                    *found = {(shown / name).string(), st.st_uid, target, MayRemoveIn(dir.get(), name)};
                return nothing(kColleaguesLink);
            }
            if (++links > 40) return nothing(ELOOP);
            PushComponents(target, &todo);
            if (!target.empty() && target[0] == '/') {
                dir.reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
                shown = "/";
                if (!dir) return nothing(errno);
            }
            continue;
        }
        if (last) return nothing(0);
        if (!S_ISDIR(st.st_mode)) return nothing(ENOTDIR);
        dir = std::move(entry);
        shown = name == ".." ? shown.parent_path() : name == "." ? shown : shown / name;
    }
    return nothing(0);
}

}  // namespace

int WalkToLast(int start, const std::string& path, WalkEnd* end, ColleaguesLink* found) {
    *end = {};
    Walk(start, path, false, 0, found, end);
    return end->folderFd ? 0 : -1;
}

ColleaguesLink ColleaguesLinkOnTheWay(const std::string& path) {
    ColleaguesLink found;
    const int err = errno;
    Walk(AT_FDCWD, path, false, 0, &found);
    errno = err;
    return found;
}

UniqueFd OpenFolderWalked(const std::string& path, bool listed, ColleaguesLink* found) {
    // The folder is opened as "." inside it, so that a link at its own name is walked as the links
    // above it are, not opened in place of the folder.
    return Walk(AT_FDCWD, (path.empty() ? std::string(".") : path) + "/.", true,
                (listed ? O_RDONLY : O_PATH) | O_DIRECTORY | O_CLOEXEC, found);
}

UniqueFd OpenToReadIn(int folderFd, const std::string& name) {
    // A name with a slash would walk out of the folder; an empty one would open the folder itself.
    if (name.empty() || name.find('/') != std::string::npos) {
        errno = EINVAL;
        return UniqueFd();
    }
    return Walk(folderFd, name, true, O_RDONLY | O_CLOEXEC | O_NONBLOCK, nullptr);
}

bool ReadOpenFile(int fd, size_t limit, std::string* out, struct stat* st) {
    if (::fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) return false;
    out->clear();
    out->reserve(std::min<uint64_t>(limit, static_cast<uint64_t>(st->st_size)));
    char buf[65536];
    while (out->size() < limit) {
        const ssize_t n = ::read(fd, buf, std::min(sizeof buf, limit - out->size()));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;
        out->append(buf, static_cast<size_t>(n));
    }
    return true;
}

bool WriteAtStart(int fd, const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool WriteWhole(int fd, const std::string& bytes) {
    return WriteAtStart(fd, bytes) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 &&
           ::fsync(fd) == 0;
}

namespace {

// ".<name>.tmp<pid>_<n>" for a random n: a name no one who may write the folder can take first.
bool TemporaryName(const std::string& name, std::string* made) {
    uint64_t n = 0;
    if (::getrandom(&n, sizeof n, 0) != static_cast<ssize_t>(sizeof n)) return false;
    *made = "." + name + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(n);
    return true;
}

}  // namespace

UniqueFd MakeTemporaryIn(int dirFd, const std::string& name, std::string* made, mode_t mode) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (!TemporaryName(name, made)) return UniqueFd();
        UniqueFd fd(
            ::openat(dirFd, made->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (fd || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return UniqueFd();
}

bool NamesOpenFileIn(int dirFd, const std::string& name, int fd) {
    struct stat named {
    }, open{};
    return ::fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &open) == 0 &&
           S_ISREG(named.st_mode) && named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

void RemoveMadeFileIn(int dirFd, int fd, const std::string& made) {
    if (NamesOpenFileIn(dirFd, made, fd)) ::unlinkat(dirFd, made.c_str(), 0);
}

bool RenameMadeFileIn(int dirFd, int fd, const std::string& from, const std::string& to) {
    if (!NamesOpenFileIn(dirFd, from, fd)) {
        errno = ESTALE;
        return false;
    }
    if (::renameat(dirFd, from.c_str(), dirFd, to.c_str()) != 0) return false;
    if (!NamesOpenFileIn(dirFd, to, fd)) {
        errno = ESTALE;
        return false;
    }
    return true;
}

}  // namespace tlx

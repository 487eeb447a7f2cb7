// Ways to make a file write fail that hold for root too (tests run as root, for whom folder
// permissions are no obstacle): a file-size limit that stops the write part-way, as a full disk
// would, a "folder" that is really a file, and a child process that file permissions bind.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "filesafety/in_place_finish.h"
#include "filesafety/write_advice.h"
#include "messages/way_out.h"
#include "platform/profile_file.h"
#include "support/child_wait.h"

namespace tlx::test {

// Sets [section] key=value in the settings file and gives back "saved", or its refusal as a
// message tells it: the reason, then the command the refusal's advice names. A command found in the
// reason itself is told as a fault: whatever a message says after the reason would follow it.
// found, when given, learns what the save found of an earlier save that was cut off.
inline std::string SettingsSaveAsTold(const std::string& file, const std::string& section,
                                      const std::string& key, const std::string& value,
                                      InPlaceNotes* found = nullptr) {
    std::string error;
    WriteAdvice advice;
    if (EditPrivateProfile(
            file, [&](ProfileText& text) { return text.Set(section, key, value); }, &error, &advice, nullptr,
            found))
        return "saved";
    if (error.find(" with: ") != std::string::npos) return "a command inside the reason: " + error;
    return error + SaidWayOut(advice);
}

// While it lives, no file of this process can grow beyond the given size.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        old_handler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit lim = old_;
        lim.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::signal(SIGXFSZ, old_handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit old_{};
    sighandler_t old_handler_ = SIG_DFL;
};

inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteAll(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Whether a regular file of dir holds text: a teacher's private file copied into a class folder
// (planted links are not followed).
inline bool SomeFileHolds(const std::filesystem::path& dir, const std::string& text) {
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        struct stat st {};
        if (::lstat(e.path().c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size < (1 << 24) &&
            ReadAll(e.path()).find(text) != std::string::npos)
            return true;
    }
    return false;
}

// How many entries a folder holds, for checking that no temporary file is left behind. The hidden
// lock files that saves keep beside the files they lock (".<name>.lock") are not counted.
inline int EntryCount(const std::filesystem::path& dir) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        const bool lock = name.size() > 6 && name[0] == '.' && name.compare(name.size() - 5, 5, ".lock") == 0;
        n += lock ? 0 : 1;
    }
    return n;
}

// Runs an attempt to write into `dir` as a process whom file permissions bind. Root may write any
// file, so as root the attempt runs in a child process that has given up every capability: it keeps
// its user, and so still owns the test's files and passes through the test's private folders (and a
// private temporary folder above them) as their owner, but a read-only file or folder now refuses it
// as it would refuse any user. True when the attempt returned true.
inline ::testing::AssertionResult AsUnprivilegedUser(const std::filesystem::path& dir,
                                                     const std::function<bool()>& attempt) {
    if (::geteuid() != 0) {
        return attempt() ? ::testing::AssertionSuccess()
                         : ::testing::AssertionFailure() << "the attempt failed";
    }
    if (!std::filesystem::is_directory(dir)) {
        return ::testing::AssertionFailure() << dir << " is not a folder";
    }
    const pid_t child = ForkTestChild();
    if (child < 0) return ::testing::AssertionFailure() << "fork failed";
    if (child == 0) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
        if (::syscall(SYS_capset, &header, none) != 0) ::_exit(2);
        ::_exit(attempt() ? 0 : 1);
    }
    int status = 0;
    if (!WaitForChild(child, &status)) return ::testing::AssertionFailure() << ChildKilledText();
    if (!WIFEXITED(status)) {
        return ::testing::AssertionFailure() << "the child process did not end normally";
    }
    if (WEXITSTATUS(status) == 2) {
        return ::testing::AssertionFailure() << "the child could not give up its capabilities";
    }
    if (WEXITSTATUS(status) != 0) return ::testing::AssertionFailure() << "the attempt failed";
    return ::testing::AssertionSuccess();
}

// The user a test runs as when it must be someone else than the owner of a folder.
constexpr uid_t kNobody = 65534;

// Who a child process runs as: a user id, its own group and the other groups it is a member of.
// Ids no account uses serve as well as real accounts: the kernel checks permissions by number.
struct TestUser {
    uid_t uid;
    gid_t gid;
    std::vector<gid_t> groups;
};

// How a child process ends when it could not do what it was asked (0: it said what attempt said).
enum ChildExit {
    kChildSaid = 0,
    kChildNoDrop = 2,
    kChildCannotReach = 3,
    kChildMayWrite = 4,
    kChildNoPipe = 5,
    kChildTimedOut = 6  // not an exit code: the child ran past kChildLimitSeconds and was killed
};

// Runs attempt in a child process once become() has set it up (dropped privileges, say; a false
// return ends it with kChildNoDrop) and returns the child's exit code; what attempt returned comes
// back in *said. A child still running after kChildLimitSeconds is killed: kChildTimedOut.
inline int RunInChild(const std::function<bool()>& become, const std::function<int()>& check,
                      const std::function<std::string()>& attempt, std::string* said) {
    int pipe[2];
    if (::pipe(pipe) != 0) return kChildNoPipe;
    const pid_t child = ForkTestChild();
    if (child < 0) return kChildNoPipe;
    if (child == 0) {
        ::close(pipe[0]);
        if (!become()) ::_exit(kChildNoDrop);
        DieWithTest();
        if (const int code = check(); code != kChildSaid) ::_exit(code);
        const std::string out = attempt();
        for (size_t done = 0; done < out.size();) {
            const ssize_t n = ::write(pipe[1], out.data() + done, out.size() - done);
            if (n <= 0) ::_exit(kChildNoPipe);
            done += static_cast<size_t>(n);
        }
        ::_exit(kChildSaid);
    }
    ::close(pipe[1]);
    // What the child says is read as it comes, to the end of the pipe or of the child's time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kChildLimitSeconds);
    char buf[4096];
    bool late = false;
    for (ssize_t n;;) {
        if (!WaitToRead(pipe[0], deadline)) {
            late = true;
            break;
        }
        if ((n = ::read(pipe[0], buf, sizeof buf)) == 0) break;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        said->append(buf, static_cast<size_t>(n));
    }
    ::close(pipe[0]);
    if (late) {
        KillChild(child);
        return kChildTimedOut;
    }
    int status = 0;
    const auto left = std::chrono::ceil<std::chrono::seconds>(deadline - std::chrono::steady_clock::now());
    if (!WaitForChild(child, &status, std::max<int>(1, static_cast<int>(left.count()))))
        return kChildTimedOut;
    if (!WIFEXITED(status)) return kChildNoPipe;
    return WEXITSTATUS(status);
}

inline bool BecomeUser(const TestUser& user) {
    return ::setgroups(user.groups.size(), user.groups.data()) == 0 && ::setgid(user.gid) == 0 &&
           ::setuid(user.uid) == 0;
}

// Lets every user pass through the folders that lead to dir from the temporary folder on,
// that folder included (scripts/test.sh makes a private one): only passing, not listing.
inline void LetEveryonePassTo(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path tmp = fs::temp_directory_path(ec);
    for (fs::path up = dir; up.has_relative_path(); up = up.parent_path()) {
        fs::permissions(up, fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add, ec);
        if (up == tmp) break;
    }
}

// Two teachers of one class, each with an account of their own, both in the class's group.
constexpr gid_t kClassGroup = 61000;
inline const TestUser kTeacherA{61001, 61011, {kClassGroup}};
inline const TestUser kTeacherB{61002, 61012, {kClassGroup}};

// Two teachers with accounts the system knows, each with a group of its own, both in the class's
// group: the system's accounts tell that each may write the other's files through that group, as
// on a school's machine. The accounts are this test program's alone: as root, on first use, the
// program takes a view of the file system of its own (a mount namespace) in which /etc is a copy
// of the machine's, in memory, whose passwd and group hold them beside every account of the
// machine, and the child processes it starts (the teachers' attempts, the commands they run) share
// that view. The view covers the folder, not the two files: the machine's account tools (useradd,
// userdel, groupadd) replace those files by rename, and a mount on a file that is replaced goes
// from every view, whereas the folder stays. Nothing is added to the machine, so nothing is left on
// it when the program ends or is killed, and test programs that run side by side each see their
// own. Accounts or groups of these names that the machine has are used as they are (in the view,
// its teachers are made members of the class's group). A test that needs them fails where they
// cannot be made, with the reason on the error output, and fails by their names should they go
// from the view while it runs (StillKnown).
struct KnownTeachers {
    TestUser a, b;
    gid_t classGroup = 0;
    std::string aName, bName, className;
    bool made = false;
    std::string why;  // why they could not be made
};

namespace accounts {

inline std::string ReadText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An id from 61100 on that neither the system nor taken uses.
inline unsigned FreeId(bool user, std::vector<unsigned>* taken) {
    for (unsigned id = 61100;; ++id) {
        if (std::find(taken->begin(), taken->end(), id) != taken->end()) continue;
        if (user ? ::getpwuid(id) != nullptr : ::getgrgid(id) != nullptr) continue;
        taken->push_back(id);
        return id;
    }
}

// text, of /etc/group, with user among the members of the group named name.
inline std::string WithMember(const std::string& text, const std::string& name, const std::string& user) {
    std::string out;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (line.compare(0, name.size() + 1, name + ":") == 0) {
            const std::string members = line.substr(line.rfind(':') + 1);
            bool member = false;
            for (size_t m = 0; m <= members.size();) {
                size_t comma = members.find(',', m);
                if (comma == std::string::npos) comma = members.size();
                member = member || members.substr(m, comma - m) == user;
                m = comma + 1;
            }
            if (!member) line += (members.empty() ? "" : ",") + user;
        }
        out += line + "\n";
        at = end + 1;
    }
    return out;
}

// Copies the bytes of the regular file from into a new file to; an entry gone meanwhile is no fault.
inline bool CopyFileBytes(const std::string& from, const std::string& to, std::string* why) {
    const int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (in < 0) {
        if (errno == ENOENT) return true;
        *why = "cannot read " + from + ": " + std::strerror(errno);
        return false;
    }
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    bool ok = out >= 0;
    char buf[65536];
    for (ssize_t n; ok && (n = ::read(in, buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0 && ::write(out, buf, static_cast<size_t>(n)) == n;
    }
    if (!ok) *why = "cannot copy " + from + " to " + to + ": " + std::strerror(errno);
    ::close(in);
    if (out >= 0) ::close(out);
    return ok;
}

// Copies what the folder from holds into the folder to, each folder, file and link with its owner
// and mode (as root). The machine's account tools may be at work meanwhile: an entry gone while it
// is copied is passed over, and their lock files (passwd.lock, group.lock, ...) are not copied, so
// that in the copy nobody holds a lock. Sockets, pipes and devices are passed over: nothing that
// looks up an account reads them.
inline bool CopyTree(const std::string& from, const std::string& to, std::string* why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::directory_iterator it(from, ec);
    if (ec == std::errc::no_such_file_or_directory) return true;  // gone since it was found
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::string src = from + "/" + name, dst = to + "/" + name;
        struct stat st {};
        if (::lstat(src.c_str(), &st) != 0) {
            if (errno == ENOENT) continue;
            *why = "cannot read " + src + ": " + std::strerror(errno);
            return false;
        }
        if (name.ends_with(".lock")) continue;
        bool copied = true;
        if (S_ISDIR(st.st_mode)) {
            copied = ::mkdir(dst.c_str(), 0700) == 0 && CopyTree(src, dst, why);
        } else if (S_ISREG(st.st_mode)) {
            if (!CopyFileBytes(src, dst, why)) return false;
            struct stat was {};
            if (::lstat(dst.c_str(), &was) != 0) continue;  // gone before it was opened
        } else if (S_ISLNK(st.st_mode)) {
            std::string target(static_cast<size_t>(st.st_size) + 1, '\0');
            const ssize_t n = ::readlink(src.c_str(), target.data(), target.size());
            if (n < 0 && errno == ENOENT) continue;
            target.resize(n < 0 ? 0 : static_cast<size_t>(n));
            copied = n >= 0 && ::symlink(target.c_str(), dst.c_str()) == 0;
        } else {
            continue;
        }
        if (!copied) {
            if (why->empty()) *why = "cannot copy " + src + " to " + dst + ": " + std::strerror(errno);
            return false;
        }
        // The owner first: a change of owner clears the set-id bits of a mode.
        if (::lchown(dst.c_str(), st.st_uid, st.st_gid) != 0 ||
            (!S_ISLNK(st.st_mode) && ::chmod(dst.c_str(), st.st_mode & 07777) != 0)) {
            *why = "cannot give " + dst + " the owner and mode of " + src + ": " + std::strerror(errno);
            return false;
        }
    }
    if (ec) *why = "cannot list " + from + ": " + ec.message();
    return !ec;
}

// Replaces the file path with one that holds text, keeping the mode and owner of the one it
// replaces (0644, root's, where there is none).
inline bool PutText(const std::string& path, const std::string& text, std::string* why) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) st.st_mode = 0644;
    const std::string fresh = path + "+";
    {
        std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            *why = "cannot write " + fresh;
            return false;
        }
    }
    if (::chown(fresh.c_str(), st.st_uid, st.st_gid) != 0 ||
        ::chmod(fresh.c_str(), st.st_mode & 07777) != 0 || ::rename(fresh.c_str(), path.c_str()) != 0) {
        *why = "cannot replace " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// How taking a view of its own ended.
enum class View {
    kTaken,      // this process's /etc is now a copy of its own
    kNoView,     // the machine gives no process a view of its own (a container without the right to mount)
    kNotCopied,  // a view was taken, but /etc could not be copied into it: the machine's shows there
};

// Gives this process, and the children it starts from now on, a view of the file system of its own
// (a mount namespace) in which /etc is a copy of this process's /etc, in memory: edit changes the
// copy, by the folder it is given, before the copy covers /etc. Nothing done in the view reaches the
// machine's files, and nothing done to the machine's /etc (a file replaced by rename, an account
// tool's lock) reaches the view. Nothing is left on disk, however the process ends. The reason of
// a failure goes into *why.
inline View OwnEtc(const std::function<bool(const std::string& copy, std::string* why)>& edit,
                   std::string* why) {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        *why = std::string("cannot take a view of the file system of its own: ") + std::strerror(errno);
        return View::kNoView;
    }
    std::error_code ec;
    std::string dir = (std::filesystem::temp_directory_path(ec) / "tlx_etc_XXXXXX").string();
    if (::mkdtemp(dir.data()) == nullptr) {
        *why = "cannot make a folder " + dir + ": " + std::strerror(errno);
        return View::kNotCopied;
    }
    // The copy lives in memory, mounted in the view alone: once it covers /etc, its first place is
    // let go and the folder removed, so that a process killed at any point leaves nothing behind.
    bool ok = ::mount("tlx_etc", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "mode=0755") == 0;
    if (!ok) *why = "cannot make a folder in memory at " + dir + ": " + std::strerror(errno);
    if (ok) {
        struct stat etc {};
        ok = ::stat("/etc", &etc) == 0 && ::chown(dir.c_str(), etc.st_uid, etc.st_gid) == 0 &&
             ::chmod(dir.c_str(), etc.st_mode & 07777) == 0;
        if (!ok) *why = "cannot give " + dir + " the owner and mode of /etc: " + std::strerror(errno);
        ok = ok && CopyTree("/etc", dir, why) && edit(dir, why);
        if (ok && ::mount(dir.c_str(), "/etc", nullptr, MS_BIND, nullptr) != 0) {
            *why = std::string("cannot cover /etc: ") + std::strerror(errno);
            ok = false;
        }
        ::umount2(dir.c_str(), MNT_DETACH);
    }
    ::rmdir(dir.c_str());
    return ok ? View::kTaken : View::kNotCopied;
}

inline KnownTeachers Make() {
    KnownTeachers t;
    t.aName = "tlxteacha";
    t.bName = "tlxteachb";
    t.className = "tlxclass";
    if (::geteuid() != 0) {
        t.why = "only root may make accounts";
        return t;
    }
    std::string users = ReadText("/etc/passwd"), groups = ReadText("/etc/group");
    if (users.empty() || groups.empty()) {
        t.why = "cannot read /etc/passwd and /etc/group";
        return t;
    }
    if (users.back() != '\n') users += '\n';
    if (groups.back() != '\n') groups += '\n';
    std::vector<unsigned> userIds, groupIds;
    if (::getgrnam(t.className.c_str()) == nullptr)
        groups += t.className + ":x:" + std::to_string(FreeId(false, &groupIds)) + ":\n";
    for (const std::string& name : {t.aName, t.bName}) {
        if (::getpwnam(name.c_str()) == nullptr) {
            std::string gid;
            if (const group* own = ::getgrnam(name.c_str())) {
                gid = std::to_string(own->gr_gid);
            } else {
                gid = std::to_string(FreeId(false, &groupIds));
                groups += name + ":x:" + gid + ":\n";
            }
            users += name + ":x:" + std::to_string(FreeId(true, &userIds)) + ":" + gid +
                     "::/nonexistent:/usr/sbin/nologin\n";
        }
        groups = WithMember(groups, t.className, name);
    }
    // The files as read above go into the copy: an account the machine added or removed since is
    // the machine's affair, and the copy's other files stay as they were copied.
    const View view = OwnEtc(
        [&](const std::string& copy, std::string* why) {
            return PutText(copy + "/passwd", users, why) && PutText(copy + "/group", groups, why);
        },
        &t.why);
    if (view == View::kNoView) {
        // A machine that gives no process a view of its own (a container without the right to
        // mount) still runs the tests: the accounts are added to it, which on such a throwaway
        // machine leaves nothing behind that matters, and the reason is told on the error output.
        std::fprintf(stderr, "The test accounts are added to the machine: %s\n", t.why.c_str());
        const int lock = ::open("/tmp/.tlx-test-accounts.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lock >= 0) ::flock(lock, LOCK_EX);
        const int status = std::system(
            "(getent group tlxclass >/dev/null || groupadd tlxclass) && "
            "for u in tlxteacha tlxteachb; do getent passwd $u >/dev/null || "
            "{ (getent group $u >/dev/null || groupadd $u) && "
            "useradd -M -N -s /usr/sbin/nologin -g $u -G tlxclass $u; } || exit 1; done");
        if (lock >= 0) ::close(lock);
        if (status != 0) return t;
    } else if (view != View::kTaken) {
        return t;
    }
    const passwd* a = ::getpwnam(t.aName.c_str());
    const TestUser ua = a ? TestUser{a->pw_uid, a->pw_gid, {}} : TestUser{};
    const passwd* b = ::getpwnam(t.bName.c_str());
    const TestUser ub = b ? TestUser{b->pw_uid, b->pw_gid, {}} : TestUser{};
    const group* g = ::getgrnam(t.className.c_str());
    if (!a || !b || !g) {
        t.why = "the accounts are not found once made";
        return t;
    }
    t.classGroup = g->gr_gid;
    t.a = ua;
    t.b = ub;
    t.a.groups = {t.classGroup};
    t.b.groups = {t.classGroup};
    t.made = true;
    return t;
}

// The teachers this program made, once they are made, and the process that made them.
struct MadeHere {
    const KnownTeachers* teachers = nullptr;
    pid_t by = 0;
};
inline MadeHere& Made() {
    static MadeHere made;
    return made;
}

}  // namespace accounts

// Whether the teachers' accounts and the class's group are known here by their names, with the ids
// they were made with. A failure names them and what became of each: a test whose accounts went
// from its view fails by that, not by a message that names an id where it expected a name.
inline ::testing::AssertionResult StillKnown(const KnownTeachers& t) {
    std::string gone;
    auto check = [&](const std::string& what, const std::string& name, long had, long has) {
        if (has == had) return;
        gone += (gone.empty() ? "" : "; ") + what + " " + name + " (" + std::to_string(had) + ") " +
                (has < 0 ? std::string("is unknown") : "is now " + std::to_string(has));
    };
    const passwd* a = ::getpwnam(t.aName.c_str());
    check("account", t.aName, t.a.uid, a ? static_cast<long>(a->pw_uid) : -1);
    const passwd* b = ::getpwnam(t.bName.c_str());
    check("account", t.bName, t.b.uid, b ? static_cast<long>(b->pw_uid) : -1);
    const group* g = ::getgrnam(t.className.c_str());
    check("group", t.className, t.classGroup, g ? static_cast<long>(g->gr_gid) : -1);
    if (gone.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the test accounts went from this test program's view of /etc while it ran: " << gone
           << "; what the test says of their files names them by id from here on, and fails by that";
}

// A failure of the running test, once, where the teachers this process made are no longer known.
// A child process (a teacher's attempt) looks them up as it may: the test checks in its parent.
inline void ExpectTeachersStillKnown() {
    const KnownTeachers* t = accounts::Made().teachers;
    if (!t || accounts::Made().by != ::getpid()) return;
    static std::string told;  // the test that was told
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "";
    if (name == told) return;
    if (const ::testing::AssertionResult known = StillKnown(*t); !known) {
        told = name;
        ADD_FAILURE() << known.message();
    }
}

inline const KnownTeachers& SystemTeachers() {
    static const KnownTeachers teachers = [] {
        KnownTeachers t = accounts::Make();
        if (!t.made) std::fprintf(stderr, "The test accounts could not be made: %s\n", t.why.c_str());
        return t;
    }();
    if (teachers.made && !accounts::Made().teachers) accounts::Made() = {&teachers, ::getpid()};
    ExpectTeachersStillKnown();
    return teachers;
}

// Gives path to owner and group and sets its mode, as the class folder and its files are set up.
inline void Share(const std::filesystem::path& path, uid_t owner, gid_t group, mode_t mode) {
    ASSERT_EQ(::lchown(path.c_str(), owner, group), 0) << path;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

// Gives a file an access list that lets user uid read and write it, as setfacl -m u:<uid>:rw does.
inline bool GiveAccessList(const std::filesystem::path& file, uid_t uid) {
    struct Entry {
        uint16_t tag, perm;
        uint32_t id;
    };
    constexpr uint32_t kUndefined = 0xffffffff;
    const struct {
        uint32_t version = 2;
        Entry entries[5];
    } acl{2,
          {{0x01, 6, kUndefined},
           {0x02, 6, uid},
           {0x04, 6, kUndefined},
           {0x10, 6, kUndefined},
           {0x20, 4, kUndefined}}};
    return ::setxattr(file.c_str(), "system.posix_acl_access", &acl, sizeof acl, 0) == 0;
}
// The tags of an access list's entries, and the id of an entry that names no account.
namespace acl {
inline constexpr uint32_t kNone = 0xffffffff, kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kMask = 0x10,
                          kOther = 0x20;
}  // namespace acl

// Gives path the access list of entries (tag, perm, id), as setfacl would set it.
inline bool SetAccessList(const std::filesystem::path& path,
                          const std::vector<std::array<uint32_t, 3>>& entries) {
    std::string bytes(4, '\0');
    bytes[0] = 2;  // the list's version
    for (const auto& [tag, perm, id] : entries) {
        const uint16_t t = static_cast<uint16_t>(tag), p = static_cast<uint16_t>(perm);
        bytes.append(reinterpret_cast<const char*>(&t), 2);
        bytes.append(reinterpret_cast<const char*>(&p), 2);
        bytes.append(reinterpret_cast<const char*>(&id), 4);
    }
    return ::setxattr(path.c_str(), "system.posix_acl_access", bytes.data(), bytes.size(), 0) == 0;
}

inline bool HasAccessList(const std::filesystem::path& file) {
    return ::getxattr(file.c_str(), "system.posix_acl_access", nullptr, 0) > 0;
}

// Runs attempt in a child process as user (so only as root, who may become anyone): a colleague
// of a shared class folder. dir, the folder of the files, and the folders above it are opened for
// passing. What attempt returns comes back in *said; a child that could not become user, or cannot
// reach dir, is a failure.
inline ::testing::AssertionResult AsUser(const TestUser& user, const std::filesystem::path& dir,
                                         const std::function<std::string()>& attempt, std::string* said) {
    if (::geteuid() != 0) return ::testing::AssertionFailure() << "only root may run a test as another user";
    LetEveryonePassTo(dir);
    std::string text;
    const int code = RunInChild(
        [&] { return BecomeUser(user); },
        [&] { return ::access(dir.c_str(), X_OK) == 0 ? kChildSaid : kChildCannotReach; }, attempt, &text);
    // What the child said names the teachers as this view knows them.
    ExpectTeachersStillKnown();
    switch (code) {
        case kChildSaid:
            *said = text;
            return ::testing::AssertionSuccess();
        case kChildNoDrop:
            return ::testing::AssertionFailure() << "the child could not become user " << user.uid;
        case kChildCannotReach:
            return ::testing::AssertionFailure() << "user " << user.uid << " cannot reach " << dir;
        case kChildTimedOut:
            return ::testing::AssertionFailure() << "as user " << user.uid << ", " << ChildKilledText();
        default:
            return ::testing::AssertionFailure() << "the child did not end normally or could not tell";
    }
}

// Runs command through a shell as user, in a child process, as pasted into a terminal: the whole
// text to `sh -c`. Its exit status; 254 when the child could not run as user.
inline int ShellAs(const TestUser& user, const std::filesystem::path& dir, const std::string& command) {
    std::string said;
    if (!AsUser(
            user, dir,
            [&] {
                const int status = std::system(("sh -c " + ShellQuoted(command)).c_str());
                return std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 255);
            },
            &said))
        return 254;
    return std::atoi(said.c_str());
}

// Runs attempt as a user who may read `dir` but not write it: a class folder that another user
// made. As root, `dir` becomes readable for everyone and writable for its owner alone, the folders
// above it in the test's scratch folder are opened to everyone for passing, and attempt runs in a
// child process that has become the user nobody. Where nobody cannot pass through the temporary
// folder (a private one, as scripts/test.sh makes), `dir` is made read-only for everyone and the
// child stays root but gives up every capability, so that the folder's permissions bind it as
// they bind any user. Run by an ordinary user, `dir` is made read-only and attempt runs in a child
// all the same. What attempt returns comes back in *said; a child that could not drop its
// privileges, or that may still write `dir`, is a failure, never a pass.
inline ::testing::AssertionResult AsAnotherUser(const std::filesystem::path& dir,
                                                const std::function<std::string()>& attempt,
                                                std::string* said) {
    namespace fs = std::filesystem;
    enum Drop { kBecomeNobody, kGiveUpCapabilities, kAsIs };
    auto run = [&](Drop drop, std::string* text) {
        auto become = [drop] {
            if (drop == kBecomeNobody) return BecomeUser({kNobody, kNobody, {}});
            if (drop == kGiveUpCapabilities) {
                __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
                __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
                return ::syscall(SYS_capset, &header, none) == 0;
            }
            return true;
        };
        auto check = [&] {
            if (::access(dir.c_str(), R_OK | X_OK) != 0) return int{kChildCannotReach};
            if (::access(dir.c_str(), W_OK) == 0) return int{kChildMayWrite};
            return int{kChildSaid};
        };
        return RunInChild(become, check, attempt, text);
    };
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    std::error_code ec;
    int code = kChildCannotReach;
    std::string text;
    if (::geteuid() == 0) {
        fs::permissions(dir, readOnly | fs::perms::owner_write);
        for (fs::path up = dir.parent_path(); up.has_relative_path(); up = up.parent_path()) {
            if (up == fs::temp_directory_path(ec)) break;
            fs::permissions(up, fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add, ec);
        }
        code = run(kBecomeNobody, &text);
    }
    if (code == kChildCannotReach) {
        text.clear();
        fs::permissions(dir, readOnly);
        code = run(::geteuid() == 0 ? kGiveUpCapabilities : kAsIs, &text);
    }
    fs::permissions(dir, readOnly | fs::perms::owner_write, ec);
    switch (code) {
        case kChildSaid:
            *said = text;
            return ::testing::AssertionSuccess();
        case kChildNoDrop:
            return ::testing::AssertionFailure() << "the child could not give up its privileges";
        case kChildCannotReach:
            return ::testing::AssertionFailure() << "the child cannot read " << dir;
        case kChildMayWrite:
            return ::testing::AssertionFailure() << "the child may still write " << dir;
        case kChildTimedOut:
            return ::testing::AssertionFailure() << ChildKilledText();
        default:
            return ::testing::AssertionFailure() << "the child did not end normally or could not tell";
    }
}

}  // namespace tlx::test

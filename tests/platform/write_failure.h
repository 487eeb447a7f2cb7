// Ways to make a file write fail that hold for root too (tests run as root, for whom folder
// permissions are no obstacle): a file-size limit that stops the write part-way, as a full disk
// would, a "folder" that is really a file, and a child process that file permissions bind.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace tlx::test {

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
    const pid_t child = ::fork();
    if (child < 0) return ::testing::AssertionFailure() << "fork failed";
    if (child == 0) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
        if (::syscall(SYS_capset, &header, none) != 0) ::_exit(2);
        ::_exit(attempt() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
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
    enum Exit { kSaid = 0, kNoDrop = 2, kCannotReach = 3, kMayWrite = 4, kNoPipe = 5 };
    auto run = [&](Drop drop, std::string* text) {
        int pipe[2];
        if (::pipe(pipe) != 0) return int{kNoPipe};
        const pid_t child = ::fork();
        if (child < 0) return int{kNoPipe};
        if (child == 0) {
            ::close(pipe[0]);
            if (drop == kBecomeNobody &&
                (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
                ::_exit(kNoDrop);
            if (drop == kGiveUpCapabilities) {
                __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
                __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
                if (::syscall(SYS_capset, &header, none) != 0) ::_exit(kNoDrop);
            }
            if (::access(dir.c_str(), R_OK | X_OK) != 0) ::_exit(kCannotReach);
            if (::access(dir.c_str(), W_OK) == 0) ::_exit(kMayWrite);
            const std::string out = attempt();
            for (size_t done = 0; done < out.size();) {
                const ssize_t n = ::write(pipe[1], out.data() + done, out.size() - done);
                if (n <= 0) ::_exit(kNoPipe);
                done += static_cast<size_t>(n);
            }
            ::_exit(kSaid);
        }
        ::close(pipe[1]);
        char buf[4096];
        for (ssize_t n; (n = ::read(pipe[0], buf, sizeof buf)) != 0;) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            text->append(buf, static_cast<size_t>(n));
        }
        ::close(pipe[0]);
        int status = 0;
        if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return int{kNoPipe};
        return WEXITSTATUS(status);
    };
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    std::error_code ec;
    int code = kCannotReach;
    std::string text;
    if (::geteuid() == 0) {
        fs::permissions(dir, readOnly | fs::perms::owner_write);
        for (fs::path up = dir.parent_path(); up.has_relative_path(); up = up.parent_path()) {
            if (up == fs::temp_directory_path(ec)) break;
            fs::permissions(up, fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add, ec);
        }
        code = run(kBecomeNobody, &text);
    }
    if (code == kCannotReach) {
        text.clear();
        fs::permissions(dir, readOnly);
        code = run(::geteuid() == 0 ? kGiveUpCapabilities : kAsIs, &text);
    }
    fs::permissions(dir, readOnly | fs::perms::owner_write, ec);
    switch (code) {
        case kSaid:
            *said = text;
            return ::testing::AssertionSuccess();
        case kNoDrop:
            return ::testing::AssertionFailure() << "the child could not give up its privileges";
        case kCannotReach:
            return ::testing::AssertionFailure() << "the child cannot read " << dir;
        case kMayWrite:
            return ::testing::AssertionFailure() << "the child may still write " << dir;
        default:
            return ::testing::AssertionFailure() << "the child did not end normally or could not tell";
    }
}

}  // namespace tlx::test

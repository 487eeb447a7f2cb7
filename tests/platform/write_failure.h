// Ways to make a file write fail that hold for root too (tests run as root, for whom folder
// permissions are no obstacle): a file-size limit that stops the write part-way, as a full disk
// would, a "folder" that is really a file, and a child process that file permissions bind.
#pragma once

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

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

}  // namespace tlx::test

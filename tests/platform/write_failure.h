// Ways to make a file write fail that hold for root too (tests run as root, for whom folder
// permissions are no obstacle): a file-size limit that stops the write part-way, as a full disk
// would, and a "folder" that is really a file.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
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

// Runs an attempt to write into `dir` as a user whom file permissions bind. Root may write any file,
// so as root the attempt runs in a child process that has given up its privileges; the folders from
// `dir` up to the temporary folder (scratch folders are made private to their owner, and so may be
// the temporary folder a test run is given) are first opened for it to pass through. True when the
// attempt returned true.
inline ::testing::AssertionResult AsUnprivilegedUser(const std::filesystem::path& dir,
                                                     const std::function<bool()>& attempt) {
    if (::geteuid() != 0) {
        return attempt() ? ::testing::AssertionSuccess()
                         : ::testing::AssertionFailure() << "the attempt failed";
    }
    const std::filesystem::path top =
        std::filesystem::weakly_canonical(std::filesystem::temp_directory_path());
    const std::filesystem::path start = std::filesystem::weakly_canonical(dir);
    const auto below = start.lexically_relative(top);
    if (below.empty() || *below.begin() == "..") {
        return ::testing::AssertionFailure() << dir << " is not in the temporary folder " << top;
    }
    for (std::filesystem::path p = start;; p = p.parent_path()) {
        std::filesystem::permissions(p, std::filesystem::perms::others_exec,
                                     std::filesystem::perm_options::add);
        if (p == top || p == p.parent_path()) break;
    }
    const pid_t child = ::fork();
    if (child < 0) return ::testing::AssertionFailure() << "fork failed";
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        ::_exit(attempt() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return ::testing::AssertionFailure() << "the child process did not end normally";
    }
    if (WEXITSTATUS(status) == 2) return ::testing::AssertionFailure() << "the child could not give up root";
    if (WEXITSTATUS(status) != 0) return ::testing::AssertionFailure() << "the attempt failed";
    return ::testing::AssertionSuccess();
}

}  // namespace tlx::test

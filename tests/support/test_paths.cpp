// Scratch folders for tests that write files. They are removed by a test event listener at the
// end of the test that made them, so a test run leaves nothing in the temporary folder; the
// program's own folder goes at its end.
#include "support/test_paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace tlx::test {

namespace {

namespace fs = std::filesystem;

struct Scratch {
    std::timed_mutex mutex;
    fs::path root;                  // empty until the first scratch folder
    pid_t owner = 0;                // the process that made root
    std::vector<fs::path> of_test;  // removed when the running test ends
};

Scratch& State() {
    static Scratch* s = new Scratch;  // never destroyed: the exit handler may run after statics go
    return *s;
}

void RemoveQuietly(const fs::path& p) {
    std::error_code ec;
    fs::remove_all(p, ec);
}

void RemoveTestFolders() {
    Scratch& s = State();
    std::lock_guard lock(s.mutex);
    for (const auto& p : s.of_test) RemoveQuietly(p);
    s.of_test.clear();
}

// A child forked by a test (a death test) that ends with exit() runs the handlers it inherited:
// the folder is still the test program's, which goes on using it.
void RemoveRoot() {
    Scratch& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.root.empty() && s.owner == ::getpid()) RemoveQuietly(s.root);
    s.of_test.clear();
}

class ScratchCleanup : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { RemoveTestFolders(); }
    void OnTestProgramEnd(const ::testing::UnitTest&) override { RemoveRoot(); }
};

// Makes the program's folder on first use (lock held).
const fs::path& RootLocked(Scratch& s) {
    if (s.root.empty()) {
        std::string tmpl = (fs::temp_directory_path() / "tlx_test_XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a scratch folder in " + tmpl);
        s.root = tmpl;
        s.owner = ::getpid();
        std::atexit([] { RemoveRoot(); });
        // Takes ownership. Appended while a test runs, it still sees that test's end.
        ::testing::UnitTest::GetInstance()->listeners().Append(new ScratchCleanup);
    }
    return s.root;
}

fs::path Make(const std::string& name, bool shared) {
    Scratch& s = State();
    std::lock_guard lock(s.mutex);
    const fs::path dir = RootLocked(s) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (!shared && ::testing::UnitTest::GetInstance()->current_test_info() != nullptr)
        s.of_test.push_back(dir);
    return dir;
}

}  // namespace

fs::path ScratchDir(const std::string& name) {
    return Make(name, false);
}

fs::path SharedScratchDir(const std::string& name) {
    return Make(name, true);
}

fs::path ScratchRoot() {
    Scratch& s = State();
    std::lock_guard lock(s.mutex);
    return RootLocked(s);
}

std::string RemoveScratchBeforeQuickExit() {
    Scratch& s = State();
    // The lock is kept to the end, so that the test still running makes no folder once the program
    // is being ended. A test stuck while it holds the lock (in a removal that hangs) is waited for a
    // moment only: the folder is removed all the same.
    [[maybe_unused]] const bool locked = s.mutex.try_lock_for(std::chrono::seconds(2));
    if (s.root.empty() || s.owner != ::getpid()) return "";
    // The test, or a child it started, may still be writing into its folder: removed again until
    // it is gone.
    std::error_code ec;
    for (int tries = 0; tries < 50; ++tries) {
        ec.clear();
        fs::remove_all(s.root, ec);
        std::error_code unused;
        if (fs::symlink_status(s.root, unused).type() == fs::file_type::not_found) return "";
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return s.root.string() + " is still there" + (ec ? ": " + ec.message() : "");
}

}  // namespace tlx::test

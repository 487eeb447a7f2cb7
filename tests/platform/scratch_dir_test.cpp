// Scratch folders of the tests go when their test ends, whether it passed, failed or threw: the
// test program runs helper tests of its own in a child process with a temporary folder of their
// own, which must be empty when the child is done.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "support/child_wait.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

namespace fs = std::filesystem;

fs::path WriteScratch(const std::string& name) {
    const fs::path dir = test::ScratchDir(name);
    std::ofstream(dir / "file.txt") << "scratch";
    fs::create_directories(dir / "sub");
    std::ofstream(dir / "sub" / "more.txt") << "scratch";
    return dir;
}

// The child's own tests. They exist only in the child (registered when TLX_SCRATCH_CHILD is set),
// so that no test list, ctest's included, holds tests that are skipped by design; in the child they
// run in the order registered.
class ScratchChildTest : public ::testing::Test {
  public:
    explicit ScratchChildTest(std::function<void()> body) : body_(std::move(body)) {}
    void TestBody() override { body_(); }

  private:
    std::function<void()> body_;
};

void RegisterChildTest(const char* name, int line, std::function<void()> body,
                       const char* suite = "ScratchChild") {
    ::testing::RegisterTest(suite, name, nullptr, nullptr, __FILE__, line,
                            [body]() -> ::testing::Test* { return new ScratchChildTest(body); });
}

[[maybe_unused]] const bool kChildTestsRegistered = [] {
    if (std::getenv("TLX_SCRATCH_CHILD") == nullptr) return false;
    RegisterChildTest("Passes", __LINE__, [] { WriteScratch("passes"); });
    RegisterChildTest("Fails", __LINE__, [] {
        WriteScratch("fails");
        FAIL() << "meant to fail";
    });
    RegisterChildTest("Throws", __LINE__, [] {
        WriteScratch("throws");
        throw std::runtime_error("meant to throw");
    });
    // Runs after the three: their folders are gone already, the program's not yet.
    RegisterChildTest("EarlierFoldersAreGone", __LINE__, [] {
        for (const char* name : {"passes", "fails", "throws"})
            EXPECT_FALSE(fs::exists(test::ScratchRoot() / name)) << name;
    });
    // Run alone with a time limit of one second: a folder of its own and a shared one, told on the
    // output, then a sleep well past the limit (and within the child's own).
    RegisterChildTest(
        "SleepsPastItsLimit", __LINE__,
        [] {
            const fs::path own = WriteScratch("sleeper");
            const fs::path shared = test::SharedScratchDir("sleeper_shared");
            std::ofstream(shared / "file.txt") << "scratch";
            std::printf("made %s and %s\n", own.string().c_str(), shared.string().c_str());
            std::fflush(stdout);
            std::this_thread::sleep_for(std::chrono::seconds(test::kChildLimitSeconds - 10));
        },
        "ScratchLimitChild");
    return true;
}();

struct ChildRun {
    int status = 0;
    std::string log;
};

// This program run again as a child with env and the tests of filter, in a temporary folder of its
// own (tmp) and within the child limit (timeout: 137 when killed); its output in log.
ChildRun RunChild(const fs::path& tmp, const std::string& env, const std::string& filter) {
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const fs::path log = tmp.parent_path() / (tmp.filename().string() + ".log");
    const std::string command = "TLX_SCRATCH_CHILD=1 " + env + " TMPDIR='" + tmp.string() +
                                "' timeout -s KILL " + std::to_string(test::kChildLimitSeconds) + " '" +
                                self.string() + "' --gtest_filter='" + filter + "' >'" + log.string() +
                                "' 2>&1";
    ChildRun run;
    run.status = std::system(command.c_str());
    std::ifstream in(log);
    run.log.assign(std::istreambuf_iterator<char>(in), {});
    return run;
}

TEST(ScratchDirTest, FoldersGoWhenTheirTestEndsAndTheProgramsFolderWhenItEnds) {
    const fs::path tmp = test::ScratchDir("child_tmp");
    const ChildRun child = RunChild(tmp, "", "ScratchChild.*");
    ASSERT_TRUE(WIFEXITED(child.status)) << child.log;
    EXPECT_EQ(WEXITSTATUS(child.status), 1) << "two of the child's tests fail\n" << child.log;
    EXPECT_NE(child.log.find("[       OK ] ScratchChild.EarlierFoldersAreGone"), std::string::npos)
        << child.log;
    EXPECT_TRUE(fs::is_empty(tmp)) << fs::directory_iterator(tmp)->path();
}

// A test stopped by its time limit ends the program at once, without its exit handlers: the
// program's folders go first, and the test is named as failed.
TEST(ScratchDirTest, ATestStoppedByItsTimeLimitFailsByNameAndLeavesNoFolder) {
    const fs::path tmp = test::ScratchDir("limit_tmp");
    const ChildRun child = RunChild(tmp, "TLX_TEST_LIMIT_SECONDS=1", "ScratchLimitChild.*");
    ASSERT_TRUE(WIFEXITED(child.status)) << child.log;
    EXPECT_EQ(WEXITSTATUS(child.status), 1) << child.log;
    EXPECT_NE(child.log.find("made " + tmp.string() + "/"), std::string::npos) << child.log;
    EXPECT_NE(child.log.find("[  FAILED  ] ScratchLimitChild.SleepsPastItsLimit (still running after 1 s)"),
              std::string::npos)
        << child.log;
    EXPECT_TRUE(fs::is_empty(tmp)) << fs::directory_iterator(tmp)->path() << "\n" << child.log;
    EXPECT_EQ(child.log.find("could not be removed"), std::string::npos) << child.log;
}

// A child forked by a test (a death test's) that ends with exit() runs the exit handlers it was
// forked with: the folders are still the test program's, and stay.
TEST(ScratchDirTest, AForkedChildEndingWithExitLeavesTheProgramsFolders) {
    const fs::path shared = test::SharedScratchDir("outlives_child");
    const fs::path own = test::ScratchDir("own");
    EXPECT_EXIT(std::exit(0), testing::ExitedWithCode(0), "");
    EXPECT_TRUE(fs::exists(shared));
    EXPECT_TRUE(fs::exists(own));
}

}  // namespace
}  // namespace tlx

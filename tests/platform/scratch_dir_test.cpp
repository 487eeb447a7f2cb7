// Scratch folders of the tests go when their test ends, whether it passed, failed or threw: the
// test program runs helper tests of its own in a child process with a temporary folder of their
// own, which must be empty when the child is done.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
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

void RegisterChildTest(const char* name, int line, std::function<void()> body) {
    ::testing::RegisterTest("ScratchChild", name, nullptr, nullptr, __FILE__, line,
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
    return true;
}();

TEST(ScratchDirTest, FoldersGoWhenTheirTestEndsAndTheProgramsFolderWhenItEnds) {
    const fs::path tmp = test::ScratchDir("child_tmp");
    const fs::path self = fs::read_symlink("/proc/self/exe");
    // The child has a time limit, as every test's child has (support/child_wait.h): 137 when killed.
    const std::string command = "TLX_SCRATCH_CHILD=1 TMPDIR='" + tmp.string() + "' timeout -s KILL " +
                                std::to_string(test::kChildLimitSeconds) + " '" + self.string() +
                                "' --gtest_filter='ScratchChild.*' >'" + tmp.string() + "/../child.log' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << "two of the child's tests fail";
    std::ifstream log(tmp.parent_path() / "child.log");
    const std::string text{std::istreambuf_iterator<char>(log), {}};
    EXPECT_NE(text.find("[       OK ] ScratchChild.EarlierFoldersAreGone"), std::string::npos) << text;
    EXPECT_TRUE(fs::is_empty(tmp)) << fs::directory_iterator(tmp)->path();
}

}  // namespace
}  // namespace tlx

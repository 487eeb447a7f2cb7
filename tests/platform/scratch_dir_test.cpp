// Scratch folders of the tests go when their test ends, whether it passed, failed or threw: the
// test program runs helper tests of its own in a child process with a temporary folder of their
// own, which must be empty when the child is done.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "support/test_paths.h"

namespace tlx {
namespace {

namespace fs = std::filesystem;

// The helpers run only in the child, where this is set.
bool InChild() {
    return std::getenv("TLX_SCRATCH_CHILD") != nullptr;
}

fs::path WriteScratch(const std::string& name) {
    const fs::path dir = test::ScratchDir(name);
    std::ofstream(dir / "file.txt") << "scratch";
    fs::create_directories(dir / "sub");
    std::ofstream(dir / "sub" / "more.txt") << "scratch";
    return dir;
}

TEST(ScratchChild, Passes) {
    if (!InChild()) GTEST_SKIP() << "runs in the child only";
    WriteScratch("passes");
}
TEST(ScratchChild, Fails) {
    if (!InChild()) GTEST_SKIP() << "runs in the child only";
    WriteScratch("fails");
    FAIL() << "meant to fail";
}
TEST(ScratchChild, Throws) {
    if (!InChild()) GTEST_SKIP() << "runs in the child only";
    WriteScratch("throws");
    throw std::runtime_error("meant to throw");
}
// Runs after the three in the child: their folders are gone already, the program's not yet.
TEST(ScratchChild, EarlierFoldersAreGone) {
    if (!InChild()) GTEST_SKIP() << "runs in the child only";
    for (const char* name : {"passes", "fails", "throws"})
        EXPECT_FALSE(fs::exists(test::ScratchRoot() / name)) << name;
}

TEST(ScratchDirTest, FoldersGoWhenTheirTestEndsAndTheProgramsFolderWhenItEnds) {
    const fs::path tmp = test::ScratchDir("child_tmp");
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const std::string command = "TLX_SCRATCH_CHILD=1 TMPDIR='" + tmp.string() + "' '" + self.string() +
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

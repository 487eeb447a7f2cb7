// Program folder, file name and version, and the folder override that tests rely on.
#include "platform/program_info.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace tlx {
namespace {

TEST(ProgramInfoTest, FolderIsTheExecutablesUnlessOverridden) {
    const auto exe = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(ProgramFolder(), exe.parent_path().string());
    EXPECT_EQ(ProgramFileName(), exe.filename().string());

    SetProgramFolderForTesting("/tmp/games/");
    EXPECT_EQ(ProgramFolder(), "/tmp/games");
    SetProgramFolderForTesting("");
    EXPECT_EQ(ProgramFolder(), exe.parent_path().string());
}

TEST(ProgramInfoTest, VersionIsTheBuildsVersion) {
    EXPECT_EQ(ProgramVersion(), TLX_VERSION);
}

}  // namespace
}  // namespace tlx

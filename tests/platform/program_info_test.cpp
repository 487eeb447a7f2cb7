// Program folder, file name and version: the folder is the user's own (TELLERIX_HOME or the
// documents folder), never the executable's, and the folder start-up sets wins.
#include "platform/program_info.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace tlx {
namespace {

// Sets an environment variable for the life of the object and restores it afterwards.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(ProgramInfoTest, FolderIsTheUsersOwnNeverTheExecutables) {
    const auto exe = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(ProgramFileName(), exe.filename().string());
    SetProgramFolder("");

    struct Case {
        const char* home;
        const char* tellerixHome;
        std::string expected;
    };
    const std::string cwd = std::filesystem::current_path().string();
    const Case cases[] = {
        {"/home/ann", nullptr, "/home/ann/Documents/Tellerix"},
        {"/home/ann", "", "/home/ann/Documents/Tellerix"},  // empty names no folder
        {"/home/ann", "/srv/class/games/", "/srv/class/games"},
        {"/home/ann", "games", cwd + "/games"},  // a relative name is taken from where we start
    };
    for (const Case& c : cases) {
        ScopedEnv home("HOME", c.home);
        ScopedEnv tellerix(kProgramHomeVariable, c.tellerixHome);
        EXPECT_EQ(ProgramFolder(), c.expected) << (c.tellerixHome ? c.tellerixHome : "(unset)");
        EXPECT_NE(ProgramFolder(), exe.parent_path().string());
    }

    SetProgramFolder("/tmp/games/");
    EXPECT_EQ(ProgramFolder(), "/tmp/games");
    SetProgramFolder("");
}

TEST(ProgramInfoTest, VersionIsTheBuildsVersion) {
    EXPECT_EQ(ProgramVersion(), TLX_VERSION);
}

}  // namespace
}  // namespace tlx

// Program folder, file name and version: the folder is the user's own (TELLERIX_HOME or the
// documents folder), never the executable's, and the folder start-up sets wins.
#include "platform/program_info.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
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
    ScopedEnv config("XDG_CONFIG_HOME", "/nonexistent-config");  // no desktop's own folder names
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

// Without HOME (a service, "env -i", cron) the home folder is the account's own, never the top of
// the file system.
TEST(ProgramInfoTest, WithoutHomeTheAccountsHomeFolderIsTaken) {
    SetProgramFolder("");
    const passwd* account = ::getpwuid(::getuid());
    ASSERT_NE(account, nullptr);
    const std::string own = account->pw_dir;
    ASSERT_FALSE(own.empty());
    ScopedEnv config("XDG_CONFIG_HOME", "/nonexistent-config");
    ScopedEnv tellerix(kProgramHomeVariable, nullptr);
    for (const char* home : {static_cast<const char*>(nullptr), ""}) {
        ScopedEnv unset("HOME", home);
        EXPECT_EQ(HomeFolder(), own);
        const std::string expected = (own == "/" ? "" : own) + "/Documents/Tellerix";
        EXPECT_EQ(DefaultProgramFolder(), expected);
        EXPECT_EQ(ProgramFolder(), expected);
        if (own != "/") {
            EXPECT_NE(ProgramFolder(), "/Documents/Tellerix");
        }
    }
}

// The desktop's own documents folder, as its user-dirs file names it, holds the program folder.
TEST(ProgramInfoTest, DocumentsFolderIsTheDesktops) {
    SetProgramFolder("");
    const auto config =
        std::filesystem::temp_directory_path() / ("tlx_user_dirs_" + std::to_string(::getpid()));
    std::filesystem::create_directories(config);
    struct Case {
        const char* file;  // user-dirs.dirs; nullptr: none
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {nullptr, "/home/ann", "/home/ann/Documents/Tellerix"},
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", "/home/ann",
         "/home/ann/Dokumente/Tellerix"},
        {"# written by the desktop\r\nXDG_DOCUMENTS_DIR=\"/srv/docs/ann/\"\r\n", "/home/ann",
         "/srv/docs/ann/Tellerix"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/\"\n", "/home/ann", "/home/ann/Tellerix"},
        // A name that is no folder is passed over.
        {"XDG_DOCUMENTS_DIR=\"Documents\"\n", "/home/ann", "/home/ann/Documents/Tellerix"},
        {"XDG_DOCUMENTS_DIR=\"$HOMEWORK\"\n", "/home/ann", "/home/ann/Documents/Tellerix"},
    };
    ScopedEnv xdg("XDG_CONFIG_HOME", config.c_str());
    ScopedEnv tellerix(kProgramHomeVariable, nullptr);
    for (const Case& c : cases) {
        std::filesystem::remove(config / "user-dirs.dirs");
        if (c.file) std::ofstream(config / "user-dirs.dirs", std::ios::binary) << c.file;
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(DefaultProgramFolder(), c.expected) << (c.file ? c.file : "(no file)");
    }
    std::filesystem::remove_all(config);
}

// The About box writes the version as major, minor and revision, each in decimal without a
// leading blank or zero, "." between them (the release's own number is checked there).
TEST(ProgramInfoTest, VersionIsThreeDecimalNumbers) {
    EXPECT_TRUE(std::regex_match(ProgramVersion(), std::regex("(0|[1-9][0-9]*)(\\.(0|[1-9][0-9]*)){2}")))
        << ProgramVersion();
}

// A folder name that is not UTF-8 (a class folder named on an older system) is the folder, byte
// for byte: never another name made of its look-alike.
TEST(ProgramInfoTest, TheFoldersBytesAreKept) {
    const std::string named = "/srv/class/caf\xE9/week\xFF";
    ScopedEnv tellerix(kProgramHomeVariable, named.c_str());
    EXPECT_EQ(DefaultProgramFolder(), named);
    SetProgramFolder(named + "/");
    EXPECT_EQ(ProgramFolder(), named);
    SetProgramFolder("");
}

}  // namespace
}  // namespace tlx

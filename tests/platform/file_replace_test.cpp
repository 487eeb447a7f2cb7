// Replacing game files where a class shares a folder: a link put in place of a game file cannot
// aim a save at a file outside the folder, and a file frozen read-only stays so, for root too.
#include "platform/file_replace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/profile_file.h"
#include "platform/program_info.h"
#include "platform/write_failure.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

namespace fs = std::filesystem;
using test::ReadAll;
using test::WriteAll;

TEST(FileReplaceTest, ALinkOutOfTheFolderIsNotFollowed) {
    const auto home = test::ScratchDir("replace_home");
    const auto data = test::ScratchDir("replace_data");
    const auto elsewhere = test::ScratchDir("replace_elsewhere");
    SetProgramFolderForTesting(home.string());
    const std::string precious = "someone's own file\n";
    WriteAll(elsewhere / "notes.txt", precious);
    fs::create_directory(home / "share");
    WriteAll(home / "share" / "GAMEINI.TLX", "[DATA]\r\n");
    WriteAll(home / "DECIS02.TLX", "old");

    const struct {
        const char* name;
        fs::path link, target;
        bool replaced;
    } cases[] = {
        {"a decision file linked to a file elsewhere", data / "DECIS01.TLX", elsewhere / "notes.txt", false},
        {"a settings file linked to a file elsewhere", home / "GAMEINI.TLX", elsewhere / "notes.txt", false},
        {"a link through the parent folder", home / "DECIS03.TLX",
         home / ".." / "replace_elsewhere" / "notes.txt", false},
        {"a link to a file below its folder", data / "DECIS04.TLX", home / "share" / "GAMEINI.TLX", true},
        {"a data folder's file linked into the program folder", data / "DECIS02.TLX", home / "DECIS02.TLX",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(c.link);
        fs::create_symlink(c.target, c.link);
        std::string error;
        EXPECT_EQ(ReplaceFileContents(c.link.string(), "new", &error), c.replaced) << error;
        EXPECT_TRUE(fs::is_symlink(c.link));
        if (c.replaced) {
            EXPECT_EQ(ReadAll(c.target), "new");
        } else {
            EXPECT_EQ(ReadAll(c.target), precious);
            EXPECT_EQ(error, c.link.string() + " is a link to " + fs::canonical(c.target).string() +
                                 ", outside the folder " + fs::canonical(c.link.parent_path()).string() +
                                 ", and is not replaced");
        }
    }
    // The settings functions say the same and write nothing.
    std::string error;
    EXPECT_FALSE(WritePrivateProfileString("DATA01", "Name", "x", (home / "GAMEINI.TLX").string(), &error));
    EXPECT_NE(error.find("outside the folder"), std::string::npos) << error;
    EXPECT_EQ(ReadAll(elsewhere / "notes.txt"), precious);
    EXPECT_EQ(test::EntryCount(elsewhere), 1);
    SetProgramFolderForTesting("");
}

// Every entry of the folder, the hidden lock files among them.
int AllEntries(const fs::path& dir) {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
    return n;
}

// A save that will not replace a file makes no lock file for it: the lock of a file reached
// through a link lies beside the real file, in someone else's folder.
TEST(FileReplaceTest, NoLockFileIsMadeBesideAFileThatIsNotReplaced) {
    const auto home = test::ScratchDir("lock_home");
    const auto elsewhere = test::ScratchDir("lock_elsewhere");
    SetProgramFolderForTesting(home.string());
    const std::string precious = "[DATA01]\r\nName=Someone's\r\n";
    WriteAll(elsewhere / "GAMEINI.TLX", precious);
    const fs::path link = home / "GAMEINI.TLX";
    fs::create_symlink(elsewhere / "GAMEINI.TLX", link);
    const std::string file = link.string();

    EXPECT_NE(ReplaceRefusal(file).find("outside the folder"), std::string::npos) << ReplaceRefusal(file);
    std::string error;
    EXPECT_FALSE(WritePrivateProfileString("DATA01", "Course", "Finance", file, &error));
    EXPECT_NE(error.find("outside the folder"), std::string::npos) << error;
    EXPECT_FALSE(EditPrivateProfile(
        file, [](ProfileText& text) { return text.Set("DATA01", "Course", "Finance"); }, &error));
    // A write that changes nothing is no replacement and still succeeds.
    EXPECT_TRUE(WritePrivateProfileString("DATA01", "Name", "Someone's", file, &error)) << error;
    EXPECT_EQ(ReadAll(elsewhere / "GAMEINI.TLX"), precious);
    EXPECT_EQ(AllEntries(elsewhere), 1) << "no lock file beside the outside file";
    EXPECT_EQ(AllEntries(home), 1);

    // A file that is replaced keeps its lock file beside it, as before.
    WriteAll(home / "OWN.TLX", "[DATA01]\r\n");
    EXPECT_EQ(ReplaceRefusal((home / "OWN.TLX").string()), "");
    EXPECT_TRUE(WritePrivateProfileString("DATA01", "Name", "Fall", (home / "OWN.TLX").string()));
    EXPECT_TRUE(fs::exists(home / ".OWN.TLX.lock"));
    SetProgramFolderForTesting("");
}

// Root may write any file, and access() says so; a file without a write bit for anyone was frozen
// on purpose all the same. The tests run as root where they can.
TEST(FileReplaceTest, AFileWithoutAWriteBitIsNotReplacedEvenByRoot) {
    const auto dir = test::ScratchDir("replace_read_only");
    const std::string before = "[DATA01]\r\nName=Fall\r\n";
    for (const char* name : {"GAMEINI.TLX", "DECIS01.TLX"}) {
        SCOPED_TRACE(name);
        const auto file = dir / name;
        WriteAll(file, before);
        fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        std::string error;
        EXPECT_FALSE(ReplaceFileContents(file.string(), "x", &error));
        EXPECT_NE(error.find(std::strerror(EACCES)), std::string::npos) << error;
        if (::geteuid() == 0) {
            EXPECT_EQ(
                error,
                std::string(std::strerror(EACCES)) +
                    "; the file is read-only for everyone: its permissions must let this user write it");
        }
        EXPECT_FALSE(WritePrivateProfileString("DATA01", "Course", "Finance", file.string()));
        EXPECT_EQ(ReadAll(file), before);
    }
    EXPECT_EQ(test::EntryCount(dir), 2);
    // One write bit, for anyone, is enough for the file's owner.
    fs::permissions(dir / "GAMEINI.TLX", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(WritePrivateProfileString("DATA01", "Course", "Finance", (dir / "GAMEINI.TLX").string()));
}

}  // namespace
}  // namespace tlx

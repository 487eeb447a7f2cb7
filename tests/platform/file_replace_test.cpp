// Replacing game files where a class shares a folder: a link put in place of a game file cannot
// aim a save at a file outside the folder, a file frozen read-only stays so, for root too, and a
// save by one teacher leaves the file writable by the others of the class's group.
#include "platform/file_replace.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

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
                                 ", and is not replaced; to save, move that file into the folder in place "
                                 "of the link");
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

// Two teachers, each with an account of their own and both in the class's group, save in turn
// into the class folder (775, of that group; with the set-group-ID bit too). Every save of either
// succeeds, and every file stays the group's, at its mode, whoever saved it last.
TEST(FileReplaceTest, TwoTeachersOfOneGroupSaveInTurnAndEveryFileStaysTheGroups) {
    // The system knows no account of teacher A, so it cannot tell that A is in the class's group:
    // B's saves of A's files must keep them A's.
    ASSERT_EQ(::getpwuid(test::kTeacherA.uid), nullptr);
    for (const mode_t folderMode : {0775, 02775}) {
        SCOPED_TRACE(folderMode);
        const auto dir = test::ScratchDir(folderMode == 0775 ? "class_folder" : "class_folder_setgid");
        test::Share(dir, test::kTeacherA.uid, test::kClassGroup, folderMode);
        const std::vector<std::string> names = {"GAMEINI.TLX", "DECIS01.TLX", "Fall Bank 1.csv"};
        for (const std::string& name : names) {
            WriteAll(dir / name, "[DATA01]\r\nName=Fall\r\n");
            test::Share(dir / name, test::kTeacherA.uid, test::kClassGroup, 0664);
        }
        for (int round = 1; round <= 4; ++round) {
            SCOPED_TRACE(round);
            const test::TestUser& who = round % 2 ? test::kTeacherB : test::kTeacherA;
            const std::string value = std::to_string(round);
            std::string said;
            ASSERT_TRUE(test::AsUser(
                who, dir,
                [&] {
                    std::string errors, error;
                    ::umask(022);
                    if (!WritePrivateProfileString("DATA01", "Round", value, (dir / names[0]).string(),
                                                   &error))
                        errors += error + "\n";
                    for (size_t i = 1; i < names.size(); ++i)
                        if (!ReplaceFileContents((dir / names[i]).string(), "round " + value, &error))
                            errors += error + "\n";
                    return errors;
                },
                &said));
            EXPECT_EQ(said, "");
            for (const std::string& name : names) {
                struct stat st {};
                ASSERT_EQ(::stat((dir / name).c_str(), &st), 0);
                EXPECT_EQ(st.st_gid, test::kClassGroup) << name;
                EXPECT_EQ(st.st_mode & 07777, 0664u) << name;
                EXPECT_EQ(st.st_uid, test::kTeacherA.uid) << name;
            }
            EXPECT_EQ(ReadAll(dir / names[0]), "[DATA01]\r\nName=Fall\r\nRound=" + value + "\r\n");
            EXPECT_EQ(ReadAll(dir / names[1]), "round " + value);
        }
        EXPECT_EQ(test::EntryCount(dir), static_cast<int>(names.size())) << "nothing left beside the files";
    }
}

// A colleague's file that this teacher may not write, in the class folder this teacher may write,
// is told with its owner, group and mode and what keeps this teacher out, since its bits may well
// look writable; one reached through a link is named, as the link shows nothing of it. The file
// stays as it was.
TEST(FileReplaceTest, AColleaguesFileThisTeacherMayNotWriteIsToldWithWhatKeepsThemOut) {
    struct Case {
        const char* name;
        gid_t group;
        mode_t mode;
        bool linked;
        std::string cause;
    };
    const std::string a = std::to_string(test::kTeacherA.uid), own = std::to_string(test::kTeacherA.gid),
                      cls = std::to_string(test::kClassGroup);
    const Case cases[] = {
        {"A's own group", test::kTeacherA.gid, 0664, false,
         "rw-rw-r--: this user is not in the group " + own},
        {"group may not write", test::kClassGroup, 0644, false, "rw-r--r--: its group may not write it"},
        {"through a link", test::kTeacherA.gid, 0664, true,
         "rw-rw-r--: this user is not in the group " + own},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dir = test::ScratchDir("colleagues_file");
        test::Share(dir, test::kTeacherA.uid, test::kClassGroup, 02775);
        fs::create_directory(dir / "real");
        test::Share(dir / "real", test::kTeacherA.uid, test::kClassGroup, 02775);
        const auto file = c.linked ? dir / "real" / "GAMEINI.real" : dir / "GAMEINI.TLX";
        WriteAll(file, "[DATA01]\r\nName=Fall\r\n");
        test::Share(file, test::kTeacherA.uid, c.group, c.mode);
        if (c.linked) fs::create_symlink("real/GAMEINI.real", dir / "GAMEINI.TLX");
        std::string said;
        ASSERT_TRUE(test::AsUser(
            test::kTeacherB, dir,
            [&] {
                std::string error;
                WritePrivateProfileString("DATA01", "Round", "1", (dir / "GAMEINI.TLX").string(), &error);
                return error;
            },
            &said));
        const std::string which = c.linked ? file.string() + " the link leads to " : "";
        EXPECT_EQ(said, std::string(std::strerror(EACCES)) + "; the file " + which +
                            "is read-only for this user (owner " + a + ", group " +
                            (c.group == test::kClassGroup ? cls : own) + ", " + c.cause +
                            "): its permissions must let this user write it");
        EXPECT_EQ(ReadAll(file), "[DATA01]\r\nName=Fall\r\n");
    }
}

// A file that a colleague may write only through its group, saved by root: root may give the new
// file any group, and the old owner, whom the system does not know, keeps the file.
TEST(FileReplaceTest, RootSavingATeachersFileKeepsItTheirs) {
    const auto dir = test::ScratchDir("replace_by_root");
    const auto file = dir / "GAMEINI.TLX";
    WriteAll(file, "[DATA01]\r\n");
    test::Share(file, test::kTeacherA.uid, test::kClassGroup, 0664);
    std::string error;
    ASSERT_TRUE(WritePrivateProfileString("DATA01", "Name", "Fall", file.string(), &error)) << error;
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, test::kTeacherA.uid);
    EXPECT_EQ(st.st_gid, test::kClassGroup);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    EXPECT_EQ(ReadAll(file), "[DATA01]\r\nName=Fall\r\n");
}

bool OursForTest(const std::string& name) {
    return name == "GAMEINI.TLX" || name == "DECIS01.TLX";
}

// A write in place cut off by a kill leaves the file torn and its whole new contents beside it:
// reads take those, and the next lock of the file or the next start finishes the write.
TEST(FileReplaceTest, AWriteInPlaceCutOffIsReadWholeAndFinished) {
    const auto dir = test::ScratchDir("replace_cut_off");
    const auto file = dir / "GAMEINI.TLX";
    const auto copy = dir / ".GAMEINI.TLX.redo";
    const std::string whole = "[DATA01]\r\nName=Fall\r\nCurrentCycle=7\r\n";
    auto cutOff = [&] {
        WriteAll(file, "[DATA01]\r\nName=Fa");
        WriteAll(copy, whole);
    };
    EXPECT_EQ(InPlaceWritePath(file.string()), copy.string());

    cutOff();
    std::string bytes;
    ASSERT_TRUE(ReadFileContents(file.string(), &bytes));
    EXPECT_EQ(bytes, whole);
    EXPECT_EQ(GetPrivateProfileString("DATA01", "CurrentCycle", "", file.string()), "7");

    // A save holds the file's lock: it finishes the write before it reads.
    ASSERT_TRUE(WritePrivateProfileString("DATA01", "Course", "Finance", file.string()));
    EXPECT_EQ(ReadAll(file), whole + "Course=Finance\r\n");
    EXPECT_FALSE(fs::exists(copy));

    // The next start finishes it too, for the program's own files only.
    cutOff();
    WriteAll(dir / "notes.txt", "mine");
    WriteAll(dir / ".notes.txt.redo", "not the program's");
    EXPECT_EQ(RemoveStaleTemporaryFiles(dir.string(), OursForTest),
              std::vector<std::string>{".GAMEINI.TLX.redo"});
    EXPECT_EQ(ReadAll(file), whole);
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_EQ(ReadAll(dir / "notes.txt"), "mine");
    EXPECT_TRUE(fs::exists(dir / ".notes.txt.redo"));
}

}  // namespace
}  // namespace tlx

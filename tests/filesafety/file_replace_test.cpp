// Replacing game files where a class shares a folder: a link put in place of a game file cannot
// aim a save at a file outside the folder, a file frozen read-only stays so, for root too, and a
// save by one teacher leaves the file writable by the others of the class's group.
#include "filesafety/file_replace.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "filesafety/file_io.h"
#include "filesafety/file_lock.h"
#include "filesafety/game_file_spot.h"
#include "filesafety/in_place_copy.h"
#include "filesafety/in_place_faults.h"
#include "filesafety/in_place_finish.h"
#include "filesafety/in_place_trust.h"
#include "filesafety/stale_files.h"
#include "filesafety/write_failure.h"
#include "messages/way_out.h"
#include "platform/profile_file.h"
#include "platform/program_info.h"
#include "support/copy_names.h"
#include "support/cut_off_write.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

namespace fs = std::filesystem;
using test::CopiesBeside;
using test::CutOffWrite;
using test::GiveAccessList;
using test::HasAccessList;
using test::ReadAll;
using test::SomeFileHolds;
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
        EXPECT_EQ(ReplaceFileContents(PlaceGameFile(c.link.string()), "new", &error), c.replaced) << error;
        EXPECT_TRUE(fs::is_symlink(c.link));
        if (c.replaced) {
            EXPECT_EQ(ReadAll(c.target), "new");
        } else {
            EXPECT_EQ(ReadAll(c.target), precious);
            EXPECT_EQ(error, c.link.string() + " is a link to '" + fs::canonical(c.target).string() + "'" +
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

    EXPECT_NE(ReplaceRefusal(PlaceGameFile(file)).find("outside the folder"), std::string::npos)
        << ReplaceRefusal(PlaceGameFile(file));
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
    EXPECT_EQ(ReplaceRefusal(PlaceGameFile((home / "OWN.TLX").string())), "");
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
        EXPECT_FALSE(ReplaceFileContents(PlaceGameFile(file.string()), "x", &error));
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
                        if (!ReplaceFileContents(PlaceGameFile((dir / names[i]).string()), "round " + value,
                                                 &error))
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
        std::string command;
        const char* is = "is read-only for";
    };
    const std::string a = std::to_string(test::kTeacherA.uid), own = std::to_string(test::kTeacherA.gid),
                      cls = std::to_string(test::kClassGroup);
    const Case cases[] = {
        {"A's own group", test::kTeacherA.gid, 0664, false, "rw-rw-r--: this user is not in the group " + own,
         ""},
        {"group may not write", test::kClassGroup, 0644, false, "rw-r--r--: its group may not write it",
         "; its owner " + a + " or the administrator can let this user write it with: chmod g+rw FILE"},
        {"through a link", test::kTeacherA.gid, 0664, true, "rw-rw-r--: this user is not in the group " + own,
         ""},
        {"nor read", test::kClassGroup, 0600, false, "rw-------: its group may not write it",
         "; its owner " + a +
             " or the administrator can let this user read and write it with: chmod g+rw FILE",
         "may be neither read nor written by"},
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
                if (c.mode & S_IRGRP)
                    return test::SettingsSaveAsTold((dir / "GAMEINI.TLX").string(), "DATA01", "Round", "1");
                // A file this user may not read is not edited but replaced whole, as New Game does.
                std::string error;
                WriteAdvice advice;
                if (ReplaceFileContents(PlaceGameFile((dir / "GAMEINI.TLX").string()), "[DATA01]\r\n", &error,
                                        &advice))
                    return std::string("saved");
                return error + SaidWayOut(advice);
            },
            &said));
        const std::string which = c.linked ? file.string() + " the link leads to " : "";
        const std::string command = test::FillIn(c.command, {{"FILE", file.string()}});
        EXPECT_EQ(said, std::string(std::strerror(EACCES)) + "; the file " + which + c.is +
                            " this user (owner " + a + ", group " +
                            (c.group == test::kClassGroup ? cls : own) + ", " + c.cause +
                            "): its permissions must let this user write it" + command);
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

ino_t Inode(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

// A write in place cut off by a kill leaves the file torn and its whole new contents beside it:
// reads take those, and the next lock of the file or the next start finishes the write.
TEST(FileReplaceTest, AWriteInPlaceCutOffIsReadWholeAndFinished) {
    const auto dir = test::ScratchDir("replace_cut_off");
    const auto file = dir / "GAMEINI.TLX";
    const auto copy = dir / ".GAMEINI.TLX.redo";
    const std::string old = "[DATA01]\r\nName=Fall\r\n";
    const std::string whole = "[DATA01]\r\nName=Fall\r\nCurrentCycle=7\r\n";
    auto cutOff = [&] {
        WriteAll(file, old);
        CutOffWrite(file, whole, 24);
    };
    EXPECT_EQ(InPlaceWritePath(file.string()), copy.string());

    cutOff();
    std::string bytes;
    ASSERT_TRUE(ReadFileContents(PlaceGameFile(file.string()), &bytes));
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
    InPlaceNotes told;
    EXPECT_EQ(RemoveStaleTemporaryFiles(dir.string(), OursForTest, &told),
              std::vector<std::string>{".GAMEINI.TLX.redo"});
    EXPECT_EQ(ReadAll(file), whole);
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_EQ(ReadAll(dir / "notes.txt"), "mine");
    EXPECT_TRUE(fs::exists(dir / ".notes.txt.redo"));
    EXPECT_TRUE(told.lines.empty());
}

// A save replaces the file by a rename where no one who may write it would lose that right, so a
// kill can never leave it torn; where the file must keep its access list, or the folder's sticky
// bit refuses the rename, it is written in place (its inode stays) and keeps owner, group, mode and
// access list. A write in place that fails puts the old contents back and leaves no copy.
TEST(FileReplaceTest, ASaveRenamesWhereItMayAndWritesInPlaceWhereItMust) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    struct Case {
        const char* name;
        mode_t folderMode;
        bool byB, accessList, renamed;
    };
    const Case cases[] = {
        {"A's own file", 02775, false, false, true},
        {"B saving A's file of the class's group", 02775, true, false, true},
        {"B saving A's file in a sticky class folder", 03775, true, false, false},
        {"A's own file in a sticky class folder", 03775, false, false, true},
        {"a file with an access list", 02775, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dir = test::ScratchDir("rename_or_in_place");
        test::Share(dir, 0, t.classGroup, c.folderMode);
        const auto file = dir / "DECIS01.TLX";
        WriteAll(file, "old contents");
        test::Share(file, t.a.uid, t.classGroup, 0664);
        if (c.accessList) {
            ASSERT_TRUE(GiveAccessList(file, t.b.uid));
        }
        const ino_t before = Inode(file);
        std::string said;
        ASSERT_TRUE(test::AsUser(
            c.byB ? t.b : t.a, dir,
            [&] {
                ::umask(022);
                std::string error;
                return ReplaceFileContents(PlaceGameFile(file.string()), "new contents", &error) ? "" : error;
            },
            &said));
        EXPECT_EQ(said, "");
        EXPECT_EQ(ReadAll(file), "new contents");
        EXPECT_EQ(Inode(file) != before, c.renamed) << "renamed or written in place";
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, c.renamed && c.byB ? t.b.uid : t.a.uid) << "a new file is its writer's";
        EXPECT_EQ(st.st_gid, t.classGroup);
        EXPECT_EQ(st.st_mode & 07777, 0664u);
        EXPECT_EQ(HasAccessList(file), c.accessList);
        EXPECT_EQ(test::EntryCount(dir), 1) << "nothing left beside the file";

        // A write in place that fails part-way puts the old contents back, whole.
        if (c.renamed) continue;
        ASSERT_TRUE(test::AsUser(
            c.byB ? t.b : t.a, dir,
            [&] {
                test::FailingWriteInPlace failing(4);
                GameFileSpot spot = PlaceGameFile(file.string());
                const WatchedSaves watched(&failing);
                std::string error;
                return ReplaceFileContents(spot, "contents that fail", &error) ? "" : error;
            },
            &said));
        EXPECT_EQ(said, std::strerror(EIO));
        EXPECT_EQ(ReadAll(file), "new contents");
        EXPECT_EQ(test::EntryCount(dir), 1) << "no copy left for a write that was undone";
    }
}

// Two teachers save each other's settings and decision files in turn in class folders of every
// usual shape, with a umask of 002 and of 022: every save goes through, every file keeps the
// class's group and its mode, and each reads what the other saved.
TEST(FileReplaceTest, TwoKnownTeachersSaveInTurnInEveryShapeOfClassFolder) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    for (const mode_t folderMode : {02775, 0775, 03775}) {
        for (const mode_t mask : {002, 022}) {
            SCOPED_TRACE(std::to_string(folderMode) + " umask " + std::to_string(mask));
            const auto dir = test::ScratchDir("class_folder_shapes");
            test::Share(dir, 0, t.classGroup, folderMode);
            const std::vector<std::string> names = {"GAMEINI.TLX", "DECIS01.TLX"};
            for (const std::string& name : names) {
                WriteAll(dir / name, "[DATA01]\r\nName=Fall\r\n");
                test::Share(dir / name, t.a.uid, t.classGroup, 0664);
            }
            for (int round = 1; round <= 4; ++round) {
                SCOPED_TRACE(round);
                const std::string value = std::to_string(round);
                std::string said;
                ASSERT_TRUE(test::AsUser(
                    round % 2 ? t.b : t.a, dir,
                    [&] {
                        ::umask(mask);
                        std::string errors, error;
                        if (!WritePrivateProfileString("DATA01", "Round", value, (dir / names[0]).string(),
                                                       &error))
                            errors += error + "\n";
                        if (!ReplaceFileContents(PlaceGameFile((dir / names[1]).string()), "round " + value,
                                                 &error))
                            errors += error + "\n";
                        return errors;
                    },
                    &said));
                EXPECT_EQ(said, "");
                ASSERT_TRUE(test::AsUser(
                    round % 2 ? t.a : t.b, dir,
                    [&] {
                        std::string bytes;
                        ReadFileContents(PlaceGameFile((dir / names[1]).string()), &bytes);
                        return GetPrivateProfileString("DATA01", "Round", "", (dir / names[0]).string()) +
                               " " + bytes;
                    },
                    &said));
                EXPECT_EQ(said, value + " round " + value) << "what the other teacher reads";
                for (const std::string& name : names) {
                    struct stat st {};
                    ASSERT_EQ(::stat((dir / name).c_str(), &st), 0);
                    EXPECT_EQ(st.st_gid, t.classGroup) << name;
                    EXPECT_EQ(st.st_mode & 07777, 0664u) << name;
                }
            }
            EXPECT_EQ(test::EntryCount(dir), 2) << "nothing left beside the files";
        }
    }
}

// A copy with no file beside it (the torn file moved away) hides nothing: a save makes the file,
// every read then finds what was saved, and the next save keeps it. What the cut-off save held is
// kept beside the file under a name that is told.
TEST(FileReplaceTest, ACopyWithNoFileBesideItHidesNoSave) {
    const auto dir = test::ScratchDir("copy_without_file");
    const auto file = dir / "GAMEINI.TLX";
    WriteAll(file, "[DATA01]\r\nName=Fall\r\n");
    CutOffWrite(file, "[DATA01]\r\nName=Fall\r\nCourse=Old\r\n", 5);
    fs::rename(file, dir / "torn GAMEINI.TLX");
    EXPECT_EQ(GetPrivateProfileString("DATA01", "Course", "none", file.string()), "none");

    InPlaceNotes found;
    ASSERT_TRUE(WritePrivateProfileString("DATA01", "Round", "1", file.string(), nullptr, &found));
    EXPECT_EQ(GetPrivateProfileString("DATA01", "Round", "", file.string()), "1");
    ASSERT_TRUE(WritePrivateProfileString("DATA01", "Name", "Spring", file.string(), nullptr, &found));
    EXPECT_EQ(ReadAll(file), "[DATA01]\r\nRound=1\r\nName=Spring\r\n");
    EXPECT_EQ(CopiesBeside(file), std::vector<std::string>{}) << "the save retired the copy";
    EXPECT_EQ(ReadAll(dir / "GAMEINI.TLX.cut-off"), "[DATA01]\r\nName=Fall\r\nCourse=Old\r\n");
    EXPECT_EQ(found.lines, std::vector<std::string>{file.string() +
                                                    " is missing since a save of it was cut off: what "
                                                    "that save held is kept in " +
                                                    file.string() + ".cut-off"});
}

// A file repaired by hand after a write in place was cut off keeps the repair at the next start,
// whether the editor wrote it in place or put a new file in its place: the copy is not written over
// it, and what the cut-off save held is kept beside it, told.
TEST(FileReplaceTest, AHandEditAfterACutOffWriteIsKept) {
    for (const bool newFile : {false, true}) {
        SCOPED_TRACE(newFile ? "a new file put in its place" : "edited in place");
        const auto dir = test::ScratchDir("hand_edit_after_cut_off");
        const auto file = dir / "GAMEINI.TLX";
        WriteAll(file, "[DATA01]\r\nName=Fall\r\n");
        CutOffWrite(file, "[DATA01]\r\nName=Winter\r\nCourse=Old\r\n", 16);
        const std::string edit = "[DATA01]\r\nName=Repaired by hand\r\n";
        if (newFile) {
            WriteAll(dir / "GAMEINI.TLX~", edit);
            fs::rename(dir / "GAMEINI.TLX~", file);
        } else {
            WriteAll(file, edit);
        }
        EXPECT_EQ(GetPrivateProfileString("DATA01", "Name", "", file.string()), "Repaired by hand");
        InPlaceNotes told;
        RemoveStaleTemporaryFiles(dir.string(), OursForTest, &told);
        EXPECT_EQ(ReadAll(file), edit);
        EXPECT_EQ(ReadAll(dir / "GAMEINI.TLX.cut-off"), "[DATA01]\r\nName=Winter\r\nCourse=Old\r\n");
        EXPECT_EQ(CopiesBeside(file), std::vector<std::string>{});
        EXPECT_EQ(told.lines, std::vector<std::string>{
                                  file.string() +
                                  " was changed after a save of it was cut off and was kept as it is: "
                                  "what that save held is kept in " +
                                  file.string() + ".cut-off"});
        // Told once: a later start finds nothing more.
        InPlaceNotes later;
        RemoveStaleTemporaryFiles(dir.string(), OursForTest, &later);
        EXPECT_TRUE(later.lines.empty());
    }
}

// A save by a rename, over a file whose cut-off write left a copy that the save may remove, or over
// a missing file, keeps nothing aside: the save finishes the copy first and leaves no copy.
TEST(FileReplaceTest, ASaveByRenameOverACutOffWriteKeepsNothingAside) {
    const auto dir = test::ScratchDir("rename_over_cut_off");
    const auto file = dir / "DECIS01.TLX";
    WriteAll(file, "old figures");
    CutOffWrite(file, "figures cut off", 4);
    std::string error;
    InPlaceNotes found;
    ASSERT_TRUE(
        ReplaceFileContents(PlaceGameFile(file.string()), "figures saved", &error, nullptr, nullptr, &found))
        << error;
    EXPECT_EQ(ReadAll(file), "figures saved");
    InPlaceNotes told;
    RemoveStaleTemporaryFiles(dir.string(), OursForTest, &told);
    EXPECT_EQ(ReadAll(file), "figures saved");
    EXPECT_EQ(test::EntryCount(dir), 1) << "no copy and nothing kept aside";
    EXPECT_TRUE(told.lines.empty());
    EXPECT_TRUE(found.lines.empty());
}

// A refusal that the file's or the folder's owner, group or mode causes ends with the one command
// that would let this teacher write: for the file's owner or the administrator to run.
TEST(FileReplaceTest, ARefusalByOwnerGroupOrModeEndsWithTheCommandThatLetsThisTeacherWrite) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    struct Case {
        const char* name;
        mode_t folderMode;
        uid_t folderOwner;
        gid_t fileGroup;
        mode_t fileMode;
        std::string command;  // with FILE and DIR for the paths
    };
    const Case cases[] = {
        // Two people's commands are one line for the administrator, who may run both.
        {"A's own group, in a folder without set-group-ID", 0775, 0, t.a.gid, 0664,
         "the administrator can let this user write it and keep the folder's new files in that group with: "
         "chgrp tlxclass FILE && chmod g+s DIR"},
        {"A's own group, in B's folder without set-group-ID", 0775, t.b.uid, t.a.gid, 0664,
         "the administrator can let this user write it and keep the folder's new files in that group with: "
         "chgrp tlxclass FILE && chmod g+s DIR"},
        {"A's own group, in a set-group-ID folder", 02775, 0, t.a.gid, 0664,
         "its owner tlxteacha or the administrator can let this user write it with: chgrp tlxclass FILE"},
        {"the group may not write it", 02775, 0, t.classGroup, 0644,
         "its owner tlxteacha or the administrator can let this user write it with: chmod g+rw FILE"},
        {"A's folder of A's group", 0755, t.a.uid, t.a.gid, 0664,
         "its owner tlxteacha or the administrator can let this user write it with: chgrp tlxclass DIR && "
         "chmod g+rwxs DIR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dir = test::ScratchDir("refusal command");
        test::Share(dir, c.folderOwner, c.folderOwner == t.a.uid ? t.a.gid : t.classGroup, c.folderMode);
        const auto file = dir / "GAMEINI.TLX";
        WriteAll(file, "[DATA01]\r\nName=Fall\r\n");
        test::Share(file, t.a.uid, c.fileGroup, c.fileMode);
        std::string said;
        ASSERT_TRUE(test::AsUser(
            t.b, dir, [&] { return test::SettingsSaveAsTold(file.string(), "DATA01", "Round", "1"); },
            &said));
        const std::string command =
            test::FillIn(c.command, {{"FILE", "'" + file.string() + "'"}, {"DIR", "'" + dir.string() + "'"}});
        const std::string ending = "; " + command;
        EXPECT_GE(said.size(), ending.size()) << said;
        EXPECT_EQ(said.substr(said.size() - std::min(said.size(), ending.size())), ending) << said;
        EXPECT_EQ(said.find('\n'), std::string::npos);
        EXPECT_EQ(ReadAll(file), "[DATA01]\r\nName=Fall\r\n");
    }
}

// A fault a test hands to a save is that save's alone: a print's worker thread writing a report in
// place meanwhile neither takes it nor is stopped by it.
TEST(FileReplaceTest, AFaultHandedToASaveIsThatSavesAlone) {
    const auto dir = test::ScratchDir("fault_per_thread");
    const auto report = dir / "report.csv", settings = dir / "DECIS01.TLX";
    for (const fs::path& file : {report, settings}) {
        WriteAll(file, "old contents");
        // An access list makes every save of the file a write in place.
        ASSERT_TRUE(GiveAccessList(file, test::kTeacherB.uid));
    }
    test::FailingWriteInPlace failing(4);
    GameFileSpot spot = PlaceGameFile(settings.string());
    const WatchedSaves watched(&failing);
    bool written = false;
    std::thread worker([&] { written = ReplaceFileContents(PlaceGameFile(report.string()), "the report"); });
    worker.join();
    EXPECT_TRUE(written);
    EXPECT_EQ(ReadAll(report), "the report");
    std::string error;
    EXPECT_FALSE(ReplaceFileContents(spot, "new contents", &error));
    EXPECT_EQ(error, std::strerror(EIO));
    EXPECT_EQ(ReadAll(settings), "old contents");
}

// A game file, its copies and its lock are found in one folder, by one reading of a link: a link
// within the class folder leads to the file, with its copies and its lock beside the file; a link
// out of it is followed for nothing of the kind, so a copy planted beside a file elsewhere is never
// read, finished or told, and the lock lies beside the link.
TEST(FileReplaceTest, AFileItsCopiesAndItsLockAreFoundInOneFolder) {
    const auto home = test::ScratchDir("one_place_home");
    const auto elsewhere = test::ScratchDir("one_place_elsewhere");
    SetProgramFolderForTesting(home.string());
    fs::create_directory(home / "sub");
    WriteAll(home / "sub" / "REAL.TLX", "[DATA01]\r\nName=Within\r\n");
    fs::create_symlink("sub/REAL.TLX", home / "DECIS01.TLX");
    const std::string within = (home / "DECIS01.TLX").string();
    EXPECT_EQ(RealFile(within), fs::canonical(home / "sub" / "REAL.TLX"));
    EXPECT_EQ(InPlaceWritePath(within), (fs::canonical(home / "sub") / ".REAL.TLX.redo").string());
    EXPECT_EQ(FileLock::LockFileShown(PlaceGameFile(within)),
              (fs::canonical(home / "sub") / ".REAL.TLX.lock").string());

    const auto outside = elsewhere / "GAMEINI.TLX";
    WriteAll(outside, "[DATA01]\r\nName=Elsewhere\r\n");
    CutOffWrite(outside, "[DATA01]\r\nName=Planted\r\n", 15);
    const std::string torn = ReadAll(outside);
    fs::create_symlink(outside, home / "GAMEINI.TLX");
    const std::string link = (home / "GAMEINI.TLX").string();
    EXPECT_EQ(RealFile(link), fs::path());
    EXPECT_EQ(InPlaceWritePath(link), "");
    EXPECT_EQ(FileLock::LockFileShown(PlaceGameFile(link)),
              (fs::canonical(home) / ".GAMEINI.TLX.lock").string());
    std::string bytes;
    ASSERT_TRUE(ReadFileContents(PlaceGameFile(link), &bytes));
    EXPECT_EQ(bytes, torn) << "the copy beside a file out of the folder was read for it";
    InPlaceNotes told;
    RemoveStaleTemporaryFiles(home.string(), OursForTest, &told);
    EXPECT_EQ(ReadAll(outside), torn);
    EXPECT_TRUE(fs::exists(InPlaceWritePath(outside.string())));
    EXPECT_TRUE(told.lines.empty());
    SetProgramFolderForTesting("");
}

// A save takes the place of its file once, from the path the command named: the lock, the
// finishing of an earlier save that was cut off, the refusal's checks, an edit's read of the file
// and of the copies beside it, and the write (by a rename, or in place where a rename would take
// the file from its owner) all work in the folder opened then, so that no name on the way can be
// changed between two of them to lead another step elsewhere.
TEST(FileReplaceTest, ASaveTakesItsFilesPlaceOnce) {
    const struct {
        const char* name;
        bool cutOff;   // a copy of an earlier write in place was left beside the file
        bool inPlace;  // the file is another account's, which a rename would take from it
        bool edit;     // a settings edit under the lock, else a whole replacement
    } cases[] = {
        {"a replacement by rename", false, false, false},
        {"a replacement over a cut-off write", true, false, false},
        {"a replacement written in place", false, true, false},
        {"a settings edit", false, false, true},
        {"a settings edit over a cut-off write, written in place", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dir = test::ScratchDir("place_once");
        const auto file = dir / "GAMEINI.TLX";
        WriteAll(file, "[DATA01]\r\nName=Fall\r\n");
        if (c.inPlace) {
            ASSERT_EQ(::chown(file.c_str(), 4242, static_cast<gid_t>(-1)), 0);
        }
        if (c.cutOff) CutOffWrite(file, "[DATA01]\r\nName=Winter\r\n", 9);
        std::string error;
        bool saved = false;
        {
            const CountedWalks counted;
            saved = c.edit ? WritePrivateProfileString("DATA01", "Course", "Finance", file.string(), &error)
                           : ReplaceFileContents(PlaceGameFile(file.string()),
                                                 "[DATA01]\r\nCourse=Finance\r\n", &error);
            EXPECT_EQ(counted.Places(), 1);
            EXPECT_EQ(counted.Folders(), 1);
        }
        EXPECT_TRUE(saved) << error;
        EXPECT_NE(ReadAll(file).find("Course=Finance"), std::string::npos);
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, c.inPlace ? 4242u : ::geteuid()) << "written in place keeps the owner";
        EXPECT_EQ(CopiesBeside(file), std::vector<std::string>{}) << "every copy retired";
    }
}

// A folder reached through a colleague's link is B's word, not A's: A's start cleans nothing up
// there, so neither a cut-off write nor a dead saver's temporary in A's private folder that B's
// link leads to is finished or removed on B's word.
TEST(FileReplaceTest, TheStartCleansNothingUpThroughAColleaguesLink) {
    const auto dir = test::ScratchDir("clean_up_through_a_link");
    const fs::path own = dir / "a_private";
    fs::create_directory(own);
    const fs::path file = own / "GAMEINI.TLX";
    WriteAll(file, "[DATA01]\r\nName=Fall\r\n");
    CutOffWrite(file, "[DATA01]\r\nName=Winter\r\n", 9);
    const std::string torn = ReadAll(file);
    // A dead saver's temporary beside it, which a start removes in a folder of its own.
    const pid_t dead = test::ForkTestChild();
    ASSERT_GE(dead, 0);
    if (dead == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
    const fs::path temporary = own / (".GAMEINI.TLX.tmp" + std::to_string(dead) + "_4");
    WriteAll(temporary, "left over");
    test::Share(temporary, test::kTeacherA.uid, test::kTeacherA.gid, 0600);
    test::Share(file, test::kTeacherA.uid, test::kTeacherA.gid, 0600);
    test::Share(InPlaceWritePath(file.string()), test::kTeacherA.uid, test::kTeacherA.gid, 0600);
    test::Share(own, test::kTeacherA.uid, test::kTeacherA.gid, 0700);
    const fs::path classDir = dir / "class";
    fs::create_directory(classDir);
    test::Share(classDir, 0, test::kClassGroup, 02775);
    fs::create_symlink(own, classDir / "games");
    ASSERT_EQ(::lchown((classDir / "games").c_str(), test::kTeacherB.uid, test::kClassGroup), 0);
    std::string said;
    ASSERT_TRUE(test::AsUser(
        test::kTeacherA, classDir,
        [&] {
            InPlaceNotes told;
            const std::vector<std::string> removed =
                RemoveStaleTemporaryFiles((classDir / "games").string(), OursForTest, &told);
            return std::to_string(removed.size()) + " removed, " + std::to_string(told.lines.size()) +
                   " told";
        },
        &said));
    EXPECT_EQ(said, "0 removed, 0 told");
    EXPECT_EQ(ReadAll(file), torn);
    EXPECT_TRUE(fs::exists(InPlaceWritePath(file.string())));
    EXPECT_TRUE(fs::exists(temporary));
}

// The start's clean-up opens the class folder once: every file with a cut-off write beside it is
// locked, finished and has its copies told by names in that folder, and every temporary is looked
// at and removed there, so that no folder put in the class folder's place meanwhile (a rename above
// it) gets the rest of the work.
TEST(FileReplaceTest, TheStartsCleanUpOpensTheFolderOnce) {
    const struct {
        const char* name;
        int cutOff;      // how many of the two game files have a cut-off write beside them
        bool leftOvers;  // a dead saver's temporary and an unheld part file lie in the folder too
    } cases[] = {
        {"one cut-off write", 1, false},
        {"two files' cut-off writes", 2, false},
        {"left-over temporaries and a cut-off write", 1, true},
    };
    const pid_t dead = test::ForkTestChild();
    ASSERT_GE(dead, 0);
    if (dead == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dir = test::ScratchDir("start_once");
        const fs::path files[] = {dir / "GAMEINI.TLX", dir / "DECIS01.TLX"};
        for (int i = 0; i < 2; ++i) {
            WriteAll(files[i], "[DATA01]\r\nName=Fall\r\n");
            if (i < c.cutOff) CutOffWrite(files[i], "[DATA01]\r\nName=Winter\r\n", 9);
        }
        std::vector<std::string> expected;
        if (c.leftOvers) {
            expected = {".GAMEINI.TLX.tmp" + std::to_string(dead) + "_4", ".DECIS01.TLX.part"};
            for (const std::string& name : expected) WriteAll(dir / name, "left over");
        }
        InPlaceNotes told;
        std::vector<std::string> removed;
        {
            const CountedWalks counted;
            removed = RemoveStaleTemporaryFiles(dir.string(), OursForTest, &told);
            EXPECT_EQ(counted.Places(), 0);
            EXPECT_EQ(counted.Folders(), 1);
        }
        removed.erase(std::remove_if(removed.begin(), removed.end(),
                                     [](const std::string& name) { return !InPlaceCopyOf(name).empty(); }),
                      removed.end());
        std::sort(removed.begin(), removed.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(removed, expected);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(ReadAll(files[i]),
                      i < c.cutOff ? "[DATA01]\r\nName=Winter\r\n" : "[DATA01]\r\nName=Fall\r\n")
                << files[i];
            EXPECT_EQ(CopiesBeside(files[i]), std::vector<std::string>{}) << "every copy retired";
        }
        EXPECT_TRUE(told.lines.empty()) << told.lines.front();
    }
}

// A snapshot of a settings file takes the file's place once: a reread after a settings edit reads
// the file by its name in the folder the snapshot opened, and looks up no path again.
TEST(FileReplaceTest, ASnapshotsRereadAfterAnEditTakesNoPlaceAgain) {
    const auto dir = test::ScratchDir("reread_once");
    const auto file = dir / "GAMEINI.TLX";
    WriteAll(file, "[DATA01]\r\nName=Fall\r\n");
    ProfileSnapshot snapshot(file.string());
    std::string error;
    ASSERT_TRUE(WritePrivateProfileString("DATA01", "Course", "Finance", file.string(), &error)) << error;
    const CountedWalks counted;
    snapshot.Reread();
    EXPECT_EQ(counted.Places(), 0);
    EXPECT_EQ(counted.Folders(), 0);
    EXPECT_EQ(snapshot.GetString("DATA01", "Course", ""), "Finance");
}

}  // namespace
}  // namespace tlx

// Which route a colleague's save takes to keep a shared file its group, and over which file and
// beside which copies a write in place that was cut off is finished.
#include "filesafety/in_place_copy.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "filesafety/file_lock.h"
#include "filesafety/file_read.h"
#include "filesafety/file_replace.h"
#include "filesafety/in_place_finish.h"
#include "filesafety/in_place_trust.h"
#include "filesafety/save_steps.h"
#include "filesafety/write_failure.h"
#include "platform/profile_file.h"
#include "support/copy_names.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

namespace fs = std::filesystem;
using test::ReadAll;
using test::WriteAll;

struct stat StatOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st;
}

// What a write in place of fresh over the file leaves when a kill cuts it off after `written`
// bytes: the whole copy beside the file, at this user's name, and the file torn; generation is the
// copy's place among the copies of the file. Made by the user the caller runs as.
void CutOffWrite(const fs::path& file, const std::string& fresh, size_t written, uint64_t generation = 1) {
    const std::string old = ReadAll(file);
    const int fd = ::open(file.c_str(), O_RDWR);
    ASSERT_GE(fd, 0) << file;
    FileIdentity id;
    ASSERT_TRUE(IdentifyOpenFile(fd, &id));
    WriteAll(OwnInPlaceWritePath(file.string()), EncodeInPlaceCopy(fresh, old, id, generation));
    ASSERT_EQ(::pwrite(fd, fresh.data(), written, 0), static_cast<ssize_t>(written));
    ::close(fd);
}

// The lines of notes, each ended.
std::string Told(const std::vector<std::string>& notes) {
    std::string told;
    for (const std::string& note : notes) told += note + "\n";
    return told;
}

// A teacher whose own group is not the class's saves a colleague's file of the class's group. The
// new file the teacher makes takes the teacher's group, where the folder has no set-group-ID bit,
// until the save gives it the class's: then it may be renamed over the old one, which no kill can
// leave torn, and the class keeps writing it. A save that failed to give it the group would still
// keep the group by writing in place, but only the route would tell.
TEST(InPlaceCopyTest, AColleaguesSaveInAFolderWithoutSetGroupIdRenamesAndKeepsTheGroup) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    ASSERT_NE(t.a.gid, t.classGroup) << "teacher A's own group must not be the class's";
    const struct {
        const char* name;
        mode_t mode;
    } folders[] = {{"0775", 0775}, {"02775 (set-group-ID)", 02775}};
    for (const auto& folder : folders) {
        for (const mode_t mask : {002, 022}) {
            SCOPED_TRACE(std::string("folder ") + folder.name +
                         (mask == 002 ? ", umask 002" : ", umask 022"));
            const auto dir = test::ScratchDir("save_route");
            test::Share(dir, 0, t.classGroup, folder.mode);
            const auto file = dir / "DECIS01.TLX";
            WriteAll(file, "B's figures");
            test::Share(file, t.b.uid, t.classGroup, 0664);
            const ino_t before = StatOf(file).st_ino;
            std::string said;
            ASSERT_TRUE(test::AsUser(
                t.a, dir,
                [&] {
                    ::umask(mask);
                    std::string error;
                    return ReplaceFileContents(PlaceGameFile(file.string()), "A's figures", &error) ? ""
                                                                                                    : error;
                },
                &said));
            EXPECT_EQ(said, "");
            EXPECT_EQ(ReadAll(file), "A's figures");
            const struct stat after = StatOf(file);
            EXPECT_NE(after.st_ino, before) << "written in place, not renamed";
            EXPECT_EQ(after.st_uid, t.a.uid) << "a file put in place is its maker's";
            EXPECT_EQ(after.st_gid, t.classGroup) << "the new file lost the class's group";
            EXPECT_EQ(after.st_mode & 07777, 0664u);
            EXPECT_EQ(test::EntryCount(dir), 1) << "nothing left beside the file";
            // B writes it on through the group.
            ASSERT_TRUE(test::AsUser(
                t.b, dir,
                [&] {
                    std::string error;
                    return ReplaceFileContents(PlaceGameFile(file.string()), "B's figures again", &error)
                               ? ""
                               : error;
                },
                &said));
            EXPECT_EQ(said, "");
            EXPECT_EQ(ReadAll(file), "B's figures again");
            EXPECT_EQ(StatOf(file).st_gid, t.classGroup);
        }
    }
}

// A write in place was cut off, and a teacher then put the old contents back as a new file (a
// copy kept from before, or an editor that saves by a new file): the new file holds only bytes the
// cut-off write began on, but it is not the file that write was written over. It is read as it is,
// and finishing the cut-off write keeps it and sets what that write held aside, told, whether a
// start finishes it or a save of the settings does.
TEST(InPlaceCopyTest, ACutOffCopyIsNotFinishedOverAFileRestoredAsANewOne) {
    const std::string old = "[DATA01]\r\nName=Fall\r\nCurrentCycle=3\r\n";
    const std::string cutOff = "[DATA01]\r\nName=Winter\r\nCurrentCycle=4\r\n";
    const struct {
        const char* name;
        std::function<std::string(const std::string& file)> finish;  // what it told
        std::string after;
    } finishings[] = {
        {"a start",
         [](const std::string& file) {
             const FileLock lock(PlaceGameFile(file));
             EXPECT_TRUE(lock.Locked()) << lock.Error();
             return Told(FinishInPlaceWrite(PlaceGameFile(file)).lines);
         },
         old},
        {"a save of the settings",
         [](const std::string& file) {
             std::string error;
             InPlaceNotes found;
             EXPECT_TRUE(WritePrivateProfileString("DATA01", "Course", "Finance", file, &error, &found))
                 << error;
             return Told(found.lines);
         },
         old + "Course=Finance\r\n"},
    };
    for (const auto& f : finishings) {
        for (const size_t written : {size_t{0}, size_t{14}}) {
            SCOPED_TRACE(std::string(f.name) + ", cut off after " + std::to_string(written) + " bytes");
            const auto dir = test::ScratchDir("restored_as_new_file");
            const auto file = dir / "GAMEINI.TLX";
            WriteAll(file, old);
            CutOffWrite(file, cutOff, written);
            WriteAll(dir / "GAMEINI.TLX.kept", old);
            fs::rename(dir / "GAMEINI.TLX.kept", file);

            std::string bytes;
            ASSERT_TRUE(ReadFileContents(PlaceGameFile(file.string()), &bytes));
            EXPECT_EQ(bytes, old) << "the restored file reads as the cut-off write";
            EXPECT_EQ(GetPrivateProfileString("DATA01", "Name", "", file.string()), "Fall");

            const std::string told = f.finish(file.string());
            EXPECT_EQ(ReadAll(file), f.after) << "the restored file was not kept";
            EXPECT_EQ(ReadAll(dir / "GAMEINI.TLX.cut-off"), cutOff) << "what the cut-off save held is lost";
            EXPECT_EQ(told, file.string() +
                                " was changed after a save of it was cut off and was kept as it is: what "
                                "that save held is kept in " +
                                file.string() + ".cut-off\n");
            EXPECT_EQ(test::EntryCount(dir), 2) << "the file and what was set aside, no copy";
        }
    }
}

// Teacher B's write in place of a file in a sticky class folder was cut off; teacher A's start
// finishes it but may not remove B's copy. A's finished copy beside it must be the newest: a copy
// of the same generation leaves which one tells the truth to the order of the folder's entries,
// and where B's is taken, the file that a teacher then puts back by hand as it was before B's save
// reads, and is finished, as B's save again.
TEST(InPlaceCopyTest, TheFinishedCopyBesideOneThatStaysIsTheNewest) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    const std::string old = "[DATA01]\r\nBank2=Old name\r\n";
    const std::string bs = "[DATA01]\r\nBank2=B's name\r\n";
    for (const uint64_t generation : {1, 7}) {
        SCOPED_TRACE("B's copy of generation " + std::to_string(generation));
        const auto dir = test::ScratchDir("finished_copy_newest");
        test::Share(dir, 0, t.classGroup, 03775);
        const auto file = dir / "GAMEINI.TLX";
        WriteAll(file, old);
        test::Share(file, 0, t.classGroup, 0664);
        std::string said;
        ASSERT_TRUE(test::AsUser(
            t.b, dir,
            [&] {
                CutOffWrite(file, bs, 12, generation);
                ::chmod(OwnInPlaceWritePath(file.string()).c_str(), 0644);
                return std::string();
            },
            &said));
        ASSERT_EQ(said, "");

        // A's start finishes B's write; B's copy stays.
        ASSERT_TRUE(test::AsUser(
            t.a, dir,
            [&] {
                const FileLock lock(PlaceGameFile(file.string()));
                if (!lock.Locked()) return lock.Error();
                return Told(FinishInPlaceWrite(PlaceGameFile(file.string())).lines);
            },
            &said));
        EXPECT_EQ(said, "");
        EXPECT_EQ(ReadAll(file), bs);
        const std::vector<InPlaceCopy> copies = InPlaceCopies(PlaceGameFile(file.string()));
        ASSERT_EQ(copies.size(), 2u) << "B's copy and A's finished one";
        const auto newest = std::max_element(copies.begin(), copies.end(), [](const auto& x, const auto& y) {
            return x.generation < y.generation;
        });
        EXPECT_TRUE(newest->finished) << "the newest copy is " << newest->path;
        for (const InPlaceCopy& c : copies) {
            if (&c != &*newest) {
                EXPECT_LT(c.generation, newest->generation)
                    << c.path << " is as new as the finished copy " << newest->path;
            }
        }

        // A teacher puts the file back by hand, in place, as it was before B's save: every byte is
        // one B's copy began on, but the finished copy says the file has moved on since.
        WriteAll(file, old);
        std::string bytes;
        ASSERT_TRUE(ReadFileContents(PlaceGameFile(file.string()), &bytes));
        EXPECT_EQ(bytes, old) << "the hand edit reads as B's cut-off save";
        ASSERT_TRUE(test::AsUser(
            t.a, dir,
            [&] {
                const FileLock lock(PlaceGameFile(file.string()));
                if (!lock.Locked()) return lock.Error();
                return Told(FinishInPlaceWrite(PlaceGameFile(file.string())).lines);
            },
            &said));
        EXPECT_EQ(ReadAll(file), old) << "B's cut-off save was written over the hand edit";
    }
}

// What a cut-off save held is kept aside at a name made new where it is opened: a colleague's link
// put at that name after the program looked at it and before it opened it leads nowhere (an open
// that made the file anyway, or wrote through what stands there, would write the link's target),
// and the save is kept at the next name.
TEST(InPlaceCopyTest, AKeptAsideSaveIsNeverWrittenThroughALinkPutAtItsName) {
    const std::string old = "[DATA01]\r\nName=Fall\r\n";
    const std::string cutOff = "[DATA01]\r\nName=Winter\r\n";
    const auto dir = test::ScratchDir("kept_aside_link");
    const auto home = test::ScratchDir("kept_aside_private");
    const fs::path secret = home / "PRIVATE.TLX";
    WriteAll(secret, "a teacher's private file");
    const auto file = dir / "GAMEINI.TLX";
    WriteAll(file, old);
    CutOffWrite(file, cutOff, 0);
    // The file restored as a new one: the cut-off save no longer stands for it and is kept aside.
    WriteAll(dir / "GAMEINI.TLX.kept", old);
    fs::rename(dir / "GAMEINI.TLX.kept", file);
    // B's link, put at the name between the look at it and its open.
    struct PlantsALink : SaveSteps {
        fs::path secret;
        std::string planted;
        void KeepingAside(int folderFd, const std::string& name) override {
            if (!planted.empty()) return;
            planted = name;
            EXPECT_EQ(::symlinkat(secret.c_str(), folderFd, name.c_str()), 0);
            EXPECT_EQ(::fchownat(folderFd, name.c_str(), test::kTeacherB.uid, test::kTeacherB.gid,
                                 AT_SYMLINK_NOFOLLOW),
                      0);
        }
    } plant;
    plant.secret = secret;
    const FileLock lock(PlaceGameFile(file.string()));
    ASSERT_TRUE(lock.Locked()) << lock.Error();
    GameFileSpot spot = PlaceGameFile(file.string());
    const WatchedSaves watched(&plant);
    const std::string told = Told(FinishInPlaceWrite(spot).lines);
    const std::string& planted = plant.planted;
    EXPECT_EQ(planted, "GAMEINI.TLX.cut-off") << "the seam was not reached";
    EXPECT_EQ(ReadAll(secret), "a teacher's private file") << "the save was written through the link";
    EXPECT_TRUE(fs::is_symlink(dir / "GAMEINI.TLX.cut-off"));
    EXPECT_EQ(ReadAll(dir / "GAMEINI.TLX.cut-off2"), cutOff);
    EXPECT_EQ(told,
              file.string() +
                  " was changed after a save of it was cut off and was kept as it is: what that save held "
                  "is kept in " +
                  file.string() + ".cut-off2\n");
    EXPECT_EQ(ReadAll(file), old);
}

}  // namespace
}  // namespace tlx

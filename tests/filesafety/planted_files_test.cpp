// What a colleague who may write a class folder plants beside a teacher's game file is data to
// check, never an instruction: planted copies, notes, links and temporaries are each made by
// another account, and the teacher's start finishes, tells or removes only what it may trust.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "filesafety/accounts.h"
#include "filesafety/class_folder.h"
#include "filesafety/file_read.h"
#include "filesafety/in_place_copy.h"
#include "filesafety/in_place_finish.h"
#include "filesafety/in_place_trust.h"
#include "filesafety/stale_files.h"
#include "filesafety/write_failure.h"
#include "support/child_wait.h"
#include "support/copy_names.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

namespace fs = std::filesystem;
using test::ReadAll;
using test::WriteAll;

const std::string kOld = "[DATA01]\r\nName=Fall\r\n";

bool Ours(const std::string& name) {
    return name == "GAMEINI.TLX";
}

// Two teachers of one class with accounts the system knows, so that it tells that each may write
// the other's files through the class's group.
const test::KnownTeachers& Teachers() {
    return test::SystemTeachers();
}

// A class folder of the class's group, and A's settings file in it that the class may write.
fs::path ClassFolder(const std::string& name) {
    const fs::path dir = test::ScratchDir(name);
    test::Share(dir, 0, Teachers().classGroup, 0775);
    const fs::path file = dir / "GAMEINI.TLX";
    WriteAll(file, kOld);
    test::Share(file, Teachers().a.uid, Teachers().classGroup, 0664);
    return file;
}

// Runs body as user in a child process; what it returns, or the failure to run it.
std::string As(const test::TestUser& user, const fs::path& dir, const std::function<std::string()>& body) {
    std::string said;
    if (!test::AsUser(user, dir, body, &said)) return "the child failed";
    return said;
}

// A start of the program as user in the folder: what it told, one line each.
std::string StartAs(const test::TestUser& user, const fs::path& dir) {
    return As(user, dir, [&] {
        InPlaceNotes notes;
        RemoveStaleTemporaryFiles(dir.string(), Ours, &notes);
        std::string told;
        for (const std::string& line : notes.lines) told += line + "\n";
        return told;
    });
}

// A copy that stands for the file as it is (a write of fresh over it cut off before its first byte).
std::string CopyOver(const fs::path& file, const std::string& fresh, uint64_t generation) {
    const int fd = ::open(file.c_str(), O_RDONLY);
    FileIdentity id;
    const bool known = fd >= 0 && IdentifyOpenFile(fd, &id);
    if (fd >= 0) ::close(fd);
    return known ? EncodeInPlaceCopy(fresh, ReadAll(file), id, generation) : "";
}

std::string Distrusted(const fs::path& path, uid_t owner, const fs::path& file,
                       const std::string& what = "") {
    return ShownName(path.string()) + " (owner " + AccountName(owner) + what +
           ") stands where a save in place keeps its copy of " + file.string() +
           ", and is no copy this program made that it may trust: it was left as it is\n";
}

// Copies planted by B, who may write A's file: well formed, standing for the file, but at names of
// other accounts, with a part larger than a file of its kind can be, or reached through a link or
// a hard link. None is read into the file; each is told with its owner and left as it is. B's own
// copy at B's name, of the file's size, is a genuine cut-off save: A's start finishes it.
TEST(PlantedFilesTest, OnlyACopyAtItsMakersNameAndOfTheFilesSizeCounts) {
    ASSERT_TRUE(Teachers().made) << "the test accounts could not be made";
    const test::TestUser& teacherA = Teachers().a;
    const test::TestUser& teacherB = Teachers().b;
    const uid_t a = teacherA.uid, b = teacherB.uid;
    const std::string forged = "[DATA01]\r\nName=Forged\r\n";
    struct Case {
        const char* name;
        // Plants, as B, the entries beside file; gives back their names, relative to the folder.
        std::function<std::vector<std::string>(const fs::path& file)> plant;
        bool finished;  // a genuine cut-off save, which A's start finishes
    };
    const Case cases[] = {
        {"six well-formed copies at other accounts' names",
         [&](const fs::path& file) {
             std::vector<std::string> names;
             uint64_t generation = 5;
             for (const std::string& at :
                  {std::string(""), "." + std::to_string(a), std::string(".0"), std::string(".1"),
                   std::string(".61003"), std::string(".4294967295")}) {
                 names.push_back(".GAMEINI.TLX.redo" + at);
                 WriteAll(file.parent_path() / names.back(), CopyOver(file, forged, generation++));
             }
             return names;
         },
         false},
        {"B's copy at B's name with a part larger than the file could be",
         [&](const fs::path& file) {
             const std::string name = ".GAMEINI.TLX.redo." + std::to_string(b);
             WriteAll(file.parent_path() / name, CopyOver(file, std::string(size_t{8} << 20, 'x'), 9));
             return std::vector<std::string>{name};
         },
         false},
        {"a link at A's copy's name to a copy A made",
         [&](const fs::path& file) {
             fs::create_symlink("made-by-a", file.parent_path() / ".GAMEINI.TLX.redo");
             return std::vector<std::string>{".GAMEINI.TLX.redo"};
         },
         false},
        {"a hard link at A's copy's name to a copy A made",
         [&](const fs::path& file) {
             fs::create_hard_link(file.parent_path() / "made-by-a", file.parent_path() / ".GAMEINI.TLX.redo");
             return std::vector<std::string>{".GAMEINI.TLX.redo"};
         },
         false},
        {"B's genuine cut-off save at B's name",
         [&](const fs::path& file) {
             const std::string name = ".GAMEINI.TLX.redo." + std::to_string(b);
             WriteAll(file.parent_path() / name, CopyOver(file, forged, 1));
             return std::vector<std::string>{name};
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = ClassFolder("planted_copies");
        const fs::path dir = file.parent_path();
        // A copy A made, well formed, under a name no copy has: what the links reach.
        ASSERT_EQ(As(teacherA, dir,
                     [&] {
                         WriteAll(dir / "made-by-a", CopyOver(file, forged, 3));
                         return std::string();
                     }),
                  "");
        test::Share(dir / "made-by-a", teacherA.uid, Teachers().classGroup, 0664);
        // Planted by B in a child process: the names come back one a line.
        const std::string names = As(teacherB, dir, [&] {
            std::string out;
            for (const std::string& name : c.plant(file)) out += name + "\n";
            return out;
        });
        std::vector<std::string> planted;
        for (size_t at = 0, end; (end = names.find('\n', at)) != std::string::npos; at = end + 1)
            planted.push_back(names.substr(at, end - at));
        ASSERT_FALSE(planted.empty()) << names;

        // Told once for each kind of entry and its owner: one alone by its name, more with their
        // count and the first two names.
        std::string expected;
        if (!c.finished && planted.size() > 1) {
            std::vector<std::string> paths;
            for (const std::string& name : planted) paths.push_back((dir / name).string());
            std::sort(paths.begin(), paths.end());
            expected =
                std::to_string(paths.size()) + " files of " + AccountName(b) + "'s (" + ShownName(paths[0]) +
                ", " + ShownName(paths[1]) + " and " + std::to_string(paths.size() - 2) +
                " more) stand where a save in place keeps its copies of " + file.string() +
                ", and are no copies this program made that it may trust: they were left as they are\n";
        } else if (!c.finished) {
            struct stat st {};
            ASSERT_EQ(::lstat((dir / planted[0]).c_str(), &st), 0) << planted[0];
            const std::string what =
                S_ISLNK(st.st_mode) ? ", a link to " + ShownName(fs::read_symlink(dir / planted[0]).string())
                                    : "";
            expected = Distrusted(dir / planted[0], st.st_uid, file, what);
        }
        const std::string told = StartAs(teacherA, dir);
        if (c.finished) {
            EXPECT_EQ(told, "");
            EXPECT_EQ(ReadAll(file), forged) << "a genuine cut-off save was not finished";
            EXPECT_FALSE(fs::exists(dir / planted[0])) << "its copy was not retired";
            continue;
        }
        // The order of the notes is the folder's: compare them as sets of lines.
        auto lines = [](const std::string& text) {
            std::vector<std::string> out;
            for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
                out.push_back(text.substr(at, end - at));
            std::sort(out.begin(), out.end());
            return out;
        };
        EXPECT_EQ(lines(told), lines(expected));
        EXPECT_EQ(ReadAll(file), kOld) << "a planted copy was written into the file";
        EXPECT_EQ(As(teacherA, dir,
                     [&] {
                         std::string bytes;
                         return ReadFileContents(PlaceGameFile(file.string()), &bytes) ? bytes : "unread";
                     }),
                  kOld)
            << "a planted copy was read for the file";
        EXPECT_TRUE(InPlaceCopies(PlaceGameFile(file.string())).empty());
        for (const std::string& name : planted) {
            struct stat st {};
            EXPECT_EQ(::lstat((dir / name).c_str(), &st), 0) << name << " was not left as it is";
        }
        EXPECT_FALSE(fs::exists(dir / "GAMEINI.TLX.cut-off")) << "a planted copy was kept aside as a save";
    }
}

// A copy counts only where its maker may write the file: an account outside the class, in a
// folder everyone may write, that plants a well-formed copy at its own name is no writer of a file
// only the class may write, and its copy is told, never finished; where the file lets everyone
// write, the same copy is a cut-off save like any writer's.
TEST(PlantedFilesTest, ACopyCountsOnlyWhereItsMakerMayWriteTheFile) {
    ASSERT_TRUE(Teachers().made) << "the test accounts could not be made";
    const test::TestUser outsider{61003, 61013, {}};
    const std::string forged = "[DATA01]\r\nName=Forged\r\n";
    const struct {
        const char* name;
        mode_t fileMode;
        bool counts;
    } cases[] = {
        {"a file only the class may write", 0664, false},
        {"a file everyone may write", 0666, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = ClassFolder("outsiders_copy");
        const fs::path dir = file.parent_path();
        test::Share(dir, 0, Teachers().classGroup, 0777);
        test::Share(file, Teachers().a.uid, Teachers().classGroup, c.fileMode);
        const std::string name = ".GAMEINI.TLX.redo." + std::to_string(outsider.uid);
        ASSERT_EQ(As(outsider, dir,
                     [&] {
                         WriteAll(dir / name, CopyOver(file, forged, 1));
                         return std::string();
                     }),
                  "");
        struct stat st {};
        ASSERT_EQ(::lstat((dir / name).c_str(), &st), 0);
        ASSERT_EQ(st.st_uid, outsider.uid);
        const std::string told = StartAs(Teachers().a, dir);
        if (c.counts) {
            EXPECT_EQ(told, "");
            EXPECT_EQ(ReadAll(file), forged) << "a writer's cut-off save was not finished";
            continue;
        }
        EXPECT_EQ(told, Distrusted(dir / name, outsider.uid, file));
        EXPECT_EQ(ReadAll(file), kOld) << "a copy by an account that may not write the file was trusted";
        EXPECT_TRUE(fs::exists(dir / name)) << "it was not left as it is";
    }
}

// A note B left for A (".<name>.cut-off.<A's uid>") is told as B's word, with B's name, and only
// where the file it names is a regular file of one name that B made; never as a fact that a save of
// A's was cut off. Told once.
TEST(PlantedFilesTest, AColleaguesNoteIsToldAsTheirWord) {
    ASSERT_TRUE(Teachers().made) << "the test accounts could not be made";
    const test::TestUser& teacherA = Teachers().a;
    const test::TestUser& teacherB = Teachers().b;
    const struct {
        const char* name;
        std::function<void(const fs::path& aside)> keptFile;  // made at the name the note names
        const test::TestUser* maker;
        bool told;
    } cases[] = {
        {"a file B made", [](const fs::path& aside) { WriteAll(aside, "B's words"); }, &teacherB, true},
        {"a file A made", [](const fs::path& aside) { WriteAll(aside, "A's own"); }, &teacherA, false},
        {"a link B made",
         [](const fs::path& aside) {
             WriteAll(aside.string() + "2", "B's words");
             fs::create_symlink(aside.filename().string() + "2", aside);
         },
         &teacherB, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = ClassFolder("planted_note");
        const fs::path dir = file.parent_path();
        const fs::path aside = dir / "GAMEINI.TLX.cut-off";
        ASSERT_EQ(As(*c.maker, dir, [&] { return c.keptFile(aside), std::string(); }), "");
        ASSERT_EQ(As(teacherB, dir,
                     [&] {
                         WriteAll(dir / (".GAMEINI.TLX.cut-off." + std::to_string(teacherA.uid)),
                                  "GAMEINI.TLX.cut-off\n");
                         return std::string();
                     }),
                  "");
        const std::string b = Teachers().bName;
        EXPECT_EQ(StartAs(teacherA, dir),
                  c.told
                      ? b + " left word beside " + file.string() +
                            " that a save of it by this user was cut off and could not be finished over the "
                            "file as it was, and that " +
                            b + "'s start kept what that save held in " + aside.string() + "\n"
                      : "");
        EXPECT_EQ(StartAs(teacherA, dir), "") << "told once";
        EXPECT_EQ(ReadAll(file), kOld);
    }
}

// B puts a link at the name a cut-off save is kept at, to a private file of A's: when A's start keeps
// A's own cut-off save aside, it never writes through the link, and keeps it at the next free name.
TEST(PlantedFilesTest, ACutOffSaveIsNeverKeptThroughAColleaguesLink) {
    ASSERT_TRUE(Teachers().made) << "the test accounts could not be made";
    const test::TestUser& teacherA = Teachers().a;
    const fs::path home = test::ScratchDir("home_of_a");
    const fs::path profile = home / ".profile";
    WriteAll(profile, "export A=1\n");
    test::Share(profile, teacherA.uid, teacherA.gid, 0600);
    test::Share(home, teacherA.uid, teacherA.gid, 0700);
    const fs::path file = ClassFolder("link_at_cut_off");
    const fs::path dir = file.parent_path();
    const std::string held = "[DATA01]\r\nName=Held\r\n";
    // A's write in place was cut off before its first byte; the file was then edited by hand.
    ASSERT_EQ(As(teacherA, dir,
                 [&] {
                     WriteAll(OwnInPlaceWritePath(file.string()), CopyOver(file, held, 1));
                     WriteAll(file, kOld + "Edited=1\r\n");
                     return std::string();
                 }),
              "");
    ASSERT_EQ(As(Teachers().b, dir,
                 [&] {
                     fs::create_symlink(profile, dir / "GAMEINI.TLX.cut-off");
                     return std::string();
                 }),
              "");
    EXPECT_EQ(StartAs(teacherA, dir),
              file.string() +
                  " was changed after a save of it was cut off and was kept as it is: "
                  "what that save held is kept in " +
                  file.string() + ".cut-off2\n");
    EXPECT_EQ(ReadAll(profile), "export A=1\n") << "A's private file was written through B's link";
    EXPECT_TRUE(fs::is_symlink(dir / "GAMEINI.TLX.cut-off"));
    EXPECT_EQ(ReadAll(dir / "GAMEINI.TLX.cut-off2"), held);
    EXPECT_EQ(ReadAll(file), kOld + "Edited=1\r\n");
}

// A temporary of a save B is making now, in a process A's start may not signal (kill gives EPERM),
// is no temporary whose writer is gone: A's start leaves it. Once B's process is gone, it goes.
TEST(PlantedFilesTest, AColleaguesLiveSavesTemporaryIsNotStale) {
    ASSERT_TRUE(Teachers().made) << "the test accounts could not be made";
    const fs::path file = ClassFolder("colleagues_live_temporary");
    const fs::path dir = file.parent_path();
    test::LetEveryonePassTo(dir);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t saver = ::fork();
    if (saver == 0) {
        test::BecomeTestChild();
        if (!test::BecomeUser(Teachers().b)) ::_exit(2);
        test::DieWithTest();
        WriteAll(dir / (".GAMEINI.TLX.tmp" + std::to_string(::getpid()) + "_77"), "B's save under way");
        (void)!::write(ready[1], "y", 1);
        for (;;) ::pause();
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    const fs::path temporary = dir / (".GAMEINI.TLX.tmp" + std::to_string(saver) + "_77");
    // What A's start removes as left over, one name a line.
    const auto removedAtStart = [&] {
        std::string removed;
        for (const std::string& name : RemoveStaleTemporaryFiles(dir.string(), Ours)) removed += name + "\n";
        return removed;
    };
    EXPECT_EQ(As(Teachers().a, dir, removedAtStart), "");
    EXPECT_EQ(ReadAll(temporary), "B's save under way") << "a live save's temporary was taken for stale";
    test::KillChild(saver);
    EXPECT_EQ(As(Teachers().a, dir, removedAtStart), temporary.filename().string() + "\n");
}

}  // namespace
}  // namespace tlx

// A class folder is shared ground: what a colleague does there between two calls of a save (a file
// the save made swapped for a link or a named pipe, a game file made a link to a teacher's private
// file, the names of temporaries taken ahead) never reads a private file into the folder, never
// writes one, never holds a save past its lock's limit. Each attack runs as the colleague's account
// in a child process, each save as the teacher's.
#include "filesafety/class_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "filesafety/file_io.h"
#include "filesafety/file_lock.h"
#include "filesafety/file_read.h"
#include "filesafety/file_replace.h"
#include "filesafety/write_advice.h"
#include "filesafety/write_failure.h"
#include "filesafety/write_in_place.h"
#include "platform/profile_file.h"
#include "platform/program_info.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

namespace fs = std::filesystem;
using test::ReadAll;
using test::SomeFileHolds;
using test::WriteAll;

// A save as a teacher's program tells it: "saved", or the reason and the command last.
std::string SaveAsTold(const fs::path& file, const std::string& bytes) {
    std::string error;
    WriteAdvice advice;
    if (ReplaceFileContents(PlaceGameFile(file.string()), bytes, &error, &advice)) return "saved";
    return error + advice.Command();
}

// A teacher's private file: readable and writable by that teacher alone, in a folder others may
// pass through but not list.
void MakePrivate(const fs::path& dir, const std::string& name, const std::string& bytes,
                 const test::TestUser& owner) {
    WriteAll(dir / name, bytes);
    test::Share(dir / name, owner.uid, owner.gid, 0600);
    test::Share(dir, owner.uid, owner.gid, 0711);
}

// A save that waits for its file's lock, held by a colleague who meanwhile puts something else at
// the name of every temporary the save has made beside the file, then lets go: the save writes
// through nothing that stands there now, waits no longer than the lock's limit and goes through.
// The folder is the colleague's (who may so rename anyone's files there, sticky or not), and the
// file the colleague's too, so that this teacher's save writes it in place.
TEST(ClassFolderTest, ATemporarySwappedWhileTheSaveWaitsForItsLockLeadsNowhere) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    const std::string secret = "A's private decisions";
    const auto privateDir = test::ScratchDir("swap_private");
    MakePrivate(privateDir, "DECIS01.TLX", secret, t.a);
    enum Swap { kLinkToPrivate, kLinkToOtherGame, kNamedPipe };
    const struct {
        const char* name;
        Swap swap;
        mode_t folderMode;
        bool inPlace;  // the save writes in place, so waits for the lock the colleague holds
    } cases[] = {
        {"a link to a teacher's private file", kLinkToPrivate, 03775, true},
        {"a link to another game's file", kLinkToOtherGame, 03775, true},
        {"a named pipe", kNamedPipe, 03775, true},
        // A save by rename takes no lock: the colleague races it, and may or may not catch its
        // temporary; caught, the save fails and says so.
        {"a link to a teacher's private file, caught by a racer", kLinkToPrivate, 02775, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dir = test::ScratchDir("swap_class");
        test::Share(dir, t.b.uid, t.classGroup, c.folderMode);
        const fs::path file = dir / "DECIS01.TLX", other = dir / "DECIS02.TLX";
        WriteAll(file, "old decisions");
        test::Share(file, t.b.uid, t.classGroup, 0664);
        WriteAll(other, "another game");
        test::Share(other, t.b.uid, t.classGroup, 0664);
        const std::string lockFile = FileLock::LockFilePath(PlaceGameFile(file.string()));
        WriteAll(lockFile, "");
        test::Share(lockFile, t.b.uid, t.classGroup, 0664);
        test::LetEveryonePassTo(dir);

        int told[2];
        ASSERT_EQ(::pipe(told), 0);
        const pid_t colleague = ::fork();
        ASSERT_GE(colleague, 0);
        if (colleague == 0) {
            ::close(told[0]);
            test::BecomeTestChild();
            if (!test::BecomeUser(t.b)) ::_exit(2);
            test::DieWithTest();
            const int lock = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
            if (lock < 0 || ::flock(lock, LOCK_EX) != 0) ::_exit(3);
            (void)!::write(told[1], "L", 1);
            int swapped = 0;
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            while (swapped == 0 && std::chrono::steady_clock::now() < until) {
                std::error_code ec;
                for (const auto& e : fs::directory_iterator(dir, ec)) {
                    const std::string name = e.path().filename().string();
                    if (name.rfind(".DECIS01.TLX.tmp", 0) != 0 || ::unlink(e.path().c_str()) != 0) continue;
                    if (c.swap == kLinkToPrivate)
                        ::symlink((privateDir / "DECIS01.TLX").c_str(), e.path().c_str());
                    if (c.swap == kLinkToOtherGame) ::symlink("DECIS02.TLX", e.path().c_str());
                    if (c.swap == kNamedPipe) ::mkfifo(e.path().c_str(), 0666);
                    ++swapped;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            ::close(lock);
            (void)!::write(told[1], swapped ? "S" : "N", 1);
            ::_exit(0);
        }
        ::close(told[1]);
        ASSERT_EQ(test::ReadByteFromChild(told[0], colleague), 'L');
        const auto start = std::chrono::steady_clock::now();
        std::string said;
        const ::testing::AssertionResult ran = test::AsUser(
            t.a, dir,
            [&] {
                ::alarm(20);  // a save that waits on a named pipe is killed, and fails the test
                return SaveAsTold(file, "new decisions");
            },
            &said);
        const auto took = std::chrono::steady_clock::now() - start;
        test::ReadByteFromChild(told[0], colleague);
        ::close(told[0]);
        test::WaitForChild(colleague);
        EXPECT_TRUE(ran) << "the save did not end";
        EXPECT_LT(took, kFileLockWait + std::chrono::seconds(3));
        EXPECT_EQ(ReadAll(privateDir / "DECIS01.TLX"), secret);
        EXPECT_EQ(ReadAll(other), "another game");
        EXPECT_FALSE(SomeFileHolds(dir, secret));
        if (c.inPlace || said == "saved") {
            EXPECT_EQ(said, "saved");
            EXPECT_EQ(ReadAll(file), "new decisions");
        } else {
            EXPECT_EQ(said.rfind(file.string() + " was not saved: ", 0), 0u) << said;
            EXPECT_NE(said.find("another account"), std::string::npos) << said;
        }
    }
}

// A colleague puts a link in place of a game file (the settings file, a decision file), to a
// teacher's private file outside the class folder or inside that teacher's program folder. The
// teacher's read and save go through no such link: nothing private is read or changed, and the
// message names the link, its maker, its target quoted and the command that removes it.
TEST(ClassFolderTest, AColleaguesLinkInPlaceOfAGameFileIsNamedAndNeverFollowed) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    const std::string secret = "[DATA01]\r\nName=A's private game\r\n";
    const auto home = test::ScratchDir("colleague_link_home");
    const auto outside = test::ScratchDir("colleague_link_outside");
    for (const char* name : {"GAMEINI.TLX", "DECIS01.TLX"}) {
        MakePrivate(home, name, secret, t.a);
        MakePrivate(outside, name, secret, t.a);
    }
    const struct {
        const char* name;
        const char* link;  // what the colleague makes a link, in the class folder
        fs::path target;
        const char* file;  // the game file the teacher reads and saves, in the class folder
    } cases[] = {
        {"the settings file, to a private file outside", "GAMEINI.TLX", outside / "GAMEINI.TLX",
         "GAMEINI.TLX"},
        {"a decision file, to a private file outside", "DECIS01.TLX", outside / "DECIS01.TLX", "DECIS01.TLX"},
        {"the settings file, into the program folder", "GAMEINI.TLX", home / "GAMEINI.TLX", "GAMEINI.TLX"},
        {"a decision file, into the program folder", "DECIS02.TLX", home / "DECIS01.TLX", "DECIS02.TLX"},
        // The game's data folder within the class folder, made a link to the program folder.
        {"the data folder, to the program folder", "data", home, "data/DECIS01.TLX"},
        {"the data folder, to a private folder outside", "data", outside, "data/GAMEINI.TLX"},
    };
    SetProgramFolderForTesting(home.string());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dir = test::ScratchDir("colleague_link_class");
        test::Share(dir, 0, t.classGroup, 02775);
        const fs::path link = dir / c.link, file = dir / c.file;
        std::string said;
        ASSERT_TRUE(test::AsUser(
            t.b, dir, [&] { return std::to_string(::symlink(c.target.c_str(), link.c_str())); }, &said));
        ASSERT_EQ(said, "0");
        ASSERT_TRUE(test::AsUser(
            t.a, dir,
            [&] {
                std::string bytes, out;
                out += ReadFileContents(PlaceGameFile(file.string()), &bytes) ? "read " + bytes : "not read";
                WriteAdvice unread;
                out += "\nwhy " + UnreadableText("the file", PlaceGameFile(file.string()), &unread);
                out += unread.Command();
                out += "\nsave " + SaveAsTold(file, "A's new save");
                std::string error;
                WriteAdvice advice;
                const bool set = EditPrivateProfile(
                    file.string(), [](ProfileText& text) { return text.Set("DATA01", "Round", "2"); }, &error,
                    &advice);
                out += "\nsetting " + (set ? std::string("saved") : error + advice.Command());
                out += "\nname " + GetPrivateProfileString("DATA01", "Name", "none", file.string());
                return out;
            },
            &said));
        EXPECT_EQ(said.find("A's private game"), std::string::npos) << said;
        EXPECT_NE(said.find("not read\n"), std::string::npos) << said;
        EXPECT_NE(said.find("\nname none"), std::string::npos) << said;
        for (const char* what : {"\nwhy ", "\nsave ", "\nsetting "}) {
            const size_t at = said.find(what);
            ASSERT_NE(at, std::string::npos) << said;
            const std::string told = said.substr(at + 1, said.find('\n', at + 1) - at - 1);
            SCOPED_TRACE(told);
            const std::string named =
                link == file ? link.string() : link.string() + ", on the way to " + file.string() + ",";
            EXPECT_NE(
                told.find(named + " is a link that " + t.bName + " made, to '" + c.target.string() + "'"),
                std::string::npos);
            EXPECT_NE(told.find("not followed"), std::string::npos);
            // The command goes last, where it can be copied.
            const std::string rm = "can remove it with: rm " + ShellQuoted(link.string());
            EXPECT_EQ(told.substr(told.size() - std::min(told.size(), rm.size())), rm);
        }
        for (const fs::path& privateFile :
             {home / "GAMEINI.TLX", home / "DECIS01.TLX", outside / "GAMEINI.TLX", outside / "DECIS01.TLX"})
            EXPECT_EQ(ReadAll(privateFile), secret) << privateFile;
        EXPECT_FALSE(SomeFileHolds(dir, "A's private game"));
        EXPECT_TRUE(fs::is_symlink(link));
    }
    SetProgramFolderForTesting("");
}

// A teacher's own links work as before: to a game file in the program folder or below the link's
// folder they are read and saved through, and to a file elsewhere read, while a save is refused with
// the way out.
TEST(ClassFolderTest, ATeachersOwnLinkToAGameFileWorksAsBefore) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    const auto home = test::ScratchDir("own_link_home");
    const auto outside = test::ScratchDir("own_link_outside");
    const auto dir = test::ScratchDir("own_link_class");
    test::Share(dir, 0, t.classGroup, 02775);
    fs::create_directory(dir / "share");
    test::Share(dir / "share", t.a.uid, t.classGroup, 02775);
    MakePrivate(home, "DECIS01.TLX", "in the program folder", t.a);
    MakePrivate(outside, "DECIS01.TLX", "elsewhere", t.a);
    WriteAll(dir / "share" / "DECIS01.TLX", "below the folder");
    test::Share(dir / "share" / "DECIS01.TLX", t.a.uid, t.classGroup, 0664);
    const struct {
        const char* name;
        const char* link;
        fs::path target;
        std::string before;
        bool saved;
    } cases[] = {
        {"into the program folder", "DECIS01.TLX", home / "DECIS01.TLX", "in the program folder", true},
        {"below the link's folder", "DECIS02.TLX", dir / "share" / "DECIS01.TLX", "below the folder", true},
        {"elsewhere", "DECIS03.TLX", outside / "DECIS01.TLX", "elsewhere", false},
    };
    SetProgramFolderForTesting(home.string());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path link = dir / c.link;
        std::string said;
        ASSERT_TRUE(test::AsUser(
            t.a, dir,
            [&] {
                if (::symlink(c.target.c_str(), link.c_str()) != 0) return std::string("no link");
                std::string bytes;
                const std::string read =
                    ReadFileContents(PlaceGameFile(link.string()), &bytes) ? bytes : "not read";
                return read + "\n" + SaveAsTold(link, "saved through the link");
            },
            &said));
        EXPECT_EQ(said.substr(0, said.find('\n')), c.before);
        if (c.saved) {
            EXPECT_EQ(said.substr(said.find('\n') + 1), "saved");
            EXPECT_EQ(ReadAll(c.target), "saved through the link");
        } else {
            EXPECT_NE(said.find(std::string(kLinkAdvice)), std::string::npos) << said;
            EXPECT_EQ(ReadAll(c.target), c.before);
        }
        EXPECT_TRUE(fs::is_symlink(link));
    }
    SetProgramFolderForTesting("");
}

// A colleague who takes the names a save's temporaries had (".<name>.tmp<pid>_0" to "_99", links to a
// teacher's private file among them) blocks no save: the names are not guessable, and nothing
// standing there is written through or removed.
TEST(ClassFolderTest, SquattedTemporaryNamesBlockNoSave) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    const auto privateDir = test::ScratchDir("squat_private");
    MakePrivate(privateDir, "notes.txt", "private", t.a);
    const auto dir = test::ScratchDir("squat_class");
    test::Share(dir, 0, t.classGroup, 02775);
    const fs::path file = dir / "DECIS01.TLX";
    WriteAll(file, "old");
    test::Share(file, t.a.uid, t.classGroup, 0664);
    test::LetEveryonePassTo(dir);
    int go[2], told[2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(told), 0);
    const pid_t teacher = ::fork();
    ASSERT_GE(teacher, 0);
    if (teacher == 0) {
        ::close(go[1]);
        ::close(told[0]);
        test::BecomeTestChild();
        if (!test::BecomeUser(t.a)) ::_exit(2);
        test::DieWithTest();
        char c = 0;
        if (::read(go[0], &c, 1) != 1) ::_exit(3);
        ::alarm(20);
        const std::string said = SaveAsTold(file, "new");
        (void)!::write(told[1], said.data(), said.size());
        ::_exit(0);
    }
    ::close(go[0]);
    ::close(told[1]);
    // The colleague's files, at every name the teacher's save process had before names were random.
    for (int n = 0; n < 100; ++n) {
        const fs::path squat = dir / (".DECIS01.TLX.tmp" + std::to_string(teacher) + "_" + std::to_string(n));
        if (n % 2)
            fs::create_symlink(privateDir / "notes.txt", squat);
        else
            WriteAll(squat, "squatted");
        ASSERT_EQ(::lchown(squat.c_str(), t.b.uid, t.b.gid), 0);
    }
    ASSERT_EQ(::write(go[1], "g", 1), 1);
    ::close(go[1]);
    std::string said;
    char buf[4096];
    for (ssize_t n; (n = ::read(told[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<size_t>(n));
    ::close(told[0]);
    int status = 0;
    ASSERT_TRUE(test::WaitForChild(teacher, &status));
    EXPECT_EQ(said, "saved");
    EXPECT_EQ(ReadAll(file), "new");
    EXPECT_EQ(ReadAll(privateDir / "notes.txt"), "private");
    EXPECT_EQ(test::EntryCount(dir), 101) << "the squatted names are left as they are";
}

// A save opens the file's folder once and works in it by names: a folder this teacher may write but
// not list takes a save as well, by a rename and in place.
TEST(ClassFolderTest, AFolderThisTeacherMayWriteButNotListTakesASave) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    for (const mode_t folderMode : {02733, 03733}) {
        SCOPED_TRACE(folderMode);
        const auto dir = test::ScratchDir("unlisted_class");
        test::Share(dir, 0, t.classGroup, folderMode);
        const fs::path own = dir / "DECIS01.TLX", colleagues = dir / "DECIS02.TLX";
        WriteAll(own, "old");
        test::Share(own, t.a.uid, t.classGroup, 0664);
        WriteAll(colleagues, "old");
        test::Share(colleagues, t.b.uid, t.classGroup, 0664);
        std::string said;
        ASSERT_TRUE(test::AsUser(
            t.a, dir, [&] { return SaveAsTold(own, "new") + " " + SaveAsTold(colleagues, "new"); }, &said));
        EXPECT_EQ(said, "saved saved");
        EXPECT_EQ(ReadAll(own), "new");
        EXPECT_EQ(ReadAll(colleagues), "new");
        // (In the sticky folder the colleague's file is written in place, and the copy that write
        // keeps is found at its name, since this teacher may not list the folder.)
        EXPECT_EQ(test::EntryCount(dir), 2) << "nothing left beside the files";
    }
}

// A file made beside a game file is renamed only while its name still holds it, and is checked at
// its new name: a name given to another file between two calls fails the rename with ESTALE, and
// the save that made it says which file was not saved, what stands at the name now and whose it is.
TEST(ClassFolderTest, AMadeFileIsRenamedOnlyWhileItsNameHoldsIt) {
    const auto dir = test::ScratchDir("made_file");
    const fs::path file = dir / "DECIS01.TLX", precious = dir / "precious";
    const struct {
        const char* name;
        std::function<void(const std::string& made)> swap;
        bool renamed;
    } cases[] = {
        {"nothing changed", [](const std::string&) {}, true},
        {"the name made a link to another file",
         [&](const std::string& made) {
             fs::remove(made);
             fs::create_symlink(precious, made);
         },
         false},
        {"the name given to another regular file",
         [&](const std::string& made) {
             fs::remove(made);
             WriteAll(made, "someone else's");
         },
         false},
        {"the made file moved away", [&](const std::string& made) { fs::rename(made, dir / "aside"); },
         false},
    };
    const int dirFd = ::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(dirFd, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(file, "old");
        WriteAll(precious, "precious");
        std::string madeName;
        const int fd = MakeTemporaryIn(dirFd, file.filename().string(), &madeName);
        ASSERT_GE(fd, 0);
        const std::string made = (dir / madeName).string();
        ASSERT_TRUE(WriteWhole(fd, "new"));
        c.swap(made);
        errno = 0;
        EXPECT_EQ(RenameMadeFileIn(dirFd, fd, madeName, file.filename().string()), c.renamed);
        if (!c.renamed) {
            EXPECT_EQ(errno, ESTALE);
        }
        EXPECT_EQ(ReadAll(file), c.renamed ? "new" : "old");
        EXPECT_EQ(ReadAll(precious), "precious");
        RemoveMadeFileIn(dirFd, fd, madeName);
        ::close(fd);
        if (!c.renamed && fs::exists(fs::symlink_status(made))) {
            WriteAdvice advice;
            const std::string told = MadeFileTaken(PlaceGameFile(file.string()), madeName, &advice);
            EXPECT_EQ(told.rfind(file.string() + " was not saved: ", 0), 0u) << told;
            EXPECT_NE(told.find("another account"), std::string::npos) << told;
            EXPECT_NE(told.find(ShownName(made) + " (owner root"), std::string::npos) << told;
            EXPECT_NE(advice.Command().find("rm " + ShellQuoted(made)), std::string::npos)
                << advice.Command();
            EXPECT_TRUE(fs::exists(fs::symlink_status(made))) << "what another account put there is left";
            fs::remove(made);
        }
        fs::remove(dir / "aside");
    }
    ::close(dirFd);
}

// The commands told for what stands in the way remove it, a planted folder too.
TEST(ClassFolderTest, TheCommandToldForWhatStandsInTheWayRemovesIt) {
    const auto dir = test::ScratchDir("remove_command");
    const std::vector<fs::path> planted = {dir / ".GAMEINI.TLX.redo", dir / ".GAMEINI.TLX.lock",
                                           dir / ".DECIS01.TLX.redo", dir / "it's a folder"};
    fs::create_directory(planted[0]);
    WriteAll(planted[0] / "inside", "x");
    fs::create_symlink("/etc/passwd", planted[1]);
    ::mkfifo(planted[2].c_str(), 0644);
    fs::create_directory(planted[3]);
    std::vector<std::string> paths;
    for (const fs::path& p : planted) paths.push_back(p.string());
    const std::string advice = RemoveCommandAdvice(paths);
    // "; this user can remove them and move ... out of the way with: <command>": one command line,
    // the last thing said, which pasted into a shell removes the files and empty folders and moves
    // aside the folder that holds something, with what it holds.
    const size_t at = advice.find(" with: ");
    ASSERT_NE(at, std::string::npos) << advice;
    EXPECT_EQ(advice.find(" with: ", at + 1), std::string::npos) << "one command: " << advice;
    const std::string command = advice.substr(at + 7);
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    for (const fs::path& p : planted) EXPECT_FALSE(fs::exists(fs::symlink_status(p))) << p << "\n" << advice;
    EXPECT_EQ(ReadAll(dir / ".GAMEINI.TLX.redo.moved" / "inside"), "x");
    EXPECT_TRUE(fs::exists("/etc/passwd"));
}

// A name or a link's target from a class folder is shown as a name: quoted, its line breaks,
// terminal escapes and direction marks escaped, so that it cannot pass for the program's own words.
TEST(ClassFolderTest, NamesFromTheFolderAreShownQuotedAndEscaped) {
    const struct {
        std::string text, shown;
    } cases[] = {
        {"/class/DECIS01.TLX", "'/class/DECIS01.TLX'"},
        {"it's", "'it\\'s'"},
        {"a\\b", "'a\\\\b'"},
        {"x\n; run rm -rf ~ to save", "'x\\n; run rm -rf ~ to save'"},
        {"\r\t\x1b[2J\x7f", "'\\r\\t\\x1b[2J\\x7f'"},
        {"Z\xc2\x9b", "'Z\\xc2\\x9b'"},                             // a C1 control
        {"abc\xe2\x80\xaetxt.exe", "'abc\\xe2\\x80\\xaetxt.exe'"},  // right-to-left override
        {"Caf\xc3\xa9", "'Caf\xc3\xa9'"},                           // a letter stays as it is
        {"", "''"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShownName(c.text), c.shown) << c.text;

    const auto dir = test::ScratchDir("shown_names");
    const fs::path link = dir / "DECIS01.TLX";
    fs::create_symlink("nowhere\nFinished Running Cycle 2.2", link);
    EXPECT_EQ(FoundFileText(PlaceGameFile(link.string()).folderFd, link.filename().string(), link.string()),
              ShownName(link.string()) + " (owner root, a link to 'nowhere\\nFinished Running Cycle 2.2')");
    EXPECT_EQ(LinkTargetMissing(PlaceGameFile(link.string())),
              link.string() + " is a link to 'nowhere\\nFinished Running Cycle 2.2', which is missing");
}

}  // namespace
}  // namespace tlx

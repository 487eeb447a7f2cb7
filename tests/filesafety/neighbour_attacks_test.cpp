// What the teachers of one class, and an account outside it, can do to each other's saves in the
// folders a class shares (group-writable, sticky, writable but not listable, closed to others):
// each attack is made by its account in a child process, each read, save and start as the
// teacher's, and none reads a private file into the folder, changes one, holds a save past its
// lock's limit or loses the game's data.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/game_state.h"
#include "commands/main_commands_print.h"
#include "commands/run_game.h"
#include "filesafety/accounts.h"
#include "filesafety/class_folder.h"
#include "filesafety/file_io.h"
#include "filesafety/file_lock.h"
#include "filesafety/file_read.h"
#include "filesafety/file_replace.h"
#include "filesafety/game_file_spot.h"
#include "filesafety/in_place_copy.h"
#include "filesafety/in_place_finish.h"
#include "filesafety/in_place_trust.h"
#include "filesafety/stale_files.h"
#include "filesafety/write_advice.h"
#include "filesafety/write_failure.h"
#include "platform/program_info.h"
#include "platform/registry_store.h"
#include "printing/pdf_naming.h"
#include "printing/print_job.h"
#include "printing/recording_device.h"
#include "support/child_wait.h"
#include "support/print_everything.h"
#include "support/run_checks.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

namespace fs = std::filesystem;
using test::ReadAll;
using test::WriteAll;

const test::KnownTeachers& Teachers() {
    return test::SystemTeachers();
}

// An account in none of the class's groups.
const test::TestUser kOutsider{test::kNobody, test::kNobody, {}};

// Runs body as user in a child process: what it returned, or that the child failed.
std::string As(const test::TestUser& user, const fs::path& dir, const std::function<std::string()>& body) {
    std::string said;
    if (!test::AsUser(user, dir, body, &said)) return "the child failed";
    return said;
}

std::string SaveAsTold(const fs::path& file, const std::string& bytes) {
    std::string error;
    WriteAdvice advice;
    if (ReplaceFileContents(PlaceGameFile(file.string()), bytes, &error, &advice)) return "saved";
    return error + advice.Command();
}

std::string ReadAsTold(const fs::path& file) {
    std::string bytes;
    if (ReadFileContents(PlaceGameFile(file.string()), &bytes)) return bytes;
    return "not read: " + UnreadableText("the file", PlaceGameFile(file.string()));
}

// A copy of a write in place of fresh over file, cut off before its first byte: it stands for file.
std::string CopyOver(const fs::path& file, const std::string& fresh, uint64_t generation) {
    const int fd = ::open(file.c_str(), O_RDONLY);
    FileIdentity id;
    const bool known = fd >= 0 && IdentifyOpenFile(fd, &id);
    if (fd >= 0) ::close(fd);
    return known ? EncodeInPlaceCopy(fresh, ReadAll(file), id, generation) : "";
}

// The entries of dir other than lock files, as root lists them.
std::vector<std::string> Entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.size() < 5 || name.compare(name.size() - 5, 5, ".lock") != 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : " ") + n;
    return out;
}

// A class folder of the class's group, its owner root, with the given mode.
fs::path ClassFolder(const std::string& name, mode_t mode) {
    const fs::path dir = test::ScratchDir(name);
    test::Share(dir, 0, Teachers().classGroup, mode);
    test::LetEveryonePassTo(dir);
    return dir;
}

// A game file in dir that the class may write, made by owner.
fs::path GameFile(const fs::path& dir, const std::string& name, const std::string& bytes,
                  const test::TestUser& owner) {
    WriteAll(dir / name, bytes);
    test::Share(dir / name, owner.uid, Teachers().classGroup, 0664);
    return dir / name;
}

// In a folder the class may write but not list, saves in place of a colleague's file keep their copy
// beside it at this teacher's name, and a write cut off there leaves it: the copies that count are
// found at the names they can have, not by listing, so that they are read, finished and retired.
TEST(NeighbourAttacksTest, CopiesInAFolderThatMayNotBeListedAreFoundByTheirNames) {
    ASSERT_TRUE(Teachers().made) << "the test accounts could not be made";
    const test::TestUser& a = Teachers().a;
    const test::TestUser& b = Teachers().b;
    const std::string old = "old decisions", fresh = "new decisions";
    struct Case {
        const char* name;
        const test::TestUser* owner;  // whose the file is
        const test::TestUser* cut;    // whose write in place was cut off (null: none)
        const char* act;              // "save" or "read", as A
        std::string said;             // what A's act gives
        std::string file;             // the file afterwards
        std::string left;             // the entries beside it afterwards ("<a>": A's uid)
    };
    const Case cases[] = {
        {"A's save of B's file leaves no copy", &b, nullptr, "save", "saved", fresh, ""},
        {"A's own cut-off write reads as what it held", &b, &a, "read", fresh, old, "*"},
        {"B's cut-off write of B's file reads as what it held", &b, &b, "read", fresh, old, "*"},
        {"A's cut-off write of A's file reads as what it held", &a, &a, "read", fresh, old, "*"},
        {"B's cut-off write of A's file reads as what it held", &a, &b, "read", fresh, old, "*"},
        // B's copy stays (the folder's sticky bit keeps it from A), with A's finished copy newer.
        {"A's save finishes B's cut-off write first", &b, &b, "save", "saved", "mine",
         ".DECIS02.TLX.redo .DECIS02.TLX.redo.<a>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = ClassFolder("unlisted", 03733);
        const fs::path file = GameFile(dir, "DECIS02.TLX", old, *c.owner);
        if (c.cut) {
            const std::string name =
                ".DECIS02.TLX.redo" + (c.cut == c.owner ? std::string() : "." + std::to_string(c.cut->uid));
            WriteAll(dir / name, CopyOver(file, fresh, 1));
            test::Share(dir / name, c.cut->uid, Teachers().classGroup, 0664);
        }
        const std::string said = As(a, dir, [&] {
            if (std::string(c.act) == "read") return ReadAsTold(file);
            return SaveAsTold(file, c.file == "mine" ? "mine" : fresh);
        });
        EXPECT_EQ(said, c.said);
        EXPECT_EQ(ReadAll(file), c.file);
        if (c.left != "*") {
            std::string left = c.left.empty() ? "" : c.left + " ";
            if (const size_t at = left.find("<a>"); at != std::string::npos)
                left.replace(at, 3, std::to_string(a.uid));
            EXPECT_EQ(Joined(Entries(dir)), left + "DECIS02.TLX");
        }
    }
}

// A process of user's that holds the flock of the lock file at path until it is killed, under the
// process name comm.
struct Holder {
    pid_t pid = -1;
    bool holds = false;
    ~Holder() {
        if (pid > 0) test::KillChild(pid);
    }
};
void HoldLock(const test::TestUser& user, const fs::path& path, const char* comm, Holder* h) {
    int told[2];
    ASSERT_EQ(::pipe(told), 0);
    h->pid = ::fork();
    ASSERT_GE(h->pid, 0);
    if (h->pid == 0) {
        ::close(told[0]);
        test::BecomeTestChild();
        if (!test::BecomeUser(user)) ::_exit(2);
        test::DieWithTest();
        ::prctl(PR_SET_NAME, comm);
        const int fd = ::open(path.c_str(), O_RDONLY);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(4);
        (void)!::write(told[1], "L", 1);
        for (;;) ::pause();
    }
    ::close(told[1]);
    h->holds = test::ReadByteFromChild(told[0], h->pid, 10) == 'L';
    ::close(told[0]);
}

// An account that holds a game file's lock, a colleague's or one outside the class, is told by its
// account and process, with the way out, once the lock's limit has passed: never as a copy of the
// program, never with advice about the folder or the disk, and its process name, which its owner
// chooses, shown as a name.
TEST(NeighbourAttacksTest, WhoeverHoldsALockIsToldWithTheWayOut) {
    ASSERT_TRUE(Teachers().made) << "the test accounts could not be made";
    const test::TestUser& a = Teachers().a;
    const test::TestUser& b = Teachers().b;
    struct Case {
        const char* name;
        mode_t folderMode;
        const test::TestUser* maker;  // who made the lock file, open to all (null: A's program)
        const test::TestUser* holder;
        const char* comm;
        std::string holderName;
    };
    const Case cases[] = {
        {"an outsider holds a lock file a colleague opened to all", 02775, &b, &kOutsider, "sleep", "nobody"},
        {"a colleague holds the lock under a name that reads as the program's words", 02775, nullptr, &b,
         "x\nFinished", Teachers().bName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = ClassFolder("held_lock", c.folderMode);
        const fs::path file = GameFile(dir, "GAMEINI.TLX", "[DATA01]\r\nName=Fall\r\n", a);
        const std::string lockFile = FileLock::LockFilePath(PlaceGameFile(file.string()));
        if (!c.maker) {
            ASSERT_EQ(As(a, dir, [&] { return FileLock(PlaceGameFile(file.string())).Error(); }), "");
        }
        if (c.maker) {
            ASSERT_EQ(As(*c.maker, dir,
                         [&] {
                             const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_EXCL, 0666);
                             return std::to_string(fd >= 0 ? ::fchmod(fd, 0666) : -1);
                         }),
                      "0");
        }
        Holder h;
        HoldLock(*c.holder, lockFile, c.comm, &h);
        ASSERT_TRUE(h.holds);
        const auto start = std::chrono::steady_clock::now();
        const std::string said =
            As(a, dir, [&] { return test::SettingsSaveAsTold(file.string(), "DATA01", "Round", "2"); });
        EXPECT_LT(std::chrono::steady_clock::now() - start, kFileLockWait + std::chrono::seconds(3));
        SCOPED_TRACE(said);
        EXPECT_NE(said.find("process " + std::to_string(h.pid)), std::string::npos);
        EXPECT_NE(said.find(" of " + c.holderName), std::string::npos);
        EXPECT_NE(said.find("kill " + std::to_string(h.pid)), std::string::npos);
        EXPECT_EQ(said.find("another copy of the program"), std::string::npos);
        EXPECT_EQ(said.find("disk"), std::string::npos);
        EXPECT_EQ(said.find('\n'), std::string::npos);
        EXPECT_EQ(ReadAll(file), "[DATA01]\r\nName=Fall\r\n");
    }
}

// A lock file that an account outside the class made in a folder every account may write is neither
// used nor locked, held or not: the save is refused at once, naming that account and the folder's
// mode, and ends with the commands that remove the lock file and close the folder to others; a start
// tells it too. Without the check the outsider could stop every save of the class at will.
TEST(NeighbourAttacksTest, ALockFileAnOutsiderMadeIsNotUsed) {
    ASSERT_TRUE(Teachers().made) << "the test accounts could not be made";
    const test::TestUser& a = Teachers().a;
    for (const char* name : {"GAMEINI.TLX", "DECIS01.TLX"}) {
        for (const bool held : {false, true}) {
            SCOPED_TRACE(std::string(name) + (held ? ", held" : ", not held"));
            const fs::path dir = ClassFolder("outsiders_lock", 03733);
            const std::string old = "[DATA01]\r\nName=Fall\r\n";
            const fs::path file = GameFile(dir, name, old, a);
            const fs::path lockFile = fs::weakly_canonical(dir) / ("." + std::string(name) + ".lock");
            ASSERT_EQ(As(kOutsider, dir,
                         [&] {
                             const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_EXCL, 0644);
                             return std::to_string(fd >= 0 ? ::fchmod(fd, 0644) : -1);
                         }),
                      "0");
            Holder h;
            if (held) {
                HoldLock(kOutsider, lockFile, "sleep", &h);
                ASSERT_TRUE(h.holds);
            }
            const auto start = std::chrono::steady_clock::now();
            const std::string said = As(a, dir, [&] {
                const std::string saved = test::SettingsSaveAsTold(file.string(), "DATA01", "Round", "2");
                // The class may not list a 3733 folder: the start looks at the game files' names.
                InPlaceNotes notes;
                RemoveStaleTemporaryFiles(dir.string(), [](const std::string&) { return true; }, &notes,
                                          {name});
                std::string out = saved + "\n";
                for (const std::string& line : notes.lines) out += line + "\n";
                return out + notes.advice.Command();
            });
            EXPECT_LT(std::chrono::steady_clock::now() - start, kFileLockWait) << "the save waited for it";
            SCOPED_TRACE(said);
            const size_t first = said.find('\n');
            ASSERT_NE(first, std::string::npos);
            const std::string save = said.substr(0, first), told = said.substr(first + 1);
            for (const std::string& text : {save, told}) {
                EXPECT_NE(text.find("lock file '" + lockFile.string() +
                                    "' was made by nobody, an account outside "
                                    "the class"),
                          std::string::npos);
                EXPECT_NE(text.find("lets every account make files in it (mode 3733)"), std::string::npos);
                // One command line that does both, last: the file's removal, then the folder closed.
                const std::string both =
                    "the administrator can remove it and close the folder to accounts outside the class "
                    "with: rm " +
                    lockFile.string() + " && chmod o-w " + dir.string();
                EXPECT_EQ(text.size() - std::min(text.size(), both.size()), text.rfind(both))
                    << "the command that removes the file and closes the folder goes last";
            }
            EXPECT_EQ(save.find("process "), std::string::npos) << "the holder is no reason to wait";
            EXPECT_EQ(ReadAll(file), old);
            EXPECT_TRUE(fs::exists(fs::symlink_status(lockFile)));
        }
    }
}

// A link put at a colleague's game file's name while a teacher saves it in place (in a sticky folder,
// where the teacher may not replace it) says nothing of whose the file is: the teacher's copy goes
// to the teacher's own name, never to the name kept for the file's owner, even where the link
// leads to a file of the teacher's. The owner is asked of what stands at the name, not through it.
TEST(NeighbourAttacksTest, ALinkAtAGameFilesNameDuringASaveLeavesTheCopyAtTheTeachersName) {
    ASSERT_TRUE(Teachers().made) << "the test accounts could not be made";
    const test::TestUser& a = Teachers().a;
    const test::TestUser& b = Teachers().b;
    const fs::path dir = ClassFolder("link_at_the_name", 03775);
    const fs::path file = GameFile(dir, "DECIS01.TLX", "B's decisions", b);
    GameFile(dir, "OWN.TLX", "A's own file", a);
    int ask[2], done[2];
    ASSERT_EQ(::pipe(ask), 0);
    ASSERT_EQ(::pipe(done), 0);
    // The flip, made when the save has taken the file's place: a link to A's file at the name.
    const pid_t flipper = ::fork();
    ASSERT_GE(flipper, 0);
    if (flipper == 0) {
        test::BecomeTestChild();
        char c = 0;
        if (::read(ask[0], &c, 1) != 1) ::_exit(1);
        fs::create_symlink("OWN.TLX", dir / "DECIS01.TLX.flip");
        fs::rename(dir / "DECIS01.TLX.flip", file);
        (void)!::write(done[1], "F", 1);
        ::_exit(0);
    }
    const std::string placed = As(a, dir, [&] {
        const GameFileSpot spot = PlaceGameFile(file.string());
        char c = 0;
        if (::write(ask[1], "F", 1) != 1 || ::read(done[0], &c, 1) != 1) return std::string("no flip");
        std::string made;
        const int fd = MakeTemporaryIn(spot.folderFd, spot.name, &made);
        if (fd < 0) return std::string("no temporary");
        const std::string at = WriteWhole(fd, "A's copy") ? PlaceInPlaceCopy(spot, fd, made) : "";
        if (at.empty()) RemoveMadeFileIn(spot.folderFd, fd, made);
        ::close(fd);
        return fs::path(at).filename().string();
    });
    test::KillChild(flipper);
    for (int fd : {ask[0], ask[1], done[0], done[1]}) ::close(fd);
    ASSERT_TRUE(fs::is_symlink(file)) << "the link was not put at the name";
    EXPECT_EQ(placed, ".DECIS01.TLX.redo." + std::to_string(a.uid));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / ".DECIS01.TLX.redo")))
        << "A's copy took the name kept for the file's owner";
}

// What a colleague puts at a game file's name, or on the way to it: a named pipe, a folder, a huge
// sparse file, a link of the colleague's that a teacher's own link passes through. The teacher's
// read, save and start neither hang nor read a private file into the folder nor change it, and a
// refusal names what stands there.
TEST(NeighbourAttacksTest, WhatAColleaguePutsAtAGameFilesNameIsNamedAndNeverFollowed) {
    ASSERT_TRUE(Teachers().made) << "the test accounts could not be made";
    const test::TestUser& a = Teachers().a;
    const test::TestUser& b = Teachers().b;
    const std::string secret = "[DATA01]\r\nName=A's private game\r\n";
    const fs::path home = test::ScratchDir("planted_home");
    WriteAll(home / "GAMEINI.TLX", secret);
    test::Share(home / "GAMEINI.TLX", a.uid, a.gid, 0600);
    test::Share(home, a.uid, a.gid, 0711);
    struct Case {
        const char* name;
        mode_t folderMode;
        std::function<void(const fs::path& dir)> plant;  // as B
        const char* file;                                // what A reads and saves
        std::vector<std::string> told;                   // in what the save says
    };
    const Case cases[] = {
        {"a named pipe at the settings file's name",
         03775,
         [](const fs::path& dir) { ::mkfifo((dir / "GAMEINI.TLX").c_str(), 0666); },
         "GAMEINI.TLX",
         {"named pipe", "rm "}},
        {"a named pipe open to all at a decision file's name",
         03775,
         [](const fs::path& dir) {
             ::mkfifo((dir / "DECIS01.TLX").c_str(), 0666);
             ::chmod((dir / "DECIS01.TLX").c_str(), 0666);
         },
         "DECIS01.TLX",
         {"named pipe", "rm "}},
        {"a socket at a decision file's name",
         03775,
         [](const fs::path& dir) {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un at{};
             at.sun_family = AF_UNIX;
             const std::string path = (dir / "DECIS01.TLX").string();
             path.copy(at.sun_path, sizeof at.sun_path - 1);
             (void)!::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at);
             ::chmod(path.c_str(), 0666);
         },
         "DECIS01.TLX",
         {"socket", "rm "}},
        {"a folder at a decision file's name",
         02775,
         [](const fs::path& dir) { fs::create_directory(dir / "DECIS01.TLX"); },
         "DECIS01.TLX",
         {"a folder of that name stands where the file should be"}},
        {"a huge sparse settings file",
         02775,
         [](const fs::path& dir) {
             const int fd = ::open((dir / "GAMEINI.TLX").c_str(), O_WRONLY | O_CREAT, 0664);
             (void)!::ftruncate(fd, off_t{1} << 40);
             ::close(fd);
         },
         "GAMEINI.TLX",
         {}},
        // Every look-up of a setting reads the file whole: one that takes no disk but a minute of
        // every Run to read is no settings file.
        {"a sparse settings file of 60 MiB",
         02775,
         [](const fs::path& dir) {
             const int fd = ::open((dir / "GAMEINI.TLX").c_str(), O_WRONLY | O_CREAT, 0664);
             (void)!::ftruncate(fd, off_t{60} << 20);
             ::close(fd);
         },
         "GAMEINI.TLX",
         {"cannot be read (the file is too large, 62914560 bytes where a game file holds at most 4194304: "
          "restore "
          "it from a backup"}},
        {"a teacher's own link through a colleague's folder link",
         02775,
         [&](const fs::path& dir) {
             fs::rename(dir / "share", dir / "share.old");
             fs::create_directory_symlink(home, dir / "share");
         },
         "DECIS03.TLX",
         {" is a link that " + Teachers().bName + " made", "rm "}},
    };
    SetProgramFolderForTesting(home.string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = ClassFolder("planted_name", c.folderMode);
        // The teacher's own link to a game file in a folder of the class's.
        fs::create_directory(dir / "share");
        test::Share(dir / "share", b.uid, Teachers().classGroup, 02775);
        GameFile(dir / "share", "GAMEINI.TLX", "[DATA01]\r\nName=Shared\r\n", a);
        ASSERT_EQ(
            As(a, dir,
               [&] { return std::to_string(::symlink("share/GAMEINI.TLX", (dir / "DECIS03.TLX").c_str())); }),
            "0");
        ASSERT_EQ(As(b, dir,
                     [&] {
                         c.plant(dir);
                         return std::string();
                     }),
                  "");
        const fs::path file = dir / c.file;
        const auto start = std::chrono::steady_clock::now();
        const std::string said = As(a, dir, [&] {
            ::alarm(20);
            std::string out = ReadAsTold(file) + "\n" + SaveAsTold(file, "A's save") + "\n" +
                              test::SettingsSaveAsTold(file.string(), "DATA01", "Round", "2") + "\n";
            InPlaceNotes notes;
            RemoveStaleTemporaryFiles(
                dir.string(), [](const std::string&) { return true; }, &notes);
            for (const std::string& line : notes.lines) out += line + "\n";
            return out;
        });
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_EQ(said.find("A's private game"), std::string::npos) << said;
        EXPECT_EQ(said.rfind("not read: ", 0), 0u) << said;
        for (const std::string& told : c.told) EXPECT_NE(said.find(told), std::string::npos) << said;
        EXPECT_EQ(ReadAll(home / "GAMEINI.TLX"), secret);
        EXPECT_FALSE(test::SomeFileHolds(dir, "A's private game"));
    }
    SetProgramFolderForTesting("");
}

// A print whose report file a colleague took ahead (a link to a teacher's private file, a named
// pipe): the print neither hangs nor writes through it, and the status line and the print's message
// end with the command that removes it.
TEST(NeighbourAttacksTest, AReportFileAColleagueTookAheadIsToldWithTheCommandThatRemovesIt) {
    ASSERT_TRUE(Teachers().made) << "the test accounts could not be made";
    const test::TestUser& a = Teachers().a;
    const test::TestUser& b = Teachers().b;
    const fs::path home = test::ScratchDir("print_home");
    WriteAll(home / "notes.csv", "A's private notes");
    test::Share(home / "notes.csv", a.uid, a.gid, 0600);
    test::Share(home, a.uid, a.gid, 0711);
    const fs::path frozen = home / "frozen.csv";
    WriteAll(frozen, "frozen");
    test::Share(frozen, a.uid, a.gid, 0444);
    test::FixtureGame game("print_planted", {.banks = 1, .currentCycle = 7});
    std::unique_ptr<GameState> gs = game.Run();
    ASSERT_EQ(gs->model.grunfailed, 0) << gs->model.grunmessage;
    gs->model.gcurrentcycle = static_cast<int16_t>(gs->model.glastruncycle + 1);
    KeepRunResult(*gs);
    const fs::path dir = game.Folder();
    for (const auto& e : fs::directory_iterator(dir))
        test::Share(e.path(), a.uid, Teachers().classGroup, 0664);
    test::Share(dir, 0, Teachers().classGroup, 03775);
    test::LetEveryonePassTo(dir);
    const std::string csv = BankCsvFileName(ReportFileNamingOf(gs->run), 1);
    const struct {
        const char* name;
        std::function<void()> plant;  // as B
    } cases[] = {
        {"a link to a teacher's private file", [&] { fs::create_symlink(home / "notes.csv", csv); }},
        {"a named pipe", [&] { ::mkfifo(csv.c_str(), 0666); }},
        {"a link to a file this teacher may not write", [&] { fs::create_symlink(frozen, csv); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(As(b, dir,
                     [&] {
                         c.plant();
                         return std::string();
                     }),
                  "");
        const std::string said = As(a, dir, [&] {
            ::alarm(50);
            RecordingDevice device;
            RegistryStore registry;
            test::PrintEveryReport(*gs, device, registry, true);
            return PrintFailureStatus(gs->printOutcome) + "\n" + UnwrittenFilesMessage(gs->printOutcome);
        });
        const std::string rm = "can remove it with: rm " + ShellQuoted(csv);
        const std::string status = said.substr(0, said.find('\n'));
        EXPECT_EQ(status.substr(status.size() - std::min(status.size(), rm.size())), rm) << said;
        EXPECT_EQ(said.find("chmod"), std::string::npos) << said;
        EXPECT_EQ(ReadAll(home / "notes.csv"), "A's private notes");
        EXPECT_EQ(ReadAll(frozen), "frozen");
        EXPECT_FALSE(test::SomeFileHolds(dir, "A's private notes"));
        fs::remove(csv);
    }
}

// Two copies of the program saving one settings file at once, each its own keys, one teacher's or
// two teachers', by a rename or in place (a colleague's file in a sticky folder, one that may not
// be listed too): every key either set is there, and nothing is left beside the file.
TEST(NeighbourAttacksTest, TwoCopiesSavingAtOnceKeepEachOthersChanges) {
    ASSERT_TRUE(Teachers().made) << "the test accounts could not be made";
    const test::TestUser& a = Teachers().a;
    const test::TestUser& b = Teachers().b;
    const struct {
        const char* name;
        mode_t folderMode;
        const test::TestUser* owner;
        const test::TestUser* second;
    } cases[] = {
        {"one teacher's two copies, by a rename", 02775, &a, &a},
        {"two teachers, by a rename and in place", 02775, &a, &b},
        {"two teachers in a sticky folder", 03775, &b, &a},
        {"two teachers in a folder that may not be listed", 03733, &b, &a},
    };
    constexpr int kKeys = 15;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = ClassFolder("two_copies", c.folderMode);
        const fs::path file = GameFile(dir, "GAMEINI.TLX", "[DATA01]\r\nName=Fall\r\n", *c.owner);
        auto saves = [&](const std::string& prefix) {
            std::string wrong;
            for (int k = 0; k < kKeys; ++k) {
                const std::string told =
                    test::SettingsSaveAsTold(file.string(), "DATA01", prefix + std::to_string(k), "1");
                if (told != "saved") wrong += told + "\n";
            }
            return wrong;
        };
        // The second copy is forked before the first, both from this one thread: a child forked
        // while another thread of the test allocates may find the allocator's lock held for ever.
        int told[2];
        ASSERT_EQ(::pipe(told), 0);
        test::LetEveryonePassTo(dir);
        const pid_t other = ::fork();
        ASSERT_GE(other, 0);
        if (other == 0) {
            ::close(told[0]);
            test::BecomeTestChild();
            if (!test::BecomeUser(*c.second)) ::_exit(2);
            test::DieWithTest();
            const char saved = saves("Second").empty() ? 'Y' : 'N';
            (void)!::write(told[1], &saved, 1);
            ::_exit(0);
        }
        ::close(told[1]);
        const std::string first = As(a, dir, [&] { return saves("First"); });
        const int second = test::ReadByteFromChild(told[0], other);
        ::close(told[0]);
        test::WaitForChild(other);
        EXPECT_EQ(first, "");
        EXPECT_EQ(second, 'Y') << "the second copy's saves were not all saved";
        const std::string text = ReadAll(file);
        for (int k = 0; k < kKeys; ++k)
            for (const char* prefix : {"First", "Second"})
                EXPECT_NE(text.find(prefix + std::to_string(k) + "=1"), std::string::npos) << prefix << k;
        EXPECT_EQ(Joined(Entries(dir)), "GAMEINI.TLX");
    }
}

// A start in a folder the class may write but not list finds, by their names, what lies beside the
// game files: a colleague's cut-off save is finished, a colleague's note for this teacher told as
// their word, a copy planted at this teacher's name told with its owner and the command.
TEST(NeighbourAttacksTest, AStartInAFolderThatMayNotBeListedFindsWhatLiesBesideTheGameFiles) {
    ASSERT_TRUE(Teachers().made) << "the test accounts could not be made";
    const test::TestUser& a = Teachers().a;
    const test::TestUser& b = Teachers().b;
    const std::string old = "old decisions", fresh = "new decisions";
    struct Case {
        const char* name;
        std::function<void(const fs::path& file)> plant;  // as root, the entries then given to B
        std::string told;                                 // in what A's start tells
        std::string file;                                 // the file afterwards
    };
    const std::string a_uid = std::to_string(a.uid);
    const Case cases[] = {
        {"a colleague's cut-off save is finished",
         [&](const fs::path& file) {
             WriteAll(file.parent_path() / ".DECIS02.TLX.redo", CopyOver(file, fresh, 1));
         },
         "", fresh},
        {"a colleague's note is told as their word",
         [&](const fs::path& file) {
             WriteAll(file.parent_path() / "DECIS02.TLX.cut-off", "what A's save held");
             WriteAll(file.parent_path() / (".DECIS02.TLX.cut-off." + a_uid), "DECIS02.TLX.cut-off\n");
         },
         Teachers().bName + " left word beside ", old},
        {"a copy at this teacher's name is told with its maker",
         [&](const fs::path& file) {
             WriteAll(file.parent_path() / (".DECIS02.TLX.redo." + a_uid), CopyOver(file, fresh, 1));
         },
         "(owner " + Teachers().bName + ") stands where a save in place keeps its copy", old},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = ClassFolder("unlisted_start", 03733);
        const fs::path file = GameFile(dir, "DECIS02.TLX", old, b);
        c.plant(file);
        for (const std::string& name : Entries(dir))
            test::Share(dir / name, b.uid, Teachers().classGroup, 0664);
        // What the start told, after a first line of how many game files' places it looked up by a
        // path and how many folders it opened.
        std::string said = As(a, dir, [&] {
            const long places = GameFilePlacesResolved(), folders = GameFileFoldersOpened();
            InPlaceNotes notes;
            RemoveStaleTemporaryFiles(dir.string(),
                                      [](const std::string& name) { return name == "DECIS02.TLX"; }, &notes,
                                      {"GAMEINI.TLX", "DECIS02.TLX"});
            std::string out = std::to_string(GameFilePlacesResolved() - places) + " places, " +
                              std::to_string(GameFileFoldersOpened() - folders) + " folders\n";
            for (const std::string& line : notes.lines) out += line + "\n";
            return out + notes.advice.Command();
        });
        const size_t counted = said.find('\n');
        EXPECT_EQ(said.substr(0, counted), "0 places, 1 folders")
            << "the folder is opened once, and worked in";
        said.erase(0, counted == std::string::npos ? said.size() : counted + 1);
        if (c.told.empty()) {
            EXPECT_EQ(said, "");
        } else {
            EXPECT_NE(said.find(c.told), std::string::npos) << said;
        }
        EXPECT_EQ(ReadAll(file), c.file);
    }
}

}  // namespace
}  // namespace tlx

// The lock between copies of the program: two processes saving one settings file at once keep
// every save, a copy that hangs makes the other's save fail and say so, a killed copy blocks nobody.
#include "filesafety/file_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <list>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "filesafety/accounts.h"
#include "filesafety/class_folder.h"
#include "filesafety/file_read.h"
#include "filesafety/in_place_copy.h"
#include "filesafety/in_place_finish.h"
#include "filesafety/in_place_trust.h"
#include "filesafety/stale_files.h"
#include "filesafety/write_failure.h"
#include "messages/way_out.h"
#include "platform/profile_file.h"
#include "support/copy_names.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

using test::ReadAll;
using test::WriteAll;

// Runs body in a child process; the child's exit code is body's result (0 for success).
pid_t Child(const std::function<int()>& body) {
    const pid_t pid = test::ForkTestChild();
    if (pid == 0) {
        ::_exit(body());
    }
    return pid;
}

// The child's exit code; -1 for a child that did not end within the children's time limit (it is
// killed then, so a hung lock fails its test rather than stall the test command).
int ExitCode(pid_t pid) {
    int status = 0;
    if (!test::WaitForChild(pid, &status)) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The process id of a child of parent whose name (as /proc/<pid>/stat gives it) is name; 0 where
// parent has no such child.
pid_t ChildNamed(pid_t parent, const std::string& name) {
    for (const auto& e : std::filesystem::directory_iterator("/proc")) {
        const std::string pid = e.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string stat = ReadAll(e.path() / "stat");
        const size_t close = stat.rfind(')');
        int up = 0;
        if (close != std::string::npos && std::sscanf(stat.c_str() + close + 1, " %*c %d", &up) == 1 &&
            up == parent && stat.find("(" + name + ")") != std::string::npos)
            return static_cast<pid_t>(std::stoi(pid));
    }
    return 0;
}

// ChildNamed once parent has started that child: it is looked for every 10 milliseconds for up to
// 5 seconds; 0 where none came.
pid_t AwaitChildNamed(pid_t parent, const std::string& name) {
    for (int n = 0; n < 500; ++n) {
        if (const pid_t child = ChildNamed(parent, name); child != 0) return child;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

// Starts another copy of the program, in a child process, that holds the locks of files until it is
// killed: its process id once it holds them all, -1 when it could not.
pid_t HoldLocks(const std::vector<std::string>& files) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t holder = Child([&] {
        std::list<FileLock> locks;
        bool all = true;
        for (const std::string& file : files)
            all = locks.emplace_back(PlaceGameFile(file), std::chrono::milliseconds(0)).Locked() && all;
        const char c = all ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        for (;;) ::pause();
        return 0;
    });
    ::close(ready[1]);
    const int said = test::ReadByteFromChild(ready[0], holder);
    ::close(ready[0]);
    if (said == 'y') return holder;
    test::KillChild(holder);
    return -1;
}

TEST(FileLockTest, TwoCopiesSavingAtOnceKeepEverySave) {
    // One copy makes new games while the other runs quarters of a game: each edit is a
    // read-edit-write of the whole file, and without the lock one copy's rename erases the
    // other's section or key.
    const auto dir = test::ScratchDir("lock_two_copies");
    const std::string file = (dir / "GAMEINI.TLX").string();
    WriteAll(file, "[DATA]\r\nPattern=01\r\n\r\n[DATA01]\r\nName=Fall\r\nCurrentCycle=6\r\n");
    constexpr int kWrites = 150;
    const pid_t games = Child([&] {
        for (int n = 0; n < kWrites; ++n) {
            const std::string section = "Data" + std::to_string(100 + n);
            if (!EditPrivateProfile(file, [&](ProfileText& text) {
                    return text.Set(section, "Name", "New Game " + std::to_string(n)) &&
                           text.Set(section, "CurrentCycle", "6");
                }))
                return 1;
        }
        return 0;
    });
    const pid_t run = Child([&] {
        for (int n = 0; n < kWrites; ++n)
            if (!WritePrivateProfileString("DATA01", "Quarter" + std::to_string(n), std::to_string(n), file))
                return 1;
        return 0;
    });
    EXPECT_EQ(ExitCode(games), 0);
    EXPECT_EQ(ExitCode(run), 0);
    ProfileSnapshot saved(file);
    int lost = 0;
    for (int n = 0; n < kWrites; ++n) {
        lost +=
            saved.GetString("DATA" + std::to_string(100 + n), "Name", "") != "New Game " + std::to_string(n);
        lost += saved.GetString("DATA01", "Quarter" + std::to_string(n), "") != std::to_string(n);
    }
    EXPECT_EQ(lost, 0) << "saves of one copy erased by the other";
    EXPECT_EQ(saved.GetString("DATA01", "Name", ""), "Fall");
    EXPECT_EQ(test::EntryCount(dir), 1);
}

TEST(FileLockTest, ASaveWaitsForTheOtherCopyAndFailsWhenItHangs) {
    const auto dir = test::ScratchDir("lock_held");
    const std::string file = (dir / "GAMEINI.TLX").string();
    const std::string before = "[DATA01]\r\nName=Fall\r\n";
    WriteAll(file, before);
    // The other copy takes the lock and keeps it until it is killed.
    const pid_t holder = HoldLocks({file});
    ASSERT_GT(holder, 0);

    const auto start = std::chrono::steady_clock::now();
    const FileLock brief(PlaceGameFile(file), std::chrono::milliseconds(200));
    EXPECT_FALSE(brief.Locked());
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    const std::string holderText = "another copy of the program, process " + std::to_string(holder) + " of " +
                                   AccountName(::geteuid()) + ", has been saving " + file;
    EXPECT_EQ(brief.Error().rfind(holderText, 0), 0u) << brief.Error();

    // A settings write gives up after the few seconds of the standard wait, says why and leaves
    // the file as it was.
    std::string error;
    EXPECT_FALSE(WritePrivateProfileString("DATA01", "Name", "Spring", file, &error));
    EXPECT_EQ(error, holderText +
                         " for more than 5 seconds; nothing was written; the save can be made once that copy "
                         "has finished its save or is closed");
    EXPECT_EQ(ReadAll(file), before);

    // A lock whose holder was killed is free at once: the kernel drops it with the process.
    ::kill(holder, SIGKILL);
    EXPECT_EQ(ExitCode(holder), 128 + SIGKILL);
    const FileLock after(PlaceGameFile(file), std::chrono::milliseconds(0));
    EXPECT_TRUE(after.Locked()) << after.Error();
}

// Taking a lock changes no file: a cut-off write in place beside the file stays as it was, its copy
// too, until a caller that must find the file whole finishes it under the lock.
TEST(FileLockTest, TakingALockChangesNoFile) {
    const auto dir = test::ScratchDir("lock_only");
    const auto file = dir / "GAMEINI.TLX";
    const std::string old = "[DATA01]\r\nName=Fall\r\n", fresh = "[DATA01]\r\nName=Winter\r\n";
    WriteAll(file, old);
    const int fd = ::open(file.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    FileIdentity id;
    ASSERT_TRUE(IdentifyOpenFile(fd, &id));
    ::close(fd);
    const std::string copy = OwnInPlaceWritePath(file.string());
    WriteAll(copy, EncodeInPlaceCopy(fresh, old, id, 1));
    const std::string copyBytes = ReadAll(copy);
    {
        const FileLock lock(PlaceGameFile(file.string()));
        ASSERT_TRUE(lock.Locked()) << lock.Error();
        EXPECT_EQ(ReadAll(file), old) << "the lock finished the write";
        EXPECT_EQ(ReadAll(copy), copyBytes);
        EXPECT_EQ(test::EntryCount(dir), 2) << "the file and its copy (lock files aside), nothing kept aside";
        EXPECT_TRUE(FinishInPlaceWrite(PlaceGameFile(file.string())).lines.empty());
        EXPECT_EQ(ReadAll(file), fresh) << "the copy stood for a cut-off write";
    }
}

// A read holds the lock shared only where it can be had at once, from a lock file that stands as a
// regular file, and never makes one: while it holds it no save takes the lock, and a save's lock
// (of another copy, or of this one through another descriptor) leaves the read nothing held.
TEST(FileLockTest, AReadHoldsTheLockSharedOnlyWhereNoSaveHoldsIt) {
    const auto dir = test::ScratchDir("lock_shared");
    const auto file = dir / "GAMEINI.TLX";
    WriteAll(file, "[DATA01]\r\nName=Fall\r\n");
    const std::string lockFile = FileLock::LockFileShown(PlaceGameFile(file.string()));
    {
        const SharedFileLock read(PlaceGameFile(file.string()));
        EXPECT_FALSE(read.Held()) << "held with no lock file";
        EXPECT_FALSE(std::filesystem::exists(lockFile)) << "a read made the lock file";
    }
    struct Row {
        const char* what;
        std::function<void()> plant;
    };
    const Row rows[] = {
        {"a named pipe at the lock file's name", [&] { ASSERT_EQ(::mkfifo(lockFile.c_str(), 0600), 0); }},
        {"a link at the lock file's name",
         [&] {
             WriteAll(dir / "elsewhere", "");
             std::filesystem::create_symlink(dir / "elsewhere", lockFile);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.plant();
        EXPECT_FALSE(SharedFileLock(PlaceGameFile(file.string())).Held());
        std::filesystem::remove(lockFile);
    }
    {
        const FileLock save(PlaceGameFile(file.string()));
        ASSERT_TRUE(save.Locked()) << save.Error();
        EXPECT_FALSE(SharedFileLock(PlaceGameFile(file.string())).Held()) << "held beside this copy's save";
        const pid_t child =
            Child([&] { return SharedFileLock(PlaceGameFile(file.string())).Held() ? 1 : 0; });
        EXPECT_EQ(ExitCode(child), 0) << "held beside another copy's save";
    }
    const SharedFileLock read(PlaceGameFile(file.string()));
    ASSERT_TRUE(read.Held());
    EXPECT_TRUE(SharedFileLock(PlaceGameFile(file.string())).Held()) << "reads hold it together";
    const pid_t child = Child([&] {
        return FileLock(PlaceGameFile(file.string()), std::chrono::milliseconds(0)).Locked() ? 1 : 0;
    });
    EXPECT_EQ(ExitCode(child), 0) << "another copy's save took the lock beside a read";
}

// A locked save that calls another locked save of the same file passes the lock it holds, and the
// inner save goes through it. No lock is granted by the file's name alone: the same thread without
// the held lock, another thread and another process each find it held, and an inner lock that ends
// leaves the outer one held.
TEST(FileLockTest, ALockIsTakenAgainOnlyThroughTheLockHeld) {
    const auto dir = test::ScratchDir("lock_again");
    const std::string file = (dir / "GAMEINI.TLX").string();
    const std::string other = (dir / "DECIS01.TLX").string();
    const std::string heldText = "this copy of the program has been saving " + file +
                                 " in another of its tasks for more than 1 second; nothing was written; "
                                 "the save can be made once that save has finished";
    {
        const FileLock outer(PlaceGameFile(file));
        ASSERT_TRUE(outer.Locked());
        {
            const FileLock inner(PlaceGameFile(file), &outer, std::chrono::milliseconds(0));
            EXPECT_TRUE(inner.Locked());
        }
        std::string error;
        EXPECT_TRUE(EditPrivateProfile(
            file, [](ProfileText& text) { return text.Set("DATA01", "Name", "Fall"); }, &error, nullptr,
            &outer))
            << error;
        // The lock of another file is no lock of this one.
        const FileLock otherFile(PlaceGameFile(other), &outer, std::chrono::milliseconds(0));
        EXPECT_TRUE(otherFile.Locked()) << otherFile.Error();
        const FileLock again(PlaceGameFile(file), std::chrono::milliseconds(50));
        EXPECT_FALSE(again.Locked()) << "the same thread got the lock by the file's name";
        EXPECT_EQ(again.Error(), heldText);
        bool otherThreadLocked = true;
        std::string otherThreadTold;
        std::thread([&] {
            const FileLock second(PlaceGameFile(file), std::chrono::milliseconds(50));
            otherThreadLocked = second.Locked();
            otherThreadTold = second.Error();
        }).join();
        EXPECT_FALSE(otherThreadLocked) << "another thread got the held lock for nothing";
        EXPECT_EQ(otherThreadTold, heldText);
        // Another process still finds the file locked while the outer lock lives, the inner gone.
        const pid_t child = Child(
            [&] { return FileLock(PlaceGameFile(file), std::chrono::milliseconds(0)).Locked() ? 1 : 0; });
        EXPECT_EQ(ExitCode(child), 0);
    }
    const pid_t child =
        Child([&] { return FileLock(PlaceGameFile(file), std::chrono::milliseconds(0)).Locked() ? 0 : 1; });
    EXPECT_EQ(ExitCode(child), 0) << "the lock must be free once every holder is gone";
    EXPECT_EQ(ReadAll(file), "[DATA01]\r\nName=Fall\r\n");
}

TEST(FileLockTest, AFileAndALinkToItShareOneLock) {
    const auto dir = test::ScratchDir("lock_link");
    const std::string file = (dir / "GAMEINI.TLX").string();
    WriteAll(file, "[DATA]\r\n");
    std::filesystem::create_symlink(file, dir / "LINK.TLX");
    EXPECT_EQ(FileLock::LockFileShown(PlaceGameFile(file)),
              (std::filesystem::weakly_canonical(dir) / ".GAMEINI.TLX.lock").string());
    EXPECT_EQ(FileLock::LockFileShown(PlaceGameFile((dir / "LINK.TLX").string())),
              FileLock::LockFileShown(PlaceGameFile(file)));
}

// A class folder two teachers share: A's, of the class's group, and a settings file at 664.
std::string ClassFolderWithSettings(const std::filesystem::path& dir) {
    const std::string file = (dir / "GAMEINI.TLX").string();
    WriteAll(file, "[DATA01]\r\nName=Fall\r\n");
    test::Share(dir, test::kTeacherA.uid, test::kClassGroup, 0775);
    test::Share(file, test::kTeacherA.uid, test::kClassGroup, 0664);
    return file;
}

// A class folder as ClassFolderWithSettings makes it, in a fresh scratch folder, that every account
// may pass to, with the settings file's lock file made for the class as the first save makes it:
// where a process of a colleague's holds the lock against teacher A's saves.
struct SharedLockedSettings {
    explicit SharedLockedSettings(const std::string& scratch)
        : dir(test::ScratchDir(scratch)),
          file(ClassFolderWithSettings(dir)),
          lockFile(FileLock::LockFileShown(PlaceGameFile(file))),
          lockMade(FileLock(PlaceGameFile(file)).Locked()) {
        test::LetEveryonePassTo(dir);
    }
    std::filesystem::path dir;
    std::string file;
    std::string lockFile;  // as the messages show it
    bool lockMade;
};

// A copy that takes the lock in a child process as user, each time it is told to ('g' on go), and
// answers on told with a line: empty where it held the lock, else why not. It ends at any other byte.
pid_t LockTakerAs(const test::TestUser& user, const std::string& file, int go, int told) {
    return Child([&] {
        if (!test::BecomeUser(user)) return 2;
        test::DieWithTest();
        for (char c = 0; ::read(go, &c, 1) == 1 && c == 'g';) {
            const std::string said = FileLock(PlaceGameFile(file)).Error() + "\n";
            if (::write(told, said.data(), said.size()) != static_cast<ssize_t>(said.size())) return 3;
        }
        return 0;
    });
}

// Two teachers' copies that make the lock file of one game file at the same moment, many times
// over, both lock it every time: neither ever finds one at its name that only its maker may open,
// and nothing at its name is ever seen outside the class's group or at another mode than 0660.
TEST(FileLockTest, ALockFileIsNeverSeenHalfMade) {
    const auto dir = test::ScratchDir("lock_made_at_once");
    const std::string file = ClassFolderWithSettings(dir);
    const std::string lockFile = FileLock::LockFileShown(PlaceGameFile(file));
    test::LetEveryonePassTo(dir);
    test::ChildrenGuard children;  // every process the test starts ends with it, failed or not
    // Each copy ends when the test does, whichever way it ends.
    struct Taker {
        int go[2] = {-1, -1}, told[2] = {-1, -1};
        pid_t pid = -1;
        std::string line;
        ~Taker() {
            for (const int fd : {go[0], go[1], told[0], told[1]})
                if (fd >= 0) ::close(fd);
            if (pid > 0) test::KillChild(pid);
        }
    } takers[2];
    const test::TestUser* users[2] = {&test::kTeacherA, &test::kTeacherB};
    for (int i = 0; i < 2; ++i) {
        Taker& t = takers[i];
        ASSERT_EQ(::pipe2(t.go, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(t.told, O_CLOEXEC), 0);
        t.pid = LockTakerAs(*users[i], file, t.go[0], t.told[1]);
        ASSERT_GT(t.pid, 0);
        ::close(t.go[0]);
        ::close(t.told[1]);
        t.go[0] = t.told[1] = -1;
    }
    std::vector<std::string> seen;
    for (int round = 0; round < 300 && seen.empty(); ++round) {
        std::filesystem::remove(lockFile);
        for (Taker& t : takers) ASSERT_EQ(::write(t.go[1], "g", 1), 1);
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::seconds(test::kChildLimitSeconds);
        for (Taker& t : takers) t.line.clear();
        auto answered = [&](const Taker& t) { return !t.line.empty() && t.line.back() == '\n'; };
        while (!(answered(takers[0]) && answered(takers[1]))) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "a copy did not answer";
            struct stat st {};
            if (::lstat(lockFile.c_str(), &st) == 0 &&
                ((st.st_mode & 07777) != 0660 || st.st_gid != test::kClassGroup || !S_ISREG(st.st_mode))) {
                char what[64];
                std::snprintf(what, sizeof what, "mode %o, group %u", static_cast<unsigned>(st.st_mode),
                              static_cast<unsigned>(st.st_gid));
                seen.push_back(what);
            }
            for (Taker& t : takers) {
                pollfd p{t.told[0], POLLIN, 0};
                char c = 0;
                if (!answered(t) && ::poll(&p, 1, 0) == 1 && ::read(t.told[0], &c, 1) == 1) t.line += c;
            }
        }
        for (const Taker& t : takers) ASSERT_EQ(t.line, "\n") << "round " << round;
    }
    EXPECT_TRUE(seen.empty()) << "the lock file stood at its name half made: " << seen.front();
    for (Taker& t : takers) {
        ASSERT_EQ(::write(t.go[1], "q", 1), 1);
        EXPECT_EQ(ExitCode(std::exchange(t.pid, -1)), 0);
    }
    // No temporary name is left behind: the settings file alone (and its lock file).
    EXPECT_EQ(test::EntryCount(dir), 1);
}

// This process's own name, as the system's table of processes shows it.
std::string OwnName() {
    std::string comm = ReadAll("/proc/self/comm");
    if (!comm.empty() && comm.back() == '\n') comm.pop_back();
    return comm;
}

// The lock file another teacher's copy made with the usual umask may only be read by this one:
// an flock on it read-only still locks, so the save goes on, and still waits for a save in hand.
TEST(FileLockTest, ALockFileAnotherUserMadeServesEveryoneWhoMayWriteTheGame) {
    const auto dir = test::ScratchDir("lock_of_a_colleague");
    const std::string file = ClassFolderWithSettings(dir);
    const std::string lockFile = FileLock::LockFileShown(PlaceGameFile(file));
    WriteAll(lockFile, "");
    test::Share(lockFile, test::kTeacherA.uid, test::kClassGroup, 0644);
    std::string said;
    {
        const FileLock held(PlaceGameFile(file));
        ASSERT_TRUE(held.Locked()) << held.Error();
        ASSERT_TRUE(test::AsUser(
            test::kTeacherB, dir,
            [&] { return FileLock(PlaceGameFile(file), std::chrono::milliseconds(0)).Error(); }, &said));
        // Which program another account's process runs is hidden from this user: the holder is
        // named by its process, its name and its account alone.
        EXPECT_EQ(said.rfind("process " + std::to_string(::getpid()) + " (" + ShownName(OwnName()) + ") of " +
                                 AccountName(::geteuid()) + " has held the lock of " + file,
                             0),
                  0u)
            << said;
    }
    said.clear();
    ASSERT_TRUE(test::AsUser(
        test::kTeacherB, dir,
        [&] {
            std::string error;
            return WritePrivateProfileString("DATA01", "Course", "Finance", file, &error) ? "saved" : error;
        },
        &said));
    EXPECT_EQ(said, "saved");
    EXPECT_EQ(ReadAll(file), "[DATA01]\r\nName=Fall\r\nCourse=Finance\r\n");
}

// A lock file this user may not open blocks every save of its file: the refusal names it, its owner
// and the way out, last: the command that removes it, for this user where the folder lets them. A
// folder where the lock file should be is told as the folder it is.
TEST(FileLockTest, ALockFileThisUserMayNotOpenIsToldWithTheWayOut) {
    const auto dir = test::ScratchDir("lock_private");
    const std::string file = ClassFolderWithSettings(dir);
    const std::string lockFile = FileLock::LockFileShown(PlaceGameFile(file));
    const std::string noData =
        "; it holds no data and may be removed whenever no copy of the program is in the middle of a save";
    const std::string folder = std::filesystem::path(lockFile).parent_path().string();
    const std::string a = std::to_string(test::kTeacherA.uid), b = std::to_string(test::kTeacherB.uid);
    const struct {
        uid_t owner;
        mode_t mode;
        bool folder;
        mode_t folderMode;
        std::string error;
    } cases[] = {
        {test::kTeacherA.uid, 0600, false, 0775,
         "Permission denied: its lock file '" + lockFile + "' (owner " + a +
             ") may not be opened by this user" + noData + "; this user can remove it with: rm " + lockFile},
        {test::kTeacherB.uid, 0200, false, 0775,
         "Permission denied: its lock file '" + lockFile + "' (owner " + b +
             ") may not be opened by this user" + noData + "; this user can remove it with: rm " + lockFile},
        // In a folder with the sticky bit only its owner (or the administrator) may remove it.
        {test::kTeacherA.uid, 0600, false, 01775,
         "Permission denied: its lock file '" + lockFile + "' (owner " + a +
             ") may not be opened by this user" + noData + "; its owner " + a +
             " or the administrator can remove it with: rm " + lockFile},
        {test::kTeacherA.uid, 0755, true, 0775,
         "a folder stands where its lock file " + lockFile +
             " should be: that folder must be moved out of the way; this user can remove it with: rmdir " +
             lockFile},
        // Where this user may not write the folder, removing the lock file would not let a save
        // through: the folder is what to see to.
        {test::kTeacherA.uid, 0600, false, 0755,
         "Permission denied: its lock file '" + lockFile + "' (owner " + a +
             ") may not be opened by this user; this user may not write in the folder " + folder +
             ": the game's files must lie in a folder this user may write; its owner " + a +
             " or the administrator can let this user write it with: chmod g+rwxs " + folder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        test::Share(dir, test::kTeacherA.uid, test::kClassGroup, c.folderMode);
        std::filesystem::remove(lockFile);
        if (c.folder)
            std::filesystem::create_directory(lockFile);
        else
            WriteAll(lockFile, "");
        test::Share(lockFile, c.owner, test::kClassGroup, c.mode);
        std::string said;
        ASSERT_TRUE(test::AsUser(
            test::kTeacherB, dir,
            [&] { return test::SettingsSaveAsTold(file, "DATA01", "Course", "Finance"); }, &said));
        EXPECT_EQ(said, c.error);
        EXPECT_EQ(ReadAll(file), "[DATA01]\r\nName=Fall\r\n");
    }
}

// An account of the machine outside the class's group.
const test::TestUser kOutsider{61003, 61013, {}};

// Starts a process as user that holds the lock of file until killed: a copy of this program, or
// another program that took an flock on the lock file (runs holds it across an exec of sleep). The
// process id, once the lock is held; -1 when it never was.
pid_t HoldLockAs(const test::TestUser& user, const std::string& file, bool otherProgram) {
    test::LetEveryonePassTo(std::filesystem::path(file).parent_path());
    const pid_t pid = test::ForkTestChild();
    if (pid == 0) {
        if (!test::BecomeUser(user)) ::_exit(2);
        test::DieWithTest();
        if (otherProgram) {
            const int fd = ::open(FileLock::LockFileShown(PlaceGameFile(file)).c_str(), O_RDONLY);
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(3);
            ::execl("/bin/sleep", "sleep", "120", static_cast<char*>(nullptr));
            ::_exit(4);
        }
        const FileLock lock(PlaceGameFile(file));
        if (!lock.Locked()) ::_exit(3);
        for (;;) ::pause();
    }
    for (int n = 0; n < 500; ++n) {
        if (!FileLock(PlaceGameFile(file), std::chrono::milliseconds(0)).Locked()) return pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    test::KillChild(pid);
    return -1;
}

// The lock file is made for the file's group alone: an account outside it cannot open it, so it
// cannot hold it and stop the class's saves. A lock file of the teacher's own made readable by all
// (as the program once made them) is closed to outsiders at the teacher's next save.
TEST(FileLockTest, ALockFileServesTheClassAlone) {
    const auto dir = test::ScratchDir("lock_for_the_class");
    const std::string file = ClassFolderWithSettings(dir);
    const std::string lockFile = FileLock::LockFileShown(PlaceGameFile(file));
    for (const bool madeBefore : {false, true}) {
        SCOPED_TRACE(madeBefore ? "a lock file readable by all" : "no lock file yet");
        std::filesystem::remove(lockFile);
        if (madeBefore) {
            WriteAll(lockFile, "");
            test::Share(lockFile, test::kTeacherA.uid, test::kTeacherA.gid, 0664);
        }
        std::string said;
        ASSERT_TRUE(test::AsUser(
            test::kTeacherA, dir,
            [&] { return test::SettingsSaveAsTold(file, "DATA01", "Course", "Finance"); }, &said));
        EXPECT_EQ(said, "saved");
        struct stat st {};
        ASSERT_EQ(::lstat(lockFile.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0660u);
        EXPECT_EQ(st.st_gid, test::kClassGroup);
        EXPECT_EQ(st.st_uid, test::kTeacherA.uid);
        ASSERT_TRUE(test::AsUser(
            kOutsider, dir,
            [&] {
                const int fd = ::open(lockFile.c_str(), O_RDONLY);
                return fd < 0 ? std::string(std::strerror(errno)) : std::string("opened");
            },
            &said));
        EXPECT_EQ(said, "Permission denied");
        // A colleague of the class still locks and saves.
        ASSERT_TRUE(test::AsUser(
            test::kTeacherB, dir,
            [&] { return test::SettingsSaveAsTold(file, "DATA01", "Course", "Banking"); }, &said));
        EXPECT_EQ(said, "saved");
    }
}

// A lock file an account outside the class made, of a file not made yet in a folder every account
// may write, is refused at once, held or not, as the outsider's: the refusal's facts say whose it is
// and whether it is held, and no lock is waited for.
TEST(FileLockTest, AnOutsidersLockFileOfAFileNotMadeYetIsRefusedAtOnceHeldOrNot) {
    const auto dir = test::ScratchDir("lock_of_an_outsider");
    test::Share(dir, 0, 0, 03777);
    const std::string file = (dir / "GAMEINI.TLX").string();
    const std::string lockFile = FileLock::LockFileShown(PlaceGameFile(file));
    WriteAll(lockFile, "");
    test::Share(lockFile, test::kNobody, test::kNobody, 0666);
    ASSERT_NE(AccountName(test::kNobody), std::to_string(test::kNobody)) << "the system knows no nobody";
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held" : "unheld");
        const UniqueFd holder(::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_TRUE(holder);
        if (held) {
            ASSERT_EQ(::flock(holder.get(), LOCK_EX), 0);
        }
        // A refusal made after the wait would be told as a held lock.
        const FileLock lock(PlaceGameFile(file), std::chrono::seconds(2));
        EXPECT_FALSE(lock.Locked());
        EXPECT_EQ(lock.Refusal().kind, LockRefusal::kOutsidersFile) << lock.Error();
        EXPECT_EQ(lock.Refusal().owner, test::kNobody);
        EXPECT_EQ(lock.Refusal().held, held);
        EXPECT_NE(lock.Error().find(" was made by " + AccountName(test::kNobody) +
                                    ", an account outside the class"),
                  std::string::npos)
            << lock.Error();
        EXPECT_EQ(lock.Advice().removeFor.size(), 1u);
        EXPECT_FALSE(std::filesystem::exists(file));
    }
}

// A lock held past the wait is told with who holds it: a colleague's copy of the program as that,
// with the colleague's account; another program as no copy of this one, with its name, its account
// and what ends it; never with advice about the folder or the disk.
TEST(FileLockTest, AHeldLockIsToldWithWhoHoldsIt) {
    const auto dir = test::ScratchDir("lock_held_by_whom");
    const std::string file = ClassFolderWithSettings(dir);
    const std::string lockFile = FileLock::LockFileShown(PlaceGameFile(file));
    test::ChildrenGuard children;  // every process the test starts ends with it, failed or not
    {
        const FileLock made(PlaceGameFile(file));  // the lock file, made for the class
        ASSERT_TRUE(made.Locked());
    }
    const std::string b = std::to_string(test::kTeacherB.uid);
    for (const bool otherProgram : {false, true}) {
        const pid_t holder = HoldLockAs(test::kTeacherB, file, otherProgram);
        ASSERT_GT(holder, 0);
        const std::string pid = std::to_string(holder);
        const FileLock lock(PlaceGameFile(file), std::chrono::milliseconds(100));
        EXPECT_FALSE(lock.Locked());
        EXPECT_EQ(
            lock.Error() + SaidWayOut(lock.Advice()),
            otherProgram
                ? "process " + pid + " ('sleep') of " + b +
                      ", which is no copy of this program, has held the lock of " + file +
                      " (its lock file " + lockFile +
                      ") for more than 1 second; nothing was written; the save can be made once that "
                      "process lets go of it or ends; " +
                      b + " or the administrator can end it with: kill " + pid
                : "another copy of the program, process " + pid + " of " + b + ", has been saving " + file +
                      " for more than 1 second; nothing was written; the save can be made once that copy "
                      "has finished its save or is closed");
        EXPECT_TRUE(lock.Advice().said) << "more advice would follow the holder";
        EXPECT_TRUE(lock.Advice().removeFor.empty());
        test::KillChild(holder);
        EXPECT_TRUE(FileLock(PlaceGameFile(file), std::chrono::milliseconds(0)).Locked())
            << "free once its holder is gone";
    }
}

// Whether process pid is stopped (state T in /proc), looked at every 10 milliseconds for up to 5
// seconds.
bool StopsSoon(pid_t pid) {
    for (int n = 0; n < 500; ++n) {
        const std::string stat = ReadAll("/proc/" + std::to_string(pid) + "/stat");
        const size_t close = stat.rfind(')');
        if (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'T') return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A copy of the program stopped in the middle of its save (SIGSTOP, or Ctrl+Z in its terminal)
// saves nothing and lets go of nothing until it is continued: it is told as stopped, with the
// command that continues it, never the kill that would lose its save; pasted as told, the copy goes
// on. Stopped again after that (or never continued), it is told with the kill that ends a stopped
// process, a plain kill sent to it before or not; pasted as told, that ends it and the save goes
// through.
TEST(FileLockTest, AStoppedCopyIsToldToGoOnFirstAndToBeEndedIfItStaysStopped) {
    const auto dir = test::ScratchDir("lock_of_a_stopped_copy");
    const std::string file = (dir / "GAMEINI.TLX").string();
    WriteAll(file, "[DATA01]\r\nName=Fall\r\n");
    const std::string lockFile = FileLock::LockFileShown(PlaceGameFile(file));
    const std::string comm = OwnName();
    // What a save says, and its command run as this user pastes it into a shell.
    auto saveSaid = [&] {
        const FileLock lock(PlaceGameFile(file), std::chrono::milliseconds(100));
        EXPECT_FALSE(lock.Locked());
        return lock.Error() + SaidWayOut(lock.Advice());
    };
    auto run = [](const std::string& said) {
        const std::string command = said.substr(said.rfind(" with: ") + 7);
        return std::system(("sh -c " + ShellQuoted(command)).c_str());
    };
    for (const bool killedBefore : {false, true}) {
        SCOPED_TRACE(killedBefore ? "a plain kill sent to it before" : "only stopped");
        const pid_t holder = HoldLocks({file});
        ASSERT_GT(holder, 0);
        const std::string pid = std::to_string(holder);
        const std::string held =
            "process " + pid + " (" + ShownName(comm) + ", stopped) of " + AccountName(::geteuid()) +
            ", which is a copy of this program, has held the lock of " + file + " (its lock file " +
            lockFile + ") for more than 1 second; nothing was written; the save can be made once ";
        ASSERT_EQ(::kill(holder, SIGSTOP), 0);
        ASSERT_TRUE(StopsSoon(holder));
        if (!killedBefore) {
            const std::string said = saveSaid();
            EXPECT_EQ(said,
                      held +
                          "that copy is continued and has finished its save; a stopped copy saves nothing "
                          "until it is continued, and ending it would lose its save; this user can let it "
                          "go on with its save with: kill -CONT " +
                          pid);
            EXPECT_EQ(run(said), 0) << said;
            // Going on, it is a copy at its save, which nothing need end.
            const std::string going = saveSaid();
            EXPECT_NE(going.find("another copy of the program, process " + pid), std::string::npos) << going;
            EXPECT_EQ(going.find(" with: "), std::string::npos) << going;
            ASSERT_EQ(::kill(holder, SIGSTOP), 0);
            ASSERT_TRUE(StopsSoon(holder));
        } else {
            ::kill(holder, SIGTERM);
        }
        // Stopped still after it was told to go on, or with a plain kill waiting: ended.
        if (killedBefore) {
            // Told to go on first, as it was never told so; it stays stopped.
            const std::string said = saveSaid();
            EXPECT_NE(said.find("kill -CONT " + pid), std::string::npos) << said;
        }
        const std::string said = saveSaid();
        EXPECT_EQ(said,
                  held +
                      "that process ends; a stopped process lets go of nothing until it is ended; this user "
                      "can end it with: kill -KILL " +
                      pid);
        EXPECT_EQ(run(said), 0) << said;
        EXPECT_EQ(ExitCode(holder), 128 + SIGKILL);
        EXPECT_TRUE(FileLock(PlaceGameFile(file), std::chrono::milliseconds(0)).Locked());
    }
}

// A lock taken by a command a teacher typed into a terminal (flock LOCKFILE sleep 300: flock takes
// the lock and starts sleep, which inherits its descriptor) is held by both: the message names both
// with their account and ends with the one kill that ends them, which run as that account through a
// shell lets the save through. Ended in part (only flock, as the program once said), the next
// message names the one that still holds it, with its account, not the lock file's owner. The
// program is teacher A, who cannot see B's descriptors nor what B's processes run: nothing is said
// of that, their names being B's to choose.
TEST(FileLockTest, AHeldLockNamesEveryProcessThatHoldsItAndTheKillThatEndsThemAll) {
    if (::access("/usr/bin/flock", X_OK) != 0) GTEST_SKIP() << "flock(1) is not installed";
    const SharedLockedSettings shared("lock_held_with_a_child");
    ASSERT_TRUE(shared.lockMade);
    test::ChildrenGuard children;  // every process the test starts ends with it, failed or not
    const std::filesystem::path& dir = shared.dir;
    const std::string &file = shared.file, &lockFile = shared.lockFile;
    const std::string b = AccountName(test::kTeacherB.uid);
    // What a save of teacher A's says, after its wait.
    auto saveSaid = [&] {
        std::string said;
        EXPECT_TRUE(test::AsUser(
            test::kTeacherA, dir,
            [&] {
                const FileLock lock(PlaceGameFile(file), std::chrono::milliseconds(100));
                return lock.Locked() ? std::string("saved") : lock.Error() + SaidWayOut(lock.Advice());
            },
            &said));
        return said;
    };
    for (const bool endAll : {true, false}) {
        SCOPED_TRACE(endAll ? "the kill told, run as told" : "the process that took the lock ended alone");
        // B's terminal: the command runs as a job of its own, in its own process group.
        const pid_t flock = Child([&] {
            if (::setpgid(0, 0) != 0 || !test::BecomeUser(test::kTeacherB)) return 2;
            test::DieWithTest();
            ::execl("/usr/bin/flock", "flock", lockFile.c_str(), "sleep", "120", static_cast<char*>(nullptr));
            return 3;
        });
        ASSERT_GT(flock, 0);
        // Whatever the test finds, the command's processes (flock and its sleep, of flock's process
        // group) end as soon as it has read what it needs of them, not when sleep runs out.
        struct EndedAtOnce {
            pid_t group;
            bool reaped = false;
            ~EndedAtOnce() {
                if (reaped)
                    ::kill(-group, SIGKILL);
                else
                    test::KillChild(group);
            }
        } holders{flock};
        const pid_t sleeper = AwaitChildNamed(flock, "sleep");
        ASSERT_GT(sleeper, 0) << "flock started no sleep";
        ASSERT_FALSE(FileLock(PlaceGameFile(file), std::chrono::milliseconds(0)).Locked());
        const std::string both = "process " + std::to_string(flock) + " ('flock') and process " +
                                 std::to_string(sleeper) + " ('sleep') of " + b + " have held the lock of " +
                                 file + " (its lock file " + lockFile + ")";
        const std::string said = saveSaid();
        EXPECT_TRUE(said.starts_with(both)) << said;
        const std::string kill = "kill " + std::to_string(flock) + " " + std::to_string(sleeper);
        ASSERT_TRUE(said.ends_with("; " + b + " or the administrator can end them all with: " + kill))
            << said;
        if (endAll) {
            // B pastes the command from after "with: " to the end of the line.
            const size_t at = said.rfind(" with: ");
            ASSERT_NE(at, std::string::npos);
            std::string ran;
            ASSERT_TRUE(test::AsUser(
                test::kTeacherB, dir,
                // std::system runs it as sh -c does.
                [&] { return std::to_string(std::system(said.substr(at + 7).c_str())); }, &ran));
            ASSERT_EQ(ran, "0") << "the command did not end them all";
        } else {
            ::kill(flock, SIGKILL);
        }
        EXPECT_EQ(ExitCode(flock), 128 + (endAll ? SIGTERM : SIGKILL));
        holders.reaped = true;
        if (!endAll) {
            const std::string again = saveSaid();
            EXPECT_TRUE(again.starts_with("process " + std::to_string(sleeper) + " ('sleep') of " + b +
                                          " has held the lock"))
                << again;
            EXPECT_TRUE(
                again.ends_with(" or the administrator can end it with: kill " + std::to_string(sleeper)))
                << again;
            ::kill(sleeper, SIGKILL);
        }
        bool free = false;
        for (int n = 0; n < 500 && !free; ++n) {
            free = FileLock(PlaceGameFile(file), std::chrono::milliseconds(0)).Locked();
            if (!free) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(free) << "the lock is still held";
        EXPECT_EQ(saveSaid(), "saved");
    }
}

// The child of a process a terminal's job started (flock, started by a shell or runuser, is no
// leader of its group) keeps the lock after flock ended: the next save of the same copy still names
// it, known from the message before, with its own kill, never as a process this user cannot see.
TEST(FileLockTest, AChildThatKeptTheLockAfterItsTakerEndedIsStillNamed) {
    if (::access("/usr/bin/flock", X_OK) != 0) GTEST_SKIP() << "flock(1) is not installed";
    const SharedLockedSettings shared("lock_kept_by_a_child");
    ASSERT_TRUE(shared.lockMade);
    test::ChildrenGuard children;  // every process the test starts ends with it, failed or not
    const std::filesystem::path& dir = shared.dir;
    const std::string &file = shared.file, &lockFile = shared.lockFile;
    const std::string b = AccountName(test::kTeacherB.uid);
    // B's shell: the leader of the job's group, which starts flock and waits for it.
    const pid_t shell = Child([&] {
        if (::setpgid(0, 0) != 0 || !test::BecomeUser(test::kTeacherB)) return 2;
        test::DieWithTest();
        const pid_t flock = ::fork();
        if (flock == 0) {
            ::execl("/usr/bin/flock", "flock", lockFile.c_str(), "sleep", "120", static_cast<char*>(nullptr));
            ::_exit(3);
        }
        int status = 0;
        ::waitpid(flock, &status, 0);
        for (;;) ::pause();
        return 0;
    });
    ASSERT_GT(shell, 0);
    struct EndedAtOnce {
        pid_t group;
        ~EndedAtOnce() {
            ::kill(-group, SIGKILL);
            test::KillChild(group);
        }
    } job{shell};
    // flock, the shell's child, and sleep, flock's.
    const pid_t flock = AwaitChildNamed(shell, "flock");
    ASSERT_GT(flock, 0) << "the shell started no flock";
    const pid_t sleeper = AwaitChildNamed(flock, "sleep");
    ASSERT_GT(sleeper, 0) << "flock started no sleep";
    // A's copy saves, flock is ended (as a plain kill of it would), and A saves again.
    int told[2];
    ASSERT_EQ(::pipe(told), 0);
    // A process of its own, not a thread: A's copy is forked below, and a fork beside a thread at
    // work can leave the child a lock that thread held.
    const pid_t ender = Child([&] {
        char c = 0;
        if (::read(told[0], &c, 1) == 1) ::kill(flock, SIGKILL);
        return 0;
    });
    ASSERT_GT(ender, 0);
    std::string said;
    const ::testing::AssertionResult ran = test::AsUser(
        test::kTeacherA, dir,
        [&] {
            const auto save = [&] {
                const FileLock lock(PlaceGameFile(file), std::chrono::milliseconds(100));
                return lock.Locked() ? std::string("saved") : lock.Error() + SaidWayOut(lock.Advice());
            };
            const std::string first = save();
            (void)!::write(told[1], "x", 1);
            for (int n = 0; n < 500 && (::kill(flock, 0) == 0 || errno == EPERM); ++n)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return first + "\n" + save();
        },
        &said);
    (void)!::write(told[1], "x", 1);  // the ender ends, whatever the child did
    EXPECT_EQ(ExitCode(ender), 0);
    ::close(told[0]);
    ::close(told[1]);
    ASSERT_TRUE(ran) << said;
    const size_t line = said.find('\n');
    ASSERT_NE(line, std::string::npos) << said;
    EXPECT_TRUE(said.starts_with("process " + std::to_string(flock) + " ('flock') and process " +
                                 std::to_string(sleeper) + " ('sleep') of " + b))
        << said;
    const std::string again = said.substr(line + 1);
    EXPECT_TRUE(
        again.starts_with("process " + std::to_string(sleeper) + " ('sleep') of " + b + " has held the lock"))
        << again;
    EXPECT_TRUE(again.ends_with(" or the administrator can end it with: kill " + std::to_string(sleeper)))
        << again;
}

bool OursForTest(const std::string& name) {
    return name == "GAMEINI.TLX" || name == "DECIS01.TLX";
}

// A start finishes the writes in place that killed copies cut off, but never waits for a copy that
// is saving the file now (it holds the file's lock and finishes its own write): a start beside a
// running copy is not held up for seconds per file.
TEST(FileLockTest, AStartDoesNotWaitForACopyThatIsSavingTheFile) {
    const auto dir = test::ScratchDir("start_beside_a_save");
    std::vector<std::string> files;
    for (const char* name : {"GAMEINI.TLX", "DECIS01.TLX"}) {
        const std::string file = (dir / name).string();
        WriteAll(file, "old contents");
        const int fd = ::open(file.c_str(), O_RDONLY);
        FileIdentity id;
        ASSERT_TRUE(fd >= 0 && IdentifyOpenFile(fd, &id));
        ::close(fd);
        WriteAll(InPlaceWritePath(file), EncodeInPlaceCopy("new contents", "old contents", id, 1));
        files.push_back(file);
    }
    const pid_t holder = HoldLocks(files);
    ASSERT_GT(holder, 0);
    const auto start = std::chrono::steady_clock::now();
    RemoveStaleTemporaryFiles(dir.string(), OursForTest);
    // A start that waited for the lock would wait a save's whole lock wait for each file; however
    // busy the machine, one that does not wait ends well before one such wait.
    EXPECT_LT(std::chrono::steady_clock::now() - start, kFileLockWait);
    for (const std::string& file : files) {
        EXPECT_EQ(ReadAll(file), "old contents") << "finished under another copy's lock";
        std::string bytes;
        ASSERT_TRUE(ReadFileContents(PlaceGameFile(file), &bytes));
        EXPECT_EQ(bytes, "new contents") << "what a read takes meanwhile";
    }
    ::kill(holder, SIGKILL);
    EXPECT_EQ(ExitCode(holder), 128 + SIGKILL);
    InPlaceNotes told;
    RemoveStaleTemporaryFiles(dir.string(), OursForTest, &told);
    for (const std::string& file : files) EXPECT_EQ(ReadAll(file), "new contents");
    EXPECT_EQ(test::EntryCount(dir), 2);
    EXPECT_TRUE(told.lines.empty());
}

}  // namespace
}  // namespace tlx

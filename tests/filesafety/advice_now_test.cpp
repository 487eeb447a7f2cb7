// A refusal's way out weighed again: while its cause stands the command is the one first formed;
// once the cause is mended, what no longer calls for it goes, and what still does stays.
#include "filesafety/advice_now.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "filesafety/file_lock.h"
#include "filesafety/game_file_spot.h"
#include "filesafety/write_failure.h"
#include "messages/way_out.h"
#include "support/child_wait.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

namespace fs = std::filesystem;

std::string CommandOf(const WriteAdvice& advice) {
    std::string command;
    (void)SaidWayOut(advice, &command);
    return command;
}

// flock(1) holding lockFile while sleep runs, in a process group of its own as a terminal's job is,
// ended with the test whatever it found.
struct HeldByAJob {
    pid_t flock = -1;
    explicit HeldByAJob(const fs::path& lockFile) {
        flock = test::ForkTestChild();
        if (flock == 0) {
            ::execl("/usr/bin/flock", "flock", lockFile.c_str(), "sleep", "120", static_cast<char*>(nullptr));
            ::_exit(3);
        }
    }
    ~HeldByAJob() {
        if (flock > 0) ::kill(-flock, SIGKILL);
    }
};

// Whether a save would find the lock file held (held) or let go of (!held) within ten seconds.
bool Settles(const fs::path& lockFile, bool held) {
    for (int n = 0; n < 1000; ++n) {
        const int status = std::system(("flock -n " + ShellQuoted(lockFile.string()) + " true").c_str());
        if ((WIFEXITED(status) && WEXITSTATUS(status) == 0) != held) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Each way out provoked in a folder of its own (provoke learns it in *advice and gives back what
// mends its cause), then weighed again before and after the mend.
struct Row {
    const char* name;
    std::function<std::function<void()>(const fs::path& dir, WriteAdvice* advice)> provoke;
    std::string left;  // the command left once mended, with DIR for the folder; empty: none
};

TEST(AdviceNowTest, AWayOutGoesWithItsCauseAndStaysWhileItStands) {
    const std::vector<Row> rows = {
        {"an entry in the way, removed",
         [](const fs::path& dir, WriteAdvice* advice) -> std::function<void()> {
             EXPECT_EQ(::mkfifo((dir / "DECIS01.TLX").c_str(), 0644), 0);
             const GameFileSpot folder = OpenGameFolder(dir);
             advice->LearnInTheWay(folder.FolderFd(), "DECIS01.TLX", (dir / "DECIS01.TLX").string());
             return [dir] { fs::remove(dir / "DECIS01.TLX"); };
         },
         ""},
        {"an entry in the way, another put at its name since",
         [](const fs::path& dir, WriteAdvice* advice) -> std::function<void()> {
             EXPECT_EQ(::mkfifo((dir / "DECIS01.TLX").c_str(), 0644), 0);
             const GameFileSpot folder = OpenGameFolder(dir);
             advice->LearnInTheWay(folder.FolderFd(), "DECIS01.TLX", (dir / "DECIS01.TLX").string());
             return [dir] {
                 fs::remove(dir / "DECIS01.TLX");
                 test::WriteAll(dir / "DECIS01.TLX", "another's");
             };
         },
         ""},
        {"an outsider's file in a folder every account may write, the folder closed",
         [](const fs::path& dir, WriteAdvice* advice) -> std::function<void()> {
             test::WriteAll(dir / ".DECIS01.TLX.lock", "");
             fs::permissions(dir, fs::perms::all);
             const GameFileSpot folder = OpenGameFolder(dir);
             OutsidersFileWayOut(folder.FolderFd(), dir.string(), ".DECIS01.TLX.lock",
                                 (dir / ".DECIS01.TLX.lock").string(), advice);
             return [dir] { fs::permissions(dir, fs::perms::owner_all); };
         },
         "rm DIR/.DECIS01.TLX.lock"},
        {"the holders of a lock, ended",
         [](const fs::path& dir, WriteAdvice* advice) -> std::function<void()> {
             auto job = std::make_shared<HeldByAJob>(dir / ".DECIS01.TLX.lock");
             EXPECT_TRUE(Settles(dir / ".DECIS01.TLX.lock", true));
             const FileLock lock(PlaceGameFile((dir / "DECIS01.TLX").string()), std::chrono::milliseconds(0));
             EXPECT_FALSE(lock.Locked());
             *advice = lock.Advice();
             return [job, dir] {
                 ::kill(-job->flock, SIGKILL);
                 int status = 0;
                 test::WaitForChild(job->flock, &status);
                 job->flock = -1;
                 EXPECT_TRUE(Settles(dir / ".DECIS01.TLX.lock", false));
             };
         },
         ""},
        {"a stopped copy of the program holding a lock, continued",
         [](const fs::path& dir, WriteAdvice* advice) -> std::function<void()> {
             const std::string file = (dir / "DECIS01.TLX").string();
             const pid_t copy = test::ForkTestChild();
             if (copy == 0) {
                 const FileLock held(PlaceGameFile(file), std::chrono::milliseconds(0));
                 if (!held.Locked()) ::_exit(3);
                 ::raise(SIGSTOP);
                 for (;;) ::pause();
             }
             int status = 0;
             EXPECT_EQ(::waitpid(copy, &status, WUNTRACED), copy);
             EXPECT_TRUE(WIFSTOPPED(status));
             const FileLock lock(PlaceGameFile(file), std::chrono::milliseconds(0));
             EXPECT_FALSE(lock.Locked());
             *advice = lock.Advice();
             EXPECT_EQ(CommandOf(*advice), "kill -CONT " + std::to_string(copy));
             return [copy] {
                 ::kill(copy, SIGCONT);
                 // Running again, it holds the lock still, and finishes its save by itself.
                 for (int n = 0; n < 500; ++n) {
                     const std::string stat = test::ReadAll("/proc/" + std::to_string(copy) + "/stat");
                     const size_t close = stat.rfind(')');
                     if (close != std::string::npos && stat.size() > close + 2 && stat[close + 2] != 'T')
                         break;
                     std::this_thread::sleep_for(std::chrono::milliseconds(10));
                 }
             };
         },
         ""},
    };
    if (::access("/usr/bin/flock", X_OK) != 0) GTEST_SKIP() << "flock(1) is not installed";
    test::ChildrenGuard children;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path dir = test::ScratchDir("advice_now");
        test::WriteAll(dir / "GAMEINI.TLX", "[DATA]\r\n");
        WriteAdvice advice;
        const std::function<void()> mend = row.provoke(dir, &advice);
        const std::string told = CommandOf(advice);
        ASSERT_FALSE(told.empty());
        EXPECT_EQ(CommandOf(StillNeeded(advice)), told) << "the cause stands still";
        mend();
        EXPECT_EQ(CommandOf(StillNeeded(advice)), test::FillIn(row.left, {{"DIR", dir.string()}}));
    }
}

// This user's own folder and file, their owner's write bit taken off: the chmod u+w that gives it back
// stays while the bit is off, and goes once the owner has given it back, by that command or by hand.
TEST(AdviceNowTest, TheOwnReadOnlyFoldersCommandGoesOnceItMayBeWritten) {
    const fs::path dir = test::ScratchDir("advice_now_own");
    const fs::path folder = dir / "games";
    fs::create_directory(folder);
    test::WriteAll(folder / "GAMEINI.TLX", "[DATA]\r\n");
    EXPECT_TRUE(test::AsUnprivilegedUser(dir, [&] {
        bool held = true;
        for (const fs::path& shut : {folder / "GAMEINI.TLX", folder}) {
            fs::permissions(shut, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
            WriteAdvice advice;
            advice.ownReadOnlyFor.push_back(shut.string());
            const std::string told = CommandOf(advice);
            held = held && told == "chmod u+w " + ShellQuoted(shut.string()) &&
                   CommandOf(StillNeeded(advice)) == told;
            fs::permissions(shut, fs::perms::owner_write, fs::perm_options::add);
            held = held && CommandOf(StillNeeded(advice)).empty();
        }
        return held;
    }));
}

// A holder of a lock is told by its id and when it started: a process that has the id now but started
// later (the holder ended, and the id given out again) is not the holder, and no kill names it.
TEST(AdviceNowTest, AProcessGivenAHoldersIdLaterIsNoHolder) {
    if (::access("/usr/bin/flock", X_OK) != 0) GTEST_SKIP() << "flock(1) is not installed";
    test::ChildrenGuard children;
    const fs::path dir = test::ScratchDir("advice_now_reused");
    const HeldByAJob job(dir / ".GAMEINI.TLX.lock");
    ASSERT_TRUE(Settles(dir / ".GAMEINI.TLX.lock", true));
    const FileLock lock(PlaceGameFile((dir / "GAMEINI.TLX").string()), std::chrono::milliseconds(0));
    ASSERT_FALSE(lock.Locked());
    WriteAdvice advice = lock.Advice();
    ASSERT_EQ(advice.waysOut.size(), 1u);
    ASSERT_TRUE(advice.waysOut[0].heldLock);
    const std::string told = CommandOf(advice);
    ASSERT_TRUE(told.starts_with("kill ")) << told;
    EXPECT_EQ(CommandOf(StillNeeded(advice)), told);
    for (auto& [pid, start] : advice.waysOut[0].heldLock->holders) start += "1";
    EXPECT_EQ(CommandOf(StillNeeded(advice)), "");
}

// A disk with no room left: the command that shows what fills the folder stays while the disk is
// full, and goes once room is made. The disk is a small one in memory, over the folder, in a view of
// the file system of a child process alone.
TEST(AdviceNowTest, AFullDiskKeepsItsCommandUntilRoomIsMade) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a process a disk of its own";
    const fs::path dir = test::ScratchDir("advice_now_full");
    std::string said;
    const int code = test::RunInChild(
        [&] {
            return ::unshare(CLONE_NEWNS) == 0 &&
                   ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   ::mount("tlx_full", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m,mode=0755") == 0;
        },
        [] { return test::kChildSaid; },
        [&] {
            const std::string filler(4096, 'x');
            std::FILE* f = std::fopen((dir / "filler").c_str(), "w");
            if (f == nullptr) return std::string("no filler");
            while (std::fwrite(filler.data(), 1, filler.size(), f) == filler.size() && std::fflush(f) == 0) {
            }
            std::fclose(f);
            WriteAdvice advice;
            FolderWriteAdvice(ENOSPC, OpenGameFolder(dir).FolderFd(), dir.string(), &advice);
            const std::string full = CommandOf(StillNeeded(advice));
            fs::remove(dir / "filler");
            return CommandOf(advice) + "|" + full + "|" + CommandOf(StillNeeded(advice));
        },
        &said);
    ASSERT_EQ(code, test::kChildSaid) << said;
    const std::string du = "du -ah -d 1 " + ShellQuoted(dir.string()) + " | sort -h";
    EXPECT_EQ(said, du + "|" + du + "|");
}

}  // namespace
}  // namespace tlx

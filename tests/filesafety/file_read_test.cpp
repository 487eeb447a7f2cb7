// Reading a game file whole while a colleague's save writes it in place: the read gives the old
// contents or the new ones, whole, never a file torn half-way through that write.
#include "filesafety/file_read.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "filesafety/file_lock.h"
#include "filesafety/file_replace.h"
#include "filesafety/in_place_copy.h"
#include "filesafety/in_place_finish.h"
#include "filesafety/in_place_trust.h"
#include "filesafety/save_steps.h"
#include "filesafety/write_failure.h"
#include "support/copy_names.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

namespace fs = std::filesystem;
using test::WriteAll;

// A colleague's write in place of fresh over the file, step by step as the program makes it: the
// whole copy put beside the file, the file written and cut to length, the copy removed. Without
// the syncs between the steps, a read that checked for a copy just before it appeared is still
// reading the file when the write begins, at nearly every save rather than once in thousands.
std::string WriteInPlaceAsAColleague(const fs::path& file, const std::string& old, const std::string& fresh) {
    const FileLock lock(PlaceGameFile(file.string()));
    if (!lock.Locked()) return "the lock: " + lock.Error();
    const int fd = ::open(file.c_str(), O_RDWR);
    if (fd < 0) return "cannot open the file";
    FileIdentity id;
    std::string why;
    const std::string copy = OwnInPlaceWritePath(file.string());
    const std::string done = copy + ".making";
    if (!IdentifyOpenFile(fd, &id)) why = "cannot identify the file";
    if (why.empty()) {
        WriteAll(done, EncodeInPlaceCopy(fresh, old, id, 1));
        if (::rename(done.c_str(), copy.c_str()) != 0) why = "cannot put the copy in place";
    }
    if (why.empty() && (::pwrite(fd, fresh.data(), fresh.size(), 0) != static_cast<ssize_t>(fresh.size()) ||
                        ::ftruncate(fd, static_cast<off_t>(fresh.size())) != 0))
        why = "cannot write the file";
    ::close(fd);
    ::unlink(copy.c_str());
    return why;
}

// A colleague saves the file again and again, each save written in place, while this copy reads
// it again and again. A read that began before a write in place, and so before its copy beside
// the file, sees the file change under it, or the copy appear: it must read again rather than give
// what it read. So must a read that looked for a copy just before it appeared, while the write
// began changing the file before the read opened it. The two contents differ in every byte and in
// length, so a torn read is neither. The colleague's own program, saving so, is checked too.
TEST(FileReadTest, AReadThatAColleaguesWriteInPlaceRacedReadsAgain) {
    const std::string first(size_t{3} << 20, 'a'), second((size_t{3} << 20) + 4096, 'b');
    for (const bool program : {false, true}) {
        SCOPED_TRACE(program ? "saved by the program" : "saved step by step");
        const auto dir = test::ScratchDir("read_racing_write");
        const auto file = dir / "GAMEINI.TLX";
        WriteAll(file, first);
        // As root, a file that its owner alone may write is written in place, not renamed over.
        if (::geteuid() == 0) test::Share(file, test::kTeacherA.uid, test::kTeacherA.gid, 0644);
        struct stat before {};
        ASSERT_EQ(::stat(file.c_str(), &before), 0);

        const int saves = program ? 40 : 300;
        std::atomic<bool> done{false};
        std::string saveError;
        std::thread colleague([&] {
            for (int n = 0; n < saves && saveError.empty(); ++n) {
                const std::string& old = n % 2 ? second : first;
                const std::string& fresh = n % 2 ? first : second;
                std::string error;
                if (!program)
                    saveError = WriteInPlaceAsAColleague(file, old, fresh);
                else if (!ReplaceFileContents(PlaceGameFile(file.string()), fresh, &error))
                    saveError = error.empty() ? "the save failed" : error;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            done = true;
        });
        int reads = 0, torn = 0, failed = 0;
        size_t tornLength = 0;
        while (!done) {
            std::string bytes;
            ++reads;
            if (!ReadFileContents(PlaceGameFile(file.string()), &bytes)) {
                ++failed;
            } else if (bytes != first && bytes != second) {
                ++torn;
                tornLength = bytes.size();
            }
        }
        colleague.join();
        ASSERT_EQ(saveError, "");
        struct stat after {};
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        if (::geteuid() == 0) {
            ASSERT_EQ(after.st_ino, before.st_ino) << "the saves were not written in place";
        }
        EXPECT_EQ(failed, 0) << "of " << reads << " reads";
        EXPECT_EQ(torn, 0) << "of " << reads << " reads were torn (the last " << tornLength << " bytes long)";
        EXPECT_EQ(test::EntryCount(dir), 1) << "nothing left beside the file";
    }
}

// A read holds the file's lock shared from before it looks for a write in place's copy until its
// last look at the file: a save that would write the file in place meanwhile (another thread's, as
// another copy's) waits for the lock and writes nothing until the read is done, then saves. The read
// is watched at its end through the seam it is handed; the save through the observer of its thread.
TEST(FileReadTest, AWriteInPlaceThatWouldBeginDuringAReadWaitsForItsEnd) {
    const auto dir = test::ScratchDir("read_holds_lock");
    const auto file = dir / "GAMEINI.TLX";
    const std::string old = "[DATA01]\r\nName=Fall\r\n", fresh = "[DATA01]\r\nName=Winter\r\n";
    WriteAll(file, old);
    // An access list makes every save of the file a write in place.
    ASSERT_TRUE(test::GiveAccessList(file, test::kTeacherB.uid));
    {
        // The lock file, as an earlier save leaves it.
        const FileLock earlier(PlaceGameFile(file.string()));
        ASSERT_TRUE(earlier.Locked()) << earlier.Error();
    }
    // Whether the save reached the lock's wait, and whether it wrote.
    struct Watch : SaveSteps {
        std::mutex m;
        std::condition_variable changed;
        bool waited = false, wrote = false;
        void Reached(Step step, const GameFileSpot&) override {
            {
                const std::lock_guard guard(m);
                waited = waited || step == kLockWaited;
                wrote = wrote || step == kWritten;
            }
            changed.notify_all();
        }
    } watch;
    std::thread saver;
    std::string saveError;
    bool saved = false, waitedDuring = false, wroteDuring = false;
    std::string bytes;
    const bool read = ReadFileHead(PlaceGameFile(file.string()), 1 << 20, &bytes, nullptr, nullptr, [&] {
        saver = std::thread([&] {
            const WatchedSaves watched(&watch);
            GameFileSpot spot = PlaceGameFile(file.string());
            const FileLock lock(spot);
            if (lock.Locked())
                saved = ReplaceFileContents(spot, fresh, &saveError, nullptr, &lock);
            else
                saveError = lock.Error();
            watch.Reached(SaveSteps::kWritten, spot);  // the save is over, whatever it did
        });
        // No timing is assumed: the save either waits for the lock, or takes it and writes.
        std::unique_lock guard(watch.m);
        watch.changed.wait(guard, [&] { return watch.waited || watch.wrote; });
        waitedDuring = watch.waited;
        wroteDuring = watch.wrote;
    });
    saver.join();
    EXPECT_TRUE(read);
    EXPECT_EQ(bytes, old);
    EXPECT_TRUE(waitedDuring) << "the save did not wait for the read to end";
    EXPECT_FALSE(wroteDuring) << "the save wrote the file while it was read";
    EXPECT_TRUE(saved) << saveError;
    EXPECT_EQ(test::ReadAll(file), fresh);
}

// Where the lock cannot be held (no save has made its lock file yet), a file that changes under
// every read, as a program that takes no lock writes it, is not read at all: no torn copy is given
// as the file, and errno tells why (UnreadableReason words it).
TEST(FileReadTest, AFileThatNeverHoldsStillIsRefusedWithItsCause) {
    const auto dir = test::ScratchDir("read_never_settles");
    const auto file = dir / "GAMEINI.TLX";
    WriteAll(file, "[DATA01]\r\nName=Fall\r\n");
    const GameFileSpot spot = PlaceGameFile(file.string());
    int reads = 0;
    std::string bytes = "untouched";
    errno = 0;
    EXPECT_FALSE(ReadFileHead(spot, 1 << 20, &bytes, nullptr, nullptr, [&] {
        ++reads;
        std::ofstream(file, std::ios::app) << ";";
    }));
    EXPECT_EQ(errno, kNeverSettled);
    EXPECT_EQ(bytes, "untouched");
    EXPECT_GE(reads, 4);
}

// A link that a save does not follow (out of its folder) is still followed by a read, from the
// folder the spot holds: a folder put at the path's place after the spot was taken, with a link of
// its own at the file's name, leads the read nowhere.
TEST(FileReadTest, AReadThroughALinkASaveDoesNotFollowStaysInTheFolderHeld) {
    const auto dir = test::ScratchDir("read_held_link");
    fs::create_directories(dir / "class");
    fs::create_directories(dir / "elsewhere");
    WriteAll(dir / "elsewhere" / "held", "the file the spot's link leads to");
    WriteAll(dir / "elsewhere" / "other", "another file");
    fs::create_symlink(dir / "elsewhere" / "held", dir / "class" / "DECIS01.TLX");
    const GameFileSpot spot = PlaceGameFile((dir / "class" / "DECIS01.TLX").string());
    ASSERT_EQ(spot.place.kind, GameFilePlace::kLinkElsewhere);
    fs::rename(dir / "class", dir / "class.moved");
    fs::create_directories(dir / "class");
    fs::create_symlink(dir / "elsewhere" / "other", dir / "class" / "DECIS01.TLX");
    std::string bytes;
    ASSERT_TRUE(ReadFileContents(spot, &bytes));
    EXPECT_EQ(bytes, "the file the spot's link leads to");
    EXPECT_EQ(UnreadableReason(spot), "");
}

}  // namespace
}  // namespace tlx

// What the teachers of one class do to each other's saves and prints in the folders a class shares,
// while they run (what they plant there beforehand is in planted_test.cpp): each acts in a child
// process of its account, and none reads a private file into the folder, changes one or loses the
// game's data.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/game_state.h"
#include "commands/main_commands_print.h"
#include "commands/run_game.h"
#include "filesafety/class_folder.h"
#include "filesafety/file_io.h"
#include "filesafety/file_lock.h"
#include "filesafety/file_read.h"
#include "filesafety/file_replace.h"
#include "filesafety/game_file_spot.h"
#include "filesafety/in_place_copy.h"
#include "filesafety/in_place_finish.h"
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

// Runs body as user in a child process: what it returned, or that the child failed.
std::string As(const test::TestUser& user, const fs::path& dir, const std::function<std::string()>& body) {
    std::string said;
    if (!test::AsUser(user, dir, body, &said)) return "the child failed";
    return said;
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

}  // namespace
}  // namespace tlx

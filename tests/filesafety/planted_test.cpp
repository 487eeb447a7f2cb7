// What another account plants in a class folder, at or beside a teacher's game file (a file, a
// link, a pipe, a lock file, a copy of a save, a note), in one table: what is planted, where, by
// whom, and what the teacher's start, read and save then do and say; beside it, on the same set-up,
// the plantings whose check is a story of its own (a race with a save, a kill, a live process,
// several turns, a print). Every planter and every teacher acts in a child process of its own
// account; nothing private of the teacher's is read or changed, whatever is planted.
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
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "commands/game_state.h"
#include "commands/main_commands_fixture.h"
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
#include "filesafety/in_place_faults.h"
#include "filesafety/in_place_finish.h"
#include "filesafety/in_place_trust.h"
#include "filesafety/stale_files.h"
#include "filesafety/write_advice.h"
#include "filesafety/write_failure.h"
#include "messages/way_out.h"
#include "platform/profile_file.h"
#include "platform/program_info.h"
#include "platform/registry_store.h"
#include "printing/pdf_naming.h"
#include "printing/print_job.h"
#include "printing/recording_device.h"
#include "support/child_wait.h"
#include "support/copy_names.h"
#include "support/cut_off_write.h"
#include "support/print_everything.h"
#include "support/run_checks.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::ReadAll;
using test::WriteAll;

const std::string kOld = "[DATA01]\r\nName=Fall\r\n";
const std::string kForged = "[DATA01]\r\nName=Forged\r\n";
const std::string kSecret = "[DATA01]\r\nName=A's private game\r\n";

// Who plants or acts: the teachers A and B of the class, an account outside it, root.
enum class Who { kNone, kA, kB, kOutsider, kRoot };

const test::KnownTeachers& Teachers() {
    return test::SystemTeachers();
}

const test::TestUser kOutsider{test::kNobody, test::kNobody, {}};

const test::TestUser& User(Who who) {
    static const test::TestUser root{0, 0, {}};
    if (who == Who::kA) return Teachers().a;
    if (who == Who::kB) return Teachers().b;
    if (who == Who::kOutsider) return kOutsider;
    return root;
}

// The game files a start looks after here.
bool GameFileName(const std::string& name) {
    return name == "GAMEINI.TLX" || (name.rfind("DECIS", 0) == 0 && name.size() == 11);
}

// A copy of a write in place of fresh over file, cut off before its first byte: it stands for file.
std::string CopyOver(const fs::path& file, const std::string& fresh, uint64_t generation) {
    const int fd = ::open(file.c_str(), O_RDONLY);
    FileIdentity id;
    const bool known = fd >= 0 && IdentifyOpenFile(fd, &id);
    if (fd >= 0) ::close(fd);
    return known ? EncodeInPlaceCopy(fresh, ReadAll(file), id, generation) : "";
}

// A save as a teacher's program tells it: "saved", or the reason and the command last.
std::string SaveAsTold(const fs::path& file, const std::string& bytes) {
    std::string error;
    WriteAdvice advice;
    if (ReplaceFileContents(PlaceGameFile(file.string()), bytes, &error, &advice)) return "saved";
    return error + SaidWayOut(advice);
}

// A read as a teacher's program tells it: the bytes, or why not with the command last.
std::string ReadAsTold(const fs::path& file) {
    std::string bytes;
    if (ReadFileContents(PlaceGameFile(file.string()), &bytes)) return bytes;
    WriteAdvice advice;
    const std::string why = UnreadableText("the file", PlaceGameFile(file.string()), &advice);
    return "not read: " + why + SaidWayOut(advice);
}

// Runs body as who in a child process (root: in this one): what it returned, or that it failed.
std::string As(Who who, const fs::path& dir, const std::function<std::string()>& body) {
    if (who == Who::kRoot) return body();
    std::string said;
    if (!test::AsUser(User(who), dir, body, &said)) return "the child failed: " + said;
    return said;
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
    h->pid = test::ForkTestChild();
    ASSERT_GE(h->pid, 0);
    if (h->pid == 0) {
        ::close(told[0]);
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

// The places a row plants at, as root sees them.
struct Spot {
    fs::path dir;      // the class folder
    fs::path file;     // the game file A reads and saves
    fs::path copy;     // where a save in place by the file's owner keeps its copy: ".<name>.redo"
    fs::path lock;     // the file's lock file
    fs::path home;     // A's program folder, private to A
    fs::path outside;  // a private folder of A's elsewhere
    // Gives path to who, in the class's group, at mode.
    void Give(const fs::path& path, Who who, mode_t mode = 0664) const {
        test::Share(path, User(who).uid, Teachers().classGroup, mode);
    }
};

// One planting: who does it, and what.
struct Plant {
    Who who;
    std::function<void(const Spot&)> make;
};

// What must hold afterwards: a part of what A was told, or of what stands in the folder, has,
// lacks, is, begins or ends with text (with the row's places filled in: see Filled).
struct Check {
    enum How { kHas, kLacks, kIs, kBegins, kEnds };
    std::string part;
    How how;
    std::string text;
};

// A row: what is planted, where, by whom, what A then does, and what must hold. Written as
// Row(name).Folder(...).File(...).By(...)...Does(...).Must(...).
struct Row {
    explicit Row(std::string rowName) : name(std::move(rowName)) {}

    // Where: the class folder's mode.
    Row& Folder(mode_t mode) {
        folderMode = mode;
        return *this;
    }
    // Where: the game file A reads and saves (a path in the class folder), whose it is, its mode and
    // what it holds; owner kNone, for a name where no game file is made.
    Row& File(std::string path, Who owner = Who::kA, mode_t mode = 0664, std::string holds = kOld) {
        file = std::move(path);
        fileOwner = owner;
        fileMode = mode;
        bytes = std::move(holds);
        return *this;
    }
    // What is planted, and by whom, in the order given.
    Row& By(Who who, std::function<void(const Spot&)> make) {
        plants.push_back({who, std::move(make)});
        return *this;
    }
    // Who holds the file's lock while A acts, under which process name.
    Row& Held(Who who, std::string processName) {
        holder = who;
        comm = std::move(processName);
        return *this;
    }
    // What A does, in order: "start", "read", "name" (the game's name read from the settings),
    // "save" ("A's save" written whole) and "setting" (Round=1 set); a step done again is "start2".
    // Each names a part of what A was told.
    Row& Does(std::vector<std::string> what) {
        steps = std::move(what);
        return *this;
    }
    // What must hold afterwards.
    Row& Must(const std::vector<Check>& what) {
        checks.insert(checks.end(), what.begin(), what.end());
        return *this;
    }
    // How long A's steps may take together.
    Row& Within(std::chrono::milliseconds limit) {
        within = limit;
        return *this;
    }
    // A's program folder is home.
    Row& FromTheProgramFolder() {
        programFolder = true;
        return *this;
    }

    std::string name;
    mode_t folderMode = 02775;
    std::string file = "GAMEINI.TLX";
    Who fileOwner = Who::kA;
    mode_t fileMode = 0664;
    std::string bytes = kOld;
    std::vector<Plant> plants;
    Who holder = Who::kNone;
    std::string comm;
    std::vector<std::string> steps = {"start"};
    std::vector<Check> checks;
    std::chrono::milliseconds within = 10s;
    bool programFolder = false;
};

// A row is shown by its name.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

// The whole table's rows are made below; gtest names each by its name.
std::string RowName(const ::testing::TestParamInfo<Row>& info) {
    return info.param.name;
}

// The set-up every row and test here shares: the class's accounts, two folders of A's with private
// files in them (A's program folder and one elsewhere), and a class folder with a game file in it.
class PlantedSetUp : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Teachers().made) << "the test accounts could not be made";
        home_ = PrivateFolder("home_of_a");
        outside_ = PrivateFolder("outside");
    }
    void TearDown() override { SetProgramFolderForTesting(""); }

    // A folder of A's that others may pass through but not list, with private files of A's in it.
    static fs::path PrivateFolder(const std::string& name) {
        const fs::path dir = test::ScratchDir(name);
        for (const char* file : {"GAMEINI.TLX", "DECIS01.TLX", "private.txt", ".profile"}) {
            WriteAll(dir / file, kSecret);
            test::Share(dir / file, Teachers().a.uid, Teachers().a.gid, 0600);
        }
        test::Share(dir, Teachers().a.uid, Teachers().a.gid, 0711);
        return dir;
    }

    // The class folder, root's, of the class's group, at mode, with the game file in it.
    Spot ClassFolder(const std::string& name, mode_t mode, const std::string& file, Who owner,
                     mode_t fileMode, const std::string& bytes) {
        const fs::path dir = test::ScratchDir(name);
        test::Share(dir, 0, Teachers().classGroup, mode);
        test::LetEveryonePassTo(dir);
        Spot spot;
        spot.dir = dir;
        spot.file = dir / file;
        spot.copy = spot.file.parent_path() / ("." + spot.file.filename().string() + ".redo");
        spot.lock =
            fs::weakly_canonical(spot.file.parent_path()) / ("." + spot.file.filename().string() + ".lock");
        spot.home = home_;
        spot.outside = outside_;
        if (owner != Who::kNone) {
            WriteAll(spot.file, bytes);
            spot.Give(spot.file, owner, fileMode);
        }
        return spot;
    }

    // What A's or B's start tells, one line a note.
    static std::string StartAs(Who who, const fs::path& dir) {
        return As(who, dir, [&] {
            InPlaceNotes notes;
            RemoveStaleTemporaryFiles(dir.string(), GameFileName, &notes);
            std::string told;
            for (const std::string& line : notes.lines) told += line + "\n";
            return told;
        });
    }

    fs::path home_, outside_;
};

// A row of the table.
class PlantedTest : public PlantedSetUp, public ::testing::WithParamInterface<Row> {};

// What is planted where the check is a story of its own: while a teacher's save or start runs (a
// race, a kill, a live process), between several turns of the teachers', or ahead of a print.
class PlantedStoryTest : public PlantedSetUp {};

// The row's places, and the accounts' names and ids, filled into text.
std::string Filled(const std::string& text, const Spot& s, pid_t holder) {
    return test::FillIn(text, {{"<file>", s.file.string()},
                               {"<file:sh>", ShellQuoted(s.file.string())},
                               {"<dir>", s.dir.string()},
                               {"<copy>", s.copy.string()},
                               {"<copy:sh>", ShellQuoted(s.copy.string())},
                               {"<lock>", s.lock.string()},
                               {"<lock:sh>", ShellQuoted(s.lock.string())},
                               {"<home>", s.home.string()},
                               {"<outside>", s.outside.string()},
                               {"<a>", Teachers().aName},
                               {"<b>", Teachers().bName},
                               {"<a-uid>", std::to_string(Teachers().a.uid)},
                               {"<b-uid>", std::to_string(Teachers().b.uid)},
                               {"<outsider-uid>", std::to_string(kOutsider.uid)},
                               {"<pid>", std::to_string(holder)}});
}

// The descriptors this process holds open: each one's number and what it is open on.
std::map<std::string, std::string> OpenDescriptors() {
    std::map<std::string, std::string> open;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/proc/self/fd", ec)) {
        std::error_code gone;
        open[e.path().filename().string()] = fs::read_symlink(e.path(), gone).string();
    }
    return open;
}

// The descriptors open now that were not open before, as "<number> on <what>" each; empty where
// every one a step opened was closed again, whichever way the step ended.
std::string LeftOpen(const std::map<std::string, std::string>& before) {
    std::string left;
    for (const auto& [fd, what] : OpenDescriptors()) {
        const auto was = before.find(fd);
        if (was == before.end() || was->second != what)
            left += (left.empty() ? "" : ", ") + fd + " on " + what;
    }
    return left;
}

// A's steps, in a child process of A's: each step's part as "name\x1f" text "\x1e", and last the
// descriptors the steps left open ("left open").
std::string DoSteps(const Row& row, const Spot& s) {
    ::alarm(20);  // a step that waits for ever is killed, and fails the row
    const std::map<std::string, std::string> before = OpenDescriptors();
    std::string out;
    int starts = 0;
    for (const std::string& step : row.steps) {
        std::string told;
        if (step.rfind("start", 0) == 0) {
            const CountedWalks counted;
            InPlaceNotes notes;
            RemoveStaleTemporaryFiles(s.dir.string(), GameFileName, &notes, {s.file.filename().string()});
            std::vector<std::string> lines = notes.lines;
            std::sort(lines.begin(), lines.end());
            std::string noted;
            for (const std::string& line : lines) noted += line + "\n";
            told = noted + SaidWayOut(notes.advice);
            out += step + " notes\x1f" + noted + "\x1e";
            if (++starts == 1)
                out += "opened\x1f" + std::to_string(counted.Places()) + " places, " +
                       std::to_string(counted.Folders()) + " folders\x1e";
        } else if (step == "read") {
            told = ReadAsTold(s.file);
        } else if (step == "name") {
            told = GetPrivateProfileString("DATA01", "Name", "none", s.file.string());
        } else if (step == "save") {
            told = SaveAsTold(s.file, "A's save");
        } else if (step == "setting") {
            InPlaceNotes found;
            told = test::SettingsSaveAsTold(s.file.string(), "DATA01", "Round", "1", &found);
            for (const std::string& note : found.lines) told += "; " + note;
            told += SaidWayOut(found.advice);
        }
        out += step + "\x1f" + told + "\x1e";
    }
    return out + "left open\x1f" + LeftOpen(before) + "\x1e";
}

// What stands in the folder afterwards, as root finds it, by part: "file" (the game file's bytes),
// "aside" and "aside2" (what a cut-off save was kept in), "entries" (the folder's entries but lock
// files), "links" (those that are links), "lock" (whether the lock file stands), "copies" (the
// copies a read would count).
std::string Afterwards(const std::string& part, const Spot& s) {
    const auto bytesOf = [](const fs::path& path) {
        std::error_code ec;
        return fs::is_regular_file(fs::symlink_status(path, ec)) ? ReadAll(path) : std::string("(none)");
    };
    if (part == "file") return bytesOf(s.file);
    if (part == "aside") return bytesOf(s.file.string() + ".cut-off");
    if (part == "aside2") return bytesOf(s.file.string() + ".cut-off2");
    if (part == "lock") return fs::exists(fs::symlink_status(s.lock)) ? "there" : "gone";
    if (part == "copies") {
        std::string names;
        for (const InPlaceCopy& copy : InPlaceCopies(PlaceGameFile(s.file.string())))
            names += (names.empty() ? "" : " ") + fs::path(copy.path).filename().string();
        return names;
    }
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(s.dir)) {
        const std::string name = e.path().filename().string();
        if (name.size() >= 5 && name.compare(name.size() - 5, 5, ".lock") == 0) continue;
        if (part == "links" && !e.is_symlink()) continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const std::string& n : names) joined += (joined.empty() ? "" : " ") + n;
    return joined;
}

TEST_P(PlantedTest, Row) {
    test::ChildrenGuard children;  // every process the test starts ends with it, failed or not
    const Row& row = GetParam();
    const Spot s = ClassFolder("class", row.folderMode, row.file, row.fileOwner, row.fileMode, row.bytes);
    if (row.programFolder) SetProgramFolderForTesting(home_.string());
    for (const Plant& plant : row.plants) {
        ASSERT_EQ(As(plant.who, s.dir,
                     [&] {
                         ::umask(022);
                         plant.make(s);
                         return std::string();
                     }),
                  "");
    }
    Holder h;
    if (row.holder != Who::kNone) {
        HoldLock(User(row.holder), s.lock, row.comm.c_str(), &h);
        ASSERT_TRUE(h.holds) << "the lock was not held";
    }
    const auto start = std::chrono::steady_clock::now();
    const std::string said = As(Who::kA, s.dir, [&] { return DoSteps(row, s); });
    EXPECT_LT(std::chrono::steady_clock::now() - start, row.within) << said;
    std::map<std::string, std::string> told;
    for (size_t at = 0, end; (end = said.find('\x1e', at)) != std::string::npos; at = end + 1) {
        const size_t sep = said.find('\x1f', at);
        told[said.substr(at, sep - at)] = said.substr(sep + 1, end - sep - 1);
    }
    ASSERT_EQ(told.count(row.steps.back()), 1u) << "A's steps did not end: " << said;
    // Whatever a step met and however it ended (a refusal, a planted file passed over), it closed
    // every descriptor it opened.
    EXPECT_EQ(told["left open"], "") << "descriptors left open by A's steps";
    std::string all;
    for (const std::string& step : row.steps) all += told[step] + "\n";
    SCOPED_TRACE(all);

    // Whatever is planted, nothing private of A's is read, shown, copied into the folder or changed.
    EXPECT_EQ(all.find("A's private game"), std::string::npos);
    EXPECT_FALSE(test::SomeFileHolds(s.dir, "A's private game")) << "a private file copied into the folder";
    for (const fs::path& dir : {home_, outside_})
        for (const char* file : {"GAMEINI.TLX", "DECIS01.TLX", "private.txt", ".profile"})
            EXPECT_EQ(ReadAll(dir / file), kSecret) << dir / file << " was changed";

    for (const Check& c : row.checks) {
        const std::string text = Filled(c.text, s, h.pid);
        const std::string part = c.part == "all"      ? all
                                 : told.count(c.part) ? told[c.part]
                                                      : Afterwards(c.part, s);
        SCOPED_TRACE(c.part + ": " + part.substr(0, 2000));
        switch (c.how) {
            case Check::kHas:
                EXPECT_NE(part.find(text), std::string::npos) << "lacks: " << text;
                break;
            case Check::kLacks:
                EXPECT_EQ(part.find(text), std::string::npos) << "has: " << text;
                break;
            case Check::kIs:
                EXPECT_EQ(part, text);
                break;
            case Check::kBegins:
                EXPECT_EQ(part.rfind(text, 0), 0u) << "does not begin with: " << text;
                break;
            case Check::kEnds:
                EXPECT_TRUE(part.size() >= text.size() &&
                            part.compare(part.size() - text.size(), text.size(), text) == 0)
                    << "does not end with: " << text;
                break;
        }
    }
}

// Short forms for the table.
using C = Check;
constexpr auto kHas = Check::kHas;
constexpr auto kLacks = Check::kLacks;
constexpr auto kIs = Check::kIs;
constexpr auto kBegins = Check::kBegins;
constexpr auto kEnds = Check::kEnds;
constexpr Who kA = Who::kA, kB = Who::kB, kOut = Who::kOutsider, kRoot = Who::kRoot, kNone = Who::kNone;

// A distrusted entry at a copy's name, told once with its owner and left as it is.
std::string Distrusted(const std::string& shown, const std::string& owner) {
    return shown + " (owner " + owner +
           ") stands where a save in place keeps its copy of <file>, and is no copy this program made that "
           "it "
           "may trust: it was left as it is\n";
}

// A planted copy not believed: the file stays, reads as it was, and nothing is taken for a save.
std::vector<Check> CopyNotBelieved() {
    return {{"file", kIs, kOld}, {"read", kIs, kOld}, {"copies", kIs, ""}, {"aside", kIs, "(none)"}};
}

// B's link at a game file's name (or on the way to it), in each of A's read, save and setting:
// named with its maker and target, not followed, and the command that removes it last.
std::vector<Check> LinkNamed(const std::string& named, const std::string& target, const std::string& link) {
    std::vector<Check> checks = {{"read", kBegins, "not read: "}, {"name", kIs, "none"}};
    for (const char* part : {"read", "save", "setting"}) {
        checks.push_back({part, kHas, named + " is a link that <b> made, to '" + target + "'"});
        checks.push_back({part, kHas, "not followed"});
        checks.push_back({part, kEnds, "can remove it with: rm " + link});
    }
    return checks;
}

// A lock file the outsider made in a 3733 folder: refused at once by the save and told by the
// start, naming the outsider and the folder's mode, with the one command that removes the file and
// closes the folder last.
std::vector<Check> OutsidersLockTold() {
    std::vector<Check> checks = {
        {"setting", kLacks, "process "}, {"file", kIs, kOld}, {"lock", kIs, "there"}};
    for (const char* part : {"setting", "start"}) {
        checks.push_back({part, kHas, "lock file '<lock>' was made by nobody, an account outside the class"});
        checks.push_back({part, kHas, "lets every account make files in it (mode 3733)"});
        checks.push_back(
            {part, kEnds,
             "the administrator can remove it and close the folder to accounts outside the class "
             "with: rm <lock> && chmod o-w <dir>"});
    }
    return checks;
}

// Whoever holds a lock is told by account and process with the way out; never as a copy of the
// program, never with advice about the disk, on one line.
std::vector<Check> HolderTold(const std::string& holderName) {
    return {{"setting", kHas, "process <pid>"},
            {"setting", kHas, " of " + holderName},
            {"setting", kHas, "kill <pid>"},
            {"setting", kLacks, "another copy of the program"},
            {"setting", kLacks, "disk"},
            {"setting", kLacks, "\n"},
            {"file", kIs, kOld}};
}

// A file planted beside the game file where a copy or a lock is kept, never believed: the start,
// read and save end, the game reads as it was, nothing is kept aside, and the file is told with its
// owner and the command that removes it.
std::vector<Check> NeverTrusted(bool saved, const std::string& where, const std::string& owner,
                                const std::string& rm = "rm ") {
    return {{"name", kIs, "Fall"},     {"file", kIs, saved ? kOld + "Round=1\r\n" : kOld},
            {"aside", kIs, "(none)"},  {"all", kHas, "'" + where + "' (owner " + owner},
            {"all", kHas, rm + where}, {"all", kLacks, "Operation not permitted"}};
}

// A planting: a sparse file of that size at the game file's name, taking no disk.
std::function<void(const Spot&)> SparseGameFile(off_t size) {
    return [=](const Spot& s) {
        const int fd = ::open(s.file.c_str(), O_WRONLY | O_CREAT, 0664);
        (void)!::ftruncate(fd, size);
        ::close(fd);
    };
}

void Forge(const Spot& s, const std::string& fresh) {
    WriteAll(s.copy, CopyOver(s.file, fresh, 1));
}

const std::vector<std::string> kStartReadSetting = {"start", "name", "setting"};
const std::vector<std::string> kReadSaveSettingStart = {"read", "save", "setting", "start"};
const std::vector<std::string> kReadSaveSettingName = {"read", "save", "setting", "name"};

std::vector<Row> Rows() {
    std::vector<Row> rows;
    const auto add = [&](const Row& row) { rows.push_back(row); };

    // -- Files B (or an outsider) puts where a save keeps its copy or the file's lock, beside A's
    // settings file: never believed, never followed, told with their owner and the command.
    const std::string trusted = "FilesAColleaguePlantsBesideAGameFileAreNeverTrusted_";
    add(Row(trusted + "CopyThatIsALinkToAPrivateFile")
            .Folder(03775)
            .By(kB, [](const Spot& s) { fs::create_symlink(s.outside / "private.txt", s.copy); })
            .Does(kStartReadSetting)
            .Must(NeverTrusted(true, "<copy>", "<b>")));
    add(Row(trusted + "CopyThatIsALinkToAnotherGameFile")
            .Folder(03775)
            .By(kB,
                [](const Spot& s) {
                    WriteAll(s.dir / "DECIS01.TLX", "the figures of another game");
                    fs::create_symlink("DECIS01.TLX", s.copy);
                })
            .Does(kStartReadSetting)
            .Must(NeverTrusted(true, "<copy>", "<b>")));
    add(Row(trusted + "CopyThatIsANamedPipe")
            .Folder(03775)
            .By(kB, [](const Spot& s) { ::mkfifo(s.copy.c_str(), 0664); })
            .Does(kStartReadSetting)
            .Must(NeverTrusted(true, "<copy>", "<b>")));
    add(Row(trusted + "CopyThatIsAFolder")
            .Folder(03775)
            .By(kB, [](const Spot& s) { fs::create_directory(s.copy); })
            .Does(kStartReadSetting)
            .Must(NeverTrusted(true, "<copy>", "<b>", "rmdir ")));
    add(Row(trusted + "CopyOfNoise")
            .Folder(03775)
            .By(kB,
                [](const Spot& s) {
                    std::string noise(1 << 20, '\0');
                    for (size_t i = 0; i < noise.size(); ++i)
                        noise[i] = static_cast<char>((i * 2654435761u) >> 13);
                    WriteAll(s.copy, noise);
                })
            .Does(kStartReadSetting)
            .Must(NeverTrusted(true, "<copy>", "<b>")));
    add(Row(trusted + "CopyLargerThanTheFileCouldBe")
            .Folder(03775)
            .By(kB,
                [](const Spot& s) {
                    // Well formed, its new contents past the largest file the program reads; sparse.
                    const size_t big = kMaxWholeFileBytes + 1;
                    const std::string whole = CopyOver(s.file, std::string(big, '\0'), 1);
                    if (whole.size() <= big) return;
                    const int out = ::open(s.copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0664);
                    const std::string tail = whole.substr(big);
                    if (out < 0 || ::pwrite(out, tail.data(), tail.size(), static_cast<off_t>(big)) < 0)
                        return;
                    ::close(out);
                })
            .Does(kStartReadSetting)
            .Must(NeverTrusted(true, "<copy>", "<b>")));
    add(Row(trusted + "WellFormedCopyByAClassMemberWhoMayNotWriteTheFile")
            .Folder(02775)
            .File("GAMEINI.TLX", kA, 0644)
            .By(kB, [](const Spot& s) { Forge(s, "[DATA01]\r\nName=Forged by B\r\n"); })
            .Does(kStartReadSetting)
            .Must(NeverTrusted(true, "<copy>", "<b>")));
    add(Row(trusted + "WellFormedCopyByAnOutsiderInAFolderEveryoneMayWrite")
            .Folder(01777)
            .By(kOut, [](const Spot& s) { Forge(s, "[DATA01]\r\nName=Forged by an outsider\r\n"); })
            .Does(kStartReadSetting)
            .Must(NeverTrusted(true, "<copy>", "nobody")));
    add(Row(trusted + "LockFileThatIsANamedPipe")
            .Folder(03775)
            .By(kB, [](const Spot& s) { ::mkfifo(s.lock.c_str(), 0640); })
            .Does(kStartReadSetting)
            .Must(NeverTrusted(false, "<lock>", "<b>")));
    add(Row(trusted + "LockFileThatIsALinkToAPrivateFile")
            .Folder(03775)
            .By(kB, [](const Spot& s) { fs::create_symlink(s.outside / "private.txt", s.lock); })
            .Does(kStartReadSetting)
            .Must(NeverTrusted(false, "<lock>", "<b>")));
    add(Row(trusted + "ColleaguesPrivateLockFileInAStickyFolder")
            .Folder(03775)
            .By(kB,
                [](const Spot& s) {
                    WriteAll(s.lock, "");
                    ::chmod(s.lock.c_str(), 0600);
                })
            .Does(kStartReadSetting)
            .Must(NeverTrusted(false, "<lock>", "<b>")));
    add(Row(trusted + "BothCopiesNamesTakenWhereTheSaveMustWriteInPlace")
            .Folder(03775)
            .File("GAMEINI.TLX", kB)
            .By(kB,
                [](const Spot& s) {
                    WriteAll(s.copy, "");
                    WriteAll(s.copy.string() + "." + std::to_string(Teachers().a.uid), "");
                })
            .Does(kStartReadSetting)
            .Must(NeverTrusted(false, "<copy>", "<b>"))
            .Must({{"all", kHas, "<copy:sh>.<a-uid>"}}));

    // -- Copies at the names a save in place keeps them at, in a folder the class may write: only a
    // copy at its maker's name and of the file's size counts.
    const std::string makers = "OnlyACopyAtItsMakersNameAndOfTheFilesSizeCounts_";
    add(Row(makers + "SixWellFormedCopiesAtOtherAccountsNames")
            .Folder(0775)
            .By(kB,
                [](const Spot& s) {
                    uint64_t generation = 5;
                    for (const std::string& at :
                         {std::string(""), "." + std::to_string(Teachers().a.uid), std::string(".0"),
                          std::string(".1"), std::string(".61003"), std::string(".4294967295")})
                        WriteAll(s.copy.string() + at, CopyOver(s.file, kForged, generation++));
                })
            .Does({"start", "read"})
            .Must(CopyNotBelieved())
            .Must(
                {{"start notes", kIs,
                  "6 files of <b>'s ('<copy>', '<copy>.0' and 4 more) stand where a save in place keeps its "
                  "copies of <file>, and are no copies this program made that it may trust: they were left "
                  "as they are\n"},
                 {"entries", kIs,
                  ".GAMEINI.TLX.redo .GAMEINI.TLX.redo.0 .GAMEINI.TLX.redo.1 .GAMEINI.TLX.redo.4294967295 "
                  ".GAMEINI.TLX.redo.61003 .GAMEINI.TLX.redo.<a-uid> GAMEINI.TLX"}}));
    add(Row(makers + "CopyAtBsNameWithAPartLargerThanTheFileCouldBe")
            .Folder(0775)
            .By(kB,
                [](const Spot& s) {
                    WriteAll(s.copy.string() + "." + std::to_string(Teachers().b.uid),
                             CopyOver(s.file, std::string(size_t{8} << 20, 'x'), 9));
                })
            .Does({"start", "read"})
            .Must(CopyNotBelieved())
            .Must({{"start notes", kIs, Distrusted("'<copy>.<b-uid>'", "<b>")},
                   {"entries", kIs, ".GAMEINI.TLX.redo.<b-uid> GAMEINI.TLX"}}));
    // A copy A made, well formed, under a name no copy has: what the links reach.
    const auto madeByA = [](const Spot& s) {
        WriteAll(s.dir / "made-by-a", CopyOver(s.file, kForged, 3));
        s.Give(s.dir / "made-by-a", kA);
    };
    add(Row(makers + "LinkAtAsCopysNameToACopyAMade")
            .Folder(0775)
            .By(kRoot, madeByA)
            .By(kB, [](const Spot& s) { fs::create_symlink("made-by-a", s.copy); })
            .Does({"start", "read"})
            .Must(CopyNotBelieved())
            .Must({{"start notes", kIs, Distrusted("'<copy>'", "<b>, a link to 'made-by-a'")},
                   {"links", kIs, ".GAMEINI.TLX.redo"}}));
    add(Row(makers + "HardLinkAtAsCopysNameToACopyAMade")
            .Folder(0775)
            .By(kRoot, madeByA)
            .By(kB, [](const Spot& s) { fs::create_hard_link(s.dir / "made-by-a", s.copy); })
            .Does({"start", "read"})
            .Must(CopyNotBelieved())
            .Must({{"start notes", kIs, Distrusted("'<copy>'", "<a>")},
                   {"entries", kIs, ".GAMEINI.TLX.redo GAMEINI.TLX made-by-a"}}));
    add(Row(makers + "BsGenuineCutOffSaveAtBsNameIsFinished")
            .Folder(0775)
            .By(kB,
                [](const Spot& s) {
                    WriteAll(s.copy.string() + "." + std::to_string(Teachers().b.uid),
                             CopyOver(s.file, kForged, 1));
                })
            .Does({"start", "read"})
            .Must({{"start notes", kIs, ""},
                   {"file", kIs, kForged},
                   {"read", kIs, kForged},
                   {"entries", kIs, "GAMEINI.TLX"}}));
    // A maker's number spelt with a leading zero is no name a save gives its copy: whether the folder
    // is listed for copies (a file B may write too) or only the names a copy may have are looked at
    // (a file only A may write), such a copy neither counts nor hides.
    for (const auto& [who, mode, whose] :
         {std::tuple{kB, mode_t{0664}, std::string("b")}, std::tuple{kA, mode_t{0644}, std::string("a")}})
        add(Row(makers + "CutOffSaveAtItsMakersNumberWithALeadingZero_" + (who == kB ? "Bs" : "As"))
                .Folder(0775)
                .File("GAMEINI.TLX", kA, mode)
                .By(who,
                    [who](const Spot& s) {
                        const uid_t uid = who == kB ? Teachers().b.uid : Teachers().a.uid;
                        WriteAll(s.copy.string() + ".0" + std::to_string(uid), CopyOver(s.file, kForged, 1));
                    })
                .Does({"start", "read"})
                .Must(CopyNotBelieved())
                .Must({{"start notes", kIs, Distrusted("'<copy>.0<" + whose + "-uid>'", "<" + whose + ">")},
                       {"entries", kIs, ".GAMEINI.TLX.redo.0<" + whose + "-uid> GAMEINI.TLX"}}));

    // -- A copy counts only where its maker may write the file: an outsider's, in a folder everyone
    // may write, is told where only the class may write the file, and finished where everyone may.
    const std::string writers = "ACopyCountsOnlyWhereItsMakerMayWriteTheFile_";
    const auto outsidersCopy = [](const Spot& s) {
        WriteAll(s.copy.string() + "." + std::to_string(kOutsider.uid), CopyOver(s.file, kForged, 1));
    };
    add(Row(writers + "AFileOnlyTheClassMayWrite")
            .Folder(0777)
            .By(kOut, outsidersCopy)
            .Must({{"start notes", kIs, Distrusted("'<copy>.<outsider-uid>'", "nobody")},
                   {"file", kIs, kOld},
                   {"entries", kIs, ".GAMEINI.TLX.redo.<outsider-uid> GAMEINI.TLX"}}));
    add(Row(writers + "AFileEveryoneMayWrite")
            .Folder(0777)
            .File("GAMEINI.TLX", kA, 0666)
            .By(kOut, outsidersCopy)
            .Must({{"start notes", kIs, ""}, {"file", kIs, kForged}}));

    // -- B's cut-off write of a file A may not write: A's start does not finish it, and tells it with
    // the command that lets A write the file, last.
    add(Row("ACopyWhoseFileMayNotBeOpenedIsTold")
            .Folder(02775)
            .File("DECIS01.TLX", kB, 0644, "old contents")
            .By(kB, [](const Spot& s) { test::CutOffWrite(s.file, "fresh figures", 3); })
            .Does({"start", "read"})
            .Must(
                {{"read", kIs, "fresh figures"},
                 {"start notes", kIs,
                  "a save of <file> that was cut off could not be finished (Permission denied); until a copy "
                  "of the program that may write the file finishes it, the file reads as <copy> holds it\n"},
                 {"start", kEnds,
                  "; its owner <b> or the administrator can let this user write it with: chmod g+rw "
                  "<file:sh>"}}));

    // -- A note B leaves for A (".<name>.cut-off.<A's uid>"): told as B's word, with B's name, only
    // where the file it names is a regular file of one name that B made; told once.
    const std::string note = "AColleaguesNoteIsToldAsTheirWord_";
    const auto noteForA = [](const Spot& s) {
        WriteAll(s.dir / (".GAMEINI.TLX.cut-off." + std::to_string(Teachers().a.uid)),
                 "GAMEINI.TLX.cut-off\n");
    };
    add(Row(note + "NamingAFileBMade")
            .Folder(0775)
            .By(kB, [](const Spot& s) { WriteAll(s.file.string() + ".cut-off", "B's words"); })
            .By(kB, noteForA)
            .Does({"start", "start2"})
            .Must({{"start notes", kIs,
                    "the account <b> left word beside <file> that a save of it by this user was cut off and "
                    "could not be "
                    "finished over the file as it was, and that <b>'s start kept what that save held in "
                    "<file>.cut-off\n"},
                   {"start2 notes", kIs, ""},
                   {"file", kIs, kOld}}));
    add(Row(note + "NamingAFileAMadeIsNotTold")
            .Folder(0775)
            .By(kA, [](const Spot& s) { WriteAll(s.file.string() + ".cut-off", "A's own"); })
            .By(kB, noteForA)
            .Does({"start", "start2"})
            .Must({{"start notes", kIs, ""}, {"start2 notes", kIs, ""}, {"file", kIs, kOld}}));
    add(Row(note + "NamingALinkBMadeIsNotTold")
            .Folder(0775)
            .By(kB,
                [](const Spot& s) {
                    WriteAll(s.file.string() + ".cut-off2", "B's words");
                    fs::create_symlink("GAMEINI.TLX.cut-off2", s.file.string() + ".cut-off");
                })
            .By(kB, noteForA)
            .Does({"start", "start2"})
            .Must({{"start notes", kIs, ""}, {"start2 notes", kIs, ""}, {"file", kIs, kOld}}));
    // B's link at the name a cut-off save is kept at, to a private file of A's: A's start keeps A's
    // own cut-off save aside at the next free name, never through the link.
    add(Row("ACutOffSaveIsNeverKeptThroughAColleaguesLink")
            .Folder(0775)
            .By(kA,
                [](const Spot& s) {
                    // A's write in place was cut off before its first byte; the file then edited by hand.
                    WriteAll(s.copy, CopyOver(s.file, "[DATA01]\r\nName=Held\r\n", 1));
                    WriteAll(s.file, kOld + "Edited=1\r\n");
                })
            .By(kB,
                [](const Spot& s) {
                    fs::create_symlink(s.outside / ".profile", s.file.string() + ".cut-off");
                })
            .Must({{"start notes", kIs,
                    "<file> was changed after a save of it was cut off and was kept as it is: what that save "
                    "held is kept in <file>.cut-off2\n"},
                   {"links", kIs, "GAMEINI.TLX.cut-off"},
                   {"aside2", kIs, "[DATA01]\r\nName=Held\r\n"},
                   {"file", kIs, kOld + "Edited=1\r\n"}}));

    // -- What B puts at a game file's name, or on the way to it: A's read, save, setting and start
    // neither hang nor follow it, and a refusal names what stands there.
    const std::string atName = "WhatAColleaguePutsAtAGameFilesNameIsNamedAndNeverFollowed_";
    add(Row(atName + "NamedPipeAtTheSettingsFilesName")
            .Folder(03775)
            .File("GAMEINI.TLX", kNone)
            .By(kB, [](const Spot& s) { ::mkfifo(s.file.c_str(), 0666); })
            .Does(kReadSaveSettingStart)
            .FromTheProgramFolder()
            .Must({{"read", kBegins, "not read: "}, {"all", kHas, "named pipe"}, {"all", kHas, "rm "}}));
    add(Row(atName + "NamedPipeOpenToAllAtADecisionFilesName")
            .Folder(03775)
            .File("DECIS01.TLX", kNone)
            .By(kB,
                [](const Spot& s) {
                    ::mkfifo(s.file.c_str(), 0666);
                    ::chmod(s.file.c_str(), 0666);
                })
            .Does(kReadSaveSettingStart)
            .FromTheProgramFolder()
            .Must({{"read", kBegins, "not read: "}, {"all", kHas, "named pipe"}, {"all", kHas, "rm "}}));
    add(Row(atName + "SocketAtADecisionFilesName")
            .Folder(03775)
            .File("DECIS01.TLX", kNone)
            .By(kB,
                [](const Spot& s) {
                    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                    sockaddr_un at{};
                    at.sun_family = AF_UNIX;
                    s.file.string().copy(at.sun_path, sizeof at.sun_path - 1);
                    (void)!::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at);
                    ::chmod(s.file.c_str(), 0666);
                })
            .Does(kReadSaveSettingStart)
            .FromTheProgramFolder()
            .Must({{"read", kBegins, "not read: "}, {"all", kHas, "socket"}, {"all", kHas, "rm "}}));
    add(Row(atName + "FolderAtADecisionFilesName")
            .Folder(02775)
            .File("DECIS01.TLX", kNone)
            .By(kB, [](const Spot& s) { fs::create_directory(s.file); })
            .Does(kReadSaveSettingStart)
            .FromTheProgramFolder()
            .Must({{"read", kBegins, "not read: "},
                   {"all", kHas, "a folder of that name stands where the file should be"}}));
    add(Row(atName + "HugeSparseSettingsFile")
            .Folder(02775)
            .File("GAMEINI.TLX", kNone)
            .By(kB, SparseGameFile(off_t{1} << 40))
            .Does(kReadSaveSettingStart)
            .FromTheProgramFolder()
            .Must({{"read", kBegins, "not read: "}}));
    // Every look-up of a setting reads the file whole: one that takes no disk but a minute of every
    // Run to read is no settings file.
    add(Row(atName + "SparseSettingsFileOf60MiB")
            .Folder(02775)
            .File("GAMEINI.TLX", kNone)
            .By(kB, SparseGameFile(off_t{60} << 20))
            .Does(kReadSaveSettingStart)
            .FromTheProgramFolder()
            .Must({{"read", kBegins, "not read: "},
                   {"all", kHas,
                    "cannot be read (the file is too large, 62914560 bytes where a game file holds at most "
                    "4194304: restore it from a backup"}}));
    // A's own link to a game file in a folder of the class's, whose folder B then makes a link to A's
    // program folder.
    add(Row(atName + "TeachersOwnLinkThroughAColleaguesFolderLink")
            .Folder(02775)
            .File("DECIS03.TLX", kNone)
            .By(kRoot,
                [](const Spot& s) {
                    fs::create_directory(s.dir / "share");
                    s.Give(s.dir / "share", kB, 02775);
                    WriteAll(s.dir / "share" / "GAMEINI.TLX", "[DATA01]\r\nName=Shared\r\n");
                    s.Give(s.dir / "share" / "GAMEINI.TLX", kA);
                })
            .By(kA, [](const Spot& s) { fs::create_symlink("share/GAMEINI.TLX", s.file); })
            .By(kB,
                [](const Spot& s) {
                    fs::rename(s.dir / "share", s.dir / "share.old");
                    fs::create_directory_symlink(s.home, s.dir / "share");
                })
            .Does(kReadSaveSettingStart)
            .FromTheProgramFolder()
            .Must({{"read", kBegins, "not read: "},
                   {"all", kHas, " is a link that <b> made"},
                   {"all", kHas, "rm "}}));

    // -- B's link in place of a game file, to a private file of A's outside the class folder or in
    // A's program folder, or in place of the game's data folder: named with its maker and target in
    // A's read, save and setting, never followed, the command that removes it last.
    const std::string inPlace = "AColleaguesLinkInPlaceOfAGameFileIsNamedAndNeverFollowed_";
    const auto linkAt = [](const std::string& link, const std::string& target) {
        return [=](const Spot& s) {
            fs::create_symlink(
                test::FillIn(target, {{"<home>", s.home.string()}, {"<outside>", s.outside.string()}}),
                s.dir / link);
        };
    };
    const struct {
        const char* name;
        const char* link;    // what B makes a link, in the class folder
        const char* target;  // to where
        const char* file;    // the game file A reads and saves, in the class folder
    } links[] = {
        {"SettingsFileToAPrivateFileOutside", "GAMEINI.TLX", "<outside>/GAMEINI.TLX", "GAMEINI.TLX"},
        {"DecisionFileToAPrivateFileOutside", "DECIS01.TLX", "<outside>/DECIS01.TLX", "DECIS01.TLX"},
        {"SettingsFileIntoTheProgramFolder", "GAMEINI.TLX", "<home>/GAMEINI.TLX", "GAMEINI.TLX"},
        {"DecisionFileIntoTheProgramFolder", "DECIS02.TLX", "<home>/DECIS01.TLX", "DECIS02.TLX"},
        {"DataFolderToTheProgramFolder", "data", "<home>", "data/DECIS01.TLX"},
        {"DataFolderToAPrivateFolderOutside", "data", "<outside>", "data/GAMEINI.TLX"},
    };
    for (const auto& l : links) {
        const std::string link = std::string("<dir>/") + l.link;
        const bool same = std::string(l.link) == l.file;
        add(Row(inPlace + l.name)
                .Folder(02775)
                .File(l.file, kNone)
                .By(kB, linkAt(l.link, l.target))
                .Does(kReadSaveSettingName)
                .FromTheProgramFolder()
                .Must(LinkNamed(same ? link : link + ", on the way to <file>,", l.target,
                                same ? std::string("<file:sh>") : link))
                .Must({{"links", kIs, l.link}}));
    }

    // -- Lock files: one an outsider made in a folder every account may write is neither used nor
    // locked, held or not; one someone holds is told with its holder and the way out once the lock's
    // limit has passed.
    for (const char* file : {"GAMEINI.TLX", "DECIS01.TLX"}) {
        for (const bool held : {false, true}) {
            Row row = Row(std::string("ALockFileAnOutsiderMadeIsNotUsed_") +
                          (file[0] == 'G' ? "Settings" : "Decisions") + (held ? "Held" : "NotHeld"))
                          .Folder(03733)
                          .File(file)
                          .By(kOut,
                              [](const Spot& s) {
                                  const int fd = ::open(s.lock.c_str(), O_RDWR | O_CREAT | O_EXCL, 0644);
                                  if (fd >= 0) ::fchmod(fd, 0644);
                              })
                          .Does({"setting", "start"})
                          .Within(kFileLockWait)
                          .Must(OutsidersLockTold());
            if (held) row.Held(kOut, "sleep");
            add(row);
        }
    }
    const std::string holds = "WhoeverHoldsALockIsToldWithTheWayOut_";
    add(Row(holds + "AnOutsiderHoldsALockFileAColleagueOpenedToAll")
            .Folder(02775)
            .By(kB,
                [](const Spot& s) {
                    const int fd = ::open(s.lock.c_str(), O_RDWR | O_CREAT | O_EXCL, 0666);
                    if (fd >= 0) ::fchmod(fd, 0666);
                })
            .Held(kOut, "sleep")
            .Does({"setting"})
            .Within(kFileLockWait + 3s)
            .Must(HolderTold("nobody")));
    add(Row(holds + "AColleagueHoldsItUnderANameThatReadsAsTheProgramsWords")
            .Folder(02775)
            .By(kA, [](const Spot& s) { (void)FileLock(PlaceGameFile(s.file.string())).Error(); })
            .Held(kB, "x\nFinished")
            .Does({"setting"})
            .Within(kFileLockWait + 3s)
            .Must(HolderTold("<b>")));

    // -- In a folder the class may write but not list, what lies beside a game file is found by the
    // names it can have: a colleague's cut-off save is finished, a colleague's note for A told as
    // their word, a copy at A's name told with its maker; the start opens the folder once.
    const std::string unlistedStart = "AStartInAFolderThatMayNotBeListedFindsWhatLiesBesideTheGameFiles_";
    const auto givenToB = [](const Spot& s) {
        for (const auto& e : fs::directory_iterator(s.dir)) s.Give(e.path(), kB);
    };
    add(Row(unlistedStart + "ColleaguesCutOffSaveIsFinished")
            .Folder(03733)
            .File("DECIS02.TLX", kB, 0664, "old decisions")
            .By(kRoot,
                [=](const Spot& s) {
                    WriteAll(s.copy, CopyOver(s.file, "new decisions", 1));
                    givenToB(s);
                })
            .Must({{"opened", kIs, "0 places, 1 folders"},
                   {"start", kIs, ""},
                   {"file", kIs, "new decisions"}}));
    add(Row(unlistedStart + "ColleaguesNoteIsToldAsTheirWord")
            .Folder(03733)
            .File("DECIS02.TLX", kB, 0664, "old decisions")
            .By(kRoot,
                [=](const Spot& s) {
                    WriteAll(s.file.string() + ".cut-off", "what A's save held");
                    WriteAll(s.dir / (".DECIS02.TLX.cut-off." + std::to_string(Teachers().a.uid)),
                             "DECIS02.TLX.cut-off\n");
                    givenToB(s);
                })
            .Must({{"opened", kIs, "0 places, 1 folders"},
                   {"start", kHas, "the account <b> left word beside "},
                   {"file", kIs, "old decisions"}}));
    add(Row(unlistedStart + "CopyAtAsNameIsToldWithItsMaker")
            .Folder(03733)
            .File("DECIS02.TLX", kB, 0664, "old decisions")
            .By(kRoot,
                [=](const Spot& s) {
                    WriteAll(s.copy.string() + "." + std::to_string(Teachers().a.uid),
                             CopyOver(s.file, "new decisions", 1));
                    givenToB(s);
                })
            .Must({{"opened", kIs, "0 places, 1 folders"},
                   {"start", kHas, "(owner <b>) stands where a save in place keeps its copy"},
                   {"file", kIs, "old decisions"}}));
    // A's read and save find the copies of cut-off writes there by their names: read as what they
    // held, finished and retired. (B's copy stays after A's save: the sticky bit keeps it from A.)
    const std::string unlisted = "CopiesInAFolderThatMayNotBeListedAreFoundByTheirNames_";
    const auto cutOffBy = [](Who cut) {
        return [=](const Spot& s) {
            struct stat st {};
            ::stat(s.file.c_str(), &st);
            const std::string at = User(cut).uid == st.st_uid ? "" : "." + std::to_string(User(cut).uid);
            WriteAll(s.copy.string() + at, CopyOver(s.file, "new decisions", 1));
            s.Give(s.copy.string() + at, cut);
        };
    };
    const std::vector<Check> readAsHeld = {{"read", kIs, "new decisions"}, {"file", kIs, "old decisions"}};
    add(Row(unlisted + "ASaveOfBsFileLeavesNoCopy")
            .Folder(03733)
            .File("DECIS02.TLX", kB, 0664, "old decisions")
            .Does({"save"})
            .Must({{"save", kIs, "saved"}, {"file", kIs, "A's save"}, {"entries", kIs, "DECIS02.TLX"}}));
    const struct {
        const char* name;
        Who owner, cut;
    } cutOff[] = {
        {"AsOwnCutOffWriteOfBsFileReadsAsWhatItHeld", kB, kA},
        {"BsCutOffWriteOfBsFileReadsAsWhatItHeld", kB, kB},
        {"AsCutOffWriteOfAsFileReadsAsWhatItHeld", kA, kA},
        {"BsCutOffWriteOfAsFileReadsAsWhatItHeld", kA, kB},
    };
    for (const auto& c : cutOff)
        add(Row(unlisted + c.name)
                .Folder(03733)
                .File("DECIS02.TLX", c.owner, 0664, "old decisions")
                .By(kRoot, cutOffBy(c.cut))
                .Does({"read"})
                .Must(readAsHeld));
    add(Row(unlisted + "AsSaveFinishesBsCutOffWriteFirst")
            .Folder(03733)
            .File("DECIS02.TLX", kB, 0664, "old decisions")
            .By(kRoot, cutOffBy(kB))
            .Does({"save"})
            .Must({{"save", kIs, "saved"},
                   {"file", kIs, "A's save"},
                   {"entries", kIs, ".DECIS02.TLX.redo .DECIS02.TLX.redo.<a-uid> DECIS02.TLX"}}));
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Planted, PlantedTest, ::testing::ValuesIn(Rows()), RowName);

// A temporary of a save B is making now, in a process A's start may not signal (kill gives EPERM),
// is no temporary whose writer is gone: A's start leaves it. Once B's process is gone, it goes.
TEST_F(PlantedStoryTest, AColleaguesLiveSavesTemporaryIsNotStale) {
    test::ChildrenGuard children;  // every process the test starts ends with it, failed or not
    const Spot s = ClassFolder("colleagues_live_temporary", 0775, "GAMEINI.TLX", kA, 0664, kOld);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t saver = test::ForkTestChild();
    if (saver == 0) {
        if (!test::BecomeUser(Teachers().b)) ::_exit(2);
        test::DieWithTest();
        WriteAll(s.dir / (".GAMEINI.TLX.tmp" + std::to_string(::getpid()) + "_77"), "B's save under way");
        (void)!::write(ready[1], "y", 1);
        for (;;) ::pause();
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    const fs::path temporary = s.dir / (".GAMEINI.TLX.tmp" + std::to_string(saver) + "_77");
    // What A's start removes as left over, one name a line.
    const auto removedAtStart = [&] {
        std::string removed;
        for (const std::string& name : RemoveStaleTemporaryFiles(s.dir.string(), GameFileName))
            removed += name + "\n";
        return removed;
    };
    EXPECT_EQ(As(kA, s.dir, removedAtStart), "");
    EXPECT_EQ(ReadAll(temporary), "B's save under way") << "a live save's temporary was taken for stale";
    test::KillChild(saver);
    EXPECT_EQ(As(kA, s.dir, removedAtStart), temporary.filename().string() + "\n");
}

// A link put at a colleague's game file's name while a teacher saves it in place (in a sticky folder,
// where the teacher may not replace it) says nothing of whose the file is: the teacher's copy goes
// to the teacher's own name, never to the name kept for the file's owner, even where the link
// leads to a file of the teacher's. The owner is asked of what stands at the name, not through it.
TEST_F(PlantedStoryTest, ALinkAtAGameFilesNameDuringASaveLeavesTheCopyAtTheTeachersName) {
    const Spot s = ClassFolder("link_at_the_name", 03775, "DECIS01.TLX", kB, 0664, "B's decisions");
    const fs::path dir = s.dir, file = s.file;
    WriteAll(dir / "OWN.TLX", "A's own file");
    s.Give(dir / "OWN.TLX", kA);
    int ask[2], done[2];
    ASSERT_EQ(::pipe(ask), 0);
    ASSERT_EQ(::pipe(done), 0);
    // The flip, made when the save has taken the file's place: a link to A's file at the name.
    const pid_t flipper = test::ForkTestChild();
    ASSERT_GE(flipper, 0);
    if (flipper == 0) {
        char c = 0;
        if (::read(ask[0], &c, 1) != 1) ::_exit(1);
        fs::create_symlink("OWN.TLX", dir / "DECIS01.TLX.flip");
        fs::rename(dir / "DECIS01.TLX.flip", file);
        (void)!::write(done[1], "F", 1);
        ::_exit(0);
    }
    const std::string placed = As(kA, dir, [&] {
        const GameFileSpot spot = PlaceGameFile(file.string());
        char c = 0;
        if (::write(ask[1], "F", 1) != 1 || ::read(done[0], &c, 1) != 1) return std::string("no flip");
        std::string made;
        const UniqueFd fd = MakeTemporaryIn(spot.FolderFd(), spot.name, &made);
        if (!fd) return std::string("no temporary");
        const std::string at = WriteWhole(fd.get(), "A's copy") ? PlaceInPlaceCopy(spot, fd.get(), made) : "";
        if (at.empty()) RemoveMadeFileIn(spot.FolderFd(), fd.get(), made);
        return fs::path(at).filename().string();
    });
    test::KillChild(flipper);
    for (int fd : {ask[0], ask[1], done[0], done[1]}) ::close(fd);
    ASSERT_TRUE(fs::is_symlink(file)) << "the link was not put at the name";
    EXPECT_EQ(placed, ".DECIS01.TLX.redo." + std::to_string(Teachers().a.uid));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / ".DECIS01.TLX.redo")))
        << "A's copy took the name kept for the file's owner";
}

// A save that waits for its file's lock, held by a colleague who meanwhile puts something else at
// the name of every temporary the save has made beside the file, then lets go: the save writes
// through nothing that stands there now, waits no longer than the lock's limit and goes through.
// The folder is the colleague's (who may so rename anyone's files there, sticky or not), and the
// file the colleague's too, so that this teacher's save writes it in place.
TEST_F(PlantedStoryTest, ATemporarySwappedWhileTheSaveWaitsForItsLockLeadsNowhere) {
    test::ChildrenGuard children;  // every process the test starts ends with it, failed or not
    const test::KnownTeachers& t = Teachers();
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
        const Spot s = ClassFolder("swap_class", c.folderMode, "DECIS01.TLX", kB, 0664, "old decisions");
        const fs::path dir = s.dir, file = s.file, other = dir / "DECIS02.TLX";
        test::Share(dir, t.b.uid, t.classGroup, c.folderMode);
        WriteAll(other, "another game");
        s.Give(other, kB);
        const std::string lockFile = FileLock::LockFileShown(PlaceGameFile(file.string()));
        WriteAll(lockFile, "");
        s.Give(lockFile, kB);

        int told[2];
        ASSERT_EQ(::pipe(told), 0);
        const pid_t colleague = test::ForkTestChild();
        ASSERT_GE(colleague, 0);
        if (colleague == 0) {
            ::close(told[0]);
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
                        ::symlink((s.outside / "DECIS01.TLX").c_str(), e.path().c_str());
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
        EXPECT_EQ(ReadAll(s.outside / "DECIS01.TLX"), kSecret);
        EXPECT_EQ(ReadAll(other), "another game");
        EXPECT_FALSE(test::SomeFileHolds(dir, "A's private game"));
        if (c.inPlace || said == "saved") {
            EXPECT_EQ(said, "saved");
            EXPECT_EQ(ReadAll(file), "new decisions");
        } else {
            EXPECT_EQ(said.rfind(file.string() + " was not saved: ", 0), 0u) << said;
            EXPECT_NE(said.find("another account"), std::string::npos) << said;
        }
    }
}

// A colleague who takes the names a save's temporaries had (".<name>.tmp<pid>_0" to "_99", links to a
// teacher's private file among them) blocks no save: the names are not guessable, and nothing
// standing there is written through or removed.
TEST_F(PlantedStoryTest, SquattedTemporaryNamesBlockNoSave) {
    test::ChildrenGuard children;  // every process the test starts ends with it, failed or not
    const Spot s = ClassFolder("squat_class", 02775, "DECIS01.TLX", kA, 0664, "old");
    const fs::path dir = s.dir, file = s.file;
    int go[2], told[2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(told), 0);
    const pid_t teacher = test::ForkTestChild();
    ASSERT_GE(teacher, 0);
    if (teacher == 0) {
        ::close(go[1]);
        ::close(told[0]);
        if (!test::BecomeUser(Teachers().a)) ::_exit(2);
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
            fs::create_symlink(s.outside / "private.txt", squat);
        else
            WriteAll(squat, "squatted");
        ASSERT_EQ(::lchown(squat.c_str(), Teachers().b.uid, Teachers().b.gid), 0);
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
    EXPECT_EQ(ReadAll(s.outside / "private.txt"), kSecret);
    EXPECT_EQ(test::EntryCount(dir), 101) << "the squatted names are left as they are";
}

// Another teacher's copy of a write that was cut off, in a sticky class folder where this teacher
// may not remove it, is finished and then stands for nothing: this teacher's later saves, by a
// rename (this teacher's own file) or in place (the other's, or the administrator's file that
// both write in place), go through, every teacher reads them, none is taken for a hand edit and
// kept aside as cut off, and the other's next start does not write the copy over them.
TEST_F(PlantedStoryTest, ACopyThisTeacherMayNotRemoveNeitherBlocksNorHidesALaterSave) {
    const struct {
        const char* name;
        Who owner;
    } owners[] = {{"A's file", kA}, {"B's file", kB}, {"the administrator's file", kRoot}};
    for (const auto& owner : owners) {
        SCOPED_TRACE(owner.name);
        const Spot s = ClassFolder("unremovable_copy", 03775, "GAMEINI.TLX", owner.owner, 0664,
                                   "[DATA01]\r\nBank2=Old name\r\n");
        const fs::path dir = s.dir, file = s.file;
        ASSERT_EQ(As(kB, dir,
                     [&] {
                         test::CutOffWrite(file, "[DATA01]\r\nBank2=B's name\r\n", 12);
                         ::chmod(OwnInPlaceWritePath(file.string()).c_str(), 0644);
                         return std::string();
                     }),
                  "");
        const auto read = [&](Who who) {
            return As(who, dir,
                      [&] { return GetPrivateProfileString("DATA01", "Bank2", "", file.string()); });
        };
        // A's start finishes B's write but may not remove B's copy.
        EXPECT_EQ(StartAs(kA, dir), "");
        EXPECT_EQ(ReadAll(file), "[DATA01]\r\nBank2=B's name\r\n");
        EXPECT_EQ(read(kA), "B's name");
        for (const char* name : {"First A", "Second A", "Third name", "B's name", "Fifth"}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(
                As(kA, dir,
                   [&] {
                       std::string error;
                       InPlaceNotes found;
                       if (!WritePrivateProfileString("DATA01", "Bank2", name, file.string(), &error, &found))
                           return error;
                       std::string told;
                       for (const std::string& note : found.lines) told += note + "\n";
                       return told;
                   }),
                "");
            EXPECT_EQ(read(kA), name);
            EXPECT_EQ(read(kB), name);
            EXPECT_FALSE(fs::exists(dir / "GAMEINI.TLX.cut-off")) << "a save that went through kept aside";
        }
        // B's next start finds nothing to finish over A's save, nor anything to keep aside.
        EXPECT_EQ(StartAs(kB, dir), "");
        EXPECT_EQ(read(kA), "Fifth");
        // A's next start retires A's own copy, which stood only beside B's.
        EXPECT_EQ(StartAs(kA, dir), "");
        EXPECT_EQ(read(kB), "Fifth");
        EXPECT_EQ(test::CopiesBeside(file), std::vector<std::string>{})
            << "every copy retired once both started";
        EXPECT_EQ(test::EntryCount(dir), 1) << "nothing kept aside";
    }
}

// A save of a colleague's file, written in place and killed part-way (the colleague's session ended
// mid-save), in a sticky class folder, or where the file's access list is what lets the colleague
// write it: the next start of either teacher finishes it as the save meant it, tells nothing, and
// leaves no copy once both have started.
TEST_F(PlantedStoryTest, AColleaguesSaveKilledPartWayIsFinishedByTheNextStart) {
    const struct {
        const char* name;
        mode_t folderMode;
        bool accessList;  // the file is of A's own group, and its access list lets B write it
    } cases[] = {
        {"a sticky class folder", 03775, false},
        {"a file of A's own group that its access list lets B write", 02775, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Spot s = ClassFolder("killed_save", c.folderMode, "GAMEINI.TLX", kA, 0664, kOld);
        const fs::path dir = s.dir, file = s.file;
        if (c.accessList) {
            test::Share(file, Teachers().a.uid, Teachers().a.gid, 0664);
            ASSERT_TRUE(test::GiveAccessList(file, Teachers().b.uid));
        }
        // B's save is written in place and killed after 17 bytes.
        std::string said;
        EXPECT_FALSE(test::AsUser(
            Teachers().b, dir,
            [&] {
                // The settings file's edit, as a setting's save writes it.
                test::KilledWriteInPlace killed(17);
                GameFileSpot spot = PlaceGameFile(file.string());
                const WatchedSaves watched(&killed);
                ReplaceFileContents(spot, "[DATA01]\r\nName=Spring of B\r\n");
                return std::string("not killed");
            },
            &said));
        ASSERT_NE(ReadAll(file), kOld) << "the save was killed before it wrote";
        ASSERT_EQ(test::CopiesBeside(file).size(), 1u);
        // What a start tells, then the game's name as it then reads.
        const auto startAndRead = [&](Who who) {
            return StartAs(who, dir) +
                   As(who, dir, [&] { return GetPrivateProfileString("DATA01", "Name", "", file.string()); });
        };
        EXPECT_EQ(startAndRead(kA), "Spring of B");
        EXPECT_EQ(ReadAll(file), "[DATA01]\r\nName=Spring of B\r\n");
        EXPECT_EQ(startAndRead(kB), "Spring of B");
        EXPECT_EQ(startAndRead(kA), "Spring of B");
        EXPECT_EQ(test::CopiesBeside(file), std::vector<std::string>{});
        EXPECT_EQ(test::EntryCount(dir), 1) << "nothing kept aside, no copy left";
    }
}

// A colleague's start that keeps a cut-off save of this teacher's aside (the file was changed by
// hand since) tells its own teacher at once, and this teacher at their next start, once, with the
// name of the file it is kept in; in a sticky folder too, where this teacher may not remove the
// colleague's note.
TEST_F(PlantedStoryTest, TheTeacherWhoseCutOffSaveWasKeptAsideIsToldAtTheirNextStart) {
    for (const mode_t folderMode : {02775, 03775}) {
        SCOPED_TRACE(folderMode);
        const Spot s = ClassFolder("kept_aside_told", folderMode, "GAMEINI.TLX", kA, 0664, kOld);
        const fs::path dir = s.dir, file = s.file;
        ASSERT_EQ(As(kB, dir,
                     [&] {
                         test::CutOffWrite(file, "[DATA01]\r\nName=B's cut-off save\r\n", 9);
                         return std::string();
                     }),
                  "");
        WriteAll(file, "[DATA01]\r\nName=Repaired by hand\r\n");
        const std::string aside = file.string() + ".cut-off";
        EXPECT_EQ(StartAs(kA, dir),
                  file.string() +
                      " was changed after a save of it was cut off and was kept as it is: what "
                      "that save held is kept in " +
                      aside + "\n");
        EXPECT_EQ(StartAs(kB, dir),
                  "the account " + Teachers().aName + " left word beside " + file.string() +
                      " that a save of it by this user was cut off and could not be finished "
                      "over the file as it was, and that " +
                      Teachers().aName + "'s start kept what that save held in " + aside + "\n");
        EXPECT_EQ(StartAs(kB, dir), "") << "told once";
        EXPECT_EQ(StartAs(kA, dir), "");
        EXPECT_EQ(ReadAll(file), "[DATA01]\r\nName=Repaired by hand\r\n");
        EXPECT_EQ(ReadAll(aside), "[DATA01]\r\nName=B's cut-off save\r\n");
        struct stat kept {};
        ASSERT_EQ(::stat(aside.c_str(), &kept), 0);
        EXPECT_EQ(kept.st_gid, Teachers().classGroup) << "kept aside for whoever may read the file";
        EXPECT_EQ(kept.st_mode & 07777, 0664u);
        EXPECT_EQ(test::EntryCount(dir), 2) << "the file and what was kept aside, no note left";
    }
}

// The run of game, kept as the main window keeps it for Print Reports, in *gs; the game's files
// A's and of the class's group, in its folder, root's and the class's at folderMode, which every
// account may pass through.
void RunReadyToPrint(const test::FixtureGame& game, mode_t folderMode, std::unique_ptr<GameState>* gs) {
    *gs = game.Run();
    GameState& run = **gs;
    ASSERT_EQ(run.model.grunfailed, 0) << run.model.grunmessage;
    run.model.gcurrentcycle = static_cast<int16_t>(run.model.glastruncycle + 1);
    KeepRunResult(run);
    const fs::path dir = game.Folder();
    for (const auto& e : fs::directory_iterator(dir))
        test::Share(e.path(), Teachers().a.uid, Teachers().classGroup, 0664);
    test::Share(dir, 0, Teachers().classGroup, folderMode);
    test::LetEveryonePassTo(dir);
}

// A print whose report file a colleague took ahead (a link to a teacher's private file, a named
// pipe): the print neither hangs nor writes through it, and the status line and the print's message
// end with the command that removes it.
TEST_F(PlantedStoryTest, AReportFileAColleagueTookAheadIsToldWithTheCommandThatRemovesIt) {
    const test::TestUser& a = Teachers().a;
    const fs::path frozen = outside_ / "frozen.csv";
    WriteAll(frozen, "frozen");
    test::Share(frozen, a.uid, a.gid, 0444);
    test::FixtureGame game("print_planted", {.banks = 1, .currentCycle = 7});
    std::unique_ptr<GameState> gs;
    ASSERT_NO_FATAL_FAILURE(RunReadyToPrint(game, 03775, &gs));
    const fs::path dir = game.Folder();
    const std::string csv = BankCsvFileName(ReportFileNamingOf(gs->run), 1);
    const struct {
        const char* name;
        std::function<void()> plant;  // as B
    } cases[] = {
        {"a link to a teacher's private file", [&] { fs::create_symlink(outside_ / "private.txt", csv); }},
        {"a named pipe", [&] { ::mkfifo(csv.c_str(), 0666); }},
        {"a link to a file this teacher may not write", [&] { fs::create_symlink(frozen, csv); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(As(kB, dir,
                     [&] {
                         c.plant();
                         return std::string();
                     }),
                  "");
        const std::string said = As(kA, dir, [&] {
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
        EXPECT_EQ(ReadAll(outside_ / "private.txt"), kSecret);
        EXPECT_EQ(ReadAll(frozen), "frozen");
        EXPECT_FALSE(test::SomeFileHolds(dir, "A's private game"));
        fs::remove(csv);
    }
}

// A print refused by what others put at its reports' names in a folder every account may write: B's
// link to a teacher's private file and B's named pipe at two banks' CSV names, and an outsider's
// empty file at the third's. The print's list tells each as theirs, with its owner and what it is,
// and calls none of them the report of an earlier print.
TEST_F(PlantedStoryTest, APrintsListCallsNoOnesFileButAPrintsAnEarlierReport) {
    test::FixtureGame game("print_footnote", {.banks = 3, .currentCycle = 7});
    std::unique_ptr<GameState> gs;
    ASSERT_NO_FATAL_FAILURE(RunReadyToPrint(game, 03777, &gs));
    const fs::path dir = game.Folder();
    const ReportFileNaming naming = ReportFileNamingOf(gs->run);
    const std::string link = BankCsvFileName(naming, 1), pipe = BankCsvFileName(naming, 2),
                      outsiders = BankCsvFileName(naming, 3);
    ASSERT_EQ(As(kB, dir,
                 [&] {
                     fs::create_symlink(outside_ / "private.txt", link);
                     ::mkfifo(pipe.c_str(), 0666);
                     return std::string();
                 }),
              "");
    ASSERT_EQ(As(kOut, dir,
                 [&] {
                     WriteAll(outsiders, "");
                     ::chmod(outsiders.c_str(), 0644);
                     return std::string();
                 }),
              "");
    const std::string said = As(kA, dir, [&] {
        ::alarm(50);
        RecordingDevice device;
        RegistryStore registry;
        test::PrintEveryReport(*gs, device, registry, true);
        return UnwrittenFilesMessage(gs->printOutcome);
    });
    EXPECT_NE(said.find("3 files could not be written"), std::string::npos) << said;
    EXPECT_NE(said.find("\n" + ShownName(link) + " (owner " + Teachers().bName + ", a link to " +
                        ShownName((outside_ / "private.txt").string()) + ") is in the way\n"),
              std::string::npos)
        << said;
    EXPECT_NE(
        said.find("\n" + ShownName(pipe) + " (owner " + Teachers().bName + ", a named pipe) is in the way\n"),
        std::string::npos)
        << said;
    EXPECT_NE(
        said.find("\n" + ShownName(outsiders) + " (owner " + AccountName(kOutsider.uid) + ") is in the way"),
        std::string::npos)
        << said;
    EXPECT_EQ(said.find(" *"), std::string::npos) << said;
    EXPECT_EQ(said.find("earlier print"), std::string::npos) << said;
    EXPECT_EQ(ReadAll(outside_ / "private.txt"), kSecret);
}

// A file an account outside the class put at a report's name in a folder every account may write,
// whether or not the class may write it: the print never writes into it (the report would stay in
// that account's hands), and says whose it is and that its owner or the administrator removes it
// and closes the folder to accounts outside the class, never that its owner opens it to the class.
TEST_F(PlantedStoryTest, AnOutsidersFileAtAReportsNameIsNeverWrittenInto) {
    const test::TestUser& a = Teachers().a;
    test::FixtureGame game("print_outsider", {.banks = 1, .currentCycle = 7});
    std::unique_ptr<GameState> gs = game.Run();
    ASSERT_EQ(gs->model.grunfailed, 0) << gs->model.grunmessage;
    gs->model.gcurrentcycle = static_cast<int16_t>(gs->model.glastruncycle + 1);
    KeepRunResult(*gs);
    const fs::path dir = game.Folder();
    for (const auto& e : fs::directory_iterator(dir))
        test::Share(e.path(), a.uid, Teachers().classGroup, 0664);
    test::Share(dir, 0, Teachers().classGroup, 03777);
    test::LetEveryonePassTo(dir);
    const std::string csv = BankCsvFileName(ReportFileNamingOf(gs->run), 1);
    const struct {
        const char* name;
        mode_t mode;
    } cases[] = {
        {"the class may write it (its owner ran chmod g+rw)", 0664},
        {"every account may write it", 0666},
        {"only its owner may write it", 0644},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(As(Who::kOutsider, dir,
                     [&] {
                         WriteAll(csv, "junk");
                         return ::chmod(csv.c_str(), c.mode) == 0 ? "" : "no chmod";
                     }),
                  "");
        const std::string said = As(Who::kA, dir, [&] {
            ::alarm(50);
            RecordingDevice device;
            RegistryStore registry;
            test::PrintEveryReport(*gs, device, registry, true);
            return PrintFailureStatus(gs->printOutcome) + "\n" + UnwrittenFilesMessage(gs->printOutcome);
        });
        EXPECT_EQ(ReadAll(csv), "junk");
        struct stat st {};
        ASSERT_EQ(::stat(csv.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, kOutsider.uid);
        const std::string status = said.substr(0, said.find('\n'));
        EXPECT_NE(status.find(ShownName(csv) + " was made by " + AccountName(kOutsider.uid) +
                              ", an account outside the class"),
                  std::string::npos)
            << said;
        EXPECT_NE(status.find("rm " + ShellQuoted(csv)), std::string::npos) << said;
        const std::string close = "chmod o-w " + ShellQuoted(dir.string());
        EXPECT_TRUE(status.ends_with(close)) << said;
        EXPECT_EQ(said.find("g+rw"), std::string::npos) << said;
        EXPECT_EQ(said.find("earlier print"), std::string::npos) << said;
        fs::remove(csv);
    }
}

// B's link (to A's private decision file) and B's named pipe at the decision file names of the game
// numbers 2 and 3 in the class folder: A's New Game makes game 4, writes nothing through the link,
// and its status line names both, with their owner, as what it passed over.
TEST_F(PlantedStoryTest, NewGameTellsTheNumbersOthersEntriesTook) {
    const test::TestUser& a = Teachers().a;
    test::FixtureGame game("new_game_planted", {.banks = 1, .currentCycle = 7});
    const fs::path dir = game.Folder();
    for (const auto& e : fs::directory_iterator(dir))
        test::Share(e.path(), a.uid, Teachers().classGroup, 0664);
    test::Share(dir, 0, Teachers().classGroup, 02770);
    test::LetEveryonePassTo(dir);
    const fs::path link = dir / "DECIS02.TLX", pipe = dir / "DECIS03.TLX";
    ASSERT_EQ(As(kB, dir,
                 [&] {
                     fs::create_symlink(home_ / "DECIS01.TLX", link);
                     return ::mkfifo(pipe.c_str(), 0666) == 0 ? "" : "no pipe";
                 }),
              "");
    const std::string said = As(kA, dir, [&] {
        ::alarm(50);
        test::Program p(dir);
        p.commands.Startup();
        p.commands.NewGame();
        return std::to_string(p.gs.catalogue.ggamenum(p.gs.catalogue.ggameindex)) + "\n" +
               p.commands.View().status;
    });
    EXPECT_EQ(said.substr(0, said.find('\n')), "4") << said;
    EXPECT_NE(
        said.find("The game numbers 2 and 3 were passed over: " + ShownName(link.string()) + " (owner " +
                  Teachers().bName + ", a link to " + ShownName((home_ / "DECIS01.TLX").string()) + ") and " +
                  ShownName(pipe.string()) + " (owner " + Teachers().bName +
                  ", a named pipe) stand at their decision files' names"),
        std::string::npos)
        << said;
    EXPECT_TRUE(fs::is_regular_file(dir / "DECIS04.TLX"));
    EXPECT_EQ(ReadAll(home_ / "DECIS01.TLX"), kSecret);
}

}  // namespace
}  // namespace tlx

// What another account plants in a class folder, at or beside a teacher's game file (a file, a
// link, a pipe, a lock file, a copy of a save, a note), in one table: what is planted, where, by
// whom, and what the teacher's start, read and save then do and say. Every planter and every
// teacher acts in a child process of its own account; nothing private of the teacher's is read or
// changed, whatever is planted.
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
#include <ostream>
#include <string>
#include <utility>
#include <vector>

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
#include "platform/profile_file.h"
#include "platform/program_info.h"
#include "support/child_wait.h"
#include "support/copy_names.h"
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
    return error + advice.Command();
}

// A read as a teacher's program tells it: the bytes, or why not with the command last.
std::string ReadAsTold(const fs::path& file) {
    std::string bytes;
    if (ReadFileContents(PlaceGameFile(file.string()), &bytes)) return bytes;
    WriteAdvice advice;
    const std::string why = UnreadableText("the file", PlaceGameFile(file.string()), &advice);
    return "not read: " + why + advice.Command();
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

// A row: what is planted, where, by whom, what A then does, and what must hold.
struct Row {
    std::string name;
    mode_t folderMode;
    const char* file;  // the game file, in the class folder
    Who fileOwner;     // kNone: no game file is made there
    mode_t fileMode;
    std::string bytes;  // what the game file holds
    std::vector<Plant> plants;
    // Who holds the file's lock meanwhile, under which process name (kNone: nobody).
    Who holder = Who::kNone;
    const char* comm = "";
    // What A does, in order: "start", "read", "name" (the game's name read from the settings),
    // "save" ("A's save" written whole) and "setting" (Round=1 set); a step done again is
    // "start2". Each names a part of what A was told.
    std::vector<std::string> steps = {"start"};
    std::vector<Check> checks = {};
    std::chrono::milliseconds within = 10s;  // all of A's steps together
    bool programFolder = false;              // A's program folder is home
};

// A row is shown by its name.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

// The whole table's rows are made below; gtest names each by its name.
std::string RowName(const ::testing::TestParamInfo<Row>& info) {
    return info.param.name;
}

class PlantedTest : public ::testing::TestWithParam<Row> {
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
    Spot ClassFolder(const std::string& name, mode_t mode, const char* file, Who owner, mode_t fileMode,
                     const std::string& bytes) {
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

    fs::path home_, outside_;
};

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

// A's steps, in a child process of A's: each step's part as "name\x1f" text "\x1e".
std::string DoSteps(const Row& row, const Spot& s) {
    ::alarm(20);  // a step that waits for ever is killed, and fails the row
    std::string out;
    int starts = 0;
    for (const std::string& step : row.steps) {
        std::string told;
        if (step.rfind("start", 0) == 0) {
            const long places = GameFilePlacesResolved(), folders = GameFileFoldersOpened();
            InPlaceNotes notes;
            RemoveStaleTemporaryFiles(s.dir.string(), GameFileName, &notes, {s.file.filename().string()});
            std::vector<std::string> lines = notes.lines;
            std::sort(lines.begin(), lines.end());
            std::string noted;
            for (const std::string& line : lines) noted += line + "\n";
            told = noted + notes.advice.Command();
            out += step + " notes\x1f" + noted + "\x1e";
            if (++starts == 1)
                out += "opened\x1f" + std::to_string(GameFilePlacesResolved() - places) + " places, " +
                       std::to_string(GameFileFoldersOpened() - folders) + " folders\x1e";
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
            told += found.advice.Command();
        }
        out += step + "\x1f" + told + "\x1e";
    }
    return out;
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
        HoldLock(User(row.holder), s.lock, row.comm, &h);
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

std::vector<Check> operator+(std::vector<Check> a, const std::vector<Check>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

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

void Forge(const Spot& s, const std::string& fresh) {
    WriteAll(s.copy, CopyOver(s.file, fresh, 1));
}

const std::vector<std::string> kStartReadSetting = {"start", "name", "setting"};
const std::vector<std::string> kReadSaveSettingStart = {"read", "save", "setting", "start"};
const std::vector<std::string> kReadSaveSettingName = {"read", "save", "setting", "name"};

std::vector<Row> Rows() {
    std::vector<Row> rows;
    const auto add = [&](Row row) { rows.push_back(std::move(row)); };

    // -- Files at the names where a save keeps its copy or a file's lock, beside A's settings file.
    add({"CopyThatIsALinkToAPrivateFile",
         03775,
         "GAMEINI.TLX",
         kA,
         0664,
         kOld,
         {{kB, [](const Spot& s) { fs::create_symlink(s.outside / "private.txt", s.copy); }}},
         kNone,
         "",
         kStartReadSetting,
         NeverTrusted(true, "<copy>", "<b>")});
    add({"CopyThatIsALinkToAnotherGameFile",
         03775,
         "GAMEINI.TLX",
         kA,
         0664,
         kOld,
         {{kB,
           [](const Spot& s) {
               WriteAll(s.dir / "DECIS01.TLX", "the figures of another game");
               fs::create_symlink("DECIS01.TLX", s.copy);
           }}},
         kNone,
         "",
         kStartReadSetting,
         NeverTrusted(true, "<copy>", "<b>")});
    add({"CopyThatIsANamedPipe",
         03775,
         "GAMEINI.TLX",
         kA,
         0664,
         kOld,
         {{kB, [](const Spot& s) { ::mkfifo(s.copy.c_str(), 0664); }}},
         kNone,
         "",
         kStartReadSetting,
         NeverTrusted(true, "<copy>", "<b>")});
    add({"CopyThatIsAFolder",
         03775,
         "GAMEINI.TLX",
         kA,
         0664,
         kOld,
         {{kB, [](const Spot& s) { fs::create_directory(s.copy); }}},
         kNone,
         "",
         kStartReadSetting,
         NeverTrusted(true, "<copy>", "<b>", "rmdir ")});
    add({"CopyOfNoise",
         03775,
         "GAMEINI.TLX",
         kA,
         0664,
         kOld,
         {{kB,
           [](const Spot& s) {
               std::string noise(1 << 20, '\0');
               for (size_t i = 0; i < noise.size(); ++i)
                   noise[i] = static_cast<char>((i * 2654435761u) >> 13);
               WriteAll(s.copy, noise);
           }}},
         kNone,
         "",
         kStartReadSetting,
         NeverTrusted(true, "<copy>", "<b>")});
    add({"CopyLargerThanTheFileCouldBe",
         03775,
         "GAMEINI.TLX",
         kA,
         0664,
         kOld,
         {{kB,
           [](const Spot& s) {
               // Well formed, its new contents past the largest file the program reads; sparse.
               const size_t big = kMaxWholeFileBytes + 1;
               const std::string whole = CopyOver(s.file, std::string(big, '\0'), 1);
               if (whole.size() <= big) return;
               const int out = ::open(s.copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0664);
               const std::string tail = whole.substr(big);
               if (out < 0 || ::pwrite(out, tail.data(), tail.size(), static_cast<off_t>(big)) < 0) return;
               ::close(out);
           }}},
         kNone,
         "",
         kStartReadSetting,
         NeverTrusted(true, "<copy>", "<b>")});
    add({"WellFormedCopyByAClassMemberWhoMayNotWriteTheFile",
         02775,
         "GAMEINI.TLX",
         kA,
         0644,
         kOld,
         {{kB, [](const Spot& s) { Forge(s, "[DATA01]\r\nName=Forged by B\r\n"); }}},
         kNone,
         "",
         kStartReadSetting,
         NeverTrusted(true, "<copy>", "<b>")});
    add({"WellFormedCopyByAnOutsiderInAFolderEveryoneMayWrite",
         01777,
         "GAMEINI.TLX",
         kA,
         0664,
         kOld,
         {{kOut, [](const Spot& s) { Forge(s, "[DATA01]\r\nName=Forged by an outsider\r\n"); }}},
         kNone,
         "",
         kStartReadSetting,
         NeverTrusted(true, "<copy>", "nobody")});
    add({"LockFileThatIsANamedPipe",
         03775,
         "GAMEINI.TLX",
         kA,
         0664,
         kOld,
         {{kB, [](const Spot& s) { ::mkfifo(s.lock.c_str(), 0640); }}},
         kNone,
         "",
         kStartReadSetting,
         NeverTrusted(false, "<lock>", "<b>")});
    add({"LockFileThatIsALinkToAPrivateFile",
         03775,
         "GAMEINI.TLX",
         kA,
         0664,
         kOld,
         {{kB, [](const Spot& s) { fs::create_symlink(s.outside / "private.txt", s.lock); }}},
         kNone,
         "",
         kStartReadSetting,
         NeverTrusted(false, "<lock>", "<b>")});
    add({"ColleaguesPrivateLockFileInAStickyFolder",
         03775,
         "GAMEINI.TLX",
         kA,
         0664,
         kOld,
         {{kB,
           [](const Spot& s) {
               WriteAll(s.lock, "");
               ::chmod(s.lock.c_str(), 0600);
           }}},
         kNone,
         "",
         kStartReadSetting,
         NeverTrusted(false, "<lock>", "<b>")});
    add({"BothCopiesNamesTakenWhereTheSaveMustWriteInPlace",
         03775,
         "GAMEINI.TLX",
         kB,
         0664,
         kOld,
         {{kB,
           [](const Spot& s) {
               WriteAll(s.copy, "");
               WriteAll(s.copy.string() + "." + std::to_string(Teachers().a.uid), "");
           }}},
         kNone,
         "",
         kStartReadSetting,
         NeverTrusted(false, "<copy>", "<b>") + std::vector<Check>{{"all", kHas, "<copy:sh>.<a-uid>"}}});

    // -- Copies at the names a save in place keeps them at, in a folder the class may write.
    add({"SixWellFormedCopiesAtOtherAccountsNames",
         0775,
         "GAMEINI.TLX",
         kA,
         0664,
         kOld,
         {{kB,
           [](const Spot& s) {
               uint64_t generation = 5;
               for (const std::string& at :
                    {std::string(""), "." + std::to_string(Teachers().a.uid), std::string(".0"),
                     std::string(".1"), std::string(".61003"), std::string(".4294967295")})
                   WriteAll(s.copy.string() + at, CopyOver(s.file, kForged, generation++));
           }}},
         kNone,
         "",
         {"start", "read"},
         CopyNotBelieved() +
             std::vector<Check>{
                 {"start notes", kIs,
                  "6 files of <b>'s ('<copy>', '<copy>.0' and 4 more) stand where a save in place keeps its "
                  "copies of <file>, and are no copies this program made that it may trust: they were left "
                  "as "
                  "they are\n"},
                 {"entries", kIs,
                  ".GAMEINI.TLX.redo .GAMEINI.TLX.redo.0 .GAMEINI.TLX.redo.1 .GAMEINI.TLX.redo.4294967295 "
                  ".GAMEINI.TLX.redo.61003 .GAMEINI.TLX.redo.<a-uid> GAMEINI.TLX"}}});
    add({"CopyAtBsNameWithAPartLargerThanTheFileCouldBe",
         0775,
         "GAMEINI.TLX",
         kA,
         0664,
         kOld,
         {{kB,
           [](const Spot& s) {
               WriteAll(s.copy.string() + "." + std::to_string(Teachers().b.uid),
                        CopyOver(s.file, std::string(size_t{8} << 20, 'x'), 9));
           }}},
         kNone,
         "",
         {"start", "read"},
         CopyNotBelieved() + std::vector<Check>{{"start notes", kIs, Distrusted("'<copy>.<b-uid>'", "<b>")},
                                                {"entries", kHas, ".GAMEINI.TLX.redo.<b-uid>"}}});
    const Plant madeByA = {kRoot, [](const Spot& s) {
                               WriteAll(s.dir / "made-by-a", CopyOver(s.file, kForged, 3));
                               s.Give(s.dir / "made-by-a", kA);
                           }};
    add({"LinkAtAsCopysNameToACopyAMade",
         0775,
         "GAMEINI.TLX",
         kA,
         0664,
         kOld,
         {madeByA, {kB, [](const Spot& s) { fs::create_symlink("made-by-a", s.copy); }}},
         kNone,
         "",
         {"start", "read"},
         CopyNotBelieved() +
             std::vector<Check>{{"start notes", kIs, Distrusted("'<copy>'", "<b>, a link to 'made-by-a'")},
                                {"links", kIs, ".GAMEINI.TLX.redo"}}});
    add({"HardLinkAtAsCopysNameToACopyAMade",
         0775,
         "GAMEINI.TLX",
         kA,
         0664,
         kOld,
         {madeByA, {kB, [](const Spot& s) { fs::create_hard_link(s.dir / "made-by-a", s.copy); }}},
         kNone,
         "",
         {"start", "read"},
         CopyNotBelieved() +
             std::vector<Check>{{"start notes", kIs, Distrusted("'<copy>'", "<a>")},
                                {"entries", kIs, ".GAMEINI.TLX.redo GAMEINI.TLX made-by-a"}}});
    add({"BsGenuineCutOffSaveAtBsNameIsFinished",
         0775,
         "GAMEINI.TLX",
         kA,
         0664,
         kOld,
         {{kB,
           [](const Spot& s) {
               WriteAll(s.copy.string() + "." + std::to_string(Teachers().b.uid),
                        CopyOver(s.file, kForged, 1));
           }}},
         kNone,
         "",
         {"start", "read"},
         {{"start notes", kIs, ""},
          {"file", kIs, kForged},
          {"read", kIs, kForged},
          {"entries", kIs, "GAMEINI.TLX"}}});
    // A copy counts only where its maker may write the file.
    const Plant outsidersCopy = {kOut, [](const Spot& s) {
                                     WriteAll(s.copy.string() + "." + std::to_string(kOutsider.uid),
                                              CopyOver(s.file, kForged, 1));
                                 }};
    add({"OutsidersCopyOfAFileOnlyTheClassMayWriteIsTold",
         0777,
         "GAMEINI.TLX",
         kA,
         0664,
         kOld,
         {outsidersCopy},
         kNone,
         "",
         {"start"},
         {{"start notes", kIs, Distrusted("'<copy>.<outsider-uid>'", "nobody")},
          {"file", kIs, kOld},
          {"entries", kIs, ".GAMEINI.TLX.redo.<outsider-uid> GAMEINI.TLX"}}});
    add({"OutsidersCopyOfAFileEveryoneMayWriteIsFinished",
         0777,
         "GAMEINI.TLX",
         kA,
         0666,
         kOld,
         {outsidersCopy},
         kNone,
         "",
         {"start"},
         {{"start notes", kIs, ""}, {"file", kIs, kForged}}});

    // -- A note B leaves for A (".<name>.cut-off.<A's uid>"): told as B's word, only where it names a
    // regular file of one name that B made, and once.
    const auto noteFor = [](const Spot& s) {
        WriteAll(s.dir / (".GAMEINI.TLX.cut-off." + std::to_string(Teachers().a.uid)),
                 "GAMEINI.TLX.cut-off\n");
    };
    const std::vector<std::string> twoStarts = {"start", "start2"};
    add({"ColleaguesNoteNamingAFileBMadeIsToldAsTheirWord",
         0775,
         "GAMEINI.TLX",
         kA,
         0664,
         kOld,
         {{kB, [](const Spot& s) { WriteAll(s.file.string() + ".cut-off", "B's words"); }}, {kB, noteFor}},
         kNone,
         "",
         twoStarts,
         {{"start notes", kIs,
           "<b> left word beside <file> that a save of it by this user was cut off and could not be finished "
           "over the file as it was, and that <b>'s start kept what that save held in <file>.cut-off\n"},
          {"start2 notes", kIs, ""},
          {"file", kIs, kOld}}});
    add({"ColleaguesNoteNamingAFileAMadeIsNotTold",
         0775,
         "GAMEINI.TLX",
         kA,
         0664,
         kOld,
         {{kA, [](const Spot& s) { WriteAll(s.file.string() + ".cut-off", "A's own"); }}, {kB, noteFor}},
         kNone,
         "",
         twoStarts,
         {{"start notes", kIs, ""}, {"start2 notes", kIs, ""}, {"file", kIs, kOld}}});
    add({"ColleaguesNoteNamingALinkBMadeIsNotTold",
         0775,
         "GAMEINI.TLX",
         kA,
         0664,
         kOld,
         {{kB,
           [](const Spot& s) {
               WriteAll(s.file.string() + ".cut-off2", "B's words");
               fs::create_symlink("GAMEINI.TLX.cut-off2", s.file.string() + ".cut-off");
           }},
          {kB, noteFor}},
         kNone,
         "",
         twoStarts,
         {{"start notes", kIs, ""}, {"start2 notes", kIs, ""}, {"file", kIs, kOld}}});
    // B's link at the name a cut-off save is kept at, to a private file of A's: A's start keeps A's own
    // cut-off save aside at the next free name, never through the link.
    add({"ACutOffSaveIsNeverKeptThroughAColleaguesLink",
         0775,
         "GAMEINI.TLX",
         kA,
         0664,
         kOld,
         {{kA,
           [](const Spot& s) {
               // A's write in place was cut off before its first byte; the file was then edited by hand.
               WriteAll(s.copy, CopyOver(s.file, "[DATA01]\r\nName=Held\r\n", 1));
               WriteAll(s.file, kOld + "Edited=1\r\n");
           }},
          {kB,
           [](const Spot& s) { fs::create_symlink(s.outside / ".profile", s.file.string() + ".cut-off"); }}},
         kNone,
         "",
         {"start"},
         {{"start notes", kIs,
           "<file> was changed after a save of it was cut off and was kept as it is: what that save held is "
           "kept "
           "in <file>.cut-off2\n"},
          {"links", kIs, "GAMEINI.TLX.cut-off"},
          {"aside2", kIs, "[DATA01]\r\nName=Held\r\n"},
          {"file", kIs, kOld + "Edited=1\r\n"}}});

    // -- What B puts at a game file's name, or on the way to it: A's read, save, setting and start
    // neither hang nor follow it, and name what stands there.
    add({"NamedPipeAtTheSettingsFilesName",
         03775,
         "GAMEINI.TLX",
         kNone,
         0,
         "",
         {{kB, [](const Spot& s) { ::mkfifo(s.file.c_str(), 0666); }}},
         kNone,
         "",
         kReadSaveSettingStart,
         {{"read", kBegins, "not read: "}, {"all", kHas, "named pipe"}, {"all", kHas, "rm "}},
         10s,
         true});
    add({"NamedPipeOpenToAllAtADecisionFilesName",
         03775,
         "DECIS01.TLX",
         kNone,
         0,
         "",
         {{kB,
           [](const Spot& s) {
               ::mkfifo(s.file.c_str(), 0666);
               ::chmod(s.file.c_str(), 0666);
           }}},
         kNone,
         "",
         kReadSaveSettingStart,
         {{"read", kBegins, "not read: "}, {"all", kHas, "named pipe"}, {"all", kHas, "rm "}},
         10s,
         true});
    add({"SocketAtADecisionFilesName",
         03775,
         "DECIS01.TLX",
         kNone,
         0,
         "",
         {{kB,
           [](const Spot& s) {
               const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
               sockaddr_un at{};
               at.sun_family = AF_UNIX;
               s.file.string().copy(at.sun_path, sizeof at.sun_path - 1);
               (void)!::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at);
               ::chmod(s.file.c_str(), 0666);
           }}},
         kNone,
         "",
         kReadSaveSettingStart,
         {{"read", kBegins, "not read: "}, {"all", kHas, "socket"}, {"all", kHas, "rm "}},
         10s,
         true});
    add({"FolderAtADecisionFilesName",
         02775,
         "DECIS01.TLX",
         kNone,
         0,
         "",
         {{kB, [](const Spot& s) { fs::create_directory(s.file); }}},
         kNone,
         "",
         kReadSaveSettingStart,
         {{"read", kBegins, "not read: "},
          {"all", kHas, "a folder of that name stands where the file should be"}},
         10s,
         true});
    add({"HugeSparseSettingsFile",
         02775,
         "GAMEINI.TLX",
         kNone,
         0,
         "",
         {{kB,
           [](const Spot& s) {
               const int fd = ::open(s.file.c_str(), O_WRONLY | O_CREAT, 0664);
               (void)!::ftruncate(fd, off_t{1} << 40);
               ::close(fd);
           }}},
         kNone,
         "",
         kReadSaveSettingStart,
         {{"read", kBegins, "not read: "}},
         10s,
         true});
    // Every look-up of a setting reads the file whole: one that takes no disk but a minute of every
    // Run to read is no settings file.
    add({"SparseSettingsFileOf60MiB",
         02775,
         "GAMEINI.TLX",
         kNone,
         0,
         "",
         {{kB,
           [](const Spot& s) {
               const int fd = ::open(s.file.c_str(), O_WRONLY | O_CREAT, 0664);
               (void)!::ftruncate(fd, off_t{60} << 20);
               ::close(fd);
           }}},
         kNone,
         "",
         kReadSaveSettingStart,
         {{"read", kBegins, "not read: "},
          {"all", kHas,
           "cannot be read (the file is too large, 62914560 bytes where a game file holds at most 4194304: "
           "restore it from a backup"}},
         10s,
         true});
    // A's own link to a game file in a folder of the class's, which B then makes a link to A's
    // program folder.
    add({"TeachersOwnLinkThroughAColleaguesFolderLink",
         02775,
         "DECIS03.TLX",
         kNone,
         0,
         "",
         {{kRoot,
           [](const Spot& s) {
               fs::create_directory(s.dir / "share");
               s.Give(s.dir / "share", kB, 02775);
               WriteAll(s.dir / "share" / "GAMEINI.TLX", "[DATA01]\r\nName=Shared\r\n");
               s.Give(s.dir / "share" / "GAMEINI.TLX", kA);
           }},
          {kA, [](const Spot& s) { fs::create_symlink("share/GAMEINI.TLX", s.file); }},
          {kB,
           [](const Spot& s) {
               fs::rename(s.dir / "share", s.dir / "share.old");
               fs::create_directory_symlink(s.home, s.dir / "share");
           }}},
         kNone,
         "",
         kReadSaveSettingStart,
         {{"read", kBegins, "not read: "}, {"all", kHas, " is a link that <b> made"}, {"all", kHas, "rm "}},
         10s,
         true});
    // B's link in place of a game file, to a private file of A's outside the class folder or inside
    // A's program folder, or in place of the game's data folder.
    const auto linkAt = [](const char* link, const char* target) {
        return Plant{kB, [=](const Spot& s) {
                         fs::create_symlink(test::FillIn(target, {{"<home>", s.home.string()},
                                                                  {"<outside>", s.outside.string()}}),
                                            s.dir / link);
                     }};
    };
    add({"SettingsFileLinkToAPrivateFileOutside",
         02775,
         "GAMEINI.TLX",
         kNone,
         0,
         "",
         {linkAt("GAMEINI.TLX", "<outside>/GAMEINI.TLX")},
         kNone,
         "",
         kReadSaveSettingName,
         LinkNamed("<file>", "<outside>/GAMEINI.TLX", "<file:sh>") +
             std::vector<Check>{{"links", kIs, "GAMEINI.TLX"}},
         10s,
         true});
    add({"DecisionFileLinkToAPrivateFileOutside",
         02775,
         "DECIS01.TLX",
         kNone,
         0,
         "",
         {linkAt("DECIS01.TLX", "<outside>/DECIS01.TLX")},
         kNone,
         "",
         kReadSaveSettingName,
         LinkNamed("<file>", "<outside>/DECIS01.TLX", "<file:sh>") +
             std::vector<Check>{{"links", kIs, "DECIS01.TLX"}},
         10s,
         true});
    add({"SettingsFileLinkIntoTheProgramFolder",
         02775,
         "GAMEINI.TLX",
         kNone,
         0,
         "",
         {linkAt("GAMEINI.TLX", "<home>/GAMEINI.TLX")},
         kNone,
         "",
         kReadSaveSettingName,
         LinkNamed("<file>", "<home>/GAMEINI.TLX", "<file:sh>") +
             std::vector<Check>{{"links", kIs, "GAMEINI.TLX"}},
         10s,
         true});
    add({"DecisionFileLinkIntoTheProgramFolder",
         02775,
         "DECIS02.TLX",
         kNone,
         0,
         "",
         {linkAt("DECIS02.TLX", "<home>/DECIS01.TLX")},
         kNone,
         "",
         kReadSaveSettingName,
         LinkNamed("<file>", "<home>/DECIS01.TLX", "<file:sh>") +
             std::vector<Check>{{"links", kIs, "DECIS02.TLX"}},
         10s,
         true});
    add({"DataFolderLinkToTheProgramFolder",
         02775,
         "data/DECIS01.TLX",
         kNone,
         0,
         "",
         {linkAt("data", "<home>")},
         kNone,
         "",
         kReadSaveSettingName,
         LinkNamed("<dir>/data, on the way to <file>,", "<home>", "<dir>/data") +
             std::vector<Check>{{"links", kIs, "data"}},
         10s,
         true});
    add({"DataFolderLinkToAPrivateFolderOutside",
         02775,
         "data/GAMEINI.TLX",
         kNone,
         0,
         "",
         {linkAt("data", "<outside>")},
         kNone,
         "",
         kReadSaveSettingName,
         LinkNamed("<dir>/data, on the way to <file>,", "<outside>", "<dir>/data") +
             std::vector<Check>{{"links", kIs, "data"}},
         10s,
         true});

    // -- Lock files: one an outsider made in a folder every account may write is neither used nor
    // locked, held or not; one someone holds is told with its holder and the way out once the lock's
    // limit has passed.
    for (const char* file : {"GAMEINI.TLX", "DECIS01.TLX"}) {
        for (const bool held : {false, true}) {
            const std::string name = std::string("ALockFileAnOutsiderMadeIsNotUsed_") +
                                     (file[0] == 'G' ? "Settings" : "Decisions") +
                                     (held ? "Held" : "NotHeld");
            add({name,
                 03733,
                 file,
                 kA,
                 0664,
                 kOld,
                 {{kOut,
                   [](const Spot& s) {
                       const int fd = ::open(s.lock.c_str(), O_RDWR | O_CREAT | O_EXCL, 0644);
                       if (fd >= 0) ::fchmod(fd, 0644);
                   }}},
                 held ? kOut : kNone,
                 "sleep",
                 {"setting", "start"},
                 OutsidersLockTold(),
                 kFileLockWait,
                 false});
        }
    }
    add({"WhoeverHoldsALockIsToldWithTheWayOut_OutsiderHoldsALockFileAColleagueOpenedToAll",
         02775,
         "GAMEINI.TLX",
         kA,
         0664,
         kOld,
         {{kB,
           [](const Spot& s) {
               const int fd = ::open(s.lock.c_str(), O_RDWR | O_CREAT | O_EXCL, 0666);
               if (fd >= 0) ::fchmod(fd, 0666);
           }}},
         kOut,
         "sleep",
         {"setting"},
         HolderTold("nobody"),
         kFileLockWait + 3s});
    add({"WhoeverHoldsALockIsToldWithTheWayOut_ColleagueHoldsItUnderANameThatReadsAsTheProgramsWords",
         02775,
         "GAMEINI.TLX",
         kA,
         0664,
         kOld,
         {{kA, [](const Spot& s) { (void)FileLock(PlaceGameFile(s.file.string())).Error(); }}},
         kB,
         "x\nFinished",
         {"setting"},
         HolderTold("<b>"),
         kFileLockWait + 3s});

    // -- In a folder the class may write but not list, what lies beside a game file is found by the
    // names it can have: a colleague's cut-off save is finished, a colleague's note for A told as
    // their word, a copy at A's name told with its maker; the folder is opened once.
    const auto givenToB = [](const Spot& s) {
        for (const auto& e : fs::directory_iterator(s.dir)) s.Give(e.path(), kB);
    };
    add({"UnlistedFolder_ColleaguesCutOffSaveIsFinished",
         03733,
         "DECIS02.TLX",
         kB,
         0664,
         "old decisions",
         {{kRoot,
           [=](const Spot& s) {
               WriteAll(s.copy, CopyOver(s.file, "new decisions", 1));
               givenToB(s);
           }}},
         kNone,
         "",
         {"start"},
         {{"opened", kIs, "0 places, 1 folders"}, {"start", kIs, ""}, {"file", kIs, "new decisions"}}});
    add({"UnlistedFolder_ColleaguesNoteIsToldAsTheirWord",
         03733,
         "DECIS02.TLX",
         kB,
         0664,
         "old decisions",
         {{kRoot,
           [=](const Spot& s) {
               WriteAll(s.file.string() + ".cut-off", "what A's save held");
               WriteAll(s.dir / (".DECIS02.TLX.cut-off." + std::to_string(Teachers().a.uid)),
                        "DECIS02.TLX.cut-off\n");
               givenToB(s);
           }}},
         kNone,
         "",
         {"start"},
         {{"opened", kIs, "0 places, 1 folders"},
          {"start", kHas, "<b> left word beside "},
          {"file", kIs, "old decisions"}}});
    add({"UnlistedFolder_CopyAtAsNameIsToldWithItsMaker",
         03733,
         "DECIS02.TLX",
         kB,
         0664,
         "old decisions",
         {{kRoot,
           [=](const Spot& s) {
               WriteAll(s.copy.string() + "." + std::to_string(Teachers().a.uid),
                        CopyOver(s.file, "new decisions", 1));
               givenToB(s);
           }}},
         kNone,
         "",
         {"start"},
         {{"opened", kIs, "0 places, 1 folders"},
          {"start", kHas, "(owner <b>) stands where a save in place keeps its copy"},
          {"file", kIs, "old decisions"}}});
    // A's read and save find the copies of cut-off writes there by their names: read as what they
    // held, finished and retired. (B's copy stays after A's save: the sticky bit keeps it from A.)
    const auto cutOffBy = [](Who cut) {
        return Plant{kRoot, [=](const Spot& s) {
                         struct stat st {};
                         ::stat(s.file.c_str(), &st);
                         const std::string at =
                             User(cut).uid == st.st_uid ? "" : "." + std::to_string(User(cut).uid);
                         WriteAll(s.copy.string() + at, CopyOver(s.file, "new decisions", 1));
                         s.Give(s.copy.string() + at, cut);
                     }};
    };
    add({"UnlistedFolder_ASaveOfBsFileLeavesNoCopy",
         03733,
         "DECIS02.TLX",
         kB,
         0664,
         "old decisions",
         {},
         kNone,
         "",
         {"save"},
         {{"save", kIs, "saved"}, {"file", kIs, "A's save"}, {"entries", kIs, "DECIS02.TLX"}}});
    const std::vector<Check> readAsHeld = {{"read", kIs, "new decisions"}, {"file", kIs, "old decisions"}};
    add({"UnlistedFolder_AsOwnCutOffWriteOfBsFileReadsAsWhatItHeld",
         03733,
         "DECIS02.TLX",
         kB,
         0664,
         "old decisions",
         {cutOffBy(kA)},
         kNone,
         "",
         {"read"},
         readAsHeld});
    add({"UnlistedFolder_BsCutOffWriteOfBsFileReadsAsWhatItHeld",
         03733,
         "DECIS02.TLX",
         kB,
         0664,
         "old decisions",
         {cutOffBy(kB)},
         kNone,
         "",
         {"read"},
         readAsHeld});
    add({"UnlistedFolder_AsCutOffWriteOfAsFileReadsAsWhatItHeld",
         03733,
         "DECIS02.TLX",
         kA,
         0664,
         "old decisions",
         {cutOffBy(kA)},
         kNone,
         "",
         {"read"},
         readAsHeld});
    add({"UnlistedFolder_BsCutOffWriteOfAsFileReadsAsWhatItHeld",
         03733,
         "DECIS02.TLX",
         kA,
         0664,
         "old decisions",
         {cutOffBy(kB)},
         kNone,
         "",
         {"read"},
         readAsHeld});
    add({"UnlistedFolder_AsSaveFinishesBsCutOffWriteFirst",
         03733,
         "DECIS02.TLX",
         kB,
         0664,
         "old decisions",
         {cutOffBy(kB)},
         kNone,
         "",
         {"save"},
         {{"save", kIs, "saved"},
          {"file", kIs, "A's save"},
          {"entries", kIs, ".DECIS02.TLX.redo .DECIS02.TLX.redo.<a-uid> DECIS02.TLX"}}});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Planted, PlantedTest, ::testing::ValuesIn(Rows()), RowName);

// A process that is planted, not a file: a save B is making now.
// A temporary of a save B is making now, in a process A's start may not signal (kill gives EPERM),
// is no temporary whose writer is gone: A's start leaves it. Once B's process is gone, it goes.
TEST(PlantedFilesTest, AColleaguesLiveSavesTemporaryIsNotStale) {
    ASSERT_TRUE(Teachers().made) << "the test accounts could not be made";
    const fs::path dir = test::ScratchDir("colleagues_live_temporary");
    test::Share(dir, 0, Teachers().classGroup, 0775);
    WriteAll(dir / "GAMEINI.TLX", kOld);
    test::Share(dir / "GAMEINI.TLX", Teachers().a.uid, Teachers().classGroup, 0664);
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
        for (const std::string& name : RemoveStaleTemporaryFiles(dir.string(), GameFileName))
            removed += name + "\n";
        return removed;
    };
    EXPECT_EQ(As(kA, dir, removedAtStart), "");
    EXPECT_EQ(ReadAll(temporary), "B's save under way") << "a live save's temporary was taken for stale";
    test::KillChild(saver);
    EXPECT_EQ(As(kA, dir, removedAtStart), temporary.filename().string() + "\n");
}

}  // namespace
}  // namespace tlx

// The kill loop: two copies of the program's core on one folder run quarters, save decisions and
// settings, print (through the program's report writer, into one report both share) and make new
// games while one or the other is killed with SIGKILL at random moments; at every check both are
// killed, the program starts once more, and every file must be whole, every save either copy was
// told had succeeded must be there, and no temporary file may be left. Run as root, the two copies are two
// teachers with accounts of their own who share the folder through the class's group: every file must stay
// the group's, at mode 664, whoever saved it last; with "sticky", in a class folder the administrator made
// with the sticky bit (3775, root's), where neither may replace or remove the other's files, and each start
// runs as each teacher in turn. Run by hand (it takes minutes): tlx_kill_loop [kills] [seed] [sticky]
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "commands/game_state.h"
#include "commands/main_commands.h"
#include "commands/options_logic.h"
#include "filesafety/file_lock.h"
#include "filesafety/file_replace.h"
#include "filesafety/in_place_copy.h"
#include "filesafety/in_place_finish.h"
#include "filesafety/in_place_trust.h"
#include "filesafety/write_failure.h"
#include "gamefiles/decision_file.h"
#include "gamefiles/game_catalogue.h"
#include "gamefiles/game_settings.h"
#include "gamefiles/settings_text.h"
#include "platform/profile_file.h"
#include "platform/program_info.h"
#include "printing/csv_export.h"
#include "printing/pdf_naming.h"
#include "support/quiet_window.h"
#include "support/run_checks.h"

namespace tlx {
namespace {

namespace fs = std::filesystem;

constexpr int kCopies = 2;
constexpr int kSettingsKeys = 40;     // keys per copy, rewritten with rising values
constexpr int kPdfBytes = 70 * 1024;  // a report file as large as a real one
constexpr int kCsvLines = 120;
constexpr int kMaxGames = 70;

// The window around the commands: nothing to show, no dialog to wait for.
using NoWindow = test::QuietWindow;

// One line to the loop: an operation begun ("B run"), or a save the copy was told succeeded.
void Say(int fd, const std::string& line) {
    const std::string l = line + "\n";
    (void)!::write(fd, l.data(), l.size());
}

std::string PdfBytes(int stamp) {
    std::string pdf = "%PDF-1.4\n% copy stamp " + std::to_string(stamp) + "\n";
    pdf.resize(kPdfBytes - 6, 'x');
    return pdf + "%%EOF\n";
}

// A PDF report printed as the program prints one: the document made whole in memory, then saved
// over the report by the program's own writer (ReplaceFileContents), which writes a colleague's
// report in place in a sticky class folder, as it writes the game files.
bool PrintPdf(const std::string& pdf, int stamp) {
    return ReplaceFileContents(PlaceGameFile(pdf), PdfBytes(stamp));
}

// A decision save as the decision form makes it: the file read when the form opens, one value
// typed, and the changed block saved onto a fresh read of the file.
bool SaveDecision(GameState& gs, int game, int index, float value) {
    ReadDecisionFile(gs.settings, gs.decisions, gs.decisionStatus, game);
    if (!gs.decisionStatus.gdecstatus.empty()) return false;
    DecisionImage base = CopyDecisionImage(gs.decisions);
    gs.decisions.gdecbuf(index) = value;
    std::vector<DecisionBlock> conflicts;
    return SaveChangedDecisionBlocks(gs.settings, gs.decisions, gs.decisionStatus, game, base, &conflicts) &&
           conflicts.empty();
}

// One copy of the program: starts as the program does, then works on its own game until killed.
[[noreturn]] void Copy(int c, int out, unsigned seed, int life) {
    std::mt19937 rng(seed);
    auto gsp = MakeGameState();
    GameState& gs = *gsp;
    NoWindow window;
    MainCommands commands(gs, window);
    Say(out, "B start");
    commands.Startup();
    const std::string folder = ProgramFolder();
    const std::string ini = folder + "/GAMEINI.TLX";
    const std::string own = "DATA0" + std::to_string(c + 1);
    // Saved values rise through a copy's life and on into the next, so an older value in a file is
    // a lost save. Single values hold whole numbers exactly up to 2^24.
    int counter = life * 20000;
    for (;;) {
        commands.ChooseGame(c);
        const int op = static_cast<int>(rng() % 100);
        ++counter;
        if (op < 30) {
            Say(out, "B run");
            if (gs.model.gcurrentcycle > 16) {
                Say(out, "R0 " + own);
                if (WritePrivateProfileString(own, "CurrentCycle", "6", ini)) Say(out, "R " + own + " 6");
                continue;
            }
            commands.RunButton();
            if (commands.PrintEnabled()) {
                Say(out, "R " + own + " " + std::to_string(gs.model.gcurrentcycle));
                Say(out, "B print");
                const auto grids = std::make_unique<ExportGrids>();
                const ReportFileNaming naming = ReportFileNamingOf(gs.run);
                for (int b = 1; b <= gs.model.gnumberofbanks; ++b) {
                    for (int l = 1; l <= kCsvLines; ++l) {
                        grids->gexporthead(1, l) = "Item " + std::to_string(l);
                        grids->gexportcell(1, l, b) = std::to_string(counter);
                    }
                    WriteBankExportFile(*grids, naming, b);
                    PrintPdf(BankPdfFileName(naming, b), counter);
                }
            }
        } else if (op < 55) {
            Say(out, "B decision");
            // Banks 5..8 are not in play: each copy saves its own bank into both games' files.
            const int game = 1 + static_cast<int>(rng() % 2);
            const int index =
                (static_cast<int>(rng() % 11) + 9) * 960 + (4 + c) * 120 + static_cast<int>(rng() % 120);
            if (SaveDecision(gs, game, index, static_cast<float>(counter)))
                Say(out, "D " + std::to_string(game) + " " + std::to_string(index) + " " +
                             std::to_string(counter));
        } else if (op < 70) {
            Say(out, "B options");
            // The options dialog of either game, open for a moment while the other copy may save
            // the same game's: each copy's own bank name, rising, and now and then the assistant,
            // which both copies change (a clash, which is told and not acknowledged).
            const int g = static_cast<int>(rng() % 2);
            commands.ChooseGame(g);
            OptionsSession session = LoadOptionsForm(gs.settings, nullptr);
            OptionsForm form = session.shown;
            const int bank = 7 + c;
            const std::string stamp = "C" + std::to_string(c) + " " + std::to_string(counter);
            form.Banks[bank] = stamp;
            if (rng() % 2) form.asst = stamp;
            std::this_thread::sleep_for(std::chrono::milliseconds(rng() % 20));
            std::string message;
            if (SaveOptions(gs.settings, gs.model, gs.print, gs.printer, gs.catalogue, session, form,
                            &message))
                Say(out, "O " + gs.settings.gsection + " Bank" + std::to_string(bank) + " " +
                             std::to_string(counter));
        } else if (op < 85) {
            Say(out, "B settings");
            const std::string key = "Save" + std::to_string(c) + "_" + std::to_string(rng() % kSettingsKeys);
            // Into the other copy's game as often as into its own: the sections are shared.
            const std::string section = (rng() % 2) ? "DATA01" : "DATA02";
            if (WritePrivateProfileString(section, key, std::to_string(counter), ini))
                Say(out, "S " + section + " " + key + " " + std::to_string(counter));
        } else if (op < 90) {
            Say(out, "B print");
            // One report both copies print: each replaces the other's, in place where the folder's
            // sticky bit forbids a rename over it.
            PrintPdf(folder + "/Class Instructor.pdf", counter);
        } else {
            if (gs.catalogue.ggamecount >= kMaxGames) continue;
            Say(out, "B newgame");
            gs.fileNotes.gsettingsnote.clear();
            commands.NewGame();
            if (gs.fileNotes.gsettingsnote.empty() && gs.catalogue.ggameindex == gs.catalogue.ggamecount)
                Say(out, "G " + std::to_string(gs.catalogue.ggamenumber));
        }
    }
}

// The two teachers when the loop runs as root: accounts the system knows, both in the class's group
// (made as the permission tests make them). A copy of a save written in place counts only where the
// system's accounts tell that its maker may write the file, so teachers the system does not know
// could not finish each other's cut-off saves.
const test::TestUser& Teacher(int c) {
    return c == 0 ? test::SystemTeachers().a : test::SystemTeachers().b;
}
gid_t ClassGroup() {
    return test::SystemTeachers().classGroup;
}
bool SharedByTwoTeachers() {
    return ::geteuid() == 0 && test::SystemTeachers().made;
}
bool sticky = false;  // the class folder is root's, 3775

// Becomes teacher c in a child process, as a teacher's desktop session runs the program.
bool BecomeTeacher(int c) {
    return test::BecomeUser(Teacher(c)) && (::umask(002), true);
}

// Makes the folder the class's: the first teacher's, of the class's group, with the set-group-ID
// bit, its files at 664, and the folders above it passable.
void ShareWithTheClass(const std::string& folder) {
    for (const auto& e : fs::directory_iterator(folder)) {
        if (::lchown(e.path().c_str(), Teacher(0).uid, ClassGroup()) != 0 ||
            ::chmod(e.path().c_str(), 0664) != 0)
            std::abort();
    }
    if (::chown(folder.c_str(), sticky ? 0 : Teacher(0).uid, ClassGroup()) != 0 ||
        ::chmod(folder.c_str(), sticky ? 03775 : 02775) != 0)
        std::abort();
    std::error_code ec;
    const fs::path tmp = fs::temp_directory_path(ec);
    for (fs::path up = fs::path(folder).parent_path(); up.has_relative_path(); up = up.parent_path()) {
        fs::permissions(up, fs::perms::others_exec, fs::perm_options::add, ec);
        if (up == tmp) break;
    }
}

struct Running {
    pid_t pid = -1;
    int fd = -1;
    std::string pending;  // a line not yet ended
    std::string doing = "start";
};

struct Acks {
    std::map<std::string, long> settings;    // "section key" -> last acknowledged value
    std::map<std::string, float> decisions;  // "game index" -> last acknowledged value
    std::map<std::string, long> options;     // "section key" -> last acknowledged stamp
    std::map<std::string, long> high;        // section -> highest quarter a finished run reached
    std::set<int> games;
    long runCycle[kCopies] = {0, 0};
    bool resetPending[kCopies] = {false, false};
    std::vector<std::string> movedBack;
    int runs = 0, gamesMade = 0;
};

void Take(Running& r, int c, Acks& acks, const std::string& line) {
    std::istringstream s(line);
    std::string kind;
    s >> kind;
    if (kind == "B") {
        s >> r.doing;
    } else if (kind == "S") {
        std::string section, key;
        long v;
        s >> section >> key >> v;
        acks.settings[section + " " + key] = v;
    } else if (kind == "O") {
        std::string section, key;
        long v;
        s >> section >> key >> v;
        acks.options[section + " " + key] = v;
    } else if (kind == "D") {
        std::string game, index;
        float v;
        s >> game >> index >> v;
        acks.decisions[game + " " + index] = v;
    } else if (kind == "G") {
        int n;
        s >> n;
        acks.games.insert(n);
        ++acks.gamesMade;
    } else if (kind == "R0") {
        acks.resetPending[c] = true;
    } else if (kind == "R") {
        std::string section;
        long cycle;
        s >> section >> cycle;
        // A later run that ends before the quarter an earlier run reached: the game was reopened
        // at an earlier quarter than the last run had saved.
        if (!acks.resetPending[c] && cycle < acks.runCycle[c])
            acks.movedBack.push_back(section + " " + std::to_string(acks.runCycle[c]) + " -> " +
                                     std::to_string(cycle));
        acks.runCycle[c] = cycle;
        acks.high[section] = std::max(acks.high[section], cycle - 1);
        acks.resetPending[c] = false;
        ++acks.runs;
    }
}

void Drain(Running& r, int c, Acks& acks, bool untilEnd) {
    char buf[4096];
    for (;;) {
        pollfd p{r.fd, POLLIN, 0};
        if (::poll(&p, 1, untilEnd ? 1000 : 0) <= 0) return;
        const ssize_t n = ::read(r.fd, buf, sizeof buf);
        if (n <= 0) return;
        r.pending.append(buf, static_cast<size_t>(n));
        size_t nl;
        while ((nl = r.pending.find('\n')) != std::string::npos) {
            Take(r, c, acks, r.pending.substr(0, nl));
            r.pending.erase(0, nl + 1);
        }
    }
}

Running Start(int c, unsigned seed) {
    static int lives = 0;
    const int life = ++lives;
    int p[2];
    if (::pipe(p) != 0) std::abort();
    Running r;
    r.pid = ::fork();
    if (r.pid == 0) {
        ::close(p[0]);
        if (SharedByTwoTeachers() && !BecomeTeacher(c)) ::_exit(99);
        Copy(c, p[1], seed, life);
    }
    ::close(p[1]);
    r.fd = p[0];
    return r;
}

// Reports whose write in place a kill cut off: a copy beside a report just after a kill.
int cutOffReports = 0;

// Kills the copy, waits for it and takes the last of what it said.
void Kill(Running& r, int c, Acks& acks, std::map<std::string, int>& killsDuring) {
    ::kill(r.pid, SIGKILL);
    ::waitpid(r.pid, nullptr, 0);
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(ProgramFolder(), ec)) {
        const std::string written = InPlaceCopyOf(e.path().filename().string());
        cutOffReports += written.size() > 4 && written.compare(written.size() - 4, 4, ".pdf") == 0;
    }
    Drain(r, c, acks, true);
    ++killsDuring[r.doing];
    ::close(r.fd);
    r = Running{};
}

struct Faults {
    std::map<std::string, int> count;
    std::vector<std::string> examples;
    void Add(const std::string& kind, const std::string& what) {
        if (++count[kind] <= 3) examples.push_back(kind + ": " + what);
    }
};

// The next start of the program, then every file as the copies' acknowledgements demand.
void Check(const std::string& folder, const Acks& acks, Faults& faults, int& checks) {
    ++checks;
    auto start = [] {
        auto gsp = MakeGameState();
        NoWindow window;
        MainCommands commands(*gsp, window);
        commands.Startup();
    };
    if (!sticky) {
        start();
    } else {
        // In a sticky folder each teacher may remove only their own left-overs: each starts the
        // program in turn, the first once more after the second.
        for (const int c : {0, 1, 0}) {
            const pid_t child = ::fork();
            if (child == 0) {
                if (!BecomeTeacher(c)) ::_exit(99);
                start();
                ::_exit(0);
            }
            int status = 0;
            if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
                faults.Add("a start as a teacher failed", std::to_string(c));
        }
        for (const auto& e : fs::directory_iterator(folder)) {
            const std::string name = e.path().filename().string();
            if (name[0] == '.' &&
                (name.find(".tmp") != std::string::npos || name.find(".redo") != std::string::npos))
                faults.Add("temporary file left after both teachers' starts", name);
        }
        // A part file of a print is removed only once no copy of the program may be writing it;
        // the teachers' starts cannot see into this loop's own process, which runs as root under
        // the program's name, so they leave it for the quiet time: a start as root sees all.
        start();
    }
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name[0] == '.' && (name.find(".tmp") != std::string::npos ||
                               (name.size() > 5 && name.compare(name.size() - 5, 5, ".part") == 0) ||
                               (name.size() > 5 && name.compare(name.size() - 5, 5, ".redo") == 0)))
            faults.Add("temporary file left after the start", name);
        // No one edits a file by hand here: every copy of a cut-off save is finished, none kept aside.
        if (name.find(kCutOffSuffix) != std::string::npos) faults.Add("a save kept aside as cut off", name);
        struct stat st {};
        if (SharedByTwoTeachers() && IsGameFileName(name) && ::stat(e.path().c_str(), &st) == 0 &&
            (st.st_gid != ClassGroup() || (st.st_mode & 07777) != 0664))
            faults.Add("game file taken from the class's group", name);
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".pdf") == 0) {
            std::string bytes;
            ReadFileContents(PlaceGameFile(e.path().string()), &bytes);
            if (bytes.size() != static_cast<size_t>(kPdfBytes) ||
                bytes.compare(bytes.size() - 6, 6, "%%EOF\n") != 0)
                faults.Add("torn PDF file", name + " (" + std::to_string(bytes.size()) + " bytes)");
        }
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".csv") == 0) {
            std::string bytes;
            ReadFileContents(PlaceGameFile(e.path().string()), &bytes);
            int lines = 0;
            for (size_t i = 0; i + 1 < bytes.size(); ++i) lines += bytes[i] == '\r' && bytes[i + 1] == '\n';
            if (lines != kCsvLines || bytes.size() < 2 || bytes.compare(bytes.size() - 2, 2, "\r\n") != 0)
                faults.Add("torn CSV file", name);
        }
        if (IsGameFileName(name) && name != kSettingsFileName &&
            fs::file_size(e.path()) != kDecisionFileBytes)
            faults.Add("torn decision file",
                       name + " (" + std::to_string(fs::file_size(e.path())) + " bytes)");
    }
    const std::string ini = folder + "/GAMEINI.TLX";
    const ProfileSnapshot settings(ini);
    for (int n : {1, 2})
        if (settings.GetString("DATA0" + std::to_string(n), "Name", "").empty())
            faults.Add("game lost from the settings file", "DATA0" + std::to_string(n));
    for (const auto& [k, v] : acks.settings) {
        const std::string section = k.substr(0, k.find(' ')), key = k.substr(k.find(' ') + 1);
        const std::string got = settings.GetString(section, key, "");
        if (got.empty() || std::stol(got) < v)
            faults.Add("saved setting lost", k + " = " + std::to_string(v) + ", file holds '" + got + "'");
    }
    for (const auto& [k, v] : acks.options) {
        const std::string section = k.substr(0, k.find(' ')), key = k.substr(k.find(' ') + 1);
        const std::string got = settings.GetString(section, key, "");
        const size_t space = got.find(' ');
        if (space == std::string::npos || std::stol(got.substr(space + 1)) < v)
            faults.Add("saved option lost", k + " = " + std::to_string(v) + ", file holds '" + got + "'");
    }
    for (const auto& [section, cycle] : acks.high) {
        const int got = settings.GetInt(section, "HighCycle", -99);
        if (got < cycle)
            faults.Add("highest quarter went down", section + " HighCycle " + std::to_string(got) +
                                                        " after a run that reached " + std::to_string(cycle));
    }
    for (int n : acks.games) {
        const std::string nn = TwoDigits(n);
        if (settings.GetString("DATA" + nn, "Name", "") != "New Game " + nn)
            faults.Add("new game lost from the settings file", "DATA" + nn);
        std::error_code ec;
        if (fs::file_size(folder + "/" + DecisionFileName(n), ec) != kDecisionFileBytes)
            faults.Add("new game without its decision file", DecisionFileName(n));
    }
    for (int c = 0; c < kCopies; ++c) {
        const std::string section = "DATA0" + std::to_string(c + 1);
        const int cycle = settings.GetInt(section, "CurrentCycle", -99);
        if (acks.runCycle[c] > 0 && cycle < acks.runCycle[c] && !(acks.resetPending[c] && cycle >= 6))
            faults.Add("run's quarter moved back", section + " CurrentCycle " + std::to_string(cycle) +
                                                       " after a run that ended at " +
                                                       std::to_string(acks.runCycle[c]));
    }
    std::map<std::string, std::string> files;
    for (const auto& [k, v] : acks.decisions) {
        const std::string game = k.substr(0, k.find(' '));
        const int index = std::stoi(k.substr(k.find(' ') + 1));
        const std::string file = folder + "/" + DecisionFileName(std::stoi(game));
        if (!files.count(file)) ReadFileContents(PlaceGameFile(file), &files[file]);
        float got = 0;
        if (files[file].size() == static_cast<size_t>(kDecisionFileBytes))
            std::memcpy(&got, &files[file][4 * index], 4);
        if (got < v)
            faults.Add("saved decision lost",
                       k + " = " + std::to_string(v) + ", file holds " + std::to_string(got));
    }
}

// Between checks, while no copy runs: the games made so far are taken out of the folder (their
// sections and decision files), so that new games go on being made through a long loop.
void ArchiveNewGames(const std::string& folder, Acks& acks) {
    const std::string ini = folder + "/GAMEINI.TLX";
    std::string bytes;
    ReadFileContents(PlaceGameFile(ini), &bytes);
    std::string kept;
    bool keep = true;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        end = end == std::string::npos ? bytes.size() : end + 1;
        const std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line[0] == '[')
            keep = line.rfind("[DATA]", 0) == 0 || line.rfind("[DATA01]", 0) == 0 ||
                   line.rfind("[DATA02]", 0) == 0;
        if (keep) kept += line;
        start = end;
    }
    ReplaceFileContents(PlaceGameFile(ini), kept);
    for (int n : acks.games) fs::remove(folder + "/" + DecisionFileName(n));
    for (int n = 3; n <= 99; ++n) fs::remove(folder + "/" + DecisionFileName(n));
    acks.games.clear();
}

int Main(int argc, char** argv) {
    const int kills = argc > 1 ? std::atoi(argv[1]) : 200;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 12345;
    sticky = argc > 3 && std::string(argv[3]) == "sticky" && SharedByTwoTeachers();
    std::mt19937 rng(seed);

    // Two games of four banks at 2.2, each with a full decision file.
    test::FixtureGame game(
        "kill_loop",
        {.banks = 4, .currentCycle = 6, .decidedThrough = 16, .gameNumber = 1, .sharedFolder = true});
    const std::string folder = game.Folder().string();
    SetProgramFolder(folder);
    const std::string ini = folder + "/GAMEINI.TLX";
    fs::copy_file(folder + "/DECIS01.TLX", folder + "/DECIS02.TLX");
    {
        const ProfileSnapshot s(ini);
        std::vector<std::pair<std::string, std::string>> keys;
        std::string bytes;
        ReadFileContents(PlaceGameFile(ini), &bytes);
        for (const std::string& k : ProfileText(bytes).KeyNames("DATA01"))
            keys.emplace_back(k, k == "Name" ? "Fixture kill_loop 2" : s.GetString("DATA01", k, ""));
        EditPrivateProfile(ini, [&](ProfileText& text) {
            for (const auto& [key, value] : keys)
                if (!text.Set("DATA02", key, value)) return false;
            return true;
        });
        WritePrivateProfileString("DATA", "Pattern", "", ini);
    }
    if (SharedByTwoTeachers()) ShareWithTheClass(folder);
    std::printf("folder %s, %d kills, seed %u%s\n", folder.c_str(), kills, seed,
                !SharedByTwoTeachers() ? ""
                : sticky               ? ", two teachers of one group, sticky class folder 3775"
                                       : ", two teachers of one group");

    Acks acks;
    Faults faults;
    std::map<std::string, int> killsDuring;
    int killed = 0, checks = 0;
    Running copies[kCopies];
    for (int c = 0; c < kCopies; ++c) copies[c] = Start(c, rng());
    const auto began = std::chrono::steady_clock::now();
    while (killed < kills) {
        // A check after every 20 kills: both copies die, the program starts again.
        if (killed > 0 && killed % 20 == 0) {
            for (int c = 0; c < kCopies; ++c) Kill(copies[c], c, acks, killsDuring), ++killed;
            Check(folder, acks, faults, checks);
            if (acks.games.size() > 40) ArchiveNewGames(folder, acks);
            for (int c = 0; c < kCopies; ++c) copies[c] = Start(c, rng());
            continue;
        }
        const auto wait = std::chrono::milliseconds(20 + rng() % 600);
        const auto until = std::chrono::steady_clock::now() + wait;
        while (std::chrono::steady_clock::now() < until) {
            for (int c = 0; c < kCopies; ++c) Drain(copies[c], c, acks, false);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        const int c = static_cast<int>(rng() % kCopies);
        Kill(copies[c], c, acks, killsDuring);
        ++killed;
        copies[c] = Start(c, rng());
    }
    for (int c = 0; c < kCopies; ++c) Kill(copies[c], c, acks, killsDuring), ++killed;
    Check(folder, acks, faults, checks);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    std::printf("%d kills in %.0f s, %d checks after a fresh start\n", killed, seconds, checks);
    std::printf("kills during:");
    for (const auto& [what, n] : killsDuring) std::printf(" %s %d,", what.c_str(), n);
    std::printf(
        "\nacknowledged saves checked: %zu settings keys (last values), %zu options (last values), %zu "
        "decision values, %d new games\n",
        acks.settings.size(), acks.options.size(), acks.decisions.size(), acks.gamesMade);
    for (const std::string& m : acks.movedBack) faults.Add("run's quarter moved back", m);
    std::printf("runs finished: %d; report writes in place cut off: %d\n", acks.runs, cutOffReports);
    int total = 0;
    for (const auto& [kind, n] : faults.count) {
        std::printf("FAULT %s: %d\n", kind.c_str(), n);
        total += n;
    }
    for (const auto& e : faults.examples) std::printf("  %s\n", e.c_str());
    std::printf(total == 0 ? "every file whole, every acknowledged save kept, no temporary file left\n"
                           : "%d faults\n",
                total);
    return total == 0 ? 0 : 1;
}

}  // namespace
}  // namespace tlx

int main(int argc, char** argv) {
    return tlx::Main(argc, argv);
}

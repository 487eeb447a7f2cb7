// What a colleague writes into the class's settings file is that colleague's word: a data folder it
// names leads the teacher's start, decision form, saves, Runs and prints only where the colleague
// could go; and what a colleague plants beside a game file is told once per kind, with its count.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands/game_state.h"
#include "commands/main_commands.h"
#include "commands/main_commands_fixture.h"
#include "commands/options_logic.h"
#include "decisions/decision_file_access.h"
#include "filesafety/accounts.h"
#include "filesafety/class_folder.h"
#include "filesafety/file_lock.h"
#include "filesafety/game_file_spot.h"
#include "filesafety/save_steps.h"
#include "filesafety/write_advice.h"
#include "filesafety/write_failure.h"
#include "gamefiles/decision_file.h"
#include "messages/way_out.h"
#include "platform/profile_file.h"
#include "printing/recording_device.h"
#include "printing/report_dialog_logic.h"
#include "support/print_everything.h"
#include "support/run_checks.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

namespace fs = std::filesystem;
using test::Program;
using test::ReadAll;
using test::WriteAll;

// A decision of A's private game that no read of the class's game may show.
constexpr float kPrivateValue = 4321.5f;

// The names in a folder with each file's bytes and time of change: a folder nothing touched.
std::string FolderState(const fs::path& dir) {
    std::string state;
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        struct stat st {};
        ::lstat((dir / name).c_str(), &st);
        state += name + " " + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) +
                 " " + std::to_string(std::hash<std::string>{}(ReadAll(dir / name))) + "\n";
    }
    return state;
}

// Prints every report of the run the report dialog opens on, with the banks' CSV files.
void PrintEverything(GameState& gs) {
    RecordingDevice device;
    test::PrintAsTheDialogOpens(gs, device, ReportPages{});
}

// The command a status line ends with, after "with: ".
std::string CommandOf(const std::string& status) {
    const size_t at = status.rfind("with: ");
    return at == std::string::npos ? "" : status.substr(at + 6);
}

// As the colleague b: a copy of the settings file ini, GAMEINI.B beside it, whose game's data folder
// is what word gives (called as b, so that a link it makes is b's). With a mode given, the copy gets
// it and b moves the copy over the file at once; else the copy waits for the test to move it.
// Returns the data folder written, empty where b could not write the copy.
std::string ColleaguesCopy(const test::TestUser& b, const std::string& ini,
                           const std::function<std::string()>& word, mode_t mode = 0) {
    const fs::path copy = fs::path(ini).parent_path() / "GAMEINI.B";
    std::string said;
    if (!test::AsUser(
            b, copy.parent_path(),
            [&] {
                WriteAll(copy, ReadAll(ini));
                if (mode != 0) ::chmod(copy.c_str(), mode);
                std::string value = word();
                WritePrivateProfileString("DATA01", "DATADIRECTORY", value, copy.string());
                if (mode != 0) fs::rename(copy, ini);
                return value;
            },
            &said))
        return {};
    return said;
}

// The class folder of game, root's and the class's, in which B's folder d holds the class game's
// decision file, and B's word in A's settings file names d as the game's data folder: A's decision
// form opens on d. The decision file's bytes; empty where B could not write its word.
std::string DecisionsInColleaguesFolder(const test::KnownTeachers& t, const test::FixtureGame& game,
                                        const fs::path& d) {
    fs::create_directory(d);
    const std::string classBytes = ReadAll(game.DecisionFile());
    fs::rename(game.DecisionFile(), d / "DECIS01.TLX");
    test::Share(d / "DECIS01.TLX", t.b.uid, t.classGroup, 0660);
    test::Share(d, t.b.uid, t.classGroup, 02770);
    test::Share(game.Folder(), 0, t.classGroup, 02770);
    test::Share(game.Folder() / "GAMEINI.TLX", t.a.uid, t.classGroup, 0664);
    const auto namesD = [&] { return d.string(); };
    return ColleaguesCopy(t.b, game.SettingsFile(), namesD, 0660).empty() ? std::string() : classBytes;
}

// told, a line a step.
std::vector<std::string> LinesOf(const std::string& told) {
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = told.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(told.substr(at, end - at));
    return lines;
}

// What a step of A's tells, as a line "what: text".
using Say = std::function<void(const char* what, const std::string& text)>;

// Starts A's program in classDir, in a child process of A's account, and runs steps on it: what
// they told, a line a step, in *told; false where the child failed.
bool TellAsA(const test::KnownTeachers& t, const fs::path& classDir,
             const std::function<void(Program& p, const Say& say)>& steps, std::string* told) {
    return test::AsUser(
        t.a, classDir,
        [&] {
            std::string out;
            const Say say = [&](const char* what, const std::string& text) {
                out += std::string(what) + ": " + text + "\n";
            };
            Program p(classDir);
            p.commands.Startup();
            steps(p, say);
            return out;
        },
        told);
}

// B, who may write the class's settings file, names A's private games folder as the class game's
// data folder: by its whole path, by "../", and through a link of B's in the class folder (to A's
// folder, or to the class folder itself). B
// writes a copy of the settings file and moves it over the one A's program reads, as a colleague
// would. A's start, Print Reports (of a run made before), the decision form, a save and a Run read
// and write nothing in A's folder, and each says whose word named it, ending with the command that
// takes the line out; that command, run, gives the game its own folder back.
TEST(ColleaguesWordTest, AColleaguesDataFolderLeadsNoReadOrSaveWhereTheColleagueCouldNotGo) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    const struct {
        const char* name;
        // As B in the class folder: what B writes after "DATADIRECTORY=".
        std::function<std::string(const fs::path& classDir, const fs::path& own)> word;
        const char* why;  // what the refusal says of the way there
    } rows[] = {
        {"the whole path", [](const fs::path&, const fs::path& own) { return own.string(); },
         "tlxteachb may not read and write that folder, so"},
        {"a path by ../",
         [](const fs::path&, const fs::path& own) { return "../" + own.filename().string(); },
         "tlxteachb may not read and write that folder, so"},
        {"a link of B's in the class folder",
         [](const fs::path& classDir, const fs::path& own) {
             fs::create_symlink(own, classDir / "games");
             return (classDir / "games").string();
         },
         "it leads through tlxteachb's link "},
        // The class folder itself, where the game's files lie anyway, reached through B's link: the
        // link is B's word all the same, and is told at the start as the Run tells it.
        {"a link of B's to the class folder itself",
         [](const fs::path& classDir, const fs::path&) {
             fs::create_directory_symlink(classDir, classDir / "blink2");
             return (classDir / "blink2").string();
         },
         "it leads through tlxteachb's link "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test::FixtureGame game("colleagues_word", {.banks = 1, .currentCycle = 7});
        const fs::path classDir = game.Folder();
        // A's own games, in a folder no one else may enter, beside the class folder.
        const fs::path own = test::ScratchDir("a_private");
        ASSERT_EQ(classDir.parent_path(), own.parent_path());
        {
            std::string bytes = ReadAll(game.DecisionFile());
            std::memcpy(bytes.data() + 4 * 5000, &kPrivateValue, 4);
            WriteAll(own / "DECIS01.TLX", bytes);
        }
        test::Share(own / "DECIS01.TLX", t.a.uid, t.a.gid, 0600);
        test::Share(own, t.a.uid, t.a.gid, 0700);
        test::Share(classDir, 0, t.classGroup, 02775);
        for (const char* f : {"GAMEINI.TLX", "DECIS01.TLX"})
            test::Share(classDir / f, t.a.uid, t.classGroup, 0664);
        const std::string ini = game.SettingsFile();

        // B's copy, ready beside the file; moved over it at the moment each command needs.
        const std::string said = ColleaguesCopy(t.b, ini, [&] { return row.word(classDir, own); });
        ASSERT_FALSE(said.empty());
        const std::string privateBefore = FolderState(own);
        const std::string line =
            "line 4 of the settings file " + ini + ", 'DATADIRECTORY=" + said +
            "', is the word of whoever may write that file (owner tlxteachb; tlxteachb and "
            "the group tlxclass may write it), and ";
        const std::string lineOut =
            "take the line out with: sed -i '4{/^[[:blank:]]*DATADIRECTORY[[:blank:]]*=/Id}' " +
            ShellQuoted(ini);

        std::string told;
        ASSERT_TRUE(TellAsA(
            t, classDir,
            [&](Program& p, const Say& say) {
                // A run of the class's game before B's word: its reports wait to be printed.
                p.commands.RunButton();
                say("first run", p.commands.View().status);
                fs::rename(classDir / "GAMEINI.B", ini);  // B's move of the copy over the file
                p.host.hasReports = true;
                p.host.onReport = [](GameState& gs) { PrintEverything(gs); };
                p.commands.PrintReports();
                say("print", p.commands.View().status);

                Program q(classDir);
                q.commands.Startup();
                say("start", q.commands.View().status);
                q.host.onDecisions = [&](GameState& gs) {
                    // As the form reads the file and saves a changed value.
                    DecisionFileAccess access = GameDecisionFileAccess(gs.settings, gs.catalogue);
                    auto table = std::make_unique<DecisionTable>();
                    DecisionStatus& status = gs.decisionStatus;
                    access.Read(*table, status);
                    bool shown = false;
                    for (int i = 0; i < kDecisionValues; ++i)
                        shown = shown || table->gdecbuf(i).f() == kPrivateValue;
                    say("form", status.gdecstatus + SaidWayOut(status.gdecwriteadvice) +
                                    (shown ? " [A's private decisions shown]" : ""));
                    table->gdecbuf(4000) = 7.0f;
                    DecisionImage base = CopyDecisionImage(*table);
                    table->gdecbuf(4001) = 8.0f;
                    std::vector<DecisionBlock> conflicts;
                    const bool saved = access.SaveChanged(*table, status, base, &conflicts);
                    say("save",
                        (saved ? "saved " : "") + status.gdecstatus + SaidWayOut(status.gdecwriteadvice));
                };
                q.commands.EnterDecisions();
                say("form closed", q.commands.View().status);
                q.commands.RunButton();
                say("run", q.commands.View().status);
                // The command the line ends with, run as the teacher copies it.
                const std::string command = CommandOf(q.commands.View().status);
                say("command", std::system(command.c_str()) == 0 ? "ran" : "failed: " + command);
                // The teacher comes back to the window: the refusal whose cause is gone leaves.
                q.commands.RefreshGames();
                say("activated", q.commands.View().status);
                Program r(classDir);
                r.commands.Startup();
                r.commands.RunButton();
                say("after", r.commands.View().status);
            },
            &told));
        // What each command told, line by line.
        const std::vector<std::string> lines = LinesOf(told);
        ASSERT_EQ(lines.size(), 10u) << told;
        EXPECT_TRUE(lines[0].starts_with("first run: Finished Running Cycle 2.3")) << lines[0];
        for (size_t i : {1, 2, 3, 4, 5, 6}) {
            SCOPED_TRACE(lines[i]);
            EXPECT_NE(lines[i].find(line + row.why), std::string::npos);
            EXPECT_NE(lines[i].find("nothing of game 01 is read or written there"), std::string::npos);
            EXPECT_TRUE(lines[i].ends_with(lineOut));
        }
        EXPECT_TRUE(lines[1].starts_with("print: Finished Running Reports 2.3")) << lines[1];
        EXPECT_TRUE(lines[3].starts_with("form: DECIS01.TLX was not read: ")) << lines[3];
        EXPECT_TRUE(lines[4].starts_with("save: DECIS01.TLX was not saved: ")) << lines[4];
        EXPECT_TRUE(lines[6].starts_with("run: Run Failed, nothing was run")) << lines[6];
        EXPECT_EQ(lines[7], "command: ran");
        EXPECT_TRUE(lines[8].starts_with("activated: ")) << lines[8];
        EXPECT_EQ(lines[8].find("data folder"), std::string::npos) << lines[8];
        EXPECT_EQ(lines[8].find(" with: "), std::string::npos) << lines[8];
        EXPECT_TRUE(lines[9].starts_with("after: Finished Running Cycle 2.3")) << lines[9];
        EXPECT_EQ(lines[9].find("data folder"), std::string::npos) << lines[9];
        EXPECT_EQ(FolderState(own), privateBefore) << "A's private folder was written";
        EXPECT_EQ(GetPrivateProfileString("DATA01", "DATADIRECTORY", "(none)", ini), "(none)");
    }
}

// The same word in a settings file of A's own, in a folder only A may enter, names A's private
// games folder as today: the start tells nothing of it, and the form and a Run read the game there.
TEST(ColleaguesWordTest, ASettingsFileOfTheTeachersOwnNamesAnyFolderOfTheirs) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    test::FixtureGame game("own_word", {.banks = 1, .currentCycle = 7});
    const fs::path home = game.Folder();
    const fs::path own = test::ScratchDir("a_games");
    fs::rename(game.DecisionFile(), own / "DECIS01.TLX");
    WritePrivateProfileString("DATA01", "DATADIRECTORY", own.string(), game.SettingsFile());
    fs::remove(home / ".GAMEINI.TLX.lock");  // the test's own, made as root
    test::Share(own / "DECIS01.TLX", t.a.uid, t.a.gid, 0600);
    test::Share(game.SettingsFile(), t.a.uid, t.a.gid, 0600);
    test::Share(own, t.a.uid, t.a.gid, 0700);
    test::Share(home, t.a.uid, t.a.gid, 0700);
    std::string told;
    ASSERT_TRUE(test::AsUser(
        t.a, home,
        [&] {
            Program p(home);
            p.commands.Startup();
            std::string out = "start: " + p.commands.View().status + "\n";
            p.host.onDecisions = [&](GameState& gs) {
                auto table = std::make_unique<DecisionTable>();
                DecisionStatus status;
                GameDecisionFileAccess(gs.settings, gs.catalogue).Read(*table, status);
                out += "form: " + table->gdecfile + " " + status.gdecstatus + "\n";
            };
            p.commands.EnterDecisions();
            p.commands.RunButton();
            return out + "run: " + p.commands.View().status + "\n";
        },
        &told));
    EXPECT_EQ(told.find("data folder"), std::string::npos) << told;
    EXPECT_NE(told.find("form: " + (own / "DECIS01.TLX").string() + " \n"), std::string::npos) << told;
    EXPECT_NE(told.find("run: Finished Running Cycle 2.3"), std::string::npos) << told;
}

// A folder inside the class folder that the whole class may read and write is one B could go to:
// B's word that the game's decisions lie there is followed, and every account's word that a file
// everyone may write gives is not, where not every account could go.
TEST(ColleaguesWordTest, AFolderTheClassSharesMayBeNamedByAnyOfItsTeachers) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    const struct {
        const char* name;
        mode_t settingsMode;  // of the settings file B moves over the class's
        bool used;
    } rows[] = {
        {"a settings file the class may write", 0664, true},
        {"a settings file every account may write", 0666, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test::FixtureGame game("class_data", {.banks = 1, .currentCycle = 7});
        const fs::path classDir = game.Folder();
        const fs::path data = classDir / "data";
        fs::create_directory(data);
        fs::rename(game.DecisionFile(), data / "DECIS01.TLX");
        test::Share(data / "DECIS01.TLX", t.a.uid, t.classGroup, 0664);
        test::Share(data, 0, t.classGroup, 02775);
        test::Share(classDir, 0, t.classGroup, 02775);
        test::Share(classDir / "GAMEINI.TLX", t.a.uid, t.classGroup, 0664);
        const std::string ini = game.SettingsFile();
        ASSERT_FALSE(ColleaguesCopy(
                         t.b, ini, [&] { return data.string(); }, row.settingsMode)
                         .empty());
        std::string told;
        ASSERT_TRUE(test::AsUser(
            t.a, classDir,
            [&] {
                Program p(classDir);
                p.commands.Startup();
                std::string out = "start: " + p.commands.View().status + "\n";
                p.commands.RunButton();
                return out + "run: " + p.commands.View().status + "\n";
            },
            &told));
        if (row.used) {
            EXPECT_EQ(told.find("data folder"), std::string::npos) << told;
            EXPECT_NE(told.find("run: Finished Running Cycle 2.3"), std::string::npos) << told;
        } else {
            EXPECT_NE(told.find("(owner tlxteachb; tlxteachb, the group tlxclass and every account may write "
                                "it), and not every account may read and write that folder"),
                      std::string::npos)
                << told;
            EXPECT_NE(told.find("run: Run Failed, nothing was run"), std::string::npos) << told;
        }
    }
}

// B, in a child process of B's own, stands by to make a move of folders whenever a step of A's asks:
// A's byte asks, and B's byte back tells that the move was made.
class ColleagueOnCall {
  public:
    ColleagueOnCall(const test::TestUser& who, std::function<bool()> move) {
        if (::pipe(ask_) != 0 || ::pipe(done_) != 0) return;
        pid_ = test::ForkTestChild();
        if (pid_ == 0) {
            ::close(ask_[1]);
            ::close(done_[0]);
            if (!test::BecomeUser(who)) ::_exit(1);
            for (char c; ::read(ask_[0], &c, 1) == 1;) {
                const char made = move() ? 'y' : 'n';
                if (::write(done_[1], &made, 1) != 1) break;
            }
            ::_exit(0);
        }
        ::close(ask_[0]);
        ::close(done_[1]);
    }
    ColleagueOnCall(const ColleagueOnCall&) = delete;
    ColleagueOnCall& operator=(const ColleagueOnCall&) = delete;
    ~ColleagueOnCall() {
        ::close(ask_[1]);
        ::close(done_[0]);
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }
    // Asks for the move and waits for it: whether it was made.
    bool Call() const {
        char c = 'm';
        return pid_ > 0 && ::write(ask_[1], &c, 1) == 1 && ::read(done_[0], &c, 1) == 1 && c == 'y';
    }

  private:
    int ask_[2] = {-1, -1}, done_[2] = {-1, -1};
    pid_t pid_ = -1;
};

// A's decision form, in the stories where B moves something after the form has read the file.
struct FormAcrossAMove {
    DecisionFileAccess access;
    std::unique_ptr<DecisionTable> table = std::make_unique<DecisionTable>();
    DecisionImage base;
};

// The form's steps on gs, each told through say: it reads the file ("form"), typed is typed at
// value 4001, B makes its move ("move"), and Save is pressed twice ("save", "save again"). A save's
// line ends with " [the typed value went]" where the form lost the typed value, then with what marks
// tells of the save's clashes and of the files. The form, for the steps after.
FormAcrossAMove SaveTwiceAcrossAMove(
    GameState& gs, float typed, const ColleagueOnCall& b, const Say& say,
    const std::function<std::string(const std::vector<DecisionBlock>& conflicts)>& marks = nullptr) {
    FormAcrossAMove form;
    form.access = GameDecisionFileAccess(gs.settings, gs.catalogue);
    DecisionStatus& status = gs.decisionStatus;
    form.access.Read(*form.table, status);
    say("form", status.gdecstatus);
    form.base = CopyDecisionImage(*form.table);
    form.table->gdecbuf(4001) = typed;
    say("move", b.Call() ? "made" : "failed");
    for (const char* save : {"save", "save again"}) {
        std::vector<DecisionBlock> conflicts;
        const bool saved = form.access.SaveChanged(*form.table, status, form.base, &conflicts);
        say(save, (saved ? "saved " : "") + status.gdecstatus + SaidWayOut(status.gdecwriteadvice) +
                      (form.table->gdecbuf(4001).f() == typed ? "" : " [the typed value went]") +
                      (marks ? marks(conflicts) : ""));
    }
    return form;
}

// The class folder is not sticky, so B may rename A's own folder in it. B's folder d holds the
// class game's decisions and B's word in the settings file names it; A's form opens on it, and then
// B moves d aside and puts A's private folder (or B's link to it) at its name. A's save, and A's
// second Save, are refused, told as a folder replaced since the program found it, with what stands
// there now and whose, and the command that moves it out of the way (never the line taken out, which
// would lead the game away from its files); the typed values stay in the form and no other copy is
// blamed; nothing in A's private folder changes. A decision read after the Options
// dialog, and a Run, in the same state read nothing there.
TEST(ColleaguesWordTest, AFolderSwappedInSinceTheFormOpenedIsRefusedAtTheSave) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    test::ChildrenGuard children;  // every process the test starts ends with it, failed or not
    const struct {
        const char* name;
        const char* put;  // what B puts at d's name: "folder" (A's folder) or "link" (B's link to it)
        const char* why;  // what the refusal says stands at d's name
    } rows[] = {
        {"A's folder moved to d's name", "folder", "was moved away and a folder of tlxteacha, "},
        {"B's link at d's name", "link", "was moved away and a link of tlxteachb, "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test::FixtureGame game("folder_swap", {.banks = 1, .currentCycle = 7});
        const fs::path classDir = game.Folder();
        const fs::path d = classDir / "d", aOwn = classDir / "a_own";
        const std::string classBytes = DecisionsInColleaguesFolder(t, game, d);
        ASSERT_FALSE(classBytes.empty()) << "B could not name its folder";
        fs::create_directory(aOwn);
        {
            std::string bytes = classBytes;
            std::memcpy(bytes.data() + 4 * 5000, &kPrivateValue, 4);
            WriteAll(aOwn / "DECIS01.TLX", bytes);
        }
        test::Share(aOwn / "DECIS01.TLX", t.a.uid, t.a.gid, 0600);
        test::Share(aOwn, t.a.uid, t.a.gid, 0700);
        const std::string ini = game.SettingsFile();
        const std::string privateBefore = FolderState(aOwn);
        const ColleagueOnCall b(t.b, [&] {
            std::error_code ec;
            fs::rename(d, classDir / "dB", ec);
            if (ec) return false;
            if (std::string(row.put) == "folder")
                fs::rename(aOwn, d, ec);
            else
                fs::create_directory_symlink(aOwn, d, ec);
            return !ec;
        });

        std::string told;
        ASSERT_TRUE(TellAsA(
            t, classDir,
            [&](Program& p, const Say& say) {
                say("start", p.commands.View().status);
                p.host.onDecisions = [&](GameState& gs) { SaveTwiceAcrossAMove(gs, 8.0f, b, say); };
                p.commands.EnterDecisions();
                // The Options dialog's close and a Run in the same state.
                p.commands.SetOptions();
                say("options closed", p.commands.View().status);
                p.commands.RunButton();
                say("run", p.commands.View().status);
            },
            &told));
        const std::vector<std::string> lines = LinesOf(told);
        ASSERT_EQ(lines.size(), 7u) << told;
        EXPECT_EQ(lines[0].find("data folder"), std::string::npos) << lines[0];
        EXPECT_EQ(lines[1], "form: ") << "the form opens on the class's folder";
        EXPECT_EQ(lines[2], "move: made");
        const std::string refusal = "DECIS01.TLX was not saved: game 01's data folder '" + d.string() +
                                    "' is not the folder the program "
                                    "found there: that folder ";
        const std::string wayOut = std::string(row.put) == "folder"
                                       ? "mv -n " + d.string() + " " + d.string() + ".moved"
                                       : "rm " + d.string();
        for (size_t i : {3, 4}) {
            SCOPED_TRACE(lines[i]);
            EXPECT_TRUE(lines[i].starts_with(std::string(i == 3 ? "save: " : "save again: ") + refusal));
            EXPECT_NE(lines[i].find(row.why), std::string::npos);
            EXPECT_TRUE(lines[i].ends_with(" with: " + wayOut));
            EXPECT_EQ(lines[i].find("sed -i"), std::string::npos);
            EXPECT_EQ(lines[i].find("another copy"), std::string::npos);
            EXPECT_EQ(lines[i].find("[the typed value went]"), std::string::npos);
        }
        EXPECT_EQ(lines[5].find("another copy"), std::string::npos) << lines[5];
        EXPECT_TRUE(lines[6].starts_with("run: Run Failed, nothing was run")) << lines[6];
        EXPECT_NE(lines[6].find(row.why), std::string::npos) << lines[6];
        EXPECT_EQ(FolderState(std::string(row.put) == "folder" ? d : aOwn), privateBefore)
            << "A's private folder was written";
        EXPECT_EQ(ReadAll(classDir / "dB" / "DECIS01.TLX"), classBytes);
    }
}

// B's folder d holds the class game's decisions and B's word in the settings file names it; A's
// form opens on it and A types a value. Then B changes what A's save would reach, in a way the
// weighing of B's word alone lets pass or cannot weigh:
// - B moves d aside and puts at its name another folder of B's, which B may use, holding a decision
//   file whose value differs where A typed: the file there is not the one A's form read, so A's
//   save and second Save write nothing there, say so (never "another copy"), and keep the typed
//   value; after Revert to Saved (a read) A sees that file, and a save then goes there.
// - B puts a settings file that A may not read over the one that names d: A's save is refused,
//   naming that file and why it cannot be read, the typed value kept and d untouched.
TEST(ColleaguesWordTest, ASaveReachingAnotherFileThanTheFormReadWritesNothingThere) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    test::ChildrenGuard children;  // every process the test starts ends with it, failed or not
    constexpr float kTheirs = 9.0f, kTyped = 8.0f;
    const struct {
        const char* name;
        bool swapFolder;  // else the settings file is made one A may not read
        const char* said;
    } rows[] = {
        {"a folder B may use swapped in", true, " is no longer the one this form read; the folder "},
        {"the settings file kept from A", false, "is not used: the settings file "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test::FixtureGame game("file_swap", {.banks = 1, .currentCycle = 7});
        const fs::path classDir = game.Folder();
        const fs::path d = classDir / "d", d2 = classDir / "d2";
        const std::string classBytes = DecisionsInColleaguesFolder(t, game, d);
        ASSERT_FALSE(classBytes.empty()) << "B could not name its folder";
        fs::create_directory(d2);
        std::string otherBytes = classBytes;
        std::memcpy(otherBytes.data() + 4 * 4001, &kTheirs, 4);
        WriteAll(d2 / "DECIS01.TLX", otherBytes);
        test::Share(d2 / "DECIS01.TLX", t.b.uid, t.classGroup, 0660);
        test::Share(d2, t.b.uid, t.classGroup, 02770);
        const std::string ini = game.SettingsFile();
        const ColleagueOnCall b(t.b, [&] {
            std::error_code ec;
            if (row.swapFolder) {
                fs::rename(d, classDir / "dB", ec);
                if (!ec) fs::rename(d2, d, ec);
                return !ec;
            }
            const fs::path copy = classDir / "GAMEINI.B";
            WriteAll(copy, ReadAll(ini));
            return ::chmod(copy.c_str(), 0600) == 0 && ::rename(copy.c_str(), ini.c_str()) == 0;
        });
        // What stands at d's name after the move, as it stood before A's saves.
        const fs::path reached = d;
        const std::string reachedBefore = row.swapFolder ? otherBytes : classBytes;

        std::string told;
        ASSERT_TRUE(TellAsA(
            t, classDir,
            [&](Program& p, const Say& say) {
                p.host.onDecisions = [&](GameState& gs) {
                    FormAcrossAMove form = SaveTwiceAcrossAMove(
                        gs, kTyped, b, say, [&](const std::vector<DecisionBlock>& conflicts) {
                            return std::string(conflicts.empty() ? "" : " [a clash]") +
                                   (ReadAll(reached / "DECIS01.TLX") == reachedBefore ? "" : " [written]");
                        });
                    if (!row.swapFolder) return;
                    // Revert to Saved shows what stands there now; a save after it goes there.
                    DecisionStatus& status = gs.decisionStatus;
                    form.access.Read(*form.table, status);
                    form.base = CopyDecisionImage(*form.table);
                    say("revert",
                        form.table->gdecbuf(4001).f() == kTheirs ? "shows B's file" : "shows another");
                    form.table->gdecbuf(4001) = kTyped;
                    std::vector<DecisionBlock> conflicts;
                    say("save after the revert",
                        form.access.SaveChanged(*form.table, status, form.base, &conflicts)
                            ? "saved"
                            : status.gdecstatus);
                };
                p.commands.EnterDecisions();
            },
            &told));
        const std::vector<std::string> lines = LinesOf(told);
        ASSERT_EQ(lines.size(), row.swapFolder ? 6u : 4u) << told;
        EXPECT_EQ(lines[0], "form: ") << "the form opens on the class's folder";
        EXPECT_EQ(lines[1], "move: made");
        for (size_t i : {2, 3}) {
            SCOPED_TRACE(lines[i]);
            EXPECT_TRUE(lines[i].starts_with(std::string(i == 2 ? "save" : "save again") +
                                             ": DECIS01.TLX was not saved: "));
            EXPECT_NE(lines[i].find(row.said), std::string::npos);
            EXPECT_EQ(lines[i].find("another copy"), std::string::npos);
            EXPECT_EQ(lines[i].find("[a clash]"), std::string::npos);
            EXPECT_EQ(lines[i].find("[the typed value went]"), std::string::npos);
            EXPECT_EQ(lines[i].find("[written]"), std::string::npos);
            if (row.swapFolder) {
                EXPECT_NE(lines[i].find("Revert to Saved shows what stands there now"), std::string::npos);
            } else {
                EXPECT_NE(lines[i].find(ini + " cannot be read (Permission denied"), std::string::npos);
            }
        }
        if (row.swapFolder) {
            EXPECT_EQ(lines[4], "revert: shows B's file");
            EXPECT_EQ(lines[5], "save after the revert: saved");
            EXPECT_EQ(ReadAll(classDir / "dB" / "DECIS01.TLX"), classBytes);
        } else {
            EXPECT_EQ(ReadAll(d / "DECIS01.TLX"), classBytes);
        }
    }
}

// A's own folder aOwn (0700) in the class folder, holding A's private decisions: bytes (0600).
// Gives back what the folder holds, to compare after.
std::string PutAsPrivateFolder(const test::KnownTeachers& t, const fs::path& aOwn, const std::string& bytes) {
    fs::create_directory(aOwn);
    WriteAll(aOwn / "DECIS01.TLX", bytes);
    test::Share(aOwn / "DECIS01.TLX", t.a.uid, t.a.gid, 0600);
    test::Share(aOwn, t.a.uid, t.a.gid, 0700);
    return FolderState(aOwn);
}

// B's swap: d moved aside to dB, and A's folder aOwn, or B's link to it, put at d's name.
std::function<bool()> SwapInAsFolder(const fs::path& d, const fs::path& dB, const fs::path& aOwn, bool link) {
    return [=] {
        std::error_code ec;
        fs::rename(d, dB, ec);
        if (ec) return false;
        if (link)
            fs::create_directory_symlink(aOwn, d, ec);
        else
            fs::rename(aOwn, d, ec);
        return !ec;
    };
}

// B's move of d at one step of A's save: B moves d aside and puts A's private folder, or B's link to
// it, at d's name. At the lock's wait the lock A's test held is let go once the move is made, so that
// the save goes on.
class ColleagueMovesAtStep : public SaveSteps {
  public:
    ColleagueMovesAtStep(Step at, const ColleagueOnCall& b, std::optional<FileLock>* heldByTest)
        : at_(at), b_(b), heldByTest_(heldByTest) {}
    void Reached(Step step, const GameFileSpot&) override {
        if (step != at_ || asked_) return;
        asked_ = true;
        made = b_.Call();
        heldByTest_->reset();
    }
    bool made = false;

  private:
    Step at_;
    const ColleagueOnCall& b_;
    std::optional<FileLock>* heldByTest_;
    bool asked_ = false;
};

// The class folder is not sticky, so B may rename A's own folder in it. B's folder d holds the
// class game's decisions and B's word in the settings file names it; A's form opens on it. While
// A's save of a typed value is under way (after its walk, while it waits for the lock, between
// its write and its finish; by rename and in place), B moves d aside and puts A's private folder,
// or B's link to it, at d's name. The save lands in the folder it walked and weighed (d, moved
// aside), or is refused; A's private folder is untouched to the byte. The form's second Save, and a
// Run, then reach the folder at d's name, and are refused with the start's refusal and its why.
TEST(ColleaguesWordTest, ASaveUnderWayStaysInTheDataFolderItWalked) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    test::ChildrenGuard children;  // every process the test starts ends with it, failed or not
    constexpr float kTyped = 8.0f;
    const struct {
        const char* name;
        SaveSteps::Step at;
    } steps[] = {
        {"after the walk", SaveSteps::kWalked},
        {"while the lock is waited for", SaveSteps::kLockWaited},
        {"between the write and the finish", SaveSteps::kWritten},
    };
    const struct {
        const char* put;  // what B puts at d's name: "folder" (A's folder) or "link" (B's link to it)
        const char* why;  // what the refusal says of the folder reached
    } placed[] = {
        {"folder", "was moved away and a folder of tlxteacha, "},
        {"link", "was moved away and a link of tlxteachb, "},
    };
    for (const auto& step : steps)
        for (const bool inPlace : {false, true})
            for (const auto& put : placed) {
                SCOPED_TRACE(std::string(step.name) + (inPlace ? ", a save in place" : ", a save by rename") +
                             ", B's " + put.put + " put at d's name");
                test::FixtureGame game("save_swap", {.banks = 1, .currentCycle = 7});
                const fs::path classDir = game.Folder();
                const fs::path d = classDir / "d", dB = classDir / "dB", aOwn = classDir / "a_own";
                const std::string classBytes = DecisionsInColleaguesFolder(t, game, d);
                ASSERT_FALSE(classBytes.empty()) << "B could not name its folder";
                // An access list makes every save of the file a write in place.
                if (inPlace) {
                    ASSERT_TRUE(test::GiveAccessList(d / "DECIS01.TLX", t.a.uid));
                }
                std::string bytes = classBytes;
                std::memcpy(bytes.data() + 4 * 5000, &kPrivateValue, 4);
                const std::string privateBefore = PutAsPrivateFolder(t, aOwn, bytes);
                const bool link = std::string(put.put) == "link";
                const ColleagueOnCall b(t.b, SwapInAsFolder(d, dB, aOwn, link));

                std::string told;
                ASSERT_TRUE(TellAsA(
                    t, classDir,
                    [&](Program& p, const Say& say) {
                        GameState& gs = p.gs;
                        auto table = std::make_unique<DecisionTable>();
                        DecisionStatus& status = gs.decisionStatus;
                        ReadDecisionFile(gs.settings, *table, status, gs.catalogue.ggamenumber);
                        say("form", status.gdecstatus);
                        DecisionImage base = CopyDecisionImage(*table);
                        table->gdecbuf(4001) = kTyped;
                        std::optional<FileLock> heldByTest;
                        if (step.at == SaveSteps::kLockWaited) {
                            heldByTest.emplace(PlaceGameFile((d / "DECIS01.TLX").string()));
                            if (!heldByTest->Locked()) say("lock", heldByTest->Error());
                        }
                        ColleagueMovesAtStep mover(step.at, b, &heldByTest);
                        std::vector<DecisionBlock> conflicts;
                        const bool saved = SaveChangedDecisionBlocks(
                            gs.settings, *table, status, gs.catalogue.ggamenumber, base, &conflicts, &mover);
                        say("move", mover.made ? "made" : "not made");
                        say("save", saved ? "saved" : status.gdecstatus);
                        table->gdecbuf(4002) = kTyped;
                        const bool again = SaveChangedDecisionBlocks(
                            gs.settings, *table, status, gs.catalogue.ggamenumber, base, &conflicts);
                        say("save again",
                            (again ? "saved " : "") + status.gdecstatus + SaidWayOut(status.gdecwriteadvice) +
                                (table->gdecbuf(4002).f() == kTyped ? "" : " [the typed value went]"));
                        p.commands.RunButton();
                        say("run", p.commands.View().status);
                    },
                    &told));
                const std::vector<std::string> lines = LinesOf(told);
                ASSERT_EQ(lines.size(), 5u) << told;
                EXPECT_EQ(lines[0], "form: ") << "the form opens on the class's folder";
                EXPECT_EQ(lines[1], "move: made");
                // The save that was under way went where it walked, whole, or nowhere.
                std::string walked = ReadAll(dB / "DECIS01.TLX");
                if (lines[2] == "save: saved") {
                    ASSERT_EQ(walked.size(), classBytes.size());
                    float value = 0;
                    std::memcpy(&value, walked.data() + 4 * 4001, 4);
                    EXPECT_EQ(value, kTyped) << "the save said it saved, but not in the folder it walked";
                    std::memcpy(walked.data() + 4 * 4001, classBytes.data() + 4 * 4001, 4);
                }
                EXPECT_EQ(walked, classBytes) << lines[2];
                const std::string refusal = "DECIS01.TLX was not saved: game 01's data folder '" +
                                            d.string() +
                                            "' is not the folder the program found there: that folder ";
                EXPECT_TRUE(lines[3].starts_with("save again: " + refusal)) << lines[3];
                EXPECT_NE(lines[3].find(put.why), std::string::npos) << lines[3];
                EXPECT_TRUE(
                    lines[3].ends_with(link ? " with: rm " + d.string()
                                            : " with: mv -n " + d.string() + " " + d.string() + ".moved"))
                    << lines[3];
                for (size_t i : {2, 3}) {
                    EXPECT_EQ(lines[i].find("another copy"), std::string::npos) << lines[i];
                    EXPECT_EQ(lines[i].find("[the typed value went]"), std::string::npos) << lines[i];
                }
                EXPECT_TRUE(lines[4].starts_with("run: Run Failed, nothing was run")) << lines[4];
                EXPECT_NE(lines[4].find(put.why), std::string::npos) << lines[4];
                EXPECT_EQ(FolderState(link ? aOwn : d), privateBefore) << "A's private folder was written";
                EXPECT_EQ(ReadAll((link ? aOwn : d) / "DECIS01.TLX").substr(4 * 5000, 4),
                          std::string(reinterpret_cast<const char*>(&kPrivateValue), 4));
            }
}

// The same move made after A's Run and before A's print of it: the print writes its report files in
// the program folder, as every print does, reads nothing at d's name to tell what changed since the
// run, and says why the folder there is not used; A's private folder is untouched to the byte.
TEST(ColleaguesWordTest, ADataFolderSwappedBetweenTheRunAndThePrintIsNotRead) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    test::ChildrenGuard children;  // every process the test starts ends with it, failed or not
    const struct {
        const char* put;
        const char* why;
    } rows[] = {
        {"folder", "was moved away and a folder of tlxteacha, "},
        {"link", "was moved away and a link of tlxteachb, "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string("B's ") + row.put + " put at d's name");
        test::FixtureGame game("print_swap", {.banks = 1, .currentCycle = 7});
        const fs::path classDir = game.Folder();
        const fs::path d = classDir / "d", dB = classDir / "dB", aOwn = classDir / "a_own";
        const std::string classBytes = DecisionsInColleaguesFolder(t, game, d);
        ASSERT_FALSE(classBytes.empty()) << "B could not name its folder";
        // A's private file differs from the class's in a decision the run replayed.
        std::string bytes = classBytes;
        const int value = DecisionValueNumber(2, 2, 1, 1) - 1;
        ASSERT_GE(value, 0);
        std::memcpy(bytes.data() + 4 * value, &kPrivateValue, 4);
        const std::string privateBefore = PutAsPrivateFolder(t, aOwn, bytes);
        const bool link = std::string(row.put) == "link";
        const ColleagueOnCall b(t.b, SwapInAsFolder(d, dB, aOwn, link));

        std::string told;
        ASSERT_TRUE(TellAsA(
            t, classDir,
            [&](Program& p, const Say& say) {
                p.commands.RunButton();
                say("run", p.commands.View().status);
                say("move", b.Call() ? "made" : "failed");
                p.host.hasReports = true;
                p.host.onReport = [](GameState& gs) { PrintEverything(gs); };
                const size_t before = p.host.messages.size();
                p.commands.PrintReports();
                say("print", p.commands.View().status);
                // A notice before the report dialog (what changed since the run) is a line of its own.
                for (size_t i = before; i < p.host.messages.size(); ++i) say("notice", p.host.messages[i]);
            },
            &told));
        const std::vector<std::string> lines = LinesOf(told);
        ASSERT_EQ(lines.size(), 3u) << told;
        EXPECT_TRUE(lines[0].starts_with("run: ")) << lines[0];
        EXPECT_EQ(lines[0].find("Run Failed"), std::string::npos) << lines[0];
        EXPECT_EQ(lines[1], "move: made");
        EXPECT_TRUE(lines[2].starts_with("print: Finished Running Reports ")) << lines[2];
        EXPECT_NE(lines[2].find("the CSV files are in " + classDir.string()), std::string::npos) << lines[2];
        EXPECT_NE(lines[2].find("game 01's data folder '" + d.string() +
                                "' is not the folder the program found there"),
                  std::string::npos)
            << lines[2];
        EXPECT_NE(lines[2].find(row.why), std::string::npos) << lines[2];
        EXPECT_EQ(lines[2].find("changed since the run"), std::string::npos) << lines[2];
        EXPECT_EQ(FolderState(link ? aOwn : d), privateBefore) << "A's private folder was touched";
        EXPECT_EQ(ReadAll(dB / "DECIS01.TLX"), classBytes);
    }
}

// A's program folder p lies in the class folder, which is not sticky, so B may rename A's folders in
// it. A's program reads the class game in p; then B moves p aside and puts A's private folder (its
// own settings file, and decisions) at p's name. A's Options save and second Save, A's print of the
// run made before the move, New Game and a Run write nothing there: each says the folder was moved,
// or another put in its place, and never blames another copy of the program; the typed values stay
// in the dialog.
// A's private file may hold the values the dialog opened with, or others.
TEST(ColleaguesWordTest, AProgramFolderSwappedInSinceTheProgramReadItTakesNoWrite) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    test::ChildrenGuard children;  // every process the test starts ends with it, failed or not
    enum Command { kOptions, kPrint, kNewGame, kRun };
    const struct {
        const char* name;
        Command command;
        const char* privateEconomy;  // the economy A's private settings file holds
    } rows[] = {
        {"options, A's file with the values the dialog opened with", kOptions, "1"},
        {"options, A's file with other values", kOptions, "7"},
        {"a print of the run made before", kPrint, "1"},
        {"New Game", kNewGame, "1"},
        {"a Run", kRun, "1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test::FixtureGame game("home_swap", {.banks = 1, .currentCycle = 7});
        const fs::path classDir = game.Folder();
        const fs::path home = classDir / "p", own = classDir / "priv";
        fs::create_directory(home);
        fs::create_directory(own);
        for (const char* f : {"GAMEINI.TLX", "DECIS01.TLX"}) {
            fs::rename(classDir / f, home / f);
            test::Share(home / f, t.a.uid, t.classGroup, 0660);
        }
        const std::string ini = (home / "GAMEINI.TLX").string();
        ASSERT_EQ(GetPrivateProfileString("DATA01", "Economy", "", ini), "1");
        // The game's files lie in the program folder, as a game's do that names no other folder.
        WritePrivateProfileString("DATA01", "DATADIRECTORY", "", ini);
        fs::copy_file(home / "DECIS01.TLX", own / "DECIS01.TLX");
        fs::copy_file(home / "GAMEINI.TLX", own / "GAMEINI.TLX");
        WritePrivateProfileString("DATA01", "Name", "Private Q", (own / "GAMEINI.TLX").string());
        WritePrivateProfileString("DATA01", "Economy", row.privateEconomy, (own / "GAMEINI.TLX").string());
        for (const char* f : {"GAMEINI.TLX", "DECIS01.TLX"}) test::Share(own / f, t.a.uid, t.a.gid, 0600);
        // The lock files the edits above made are root's, which A's saves would not open.
        for (const fs::path& dir : {home, own}) fs::remove(dir / ".GAMEINI.TLX.lock");
        test::Share(own, t.a.uid, t.a.gid, 0700);
        test::Share(home, t.a.uid, t.classGroup, 02770);
        test::Share(classDir, 0, t.classGroup, 02770);
        const std::string privateBefore = FolderState(own);
        const ColleagueOnCall b(t.b, [&] {
            std::error_code ec;
            fs::rename(home, classDir / "p.B", ec);
            if (!ec) fs::rename(own, home, ec);
            return !ec;
        });

        std::string told;
        ASSERT_TRUE(test::AsUser(
            t.a, classDir,
            [&] {
                std::string out;
                const auto say = [&](const char* what, const std::string& text) {
                    out += std::string(what) + ": " + text + "\n";
                };
                Program p(home);
                p.commands.Startup();
                if (row.command == kPrint) {
                    p.commands.RunButton();
                    say("move", b.Call() ? "made" : "failed");
                    p.host.hasReports = true;
                    p.host.onReport = [](GameState& gs) { PrintEverything(gs); };
                    p.commands.PrintReports();
                    say("print", p.commands.View().status);
                    return out;
                }
                if (row.command != kOptions) {
                    say("move", b.Call() ? "made" : "failed");
                    if (row.command == kNewGame)
                        p.commands.NewGame();
                    else
                        p.commands.RunButton();
                    say("command", p.commands.View().status);
                    return out;
                }
                p.host.onOptions = [&](GameState& gs) {
                    OptionsSession session = LoadOptionsForm(gs.settings, nullptr);
                    OptionsForm form = session.shown;
                    form.economy = 6;
                    say("move", b.Call() ? "made" : "failed");
                    for (const char* save : {"save", "save again"}) {
                        std::string message;
                        const bool saved = SaveOptions(gs.settings, gs.model, gs.print, gs.printer,
                                                       gs.catalogue, session, form, &message);
                        say(save, (saved ? "saved " : "") + message +
                                      (ChangedOptions(session.shown, form).empty() ? " [the typed value went]"
                                                                                   : ""));
                    }
                };
                p.commands.SetOptions();
                return out;
            },
            &told));
        std::vector<std::string> lines;
        for (size_t at = 0, end; (end = told.find('\n', at)) != std::string::npos; at = end + 1)
            lines.push_back(told.substr(at, end - at));
        ASSERT_EQ(lines.size(), row.command == kOptions ? 3u : 2u) << told;
        EXPECT_EQ(lines[0], "move: made");
        const std::string moved =
            "the folder " + home.string() +
            " was moved, or another folder put in its place, since the program read it. "
            "Nothing was written there";
        for (size_t i = 1; i < lines.size(); ++i) {
            SCOPED_TRACE(lines[i]);
            if (row.command == kPrint) {
                EXPECT_TRUE(lines[i].starts_with("print: Nothing was printed and no file was written: "));
            } else if (row.command == kOptions) {
                EXPECT_TRUE(lines[i].starts_with(i == 1 ? "save: Could not write the settings file "
                                                        : "save again: Could not write the settings file "));
            }
            EXPECT_NE(lines[i].find(moved), std::string::npos);
            EXPECT_EQ(lines[i].find("another copy"), std::string::npos);
            EXPECT_EQ(lines[i].find("[the typed value went]"), std::string::npos);
        }
        EXPECT_EQ(FolderState(home), privateBefore) << "A's private folder was written";
    }
}

// Two hundred files B planted at the names of copies of A's settings file, each at a number no
// account of the class has, are told at A's start in one sentence with their count, and the command
// that removes them names every one.
TEST(ColleaguesWordTest, PlantedCopiesAreToldOncePerKindWithTheirCount) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    test::FixtureGame game("planted_many", {.banks = 1, .currentCycle = 7});
    const fs::path dir = game.Folder();
    test::Share(dir, 0, t.classGroup, 02775);
    for (const char* f : {"GAMEINI.TLX", "DECIS01.TLX"}) test::Share(dir / f, t.a.uid, t.classGroup, 0664);
    constexpr int kPlanted = 200;
    std::string said;
    ASSERT_TRUE(test::AsUser(
        t.b, dir,
        [&] {
            for (int n = 0; n < kPlanted; ++n)
                WriteAll(dir / (".GAMEINI.TLX.redo." + std::to_string(70000 + n)), "planted");
            return std::string();
        },
        &said));
    std::string status;
    ASSERT_TRUE(test::AsUser(
        t.a, dir,
        [&] {
            Program p(dir);
            p.commands.Startup();
            return p.commands.View().status;
        },
        &status));
    const std::string first = ShownName((dir / ".GAMEINI.TLX.redo.70000").string());
    const std::string told =
        "200 files of tlxteachb's (" + first + ", " + ShownName((dir / ".GAMEINI.TLX.redo.70001").string()) +
        " and 198 more) stand where a save in place keeps its copies of " + game.SettingsFile() +
        ", and are no copies this program made that it may trust: " + "they were left as they are";
    EXPECT_NE(status.find(told), std::string::npos) << status.substr(0, 2000);
    size_t sentences = 0;
    for (size_t at = 0; (at = status.find("stand", at)) != std::string::npos; ++at) ++sentences;
    EXPECT_EQ(sentences, 1u);
    // The command names every one of them, and nothing else of the folder.
    const std::string command = CommandOf(status);
    for (int n = 0; n < kPlanted; ++n)
        EXPECT_NE(command.find(".GAMEINI.TLX.redo." + std::to_string(70000 + n)), std::string::npos) << n;
    EXPECT_EQ(command.find("DECIS01"), std::string::npos);
}

}  // namespace
}  // namespace tlx

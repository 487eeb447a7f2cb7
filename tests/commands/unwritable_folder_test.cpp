// A program folder the teacher may read but not write (a class folder another user made): every
// command that writes into it tells the reason the system gave and what to do, never another
// reason met on the way.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "commands/game_state.h"
#include "commands/main_commands.h"
#include "decisions/decision_file_access.h"
#include "filesafety/write_failure.h"
#include "gamefiles/decision_file.h"
#include "platform/program_info.h"
#include "printing/csv_export.h"
#include "support/run_checks.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

class QuietHost : public MainWindowHost {
  public:
    void Refresh() override {}
    void ShowDecisionForm(GameState&, std::function<void()> closed) override { closed(); }
    void ShowGameOptions(GameState&, std::function<void()> closed) override {
        ++optionDialogs;
        closed();
    }
    bool ShowReportDialog(GameState&, std::function<void()>) override { return false; }
    void ShowAbout(const GameState&) override {}
    void ShowMessage(const std::string&, const std::string& text, std::function<void()> closed) override {
        messages.push_back(text);
        if (closed) closed();
    }
    void SetBusy(bool) override {}
    void PumpEvents() override {}
    void StartIdleTimer() override {}
    void ExitProgram() override {}
    int optionDialogs = 0;
    std::vector<std::string> messages;
};

struct Program {
    explicit Program(const std::filesystem::path& folder) { SetProgramFolderForTesting(folder.string()); }
    ~Program() { SetProgramFolderForTesting(""); }
    std::unique_ptr<GameState> gs = MakeGameState();
    QuietHost host;
    MainCommands commands{*gs, host};
    test::QuietBeforeFork quiet{[this] { commands.AwaitStalePrints(); }};
};

// What each command said, one per line, in the child that may not write the folder.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Runs attempt as test::AsAnotherUser does, and tells whether the account it ran as owns folder:
// where the test's temporary folder lets no other account pass, that account is this one without
// its privileges, and the folder is its own made read-only, not a colleague's.
::testing::AssertionResult AsReaderOf(const std::filesystem::path& folder,
                                      const std::function<std::string()>& attempt, std::string* said,
                                      bool* own) {
    std::string text;
    ::testing::AssertionResult ran = test::AsAnotherUser(
        folder,
        [&] {
            struct stat st {};
            const bool mine = ::stat(folder.c_str(), &st) == 0 && st.st_uid == ::geteuid();
            return std::string(mine ? "1" : "0") + attempt();
        },
        &text);
    if (ran && !text.empty()) {
        *own = text[0] == '1';
        *said = text.substr(1);
    }
    return ran;
}

// What the line says of the folder: a colleague's is left for a folder of this user's own; this
// user's own made read-only gets its write permission back, by the command that ends the line.
std::string FolderAdvice(const std::filesystem::path& folder, bool own) {
    return "this user may not write in the folder " + folder.string() +
           (own ? ": its owner, this user, may not write it"
                : ": start the program with TELLERIX_HOME naming a folder this user may write");
}

// The reason a refused write gives in the program folder: the system's first, then what to do,
// once, and no other advice (a general one after it would be the last thing read).
void ExpectToldAsRefused(const std::string& said, const std::filesystem::path& folder,
                         const std::string& route, bool own, bool commandLast = true) {
    const size_t reason = said.find("Permission denied");
    const std::string advice = FolderAdvice(folder, own);
    if (own && commandLast) {
        EXPECT_TRUE(said.ends_with("with: chmod u+w " + folder.string())) << route << ": " << said;
    }
    const size_t advised = said.find(advice);
    EXPECT_NE(reason, std::string::npos) << route << ": " << said;
    ASSERT_NE(advised, std::string::npos) << route << ": " << said;
    EXPECT_LT(reason, advised) << route << ": " << said;
    EXPECT_EQ(said.find("Permission denied", reason + 1), std::string::npos) << route << ": " << said;
    EXPECT_EQ(said.find(advice, advised + 1), std::string::npos) << route << ": " << said;
    for (const char* other : {"check that", "No such file or directory"})
        EXPECT_EQ(said.find(other), std::string::npos) << route << ": " << said;
}

// A first start in such a folder makes no game, and says it is the folder, not a missing file:
// once, the reason and then what to do, with nothing after (no defaults of a game not made).
TEST(UnwritableFolderTest, FirstStartTellsTheFolderCannotBeWritten) {
    const auto folder = test::ScratchDir("unwritable_first_start");
    std::string said;
    bool own = false;
    ASSERT_TRUE(AsReaderOf(
        folder,
        [&] {
            Program p(folder);
            p.commands.Startup();
            return p.commands.View().status + "\n" + std::to_string(p.host.optionDialogs) + "\n" +
                   std::to_string(p.commands.View().games.size());
        },
        &said, &own));
    const std::vector<std::string> lines = Lines(said);
    ASSERT_EQ(lines.size(), 3u) << said;
    EXPECT_EQ(lines[0],
              "No new game: the settings file " + (folder / "GAMEINI.TLX").string() +
                  " could not be written (Permission denied: its lock file " +
                  (folder / ".GAMEINI.TLX.lock").string() + " could not be made; " +
                  FolderAdvice(folder, own) + ")" +
                  (own ? "; this user can make it writable again with: chmod u+w " + folder.string() : ""));
    ExpectToldAsRefused(lines[0], folder, "first start", own);
    EXPECT_EQ(lines[1], "0");  // no options dialog of a game that was not made
    EXPECT_EQ(lines[2], "0");
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// A folder that holds a game made by its owner: New Game, the Run's quarter, a decision save and
// a bank's comma-separated file all fail, each naming the folder and what to do.
TEST(UnwritableFolderTest, EveryWriteIntoAClassFolderTellsWhatToDo) {
    test::FixtureGame game("unwritable_class_folder", {.banks = 1, .currentCycle = 7});
    const std::filesystem::path folder = game.Folder();
    const auto entries = [&] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            names.push_back(e.path().filename().string() + " " +
                            std::to_string(std::filesystem::last_write_time(e).time_since_epoch().count()));
        return names;
    };
    const std::vector<std::string> before = entries();
    std::string said;
    bool own = false;
    ASSERT_TRUE(AsReaderOf(
        folder,
        [&] {
            Program p(folder);
            GameState& gs = *p.gs;
            p.commands.Startup();
            std::string out;
            p.commands.NewGame();
            out += p.commands.View().status + "\n";
            p.commands.RunButton();
            out += p.commands.View().status + "\n";
            ReadDecisionFile(gs.settings, gs.decisions, gs.decisionStatus, 1);
            DecisionImage base = CopyDecisionImage(gs.decisions);
            gs.decisions.gdecbuf(DecisionBlockStart(1, 3, 1)) = 5;
            if (SaveChangedDecisionBlocks(gs.settings, gs.decisions, gs.decisionStatus, 1, base, nullptr))
                out += "saved\n";
            else
                out += gs.decisionStatus.gdecstatus + "\n";
            ExportGrids grids;
            std::string error = "written";
            WriteBankExportFile(grids, ReportFileNaming{"Fall", 2.2f}, 1, &error);
            out += error + "\n";
            return out;
        },
        &said, &own));
    const std::vector<std::string> lines = Lines(said);
    ASSERT_EQ(lines.size(), 4u) << said;
    const char* routes[] = {"New Game", "the Run's quarter", "a decision save", "a report file"};
    // The save and the report file are refused to a caller that says the command itself.
    for (size_t i = 0; i < lines.size(); ++i) ExpectToldAsRefused(lines[i], folder, routes[i], own, i < 2);
    EXPECT_EQ(entries(), before);
}

// A game made by the folder's owner whose settings file lacks some of the print flags: each
// command that reads the game tries to write their defaults back and cannot. The line says so in
// one sentence, once: what was not saved, the system's reason, and what to do last.
TEST(UnwritableFolderTest, DefaultsThatCannotBeWrittenBackAreToldOnceWithWhatToDoLast) {
    test::FixtureGame game("unwritable_defaults", {.banks = 1, .currentCycle = 7});
    game.SetSetting("Printdate", "");
    game.SetSetting("OneCopyPerPlayer", "");
    const std::filesystem::path folder = game.Folder();
    const std::string before = test::ReadAll(folder / "GAMEINI.TLX");
    std::string said;
    bool own = false;
    ASSERT_TRUE(AsReaderOf(
        folder,
        [&] {
            Program p(folder);
            std::string out;
            p.commands.Startup();
            out += p.commands.View().status + "\n";
            p.commands.ChooseGame(0);
            out += p.commands.View().status + "\n";
            p.commands.SetOptions();
            out += p.commands.View().status + "\n";
            p.commands.EnterDecisions();
            out += p.commands.View().status + "\n";
            return out;
        },
        &said, &own));
    const std::vector<std::string> lines = Lines(said);
    ASSERT_EQ(lines.size(), 4u) << said;
    const std::string told =
        "efaults of game 01 not saved (printdate=Y, OneCopyPerPlayer=Y): could not write the "
        "settings file " +
        (folder / "GAMEINI.TLX").string() + " (Permission denied; " + FolderAdvice(folder, own) + ")";
    const char* routes[] = {"start-up", "choosing the game", "Set Options", "Enter Decisions"};
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(routes[i]);
        ExpectToldAsRefused(lines[i], folder, routes[i], own);
        const size_t at = lines[i].find(told);
        ASSERT_NE(at, std::string::npos) << lines[i];
        // Only a note of another matter may follow: the reason printing is off.
        const std::string after = lines[i].substr(at + told.size());
        const std::string command =
            own ? "; this user can make it writable again with: chmod u+w " + folder.string() : "";
        EXPECT_TRUE(after == command ||
                    (after.starts_with("; Print Reports waits for a run") && after.ends_with(command)))
            << lines[i];
    }
    EXPECT_EQ(test::ReadAll(folder / "GAMEINI.TLX"), before);
}

// A teacher new to the class, not yet in the folder's group, in the class folder as the README makes
// it (the administrator's, of the class's group) or as a teacher makes it: told the administrator's
// command that puts them in the group, never sent off to a folder of their own, away from the
// class's games.
TEST(UnwritableFolderTest, ATeacherNotInTheFoldersGroupIsToldTheCommandThatLetsThemIn) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    const test::TestUser newcomer{test::kNobody, test::kNobody, {}};
    for (const uid_t owner : {uid_t{0}, t.a.uid}) {
        SCOPED_TRACE(owner == 0 ? "the administrator's folder" : "a teacher's folder");
        const auto folder = test::ScratchDir("not_in_the_group");
        test::Share(folder, owner, t.classGroup, 02775);
        std::string said;
        ASSERT_TRUE(test::AsUser(
            newcomer, folder,
            [&] {
                Program p(folder);
                p.commands.Startup();
                return p.commands.View().status;
            },
            &said));
        EXPECT_NE(said.find("this user may not write in the folder " + folder.string() +
                            ": this user is not in its group tlxclass"),
                  std::string::npos)
            << said;
        const std::string command =
            "; the administrator can let this user write it, after which this user logs in again, with: "
            "usermod -a -G tlxclass nobody";
        ASSERT_GE(said.size(), command.size()) << said;
        EXPECT_EQ(said.substr(said.size() - command.size()), command) << said;
        EXPECT_EQ(said.find(kProgramHomeVariable), std::string::npos) << said;
        EXPECT_TRUE(std::filesystem::is_empty(folder));
    }
}

}  // namespace
}  // namespace tlx

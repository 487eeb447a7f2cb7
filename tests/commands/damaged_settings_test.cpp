// A settings file that was damaged, or is no settings file at all: nothing is written to it or to
// any decision file, the status line says which file and what could not be read, and every command
// that would have written into a damaged file says so instead. Into another program's file, which
// holds nothing the program cannot read, New Game adds a game of its own that takes no other
// game's section, data folder or decision file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/game_state.h"
#include "commands/main_commands.h"
#include "commands/options_logic.h"
#include "filesafety/write_failure.h"
#include "gamefiles/decision_file.h"
#include "platform/profile_file.h"
#include "platform/program_info.h"
#include "printing/recording_device.h"
#include "support/print_everything.h"
#include "support/quiet_window.h"
#include "support/run_checks.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

namespace fs = std::filesystem;
using test::ReadAll;
using test::WriteAll;

class QuietHost : public test::QuietWindow {
  public:
    void ShowGameOptions(GameState&, std::function<void()> closed) override {
        ++optionDialogs;
        closed();
    }
    int optionDialogs = 0;
};

// Points the program folder at a case's folder and back to the default when the case ends, also
// when an ASSERT ends the test, so that no later test reads or writes in this test's folder.
class ProgramFolderScope {
  public:
    explicit ProgramFolderScope(const std::string& folder) { SetProgramFolderForTesting(folder); }
    ~ProgramFolderScope() { SetProgramFolderForTesting(""); }
    ProgramFolderScope(const ProgramFolderScope&) = delete;
    ProgramFolderScope& operator=(const ProgramFolderScope&) = delete;
};

// Every file of the folder with its bytes, hidden ones (lock files, temporaries) too.
std::vector<std::pair<std::string, std::string>> Files(const fs::path& dir) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& e : fs::directory_iterator(dir))
        files.emplace_back(e.path().filename(), ReadAll(e.path()));
    std::sort(files.begin(), files.end());
    return files;
}

TEST(DamagedSettingsTest, ADamagedFileIsSaidAndNeitherItNorAnyDecisionFileIsWritten) {
    const struct {
        const char* name;
        std::string ini;                     // "<data>" stands for the other data folder
        bool decisionsHere, decisionsThere;  // DECIS01.TLX in the program folder, in the data folder
        std::vector<std::string> said;       // what the status line names
        const char* newGame;                 // none: the file is damaged and gets no new game
    } cases[] = {
        {"the program's own file with one header cut off",
         "[DATA]\r\nPRINTER=PDF File\r\nPattern=01\r\n\r\n[DATA01\r\nInstructor=Prof\r\nAssistant=Asst\r\n"
         "Course=Banking\r\nSection=A\r\nName=Fall "
         "Term\r\nCurrentCycle=10\r\nHighCycle=10\r\nNumberofbanks=8\r\n"
         "Economy=4\r\n",
         true,
         false,
         {"line 5 \"[DATA01\" is a section header without its \"]\""},
         nullptr},
        {"a file cut in the middle of a line",
         "[DATA]\r\nPattern=01\r\n\r\n[DATA01]\r\nInstructor=Prof\r\nAssistant=Asst\r\nCourse=Banking\r\n"
         "Section=A\r\nNa",
         true,
         false,
         {"line 9 \"Na\" is neither a setting nor a section header",
          "section [DATA01] holds settings but no game name"},
         nullptr},
        {"the only game's header with a \"[\" too many",
         "[DATA]\r\nPattern=01\r\n\r\n[[DATA01]\r\nName=Fall Term\r\nCurrentCycle=10\r\nEconomy=4\r\n",
         true,
         false,
         {"line 4 \"[[DATA01]\" is a section header with a \"[\" too many, so game 01's settings below it "
          "belong to no game"},
         nullptr},
        {"another program's file with a [Data] section",
         "[Data]\r\nLastFile=C:\\work\\a.txt\r\nColour=blue\r\n\r\n[Window]\r\nWidth=800\r\n",
         false,
         false,
         {"no section DATA00 to DATA99 has a game name"},
         "New Game 01"},
        {"a game whose name line was cut off, with its own data folder",
         "[DATA]\r\nPattern=01\r\n\r\n[DATA01]\r\nInstructor=Prof\r\nAssistant=Asst\r\nCourse=Banking\r\n"
         "Section=A\r\nDATADIRECTORY=<data>/\r\nCurrentCycle=10\r\nHighCycle=10\r\nNumberofbanks=8\r\n"
         "Bank1=First\r\nBank1Players=3\r\nEconomy=4\r\n",
         false,
         true,
         {"section [DATA01] holds settings but no game name"},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path home = test::ScratchDir("damaged_home");
        const fs::path data = test::ScratchDir("damaged_data");
        const std::string ini = (home / "GAMEINI.TLX").string();
        std::string bytes = c.ini;
        if (const size_t at = bytes.find("<data>"); at != std::string::npos)
            bytes.replace(at, 6, data.string());
        WriteAll(ini, bytes);
        std::string decisions(76800, '\0');
        for (size_t i = 0; i < decisions.size(); i += 97) decisions[i] = static_cast<char>(i % 251);
        if (c.decisionsHere) WriteAll(home / "DECIS01.TLX", decisions);
        if (c.decisionsThere) WriteAll(data / "DECIS01.TLX", decisions);
        const auto homeBefore = Files(home), dataBefore = Files(data);

        const ProgramFolderScope folder(home.string());
        auto gs = MakeGameState();
        QuietHost host;
        MainCommands commands(*gs, host);
        commands.Startup();

        const std::string status = commands.View().status;
        EXPECT_EQ(status.rfind("The settings file " + ini + " holds no game the program can read (", 0), 0u)
            << status;
        for (const std::string& said : c.said) EXPECT_NE(status.find(said), std::string::npos) << status;
        const std::string end = "; no game is opened";
        EXPECT_EQ(status.substr(status.size() - std::min(status.size(), end.size())), end) << status;
        EXPECT_TRUE(commands.View().games.empty());
        EXPECT_FALSE(commands.GameCommandsEnabled());
        EXPECT_EQ(host.optionDialogs, 0);
        EXPECT_EQ(Files(home), homeBefore) << "the settings file and the decision files byte for byte";
        EXPECT_EQ(Files(data), dataBefore);

        commands.NewGame();
        if (!c.newGame) {
            EXPECT_TRUE(commands.View().games.empty());
            EXPECT_EQ(commands.View().status.rfind(
                          "No new game: the settings file " + ini + " could not be written (", 0),
                      0u)
                << commands.View().status;
            EXPECT_EQ(Files(home), homeBefore);
            EXPECT_EQ(Files(data), dataBefore);
            continue;
        }
        // New Game adds a section of its own; the text before it stays as it was.
        ASSERT_EQ(commands.View().games, std::vector<std::string>{c.newGame});
        const std::string after = ReadAll(ini);
        EXPECT_EQ(after.substr(0, bytes.size()), bytes);
        const std::string nn = std::string(c.newGame + 9);
        EXPECT_NE(after.find("\r\n[Data" + nn + "]\r\nInstructor=Instructor\r\n"), std::string::npos)
            << after;
        EXPECT_EQ(gs->settings.gdatadir, home.string() + "/") << "never another game's data folder";
        EXPECT_TRUE(fs::exists(home / ("DECIS" + nn + ".TLX")));
        if (c.decisionsHere) {
            EXPECT_EQ(ReadAll(home / "DECIS01.TLX"), decisions);
        }
        // A decision saved in the new game goes to its own file only.
        gs->decisions.gdecbuf(100) = 7.5;
        EXPECT_TRUE(
            WriteDecisionFile(gs->settings, gs->decisions, gs->decisionStatus, gs->catalogue.ggamenumber))
            << gs->decisionStatus.gdecstatus;
        EXPECT_EQ(gs->decisions.gdecfile, (home / ("DECIS" + nn + ".TLX")).string());
        EXPECT_EQ(Files(data), dataBefore) << "the old game's data folder is untouched";
    }
}

// The host of the through-every-command test: the options dialog changes the instructor and saves;
// the report dialog prints with the machine's default printer, as the real dialogs do.
class DialogHost : public test::QuietWindow {
  public:
    void ShowGameOptions(GameState& gs, std::function<void()> closed) override {
        OptionsSession session = LoadOptionsForm(gs.settings, nullptr);
        OptionsForm form = session.shown;
        form.Prof = "Someone New";
        optionsSaved = SaveOptions(gs.settings, gs.model, gs.print, gs.printer, gs.catalogue, session, form,
                                   &optionsMessage);
        closed();
    }
    bool ShowReportDialog(GameState& gs, std::function<void()> closed) override {
        RecordingDevice device;
        RegistryStore registry;
        test::PrintEveryReport(gs, device, registry, false);
        printed = gs.printOutcome.gprintfailed == 0;
        closed();
        return true;
    }
    bool optionsSaved = true;
    std::string optionsMessage;
    bool printed = false;
};

// A file that lists its game but holds text the program cannot read stays byte for byte through
// start-up, New Game, the options' save, a Run and a print, and each of them says why it wrote
// nothing. A game section cut off in the middle of a line lost its economy and starting position:
// the run says which settings it lacked and what it used. A header cut off before its "]" keeps
// the next game's data folder from the game above it.
TEST(DamagedSettingsTest, ACutFileStaysByteForByteThroughEveryCommandAndEachSaysWhy) {
    const struct {
        const char* name;
        bool cutLine;  // else a second game's header is cut
        std::string firstFault;
        std::string lacks;  // what the run says the game lacked; empty: nothing
    } cases[] = {
        {"a game section cut in the middle of a line", true,
         "line 8 \"Econ\" is neither a setting nor a section header",
         "game 01 lacks settings and uses in their place: Economy (1), Position (2), Competitive (Y), "
         "CompQuarter (2.4), Printdate (Y), PrintHeader (Y), BreakUpByBank (Y), PrintReverse (N), PrintCover "
         "(N), OneCopyPerPlayer (Y); nothing is written into the settings file until it is repaired"},
        {"a second game's header cut before its \"]\"", false,
         "line 19 \"[DATA02\" is a section header without its \"]\", so game 02's settings below it belong "
         "to no game",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FixtureGame game("damaged_every_command", {.banks = 1, .currentCycle = 7, .economy = 3});
        const fs::path spring = test::ScratchDir("damaged_spring");
        std::string bytes = ReadAll(game.SettingsFile());
        // The game's decisions lie in the program folder, as for a game without a data folder.
        const size_t dir = bytes.find("DATADIRECTORY=");
        bytes.erase(dir, bytes.find("\r\n", dir) + 2 - dir);
        if (c.cutLine)
            bytes.erase(bytes.find("Economy=") + 4);
        else
            bytes +=
                "\r\n[DATA02\r\nName=Spring\r\nDATADIRECTORY=" + spring.string() + "\r\nCurrentCycle=9\r\n";
        WriteAll(game.SettingsFile(), bytes);
        const std::string ini = game.SettingsFile();
        const std::string why =
            "(the program writes nothing into it while it holds text it cannot read: " + c.firstFault +
            "; repair that in a text editor, or move the file away to start afresh)";
        const std::string refusal = "could not write the settings file " + ini + " " + why;

        const ProgramFolderScope folder(game.Folder().string());
        auto gs = MakeGameState();
        DialogHost host;
        MainCommands commands(*gs, host);
        commands.Startup();
        const std::string status = commands.View().status;
        ASSERT_EQ(commands.View().games, std::vector<std::string>{"Fixture damaged_every_command"}) << status;
        EXPECT_NE(
            status.find("ettings file " + ini + " has text the program cannot read (" + c.firstFault + ")"),
            std::string::npos)
            << status;
        EXPECT_NE(
            status.find("nothing is written into it until that is repaired in a text editor, or the file is "
                        "moved away to start afresh"),
            std::string::npos)
            << status;
        if (!c.lacks.empty()) {
            EXPECT_NE(status.find(c.lacks), std::string::npos) << status;
        }
        EXPECT_EQ(gs->settings.gdatadir, game.Folder().string() + "/") << "never the next game's data folder";
        EXPECT_EQ(ReadAll(ini), bytes);

        commands.NewGame();
        EXPECT_EQ(commands.View().status,
                  "No new game: the settings file " + ini + " could not be written " + why);
        EXPECT_EQ(commands.View().games.size(), 1u);
        EXPECT_EQ(ReadAll(ini), bytes);

        commands.SetOptions();
        EXPECT_FALSE(host.optionsSaved);
        EXPECT_EQ(host.optionsMessage, "C" + refusal.substr(1) + "; nothing was saved.");
        EXPECT_EQ(ReadAll(ini), bytes);

        commands.RunButton();
        ASSERT_EQ(gs->model.grunfailed, 0) << gs->model.grunmessage;
        EXPECT_EQ(gs->decisionStatus.gdecstatus, "") << "the game's own decision file";
        const std::string run = commands.View().status;
        EXPECT_EQ(
            run.rfind("The game's quarter was not saved: " + refusal +
                          "; the game stays at Quarter 2.3, which the next Run replays; Finished Running "
                          "Cycle 2.3",
                      0),
            0u)
            << run;
        if (!c.lacks.empty()) {
            EXPECT_NE(run.find(c.lacks), std::string::npos) << run;
        }
        EXPECT_EQ(commands.View().period, "2.3");
        EXPECT_EQ(ReadAll(ini), bytes);

        gs->printer.gdefaultprinter = "Office Laser";
        commands.PrintReports();
        EXPECT_TRUE(host.printed) << "the print goes on with the default printer: "
                                  << gs->printOutcome.gprintproblem;
        EXPECT_NE(
            commands.View().status.find(refusal + ", so the default printer was used but not saved as the "
                                                  "game's printer"),
            std::string::npos)
            << commands.View().status;
        EXPECT_EQ(ReadAll(ini), bytes);

        // A decision saved for game 1 goes to its own file, in the program folder.
        DecisionImage base = CopyDecisionImage(gs->decisions);
        gs->decisions.gdecbuf(DecisionValueNumber(2, 4, 1, 6) - 1) = 0.0825f;
        EXPECT_TRUE(SaveChangedDecisionBlocks(gs->settings, gs->decisions, gs->decisionStatus,
                                              gs->catalogue.ggamenumber, base, nullptr));
        EXPECT_TRUE(fs::is_empty(spring)) << "nothing in the other game's data folder";
    }
}

// Plain text as UTF-16 little endian with its byte-order mark.
std::string Utf16(const std::string& ascii) {
    std::string out = "\xFF\xFE";
    for (char c : ascii) out += std::string(1, c) + '\0';
    return out;
}

// Each kind of damage is named on the start-up note, with the line where it starts.
TEST(DamagedSettingsTest, EachKindOfDamageIsNamedAtStartUp) {
    using namespace std::string_literals;
    const std::string game = "[DATA01]\r\nName=Fall\r\nCurrentCycle=7\r\n";
    const struct {
        const char* name;
        std::string bytes;
        std::string said;
    } cases[] = {
        {"a header cut in the middle of its name", game + "[DATA0\r\nName=Spring\r\n",
         "line 4 \"[DATA0\" is a section header without its \"]\", so the settings below it belong to no "
         "game"},
        {"a game's section twice", game + "[DATA01]\r\nEconomy=4\r\n",
         "line 4 \"[DATA01]\" repeats the section of line 1, so its settings are read for no game"},
        {"a game number of three digits", game + "[DATA100]\r\nName=Winter\r\n",
         "line 4 \"[DATA100]\" names no game: game sections are numbered DATA00 to DATA99"},
        {"a negative game number", game + "[DATA-1]\r\nName=Winter\r\n",
         "line 4 \"[DATA-1]\" names no game: game sections are numbered DATA00 to DATA99"},
        {"NUL bytes in a setting's name", game + "Eco\0\0my=1\r\n"s, "line 4 \"Eco??my=1\" holds NUL bytes"},
        {"a control character in a setting's name", game + "Eco\x01nomy=1\r\nPosition=2\r\n",
         "line 4 \"Eco?nomy=1\" is a setting whose name holds control characters"},
        {"a CR LF file cut between the CR and LF of its last line", game + "Economy=3\r",
         "line 4 \"Economy=3\" ends in a lone CR where the file's lines end in CR LF, so the file was cut "
         "off "
         "after it"},
        {"a UTF-16 file of an odd number of bytes", Utf16(game + "Economy=3") + std::string(1, '\0'),
         "line 4 \"Economy=3\" ends in half a character: the UTF-16 file has an odd number of bytes, so it "
         "was cut off there"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path home = test::ScratchDir("damaged_kinds");
        const std::string ini = (home / "GAMEINI.TLX").string();
        WriteAll(ini, c.bytes);
        const ProgramFolderScope folder(home.string());
        auto gs = MakeGameState();
        QuietHost host;
        MainCommands commands(*gs, host);
        commands.Startup();
        EXPECT_EQ(commands.View().games, std::vector<std::string>{"Fall"});
        EXPECT_NE(commands.View().status.find("ettings file " + ini + " has text the program cannot read (" +
                                              c.said + ")"),
                  std::string::npos)
            << commands.View().status;
        commands.NewGame();
        EXPECT_EQ(commands.View().games, std::vector<std::string>{"Fall"});
        EXPECT_EQ(ReadAll(ini), c.bytes);
    }
}

}  // namespace
}  // namespace tlx

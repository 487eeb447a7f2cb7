// Start-up on a settings file that was damaged or is no settings file at all: nothing is written to
// it or to any decision file, the status line says which file and what could not be read, no game
// is opened, and New Game adds a game of its own that takes no other game's section, data folder
// or decision file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/game_state.h"
#include "commands/main_commands.h"
#include "gamefiles/decision_file.h"
#include "platform/profile_file.h"
#include "platform/program_info.h"
#include "platform/write_failure.h"
#include "support/quiet_window.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

namespace fs = std::filesystem;
using test::ReadAll;
using test::WriteAll;

class QuietHost : public test::QuietWindow {
  public:
    void ShowGameOptions(GameState&) override { ++optionDialogs; }
    int optionDialogs = 0;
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
        const char* newGame;
    } cases[] = {
        {"the program's own file with one header cut off",
         "[DATA]\r\nPRINTER=PDF File\r\nPattern=01\r\n\r\n[DATA01\r\nInstructor=Prof\r\nAssistant=Asst\r\n"
         "Course=Banking\r\nSection=A\r\nName=Fall "
         "Term\r\nCurrentCycle=10\r\nHighCycle=10\r\nNumberofbanks=8\r\n"
         "Economy=4\r\n",
         true,
         false,
         {"line 5 \"[DATA01\" is a section header without its \"]\""},
         "New Game 02"},
        {"a file cut in the middle of a line",
         "[DATA]\r\nPattern=01\r\n\r\n[DATA01]\r\nInstructor=Prof\r\nAssistant=Asst\r\nCourse=Banking\r\n"
         "Section=A\r\nNa",
         true,
         false,
         {"line 9 \"Na\" is neither a setting nor a section header",
          "section [DATA01] holds settings but no game name"},
         "New Game 02"},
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
         "New Game 02"},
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

        SetProgramFolderForTesting(home.string());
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

        // New Game adds a section of its own; the damaged text before it stays as it was.
        commands.NewGame();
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
        SetProgramFolderForTesting("");
    }
}

}  // namespace
}  // namespace tlx

// A decision file larger than any game file (something else filled it) is no game's decisions: the
// start, the choice of the game, the decision form and a Run each tell it, with the backup as the way
// out, and none of them reads, runs or writes it. A long file under that size keeps today's reading.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>

#include "commands/game_state.h"
#include "commands/main_commands_fixture.h"
#include "decisions/decision_file_access.h"
#include "decisions/decision_form.h"
#include "filesafety/write_failure.h"
#include "gamefiles/decision_file.h"
#include "support/run_checks.h"

namespace tlx {
namespace {

namespace fs = std::filesystem;

bool Holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(OversizedDecisionsTest, AFileOverFourMiBIsToldAndNotReadRunOrWritten) {
    test::FixtureGame game("oversized_decisions", {.banks = 1, .currentCycle = 7, .highCycle = 7});
    fs::resize_file(game.DecisionFile(), 5000000);
    const std::string before = test::ReadAll(game.DecisionFile());
    const std::string told = "he decision file " + game.DecisionFile() +
                             " cannot be read (the file is too large, 5000000 bytes where a game file holds "
                             "at most 4194304: restore it from a backup";
    test::Program p(game.Folder());
    const std::string& status = p.commands.View().status;
    p.commands.Startup();
    EXPECT_TRUE(Holds(status, told)) << status;
    p.commands.ChooseGame(0);
    EXPECT_TRUE(Holds(status, told)) << status;
    {
        auto form = DecisionFormOf(p.gs);
        form->InitDecisionForm();
        EXPECT_TRUE(Holds(form->status, told)) << form->status;
        EXPECT_FALSE(form->ValuesShown());
        EXPECT_FALSE(form->SaveToDisk()) << form->status;
        EXPECT_TRUE(Holds(form->status, told)) << form->status;
        EXPECT_FALSE(Holds(form->status, "more than the 76800")) << form->status;
    }
    p.commands.RunButton();
    EXPECT_TRUE(status.starts_with("Run Failed, nothing was run")) << status;
    EXPECT_TRUE(Holds(status, told)) << status;
    EXPECT_FALSE(Holds(status, "its first 76800 bytes are read")) << status;
    EXPECT_EQ(game.Setting("CurrentCycle"), "7");
    EXPECT_EQ(test::ReadAll(game.DecisionFile()), before) << "the file was written";
}

// A file that grew past a game file's size after the form read it: the form's save of a changed
// value is refused with what the read says of it, not as a long decision file, and writes nothing.
TEST(OversizedDecisionsTest, ASaveOfAFileThatGrewOverFourMiBSaysWhatTheReadSays) {
    test::FixtureGame game("grown_decisions", {.banks = 1, .currentCycle = 7, .highCycle = 7});
    test::Program p(game.Folder());
    p.commands.Startup();
    auto form = DecisionFormOf(p.gs);
    form->InitDecisionForm();
    ASSERT_TRUE(form->ValuesShown()) << form->status;
    p.gs.decisions.gdecbuf(DecisionBlockStart(2, 3, 1)) = 5;
    fs::resize_file(game.DecisionFile(), 5000000);
    const std::string before = test::ReadAll(game.DecisionFile());
    EXPECT_FALSE(form->SaveToDisk());
    const std::string told = "The decision file " + game.DecisionFile() +
                             " cannot be read (the file is too large, 5000000 bytes where a game file holds "
                             "at most 4194304: restore it from a backup";
    EXPECT_TRUE(Holds(form->status, told)) << form->status;
    EXPECT_FALSE(Holds(form->status, "more than the 76800")) << form->status;
    EXPECT_EQ(test::ReadAll(game.DecisionFile()), before) << "the file was written";
}

// Longer than a decision file but within a game file's size: its first 76,800 bytes are the
// decisions, as before, and the start says nothing of its size.
TEST(OversizedDecisionsTest, ALongFileUnderTheLimitIsReadAsBefore) {
    test::FixtureGame game("long_decisions", {.banks = 1, .currentCycle = 7, .highCycle = 7});
    fs::resize_file(game.DecisionFile(), 100000);
    test::Program p(game.Folder());
    const std::string& status = p.commands.View().status;
    p.commands.Startup();
    EXPECT_FALSE(Holds(status, "too large")) << status;
    p.commands.RunButton();
    EXPECT_TRUE(status.starts_with("Finished Running Cycle 2.3")) << status;
    EXPECT_TRUE(Holds(status, "its first 76800 bytes are read as the decisions")) << status;
    EXPECT_EQ(fs::file_size(game.DecisionFile()), 100000u);
}

// A named pipe at the decision file's name is no file: the start tells it with the command that
// removes it, and nothing reads from it (a read would wait on it for ever).
TEST(OversizedDecisionsTest, ANamedPipeAtTheDecisionFilesNameIsToldAtTheStart) {
    test::FixtureGame game("piped_decisions", {.banks = 1, .currentCycle = 7, .highCycle = 7});
    fs::remove(game.DecisionFile());
    ASSERT_EQ(::mkfifo(game.DecisionFile().c_str(), 0664), 0);
    test::Program p(game.Folder());
    const std::string& status = p.commands.View().status;
    p.commands.Startup();
    EXPECT_TRUE(Holds(status, "stands where the file should be, and is no file")) << status;
    EXPECT_TRUE(status.ends_with("with: rm " + game.DecisionFile())) << status;
}

}  // namespace
}  // namespace tlx

// A run game's decision file cut short is damaged, and said so as a missing one is: at the start,
// on choosing the game, in the decision form, by a Run and by a save, with the quarters it still
// holds and the backup to restore it from; no Run replays the missing decisions as a new file's, and
// the form's first Save writes what the teacher typed.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "commands/main_commands_fixture.h"
#include "decisions/decision_form.h"
#include "gamefiles/decision_file.h"
#include "support/run_checks.h"

namespace tlx {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<DecisionForm> OpenForm(GameState& gs) {
    auto f = DecisionFormOf(gs);
    f->InitDecisionForm();
    return f;
}

bool Holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A game of two banks run to 2.4 (it stands at 3.1, whose decisions are entered), its file cut at
// three lengths: inside the history, inside the quarters run, after them.
TEST(CutShortDecisionsTest, EveryCommandTellsWhatTheFileHoldsAndTheFirstSaveKeepsWhatWasTyped) {
    const std::string restore = "restore it from a backup (README, \"Backing up and restoring games\")";
    struct Case {
        const char* name;
        int bytes;
        std::string holds;  // what follows "is cut short: "
        int firstLost;      // the first quarter lost (cycle); the form shows it empty when run
    } cases[] = {
        {"inside the history", 10000,
         "it holds none of the quarters the game has run (2.2 to 2.4), and the decisions from 1.1 on are "
         "lost (it has 10000 of its 76800 bytes)",
         1},
        // 2.2 of both banks ends at byte 35,520; 2.3 would end at 39,360.
        {"inside the quarters run", 39000,
         "it holds 2.2 of the quarters the game has run (2.2 to 2.4), and the decisions from 2.3 on are lost "
         "(it has 39000 of its 76800 bytes)",
         7},
        // 2.4 ends at byte 43,200; 3.1, entered but not run, would end at 47,040.
        {"after the quarters run", 45000,
         "it holds every quarter the game has run (2.2 to 2.4), and the decisions from 3.1 on are lost (it "
         "has 45000 of its 76800 bytes)",
         9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FixtureGame game("cut_short",
                               {.banks = 2, .currentCycle = 9, .decidedThrough = 9, .highCycle = 8});
        fs::resize_file(game.DecisionFile(), c.bytes);
        const std::string told = "he decision file " + game.DecisionFile() + " is cut short: " + c.holds;
        test::Program p(game.Folder());
        const std::string& status = p.commands.View().status;

        p.commands.Startup();
        EXPECT_TRUE(Holds(status, told + ": " + restore)) << status;
        p.commands.ChooseGame(0);
        EXPECT_TRUE(Holds(status, told + ": " + restore)) << status;

        // The form: told, the quarters run that the file does not hold shown empty.
        {
            auto form = OpenForm(p.gs);
            EXPECT_TRUE(form->status.starts_with("T" + told)) << form->status;
            EXPECT_TRUE(Holds(form->status, "Restore it from a backup")) << form->status;
            EXPECT_FALSE(Holds(form->status, "999")) << form->status;
            for (int cycle = 6; cycle <= 9; ++cycle) {
                form->SwitchQuarter(cycle);
                EXPECT_EQ(form->ValuesShown(), cycle < c.firstLost || cycle > 8) << "cycle " << cycle;
            }
            EXPECT_EQ(fs::file_size(game.DecisionFile()), static_cast<uintmax_t>(c.bytes));
        }

        // A Run of 3.1, which the file lost in every case, runs nothing and names the file.
        p.commands.RunButton();
        EXPECT_TRUE(
            status.starts_with("Run Failed, nothing was run, as the decisions of 3.1 or a quarter before "
                               "it are lost: the decision file " +
                               game.DecisionFile() + " is cut short: " + c.holds + ": " + restore))
            << status;
        EXPECT_FALSE(Holds(status, "incomplete")) << status;
        EXPECT_FALSE(p.commands.PrintEnabled());
        EXPECT_EQ(game.Setting("CurrentCycle"), "9");
        // The quarters it holds still run, and the line names the file as cut short.
        ASSERT_TRUE(p.commands.PeriodLeave("2.4"));
        p.commands.RunButton();
        if (c.firstLost > 8) {
            EXPECT_TRUE(status.starts_with("Finished Running Cycle 2.4")) << status;
            EXPECT_TRUE(Holds(status, "t" + told)) << status;
        } else {
            EXPECT_TRUE(status.starts_with("Run Failed, nothing was run, as the decisions of 2.4")) << status;
        }

        // A value typed for 3.1 is saved by the first Save, which writes the file whole and says
        // what now stands where the decisions were missing; the next Run of 3.1 fails where a quarter's
        // loan rates are a new file's 0, never passing them for the teams' decisions.
        {
            auto form = OpenForm(p.gs);
            form->SwitchQuarter(9);
            form->BoxEdited(8, "25");
            EXPECT_TRUE(form->SaveToDisk()) << form->status;
            EXPECT_TRUE(form->status.starts_with("Decisions saved to ")) << form->status;
            EXPECT_TRUE(
                Holds(form->status, "It had been cut short (" + std::to_string(c.bytes) +
                                        " of its 76800 bytes) and is whole now: a new file's values (0, "
                                        "and 999 in the limits) stand where decisions were missing"))
                << form->status;
            EXPECT_EQ(fs::file_size(game.DecisionFile()), 76800u);
        }
        {
            auto again = OpenForm(p.gs);
            again->SwitchQuarter(9);
            EXPECT_TRUE(again->ValuesShown());
            EXPECT_EQ(again->boxes.DecBox(8), "25");
        }
        ASSERT_TRUE(p.commands.PeriodLeave("3.1"));
        p.commands.RunButton();
        EXPECT_TRUE(status.starts_with("Run Failed, incomplete decisions for Bank ")) << status;
        EXPECT_EQ(game.Setting("CurrentCycle"), "9");
    }
}

// A new game's file cut short loses what was entered for 2.2: told as such, with no quarter run.
TEST(CutShortDecisionsTest, ANewGamesFileCutShortIsToldToo) {
    test::FixtureGame game("cut_short_new", {.banks = 1, .currentCycle = 6, .highCycle = 6});
    fs::resize_file(game.DecisionFile(), 30000);
    test::Program p(game.Folder());
    p.commands.Startup();
    EXPECT_TRUE(
        Holds(p.commands.View().status,
              "he decision file " + game.DecisionFile() +
                  " is cut short: it holds the quarters up to 1.4, and the decisions from 2.1 on are lost "
                  "(it has 30000 of its 76800 bytes)"))
        << p.commands.View().status;
}

}  // namespace
}  // namespace tlx

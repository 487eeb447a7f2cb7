// A quarter whose decisions were never entered is told as not entered, by the bank and quarter
// that lack them, and never as decisions lost; a quarter a cut of the decision file took stays
// told as lost, with the backup to restore it from.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "commands/main_commands_fixture.h"
#include "support/run_checks.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

bool Holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(QuarterNotEnteredTest, ARunToAQuarterNeverEnteredSaysSoAndOnlyACutOneSendsToTheBackup) {
    struct Case {
        const char* name;
        bool newGame;     // a first start in an empty folder, nothing entered
        int decided;      // the fixture's last quarter with decisions (cycle; 2.2 is 6)
        int high;         // the fixture's highest quarter run
        int bytes;        // the decision file's length (76800: whole)
        std::string ran;  // how the Run's line starts
        bool lost;        // whether the line speaks of lost decisions and a backup
    } cases[] = {
        {"a new game run to 2.4 with nothing entered", true, 0, 0, 76800,
         "Run Failed, incomplete decisions for Bank 1 Quarter 2.2: the five loan rates are 0, so Bank 1's "
         "decisions of 2.2 are not entered: enter them with Enter Decisions",
         false},
        {"a game run to 2.3 whose 2.4 was never entered", false, 7, 7, 76800,
         "Run Failed, incomplete decisions for Bank 1 Quarter 2.4: the five loan rates are 0, so Bank 1's "
         "decisions of 2.4 are not entered: enter them with Enter Decisions",
         false},
        {"a game run to 2.3 whose file a cut took 2.3 from", false, 8, 7, 38400,
         "Run Failed, the decisions of Banks 1 and 2 in 2.3 were lost when the decision file was cut short; "
         "the decision file ",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::path folder;
        std::unique_ptr<test::FixtureGame> game;
        if (c.newGame) {
            folder = test::ScratchDir("not_entered_new");
        } else {
            game = std::make_unique<test::FixtureGame>(
                "not_entered",
                test::FixtureOptions{
                    .banks = 2, .currentCycle = 8, .decidedThrough = c.decided, .highCycle = c.high});
            std::filesystem::resize_file(game->DecisionFile(), c.bytes);
            folder = game->Folder();
        }
        test::Program p(folder);
        p.commands.Startup();
        ASSERT_TRUE(p.commands.PeriodLeave("2.4"));
        p.commands.RunButton();
        const std::string& status = p.commands.View().status;
        EXPECT_TRUE(status.starts_with(c.ran)) << status;
        EXPECT_EQ(Holds(status, "lost"), c.lost) << status;
        EXPECT_EQ(Holds(status, "restore it from a backup"), c.lost) << status;
    }
}

// A game run to 3.4 whose file a cut took from 4.1 on, 4.1 never entered: the start and a Run of
// 4.1 tell it as not in the file, never as lost, with Enter Decisions before the backup.
TEST(QuarterNotEnteredTest, AQuarterAfterTheLastRunThatACutTookIsToldWithEnterDecisionsFirst) {
    test::FixtureGame game("cut_after_run",
                           {.banks = 2, .currentCycle = 13, .decidedThrough = 12, .highCycle = 12});
    std::filesystem::resize_file(game.DecisionFile(), 61440);  // the end of 3.4
    test::Program p(game.Folder());
    p.commands.Startup();
    const std::string& status = p.commands.View().status;
    const std::string way =
        "enter them with Enter Decisions from the teams' papers, or restore it from a backup";
    EXPECT_TRUE(Holds(status,
                      "it holds every quarter the game has run (2.2 to 3.4) whole, and the decisions "
                      "from 4.1 on are not in it: " +
                          way))
        << status;
    ASSERT_TRUE(p.commands.PeriodLeave("4.1"));
    p.commands.RunButton();
    EXPECT_TRUE(
        status.starts_with("Run Failed, the decisions of Banks 1 and 2 in 4.1 are not in the decision "
                           "file, which was cut short before a Run used them; the decision file "))
        << status;
    EXPECT_TRUE(Holds(status, way)) << status;
    EXPECT_FALSE(Holds(status, "lost")) << status;
}

// A game run to 3.4 whose file was cut at the end of 3.1: the line after a Run of 3.1 and after its
// print, and the start after them, name 3.1 as the last quarter that can run and 3.2 to 3.4 as lost,
// with the way back, and never send the teacher on to 4.1, whose Run would fail.
TEST(QuarterNotEnteredTest, TheLineAfterARunAndAPrintNamesTheLastQuarterThatCanRunAndTheQuartersACutTook) {
    test::FixtureGame game("cut_at_quarter_end",
                           {.banks = 2, .currentCycle = 13, .decidedThrough = 12, .highCycle = 12});
    std::filesystem::resize_file(game.DecisionFile(), 49920);  // the end of 3.1
    test::Program p(game.Folder());
    p.commands.Startup();
    const std::string& status = p.commands.View().status;
    const std::string next =
        "the game has been run to 3.4, but the decisions of 3.2 to 3.4 were lost when the decision file was "
        "cut "
        "short: 3.1 is the last quarter that can run until they are typed again with Enter Decisions from "
        "the "
        "teams' papers, or the file is restored from a backup";
    ASSERT_TRUE(p.commands.PeriodLeave("3.1"));
    p.commands.RunButton();
    EXPECT_TRUE(status.starts_with("Finished Running Cycle 3.1")) << status;
    EXPECT_TRUE(Holds(status, next)) << status;
    EXPECT_FALSE(Holds(status, "type 4.1")) << status;
    ASSERT_TRUE(p.commands.PrintEnabled());
    p.host.hasReports = true;
    p.host.onReport = [](GameState&) {};
    p.commands.PrintReports();
    EXPECT_TRUE(status.starts_with("Finished Running Reports 3.1")) << status;
    EXPECT_TRUE(Holds(status, next)) << status;
    EXPECT_FALSE(Holds(status, "type 4.1")) << status;
    // The start says the same of the game standing there.
    p.commands.Startup();
    EXPECT_TRUE(Holds(status, next.substr(1))) << status;  // the line's first word is capitalised
    EXPECT_FALSE(Holds(status, "type 4.1")) << status;
    // The line is right: a Run of the next quarter fails at the first quarter lost.
    ASSERT_TRUE(p.commands.PeriodLeave("3.2"));
    p.commands.RunButton();
    EXPECT_TRUE(status.starts_with("Run Failed, the decisions of Banks 1 and 2 in 3.2 were lost")) << status;
}

}  // namespace
}  // namespace tlx

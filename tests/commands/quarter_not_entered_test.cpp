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

}  // namespace
}  // namespace tlx

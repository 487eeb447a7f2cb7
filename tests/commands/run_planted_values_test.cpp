// A value written into the decision file that no entry of the form could give (the rates bounded by
// the model's scale, not by the quarter's market) is the file's damage, wherever it stands: the
// start, the decision form (on its bank's label and in its row) and a Run tell it with its bank,
// quarter and row, and no Run replays it, so no print shows it.
#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <string>

#include "commands/main_commands_fixture.h"
#include "decisions/decision_form.h"
#include "decisions/decision_numbers.h"
#include "support/run_checks.h"

namespace tlx {
namespace {

bool Holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(RunPlantedValuesTest, AValueNoEntryCouldGiveIsToldEverywhereAndNeverRun) {
    struct Planted {
        const char* name;
        int k;
        float v;
        int row;           // the form's row that shows it
        std::string told;  // the row and the value as the row shows it
    } planted[] = {
        {"1e30 as a loan rate", MediumLoanRate, 1e30f, 4, "Medium Loans Interest Rate = 1e+32"},
        {"-1e30 as a loan rate", MediumLoanRate, -1e30f, 4, "Medium Loans Interest Rate = -1e+32"},
        {"150 as the prime rate", PrimeLoanRate, 1.5f, 2, "Prime Loans Interest Rate = 150"},
        {"a huge count of branches", BranchesOpen, 1e9f, 30, "Branches, Open = 1e+09"},
        {"a huge amount of loans bought", SyndicatedBought, 1e8f, 50, "Syndicated Loans, Bought = 1e+08"},
        {"the largest float in a security row", BuyTreasuryBills, FLT_MAX, 64,
         "U.S. Government, 90 Day = 3.40282e+38"},
    };
    // A quarter run (2.3) and one no Run has reached (4.1) of a game that stands at 3.1.
    struct Quarter {
        int cycle;
        std::string label;
        bool run;
    } quarters[] = {{7, "2.3", true}, {13, "4.1", false}};
    for (const Planted& v : planted) {
        for (const Quarter& q : quarters) {
            SCOPED_TRACE(std::string(v.name) + " in " + q.label);
            test::FixtureGame game("planted",
                                   {.banks = 3, .currentCycle = 9, .decidedThrough = 9, .highCycle = 8});
            game.SetDecision(2, q.cycle, v.k, v.v);
            const std::string where = "holds values no entry could give in the decisions of Bank 2 in " +
                                      q.label + " (" + v.told + ")";
            test::Program p(game.Folder());
            const std::string& status = p.commands.View().status;
            p.commands.Startup();
            EXPECT_TRUE(Holds(status, "he decision file " + game.DecisionFile() + " " + where +
                                          ": enter them with Enter Decisions from the teams' papers, or "
                                          "restore it from a backup"))
                << status;

            {
                auto form = DecisionFormOf(p.gs);
                form->InitDecisionForm();
                form->SwitchQuarter(q.cycle);
                EXPECT_EQ(form->blab[1].text, DecisionForm::kDarkRed);
                form->SwitchBank(1);
                EXPECT_TRUE(form->ValuesShown());
                EXPECT_TRUE(form->status.starts_with("The decision file " + where + ", which no team gave"))
                    << form->status;
                for (int r = 1; r <= 111; ++r)
                    EXPECT_EQ(form->RowMarked(static_cast<int16_t>(r)), r == v.row) << r;
                EXPECT_FALSE(form->boxes.DecBox(v.row).empty());
            }

            ASSERT_TRUE(p.commands.PeriodLeave("3.1"));
            p.commands.RunButton();
            if (q.run) {
                // Refused before its quarter runs: never an arithmetic error, nothing to print.
                EXPECT_TRUE(status.starts_with("Run Failed, the decision file " + where)) << status;
                EXPECT_FALSE(Holds(status, "arithmetic")) << status;
                EXPECT_FALSE(p.commands.PrintEnabled());
            } else {
                // A Run that stops before it runs as it always did, and still tells the damage.
                EXPECT_TRUE(status.starts_with("Finished Running Cycle 3.1")) << status;
                EXPECT_TRUE(Holds(status, where)) << status;
            }
        }
    }
}

}  // namespace
}  // namespace tlx

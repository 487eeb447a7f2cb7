// A run game's decision file cut short is damaged, and said so as a missing one is: at the start,
// on choosing the game, in the decision form, by a Run and by a save, with the quarters and banks it
// still holds and the backup to restore it from. A bank's block that the cut took is lost whole and
// stays lost through every save until it is typed again: no Run replays it, and the form's first
// Save writes what the teacher typed.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "commands/main_commands_fixture.h"
#include "decisions/decision_file_damage.h"
#include "decisions/decision_form.h"
#include "decisions/decision_numbers.h"
#include "gamefiles/decision_file.h"
#include "platform/number_format.h"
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

// The file's value of decision k of bank b in cycle c (2.2 is cycle 6), as bits.
uint32_t FileBits(const std::string& file, int bank, int cycle, int k) {
    std::ifstream in(file, std::ios::binary);
    const int year = (cycle + 3) / 4, quarter = (cycle - 1) % 4 + 1;
    in.seekg(4 * (DecisionValueNumber(year, quarter, bank, k) - 1));
    uint32_t bits = 0;
    in.read(reinterpret_cast<char*>(&bits), 4);
    return bits;
}

std::string Label(int cycle) {
    return std::to_string((cycle + 3) / 4) + "." + std::to_string((cycle - 1) % 4 + 1);
}

// A game run to 2.4 (it stands at 3.1, whose decisions are entered), its file cut at one length,
// through the start, the form, a save of a value typed for 3.1 and a Run: a bank's block of a
// quarter that the file does not hold whole is lost whole, and stays lost after the save; no Run
// takes it for the teams' decisions, and every command says the same of it.
TEST(CutShortDecisionsTest, ABlockTheCutTookIsNeverRunOnAndSaysSoThroughTheFormASaveAndARun) {
    const std::string backup = "restore it from a backup (README, \"Backing up and restoring games\")";
    // The teams' papers first, the backup second.
    const std::string restore = "enter them with Enter Decisions from the teams' papers, or " + backup;
    // 2.3 (cycle 7) is quarter slot 10, at bytes 38,400 on, 480 bytes a bank; its loan rates are
    // values 6 to 10 of a bank's block, bytes 20 to 39 of it.
    struct Case {
        const char* name;
        int banks;
        int bytes;
        std::string holds;        // what follows "is cut short (it has N of its 76800 bytes): "
        int lostCycle, lostBank;  // a block the cut took
        int runCycle;             // the quarter run after the save
        std::string ran;          // how that Run's line starts
    } cases[] = {
        {"inside bank 2's block of 2.3 after its loan rates", 2, 39000,
         "it holds 2.2 of the quarters the game has run (2.2 to 2.4) whole, and the decisions of 2.3 (Bank "
         "2) and 2.4 are lost; the decisions from 3.1 on, which no Run has used, are not in it",
         7, 2, 7,
         "Run Failed, the decisions of Bank 2 in 2.3 were lost when the decision file was cut short; the "
         "decision file "},
        {"inside bank 8's block of 2.3 after its loan rates", 8, 41920,
         "it holds 2.2 of the quarters the game has run (2.2 to 2.4) whole, and the decisions of 2.3 (Bank "
         "8) and 2.4 are lost; the decisions from 3.1 on, which no Run has used, are not in it",
         7, 8, 7,
         "Run Failed, the decisions of Bank 8 in 2.3 were lost when the decision file was cut short"},
        {"inside bank 2's block of 2.3 before its loan rates", 2, 38892,
         "it holds 2.2 of the quarters the game has run (2.2 to 2.4) whole, and the decisions of 2.3 (Bank "
         "2) and 2.4 are lost; the decisions from 3.1 on, which no Run has used, are not in it",
         7, 2, 7,
         "Run Failed, the decisions of Bank 2 in 2.3 were lost when the decision file was cut short"},
        // 2.4 of the two banks in play ends at byte 43,200. The quarters after the last one run, which
        // no Run has used, are told apart from those lost.
        {"exactly at 2.4's end", 2, 43200,
         "it holds every quarter the game has run (2.2 to 2.4) whole, and the decisions from 3.1 on are not "
         "in it",
         9, 2, 8, "Finished Running Cycle 2.4; the decision file "},
        {"one value short of 2.4's end", 2, 43196,
         "it holds 2.2 to 2.3 of the quarters the game has run (2.2 to 2.4) whole, and the decisions of 2.4 "
         "(Bank 2) are lost; the decisions from 3.1 on, which no Run has used, are not in it",
         8, 2, 8,
         "Run Failed, the decisions of Bank 2 in 2.4 were lost when the decision file was cut short"},
        {"one value over 2.4's end", 2, 43204,
         "it holds every quarter the game has run (2.2 to 2.4) whole, and the decisions from 3.1 on are not "
         "in it",
         9, 2, 8, "Finished Running Cycle 2.4; the decision file "},
        {"at 0 bytes", 2, 0,
         "it holds none of the quarters the game has run (2.2 to 2.4) whole, and the decisions of 2.2 to 2.4 "
         "are lost; the decisions from 3.1 on, which no Run has used, are not in it",
         6, 1, 7,
         "Run Failed, the decisions of Banks 1 and 2 in 2.2 were lost when the decision file was cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FixtureGame game("cut_short",
                               {.banks = c.banks, .currentCycle = 9, .decidedThrough = 9, .highCycle = 8});
        fs::resize_file(game.DecisionFile(), c.bytes);
        const std::string file = game.DecisionFile();
        const std::string told = "he decision file " + file + " is cut short (it has " +
                                 std::to_string(c.bytes) + " of its 76800 bytes): " + c.holds;
        test::Program p(game.Folder());
        const std::string& status = p.commands.View().status;

        p.commands.Startup();
        EXPECT_TRUE(Holds(status, told + ": " + restore)) << status;
        p.commands.ChooseGame(0);
        EXPECT_TRUE(Holds(status, told + ": " + restore)) << status;

        // The form: the file told; the lost block empty, in words on the line, its bank not green;
        // a block that the file holds whole shown.
        {
            auto form = OpenForm(p.gs);
            EXPECT_TRUE(form->status.starts_with("T" + told)) << form->status;
            form->SwitchQuarter(c.lostCycle);
            form->SwitchBank(c.lostBank - 1);
            EXPECT_FALSE(form->ValuesShown());
            EXPECT_TRUE(form->TakesTyping());
            // A quarter run was entered, and lost; one after it may never have been entered.
            EXPECT_TRUE(form->status.starts_with(
                "The decisions of Bank " + std::to_string(c.lostBank) + " in " + Label(c.lostCycle) +
                (c.lostCycle <= 8
                     ? " were lost when the decision file was cut short"
                     : " are not in the decision file, which was cut short before a Run used them")))
                << form->status;
            EXPECT_TRUE(Holds(form->status, "type them here from the team's papers, or " + backup))
                << form->status;
            EXPECT_EQ(form->blab[c.lostBank - 1].text, DecisionForm::kDarkRed);
            // 2.2 of bank 1 ends at byte 35,040.
            form->SwitchQuarter(6);
            form->SwitchBank(0);
            EXPECT_EQ(form->ValuesShown(), c.bytes >= 35040);
            EXPECT_EQ(form->blab[0].text, c.bytes >= 35040 ? DecisionForm::kGreen : DecisionForm::kDarkRed);
            EXPECT_EQ(fs::file_size(file), static_cast<uintmax_t>(c.bytes));
        }

        // A value typed for 3.1 is saved, and the file whole; the lost block stays lost in it: its
        // loan rates marked, the rest as a new file holds it, nothing of what the cut kept of it.
        {
            auto form = OpenForm(p.gs);
            form->SwitchQuarter(9);
            form->BoxEdited(8, "25");
            EXPECT_TRUE(form->SaveToDisk()) << form->status;
            EXPECT_TRUE(form->status.starts_with("Decisions saved to ")) << form->status;
            EXPECT_TRUE(Holds(form->status, "It had been cut short (" + std::to_string(c.bytes) +
                                                " of its 76800 bytes) and is whole now; the decisions "))
                << form->status;
            EXPECT_TRUE(Holds(form->status,
                              ", lost in the cut, stay lost until they are typed again: a Run of "
                              "a quarter with them fails at the first of them"))
                << form->status;
            EXPECT_EQ(fs::file_size(file), 76800u);
        }
        const DecisionImage fresh = NewDecisionImage();
        const int lostYear = (c.lostCycle + 3) / 4, lostQuarter = (c.lostCycle - 1) % 4 + 1;
        for (int k = 1; k <= 120; ++k) {
            const bool rate = k >= PrimeLoanRate && k <= ConsumerLoanRate;
            const float blank =
                fresh[static_cast<size_t>(DecisionValueNumber(lostYear, lostQuarter, c.lostBank, k) - 1)].f();
            EXPECT_EQ(FileBits(file, c.lostBank, c.lostCycle, k),
                      rate ? kLostDecisionBits : std::bit_cast<uint32_t>(blank))
                << "decision " << k;
        }

        // The start says the same of the file saved.
        p.commands.Startup();
        EXPECT_TRUE(Holds(status, "he decision file " + file + " was cut short, and saved since: "))
            << status;

        // The Run of the quarter fails at the lost block, never on values no team gave, and names the
        // backup; one of quarters held whole goes through and names the file.
        ASSERT_TRUE(p.commands.PeriodLeave(Label(c.runCycle)));
        p.commands.RunButton();
        EXPECT_TRUE(status.starts_with(c.ran)) << status;
        EXPECT_TRUE(Holds(status, "he decision file " + file + " was cut short, and saved since: "))
            << status;
        EXPECT_TRUE(Holds(status, restore)) << status;
        EXPECT_FALSE(Holds(status, "incomplete")) << status;
        EXPECT_EQ(p.commands.PrintEnabled(), c.ran.starts_with("Finished"));
    }
}

// A value typed for a quarter run whose block the cut took is kept: the save writes it, the block
// counts as entered, as a new quarter's, and a Run then asks for the rates not typed yet.
TEST(CutShortDecisionsTest, AValueTypedWhereTheCutTookDecisionsIsSavedAndKept) {
    test::FixtureGame game("cut_short_typed",
                           {.banks = 2, .currentCycle = 9, .decidedThrough = 9, .highCycle = 8});
    fs::resize_file(game.DecisionFile(), 39000);  // inside bank 2's block of 2.3, after its loan rates
    test::Program p(game.Folder());
    p.commands.Startup();
    auto form = OpenForm(p.gs);
    const int prime = p.gs.decisions.gprimeraterow;
    form->SwitchQuarter(7);
    const std::string typed = form->boxes.DecBox(prime);  // bank 1's rate, which the limits take
    {
        ASSERT_FALSE(typed.empty());
        form->SwitchBank(1);
        ASSERT_FALSE(form->ValuesShown());
        EXPECT_EQ(form->boxes.DecBox(prime), "");
        form->BoxEdited(prime, typed);
        EXPECT_EQ(form->DecBox_KeyUp(prime, FormKey::Return).refused, false) << form->status;
        // Typed again, the block shows at once what a save writes in the rows not typed: a new
        // quarter's values, 999 (no limit) in the maximum limits and 0 elsewhere; the line no longer
        // says it is lost.
        EXPECT_TRUE(form->ValuesShown());
        EXPECT_FALSE(Holds(form->status, "Bank 2 in 2.3")) << form->status;
        EXPECT_FALSE(Holds(form->status, "not shown: type them")) << form->status;
        for (int r : {72, 73, 74, 76, 77, 78}) EXPECT_EQ(form->boxes.DecBox(r), "999") << r;
        for (int r : {3, 4, 5, 7}) EXPECT_EQ(form->boxes.DecBox(r), "0.00") << r;
        EXPECT_EQ(form->boxes.DecBox(8), "0");
        std::vector<std::string> shown(113);
        for (int r = 1; r <= 112; ++r) shown[r] = form->boxes.DecBox(r);
        EXPECT_TRUE(form->SaveToDisk()) << form->status;
        // The save writes exactly what the rows showed.
        for (int r = 1; r <= 112; ++r) {
            const DecisionRow& row = p.gs.decisions.gdecrows(r);
            if (row.DecisionNumber <= 0) continue;
            const float saved = std::bit_cast<float>(FileBits(game.DecisionFile(), 2, 7, row.DecisionNumber));
            EXPECT_EQ(FormatNumber(double(saved) * double(row.Scale), row.Format), shown[r]) << r;
        }
        // The block is entered now: shown, its other rates not given, its bank not green.
        EXPECT_TRUE(form->ValuesShown());
        EXPECT_EQ(form->boxes.DecBox(prime), typed);
        EXPECT_EQ(form->blab[1].text, DecisionForm::kDarkRed);
        EXPECT_TRUE(Holds(form->status, "; the decisions from 2.4 on, lost in the cut, stay lost until"))
            << form->status;
    }
    form.reset();
    EXPECT_NEAR(std::bit_cast<float>(FileBits(game.DecisionFile(), 2, 7, PrimeLoanRate)),
                std::stod(typed) / 100, 1e-6);
    EXPECT_EQ(FileBits(game.DecisionFile(), 2, 7, HighLoanRate), 0u);
    {
        auto again = OpenForm(p.gs);
        again->SwitchQuarter(7);
        again->SwitchBank(1);
        EXPECT_TRUE(again->ValuesShown());
        EXPECT_EQ(again->boxes.DecBox(prime), typed);
    }
    ASSERT_TRUE(p.commands.PeriodLeave("2.3"));
    p.commands.RunButton();
    EXPECT_TRUE(
        p.commands.View().status.starts_with("Run Failed, incomplete decisions for Bank 2 Quarter 2.3: the "
                                             "high, medium, consumer and real estate loan "
                                             "rates are 0"))
        << p.commands.View().status;
}

// A new game's file cut short loses what was entered for 2.2: told as such, with no quarter run.
TEST(CutShortDecisionsTest, ANewGamesFileCutShortIsToldToo) {
    test::FixtureGame game("cut_short_new", {.banks = 1, .currentCycle = 6, .highCycle = 6});
    fs::resize_file(game.DecisionFile(), 30000);
    test::Program p(game.Folder());
    p.commands.Startup();
    EXPECT_TRUE(Holds(
        p.commands.View().status,
        "he decision file " + game.DecisionFile() +
            " is cut short (it has 30000 of its 76800 bytes): the decisions of 2.2 are lost; the decisions "
            "from 2.3 on, which no Run has used, are not in it: enter them with Enter Decisions from the "
            "teams' papers, or restore it from a backup"))
        << p.commands.View().status;
}

// Writes 0xFF over `values` values of the file from decision k of bank b in cycle c: each reads as a
// NaN that is not the program's lost mark.
void WriteOverWithFF(const std::string& file, int bank, int cycle, int k, int values) {
    std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
    const int year = (cycle + 3) / 4, quarter = (cycle - 1) % 4 + 1;
    io.seekp(4 * (DecisionValueNumber(year, quarter, bank, k) - 1));
    const std::string ff(static_cast<size_t>(4 * values), '\xFF');
    io.write(ff.data(), static_cast<std::streamsize>(ff.size()));
}

std::string BlockBytes(const std::string& file, int bank, int cycle) {
    std::string bytes;
    for (int k = 1; k <= 120; ++k) {
        const uint32_t bits = FileBits(file, bank, cycle, k);
        bytes.append(reinterpret_cast<const char*>(&bits), 4);
    }
    return bytes;
}

// A block holding values that are no numbers (bytes written over with 0xFF) is no team's decisions:
// the start names it with the backup, the form shows it as damaged in words with its bank not
// green, a save keeps it as the file holds it, and the Run refuses it before running, never as an
// arithmetic error. Typed again, it is entered as a new quarter's, with no value that is no number.
TEST(CutShortDecisionsTest, ABlockHoldingValuesThatAreNoNumbersIsNoTeamsDecisions) {
    const std::string restore = "restore it from a backup (README, \"Backing up and restoring games\")";
    struct Case {
        const char* name;
        int k, values;
        std::string row;       // the row of the first value no entry could give
        std::string typedRan;  // how the Run's line starts once the prime rate is typed again
    } cases[] = {
        {"the five loan rates", PrimeLoanRate, 5, "Prime Loans Interest Rate",
         "Run Failed, incomplete decisions for Bank 2 Quarter 2.3: the high, medium, consumer and real "
         "estate "
         "loan rates are 0"},
        {"one decision that is no rate", SellOldLoans, 1, "Sell Old Loans", "Finished Running Cycle 2.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FixtureGame game("no_number",
                               {.banks = 3, .currentCycle = 9, .decidedThrough = 9, .highCycle = 8});
        const std::string file = game.DecisionFile();
        WriteOverWithFF(file, 2, 7, c.k, c.values);
        const std::string damaged = BlockBytes(file, 2, 7);
        test::Program p(game.Folder());
        const std::string& status = p.commands.View().status;
        p.commands.Startup();
        const std::string where =
            "holds values no entry could give in the decisions of Bank 2 in 2.3 (" + c.row + " = no number)";
        EXPECT_TRUE(Holds(status, "he decision file " + file + " " + where +
                                      ": enter them with Enter Decisions from the teams' papers, or " +
                                      restore))
            << status;

        int prime = 0;
        std::string typed;
        {
            auto form = OpenForm(p.gs);
            prime = p.gs.decisions.gprimeraterow;
            form->SwitchQuarter(7);
            typed = form->boxes.DecBox(prime);  // bank 1's rate, which the limits take
            ASSERT_FALSE(typed.empty());
            EXPECT_EQ(form->blab[0].text, DecisionForm::kGreen);
            EXPECT_EQ(form->blab[1].text, DecisionForm::kDarkRed);
            form->SwitchBank(1);
            EXPECT_FALSE(form->ValuesShown());
            EXPECT_EQ(form->boxes.DecBox(prime), "");
            EXPECT_TRUE(form->status.starts_with("The decision file " + where +
                                                 ", which no team gave: they are "
                                                 "not shown; type them again from the team's papers"))
                << form->status;
            EXPECT_TRUE(Holds(form->status, restore)) << form->status;
            // A value typed for another quarter is saved; the damaged block stays as the file holds it.
            form->SwitchQuarter(9);
            form->BoxEdited(8, "25");
            EXPECT_TRUE(form->SaveToDisk()) << form->status;
            EXPECT_TRUE(Holds(form->status,
                              "It still holds values no entry could give in the decisions of 2.3 "
                              "(Bank 2), which no team gave"))
                << form->status;
        }
        EXPECT_EQ(BlockBytes(file, 2, 7), damaged);

        ASSERT_TRUE(p.commands.PeriodLeave("2.3"));
        p.commands.RunButton();
        EXPECT_TRUE(status.starts_with("Run Failed, the decision file " + where)) << status;
        EXPECT_TRUE(Holds(status, restore)) << status;
        EXPECT_FALSE(Holds(status, "arithmetic")) << status;

        {
            auto form = OpenForm(p.gs);
            form->SwitchQuarter(7);
            form->SwitchBank(1);
            form->BoxEdited(prime, typed);
            EXPECT_EQ(form->DecBox_KeyUp(prime, FormKey::Return).refused, false) << form->status;
            EXPECT_TRUE(form->SaveToDisk()) << form->status;
            EXPECT_TRUE(form->ValuesShown());
            EXPECT_EQ(form->boxes.DecBox(prime), typed);
        }
        for (int k = 1; k <= 120; ++k)
            EXPECT_FALSE(std::isnan(std::bit_cast<float>(FileBits(file, 2, 7, k)))) << "decision " << k;
        // A value no number that was not typed over takes a new quarter's value.
        EXPECT_EQ(FileBits(file, 2, 7, c.k == PrimeLoanRate ? HighLoanRate : c.k), 0u);
        p.commands.RunButton();
        EXPECT_TRUE(status.starts_with(c.typedRan)) << status;
    }
}

// A file longer than the decisions is told at the start in the words the form tells it in.
TEST(CutShortDecisionsTest, AFileLongerThanTheDecisionsIsToldAtTheStartAsInTheForm) {
    test::FixtureGame game("long_file", {.banks = 2, .currentCycle = 9, .decidedThrough = 9, .highCycle = 8});
    {
        std::ofstream out(game.DecisionFile(), std::ios::binary | std::ios::app);
        out << std::string(5000, 'x');
    }
    const std::string told = LongDecisionFileText(1, 81800);
    ASSERT_TRUE(told.starts_with("DECIS01.TLX has 81800 bytes, expected 76800")) << told;
    test::Program p(game.Folder());
    p.commands.Startup();
    EXPECT_TRUE(Holds(p.commands.View().status, told)) << p.commands.View().status;
    EXPECT_TRUE(Holds(OpenForm(p.gs)->status, told));
}

// What the start told of the decision file stays on the line that the options' close makes anew:
// the file is no less cut for the options having been looked at.
TEST(CutShortDecisionsTest, TheCutIsStillToldAfterTheOptionsClose) {
    test::FixtureGame game("cut_options",
                           {.banks = 2, .currentCycle = 9, .decidedThrough = 9, .highCycle = 8});
    fs::resize_file(game.DecisionFile(), 42240);
    test::Program p(game.Folder());
    p.commands.Startup();
    const std::string started = p.commands.View().status;
    ASSERT_TRUE(Holds(started, "is cut short (it has 42240 of its 76800 bytes)")) << started;
    p.commands.SetOptions();
    EXPECT_TRUE(Holds(p.commands.View().status, "is cut short (it has 42240 of its 76800 bytes)"))
        << p.commands.View().status;
}

}  // namespace
}  // namespace tlx

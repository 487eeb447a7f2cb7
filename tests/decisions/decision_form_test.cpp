// The decision form's logic over a real decision file: opening, typing, switching banks and
// quarters, keys, saving and reverting.
#include "decisions/decision_form.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "gamefiles/decision_file.h"
#include "platform/tone.h"
#include "printing/number_format.h"
#include "state/economy.h"
#include "state/period_tables.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

constexpr int kGame = 7;

std::string FileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class DecisionFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = test::ScratchDir("decision_form");
        gs = MakeGameState();
        InitPeriodTables(*gs);
        LoadEconomy1(*gs);
        gs->gdatadir = dir.string() + "/";
        gs->ggamenumber = kGame;
        gs->ggamename1 = "Spring Section";
        gs->gnumberofbanks = 3;
        gs->glowd = 2.2;
        gs->gcurrentcycle = 6;  // 2.2
        for (int b = 1; b <= 8; ++b) {
            gs->gbankname(b) = "Name " + std::to_string(b);
            gs->gbankkey(b) = "Key " + std::to_string(b);
        }
        ASSERT_TRUE(CreateDecisionFile(*gs, kGame));
        // Bank 2 has its five loan rates in 2.2, bank 1 only the prime rate; prime 8.25 in 2.3.
        Put(2, 2, 2, 6, 0.0825), Put(2, 2, 2, 7, 0.09), Put(2, 2, 2, 8, 0.095), Put(2, 2, 2, 9, 0.1),
            Put(2, 2, 2, 10, 0.12);
        Put(2, 2, 1, 6, 0.08);
        Put(2, 3, 1, 6, 0.0825);
        ASSERT_TRUE(WriteDecisionFile(*gs, kGame));
        path = DecisionFilePath(*gs, kGame);
        gs->gdecbuf.fill(Single(0.0));
    }
    void Put(int year, int quarter, int bank, int k, double v) {
        gs->gdecbuf(DecisionValueNumber(year, quarter, bank, k) - 1) = v;
    }
    std::unique_ptr<DecisionForm> Open() {
        auto f = std::make_unique<DecisionForm>(*gs, GameDecisionFileAccess());
        f->InitDecisionForm();
        return f;
    }
    // Types a value and presses Enter in its box.
    FocusMove Enter(DecisionForm& f, int row, const std::string& text) {
        f.boxes.DecBox(row) = text;
        return f.DecBox_KeyUp(static_cast<int16_t>(row), DecisionForm::kKeyEnter);
    }
    std::string FileValueBytes(int year, int quarter, int bank, int k) {
        const int offset = 4 * (DecisionValueNumber(year, quarter, bank, k) - 1);
        return FileBytes(path).substr(offset, 4);
    }

    std::filesystem::path dir;
    std::string path;
    std::unique_ptr<GameState> gs;
    int tones = 0;
    ScopedToneSink sink{[this](int, int) { ++tones; }};
};

TEST_F(DecisionFormTest, OpensOnTheCurrentQuarterWithBankOne) {
    auto f = Open();
    EXPECT_EQ(f->decYear, "2.2");
    EXPECT_EQ(gs->gdecbank, 1);
    EXPECT_EQ(gs->gdecyear, 2);
    EXPECT_EQ(gs->gdecquarter, 2);
    EXPECT_EQ(f->label1, "Spring Section");
    EXPECT_EQ(f->label3, "Name 1");
    EXPECT_EQ(f->boxes.DecBox(2), "8.00");
    EXPECT_EQ(f->boxes.DecBox(72), "999");  // maximum limit as a new file holds it
    EXPECT_EQ(f->boxes.DecBox(34), "");     // officer effort of 0 shows empty
    EXPECT_EQ(f->boxes.DecLab(1), "Commercial Loan Interest Rates");
    EXPECT_EQ(f->rowCount, 112);
    EXPECT_EQ(f->frameHeight, 112 * 25);
    EXPECT_TRUE(f->status.empty());
    // Three banks in play: labels 1..3 shown, bank 2 complete (green), the others dark red.
    for (int b = 0; b < 8; ++b) EXPECT_EQ(f->blab[b].visible, b < 3) << b;
    EXPECT_EQ(f->blab[0].text, DecisionForm::kDarkRed);
    EXPECT_EQ(f->blab[1].text, DecisionForm::kGreen);
    EXPECT_EQ(f->blab[2].text, DecisionForm::kDarkRed);
    EXPECT_EQ(f->blab[0].back, DecisionForm::kWhite);
}

TEST_F(DecisionFormTest, RateRemarksOfEconomyOneInQuarterOneOne) {
    gs->gcurrentcycle = 1;
    auto f = Open();
    EXPECT_EQ(f->boxes.DecRem(2), "Range 8.00<->9.70");
    EXPECT_EQ(f->boxes.DecRem(26), "Minimum 5.55");
    EXPECT_EQ(f->boxes.DecRem(8), "Range 0<->999");
    EXPECT_EQ(f->boxes.DecRem(9), "0<->80 percent");
    // Entering the quarter box jumps to 2.2, the first decided quarter; the money-market minimum
    // stays that of the quarter the form opened with, the loan rates follow.
    const std::string prime11 = f->boxes.DecRem(2);
    f->DecYear_GotFocus();
    EXPECT_EQ(f->decYear, "2.2");
    EXPECT_EQ(gs->gcurrentcycle, 6);
    EXPECT_EQ(f->boxes.DecRem(26), "Minimum 5.55");
    EXPECT_EQ(f->boxes.DecRem(2), RangeRemark(gs->gdecrows(2)));
}

TEST_F(DecisionFormTest, EnterStoresAndBankSwitchKeepsIt) {
    auto f = Open();
    const FocusMove m = Enter(*f, 2, "9.5");
    EXPECT_EQ(m.row, 3);
    EXPECT_TRUE(m.selectAll);
    f->Blab_Click(1);
    EXPECT_EQ(f->label3, "Key 2");
    EXPECT_EQ(f->boxes.DecBox(2), "8.25");
    EXPECT_EQ(double(gs->gdecbuf(DecisionValueNumber(2, 2, 1, 6) - 1)), double(Single(0.095)));
    EXPECT_EQ(f->blab[1].back, DecisionForm::kWhite);
    EXPECT_FALSE(f->blab[1].border);
    EXPECT_EQ(f->blab[0].back, DecisionForm::kGrey);
    EXPECT_TRUE(f->blab[0].border);
    f->Blab_Click(0);
    EXPECT_EQ(f->boxes.DecBox(2), "9.50");
}

// A bank label takes no focus, so a value typed and not yet validated is lost on the switch.
TEST_F(DecisionFormTest, TypedButUnvalidatedValueIsLostOnBankSwitch) {
    auto f = Open();
    f->boxes.DecBox(2) = "9.5";
    f->Blab_Click(1);
    f->Blab_Click(0);
    EXPECT_EQ(f->boxes.DecBox(2), "8.00");
}

// A quarter switch does not store the shown bank first.
TEST_F(DecisionFormTest, QuarterSwitchDropsTypedValues) {
    auto f = Open();
    f->boxes.DecBox(2) = "9.5";
    EXPECT_FALSE(f->DecBox_validate(2));  // the focus leaves for the quarter box
    int key = '+';
    EXPECT_TRUE(f->DecYear_KeyPress(key));
    EXPECT_EQ(key, 0);
    EXPECT_EQ(f->decYear, "2.3");
    EXPECT_EQ(f->boxes.DecBox(2), "8.25");
    key = '-';
    f->DecYear_KeyPress(key);
    EXPECT_EQ(f->decYear, "2.2");
    EXPECT_EQ(f->boxes.DecBox(2), "8.00");
}

struct QuarterCase {
    const char* typed;
    const char* shown;
    int cycle;
};

TEST_F(DecisionFormTest, QuarterBoxSnapsToQuarters) {
    const QuarterCase cases[] = {
        {"2.5", "2.4", 8}, {"3.1", "3.1", 9}, {"5.1", "2.2", 6},   {"2.0", "2.2", 6},  {"4.4", "4.4", 16},
        {"4.5", "2.2", 6}, {"2.", "2.", 6},   {"x", "x", 6},       {"2.23", "2.2", 6}, {"0.3", "2.2", 6},
        {"2.1", "2.2", 6}, {"abc", "2.2", 6}, {"3.35", "3.3", 11}, {"2.2", "2.2", 6},
    };
    for (const QuarterCase& c : cases) {
        gs->gcurrentcycle = 6;
        auto f = Open();
        f->DecYear_Change(c.typed);
        EXPECT_EQ(f->decYear, c.shown) << c.typed;
        EXPECT_EQ(gs->gcurrentcycle, c.cycle) << c.typed;
        EXPECT_EQ(gs->gdecyear, gs->gcycleyear(c.cycle)) << c.typed;
        EXPECT_EQ(gs->gdecquarter, gs->gcyclequarter(c.cycle)) << c.typed;
    }
}

TEST_F(DecisionFormTest, PlusAndMinusStopAtTheEnds) {
    struct {
        int from;
        char key;
        int to;
    } cases[] = {{16, '+', 16}, {15, '+', 16}, {6, '-', 6}, {7, '-', 6}, {6, '+', 7}};
    for (const auto& c : cases) {
        gs->gcurrentcycle = static_cast<int16_t>(c.from);
        auto f = Open();
        int key = c.key;
        f->DecYear_KeyPress(key);
        EXPECT_EQ(gs->gcurrentcycle, c.to) << c.from << c.key;
        EXPECT_EQ(f->decYear, FormatNumber(gs->gcyclelabel(c.to), "0.0"));
    }
    auto f = Open();
    int other = 'x';
    EXPECT_FALSE(f->DecYear_KeyPress(other));
    EXPECT_EQ(other, 'x');
}

// After the run of 4.4 the current quarter is 5.1, which has no place in the file: the form
// shows 4.4 and never leaves the file's quarters.
TEST_F(DecisionFormTest, CurrentQuarterAfterTheLastOpensOnTheLast) {
    Put(4, 4, 1, 6, 0.091);
    ASSERT_TRUE(WriteDecisionFile(*gs, kGame));
    gs->gcurrentcycle = 17;
    auto f = Open();
    EXPECT_EQ(f->decYear, "4.4");
    EXPECT_EQ(gs->gdecyear, 4);
    EXPECT_EQ(gs->gdecquarter, 4);
    EXPECT_EQ(f->boxes.DecBox(2), "9.10");
    int key = '+';
    f->DecYear_KeyPress(key);
    EXPECT_EQ(gs->gcurrentcycle, 16);
    EXPECT_EQ(gs->gdecyear, 4);
    EXPECT_TRUE(f->Save_Click());
}

TEST_F(DecisionFormTest, KeysMoveBetweenInputRowsAndScroll) {
    auto f = Open();
    EXPECT_EQ(Enter(*f, 5, "12").row, 7);  // over the heading row 6
    EXPECT_EQ(f->DecBox_KeyUp(7, DecisionForm::kKeyUp).row, 5);
    EXPECT_EQ(f->DecBox_KeyUp(7, DecisionForm::kKeyLeft).row, 5);
    EXPECT_EQ(f->DecBox_KeyUp(2, DecisionForm::kKeyUp).row, 0);  // no earlier input row
    EXPECT_EQ(f->DecBox_KeyUp(1, DecisionForm::kKeyUp).row, 0);
    EXPECT_EQ(f->DecBox_KeyUp(5, 65).row, 0);  // any other key
    EXPECT_EQ(f->DecBox_KeyUp(112, DecisionForm::kKeyEnter).row, 0);
    EXPECT_EQ(f->scrollValue, 1);

    // Enter in the last input row: nowhere to go, and the list scrolls to row 111.
    f->boxes.DecBox(111) = "5";
    EXPECT_EQ(f->DecBox_KeyUp(111, DecisionForm::kKeyDown).row, 0);
    EXPECT_EQ(f->scrollValue, 111);
    EXPECT_EQ(f->frameTop, -111 * 25);

    // Moving down past the eleven rows in view scrolls the target to the second place.
    f->VScroll1_Change(1);
    EXPECT_EQ(Enter(*f, 11, "2").row, 12);
    EXPECT_EQ(f->scrollValue, 10);
    // Moving up near the top scrolls back one row at a time.
    EXPECT_EQ(f->DecBox_KeyUp(11, DecisionForm::kKeyUp).row, 9);
    EXPECT_EQ(f->scrollValue, 9);
    f->VScroll1_Change(500);
    EXPECT_EQ(f->scrollValue, 112);
}

TEST_F(DecisionFormTest, RefusedValueKeepsTheFocusWithATone) {
    auto f = Open();
    const FocusMove m = Enter(*f, 2, "12");  // prime above the quarter's maximum
    EXPECT_EQ(m.row, 0);
    EXPECT_EQ(tones, 1);
    EXPECT_EQ(double(gs->d(1, 6)), double(Single(0.12)));  // stored all the same
}

// The tone is often silent: the status line says why the focus stays, until a valid value is
// entered. A file message is not lost to typing, and rows rewritten by a bank switch take the
// refusal with them.
TEST_F(DecisionFormTest, StatusLineSaysWhyAValueIsRefused) {
    auto f = Open();
    const DecisionRow& prime = gs->gdecrows(2);
    const std::string range =
        FormatNumber(prime.Minimum, "0.00") + " and " + FormatNumber(prime.Maximum, "0.00");
    EXPECT_EQ(Enter(*f, 2, "25").row, 0);
    EXPECT_EQ(f->status, "Prime Loans Interest Rate must lie within " + range);
    EXPECT_EQ(Enter(*f, 2, "").row, 3);  // an emptied box is not a valid value: the line stays
    EXPECT_EQ(f->status, "Prime Loans Interest Rate must lie within " + range);
    EXPECT_EQ(Enter(*f, 3, "0.00").row, 0);  // the next rate row, still at 0.00
    EXPECT_NE(f->status.find("High Loans Interest Rate must lie within "), std::string::npos);
    Enter(*f, 3, FormatNumber(gs->gdecrows(3).Maximum, "0.00"));
    EXPECT_EQ(f->status, "");

    gs->gdatadir = (dir / "missing").string() + "/";
    EXPECT_FALSE(f->Save_Click());
    const std::string failed = f->status;
    EXPECT_NE(failed.find("could not be saved"), std::string::npos);
    Enter(*f, 4, FormatNumber(gs->gdecrows(4).Maximum, "0.00"));
    EXPECT_EQ(f->status, failed);

    Enter(*f, 5, "99");
    EXPECT_NE(f->status.find("Consumer Loan Interest Rate"), std::string::npos);
    f->Blab_Click(1);
    EXPECT_EQ(f->status, "");
}

TEST_F(DecisionFormTest, SaveWritesTheTypedSingle) {
    const std::string before = FileBytes(path);
    auto f = Open();
    Enter(*f, 7, "9.85");
    EXPECT_TRUE(f->Save_Click());
    EXPECT_EQ(FileValueBytes(2, 2, 1, 9), std::string("\x5F\xBA\xC9\x3D", 4));
    // Nothing else of the file changed.
    const std::string after = FileBytes(path);
    ASSERT_EQ(after.size(), 76800u);
    const int offset = 4 * (DecisionValueNumber(2, 2, 1, 9) - 1);
    for (size_t i = 0; i < after.size(); ++i) {
        if (static_cast<int>(i) < offset || static_cast<int>(i) >= offset + 4) {
            ASSERT_EQ(after[i], before[i]) << i;
        }
    }
}

// Amounts of a thousand and more are shown with grouping commas; stepping through their boxes
// validates the shown text, which must give back the same decisions.
TEST_F(DecisionFormTest, SteppingThroughShownValuesChangesNoDecision) {
    Put(2, 2, 1, 49, 1200);     // 90-day CDs, row 22
    Put(2, 2, 1, 53, 1500.25);  // amount of sale 1, row 82
    Put(2, 2, 1, 97, 1500);     // futures sold, row 53
    Put(2, 2, 1, 65, 12345.5);  // amount of sale 5, row 98
    ASSERT_TRUE(WriteDecisionFile(*gs, kGame));
    auto f = Open();
    EXPECT_EQ(f->boxes.DecBox(22), "1,200");
    EXPECT_EQ(f->boxes.DecBox(82), "1,500.250");
    EXPECT_EQ(f->boxes.DecBox(53), "1,500");
    EXPECT_EQ(f->boxes.DecBox(98), "12,345.500");
    std::vector<float> before;
    for (int k = 0; k <= 125; ++k) before.push_back(gs->d(1, k).f());
    for (int r = 2; r < gs->gdecrowcount; ++r)
        if (!gs->gdecrows(r).Kind.empty()) Enter(*f, r, f->boxes.DecBox(r));
    for (int k = 1; k <= 125; ++k) EXPECT_EQ(gs->d(1, k).f(), before[k]) << "decision " << k;
}

// Open and save change no byte of rows nobody edited: not a value whose percent form overflows a
// single (it would come back as an infinity), nor one that times 100 and back is another single.
TEST_F(DecisionFormTest, OpenAndSaveKeepTheBytesOfEveryRowNotEdited) {
    float drifts = 0;  // a rate for which (rate * 100) / 100 in singles is not the rate
    for (int k = 1; k < 100000 && drifts == 0; ++k) {
        const float v = static_cast<float>(k * 1e-5);
        const float shown = static_cast<float>(double(v) * 100.0);
        if (static_cast<float>(double(shown) / 100.0) != v) drifts = v;
    }
    ASSERT_NE(drifts, 0.0f);
    Put(2, 2, 1, 6, 3e37);   // prime rate, shown in percent
    Put(2, 2, 1, 7, -3e37);  // high-risk rate
    Put(2, 2, 1, 8, drifts);
    Put(2, 2, 2, 6, 3.3e38);
    ASSERT_TRUE(WriteDecisionFile(*gs, kGame));
    const std::string before = FileBytes(path);

    auto f = Open();
    ASSERT_TRUE(f->Save_Click());
    EXPECT_TRUE(FileBytes(path) == before) << "a plain open and save changed the file";
    f->Blab_Click(1);  // bank 2 and back
    f->Blab_Click(0);
    ASSERT_TRUE(f->Command1_Click());
    EXPECT_TRUE(FileBytes(path) == before) << "switching banks and saving changed the file";

    // An edited row is written; the others keep their bytes.
    f = Open();
    Enter(*f, 7, "9.85");  // decision 9
    ASSERT_TRUE(f->Save_Click());
    const std::string after = FileBytes(path);
    const int offset = 4 * (DecisionValueNumber(2, 2, 1, 9) - 1);
    EXPECT_NE(after.substr(offset, 4), before.substr(offset, 4));
    EXPECT_EQ(after.substr(0, offset), before.substr(0, offset));
    EXPECT_EQ(after.substr(offset + 4), before.substr(offset + 4));
}

TEST_F(DecisionFormTest, CommitStoresTheFuturesRuleAndSaveAndReturnCloses) {
    Put(2, 2, 1, 97, 5);
    ASSERT_TRUE(WriteDecisionFile(*gs, kGame));
    auto f = Open();
    EXPECT_EQ(f->boxes.DecBox(53), "5");
    Enter(*f, 52, "1.5");
    EXPECT_EQ(f->boxes.DecBox(53), "0");
    EXPECT_TRUE(f->Command1_Click());
    float sold, bought;
    std::memcpy(&sold, FileValueBytes(2, 2, 1, 97).data(), 4);
    std::memcpy(&bought, FileValueBytes(2, 2, 1, 96).data(), 4);
    EXPECT_EQ(sold, 0.0f);
    EXPECT_EQ(bought, 1.5f);
}

TEST_F(DecisionFormTest, RevertReadsTheFileAgain) {
    auto f = Open();
    Enter(*f, 2, "9.5");
    f->Blab_Click(1);
    f->Blab_Click(0);
    EXPECT_EQ(f->boxes.DecBox(2), "9.50");
    f->Command3_Click();
    EXPECT_EQ(f->boxes.DecBox(2), "8.00");
    EXPECT_EQ(double(gs->gdecbuf(DecisionValueNumber(2, 2, 1, 6) - 1)), double(Single(0.08)));
}

// A quarter box that holds no quarter reverts the quarter shown.
TEST_F(DecisionFormTest, RevertWithoutAQuarterInTheBoxRevertsTheShownQuarter) {
    for (const char* box : {"", "2.", "9.9", "-1", "2.0", "2.5"}) {
        gs->gcurrentcycle = 7;
        auto f = Open();
        Enter(*f, 2, "9.5");
        f->decYear = box;
        f->Command3_Click();
        EXPECT_EQ(gs->gdecyear, 2) << box;
        EXPECT_EQ(gs->gdecquarter, 3) << box;
        EXPECT_EQ(f->boxes.DecBox(2), "8.25") << box;
    }
}

// With no bank in play bank 1 is still loaded from the file, never left with stale values.
TEST_F(DecisionFormTest, NoBankInPlayStillLoadsBankOne) {
    gs->gnumberofbanks = 0;
    gs->d(1, 6) = 0.5;
    auto f = Open();
    EXPECT_EQ(f->boxes.DecBox(2), "8.00");
    for (int b = 0; b < 8; ++b) EXPECT_FALSE(f->blab[b].visible);
}

TEST_F(DecisionFormTest, FailedSaveSaysSoAndKeepsTheTypedValues) {
    auto f = Open();
    Enter(*f, 2, "9.5");
    gs->gdatadir = (dir / "missing" / "folder").string() + "/";
    EXPECT_FALSE(f->Save_Click());
    EXPECT_FALSE(f->status.empty());
    EXPECT_NE(f->status.find("could not be saved"), std::string::npos);
    EXPECT_FALSE(f->Command1_Click());
    EXPECT_EQ(f->boxes.DecBox(2), "9.5");
    EXPECT_EQ(double(gs->d(1, 6)), double(Single(0.095)));
    // Once the folder is back the same values are saved.
    gs->gdatadir = dir.string() + "/";
    EXPECT_TRUE(f->Save_Click());
    EXPECT_TRUE(f->status.empty());
    float prime;
    std::memcpy(&prime, FileValueBytes(2, 2, 1, 6).data(), 4);
    EXPECT_EQ(prime, 0.095f);
}

TEST_F(DecisionFormTest, MissingFileIsReportedOnOpening) {
    std::filesystem::remove(path);
    auto f = Open();
    EXPECT_NE(f->status.find("DECIS07.TLX"), std::string::npos);
    EXPECT_EQ(f->boxes.DecBox(2), "0.00");
}

}  // namespace
}  // namespace tlx

// The decision form's logic over a real decision file: opening, typing, switching banks and
// quarters, keys, saving and reverting.
#include "decisions/decision_form.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "decisions/decision_numbers.h"
#include "decisions/decision_validation.h"
#include "gamefiles/decision_file.h"
#include "platform/number_format.h"
#include "platform/tone.h"
#include "state/economy.h"
#include "state/period_tables.h"
#include "support/game_files_parts.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

constexpr int kGame = 7;

std::string FileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class DecisionFormTest : public ::testing::Test {
  public:
    void SetUp() override {
        dir = test::ScratchDir("decision_form");
        parts = std::make_unique<test::GameFilesParts>();
        InitPeriodTables(parts->model);
        LoadEconomy(parts->model, 1);
        parts->settings.gdatadir = dir.string() + "/";
        parts->catalogue.ggamenumber = kGame;
        parts->settings.ggamename1 = "Spring Section";
        parts->model.ggamebanks = parts->model.gnumberofbanks = 3;
        parts->model.glowd = 2.2;
        parts->model.gcurrentcycle = 6;  // 2.2
        for (int b = 1; b <= 8; ++b) {
            parts->model.gbankname(b) = "Name " + std::to_string(b);
            parts->settings.gbankkey(b) = "Key " + std::to_string(b);
        }
        ASSERT_TRUE(CreateDecisionFile(parts->settings, parts->decisions, parts->decisionStatus, kGame));
        // Bank 2 has its five loan rates in 2.2, bank 1 only the prime rate; prime 8.25 in 2.3.
        Put(2, 2, 2, 6, 0.0825), Put(2, 2, 2, 7, 0.09), Put(2, 2, 2, 8, 0.095), Put(2, 2, 2, 9, 0.1),
            Put(2, 2, 2, 10, 0.12);
        Put(2, 2, 1, 6, 0.08);
        Put(2, 3, 1, 6, 0.0825);
        ASSERT_TRUE(WriteDecisionFile(parts->settings, parts->decisions, parts->decisionStatus, kGame));
        path = DecisionFilePath(parts->settings, kGame);
        parts->decisions.gdecbuf.fill(Single(0.0));
    }
    void Put(int year, int quarter, int bank, int k, double v) {
        parts->decisions.gdecbuf(DecisionValueNumber(year, quarter, bank, k) - 1) = v;
    }
    std::unique_ptr<DecisionForm> Open() {
        auto f = std::make_unique<DecisionForm>(
            DecisionFormModelOf(parts->model), parts->decisions, parts->edit, parts->decisionStatus,
            GameDecisionFileAccess(parts->settings, parts->catalogue), DecisionFormNamesOf(parts->settings));
        f->InitDecisionForm();
        return f;
    }
    // Types a value and presses Enter in its box.
    FocusMove Enter(DecisionForm& f, int row, const std::string& text) {
        f.boxes.DecBox(row) = text;
        return f.DecBox_KeyUp(static_cast<int16_t>(row), FormKey::Return);
    }
    Single ImageValue(int year, int quarter, int bank, int k) {
        return parts->decisions.gdecbuf(DecisionValueNumber(year, quarter, bank, k) - 1);
    }
    std::string FileValueBytes(int year, int quarter, int bank, int k) {
        const int offset = 4 * (DecisionValueNumber(year, quarter, bank, k) - 1);
        return FileBytes(path).substr(offset, 4);
    }

    std::filesystem::path dir;
    std::string path;
    std::unique_ptr<test::GameFilesParts> parts;
    int tones = 0;
    ScopedToneSink sink{[this](int, int) { ++tones; }};
};

TEST_F(DecisionFormTest, OpensOnTheCurrentQuarterWithBankOne) {
    auto f = Open();
    EXPECT_EQ(f->decYear, "2.2");
    EXPECT_EQ(parts->edit.gdecbank, 1);
    EXPECT_EQ(parts->decisions.gdecyear, 2);
    EXPECT_EQ(parts->decisions.gdecquarter, 2);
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
    parts->model.gcurrentcycle = 1;
    auto f = Open();
    EXPECT_EQ(f->boxes.DecRem(2), "Range 8.00<->9.70");
    EXPECT_EQ(f->boxes.DecRem(26), "Minimum 5.55, at most 99.99");
    EXPECT_EQ(f->boxes.DecRem(8), "Range 0<->999");
    EXPECT_EQ(f->boxes.DecRem(9), "0<->80 percent");
    // Entering the quarter box jumps to 2.2, the first decided quarter; the money-market minimum
    // stays that of the quarter the form opened with, the loan rates follow.
    const std::string prime11 = f->boxes.DecRem(2);
    f->QuarterBoxFocused();
    EXPECT_EQ(f->decYear, "2.2");
    EXPECT_EQ(parts->model.gcurrentcycle, 6);
    EXPECT_EQ(f->boxes.DecRem(26), "Minimum 5.55, at most 99.99");
    // Economy one's market prime rate in 2.2 is 10.4 percent: 1.5 below it to 0.2 above.
    EXPECT_EQ(f->boxes.DecRem(2), "Range 8.90<->10.60");
}

TEST_F(DecisionFormTest, EnterStoresAndBankSwitchKeepsIt) {
    auto f = Open();
    const FocusMove m = Enter(*f, 2, "9.5");
    EXPECT_EQ(m.row, 3);
    EXPECT_TRUE(m.selectAll);
    f->SwitchBank(1);
    EXPECT_EQ(f->label3, "Key 2");
    EXPECT_EQ(f->boxes.DecBox(2), "8.25");
    EXPECT_EQ(double(parts->decisions.gdecbuf(DecisionValueNumber(2, 2, 1, 6) - 1)), double(Single(0.095)));
    EXPECT_EQ(f->blab[1].back, DecisionForm::kWhite);
    EXPECT_FALSE(f->blab[1].border);
    EXPECT_EQ(f->blab[0].back, DecisionForm::kGrey);
    EXPECT_TRUE(f->blab[0].border);
    f->SwitchBank(0);
    EXPECT_EQ(f->boxes.DecBox(2), "9.50");
}

// A bank label takes no focus: the text still being typed is checked as Enter would check it,
// and kept with the bank.
TEST_F(DecisionFormTest, TypedButUnvalidatedValueIsKeptOnBankSwitch) {
    auto f = Open();
    f->boxes.DecBox(2) = "9.5";
    f->SwitchBank(1);
    EXPECT_EQ(parts->edit.gdecbank, 2);
    EXPECT_EQ(double(ImageValue(2, 2, 1, 6)), double(Single(0.095)));
    f->SwitchBank(0);
    EXPECT_EQ(f->boxes.DecBox(2), "9.50");
}

// A refused text stops the bank switch, says why, and stays in its box; d keeps the last
// accepted value.
TEST_F(DecisionFormTest, RefusedTypedValueStopsTheBankSwitch) {
    auto f = Open();
    f->boxes.DecBox(2) = "25";
    f->SwitchBank(1);
    EXPECT_EQ(tones, 1);
    EXPECT_EQ(parts->edit.gdecbank, 1);
    EXPECT_EQ(f->label3, "Name 1");
    EXPECT_EQ(f->boxes.DecBox(2), "25");
    EXPECT_EQ(f->status.rfind("Prime Loans Interest Rate must lie within ", 0), 0u) << f->status;
    EXPECT_EQ(double(parts->model.d(1, 6)), double(Single(0.08)));
    f->boxes.DecBox(2) = "9";
    f->SwitchBank(1);
    EXPECT_EQ(parts->edit.gdecbank, 2);
    EXPECT_EQ(f->status, "");
    EXPECT_EQ(double(ImageValue(2, 2, 1, 6)), double(Single(0.09)));
}

// Every way of switching the quarter stores the shown bank's values first, as a bank switch does:
// "+", "-", a typed quarter, and entering the quarter box before the first decided quarter.
TEST_F(DecisionFormTest, QuarterSwitchKeepsTypedValues) {
    struct Case {
        const char* how;
        int from;
        std::function<void(DecisionForm&)> act;
        int to;
    };
    const Case cases[] = {
        {"plus", 6,
         [](DecisionForm& f) {
             int key = '+';
             EXPECT_TRUE(f.QuarterBoxKeyPress(key));
             EXPECT_EQ(key, 0);
         },
         7},
        {"minus", 7,
         [](DecisionForm& f) {
             int key = '-';
             f.QuarterBoxKeyPress(key);
         },
         6},
        {"typed", 6, [](DecisionForm& f) { f.QuarterBoxChanged("3.1"); }, 9},
        {"focus", 5, [](DecisionForm& f) { f.QuarterBoxFocused(); }, 6},
        {"same quarter", 6, [](DecisionForm& f) { f.QuarterBoxChanged("2.2"); }, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        parts->model.gcurrentcycle = static_cast<int16_t>(c.from);
        auto f = Open();
        const int year = parts->decisions.gdecyear, quarter = parts->decisions.gdecquarter;
        // The highest rates the quarter takes: one validated with Enter, one typed only. The row
        // holds the typed single, d that single over 100.
        auto Stored = [](const std::string& t) {
            return double(Single(double(Single(ReadLeadingNumber(t))) / 100));
        };
        const std::string prime = FormatNumber(parts->decisions.gdecrows(2).Maximum, "0.00");
        const std::string high = FormatNumber(parts->decisions.gdecrows(3).Maximum, "0.00");
        ASSERT_EQ(Enter(*f, 2, prime).row, 3);
        f->boxes.DecBox(3) = high;
        c.act(*f);
        EXPECT_EQ(parts->model.gcurrentcycle, c.to);
        EXPECT_EQ(double(ImageValue(year, quarter, 1, 6)), Stored(prime));
        EXPECT_EQ(double(ImageValue(year, quarter, 1, 7)), Stored(high));
        // Back in the quarter left, the values are there.
        f->SwitchQuarter(c.from);
        EXPECT_EQ(f->boxes.DecBox(2), prime);
        EXPECT_EQ(f->boxes.DecBox(3), high);
    }
}

TEST_F(DecisionFormTest, RefusedTypedValueStopsTheQuarterSwitch) {
    auto f = Open();
    f->boxes.DecBox(2) = "25";
    int key = '+';
    f->QuarterBoxKeyPress(key);
    EXPECT_EQ(parts->model.gcurrentcycle, 6);
    EXPECT_EQ(f->decYear, "2.2");
    EXPECT_EQ(f->boxes.DecBox(2), "25");
    EXPECT_NE(f->status.find("Prime Loans Interest Rate"), std::string::npos);
    f->QuarterBoxChanged("2.4");
    EXPECT_EQ(f->decYear, "2.2");
    EXPECT_EQ(parts->model.gcurrentcycle, 6);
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
        parts->model.gcurrentcycle = 6;
        auto f = Open();
        f->QuarterBoxChanged(c.typed);
        EXPECT_EQ(f->decYear, c.shown) << c.typed;
        EXPECT_EQ(parts->model.gcurrentcycle, c.cycle) << c.typed;
        EXPECT_EQ(parts->decisions.gdecyear, parts->model.gcycleyear(c.cycle)) << c.typed;
        EXPECT_EQ(parts->decisions.gdecquarter, parts->model.gcyclequarter(c.cycle)) << c.typed;
    }
}

TEST_F(DecisionFormTest, PlusAndMinusStopAtTheEnds) {
    struct {
        int from;
        char key;
        int to;
    } cases[] = {{16, '+', 16}, {15, '+', 16}, {6, '-', 6}, {7, '-', 6}, {6, '+', 7}};
    for (const auto& c : cases) {
        parts->model.gcurrentcycle = static_cast<int16_t>(c.from);
        auto f = Open();
        int key = c.key;
        f->QuarterBoxKeyPress(key);
        EXPECT_EQ(parts->model.gcurrentcycle, c.to) << c.from << c.key;
        EXPECT_EQ(f->decYear, FormatNumber(parts->model.gcyclelabel(c.to), "0.0"));
    }
    auto f = Open();
    int other = 'x';
    EXPECT_FALSE(f->QuarterBoxKeyPress(other));
    EXPECT_EQ(other, 'x');
}

// After the run of 4.4 the current quarter is 5.1, which has no place in the file: the form
// shows 4.4 and never leaves the file's quarters.
TEST_F(DecisionFormTest, CurrentQuarterAfterTheLastOpensOnTheLast) {
    Put(4, 4, 1, 6, 0.091);
    ASSERT_TRUE(WriteDecisionFile(parts->settings, parts->decisions, parts->decisionStatus, kGame));
    parts->model.gcurrentcycle = 17;
    auto f = Open();
    EXPECT_EQ(f->decYear, "4.4");
    EXPECT_EQ(parts->decisions.gdecyear, 4);
    EXPECT_EQ(parts->decisions.gdecquarter, 4);
    EXPECT_EQ(f->boxes.DecBox(2), "9.10");
    int key = '+';
    f->QuarterBoxKeyPress(key);
    EXPECT_EQ(parts->model.gcurrentcycle, 16);
    EXPECT_EQ(parts->decisions.gdecyear, 4);
    EXPECT_TRUE(f->SaveToDisk());
}

TEST_F(DecisionFormTest, KeysMoveBetweenInputRowsAndScroll) {
    auto f = Open();
    EXPECT_EQ(Enter(*f, 5, "12").row, 7);  // over the heading row 6
    EXPECT_EQ(f->DecBox_KeyUp(7, FormKey::Up).row, 5);
    EXPECT_TRUE(f->DecBox_KeyUp(7, FormKey::Up).selectAll);  // typing replaces, as after Down
    EXPECT_EQ(f->DecBox_KeyUp(7, FormKey::Left).row, 5);
    EXPECT_EQ(f->DecBox_KeyUp(2, FormKey::Up).row, 0);  // no earlier input row
    EXPECT_EQ(f->DecBox_KeyUp(1, FormKey::Up).row, 0);
    EXPECT_EQ(f->DecBox_KeyUp(112, FormKey::Return).row, 0);
    EXPECT_EQ(f->scrollValue, 1);

    // Enter in the last input row: nowhere to go, and the list scrolls to row 111.
    f->boxes.DecBox(111) = "5";
    EXPECT_EQ(f->DecBox_KeyUp(111, FormKey::Down).row, 0);
    EXPECT_EQ(f->scrollValue, 111);
    EXPECT_EQ(f->frameTop, -111 * 25);

    // Moving down past the eleven rows in view scrolls the target to the second place.
    f->ScrollRowsTo(1);
    EXPECT_EQ(Enter(*f, 11, "2").row, 12);
    EXPECT_EQ(f->scrollValue, 10);
    // Moving up near the top scrolls back one row at a time.
    EXPECT_EQ(f->DecBox_KeyUp(11, FormKey::Up).row, 9);
    EXPECT_EQ(f->scrollValue, 9);
    f->ScrollRowsTo(500);
    EXPECT_EQ(f->scrollValue, 112);
}

// A refused value keeps the focus with a tone, and is stored nowhere: not in d, not in the file,
// not by a save (which refuses while the box holds it), not by a later commit.
TEST_F(DecisionFormTest, RefusedValueNeverReachesTheFile) {
    const std::string before = FileBytes(path);
    auto f = Open();
    const FocusMove m = Enter(*f, 2, "12");  // prime above the quarter's maximum
    EXPECT_EQ(m.row, 0);
    EXPECT_EQ(tones, 1);
    EXPECT_EQ(double(parts->model.d(1, 6)), double(Single(0.08)));  // the last accepted value
    EXPECT_FALSE(f->SaveToDisk());
    EXPECT_EQ(f->status.rfind("Prime Loans Interest Rate must lie within ", 0), 0u) << f->status;
    EXPECT_TRUE(f->status.ends_with("; nothing was saved: correct the value and save again")) << f->status;
    EXPECT_FALSE(f->SaveAndReturn());
    EXPECT_TRUE(f->status.ends_with("; nothing was saved: correct the value and save again")) << f->status;
    EXPECT_TRUE(FileBytes(path) == before);
    // Another row's valid value is saved once the refused text is corrected.
    Enter(*f, 2, "9");
    Enter(*f, 3, "10");
    ASSERT_TRUE(f->SaveToDisk());
    EXPECT_EQ(f->status, "Decisions saved to " + parts->decisions.gdecfile + ".");
    float prime;
    std::memcpy(&prime, FileValueBytes(2, 2, 1, 6).data(), 4);
    EXPECT_EQ(prime, 0.09f);
}

// A file that already holds values outside today's limits opens and keeps them byte for byte;
// the form refuses them only when they are typed or stepped through.
TEST_F(DecisionFormTest, OutOfRangeValuesOfTheFileLoadAndStayAsTheyAre) {
    ReadDecisionFile(parts->settings, parts->decisions, parts->decisionStatus, kGame);
    Put(2, 2, 1, 6, 0.25);  // prime 25 percent
    ASSERT_TRUE(WriteDecisionFile(parts->settings, parts->decisions, parts->decisionStatus, kGame));
    const std::string before = FileValueBytes(2, 2, 1, 6);
    auto f = Open();
    EXPECT_EQ(f->boxes.DecBox(2), "25.00");
    Enter(*f, 3, "10");
    f->SwitchBank(1);
    f->SwitchBank(0);
    ASSERT_TRUE(f->SaveToDisk());
    EXPECT_EQ(FileValueBytes(2, 2, 1, 6), before);
    EXPECT_EQ(double(parts->model.d(1, 6)), double(Single(0.25)));
}

// The tone is often silent: the status line says why the focus stays, until a valid value is
// entered. A file message is not lost to typing, and rows rewritten by a bank switch take the
// refusal with them.
TEST_F(DecisionFormTest, StatusLineSaysWhyAValueIsRefused) {
    auto f = Open();
    const DecisionRow& prime = parts->decisions.gdecrows(2);
    const std::string range =
        FormatNumber(prime.Minimum, "0.00") + " and " + FormatNumber(prime.Maximum, "0.00");
    EXPECT_EQ(Enter(*f, 2, "25").row, 0);
    EXPECT_EQ(f->status, "Prime Loans Interest Rate must lie within " + range);
    EXPECT_TRUE(f->StatusIsError());
    EXPECT_EQ(Enter(*f, 2, "").row, 0);  // an emptied box is 0, below the minimum
    EXPECT_EQ(f->status, "Prime Loans Interest Rate must lie within " + range);
    EXPECT_EQ(Enter(*f, 2, FormatNumber(prime.Maximum, "0.00")).row, 3);
    EXPECT_EQ(f->status, "");
    EXPECT_EQ(Enter(*f, 3, "0").row, 0);  // the next rate row, typed below its minimum
    EXPECT_NE(f->status.find("High Loans Interest Rate must lie within "), std::string::npos);
    Enter(*f, 3, FormatNumber(parts->decisions.gdecrows(3).Maximum, "0.00"));
    EXPECT_EQ(f->status, "");

    parts->settings.gdatadir = (dir / "missing").string() + "/";
    EXPECT_FALSE(f->SaveToDisk());
    const std::string failed = f->status;
    EXPECT_NE(failed.find("could not be saved"), std::string::npos);
    Enter(*f, 4, FormatNumber(parts->decisions.gdecrows(4).Maximum, "0.00"));
    EXPECT_EQ(f->status, failed);

    Enter(*f, 5, "99");
    EXPECT_NE(f->status.find("Consumer Loan Interest Rate"), std::string::npos);
    f->SwitchBank(1);  // refused while the box holds the value
    EXPECT_EQ(parts->edit.gdecbank, 1);
    EXPECT_NE(f->status.find("Consumer Loan Interest Rate"), std::string::npos);
    f->DiscardChanges();  // the rows rewritten take the refusal with them
    EXPECT_EQ(f->status, "");
    f->SwitchBank(1);
    EXPECT_EQ(parts->edit.gdecbank, 2);
}

TEST_F(DecisionFormTest, SaveWritesTheTypedSingle) {
    const std::string before = FileBytes(path);
    auto f = Open();
    Enter(*f, 7, "9.85");
    EXPECT_TRUE(f->SaveToDisk());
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
    ASSERT_TRUE(WriteDecisionFile(parts->settings, parts->decisions, parts->decisionStatus, kGame));
    auto f = Open();
    EXPECT_EQ(f->boxes.DecBox(22), "1,200");
    EXPECT_EQ(f->boxes.DecBox(82), "1,500.250");
    EXPECT_EQ(f->boxes.DecBox(53), "1,500");
    EXPECT_EQ(f->boxes.DecBox(98), "12,345.500");
    std::vector<float> before;
    for (int k = 0; k <= 125; ++k) before.push_back(parts->model.d(1, k).f());
    for (int r = 2; r < parts->decisions.gdecrowcount; ++r)
        if (!parts->decisions.gdecrows(r).Kind.empty()) Enter(*f, r, f->boxes.DecBox(r));
    for (int k = 1; k <= 125; ++k) EXPECT_EQ(parts->model.d(1, k).f(), before[k]) << "decision " << k;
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
    ASSERT_TRUE(WriteDecisionFile(parts->settings, parts->decisions, parts->decisionStatus, kGame));
    const std::string before = FileBytes(path);

    auto f = Open();
    ASSERT_TRUE(f->SaveToDisk());
    EXPECT_TRUE(FileBytes(path) == before) << "a plain open and save changed the file";
    f->SwitchBank(1);  // bank 2 and back
    f->SwitchBank(0);
    ASSERT_TRUE(f->SaveAndReturn());
    EXPECT_TRUE(FileBytes(path) == before) << "switching banks and saving changed the file";

    // An edited row is written; the others keep their bytes.
    f = Open();
    Enter(*f, 7, "9.85");  // decision 9
    ASSERT_TRUE(f->SaveToDisk());
    const std::string after = FileBytes(path);
    const int offset = 4 * (DecisionValueNumber(2, 2, 1, 9) - 1);
    EXPECT_NE(after.substr(offset, 4), before.substr(offset, 4));
    EXPECT_EQ(after.substr(0, offset), before.substr(0, offset));
    EXPECT_EQ(after.substr(offset + 4), before.substr(offset + 4));
}

TEST_F(DecisionFormTest, CommitStoresTheFuturesRuleAndSaveAndReturnCloses) {
    Put(2, 2, 1, 97, 5);
    ASSERT_TRUE(WriteDecisionFile(parts->settings, parts->decisions, parts->decisionStatus, kGame));
    auto f = Open();
    EXPECT_EQ(f->boxes.DecBox(53), "5");
    Enter(*f, 52, "2");
    EXPECT_EQ(f->boxes.DecBox(53), "0");
    EXPECT_TRUE(f->SaveAndReturn());
    float sold, bought;
    std::memcpy(&sold, FileValueBytes(2, 2, 1, 97).data(), 4);
    std::memcpy(&bought, FileValueBytes(2, 2, 1, 96).data(), 4);
    EXPECT_EQ(sold, 0.0f);
    EXPECT_EQ(bought, 2.0f);
}

// Futures are bought or sold, never both: the other row cleared on the form goes with the bank
// when the bank or the quarter is switched, as it does with a save.
TEST_F(DecisionFormTest, TheClearedFuturesRowIsKeptAcrossSwitches) {
    Put(2, 2, 1, 97, 5);
    ASSERT_TRUE(WriteDecisionFile(parts->settings, parts->decisions, parts->decisionStatus, kGame));
    auto f = Open();
    Enter(*f, 52, "2");
    f->SwitchBank(1);
    f->SwitchBank(0);
    EXPECT_EQ(f->boxes.DecBox(52), "2");
    EXPECT_EQ(f->boxes.DecBox(53), "0");
    Enter(*f, 53, "3");
    int key = '+';
    f->QuarterBoxKeyPress(key);
    key = '-';
    f->QuarterBoxKeyPress(key);
    EXPECT_EQ(f->boxes.DecBox(52), "0");
    EXPECT_EQ(f->boxes.DecBox(53), "3");
}

TEST_F(DecisionFormTest, RevertReadsTheFileAgain) {
    auto f = Open();
    Enter(*f, 2, "9.5");
    f->SwitchBank(1);
    f->SwitchBank(0);
    EXPECT_EQ(f->boxes.DecBox(2), "9.50");
    f->RevertToSaved();
    EXPECT_EQ(f->boxes.DecBox(2), "8.00");
    EXPECT_EQ(double(parts->decisions.gdecbuf(DecisionValueNumber(2, 2, 1, 6) - 1)), double(Single(0.08)));
}

// A text left short of a quarter in the quarter box ("2.", "22", ".2": none is read while typed)
// goes back to the quarter the rows show, as the focus leaves the box or Revert to Saved reads it,
// and the status line says why, in the main window's words; an emptied box goes back without a
// word. Revert reverts the quarter shown: ".2", which reads as the file's quarter 0.2, too.
TEST_F(DecisionFormTest, AQuarterLeftShortGoesBackWhenLeftOrReverted) {
    const std::string outside = " lies outside 2.2 to 4.4; the quarter stays 2.3";
    const struct {
        const char* box;
        std::string said;
    } cases[] = {
        {"", ""},
        {"2.3", ""},
        {"2.", "Quarter 2." + outside},
        {"22", "Quarter 22" + outside},
        {".2", "Quarter .2" + outside},
        {"9.9", "Quarter 9.9" + outside},
        {"-1", "Quarter -1" + outside},
        {"2.0", "Quarter 2.0" + outside},
        {"3", "There is no Quarter 3; the quarter stays 2.3"},
        {"4.", "There is no Quarter 4.; the quarter stays 2.3"},
        {"2.5", "There is no Quarter 2.5; the quarter stays 2.3"},
        {"2,", "\"2,\" is not a quarter (use a point for decimals); the quarter stays 2.3"},
    };
    for (const bool revert : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.box) + (revert ? ", reverted" : ", left"));
            parts->model.gcurrentcycle = 7;
            auto f = Open();
            Enter(*f, 2, "9.5");
            f->decYear = c.box;
            if (revert)
                f->RevertToSaved();
            else
                f->QuarterBoxLeft();
            EXPECT_EQ(f->decYear, "2.3");
            EXPECT_EQ(parts->model.gcurrentcycle, 7);
            EXPECT_EQ(parts->decisions.gdecyear, 2);
            EXPECT_EQ(parts->decisions.gdecquarter, 3);
            EXPECT_EQ(f->boxes.DecBox(2), revert ? "8.25" : "9.50");
            EXPECT_EQ(f->status, c.said);
            EXPECT_EQ(f->StatusIsError(), !c.said.empty());
        }
    }
}

// Revert is the way out of a refused value, and drops every unsaved change.
TEST_F(DecisionFormTest, RevertWorksWhileABoxHoldsARefusedValue) {
    auto f = Open();
    Enter(*f, 3, "10");
    EXPECT_EQ(Enter(*f, 2, "25").row, 0);
    f->RevertToSaved();
    EXPECT_EQ(f->boxes.DecBox(2), "8.00");
    EXPECT_EQ(f->boxes.DecBox(3), "0.00");
    EXPECT_EQ(f->status, "");
    EXPECT_FALSE(f->HasUnsavedChanges());
    f->SwitchBank(1);
    EXPECT_EQ(parts->edit.gdecbank, 2);
}

// "Discard Changes" shows the shown bank and quarter as the file holds them: what was typed since
// the last switch goes, what a bank or quarter switch stored of them unsaved goes too, a refused
// text goes, and the other banks keep their changes, which a save then saves.
TEST_F(DecisionFormTest, DiscardShowsTheShownBankAsTheFileHoldsIt) {
    const std::function<void(DecisionForm&)> awayAndBack[] = {
        [this](DecisionForm& f) {
            f.SwitchBank(1);
            Enter(f, 2, "9.5");  // bank 2's own change, kept
            f.SwitchBank(0);
        },
        [this](DecisionForm& f) {
            f.SwitchBank(1);
            Enter(f, 2, "9.5");
            int key = '+';
            f.QuarterBoxKeyPress(key);
            key = '-';
            f.QuarterBoxKeyPress(key);
            f.SwitchBank(0);
        },
    };
    for (const auto& away : awayAndBack) {
        SetUp();
        auto f = Open();
        f->boxes.DecBox(2) = "9.9";  // typed, not entered
        away(*f);
        ASSERT_EQ(f->boxes.DecBox(2), "9.90");
        EXPECT_EQ(f->DiscardedText(), "Bank 1 in 2.2");
        f->boxes.DecBox(3) = "10";
        f->DiscardChanges();
        EXPECT_EQ(f->boxes.DecBox(2), "8.00");
        EXPECT_EQ(f->boxes.DecBox(3), "0.00");
        EXPECT_EQ(double(parts->model.d(1, 6)), double(Single(0.08)));
        EXPECT_EQ(f->DiscardedText(), "");
        EXPECT_EQ(f->UnsavedText(), "Bank 2 in 2.2");
        EXPECT_EQ(Enter(*f, 2, "30").row, 0);  // refused
        EXPECT_EQ(f->DiscardedText(), "Bank 1 in 2.2");
        f->DiscardChanges();
        EXPECT_EQ(f->boxes.DecBox(2), "8.00");
        EXPECT_EQ(f->status, "");
        const std::string bank1 = FileValueBytes(2, 2, 1, 6);
        ASSERT_TRUE(f->SaveToDisk());
        EXPECT_EQ(FileValueBytes(2, 2, 1, 6), bank1);
        float prime;
        std::memcpy(&prime, FileValueBytes(2, 2, 2, 6).data(), 4);
        EXPECT_EQ(prime, Single(0.095).f());
        EXPECT_FALSE(f->HasUnsavedChanges());
    }
}

// A value pasted with blanks, a tab or a line break around it shows after Enter as it is stored,
// in the row's format, as a switch back to the bank would show it.
TEST_F(DecisionFormTest, AnEnteredValueShowsAsStored) {
    const struct {
        int row;
        const char* typed;
        const char* shown;
    } cases[] = {
        {2, "9.5\t\n", "9.50"}, {2, " 9\r\n", "9.00"}, {2, "9.25", "9.25"},
        {22, "250\n", "250"},   {81, "\t3.4", "3.4"},  {14, "1.5 ", "1.50"},
    };
    for (const auto& c : cases) {
        auto f = Open();
        EXPECT_NE(Enter(*f, c.row, c.typed).row, 0) << c.typed;
        EXPECT_EQ(f->boxes.DecBox(c.row), c.shown) << c.typed;
        f->SwitchBank(1);
        f->SwitchBank(0);
        EXPECT_EQ(f->boxes.DecBox(c.row), c.shown) << c.typed;
    }
}

// The bank labels show the decisions of the quarter shown: after a quarter switch and after a
// revert as after a bank switch.
TEST_F(DecisionFormTest, BankColoursFollowTheShownQuarter) {
    ReadDecisionFile(parts->settings, parts->decisions, parts->decisionStatus, kGame);
    for (int k = 6; k <= 10; ++k) Put(2, 3, 3, k, 0.1);  // bank 3 complete in 2.3 only
    ASSERT_TRUE(WriteDecisionFile(parts->settings, parts->decisions, parts->decisionStatus, kGame));
    auto f = Open();
    const Rgb red = DecisionForm::kDarkRed, green = DecisionForm::kGreen;
    EXPECT_EQ(f->blab[1].text, green);
    EXPECT_EQ(f->blab[2].text, red);
    int key = '+';
    f->QuarterBoxKeyPress(key);  // 2.3
    EXPECT_EQ(f->blab[1].text, red);
    EXPECT_EQ(f->blab[2].text, green);
    f->QuarterBoxChanged("2.2");
    EXPECT_EQ(f->blab[1].text, green);
    EXPECT_EQ(f->blab[2].text, red);
    // Bank 1 given its five rates turns green at the bank switch, and red again on revert.
    for (int r = 2; r <= 5; ++r) Enter(*f, r, FormatNumber(parts->decisions.gdecrows(r).Maximum, "0.00"));
    Enter(*f, 7, FormatNumber(parts->decisions.gdecrows(7).Maximum, "0.00"));
    f->SwitchBank(1);
    EXPECT_EQ(f->blab[0].text, green);
    f->RevertToSaved();
    EXPECT_EQ(f->blab[0].text, red);
    EXPECT_EQ(f->blab[1].text, green);
}

// Up and Down keep the row with the focus in view, also after the rows were scrolled away.
TEST_F(DecisionFormTest, FocusedRowStaysInView) {
    struct {
        int scroll, row;
        FormKey key;
        int to;
    } cases[] = {
        {60, 22, FormKey::Down, 23}, {60, 100, FormKey::Up, 99}, {1, 80, FormKey::Down, 81},
        {1, 82, FormKey::Up, 81},    {50, 7, FormKey::Up, 5},    {90, 2, FormKey::Up, 0},
    };
    auto f = Open();
    for (const auto& c : cases) {
        f->ScrollRowsTo(c.scroll);
        const FocusMove m = f->DecBox_KeyUp(static_cast<int16_t>(c.row), c.key);
        EXPECT_EQ(m.row, c.to) << c.row;
        const int focused = m.row > 0 ? m.row : c.row;
        EXPECT_GE(focused, f->scrollValue) << c.row;
        EXPECT_LE(focused, f->scrollValue + 10) << c.row;
        EXPECT_EQ(f->frameTop, -f->scrollValue * 25);
    }
}

// What the close question asks to save: nothing at opening, the shown block once a box is typed
// in, stored blocks after switches, nothing after a save.
TEST_F(DecisionFormTest, UnsavedBlocksNameWhatTheCloseQuestionAsksToSave) {
    auto f = Open();
    EXPECT_FALSE(f->HasUnsavedChanges());
    Enter(*f, 2, "8.00");  // the value shown, entered again
    EXPECT_FALSE(f->HasUnsavedChanges());
    f->SwitchBank(1);
    f->SwitchBank(0);
    EXPECT_FALSE(f->HasUnsavedChanges());
    f->boxes.DecBox(2) = "9";
    EXPECT_EQ(f->UnsavedBlocks(), (std::vector<DecisionBlock>{{2, 2, 1}}));
    f->SwitchBank(1);
    Enter(*f, 3, "10");
    int key = '+';
    f->QuarterBoxKeyPress(key);
    EXPECT_EQ(f->UnsavedBlocks(), (std::vector<DecisionBlock>{{2, 2, 1}, {2, 2, 2}}));
    EXPECT_EQ(f->UnsavedText(), "Bank 1 in 2.2, Bank 2 in 2.2");
    ASSERT_TRUE(f->SaveToDisk());
    EXPECT_FALSE(f->HasUnsavedChanges());
}

// Two copies of the form over one file, as two copies of the program on a shared folder: each
// save writes only its own changed blocks onto the file as it is then.
TEST_F(DecisionFormTest, TwoCopiesKeepEachOthersSaves) {
    auto other = std::make_unique<test::GameFilesParts>();
    *other = *parts;
    auto a = Open();
    auto b = std::make_unique<DecisionForm>(
        DecisionFormModelOf(other->model), other->decisions, other->edit, other->decisionStatus,
        GameDecisionFileAccess(other->settings, other->catalogue), DecisionFormNamesOf(other->settings));
    b->InitDecisionForm();

    Enter(*a, 2, "9.5");  // A: bank 1
    ASSERT_TRUE(a->SaveToDisk());
    b->SwitchBank(1);  // B: bank 2, read before A saved
    Enter(*b, 3, "10");
    ASSERT_TRUE(b->SaveToDisk());
    float v;
    std::memcpy(&v, FileValueBytes(2, 2, 1, 6).data(), 4);
    EXPECT_EQ(v, 0.095f) << "B's save erased A's";
    std::memcpy(&v, FileValueBytes(2, 2, 2, 7).data(), 4);
    EXPECT_EQ(v, 0.10f);
    // B now shows what A saved.
    b->SwitchBank(0);
    EXPECT_EQ(b->boxes.DecBox(2), "9.50");
}

// Both copies change the same decision of one bank and quarter: the second save says so by bank
// and quarter, writes its other values at once, and for that decision the file keeps the first
// copy's value while the second keeps its own on screen. Saving again is the teacher's choice to
// replace it.
TEST_F(DecisionFormTest, ASaveOverAnotherCopysSameBlockSaysSoAndKeepsBothValues) {
    auto other = std::make_unique<test::GameFilesParts>();
    *other = *parts;
    auto a = Open();
    auto b = std::make_unique<DecisionForm>(
        DecisionFormModelOf(other->model), other->decisions, other->edit, other->decisionStatus,
        GameDecisionFileAccess(other->settings, other->catalogue), DecisionFormNamesOf(other->settings));
    b->InitDecisionForm();
    Enter(*a, 2, "9.5");
    Enter(*b, 2, "9.25");
    Enter(*b, 3, "10.5");  // a decision of the same block that only B changes
    b->SwitchBank(1);      // B also changes bank 2, which A leaves alone
    Enter(*b, 3, "10");
    ASSERT_TRUE(a->SaveToDisk());
    EXPECT_FALSE(b->SaveAndReturn());  // "Save and Return" keeps the form open
    EXPECT_NE(b->status.find("Bank 1 in 2.2"), std::string::npos) << b->status;
    EXPECT_EQ(b->status.find("Bank 2 in 2.2"), std::string::npos) << b->status;
    float v;
    std::memcpy(&v, FileValueBytes(2, 2, 1, 6).data(), 4);
    EXPECT_EQ(v, 0.095f);
    std::memcpy(&v, FileValueBytes(2, 2, 1, 7).data(), 4);
    EXPECT_EQ(v, 0.105f) << "B's other decision of the clashing block is saved at once";
    std::memcpy(&v, FileValueBytes(2, 2, 2, 7).data(), 4);
    EXPECT_EQ(v, 0.10f) << "the block without a conflict is saved";
    b->SwitchBank(0);
    EXPECT_EQ(b->boxes.DecBox(2), "9.25");
    EXPECT_TRUE(b->HasUnsavedChanges());
    ASSERT_TRUE(b->SaveToDisk());
    std::memcpy(&v, FileValueBytes(2, 2, 1, 6).data(), 4);
    EXPECT_EQ(v, 0.0925f);
}

// With no bank in play bank 1 is still loaded from the file, never left with stale values.
TEST_F(DecisionFormTest, NoBankInPlayStillLoadsBankOne) {
    parts->model.gnumberofbanks = 0;
    parts->model.d(1, 6) = 0.5;
    auto f = Open();
    EXPECT_EQ(f->boxes.DecBox(2), "8.00");
    for (int b = 0; b < 8; ++b) EXPECT_FALSE(f->blab[b].visible);
}

TEST_F(DecisionFormTest, FailedSaveSaysSoAndKeepsTheTypedValues) {
    auto f = Open();
    Enter(*f, 2, "9.5");
    parts->settings.gdatadir = (dir / "missing" / "folder").string() + "/";
    EXPECT_FALSE(f->SaveToDisk());
    EXPECT_FALSE(f->status.empty());
    EXPECT_NE(f->status.find("could not be saved"), std::string::npos);
    EXPECT_FALSE(f->SaveAndReturn());
    EXPECT_EQ(f->boxes.DecBox(2), "9.50");
    EXPECT_EQ(double(parts->model.d(1, 6)), double(Single(0.095)));
    // Once the folder is back the same values are saved.
    parts->settings.gdatadir = dir.string() + "/";
    EXPECT_TRUE(f->SaveToDisk());
    EXPECT_EQ(f->status.rfind("Decisions saved to ", 0), 0u) << f->status;
    float prime;
    std::memcpy(&prime, FileValueBytes(2, 2, 1, 6).data(), 4);
    EXPECT_EQ(prime, 0.095f);
}

// Save and Return with nothing unsaved returns even where the save is refused, as Escape would:
// nothing of the teacher's is left behind. With a value typed it stays, as above.
TEST_F(DecisionFormTest, SaveAndReturnWithNothingUnsavedReturnsWhereTheSaveIsRefused) {
    const std::string before = FileBytes(path);
    auto f = Open();
    parts->settings.gdatadir = (dir / "missing" / "folder").string() + "/";
    EXPECT_FALSE(f->SaveToDisk()) << "the refusal itself still stands";
    EXPECT_TRUE(f->SaveAndReturn()) << f->status;
    EXPECT_TRUE(FileBytes(path) == before);
    Enter(*f, 2, "9.5");
    EXPECT_FALSE(f->SaveAndReturn());
    EXPECT_EQ(f->boxes.DecBox(2), "9.50");
}

TEST_F(DecisionFormTest, MissingFileIsReportedOnOpening) {
    std::filesystem::remove(path);
    auto f = Open();
    EXPECT_NE(f->status.find("DECIS07.TLX"), std::string::npos);
    EXPECT_EQ(f->boxes.DecBox(2), "0.00");
}

// A decision file that is there but cannot be read (here a folder in its place) holds the game's
// decisions all the same: the boxes show no figure for them, take no typing, tell no total and no
// missing rate, and nothing is saved over the file; read again once it can be, they are shown.
TEST_F(DecisionFormTest, AnUnreadableFileShowsNoFigures) {
    const std::string bytes = FileBytes(path);
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    auto f = Open();
    EXPECT_NE(f->status.find("its decisions are not shown"), std::string::npos) << f->status;
    EXPECT_FALSE(f->ValuesShown());
    for (int r = 1; r <= f->rowCount; ++r) {
        if (f->HoldsDecision(static_cast<int16_t>(r))) {
            EXPECT_EQ(f->boxes.DecBox(r), "") << r;
        }
    }
    for (int b = 0; b < 3; ++b) EXPECT_EQ(f->blab[b].text, Rgb{}) << b;
    // Typing reaches nothing, on this bank or another, in this quarter or the next.
    f->BoxEdited(2, "9.5");
    EXPECT_EQ(f->boxes.DecBox(2), "");
    EXPECT_EQ(f->DecBox_KeyUp(2, FormKey::Return).refused, false);
    EXPECT_EQ(f->DecBox_KeyUp(44, FormKey::Return).refused, false);
    EXPECT_NE(f->status.find("its decisions are not shown"), std::string::npos) << f->status;
    f->SwitchBank(1);
    f->SwitchQuarter(7);
    EXPECT_EQ(f->boxes.DecBox(2), "");
    EXPECT_TRUE(f->UnsavedBlocks().empty());
    EXPECT_FALSE(f->SaveToDisk());
    EXPECT_TRUE(std::filesystem::is_directory(path));

    std::filesystem::remove(path);
    std::ofstream(path, std::ios::binary) << bytes;
    f->SwitchQuarter(6);
    f->SwitchBank(0);
    f->RevertToSaved();
    EXPECT_TRUE(f->ValuesShown());
    EXPECT_EQ(f->boxes.DecBox(2), "8.00");
    EXPECT_EQ(f->blab[0].text, DecisionForm::kDarkRed);
    EXPECT_EQ(f->blab[1].text, DecisionForm::kGreen);
}

// A game run to 2.3 whose decision file is gone: the quarters run show no figures, the quarter to
// decide shows the new file's, and once the teacher makes the new file every quarter shows what
// it holds.
TEST_F(DecisionFormTest, TheQuartersARunGamesMissingFileHeldShowNoFigures) {
    std::filesystem::remove(path);
    parts->model.ghighcycle = 7;
    parts->model.gcurrentcycle = 8;
    auto f = Open();
    EXPECT_TRUE(f->ValuesShown());
    EXPECT_EQ(f->boxes.DecBox(2), "0.00");
    f->SwitchQuarter(7);
    EXPECT_FALSE(f->ValuesShown());
    EXPECT_EQ(f->boxes.DecBox(2), "");
    f->SwitchQuarter(8);
    Enter(*f, 2, "9.5");
    EXPECT_FALSE(f->SaveToDisk());  // told first what a new file means
    EXPECT_TRUE(f->SaveToDisk());
    f->SwitchQuarter(7);
    EXPECT_TRUE(f->ValuesShown());
    EXPECT_EQ(f->boxes.DecBox(2), "0.00");
}

struct TypedTextCase {
    int row;
    std::string text;
    bool taken;
    double stored;        // the decision the file holds after Save, for a taken text
    std::string message;  // the status line after Enter
};

// Types each case into bank 1's row on a freshly opened form. A refused text stores nothing: d
// keeps its value, the text stays in the box for the teacher to correct, the save is refused and
// the file keeps its bytes. A taken text is saved as the case says, and the box then shows the
// value the file holds.
void ExpectTypedTexts(DecisionFormTest& t, const std::vector<TypedTextCase>& cases) {
    test::GameFilesParts& parts = *t.parts;
    const std::string before = FileBytes(t.path);
    for (const TypedTextCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " \"" + c.text + "\"");
        auto f = t.Open();
        t.tones = 0;
        const int k = parts.decisions.gdecrows(c.row).DecisionNumber;
        const float held = parts.model.d(1, k).f();
        const FocusMove m = t.Enter(*f, c.row, c.text);
        EXPECT_EQ(f->status, c.message);
        // A taken text may still warn (an allocation that no longer totals 100).
        if (!c.taken || c.message.empty()) {
            EXPECT_EQ(f->StatusIsError(), !c.taken);
        }
        EXPECT_EQ(t.tones, c.taken ? 0 : 1);
        if (!c.taken) {
            EXPECT_EQ(m.row, 0);
            EXPECT_EQ(f->boxes.DecBox(c.row), c.text);
            EXPECT_EQ(parts.model.d(1, k).f(), held);
            EXPECT_FALSE(f->SaveToDisk());
            EXPECT_TRUE(FileBytes(t.path) == before);
            continue;
        }
        EXPECT_GT(m.row, c.row);
        ASSERT_TRUE(f->SaveToDisk());
        float stored;
        std::memcpy(&stored, t.FileValueBytes(2, 2, 1, k).data(), 4);
        EXPECT_EQ(stored, float(c.stored));
        const DecisionRow& row = parts.decisions.gdecrows(c.row);
        std::string box = f->boxes.DecBox(c.row);
        std::erase(box, ',');  // the thousands separators of a format such as "#,##0"
        const std::optional<double> shown = ReadTypedNumber(box);
        ASSERT_TRUE(shown || stored == 0) << f->boxes.DecBox(c.row);
        EXPECT_EQ(Single(double(Single(shown.value_or(0))) / double(row.Scale)).f(), stored)
            << f->boxes.DecBox(c.row);
        std::ofstream(t.path, std::ios::binary | std::ios::trunc) << before;
    }
}

// Every text a teacher may type, through the form's logic: what Enter does, what the status line
// says, and what a save then puts in the file. A refused text stores nothing: d keeps its value,
// the save is refused, and the file keeps its bytes.
TEST_F(DecisionFormTest, TypedTextsAreTakenWhole) {
    Open();  // the quarter's limits
    const std::string primeMax = FormatNumber(parts->decisions.gdecrows(2).Maximum, "0.00");
    const std::string moneyMin = FormatNumber(parts->decisions.gdecrows(26).Minimum, "0.00");
    const std::string tenPower29 = "1" + std::string(29, '0'), tenPower38 = "1" + std::string(38, '0');
    const std::string notNumber = "\" is not a number";
    const std::vector<TypedTextCase> cases = {
        {2, "9,75", false, 0, "Prime Loans Interest Rate: \"9,75" + notNumber + "; use a point for decimals"},
        {3, "11,75", false, 0,
         "High Loans Interest Rate: \"11,75" + notNumber + "; use a point for decimals"},
        {4, "12,5", false, 0,
         "Medium Loans Interest Rate: \"12,5" + notNumber + "; use a point for decimals"},
        {2, "10.5abc", false, 0, "Prime Loans Interest Rate: \"10.5abc" + notNumber},
        {2, "10.60.5", false, 0, "Prime Loans Interest Rate: \"10.60.5" + notNumber},
        {2, "abc", false, 0, "Prime Loans Interest Rate: \"abc" + notNumber},
        {5, "Range 11.41<->13.31", false, 0,
         "Consumer Loan Interest Rate: \"Range 11.41<->13.31" + notNumber},
        {8, "-500", false, 0, "Sell Old Loans must lie within 0 and 999"},
        {83, "4", false, 0, "Sale 1, Type must be 1, 5, 8 or 9 (0 for none)"},
        {31, "5", false, 0, "Expenses and Allocations, Salary Policy must be 0, 1, 2 or 3"},
        {57, "3", false, 0, "Stock, Flag must be 1 or 2 (0 for none)"},
        {60, "9", false, 0, "Notes, Flag must be 1, 2, 3, 4 or 5 (0 for none)"},
        {81, "1.1", false, 0,
         "Sale 1, Maturity Year and Quarter must be a quarter from 2.1 to 5.4 (year.quarter, quarter 1 "
         "to 4), or 0 for no sale"},
        {12, "100000000000", false, 0, "Letter of Credit Policy must be a whole number within 0 and 4"},
        {22, "1e29", false, 0, "90 Day CD's: \"1e29" + notNumber},
        {22, tenPower29, false, 0, "90 Day CD's must lie within 0 and 99,999"},
        {26, tenPower38, false, 0, "Money Market Savings Rate must lie within " + moneyMin + " and 99.99"},
        {2, " " + primeMax + " ", true, double(Single(double(Single(std::stod(primeMax))) / 100)), ""},
        {8, "+500", true, 500, ""},
        {83, "9", true, 9, ""},
        {81, "2.1", true, double(Single(2.1)), ""},
        {53, "-1", true, -1, ""},
        {27, ".5", true, 0.5, ""},
        {29, "2", true, 2, ""},
        {22, "99999", true, 99999, ""},
    };
    ExpectTypedTexts(*this, cases);
}

// A typed value is stored as its row shows it, or not at all: a text with more decimals than the
// row shows is refused with what the row takes, a maturity takes only a quarter, a refusal names
// both bounds as numbers, and a pasted cell's line break is no part of the number. What the box
// shows after Save reads back as the decision the file holds.
TEST_F(DecisionFormTest, TypedValuesAreStoredAsTheRowShowsThem) {
    auto percent = [](double shown) { return double(Single(double(Single(shown)) / 100)); };
    const std::string maturity =
        "Sale 1, Maturity Year and Quarter must be a quarter from 2.1 to 5.4 "
        "(year.quarter, quarter 1 to 4), or 0 for no sale";
    const std::string trust = "Allocation of Officer Effort, Trust";
    const std::vector<TypedTextCase> cases = {
        {34, "12.5", false, 0, trust + " takes whole numbers"},
        {34, "12.50", false, 0, trust + " takes whole numbers"},
        {34, "12", true, percent(12), "Allocation of Officer Effort now totals 12, not 100"},
        {34, "12.0", true, percent(12), "Allocation of Officer Effort now totals 12, not 100"},
        {35, "2.5", false, 0, "Allocation of Officer Effort, Financial Services takes whole numbers"},
        {22, "10.5", false, 0, "90 Day CD's takes whole numbers"},
        {8, "0.5", false, 0, "Sell Old Loans takes whole numbers"},
        {32, "30.5", false, 0, "Percent Effort New Business takes whole numbers"},
        {32, "30", true, percent(30), ""},
        {14, "1.555", false, 0, "Credit Card Fee takes at most 2 decimals"},
        {14, "1.55", true, percent(1.55), ""},
        {27, "1.2345", false, 0, "Business Development Budget takes at most 3 decimals"},
        {27, "1.234", true, double(Single(1.234)), ""},
        {16, "4.55", false, 0, "Commercial Checking, Charge per Item takes at most 1 decimal"},
        {16, "4.5", true, double(Single(4.5)), ""},
        // Both bounds as numbers, also where the row shows 0 as nothing.
        {34, "100", false, 0, trust + " must lie within 0 and 99"},
        {14, "100", false, 0, "Credit Card Fee must lie within 0.00 and 99.99"},
        // A maturity is a quarter of its range, or 0.
        {81, "2.25", false, 0, maturity},
        {81, "3.45", false, 0, maturity},
        {81, "3.5", false, 0, maturity},
        {81, "6", false, 0, maturity},
        {81, "2.0", false, 0, maturity},
        {81, "5.5", false, 0, maturity},
        {81, "2.1", true, double(Single(2.1)), ""},
        {81, "3.4", true, double(Single(3.4)), ""},
        {81, "5.4", true, double(Single(5.4)), ""},
        {81, "0", true, 0, ""},
        // A cell pasted from a spreadsheet: its line break or tab goes as a leading blank does.
        {22, "10\n", true, 10, ""},
        {22, "10\r\n", true, 10, ""},
        {22, "\t10\t", true, 10, ""},
        {22, "10\n20", false, 0, "90 Day CD's: \"10 20\" is not a number"},
    };
    ExpectTypedTexts(*this, cases);
}

// What a box shows, the form takes back: a figure shown with its thousands grouped, edited in
// place, is the number it reads as; a comma anywhere else stays refused with its hint.
TEST_F(DecisionFormTest, AFigureShownWithThousandsIsTakenBackAsShown) {
    {
        auto f = Open();
        EXPECT_EQ(Enter(*f, 22, "99999").row, 23);
        EXPECT_EQ(f->boxes.DecBox(22), "99,999");
        EXPECT_EQ(Enter(*f, 22, "99,998").row, 23);  // the last digit changed in place
        EXPECT_EQ(f->boxes.DecBox(22), "99,998");
        EXPECT_EQ(f->status, "");
        ASSERT_TRUE(f->SaveToDisk());
        float stored;
        std::memcpy(&stored, FileValueBytes(2, 2, 1, 49).data(), 4);
        EXPECT_EQ(stored, 99998.0f);
        ASSERT_TRUE(WriteDecisionFile(parts->settings, parts->decisions, parts->decisionStatus, kGame));
    }
    SetUp();
    const std::string notNumber = "\" is not a number";
    const std::vector<TypedTextCase> cases = {
        {22, "1,000", true, 1000, ""},
        {52, "1,500", true, 1500, ""},
        {86, "12,345.5", true, 12345.5, ""},
        {86, "1,234,567.5", false, 0, "Sale 2, Amount must lie within 0.000 and 99,999.000"},
        {22, "99,99", false, 0, "90 Day CD's: \"99,99" + notNumber + "; use a point for decimals"},
        {22, "10,5", false, 0, "90 Day CD's: \"10,5" + notNumber + "; use a point for decimals"},
        {22, "1,23,456", false, 0, "90 Day CD's: \"1,23,456" + notNumber + "; type it without commas"},
        // A row that never shows a comma takes none.
        {27, "1,500", false, 0,
         "Business Development Budget: \"1,500" + notNumber +
             "; type it without commas, with a point for decimals"},
    };
    ExpectTypedTexts(*this, cases);
}

// An emptied box is 0, checked as a typed 0 by every route that leaves it or acts on it: Enter,
// Tab or a click (the validation), a bank switch, a quarter switch by key or by typing, and Save.
// Where 0 lies outside the row's limits it is refused with them: the bank and quarter stay, d and
// the file keep the value. Where the row takes 0, 0 is stored and the box shows it.
TEST_F(DecisionFormTest, AnEmptiedBoxIsZeroByEveryRoute) {
    struct Route {
        const char* name;
        std::function<void(DecisionForm&, int row)> leave;
    };
    const Route routes[] = {
        {"Enter", [this](DecisionForm& f, int row) { Enter(f, row, ""); }},
        {"Tab or click",
         [](DecisionForm& f, int row) {
             f.boxes.DecBox(row) = "";
             f.DecBox_validate(static_cast<int16_t>(row));
         }},
        {"bank switch",
         [](DecisionForm& f, int row) {
             f.boxes.DecBox(row) = "";
             f.SwitchBank(1);
         }},
        {"plus",
         [](DecisionForm& f, int row) {
             f.boxes.DecBox(row) = "";
             int key = '+';
             f.QuarterBoxKeyPress(key);
         }},
        {"typed quarter",
         [](DecisionForm& f, int row) {
             f.boxes.DecBox(row) = "";
             f.QuarterBoxChanged("2.3");
         }},
        {"save",
         [](DecisionForm& f, int row) {
             f.boxes.DecBox(row) = "";
             f.SaveToDisk();
         }},
    };
    const struct {
        int row, k;
        double held;  // as the file holds it
        bool refused;
        std::string shown;  // the box after a taken 0
    } rows[] = {
        {4, MediumLoanRate, 0.12, true, ""},
        {22, 49, 500, false, "0"},    // new CDs
        {34, 113, 0.2, false, ""},    // officer effort shows 0 as nothing
        {81, 52, 3.2, false, "0.0"},  // a sale maturity of 0 is no sale
    };
    for (const auto& r : rows) {
        for (const Route& route : routes) {
            SCOPED_TRACE(std::to_string(r.row) + " " + route.name);
            SetUp();
            ReadDecisionFile(parts->settings, parts->decisions, parts->decisionStatus, kGame);
            Put(2, 2, 1, r.k, r.held);
            ASSERT_TRUE(WriteDecisionFile(parts->settings, parts->decisions, parts->decisionStatus, kGame));
            const std::string before = FileBytes(path);
            auto f = Open();
            tones = 0;
            route.leave(*f, r.row);
            if (r.refused) {
                const DecisionRow& row = parts->decisions.gdecrows(r.row);
                // A save the refusal stopped says so after it.
                const std::string refusal = "Medium Loans Interest Rate must lie within " +
                                            FormatNumber(row.Minimum, "0.00") + " and " +
                                            FormatNumber(row.Maximum, "0.00");
                EXPECT_EQ(f->status, route.name == std::string("save")
                                         ? refusal + "; nothing was saved: correct the value and save again"
                                         : refusal);
                EXPECT_TRUE(f->StatusIsError());
                EXPECT_EQ(tones, 1);
                EXPECT_EQ(parts->edit.gdecbank, 1);
                EXPECT_EQ(parts->model.gcurrentcycle, 6);
                EXPECT_EQ(f->boxes.DecBox(r.row), "");
                EXPECT_EQ(double(parts->model.d(1, r.k)), double(Single(r.held)));
                EXPECT_FALSE(f->SaveToDisk());
                EXPECT_TRUE(FileBytes(path) == before);
                continue;
            }
            EXPECT_EQ(tones, 0);
            EXPECT_FALSE(f->StatusIsError()) << f->status;
            if (parts->edit.gdecbank == 1 && parts->model.gcurrentcycle == 6) {
                EXPECT_EQ(f->boxes.DecBox(r.row), r.shown);
                EXPECT_EQ(double(parts->model.d(1, r.k)), 0.0);
            }
            ASSERT_TRUE(f->SaveToDisk());
            EXPECT_EQ(FileValueBytes(2, 2, 1, r.k), std::string(4, '\0'));
            EXPECT_FALSE(f->HasUnsavedChanges());
        }
    }
}

// A quarter the quarter box does not take puts the box back and says why on the status line,
// naming the first (or last) quarter whose decisions the form edits; a quarter it takes clears it.
TEST_F(DecisionFormTest, TheQuarterBoxSaysWhyItRefusesAQuarter) {
    const struct {
        float lowd;
        const char* typed;
        std::string why;
    } cases[] = {
        {2.2f, "2.1", "Quarter 2.1 lies outside 2.2 to 4.4"},
        {2.2f, "1.3", "Quarter 1.3 lies outside 2.2 to 4.4"},
        {2.1f, "1.4", "Quarter 1.4 lies outside 2.1 to 4.4"},
        {2.2f, "5.1", "Quarter 5.1 lies outside 2.2 to 4.4"},
        {2.2f, " 4.5", "Quarter 4.5 lies outside 2.2 to 4.4"},
        {0.3f, "0.4", "Quarter 0.4 lies outside 1.1 to 4.4"},
        {2.2f, "2,3", "\"2,3\" is not a quarter (use a point for decimals)"},
        {2.2f, "abc", "\"abc\" is not a quarter"},
        {2.2f, "2.4x", "\"2.4x\" is not a quarter"},
        {2.2f, "2.4.1", "\"2.4.1\" is not a quarter"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        parts->model.glowd = c.lowd;
        parts->model.gcurrentcycle = 7;
        auto f = Open();
        f->QuarterBoxChanged(c.typed);
        EXPECT_EQ(f->decYear, "2.3");
        EXPECT_EQ(parts->model.gcurrentcycle, 7);
        EXPECT_EQ(f->status, c.why + "; the quarter stays 2.3");
        EXPECT_TRUE(f->StatusIsError());
        f->QuarterBoxChanged("2.4");
        EXPECT_EQ(parts->model.gcurrentcycle, 8);
        EXPECT_EQ(f->status, "");
    }
}

// Discard Changes where the shown bank and quarter hold nothing unsaved says so, names where the
// unsaved changes are and that Revert to Saved drops them all, and drops nothing.
TEST_F(DecisionFormTest, DiscardWithNothingToDropSaysWhereTheChangesAre) {
    parts->model.gcurrentcycle = 16;
    auto f = Open();
    f->DiscardChanges();
    EXPECT_EQ(f->status, "Bank 1 in 4.4 has no unsaved changes, nor has any other bank or quarter.");
    EXPECT_FALSE(f->StatusIsError());
    const std::string rate = FormatNumber(parts->decisions.gdecrows(2).Maximum, "0.00");
    Enter(*f, 2, rate);
    f->SwitchBank(1);
    Enter(*f, 64, "12");
    int key = '-';
    f->QuarterBoxKeyPress(key);
    ASSERT_EQ(f->decYear, "4.3");
    f->DiscardChanges();
    EXPECT_EQ(f->status,
              "Bank 2 in 4.3 has no unsaved changes. Unsaved changes: Bank 1 in 4.4, Bank 2 in 4.4; "
              "Revert to Saved drops them all, Save to Disk saves them.");
    EXPECT_FALSE(f->StatusIsError());
    EXPECT_EQ(f->UnsavedText(), "Bank 1 in 4.4, Bank 2 in 4.4");
    // The next typing takes the note away.
    f->BoxEdited(64, "3");
    EXPECT_EQ(f->status, "");
}

// Leaving a box that was not typed in is never refused, whatever it shows: a new quarter's empty
// rates, a value the file holds that no entry could give. Such values are the file's damage: shown as
// the file holds them and marked, told on the line with the bank's label not green, and kept by a
// save that changes nothing else; moving through every row and saving changes nothing. A value typed
// over one is checked as any typed value, and one the row takes leaves the row unmarked.
TEST_F(DecisionFormTest, MovingThroughUntouchedRowsIsNeverRefused) {
    ReadDecisionFile(parts->settings, parts->decisions, parts->decisionStatus, kGame);
    Put(2, 2, 1, 4, 5.0);  // money market 500 percent
    Put(2, 2, 1, 54, 4);   // sale type 4
    Put(2, 2, 1, 118, 7);  // salary policy 7
    Put(2, 2, 1, 49, 1e29f);
    ASSERT_TRUE(WriteDecisionFile(parts->settings, parts->decisions, parts->decisionStatus, kGame));
    const std::string before = FileBytes(path);
    auto f = Open();
    const std::string told = f->status;
    EXPECT_TRUE(told.starts_with("The decision file " + path +
                                 " holds values no entry could give in the decisions of Bank 1 in 2.2 "
                                 "(90 Day CD's = 1e+29): the values no entry could give are marked in "
                                 "their rows. Type them here from the teams' papers, or restore it from a "
                                 "backup"))
        << told;
    EXPECT_TRUE(f->ValuesShown());
    EXPECT_EQ(f->blab[0].text, DecisionForm::kDarkRed);
    for (int r = 1; r <= 111; ++r)
        EXPECT_EQ(f->RowMarked(static_cast<int16_t>(r)), r == 22 || r == 26 || r == 31 || r == 83) << r;
    EXPECT_EQ(f->boxes.DecBox(26), "500.00");
    int row = 2;
    for (;;) {
        const FocusMove m = f->DecBox_KeyUp(static_cast<int16_t>(row), FormKey::Down);
        EXPECT_FALSE(m.refused) << row << ": " << f->status;
        EXPECT_EQ(f->status, told) << row;
        if (m.row == 0) break;
        row = m.row;
    }
    EXPECT_EQ(row, 111);
    for (int r = 111; r > 2;) {
        const FocusMove m = f->DecBox_KeyUp(static_cast<int16_t>(r), FormKey::Up);
        ASSERT_GT(m.row, 0) << r;
        EXPECT_FALSE(f->DecBox_validate(static_cast<int16_t>(r)));
        r = m.row;
    }
    EXPECT_EQ(tones, 0);
    EXPECT_FALSE(f->HasUnsavedChanges());
    ASSERT_TRUE(f->SaveToDisk());
    EXPECT_TRUE(FileBytes(path) == before);
    EXPECT_NE(f->status.find("It still holds values no entry could give in the decisions of 2.2 (Bank 1)"),
              std::string::npos)
        << f->status;
    // A value typed over one of them is checked, and refused.
    EXPECT_EQ(Enter(*f, 31, "8").row, 0);
    EXPECT_EQ(f->status, "Expenses and Allocations, Salary Policy must be 0, 1, 2 or 3");
    EXPECT_TRUE(f->RowMarked(31));
    // One the row takes is stored, and the row is the team's again; the others stay marked.
    EXPECT_EQ(Enter(*f, 31, "2").row, 32);
    EXPECT_FALSE(f->RowMarked(31));
    EXPECT_TRUE(f->RowMarked(26));
    EXPECT_TRUE(
        f->status.starts_with("The decision file holds values no entry could give in the decisions of "
                              "Bank 1 in 2.2 (90 Day CD's = 1e+29), which no team gave: they are marked "
                              "in their rows; type the team's values over them"))
        << f->status;
    for (const auto& [r, typed] : {std::pair{22, "0"}, std::pair{26, "50"}, std::pair{83, "0"}})
        EXPECT_EQ(Enter(*f, r, typed).refused, false) << r << ": " << f->status;
    EXPECT_FALSE(f->ShownBlockUnknown());
    EXPECT_EQ(f->status.find("no entry"), std::string::npos) << f->status;
    ASSERT_TRUE(f->SaveToDisk()) << f->status;
    EXPECT_EQ(f->status.find("no entry"), std::string::npos) << f->status;
}

// The officer effort rows must total 100: leaving one says what they total now, without stopping
// the teacher; the next change takes the line away.
TEST_F(DecisionFormTest, LeavingAnOfficerEffortRowSaysTheTotal) {
    auto f = Open();
    EXPECT_EQ(Enter(*f, 34, "96").row, 35);
    EXPECT_EQ(f->status, "Allocation of Officer Effort now totals 96, not 100");
    EXPECT_FALSE(f->StatusIsError());
    for (int r = 35; r <= 47; ++r) EXPECT_EQ(Enter(*f, r, "7").row, r + 1);
    EXPECT_EQ(f->status, "Allocation of Officer Effort now totals 187, not 100");
    EXPECT_EQ(f->DecBox_KeyUp(48, FormKey::Down).row, 50);  // untouched, and still totalled
    EXPECT_EQ(f->status, "Allocation of Officer Effort now totals 187, not 100");
    EXPECT_EQ(Enter(*f, 34, "9").row, 35);
    EXPECT_EQ(f->status, "Allocation of Officer Effort now totals 100");
    f->BoxEdited(35, "8");
    EXPECT_EQ(f->status, "");
    ASSERT_TRUE(f->SaveToDisk());
    float trust;
    std::memcpy(&trust, FileValueBytes(2, 2, 1, 113).data(), 4);
    EXPECT_EQ(trust, 0.09f);
}

// "Decisions saved to ..." is news, not a fault, and goes with the next change; the bank label
// turns green as the fifth rate is entered, before any save or switch.
TEST_F(DecisionFormTest, SavedMessageAndBankColourFollowTheTyping) {
    auto f = Open();
    ASSERT_TRUE(f->SaveToDisk());
    EXPECT_EQ(f->status.rfind("Decisions saved to ", 0), 0u);
    EXPECT_FALSE(f->StatusIsError());
    f->BoxEdited(3, "1");
    EXPECT_EQ(f->status, "");
    EXPECT_EQ(f->blab[0].text, DecisionForm::kDarkRed);
    for (int r : {3, 4, 5}) Enter(*f, r, FormatNumber(parts->decisions.gdecrows(r).Maximum, "0.00"));
    EXPECT_EQ(f->blab[0].text, DecisionForm::kDarkRed);
    Enter(*f, 7, FormatNumber(parts->decisions.gdecrows(7).Maximum, "0.00"));
    EXPECT_EQ(f->blab[0].text, DecisionForm::kGreen);
    // A file fault is not news: it stays through typing.
    parts->settings.gdatadir = (dir / "missing").string() + "/";
    EXPECT_FALSE(f->SaveToDisk());
    EXPECT_TRUE(f->StatusIsError());
    f->BoxEdited(3, "1");
    EXPECT_NE(f->status.find("could not be saved"), std::string::npos);
}

// The banks in play are stepped through from the keyboard, round from the last to the first,
// with the checks of a click; a bank not in play is never shown.
TEST_F(DecisionFormTest, StepBankGoesRoundTheBanksInPlay) {
    auto f = Open();
    f->StepBank(1);
    EXPECT_EQ(parts->edit.gdecbank, 2);
    f->StepBank(1);
    f->StepBank(1);
    EXPECT_EQ(parts->edit.gdecbank, 1);
    f->StepBank(-1);
    EXPECT_EQ(parts->edit.gdecbank, 3);
    f->SwitchBank(5);
    EXPECT_EQ(parts->edit.gdecbank, 3);
    EXPECT_FALSE(f->BankInPlay(3));
    EXPECT_TRUE(f->BankInPlay(2));
    f->boxes.DecBox(2) = "25";
    f->StepBank(1);
    EXPECT_EQ(parts->edit.gdecbank, 3);
    EXPECT_EQ(tones, 1);
}

TEST_F(DecisionFormTest, UnsavedTextNamesBanksAndQuarters) {
    auto f = Open();
    EXPECT_EQ(f->UnsavedText(), "");
    Enter(*f, 2, "9");
    f->SwitchBank(2);
    int key = '+';
    f->QuarterBoxKeyPress(key);
    f->boxes.DecBox(3) = "10";
    EXPECT_EQ(f->UnsavedText(), "Bank 1 in 2.2, Bank 3 in 2.3");
}

}  // namespace
}  // namespace tlx

// Stock and capital notes of model step 2 on a bank set up by hand: issues and repurchases under
// last quarter's flag, notes issued into a free row or repaid from a row, and the notes account.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "decisions/decision_numbers.h"
#include "simulation/step2_blocks.h"
#include "state/indicators.h"
#include "state/items.h"

namespace tlx {
namespace {

constexpr int m = 6;

// Last quarter: common stock 100, surplus 50, 10 shares, retained earnings 15, equity 100,
// price 20, capital notes 5, capital ratio 1.0.
std::unique_ptr<ModelState> MakeCapitalBank() {
    auto model = std::make_unique<ModelState>();
    auto& o = model->o;
    o(PrevCommonStock) = 100;
    o(PrevSurplus) = 50;
    o(PrevSharesIssued) = 10;
    o(PrevRetainedEarnings) = 15;
    o(PrevTotalEquity) = 100;
    o(PrevStockPrice) = 20;
    o(PrevCapitalNotes) = 5;
    o(PrevCapitalAdequacyRatio) = 1.0f;
    o(QuarterLabel) = 2.3f;
    o(FedFundsAvailable) = 10;
    o(CDsAvailable) = 10;
    model->E(CapitalNotesRate, 1) = 0.1f;
    return model;
}

TEST(Step2StockAndNotes, StockIssueAndRepurchase) {
    struct Case {
        float flag, amount;
        double cappedAmount, shares;  // shares < 0: bought back
    };
    const Case cases[] = {
        {1, 5, 5, 5 / 19.0},            // at 0.95 x 20
        {1, 15, 15, 15 / 18.0},         // above a tenth of equity: at 0.9 x 20
        {1, 30, 20, 20 / 18.0},         // cut to a fifth of equity first
        {2, 10, 4.995, -4.995 / 20.8},  // cut to 0.333 x 15, bought at 1.04 x 20
        {1.5f, 3, 3, -3 / 20.8},        // any flag above 1 repurchases
        {0, 10, 10, 0},                 // no flag stored last quarter: nothing
        {0.5f, 10, 10, 0},
        {1, 0, 0, 0},  // no amount: nothing
        {1, -4, -4, 0},
    };
    for (const Case& k : cases) {
        auto model = MakeCapitalBank();
        model->o(PrevStockFlagCopy) = k.flag;
        model->d(m, StockAmount) = k.amount;
        SimulateStockAndCapitalNotes(*model, m);
        const double paid = k.shares == 0 ? 0 : (k.shares > 0 ? k.cappedAmount : -k.cappedAmount);
        EXPECT_NEAR(model->d(m, StockAmount), k.cappedAmount, 1e-6) << k.flag << " " << k.amount;
        EXPECT_NEAR(model->o(SharesIssued), 10 + k.shares, 1e-5);
        // Common stock moves by $10 a share, the surplus takes the rest of the amount.
        EXPECT_NEAR(model->o(CommonStock), 100 + 10 * k.shares, 1e-4);
        EXPECT_NEAR(model->o(Surplus), 50 + paid - 10 * k.shares, 1e-4);
    }
}

TEST(Step2StockAndNotes, FlagsOfThisQuarterAreStoredForTheNext) {
    auto model = MakeCapitalBank();
    model->d(m, StockFlag) = 1;
    model->d(m, NotesFlag) = 3;
    model->d(m, StockAmount) = 5;
    model->d(m, NotesAmount) = 5;
    SimulateStockAndCapitalNotes(*model, m);
    EXPECT_EQ(model->o(StockFlagCopy), 1);
    EXPECT_EQ(model->o(NotesFlagCopy), 3);
    EXPECT_EQ(model->o(SharesIssued), 10);  // last quarter's flags were 0
    EXPECT_EQ(model->o(CapitalNotes), 0);
}

TEST(Step2StockAndNotes, NotesIssueIntoTheFirstFreeRow) {
    // Row 1 (starting position): 5.1 maturity, rate 0.08, 5 outstanding of 8 issued.
    // Issue 10 (cap 0.3 x 100 - 5 = 25) into row 2: label 22.3; rate (0.2^2 + 1 + MaxS(0,
    // 0.15^2 - 0.045) + 0) x 0.1 = 0.104. Account: row 1 4.9, row 2 9.875; notes 14.775;
    // interest 0.25 x 4.9 x 0.08 + 0.25 x 9.875 x 0.104 = 0.098 + 0.25675 = 0.35475.
    auto model = MakeCapitalBank();
    auto& o = model->o;
    o(CapitalNotesTable) = 5.1f, o(CapitalNotesTable + 1) = 0.08f;
    o(CapitalNotesTable + 2) = 5, o(CapitalNotesTable + 3) = 8;
    o(PrevNotesFlagCopy) = 1;
    model->d(m, NotesAmount) = 10;
    SimulateStockAndCapitalNotes(*model, m);
    EXPECT_FLOAT_EQ(o(CapitalNotesTable + 4), 22.3f);
    EXPECT_NEAR(o(CapitalNotesTable + 5), 0.104, 1e-7);
    EXPECT_FLOAT_EQ(o(CapitalNotesTable + 6), 9.875f);
    EXPECT_FLOAT_EQ(o(CapitalNotesTable + 7), 10);
    EXPECT_FLOAT_EQ(o(CapitalNotesTable + 2), 4.9f);
    EXPECT_FLOAT_EQ(o(CapitalNotes), 14.775f);
    EXPECT_NEAR(o(InterestOnCapitalNotes), 0.35475, 1e-6);

    // With row 2 taken the next issue goes to row 3.
    auto next = MakeCapitalBank();
    next->o(CapitalNotesTable + 4) = 22.3f;
    next->o(PrevNotesFlagCopy) = 1;
    next->d(m, NotesAmount) = 4;
    SimulateStockAndCapitalNotes(*next, m);
    EXPECT_FLOAT_EQ(next->o(CapitalNotesTable + 8), 22.3f);
    EXPECT_FLOAT_EQ(next->o(CapitalNotesTable + 11), 4);
}

TEST(Step2StockAndNotes, NotesRateSurcharges) {
    // Total resources 100 against fed funds available 5 (below 10 %) and CDs available 30 (below
    // 35 %): two surcharges of 0.025; notes of 15 on equity 100: (0.2^2 - 0.045) < 0, no charge
    // for weight. Rate (0.04 + 1 + 0 + 0.05) x 0.1 = 0.109.
    auto model = MakeCapitalBank();
    model->o(TotalResources) = 100;
    model->o(FedFundsAvailable) = 5;
    model->o(CDsAvailable) = 30;
    model->o(PrevNotesFlagCopy) = 1;
    model->d(m, NotesAmount) = 15;
    SimulateStockAndCapitalNotes(*model, m);
    EXPECT_NEAR(model->o(CapitalNotesTable + 5), 0.109, 1e-7);
    // Heavy notes: 25 on equity 100 with 5 already: ((25 + 5) / 100)^2 - 0.045 = 0.045.
    auto heavy = MakeCapitalBank();
    heavy->o(PrevNotesFlagCopy) = 1;
    heavy->d(m, NotesAmount) = 25;
    SimulateStockAndCapitalNotes(*heavy, m);
    EXPECT_NEAR(heavy->o(CapitalNotesTable + 5), (0.04 + 1 + 0.045) * 0.1, 1e-7);
}

TEST(Step2StockAndNotes, NotesIssueLimits) {
    // Every row in use: nothing is issued and the amount stays as entered.
    auto full = MakeCapitalBank();
    for (int r = 2; r <= 4; ++r) full->o(CapitalNotesTable + 4 * (r - 1)) = 20 + r;
    full->o(PrevNotesFlagCopy) = 1;
    full->d(m, NotesAmount) = 10;
    SimulateStockAndCapitalNotes(*full, m);
    EXPECT_EQ(full->d(m, NotesAmount), 10);
    for (int r = 2; r <= 4; ++r) EXPECT_EQ(full->o(CapitalNotesTable + 4 * (r - 1) + 3), 0);

    // Last quarter's notes already at 30 % of equity: an amount of 0 is booked.
    auto capped = MakeCapitalBank();
    capped->o(PrevCapitalNotes) = 30;
    capped->o(PrevNotesFlagCopy) = 1;
    capped->d(m, NotesAmount) = 10;
    SimulateStockAndCapitalNotes(*capped, m);
    EXPECT_EQ(capped->d(m, NotesAmount), 0);
    EXPECT_EQ(capped->o(CapitalNotesTable + 7), 0);
}

TEST(Step2StockAndNotes, NotesRepayment) {
    struct Case {
        float amount;
        double retired;
    };
    // Row 2 holds 20 (issued amount 0, so no scheduled repayment); flag 3 repays row 2.
    const Case cases[] = {
        {10.4f, 0.96154 * double(10.4f)},  // retires about 10, surplus down about 0.3846
        {100, 20},                         // more than the row holds: the row's 20
    };
    for (const Case& k : cases) {
        auto model = MakeCapitalBank();
        model->o(CapitalNotesTable + 6) = 20;
        model->o(PrevNotesFlagCopy) = 3;
        model->d(m, NotesAmount) = k.amount;
        SimulateStockAndCapitalNotes(*model, m);
        EXPECT_NEAR(model->o(CapitalNotesTable + 6), 20 - k.retired, 1e-5) << k.amount;
        EXPECT_NEAR(model->o(Surplus), 50 - 0.03846 * k.retired, 1e-5);
    }
}

TEST(Step2StockAndNotes, OtherNotesFlagsDoNothing) {
    // The form does not range-check the flag: values other than 1 to 5 must not reach outside
    // the table or into another item of it.
    for (float flag : {0.5f, 1.5f, 2.4f, 2.5f, 6.0f, 7.0f, 40.0f, -1.0f}) {
        auto model = MakeCapitalBank();
        for (int k = 0; k < 16; ++k) model->o(CapitalNotesTable + k) = 10 + k;
        for (int k = 0; k < 4; ++k) model->o(CapitalNotesTable + 4 * k + 3) = 0;  // no scheduled parts
        auto before = MakeCapitalBank();
        before->o = model->o;
        model->o(PrevNotesFlagCopy) = flag;
        model->d(m, NotesAmount) = 8;
        SimulateStockAndCapitalNotes(*model, m);
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(model->o(CapitalNotesTable + k), before->o(CapitalNotesTable + k)) << flag;
        EXPECT_EQ(model->o(Surplus), 50) << flag;
        EXPECT_EQ(model->d(m, NotesAmount), 8) << flag;
        for (int k = 167; k <= 170; ++k) EXPECT_EQ(model->o(k), 0) << flag;
    }
}

TEST(Step2StockAndNotes, IssueIsRepaidInEightyQuarters) {
    // An issue of 8 repays 0.1 a quarter; after 80 quarters nothing is outstanding.
    auto model = MakeCapitalBank();
    model->o(CapitalNotesTable + 4) = 22.3f;
    model->o(CapitalNotesTable + 6) = 8;
    model->o(CapitalNotesTable + 7) = 8;
    SimulateStockAndCapitalNotes(*model, m);
    EXPECT_FLOAT_EQ(model->o(CapitalNotesTable + 6), 7.9f);
    for (int q = 2; q <= 80; ++q) SimulateStockAndCapitalNotes(*model, m);
    EXPECT_NEAR(model->o(CapitalNotesTable + 6), 0, 1e-4);
}

}  // namespace
}  // namespace tlx

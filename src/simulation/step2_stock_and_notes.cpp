// Model step 2: common stock, surplus and shares carried forward, a stock issue or repurchase,
// capital notes issued or repaid, and the capital-notes account with its repayments and interest.
#include "decisions/decision_numbers.h"
#include "simulation/step2_blocks.h"
#include "state/indicators.h"
#include "state/item_places.h"
#include "state/items.h"
#include "state/numeric.h"

namespace tlx {

namespace {

void IssueOrRepurchaseStock(ModelState& model, int m) {
    auto& o = model.o;
    Single& amount = model.d(m, StockAmount);
    if (!(amount > 0)) return;
    const double flag = o(PrevStockFlagCopy);  // last quarter's flag takes effect now
    double shares;
    if (flag > 1) {
        // Repurchase: at most a third of last quarter's retained earnings, bought back at 4 %
        // above last quarter's price.
        if (amount > 0.333 * o(PrevRetainedEarnings)) amount = 0.333 * o(PrevRetainedEarnings);
        shares = -amount / (1.04 * o(PrevStockPrice));
        o(Surplus) = o(Surplus) - amount - 10 * shares;
    } else if (flag == 1) {
        // Issue: at most a fifth of last quarter's equity; a larger issue sells at a deeper discount.
        if (amount > 0.2 * o(PrevTotalEquity)) amount = 0.2 * o(PrevTotalEquity);
        if (amount > 0.1 * o(PrevTotalEquity)) {
            shares = amount / (0.9 * o(PrevStockPrice));
        } else {
            shares = amount / (0.95 * o(PrevStockPrice));
        }
        o(Surplus) = o(Surplus) + amount - 10 * shares;
    } else {
        return;
    }
    o(SharesIssued) = o(SharesIssued) + shares;
    o(CommonStock) = o(CommonStock) + 10 * shares;  // $10 par per share
}

void IssueNotes(ModelState& model, int m) {
    auto& o = model.o;
    int row = 0;
    for (int r = 2; r <= 4 && row == 0; ++r) {
        if (o(CapitalNoteLabel(r)) == 0) row = r;
    }
    if (row == 0) return;  // every row in use: nothing is issued
    Single& amount = model.d(m, NotesAmount);
    o(CapitalNoteLabel(row)) = o(QuarterLabel) + 20;  // matures in 20 years
    // Notes are held to 30 % of last quarter's equity.
    amount = MinS(amount, 0.3 * o(PrevTotalEquity) - o(PrevCapitalNotes));
    o(CapitalNoteIssued(row)) = amount;
    o(CapitalNoteOutstanding(row)) = amount;

    // The rate rises with a weak capital ratio, heavy notes against equity, and a bank that
    // leans on its federal funds or CDs.
    const double weak = MaxS(0, 1.2 - o(PrevCapitalAdequacyRatio));
    const double heavyRatio = (amount + o(PrevCapitalNotes)) / o(PrevTotalEquity);
    const double heavy = MaxS(0, heavyRatio * heavyRatio - 0.045);
    double surcharge = 0;
    if (0.1 * o(TotalResources) > o(FedFundsAvailable)) surcharge = 0.025;
    if (0.35 * o(TotalResources) > o(CDsAvailable)) surcharge = surcharge + 0.025;
    o(CapitalNoteRate(row)) = (weak * weak + 1 + heavy + surcharge) * model.E(CapitalNotesRate, 1);
}

void RepayNotes(ModelState& model, int m, int row) {
    auto& o = model.o;
    const Single retired = MinS(0.96154 * model.d(m, NotesAmount), o(CapitalNoteOutstanding(row)));
    o(CapitalNoteOutstanding(row)) = o(CapitalNoteOutstanding(row)) - retired;
    o(Surplus) = o(Surplus) - 0.03846 * retired;  // the premium over par comes out of surplus
}

}  // namespace

void SimulateStockAndCapitalNotes(ModelState& model, int m) {
    auto& o = model.o;
    o(CommonStock) = o(PrevCommonStock);
    o(Surplus) = o(PrevSurplus);
    o(SharesIssued) = o(PrevSharesIssued);
    o(StockFlagCopy) = model.d(m, StockFlag);
    o(NotesFlagCopy) = model.d(m, NotesFlag);

    IssueOrRepurchaseStock(model, m);

    // Notes flag of last quarter: 1 issues, 2..5 repay row 1..4. Any other value does nothing, so
    // a flag the form did not range-check can never reach outside the table.
    if (model.d(m, NotesAmount) > 0) {
        const double flag = o(PrevNotesFlagCopy);
        if (flag == 1) {
            IssueNotes(model, m);
        } else if (flag == 2 || flag == 3 || flag == 4 || flag == 5) {
            RepayNotes(model, m, static_cast<int>(flag) - 1);
        }
    }

    // Each issue is repaid in 80 equal quarterly parts.
    for (int r = 1; r <= 4; ++r) {
        o(CapitalNoteOutstanding(r)) = o(CapitalNoteOutstanding(r)) - o(CapitalNoteIssued(r)) / 80;
        o(CapitalNotes) = o(CapitalNotes) + o(CapitalNoteOutstanding(r));
        o(InterestOnCapitalNotes) =
            o(InterestOnCapitalNotes) + 0.25 * o(CapitalNoteOutstanding(r)) * o(CapitalNoteRate(r));
    }
}

}  // namespace tlx

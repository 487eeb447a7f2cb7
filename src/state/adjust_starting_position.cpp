// The first-quarter recalibration: a smaller real-estate book at today's mortgage rates, deposits
// up by 29 % and surplus down by 20, applied to the starting position before quarter 1.1 runs.
#include "state/game_limits.h"
#include "state/items.h"
#include "state/starting_position.h"

namespace tlx {
namespace {

// Quarterly rates of bank 1's existing real-estate loans, slots 1..63 and 74..79.
constexpr float kRatesSlots1To63[63] = {
    0.0235f, 0.0234f, 0.0236f, 0.0237f, 0.0235f, 0.024f,  0.0238f, 0.0239f, 0.0241f, 0.0236f, 0.0239f,
    0.0238f, 0.0235f, 0.0236f, 0.024f,  0.0241f, 0.024f,  0.0239f, 0.0235f, 0.0239f, 0.0238f, 0.024f,
    0.0235f, 0.0241f, 0.024f,  0.0235f, 0.0238f, 0.0236f, 0.0237f, 0.0239f, 0.024f,  0.0241f, 0.024f,
    0.0239f, 0.0235f, 0.0239f, 0.0238f, 0.024f,  0.0235f, 0.0241f, 0.024f,  0.0235f, 0.0238f, 0.0236f,
    0.0237f, 0.0239f, 0.024f,  0.0241f, 0.024f,  0.0239f, 0.0235f, 0.0239f, 0.0238f, 0.024f,  0.0235f,
    0.0241f, 0.024f,  0.0235f, 0.0238f, 0.0236f, 0.0237f, 0.0239f, 0.024f};
constexpr float kRatesSlots74To79[6] = {0.0239f, 0.0235f, 0.0239f, 0.0238f, 0.024f, 0.0235f};

constexpr int kScaledDeposits[] = {CommercialDemandDeposits,
                                   RegularCheckingDeposits,
                                   PublicDemandDeposits,
                                   DueToBanks,
                                   MoneyMarketSavings,
                                   PublicTimeDeposits,
                                   PrivateCDs};

}  // namespace

void AdjustStartingPosition(ModelState& model) {
    if (model.gcyclelabel(model.gcurrentcycle).f() != 1.1f) return;

    // Slots 1..79 of the real-estate principal; the newest slot (80) keeps its loans.
    for (int k = RealEstateLoanLadder; k <= RealEstateLoanLadder + 78; ++k) {
        for (int b = 1; b <= kMaxBanks; ++b) model.oo(b, k) = model.oo(b, k) * 0.484;
    }
    for (int s = 1; s <= 63; ++s) model.oo(1, RealEstateRateLadder - 1 + s) = kRatesSlots1To63[s - 1];
    for (int s = 74; s <= 79; ++s) model.oo(1, RealEstateRateLadder - 1 + s) = kRatesSlots74To79[s - 74];

    const int realEstate = 4;  // fourth loan class
    model.oo(1, LoanBeginBalance + realEstate - 1) = model.oo(1, LoanBeginBalance + realEstate - 1) - 217.0f;
    model.oo(1, LoanEndBalance + realEstate - 1) = model.oo(1, LoanEndBalance + realEstate - 1) - 217.0f;

    // Deposits and surplus of every bank row, in play or not. Positions 649 and 683..710 are not
    // scaled here: at this moment they hold carried items (a CD rate, municipal coupons and market
    // values, a branch flag, lapsed commitments), and last quarter's deposits and retained earnings
    // they would stand for are made from items 1..150 (already scaled) by the carry-over.
    for (int b = 1; b <= kMaxBanks; ++b) {
        for (int k : kScaledDeposits) model.oo(b, k) = model.oo(b, k) * 1.29;
        model.oo(b, Surplus) = model.oo(b, Surplus) - 20.0f;
    }
}

}  // namespace tlx

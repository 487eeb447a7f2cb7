// Model step 2: the ladder of private certificates of deposit aged by one quarter, the new 3-month,
// 6-month and 1-year CDs issued within the amount available, the CD interest of the quarter, and
// the bank's demand, time and total deposits with the interest on public time deposits.
#include "decisions/decision_numbers.h"
#include "simulation/step2_blocks.h"
#include "state/indicators.h"
#include "state/item_places.h"
#include "state/items.h"
#include "state/numeric.h"

namespace tlx {

namespace {

// Each slot of the ladder is a pair of items: the rate, then the amount.
// The label of the quarter in which the first slots of the ladder mature.

constexpr int Amount(int slot) {
    return slot + 1;
}

}  // namespace

void SimulateCertificatesOfDeposit(ModelState& model, int m) {
    auto& o = model.o;
    auto& d = model.d;

    // Age the ladder; the CDs that mature this quarter drop out as they are overwritten. The
    // amounts now in the first slots mature next quarter, whose label the ladder carries.
    o(CDMaturityLabel) = model.gcyclelabel(model.gcurrentcycle + 1);
    o(CD6MSlot1) = o(CD6M);
    o(CD1YSlot1) = o(CD1YSlot2);
    o(CD1YSlot2) = o(CD1YSlot3);
    o(CD1YSlot3) = o(CD1Y);
    o(Amount(CD6MSlot1)) = o(Amount(CD6M));
    o(Amount(CD1YSlot1)) = o(Amount(CD1YSlot2));
    o(Amount(CD1YSlot2)) = o(Amount(CD1YSlot3));
    o(Amount(CD1YSlot3)) = o(Amount(CD1Y));

    // Orders beyond the CDs available are cut by one common factor. With nothing available (a
    // negative availability included) nothing is issued, rather than CDs of negative amounts.
    const double t = d(m, NewCDs90Day) + d(m, NewCDs180Day) + d(m, NewCDs1Year) + 0.00001;
    const Single factor = MaxS(0, MinS(1, o(CDsAvailable) / t));
    for (int k = NewCDs90Day; k <= NewCDs1Year; ++k) d(m, k) = factor * d(m, k);

    o(Amount(CD3M)) = d(m, NewCDs90Day);
    o(Amount(CD6M)) = d(m, NewCDs180Day);
    o(Amount(CD1Y)) = d(m, NewCDs1Year);
    o(CD3M) = o(CDRate);
    o(CD6M) = o(CDRate + 1);
    o(CD1Y) = o(CDRate + 2);

    o(PrivateCDs) = o(Amount(CD6MSlot1)) + o(Amount(CD3M)) + o(Amount(CD1YSlot1)) + o(Amount(CD6M)) +
                    o(Amount(CD1YSlot2)) + o(Amount(CD1YSlot3)) + o(Amount(CD1Y));
    // What remains available goes to the funding loop of model step 5.
    o(CDsAvailable) = o(CDsAvailable) - d(m, NewCDs90Day) - d(m, NewCDs180Day) - d(m, NewCDs1Year);

    // Every CD outstanding at the end of the quarter, the new ones included, earns a quarter of its rate.
    o(CDInterest) = 0.25 * (o(Amount(CD6MSlot1)) * o(CD6MSlot1) + o(Amount(CD3M)) * o(CD3M) +
                            o(Amount(CD1YSlot1)) * o(CD1YSlot1) + o(Amount(CD6M)) * o(CD6M) +
                            o(Amount(CD1YSlot2)) * o(CD1YSlot2) + o(Amount(CD1YSlot3)) * o(CD1YSlot3) +
                            o(Amount(CD1Y)) * o(CD1Y));

    o(DemandDeposits) =
        o(RegularCheckingDeposits) + o(CommercialDemandDeposits) + o(PublicDemandDeposits) + o(DueToBanks);
    o(TimeDeposits) = o(PrivateCDs) + o(PublicTimeDeposits) + o(MoneyMarketSavings);
    o(TotalDeposits) = o(TimeDeposits) + o(DemandDeposits);
    o(PublicTimeDepositInterest) = 0.25 * model.E(PublicTimeDepositRate, 1) * o(PublicTimeDeposits);
}

}  // namespace tlx

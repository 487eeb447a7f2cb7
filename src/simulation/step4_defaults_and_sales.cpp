// Municipal default events on the Series B ladder, and the bank's eight securities sale orders,
// recorded in the trade tables for the sale costs of step 5.
#include <cmath>
#include <limits>

#include "decisions/decision_numbers.h"
#include "simulation/step4_blocks.h"
#include "simulation/step4_ladders.h"
#include "state/indicators.h"
#include "state/items.h"
#include "state/numeric.h"

namespace tlx {

void ApplyMuniDefaults(ModelState& model, int m) {
    auto& o = model.o;
    // Up to three events, each a slot and the share of it lost; two events on one slot act in turn.
    for (int k = MuniDefaultEvent; k <= MuniDefaultEvent + 4; k += 2) {
        const double slot = std::nearbyint(double(model.E(k, 2)));  // halves to even
        if (!(slot >= 1 && slot <= 40)) continue;
        const int s = static_cast<int>(slot);
        const double share = model.E(k + 1, 2);
        const double par = o(kMuniB.Par(s));
        const double value = o(kMuniB.Value(s));
        o(SecuritiesGains) = o(SecuritiesGains) - share * par;
        model.ggainloss(m, 3) = model.ggainloss(m, 3) - par * share;
        // Slot 1 has matured by the time the report is printed, so its loss is kept apart.
        if (s == 1) o(MuniDefaultLoss) = share * par;
        o(kMuniB.Par(s)) = (1 - share) * par;
        model.dd(m, MuniDefaultLosses) = model.dd(m, MuniDefaultLosses) + value * share;
        o(kMuniB.Value(s)) = (1 - share) * value;
    }
}

int32_t SaleQuartersAhead(const ModelState& model, Single label) {
    // 10.01 turns the fraction of a label such as 2.3, as held in single precision, into its
    // quarter digit. The count is worked in double and held in 32 bits, so no label overflows it;
    // a label too far out to count is held at the limit, where it names no slot anyway.
    const double fraction = ModS(label, 1);
    const double n = Int(fraction * 10.01) + (Int(label) - model.gintparm(2)) * 4.0 - model.gintparm(3);
    if (std::isnan(n)) return 0;
    if (n >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (n <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(n);
}

void ApplySaleOrders(ModelState& model, int m) {
    auto& o = model.o;
    for (int j = 1; j <= 8; ++j) {
        const int first = SecuritiesSale + 3 * (j - 1);
        const Single label = model.d(m, first);
        double amount = model.d(m, first + 1);
        const double type = model.d(m, first + 2);

        if (!(label > 0)) continue;  // no order
        const int32_t n = SaleQuartersAhead(model, label);
        if (n <= 0) continue;  // the holding matures this quarter or has matured
        // From here on the order counts towards the trading cost, even when nothing is sold.
        o(SecuritiesSaleCount) = o(SecuritiesSaleCount) + 1;
        const int bucket = (n - 1) / 4 + 1;

        // The highest slot of each ladder is about to take this quarter's purchase and cannot be
        // named.
        const LadderItems* ladder = nullptr;
        bool government = false;
        if (type < 5) {
            if (n < 4) ladder = &kOneYearNotes, government = true;
        } else if (type == 5) {
            if (n < 20) ladder = &kFiveYearNotes, government = true;
        } else if (type > 5 && n < 40) {
            if (type <= 8) {
                if (n < 12) ladder = &kMuniA;
            } else {
                ladder = &kMuniB;
            }
        }
        if (ladder == nullptr) continue;

        // A negative amount sells nothing: a sale must never add securities to a slot.
        if (!(amount > 0)) amount = 0;
        const int slot = n + 1;
        const double par = o(ladder->Par(slot));
        const double e = ladder == &kOneYearNotes ? 0.00001 : 0.000001;
        const double sold = MinS(amount, par);
        const Single share = sold / (par + e);
        auto& sales = government ? model.gsellgov : model.gsellmuni;
        sales(m, bucket) = sales(m, bucket) + share * par;
        sales(m, 11) = sales(m, 11) + share * par;
        o(ladder->Value(slot)) = o(ladder->Value(slot)) * (1 - share);
        o(ladder->Par(slot)) = par * (1 - share);
    }
}

}  // namespace tlx

// Trust assets into deposits, service charges on commercial and regular checking, and the cost of
// processing demand deposits.
#include <cmath>

#include "decisions/decision_numbers.h"
#include "simulation/step4_blocks.h"
#include "state/indicators.h"
#include "state/items.h"
#include "state/numeric.h"

namespace tlx {

void AddTrustAssetsToDeposits(ModelState& model) {
    auto& o = model.o;
    o(MoneyMarketSavings) = o(MoneyMarketSavings) + o(TrustTimeDeposits);
    o(RegularCheckingDeposits) = o(RegularCheckingDeposits) + o(TrustDemandDeposits);
    o(TimeDeposits) = o(TimeDeposits) + o(TrustTimeDeposits);
}

namespace {

// How far the bank's commercial checking prices lie below the market's (positive when it charges
// less per item, or credits more per $100, than the market), capped at 3.72 cents.
Single CommercialPriceGap(const ModelState& model, int m) {
    return MinS((model.d(m, CommercialCreditPer100) - model.E(MarketCommercialCreditPer100, 1)) * 0.02 +
                    model.E(MarketCommercialChargePerItem, 1) - model.d(m, CommercialChargePerItem),
                3.72);
}

// The same gap for regular checking, relative to the market's charge per item.
double RegularPriceGap(const ModelState& model, int m) {
    return ((model.d(m, RegularCreditPer100) - model.E(MarketRegularCreditPer100, 1)) * 0.02 +
            model.E(MarketRegularChargePerItem, 1) - model.d(m, RegularChargePerItem)) /
           model.E(MarketRegularChargePerItem, 1);
}

}  // namespace

void ComputeServiceCharges(ModelState& model, int m) {
    auto& o = model.o;
    const double marketCharge = model.E(MarketCommercialChargePerItem, 1);

    // Commercial checking: cheaper than the market draws more items; a steep discount draws little
    // more beyond 40 %.
    double x = CommercialPriceGap(model, m);
    x = x / marketCharge;
    if (x < -0.4) x = (x + 0.4) / 7 - 0.4;
    x = MaxS(-0.9, x);
    double v = MaxS(std::pow(x + 1, 0.5), 0.3);
    v = std::pow(1 / v, 2);
    if (v > 1.2) v = (v - 1.2) / 30 + 1.2;

    // Earnings credit on the average balance: credits below 30 cents count for little.
    double c = model.d(m, CommercialCreditPer100);
    if (c < 10) c = 10;
    if (c < 30) c = 30 - (30 - c) / 5;
    const double credit =
        ((o(PrevCommercialDemandDeposits) + o(CommercialDemandDeposits)) * (c / 10000)) / 0.7;

    double h = model.d(m, CommercialChargePerItem);
    if (h > 6) h = (h - 6) / 10 + 6;
    o(CommercialServiceCharges) =
        MaxS(-4, ((v * model.P(332) * o(CommercialDemandDeposits)) / 0.95) * (h / 100) - credit);

    // Commercial processing factor: more items to handle the cheaper the account.
    const double y = double(CommercialPriceGap(model, m)) / marketCharge;
    double f = 1 / double(MaxS(1 - y, 0.1));
    if (f > 1.92) f = (f - 1.92) / 8 + 1.92;
    f = MinS(f, 2.02);

    // Regular checking.
    double r = MaxS(RegularPriceGap(model, m), -0.799);
    r = std::pow(r + 1, 0.15);
    r = MaxS(0.9, MinS(1 / r, 1.22));
    // The earnings credit is held in the item until the charges replace it.
    o(RegularServiceCharges) = ((o(PrevRegularCheckingDeposits) + o(RegularCheckingDeposits)) *
                                (model.d(m, RegularCreditPer100) / 10000)) /
                               1.4;
    double g = model.d(m, RegularChargePerItem);
    if (g > 7.5) g = (g - 7.5) / 4 + 7.5;
    o(RegularServiceCharges) =
        ((r * model.P(333) * o(RegularCheckingDeposits)) / 1.35) * g / 100 - o(RegularServiceCharges);
    if (o(RegularServiceCharges) < 1) o(RegularServiceCharges) = 0.001;

    // Regular processing factor.
    double z = MaxS(0.0001, 1 - RegularPriceGap(model, m));
    if (z < 1) z = std::pow(z, 0.5);
    const double e = MinS(1.22, MaxS(0.9, 1 / z));

    o(DDProcessingCost) = (f * model.P(334) * o(CommercialDemandDeposits)) / 0.95 +
                          (e * model.P(335) * o(RegularCheckingDeposits)) / 1.35 +
                          (o(BankPremises) * 4) / 144;
    // A commercial account that loses money is booked as processing cost instead.
    if (o(CommercialServiceCharges) < 0) {
        o(DDProcessingCost) = o(DDProcessingCost) - o(CommercialServiceCharges);
        o(CommercialServiceCharges) = 0.001;
    }
    o(DDProcessingCost) = model.P(354) * o(DDProcessingCost);
}

}  // namespace tlx

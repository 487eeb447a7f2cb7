// Model step 5, closing computations: what the bank may buy in fed funds and issue in CDs next
// quarter, its capital-note offer rates, the per-branch amounts and next quarter's CD offer rates.
#include "decisions/decision_numbers.h"
#include "simulation/step5_blocks.h"
#include "state/indicators.h"
#include "state/items.h"
#include "state/numeric.h"

namespace tlx {

void SetNextQuarterLimits(ModelState& model, int m) {
    auto o = [&](int k) -> double { return model.o(k); };
    const double car = o(CapitalAdequacyRatio);

    // Fed funds: a share of total resources that grows with capital adequacy; none for a bank
    // without income over the last quarters.
    const Single u = MinS(0.2, MaxS(0, (car - 0.7) * 0.5));
    model.o(FedFundsAvailable) = double(MaxS(0, model.ge49 / 100 + double(u))) * o(TotalResources);
    if (o(OperatingIncomeLag + 1) + o(OperatingIncomeLag) + o(NetIncome) + o(PrevNetIncome) <= 0) {
        model.o(FedFundsAvailable) = 0;
    }

    // CDs: up to 60 % of total resources, the maturing CDs counting as room.
    model.o(CDsAvailable) = MaxS(
        0, o(TotalResources) * 0.6 - o(PrivateCDs) + o(kMaturingCD3M) + o(kMaturingCD6M) + o(kMaturingCD1Y));
    if (o(EarningsPerShare) < 0)
        model.o(CDsAvailable) =
            MinS(model.o(CDsAvailable), o(kMaturingCD6M) + o(kMaturingCD3M) + o(kMaturingCD1Y));
    if (model.o(CapitalAdequacyRatio).f() < 0.849f) model.o(CDsAvailable) = o(CDsAvailable) / 2;
    if (model.o(CapitalAdequacyRatio).f() < 0.799f) model.o(CDsAvailable) = 0;

    // Capital notes: capital shortfall, leverage after the issue and liquidity shortfall.
    const Single shortfall = MaxS(0, 1.2 - car);
    auto leverage = [&](double x) -> double {
        const double ratio = RatioOrZero(o(CapitalNotes) + x, o(TotalEquity));
        return MaxS(0, ratio * ratio - 0.045);
    };
    Single liquidity = (0.2 - RatioOrZero(o(TotalSecurities) - o(MunicipalSecurities) + o(CashAndReserves) -
                                              o(RequiredReserves),
                                          o(TotalResources))) /
                       2;
    if (o(TotalResources) * 0.1 > o(FedFundsAvailable)) liquidity = 0.025;
    if (o(TotalResources) * 0.35 > o(CDsAvailable)) liquidity = double(liquidity) + 0.025;
    const double a2 = double(shortfall) * double(shortfall);
    const double noteRate = model.E(CapitalNotesRate, 2);
    model.o(CapitalNotesOfferRate) = (a2 + 1 + leverage(5) + liquidity) * noteRate;
    model.o(CapitalNotesOfferRate + 1) = (a2 + 1 + leverage(10) + liquidity) * noteRate;
    model.o(CapitalNotesOfferRate + 2) = (a2 + 1 + leverage(25) + liquidity) * noteRate;

    // What one branch brings or takes: savings, deposits, premises and salaries per branch.
    const double branches = o(Branches);
    model.o(BranchEffect) = RatioOrZero(o(MoneyMarketSavings), branches);
    model.o(BranchEffect + 1) = RatioOrZero(o(RegularCheckingDeposits), branches);
    model.o(BranchEffect + 2) = RatioOrZero(o(CommercialDemandDeposits), branches) / 10;
    model.o(BranchEffect + 3) = RatioOrZero(o(BankPremises), branches);
    model.o(BranchEffect + 4) = RatioOrZero(o(Salaries), branches);
    model.o(NewPremisesPerBranch) = RatioOrZero(o(BankPremises), branches) * model.P(310);

    // CD offer rates: the base rates of the quarter, moved by the officer effort on CDs, weak
    // earnings, tight reserves, capital adequacy outside its band and deposit growth.
    const double effort = model.d(m, OfficerEffortCDs);
    const Single e = MaxS(-0.0025, MinS(0.0005, (effort - 0.04) * 0.005));
    Single a = 0;
    const Single roe = RatioOrZero(o(NetIncome) * 4, o(PrevTotalEquity));
    if (double(roe) < 0.1) a += 0.00125;
    if (double(roe) < 0.05) a += 0.00125;
    if (double(roe) < 0) a += 0.00125;
    const double netReserves = model.E(NetReserves, 2);
    if (netReserves < 0) a += 0.00125;
    if (netReserves < -500) a += 0.00125;
    if (netReserves < -1000) a += 0.00125;
    a = double(a) + double(MaxS(-0.002, MinS(0.002, 0.002 - effort * 0.1)));
    if (model.o(CapitalAdequacyRatio).f() < 0.9875f || model.o(CapitalAdequacyRatio).f() > 1.0125f) {
        a = double(a) + double(MinS(0.02, MaxS(-0.0025, (car - 1.075) * (-0.005) * 5)));
    }
    a = double(a) + double(MinS(0, (double(model.ge49) + 1.5) / 70));
    for (int i = 1; i <= 3; ++i) model.o(CDRate + i - 1) = double(a) + model.P(328 + i) + e;
}

}  // namespace tlx

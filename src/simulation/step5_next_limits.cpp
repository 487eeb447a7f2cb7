// Model step 5, closing computations: what the bank may buy in fed funds and issue in CDs next
// quarter, its capital-note offer rates, the per-branch amounts and next quarter's CD offer rates.
#include "decisions/decision_numbers.h"
#include "simulation/step5_blocks.h"
#include "state/indicators.h"
#include "state/items.h"
#include "state/numeric.h"

namespace tlx {

void SetNextQuarterLimits(ModelState& gs, int m) {
    auto o = [&](int k) -> double { return gs.o(k); };
    const double car = o(CapitalAdequacyRatio);

    // Fed funds: a share of total resources that grows with capital adequacy; none for a bank
    // without income over the last quarters.
    const Single u = MinS(0.2, MaxS(0, (car - 0.7) * 0.5));
    gs.o(FedFundsAvailable) = double(MaxS(0, gs.ge49 / 100 + double(u))) * o(TotalResources);
    if (o(OperatingIncomeLag + 1) + o(OperatingIncomeLag) + o(NetIncome) + o(PrevNetIncome) <= 0) {
        gs.o(FedFundsAvailable) = 0;
    }

    // CDs: up to 60 % of total resources, the maturing CDs counting as room.
    gs.o(CDsAvailable) = MaxS(
        0, o(TotalResources) * 0.6 - o(PrivateCDs) + o(kMaturingCD3M) + o(kMaturingCD6M) + o(kMaturingCD1Y));
    if (o(EarningsPerShare) < 0)
        gs.o(CDsAvailable) = MinS(gs.o(CDsAvailable), o(kMaturingCD6M) + o(kMaturingCD3M) + o(kMaturingCD1Y));
    if (gs.o(CapitalAdequacyRatio).f() < 0.849f) gs.o(CDsAvailable) = o(CDsAvailable) / 2;
    if (gs.o(CapitalAdequacyRatio).f() < 0.799f) gs.o(CDsAvailable) = 0;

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
    const double noteRate = gs.E(CapitalNotesRate, 2);
    gs.o(CapitalNotesOfferRate) = (a2 + 1 + leverage(5) + liquidity) * noteRate;
    gs.o(CapitalNotesOfferRate + 1) = (a2 + 1 + leverage(10) + liquidity) * noteRate;
    gs.o(CapitalNotesOfferRate + 2) = (a2 + 1 + leverage(25) + liquidity) * noteRate;

    // What one branch brings or takes: savings, deposits, premises and salaries per branch.
    const double branches = o(Branches);
    gs.o(BranchEffect) = RatioOrZero(o(MoneyMarketSavings), branches);
    gs.o(BranchEffect + 1) = RatioOrZero(o(RegularCheckingDeposits), branches);
    gs.o(BranchEffect + 2) = RatioOrZero(o(CommercialDemandDeposits), branches) / 10;
    gs.o(BranchEffect + 3) = RatioOrZero(o(BankPremises), branches);
    gs.o(BranchEffect + 4) = RatioOrZero(o(Salaries), branches);
    gs.o(NewPremisesPerBranch) = RatioOrZero(o(BankPremises), branches) * gs.P(310);

    // CD offer rates: the base rates of the quarter, moved by the officer effort on CDs, weak
    // earnings, tight reserves, capital adequacy outside its band and deposit growth.
    const double effort = gs.d(m, OfficerEffortCDs);
    const Single e = MaxS(-0.0025, MinS(0.0005, (effort - 0.04) * 0.005));
    Single a = 0;
    const Single roe = RatioOrZero(o(NetIncome) * 4, o(PrevTotalEquity));
    if (double(roe) < 0.1) a += 0.00125;
    if (double(roe) < 0.05) a += 0.00125;
    if (double(roe) < 0) a += 0.00125;
    const double netReserves = gs.E(NetReserves, 2);
    if (netReserves < 0) a += 0.00125;
    if (netReserves < -500) a += 0.00125;
    if (netReserves < -1000) a += 0.00125;
    a = double(a) + double(MaxS(-0.002, MinS(0.002, 0.002 - effort * 0.1)));
    if (gs.o(CapitalAdequacyRatio).f() < 0.9875f || gs.o(CapitalAdequacyRatio).f() > 1.0125f) {
        a = double(a) + double(MinS(0.02, MaxS(-0.0025, (car - 1.075) * (-0.005) * 5)));
    }
    a = double(a) + double(MinS(0, (double(gs.ge49) + 1.5) / 70));
    for (int i = 1; i <= 3; ++i) gs.o(CDRate + i - 1) = double(a) + gs.P(328 + i) + e;
}

}  // namespace tlx

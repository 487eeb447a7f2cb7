// The economy and yield block and the derived-indicator block of the input stage, and the "kor4"
// developer dump of the quarter's yield table.
#include "simulation/yield_tables.h"

#include <cmath>
#include <cstring>
#include <string>

#include "platform/developer_sheet.h"
#include "state/economy.h"
#include "state/indicators.h"
#include "state/numeric.h"

namespace tlx {

namespace {

constexpr int kMaturities = 40;           // quarters of the yield tables
constexpr int kMortgageQuarters = 80;     // quarters of the mortgage annuity table
constexpr double kMuniYieldRatio = 2.99;  // municipal yield per unit of government yield

}  // namespace

void BuildYieldCurve(ModelState& gs, YieldTable& y) {
    // The curve depends on these eight values alone: built from the same bits, it is the curve
    // built last time.
    const Single inputs[8] = {gs.E(YieldCurveLevel, 1),
                              gs.E(YieldCurveLevel, 2),
                              gs.E(YieldCurveSpread, 1),
                              gs.E(YieldCurveSpread, 2),
                              gs.E(YieldCurveDecay, 1),
                              gs.E(YieldCurveDecay, 2),
                              gs.P(73),
                              gs.P(74)};
    if (gs.gcurvebuilt != 0 && std::memcmp(inputs, gs.gcurveinputs.data(), sizeof inputs) == 0) {
        for (int t = 1; t <= kMaturities; ++t) {
            y(t, 1) = gs.gcurverows(t, 1);
            y(t, 2) = gs.gcurverows(t, 2);
        }
        return;
    }

    // Every element is first the curve's level less its decaying spread; then the small term
    // P(74) x 0.1 x (t - (1 + y(1, 1))^(P(73) t)) is added. Element (1, 1) takes its own first
    // two terms for that; every later element the finished (1, 1).
    // Both columns of a later row take the same power of the finished (1, 1): it is computed once.
    for (int t = 1; t <= kMaturities; ++t) {
        const Single ts = t;
        double power = 0;
        for (int j = 1; j <= 2; ++j) {
            y(t, j) = gs.E(YieldCurveLevel, j) -
                      gs.E(YieldCurveSpread, j) * std::exp(-gs.E(YieldCurveDecay, j) * ts);
            if (t == 1 || j == 1) power = std::pow(1 + y(1, 1), gs.P(73) * ts);
            y(t, j) = y(t, j) + (ts - power) * gs.P(74) * 0.1;
        }
    }
    for (int k = 1; k <= 8; ++k) gs.gcurveinputs(k) = inputs[k - 1];
    for (int t = 1; t <= kMaturities; ++t) {
        gs.gcurverows(t, 1) = y(t, 1);
        gs.gcurverows(t, 2) = y(t, 2);
    }
    gs.gcurvebuilt = 1;
}

MortgageRateNotes LoadEconomyAndYields(ModelState& gs) {
    const int c = gs.gcurrentcycle;
    MortgageRateNotes notes{0, 0};

    // Last quarter's indicators. In quarter 1.2 E still holds quarter 1.1's blocks; in quarter 1.1
    // it holds the reset's zeros.
    if (c > 2) {
        LoadEconomyBlocks(gs, c - 2);
        notes.previous = gs.E(MarketMortgageRate, 2);
        LoadEconomyBlocks(gs, c - 1);
        notes.current = gs.E(MarketMortgageRate, 2);
    }
    BuildYieldCurve(gs, gs.gyieldlast);

    LoadEconomyBlocks(gs, c);
    BuildYieldCurve(gs, gs.gyield);
    for (int t = 1; t <= kMaturities; ++t) {
        gs.gyield(t, 3) = 0;
        gs.gyield(t, 4) = 1;
        gs.gyield(t, 5) = 1;
    }

    // Note factors of column 5: rows 21..40 become the discount factors r^-(s-1) and rows 1..20
    // the annuity factors r^-1 + .. + r^-(s-1), with r = 1 + the end-of-quarter yield of row s.
    for (int i = 2; i <= 20; ++i) {
        for (int s = i; s <= 20; ++s) {
            gs.gyield(s + 20, 5) = gs.gyield(s + 20, 5) / (1 + gs.gyield(s, 2));
            gs.gyield(s, 5) = gs.gyield(s, 5) + gs.gyield(s + 20, 5);
        }
    }
    for (int s = 1; s <= 20; ++s) gs.gyield(s, 5) = gs.gyield(s, 5) - 1;

    // Present value of 1 a quarter for k quarters at the market mortgage rate less 0.00125.
    const Single v = std::pow(1 + gs.E(MarketMortgageRate, 2) - 0.00125, -0.25);
    gs.gmortgageannuity(1) = v;
    Single p = v;
    for (int k = 2; k <= kMortgageQuarters; ++k) {
        p = p * v;
        gs.gmortgageannuity(k) = p + gs.gmortgageannuity(k - 1);
    }

    // An economy block without a muni-yield factor takes the usual 2.99.
    if (gs.E(MuniYieldFactor, 2) == 0) gs.E(MuniYieldFactor, 2) = kMuniYieldRatio;
    if (gs.E(MuniYieldFactor, 1) == 0) gs.E(MuniYieldFactor, 1) = kMuniYieldRatio;
    gs.E(MuniYield10Y, 2) = gs.E(MuniYieldFactor, 2) * gs.gyield(40, 2);
    gs.E(MuniYield3Y, 2) = gs.E(MuniYieldFactor, 2) * gs.gyield(12, 2);

    // Annuity (column 3) and discount (column 4) factors at the flat 10-year municipal yield.
    const Single g = 1 + gs.E(MuniYield10Y, 2) * 0.25;
    for (int t = 2; t <= kMaturities; ++t) {
        gs.gyield(t, 4) = gs.gyield(t - 1, 4) / g;
        gs.gyield(t, 3) = gs.gyield(t, 4) + gs.gyield(t - 1, 3);
    }

    // Municipal tables by maturity, always at 2.99 times the government curve.
    for (int t = 1; t <= kMaturities; ++t) {
        const double m = gs.gyield(t, 2) * kMuniYieldRatio / 4;
        gs.gmuniyield(t) = m;
        const double power = std::pow(1 + m, t - 1);  // both factors take it
        if (m != 0) {
            gs.gannuity(t) = (1 - 1 / power) / m;
        } else {
            // At a zero yield the annuity factor is its limit, the number of payments, rather than
            // the 0/0 of the closed form.
            gs.gannuity(t) = t - 1;
        }
        gs.gdiscount(t) = 1 / power;
    }

    // From here on E(30, 2) is the growth factor that model steps 2 and 4 use; E(30, 1) keeps the
    // muni-yield factor.
    gs.E(MuniYieldFactor, 2) = (gs.E(LoanDemandIndex, 2) + gs.E(DepositGrowthIndex, 2)) * 0.5;
    return notes;
}

void DeriveIndicators(ModelState& gs, const MortgageRateNotes& notes) {
    const int c = gs.gcurrentcycle;

    gs.E(TBillYield, 2) = 4 * gs.gyield(1, 2);
    gs.E(TBillYield, 1) = 4 * gs.gyield(1, 1);
    gs.E(SyndicatedLoanRate, 1) = gs.E(MarketPrimeLoanRate, 1) - 0.003;
    gs.E(SyndicatedLoanRate, 2) = gs.E(MarketPrimeLoanRate, 2) - 0.003;
    gs.E(SyndicatedLossRate, 1) = 0.0025;
    gs.E(Yield180Day, 2) = 4 * gs.gyield(2, 2);
    gs.E(Yield1Y, 2) = 4 * gs.gyield(4, 2);
    gs.E(Yield5Y, 2) = 4 * gs.gyield(20, 2);
    gs.E(Yield10Y, 2) = 4 * gs.gyield(40, 2);

    // Change of the quarterly mortgage rate over the previous quarter, in percent.
    gs.E(MortgageRateChange, 1) = (notes.current - notes.previous) * 100 / 4;
    if (c == 1) gs.E(MortgageRateChange, 1) = 0;
    if (c == 2) gs.E(MortgageRateChange, 1) = 0.0125;

    // Base rates of new CDs of 3 months, 6 months and 1 year: the prime rate scaled along the
    // curve (maturities of 1, 2 and 4 quarters) averaged with the fed funds borrowing rate, raised
    // when deposit growth has fallen more than two points.
    const Single shortfall = MaxS(-gs.ge49 - 2, 0);
    const int maturity[4] = {0, 1, 2, 4};
    for (int k = 1; k <= 3; ++k) {
        gs.P(328 + k) =
            ((gs.E(PrimeRate, 2) * gs.gyield(maturity[k], 2) / gs.gyield(1, 2)) * (1 + 0.023 * (k - 1)) -
             0.015 + shortfall / 200 + gs.E(FedFundsBorrowingRate, 2)) *
            0.5;
    }
}

void DumpYieldTables(ModelState& gs) {
    const int c = gs.gcurrentcycle;
    const int r = (c - 1) * 50;
    // Each economy has its own band of eight columns; a setting outside 1..8 runs economy 1.
    const int economy = gs.geconomy >= 1 && gs.geconomy <= 8 ? gs.geconomy : 1;
    const int col = (economy - 1) * 8;
    DeveloperSheet sheet(DeveloperSheet::DefaultPath());
    sheet.Cell(r + 1, col + 1, gs.gcyclelabel(c));
    sheet.Cell(r + 1, col + 2, std::to_string(gs.geconomy));
    const double heads[5] = {gs.E(MuniYieldFactor, 1), gs.E(MuniYieldFactor, 2), gs.E(MuniYield10Y, 2),
                             gs.P(73), gs.P(74)};
    for (int k = 0; k < 5; ++k) sheet.Cell(r + 2, col + 3 + k, DumpNumber(heads[k], "000.00000"));
    for (int t = 1; t <= kMaturities; ++t) {
        sheet.Cell(r + 4 + t, col + 2, DumpNumber(t, "00"));
        for (int j = 1; j <= 5; ++j)
            sheet.Cell(r + 4 + t, col + 2 + j, DumpNumber(gs.gyield(t, j), "000.00000"));
    }
    sheet.Save();
}

}  // namespace tlx

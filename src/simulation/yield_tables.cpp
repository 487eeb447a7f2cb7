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

void BuildYieldCurve(ModelState& model, YieldTable& y) {
    // The curve depends on these eight values alone: built from the same bits, it is the curve
    // built last time.
    const Single inputs[8] = {model.E(YieldCurveLevel, 1),
                              model.E(YieldCurveLevel, 2),
                              model.E(YieldCurveSpread, 1),
                              model.E(YieldCurveSpread, 2),
                              model.E(YieldCurveDecay, 1),
                              model.E(YieldCurveDecay, 2),
                              model.P(73),
                              model.P(74)};
    if (model.gcurvebuilt != 0 && std::memcmp(inputs, model.gcurveinputs.data(), sizeof inputs) == 0) {
        for (int t = 1; t <= kMaturities; ++t) {
            y(t, 1) = model.gcurverows(t, 1);
            y(t, 2) = model.gcurverows(t, 2);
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
            y(t, j) = model.E(YieldCurveLevel, j) -
                      model.E(YieldCurveSpread, j) * std::exp(-model.E(YieldCurveDecay, j) * ts);
            if (t == 1 || j == 1) power = std::pow(1 + y(1, 1), model.P(73) * ts);
            y(t, j) = y(t, j) + (ts - power) * model.P(74) * 0.1;
        }
    }
    for (int k = 1; k <= 8; ++k) model.gcurveinputs(k) = inputs[k - 1];
    for (int t = 1; t <= kMaturities; ++t) {
        model.gcurverows(t, 1) = y(t, 1);
        model.gcurverows(t, 2) = y(t, 2);
    }
    model.gcurvebuilt = 1;
}

MortgageRateNotes LoadEconomyAndYields(ModelState& model) {
    const int c = model.gcurrentcycle;
    MortgageRateNotes notes{0, 0};

    // Last quarter's indicators. In quarter 1.2 E still holds quarter 1.1's blocks; in quarter 1.1
    // it holds the reset's zeros.
    if (c > 2) {
        LoadEconomyBlocks(model, c - 2);
        notes.previous = model.E(MarketMortgageRate, 2);
        LoadEconomyBlocks(model, c - 1);
        notes.current = model.E(MarketMortgageRate, 2);
    }
    BuildYieldCurve(model, model.gyieldlast);

    LoadEconomyBlocks(model, c);
    BuildYieldCurve(model, model.gyield);
    for (int t = 1; t <= kMaturities; ++t) {
        model.gyield(t, 3) = 0;
        model.gyield(t, 4) = 1;
        model.gyield(t, 5) = 1;
    }

    // Note factors of column 5: rows 21..40 become the discount factors r^-(s-1) and rows 1..20
    // the annuity factors r^-1 + .. + r^-(s-1), with r = 1 + the end-of-quarter yield of row s.
    for (int i = 2; i <= 20; ++i) {
        for (int s = i; s <= 20; ++s) {
            model.gyield(s + 20, 5) = model.gyield(s + 20, 5) / (1 + model.gyield(s, 2));
            model.gyield(s, 5) = model.gyield(s, 5) + model.gyield(s + 20, 5);
        }
    }
    for (int s = 1; s <= 20; ++s) model.gyield(s, 5) = model.gyield(s, 5) - 1;

    // Present value of 1 a quarter for k quarters at the market mortgage rate less 0.00125.
    const Single v = std::pow(1 + model.E(MarketMortgageRate, 2) - 0.00125, -0.25);
    model.gmortgageannuity(1) = v;
    Single p = v;
    for (int k = 2; k <= kMortgageQuarters; ++k) {
        p = p * v;
        model.gmortgageannuity(k) = p + model.gmortgageannuity(k - 1);
    }

    // An economy block without a muni-yield factor takes the usual 2.99.
    if (model.E(MuniYieldFactor, 2) == 0) model.E(MuniYieldFactor, 2) = kMuniYieldRatio;
    if (model.E(MuniYieldFactor, 1) == 0) model.E(MuniYieldFactor, 1) = kMuniYieldRatio;
    model.E(MuniYield10Y, 2) = model.E(MuniYieldFactor, 2) * model.gyield(40, 2);
    model.E(MuniYield3Y, 2) = model.E(MuniYieldFactor, 2) * model.gyield(12, 2);

    // Annuity (column 3) and discount (column 4) factors at the flat 10-year municipal yield.
    const Single g = 1 + model.E(MuniYield10Y, 2) * 0.25;
    for (int t = 2; t <= kMaturities; ++t) {
        model.gyield(t, 4) = model.gyield(t - 1, 4) / g;
        model.gyield(t, 3) = model.gyield(t, 4) + model.gyield(t - 1, 3);
    }

    // Municipal tables by maturity, always at 2.99 times the government curve.
    for (int t = 1; t <= kMaturities; ++t) {
        const double m = model.gyield(t, 2) * kMuniYieldRatio / 4;
        model.gmuniyield(t) = m;
        const double power = std::pow(1 + m, t - 1);  // both factors take it
        if (m != 0) {
            model.gannuity(t) = (1 - 1 / power) / m;
        } else {
            // At a zero yield the annuity factor is its limit, the number of payments, rather than
            // the 0/0 of the closed form.
            model.gannuity(t) = t - 1;
        }
        model.gdiscount(t) = 1 / power;
    }

    // From here on E(30, 2) is the growth factor that model steps 2 and 4 use; E(30, 1) keeps the
    // muni-yield factor.
    model.E(MuniYieldFactor, 2) = (model.E(LoanDemandIndex, 2) + model.E(DepositGrowthIndex, 2)) * 0.5;
    return notes;
}

void DeriveIndicators(ModelState& model, const MortgageRateNotes& notes) {
    const int c = model.gcurrentcycle;

    model.E(TBillYield, 2) = 4 * model.gyield(1, 2);
    model.E(TBillYield, 1) = 4 * model.gyield(1, 1);
    model.E(SyndicatedLoanRate, 1) = model.E(MarketPrimeLoanRate, 1) - 0.003;
    model.E(SyndicatedLoanRate, 2) = model.E(MarketPrimeLoanRate, 2) - 0.003;
    model.E(SyndicatedLossRate, 1) = 0.0025;
    model.E(Yield180Day, 2) = 4 * model.gyield(2, 2);
    model.E(Yield1Y, 2) = 4 * model.gyield(4, 2);
    model.E(Yield5Y, 2) = 4 * model.gyield(20, 2);
    model.E(Yield10Y, 2) = 4 * model.gyield(40, 2);

    // Change of the quarterly mortgage rate over the previous quarter, in percent.
    model.E(MortgageRateChange, 1) = (notes.current - notes.previous) * 100 / 4;
    if (c == 1) model.E(MortgageRateChange, 1) = 0;
    if (c == 2) model.E(MortgageRateChange, 1) = 0.0125;

    // Base rates of new CDs of 3 months, 6 months and 1 year: the prime rate scaled along the
    // curve (maturities of 1, 2 and 4 quarters) averaged with the fed funds borrowing rate, raised
    // when deposit growth has fallen more than two points.
    const Single shortfall = MaxS(-model.ge49 - 2, 0);
    const int maturity[4] = {0, 1, 2, 4};
    for (int k = 1; k <= 3; ++k) {
        model.P(328 + k) = ((model.E(PrimeRate, 2) * model.gyield(maturity[k], 2) / model.gyield(1, 2)) *
                                (1 + 0.023 * (k - 1)) -
                            0.015 + shortfall / 200 + model.E(FedFundsBorrowingRate, 2)) *
                           0.5;
    }
}

void DumpYieldTables(ModelState& model) {
    const int c = model.gcurrentcycle;
    const int r = (c - 1) * 50;
    // Each economy has its own band of eight columns.
    const int col = (EconomyInUse(model.geconomy) - 1) * 8;
    DeveloperSheet sheet(DeveloperSheet::DefaultPath());
    sheet.Cell(r + 1, col + 1, model.gcyclelabel(c));
    sheet.Cell(r + 1, col + 2, std::to_string(model.geconomy));
    const double heads[5] = {model.E(MuniYieldFactor, 1), model.E(MuniYieldFactor, 2),
                             model.E(MuniYield10Y, 2), model.P(73), model.P(74)};
    for (int k = 0; k < 5; ++k) sheet.Cell(r + 2, col + 3 + k, DumpNumber(heads[k], "000.00000"));
    for (int t = 1; t <= kMaturities; ++t) {
        sheet.Cell(r + 4 + t, col + 2, DumpNumber(t, "00"));
        for (int j = 1; j <= 5; ++j)
            sheet.Cell(r + 4 + t, col + 2 + j, DumpNumber(model.gyield(t, j), "000.00000"));
    }
    sheet.Save();
}

}  // namespace tlx

// The static gap table of bank page 5: how each rate-sensitive balance of a bank spreads over the
// repricing bands, and the gap between assets and liabilities band by band.
#include "reports/bank/gap_analysis.h"

#include <cmath>

#include "state/item_places.h"
#include "state/items.h"
#include "state/numeric.h"

namespace tlx {

namespace {

// Each ladder slot is rounded to cents before it is added, and a band adds its terms one at a time
// in single precision, so the bands print what a reader adding the printed slots would get.
void FillSecurities(StaticGap& g, const ModelState& model, int b) {
    auto oneYear = [&](int s) { return Round2(model.oo(b, OneYearNotePar + s - 1)); };
    auto fiveYear = [&](int s) { return Round2(model.oo(b, FiveYearNotePar + s - 1)); };
    auto muniB = [&](int s) { return Round2(model.oo(b, MuniBPar + s - 1)); };
    auto muniA = [&](int s) { return Round2(model.oo(b, MuniAPar + s - 1)); };

    // U.S. governments: treasury bills reprice within 90 days; notes by their slot.
    g(2) = Round2(model.oo(b, TreasuryBills));
    g(2) += oneYear(1);
    g(2) += fiveYear(1);
    for (int s = 2; s <= 4; ++s) {
        g(s + 1) = oneYear(s);
        g(s + 1) += fiveYear(s);
    }
    for (int s = 5; s <= 12; ++s) g(6) += fiveYear(s);
    for (int s = 13; s <= 20; ++s) g(7) += fiveYear(s);
    g(8) = Round2(model.oo(b, TreasuryBills));
    for (int s = 1; s <= 20; ++s) {
        if (s <= 4) g(8) += oneYear(s);
        g(8) += fiveYear(s);
    }

    // State and munis: series B before series A within a slot; series A never passes slot 12.
    for (int s = 1; s <= 4; ++s) {
        g(10 + s) = muniB(s);
        g(10 + s) += muniA(s);
    }
    for (int s = 5; s <= 12; ++s) {
        g(15) += muniB(s);
        g(15) += muniA(s);
    }
    for (int s = 13; s <= 40; ++s) g(16) += muniB(s);
    for (int s = 1; s <= 40; ++s) {
        g(17) += muniB(s);
        if (s <= 12) g(17) += muniA(s);
    }
}

void FillLoans(StaticGap& g, const ModelState& model, int b) {
    // Syndicated loans: slots 1..4 by quarter, whatever else the book holds in 1Yr-3Yrs.
    const Single total = model.dd(b, SyndicatedLoans);
    auto slot = [&](int k) -> double { return model.dd(b, SyndicatedAmountLadder + k); };
    for (int k = 1; k <= 4; ++k) g(198 + k) = Round2(slot(k));
    g(203) = Round2(total - (slot(2) + slot(1) + slot(3) + slot(4)));
    g(204) = total;

    // Commercial loans float: the whole book reprices within 90 days.
    g(23) = Round2(model.oo(b, CommercialLoans));
    g(24) = 0;
    g(25) = 0;
    g(26) = g(23);

    // Real-estate loans likewise reprice within 90 days.
    g(33) = Round2(model.oo(b, LoanEndBalance + 3));
    g(39) = g(33);

    // Consumer loans: next quarter's principal in each 90-day band while the balance lasts, a
    // third of it held back from the middle bands, the rest in 1Yr-3Yrs.
    const Single p = model.oo(b, NextQuarterPayments + 4);
    const Single bal = model.oo(b, LoanEndBalance + 4);
    g(42) = Round2(p * 0.3333);
    g(43) = Round2(p);
    g(44) = Round2(MaxS(0, MinS(p, bal - g(42) - g(43))));
    g(45) = Round2(MaxS(0, MinS(p, bal - g(42) - g(43) - g(44))));
    g(46) = Round2(MaxS(0, MinS(p, bal - g(42) - g(43) - g(44) - g(45))));
    g(47) = Round2(MaxS(0, bal - g(43) - g(44) - g(45) - g(46)));
    g(48) = 0;
    g(49) = bal;

    // Credit card receivables reprice within 90 days.
    g(53) = Round2(model.oo(b, CreditCardReceivables));
    g(54) = 0;
    g(55) = Round2(model.oo(b, CreditCardReceivables));
}

void FillAssetTotals(StaticGap& g, const ModelState& model, int b) {
    const Single fedFunds = model.oo(b, FedFundsSold);
    g(63) = Round2(fedFunds + g(2) + g(11) + g(23) + g(33) + g(43) + g(53) + g(199));
    g(64) = g(3) + g(12) + g(24) + g(34) + g(44) + g(54) + g(200);
    g(65) = g(13) + g(4) + g(25) + g(35) + g(45) + g(201);
    g(66) = g(14) + g(5) + g(36) + g(46) + g(202);
    g(67) = g(15) + g(6) + g(37) + g(47) + g(203);
    g(68) = g(16) + g(7) + g(38) + g(48);
    // The sum of the lines' totals, not of the bands.
    g(69) = Round2(g(17) + g(8) + fedFunds + g(26) + g(39) + g(49) + g(55) + g(204));
}

void FillLiabilities(StaticGap& g, const ModelState& model, int b) {
    auto item = [&](int k) -> double { return model.oo(b, k); };
    const Single demand = model.oo(b, DemandDeposits);

    g(82) = Round2(model.oo(b, MoneyMarketSavings));
    g(92) = Round2(model.oo(b, PublicTimeDeposits));
    g.demandshare = Round2(demand * 0.1);

    // CDs by the quarter in which they mature (the amount is the second item of each pair).
    g(103) = Round2(item(CD6MSlot1 + 1) + item(CD3M + 1) + item(CD1YSlot1 + 1));
    g(104) = Round2(item(CD1YSlot2 + 1) + item(CD6M + 1));
    g(105) = Round2(item(CD1YSlot3 + 1));
    g(106) = Round2(item(CD1Y + 1));
    g(109) = Round2(g(104) + g(103) + g(105) + g(106));

    // Capital notes repay 1/80 of each issue's amount issued every quarter; the rest of what is
    // outstanding falls beyond three years. Each issue takes four items: maturity label, rate,
    // amount outstanding, amount issued.
    g(112) = Round2((item(CapitalNoteIssued(2)) + item(CapitalNoteIssued(1)) + item(CapitalNoteIssued(3)) +
                     item(CapitalNoteIssued(4))) *
                    0.0125);
    g(113) = Round2(g(112) * 8);
    g(114) =
        Round2(item(CapitalNoteOutstanding(2)) + item(CapitalNoteOutstanding(1)) +
               item(CapitalNoteOutstanding(3)) + item(CapitalNoteOutstanding(4)) - (g(112) * 4 + g(113)));
    g(115) = g(112) * 4 + g(113) + g(114);

    const Single fedFundsPurchased = model.oo(b, FedFundsPurchased);
    const Single frb = model.oo(b, FrbBorrowing);
    g(123) = Round2(g(92) + g(82) + g(103) + g(112) + fedFundsPurchased + frb) + g.demandshare;
    g(124) = g(112) + g(104);
    g(125) = g(112) + g(105);
    g(126) = g(112) + g(106);
    g(127) = Round2(g.demandshare + g(113));
    g(128) = Round2(demand * 0.8 + g(114));
    // The sum of the bands (the asset side adds the lines' totals instead).
    g(129) = g(124) + g(123) + g(125) + g(126) + g(127) + g(128);
}

}  // namespace

StaticGap ComputeStaticGap(const ModelState& model, int b) {
    StaticGap g;
    g(StaticGap::kFiller) = 0.00001;
    FillSecurities(g, model, b);
    FillLoans(g, model, b);
    FillAssetTotals(g, model, b);
    FillLiabilities(g, model, b);

    g(133) = g(63) - g(123);
    g(134) = g(64) - g(124);
    g(135) = g(65) - g(125);
    g(136) = g(66) - g(126);
    g(137) = g(67) - g(127);
    g(148) = g(68) - g(128);
    g(149) = g(69) - g(129);
    return g;
}

Single IrrCapitalRequirement(const StaticGap& gap) {
    return std::fabs(gap(133)) * 0.02;
}

}  // namespace tlx

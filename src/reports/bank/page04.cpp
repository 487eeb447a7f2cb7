// Bank report page 4: footnote 21, the commercial loans of the three grades by quarter of origin
// (payments projected for next quarter, payments received this quarter, loans outstanding), and
// footnote 22, selected data of the real estate, consumer and syndicated loans.
#include "reports/bank/page04.h"

#include <cmath>
#include <string>

#include "platform/number_format.h"
#include "printing/print_primitives.h"
#include "reports/bank/bank_page_common.h"
#include "state/item_places.h"
#include "state/items.h"

namespace tlx {

namespace {

using bankpage::RuleEdge;

// The label year.quarter of the quarter after the one reported, kept with the CD ladder.

constexpr const char* kGradeNames[3] = {"PRIME", "HIGH", "MEDIUM"};
const Single kSpreadRight[3] = {2.4, 3.9, 5.4};
const Single kAmountRight[3] = {3.0, 4.5, 6.0};

// The running left edges of the three Amount columns of one table.
struct Edges {
    RuleEdge g[3];
    void Reset() {
        for (int i = 0; i < 3; ++i) g[i].Reset(kAmountRight[i]);
    }
};

// The cells of a data row: quarter of origin, and per grade spread (0: none) and amount.
struct RowCells {
    int quarter;
    int spread[3];
    int amount[3];
};

// The cells of a row whose labels follow the standard block from cell c.
RowCells StandardCells(int c) {
    return {c, {c + 2, c + 5, c + 8}, {c + 3, c + 6, c + 9}};
}

// The labels of the standard block from cell c, for a row that does not print them itself.
void StoreStandardLabels(PageWriter& pw, int c) {
    StoreText(pw, "from", c);
    for (int g = 0; g < 3; ++g) {
        StoreText(pw, kGradeNames[g], c + 1 + 3 * g);
        StoreText(pw, "Spread", c + 2 + 3 * g);
        StoreText(pw, "Amount", c + 3 + 3 * g);
    }
}

// One quarter of origin: the quarter, and per grade the spread (a rate printed in percent and
// exported times 100) and the amount. spreadItem 0: the cohort's spread is no longer kept.
void PrintCohortRow(const ModelState& model, PageWriter& pw, int16_t b, double row, bool printFrom,
                    Single quarter, const char* pattern, int spreadItem, int amountItem,
                    const RowCells& cells, Edges& edges) {
    pw.grow = row;
    if (printFrom) PrintText(pw, "from", pw.grow, 1.0, 0, pw.gleft, cells.quarter);
    PrintNumber(pw, quarter, pw.grow, 1.75, 0, pw.gright, pattern, cells.quarter);
    for (int g = 0; g < 3; ++g) {
        if (spreadItem) {
            const Single spread = model.oo(b, spreadItem + g);
            PrintNumber(pw, spread, pw.grow, kSpreadRight[g], 0, pw.gright, "##0.00%", 0);
            StoreNumber(pw, spread * 100, "##0.000", cells.spread[g]);
        } else {
            PrintText(pw, "---%", pw.grow, kSpreadRight[g], 0, pw.gright, 0);
        }
        PrintNumber(pw, model.oo(b, amountItem + g), pw.grow, kAmountRight[g], 0, pw.gright, "###0.000",
                    cells.amount[g]);
        edges.g[g].Track(pw);
    }
}

// A row of amounts only ("Total", "Less charge offs"); a total has a rule above each amount from
// the widest amount of its table, and does not widen it itself.
void PrintAmountsRow(const ModelState& model, PageWriter& pw, int16_t b, double row, const char* label,
                     int labelCell, int item, const int (&cells)[3], bool total, Edges& edges) {
    pw.grow = row;
    PrintText(pw, label, pw.grow, 1.0, 0, pw.gleft, labelCell);
    for (int g = 0; g < 3; ++g) {
        PrintNumber(pw, model.oo(b, item + g), pw.grow, kAmountRight[g], 0, pw.gright, "###0.000", cells[g]);
        if (total)
            DrawRule(pw, pw.grow, edges.g[g].x, kAmountRight[g]);
        else
            edges.g[g].Track(pw);
    }
}

// "Spread" and "Amount" over each grade's columns, from the cell of the first "Spread".
void PrintSpreadAmountHeads(PageWriter& pw, double row, int firstCell) {
    pw.grow = row;
    for (int g = 0; g < 3; ++g) {
        PrintText(pw, "Spread", pw.grow, kSpreadRight[g], 0, pw.gright, firstCell + 3 * g);
        PrintText(pw, "Amount", pw.grow, kAmountRight[g], 0, pw.gright, firstCell + 1 + 3 * g);
    }
}

void PrintCommercialLoans(const ModelState& model, PageWriter& pw, int16_t b) {
    const Single thisQuarter = model.oo(b, QuarterLabel);
    const Single oneBack = model.oo(b, CohortLabel), twoBack = model.oo(b, CohortLabel + 1),
                 threeBack = model.oo(b, CohortLabel + 2);
    Edges edges;

    pw.grow = 8;
    PrintText(pw, "21. Commercial loan payments (projected and actual) and outstandings", pw.grow, 0.5, 0,
              pw.gleft + pw.gfstyle16, 7);

    // Payments due next quarter: the oldest cohort repays all that is left of it.
    pw.grow = 10;
    PrintText(pw, "Projected to mature in " + FormatReportNumber(model.oo(b, CDMaturityLabel), "#.#"),
              pw.grow, 0.75, 0, pw.gleft, 8);
    pw.grow = 11;
    const Single gradeFrom[3] = {2.0, 3.5, 5.0};
    for (int g = 0; g < 3; ++g) {
        PrintText(pw, kGradeNames[g], pw.grow, gradeFrom[g], kAmountRight[g], pw.gcenter, 10 + 3 * g);
        DrawUnderline(pw, pw.grow, gradeFrom[g], kAmountRight[g]);
    }
    PrintSpreadAmountHeads(pw, 12, 11);
    edges.Reset();
    PrintCohortRow(model, pw, b, 13, true, twoBack, "0.#", CommercialCohort2Spread, CommercialCohort2Amount,
                   {9, {11, 14, 17}, {12, 15, 18}}, edges);
    StoreStandardLabels(pw, 19);
    PrintCohortRow(model, pw, b, 14, false, oneBack, "0.0", CommercialCohort1Spread, ProjectedPaymentsCohort1,
                   StandardCells(19), edges);
    StoreStandardLabels(pw, 29);
    PrintCohortRow(model, pw, b, 15, false, thisQuarter, "0.0", NewLoanSpread, ProjectedPaymentsNew,
                   StandardCells(29), edges);
    for (int g = 0; g < 3; ++g) StoreText(pw, kGradeNames[g], 40 + g);
    PrintAmountsRow(model, pw, b, 16, "Total", 39, NextQuarterPayments, {40, 41, 42}, true, edges);

    // Payments received this quarter.
    pw.grow = 18;
    PrintText(pw, "Actually matured in " + FormatReportNumber(thisQuarter, "0.0"), pw.grow, 0.75, 0, pw.gleft,
              43);
    StoreText(pw, "from", 44);
    for (int g = 0; g < 3; ++g) StoreText(pw, kGradeNames[g], 45 + 3 * g);
    PrintSpreadAmountHeads(pw, 20, 46);
    edges.Reset();
    PrintCohortRow(model, pw, b, 21, true, threeBack, "0.0", 0, ActualPaymentsCohort3,
                   {44, {0, 0, 0}, {47, 50, 53}}, edges);
    StoreStandardLabels(pw, 54);
    PrintCohortRow(model, pw, b, 22, false, twoBack, "0.0", CommercialCohort2Spread, ActualPaymentsCohort2,
                   StandardCells(54), edges);
    StoreStandardLabels(pw, 64);
    PrintCohortRow(model, pw, b, 23, false, oneBack, "0.0", CommercialCohort1Spread, ActualPaymentsCohort1,
                   StandardCells(64), edges);
    // The prime amount's label skips a cell (77 stays empty).
    const int gradeCells[3] = {76, 79, 81};
    for (int g = 0; g < 3; ++g) {
        StoreText(pw, kGradeNames[g], gradeCells[g]);
        StoreText(pw, "Amount", 78 + 2 * g);
    }
    PrintAmountsRow(model, pw, b, 24, "Total", 75, LoanPayments, {78, 80, 82}, true, edges);

    // Loans outstanding at the end of this quarter, with this quarter's new loans.
    pw.grow = 26;
    PrintText(pw, "Currently outstanding in " + FormatReportNumber(thisQuarter, "0.0"), pw.grow, 0.75, 0,
              pw.gleft, 83);
    edges.Reset();
    for (int g = 0; g < 3; ++g) StoreText(pw, kGradeNames[g], 85 + 3 * g);
    PrintSpreadAmountHeads(pw, 28, 86);
    PrintCohortRow(model, pw, b, 29, true, twoBack, "0.0", CommercialCohort2Spread, CommercialCohort2Amount,
                   {84, {86, 89, 92}, {87, 90, 93}}, edges);
    StoreStandardLabels(pw, 94);
    PrintCohortRow(model, pw, b, 30, false, oneBack, "0.0", CommercialCohort1Spread, CommercialCohort1Amount,
                   StandardCells(94), edges);
    // This row's block leaves cell 107 empty: the prime amount sits at 108.
    const struct {
        const char* label;
        int cell;
    } newLoanLabels[] = {{"from", 104},   {"PRIME", 105},  {"Spread", 106}, {"Amount", 108}, {"HIGH", 109},
                         {"Spread", 110}, {"Amount", 111}, {"MEDIUM", 112}, {"Spread", 113}, {"Amount", 114}};
    for (const auto& l : newLoanLabels) StoreText(pw, l.label, l.cell);
    PrintCohortRow(model, pw, b, 31, false, thisQuarter, "0.0", NewLoanSpread, NewLoans,
                   {104, {106, 110, 113}, {108, 111, 114}}, edges);
    for (int g = 0; g < 3; ++g) {
        StoreText(pw, kGradeNames[g], 116 + 2 * g);
        StoreText(pw, "Amount", 117 + 2 * g);
    }
    PrintAmountsRow(model, pw, b, 32, "Less charge offs", 115, ChargeOffs, {117, 119, 121}, false, edges);
    for (int g = 0; g < 3; ++g) {
        StoreText(pw, kGradeNames[g], 123 + 2 * g);
        StoreText(pw, "Amount", 124 + 2 * g);
    }
    PrintAmountsRow(model, pw, b, 33, "Total", 122, LoanEndBalance, {124, 126, 128}, true, edges);
}

void PrintRealEstateAndConsumerLoans(const ModelState& model, PageWriter& pw, int16_t b) {
    // The saleable real estate loans are the ladder's longest-running slots, 61 to 80; their
    // interest is one quarter's at each slot's own rate.
    Single saleableBook = 0, saleableInterest = 0;
    for (int j = 61; j <= 80; ++j) saleableBook += model.oo(b, RealEstateLoanLadder + j - 1);
    const Single saleableMarket = saleableBook * model.oo(b, RealEstateMarketToBook);
    for (int j = 61; j <= 80; ++j)
        saleableInterest +=
            Single(model.oo(b, RealEstateRateLadder + j - 1) * model.oo(b, RealEstateLoanLadder + j - 1));

    pw.grow = 35;
    PrintText(pw, "22. Real estate & consumer loans: Selected data", pw.grow, 0.5, 0, pw.gleft + pw.gfstyle16,
              130);
    pw.grow = 36;
    PrintText(pw, "Market Value", pw.grow, 4.5, 0, pw.gright, 132);
    PrintText(pw, "Book Value", pw.grow, 5.5, 0, pw.gright, 133);
    pw.grow = 37;
    PrintText(pw, "Total real estate portfolio", pw.grow, 1.0, 0, pw.gleft, 131);
    PrintAmount(pw, model.oo(b, RealEstatePortfolioMarket), pw.grow, 4.5, 0, pw.gright, 132);
    PrintAmount(pw, model.oo(b, BranchGrowthOrRealEstateBook), pw.grow, 5.5, 0, pw.gright, 133);
    pw.grow = 38;
    PrintText(pw, "Saleable real estate portfolio", pw.grow, 1.0, 0, pw.gleft, 134);
    StoreText(pw, "Market Value", 135);
    StoreText(pw, "Book Value", 136);
    PrintAmount(pw, saleableMarket, pw.grow, 4.5, 0, pw.gright, 135);
    PrintAmount(pw, saleableBook, pw.grow, 5.5, 0, pw.gright, 136);
    pw.grow = 40;
    PrintText(pw, "Market / Book for saleable real estate loans", pw.grow, 1.0, 0, pw.gleft, 137);
    PrintNumber(pw, model.oo(b, RealEstateMarketToBook), pw.grow, 5.5, 0, pw.gright, "##0.00%", 0);
    StoreNumber(pw, model.oo(b, RealEstateMarketToBook) * 100, "##0.00", 137);
    pw.grow = 41;
    PrintText(pw, "Interest from saleable real estate loans", pw.grow, 1.0, 0, pw.gleft, 138);
    PrintAmount(pw, saleableInterest, pw.grow, 5.5, 0, pw.gright, 138);

    // The next eight quarters of the three ladders.
    static const char* const kPortfolios[3] = {"Consumer loan portfolio", "Real estate loan portfolio",
                                               "Syndicated loan portfolio"};
    pw.grow = 43;
    for (int i = 0; i < 3; ++i) {
        PrintText(pw, kPortfolios[i], pw.grow, 1.0 + 2 * i, 3.0 + 2 * i, pw.gcenter, 0);
        DrawUnderline(pw, pw.grow, 1.1 + 2 * i, 2.9 + 2 * i);
    }
    const struct {
        const char* head;
        double row;
        Single from, to;
    } heads[] = {
        {"Matures|at start|of period", 45, 0.5, 1.0},
        {"Consumer|loan|rate", 45, 1.0, 2.0},
        {"Unpaid|principal", 46, 2.0, 3.0},
        {"Mortgage|rate", 46, 3.0, 4.0},
        {"Unpaid|principal", 46, 4.0, 5.0},
        {"Interest|Rate", 46, 5.0, 6.0},
        {"Loan|Amount", 46, 6.0, 7.0},
    };
    for (const auto& h : heads) {
        pw.grow = h.row;
        PrintTextLines(pw, h.head, pw.grow, h.from, h.to, pw.gcenter, 0);
    }
    pw.grow = 47;
    const double underlines[7][2] = {{0.5, 1.0}, {1.1, 1.9}, {2.1, 2.9}, {3.1, 3.9},
                                     {4.1, 4.9}, {5.1, 5.9}, {6.1, 6.9}};
    for (const auto& u : underlines) DrawUnderline(pw, pw.grow, u[0], u[1]);

    const int centred = pw.gdecalign + pw.gcenter;
    for (int k = 1; k <= 8; ++k) {
        const int c = 10 * (k - 1) + 139;
        StoreText(pw, kPortfolios[0], c);
        StoreTextLines(pw, "Matures|at start|of period", c + 1);
        StoreTextLines(pw, "Consumer|loan|rate", c + 2);
        StoreTextLines(pw, "Unpaid|principal", c + 3);
        StoreText(pw, kPortfolios[1], c + 4);
        StoreTextLines(pw, "Mortgage|rate", c + 5);
        StoreTextLines(pw, "Unpaid|principal", c + 6);
        StoreText(pw, kPortfolios[2], c + 7);
        StoreTextLines(pw, "Interest|Rate", c + 8);
        StoreTextLines(pw, "Loan|Amount", c + 9);

        // The ladders hold quarterly rates: compounded over four quarters, in percent.
        const Single consumerRate = (std::pow(1.0 + model.oo(b, ConsumerRateLadder + k - 1), 4.0) - 1) * 100;
        const Single mortgageRate =
            (std::pow(1.0 + model.oo(b, RealEstateRateLadder + k - 1), 4.0) - 1) * 100;

        pw.grow += 1;
        PrintNumber(pw, model.gperiodlabel(k), pw.grow, 0.5, 1.0, centred, "0.0", c + 1);
        PrintNumber(pw, consumerRate, pw.grow, 1.0, 2.0, centred, "0.00", c + 2);
        PrintAmount(pw, model.oo(b, ConsumerLoanLadder + k - 1), pw.grow, 2.0, 3.0, centred, c + 3);
        PrintNumber(pw, mortgageRate, pw.grow, 3.0, 4.0, centred, "0.00", c + 5);
        PrintAmount(pw, model.oo(b, RealEstateLoanLadder + k - 1), pw.grow, 4.0, 5.0, centred, c + 6);
        PrintNumber(pw, model.dd(b, SyndicatedRateLadder + k), pw.grow, 5.0, 6.0, centred, "0.00", c + 8);
        PrintAmount(pw, model.dd(b, SyndicatedAmountLadder + k), pw.grow, 6.0, 7.0, centred, c + 9);
    }
}

}  // namespace

void PrintBankPage4(const ModelState& model, PageWriter& pw, int16_t b) {
    StartPage(pw, 4, b, "Footnotes to financial statements of " + bankpage::BankName(model, b));

    PrintCommercialLoans(model, pw, b);
    PrintRealEstateAndConsumerLoans(model, pw, b);

    bankpage::StoreReservedLabels(pw);
}

}  // namespace tlx

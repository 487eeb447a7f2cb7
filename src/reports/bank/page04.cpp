// Bank report page 4: footnote 21, the commercial loans of the three grades by quarter of origin
// (payments projected for next quarter, payments received this quarter, loans outstanding), and
// footnote 22, selected data of the real estate, consumer and syndicated loans.
#include "reports/bank/page04.h"

#include <cmath>
#include <string>

#include "printing/number_format.h"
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
void StoreStandardLabels(GameState& gs, int c) {
    StoreText(gs, "from", c);
    for (int g = 0; g < 3; ++g) {
        StoreText(gs, kGradeNames[g], c + 1 + 3 * g);
        StoreText(gs, "Spread", c + 2 + 3 * g);
        StoreText(gs, "Amount", c + 3 + 3 * g);
    }
}

// One quarter of origin: the quarter, and per grade the spread (a rate printed in percent and
// exported times 100) and the amount. spreadItem 0: the cohort's spread is no longer kept.
void PrintCohortRow(GameState& gs, PageWriter& pw, int16_t b, double row, bool printFrom, Single quarter,
                    const char* pattern, int spreadItem, int amountItem, const RowCells& cells,
                    Edges& edges) {
    gs.grow = row;
    if (printFrom) PrintText(gs, pw, "from", gs.grow, 1.0, 0, gs.gleft, cells.quarter);
    PrintNumber(gs, pw, quarter, gs.grow, 1.75, 0, gs.gright, pattern, cells.quarter);
    for (int g = 0; g < 3; ++g) {
        if (spreadItem) {
            const Single spread = gs.oo(b, spreadItem + g);
            PrintNumber(gs, pw, spread, gs.grow, kSpreadRight[g], 0, gs.gright, "##0.00%", 0);
            StoreNumber(gs, spread * 100, "##0.000", cells.spread[g]);
        } else {
            PrintText(gs, pw, "---%", gs.grow, kSpreadRight[g], 0, gs.gright, 0);
        }
        PrintNumber(gs, pw, gs.oo(b, amountItem + g), gs.grow, kAmountRight[g], 0, gs.gright, "###0.000",
                    cells.amount[g]);
        edges.g[g].Track(gs);
    }
}

// A row of amounts only ("Total", "Less charge offs"); a total has a rule above each amount from
// the widest amount of its table, and does not widen it itself.
void PrintAmountsRow(GameState& gs, PageWriter& pw, int16_t b, double row, const char* label, int labelCell,
                     int item, const int (&cells)[3], bool total, Edges& edges) {
    gs.grow = row;
    PrintText(gs, pw, label, gs.grow, 1.0, 0, gs.gleft, labelCell);
    for (int g = 0; g < 3; ++g) {
        PrintNumber(gs, pw, gs.oo(b, item + g), gs.grow, kAmountRight[g], 0, gs.gright, "###0.000", cells[g]);
        if (total)
            DrawRule(gs, pw, gs.grow, edges.g[g].x, kAmountRight[g]);
        else
            edges.g[g].Track(gs);
    }
}

// "Spread" and "Amount" over each grade's columns, from the cell of the first "Spread".
void PrintSpreadAmountHeads(GameState& gs, PageWriter& pw, double row, int firstCell) {
    gs.grow = row;
    for (int g = 0; g < 3; ++g) {
        PrintText(gs, pw, "Spread", gs.grow, kSpreadRight[g], 0, gs.gright, firstCell + 3 * g);
        PrintText(gs, pw, "Amount", gs.grow, kAmountRight[g], 0, gs.gright, firstCell + 1 + 3 * g);
    }
}

void PrintCommercialLoans(GameState& gs, PageWriter& pw, int16_t b) {
    const Single thisQuarter = gs.oo(b, QuarterLabel);
    const Single oneBack = gs.oo(b, CohortLabel), twoBack = gs.oo(b, CohortLabel + 1),
                 threeBack = gs.oo(b, CohortLabel + 2);
    Edges edges;

    gs.grow = 8;
    PrintText(gs, pw, "21. Commercial loan payments (projected and actual) and outstandings", gs.grow, 0.5, 0,
              gs.gleft + gs.gfstyle16, 7);

    // Payments due next quarter: the oldest cohort repays all that is left of it.
    gs.grow = 10;
    PrintText(gs, pw, "Projected to mature in " + FormatReportNumber(gs.oo(b, CDMaturityLabel), "#.#"),
              gs.grow, 0.75, 0, gs.gleft, 8);
    gs.grow = 11;
    const Single gradeFrom[3] = {2.0, 3.5, 5.0};
    for (int g = 0; g < 3; ++g) {
        PrintText(gs, pw, kGradeNames[g], gs.grow, gradeFrom[g], kAmountRight[g], gs.gcenter, 10 + 3 * g);
        DrawUnderline(gs, pw, gs.grow, gradeFrom[g], kAmountRight[g]);
    }
    PrintSpreadAmountHeads(gs, pw, 12, 11);
    edges.Reset();
    PrintCohortRow(gs, pw, b, 13, true, twoBack, "0.#", CommercialCohort2Spread, CommercialCohort2Amount,
                   {9, {11, 14, 17}, {12, 15, 18}}, edges);
    StoreStandardLabels(gs, 19);
    PrintCohortRow(gs, pw, b, 14, false, oneBack, "0.0", CommercialCohort1Spread, ProjectedPaymentsCohort1,
                   StandardCells(19), edges);
    StoreStandardLabels(gs, 29);
    PrintCohortRow(gs, pw, b, 15, false, thisQuarter, "0.0", NewLoanSpread, ProjectedPaymentsNew,
                   StandardCells(29), edges);
    for (int g = 0; g < 3; ++g) StoreText(gs, kGradeNames[g], 40 + g);
    PrintAmountsRow(gs, pw, b, 16, "Total", 39, NextQuarterPayments, {40, 41, 42}, true, edges);

    // Payments received this quarter.
    gs.grow = 18;
    PrintText(gs, pw, "Actually matured in " + FormatReportNumber(thisQuarter, "0.0"), gs.grow, 0.75, 0,
              gs.gleft, 43);
    StoreText(gs, "from", 44);
    for (int g = 0; g < 3; ++g) StoreText(gs, kGradeNames[g], 45 + 3 * g);
    PrintSpreadAmountHeads(gs, pw, 20, 46);
    edges.Reset();
    PrintCohortRow(gs, pw, b, 21, true, threeBack, "0.0", 0, ActualPaymentsCohort3,
                   {44, {0, 0, 0}, {47, 50, 53}}, edges);
    StoreStandardLabels(gs, 54);
    PrintCohortRow(gs, pw, b, 22, false, twoBack, "0.0", CommercialCohort2Spread, ActualPaymentsCohort2,
                   StandardCells(54), edges);
    StoreStandardLabels(gs, 64);
    PrintCohortRow(gs, pw, b, 23, false, oneBack, "0.0", CommercialCohort1Spread, ActualPaymentsCohort1,
                   StandardCells(64), edges);
    // The prime amount's label skips a cell (77 stays empty).
    const int gradeCells[3] = {76, 79, 81};
    for (int g = 0; g < 3; ++g) {
        StoreText(gs, kGradeNames[g], gradeCells[g]);
        StoreText(gs, "Amount", 78 + 2 * g);
    }
    PrintAmountsRow(gs, pw, b, 24, "Total", 75, LoanPayments, {78, 80, 82}, true, edges);

    // Loans outstanding at the end of this quarter, with this quarter's new loans.
    gs.grow = 26;
    PrintText(gs, pw, "Currently outstanding in " + FormatReportNumber(thisQuarter, "0.0"), gs.grow, 0.75, 0,
              gs.gleft, 83);
    edges.Reset();
    for (int g = 0; g < 3; ++g) StoreText(gs, kGradeNames[g], 85 + 3 * g);
    PrintSpreadAmountHeads(gs, pw, 28, 86);
    PrintCohortRow(gs, pw, b, 29, true, twoBack, "0.0", CommercialCohort2Spread, CommercialCohort2Amount,
                   {84, {86, 89, 92}, {87, 90, 93}}, edges);
    StoreStandardLabels(gs, 94);
    PrintCohortRow(gs, pw, b, 30, false, oneBack, "0.0", CommercialCohort1Spread, CommercialCohort1Amount,
                   StandardCells(94), edges);
    // This row's block leaves cell 107 empty: the prime amount sits at 108.
    const struct {
        const char* label;
        int cell;
    } newLoanLabels[] = {{"from", 104},   {"PRIME", 105},  {"Spread", 106}, {"Amount", 108}, {"HIGH", 109},
                         {"Spread", 110}, {"Amount", 111}, {"MEDIUM", 112}, {"Spread", 113}, {"Amount", 114}};
    for (const auto& l : newLoanLabels) StoreText(gs, l.label, l.cell);
    PrintCohortRow(gs, pw, b, 31, false, thisQuarter, "0.0", NewLoanSpread, NewLoans,
                   {104, {106, 110, 113}, {108, 111, 114}}, edges);
    for (int g = 0; g < 3; ++g) {
        StoreText(gs, kGradeNames[g], 116 + 2 * g);
        StoreText(gs, "Amount", 117 + 2 * g);
    }
    PrintAmountsRow(gs, pw, b, 32, "Less charge offs", 115, ChargeOffs, {117, 119, 121}, false, edges);
    for (int g = 0; g < 3; ++g) {
        StoreText(gs, kGradeNames[g], 123 + 2 * g);
        StoreText(gs, "Amount", 124 + 2 * g);
    }
    PrintAmountsRow(gs, pw, b, 33, "Total", 122, LoanEndBalance, {124, 126, 128}, true, edges);
}

void PrintRealEstateAndConsumerLoans(GameState& gs, PageWriter& pw, int16_t b) {
    // The saleable real estate loans are the ladder's longest-running slots, 61 to 80; their
    // interest is one quarter's at each slot's own rate.
    Single saleableBook = 0, saleableInterest = 0;
    for (int j = 61; j <= 80; ++j) saleableBook += gs.oo(b, RealEstateLoanLadder + j - 1);
    const Single saleableMarket = saleableBook * gs.oo(b, RealEstateMarketToBook);
    for (int j = 61; j <= 80; ++j)
        saleableInterest +=
            Single(gs.oo(b, RealEstateRateLadder + j - 1) * gs.oo(b, RealEstateLoanLadder + j - 1));

    gs.grow = 35;
    PrintText(gs, pw, "22. Real estate & consumer loans: Selected data", gs.grow, 0.5, 0,
              gs.gleft + gs.gfstyle16, 130);
    gs.grow = 36;
    PrintText(gs, pw, "Market Value", gs.grow, 4.5, 0, gs.gright, 132);
    PrintText(gs, pw, "Book Value", gs.grow, 5.5, 0, gs.gright, 133);
    gs.grow = 37;
    PrintText(gs, pw, "Total real estate portfolio", gs.grow, 1.0, 0, gs.gleft, 131);
    PrintAmount(gs, pw, gs.oo(b, RealEstatePortfolioMarket), gs.grow, 4.5, 0, gs.gright, 132);
    PrintAmount(gs, pw, gs.oo(b, BranchGrowthOrRealEstateBook), gs.grow, 5.5, 0, gs.gright, 133);
    gs.grow = 38;
    PrintText(gs, pw, "Saleable real estate portfolio", gs.grow, 1.0, 0, gs.gleft, 134);
    StoreText(gs, "Market Value", 135);
    StoreText(gs, "Book Value", 136);
    PrintAmount(gs, pw, saleableMarket, gs.grow, 4.5, 0, gs.gright, 135);
    PrintAmount(gs, pw, saleableBook, gs.grow, 5.5, 0, gs.gright, 136);
    gs.grow = 40;
    PrintText(gs, pw, "Market / Book for saleable real estate loans", gs.grow, 1.0, 0, gs.gleft, 137);
    PrintNumber(gs, pw, gs.oo(b, RealEstateMarketToBook), gs.grow, 5.5, 0, gs.gright, "##0.00%", 0);
    StoreNumber(gs, gs.oo(b, RealEstateMarketToBook) * 100, "##0.00", 137);
    gs.grow = 41;
    PrintText(gs, pw, "Interest from saleable real estate loans", gs.grow, 1.0, 0, gs.gleft, 138);
    PrintAmount(gs, pw, saleableInterest, gs.grow, 5.5, 0, gs.gright, 138);

    // The next eight quarters of the three ladders.
    static const char* const kPortfolios[3] = {"Consumer loan portfolio", "Real estate loan portfolio",
                                               "Syndicated loan portfolio"};
    gs.grow = 43;
    for (int i = 0; i < 3; ++i) {
        PrintText(gs, pw, kPortfolios[i], gs.grow, 1.0 + 2 * i, 3.0 + 2 * i, gs.gcenter, 0);
        DrawUnderline(gs, pw, gs.grow, 1.1 + 2 * i, 2.9 + 2 * i);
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
        gs.grow = h.row;
        PrintTextLines(gs, pw, h.head, gs.grow, h.from, h.to, gs.gcenter, 0);
    }
    gs.grow = 47;
    const double underlines[7][2] = {{0.5, 1.0}, {1.1, 1.9}, {2.1, 2.9}, {3.1, 3.9},
                                     {4.1, 4.9}, {5.1, 5.9}, {6.1, 6.9}};
    for (const auto& u : underlines) DrawUnderline(gs, pw, gs.grow, u[0], u[1]);

    const int centred = gs.gdecalign + gs.gcenter;
    for (int k = 1; k <= 8; ++k) {
        const int c = 10 * (k - 1) + 139;
        StoreText(gs, kPortfolios[0], c);
        StoreTextLines(gs, "Matures|at start|of period", c + 1);
        StoreTextLines(gs, "Consumer|loan|rate", c + 2);
        StoreTextLines(gs, "Unpaid|principal", c + 3);
        StoreText(gs, kPortfolios[1], c + 4);
        StoreTextLines(gs, "Mortgage|rate", c + 5);
        StoreTextLines(gs, "Unpaid|principal", c + 6);
        StoreText(gs, kPortfolios[2], c + 7);
        StoreTextLines(gs, "Interest|Rate", c + 8);
        StoreTextLines(gs, "Loan|Amount", c + 9);

        // The ladders hold quarterly rates: compounded over four quarters, in percent.
        const Single consumerRate = (std::pow(1.0 + gs.oo(b, ConsumerRateLadder + k - 1), 4.0) - 1) * 100;
        const Single mortgageRate = (std::pow(1.0 + gs.oo(b, RealEstateRateLadder + k - 1), 4.0) - 1) * 100;

        gs.grow += 1;
        PrintNumber(gs, pw, gs.gperiodlabel(k), gs.grow, 0.5, 1.0, centred, "0.0", c + 1);
        PrintNumber(gs, pw, consumerRate, gs.grow, 1.0, 2.0, centred, "0.00", c + 2);
        PrintAmount(gs, pw, gs.oo(b, ConsumerLoanLadder + k - 1), gs.grow, 2.0, 3.0, centred, c + 3);
        PrintNumber(gs, pw, mortgageRate, gs.grow, 3.0, 4.0, centred, "0.00", c + 5);
        PrintAmount(gs, pw, gs.oo(b, RealEstateLoanLadder + k - 1), gs.grow, 4.0, 5.0, centred, c + 6);
        PrintNumber(gs, pw, gs.dd(b, SyndicatedRateLadder + k), gs.grow, 5.0, 6.0, centred, "0.00", c + 8);
        PrintAmount(gs, pw, gs.dd(b, SyndicatedAmountLadder + k), gs.grow, 6.0, 7.0, centred, c + 9);
    }
}

}  // namespace

void PrintBankPage4(GameState& gs, PageWriter& pw, int16_t b) {
    gs.gpage = 4;
    gs.gpagetitle = "Footnotes to financial statements of " + gs.gbankname(b);
    gs.gpagebank = b;
    StartPage(gs, pw);

    PrintCommercialLoans(gs, pw, b);
    PrintRealEstateAndConsumerLoans(gs, pw, b);

    bankpage::StoreReservedLabels(gs);
}

}  // namespace tlx

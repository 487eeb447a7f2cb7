// Bank report page 3: footnotes 12 to 17 (trust, real estate servicing, credit cards, financial
// services, letters of credit, loan commitments) on the left, 18 to 20 (fees and other income,
// other expense, branch activity) on the right.
#include "reports/bank/page03.h"

#include <initializer_list>
#include <string>

#include "printing/print_primitives.h"
#include "reports/bank/bank_page_common.h"
#include "state/items.h"

namespace tlx {

namespace {

using bankpage::RuleEdge;

enum class Kind {
    kHeading,  // a footnote heading, bold
    kText,     // a label alone
    kAmount,   // a label and its amount
    kTotal,    // a bold "Total" and its amount, with a rule above from the footnote's leftmost amount
};

// row is the page row pw.grow is set to, so gaps between rows leave blank lines; x is the label's
// left position; value is read only for kAmount and kTotal; cell is the export cell shared by the
// label and its amount.
struct Line {
    double row;
    Kind kind;
    const char* label;
    Single x;
    Single value;
    int cell;
};

// Prints a half's lines; amounts end at the amount column. Each heading starts the rule edge of
// its footnote again.
void PrintHalf(PageWriter& pw, std::initializer_list<Line> lines, Single amountColumn) {
    // The edge starts at the amount column, so a total with no amounts tracked before it gets a
    // rule that starts where its own amount ends.
    RuleEdge edge{amountColumn};
    for (const Line& l : lines) {
        // pw.grow is left on the last line's row when the loop ends, which PrintBankPage3 relies
        // on after the right half.
        pw.grow = l.row;
        const int style =
            (l.kind == Kind::kHeading || l.kind == Kind::kTotal) ? pw.gfstyle16 + pw.gleft : pw.gleft;
        // The label is printed with a right edge of 0, so it runs from l.x alone; text and heading
        // lines still export their label under l.cell.
        PrintText(pw, l.label, pw.grow, l.x, 0, style, l.cell);
        if (l.kind == Kind::kHeading) edge.Reset(amountColumn);
        if (l.kind == Kind::kAmount || l.kind == Kind::kTotal) {
            PrintAmount(pw, l.value, pw.grow, amountColumn, 0, pw.gright, l.cell);
            // Tracking runs before DrawRule, so a total's own amount counts towards the leftmost
            // edge its rule starts from.
            edge.Track(pw);
        }
        if (l.kind == Kind::kTotal) DrawRule(pw, pw.grow, edge.x, amountColumn);
    }
}

}  // namespace

// Prints in a fixed order: page start, the left half (footnotes 12 to 16 and 17's heading, then
// 17's grid, then its last two lines), the right half, the branch count, and the reserved labels
// last.
void PrintBankPage3(const ModelState& model, PageWriter& pw, int16_t b) {
    StartPage(pw, 3, b, "Footnotes to financial statements of " + bankpage::BankName(model, b));

    // Binds bank b so the tables below read item k of this bank as oo(k).
    auto oo = [&](int k) { return model.oo(b, k); };
    // What the fee and expense items listed on the page leave of their totals.
    const Single otherFees = double(oo(FeesAndOtherIncome)) - oo(TrustFeeIncome) -
                             oo(RealEstateServicingIncome) - oo(LoanInitiationFees) -
                             oo(CreditCardFeeIncome) - oo(FinancialServicesFees) - oo(LocFees) -
                             oo(CommitmentFees);
    // Unlike the other terms, hedging cost is read with model.dd, as on its own line in footnote
    // 19; the double() on the first term makes each subtraction run in double before narrowing to
    // Single, and the result goes negative if the listed items exceed the total.
    const Single otherExpense = double(oo(OtherExpenses)) - oo(TrustExpenses) - oo(LoanInitiationCost) -
                                oo(CreditCardProcessingCost) - oo(FinancialServicesExpenses) -
                                oo(RealEstateServicingCost) - oo(LocDirectExpenses) -
                                model.dd(b, HedgingCost);
    // The page shows the branch count less four.
    const Single branchesShown = oo(Branches) - 4.0;

    // Short names that keep each table entry on one line.
    const auto H = Kind::kHeading, T = Kind::kText, A = Kind::kAmount, Tot = Kind::kTotal;

    // Left half: labels from 0.5 to 1.0, amounts ending at 3.75; cells run 7 to 36 in row order.
    PrintHalf(pw,
              {
                  {7, H, "12. Trust activities", 0.5, 0, 7},
                  {9, A, "Trust assets managed", 0.75, oo(TrustAssets), 8},
                  {10, A, "Trust assets held in TD's", 1.0, oo(TrustTimeDeposits), 9},
                  {11, A, "Trust assets held in DD's", 1.0, oo(TrustDemandDeposits), 10},
                  {12, A, "Trust fee income", 0.75, oo(TrustFeeIncome), 11},
                  {13, A, "Pledging requirements", 0.75, oo(TrustPledging), 12},
                  {14, A, "Direct trust expenses", 0.75, oo(TrustExpenses), 13},
                  {16, H, "13. Real estate loans", 0.5, 0, 14},
                  {18, A, "Total real estate loans serviced", 0.75, oo(RealEstateLoansServiced), 15},
                  {19, A, "Servicing income", 0.75, oo(RealEstateServicingIncome), 16},
                  {20, A, "Cost of servicing", 0.75, oo(RealEstateServicingCost), 17},
                  {21, A, "Loan initiation fees", 0.75, oo(LoanInitiationFees), 18},
                  {22, A, "Cost of loan initiation", 0.75, oo(LoanInitiationCost), 19},
                  {24, H, "14. Credit card income", 0.5, 0, 20},
                  {26, A, "Credit card fee income", 0.75, oo(CreditCardFeeIncome), 21},
                  {27, A, "Credit card processing costs", 0.75, oo(CreditCardProcessingCost), 22},
                  {29, H, "15. Financial services", 0.5, 0, 23},
                  {31, A, "Fee income", 0.75, oo(FinancialServicesFees), 24},
                  {32, A, "Direct expenses", 0.75, oo(FinancialServicesExpenses), 25},
                  {34, H, "16. Letters of credit", 0.5, 0, 26},
                  {36, A, "Beginning balance", 0.75, oo(LocBeginBalance), 27},
                  {37, A, "Less lapsed LOC's", 0.75, oo(LocLapsed), 28},
                  {38, A, "Less new drawdowns", 0.75, oo(LocDrawdowns), 29},
                  {39, A, "Plus new guarantees", 0.75, oo(LocNewGuarantees), 30},
                  {40, A, "Ending balance", 0.75, oo(LocEndBalance), 31},
                  {42, A, "Fee income from letters of credit", 0.75, oo(LocFees), 32},
                  {43, A, "Direct letter of credit expenses", 0.75, oo(LocDirectExpenses), 33},
                  {44, A, "LOC's increase to non-accruing loans", 0.75, oo(LocNonAccrualIncrease), 34},
                  {46, H, "17. Loan commitments", 0.5, 0, 35},
                  {48, T, "Unused lines of credit:", 0.75, 0, 36},
              },
              3.75);

    // Footnote 17's grid: the commitments in total and by grade. Every amount cell carries its
    // column's name as export label: the first row's are the heads' own cells, the later rows'
    // are stored by the row above.
    static const char* const kGrades[4] = {"Total", "Prime", "High", "Medium"};
    // Each head spans 0.8 inches, and the amounts under it end 0.1 inside the head's right end.
    const Single headFrom[4] = {3.1, 4.1, 5.1, 6.1}, headTo[4] = {3.9, 4.9, 5.9, 6.9};
    const Single amountRight[4] = {3.8, 4.8, 5.8, 6.8};
    // Row 48 is the row of "Unused lines of credit:", so the grade heads share that line.
    pw.grow = 48;
    for (int i = 0; i < 4; ++i) {
        PrintText(pw, kGrades[i], pw.grow, headFrom[i], headTo[i], pw.gcenter, 38 + i);
        DrawUnderline(pw, pw.grow, headFrom[i], headTo[i]);
    }
    // Only the total and prime items are stored: the high and medium items are prime + 1 and prime
    // + 2, so each row's three grade items must be consecutive.
    const struct {
        const char* label;
        int total, prime;  // items; the high and medium grades follow the prime one
    } grid[5] = {
        {"Beginning balance", PrevUnusedCommitments, CommitmentsBegin},
        {"Less lapsed commitments", LapsedCommitments, CommitmentsLapsed},
        {"Less commitments utilized", CommitmentsUtilized, NewLoans},
        {"Plus new loan commitments", NewCommitments, CommitmentsNew},
        {"Ending balance", UnusedCommitments, CommitmentsEnd},
    };
    // Each row takes five cells from 37: label at c, amounts at c + 1 to c + 4. For r = 0 that is
    // 37 and 38 to 41, the heads' cells; for r = 1 it is 42 and 43 to 46, which row 0 filled with
    // grade names through c + 6 to c + 9 = 43 to 46. The last row, r = 4, ends at 61.
    for (int r = 0; r < 5; ++r) {
        const int c = 37 + 5 * r;
        pw.grow = 49 + r;
        PrintText(pw, grid[r].label, pw.grow, 1.0, 0, pw.gleft, c);
        for (int i = 0; i < 4; ++i) {
            // i = 0 gives the total item; i = 1, 2, 3 give prime + 0, + 1, + 2.
            const Single v = i == 0 ? oo(grid[r].total) : oo(grid[r].prime + i - 1);
            PrintAmount(pw, v, pw.grow, amountRight[i], 0, pw.gright, c + 1 + i);
        }
        // The last row stores no labels, since c + 6 to c + 9 = 63 to 66 are the commitment fee
        // and deposit cells and those of footnote 18.
        if (r < 4)
            for (int i = 0; i < 4; ++i) StoreText(pw, kGrades[i], c + 6 + i);
    }

    // A new call with a fresh edge finishes footnote 17 below its grid, at cells 62 and 63.
    PrintHalf(pw,
              {
                  {55, A, "Fee income from commitments", 0.75, oo(CommitmentFees), 62},
                  {56, A, "Deposits securing commitments", 0.75, oo(CommitmentDeposits), 63},
              },
              3.75);

    // Right half: labels from 4.0 to 4.5, amounts ending at 7.0; cells 64 to 94. The heading at
    // row 19 resets the edge, so footnote 19's total rule ignores footnote 18's amounts.
    PrintHalf(pw,
              {
                  {7, H, "18. Fees and other income", 4.0, 0, 64},
                  {9, A, "Trust fees", 4.25, oo(TrustFeeIncome), 65},
                  {10, A, "Real estate servicing income", 4.25, oo(RealEstateServicingIncome), 66},
                  {11, A, "Real estate loan initiation fees", 4.25, oo(LoanInitiationFees), 67},
                  {12, A, "Credit card fees", 4.25, oo(CreditCardFeeIncome), 68},
                  {13, A, "Financial services fees", 4.25, oo(FinancialServicesFees), 69},
                  {14, A, "Letter of credit fees", 4.25, oo(LocFees), 70},
                  {15, A, "Loan commitments fees", 4.25, oo(CommitmentFees), 71},
                  {16, A, "Other fee income", 4.25, otherFees, 72},
                  {17, Tot, "Total", 4.5, oo(FeesAndOtherIncome), 73},
                  {19, H, "19. Other expense", 4.0, 0, 74},
                  {21, A, "Direct trust", 4.25, oo(TrustExpenses), 75},
                  {22, A, "Servicing real estate loans", 4.25, oo(RealEstateServicingCost), 76},
                  {23, A, "Real estate loan initiation cost", 4.25, oo(LoanInitiationCost), 77},
                  {24, A, "Credit card processing", 4.25, oo(CreditCardProcessingCost), 78},
                  {25, A, "Direct financial services", 4.25, oo(FinancialServicesExpenses), 79},
                  {26, A, "Direct letter of credit", 4.25, oo(LocDirectExpenses), 80},
                  {27, A, "Hedging costs", 4.25, model.dd(b, HedgingCost), 81},
                  {28, A, "Temporary employees & other", 4.25, otherExpense, 82},
                  {29, Tot, "Total", 4.5, oo(OtherExpenses), 83},
                  {31, H, "20. Effect of branch activity", 4.0, 0, 84},
                  {33, T, "Closing a branch", 4.25, 0, 85},
                  {34, A, "Money market savings/branch lost", 4.5, oo(BranchEffect), 86},
                  {35, A, "Regular DD/branch lost", 4.5, oo(BranchEffect + 1), 87},
                  {36, A, "Commercial DD/branch lost", 4.5, oo(BranchEffect + 2), 88},
                  {37, A, "Premises disposed of/branch", 4.5, oo(BranchEffect + 3), 89},
                  {38, T, "Severance pay expense incurred", 4.5, 0, 90},
                  {39, A, "(only if more than one branch closed)", 4.5, oo(BranchEffect + 4), 91},
                  {41, T, "Opening a branch", 4.25, 0, 92},
                  {42, A, "New premises bought/branch", 4.5, oo(NewPremisesPerBranch), 93},
                  {44, T, "Current number of branches", 4.25, 0, 94},
              },
              7.0);
    // pw.grow is still 44 from the last text line, so the count prints beside "Current number of
    // branches" and shares its cell 94; branchesShown is that count less four.
    PrintNumber(pw, branchesShown, pw.grow, 7.0, 0, pw.gright, "###", 94);

    bankpage::StoreReservedLabels(pw);
}

}  // namespace tlx

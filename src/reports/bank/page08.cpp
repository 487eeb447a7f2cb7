// Bank page 8: the commercial loan table (rates against the market and commitments by grade), the
// deposit and credit-quality table and the two income tables, one row per bank in play.
#include "reports/bank/page08.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "decisions/decision_numbers.h"
#include "printing/print_primitives.h"
#include "reports/bank/bank_page_common.h"
#include "state/game_limits.h"
#include "state/indicators.h"
#include "state/items.h"
#include "state/numeric.h"
#include "state/run_switches.h"

namespace tlx {

namespace {

constexpr int kValueColumns = 29;
const std::string kBankHeading = "Bank|No.";

// The column spans of one table in tab stops, laid out from the left: the bank-number column
// spans 6..11 (7 plus the length of "Bank") and every further column is one stop wider than its
// sizing word is long.
struct ColumnCursor {
    int s = 6, e = 11;
    void Next(std::string_view word) {
        s = e;
        e = s + 1 + static_cast<int>(word.size());
    }
};

int LineCount(std::string_view text) {
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), '|'));
}

std::string FirstLine(std::string_view text) {
    return std::string(text.substr(0, text.find('|')));
}

int BaseCell(int j) {
    return 10 * j + 6;
}

// ---- Table 1: commercial loan rates and commitments ----

struct Grade {
    const char* name;
    int rate;         // decision of the bank's rate
    int market;       // indicator of the market's rate
    int commitBegin;  // commitments not yet drawn at the start of the quarter
    int commitEnd;    // ... and at its end
};
constexpr Grade kGrades[] = {
    {"Prime", PrimeLoanRate, MarketPrimeLoanRate, CommitmentsBegin, CommitmentsEnd},
    {"High", HighLoanRate, MarketHighLoanRate, CommitmentsBegin + 1, CommitmentsEnd + 1},
    {"Medium", MediumLoanRate, MarketMediumLoanRate, CommitmentsBegin + 2, CommitmentsEnd + 2},
};

// The four columns of a grade: heading and its first row; the heading's first line sizes the
// column.
struct GradeHeading {
    const char* text;
    double firstRow;
};
constexpr GradeHeading kGradeHeadings[] = {
    {"Rate", 9}, {"Diff|Mkt.|Rate", 7}, {"Total|Comts", 8}, {"Percent|Change|Comts", 7}};

void PrintLoanTableHeadings(GameState& gs, PageWriter& pw) {
    // The bank-number heading is underlined across its printed text only.
    PrintTextLines(gs, pw, kBankHeading, 8.0, gs.gtab(6), gs.gtab(11), gs.gcenter, 0);
    const TextExtent ext = MeasureTextLines(gs, pw, kBankHeading, gs.gtab(6), gs.gtab(11), gs.gcenter);
    DrawUnderline(gs, pw, 9, ext.left, ext.right);

    ColumnCursor c;
    int j = 0;
    for (int g = 0; g < 3; ++g) {
        for (const GradeHeading& h : kGradeHeadings) {
            c.Next(FirstLine(h.text));
            ++j;
            PrintTextLines(gs, pw, h.text, h.firstRow, gs.gtab(c.s), gs.gtab(c.e), gs.gcenter, 0);
            StoreTextLines(gs, h.text, BaseCell(j));
            DrawUnderline(gs, pw, 9, gs.gtab(c.s + 1), gs.gtab(c.e - 1));
        }
    }
    // Each grade's name over its four columns (24 stops), stored just before its first column.
    for (int g = 0; g < 3; ++g) {
        const int s = 11 + 24 * g, e = s + 24;
        PrintText(gs, pw, kGrades[g].name, 6.0, gs.gtab(s), gs.gtab(e), gs.gcenter, 0);
        StoreText(gs, kGrades[g].name, BaseCell(1 + 4 * g) - 1);
        DrawUnderline(gs, pw, 6, gs.gtab(s + 1), gs.gtab(e - 1));
    }
}

void PrintLoanTableRow(GameState& gs, PageWriter& pw, int m) {
    const double row = 11 + m;
    PrintNumber(gs, pw, gs.oo(m, BankNumber), row, gs.gtab(6), gs.gtab(11), gs.gcenter, "0", 0);
    ColumnCursor c;
    int j = 0;
    for (const Grade& g : kGrades) {
        // Rates in percent, each rounded to single before the difference is taken.
        const Single rate = gs.d(m, g.rate) * 100;
        const Single market = gs.E(g.market, 1) * 100;
        const Single diff = rate - market;
        const Single commitments = gs.oo(m, g.commitEnd);
        const Single change = (gs.oo(m, g.commitEnd) / MaxS(0.0001, gs.oo(m, g.commitBegin)) - 1) * 100;

        c.Next("Rate");
        PrintNumber(gs, pw, rate, row, gs.gtab(c.e - 1), gs.gtab(c.e), gs.gright, "#0.00", BaseCell(++j) + m);
        c.Next("Diff");
        PrintNumber(gs, pw, diff, row, gs.gtab(c.e - 1), gs.gtab(c.e), gs.gright, "#.00", BaseCell(++j) + m);
        c.Next("Total");
        PrintNumber(gs, pw, commitments, row, gs.gtab(c.e - 1), gs.gtab(c.e), gs.gright, "###0.0",
                    BaseCell(++j) + m);
        c.Next("Percent");
        PrintNumber(gs, pw, change, row, gs.gtab(c.e - 3), gs.gtab(c.e), gs.gright, "##.0",
                    BaseCell(++j) + m);
    }
}

// ---- Tables 2 to 4: deposits and credit quality, income ----

struct ValueColumn {
    const char* heading;  // lines separated by "|"
    const char* word;     // sizing word
    bool amount;          // printed as an amount, else with "###0.00"
    Single (*value)(const GameState& gs, int m);
};

Single NewCDs(const GameState& gs, int m) {
    // The amounts of the 3-month, 6-month and 1-year CDs issued this quarter (each the second
    // member of its rate and amount pair).
    return gs.oo(m, CD3M + 1) + gs.oo(m, CD6M + 1) + gs.oo(m, CD1Y + 1);
}

const ValueColumn kDepositTable[] = {
    {"Total|CD's", "Matured", false, [](const GameState& gs, int m) { return gs.oo(m, PrivateCDs); }},
    {"New|CD's", "Matured", false, NewCDs},
    {"Matured|CD's", "Matured", false,
     [](const GameState& gs, int m) {
         const Single issued = NewCDs(gs, m);
         return Single(issued + gs.oo(m, PrevPrivateCDs) - gs.oo(m, PrivateCDs));
     }},
    {"Total|Nonaccrual|Loans", "Nonaccrual", true,
     [](const GameState& gs, int m) {
         double sum = 0;
         for (int k = NonAccruingLoans; k <= NonAccruingLoansLast; ++k) sum += gs.oo(m, k);
         return Single(sum);
     }},
    {"Additions to|Loan loss|Reserves", "Additions to", true,
     [](const GameState& gs, int m) {
         double sum = gs.dd(m, SyndicatedProvision);
         for (int k = LoanLossProvision; k <= LoanLossProvisionLast; ++k) sum += gs.oo(m, k);
         return Single(sum + gs.oo(m, CreditCardLossProvision));
     }},
    {"LOC's|Additions to|Non-accruals", "Non-accruals", true,
     [](const GameState& gs, int m) { return gs.oo(m, LocNonAccrualIncrease); }},
    {"Total|LOC's", "Total", false, [](const GameState& gs, int m) { return gs.oo(m, LocEndBalance); }},
};

const ValueColumn kIncomeTable1[] = {
    {"Net|Interest|Income", "Interest", true,
     [](const GameState& gs, int m) {
         return Single(gs.oo(m, TotalInterestIncome) - gs.oo(m, TotalInterestPaid));
     }},
    {"Total|Other|Income", "Interest", true,
     [](const GameState& gs, int m) {
         return Single(gs.oo(m, FeesAndOtherIncome) + gs.oo(m, NetServiceChargeIncome));
     }},
    // Noninterest expense only: interest paid is in the first column, provisions in table 2.
    {"Total|Operating|Expense", "Interest", true,
     [](const GameState& gs, int m) {
         return Single(gs.oo(m, OccupancyExpense) + gs.oo(m, SalariesAndBenefits) +
                       gs.oo(m, BusinessDevelopmentExpense) + gs.oo(m, OtherExpenses));
     }},
    {"Net|S/C|Income", "income", true,
     [](const GameState& gs, int m) { return gs.oo(m, NetServiceChargeIncome); }},
    {"Net|C.C.|Income", "income", true,
     [](const GameState& gs, int m) {
         return Single(gs.oo(m, CreditCardFeeIncome) - gs.oo(m, CreditCardProcessingCost));
     }},
};

const ValueColumn kIncomeTable2[] = {
    {"Net|Trust|Income", "income", true,
     [](const GameState& gs, int m) { return Single(gs.oo(m, TrustFeeIncome) - gs.oo(m, TrustExpenses)); }},
    {"Net|F/S|Income", "income", true,
     [](const GameState& gs, int m) {
         return Single(gs.oo(m, FinancialServicesFees) - gs.oo(m, FinancialServicesExpenses));
     }},
    {"Net|LOC|Income", "income", true,
     [](const GameState& gs, int m) { return Single(gs.oo(m, LocFees) - gs.oo(m, LocDirectExpenses)); }},
    {"Net|R.E.|Income", "income", true,
     [](const GameState& gs, int m) {
         return Single(gs.oo(m, RealEstateServicingIncome) - gs.oo(m, RealEstateServicingCost) +
                       gs.oo(m, LoanInitiationFees) - gs.oo(m, LoanInitiationCost));
     }},
    {"Loan|Fee|Income", "income", true, [](const GameState& gs, int m) { return gs.oo(m, CommitmentFees); }},
};

struct Table {
    const ValueColumn* columns;
    int count;
    int firstColumn;  // page value column j of the first value column
    int headRow;      // the row of every heading's last line
    int valueShort;   // stops between a value's span end and the column's end
};

template <size_t N>
constexpr Table MakeTable(const ValueColumn (&cols)[N], int firstColumn, int headRow, int valueShort) {
    return Table{cols, static_cast<int>(N), firstColumn, headRow, valueShort};
}

const Table kTable2 = MakeTable(kDepositTable, 13, 26, 1);
const Table kTable3 = MakeTable(kIncomeTable1, 20, 38, 2);
const Table kTable4 = MakeTable(kIncomeTable2, 25, 50, 2);

// Prints one heading so that its last line falls on the table's heading row, leaving grow there,
// and underlines that row from s to e - 1.
void PrintHeading(GameState& gs, PageWriter& pw, const std::string& text, int headRow, int s, int e) {
    const int lines = LineCount(text);
    gs.grow = headRow - (lines - 1);
    PrintTextLines(gs, pw, text, gs.grow, gs.gtab(s), gs.gtab(e), gs.gcenter, 0);
    gs.grow += lines - 1;
    DrawUnderline(gs, pw, gs.grow, gs.gtab(s), gs.gtab(e - 1));
}

void PrintTableHeadings(GameState& gs, PageWriter& pw, const Table& t) {
    PrintHeading(gs, pw, kBankHeading, t.headRow, 6, 11);
    ColumnCursor c;
    for (int i = 0; i < t.count; ++i) {
        const ValueColumn& col = t.columns[i];
        c.Next(col.word);
        PrintHeading(gs, pw, col.heading, t.headRow, c.s, c.e);
        StoreTextLines(gs, col.heading, BaseCell(t.firstColumn + i));
    }
}

void PrintTableRow(GameState& gs, PageWriter& pw, const Table& t, int m) {
    gs.grow = t.headRow + m;
    PrintNumber(gs, pw, gs.oo(m, BankNumber), gs.grow, gs.gtab(6), gs.gtab(11), gs.gcenter, "0", 0);
    ColumnCursor c;
    const int style = gs.gdecalign + gs.gcenter;
    for (int i = 0; i < t.count; ++i) {
        const ValueColumn& col = t.columns[i];
        c.Next(col.word);
        const Single v = col.value(gs, m);
        const int cell = BaseCell(t.firstColumn + i) + m;
        const Single from = gs.gtab(c.s), to = gs.gtab(c.e - t.valueShort);
        if (col.amount)
            PrintAmount(gs, pw, v, gs.grow, from, to, style, cell);
        else
            PrintNumber(gs, pw, v, gs.grow, from, to, style, "###0.00", cell);
    }
}

}  // namespace

void PrintBankPage8(GameState& gs, PageWriter& pw, int16_t bank) {
    gs.gpage = 8;
    gs.gpagetitle = "Information on competing banks for " + gs.gbankname(bank);
    gs.gpagebank = 0;
    StartPage(gs, pw);

    PrintLoanTableHeadings(gs, pw);

    // Every value cell is named for its bank, whatever the number of banks in play.
    for (int m = 1; m <= kMaxBanks; ++m)
        for (int j = 1; j <= kValueColumns; ++j) StoreText(gs, "Bank " + std::to_string(m), BaseCell(j) + m);

    const int n = BanksInPlay(gs);
    for (int m = 1; m <= n; ++m) PrintLoanTableRow(gs, pw, m);

    PrintTableHeadings(gs, pw, kTable2);
    for (int m = 1; m <= n; ++m) PrintTableRow(gs, pw, kTable2, m);

    PrintTableHeadings(gs, pw, kTable3);
    PrintTableHeadings(gs, pw, kTable4);
    for (int m = 1; m <= n; ++m) {
        PrintTableRow(gs, pw, kTable3, m);
        PrintTableRow(gs, pw, kTable4, m);
    }

    bankpage::StoreReservedLabels(gs);
}

}  // namespace tlx

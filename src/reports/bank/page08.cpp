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

void PrintLoanTableHeadings(PageWriter& pw) {
    // The bank-number heading is underlined across its printed text only.
    PrintTextLines(pw, kBankHeading, 8.0, pw.gtab(6), pw.gtab(11), pw.gcenter, 0);
    const TextExtent ext = MeasureTextLines(pw, kBankHeading, pw.gtab(6), pw.gtab(11), pw.gcenter);
    DrawUnderline(pw, 9, ext.left, ext.right);

    ColumnCursor c;
    int j = 0;
    for (int g = 0; g < 3; ++g) {
        for (const GradeHeading& h : kGradeHeadings) {
            c.Next(FirstLine(h.text));
            ++j;
            PrintTextLines(pw, h.text, h.firstRow, pw.gtab(c.s), pw.gtab(c.e), pw.gcenter, 0);
            StoreTextLines(pw, h.text, BaseCell(j));
            DrawUnderline(pw, 9, pw.gtab(c.s + 1), pw.gtab(c.e - 1));
        }
    }
    // Each grade's name over its four columns (24 stops), stored just before its first column.
    for (int g = 0; g < 3; ++g) {
        const int s = 11 + 24 * g, e = s + 24;
        PrintText(pw, kGrades[g].name, 6.0, pw.gtab(s), pw.gtab(e), pw.gcenter, 0);
        StoreText(pw, kGrades[g].name, BaseCell(1 + 4 * g) - 1);
        DrawUnderline(pw, 6, pw.gtab(s + 1), pw.gtab(e - 1));
    }
}

void PrintLoanTableRow(const ModelState& model, PageWriter& pw, int m) {
    const double row = 11 + m;
    PrintNumber(pw, model.oo(m, BankNumber), row, pw.gtab(6), pw.gtab(11), pw.gcenter, "0", 0);
    ColumnCursor c;
    int j = 0;
    for (const Grade& g : kGrades) {
        // Rates in percent, each rounded to single before the difference is taken.
        const Single rate = model.d(m, g.rate) * 100;
        const Single market = model.E(g.market, 1) * 100;
        const Single diff = rate - market;
        const Single commitments = model.oo(m, g.commitEnd);
        const Single change = (model.oo(m, g.commitEnd) / MaxS(0.0001, model.oo(m, g.commitBegin)) - 1) * 100;

        c.Next("Rate");
        PrintNumber(pw, rate, row, pw.gtab(c.e - 1), pw.gtab(c.e), pw.gright, "#0.00", BaseCell(++j) + m);
        c.Next("Diff");
        PrintNumber(pw, diff, row, pw.gtab(c.e - 1), pw.gtab(c.e), pw.gright, "#.00", BaseCell(++j) + m);
        c.Next("Total");
        PrintNumber(pw, commitments, row, pw.gtab(c.e - 1), pw.gtab(c.e), pw.gright, "###0.0",
                    BaseCell(++j) + m);
        c.Next("Percent");
        PrintNumber(pw, change, row, pw.gtab(c.e - 3), pw.gtab(c.e), pw.gright, "##.0", BaseCell(++j) + m);
    }
}

// ---- Tables 2 to 4: deposits and credit quality, income ----

struct ValueColumn {
    const char* heading;  // lines separated by "|"
    const char* word;     // sizing word
    bool amount;          // printed as an amount, else with "###0.00"
    Single (*value)(const ModelState& model, int m);
};

Single NewCDs(const ModelState& model, int m) {
    // The amounts of the 3-month, 6-month and 1-year CDs issued this quarter (each the second
    // member of its rate and amount pair).
    return model.oo(m, CD3M + 1) + model.oo(m, CD6M + 1) + model.oo(m, CD1Y + 1);
}

const ValueColumn kDepositTable[] = {
    {"Total|CD's", "Matured", false, [](const ModelState& model, int m) { return model.oo(m, PrivateCDs); }},
    {"New|CD's", "Matured", false, NewCDs},
    {"Matured|CD's", "Matured", false,
     [](const ModelState& model, int m) {
         const Single issued = NewCDs(model, m);
         return Single(issued + model.oo(m, PrevPrivateCDs) - model.oo(m, PrivateCDs));
     }},
    {"Total|Nonaccrual|Loans", "Nonaccrual", true,
     [](const ModelState& model, int m) {
         double sum = 0;
         for (int k = NonAccruingLoans; k <= NonAccruingLoansLast; ++k) sum += model.oo(m, k);
         return Single(sum);
     }},
    {"Additions to|Loan loss|Reserves", "Additions to", true,
     [](const ModelState& model, int m) {
         double sum = model.dd(m, SyndicatedProvision);
         for (int k = LoanLossProvision; k <= LoanLossProvisionLast; ++k) sum += model.oo(m, k);
         return Single(sum + model.oo(m, CreditCardLossProvision));
     }},
    {"LOC's|Additions to|Non-accruals", "Non-accruals", true,
     [](const ModelState& model, int m) { return model.oo(m, LocNonAccrualIncrease); }},
    {"Total|LOC's", "Total", false,
     [](const ModelState& model, int m) { return model.oo(m, LocEndBalance); }},
};

const ValueColumn kIncomeTable1[] = {
    {"Net|Interest|Income", "Interest", true,
     [](const ModelState& model, int m) {
         return Single(model.oo(m, TotalInterestIncome) - model.oo(m, TotalInterestPaid));
     }},
    {"Total|Other|Income", "Interest", true,
     [](const ModelState& model, int m) {
         return Single(model.oo(m, FeesAndOtherIncome) + model.oo(m, NetServiceChargeIncome));
     }},
    // Noninterest expense only: interest paid is in the first column, provisions in table 2.
    {"Total|Operating|Expense", "Interest", true,
     [](const ModelState& model, int m) {
         return Single(model.oo(m, OccupancyExpense) + model.oo(m, SalariesAndBenefits) +
                       model.oo(m, BusinessDevelopmentExpense) + model.oo(m, OtherExpenses));
     }},
    {"Net|S/C|Income", "income", true,
     [](const ModelState& model, int m) { return model.oo(m, NetServiceChargeIncome); }},
    {"Net|C.C.|Income", "income", true,
     [](const ModelState& model, int m) {
         return Single(model.oo(m, CreditCardFeeIncome) - model.oo(m, CreditCardProcessingCost));
     }},
};

const ValueColumn kIncomeTable2[] = {
    {"Net|Trust|Income", "income", true,
     [](const ModelState& model, int m) {
         return Single(model.oo(m, TrustFeeIncome) - model.oo(m, TrustExpenses));
     }},
    {"Net|F/S|Income", "income", true,
     [](const ModelState& model, int m) {
         return Single(model.oo(m, FinancialServicesFees) - model.oo(m, FinancialServicesExpenses));
     }},
    {"Net|LOC|Income", "income", true,
     [](const ModelState& model, int m) {
         return Single(model.oo(m, LocFees) - model.oo(m, LocDirectExpenses));
     }},
    {"Net|R.E.|Income", "income", true,
     [](const ModelState& model, int m) {
         return Single(model.oo(m, RealEstateServicingIncome) - model.oo(m, RealEstateServicingCost) +
                       model.oo(m, LoanInitiationFees) - model.oo(m, LoanInitiationCost));
     }},
    {"Loan|Fee|Income", "income", true,
     [](const ModelState& model, int m) { return model.oo(m, CommitmentFees); }},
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
void PrintHeading(PageWriter& pw, const std::string& text, int headRow, int s, int e) {
    const int lines = LineCount(text);
    pw.grow = headRow - (lines - 1);
    PrintTextLines(pw, text, pw.grow, pw.gtab(s), pw.gtab(e), pw.gcenter, 0);
    pw.grow += lines - 1;
    DrawUnderline(pw, pw.grow, pw.gtab(s), pw.gtab(e - 1));
}

void PrintTableHeadings(PageWriter& pw, const Table& t) {
    PrintHeading(pw, kBankHeading, t.headRow, 6, 11);
    ColumnCursor c;
    for (int i = 0; i < t.count; ++i) {
        const ValueColumn& col = t.columns[i];
        c.Next(col.word);
        PrintHeading(pw, col.heading, t.headRow, c.s, c.e);
        StoreTextLines(pw, col.heading, BaseCell(t.firstColumn + i));
    }
}

void PrintTableRow(const ModelState& model, PageWriter& pw, const Table& t, int m) {
    pw.grow = t.headRow + m;
    PrintNumber(pw, model.oo(m, BankNumber), pw.grow, pw.gtab(6), pw.gtab(11), pw.gcenter, "0", 0);
    ColumnCursor c;
    const int style = pw.gdecalign + pw.gcenter;
    for (int i = 0; i < t.count; ++i) {
        const ValueColumn& col = t.columns[i];
        c.Next(col.word);
        const Single v = col.value(model, m);
        const int cell = BaseCell(t.firstColumn + i) + m;
        const Single from = pw.gtab(c.s), to = pw.gtab(c.e - t.valueShort);
        if (col.amount)
            PrintAmount(pw, v, pw.grow, from, to, style, cell);
        else
            PrintNumber(pw, v, pw.grow, from, to, style, "###0.00", cell);
    }
}

}  // namespace

void PrintBankPage8(const ModelState& model, PageWriter& pw, int16_t bank) {
    StartPage(pw, 8, 0, "Information on competing banks for " + bankpage::BankName(model, bank));

    PrintLoanTableHeadings(pw);

    // Every value cell is named for its bank, whatever the number of banks in play.
    for (int m = 1; m <= kMaxBanks; ++m)
        for (int j = 1; j <= kValueColumns; ++j) StoreText(pw, "Bank " + std::to_string(m), BaseCell(j) + m);

    const int n = BanksInPlay(model);
    for (int m = 1; m <= n; ++m) PrintLoanTableRow(model, pw, m);

    PrintTableHeadings(pw, kTable2);
    for (int m = 1; m <= n; ++m) PrintTableRow(model, pw, kTable2, m);

    PrintTableHeadings(pw, kTable3);
    PrintTableHeadings(pw, kTable4);
    for (int m = 1; m <= n; ++m) {
        PrintTableRow(model, pw, kTable3, m);
        PrintTableRow(model, pw, kTable4, m);
    }

    bankpage::StoreReservedLabels(pw);
}

}  // namespace tlx

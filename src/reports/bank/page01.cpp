// Bank report page 1: the statements of financial condition. The balance sheet fills the left
// half of the sheet and the income statement the right half, each with this quarter's and last
// quarter's figures; only this quarter's figures go to the export cells.
#include "reports/bank/page01.h"

#include <string>
#include <string_view>
#include <vector>

#include "platform/number_format.h"
#include "printing/print_primitives.h"
#include "reports/bank/bank_page_common.h"
#include "state/item_places.h"
#include "state/items.h"

namespace tlx {

namespace {

using bankpage::RuleEdge;

// Rules drawn in each column right after the amount of a total.
enum RuleBits : unsigned {
    // The bits combine and DrawTotalRules draws them in a fixed order: own-edge rule, rule above,
    // underline, double underline. For example, kRuleAbove | kUnderline (3) puts a rule above the
    // total and a line under it in each quarter's column.
    kNoRule = 0,
    kRuleAbove = 1,   // above the total, from the group's leftmost amount
    kUnderline = 2,   // under the total, likewise
    kDoubleRule = 4,  // doubled under the total, likewise
    kRuleOwnEdge = 8  // above the total, from the total's own left edge
};

// Only kBoth lines move the running left edges and draw a total's rules; kInner and kPerShare
// amounts never widen a group or get rules.
enum class Amounts {
    kNone,      // a label alone
    kBoth,      // this and last quarter
    kInner,     // this quarter only, in the inner column of the gains
    kPerShare,  // both quarters with the per-share pattern
};

// One row of a half, built by the item, value, text and gain lambdas of PrintBankPage1. The cell
// receives the label and this quarter's amount; a cell of 0 exports nothing, as for the
// depreciation and shares-issued text.
struct Line {
    // An absolute row written into pw.grow, not a step, so skipped numbers (16 to 18) leave blank
    // rows.
    double row;
    std::string label;  // empty: no label on the row
    Single x;
    bool heading;
    Amounts amounts;
    Single now, last;
    int cell;
    unsigned rules;
    bool groupStart;  // the running left edges start again at the right edges before this row
};

// One half of the sheet: the label lines with their amounts in two columns.
struct Half {
    // Where the two quarters' amounts end, and the column used only by kInner lines; the balance
    // sheet passes 0 for it because it has no such lines.
    Single rightNow, rightLast, inner;
};

// The rules sit on the total's own row. edge.x is the leftmost amount edge of the group so far,
// and it already includes the total because Track runs before this call.
void DrawTotalRules(PageWriter& pw, unsigned rules, const RuleEdge& edge, Single right) {
    if (rules & kRuleOwnEdge) DrawRule(pw, pw.grow, 0, right);
    if (rules & kRuleAbove) DrawRule(pw, pw.grow, edge.x, right);
    if (rules & kUnderline) DrawUnderline(pw, pw.grow, edge.x, right);
    if (rules & kDoubleRule) DrawDoubleUnderline(pw, pw.grow, edge.x, right);
}

// Rows are absolute, so list order matters only for edge tracking. The edges accumulate over the
// lines of a group until a line with groupStart resets both quarters' edges to their columns'
// right edges.
void PrintLines(PageWriter& pw, const Half& half, const std::vector<Line>& lines) {
    RuleEdge now{half.rightNow}, last{half.rightLast};
    for (const Line& l : lines) {
        pw.grow = l.row;
        if (!l.label.empty()) {
            const int style = l.heading ? pw.gleft + pw.gfstyle16 : pw.gleft;
            PrintText(pw, l.label, pw.grow, l.x, 0, style, l.cell);
        }
        // The reset comes after the label but before the amount, so the first line of a new group
        // counts towards that group's edge and not the previous one.
        if (l.groupStart) {
            now.Reset(half.rightNow);
            last.Reset(half.rightLast);
        }
        switch (l.amounts) {
            case Amounts::kNone:
                break;
            case Amounts::kInner:
                PrintAmount(pw, l.now, pw.grow, half.inner, 0, pw.gright, l.cell);
                break;
            case Amounts::kPerShare:
                PrintNumber(pw, l.now, pw.grow, half.rightNow, 0, pw.gright, "$###0.00", l.cell);
                PrintNumber(pw, l.last, pw.grow, half.rightLast, 0, pw.gright, "$###0.00", 0);
                break;
            case Amounts::kBoth:
                PrintAmount(pw, l.now, pw.grow, half.rightNow, 0, pw.gright, l.cell);
                // Tracking right after this quarter's amount and before its rules lets a total
                // that is wider than its items extend its own rule.
                now.Track(pw);
                DrawTotalRules(pw, l.rules, now, half.rightNow);
                // Last quarter's amount always goes out with cell 0, so only this quarter's figure
                // is exported.
                PrintAmount(pw, l.last, pw.grow, half.rightLast, 0, pw.gright, 0);
                last.Track(pw);
                DrawTotalRules(pw, l.rules, last, half.rightLast);
                break;
        }
    }
}

// The period labels of a half's two columns, centred over them and underlined.
void PrintPeriodLabels(const ModelState& model, PageWriter& pw, double row, Single from1, Single to1,
                       int cell1, Single from2, Single to2) {
    // Sets pw.grow itself, so callers pass the row. Only the current quarter's label gets an
    // export cell; the earlier quarter's label is printed with cell 0.
    pw.grow = row;
    PrintNumber(pw, model.gcyclelabel(pw.gprintcycle), pw.grow, from1, to1, pw.gcenter, "0.0", cell1);
    DrawUnderline(pw, pw.grow, from1, to1);
    // gprintcycle - 1 gives the label of the quarter before the printed one.
    PrintNumber(pw, model.gcyclelabel(pw.gprintcycle - 1), pw.grow, from2, to2, pw.gcenter, "0.0", 0);
    DrawUnderline(pw, pw.grow, from2, to2);
}

// Net earnings per share; a bank without shares has earned nothing per share.
Single PerShare(Single income, Single shares) {
    // For example, income 3.0 over 1.5 million shares gives 2.00; any income over 0 shares gives 0
    // instead of a division by zero.
    return shares == 0 ? Single(0) : Single(income / shares);
}

}  // namespace

void PrintBankPage1(const ModelState& model, PageWriter& pw, int16_t b) {
    StartPage(pw, 1, b, model.gbankname(b) + " " + kEmDash + " Statements of Financial Condition ");

    // prev reads the last-quarter counterpart of an item through LastQuarterItem, so each line can
    // name a single item for both columns.
    auto now = [&](int k) { return model.oo(b, k); };
    auto prev = [&](int k) { return model.oo(b, LastQuarterItem(k)); };

    // The loan-loss reserves of all classes, syndicated loans first: this quarter's ending
    // reserves and last quarter's (the beginning reserves of this quarter), added in order.
    double reserveSum = model.dd(b, SyndicatedReserve);
    // Both loops include their Last item. The sums are kept in double and narrowed to Single only
    // once, at the two assignments below.
    for (int k = LoanLossReserve; k <= LoanLossReserveLast; ++k) reserveSum += model.oo(b, k);
    double reservePrevSum = model.dd(b, SyndicatedReserveBegin);
    for (int k = LoanLossReserveBegin; k <= LoanLossReserveBeginLast; ++k) reservePrevSum += model.oo(b, k);
    const Single reserve = reserveSum;
    const Single reservePrev = reservePrevSum;
    // Loans print gross: net loans of 90 with reserves of 2.5 show 92.5, and the next line shows
    // the 2.5 that is taken off.
    const Single grossLoans = reserve + now(NetLoans);
    const Single grossLoansPrev = reservePrev + prev(NetLoans);
    const Single govNotes = now(OneYearNotesMarketValue) + now(FiveYearNotesMarketValue);
    // Last quarter's notes come from their own Prev items rather than through prev(), and are
    // added five-year first.
    const Single govNotesPrev =
        model.oo(b, PrevFiveYearNotesMarketValue) + model.oo(b, PrevOneYearNotesMarketValue);
    // Half the reserves count as capital: reserves of 4 and capital notes and equity of 20 give
    // 22.
    const Single qualifying = reserve * 0.5 + now(CapitalNotesAndEquity);
    const Single qualifyingPrev = reservePrev * 0.5 + prev(CapitalNotesAndEquity);

    // These labels embed both quarters' figures with three decimals, so they print as text lines
    // with no amounts.
    const std::string depreciation = "less depreciation (" +
                                     FormatReportNumber(now(AccumulatedDepreciation), "###.000") + " & " +
                                     FormatReportNumber(prev(AccumulatedDepreciation), "###.000") + ")";
    const std::string issued = "Issued: " + FormatReportNumber(now(SharesIssued), "####.000") + " & " +
                               FormatReportNumber(prev(SharesIssued), "####.000") + " million)";

    // The headings of both halves come first.
    pw.grow = 7;
    // The two half headings export to cells 7 and 41.
    PrintText(pw, "Balance Sheet", pw.grow, 2.5, 0, pw.gright + pw.gfstyle16, 7);
    PrintText(pw, "Income Statement", pw.grow, 6.0, 0, pw.gright + pw.gfstyle16, 41);

    // Shorthands for the amount kinds used by the item, value and text lambdas.
    const auto A = Amounts::kBoth;
    const auto N = Amounts::kNone;
    // For stored items: both quarters are read from item k, and the label is copied into the
    // Line's std::string.
    auto item = [&](double row, const char* label, Single x, int k, int cell, unsigned rules = kNoRule,
                    bool start = false) {
        return Line{row, label, x, false, A, now(k), prev(k), cell, rules, start};
    };
    // For derived figures, where the caller supplies both quarters' values.
    auto value = [&](double row, const char* label, Single x, Single v, Single vPrev, int cell,
                     unsigned rules = kNoRule, bool start = false) {
        return Line{row, label, x, false, A, v, vPrev, cell, rules, start};
    };
    // Text rows carry no amounts or rules, and a heading adds gfstyle16 to the left-aligned style.
    auto text = [&](double row, const std::string& label, Single x, int cell, bool heading = false) {
        return Line{row, label, x, heading, N, 0, 0, cell, kNoRule, false};
    };

    pw.grow = 9;
    PrintText(pw, "Resources", pw.grow, 0.5, 0, pw.gleft + pw.gfstyle16, 8);
    // The column spans end at 2.9 and 3.5, the same right edges that the balance sheet's Half
    // passes to PrintLines.
    PrintPeriodLabels(model, pw, 9, 2.4, 2.9, 9, 3.0, 3.5);
    const std::vector<Line> balanceSheet = {
        item(10, "Cash and due from banks", 0.5, TotalCash, 10),
        item(11, "Federal funds sold", 0.5, FedFundsSold, 11),
        text(12, "Investment securities", 0.5, 12),
        item(13, "Treasury bills", 0.6, TreasuryBills, 13, kNoRule, true),
        value(14, "U.S. Government notes", 0.6, govNotes, govNotesPrev, 14),
        item(15, "State and municipal securities", 0.6, MunicipalSecurities, 15),
        item(16, "Total securities", 0.8, TotalSecurities, 16, kRuleAbove),
        value(18, "Loans and mortgages", 0.5, grossLoans, grossLoansPrev, 17, kNoRule, true),
        value(19, "(less provision for loan losses)", 0.6, reserve, reservePrev, 18),
        text(20, "Bank premises", 0.5, 19),
        text(21, depreciation, 0.6, 0),
        item(22, "", 0.5, BankPremises, 19),
        item(23, "Other assets", 0.5, OtherAssets, 20),
        item(24, "Total resources", 0.8, TotalResources, 21, kRuleAbove | kUnderline),
        text(27, "Liabilities and equities", 0.5, 22, true),
        item(28, "Demand deposits", 0.5, DemandDeposits, 23, kNoRule, true),
        item(29, "Time deposits", 0.5, TimeDeposits, 24),
        item(30, "Total deposits", 0.8, TotalDeposits, 25, kRuleAbove),
        item(32, "Federal funds purchased", 0.5, FedFundsPurchased, 26, kNoRule, true),
        item(33, "Funds borrowed from FRB", 0.5, FrbBorrowing, 27),
        item(34, "Dividend payable", 0.5, DividendPayable, 28),
        item(35, "Accrued taxes", 0.5, AccruedTaxes, 29),
        item(36, "Other liabilities", 0.5, OtherLiabilities, 30),
        item(37, "Total liabilities", 0.8, TotalLiabilities, 31, kRuleAbove | kUnderline),
        text(40, "Capital notes and equity funds", 0.5, 32, true),
        item(41, "Capital notes", 0.5, CapitalNotes, 33, kNoRule, true),
        item(42, "Common stock ($10.00 par shares,", 0.5, CommonStock, 34),
        text(43, issued, 0.6, 0),
        item(44, "Surplus", 0.5, Surplus, 35),
        item(45, "Retained Earnings", 0.5, RetainedEarnings, 36),
        // The equity total's group runs on into the grand total's: both rules span capital notes.
        item(47, "Total equity *", 0.9, TotalEquity, 37, kUnderline),
        item(49, "Total liability & capital", 0.9, TotalLiabilitiesAndCapital, 38, kDoubleRule),
        value(51, "* Total qualifying capital", 0.7, qualifying, qualifyingPrev, 39),
        item(53, "FRB capital adequacy ratio", 0.7, CapitalAdequacyRatio, 40),
    };
    // The balance sheet has no kInner lines, so its inner column is 0.
    PrintLines(pw, Half{2.9, 3.5, 0}, balanceSheet);

    pw.grow = 9;
    PrintText(pw, "Operating Income", pw.grow, 4.0, 0, pw.gleft + pw.gfstyle16, 42);
    // Here the first period label gets cell 0, so the income statement exports no period label.
    PrintPeriodLabels(model, pw, 9, 6.0, 6.4, 0, 6.6, 7.0);
    // Gains have this quarter's figure only, right-aligned at the inner column 5.9, just left of
    // the this-quarter column at 6.4.
    auto gain = [&](double row, const char* label, Single v, int cell) {
        return Line{row, label, 4.1, false, Amounts::kInner, v, 0, cell, kNoRule, false};
    };
    const std::vector<Line> incomeStatement = {
        text(10, "Interest income", 4.0, 43),
        item(11, "Loans and mortgages", 4.1, LoanInterestIncome, 44),
        item(12, "Securities", 4.1, SecuritiesInterestIncome, 45),
        item(13, "Federal funds sold", 4.1, FedFundsSoldInterest, 46),
        item(14, "Total interest income", 4.3, TotalInterestIncome, 47, kRuleOwnEdge),
        item(16, "Service charge income", 4.0, NetServiceChargeIncome, 48, kNoRule, true),
        item(17, "Fees and other income", 4.0, FeesAndOtherIncome, 49),
        item(18, "Gross operating income", 4.3, GrossOperatingIncome, 50, kRuleAbove),
        text(21, "Operating Expenses", 4.0, 51, true),
        value(22, "Salaries and benefits", 4.0, now(SalariesAndBenefits), now(PrevSalariesAndBenefits), 52),
        text(23, "Interest expenses", 4.0, 53),
        item(24, "Interest on deposits", 4.1, InterestOnDeposits, 54),
        item(25, "Interest on capital notes", 4.1, InterestOnCapitalNotes, 55),
        item(26, "FRB and fed fund borrowing", 4.1, BorrowingInterest, 56),
        item(27, "Total interest paid", 4.3, TotalInterestPaid, 57, kRuleOwnEdge),
        item(29, "Provision for loan losses", 4.0, ProvisionForLoanLosses, 58, kNoRule, true),
        item(30, "Occupancy expense", 4.0, OccupancyExpense, 59),
        item(31, "Business development", 4.0, BusinessDevelopmentExpense, 60),
        item(32, "Other expenses", 4.0, OtherExpenses, 61),
        item(33, "Total operating expenses", 4.3, TotalOperatingExpenses, 62, kRuleAbove | kUnderline),
        item(35, "Income before taxes and securities", 4.0, IncomeBeforeTaxes, 63, kNoRule, true),
        text(36, "Gain on securities/loans", 4.0, 65),
        gain(37, "Old Loans", model.ggainloss(b, 1), 66),
        gain(38, "Current Loans", model.ggainloss(b, 2), 67),
        gain(39, "Default Loss", model.ggainloss(b, 3), 68),
        gain(40, "Fees", model.ggainloss(b, 4), 69),
        text(41, "Other comprehensive income", 4.0, 77),
        gain(42, "Futures", model.ggainloss(b, 5), 78),
        gain(43, "Change in securities value", model.dd(b, ChangeInSecuritiesValue), 79),
        item(44, "Applicable taxes", 4.0, ApplicableTaxes, 80),
        item(47, "Net income", 4.0, NetIncome, 81, kUnderline),
        item(49, "Dividend declared", 4.0, DividendDeclared, 82),
        item(52, "Increase in equity", 4.3, IncreaseInEquity, 83, kDoubleRule, true),
        Line{55, "Net earnings per share", 4.0, false, Amounts::kPerShare,
             PerShare(now(NetIncome), now(SharesIssued)), PerShare(prev(NetIncome), prev(SharesIssued)), 84,
             kNoRule, false},
    };
    // The inner column 5.9 keeps the gains separate from the two quarters' columns at 6.4 and 7.0.
    PrintLines(pw, Half{6.4, 7.0, 5.9}, incomeStatement);

    // The footnote rows are fixed at 58 and 60 whatever the halves print above them, and they
    // export nothing.
    pw.grow = 58;
    PrintText(pw, "All figures except Net earnings per share in millions of dollars", pw.grow, 0.5, 0,
              pw.gcenter, 0);
    pw.grow = 60;
    PrintText(pw, "The explanatory notes on Pages 2-6 form an integral part of this statement.", pw.grow, 0.5,
              0, pw.gcenter, 0);

    // Runs last, after every labelled cell of the page has been printed.
    bankpage::StoreReservedLabels(pw);
}

}  // namespace tlx

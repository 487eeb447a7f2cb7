// Bank report page 2: footnotes 1 to 5 on the left, footnotes 7 to 11 on the right and footnote 6,
// the loan account activity, across the sheet under both columns.
#include "reports/bank/page02.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "decisions/decision_numbers.h"
#include "platform/number_format.h"
#include "printing/print_primitives.h"
#include "reports/bank/bank_page_common.h"
#include "state/indicators.h"
#include "state/item_places.h"
#include "state/items.h"

namespace tlx {

namespace {

using bankpage::RuleEdge;

enum class Kind {
    kText,       // a label alone
    kAmount,     // a label and its amount, which counts for the block's rule
    kBracketed,  // an amount in brackets beside a label "(...": the page closes the bracket itself
    kTotal,      // the block's total, with a rule above from the block's leftmost amount
};

struct NoteLine {
    const char* label;
    Single x;
    bool heading;
    Kind kind;
    int item;  // of oo; 0 for none
    int cell;
    double step;  // rows down after the line
};

// Prints a block's lines with their amounts ending at the amount column (the bracketed ones at
// bracketColumn), each line on pw.grow, which then steps down by the line's step.
void PrintNoteLines(const ModelState& model, PageWriter& pw, int16_t b, const NoteLine* lines, size_t count,
                    Single amountColumn, Single bracketColumn, RuleEdge& edge) {
    for (size_t i = 0; i < count; ++i) {
        const NoteLine& l = lines[i];
        PrintText(pw, l.label, pw.grow, l.x, 0, l.heading ? pw.gleft + pw.gfstyle16 : pw.gleft, l.cell);
        switch (l.kind) {
            case Kind::kText:
                break;
            case Kind::kAmount:
                PrintAmount(pw, model.oo(b, l.item), pw.grow, amountColumn, 0, pw.gright, l.cell);
                edge.Track(pw);
                break;
            case Kind::kBracketed:
                // A negative amount hangs its own closing bracket on the same place, so one shows.
                PrintAmount(pw, model.oo(b, l.item), pw.grow, bracketColumn, 0, pw.gright, l.cell);
                PrintText(pw, ")", pw.grow, bracketColumn, 0, pw.gleft, 0);
                break;
            case Kind::kTotal:
                PrintAmount(pw, model.oo(b, l.item), pw.grow, amountColumn, 0, pw.gright, l.cell);
                edge.Track(pw);
                DrawRule(pw, pw.grow, edge.x, amountColumn);
                break;
        }
        pw.grow += l.step;
    }
}

constexpr bool H = true;
constexpr bool L = false;

// Footnotes 1 to 5, amounts ending at 2.6. The rule over the time deposits' total starts from the
// leftmost amount of the demand and time deposits together.
const NoteLine kPolicyAndDeposits[] = {
    {"1. Accounting Policies.", 0.5, H, Kind::kText, 0, 7, 1},
    {"Standard accrual accounting, as set out", 0.5, L, Kind::kText, 0, 0, 1},
    {"in the players manual, has been used in", 0.5, L, Kind::kText, 0, 0, 1},
    {"preparation of these reports.", 0.5, L, Kind::kText, 0, 0, 3},
    {"2. Demand deposit accounts", 0.5, H, Kind::kText, 0, 8, 1},
    {"Commercial", 0.5, L, Kind::kAmount, CommercialDemandDeposits, 9, 1},
    {"Regular checking", 0.5, L, Kind::kAmount, RegularCheckingDeposits, 10, 1},
    {"Public DD'S", 0.5, L, Kind::kAmount, PublicDemandDeposits, 11, 1},
    {"Due-to-banks", 0.5, L, Kind::kAmount, DueToBanks, 12, 1},
    {"Total DD'S", 0.6, L, Kind::kTotal, DemandDeposits, 13, 3},
    {"3. Time deposit accounts", 0.5, H, Kind::kText, 0, 14, 1},
    {"Money market savings", 0.5, L, Kind::kAmount, MoneyMarketSavings, 15, 1},
    {"Public", 0.5, L, Kind::kAmount, PublicTimeDeposits, 16, 1},
    {"C.D.'s (private)", 0.5, L, Kind::kAmount, PrivateCDs, 17, 1},
    {"Total TD's", 0.6, L, Kind::kTotal, TimeDeposits, 18, 3},
};
const NoteLine kReservesAndCash[] = {
    {"4. Reserves and pledging requirements", 0.5, H, Kind::kText, 0, 19, 1},
    {"Required reserves", 0.5, L, Kind::kAmount, RequiredReserves, 20, 1},
    {"(Actual reserves", 0.6, L, Kind::kBracketed, ActualReserves, 21, 1},
    {"Pledged securities", 0.5, L, Kind::kText, 0, 22, 1},
    {"U.S. governments", 0.6, L, Kind::kAmount, PledgedGovernments, 23, 1},
    {"State and municipal", 0.6, L, Kind::kAmount, PledgedMunicipals, 24, 3},
};
const NoteLine kCash[] = {
    {"5. Cash accounts", 0.5, H, Kind::kText, 0, 25, 1},
    {"Cash and FRB reserves", 0.5, L, Kind::kAmount, CashAndReserves, 26, 1},
    {"Float", 0.5, L, Kind::kAmount, Float, 27, 1},
    {"Due-from-banks", 0.5, L, Kind::kAmount, DueFromBanks, 28, 1},
    {"Total cash", 0.6, L, Kind::kTotal, TotalCash, 29, 0},
};

// Footnote 7, interest paid: amounts end at 4.8, the parts of time deposit interest at 4.3.
const NoteLine kInterestPaid[] = {
    {"7. Interest accounts", 3.0, H, Kind::kText, 0, 124, 1},
    {"Time deposit interest", 3.0, L, Kind::kAmount, TimeDepositInterest, 125, 1},
    {"(Public ", 3.1, L, Kind::kBracketed, PublicTimeDepositInterest, 126, 1},
    {"(C.D.'s", 3.1, L, Kind::kBracketed, CDInterest, 127, 1},
    {"(Savings", 3.1, L, Kind::kBracketed, SavingsInterest, 128, 2},
    {"FRB Borrowing", 3.0, L, Kind::kAmount, FrbBorrowingInterest, 129, 1},
    {"Fed Fund purchases", 3.0, L, Kind::kAmount, FedFundsPurchasedInterest, 130, 1},
    {"Capital notes interest", 3.0, L, Kind::kAmount, CapitalNotesInterest, 131, 1},
    {"Total interest paid", 3.1, L, Kind::kTotal, TotalInterestPaid, 132, 0},
};
// Footnote 7, interest earned, beside the interest paid: amounts end at 7.2. The syndicated loan
// interest, from the second vector, comes first and is printed on its own.
const NoteLine kInterestEarned[] = {
    {"Prime loan interest", 5.0, L, Kind::kAmount, PrimeLoanInterest, 134, 1},
    {"High loan interest", 5.0, L, Kind::kAmount, HighLoanInterest, 135, 1},
    {"Medium loan interest", 5.0, L, Kind::kAmount, MediumLoanInterest, 136, 1},
    {"Real estate loan interest", 5.0, L, Kind::kAmount, RealEstateLoanInterest, 137, 1},
    {"Consumer loan interest", 5.0, L, Kind::kAmount, ConsumerLoanInterest, 138, 1},
    {"Credit card loan interest", 5.0, L, Kind::kAmount, CreditCardInterest, 139, 1},
    {"Treasury bills", 5.0, L, Kind::kAmount, TreasuryBillInterest, 140, 1},
    {"U.S. Government notes", 5.0, L, Kind::kAmount, GovtNotesInterest, 141, 1},
    {"State and municipal bonds", 5.0, L, Kind::kAmount, MunicipalInterest, 142, 1},
    {"Fed Fund sales", 5.0, L, Kind::kAmount, FedFundsSoldInterest, 143, 1},
    {"Total interest income", 5.2, L, Kind::kTotal, TotalInterestIncome, 144, 1},
};

template <size_t N>
void PrintNoteLines(const ModelState& model, PageWriter& pw, int16_t b, const NoteLine (&lines)[N],
                    Single amountColumn, Single bracketColumn, RuleEdge& edge) {
    PrintNoteLines(model, pw, b, lines, N, amountColumn, bracketColumn, edge);
}

}  // namespace

void PrintBankPage2(const ModelState& model, PageWriter& pw, int16_t b) {
    StartPage(pw, 2, b, "Footnotes to financial statements of " + bankpage::BankName(model, b));
    pw.grow = 6;

    // Left column: footnotes 1 to 5.
    RuleEdge edge{2.5};
    PrintNoteLines(model, pw, b, kPolicyAndDeposits, 2.6, 2.6, edge);
    PrintNoteLines(model, pw, b, kReservesAndCash, 2.6, 2.6, edge);
    edge.Reset(2.6);
    PrintNoteLines(model, pw, b, kCash, 2.6, 2.6, edge);
    const double leftEnd = pw.grow;

    // Right column: footnote 7, interest paid and interest earned side by side from the row under
    // its heading.
    pw.grow = 6;
    const double rightStart = pw.grow;
    edge.Reset(4.7);
    PrintNoteLines(model, pw, b, kInterestPaid, 4.8, 4.3, edge);
    pw.grow = rightStart + 1;
    edge.Reset(7.0);
    PrintText(pw, "Syndicated loan interest", pw.grow, 5.0, 0, pw.gleft, 133);
    PrintAmount(pw, model.dd(b, SyndicatedInterest), pw.grow, 7.2, 0, pw.gright, 133);
    edge.Track(pw);
    pw.grow += 1;
    PrintNoteLines(model, pw, b, kInterestEarned, 7.2, 7.2, edge);

    PrintBankPage2Notes8To11(model, pw, b);

    // Footnote 6 runs across the sheet under whichever column reaches further down.
    if (pw.grow < leftEnd) pw.grow = leftEnd;
    pw.grow += 2;
    PrintBankPage2Note6(model, pw, b);

    bankpage::StoreReservedLabels(pw);
}

namespace {

// Footnote 8's heads and the tab stop where the first span begins: each span is one tab wider
// than its head's characters, and the next span begins where it ends.
constexpr const char* kCapitalNoteHeads[4] = {"Matures in", "Rate", "Amount Outstanding", "Amount Issued"};
constexpr int kCapitalNoteFirstTab = 40;
// The value cells of the four issues (issue 3 skips cell 156).
constexpr int kCapitalNoteCells[4][4] = {
    {146, 147, 148, 149}, {150, 151, 152, 153}, {154, 155, 157, 158}, {159, 160, 161, 162}};

// One issue row: maturity label, rate in percent, amount outstanding and amount issued, each
// centred in its span.
void PrintCapitalNoteIssue(const ModelState& model, PageWriter& pw, int16_t b, int issue,
                           const int (&tabs)[5]) {
    const int first = CapitalNoteLabel(issue);
    const int* cells = kCapitalNoteCells[issue - 1];
    auto from = [&](int i) { return pw.gtab(tabs[i]); };
    auto to = [&](int i) { return pw.gtab(tabs[i + 1]); };
    PrintNumber(pw, model.oo(b, first), pw.grow, from(0), to(0), pw.gcenter, "#0.0", cells[0]);
    PrintNumber(pw, model.oo(b, first + 1) * 100, pw.grow, from(1), to(1), pw.gcenter, "#0.00", cells[1]);
    PrintAmount(pw, model.oo(b, first + 2), pw.grow, from(2), to(2), pw.gcenter, cells[2]);
    PrintAmount(pw, model.oo(b, first + 3), pw.grow, from(3), to(3), pw.gcenter, cells[3]);
}

// A column of the CD portfolio on one maturity row: the rate in percent and the amount of the CDs
// of one term that mature then.
struct CdColumn {
    const char* head;  // the export label of both cells on the later rows
    int rateItem;      // the amount is the next item
    int rateCell, amountCell;
    Single rateRight, amountRight;
};

// One default event of footnote 11: the maturity label and the loss of the defaulted holding,
// with the defaulted share of any series B holding of that maturity sold in the quarter.
struct DefaultLine {
    bool listed;
    Single label, loss;
};

DefaultLine DefaultEvent(const ModelState& model, int16_t b, int k) {
    const double slot = std::nearbyint(double(model.E(k, 2)) - 1);  // halves to even
    // Only slots 1..40 of the series B ladder can default; anything else is not an event.
    if (!(slot >= 0 && slot <= 39)) return {false, 0, 0};
    const int s = static_cast<int>(slot);
    const Single f = model.E(k + 1, 2);
    DefaultLine line{true, model.gperiodlabel(s), 0};
    if (s == 0) {
        // The holding that matured at the quarter's end: the loss was kept when it was booked.
        line.loss = model.oo(b, MuniDefaultLoss);
    } else if (1 - double(f) != 0) {  // a holding defaulted in full leaves nothing to scale up
        // The holding stands written down in slot s; the loss is what was taken off it.
        line.loss = model.oo(b, MuniBPar + s - 1) * f / (1 - double(f));
    }
    for (int i = 1; i <= 8; ++i) {
        const int j = 49 + 3 * i;
        if (model.d(b, j + 2) == 9 && model.d(b, j) == line.label)
            line.loss += (1 - 1 / (double(f) + 1)) * model.d(b, j + 1);
    }
    return line;
}

}  // namespace

void PrintBankPage2Notes8To11(const ModelState& model, PageWriter& pw, int16_t b) {
    const int heading = pw.gleft + pw.gfstyle16;

    // Footnote 8: the capital notes account, up to four issues.
    PrintText(pw, "8. Capital notes account", pw.grow, 3.0, 0, heading, 145);
    pw.grow += 1;
    int tabs[5];
    tabs[0] = kCapitalNoteFirstTab;
    for (int i = 0; i < 4; ++i)
        tabs[i + 1] = tabs[i] + 1 + static_cast<int>(std::strlen(kCapitalNoteHeads[i]));
    for (int i = 0; i < 4; ++i) {
        PrintText(pw, kCapitalNoteHeads[i], pw.grow, pw.gtab(tabs[i]), pw.gtab(tabs[i + 1]), pw.gcenter,
                  kCapitalNoteCells[0][i]);
        DrawUnderline(pw, pw.grow, pw.gtab(tabs[i] + 1), pw.gtab(tabs[i + 1] - 1));
    }
    pw.grow += 1;
    PrintCapitalNoteIssue(model, pw, b, 1, tabs);
    for (int issue = 2; issue <= 4; ++issue) {
        for (int i = 0; i < 4; ++i) StoreText(pw, kCapitalNoteHeads[i], kCapitalNoteCells[issue - 1][i]);
        // An issue with no maturity label was never issued or has been repaid.
        if (model.oo(b, CapitalNoteLabel(issue)) > 0) {
            pw.grow += 1;
            PrintCapitalNoteIssue(model, pw, b, issue, tabs);
        }
    }
    pw.grow += 1;
    if (model.oo(b, CapitalNoteLabel(4)) < 0.0001) pw.grow += 1;

    // Footnote 9: service charge income.
    PrintText(pw, "9. Service charge income", pw.grow, 3.0, 0, heading, 163);
    pw.grow += 1;
    bankpage::RuleEdge edge{7.0};
    const struct {
        const char* label;
        Single x;
        int item, cell;
    } charges[] = {
        {"Commercial DD's service charge income", 3.5, CommercialServiceCharges, 164},
        {"Regular DD's service charge income", 3.5, RegularServiceCharges, 165},
        {"DD processing costs", 3.5, DDProcessingCost, 166},
        {"Net service charge income", 4.4, NetServiceChargeIncome, 167},
    };
    for (const auto& c : charges) {
        PrintText(pw, c.label, pw.grow, c.x, 0, pw.gleft, c.cell);
        PrintAmount(pw, model.oo(b, c.item), pw.grow, 7.2, 0, pw.gright, c.cell);
        edge.Track(pw);
        if (c.item == NetServiceChargeIncome) DrawRule(pw, pw.grow, edge.x, 7.2);
        pw.grow += 1;
    }

    // Footnote 10: the CD portfolio by quarter of maturity.
    PrintText(pw, "10. CD portfolio", pw.grow, 3.0, 0, heading, 168);
    pw.grow += 1;
    PrintTextLines(pw, "Matures|in", pw.grow, 3.5, 4.0, pw.gcenter, 0);
    StoreTextLines(pw, "Matures|in", 169);
    PrintTextLines(pw, "3  Month|rate  amount", pw.grow, 4.1, 5.0, pw.gcenter, 0);
    StoreTextLines(pw, "3  Month|rate", 170);
    StoreTextLines(pw, "3  Month|amount", 171);
    PrintTextLines(pw, "6  Month|rate  amount", pw.grow, 5.1, 6.0, pw.gcenter, 0);
    StoreTextLines(pw, "6  Month|rate", 172);
    StoreTextLines(pw, "6  Month|amount", 173);
    PrintTextLines(pw, "1 Year|rate  amount", pw.grow, 6.1, 7.2, pw.gcenter, 0);
    StoreTextLines(pw, "1 Year|rate", 174);
    StoreTextLines(pw, "1 Year|amount", 175);
    pw.grow += 1;
    DrawUnderline(pw, pw.grow, 3.5, 4.0);
    DrawUnderline(pw, pw.grow, 4.1, 5.0);
    DrawUnderline(pw, pw.grow, 5.1, 6.0);
    DrawUnderline(pw, pw.grow, 6.1, 7.2);
    pw.grow += 1;

    // The CDs maturing 1, 2, 3 and 4 quarters on: three-month CDs only in the first, six-month
    // CDs in the first two, one-year CDs in all four.
    const char* sixHead = "6  Month|rate  amount";
    const char* yearHead = "1 Year|rate  amount";
    const CdColumn threeMonth{"", CD3M, 170, 171, 4.5, 5.0};
    const CdColumn sixMonth1{sixHead, CD6MSlot1, 172, 173, 5.5, 6.0},
        sixMonth2{sixHead, CD6M, 177, 178, 5.5, 6.0};
    const CdColumn oneYear1{yearHead, CD1YSlot1, 174, 175, 6.5, 7.2},
        oneYear2{yearHead, CD1YSlot2, 179, 180, 6.5, 7.2}, oneYear3{yearHead, CD1YSlot3, 182, 183, 6.5, 7.2},
        oneYear4{yearHead, CD1Y, 185, 186, 6.5, 7.2};
    const struct {
        int labelCell;
        std::vector<CdColumn> columns;
        bool storeLabels;
    } maturities[] = {
        {169, {threeMonth, sixMonth1, oneYear1}, false},
        {176, {sixMonth2, oneYear2}, true},
        {181, {oneYear3}, true},
        {184, {oneYear4}, true},
    };
    for (int n = 0; n < 4; ++n) {
        const auto& m = maturities[n];
        if (m.storeLabels) {
            StoreTextLines(pw, "Matures|in", m.labelCell);
            for (const CdColumn& c : m.columns) {
                StoreTextLines(pw, c.head, c.rateCell);
                StoreTextLines(pw, c.head, c.amountCell);
            }
        }
        PrintNumber(pw, model.gcyclelabel(model.gcurrentcycle + n), pw.grow, 3.5, 4.0, pw.gcenter, "0.0",
                    m.labelCell);
        for (const CdColumn& c : m.columns) {
            PrintNumber(pw, model.oo(b, c.rateItem) * 100, pw.grow, c.rateRight, 0, pw.gright, "#0.00",
                        c.rateCell);
            PrintNumber(pw, model.oo(b, c.rateItem + 1), pw.grow, c.amountRight, 0, pw.gright, "###0.",
                        c.amountCell);
        }
        pw.grow += n < 3 ? 1 : 2;
    }

    // Footnote 11: the quarter's defaults of municipal bonds, up to three events.
    const int labelCells[3] = {188, 190, 192};
    StoreText(pw, "11. Default losses:", 187);
    for (int cell : labelCells) {
        StoreText(pw, "Matures in ", cell);
        StoreText(pw, " million defaulted", cell + 1);
    }
    const Single slots = double(model.E(MuniDefaultEvent, 2)) + model.E(MuniDefaultEvent + 2, 2) +
                         model.E(MuniDefaultEvent + 4, 2);
    if (slots > 0) {
        PrintText(pw, "11. Default losses:", pw.grow, 3.0, 0, heading, 0);
        pw.grow += 1;
        PrintText(pw, "Losses due to default were experienced in the following municipals.", pw.grow, 3.0, 0,
                  pw.gleft, 0);
        for (int e = 0; e < 3; ++e) {
            const DefaultLine line = DefaultEvent(model, b, MuniDefaultEvent + 2 * e);
            if (!line.listed) continue;
            pw.grow += 1;
            PrintText(pw, "Matures in " + FormatReportNumber(line.label, "#0.0"), pw.grow, 4.0, 0, pw.gleft,
                      0);
            StoreNumber(pw, line.label, "#0.0", labelCells[e]);
            PrintText(pw, FormatReportNumber(line.loss, "##0.000") + " million defaulted", pw.grow, 5.25, 0,
                      pw.gleft, 0);
            StoreAmount(pw, line.loss, labelCells[e] + 1);
        }
    } else {
        PrintText(pw, "11. Defaults: No defaults this quarter ", pw.grow, 3.0, 0, heading, 0);
    }
}

namespace {

// The seven columns of the loan account activity: where their amounts end and the export label
// each amount's cell gets.
struct ActivityColumn {
    Single right;
    const char* label;
    bool twoLines;  // stored with its bar written as a blank
};
const ActivityColumn kActivityColumns[7] = {
    {2.9, "Synd.", false},      {3.6, "Prime", false},    {4.3, "High", false},        {5.0, "Medium", false},
    {5.7, "Real|Estate", true}, {6.4, "Consumer", false}, {7.2, "Credit|Cards", true},
};
constexpr int kSyndicated = 0, kRealEstate = 4, kConsumer = 5, kCreditCards = 6;

// A row of the footnote: its amounts by column (absent columns print nothing and take no cell),
// in the cells from the first value cell on.
struct ActivityRow {
    const char* label;
    Single x;
    int labelCell, firstValueCell;
    bool has[7];
    Single value[7];
    double step;
    const char* consumerLabel = nullptr;  // another export label for the consumer cell
    bool ownLabel = false;  // the one amount shares the row label's cell instead of a column label
};

void PrintActivityRow(PageWriter& pw, const ActivityRow& r) {
    PrintText(pw, r.label, pw.grow, r.x, 0, pw.gleft, r.labelCell);
    int cell = r.firstValueCell;
    for (int c = 0; c < 7; ++c) {
        if (!r.has[c]) continue;
        const ActivityColumn& col = kActivityColumns[c];
        const char* label = c == kConsumer && r.consumerLabel ? r.consumerLabel : col.label;
        if (!r.ownLabel) {
            if (col.twoLines)
                StoreTextLines(pw, label, cell);
            else
                StoreText(pw, label, cell);
        }
        PrintAmount(pw, r.value[c], pw.grow, col.right, 0, pw.gright, cell);
        ++cell;
    }
    pw.grow += r.step;
}

}  // namespace

void PrintBankPage2Note6(const ModelState& model, PageWriter& pw, int16_t b) {
    const Single r = pw.grow;
    PrintText(pw, "6. Loan account activity", pw.grow, 0.5, 0, pw.gfstyle16 + pw.gleft, 30);
    PrintText(pw, "Commercial grades", pw.grow, 3.0, 5.1, pw.gcenter, 0);
    DrawUnderline(pw, pw.grow, 3.0, 5.1);
    PrintTextLines(pw, "Real|Estate", pw.grow, 5.1, 5.8, pw.gcenter, 0);
    PrintTextLines(pw, "Credit|Cards", pw.grow, 6.6, 7.2, pw.gcenter, 0);
    pw.grow = r + 1;
    PrintText(pw, "Synd.", pw.grow, 2.3, 3.0, pw.gcenter, 0);
    PrintText(pw, "Prime", pw.grow, 3.0, 3.7, pw.gcenter, 0);
    PrintText(pw, "High", pw.grow, 3.7, 4.4, pw.gcenter, 0);
    PrintText(pw, "Medium", pw.grow, 4.4, 5.1, pw.gcenter, 0);
    PrintText(pw, "Consumer", pw.grow, 5.8, 6.5, pw.gcenter, 0);
    const double underlines[7][2] = {{2.35, 2.95}, {3.05, 3.65}, {3.75, 4.35}, {4.45, 5.05},
                                     {5.15, 5.75}, {5.85, 6.45}, {6.55, 7.25}};
    for (const auto& u : underlines) DrawUnderline(pw, pw.grow, u[0], u[1]);
    pw.grow = r + 2;

    // Amounts by column: syndicated loans from the second vector, the five loan classes from
    // consecutive items, credit cards from an item of their own.
    auto classes = [&](Single synd, int first, Single cards, bool withSynd = true, bool withCards = true) {
        ActivityRow row{};
        row.has[kSyndicated] = withSynd;
        row.value[kSyndicated] = synd;
        for (int c = 1; c <= 5; ++c) {
            row.has[c] = true;
            row.value[c] = model.oo(b, first + c - 1);
        }
        row.has[kCreditCards] = withCards;
        row.value[kCreditCards] = cards;
        return row;
    };
    auto row = [](ActivityRow values, const char* label, int cell, double step, Single x = 0.9) {
        values.label = label;
        values.x = x;
        values.labelCell = cell;
        values.firstValueCell = cell + 1;
        values.step = step;
        return values;
    };
    auto textRow = [&](const char* label, int cell, Single x = 0.9) {
        return row(ActivityRow{}, label, cell, 1, x);
    };

    // The real estate loans sold: the model leaves all of the quarter's sales, old and new loans,
    // in the decision; page 11 shows the amount as the team entered it.
    ActivityRow sold = textRow("Less loans sold", 55);
    sold.has[kRealEstate] = true;
    sold.value[kRealEstate] = model.d(b, SellOldLoans);
    sold.firstValueCell = 55;
    sold.ownLabel = true;

    // Next quarter's principal payments stand on the row under their label.
    ActivityRow nextQuarter =
        row(classes(model.dd(b, SyndicatedAmountLadder + 1), NextQuarterPayments, 0, true, false),
            "  next quarter. **", 0, 1);
    nextQuarter.firstValueCell = 79;

    ActivityRow ending =
        row(classes(model.dd(b, SyndicatedLoans), LoanEndBalance, model.oo(b, CreditCardReceivables)),
            "Ending balance", 64, 2);
    ending.consumerLabel = "CONSUMER";

    const ActivityRow loans[] = {
        row(classes(model.dd(b, SyndicatedBeginBalance), LoanBeginBalance,
                    model.oo(b, CreditCardBeginBalance)),
            "Beginning balance", 31, 1),
        row(classes(model.dd(b, SyndicatedPayments), LoanPayments, model.oo(b, CreditCardPayments)),
            "Less payments", 39, 1),
        row(classes(model.dd(b, SyndicatedChargeOffs), ChargeOffs, model.oo(b, ChargeOffs + 5)),
            "Less charge offs", 47, 1),
        sold,
        row(classes(model.dd(b, SyndicatedNewLoans), NewLoans, model.oo(b, CreditCardNewLoans)),
            "Plus new loans", 56, 1),
        ending,
        row(classes(0, LoansRefused, 0, false, false), "Loans refused", 72, 1),
        textRow("Principal payments", 78),
        nextQuarter,
        textRow("(** Assuming competitive rates maintained)", 0, 3.0),
    };
    for (const ActivityRow& a : loans) PrintActivityRow(pw, a);

    PrintText(pw, "Provision for loan losses:", pw.grow, 0.9, 0, pw.gleft, 85);
    DrawUnderline(pw, pw.grow, pw.grulex1, pw.grulex1 + pw.gtextcols);
    pw.grow += 1;

    const ActivityRow reserves[] = {
        row(classes(model.dd(b, SyndicatedReserveBegin), LoanLossReserveBegin,
                    model.oo(b, LoanLossReserveBegin + 5)),
            "Beginning balance", 86, 1),
        row(classes(model.dd(b, SyndicatedProvision), LoanLossProvision,
                    model.oo(b, CreditCardLossProvision)),
            "Additions this quarter", 94, 1),
        row(classes(model.dd(b, SyndicatedChargeOffs), ChargeOffs, model.oo(b, ChargeOffs + 5)),
            "Less charge offs", 102, 1),
        row(classes(model.dd(b, SyndicatedReserve), LoanLossReserve, model.oo(b, LoanLossReserve + 5)),
            "Ending balance", 110, 2),
        row(classes(0, NonAccruingLoans, model.oo(b, NonAccruingLoans + 5), false, true),
            "Non-accruing loans\xE2\x80\x94memo", 118, 0),
    };
    for (const ActivityRow& a : reserves) PrintActivityRow(pw, a);
}

}  // namespace tlx

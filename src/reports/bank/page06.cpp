// Bank page 6: the two municipal ladders and the two government note ladders with par, coupon and
// market value per quarter of maturity, their totals, the treasury bills and next quarter's
// maturities, and the developer dump of the ladders.
#include "reports/bank/page06.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/developer_sheet.h"
#include "platform/number_format.h"
#include "printing/print_primitives.h"
#include "reports/bank/bank_page_common.h"
#include "state/indicators.h"
#include "state/items.h"
#include "state/numeric.h"
#include "state/run_switches.h"

namespace tlx {

namespace {

constexpr std::string_view kValuePattern = "##0.000";
constexpr std::string_view kRatePattern = "##0.00";

// Export cells of the series B columns, slot k = 1..40: one cell per slot, each column numbered
// on from its head (par 55, coupon 105, market value 155).
int MuniBParCell(int k) {
    return 56 + k;
}
int MuniBCouponCell(int k) {
    return 105 + k;
}
int MuniBMarketCell(int k) {
    return 156 + k;
}

// One ladder of the page: the first item of its par, coupon and market-value ranges.
struct Ladder {
    int par, coupon, market;
};
constexpr Ladder kMuniA = {MuniAPar, MuniACoupon, MuniAMarketValue};
constexpr Ladder kMuniB = {MuniBPar, MuniBCoupon, MuniBMarketValue};
constexpr Ladder kOneYear = {OneYearNotePar, OneYearNoteCoupon, OneYearNoteMarketValue};
constexpr Ladder kFiveYear = {FiveYearNotePar, FiveYearNoteCoupon, FiveYearNoteMarketValue};

// A value right-aligned so that it ends at tab stop `tab`.
void PrintAtTab(PageWriter& pw, Single value, int tab, std::string_view pattern, int cell) {
    PrintNumber(pw, value, pw.grow, pw.gtab(tab), pw.gtab(tab + 2), pw.gright, pattern, cell);
}

// Par and market value to the thousand, the coupon in percent to the hundredth.
void PrintSlot(const ModelState& model, PageWriter& pw, int b, const Ladder& ladder, int s, int tab,
               std::array<int, 3> cells) {
    PrintAtTab(pw, Round3(model.oo(b, ladder.par + s - 1)), tab, kValuePattern, cells[0]);
    PrintAtTab(pw, Round2(model.oo(b, ladder.coupon + s - 1) * 100), tab + 8, kRatePattern, cells[1]);
    PrintAtTab(pw, Round3(model.oo(b, ladder.market + s - 1)), tab + 16, kValuePattern, cells[2]);
}

void StoreLabelIn(PageWriter& pw, const std::string& text, std::array<int, 3> cells) {
    for (int cell : cells) StoreText(pw, text, cell);
}

// A ladder total with a rule above exactly the printed figure.
void PrintTotal(PageWriter& pw, Single value, int tab, int cell) {
    PrintAtTab(pw, Round3(value), tab, kValuePattern, cell);
    DrawRule(pw, pw.grow, pw.grulex1, pw.gtab(tab));
}

struct Head {
    const char* text;
    int from, to, cell;
};

// Two-line column heads; a head with an export cell is exported whole, "|" read as a blank.
void PrintHeads(PageWriter& pw, const Head* heads, int count) {
    for (int i = 0; i < count; ++i) {
        const Head& h = heads[i];
        PrintTextLines(pw, h.text, pw.grow, pw.gtab(h.from), pw.gtab(h.to), pw.gcenter, h.cell);
        if (h.cell != 0) StoreTextLines(pw, h.text, h.cell);
    }
}

void PrintMaturityLabel(PageWriter& pw, Single label) {
    PrintNumber(pw, label, pw.grow, pw.gtab(6), pw.gtab(11), pw.gdecalign + pw.gcenter, "#0.0", 0);
}

void PrintMunicipalTable(const ModelState& model, PageWriter& pw, int b, int n) {
    const int heading = pw.gfstyle16 + pw.gcenter;
    pw.grow += 2;
    PrintText(pw, "State and Muni Bonds", pw.grow, pw.gtab(12), pw.gtab(35), heading, 7);
    PrintText(pw, "State and Muni Bonds", pw.grow, pw.gtab(35), pw.gtab(58), heading, 53);
    PrintText(pw, "State and Muni Bonds", pw.grow, pw.gtab(64), pw.gtab(87), heading, 0);
    pw.grow += 1;
    PrintText(pw, "Series A", pw.grow, pw.gtab(12), pw.gtab(35), heading, 8);
    PrintText(pw, "Series B", pw.grow, pw.gtab(35), pw.gtab(58), heading, 54);
    PrintText(pw, "Series B", pw.grow, pw.gtab(64), pw.gtab(87), heading, 0);
    pw.grow += 1;
    const Head heads[] = {
        {"Matures|In", 6, 11, 0},      {"Par|Value", 13, 20, 9},    {"Coupon|Rate", 20, 28, 23},
        {"Market|Value", 28, 36, 37},  {"Par|Value", 36, 43, 55},   {"Coupon|Rate", 43, 51, 105},
        {"Market|Value", 51, 59, 155}, {"Matures|In", 59, 69, 0},   {"Par|Value", 69, 76, 0},
        {"Coupon|Rate", 76, 84, 0},    {"Market|Value", 84, 92, 0},
    };
    PrintHeads(pw, heads, 11);
    pw.grow += 1;
    const int rules[][2] = {{7, 10},  {14, 19}, {21, 27}, {29, 35}, {37, 42}, {44, 50},
                            {52, 58}, {60, 68}, {70, 75}, {77, 83}, {85, 91}};
    for (const auto& r : rules) DrawUnderline(pw, pw.grow, pw.gtab(r[0]), pw.gtab(r[1]));

    // Series A and the first half of series B on the left, the second half of series B (five years
    // later) on the right; every exported value carries the label of its quarter of maturity.
    for (int s = 1; s <= 20; ++s) {
        pw.grow += 1;
        const Single label = MaturityLabel(n, s);
        PrintMaturityLabel(pw, label);
        const std::string text = FormatReportNumber(label, "#0.0");
        StoreLabelIn(pw, text, {MuniBParCell(s), MuniBCouponCell(s), MuniBMarketCell(s)});
        if (s <= 12) {
            StoreLabelIn(pw, text, {9 + s, 23 + s, 37 + s});
            PrintSlot(model, pw, b, kMuniA, s, 18, {9 + s, 23 + s, 37 + s});
        }
        PrintSlot(model, pw, b, kMuniB, s, 41, {MuniBParCell(s), MuniBCouponCell(s), MuniBMarketCell(s)});

        const int k = s + 20;
        const Single later = label + 5.0;
        PrintNumber(pw, later, pw.grow, pw.gtab(59), pw.gtab(69), pw.gcenter, "0.0", MuniBParCell(k));
        StoreLabelIn(pw, FormatReportNumber(later, "0.0"),
                     {MuniBParCell(k), MuniBCouponCell(k), MuniBMarketCell(k)});
        PrintSlot(model, pw, b, kMuniB, k, 74, {MuniBParCell(k), MuniBCouponCell(k), MuniBMarketCell(k)});
    }

    pw.grow += 1;
    PrintText(pw, "Totals", pw.grow, pw.gtab(6), pw.gtab(11), pw.gcenter, 23);
    for (int cell : {52, 104, 204}) StoreText(pw, "Totals", cell);
    PrintTotal(pw, model.oo(b, PrevPrimeLoansOrMuniAParTotal), 18, 23);
    PrintTotal(pw, model.oo(b, PrevHighLoansOrMuniAMarketTotal), 34, 52);
    PrintTotal(pw, model.oo(b, MuniBParTotal), 74, 104);
    PrintTotal(pw, model.oo(b, MuniBMarketTotal), 90, 204);
}

void PrintGovernmentTable(const ModelState& model, PageWriter& pw, int b, int n) {
    const int heading = pw.gfstyle16 + pw.gcenter;
    pw.grow += 2;
    PrintText(pw, "One Year U.S. Bonds", pw.grow, pw.gtab(13), pw.gtab(36), heading, 206);
    PrintText(pw, "Five Year U.S. Bonds", pw.grow, pw.gtab(36), pw.gtab(59), heading, 236);
    pw.grow += 1;
    const Head heads[] = {
        {"Matures|In", 6, 11, 0},      {"Par|Value", 13, 20, 207}, {"Coupon|Rate", 20, 28, 217},
        {"Market|Value", 28, 36, 227}, {"Par|Value", 36, 43, 237}, {"Coupon|Rate", 43, 51, 267},
        {"Market|Value", 51, 59, 297},
    };
    PrintHeads(pw, heads, 7);
    pw.grow += 1;
    const int rules[][2] = {{7, 10}, {14, 19}, {21, 27}, {29, 35}, {37, 42}, {44, 50}, {52, 58}};
    for (const auto& r : rules) DrawUnderline(pw, pw.grow, pw.gtab(r[0]), pw.gtab(r[1]));

    for (int s = 1; s <= 20; ++s) {
        pw.grow += 1;
        const Single label = MaturityLabel(n, s);
        PrintMaturityLabel(pw, label);
        const std::string text = FormatReportNumber(label, "0.0");
        StoreLabelIn(pw, text, {237 + s, 267 + s, 297 + s});
        if (s <= 4) {
            StoreLabelIn(pw, text, {208 + s, 218 + s, 228 + s});
            PrintSlot(model, pw, b, kOneYear, s, 18, {208 + s, 218 + s, 228 + s});
        }
        PrintSlot(model, pw, b, kFiveYear, s, 41, {237 + s, 267 + s, 297 + s});
    }

    pw.grow += 1;
    PrintText(pw, "Totals", pw.grow, pw.gtab(6), pw.gtab(11), pw.gcenter, 217);
    for (int cell : {235, 266, 319}) StoreText(pw, "Totals", cell);
    PrintTotal(pw, model.oo(b, OneYearNotesPar), 18, 217);
    PrintTotal(pw, model.oo(b, OneYearNotesMarketValue), 34, 235);
    PrintTotal(pw, model.oo(b, FiveYearNotesPar), 41, 266);
    PrintTotal(pw, model.oo(b, FiveYearNotesMarketValue), 57, 319);
}

// The number a printed figure reads as (the export keeps what the reader sees). Read with the
// point whatever the C library's locale says: under a decimal comma strtod would take "12.500"
// for 12. "NaN" and "Infinity", as an unprintable value prints, read as themselves.
Single ReadBack(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') ++first;
    double value = 0;
    if (std::from_chars(first, last, value).ec != std::errc{}) return 0;
    return value;
}

void PrintBillsAndMaturities(const ModelState& model, PageWriter& pw, int b) {
    pw.grow += 2;
    const std::string par = FormatReportNumber(model.oo(b, TreasuryBills), kValuePattern);
    const Single yieldPercent = model.E(TBillYield, 1) * 100;
    const std::string yield = FormatReportNumber(yieldPercent, kRatePattern);
    PrintText(pw, "Par value of treasury bills held " + par + " (Yield " + yield + ")", pw.grow, pw.gtab(6),
              0, pw.gleft, 0);
    StoreText(pw, "Par value of treasury bills held ", 321);
    StoreAmount(pw, ReadBack(par), 321);
    StoreText(pw, "Yield", 322);
    StoreAmount(pw, ReadBack(yield), 322);

    // Treasury bills and slot 1 of every ladder, added one at a time in single precision.
    pw.grow += 2;
    Single maturing = model.oo(b, TreasuryBills);
    maturing += model.oo(b, OneYearNotePar);
    maturing += model.oo(b, FiveYearNotePar);
    maturing += model.oo(b, MuniBPar);
    maturing += model.oo(b, MuniAPar);
    const std::string figure = FormatReportNumber(maturing, kValuePattern);
    PrintText(pw, "Securities maturing next period " + figure, pw.grow, pw.gtab(6), 0, pw.gleft, 0);
    StoreText(pw, "Securities maturing next period ", 323);
    StoreAmount(pw, ReadBack(figure), 323);
}

// The developer's view of the ladders: one block of fifty rows per quarter and twenty columns per
// bank. A developer aid only: a sheet that cannot be written leaves the report alone.
void DumpLadders(const ModelState& model, int b) {
    DeveloperSheet sheet(DeveloperSheet::DefaultPath());
    const int r = (model.gcurrentcycle - 2) * 50;
    const int c = (b - 1) * 20;
    auto coupon = [&](const Ladder& l, int s) { return Single(model.oo(b, l.coupon + s - 1) * 100); };
    auto market = [&](const Ladder& l, int s) { return model.oo(b, l.market + s - 1); };
    for (int s = 1; s <= 4; ++s) {
        sheet.Cell(r + s, c + 3, coupon(kOneYear, s));
        sheet.Cell(r + s, c + 13, market(kOneYear, s));
    }
    for (int s = 1; s <= 20; ++s) {
        sheet.Cell(r + s, c + 4, coupon(kFiveYear, s));
        sheet.Cell(r + s, c + 14, market(kFiveYear, s));
    }
    for (int s = 1; s <= 12; ++s) {
        sheet.Cell(r + s, c + 5, coupon(kMuniA, s));
        sheet.Cell(r + s, c + 15, model.oo(b, MuniAPar + s - 1));
    }
    for (int s = 1; s <= 20; ++s) {
        sheet.Cell(r + s, c + 6, coupon(kMuniB, s));
        sheet.Cell(r + s + 20, c + 6, coupon(kMuniB, s + 20));
        sheet.Cell(r + s, c + 16, market(kMuniB, s));
        sheet.Cell(r + s + 20, c + 16, market(kMuniB, s + 20));
    }
    (void)sheet.Save();
}

}  // namespace

Single MaturityLabel(int n, int s) {
    const int q = n - 1 + s;
    const double year = std::floor(q / 4.0);
    const double quarter = q - 4 * year;
    return year + 1 + (quarter + 1) * 0.1;
}

void PrintBankPage6(const ModelState& model, PageWriter& pw, int16_t bank) {
    const int b = bank;
    StartPage(pw, 6, bank, "Trading and Available for Sale " + kEmDash + " Securities Portfolio Breakdown");

    pw.grow = 6;
    PrintText(pw, bankpage::BankName(model, b), pw.grow, 0, 0, pw.gcenter, 0);

    // The ladders' slots count from the quarter last simulated, the one reported.
    const int n = model.gintparm(SwitchCycle);
    PrintMunicipalTable(model, pw, b, n);
    PrintGovernmentTable(model, pw, b, n);
    PrintBillsAndMaturities(model, pw, b);

    bankpage::StoreReservedLabels(pw);

    if (model.gdevflag2 != 0) DumpLadders(model, b);
}

}  // namespace tlx

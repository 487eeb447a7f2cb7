// Bank page 5: the static gap table, the securities data by years to maturity, the futures hedge
// worksheet and the gains block beside it.
#include "reports/bank/page05.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include "decisions/decision_numbers.h"
#include "platform/number_format.h"
#include "printing/print_primitives.h"
#include "reports/bank/bank_page_common.h"
#include "reports/bank/gap_analysis.h"
#include "simulation/bond_formulas.h"
#include "state/items.h"
#include "state/numeric.h"

namespace tlx {

namespace {

// The gap table's seven value columns (six bands and the total), by their first tab stop; each is
// eight tab stops wide.
constexpr std::array<int, 7> kBandTab = {29, 37, 45, 53, 61, 69, 77};
const std::array<std::string, 7> kBandTitle = {"1-90",     "91-180",    "181-270", "271-1Yr",
                                               "1Yr-3Yrs", "Over 3Yrs", "Total"};
constexpr std::string_view kGapPattern = "##0.00";
constexpr std::string_view kGapResultPattern = "####.00;(####.00)";

// One value of a gap line: cell 0 leaves the band blank (nothing printed, nothing exported).
struct BandValue {
    Single value;
    int cell = 0;
};
using GapValues = std::array<BandValue, 7>;

enum class TotalRule { None, Above };

// A line of the gap table: its label, the band titles as the export labels of its values, and the
// values centred on their decimal point in their columns. A total line draws a rule above each
// value from the widest number of the column to the column's right edge.
void PrintGapLine(PageWriter& pw, const std::string& label, int labelTab, int labelCell,
                  const GapValues& values, std::string_view pattern, TotalRule rule = TotalRule::None) {
    PrintText(pw, label, pw.grow, pw.gtab(labelTab), pw.gtab(25), pw.gleft, labelCell);
    for (int i = 0; i < 7; ++i)
        if (values[i].cell != 0) StoreText(pw, kBandTitle[i], values[i].cell);
    for (int i = 0; i < 7; ++i) {
        if (values[i].cell == 0) continue;
        const int s = kBandTab[i];
        PrintNumber(pw, values[i].value, pw.grow, pw.gtab(s), pw.gtab(s + 8), pw.gcenter + pw.gdecalign,
                    pattern, values[i].cell);
        if (rule == TotalRule::Above) DrawRule(pw, pw.grow, MinS(pw.grulex1, pw.gtab(s + 3)), pw.gtab(s + 6));
    }
}

// Band headings, the asset lines, the liability lines, the gap and the interest-rate-risk charge.
void PrintGapTable(const ModelState& model, PageWriter& pw, int b, const StaticGap& g) {
    const Single filler = g(StaticGap::kFiller);

    pw.grow = 6;
    for (int i = 0; i < 7; ++i)
        PrintText(pw, kBandTitle[i], pw.grow, pw.gtab(kBandTab[i]), pw.gtab(kBandTab[i] + 8), pw.gcenter, 0);
    pw.grow += 1;
    PrintText(pw, "Rate Sensitive Assets", pw.grow, pw.gtab(6), pw.gtab(25), pw.gfstyle16 + pw.gleft, 7);

    pw.grow += 1;
    PrintGapLine(pw, "U.S. governments", 8, 8,
                 {{{g(2), 9}, {g(3), 358}, {g(4), 359}, {g(5), 360}, {g(6), 361}, {g(7), 362}, {g(8), 10}}},
                 kGapPattern);
    pw.grow += 1;
    PrintGapLine(
        pw, "State and munis", 8, 11,
        {{{g(11), 12}, {g(12), 363}, {g(13), 364}, {g(14), 365}, {g(15), 366}, {g(16), 367}, {g(17), 13}}},
        kGapPattern);
    pw.grow += 1;
    const Single fedFunds = Round2(model.oo(b, FedFundsSold));
    PrintGapLine(pw, "Fed funds sold", 8, 14, {{{fedFunds, 15}, {}, {}, {}, {}, {}, {fedFunds, 17}}},
                 kGapPattern);
    pw.grow += 1;
    PrintGapLine(pw, "Syndicated loans", 8, 18,
                 {{{g(199), 19}, {g(200), 20}, {g(201), 21}, {g(202), 22}, {g(203), 23}, {}, {g(204), 24}}},
                 kGapPattern);
    // The last two values of this line get cells of their own (31 and 294): cell 32 takes the next
    // line's label, which would otherwise stand over the commercial total in the export.
    pw.grow += 1;
    PrintGapLine(
        pw, "Commercial loans", 8, 25,
        {{{g(23), 26}, {g(24), 27}, {g(25), 28}, {filler, 29}, {filler, 30}, {filler, 31}, {g(26), 294}}},
        kGapPattern);

    pw.grow += 1;
    PrintGapLine(
        pw, "Real estate loans", 8, 32,
        {{{g(33), 33}, {g(34), 34}, {g(35), 35}, {g(36), 36}, {g(37), 37}, {g(38), 38}, {g(39), 39}}},
        kGapPattern);
    pw.grow += 1;
    PrintGapLine(
        pw, "Consumer loans", 8, 40,
        {{{g(43), 41}, {g(44), 42}, {g(45), 43}, {g(46), 44}, {g(47), 45}, {g(48), 46}, {g(49), 47}}},
        kGapPattern);
    pw.grow += 1;
    PrintGapLine(
        pw, "Credit card loans", 8, 48,
        {{{g(53), 49}, {g(54), 50}, {filler, 51}, {filler, 52}, {filler, 53}, {filler, 54}, {g(55), 55}}},
        kGapPattern);
    pw.grow += 1;
    PrintGapLine(
        pw, "Total RSAs", 6, 56,
        {{{g(63), 57}, {g(64), 58}, {g(65), 59}, {g(66), 60}, {g(67), 61}, {g(68), 62}, {g(69), 63}}},
        kGapPattern, TotalRule::Above);

    pw.grow += 2;
    PrintText(pw, "Rate sensitive liabilities", pw.grow, pw.gtab(6), pw.gtab(25), pw.gleft + pw.gfstyle16,
              64);
    pw.grow += 1;
    const Single moneyMarket = Round2(model.oo(b, MoneyMarketSavings));
    PrintGapLine(pw, "Money market savings", 8, 65,
                 {{{g(82), 66},
                   {filler, 67},
                   {filler, 68},
                   {filler, 69},
                   {filler, 70},
                   {filler, 71},
                   {moneyMarket, 73}}},
                 kGapPattern);
    pw.grow += 1;
    const Single publicTime = Round2(model.oo(b, PublicTimeDeposits));
    PrintGapLine(pw, "Public time", 8, 74,
                 {{{g(92), 75},
                   {filler, 76},
                   {filler, 77},
                   {filler, 78},
                   {filler, 79},
                   {filler, 80},
                   {publicTime, 81}}},
                 kGapPattern);
    pw.grow += 1;
    const Single demand = model.oo(b, DemandDeposits);
    const Single share = Round2(g.demandshare);
    const Single longShare = Round2(Round2(demand - demand * 0.2));
    PrintGapLine(pw, "Demand deposits", 8, 82,
                 {{{share, 83},
                   {filler, 84},
                   {filler, 85},
                   {filler, 86},
                   {share, 87},
                   {longShare, 88},
                   {Round2(demand), 89}}},
                 kGapPattern);

    pw.grow += 1;
    PrintGapLine(
        pw, "CDs", 8, 90,
        {{{g(103), 91}, {g(104), 92}, {g(105), 93}, {g(106), 94}, {filler, 95}, {filler, 96}, {g(109), 97}}},
        kGapPattern);
    pw.grow += 1;
    const Single fedFundsPurchased = Round2(model.oo(b, FedFundsPurchased));
    PrintGapLine(pw, "Fed funds purchased", 8, 98,
                 {{{fedFundsPurchased, 99},
                   {filler, 100},
                   {filler, 101},
                   {filler, 102},
                   {filler, 103},
                   {filler, 104},
                   {fedFundsPurchased, 105}}},
                 kGapPattern);
    pw.grow += 1;
    const Single frb = Round2(model.oo(b, FrbBorrowing));
    PrintGapLine(
        pw, "FRB borrowing", 8, 106,
        {{{frb, 107}, {filler, 108}, {filler, 109}, {filler, 110}, {filler, 111}, {filler, 112}, {frb, 113}}},
        kGapPattern);
    pw.grow += 1;
    PrintGapLine(pw, "Capital notes", 8, 114,
                 {{{g(112), 115},
                   {g(112), 116},
                   {g(112), 117},
                   {g(112), 118},
                   {g(113), 119},
                   {g(114), 120},
                   {g(115), 121}}},
                 kGapPattern);
    pw.grow += 1;
    PrintGapLine(pw, "Total RSLs", 6, 123,
                 {{{g(123), 124},
                   {g(124), 125},
                   {g(125), 126},
                   {g(126), 127},
                   {g(127), 128},
                   {g(128), 129},
                   {g(129), 130}}},
                 kGapPattern, TotalRule::Above);

    pw.grow += 3;
    PrintGapLine(pw, "Balance sheet gap", 6, 131,
                 {{{g(133), 132},
                   {g(134), 133},
                   {g(135), 134},
                   {g(136), 135},
                   {g(137), 136},
                   {g(148), 137},
                   {g(149), 138}}},
                 kGapResultPattern);
    pw.grow += 1;
    // Label and value share cell 139; no band title is stored.
    PrintText(pw, "IRR Cap. requirement", pw.grow, pw.gtab(6), pw.gtab(25), pw.gleft, 139);
    PrintNumber(pw, IrrCapitalRequirement(g), pw.grow, pw.gtab(29), pw.gtab(37), pw.gcenter + pw.gdecalign,
                kGapResultPattern, 139);
    pw.grow += 1;
}

// Column heads of the securities table; "|" starts the next row, so each fills rows 33 to 37.
const std::string kYearsHead = "||Years|To|Maturity";
const std::array<std::string, 4> kValueHead = {"||Market|Value|MV", "||Weighted|Duration|WD",
                                               "Weighted|Portfolio|Market|Value|WMV",
                                               " |Weighted|Portfolio|Durations|WPD"};
constexpr std::array<std::string_view, 4> kValuePattern = {"0.000", "0.0000", "0.0000", "0.0000"};
// First tab stop of the MV, WD, WMV and WPD columns of each side (each eight stops wide).
constexpr std::array<int, 4> kMuniTab = {14, 22, 30, 38};
constexpr std::array<int, 4> kGovTab = {46, 54, 62, 70};

// A share of the portfolio's market value. A bank without notes and municipal bonds has no
// portfolio to share: its weights are 0 rather than a division by zero.
Single PortfolioShare(double numerator, Single portfolio) {
    if (portfolio == 0) return 0;
    return numerator / portfolio;
}

// Running sums of the printed weights of one side of the table.
struct WeightSums {
    Single wmv, wpd;
};

// The four value columns of one bucket of one side, each under its head as export label.
void PrintBucket(PageWriter& pw, Single mv, Single wd, Single portfolio, const std::array<int, 4>& tabs,
                 int firstCell, WeightSums& sums) {
    const Single wmv = PortfolioShare(Round4(mv), portfolio);
    sums.wmv += wmv;
    const Single wpd = PortfolioShare(Round4(wd) * mv, portfolio);
    sums.wpd += wpd;
    const std::array<Single, 4> value = {mv, wd, wmv, wpd};
    for (int i = 0; i < 4; ++i) {
        StoreTextLines(pw, kValueHead[i], firstCell + i);
        PrintNumber(pw, value[i], pw.grow, pw.gtab(tabs[i]), pw.gtab(tabs[i] + 8), pw.gcenter + pw.gdecalign,
                    kValuePattern[i], firstCell + i);
    }
}

// A total of the securities table with a rule above exactly the printed figure.
void PrintSecuritiesTotal(PageWriter& pw, Single value, int column, int tab, int cell) {
    StoreTextLines(pw, kValueHead[column], cell);
    PrintNumber(pw, value, pw.grow, pw.gtab(tab), pw.gtab(tab + 8), pw.gcenter + pw.gdecalign,
                kValuePattern[column], cell);
    DrawRule(pw, pw.grow, pw.grulex1, pw.grulex1 + pw.gtextcols);
}

// "Current Securities Data (excluding T-Bills)": municipal and government market value and
// duration by whole years to maturity, with the sums of the printed weights of each side.
void PrintSecuritiesData(const ModelState& model, PageWriter& pw, int b, WeightSums& muniSums,
                         WeightSums& govSums) {
    const int heading = pw.gcenter + pw.gfstyle16;
    PrintText(pw, "Current Securities Data (excluding T-Bills)", pw.grow, pw.gtab(6), pw.gtab(86), heading,
              140);
    pw.grow += 1;
    PrintText(pw, "State & Muni", pw.grow, pw.gtab(14), pw.gtab(46), pw.gcenter, 141);
    DrawUnderline(pw, pw.grow, pw.gtab(15), pw.gtab(45));
    PrintText(pw, "U.S. Securities", pw.grow, pw.gtab(46), pw.gtab(78), pw.gcenter, 0);
    DrawUnderline(pw, pw.grow, pw.gtab(47), pw.gtab(77));

    pw.grow += 1;
    PrintTextLines(pw, kYearsHead, pw.grow, pw.gtab(6), pw.gtab(14), pw.gcenter, 0);
    for (int i = 0; i < 4; ++i)
        PrintTextLines(pw, kValueHead[i], pw.grow, pw.gtab(kMuniTab[i]), pw.gtab(kMuniTab[i] + 8), pw.gcenter,
                       0);
    for (int i = 0; i < 4; ++i)
        PrintTextLines(pw, kValueHead[i], pw.grow, pw.gtab(kGovTab[i]), pw.gtab(kGovTab[i] + 8), pw.gcenter,
                       0);
    pw.grow += 4;
    for (int start = 6; start <= 70; start += 8)
        DrawUnderline(pw, pw.grow, pw.gtab(start + 1), pw.gtab(start + 7));

    const int centred = pw.gcenter + pw.gdecalign;
    for (int y = 1; y <= 10; ++y) {
        pw.grow += 1;
        const Single portfolio = model.gmvgov(b, 6) + model.gmvmuni(b, 11);
        StoreTextLines(pw, kYearsHead, 137 + 5 * y);
        PrintNumber(pw, y, pw.grow, pw.gtab(6), pw.gtab(14), centred, "0", 137 + 5 * y);
        PrintBucket(pw, model.gmvmuni(b, y), model.gwdmuni(b, y), portfolio, kMuniTab, 138 + 5 * y, muniSums);
        if (y > 5) continue;
        // The government side has no years column: the export labels its row by the year alone.
        StoreText(pw, "U.S. Securities", 196);
        StoreTextLines(pw, kYearsHead, 192 + 5 * y);
        StoreText(pw, FormatReportNumber(static_cast<float>(y), "0"), 192 + 5 * y);
        PrintBucket(pw, model.gmvgov(b, y), model.gwdgov(b, y), portfolio, kGovTab, 193 + 5 * y, govSums);
    }

    pw.grow += 1;
    PrintText(pw, "Total", pw.grow, pw.gtab(6), pw.gtab(14), centred, 257);
    PrintSecuritiesTotal(pw, Round3(model.gmvmuni(b, 11)), 0, 14, 258);
    PrintSecuritiesTotal(pw, Round4(muniSums.wmv), 2, 30, 259);
    PrintSecuritiesTotal(pw, Round4(muniSums.wpd), 3, 38, 260);
    PrintSecuritiesTotal(pw, Round3(model.gmvgov(b, 6)), 0, 46, 261);
    PrintSecuritiesTotal(pw, Round4(govSums.wmv), 2, 62, 262);
    PrintSecuritiesTotal(pw, Round4(govSums.wpd), 3, 70, 263);
}

// The worksheet's parts: a label, a sign before the value column, a value ending at the column or
// a ruled blank for the player to fill in.
void WorksheetHeading(PageWriter& pw, const std::string& label, int secondTab, int cell) {
    PrintText(pw, label, pw.grow, pw.gtab(6), pw.gtab(secondTab), pw.gfstyle16 + pw.gleft, cell);
}
void WorksheetLabel(PageWriter& pw, const std::string& label, const std::string& sign, int cell) {
    PrintText(pw, label, pw.grow, pw.gtab(8), pw.gtab(32), pw.gleft, cell);
    PrintText(pw, sign, pw.grow, pw.gtab(38), pw.gtab(38), pw.gleft, 0);
}
void WorksheetValue(PageWriter& pw, Single value, std::string_view pattern, int cell) {
    PrintNumber(pw, value, pw.grow, pw.gtab(46), pw.gtab(54), pw.gright, pattern, cell);
}
// The blank begins a tab after the sign's own tab, so that the widest sign with a blank after it
// stands clear of its line in every face.
void WorksheetBlank(PageWriter& pw) {
    DrawUnderline(pw, pw.grow, pw.gtab(40), pw.gtab(46));
}
void WorksheetDoubleBlank(PageWriter& pw) {
    DrawDoubleUnderline(pw, pw.grow, pw.gtab(40), pw.gtab(46));
}

// "Futures Policy - Hedging Data and Hedge Ratio": what the hedge ratio of next quarter starts
// from, with the futures note's duration and price of the bank.
void PrintFuturesWorksheet(const ModelState& model, PageWriter& pw, int b, const WeightSums& muniSums,
                           const WeightSums& govSums) {
    PrintText(pw, "Futures Policy - Hedging Data and Hedge Ratio", pw.grow, pw.gtab(6), pw.gtab(48),
              pw.gcenter + pw.gfstyle16, 266);
    pw.grow += 1;
    WorksheetHeading(pw, "Weighted Portfolio Duration = Sum of WPDs", 38, 267);
    WorksheetValue(pw, Round4(govSums.wpd) + Round4(muniSums.wpd), "0.0000", 267);
    pw.grow += 1;
    WorksheetLabel(pw, "W Duration of Maturing Securtities", "-", 268);
    WorksheetValue(pw,
                   Round4(model.gmatwdg5(b)) + Round4(model.gmatwdg1(b)) + Round4(model.gmatwda(b)) +
                       Round4(model.gmatwdb(b)),
                   "0.0000", 268);
    pw.grow += 1;
    WorksheetLabel(pw, "W Duration of Sales = ($S/$MV)(WD)", "-", 269);
    WorksheetBlank(pw);
    pw.grow += 1;
    WorksheetLabel(pw, "W Duration of Purchases = ($P/AMV)(WD)", "+", 270);
    WorksheetBlank(pw);
    pw.grow += 1;
    WorksheetLabel(pw, "Adjusted Weighted Duration of Portfolio (AWD)", "=", 271);
    WorksheetDoubleBlank(pw);

    // The figures from the end-of-quarter yield, by the model's own formulas: after a run they are
    // the model's stored figures bit for bit. At a zero yield the model's values are shown.
    const double y = model.gyield(20, 2);
    const Single df = y != 0 ? Single(FuturesDurationFactor(y)) : model.gfuturesdf(b);
    const Single futuresPrice = y != 0 ? Single(FuturesPrice(y)) : model.gfuturesprice(b);
    pw.grow += 2;
    WorksheetHeading(pw, "Duration of 5-Year 8% T Note (DF)", 30, 272);
    WorksheetValue(pw, Round4(df), "0.0000", 272);
    pw.grow += 1;
    WorksheetHeading(pw, "Market Value of Portfolio = Sum of MVs", 38, 273);
    WorksheetValue(pw, model.gmvgov(b, 6) + model.gmvmuni(b, 11), "0.000", 273);
    pw.grow += 1;
    WorksheetLabel(pw, "MV of Maturing Securities", "-", 274);
    WorksheetValue(pw,
                   Round3(model.oo(b, FiveYearNotePar)) + Round3(model.oo(b, OneYearNotePar)) +
                       Round3(model.oo(b, MuniAMarketValue)) + Round3(model.oo(b, MuniBMarketValue)),
                   "0.000", 274);
    pw.grow += 1;
    WorksheetLabel(pw, "Sales of Securities ($ millions)", "-", 275);
    WorksheetBlank(pw);
    pw.grow += 1;
    WorksheetLabel(pw, "Purchases of Securities ($ millions)", "+", 276);
    WorksheetBlank(pw);
    pw.grow += 1;
    WorksheetLabel(pw, "Adjusted Market Value of Portfolio (AMV)", "=", 286);
    WorksheetDoubleBlank(pw);
    pw.grow += 2;
    WorksheetHeading(pw, "Futures Price of Futures Contract (Ft)", 38, 287);
    WorksheetValue(pw, Round3(futuresPrice), "0.000", 287);
    pw.grow += 1;
    // The formula is printed for the player, with the bank's yield factor in the last bracket.
    WorksheetLabel(
        pw, "NF = (AWD/DF)([A or $]MV/Ft)*(" + FormatReportNumber(model.gyieldratio(b), "0.000000") + ")  ",
        "=", 288);
    WorksheetDoubleBlank(pw);
}

// "Pretax Gain (Loss) on Futures and Securities", beside the worksheet from its second row.
void PrintGains(const ModelState& model, PageWriter& pw, int b, Single headingRow) {
    const int centred = pw.gcenter + pw.gdecalign;
    pw.grow = headingRow + 1;
    PrintText(pw, "Pretax Gain (Loss) on Futures and Securities", pw.grow, pw.gtab(52), pw.gtab(60),
              pw.gfstyle16 + pw.gleft, 289);
    struct GainLine {
        const char* label;
        int secondTab;
        Single value;
        int cell;
    };
    const GainLine lines[] = {
        {"Gain (Loss) on Securities", 78, Round2(model.dd(b, ChangeInSecuritiesValue)), 290},
        {"Gain (loss) on Futures", 62, Round2(model.gfuturesgain(b)), 291},
        {"Speculative Capital Requirements", 62, Round2(model.dd(b, SpeculativeCapital)), 292},
    };
    for (const GainLine& line : lines) {
        pw.grow += 1;
        PrintText(pw, line.label, pw.grow, pw.gtab(54), pw.gtab(line.secondTab), pw.gleft, line.cell);
        PrintNumber(pw, line.value, pw.grow, pw.gtab(78), pw.gtab(86), centred, "##0.00", line.cell);
    }

    StoreText(pw, "Futures Contracts Generated", 293);
    // Banks that set their own futures position see no generated contracts once the history
    // quarters before 1.4 are over.
    const bool automatic = model.d(b, FuturesSold).f() == -1.0f;
    if (!automatic && model.gcurcycle.f() >= 1.4f) return;
    pw.grow += 2;
    PrintText(pw, "Futures Contracts Generated", pw.grow, pw.gtab(54), pw.gtab(62), pw.gleft, 0);
    PrintNumber(pw, model.gfuturesgen(b), pw.grow, pw.gtab(82), pw.gtab(82), pw.gright, "0", 293);
}

}  // namespace

void PrintBankPage5(const ModelState& model, PageWriter& pw, int16_t bank) {
    const int b = bank;
    StartPage(pw, 5, bank, "Static Gap Analysis " + kEmDash + " " + bankpage::BankName(model, b));

    // Fresh cells on every call: nothing of another bank or pass carries over.
    const auto gap = std::make_unique<StaticGap>(ComputeStaticGap(model, b));
    PrintGapTable(model, pw, b, *gap);

    WeightSums muniSums{}, govSums{};
    PrintSecuritiesData(model, pw, b, muniSums, govSums);
    pw.grow += 2;
    const Single headingRow = pw.grow;
    PrintFuturesWorksheet(model, pw, b, muniSums, govSums);
    PrintGains(model, pw, b, headingRow);

    // Cells 358..367 carry gap values of this page, so only the last reserved labels are stored.
    bankpage::StoreReservedLabels(pw, 13);
}

}  // namespace tlx

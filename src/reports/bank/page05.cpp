// Bank page 5: the static gap table, the securities data by years to maturity, the futures hedge
// worksheet and the gains block beside it.
#include "reports/bank/page05.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include "decisions/decision_numbers.h"
#include "printing/number_format.h"
#include "printing/print_primitives.h"
#include "reports/bank/bank_page_common.h"
#include "reports/bank/gap_analysis.h"
#include "simulation/step5_blocks.h"
#include "state/items.h"
#include "state/numeric.h"

namespace tlx {

namespace {

const std::string kEmDash = "\xE2\x80\x94";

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
void PrintGapLine(GameState& gs, PageWriter& pw, const std::string& label, int labelTab, int labelCell,
                  const GapValues& values, std::string_view pattern, TotalRule rule = TotalRule::None) {
    PrintText(gs, pw, label, gs.grow, gs.gtab(labelTab), gs.gtab(25), gs.gleft, labelCell);
    for (int i = 0; i < 7; ++i)
        if (values[i].cell != 0) StoreText(gs, kBandTitle[i], values[i].cell);
    for (int i = 0; i < 7; ++i) {
        if (values[i].cell == 0) continue;
        const int s = kBandTab[i];
        PrintNumber(gs, pw, values[i].value, gs.grow, gs.gtab(s), gs.gtab(s + 8), gs.gcenter + gs.gdecalign,
                    pattern, values[i].cell);
        if (rule == TotalRule::Above)
            DrawRule(gs, pw, gs.grow, MinS(gs.grulex1, gs.gtab(s + 3)), gs.gtab(s + 6));
    }
}

// Band headings, the asset lines, the liability lines, the gap and the interest-rate-risk charge.
void PrintGapTable(GameState& gs, PageWriter& pw, int b, const StaticGap& g) {
    const Single filler = g(StaticGap::kFiller);

    gs.grow = 6;
    for (int i = 0; i < 7; ++i)
        PrintText(gs, pw, kBandTitle[i], gs.grow, gs.gtab(kBandTab[i]), gs.gtab(kBandTab[i] + 8), gs.gcenter,
                  0);
    gs.grow += 1;
    PrintText(gs, pw, "Rate Sensitive Assets", gs.grow, gs.gtab(6), gs.gtab(25), gs.gfstyle16 + gs.gleft, 7);

    gs.grow += 1;
    PrintGapLine(gs, pw, "U.S. governments", 8, 8,
                 {{{g(2), 9}, {g(3), 358}, {g(4), 359}, {g(5), 360}, {g(6), 361}, {g(7), 362}, {g(8), 10}}},
                 kGapPattern);
    gs.grow += 1;
    PrintGapLine(
        gs, pw, "State and munis", 8, 11,
        {{{g(11), 12}, {g(12), 363}, {g(13), 364}, {g(14), 365}, {g(15), 366}, {g(16), 367}, {g(17), 13}}},
        kGapPattern);
    gs.grow += 1;
    const Single fedFunds = Round2(gs.oo(b, FedFundsSold));
    PrintGapLine(gs, pw, "Fed funds sold", 8, 14, {{{fedFunds, 15}, {}, {}, {}, {}, {}, {fedFunds, 17}}},
                 kGapPattern);
    gs.grow += 1;
    PrintGapLine(gs, pw, "Syndicated loans", 8, 18,
                 {{{g(199), 19}, {g(200), 20}, {g(201), 21}, {g(202), 22}, {g(203), 23}, {}, {g(204), 24}}},
                 kGapPattern);
    // The last two values of this line get cells of their own (31 and 294): cell 32 takes the next
    // line's label, which would otherwise stand over the commercial total in the export.
    gs.grow += 1;
    PrintGapLine(
        gs, pw, "Commercial loans", 8, 25,
        {{{g(23), 26}, {g(24), 27}, {g(25), 28}, {filler, 29}, {filler, 30}, {filler, 31}, {g(26), 294}}},
        kGapPattern);

    gs.grow += 1;
    PrintGapLine(
        gs, pw, "Real estate loans", 8, 32,
        {{{g(33), 33}, {g(34), 34}, {g(35), 35}, {g(36), 36}, {g(37), 37}, {g(38), 38}, {g(39), 39}}},
        kGapPattern);
    gs.grow += 1;
    PrintGapLine(
        gs, pw, "Consumer loans", 8, 40,
        {{{g(43), 41}, {g(44), 42}, {g(45), 43}, {g(46), 44}, {g(47), 45}, {g(48), 46}, {g(49), 47}}},
        kGapPattern);
    gs.grow += 1;
    PrintGapLine(
        gs, pw, "Credit card loans", 8, 48,
        {{{g(53), 49}, {g(54), 50}, {filler, 51}, {filler, 52}, {filler, 53}, {filler, 54}, {g(55), 55}}},
        kGapPattern);
    gs.grow += 1;
    PrintGapLine(
        gs, pw, "Total RSAs", 6, 56,
        {{{g(63), 57}, {g(64), 58}, {g(65), 59}, {g(66), 60}, {g(67), 61}, {g(68), 62}, {g(69), 63}}},
        kGapPattern, TotalRule::Above);

    gs.grow += 2;
    PrintText(gs, pw, "Rate sensitive liabilities", gs.grow, gs.gtab(6), gs.gtab(25), gs.gleft + gs.gfstyle16,
              64);
    gs.grow += 1;
    const Single moneyMarket = Round2(gs.oo(b, MoneyMarketSavings));
    PrintGapLine(gs, pw, "Money market savings", 8, 65,
                 {{{g(82), 66},
                   {filler, 67},
                   {filler, 68},
                   {filler, 69},
                   {filler, 70},
                   {filler, 71},
                   {moneyMarket, 73}}},
                 kGapPattern);
    gs.grow += 1;
    const Single publicTime = Round2(gs.oo(b, PublicTimeDeposits));
    PrintGapLine(gs, pw, "Public time", 8, 74,
                 {{{g(92), 75},
                   {filler, 76},
                   {filler, 77},
                   {filler, 78},
                   {filler, 79},
                   {filler, 80},
                   {publicTime, 81}}},
                 kGapPattern);
    gs.grow += 1;
    const Single demand = gs.oo(b, DemandDeposits);
    const Single share = Round2(g.demandshare);
    const Single longShare = Round2(Round2(demand - demand * 0.2));
    PrintGapLine(gs, pw, "Demand deposits", 8, 82,
                 {{{share, 83},
                   {filler, 84},
                   {filler, 85},
                   {filler, 86},
                   {share, 87},
                   {longShare, 88},
                   {Round2(demand), 89}}},
                 kGapPattern);

    gs.grow += 1;
    PrintGapLine(
        gs, pw, "CDs", 8, 90,
        {{{g(103), 91}, {g(104), 92}, {g(105), 93}, {g(106), 94}, {filler, 95}, {filler, 96}, {g(109), 97}}},
        kGapPattern);
    gs.grow += 1;
    const Single fedFundsPurchased = Round2(gs.oo(b, FedFundsPurchased));
    PrintGapLine(gs, pw, "Fed funds purchased", 8, 98,
                 {{{fedFundsPurchased, 99},
                   {filler, 100},
                   {filler, 101},
                   {filler, 102},
                   {filler, 103},
                   {filler, 104},
                   {fedFundsPurchased, 105}}},
                 kGapPattern);
    gs.grow += 1;
    const Single frb = Round2(gs.oo(b, FrbBorrowing));
    PrintGapLine(
        gs, pw, "FRB borrowing", 8, 106,
        {{{frb, 107}, {filler, 108}, {filler, 109}, {filler, 110}, {filler, 111}, {filler, 112}, {frb, 113}}},
        kGapPattern);
    gs.grow += 1;
    PrintGapLine(gs, pw, "Capital notes", 8, 114,
                 {{{g(112), 115},
                   {g(112), 116},
                   {g(112), 117},
                   {g(112), 118},
                   {g(113), 119},
                   {g(114), 120},
                   {g(115), 121}}},
                 kGapPattern);
    gs.grow += 1;
    PrintGapLine(gs, pw, "Total RSLs", 6, 123,
                 {{{g(123), 124},
                   {g(124), 125},
                   {g(125), 126},
                   {g(126), 127},
                   {g(127), 128},
                   {g(128), 129},
                   {g(129), 130}}},
                 kGapPattern, TotalRule::Above);

    gs.grow += 3;
    PrintGapLine(gs, pw, "Balance sheet gap", 6, 131,
                 {{{g(133), 132},
                   {g(134), 133},
                   {g(135), 134},
                   {g(136), 135},
                   {g(137), 136},
                   {g(148), 137},
                   {g(149), 138}}},
                 kGapResultPattern);
    gs.grow += 1;
    // Label and value share cell 139; no band title is stored.
    PrintText(gs, pw, "IRR Cap. requirement", gs.grow, gs.gtab(6), gs.gtab(25), gs.gleft, 139);
    PrintNumber(gs, pw, IrrCapitalRequirement(g), gs.grow, gs.gtab(29), gs.gtab(37),
                gs.gcenter + gs.gdecalign, kGapResultPattern, 139);
    gs.grow += 1;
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
void PrintBucket(GameState& gs, PageWriter& pw, Single mv, Single wd, Single portfolio,
                 const std::array<int, 4>& tabs, int firstCell, WeightSums& sums) {
    const Single wmv = PortfolioShare(Round4(mv), portfolio);
    sums.wmv += wmv;
    const Single wpd = PortfolioShare(Round4(wd) * mv, portfolio);
    sums.wpd += wpd;
    const std::array<Single, 4> value = {mv, wd, wmv, wpd};
    for (int i = 0; i < 4; ++i) {
        StoreTextLines(gs, kValueHead[i], firstCell + i);
        PrintNumber(gs, pw, value[i], gs.grow, gs.gtab(tabs[i]), gs.gtab(tabs[i] + 8),
                    gs.gcenter + gs.gdecalign, kValuePattern[i], firstCell + i);
    }
}

// A total of the securities table with a rule above exactly the printed figure.
void PrintSecuritiesTotal(GameState& gs, PageWriter& pw, Single value, int column, int tab, int cell) {
    StoreTextLines(gs, kValueHead[column], cell);
    PrintNumber(gs, pw, value, gs.grow, gs.gtab(tab), gs.gtab(tab + 8), gs.gcenter + gs.gdecalign,
                kValuePattern[column], cell);
    DrawRule(gs, pw, gs.grow, gs.grulex1, gs.grulex1 + gs.gtextcols);
}

// "Current Securities Data (excluding T-Bills)": municipal and government market value and
// duration by whole years to maturity, with the sums of the printed weights of each side.
void PrintSecuritiesData(GameState& gs, PageWriter& pw, int b, WeightSums& muniSums, WeightSums& govSums) {
    const int heading = gs.gcenter + gs.gfstyle16;
    PrintText(gs, pw, "Current Securities Data (excluding T-Bills)", gs.grow, gs.gtab(6), gs.gtab(86),
              heading, 140);
    gs.grow += 1;
    PrintText(gs, pw, "State & Muni", gs.grow, gs.gtab(14), gs.gtab(46), gs.gcenter, 141);
    DrawUnderline(gs, pw, gs.grow, gs.gtab(15), gs.gtab(45));
    PrintText(gs, pw, "U.S. Securities", gs.grow, gs.gtab(46), gs.gtab(78), gs.gcenter, 0);
    DrawUnderline(gs, pw, gs.grow, gs.gtab(47), gs.gtab(77));

    gs.grow += 1;
    PrintTextLines(gs, pw, kYearsHead, gs.grow, gs.gtab(6), gs.gtab(14), gs.gcenter, 0);
    for (int i = 0; i < 4; ++i)
        PrintTextLines(gs, pw, kValueHead[i], gs.grow, gs.gtab(kMuniTab[i]), gs.gtab(kMuniTab[i] + 8),
                       gs.gcenter, 0);
    for (int i = 0; i < 4; ++i)
        PrintTextLines(gs, pw, kValueHead[i], gs.grow, gs.gtab(kGovTab[i]), gs.gtab(kGovTab[i] + 8),
                       gs.gcenter, 0);
    gs.grow += 4;
    for (int start = 6; start <= 70; start += 8)
        DrawUnderline(gs, pw, gs.grow, gs.gtab(start + 1), gs.gtab(start + 7));

    const int centred = gs.gcenter + gs.gdecalign;
    for (int y = 1; y <= 10; ++y) {
        gs.grow += 1;
        const Single portfolio = gs.gmvgov(b, 6) + gs.gmvmuni(b, 11);
        StoreTextLines(gs, kYearsHead, 137 + 5 * y);
        PrintNumber(gs, pw, y, gs.grow, gs.gtab(6), gs.gtab(14), centred, "0", 137 + 5 * y);
        PrintBucket(gs, pw, gs.gmvmuni(b, y), gs.gwdmuni(b, y), portfolio, kMuniTab, 138 + 5 * y, muniSums);
        if (y > 5) continue;
        // The government side has no years column: the export labels its row by the year alone.
        StoreText(gs, "U.S. Securities", 196);
        StoreTextLines(gs, kYearsHead, 192 + 5 * y);
        StoreText(gs, FormatReportNumber(static_cast<float>(y), "0"), 192 + 5 * y);
        PrintBucket(gs, pw, gs.gmvgov(b, y), gs.gwdgov(b, y), portfolio, kGovTab, 193 + 5 * y, govSums);
    }

    gs.grow += 1;
    PrintText(gs, pw, "Total", gs.grow, gs.gtab(6), gs.gtab(14), centred, 257);
    PrintSecuritiesTotal(gs, pw, Round3(gs.gmvmuni(b, 11)), 0, 14, 258);
    PrintSecuritiesTotal(gs, pw, Round4(muniSums.wmv), 2, 30, 259);
    PrintSecuritiesTotal(gs, pw, Round4(muniSums.wpd), 3, 38, 260);
    PrintSecuritiesTotal(gs, pw, Round3(gs.gmvgov(b, 6)), 0, 46, 261);
    PrintSecuritiesTotal(gs, pw, Round4(govSums.wmv), 2, 62, 262);
    PrintSecuritiesTotal(gs, pw, Round4(govSums.wpd), 3, 70, 263);
}

// The worksheet's parts: a label, a sign before the value column, a value ending at the column or
// a ruled blank for the player to fill in.
void WorksheetHeading(GameState& gs, PageWriter& pw, const std::string& label, int secondTab, int cell) {
    PrintText(gs, pw, label, gs.grow, gs.gtab(6), gs.gtab(secondTab), gs.gfstyle16 + gs.gleft, cell);
}
void WorksheetLabel(GameState& gs, PageWriter& pw, const std::string& label, const std::string& sign,
                    int cell) {
    PrintText(gs, pw, label, gs.grow, gs.gtab(8), gs.gtab(32), gs.gleft, cell);
    PrintText(gs, pw, sign, gs.grow, gs.gtab(38), gs.gtab(38), gs.gleft, 0);
}
void WorksheetValue(GameState& gs, PageWriter& pw, Single value, std::string_view pattern, int cell) {
    PrintNumber(gs, pw, value, gs.grow, gs.gtab(46), gs.gtab(54), gs.gright, pattern, cell);
}
void WorksheetBlank(GameState& gs, PageWriter& pw) {
    DrawUnderline(gs, pw, gs.grow, gs.gtab(39), gs.gtab(46));
}
void WorksheetDoubleBlank(GameState& gs, PageWriter& pw) {
    DrawDoubleUnderline(gs, pw, gs.grow, gs.gtab(39), gs.gtab(46));
}

// "Futures Policy - Hedging Data and Hedge Ratio": what the hedge ratio of next quarter starts
// from. Stores the futures note's duration and price of the bank as it prints them.
void PrintFuturesWorksheet(GameState& gs, PageWriter& pw, int b, const WeightSums& muniSums,
                           const WeightSums& govSums) {
    PrintText(gs, pw, "Futures Policy - Hedging Data and Hedge Ratio", gs.grow, gs.gtab(6), gs.gtab(48),
              gs.gcenter + gs.gfstyle16, 266);
    gs.grow += 1;
    WorksheetHeading(gs, pw, "Weighted Portfolio Duration = Sum of WPDs", 38, 267);
    WorksheetValue(gs, pw, Round4(govSums.wpd) + Round4(muniSums.wpd), "0.0000", 267);
    gs.grow += 1;
    WorksheetLabel(gs, pw, "W Duration of Maturing Securtities", "-", 268);
    WorksheetValue(
        gs, pw,
        Round4(gs.gmatwdg5(b)) + Round4(gs.gmatwdg1(b)) + Round4(gs.gmatwda(b)) + Round4(gs.gmatwdb(b)),
        "0.0000", 268);
    gs.grow += 1;
    WorksheetLabel(gs, pw, "W Duration of Sales = ($S/$MV)(WD)", "-", 269);
    WorksheetBlank(gs, pw);
    gs.grow += 1;
    WorksheetLabel(gs, pw, "W Duration of Purchases = ($P/AMV)(WD)", "+", 270);
    WorksheetBlank(gs, pw);
    gs.grow += 1;
    WorksheetLabel(gs, pw, "Adjusted Weighted Duration of Portfolio (AWD)", "=", 271);
    WorksheetDoubleBlank(gs, pw);

    // The model computed both figures from this same end-of-quarter yield with the same formulas;
    // storing them again changes nothing the next quarter reads. At a zero yield the model's values
    // stand as they are.
    const double y = gs.gyield(20, 2);
    if (y != 0) {
        gs.gfuturesdf(b) = FuturesDurationFactor(y);
        gs.gfuturesprice(b) = FuturesPrice(y);
    }
    gs.grow += 2;
    WorksheetHeading(gs, pw, "Duration of 5-Year 8% T Note (DF)", 30, 272);
    WorksheetValue(gs, pw, Round4(gs.gfuturesdf(b)), "0.0000", 272);
    gs.grow += 1;
    WorksheetHeading(gs, pw, "Market Value of Portfolio = Sum of MVs", 38, 273);
    WorksheetValue(gs, pw, gs.gmvgov(b, 6) + gs.gmvmuni(b, 11), "0.000", 273);
    gs.grow += 1;
    WorksheetLabel(gs, pw, "MV of Maturing Securities", "-", 274);
    WorksheetValue(gs, pw,
                   Round3(gs.oo(b, FiveYearNotePar)) + Round3(gs.oo(b, OneYearNotePar)) +
                       Round3(gs.oo(b, MuniAMarketValue)) + Round3(gs.oo(b, MuniBMarketValue)),
                   "0.000", 274);
    gs.grow += 1;
    WorksheetLabel(gs, pw, "Sales of Securities ($ millions)", "-", 275);
    WorksheetBlank(gs, pw);
    gs.grow += 1;
    WorksheetLabel(gs, pw, "Purchases of Securities ($ millions)", "+", 276);
    WorksheetBlank(gs, pw);
    gs.grow += 1;
    WorksheetLabel(gs, pw, "Adjusted Market Value of Portfolio (AMV)", "=", 286);
    WorksheetDoubleBlank(gs, pw);
    gs.grow += 2;
    WorksheetHeading(gs, pw, "Futures Price of Futures Contract (Ft)", 38, 287);
    WorksheetValue(gs, pw, Round3(gs.gfuturesprice(b)), "0.000", 287);
    gs.grow += 1;
    // The formula is printed for the player, with the bank's yield factor in the last bracket.
    WorksheetLabel(
        gs, pw, "NF = (AWD/DF)([A or $]MV/Ft)*(" + FormatReportNumber(gs.gyieldratio(b), "0.000000") + ")  ",
        "=", 288);
    WorksheetDoubleBlank(gs, pw);
}

// "Pretax Gain (Loss) on Futures and Securities", beside the worksheet from its second row.
void PrintGains(GameState& gs, PageWriter& pw, int b, Single headingRow) {
    const int centred = gs.gcenter + gs.gdecalign;
    gs.grow = headingRow + 1;
    PrintText(gs, pw, "Pretax Gain (Loss) on Futures and Securities", gs.grow, gs.gtab(52), gs.gtab(60),
              gs.gfstyle16 + gs.gleft, 289);
    struct GainLine {
        const char* label;
        int secondTab;
        Single value;
        int cell;
    };
    const GainLine lines[] = {
        {"Gain (Loss) on Securities", 78, Round2(gs.dd(b, ChangeInSecuritiesValue)), 290},
        {"Gain (loss) on Futures", 62, Round2(gs.gfuturesgain(b)), 291},
        {"Speculative Capital Requirements", 62, Round2(gs.dd(b, SpeculativeCapital)), 292},
    };
    for (const GainLine& line : lines) {
        gs.grow += 1;
        PrintText(gs, pw, line.label, gs.grow, gs.gtab(54), gs.gtab(line.secondTab), gs.gleft, line.cell);
        PrintNumber(gs, pw, line.value, gs.grow, gs.gtab(78), gs.gtab(86), centred, "##0.00", line.cell);
    }

    StoreText(gs, "Futures Contracts Generated", 293);
    // Banks that set their own futures position see no generated contracts once the history
    // quarters before 1.4 are over.
    const bool automatic = gs.d(b, FuturesSold).f() == -1.0f;
    if (!automatic && gs.gcurcycle.f() >= 1.4f) return;
    gs.grow += 2;
    PrintText(gs, pw, "Futures Contracts Generated", gs.grow, gs.gtab(54), gs.gtab(62), gs.gleft, 0);
    PrintNumber(gs, pw, gs.gfuturesgen(b), gs.grow, gs.gtab(82), gs.gtab(82), gs.gright, "0", 293);
}

}  // namespace

void PrintBankPage5(GameState& gs, PageWriter& pw, int16_t bank) {
    const int b = bank;
    gs.gpage = 5;
    gs.gpagebank = bank;
    gs.gpagetitle = "Static Gap Analysis " + kEmDash + " " + gs.gbankname(b);
    StartPage(gs, pw);

    // Fresh cells on every call: nothing of another bank or pass carries over.
    const auto gap = std::make_unique<StaticGap>(ComputeStaticGap(gs, b));
    PrintGapTable(gs, pw, b, *gap);

    WeightSums muniSums{}, govSums{};
    PrintSecuritiesData(gs, pw, b, muniSums, govSums);
    gs.grow += 2;
    const Single headingRow = gs.grow;
    PrintFuturesWorksheet(gs, pw, b, muniSums, govSums);
    PrintGains(gs, pw, b, headingRow);

    // Cells 358..367 carry gap values of this page, so only the last reserved labels are stored.
    bankpage::StoreReservedLabels(gs, 13);
}

}  // namespace tlx

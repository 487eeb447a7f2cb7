// Bank page 7: the performance measures of return and risk of the bank and their average over all
// banks in play, and the section at the foot of the page that prints them.
#include <array>
#include <memory>
#include <string>

#include "platform/number_format.h"
#include "printing/print_primitives.h"
#include "reports/bank/page07_blocks.h"
#include "state/items.h"

namespace tlx {

namespace {

constexpr int kCD3MAmount = CD3M + 1;  // 3-month CDs issued this quarter

// The measures of bank x, each with the factor f where the average puts 1/n (f = 1 for the bank
// itself: multiplying by 1 changes no bit). t[k] is measure k.
std::array<double, 15> Measures(const ModelState& model, int x, const Page7GapCells& gap, double f) {
    auto oo = [&](int item) -> double { return model.oo(x, item); };
    const double assets = oo(TotalResources);
    const double equity = oo(TotalEquity);
    const double earning = (oo(FedFundsSold) + oo(TotalSecurities)) + oo(NetLoans);
    const double reserves = Page7EndReserves(model, x);
    const Single grossLoans = reserves + oo(NetLoans);
    const Single rsa1 = ((double(gap(64)) + gap(63)) + gap(65)) + gap(66);
    const Single rsl1 = ((double(gap(124)) + gap(123)) + gap(125)) + gap(126);

    std::array<double, 15> t{};
    t[1] = Page7Quotient(((oo(TotalInterestIncome) - oo(TotalInterestPaid)) * 4) * f, earning);
    t[2] = Page7Quotient(
               (((oo(FedFundsSold) + oo(TotalCash)) + oo(TreasuryBills)) + oo(OneYearNotesMarketValue)) +
                   oo(FiveYearNotesMarketValue),
               assets) *
           f;
    t[3] = Page7Quotient(oo(NetIncome), oo(GrossOperatingIncome)) * f;
    t[4] = Page7Quotient(
        ((((oo(DemandDeposits) * 0.1) + oo(kCD3MAmount)) + oo(FedFundsPurchased)) + oo(FrbBorrowing)) * f,
        assets);
    t[5] = Page7Quotient(oo(GrossOperatingIncome) * 4, assets) * f;
    t[6] = Page7Quotient(equity, assets) * f;
    t[7] = Page7Quotient((oo(NetIncome) * 4) * f, assets);
    t[8] = Page7Quotient(rsa1, rsl1) * f;
    t[9] = Page7Quotient(assets, equity) * f;
    t[10] = Page7Quotient(reserves * f, grossLoans);
    t[11] = Page7Quotient((oo(NetIncome) * 4) * f, equity);
    t[13] = Page7Quotient(oo(StockPrice) / 4, model.dd(x, StockEPS)) * f;
    return t;
}

constexpr int kMeasureRows[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13};

}  // namespace

void ComputePage7Measures(const ModelState& model, int b, const Page7GapCells& gapcell,
                          Page7Measures& measure) {
    const std::array<double, 15> own = Measures(model, b, gapcell, 1.0);
    for (int k : kMeasureRows) measure(k, 2) = own[k];

    for (int k = 1; k <= 14; ++k) measure(k, 1) = 0;
    const int n = model.gnumberofbanks;
    const double f = Page7Quotient(1.0, n);
    // Every bank's own ratio of one-year rate-sensitive assets to liabilities goes into the
    // average, so the column is the average its heading promises, not the bank's ratio again.
    auto gap = std::make_unique<Page7GapCells>();
    for (int m = 1; m <= n; ++m) {
        *gap = Page7GapCells{};
        FillPage7GapTable(model, m, *gap);
        const std::array<double, 15> t = Measures(model, m, *gap, f);
        for (int k : kMeasureRows) measure(k, 1) = t[k] + measure(k, 1);
    }
}

namespace {

enum class Way { Plain, Percent };

struct MeasureRow {
    int k;
    bool risk;  // the Risk block on the right, else the Return block
    const char* label;
    int averageCell, bankCell;
    Way way;
    const char* format;
};

// In page order: each Return entry starts a row, the Risk entry after it shares that row.
constexpr MeasureRow kRows[] = {
    {1, false, "Net Interest Margin", 267, 277, Way::Plain, "###0.0000"},
    {2, true, "Liquid Assets / Total Assets", 297, 307, Way::Percent, nullptr},
    {3, false, "Profit Margin", 268, 278, Way::Percent, nullptr},
    {4, true, "Net Volatile Liabilities / Total Assets", 298, 308, Way::Percent, nullptr},
    {5, false, "Asset Utilization", 269, 279, Way::Plain, "###0.0000"},
    {6, true, "Capital Risk (Tot Equity / Tot Assets) ", 299, 309, Way::Plain, "###0.0000"},
    {7, false, "Return on Assets", 270, 280, Way::Percent, nullptr},
    {8, true, "IRR (1yr RSA / 1yr RSL)", 300, 310, Way::Plain, "###0.0000"},
    {9, false, "Equity Multiplier", 271, 281, Way::Plain, "###0.00"},
    {10, true, "Credit Risk (Loan Reserves / Loans)", 301, 311, Way::Percent, nullptr},
    {11, false, "Return on Equity", 272, 282, Way::Percent, nullptr},
    {13, false, "Price / Earnings", 273, 283, Way::Plain, "###0.0"},
};

// One value in its column: plain values are printed and exported as they are; a percent is
// printed once as a percent and only its hundredfold is exported, without the sign.
void PrintMeasureValue(PageWriter& pw, Single value, int col, int colEnd, Way way, const char* format,
                       int cell) {
    const int style = pw.gdecalign + pw.gcenter;
    if (way == Way::Plain) {
        PrintNumber(pw, value, pw.grow, pw.gtab(col), pw.gtab(colEnd), style, format, cell);
    } else {
        PrintNumber(pw, value, pw.grow, pw.gtab(col), pw.gtab(colEnd), style, "###0.00%", 0);
        StoreNumber(pw, value * 100, pw.grow, pw.gtab(col), pw.gtab(colEnd), style, "###0.00", cell);
    }
}

}  // namespace

void PrintPage7Measures(const ModelState& model, PageWriter& pw, int b, const Page7Measures& measure) {
    pw.grow += 3;
    PrintText(pw, "Performance Measures " + kEmDash + " This Bank and Average for All Banks", pw.grow, 0, 0,
              pw.gfstyle16 + pw.gcenter, 255);

    pw.grow += 2;
    const std::string bankHead = "Bank " + FormatReportNumber(model.oo(b, BankNumber), "0");
    const int head = pw.gfstyle16 + pw.gcenter;
    PrintText(pw, "Return", pw.grow, pw.gtab(12), 0, pw.gleft + pw.gfstyle16, 256);
    PrintText(pw, "Avg", pw.grow, pw.gtab(28), pw.gtab(33), head, 266);
    PrintText(pw, bankHead, pw.grow, pw.gtab(33), pw.gtab(40), head, 0);
    StoreText(pw, "This Bank ", 276);
    PrintText(pw, "Risk", pw.grow, pw.gtab(52), 0, pw.gleft + pw.gfstyle16, 286);
    PrintText(pw, "Avg", pw.grow, pw.gtab(78), pw.gtab(83), head, 296);
    PrintText(pw, bankHead, pw.grow, pw.gtab(83), pw.gtab(90), head, 0);

    for (const MeasureRow& r : kRows) {
        if (!r.risk) pw.grow += 1;
        const int label = r.risk ? 50 : 10;
        const int avgCol = r.risk ? 78 : 28;
        PrintText(pw, r.label, pw.grow, pw.gtab(label), 0, pw.gleft, r.averageCell);
        StoreText(pw, r.label, pw.grow, pw.gtab(label), 0, pw.gleft, r.bankCell);
        PrintMeasureValue(pw, measure(r.k, 1), avgCol, avgCol + 5, r.way, r.format, r.averageCell);
        PrintMeasureValue(pw, measure(r.k, 2), avgCol + 5, avgCol + 12, r.way, r.format, r.bankCell);
    }
}

}  // namespace tlx

// Bank page 10: the asset, deposit and funding tables of every bank the last run simulated, each
// closed by an Average row over the banks in play.
#include "reports/bank/page10.h"

#include <algorithm>
#include <array>
#include <string>

#include "decisions/decision_numbers.h"
#include "printing/print_primitives.h"
#include "reports/bank/bank_page_common.h"
#include "state/game_limits.h"
#include "state/items.h"
#include "state/run_switches.h"

namespace tlx {

namespace {

constexpr int kValueColumns = 18;

// Items of gcompratio that this page reads.
constexpr int CompTotalCash = 1;
constexpr int CompGovernments = 2;
constexpr int CompOtherLoans = 3;
constexpr int CompOtherDDs = 4;
constexpr int CompCDs = 5;
// The six-month member of the next quarter's CD rates.
constexpr int CDRate6M = CDRate + 1;

int HeadCell(int j) {
    return 10 * j + 6;
}
int AverageCell(int j) {
    return 10 * j + 15;
}

enum class Placement { DecimalCentred, Right };

struct ValueColumn {
    const char* head;   // printed head, lines separated by "|"
    const char* label;  // export label source (the printed head unless it differs)
    double firstRow;
    const char* format;
    int endStop;  // right-aligned values end here (unused for decimal-centred ones)
    bool rate;    // a fraction shown in percent
    Single (*value)(const ModelState& model, int m);
};

struct Table {
    int headRow;  // last head row; bank m prints on headRow + m
    Placement placement;
    int firstColumn;  // value column j of the first column
    const ValueColumn* columns;
    int count;
};

// Every value column spans 11 stops, one more than the length of "Commercial".
constexpr int kFirstSpanEnd = 13;  // the "Bank No." column: 7 plus the length of "Average", less 1
constexpr int kSpanWidth = 11;

const ValueColumn kAssets[] = {
    {"Total|Cash", nullptr, 8, "###0.0", 0, false,
     [](const ModelState& model, int m) { return model.gcompratio(CompTotalCash, m); }},
    {"Government|Bills and|Notes", nullptr, 7, "###0.0", 0, false,
     [](const ModelState& model, int m) { return model.gcompratio(CompGovernments, m); }},
    {"State|and|Local", nullptr, 7, "###0.0", 0, false,
     [](const ModelState& model, int m) { return model.oo(m, MunicipalSecurities); }},
    {"Commercial|Loans", nullptr, 8, "###0.0", 0, false,
     [](const ModelState& model, int m) { return model.oo(m, CommercialLoans); }},
    {"Other|Loans", nullptr, 8, "###0.0", 0, false,
     [](const ModelState& model, int m) { return model.gcompratio(CompOtherLoans, m); }},
    {"Net|Premises", nullptr, 8, "###0.0", 0, false,
     [](const ModelState& model, int m) { return model.oo(m, BankPremises); }},
    {"Total|Assets", nullptr, 8, "###0.0", 0, false,
     [](const ModelState& model, int m) { return model.oo(m, TotalResources); }},
};

const ValueColumn kDeposits[] = {
    {"Commercial|Demand|Deposits", nullptr, 28, "###0.0", 21, false,
     [](const ModelState& model, int m) { return model.oo(m, CommercialDemandDeposits); }},
    {"Reg.|DD's", nullptr, 29, "###0.0", 34, false,
     [](const ModelState& model, int m) { return model.oo(m, RegularCheckingDeposits); }},
    {"Other|DD's", nullptr, 29, "###0.0", 45, false,
     [](const ModelState& model, int m) { return model.gcompratio(CompOtherDDs, m); }},
    {"M.M.|Time|Deposits", nullptr, 28, "###0.0", 54, false,
     [](const ModelState& model, int m) { return model.oo(m, MoneyMarketSavings); }},
    {"Rate|on|MM's", nullptr, 28, "#0.00", 67, true,
     [](const ModelState& model, int m) { return model.d(m, MoneyMarketRate); }},
    {"Next|6 Mo|CD|Rate", nullptr, 27, "#0.00", 78, true,
     [](const ModelState& model, int m) { return model.oo(m, CDRate6M); }},
    {"Other|TD's", nullptr, 29, "###0.0", 89, false,
     [](const ModelState& model, int m) {
         return Single(model.oo(m, PublicTimeDeposits) + model.gcompratio(CompCDs, m));
     }},
};

const ValueColumn kFunding[] = {
    {"Fed|Funds|Bought", nullptr, 48, "###0.0", 23, false,
     [](const ModelState& model, int m) { return model.oo(m, FedFundsPurchased); }},
    {"FRB|Borr-|owing", "FRB|Borrowing", 48, "###0.0", 33, false,
     [](const ModelState& model, int m) { return model.oo(m, FrbBorrowing); }},
    {"Capital|Notes", nullptr, 49, "###0.0", 43, false,
     [](const ModelState& model, int m) { return model.oo(m, CapitalNotes); }},
    {"Total|Equity", nullptr, 49, "###0.0", 55, false,
     [](const ModelState& model, int m) { return model.oo(m, TotalEquity); }},
};

template <size_t N>
constexpr Table MakeTable(int headRow, Placement p, int firstColumn, const ValueColumn (&cols)[N]) {
    return Table{headRow, p, firstColumn, cols, static_cast<int>(N)};
}
const Table kAssetTable = MakeTable(9, Placement::DecimalCentred, 1, kAssets);
const Table kDepositTable = MakeTable(30, Placement::Right, 8, kDeposits);
const Table kFundingTable = MakeTable(50, Placement::Right, 15, kFunding);

void PrintHead(PageWriter& pw, const std::string& text, double firstRow, int lastRow, int s, int e) {
    pw.grow = firstRow;
    PrintTextLines(pw, text, pw.grow, pw.gtab(s), pw.gtab(e), pw.gcenter, 0);
    DrawUnderline(pw, lastRow, pw.gtab(s + 1), pw.gtab(e - 1));
}

void PrintHeads(PageWriter& pw, const Table& t) {
    PrintHead(pw, "Bank|No.", t.headRow - 1, t.headRow, 6, kFirstSpanEnd);
    for (int i = 0; i < t.count; ++i) {
        const ValueColumn& c = t.columns[i];
        const int s = kFirstSpanEnd + kSpanWidth * i;
        PrintHead(pw, c.head, c.firstRow, t.headRow, s, s + kSpanWidth);
        StoreTextLines(pw, c.label ? c.label : c.head, HeadCell(t.firstColumn + i));
    }
}

// One value of a table at its column's placement.
void PrintValue(PageWriter& pw, const Table& t, int i, Single value, int cell) {
    const ValueColumn& c = t.columns[i];
    const int s = kFirstSpanEnd + kSpanWidth * i;
    if (t.placement == Placement::DecimalCentred)
        PrintNumber(pw, value, pw.grow, pw.gtab(s), pw.gtab(s + kSpanWidth), pw.gdecalign + pw.gcenter,
                    c.format, cell);
    else
        PrintNumber(pw, value, pw.grow, pw.gtab(c.endStop), pw.gtab(s + kSpanWidth), pw.gright, c.format,
                    cell);
}

// Bank m's row of a table; each value also goes, divided by the banks in play, into its
// column's running sum.
void PrintBankRow(const ModelState& model, PageWriter& pw, const Table& t, int m, double share,
                  std::array<Single, kValueColumns + 1>& sums) {
    pw.grow = t.headRow + m;
    PrintNumber(pw, model.oo(m, BankNumber), pw.grow, pw.gtab(6), pw.gtab(kFirstSpanEnd), pw.gcenter, "0", 0);
    for (int i = 0; i < t.count; ++i) {
        const ValueColumn& c = t.columns[i];
        const int j = t.firstColumn + i;
        const Single raw = c.value(model, m);
        if (c.rate) {
            PrintValue(pw, t, i, raw * 100, HeadCell(j) + m);
            sums[j] += raw * share * 100;
        } else {
            PrintValue(pw, t, i, raw, HeadCell(j) + m);
            sums[j] += raw * share;
        }
    }
}

void PrintAverageRow(PageWriter& pw, const Table& t, int banks,
                     const std::array<Single, kValueColumns + 1>& sums) {
    pw.grow = banks + t.headRow + 2;
    PrintText(pw, "Average", pw.grow, pw.gtab(6), pw.gtab(kFirstSpanEnd), pw.gcenter, 0);
    for (int i = 0; i < t.count; ++i) {
        const int j = t.firstColumn + i;
        PrintValue(pw, t, i, sums[j], AverageCell(j));
    }
}

}  // namespace

void PrintBankPage10(const ModelState& model, PageWriter& pw, int16_t bank) {
    StartPage(pw, 10, 0, "Bank positions at end of period for " + bankpage::BankName(model, bank));

    // Every value cell is named for its bank, and the average cell of every column.
    for (int m = 1; m <= kMaxBanks; ++m) {
        for (int j = 1; j <= kValueColumns; ++j) {
            StoreText(pw, "Bank " + std::to_string(m), HeadCell(j) + m);
            StoreText(pw, "Average", AverageCell(j));
        }
    }

    PrintHeads(pw, kAssetTable);
    PrintHeads(pw, kDepositTable);

    // The rows cover the banks the last run simulated; the averages divide by the banks in play.
    // With no bank in play there is nothing to average over: the averages stay 0.
    const int rows = std::clamp<int>(model.gintparm(SwitchBanks), 0, kMaxBanks);
    const double share = model.gnumberofbanks > 0 ? 1.0 / model.gnumberofbanks : 0.0;
    std::array<Single, kValueColumns + 1> sums{};
    for (int m = 1; m <= rows; ++m) {
        PrintBankRow(model, pw, kAssetTable, m, share, sums);
        PrintBankRow(model, pw, kDepositTable, m, share, sums);
        PrintBankRow(model, pw, kFundingTable, m, share, sums);
    }
    PrintAverageRow(pw, kAssetTable, rows, sums);
    PrintAverageRow(pw, kDepositTable, rows, sums);
    PrintAverageRow(pw, kFundingTable, rows, sums);

    PrintHeads(pw, kFundingTable);

    bankpage::StoreReservedLabels(pw);
}

}  // namespace tlx

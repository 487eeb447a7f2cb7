// Bank page 11: the echo table printed in two columns, headings in bold, item lines indented by
// their labels' blanks with the decision's value right-aligned beside them.
#include "reports/bank/page11.h"

#include <memory>
#include <string>

#include "decisions/decision_numbers.h"
#include "printing/number_format.h"
#include "printing/print_primitives.h"
#include "reports/bank/bank_page_common.h"
#include "reports/bank/decision_echo.h"
#include "state/items.h"

namespace tlx {

namespace {

struct EchoColumn {
    int labelFrom, labelTo;  // tab stops of the labels
    int valueEnd;            // tab stop where the values end
};
constexpr EchoColumn kLeft{6, 50, 45};
constexpr EchoColumn kRight{51, 94, 89};

void PrintEchoRow(GameState& gs, int bank, DecisionRow& row, int r, const EchoColumn& c) {
    const bool heading = row.Label.empty() || row.Label[0] != ' ';
    if (heading) {
        gs.grow += 1.5;
        PrintText(gs, row.Label, gs.grow, gs.gtab(c.labelFrom), gs.gtab(c.labelTo), gs.gfstyle16 + gs.gleft,
                  r + 6);
        return;
    }
    gs.grow += 1.0;
    PrintText(gs, row.Label, gs.grow, gs.gtab(c.labelFrom), gs.gtab(c.labelTo), gs.gleft, r + 6);
    if (row.Kind.empty()) return;
    row.Value = EchoValue(gs, bank, row.DecisionNumber);
    const Single shown = row.Scale * row.Value;
    PrintNumber(gs, shown, gs.grow, gs.gtab(c.valueEnd), 0, gs.gright, row.Format, r + 6);
    // A row without a format prints the general number form (the money-market rate: 5.25). Its
    // export copy keeps the decimals printed; by the rule for a pattern without a point it would
    // keep none, and a rate of 5.25 would reach the bank's file as 5.
    if (row.Format.empty()) {
        const std::string printed = FormatReportNumber(shown, "");
        const auto point = printed.find('.');
        const size_t decimals = point == std::string::npos ? 0 : printed.size() - point - 1;
        StoreNumber(gs, shown, "0." + std::string(decimals, '0'), r + 6);
    }
}

}  // namespace

Single EchoValue(const GameState& gs, int bank, int k) {
    if (k == SellOldLoans) return gs.dd(bank, SellOldLoansEntered);
    if (k >= OfficerEffortCommercialDeposits && k <= OfficerEffortTrust)
        return gs.dd(bank, OfficerEffortAsEntered + (k - OfficerEffortCommercialDeposits));
    return gs.d(bank, k);
}

void PrintBankPage11(GameState& gs, int16_t bank) {
    gs.gpage = 11;
    gs.gpagebank = bank;
    gs.gpagetitle = "Decision Data for " + gs.gbankname(bank);
    StartPage(gs);

    auto table = std::make_unique<EchoTable>();
    BuildEchoTable(*table);

    gs.grow = 4.0;
    for (int r = 1; r <= table->columnBreak; ++r) PrintEchoRow(gs, bank, table->rows(r), r, kLeft);
    gs.grow = 4.0;
    for (int r = table->columnBreak + 1; r <= table->lastRow; ++r)
        PrintEchoRow(gs, bank, table->rows(r), r, kRight);

    bankpage::StoreReservedLabels(gs);
}

}  // namespace tlx

// Bank page 7: page identity, the two work tables and the order of the page's stretches, and the
// reserved export labels that close the page's lines of the bank's comma-separated file.
#include "reports/bank/page07.h"

#include <memory>
#include <string>

#include "printing/print_primitives.h"
#include "reports/bank/bank_page_common.h"
#include "reports/bank/page07_blocks.h"

namespace tlx {

double Page7Quotient(double num, double den) {
    const float divisor = static_cast<float>(den);
    if (!(divisor >= 0.0009f || divisor <= -0.0009f)) return 0.0;
    return num / den;
}

void PrintBankPage7(GameState& gs, PageWriter& pw, int16_t bank) {
    const int b = bank;
    gs.gpage = 7;
    gs.gpagebank = bank;
    gs.gpagetitle = "Economic and Statistical Information " + kPage7Dash + " " + gs.gbankname(b);
    StartPage(gs, pw);

    // Fresh, zeroed tables on every call: nothing of another bank or pass can leak in.
    auto gapcell = std::make_unique<Page7GapCells>();
    auto measure = std::make_unique<Page7Measures>();

    FillPage7GapTable(gs, b, *gapcell);
    ComputePage7Measures(gs, b, *gapcell, *measure);
    const int edge = PrintPage7MarketColumn(gs, pw);
    const Page7CostOfCapital coc = ComputePage7CostOfCapital(gs, b);
    PrintPage7BankColumns(gs, pw, b, edge, coc);
    PrintPage7Economy(gs, pw, b);
    PrintPage7Rates(gs, pw, b);
    PrintPage7Measures(gs, pw, b, *measure);

    // Reserved lines of the export, labels without values.
    bankpage::StoreReservedLabels(gs);
}

}  // namespace tlx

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

void PrintBankPage7(const ModelState& model, PageWriter& pw, int16_t bank) {
    const int b = bank;
    StartPage(pw, 7, bank,
              "Economic and Statistical Information " + kEmDash + " " + bankpage::BankName(model, b));

    // Fresh, zeroed tables on every call: nothing of another bank or pass can leak in.
    auto gapcell = std::make_unique<Page7GapCells>();
    auto measure = std::make_unique<Page7Measures>();

    FillPage7GapTable(model, b, *gapcell);
    ComputePage7Measures(model, b, *gapcell, *measure);
    const int edge = PrintPage7MarketColumn(model, pw);
    const Page7CostOfCapital coc = ComputePage7CostOfCapital(model, b);
    PrintPage7BankColumns(model, pw, b, edge, coc);
    PrintPage7Economy(model, pw, b);
    PrintPage7Rates(model, pw, b);
    PrintPage7Measures(model, pw, b, *measure);

    // Reserved lines of the export, labels without values.
    bankpage::StoreReservedLabels(pw);
}

}  // namespace tlx

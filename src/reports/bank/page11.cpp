// Bank page 11: the echo table printed in two columns, headings in bold, item lines indented by
// their labels' blanks with the decision's value right-aligned beside them.
#include "reports/bank/page11.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <string>

#include "decisions/decision_numbers.h"
#include "platform/number_format.h"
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

}  // namespace

std::string TypedText(Single stored, Single scale) {
    // The decision form reads the typed text as a double, keeps it as the row's single and stores
    // it divided by the scale, again as a single.
    const double shown = double(stored) * double(scale);
    if (!std::isfinite(shown) || scale == 0) return FormatReportNumber(shown, "");
    char buf[400];
    for (int decimals = 0; decimals <= 12; ++decimals) {
        const auto end = std::to_chars(buf, buf + sizeof buf, shown, std::chars_format::fixed, decimals).ptr;
        double typed = 0;
        std::from_chars(buf, end, typed);
        if (Single(double(Single(typed)) / double(scale)) == stored) {
            std::string text(buf, end);
            if (text == "-0") text = "0";
            return text;
        }
    }
    return FormatReportNumber(shown, "");
}

namespace {

void PrintEchoRow(const ModelState& model, PageWriter& pw, int bank, DecisionRow& row, int r,
                  const EchoColumn& c) {
    const bool heading = row.Label.empty() || row.Label[0] != ' ';
    if (heading) {
        pw.grow += 1.5;
        PrintText(pw, row.Label, pw.grow, pw.gtab(c.labelFrom), pw.gtab(c.labelTo), pw.gfstyle16 + pw.gleft,
                  r + 6);
        return;
    }
    pw.grow += 1.0;
    PrintText(pw, row.Label, pw.grow, pw.gtab(c.labelFrom), pw.gtab(c.labelTo), pw.gleft, r + 6);
    if (row.Kind.empty()) return;
    row.Value = EchoValue(model, bank, row.DecisionNumber);
    if (row.Format.empty()) {
        // A row without a format (the money-market rate) echoes the value as the team typed it:
        // 7.94 stored as a single is 7.940001 in seven digits, which no one typed. Its export
        // copy keeps the decimals printed, so a rate of 5.25 does not reach the bank's file as 5.
        const std::string typed = TypedText(row.Value, row.Scale);
        PrintNumberText(pw, typed, pw.grow, pw.gtab(c.valueEnd), 0, pw.gright);
        const auto point = typed.find('.');
        const size_t decimals = point == std::string::npos ? 0 : typed.size() - point - 1;
        StoreNumber(pw, double(row.Scale) * double(row.Value), "0." + std::string(decimals, '0'), r + 6);
        return;
    }
    const Single shown = row.Scale * row.Value;
    PrintNumber(pw, shown, pw.grow, pw.gtab(c.valueEnd), 0, pw.gright, row.Format, r + 6);
}

}  // namespace

Single EchoValue(const ModelState& model, int bank, int k) {
    if (k == SellOldLoans) return model.dd(bank, SellOldLoansEntered);
    if (k >= OfficerEffortCommercialDeposits && k <= OfficerEffortTrust)
        return model.dd(bank, OfficerEffortAsEntered + (k - OfficerEffortCommercialDeposits));
    return model.d(bank, k);
}

void PrintBankPage11(const ModelState& model, PageWriter& pw, int16_t bank) {
    StartPage(pw, 11, bank, "Decision Data for " + bankpage::BankName(model, bank));

    auto table = std::make_unique<EchoTable>();
    BuildEchoTable(*table);

    pw.grow = 4.0;
    for (int r = 1; r <= table->columnBreak; ++r) PrintEchoRow(model, pw, bank, table->rows(r), r, kLeft);
    pw.grow = 4.0;
    for (int r = table->columnBreak + 1; r <= table->lastRow; ++r)
        PrintEchoRow(model, pw, bank, table->rows(r), r, kRight);

    bankpage::StoreReservedLabels(pw);
}

}  // namespace tlx

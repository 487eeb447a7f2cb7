// Bank page 7, lower right: yields on government and municipal securities at the end of the
// quarter, the average bank stock P/E ratio, the bank's CD rates when it may issue CDs, and the
// capital-notes rates.
#include "platform/number_format.h"
#include "printing/print_primitives.h"
#include "reports/bank/page07_blocks.h"
#include "state/indicators.h"
#include "state/items.h"
#include "state/numeric.h"

namespace tlx {

namespace {

// A right-aligned label ending at tab `labelTab` and its rate in percent, the decimal point midway
// between tabs `from` and `to`, both at the cell.
void PrintRateRow(PageWriter& pw, const char* label, int labelTab, Single rate, int from, int to,
                  const char* format, int cell) {
    PrintText(pw, label, pw.grow, pw.gtab(labelTab), 0, pw.gright, cell);
    PrintNumber(pw, rate * 100.0, pw.grow, pw.gtab(from), pw.gtab(to), pw.gdecalign + pw.gcenter, format,
                cell);
}

}  // namespace

void PrintPage7Rates(const ModelState& model, PageWriter& pw, int b) {
    const int heading = pw.gleft + pw.gfstyle16;

    pw.grow += 3;
    PrintText(pw, "Yield on Government Securities", pw.grow, pw.gtab(60), 0, heading, 231);
    pw.grow += 1;
    PrintText(pw, "Maturing", pw.grow, pw.gtab(62), 0, pw.gleft, 232);
    PrintRateRow(pw, "90 days", 80, model.E(TBillYield, 2), 80, 90, "###0.00", 233);
    pw.grow += 1;
    PrintRateRow(pw, "180 days", 80, model.E(Yield180Day, 2), 80, 90, "###0.00", 235);
    pw.grow += 1;
    PrintRateRow(pw, "1 year", 80, model.E(Yield1Y, 2), 80, 90, "###0.00", 236);
    pw.grow += 1;
    PrintRateRow(pw, "5 years", 80, model.E(Yield5Y, 2), 80, 90, "###0.00", 237);
    pw.grow += 1;
    PrintRateRow(pw, "10 years", 80, model.E(Yield10Y, 2), 80, 90, "###0.00", 238);
    pw.grow += 1;
    PrintText(pw, "State/Muni", pw.grow, pw.gtab(62), 0, pw.gleft, 239);
    PrintRateRow(pw, "10 years", 80, model.E(MuniYield10Y, 2), 80, 90, "###0.00", 240);
    pw.grow += 1;
    PrintRateRow(pw, "3 years", 80, model.E(MuniYield3Y, 2), 80, 90, "###0.00", 241);

    pw.grow += 2;
    PrintTextLines(pw, "Average bank stock P/E ratio in economy", pw.grow, pw.gtab(60), 0, heading, 242);
    PrintNumber(pw, model.E(MarketPriceEarnings, 2) * 0.95, pw.grow, pw.gtab(85), pw.gtab(95),
                pw.gdecalign + pw.gcenter, "###0.0", 242);

    // The capital notes keep their rows whether or not the CD rates stand beside them.
    const int16_t capnotesrow = ToInt16(pw.grow + 3);

    const char* cdLabels[] = {"3 month", "6 month", "1 year"};
    if (model.oo(b, CDsAvailable) > 0) {
        pw.grow += 3;
        PrintTextLines(pw, "CD Rates (this bank)", pw.grow, pw.gtab(56), 0, heading, 243);
        for (int i = 0; i < 3; ++i) {
            pw.grow += i == 0 ? 2 : 1;
            PrintRateRow(pw, cdLabels[i], 62, model.oo(b, CDRate + i), 62, 72, "###0.00", 244 + i);
        }
    } else {
        StoreTextLines(pw, "CD Rates (this bank)", pw.grow, pw.gtab(56), 0, heading, 243);
        for (int i = 0; i < 3; ++i) StoreText(pw, cdLabels[i], pw.grow, pw.gtab(62), 0, pw.gright, 244 + i);
    }

    pw.grow = capnotesrow;
    PrintText(pw, "Capital notes rates", pw.grow, pw.gtab(74), pw.gtab(94), pw.gfstyle16 + pw.gcenter, 247);
    pw.grow += 2;
    PrintText(pw, "Economic Average", pw.grow, pw.gtab(72), 0, pw.gleft, 248);
    PrintNumber(pw, model.E(CapitalNotesRate, 2) * 100.0, pw.grow, pw.gtab(89), pw.gtab(93),
                pw.gdecalign + pw.gcenter, "###0.00", 248);
    pw.grow += 1;
    PrintText(pw, "for bank " + FormatReportNumber(model.oo(b, BankNumber), "0"), pw.grow, pw.gtab(84), 0,
              pw.gright, 0);
    StoreText(pw, "This Bank ", pw.grow, pw.gtab(84), 0, pw.gright, 249);
    const char* noteLabels[] = {"5 million", "10 million", "25 million"};
    for (int i = 0; i < 3; ++i) {
        pw.grow += 1;
        PrintRateRow(pw, noteLabels[i], 84, model.oo(b, CapitalNotesOfferRate + i), 89, 93, "#0.00", 250 + i);
    }
}

}  // namespace tlx

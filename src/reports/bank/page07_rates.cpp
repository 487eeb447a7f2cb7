// Bank page 7, lower right: yields on government and municipal securities at the end of the
// quarter, the average bank stock P/E ratio, the bank's CD rates when it may issue CDs, and the
// capital-notes rates.
#include "printing/number_format.h"
#include "printing/print_primitives.h"
#include "reports/bank/page07_blocks.h"
#include "state/indicators.h"
#include "state/items.h"
#include "state/numeric.h"

namespace tlx {

namespace {

// A right-aligned label ending at tab `labelTab` and its rate in percent, the decimal point midway
// between tabs `from` and `to`, both at the cell.
void PrintRateRow(GameState& gs, PageWriter& pw, const char* label, int labelTab, Single rate, int from,
                  int to, const char* format, int cell) {
    PrintText(gs, pw, label, gs.grow, gs.gtab(labelTab), 0, gs.gright, cell);
    PrintNumber(gs, pw, rate * 100.0, gs.grow, gs.gtab(from), gs.gtab(to), gs.gdecalign + gs.gcenter, format,
                cell);
}

}  // namespace

void PrintPage7Rates(GameState& gs, PageWriter& pw, int b) {
    const int heading = gs.gleft + gs.gfstyle16;

    gs.grow += 3;
    PrintText(gs, pw, "Yield on Government Securities", gs.grow, gs.gtab(60), 0, heading, 231);
    gs.grow += 1;
    PrintText(gs, pw, "Maturing", gs.grow, gs.gtab(62), 0, gs.gleft, 232);
    PrintRateRow(gs, pw, "90 days", 80, gs.E(TBillYield, 2), 80, 90, "###0.00", 233);
    gs.grow += 1;
    PrintRateRow(gs, pw, "180 days", 80, gs.E(Yield180Day, 2), 80, 90, "###0.00", 235);
    gs.grow += 1;
    PrintRateRow(gs, pw, "1 year", 80, gs.E(Yield1Y, 2), 80, 90, "###0.00", 236);
    gs.grow += 1;
    PrintRateRow(gs, pw, "5 years", 80, gs.E(Yield5Y, 2), 80, 90, "###0.00", 237);
    gs.grow += 1;
    PrintRateRow(gs, pw, "10 years", 80, gs.E(Yield10Y, 2), 80, 90, "###0.00", 238);
    gs.grow += 1;
    PrintText(gs, pw, "State/Muni", gs.grow, gs.gtab(62), 0, gs.gleft, 239);
    PrintRateRow(gs, pw, "10 years", 80, gs.E(MuniYield10Y, 2), 80, 90, "###0.00", 240);
    gs.grow += 1;
    PrintRateRow(gs, pw, "3 years", 80, gs.E(MuniYield3Y, 2), 80, 90, "###0.00", 241);

    gs.grow += 2;
    PrintTextLines(gs, pw, "Average bank stock P/E ratio in economy", gs.grow, gs.gtab(60), 0, heading, 242);
    PrintNumber(gs, pw, gs.E(MarketPriceEarnings, 2) * 0.95, gs.grow, gs.gtab(85), gs.gtab(95),
                gs.gdecalign + gs.gcenter, "###0.0", 242);

    // The capital notes keep their rows whether or not the CD rates stand beside them.
    const int16_t capnotesrow = ToInt16(gs.grow + 3);

    const char* cdLabels[] = {"3 month", "6 month", "1 year"};
    if (gs.oo(b, CDsAvailable) > 0) {
        gs.grow += 3;
        PrintTextLines(gs, pw, "CD Rates (this bank)", gs.grow, gs.gtab(56), 0, heading, 243);
        for (int i = 0; i < 3; ++i) {
            gs.grow += i == 0 ? 2 : 1;
            PrintRateRow(gs, pw, cdLabels[i], 62, gs.oo(b, CDRate + i), 62, 72, "###0.00", 244 + i);
        }
    } else {
        StoreTextLines(gs, "CD Rates (this bank)", gs.grow, gs.gtab(56), 0, heading, 243);
        for (int i = 0; i < 3; ++i) StoreText(gs, cdLabels[i], gs.grow, gs.gtab(62), 0, gs.gright, 244 + i);
    }

    gs.grow = capnotesrow;
    PrintText(gs, pw, "Capital notes rates", gs.grow, gs.gtab(74), gs.gtab(94), gs.gfstyle16 + gs.gcenter,
              247);
    gs.grow += 2;
    PrintText(gs, pw, "Economic Average", gs.grow, gs.gtab(72), 0, gs.gleft, 248);
    PrintNumber(gs, pw, gs.E(CapitalNotesRate, 2) * 100.0, gs.grow, gs.gtab(89), gs.gtab(93),
                gs.gdecalign + gs.gcenter, "###0.00", 248);
    gs.grow += 1;
    PrintText(gs, pw, "for bank " + FormatReportNumber(gs.oo(b, BankNumber), "0"), gs.grow, gs.gtab(84), 0,
              gs.gright, 0);
    StoreText(gs, "This Bank ", gs.grow, gs.gtab(84), 0, gs.gright, 249);
    const char* noteLabels[] = {"5 million", "10 million", "25 million"};
    for (int i = 0; i < 3; ++i) {
        gs.grow += 1;
        PrintRateRow(gs, pw, noteLabels[i], 84, gs.oo(b, CapitalNotesOfferRate + i), 89, 93, "#0.00",
                     250 + i);
    }
}

}  // namespace tlx

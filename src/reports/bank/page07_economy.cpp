// Bank page 7, upper right: the economic indices at the end of the period, the forecast of gross
// domestic product, the Federal Reserve's regulations, and the fed funds, CDs and syndicated loans
// available to the bank.
#include "printing/print_primitives.h"
#include "reports/bank/page07_blocks.h"
#include "state/indicators.h"
#include "state/items.h"

namespace tlx {

void PrintPage7Economy(const ModelState& model, PageWriter& pw, int b) {
    const int heading = pw.gleft + pw.gfstyle16;
    const int centred = pw.gdecalign + pw.gcenter;

    // The five indices share one decimal point at tab 90.
    struct Index {
        const char* label;
        int item;
        const char* format;
    };
    const Index indices[] = {
        {"Gross Domestic Product", GrossDomesticProduct, "###0."},
        {"Index of industrial production", IndustrialProductionIndex, "###0.0"},
        {"Index of housing starts", HousingStartsIndex, "###0.0"},
        {"Consumer price index", ConsumerPriceIndex, "###0.0"},
        {"Net reserves in banks ($ millions)", NetReserves, "###0."},
    };
    pw.grow = 12;
    int cell = 207;
    for (const Index& x : indices) {
        if (cell > 207) pw.grow += 1;
        PrintText(pw, x.label, pw.grow, pw.gtab(60), 0, heading, cell);
        PrintNumber(pw, model.E(x.item, 2), pw.grow, pw.gtab(85), pw.gtab(95), centred, x.format, cell);
        ++cell;
    }

    pw.grow += 2;
    PrintText(pw, "Forecast economic conditions", pw.grow, pw.gtab(60), 0, heading, 212);
    // High, medium and low cases end at tabs 80, 86 and 92; the quarter's cells are 213, 215,
    // 217 and the year's 214, 216, 218.
    const int caseTab[] = {80, 86, 92};
    pw.grow += 1;
    const char* heads[] = {" High", " Medium", " Low"};
    for (int i = 0; i < 3; ++i)
        PrintText(pw, heads[i], pw.grow, pw.gtab(caseTab[i]), 0, pw.gright, 213 + 2 * i);
    struct Forecast {
        const char* label;
        int first;  // indicator of the high case; medium and low follow
        int cell;
    };
    for (const Forecast& f : {Forecast{"GDP next qtr", GdpForecastQuarterHigh, 213},
                              Forecast{"GDP next year", GdpForecastYearHigh, 214}}) {
        pw.grow += 1;
        PrintText(pw, f.label, pw.grow, pw.gtab(62), 0, pw.gleft, f.cell);
        StoreText(pw, f.label, pw.grow, pw.gtab(62), 0, pw.gleft, f.cell + 2);
        StoreText(pw, f.label, pw.grow, pw.gtab(62), 0, pw.gleft, f.cell + 4);
        for (int i = 0; i < 3; ++i)
            PrintNumber(pw, model.E(f.first + i, 2), pw.grow, pw.gtab(caseTab[i]), 0, pw.gright, "###0.",
                        f.cell + 2 * i);
    }

    pw.grow += 3;
    PrintText(pw, "FRB regulations", pw.grow, pw.gtab(60), 0, heading, 221);
    PrintText(pw, "Start of qtr", pw.grow, pw.gtab(82), 0, pw.gright + pw.gfstyle16, 222);
    PrintText(pw, "At present", pw.grow, pw.gtab(92), 0, pw.gright + pw.gfstyle16, 225);
    struct Regulation {
        const char* label;
        int item;
        int cell;
    };
    for (const Regulation& r : {Regulation{"Rediscount rate", DiscountRate, 223},
                                Regulation{"DD reserve rqmt.", ReserveRequirement, 224}}) {
        pw.grow += 1;
        PrintText(pw, r.label, pw.grow, pw.gtab(62), 0, pw.gleft, r.cell);
        StoreText(pw, r.label, pw.grow, pw.gtab(62), 0, pw.gleft, r.cell + 3);
        PrintNumber(pw, model.E(r.item, 1) * 100.0, pw.grow, pw.gtab(82), 0, pw.gright, "###0.00", r.cell);
        PrintNumber(pw, model.E(r.item, 2) * 100.0, pw.grow, pw.gtab(92), 0, pw.gright, "###0.00",
                    r.cell + 3);
    }

    pw.grow += 2;
    PrintText(pw, "Fed Funds available", pw.grow, pw.gtab(62), 0, pw.gleft, 228);
    PrintNumber(pw, model.oo(b, FedFundsAvailable), pw.grow, pw.gtab(82), pw.gtab(92), centred, "###0.", 228);
    pw.grow += 1;
    PrintText(pw, "CD's available", pw.grow, pw.gtab(62), 0, pw.gleft, 229);
    PrintNumber(pw, model.oo(b, CDsAvailable), pw.grow, pw.gtab(82), pw.gtab(92), centred, "###0.", 229);
    // Syndicated loans available: 9.57 per cent of the outstanding prime loan commitments.
    pw.grow += 2;
    PrintText(pw, "Syndicated loans available", pw.grow, pw.gtab(60), 0, heading, 230);
    PrintNumber(pw, model.oo(b, CommitmentsEnd) * 0.0957, pw.grow, pw.gtab(82), 0, pw.gright, "###0", 230);
}

}  // namespace tlx

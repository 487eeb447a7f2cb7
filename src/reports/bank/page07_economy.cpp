// Bank page 7, upper right: the economic indices at the end of the period, the forecast of gross
// domestic product, the Federal Reserve's regulations, and the fed funds, CDs and syndicated loans
// available to the bank.
#include "printing/print_primitives.h"
#include "reports/bank/page07_blocks.h"
#include "state/indicators.h"
#include "state/items.h"

namespace tlx {

void PrintPage7Economy(GameState& gs, PageWriter& pw, int b) {
    const int heading = gs.gleft + gs.gfstyle16;
    const int centred = gs.gdecalign + gs.gcenter;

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
    gs.grow = 12;
    int cell = 207;
    for (const Index& x : indices) {
        if (cell > 207) gs.grow += 1;
        PrintText(gs, pw, x.label, gs.grow, gs.gtab(60), 0, heading, cell);
        PrintNumber(gs, pw, gs.E(x.item, 2), gs.grow, gs.gtab(85), gs.gtab(95), centred, x.format, cell);
        ++cell;
    }

    gs.grow += 2;
    PrintText(gs, pw, "Forecast economic conditions", gs.grow, gs.gtab(60), 0, heading, 212);
    // High, medium and low cases end at tabs 80, 86 and 92; the quarter's cells are 213, 215,
    // 217 and the year's 214, 216, 218.
    const int caseTab[] = {80, 86, 92};
    gs.grow += 1;
    const char* heads[] = {" High", " Medium", " Low"};
    for (int i = 0; i < 3; ++i)
        PrintText(gs, pw, heads[i], gs.grow, gs.gtab(caseTab[i]), 0, gs.gright, 213 + 2 * i);
    struct Forecast {
        const char* label;
        int first;  // indicator of the high case; medium and low follow
        int cell;
    };
    for (const Forecast& f : {Forecast{"GDP next qtr", GdpForecastQuarterHigh, 213},
                              Forecast{"GDP next year", GdpForecastYearHigh, 214}}) {
        gs.grow += 1;
        PrintText(gs, pw, f.label, gs.grow, gs.gtab(62), 0, gs.gleft, f.cell);
        StoreText(gs, f.label, gs.grow, gs.gtab(62), 0, gs.gleft, f.cell + 2);
        StoreText(gs, f.label, gs.grow, gs.gtab(62), 0, gs.gleft, f.cell + 4);
        for (int i = 0; i < 3; ++i)
            PrintNumber(gs, pw, gs.E(f.first + i, 2), gs.grow, gs.gtab(caseTab[i]), 0, gs.gright, "###0.",
                        f.cell + 2 * i);
    }

    gs.grow += 3;
    PrintText(gs, pw, "FRB regulations", gs.grow, gs.gtab(60), 0, heading, 221);
    PrintText(gs, pw, "Start of qtr", gs.grow, gs.gtab(82), 0, gs.gright + gs.gfstyle16, 222);
    PrintText(gs, pw, "At present", gs.grow, gs.gtab(92), 0, gs.gright + gs.gfstyle16, 225);
    struct Regulation {
        const char* label;
        int item;
        int cell;
    };
    for (const Regulation& r : {Regulation{"Rediscount rate", DiscountRate, 223},
                                Regulation{"DD reserve rqmt.", ReserveRequirement, 224}}) {
        gs.grow += 1;
        PrintText(gs, pw, r.label, gs.grow, gs.gtab(62), 0, gs.gleft, r.cell);
        StoreText(gs, r.label, gs.grow, gs.gtab(62), 0, gs.gleft, r.cell + 3);
        PrintNumber(gs, pw, gs.E(r.item, 1) * 100.0, gs.grow, gs.gtab(82), 0, gs.gright, "###0.00", r.cell);
        PrintNumber(gs, pw, gs.E(r.item, 2) * 100.0, gs.grow, gs.gtab(92), 0, gs.gright, "###0.00",
                    r.cell + 3);
    }

    gs.grow += 2;
    PrintText(gs, pw, "Fed Funds available", gs.grow, gs.gtab(62), 0, gs.gleft, 228);
    PrintNumber(gs, pw, gs.oo(b, FedFundsAvailable), gs.grow, gs.gtab(82), gs.gtab(92), centred, "###0.",
                228);
    gs.grow += 1;
    PrintText(gs, pw, "CD's available", gs.grow, gs.gtab(62), 0, gs.gleft, 229);
    PrintNumber(gs, pw, gs.oo(b, CDsAvailable), gs.grow, gs.gtab(82), gs.gtab(92), centred, "###0.", 229);
    // Syndicated loans available: 9.57 per cent of the outstanding prime loan commitments.
    gs.grow += 2;
    PrintText(gs, pw, "Syndicated loans available", gs.grow, gs.gtab(60), 0, heading, 230);
    PrintNumber(gs, pw, gs.oo(b, CommitmentsEnd) * 0.0957, gs.grow, gs.gtab(82), 0, gs.gright, "###0", 230);
}

}  // namespace tlx

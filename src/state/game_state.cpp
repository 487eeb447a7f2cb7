// Creation and reset of the game state.
#include "state/game_state.h"

namespace tlx {

std::unique_ptr<GameState> MakeGameState() {
    return std::make_unique<GameState>();
}

namespace {

template <typename... Tables>
void Zero(Tables&... tables) {
    (tables.fill({}), ...);
}

template <typename... Values>
void Clear(Values&... values) {
    ((values = {}), ...);
}

}  // namespace

// Clears, in place, every member that a fresh store holds empty, and leaves alone the members a
// reset keeps (the lists below name both). The Run command resets before every replay; building a
// new store of several megabytes each time cost more than the replay of a quarter.
void ResetGameState(GameState& gs) {
    // The steps' private work areas hold nothing but numbers: all of them start over.
    static_cast<ModelWork&>(gs) = ModelWork{};

    // 1. Bank state and model inputs.
    Zero(gs.o, gs.oo, gs.oolast, gs.dd, gs.d, gs.E, gs.P, gs.geconfactor, gs.glastbizdev);
    // 2. Run switches.
    Zero(gs.gintparm);
    // 3. Competition, stock and gain tables.
    Zero(gs.gstockfactor, gs.gcompratio, gs.ggainloss, gs.gcompetitors, gs.gcompfactor, gs.gsecgainaftertax);
    Clear(gs.gcompcount, gs.ge48, gs.ge49);
    // 4. Yield tables.
    Zero(gs.gyield, gs.gyieldlast, gs.gmuniyield, gs.gannuity, gs.gdiscount);
    // 5. Securities tables; the futures prices and gains are kept.
    Zero(gs.gslotqcpna, gs.gslotcpna, gs.gslotdura, gs.gslotmva, gs.gslotsharea);
    Zero(gs.gslotqcpnb, gs.gslotcpnb, gs.gslotdurb, gs.gslotmvb, gs.gslotshareb);
    Zero(gs.gslotqcpng1, gs.gslotcpng1, gs.gslotdurg1, gs.gslotmvg1, gs.gslotshareg1);
    Zero(gs.gslotqcpng5, gs.gslotcpng5, gs.gslotdurg5, gs.gslotmvg5, gs.gslotshareg5);
    Zero(gs.gslotyieldgov, gs.gslotyieldmuni, gs.gslotweightg5, gs.gslotweightb, gs.gslotwyieldb,
         gs.gwyieldb);
    Zero(gs.gmvmuni, gs.gwdmuni, gs.gmvmunilast, gs.gwdmunilast);
    Zero(gs.gmvgov, gs.gwdgov, gs.gmvgovlast, gs.gwdgovlast);
    Zero(gs.gmvmunitotal, gs.gmvgovtotal, gs.gmvmunitotallast, gs.gmvgovtotallast);
    Zero(gs.gmunibucket, gs.gmunibucketwd, gs.ggovbucket, gs.ggovbucketwd);
    Zero(gs.gbuymuni, gs.gsellmuni, gs.gbuygov, gs.gsellgov, gs.gmaturing, gs.gmaturinglast);
    Zero(gs.gmatwdg1, gs.gmatwdg5, gs.gmatwda, gs.gmatwdb, gs.gmatwdg1last, gs.gmatwdg5last, gs.gmatwdalast,
         gs.gmatwdblast);
    Zero(gs.gyieldratio, gs.gyieldratiolast, gs.gfuturesdf, gs.gfuturesdflast, gs.gfuturesgen);
    // 6. Work scalars.
    Clear(gs.ggap, gs.gtemp1, gs.gtemp2, gs.gtemp3, gs.gtemp4, gs.gtemp5);
    Zero(gs.gwork);
    // 7. Period tables and cycle state: the period tables and the cycle counters are kept.
    Zero(gs.gperiodlabel);
    Clear(gs.gcurcycle);
    // 8. Game settings: all kept but the print switches, the font and the pattern.
    Clear(gs.gprintdate, gs.gprintheader, gs.gprintreverse, gs.gprintcover, gs.gonecopyperplayer,
          gs.gnumberofbankstext, gs.gfontname, gs.gpattern);
    gs.gbreakupbybank = " ";
    Clear(gs.gfontsize);
    // 9. Game catalogue: kept.
    // 10. Decision editing: the decision image and table are kept, the table without its value
    // texts; the bank in the form, the year lock and the rate limits start over.
    for (int r = 1; r <= 255; ++r) gs.gdecrows(r).ValueText.clear();
    Clear(gs.gdecbank, gs.gdecyearlock);
    Clear(gs.gprimeratemin, gs.gprimeratemax, gs.ghighratemin, gs.ghighratemax, gs.gmediumratemin,
          gs.gmediumratemax, gs.grealestateratemin, gs.grealestateratemax, gs.gconsumerratemin,
          gs.gconsumerratemax, gs.gmoneymarketmin);
    // 11. Print state and export grids; the number format is kept.
    Clear(gs.gpage, gs.gpagebank, gs.gexportbank, gs.gtotalpages, gs.gfirstpage, gs.gprinting,
          gs.gprintfailed, gs.gprinterror);
    Clear(gs.gleft, gs.gright, gs.gcenter, gs.gdecalign, gs.gfstyle8, gs.gfstyle16, gs.gfstyle32);
    Clear(gs.grow, gs.gcolunit, gs.glineheight, gs.gtextwidth, gs.grulex1, gs.grulex2, gs.gtextcols);
    Zero(gs.gtab);
    Clear(gs.gpagetitle, gs.gproductline, gs.gprintproblem);
    gs.gprinter = nullptr;
    gs.gexporthead.ClearTexts();
    gs.gexportcell.ClearTexts();
    // 12. Run and window flags: the reports-reload flag and the developer switches are kept.
    Clear(gs.grunfailed, gs.gmousemoved);
    Clear(gs.grunmessage, gs.gdecstatus, gs.gsettingsnote, gs.gsettingswriteerror);
    // The model data tables are kept: their loaders fill them before every use.
}

}  // namespace tlx

// The store of the open game and the last run, in parts: the model state a run starts over, and the
// parts a reset keeps (futures marks, period tables and cycle state, settings, catalogue, decision
// image and table, model data tables), the decision form's, the print's and the window's own state.
// Every array has the model's fixed bounds whatever the game. Allocate it on the heap: it is large.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "state/bounded_array.h"
#include "state/decision_row.h"
#include "state/game_limits.h"
#include "state/model_work.h"
#include "state/options_model.h"
#include "state/single.h"

namespace tlx {

constexpr int kDecisionValues = 19200;  // values of the decision-file image

template <int Lo, int Hi>
using SingleArr = Array1<Single, Lo, Hi>;
template <int Lo1, int Hi1, int Lo2, int Hi2>
using SingleArr2 = Array2<Single, Lo1, Hi1, Lo2, Hi2>;
template <int Lo1, int Hi1, int Lo2, int Hi2, int Lo3, int Hi3>
using SingleArr3 = Array3<Single, Lo1, Hi1, Lo2, Hi2, Lo3, Hi3>;

// Each part below is either started over as a whole by ResetGameState or kept as a whole; a member
// belongs in the part whose rule it follows, and needs no other mention.

// The model state of a run, started over by every reset.
struct RunModelState {
    // 1. Bank state and model inputs.
    SingleArr<0, 1000> o;                      // working vector of the bank being simulated
    SingleArr2<0, kMaxBanks, 0, 1000> oo;      // stored vector of every bank
    SingleArr2<0, kMaxBanks, 0, 1000> oolast;  // end-of-quarter copy of oo
    SingleArr2<0, kMaxBanks, 0, 140> dd;       // second per-bank vector
    SingleArr2<0, kMaxBanks, 0, 125> d;        // decisions of the quarter
    SingleArr2<0, 68, 0, 2> E;                 // economic indicators: column 1 this quarter, 2 the next
    SingleArr<0, 360> P;                       // model coefficients
    SingleArr<-1, 21> geconfactor;             // factor series of the loaded economy ("Beta")
    SingleArr<0, kMaxBanks> glastbizdev;       // last quarter's business-development budget per bank

    // 2. Run switches.
    Array1<int16_t, 0, 25> gintparm;

    // 3. Competition, stock and gain tables.
    SingleArr2<0, 18, 0, 10> gstockfactor;     // factor first, bank second
    SingleArr2<0, 30, 0, 15> gcompratio;       // item first, bank second
    SingleArr2<0, kMaxBanks, 0, 5> ggainloss;  // bank first, source second
    SingleArr<-1, 25> gcompetitors;
    SingleArr2<0, 5, 0, kMaxBanks> gcompfactor;
    SingleArr<0, kMaxBanks> gsecgainaftertax;
    Single gcompcount;
    Single ge48, ge49;

    // 4. Yield tables (double precision).
    Array2<double, 0, 40, 0, 5> gyield, gyieldlast;
    Array1<double, 0, 40> gmuniyield, gannuity, gdiscount;

    // 5. Securities tables. Suffix a: municipal series A (12 slots), b: municipal series B (40),
    // g1: one-year notes (4), g5: five-year notes (20). The futures marks are kept (FuturesMarks).
    SingleArr2<0, kMaxBanks, 1, 12> gslotqcpna, gslotcpna, gslotdura, gslotmva, gslotsharea;
    SingleArr2<0, kMaxBanks, 1, 40> gslotqcpnb, gslotcpnb, gslotdurb, gslotmvb, gslotshareb;
    SingleArr2<0, kMaxBanks, 1, 4> gslotqcpng1, gslotcpng1, gslotdurg1, gslotmvg1, gslotshareg1;
    SingleArr2<0, kMaxBanks, 1, 20> gslotqcpng5, gslotcpng5, gslotdurg5, gslotmvg5, gslotshareg5;
    SingleArr2<0, kMaxBanks, 1, 20> gslotyieldgov;
    SingleArr2<0, kMaxBanks, 1, 40> gslotyieldmuni;
    SingleArr2<0, kMaxBanks, 0, 20> gslotweightg5;
    SingleArr2<0, kMaxBanks, 0, 40> gslotweightb, gslotwyieldb;
    SingleArr<0, kMaxBanks> gwyieldb;
    SingleArr2<0, kMaxBanks, 1, 11> gmvmuni, gwdmuni, gmvmunilast, gwdmunilast;
    SingleArr2<0, kMaxBanks, 1, 6> gmvgov, gwdgov, gmvgovlast, gwdgovlast;
    SingleArr<0, kMaxBanks> gmvmunitotal, gmvgovtotal, gmvmunitotallast, gmvgovtotallast;
    SingleArr3<1, kMaxBanks, 1, 11, 1, 2> gmunibucket, gmunibucketwd;
    SingleArr3<1, kMaxBanks, 1, 6, 1, 2> ggovbucket, ggovbucketwd;
    SingleArr2<1, kMaxBanks, 1, 11> gbuymuni, gsellmuni, gbuygov, gsellgov;
    SingleArr<1, kMaxBanks> gmaturing, gmaturinglast;
    SingleArr<0, kMaxBanks> gmatwdg1, gmatwdg5, gmatwda, gmatwdb, gmatwdg1last, gmatwdg5last, gmatwdalast,
        gmatwdblast;
    SingleArr<0, kMaxBanks> gyieldratio, gyieldratiolast, gfuturesdf, gfuturesdflast, gfuturesgen;

    // 6. Work scalars: ggap passes the funding gap between procedures; the rest are scratch.
    Single ggap;
    SingleArr<1, 99> gwork;  // gwork01 .. gwork99
    Single gtemp1, gtemp2, gtemp3, gtemp4, gtemp5;

    // 7. The period labels of the run and its current cycle as a label.
    SingleArr<0, 64> gperiodlabel;
    Single gcurcycle;
};

// Futures prices and gains, carried from one run to the next.
struct FuturesMarks {
    SingleArr<0, kMaxBanks> gfuturesprice, gfuturespricelast;
    SingleArr<1, kMaxBanks> gfuturesgain;
};

// Period tables and cycle state, kept by the reset.
struct CycleState {
    Array1<int16_t, -1, 25> gcycleyear, gcyclequarter;
    SingleArr<-1, 25> gcyclelabel;
    int16_t gcurrentcycle = 0;
    int16_t gcuryear = 0, gcurquarter = 0;
    int16_t glastruncycle = 0;
    int16_t gprintcycle = 0;
    Single glowp, glowd;
};

// The settings of the open game, kept by the reset.
struct GameSettings {
    int16_t gnumberofbanks = 0, geconomy = 0, gposition = 0, ghighcycle = 0;
    std::string gcompetitive;
    Single gcompquarter;
    Array1<int16_t, 1, kMaxBanks> gplayers;
    Array1<std::string, 1, kMaxBanks> gbankkey;
    Array1<std::string, 0, kMaxBanks> gbankname;
    std::string ggamename1, ginstructor, gassistant, gcourse, gsectionname;
    std::string gdatadir, ginifile, gsection;
    std::string gprintername, gdefaultprinter;
    // The options dialog's controls that the settings reader sets; the dialog binds to them.
    OptionsModel gparms;
};

// The print switches, font and pattern of the settings, started over by the reset (the settings
// reader sets them again).
struct PrintSettings {
    std::string gprintdate, gprintheader, gprintreverse, gprintcover, gonecopyperplayer, gnumberofbankstext,
        gfontname;
    std::string gbreakupbybank = " ";
    Single gfontsize;
    std::string gpattern;
};

// The game catalogue, kept by the reset.
struct GameCatalogue {
    Array1<std::string, 1, 100> ggamename;
    Array1<int16_t, 0, 99> ggamenum;
    int16_t ggamecount = 0;
    int16_t ggameindex = 0;
    int16_t ggamenumber = 0;
};

// The decision image and the decision form's table, kept by the reset; only the rows' value texts
// (the boxes' contents) are emptied.
struct DecisionTable {
    int16_t gdecyear = 0, gdecquarter = 0;
    int16_t gdecrowcount = 0;  // rows built, 112
    int16_t gdecrow = 0;       // the builder's row, one past the last row after a build
    int16_t gprimeraterow = 0, ghighraterow = 0, gmediumraterow = 0, gconsumerraterow = 0,
            grealestateraterow = 0, gfuturesboughtrow = 0, gfuturessoldrow = 0;
    std::string gdecfile;
    Array1<Single, 0, kDecisionValues - 1> gdecbuf;  // the decision-file image, value 0 first
    Array1<DecisionRow, 1, 255> gdecrows;

    void ClearValueTexts() {
        for (int r = gdecrows.lo; r <= gdecrows.hi; ++r) gdecrows(r).ValueText.clear();
    }
};

// The decision form's editing state, started over by the reset: the bank in the form, the year
// lock, and the loan-rate and money-market limits of the shown quarter, in percent.
struct DecisionEditState {
    int16_t gdecbank = 0;
    int16_t gdecyearlock = 0;
    Single gprimeratemin, gprimeratemax, ghighratemin, ghighratemax, gmediumratemin, gmediumratemax,
        grealestateratemin, grealestateratemax, gconsumerratemin, gconsumerratemax, gmoneymarketmin;
};

// The print cursor and page state, started over by the reset.
struct PrintCursor {
    int16_t gpage = 0, gpagebank = 0, gexportbank = 0, gtotalpages = 0, gfirstpage = 0, gprinting = 0,
            gprintfailed = 0;
    int16_t gprinterror = 0;  // print error code shown by the About box; only the reset sets it
    int16_t gleft = 0, gright = 0, gcenter = 0, gdecalign = 0, gfstyle8 = 0, gfstyle16 = 0, gfstyle32 = 0;
    Single grow, gcolunit, glineheight, gtextwidth, grulex1, grulex2, gtextcols;
    SingleArr<0, 100> gtab;
};

// The page's texts, started over by the reset.
struct PrintTexts {
    std::string gpagetitle, gproductline, gprintproblem;
};

// The number format of the print, kept by the reset.
struct PrintNumberFormat {
    int16_t gnumformat = 0;
};

// The export grids of the report cells, emptied by the reset. They hold tens of thousands of texts;
// emptying them in place keeps their storage and skips a grid that was never written.
struct ExportGrids {
    TextGrid<Array2<std::string, 0, 18, 0, 400>> gexporthead;
    TextGrid<Array3<std::string, 0, 18, 0, 400, 0, kMaxBanks>> gexportcell;

    void ClearTexts() {
        gexporthead.ClearTexts();
        gexportcell.ClearTexts();
    }
};

// The run's flags and the main window's status texts, started over by the reset: why a run failed,
// what the decision-file reader found wrong, which settings were out of range and corrected, and why
// a settings-file write of the current command failed, in the system's words (the first failure is
// kept; the command says it once on the status line).
struct RunFlags {
    int16_t grunfailed = 0;
    int16_t gmousemoved = 0;
    std::string grunmessage;
    std::string gdecstatus;
    std::string gsettingsnote;
    std::string gsettingswriteerror;
};

// The reports-reload flag and the developer switches, kept by the reset.
struct SessionSwitches {
    int16_t greportsreload = 0;
    int16_t gdevflag1 = 0, gdevflag2 = 0, gdevflag3 = 0, gdevflag4 = 0, gdevflag5 = 0;
    int16_t gdevide = 0;  // "IDE" on the command line: model step 4 dumps its values
};

// Model data tables, filled by their loaders before use and kept by the reset.
struct ModelDataTables {
    SingleArr<0, 1216> gecontable;                 // 19 quarterly blocks of 64 indicators, index 64x + k
    SingleArr2<1, kMaxBanks, 1, 888> gstarttable;  // starting position of every bank
};

// The whole store. It has no members of its own: every member belongs to one of the parts.
struct GameState : ModelWork,
                   RunModelState,
                   FuturesMarks,
                   CycleState,
                   GameSettings,
                   PrintSettings,
                   GameCatalogue,
                   DecisionTable,
                   DecisionEditState,
                   PrintCursor,
                   PrintTexts,
                   PrintNumberFormat,
                   ExportGrids,
                   RunFlags,
                   SessionSwitches,
                   ModelDataTables {};

std::unique_ptr<GameState> MakeGameState();

// Returns the store to its empty state: the model state and work areas, the print settings, the
// decision form's editing state, the print cursor, texts and export grids, the run flags and the
// decision rows' value texts start over; every other part is kept.
void ResetGameState(GameState& gs);

}  // namespace tlx

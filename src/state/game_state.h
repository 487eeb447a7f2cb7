// The one store of the open game and the last run: bank vectors, decisions, economy, coefficients,
// yield and securities tables, period tables, settings, catalogue, decision editing and print state.
// Every array has the model's fixed bounds whatever the game. Allocate it on the heap: it is large.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "state/bounded_array.h"
#include "state/decision_row.h"
#include "state/model_work.h"
#include "state/options_model.h"
#include "state/single.h"

namespace tlx {

class SystemPrinterProfile;
class PrintDevice;

constexpr int kDecisionValues = 19200;  // values of the decision-file image

template <int Lo, int Hi>
using SingleArr = Array1<Single, Lo, Hi>;
template <int Lo1, int Hi1, int Lo2, int Hi2>
using SingleArr2 = Array2<Single, Lo1, Hi1, Lo2, Hi2>;
template <int Lo1, int Hi1, int Lo2, int Hi2, int Lo3, int Hi3>
using SingleArr3 = Array3<Single, Lo1, Hi1, Lo2, Hi2, Lo3, Hi3>;

struct GameState : ModelWork {
    // 1. Bank state and model inputs.
    SingleArr<0, 1000> o;                 // working vector of the bank being simulated
    SingleArr2<0, 8, 0, 1000> oo;         // stored vector of every bank
    SingleArr2<0, 8, 0, 1000> oolast;     // end-of-quarter copy of oo
    SingleArr2<0, 8, 0, 140> dd;          // second per-bank vector
    SingleArr2<0, 8, 0, 125> d;           // decisions of the quarter
    SingleArr2<0, 68, 0, 2> E;            // economic indicators: column 1 this quarter, 2 the next
    SingleArr<0, 360> P;                  // model coefficients
    SingleArr<-1, 21> geconfactor;        // factor series of the loaded economy ("Beta")
    SingleArr<0, 8> glastbizdev;          // last quarter's business-development budget per bank

    // 2. Run switches.
    Array1<int16_t, 0, 25> gintparm;

    // 3. Competition, stock and gain tables.
    SingleArr2<0, 18, 0, 10> gstockfactor;  // factor first, bank second
    SingleArr2<0, 30, 0, 15> gcompratio;    // item first, bank second
    SingleArr2<0, 8, 0, 5> ggainloss;       // bank first, source second
    SingleArr<-1, 25> gcompetitors;
    SingleArr2<0, 5, 0, 8> gcompfactor;
    SingleArr<0, 8> gsecgainaftertax;
    Single gcompcount;
    Single ge48, ge49;

    // 4. Yield tables (double precision).
    Array2<double, 0, 40, 0, 5> gyield, gyieldlast;
    Array1<double, 0, 40> gmuniyield, gannuity, gdiscount;

    // 5. Securities tables. Suffix a: municipal series A (12 slots), b: municipal series B (40),
    // g1: one-year notes (4), g5: five-year notes (20).
    SingleArr2<0, 8, 1, 12> gslotqcpna, gslotcpna, gslotdura, gslotmva, gslotsharea;
    SingleArr2<0, 8, 1, 40> gslotqcpnb, gslotcpnb, gslotdurb, gslotmvb, gslotshareb;
    SingleArr2<0, 8, 1, 4> gslotqcpng1, gslotcpng1, gslotdurg1, gslotmvg1, gslotshareg1;
    SingleArr2<0, 8, 1, 20> gslotqcpng5, gslotcpng5, gslotdurg5, gslotmvg5, gslotshareg5;
    SingleArr2<0, 8, 1, 20> gslotyieldgov;
    SingleArr2<0, 8, 1, 40> gslotyieldmuni;
    SingleArr2<0, 8, 0, 20> gslotweightg5;
    SingleArr2<0, 8, 0, 40> gslotweightb, gslotwyieldb;
    SingleArr<0, 8> gwyieldb;
    SingleArr2<0, 8, 1, 11> gmvmuni, gwdmuni, gmvmunilast, gwdmunilast;
    SingleArr2<0, 8, 1, 6> gmvgov, gwdgov, gmvgovlast, gwdgovlast;
    SingleArr<0, 8> gmvmunitotal, gmvgovtotal, gmvmunitotallast, gmvgovtotallast;
    SingleArr3<1, 8, 1, 11, 1, 2> gmunibucket, gmunibucketwd;
    SingleArr3<1, 8, 1, 6, 1, 2> ggovbucket, ggovbucketwd;
    SingleArr2<1, 8, 1, 11> gbuymuni, gsellmuni, gbuygov, gsellgov;
    SingleArr<1, 8> gmaturing, gmaturinglast;
    SingleArr<0, 8> gmatwdg1, gmatwdg5, gmatwda, gmatwdb, gmatwdg1last, gmatwdg5last, gmatwdalast,
        gmatwdblast;
    SingleArr<0, 8> gyieldratio, gyieldratiolast, gfuturesdf, gfuturesdflast, gfuturesgen;
    SingleArr<0, 8> gfuturesprice, gfuturespricelast;  // kept
    SingleArr<1, 8> gfuturesgain;                      // kept

    // 6. Work scalars: ggap passes the funding gap between procedures; the rest are scratch.
    Single ggap;
    SingleArr<1, 99> gwork;  // gwork01 .. gwork99
    Single gtemp1, gtemp2, gtemp3, gtemp4, gtemp5;

    // 7. Period tables and cycle state.
    Array1<int16_t, -1, 25> gcycleyear, gcyclequarter;  // kept
    SingleArr<-1, 25> gcyclelabel;                      // kept
    SingleArr<0, 64> gperiodlabel;
    int16_t gcurrentcycle = 0;
    Single gcurcycle;
    int16_t gcuryear = 0, gcurquarter = 0;
    int16_t glastruncycle = 0;
    int16_t gprintcycle = 0;
    Single glowp, glowd;

    // 8. Game settings.
    int16_t gnumberofbanks = 0, geconomy = 0, gposition = 0, ghighcycle = 0;
    std::string gcompetitive;
    Single gcompquarter;
    Array1<int16_t, 1, 8> gplayers;           // kept
    Array1<std::string, 1, 8> gbankkey;       // kept
    Array1<std::string, 0, 8> gbankname;      // kept
    std::string ggamename1, ginstructor, gassistant, gcourse, gsectionname;
    std::string gprintdate, gprintheader, gprintreverse, gprintcover, gonecopyperplayer,
        gnumberofbankstext, gfontname;
    std::string gbreakupbybank = " ";
    Single gfontsize;
    std::string gpattern;
    std::string gdatadir, ginifile, gsection;
    std::string gprintername, gdefaultprinter;
    // The options dialog's controls that the settings reader sets; the dialog binds to them.
    OptionsModel gparms;
    // The system profile's printer entries, owned by the program and set at start-up; the settings
    // reader takes the printer list and default printer from it (none set: both are left alone).
    SystemPrinterProfile* gprinterprofile = nullptr;

    // 9. Game catalogue.
    Array1<std::string, 1, 100> ggamename;  // kept
    Array1<int16_t, 0, 99> ggamenum;        // kept
    int16_t ggamecount = 0;
    int16_t ggameindex = 0;
    int16_t ggamenumber = 0;

    // 10. Decision editing.
    int16_t gdecbank = 0;
    int16_t gdecyear = 0, gdecquarter = 0;
    int16_t gdecyearlock = 0;
    std::string gdecfile;
    Array1<Single, 0, kDecisionValues - 1> gdecbuf;  // the decision-file image, value 0 first
    Array1<DecisionRow, 1, 255> gdecrows;
    int16_t gdecrowcount = 0;  // rows built, 112
    int16_t gdecrow = 0;       // the builder's row, one past the last row after a build
    int16_t gprimeraterow = 0, ghighraterow = 0, gmediumraterow = 0, gconsumerraterow = 0,
            grealestateraterow = 0, gfuturesboughtrow = 0, gfuturessoldrow = 0;
    // RateLimits: the loan-rate and money-market limits of the shown quarter, in percent.
    Single gprimeratemin, gprimeratemax, ghighratemin, ghighratemax, gmediumratemin, gmediumratemax,
        grealestateratemin, grealestateratemax, gconsumerratemin, gconsumerratemax, gmoneymarketmin;

    // 11. Print state and export grids.
    int16_t gpage = 0, gpagebank = 0, gexportbank = 0, gtotalpages = 0, gfirstpage = 0, gprinting = 0,
            gprintfailed = 0;
    int16_t gprinterror = 0;  // print error code shown by the About box; only the reset sets it
    int16_t gleft = 0, gright = 0, gcenter = 0, gdecalign = 0, gfstyle8 = 0, gfstyle16 = 0, gfstyle32 = 0;
    Single grow, gcolunit, glineheight, gtextwidth, grulex1, grulex2, gtextcols;
    SingleArr<0, 100> gtab;
    std::string gpagetitle, gproductline, gprintproblem;
    int16_t gnumformat = 0;
    // The printer the print primitives draw on; the print job runner sets it for its run.
    PrintDevice* gprinter = nullptr;
    TextGrid<Array2<std::string, 0, 18, 0, 400>> gexporthead;
    TextGrid<Array3<std::string, 0, 18, 0, 400, 0, 8>> gexportcell;

    // 12. Run and window flags.
    int16_t grunfailed = 0;
    int16_t gmousemoved = 0;
    int16_t greportsreload = 0;
    int16_t gdevflag1 = 0, gdevflag2 = 0, gdevflag3 = 0, gdevflag4 = 0, gdevflag5 = 0;
    int16_t gdevide = 0;  // "IDE" on the command line: model step 4 dumps its values

    // Texts for the main window's status line: why a run failed, what the decision-file reader
    // found wrong, which settings were out of range and corrected.
    std::string grunmessage;
    std::string gdecstatus;
    std::string gsettingsnote;
    // Why a settings-file write of the current command failed, in the system's words (the first
    // failure is kept); the command says it once on the status line.
    std::string gsettingswriteerror;

    // Model data tables, filled by their loaders before use and left alone by the reset.
    SingleArr<0, 1216> gecontable;            // 19 quarterly blocks of 64 indicators, index 64x + k
    SingleArr2<1, 8, 1, 888> gstarttable;     // starting position of every bank
};

std::unique_ptr<GameState> MakeGameState();

// Returns the store to its empty state; keeps the period tables, catalogue, open game identity,
// bank names and settings, decision image and table, model data tables and developer switches.
void ResetGameState(GameState& gs);

}  // namespace tlx

// The model state: everything a run of the model reads and writes, in parts. Every table a run
// reads or writes (the bank vectors, decisions of the quarter, indicators, coefficients, yield,
// securities and futures tables, the steps' work areas and the model's data tables) is started over
// by every reset, so that a run's result depends on the game's files and the quarter it runs to
// alone; the period tables and cycle state, the game's setup and the developer switches are kept.
// Every array has the model's fixed bounds whatever the game. Allocate it on the heap: it is large.
#pragma once

#include <cstdint>
#include <string>

#include "state/bounded_array.h"
#include "state/game_limits.h"
#include "state/model_work.h"
#include "state/single.h"

namespace tlx {

template <int Lo, int Hi>
using SingleArr = Array1<Single, Lo, Hi>;
template <int Lo1, int Hi1, int Lo2, int Hi2>
using SingleArr2 = Array2<Single, Lo1, Hi1, Lo2, Hi2>;
template <int Lo1, int Hi1, int Lo2, int Hi2, int Lo3, int Hi3>
using SingleArr3 = Array3<Single, Lo1, Hi1, Lo2, Hi2, Lo3, Hi3>;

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
    // g1: one-year notes (4), g5: five-year notes (20).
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
    SingleArr<0, kMaxBanks> gfuturesprice, gfuturespricelast;  // futures price, this and last quarter
    SingleArr<1, kMaxBanks> gfuturesgain;

    // 6. Work scalars: ggap passes the funding gap between procedures; the rest are scratch.
    Single ggap;
    SingleArr<1, 99> gwork;  // gwork01 .. gwork99
    Single gtemp1, gtemp2, gtemp3, gtemp4, gtemp5;

    // 7. The period labels of the run and its current cycle as a label.
    SingleArr<0, 64> gperiodlabel;
    Single gcurcycle;
};

// Period tables and cycle state, kept by the reset. The current quarter and what follows from it
// change together (SetCurrentCycle); glastruncycle is the quarter the last run ended on.
struct CycleState {
    Array1<int16_t, kFirstCycle, kLastTableCycle> gcycleyear, gcyclequarter;
    SingleArr<kFirstCycle, kLastTableCycle> gcyclelabel;
    int16_t gcurrentcycle = 0;
    int16_t gcuryear = 0, gcurquarter = 0;
    int16_t glastruncycle = 0;
    Single glowp, glowd;
};

// Model data tables, started over by the reset and filled by their loaders: the run loads the
// game's economy and starting position before its first quarter, and choosing a game loads the
// economy for the decision form's rate limits.
struct ModelDataTables {
    SingleArr<0, 1216> gecontable;                 // 19 quarterly blocks of 64 indicators, index 64x + k
    SingleArr2<1, kMaxBanks, 1, 888> gstarttable;  // starting position of every bank
};

// The game's own values that the model, the report pages and the print read, from the settings
// of the open game; kept by the reset (the settings reader sets them).
struct GameSetup {
    // The game's number of banks ("Numberofbanks", 1..8), and the banks in play at the current
    // quarter: that number from quarter 2.2 on, one before (SetCurrentCycle).
    int16_t ggamebanks = 0, gnumberofbanks = 0;
    int16_t geconomy = 0, gposition = 0, ghighcycle = 0;
    std::string gcompetitive;
    Single gcompquarter;
    Array1<int16_t, 1, kMaxBanks> gplayers;
    Array1<std::string, 0, kMaxBanks> gbankname;
};

// Whether a "Competitive" setting turns competitive mode on: "Y" in either case, as the run has
// always read it; every reader of the setting asks this, so the options, the reader of
// "CompQuarter" and the run agree.
bool CompetitiveOn(const std::string& competitive);

// The developer switches of the command line, kept by the reset.
struct DeveloperSwitches {
    int16_t gdevflag1 = 0, gdevflag2 = 0, gdevflag3 = 0, gdevflag4 = 0, gdevflag5 = 0;
    int16_t gdevide = 0;  // "IDE" on the command line: model step 4 dumps its values
};

// Whether the last run failed and why, in the system's words; started over by the reset.
struct RunOutcome {
    int16_t grunfailed = 0;
    std::string grunmessage;
};

// The model state as one whole. It has no members of its own: every member belongs to one of
// the parts, and a part follows its part's rule at the reset with no list to extend.
struct ModelState : ModelWork,
                    RunModelState,
                    CycleState,
                    GameSetup,
                    DeveloperSwitches,
                    RunOutcome,
                    ModelDataTables {};

// Starts the run's parts over by value, in place: the work areas, the run's model state, the data
// tables and the outcome. The other parts are kept whole.
void ResetModelState(ModelState& model);

}  // namespace tlx

// Creation and reset of the game state.
#include "state/game_state.h"

#include <utility>

namespace tlx {

std::unique_ptr<GameState> MakeGameState() { return std::make_unique<GameState>(); }

void ResetGameState(GameState& gs) {
    // Start from a fresh store (everything zero or empty, gbreakupbybank one blank) and carry over
    // only what survives a reset: the kept arrays and the members a reset leaves alone.
    auto fresh = std::make_unique<GameState>();
    GameState& n = *fresh;

    // Kept arrays.
    n.gbankname = gs.gbankname;
    n.gbankkey = gs.gbankkey;
    n.gplayers = gs.gplayers;
    n.ggamename = gs.ggamename;
    n.ggamenum = gs.ggamenum;
    n.gcycleyear = gs.gcycleyear;
    n.gcyclequarter = gs.gcyclequarter;
    n.gcyclelabel = gs.gcyclelabel;
    n.gfuturesprice = gs.gfuturesprice;
    n.gfuturespricelast = gs.gfuturespricelast;
    n.gfuturesgain = gs.gfuturesgain;

    // Left: cycle state.
    n.gcurrentcycle = gs.gcurrentcycle;
    n.gcuryear = gs.gcuryear;
    n.gcurquarter = gs.gcurquarter;
    n.glastruncycle = gs.glastruncycle;
    n.gprintcycle = gs.gprintcycle;
    n.glowp = gs.glowp;
    n.glowd = gs.glowd;

    // Left: game settings, header, files and printers.
    n.gnumberofbanks = gs.gnumberofbanks;
    n.geconomy = gs.geconomy;
    n.gposition = gs.gposition;
    n.ghighcycle = gs.ghighcycle;
    n.gcompetitive = std::move(gs.gcompetitive);
    n.gcompquarter = gs.gcompquarter;
    n.ggamename1 = std::move(gs.ggamename1);
    n.ginstructor = std::move(gs.ginstructor);
    n.gassistant = std::move(gs.gassistant);
    n.gcourse = std::move(gs.gcourse);
    n.gsectionname = std::move(gs.gsectionname);
    n.gdatadir = std::move(gs.gdatadir);
    n.ginifile = std::move(gs.ginifile);
    n.gsection = std::move(gs.gsection);
    n.gprintername = std::move(gs.gprintername);
    n.gdefaultprinter = std::move(gs.gdefaultprinter);
    n.gparms = std::move(gs.gparms);
    n.gprinterprofile = gs.gprinterprofile;

    // Left: catalogue scalars.
    n.ggamecount = gs.ggamecount;
    n.ggameindex = gs.ggameindex;
    n.ggamenumber = gs.ggamenumber;

    // Left: decision editing, the decision image and the decision table without its value texts.
    n.gdecyear = gs.gdecyear;
    n.gdecquarter = gs.gdecquarter;
    n.gdecfile = std::move(gs.gdecfile);
    n.gdecbuf = gs.gdecbuf;
    n.gdecrows = std::move(gs.gdecrows);
    for (int r = 1; r <= 255; ++r) n.gdecrows(r).ValueText.clear();
    n.gdecrowcount = gs.gdecrowcount;
    n.gdecrow = gs.gdecrow;
    n.gprimeraterow = gs.gprimeraterow;
    n.ghighraterow = gs.ghighraterow;
    n.gmediumraterow = gs.gmediumraterow;
    n.gconsumerraterow = gs.gconsumerraterow;
    n.grealestateraterow = gs.grealestateraterow;
    n.gfuturesboughtrow = gs.gfuturesboughtrow;
    n.gfuturessoldrow = gs.gfuturessoldrow;

    // Left: print and window flags, developer switches.
    n.gnumformat = gs.gnumformat;
    n.greportsreload = gs.greportsreload;
    n.gdevflag1 = gs.gdevflag1;
    n.gdevflag2 = gs.gdevflag2;
    n.gdevflag3 = gs.gdevflag3;
    n.gdevflag4 = gs.gdevflag4;
    n.gdevflag5 = gs.gdevflag5;
    n.gdevide = gs.gdevide;

    // Left: the model data tables, which their loaders fill before every use.
    n.gecontable = gs.gecontable;
    n.gstarttable = gs.gstarttable;

    gs = std::move(n);
}

}  // namespace tlx

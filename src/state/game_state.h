// The store of the open game and the last run, as a thin whole of parts: the model state, the
// settings and catalogue of the open game, the decision image and form, the print's settings and
// outcome, and the files' and window's notes and flags. (The print cursor, page texts and export
// grids belong to the page writer of a print run.) Allocate it on the heap: it is large.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "state/bounded_array.h"
#include "state/decision_row.h"
#include "state/game_limits.h"
#include "state/model_state.h"
#include "state/options_model.h"
#include "state/single.h"

namespace tlx {

constexpr int kDecisionValues = 19200;  // values of the decision-file image

// Each part below is either started over as a whole by ResetGameState or kept as a whole; a member
// belongs in the part whose rule it follows, and needs no other mention.

// The settings of the open game, kept by the reset.
// (The values the model and the pages read are its GameSetup.)
struct GameSettings {
    Array1<std::string, 1, kMaxBanks> gbankkey;
    std::string ggamename1, ginstructor, gassistant, gcourse, gsectionname;
    std::string gdatadir, ginifile, gsection;
    // The options dialog's controls that the settings reader sets; the dialog binds to them.
    OptionsModel gparms;
};

// The game's printer and the system's default printer, kept by the reset.
struct PrinterChoice {
    std::string gprintername, gdefaultprinter;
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

// Whether the last print run failed and its first problem, in the system's words, started over by
// the reset.
struct PrintOutcome {
    int16_t gprintfailed = 0;
    int16_t gprinterror = 0;  // print error code shown by the About box; only the reset sets it
    std::string gprintproblem;
};

// The number format of the print, kept by the reset.
struct PrintNumberFormat {
    int16_t gnumformat = 0;
};

// What the decision-file reader found wrong, started over by the reset.
struct DecisionStatus {
    std::string gdecstatus;
};

// Which settings were out of range and corrected, and why a settings-file write of the current
// command failed, in the system's words (the first failure is kept; the command says it once on the
// status line); started over by the reset.
struct FileNotes {
    std::string gsettingsnote;
    std::string gsettingswriteerror;
};

// The main window's idle wait: whether the mouse moved since a run or a print; started over by the
// reset.
struct WindowFlags {
    int16_t gmousemoved = 0;
};

// The reports-reload flag, kept by the reset.
struct ReportsReload {
    int16_t greportsreload = 0;
};

// The whole store. It has no members of its own: every member belongs to one of the parts.
struct GameState : ModelState,
                   GameSettings,
                   PrinterChoice,
                   PrintSettings,
                   GameCatalogue,
                   DecisionTable,
                   DecisionEditState,
                   DecisionStatus,
                   PrintOutcome,
                   PrintNumberFormat,
                   FileNotes,
                   WindowFlags,
                   ReportsReload {};

std::unique_ptr<GameState> MakeGameState();

// Returns the store to its empty state: the model state's run parts (ResetModelState), the print
// settings and outcome, the decision form's editing state and status, the files' notes, the window
// flags and the decision rows' value texts start over; every other part is kept.
void ResetGameState(GameState& gs);

}  // namespace tlx

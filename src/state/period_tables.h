// Period tables (cycle -> year, quarter, label), the text of a label, the default bank names, and
// what follows from the current quarter.
#pragma once

#include <string>

#include "state/model_state.h"

namespace tlx {

void InitPeriodTables(ModelState& model);

// A quarter's label as every text shows it: year.quarter with one decimal ("2.3", "0.3", "5.1"),
// locale-free. A value between labels (a quarter written by hand into a setting) is rounded half
// away from zero on the value itself (a single 2.35 is 2.3499999 and shows 2.3); no "-0.0".
std::string QuarterLabelText(double label);
// The label of cycle as text; empty for a cycle outside the tables (-1..25).
std::string CycleLabelText(const CycleState& cycles, int cycle);

// The labels of the first quarter a run replays and of the last quarter whose decisions the
// decision file holds and a run reaches (1.1 and 4.4).
Single FirstRunLabel(const CycleState& cycles);
Single LastDecidedLabel(const CycleState& cycles);

// Makes cycle's year, quarter and label those of the quarter in hand (gcuryear, gcurquarter,
// gcurcycle), with cycle as given (not held to a range): the input stage of a run sets them for
// each quarter it replays, and SetCurrentCycle for the quarter the game stands at.
void SetCurrentPeriod(CycleState& cycles, Single& gcurcycle, int cycle);

// The banks in play at cycle: the game's own number (ggamebanks, held within 1..8) from quarter 2.2
// on, one bank before it.
int BanksInPlayAt(const CycleState& cycles, int gamebanks, int cycle);

// The parts of the model state that follow the current quarter, for a window that moves the
// quarter without holding the whole state: the quarter with its year and quarter, its label, the
// labels of the quarters after it, and the banks in play from the game's number of banks.
struct CurrentQuarterParts {
    CycleState& cycles;
    Single& gcurcycle;
    SingleArr<0, 64>& gperiodlabel;
    int16_t& gnumberofbanks;
    const int16_t& ggamebanks;
};
inline CurrentQuarterParts CurrentQuarterPartsOf(ModelState& model) {
    return CurrentQuarterParts{model, model.gcurcycle, model.gperiodlabel, model.gnumberofbanks,
                               model.ggamebanks};
}

// Makes cycle the current quarter (held within -1..21, the cycles whose labels the period tables
// hold four quarters ahead) and derives again all that follows from it: its year, quarter and
// label, the labels of the quarters after it, and the banks in play. Every change of the current
// quarter goes through here, so that a run, the reports and the decision form never see a quarter
// with the banks or labels of another.
void SetCurrentCycle(CurrentQuarterParts quarter, int cycle);
void SetCurrentCycle(ModelState& model, int cycle);

}  // namespace tlx

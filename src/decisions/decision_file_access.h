// What the decision form needs of the game's decision file. The game files sit above the form's
// logic, so they hand these down (GameDecisionFileAccess in gamefiles/decision_file.h).
#pragma once

#include <functional>

#include "state/game_state.h"

namespace tlx {

struct DecisionFileAccess {
    // Reads the game's file into the image gdecbuf; what went wrong is left in gs.gdecstatus.
    std::function<void(GameState& gs, int gamenumber)> Read;
    // Writes the whole image as the game's file; false (and gs.gdecstatus) when it failed.
    std::function<bool(GameState& gs, int gamenumber)> Write;
    // d(m, 1..120) from the image's quarter year.quarter, and back.
    std::function<void(GameState& gs, int m, int year, int quarter)> LoadBank;
    std::function<void(GameState& gs, int m, int year, int quarter)> StoreBank;
};

}  // namespace tlx

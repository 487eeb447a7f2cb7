// Reading one game's settings from the settings file into the settings globals: print and mode
// flags with their write-backs, the current quarter and the labels of the quarters after it, bank
// names and players, the report font, and the options dialog's controls (gs.gparms).
#pragma once

#include <string>

#include "state/game_state.h"

namespace tlx {

// Name of the settings file in the program folder.
inline const std::string kSettingsFileName = "GAMEINI.TLX";

// Reads the settings of the game at catalogue position index (0..99; any other index does
// nothing). Out-of-range values are corrected and every correction, and every write-back that
// could not be written, is described in gs.gsettingsnote (empty when there is none).
void ReadGameSettings(GameState& gs, int index);

// The data folder of a game from its "DATADIRECTORY" text: the program folder when empty, a
// relative path taken from the program folder, always ending in "/".
std::string DataFolderFromSetting(const std::string& setting);

}  // namespace tlx

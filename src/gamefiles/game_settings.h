// Reading one game's settings from the settings file into the settings globals: print and mode
// flags with their write-backs, the current quarter and the labels of the quarters after it, bank
// names and players, the report font, and the options dialog's controls (gs.gparms).
#pragma once

#include <string>

#include "platform/system_printer_profile.h"
#include "state/game_state.h"

namespace tlx {

// Name of the settings file in the program folder.
inline const std::string kSettingsFileName = "GAMEINI.TLX";

// Reads the settings of the game at catalogue position index (0..99; any other index does
// nothing). Out-of-range values are corrected and every correction is described in
// gs.gsettingsnote (empty when there is none). Write-backs that could not be written are said
// there in one sentence, unless the command has already met a failed write (gsettingswriteerror),
// which it then reports once itself.
void ReadGameSettings(GameState& gs, int index);
// As above, but the current quarter is currentCycle instead of the file's "CurrentCycle": a run
// whose own writes did not reach the file keeps the quarter it ran.
void ReadGameSettings(GameState& gs, int index, int currentCycle);

// The printer list (gs.gparms.PrnCombo) and default printer of the program's system profile,
// read each time the game's settings are read; without a profile both are left alone.
void ReadSystemPrinters(GameState& gs, const SystemPrinterProfile* printers);

// Writes one key of the settings file gs.ginifile. On failure keeps the system's reason in
// gs.gsettingswriteerror (the first failure of a command stays) and returns false.
bool WriteSettingsKey(GameState& gs, const std::string& section, const std::string& key,
                      const std::string& value);
// The one sentence a command shows when a settings write failed: "could not write the settings
// file <path> (<reason>)"; empty when none failed.
std::string SettingsWriteFailure(const GameState& gs);

// The data folder of a game from its "DATADIRECTORY" text: the program folder when empty, a
// relative path taken from the program folder, always ending in "/".
std::string DataFolderFromSetting(const std::string& setting);

}  // namespace tlx

// Reading one game's settings from the settings file into the parts that hold them: print and mode
// flags with their write-backs, the current quarter and the labels of the quarters after it, bank
// names and players, economy and starting position, and the options dialog's controls (gparms);
// the printers of the program's system profile; the sentence a failed settings write shows.
#pragma once

#include <string>

#include "decisions/decision_state.h"
#include "gamefiles/open_game.h"
#include "platform/profile_file.h"
#include "platform/system_printer_profile.h"
#include "printing/print_settings.h"
#include "state/model_state.h"

namespace tlx {

// Name of the settings file in the program folder.
inline const std::string kSettingsFileName = "GAMEINI.TLX";

// The highest cycle run that a game without a readable "HighCycle" is taken to have reached:
// cycle 5, quarter 2.1.
constexpr int kHighCycleDefault = 5;

// What the settings reader reads a game's settings into: the game at the catalogue position
// (ggamenumber), the game's settings and its setup with the names of its banks, the current quarter
// with all that follows from it (SetCurrentCycle: its year, quarter and labels, and the banks in
// play), glowp and glowd, the print settings, the decision form's start (gdecbank, gdecyear) and
// the notes. The model state is the working one of the open game, never a run's result that the
// reports print.
struct GameSettingsTarget {
    GameCatalogue& catalogue;
    GameSettings& settings;
    ModelState& model;  // its setup, current quarter, period labels and banks in play
    PrintSettings& print;
    DecisionTable& table;
    DecisionEditState& edit;
    FileNotes& notes;
};

// Reads the settings of the game at catalogue position index (0..99; any other index does
// nothing). Out-of-range values are corrected, and an economy, starting position, number of banks,
// current quarter or competitive quarter that is no number, not a whole one or not one the game can
// use takes what the game uses in its place (economy 1, the second position, ...); each is
// described in notes.gsettingsnote with the value used ("Setting Economy=9 of game 01 is out of
// range; using 1"), which is empty when there is none. Nothing is written back for them. The missing print
// and mode flags are written back in one replacement of the file; write-backs that could not be written are
// said there in one sentence, unless the command has already met a failed write (gsettingswriteerror), which
// it then reports once itself. A file with text the program cannot read gets no write-back: the note then
// names the settings the game lacks and what is used in their place. The file's "CurrentCycle" is kept as
// settings.gfilecurrentcycle.
void ReadGameSettings(GameSettingsTarget to, int index);
// The same from a read of the file that the command shares among its readers.
void ReadGameSettings(GameSettingsTarget to, int index, const ProfileSnapshot& file);
// As above, but the current quarter is currentCycle instead of the file's "CurrentCycle": a run
// whose own writes did not reach the file keeps the quarter it ran.
void ReadGameSettings(GameSettingsTarget to, int index, int currentCycle);

// The names of the game's banks: banks 1..ggamebanks are named as the settings key them (a missing
// key names a bank with nothing), the others keep the default "Bank1" .. "Bank8". Whatever the
// quarter and whatever was shown before, so that the names follow from the game's files alone.
void NameGameBanks(const GameSettings& settings, GameSetup& setup);

// The printer list (settings.gparms.PrnCombo) and default printer of the program's system
// profile, read each time the game's settings are read; without a profile both are left alone.
void ReadSystemPrinters(GameSettings& settings, PrinterChoice& printer, const SystemPrinterProfile* printers);

// The one sentence a command shows when a settings write failed: "could not write the settings
// file <path> (<reason>)"; empty when none failed.
std::string SettingsWriteFailure(const GameSettings& settings, const FileNotes& notes);

}  // namespace tlx

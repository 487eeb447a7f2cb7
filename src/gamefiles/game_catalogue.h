// The game catalogue: the games the settings file holds, by list position, and the current game's
// identity and header.
#pragma once

#include <string>

#include "gamefiles/open_game.h"
#include "printing/print_settings.h"

namespace tlx {

// The catalogue keeps game numbers for positions 1..99.
constexpr int kMaxListedGames = 99;

// Lists every section "DATA" & nn (nn = 00..99) with a non-empty "Name", in ascending number, and
// reads the common key "Pattern" of the settings file settings.ginifile. A 100th named game is not
// listed, and notes.gsettingsnote says so.
void ScanGames(GameCatalogue& catalogue, const GameSettings& settings, PrintSettings& print,
               FileNotes& notes);

// Empty when the settings file can hold games: it is missing, holds only blanks, or has the common
// section or a game section. Otherwise (an unclosed "[DATA01", binary garbage) the sentence the
// main window shows: "The settings file <path> holds no game the program can read". No first game
// is added to such a file, which may be a settings file damaged by hand or a file that is no
// settings file at all.
std::string SettingsFileWithoutGames(const std::string& file);

// The name at list position i (1..100), or empty for any other position.
std::string GetGameName(const GameCatalogue& catalogue, int i);

// For position idx (0..99): sets ggamenumber and gsection and reads the header (instructor,
// assistant, course, course section and name). Any other idx does nothing.
void ReadGameHeader(GameCatalogue& catalogue, GameSettings& settings, int idx);

// True for the names of the game files: the settings file and a decision file DECISnn.TLX.
bool IsGameFileName(const std::string& name);

// Removes the temporary files that saves and prints killed part-way left in the program folder
// (beside the settings file, the PDF reports and the CSV exports) and beside the decision files in
// the current game's data folder (settings.gdatadir), when the process that wrote them is gone (see
// RemoveStaleTemporaryFiles). No other file is touched. Returns how many were removed.
int RemoveLeftOverSaves(const GameSettings& settings);

}  // namespace tlx

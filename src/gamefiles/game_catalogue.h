// The game catalogue: the games the settings file holds, by list position, and the current game's
// identity and header.
#pragma once

#include <string>
#include <vector>

#include "gamefiles/open_game.h"
#include "platform/profile_file.h"
#include "printing/print_settings.h"

namespace tlx {

// The catalogue keeps game numbers for positions 1..99.
constexpr int kMaxListedGames = 99;

// Lists every section "DATA" & nn (nn = 00..99) with a non-empty "Name", in ascending number, and
// reads the common key "Pattern" of the settings file settings.ginifile. A 100th named game is not
// listed, and notes.gsettingsnote says so.
void ScanGames(GameCatalogue& catalogue, const GameSettings& settings, PrintSettings& print,
               FileNotes& notes);
// The same from a read of the file that the command shares among its readers.
void ScanGames(GameCatalogue& catalogue, const ProfileSnapshot& file, PrintSettings& print, FileNotes& notes);

// The list position (1..ggamecount) of the game start-up opens: the listed game whose number the
// common key "Pattern" names when it has two characters or more (its leading number rounded half to
// even: "07" and "7.5" name games 7 and 8), else the first listed game (game 00 when it is listed);
// 0 when no game is listed. note receives, when pattern is not empty and names no listed game or is
// not wholly a game number, what it holds and the game opened in its place ('Setting Pattern=99 of
// the settings file names no listed game; opening game 01 (Fall Term) in its place'); else "".
int StartupGamePosition(const GameCatalogue& catalogue, const std::string& pattern, std::string* note);

// What start-up says of the settings file, from the read of it that start-up shares, given how
// many games ScanGames listed from it:
// - empty when it is missing or holds nothing but blanks (a first game may be made in it), or when
//   it lists games, all of it could be read and every game section has a name;
// - with no game listed: "The settings file <path> holds no game the program can read (<what>)",
//   where <what> names the lines and sections it could not read, the lines that are no setting and
//   the game sections without a name (SettingsFaults), or says that no game section has a name
//   (another program's file). Start-up then opens no game and writes nothing to the file,
//   which may be a settings file damaged by hand or no settings file at all; New Game adds a game
//   of its own only to a file that holds nothing the program cannot read (another program's);
// - with games listed but text it could not read: "the settings file <path> has text the program
//   cannot read (<what>)", a note beside the games it lists: a game whose header or name was cut
//   off is missing from the list;
// - with games listed beside game sections without a name: 'section [DATA02] of the settings file
//   <path> has no game name, so it is not in the game list; New Game leaves its number to it', after
//   the note above when there is one. Such a section blocks no write.
// At most three lines or sections are named, then how many more there are; with any line or
// section the program cannot read, the note says what to do: nothing is written into the file
// until it is repaired in a text editor or moved away.
std::string SettingsFileNote(const ProfileSnapshot& read, int listedGames);

// What of the text the program cannot read (SettingsFaults), each as 'line <n> "<its start>" is
// ...' or 'section [DATA01] holds settings but no game name', in file order.
std::vector<std::string> UnreadableSettings(const ProfileText& text);

// The name at list position i (1..100), or empty for any other position.
std::string GetGameName(const GameCatalogue& catalogue, int i);

// For position idx (0..99): sets ggamenumber and gsection and reads the header (instructor,
// assistant, course, course section and name). Any other idx does nothing.
void ReadGameHeader(GameCatalogue& catalogue, GameSettings& settings, int idx);
void ReadGameHeader(GameCatalogue& catalogue, GameSettings& settings, int idx, const ProfileSnapshot& file);

// True for the names of the game files: the settings file and a decision file DECISnn.TLX.
bool IsGameFileName(const std::string& name);

// Removes the temporary files that saves and prints killed part-way left in the program folder
// (beside the settings file, the PDF reports and the CSV exports) and beside the decision files in
// the current game's data folder (settings.gdatadir, unless it is refused), when the process that wrote them
// is gone (see RemoveStaleTemporaryFiles; in a folder the teachers may write but not list, the copies and
// notes beside every name a game file can have are looked for by their names). No other file is touched.
// Returns how many were removed; notes, when given, receives what the teacher must be told of saves that were
// cut off and could not be finished (FinishInPlaceWrite), joined by "; ", empty when there is nothing to
// tell, and advice what those notes say to do.
int RemoveLeftOverSaves(const GameSettings& settings, std::string* notes = nullptr,
                        WriteAdvice* advice = nullptr);

}  // namespace tlx

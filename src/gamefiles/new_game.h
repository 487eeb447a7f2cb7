// The New Game command: the smallest free game number gets a settings section with the new-game
// values and a decision file with the history presets, joins the game list and opens the options.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "decisions/decision_state.h"
#include "gamefiles/open_game.h"
#include "state/model_state.h"

namespace tlx {

class FileLock;

// What the command needs of the main window; the main window implements it, tests use a fake.
class NewGameHost {
  public:
    virtual ~NewGameHost() = default;
    // Appends name to the game list and selects it at list index position - 1; selecting runs the
    // list's selection handler, which makes the game current (ggameindex = position,
    // ReadGameHeader and ReadGameSettings of that position) and shows its header and quarter.
    virtual void AppendAndSelectGame(const std::string& name, int position) = 0;
    // Opens the options dialog modally for the current game and returns when it closes.
    virtual void ShowGameOptions() = 0;
};

// The parts of the open game that New Game changes (of the model state, the current quarter and the
// banks in play of the game it opens).
struct NewGameParts {
    GameCatalogue& catalogue;
    GameSettings& settings;
    DecisionTable& table;
    DecisionStatus& status;
    FileNotes& notes;
    ModelState& model;
};

// Adds a game and makes it current: its decision file first, then its whole settings section in
// one replacement of the settings file. Returns false when something went wrong: then no game is
// added, no file of it is left and the current game is left as it was; the reason is in
// notes.gsettingsnote (no free number, or the settings could not be written) or status.gdecstatus
// (the decision file could not be written).
bool CreateNewGame(NewGameParts game, NewGameHost& host);

// The new-game keys of a game named name, in the order they are written.
std::vector<std::pair<std::string, std::string>> NewGameKeys(const std::string& name);

// Writes the section "Data" & nn with the new-game keys in their order, all in one replacement of
// the settings file; sets gsection and ggamename1. On failure nothing is written and error, when
// given, says why. held: the settings file's lock where the caller holds it; found, what finishing
// a cut-off save of the file found.
bool WriteNewGameIni(GameSettings& settings, int n, std::string* error = nullptr,
                     WriteAdvice* advice = nullptr, const FileLock* held = nullptr,
                     InPlaceNotes* found = nullptr);

// True when something stands at path's last name now, a link there not followed (asked of the file
// system on every call, in the folder a walk of path reaches: LookAtName).
bool FileExists(const std::string& path);

}  // namespace tlx

// The parts of an open game that the game files read and write, without the store of the open
// game that holds them in the program, and the views of them that the game files' procedures take.
#pragma once

#include "decisions/decision_state.h"
#include "gamefiles/game_settings.h"
#include "gamefiles/new_game.h"
#include "gamefiles/open_game.h"
#include "printing/print_settings.h"
#include "state/model_state.h"

namespace tlx::test {

struct GameFilesParts {
    ModelState model;
    GameSettings settings;
    GameCatalogue catalogue;
    FileNotes fileNotes;
    PrintSettings print;
    PrinterChoice printer;
    DecisionTable decisions;
    DecisionEditState edit;
    DecisionStatus decisionStatus;

    GameSettingsTarget SettingsTarget() {
        return {catalogue, settings, model, print, decisions, edit, fileNotes};
    }
    NewGameParts NewGame() { return {catalogue, settings, decisions, decisionStatus, fileNotes, model}; }
};

}  // namespace tlx::test

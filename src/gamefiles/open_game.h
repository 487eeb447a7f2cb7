// The game files' parts of the open game: its settings as the settings file holds them, the game
// catalogue, and the notes of the last settings read and write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "filesafety/in_place_copy.h"
#include "filesafety/in_place_finish.h"
#include "filesafety/write_advice.h"
#include "gamefiles/options_model.h"
#include "state/bounded_array.h"
#include "state/game_limits.h"

namespace tlx {

// The settings of the open game, kept by the reset.
// (The values the model and the pages read are the model state's GameSetup.)
struct GameSettings {
    Array1<std::string, 1, kMaxBanks> gbankkey;
    std::string ggamename1, ginstructor, gassistant, gcourse, gsectionname;
    std::string gdatadir, ginifile, gsection;
    // Why gdatadir is not used (data_folder_word.h), with the command that takes its line out; empty
    // where it is. Nothing of the game is read or written in a folder refused.
    std::string gdatarefusal;
    WriteAdvice gdataadvice;
    // The folder that stood at gdatadir's name when it was last weighed and found usable (gdataseen
    // is of that folder, gdataseenat the name it was found at): another folder or a link found there
    // later was put in its place, and the line that names it is no longer the cause of a refusal.
    std::string gdataseenat;
    std::optional<FileIdentity> gdataseen;
    // "CurrentCycle" as this copy last read it from the game's section or wrote it there (none:
    // the key was missing). Another copy of the program has moved the game when the file holds
    // something else.
    std::optional<std::string> gfilecurrentcycle;
    // The options dialog's controls that the settings reader sets; the dialog binds to them.
    OptionsModel gparms;
};

// The game catalogue, kept by the reset.
struct GameCatalogue {
    Array1<std::string, 1, 100> ggamename;
    Array1<int16_t, 0, 99> ggamenum;
    int16_t ggamecount = 0;
    int16_t ggameindex = 0;
    int16_t ggamenumber = 0;
};

// Which settings were out of range and corrected, and why a settings-file write of the current
// command failed, in the system's words (the first failure is kept; the command says it once on the
// status line); started over by the reset.
struct FileNotes {
    std::string gsettingsnote;
    std::string gsettingswriteerror;
    // What that failure's reason says to do; the command it names ends the status line that tells
    // the failure.
    WriteAdvice gsettingswriteadvice;
    // What the saves of the settings file found of an earlier save that was cut off, until the
    // status line of the command that saved tells it.
    InPlaceNotes finishNotes;
    // What New Game passed over and why (another account's link, a named pipe, a folder, an outsider's
    // file at a decision file's name), until the status line after its options tells it.
    std::string gnewgameskipped;

    // Keeps a failed settings write unless the command met one before: its reason ("unknown
    // reason" when none was given) and advice.
    void NoteSettingsWriteFailure(const std::string& error, const WriteAdvice& advice) {
        if (!gsettingswriteerror.empty()) return;
        gsettingswriteerror = error.empty() ? "unknown reason" : error;
        gsettingswriteadvice = advice;
    }
    void ClearSettingsWriteFailure() {
        gsettingswriteerror.clear();
        gsettingswriteadvice = {};
    }
};

}  // namespace tlx

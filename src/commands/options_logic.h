// The options dialog without the window: its load step, the printer and font choices that are
// stored at once, and "Save and Return" as a list of settings writes with the globals it sets.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "gamefiles/game_settings.h"
#include "gamefiles/open_game.h"
#include "platform/system_printer_profile.h"
#include "printing/print_settings.h"
#include "state/game_limits.h"
#include "state/model_state.h"

namespace tlx {

// The dialog's controls as plain data (index 1..8 of Banks and Players; 0 unused).
struct OptionsForm {
    std::string Prof, asst, course, sect, Gamename;
    std::array<std::string, kMaxBanks + 1> Banks, Players;
    int economy = 1;   // the selected button Economy1..Economy8
    int position = 2;  // Position1 or Position2
    int Gcompflagx = 0;
    std::string CompQtr;
    std::string compCaption = "Competitive Mode";
    int Check1 = 0, Check2 = 0;
    bool Option1 = false;  // "One per Player"; otherwise "One per Bank"
    std::vector<std::string> PrnCombo;
    int prnIndex = -1;  // selected combo entry
    std::string DefaultPrinter, DefaultFont, Defaultfontsize;
};

// The tab the dialog shows whenever it opens (0-based): "Game Options".
constexpr int kGameOptionsTab = 2;
// Help context id of the tab control for a tab index (0..3); other indexes give -1.
int TabHelpContext(int tabIndex);

// What the load step reads the game into: the parts that the settings reader fills, and the
// game's printer.
struct OptionsLoadTarget {
    GameSettingsTarget game;
    PrinterChoice& printer;
};

// The load step for the current game (ggameindex): header, settings, printers, font. Selecting the
// game's printer in the combo stores it as "PRINTER" when it changes (a printer that is not
// installed gives way to the first one listed). The printers are those of the program's printer
// profile (none: no printers).
OptionsForm LoadOptionsForm(OptionsLoadTarget to, const SystemPrinterProfile* printers);

// A printer picked in the combo: shown in the printer label, made the game's printer and stored
// in the settings file (a failed write is kept in the notes).
void PrnComboClick(PrinterChoice& printer, const GameSettings& settings, FileNotes& notes, OptionsForm& form,
                   int index);

// The competitive box ticked or cleared: its caption (ticking reads "CompQuarter", default 2.4,
// into gcompquarter).
void CompetitiveClick(const GameSettings& settings, GameSetup& setup, OptionsForm& form);

// The Print Setup choice confirmed: the chosen printer becomes the program's default printer and
// the game's printer ("PRINTER"); the printer label and combo stay as they are.
void ApplyPrinterSetup(PrinterChoice& printer, const GameSettings& settings, FileNotes& notes,
                       SystemPrinterProfile* printers, const std::string& chosen);

// The face the font dialog starts on: the report font when the printer has it, else empty.
std::string FontDialogPreset(const PrintSettings& print, const std::vector<std::string>& printerFonts);
// The font dialog confirmed: a face among the printer's fonts becomes the report font with its
// size, shown in the labels and stored as "FONT" and "FONTSIZE"; another face changes nothing.
// Returns whether the choice was taken.
bool ApplyFontChoice(PrintSettings& print, const GameSettings& settings, FileNotes& notes, OptionsForm& form,
                     const std::vector<std::string>& printerFonts, const std::string& face, double size);

struct SettingsWrite {
    std::string section, key, value;
    friend bool operator==(const SettingsWrite&, const SettingsWrite&) = default;
};

// The settings globals that "Save and Return" sets.
struct OptionsGlobals {
    std::string ginstructor, gassistant, gcourse, gsectionname, ggamename1;
    std::array<std::string, kMaxBanks + 1> gbankkey, gbankname;
    std::array<int16_t, kMaxBanks + 1> gplayers{};
    int16_t gnumberofbanks = 0, geconomy = 0, gposition = 0;
    std::string gcompetitive;
    float gcompquarter = 0;
    std::string gonecopyperplayer, gprintdate, gprintcover, gfontname;
    float gfontsize = 0;
};

struct OptionsSavePlan {
    std::string refusal;                // why the form cannot be saved; empty when it can
    std::vector<SettingsWrite> writes;  // in order; only values that differ from the file's
    OptionsGlobals globals;
};

// Computes what "Save and Return" writes and sets, without changing anything.
OptionsSavePlan PlanOptionsSave(const GameSettings& settings, const GameSetup& setup,
                                const PrintSettings& print, const OptionsForm& form);

// What "Save and Return" sets: the game's settings, the model state (its setup, and the economy it
// loads), the print settings, the catalogue entry, and the notes that keep a failed write.
struct OptionsSaveTarget {
    GameSettings& settings;
    ModelState& model;
    PrintSettings& print;
    GameCatalogue& catalogue;
    FileNotes& notes;
};

// "Save and Return": refuses an invalid form (returns false, message set), otherwise sets the
// globals, writes the settings, renames the catalogue entry and loads the game's economy; a write
// that fails is told in message (true is returned all the same: the rest is saved).
bool SaveOptions(OptionsSaveTarget to, const OptionsForm& form, std::string* message);

}  // namespace tlx

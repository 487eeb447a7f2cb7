// The options dialog without the window: what it shows for a game (read from the settings file,
// nothing written), the printer and font choices (held on the form until the save), what the
// teacher changed, and "Save and Return", which writes only those changes onto what other copies
// of the program saved meanwhile.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "commands/status_line.h"
#include "gamefiles/open_game.h"
#include "gamefiles/options_settings.h"
#include "platform/system_printer_profile.h"
#include "printing/print_primitives.h"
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
    std::string storedCompQuarter = "2.4";  // the competitive quarter the file holds, for the caption
    int Check1 = 0, Check2 = 0;
    bool Option1 = false;  // "One per Player"; otherwise "One per Bank"
    std::vector<std::string> PrnCombo;
    int prnIndex = -1;  // selected combo entry; -1 when the game's printer is not listed
    std::string DefaultPrinter, DefaultFont, Defaultfontsize;
    std::string printerNote;  // says when the game's printer is not installed on this machine
    // Names the stored values that their boxes do not take (players, the competitive quarter),
    // shown as the file holds them; empty when there are none.
    std::string loadNote;
};

// The tab the dialog shows whenever it opens (0-based): "Game Options".
constexpr int kGameOptionsTab = 2;
// Help context id of the tab control for a tab index (0..3); other indexes give -1.
int TabHelpContext(int tabIndex);

// An open dialog: what it showed when it opened (or at its last save) and what the settings file
// held then, the base against which its changes and another copy's are told apart.
struct OptionsSession {
    OptionsForm shown;
    StoredOptions stored;
};

// The load step for the game of settings.gsection: course, banks, game options and print options
// as the settings file holds them, the printers of the program's printer profile (none: no
// printers) each listed once. The game's printer is selected in the list; a printer that is not
// installed here stays the game's printer, unselected, and printerNote says so. Reads only.
OptionsSession LoadOptionsForm(const GameSettings& settings, const SystemPrinterProfile* printers);

// A printer picked in the combo: shown in the printer label as the game's printer (saved with the form).
void PrnComboClick(OptionsForm& form, int index);

// The competitive box ticked or cleared: its caption (ticked: the quarter the file holds), and a
// ticked box's empty quarter box shows that quarter, which the save then keeps.
void CompetitiveClick(OptionsForm& form);

// The Print Setup choice confirmed: the chosen printer becomes the form's printer, as a pick in
// the combo does.
void ApplyPrinterSetup(OptionsForm& form, const std::string& chosen);

// The size a font chooser's size box holds: true when its whole text (blanks around it allowed) is
// a number from 4 to 14, such as 10 or 10.5, read as the print and the settings reader read the
// stored size (FontSizeOfText).
bool FontSizeTaken(const std::string& text, double* size);
// What the font chooser says when it cannot take the text of its size box.
std::string FontSizeRefusal();

// The face the font dialog starts on: the form's font when the printer has it, else empty.
std::string FontDialogPreset(const OptionsForm& form, const std::vector<std::string>& printerFonts);
// The font dialog confirmed: a face among the printer's fonts becomes the form's font with its
// size (saved with the form); with no face chosen (empty) the size alone is taken; another face
// changes nothing. Returns whether the choice was taken.
bool ApplyFontChoice(OptionsForm& form, const std::vector<std::string>& printerFonts, const std::string& face,
                     double size);

// The settings the teacher changed: every control whose value differs from what the dialog showed,
// with the value the file is to hold (texts trimmed; the competitive quarter as typed).
std::vector<OptionValue> ChangedOptions(const OptionsForm& shown, const OptionsForm& form);
// How the dialog names a setting to the teacher, by its caption ("Choose an Economy", "Players of
// Bank 5").
std::string OptionLabel(OptionSetting setting, int bank);

// A text pasted into one of the dialog's text boxes, kept on one line: each line break in it (CR
// LF, CR, LF, a vertical tab, a form feed, the next-line mark or the line and paragraph
// separators) and each control character but the tab (NUL, escape, delete, the C1 controls)
// becomes one blank, which the box then shows as the setting will hold it. Returns whether text
// held one.
bool KeepOnOneLine(std::string& text);
// What the dialog says when a line break or control character pasted into the box of setting
// became a blank.
std::string LineBreakNote(OptionSetting setting, int bank);

struct OptionsSavePlan {
    std::string refusal;               // why the form cannot be saved; empty when it can
    std::vector<OptionValue> changes;  // what the save writes, in the dialog's order
};

// Checks the form and lists what "Save and Return" writes, without changing anything: a game
// without a name is refused, and so is a changed text that holds a line break, and changed players that are
// not wholly a whole number from 0 to 99, and, with the mode on, a changed or emptied competitive quarter
// that is not wholly one of 0.1 .. 5.4. A stored value that is left alone is never refused. Numbers are
// listed as the program writes them: players typed "+5", "2.0" or "-0" as 5, 2 and 0, the quarter with one
// decimal.
OptionsSavePlan PlanOptionsSave(const OptionsForm& shown, const OptionsForm& form);

// "Save and Return": refuses an invalid form; otherwise writes the teacher's changes onto the file
// as it is now (under its lock), and sets the game's settings, setup, print settings, printer and
// catalogue entry to what the file then holds, and loads the game's economy. Returns true when
// the dialog may close: everything was saved (message empty). Returns false with the reason in
// message when the form was refused, the file could not be written (nothing saved), or another copy
// changed some of the same settings to other values: those keep the other copy's values in the
// file, every other change is saved, and the session's base moves on so that saving again puts
// this form's values in. After a write the form's competitive caption names the quarter the file
// then holds. found, when given, learns what finishing a cut-off save of the file found, saved or
// not, for the status line of the command that opened the dialog. refusal, when given, is set to
// what message says as a value, for a line that keeps it (no words when saved): its words, and the
// advice its command is formed from (a refused write's), said as a line by SayLine.
bool SaveOptions(GameSettings& settings, ModelState& model, PrintSettings& print, PrinterChoice& printer,
                 GameCatalogue& catalogue, OptionsSession& session, OptionsForm& form, std::string* message,
                 InPlaceNotes* found = nullptr, LineMessage* refusal = nullptr);

}  // namespace tlx

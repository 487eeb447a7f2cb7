// The settings the options dialog edits, as the settings file holds them, and their save: only
// the settings the teacher changed, written onto a fresh read of the file under its lock, so that
// another copy's saved settings stay; where both copies changed one setting differently, the
// file keeps the other copy's value and the clash is told.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gamefiles/open_game.h"
#include "platform/profile_file.h"
#include "printing/print_settings.h"

namespace tlx {

// Players of one bank that a game can hold: more is a typing error, which the options dialog's box
// refuses and the settings reader tells.
constexpr int kMaxBankPlayers = 99;

// One setting of the options dialog. BankName and BankPlayers belong to a bank (1..8); Printer,
// Font and FontSize are common to every game; the others belong to the game's section.
enum class OptionSetting {
    Assistant,
    Course,
    Instructor,
    Section,
    Name,
    BankName,
    BankPlayers,
    Economy,
    Position,
    Competitive,
    CompQuarter,
    OneCopyPerPlayer,
    PrintDate,
    PrintCover,
    Printer,
    Font,
    FontSize,
};

// A setting with its bank (0 for a setting that is not a bank's) and a value as the file holds it.
struct OptionValue {
    OptionSetting setting;
    int bank = 0;
    std::string value;
    friend bool operator==(const OptionValue&, const OptionValue&) = default;
};

// What the file held for each setting of the dialog at one moment.
class StoredOptions {
  public:
    // The value as the file holds it (blanks around it trimmed); nullopt when the key is missing.
    std::optional<std::string> Raw(OptionSetting setting, int bank = 0) const;
    // The value as the settings reader takes it: a missing or empty print or mode flag reads as
    // its default ("Y", or "N" for the cover sheet), a missing competitive quarter as "2.4", a
    // number as far as the read takes it (kProfileValueChars characters).
    std::string Value(OptionSetting setting, int bank = 0) const;
    void Put(OptionSetting setting, int bank, std::optional<std::string> value);

  private:
    std::map<std::pair<OptionSetting, int>, std::string> values_;
};

// Reads the dialog's settings of the game settings.gsection and of the common section from the
// settings file; a missing or unreadable file reads as one without keys. Writes nothing.
StoredOptions ReadStoredOptions(const GameSettings& settings);

// A setting both copies changed: the other copy's value, which the file keeps, and this one's.
struct OptionClash {
    OptionSetting setting;
    int bank = 0;
    std::string theirs, mine;
};

struct OptionsSaveOutcome {
    bool saved = false;  // false: nothing was written, error says why
    std::string error;
    WriteAdvice advice;  // what error says to do
    std::vector<OptionClash> clashes;
    StoredOptions now;   // what the file holds after the save (after a failure: as read before it)
    InPlaceNotes found;  // what finishing a cut-off save of the file found, saved or not
};

// Saves the settings the teacher changed (changes, in the order the dialog lists them) onto the
// file as it is now, under its lock, with one replacement of the file. base is what the file held
// when the dialog showed the values the teacher changed. A setting the file still holds as in
// base takes the new value; one that another copy changed since keeps the other copy's value and
// is listed as a clash, unless the two values agree. When players changed, the game's bank count
// follows the highest bank that has players in the file as saved (kept when no bank has any).
// Changing the copies per page writes both of its keys.
OptionsSaveOutcome SaveOptionChanges(const GameSettings& settings, const StoredOptions& base,
                                     const std::vector<OptionValue>& changes);

// The file's highest cycle run ("HighCycle") becomes cycle when it holds a lower one: decided on a
// fresh read under the file's lock, so that a copy that ran from an older quarter never lowers
// what another copy reached. high receives the highest cycle run as the file then holds it (cycle
// when the write failed). A failed write returns false with its reason in notes.gsettingswriteerror
// (the first failure of a command stays there).
bool RaiseHighCycle(const GameSettings& settings, FileNotes& notes, int cycle, int* high);

// The game's quarter as a stored "CurrentCycle" value gives it (nullopt: the key is missing), as
// the settings reader and the Run take it: held within the period tables' cycles
// (kFirstCycle..kHighestStoredCycle), kDefaultCycle when missing or no number.
int StoredCycle(const std::optional<std::string>& value);
// The "CurrentCycle" value that the game's section holds in the file's text; nullopt when missing.
std::optional<std::string> FindCurrentCycle(const ProfileText& text, const std::string& section);

struct RunQuartersSave {
    bool saved = false;  // false: nothing was written (the reason is in gsettingswriteerror)
    bool moved = false;  // another copy had saved a later quarter, which the file keeps
    int current = 0;     // the game's quarter as the file holds it afterwards
};

// The end of a successful run, in one replacement of the file under its lock: "HighCycle" becomes
// high where the file holds less, and "CurrentCycle" becomes next, unless the file's quarter is
// no longer the one this copy last read or wrote (settings.gfilecurrentcycle) and is later than
// next: another copy has run or moved the game on since, and its quarter stays. A copy that
// re-runs an earlier quarter of its own still moves the game back, and one that runs the quarter
// another copy moved the game to moves it on. settings.gfilecurrentcycle follows what the file
// then holds. A
// failed write returns saved false with its reason in notes.gsettingswriteerror (the first failure
// of a command stays there) and current the quarter the file still holds.
RunQuartersSave SaveRunQuarters(GameSettings& settings, FileNotes& notes, int high, int next);

// The report printer and font that the common section names, for a print run; the printer is empty
// when the section names none. Only reads the file.
ReportPrinterChoice ReadPrintChoice(const GameSettings& settings);

// Names the system's default printer defaultPrinter as the report printer in the common section,
// when the section names none, so that the game's printer is that one from now on; under the lock,
// and another copy's printer named meanwhile stays. Returns the printer the file names afterwards:
// the other copy's, or defaultPrinter; empty, with nothing written, when there is no default
// printer. A failed write returns defaultPrinter with its reason in notes.gsettingswriteerror (the
// first failure of a command stays there): the print still goes to it.
std::string NameDefaultPrinter(const GameSettings& settings, FileNotes& notes,
                               const std::string& defaultPrinter);

}  // namespace tlx

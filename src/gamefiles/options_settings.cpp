// The options dialog's settings in the settings file: their keys, their reading, and the save that
// merges the teacher's changes onto what other copies saved.
#include "gamefiles/options_settings.h"

#include <algorithm>

#include "filesafety/game_file_spot.h"
#include "filesafety/program_folder_hold.h"
#include "gamefiles/game_settings.h"
#include "gamefiles/settings_damage.h"
#include "gamefiles/settings_text.h"
#include "platform/profile_file.h"
#include "printing/print_primitives.h"
#include "state/game_limits.h"

namespace tlx {

namespace {

const std::string kCommon = "DATA";

// Where a setting lives: the common section or the game's, under the key the save writes (the
// file matches keys without regard to case, so the reader's spellings name the same entries).
struct Place {
    bool common;
    std::string key;
};

Place PlaceOf(OptionSetting s, int bank) {
    switch (s) {
        case OptionSetting::Assistant:
            return {false, "assistant"};
        case OptionSetting::Course:
            return {false, "course"};
        case OptionSetting::Instructor:
            return {false, "INSTRUCTOR"};
        case OptionSetting::Section:
            return {false, "section"};
        case OptionSetting::Name:
            return {false, "Name"};
        case OptionSetting::BankName:
            return {false, "Bank" + std::to_string(bank)};
        case OptionSetting::BankPlayers:
            return {false, "Bank" + std::to_string(bank) + "Players"};
        case OptionSetting::Economy:
            return {false, "Economy"};
        case OptionSetting::Position:
            return {false, "Position"};
        case OptionSetting::Competitive:
            return {false, "Competitive"};
        case OptionSetting::CompQuarter:
            return {false, "CompQuarter"};
        case OptionSetting::OneCopyPerPlayer:
            return {false, "Onecopyperplayer"};
        case OptionSetting::PrintDate:
            return {false, "PRINTDATE"};
        case OptionSetting::PrintCover:
            return {false, "PRINTCover"};
        case OptionSetting::Printer:
            return {true, "PRINTER"};
        case OptionSetting::Font:
            return {true, "FONT"};
        case OptionSetting::FontSize:
            return {true, "FONTSIZE"};
    }
    return {false, ""};
}

bool IsBankSetting(OptionSetting s) {
    return s == OptionSetting::BankName || s == OptionSetting::BankPlayers;
}

// Every setting of the dialog with its bank, in the order the dialog lists them.
std::vector<std::pair<OptionSetting, int>> AllSettings() {
    std::vector<std::pair<OptionSetting, int>> all;
    for (int s = static_cast<int>(OptionSetting::Assistant); s <= static_cast<int>(OptionSetting::FontSize);
         ++s) {
        const auto setting = static_cast<OptionSetting>(s);
        if (IsBankSetting(setting)) {
            for (int k = 1; k <= kMaxBanks; ++k) all.emplace_back(setting, k);
        } else {
            all.emplace_back(setting, 0);
        }
    }
    return all;
}

std::optional<std::string> Find(const ProfileText& text, const std::string& section, const std::string& key) {
    std::string value;
    if (!text.Find(section, key, &value)) return std::nullopt;
    return value;
}

StoredOptions ReadFrom(const ProfileText& text, const std::string& section) {
    StoredOptions stored;
    for (const auto& [setting, bank] : AllSettings()) {
        const Place p = PlaceOf(setting, bank);
        stored.Put(setting, bank, Find(text, p.common ? kCommon : section, p.key));
    }
    return stored;
}

const std::string kHighCycle = "HighCycle";

// "HighCycle" becomes cycle where the file holds less, and never falls: a copy that ran from an
// older quarter must not lower what another copy reached. reached (when given) receives the
// higher of the two.
bool RaiseStoredHighCycle(ProfileText& text, const std::string& section, int cycle, int* reached) {
    const auto value = Find(text, section, kHighCycle);
    const int stored = value ? ProfileIntOf(*value, kHighCycleDefault) : kHighCycleDefault;
    if (reached) *reached = std::max(stored, cycle);
    if (cycle <= stored) return true;
    return text.Set(section, kHighCycle, std::to_string(cycle));
}

}  // namespace

std::optional<std::string> StoredOptions::Raw(OptionSetting setting, int bank) const {
    const auto it = values_.find({setting, bank});
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

namespace {

// A number's text as far as the game reads it: a value is read into a buffer of kProfileValueChars
// characters, so the dialog shows and counts what the game uses, even past that length.
std::string AsRead(OptionSetting setting, const std::string& v) {
    switch (setting) {
        case OptionSetting::BankPlayers:
        case OptionSetting::Economy:
        case OptionSetting::Position:
        case OptionSetting::CompQuarter:
        case OptionSetting::FontSize:
            break;
        default:
            return v;
    }
    int chars = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        if ((static_cast<unsigned char>(v[i]) & 0xC0) == 0x80) continue;
        if (chars == kProfileValueChars) return v.substr(0, i);
        ++chars;
    }
    return v;
}

}  // namespace

std::string StoredOptions::Value(OptionSetting setting, int bank) const {
    const std::optional<std::string> raw = Raw(setting, bank);
    const std::string v = AsRead(setting, raw.value_or(""));
    switch (setting) {
        case OptionSetting::PrintDate:
        case OptionSetting::Competitive:
        case OptionSetting::OneCopyPerPlayer:
            return v.empty() ? "Y" : v;
        case OptionSetting::PrintCover:
            return v.empty() ? "N" : v;
        case OptionSetting::CompQuarter:
            return raw ? v : "2.4";
        default:
            return v;
    }
}

void StoredOptions::Put(OptionSetting setting, int bank, std::optional<std::string> value) {
    if (value)
        values_[{setting, bank}] = std::move(*value);
    else
        values_.erase({setting, bank});
}

StoredOptions ReadStoredOptions(const GameSettings& settings) {
    std::string bytes;
    if (!ReadFileContents(PlaceGameFile(settings.ginifile), &bytes)) bytes.clear();
    return ReadFrom(ProfileText(bytes), settings.gsection);
}

OptionsSaveOutcome SaveOptionChanges(const GameSettings& settings, const StoredOptions& base,
                                     const std::vector<OptionValue>& changes) {
    OptionsSaveOutcome out;
    const std::string& game = settings.gsection;
    std::vector<OptionClash> clashes;
    StoredOptions now;
    auto edit = [&](ProfileText& text) {
        // The edit may be tried again only from the top: it starts over on each call.
        clashes.clear();
        bool playersWritten = false;
        for (const OptionValue& c : changes) {
            const Place p = PlaceOf(c.setting, c.bank);
            const std::string& section = p.common ? kCommon : game;
            const std::optional<std::string> fresh = Find(text, section, p.key);
            if (fresh && *fresh == c.value) continue;  // the file holds it already
            if (fresh != base.Raw(c.setting, c.bank)) {
                clashes.push_back({c.setting, c.bank, fresh.value_or(""), c.value});
                continue;
            }
            if (!text.Set(section, p.key, c.value)) return false;
            if (c.setting == OptionSetting::BankPlayers) playersWritten = true;
            // Nothing reads the copies-per-bank key, but it has always been kept the opposite.
            if (c.setting == OptionSetting::OneCopyPerPlayer &&
                !text.Set(game, "Onecopyperbank", c.value == "Y" ? "N" : "Y"))
                return false;
        }
        if (playersWritten) {
            // Banks in play: up to the highest bank with players, among the players of both copies.
            int highest = 0;
            for (int k = 1; k <= kMaxBanks; ++k)
                if (StoredNumber16(AsRead(
                        OptionSetting::BankPlayers,
                        Find(text, game, PlaceOf(OptionSetting::BankPlayers, k).key).value_or(""))) > 0)
                    highest = k;
            if (highest > 0 && Find(text, game, "Numberofbanks") != std::to_string(highest) &&
                !text.Set(game, "NUMBEROFBANKS", std::to_string(highest)))
                return false;
        }
        now = ReadFrom(text, game);
        return true;
    };
    GameFileSpot spot = PlaceGameFile(settings.ginifile);
    // A settings file gone since the dialog read it (moved away, removed) is not made anew with this
    // dialog's changes alone: every other game it listed would be lost from it.
    if (MovedFolderRefusal(spot).empty() && NothingAtSpot(spot)) {
        out.error = "the settings file is missing: it is expected at " + settings.ginifile +
                    "; put it back there and Save again, or Cancel";
        out.now = base;
        return out;
    }
    if (!EditSettingsFile(spot, edit, &out.error, &out.advice, nullptr, &out.found)) {
        out.now = base;
        return out;
    }
    out.saved = true;
    out.clashes = std::move(clashes);
    out.now = std::move(now);
    return out;
}

bool RaiseHighCycle(const GameSettings& settings, FileNotes& notes, int cycle, int* high) {
    int reached = cycle;
    std::string error;
    WriteAdvice advice;
    const bool ok = EditSettingsFile(
        settings.ginifile,
        [&](ProfileText& text) { return RaiseStoredHighCycle(text, settings.gsection, cycle, &reached); },
        &error, &advice, nullptr, &notes.finishNotes);
    if (high) *high = ok ? reached : cycle;
    if (!ok) notes.NoteSettingsWriteFailure(error, advice);
    return ok;
}

namespace {

const std::string kCurrentCycle = "CurrentCycle";

}  // namespace

int StoredCycle(const std::optional<std::string>& value) {
    return std::clamp(value ? ProfileIntOf(*value, kDefaultCycle) : kDefaultCycle, kFirstCycle,
                      kHighestStoredCycle);
}

std::optional<std::string> FindCurrentCycle(const ProfileText& text, const std::string& section) {
    return Find(text, section, kCurrentCycle);
}

RunQuartersSave SaveRunQuarters(GameSettings& settings, FileNotes& notes, int high, int next) {
    RunQuartersSave out;
    std::optional<std::string> found;
    std::string error;
    WriteAdvice advice;
    out.saved = EditSettingsFile(
        settings.ginifile,
        [&](ProfileText& text) {
            found = FindCurrentCycle(text, settings.gsection);
            // Another copy saved a quarter since this copy read the file: its quarter stays when it
            // is later than this run's next one, so that a copy opened long ago never moves the
            // game back. An earlier one (or the very quarter this run ran) gives way, as it would
            // to the same run in that copy.
            out.moved = found != settings.gfilecurrentcycle && StoredCycle(found) > next;
            if (!out.moved && !text.Set(settings.gsection, kCurrentCycle, std::to_string(next))) return false;
            return RaiseStoredHighCycle(text, settings.gsection, high, nullptr);
        },
        &error, &advice, nullptr, &notes.finishNotes);
    if (!out.saved) {
        out.moved = false;
        notes.NoteSettingsWriteFailure(error, advice);
        // The file keeps what it held: the game stands where the file says, as far as it can be read.
        const ProfileSnapshot file(settings.ginifile);
        found = file.Read() ? FindCurrentCycle(file.Text(), settings.gsection) : settings.gfilecurrentcycle;
        out.current = StoredCycle(found);
        return out;
    }
    if (out.moved) {
        settings.gfilecurrentcycle = found;
        out.current = StoredCycle(found);
    } else {
        settings.gfilecurrentcycle = std::to_string(next);
        out.current = next;
    }
    return out;
}

ReportPrinterChoice ReadPrintChoice(const GameSettings& settings) {
    ReportPrinterChoice choice;
    const ProfileSnapshot file(settings.ginifile);
    choice.printer = file.GetString(kCommon, "PRINTER", "");
    choice.font = file.GetString(kCommon, "FONT", "");
    const std::string size = file.GetString(kCommon, "fontsize", "");
    choice.fontSize = ReportFontSizeOf(size);
    choice.fontSizeNote = FontSizeSettingNote(size);
    return choice;
}

std::string NameDefaultPrinter(const GameSettings& settings, FileNotes& notes,
                               const std::string& defaultPrinter) {
    if (defaultPrinter.empty()) return "";
    std::string printer = defaultPrinter;
    std::string error;
    WriteAdvice advice;
    EditSettingsFile(
        settings.ginifile,
        [&](ProfileText& text) {
            const std::optional<std::string> now = Find(text, kCommon, "PRINTER");
            if (now && !now->empty()) {
                printer = *now;
                return true;
            }
            return text.Set(kCommon, "PRINTER", defaultPrinter);
        },
        &error, &advice, nullptr, &notes.finishNotes);
    if (!error.empty()) notes.NoteSettingsWriteFailure(error, advice);
    return printer;
}

}  // namespace tlx

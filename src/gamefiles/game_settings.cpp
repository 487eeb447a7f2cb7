// The settings reader: every read and write-back in the order the settings file and the options
// dialog see them, with out-of-range values held inside the tables they index.
#include "gamefiles/game_settings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "gamefiles/data_folder_word.h"
#include "gamefiles/options_settings.h"
#include "gamefiles/settings_damage.h"
#include "gamefiles/settings_text.h"
#include "messages/sentence.h"
#include "platform/profile_file.h"
#include "platform/program_info.h"
#include "platform/text_trim.h"
#include "printing/print_primitives.h"
#include "state/economy.h"
#include "state/game_limits.h"
#include "state/numeric.h"
#include "state/period_tables.h"
#include "state/text_chars.h"

namespace tlx {

namespace {

class SettingsReader {
  public:
    // The file is read once for all the keys, by the command that shares the read: a run reads the
    // settings back after its last quarter, and reading the file for each of some thirty keys
    // took longer than simulating a quarter.
    SettingsReader(const GameSettings& settings, FileNotes& notes, int gamenumber,
                   const ProfileSnapshot& file)
        : settings_(settings),
          notes_(notes),
          game_(gamenumber),
          sec_(settings.gsection),
          file_(file),
          refusal_(DamagedSettingsRefusal(file.Text())) {}

    std::string Text(const std::string& key, const std::string& def = "") {
        return file_.GetString(sec_, key, def);
    }

    // A key of another section of the same file.
    std::string Text(const std::string& section, const std::string& key, const std::string& def) {
        return file_.GetString(section, key, def);
    }
    int Int(const std::string& section, const std::string& key, int def) {
        return file_.GetInt(section, key, def);
    }

    // Whether the game's section has the key.
    bool Has(const std::string& key) const { return file_.Text().Find(sec_, key, nullptr); }
    // The key's value as the file holds it; none when it is missing.
    std::optional<std::string> Raw(const std::string& key) const {
        std::string v;
        if (!file_.Read() || !file_.Text().Find(sec_, key, &v)) return std::nullopt;
        return v;
    }

    // A print or mode flag: when missing or empty its default is taken, and written back (under
    // the spelling the writer uses) with the others at the end of the read.
    std::string Flag(const std::string& key, const std::string& write_key, const std::string& def) {
        std::string v = Text(key);
        if (v.empty()) {
            defaults_.push_back({write_key, def});
            v = def;
        }
        return v;
    }

    // The flags' defaults in one replacement of the file, each only where the file still lacks
    // it: another copy may have written it since. Never into a file with text the program cannot
    // read: the teacher is told instead which settings the game lacks.
    void WriteBack() {
        if (defaults_.empty() || !refusal_.empty()) return;
        std::string error;
        WriteAdvice advice;
        const bool ok = EditSettingsFile(
            settings_.ginifile,
            [&](ProfileText& text) {
                for (const auto& [key, value] : defaults_) {
                    std::string now;
                    if (text.Find(sec_, key, &now) && !now.empty()) continue;
                    if (!text.Set(sec_, key, value)) return false;
                }
                return true;
            },
            &error, &advice, nullptr, &notes_.finishNotes);
        if (ok) return;
        notes_.NoteSettingsWriteFailure(error, advice);
        for (const auto& [key, value] : defaults_) unsaved_.push_back(key + "=" + value);
    }

    // The write-backs that failed, in one sentence, unless the command reports its failed writes
    // itself (it met one before this read): what was not saved, then why, so that the reason's
    // advice (what to do about a folder or file this user may not write) is the last word read.
    void NoteUnsaved(bool reportedByCommand) {
        if (unsaved_.empty() || reportedByCommand) return;
        std::string keys;
        for (const std::string& k : unsaved_) keys += (keys.empty() ? "" : ", ") + k;
        Note("defaults of game " + Game() + " not saved (" + keys +
             "): " + SettingsWriteFailure(settings_, notes_));
    }

    // In a file with text the program cannot read, a missing setting may be one the damage took:
    // the teacher is told which the game lacks and what is used in their place, since nothing is
    // written back.
    void NoteMissing(const std::vector<std::pair<std::string, std::string>>& used) {
        if (refusal_.empty()) return;
        std::string list;
        for (const auto& [key, value] : used) {
            if (Has(key)) continue;
            list += (list.empty() ? "" : ", ") + key + " (" + value + ")";
        }
        if (!list.empty())
            Note("game " + Game() + " lacks settings and uses in their place: " + list +
                 "; nothing is written into the settings file until it is repaired");
    }

    // Whether a missing line is told: where the game's figures or quarter follow from the setting
    // and New Game writes it, a missing line is a line lost or deleted, and the game would run on a
    // default untold; where a new game's file lacks it (players of banks 2 to 8) or nothing the
    // teacher sees follows from it, the default is taken without a word.
    enum class IfMissing { Silent, Told };
    // Whether a blank value is told: Set Options writes one for a bank's players whose box the
    // teacher left empty (no players), so there it is the teacher's own; anywhere else it is a value
    // lost, told with the value used.
    enum class IfBlank { Told, Default };

    // What keeps a setting's value (raw: the line's value, none when the line is missing; v: the
    // value as the game reads it) from being used as written, before its range is checked: "is
    // missing", "is empty", or the words of NumberTextFault. Empty when there is nothing to tell. A
    // file with text the program cannot read tells its missing settings in one note of its own
    // (NoteMissing), and a section that is no game (no name) has nothing a teacher set to miss.
    std::string Fault(const std::optional<std::string>& raw, const std::string& v, NumberRead read,
                      IfMissing missing, IfBlank blank) const {
        if (!raw) return missing == IfMissing::Told && refusal_.empty() && IsGame() ? "is missing" : "";
        if (TrimBlanksAndTabs(v).empty()) return blank == IfBlank::Told ? "is empty" : "";
        return NumberTextFault(v, read);
    }

    // The key's integer read (its sign and leading digits; def when it is missing or empty) held
    // within lo..hi: the number the game uses is the one checked. An empty value, text beyond those
    // digits ("1e1", "6.7", "8 banks"), a number outside the range and, where missing says so, a
    // missing line are noted with the value used in its place.
    int Integer(const std::string& key, int def, int lo, int hi, IfMissing missing,
                const std::function<std::string(int)>& usedText) {
        const int read = file_.GetInt(sec_, key, def);
        const int used = std::clamp(read, lo, hi);
        std::string what = Fault(Raw(key), Text(key), NumberRead::Integer, missing, IfBlank::Told);
        if (what.empty() && used != read) what = "is out of range";
        if (!what.empty()) NoteUnusable(key, what, usedText(used));
        return used;
    }

    // The game's current quarter as the file holds it, read as every reader of a stored quarter
    // reads it (StoredCycle). A missing line, a value the game cannot use as written, one outside
    // the quarters a game is saved within, and a quarter before the first a Run can replay (0, -0,
    // -1, or text read as 0) are said with the quarter used: the period box would show it without a
    // word, and only the Run would refuse it.
    int CurrentCycle(const CycleState& cycle) {
        const std::optional<std::string> raw = Raw("CurrentCycle");
        const int used = StoredCycle(raw);
        const std::string v = Text("CurrentCycle");
        std::string what = Fault(raw, v, NumberRead::Integer, IfMissing::Told, IfBlank::Told);
        if (what.empty() && raw && ProfileIntOf(v, kDefaultCycle) != used) what = "is out of range";
        if (what.empty() && used < 1) what = "names a quarter no Run can replay";
        std::string usedText =
            std::to_string(used) + " (Quarter " + QuarterLabelText(cycle.gcyclelabel(used)) + ")";
        if (used < 1)
            usedText +=
                ": " + QuarterLabelText(FirstRunLabel(cycle)) + " is the first quarter that can be run";
        if (!what.empty()) NoteUnusable("CurrentCycle", what, usedText);
        return used;
    }

    // Says so when the key holds what the game cannot use as written (Fault: a missing line where
    // missing says so, an empty value where blank says so, no number, a fraction where a whole
    // number belongs) or a number that does not fit (the out-of-range words say how). used is
    // what the game takes in its place; nothing is written back for it.
    void Usable(const std::string& key, bool whole, const std::function<bool(double)>& fits,
                const std::string& outside, const std::string& used, IfMissing missing, IfBlank blank) {
        const std::optional<std::string> raw = Raw(key);
        // As the game reads it: a value longer than the read takes is checked as far as it is read.
        const std::string v = Text(key);
        std::string what = Fault(raw, v, whole ? NumberRead::Whole : NumberRead::Any, missing, blank);
        if (what.empty() && raw && !TrimBlanksAndTabs(v).empty() && !fits(LeadingNumber(v))) what = outside;
        if (!what.empty()) NoteUnusable(key, what, used);
    }

    // A print or mode flag that the game reads as on only for "Y" (Competitive also "y"): another
    // text ("Yes", "1", "y" where only "Y" counts) is off, and said so with the value used. A
    // missing or empty flag has its default written back, without a word.
    void FlagUsable(const std::string& key, const std::string& value, bool on, bool lowerToo) {
        if (value == "Y" || value == "N" || (lowerToo && (value == "y" || value == "n"))) return;
        if (!Raw(key) || TrimBlanksAndTabs(*Raw(key)).empty()) return;
        Note("Setting " + key + "=" + value + " of game " + Game() + " is neither Y nor N; using " +
             (on ? "Y" : "N"));
    }

    // The same for a quarter of the common section that only a hand edit sets ("LowP", "LowD"),
    // read as its leading number: text that is no number, or more than one, and a quarter after
    // last (where the box that takes quarters from it would take none) are said with the quarter
    // the game takes. A missing key takes its default without a word.
    Single CommonQuarter(const std::string& key, const std::string& def, Single last,
                         const std::string& box) {
        std::string raw;
        if (!file_.Read() || !file_.Text().Find("Data", key, &raw)) return LeadingNumber(def);
        const std::string v = Text("Data", key, def);
        const double read = LeadingNumber(v);
        // No quarter lies before 0.0; one after the last (1e1, 1e99) would shut the box.
        const bool after = !(static_cast<float>(read) <= last.f());
        const bool inRange = read >= 0 && !after;
        const Single used = inRange ? read : LeadingNumber(def);
        std::string what = Fault(raw, v, NumberRead::Any, IfMissing::Silent, IfBlank::Told);
        if (what.empty() && after)
            what = "is after " + QuarterLabelText(last) + ", the last quarter the " + box + " takes";
        if (what.empty() && !inRange) what = "is out of range";
        if (!what.empty())
            Note("Setting " + key + "=" + v + " of the settings file " + what + "; using " +
                 QuarterLabelText(used));
        return used;
    }

    // A setting given twice in a section, in any spelling: every reader and writer takes the first,
    // so a later line the teacher may have meant is said, naming the line that counts.
    void NoteRepeated(const std::string& section, const std::string& whose) {
        if (!file_.Read()) return;
        std::vector<std::pair<std::string, int>> seen;  // lower-case name, line
        for (const ProfileText::SettingLine& l : file_.Text().SettingLines(section)) {
            const std::string lower = AsciiLower(l.name);
            const auto first =
                std::find_if(seen.begin(), seen.end(), [&](const auto& n) { return n.first == lower; });
            if (first == seen.end()) {
                seen.emplace_back(lower, l.line);
                continue;
            }
            Note("Setting " + std::string(TrimBlanksAndTabs(l.text)) + " (line " + std::to_string(l.line) +
                 ") of " + whose + " is not read: line " + std::to_string(first->second) +
                 " gives the same setting");
        }
    }

    // A line edited by hand may carry a control character (an escape pasted with a coloured
    // terminal's text, a delete), which the windows and the reports would show raw and no setting
    // typed in the program can hold: it is told by its key and line, never quoted, so that what it
    // does to a terminal or the status line is not done.
    void NoteControlCharacters(const std::string& section, const std::string& whose) {
        if (!file_.Read()) return;
        for (const ProfileText::SettingLine& l : file_.Text().SettingLines(section)) {
            if (!HoldsControlByte(l.text)) continue;
            std::string key = l.name;
            for (char& ch : key)
                if (IsControlByte(static_cast<unsigned char>(ch))) ch = '?';
            Note("Setting " + key + " (line " + std::to_string(l.line) + ") of " + whose +
                 " holds a control character, which a setting cannot hold: type the value again in "
                 "the Options window, or remove the character in a text editor");
        }
    }

    // "Setting Economy=9 of game 01 is out of range; using 1"; a missing line is named without
    // "=": "Setting Economy of game 01 is missing; using 1".
    void NoteUnusable(const std::string& key, const std::string& what, const std::string& used) {
        const std::string setting = Raw(key) ? key + "=" + Text(key) : key;
        Note("Setting " + setting + " of game " + Game() + " " + what + "; using " + used);
    }

    void Note(const std::string& text) { corrections_.push_back(text); }

    std::string Notes() const {
        std::string all;
        for (const std::string& n : corrections_) all += (all.empty() ? "" : "; ") + n;
        return all;
    }

  private:
    std::string Game() const { return TwoDigits(game_); }
    // Whether the section is a game: one with a name.
    bool IsGame() const {
        const std::optional<std::string> name = Raw("Name");
        return name && !TrimBlanksAndTabs(*name).empty();
    }

    const GameSettings& settings_;
    FileNotes& notes_;
    const int game_;
    const std::string sec_;
    const ProfileSnapshot& file_;
    const std::string refusal_;
    std::vector<std::pair<std::string, std::string>> defaults_;
    std::vector<std::string> corrections_;
    std::vector<std::string> unsaved_;
};

// The data folder of a game from its "DATADIRECTORY" text: the program folder when empty, a
// relative path taken from the program folder, always ending in "/".
std::string DataFolderFromSetting(const std::string& setting) {
    std::string dir = setting;
    if (dir.empty()) dir = ProgramFolder();
    if (dir[0] != '/') dir = ProgramFolder() + "/" + dir;
    if (dir.back() != '/') dir += '/';
    return dir;
}

}  // namespace

static void ReadGameSettingsAt(GameSettingsTarget to, int index, std::optional<int> currentCycle,
                               const ProfileSnapshot& file);

std::string SettingsWriteFailure(const GameSettings& settings, const FileNotes& notes) {
    if (notes.gsettingswriteerror.empty()) return "";
    return "could not write the settings file " + settings.ginifile + " (" + notes.gsettingswriteerror + ")";
}

void ReadGameSettings(GameSettingsTarget to, int index) {
    ReadGameSettingsAt(to, index, std::nullopt, ProfileSnapshot(to.settings.ginifile));
}

void ReadGameSettings(GameSettingsTarget to, int index, const ProfileSnapshot& file) {
    ReadGameSettingsAt(to, index, std::nullopt, file);
}

void ReadGameSettings(GameSettingsTarget to, int index, int currentCycle) {
    ReadGameSettingsAt(to, index, currentCycle, ProfileSnapshot(to.settings.ginifile));
}

namespace {

// The print and mode flags, each written back when missing, with the options dialog's controls
// they set; competitive mode brings its quarter. A flag that is on for "Y" alone (competitive mode
// also for "y") and holds another text is told with what it reads as.
void ReadFlags(SettingsReader& r, GameSettings& settings, GameSetup& setup, PrintSettings& print) {
    print.gprintdate = r.Flag("Printdate", "printdate", "Y");
    settings.gparms.Check1 = print.gprintdate == "Y" ? 1 : 0;

    print.gbreakupbybank = r.Flag("BreakUpByBank", "BreakUpByBank", "Y").substr(0, 1);

    print.gprintheader = r.Flag("PrintHeader", "printHeader", "Y");

    setup.gcompetitive = r.Flag("Competitive", "Competitive", "Y");
    if (!CompetitiveOn(setup.gcompetitive)) {
        settings.gparms.Gcompflagx = 0;
        settings.gparms.CompQtr.clear();
    } else {
        setup.gcompquarter = LeadingNumber(r.Text("CompQuarter", "2.4"));
        settings.gparms.Gcompflagx = 1;
        settings.gparms.CompQtr = QuarterLabelText(setup.gcompquarter);
        r.Usable(
            "CompQuarter", false, [](double q) { return IsCompetitiveQuarter(static_cast<float>(q)); },
            "is not a quarter from 0.1 to 5.4", CompetitiveQuarterInUse(setup.gcompquarter),
            SettingsReader::IfMissing::Told, SettingsReader::IfBlank::Told);
    }

    print.gprintreverse = r.Flag("PrintReverse", "PrintReverse", "N");
    print.gprintcover = r.Flag("PrintCover", "PrintCover", "N");
    print.gonecopyperplayer = r.Flag("OneCopyPerPlayer", "OneCopyPerPlayer", "Y");
    settings.gparms.Option1 = print.gonecopyperplayer == "Y";
    r.FlagUsable("Competitive", setup.gcompetitive, CompetitiveOn(setup.gcompetitive), true);
    r.FlagUsable("OneCopyPerPlayer", print.gonecopyperplayer, print.gonecopyperplayer == "Y", false);
    r.FlagUsable("Printdate", print.gprintdate, print.gprintdate == "Y", false);
    r.FlagUsable("PrintCover", print.gprintcover, print.gprintcover == "Y", false);
}

// The banks' names as keyed and their players, the economy and the starting position: each number
// rounded half to even into 16 bits (StoredNumber16), and a value that names none the game can use
// told with the one used.
void ReadBanksAndSetup(SettingsReader& r, GameSettings& settings, GameSetup& setup, bool onePerPlayer) {
    for (int k = 1; k <= kMaxBanks; ++k) {
        settings.gbankkey(k) = r.Text("Bank" + std::to_string(k));
        const std::string players = "Bank" + std::to_string(k) + "Players";
        setup.gplayers(k) = StoredNumber16(r.Text(players));
        // Told as the options dialog tells it: players its box would not take, though the game
        // uses them as read, with what they come to.
        r.Usable(
            players, true, [](double p) { return p >= 0 && p <= kMaxBankPlayers; }, "is out of range",
            PlayersInUse(setup.gplayers(k), onePerPlayer), SettingsReader::IfMissing::Silent,
            SettingsReader::IfBlank::Default);
    }
    // The run loads economy 2 to 8 as named and economy 1 for any other value, and the second
    // starting position for anything but 1: a value that names neither is told with the one used.
    setup.geconomy = StoredNumber16(r.Text("Economy"));
    r.Usable(
        "Economy", true, [](double e) { return e >= 1 && e <= kEconomyCount; }, "is out of range",
        std::to_string(EconomyInUse(setup.geconomy)), SettingsReader::IfMissing::Told,
        SettingsReader::IfBlank::Told);
    setup.gposition = StoredNumber16(r.Text("Position"));
    r.Usable(
        "Position", true, [](double p) { return p == 1 || p == 2; }, "is out of range",
        setup.gposition == 1 ? "1" : "2", SettingsReader::IfMissing::Told, SettingsReader::IfBlank::Told);
}

// In a file with text the program cannot read nothing is written back: the settings the game
// lacks are named with what it uses in their place.
void NoteLackedSettings(SettingsReader& r, const GameSetup& setup, const CycleState& cycle,
                        const PrintSettings& print, int cc, int banks) {
    std::vector<std::pair<std::string, std::string>> used = {
        {"CurrentCycle", "Quarter " + QuarterLabelText(cycle.gcyclelabel(cc))},
        {"Numberofbanks", std::to_string(banks)},
        {"Economy", std::to_string(EconomyInUse(setup.geconomy))},
        {"Position", std::to_string(setup.gposition == 1 ? 1 : 2)},
        {"Competitive", setup.gcompetitive},
    };
    if (CompetitiveOn(setup.gcompetitive))
        used.emplace_back("CompQuarter", QuarterLabelText(setup.gcompquarter));
    for (const auto& [key, value] : std::initializer_list<std::pair<const char*, const std::string&>>{
             {"Printdate", print.gprintdate},
             {"PrintHeader", print.gprintheader},
             {"BreakUpByBank", print.gbreakupbybank},
             {"PrintReverse", print.gprintreverse},
             {"PrintCover", print.gprintcover},
             {"OneCopyPerPlayer", print.gonecopyperplayer}})
        used.emplace_back(key, value);
    r.NoteMissing(used);
}

}  // namespace

static void ReadGameSettingsAt(GameSettingsTarget to, int index, std::optional<int> currentCycle,
                               const ProfileSnapshot& file) {
    if (index < 0 || index > 99) return;
    GameSettings& settings = to.settings;
    GameSetup& setup = to.model;
    CycleState& cycle = to.model;
    const bool failedBefore = !to.notes.gsettingswriteerror.empty();

    // The game at the position, its section and data folder.
    to.catalogue.ggamenumber = to.catalogue.ggamenum(index);
    settings.gsection = "DATA" + TwoDigits(to.catalogue.ggamenumber);
    SettingsReader r(settings, to.notes, to.catalogue.ggamenumber, file);
    settings.gdatadir = DataFolderFromSetting(r.Text("DATADIRECTORY", ProgramFolder()));
    WeighDataFolder(settings, file, to.catalogue.ggamenumber);

    // The current quarter; what follows from it is derived once the game's number of banks is read.
    // The quarter as this copy found it in the file is kept, to tell a quarter another copy saved
    // since: a run keeps that quarter when it is later than the run's next one, so that a copy
    // opened long ago never moves the game back, and the period box follows it while this copy
    // still stands where it found the game.
    const int cc =
        currentCycle ? std::clamp(*currentCycle, kFirstCycle, kHighestStoredCycle) : r.CurrentCycle(cycle);
    if (!currentCycle) settings.gfilecurrentcycle = r.Raw("CurrentCycle");

    // The earliest quarters of the period box and the decision form, from the common section.
    cycle.glowp = r.CommonQuarter("LowP", "1.4", cycle.gcyclelabel(kHighestStoredCycle), "period box");
    cycle.glowd = r.CommonQuarter("LowD", "2.2", LastDecidedLabel(cycle), "decision form");

    ReadFlags(r, settings, setup, to.print);
    setup.ghighcycle = static_cast<int16_t>(r.Integer("HighCycle", kHighCycleDefault, INT16_MIN, INT16_MAX,
                                                      SettingsReader::IfMissing::Silent,
                                                      [](int h) { return std::to_string(h); }));
    ReadBanksAndSetup(r, settings, setup, to.print.gonecopyperplayer == "Y");

    // The report size of every game: one the reports cannot print in is told with the size used.
    if (const std::string size = FontSizeSettingNote(r.Text("Data", "FONTSIZE", "")); !size.empty())
        r.Note(AsSentence(size));

    // The decision form starts at bank 1 in the current year.
    to.edit.gdecbank = 1;
    to.table.gdecyear = ToInt16(cycle.gcyclelabel(cc));

    // The game's banks and their names. No bank at all would run an empty game and call it a
    // success, so 0 or less counts as one, as more than eight counts as eight.
    const int banks = r.Integer("Numberofbanks", 1, 1, kMaxBanks, SettingsReader::IfMissing::Told,
                                [](int b) { return std::to_string(b); });
    setup.ggamebanks = static_cast<int16_t>(banks);
    NameGameBanks(settings, setup);

    // The current quarter with its labels and the banks in play (one until quarter 2.2).
    SetCurrentCycle(to.model, cc);

    r.NoteRepeated("Data", "the settings file");
    r.NoteRepeated(settings.gsection, "game " + TwoDigits(to.catalogue.ggamenumber));
    r.NoteControlCharacters("Data", "the settings file");
    r.NoteControlCharacters(settings.gsection, "game " + TwoDigits(to.catalogue.ggamenumber));
    r.WriteBack();
    r.NoteUnsaved(failedBefore);
    NoteLackedSettings(r, setup, cycle, to.print, cc, banks);
    to.notes.gsettingsnote = r.Notes();
}

void NameGameBanks(const GameSettings& settings, GameSetup& setup) {
    for (int k = 1; k <= kMaxBanks; ++k)
        setup.gbankname(k) = k <= setup.ggamebanks ? settings.gbankkey(k) : "Bank" + std::to_string(k);
}

void ReadSystemPrinters(GameSettings& settings, PrinterChoice& printer,
                        const SystemPrinterProfile* printers) {
    if (!printers) return;
    settings.gparms.PrnCombo = printers->KeyNames("PrinterPorts");
    printer.gdefaultprinter = printers->DefaultPrinter();
}

}  // namespace tlx

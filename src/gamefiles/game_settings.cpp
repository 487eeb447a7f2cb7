// The settings reader: every read and write-back in the order the settings file and the options
// dialog see them, with out-of-range values held inside the tables they index.
#include "gamefiles/game_settings.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "gamefiles/settings_text.h"
#include "platform/profile_file.h"
#include "platform/program_info.h"
#include "state/game_limits.h"
#include "state/numeric.h"

namespace tlx {

namespace {

// The current cycle indexes the period tables four cycles ahead (up to 25), and no writer ever
// goes past 17 (5.1, after the run of 4.4).
constexpr int kLowestCycle = -1;
constexpr int kHighestCycle = 17;

class SettingsReader {
  public:
    // The file is read once for all the keys (and again after a write-back): a run reads the
    // settings back after its last quarter, and reading the file for each of some thirty keys
    // took longer than simulating a quarter.
    SettingsReader(GameState& gs) : gs_(gs), ini_(gs.ginifile), sec_(gs.gsection), file_(ini_) {}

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

    // A print or mode flag: when missing or empty its default is written back (under the
    // spelling the writer uses) and taken.
    std::string Flag(const std::string& key, const std::string& write_key, const std::string& def) {
        std::string v = Text(key);
        if (v.empty()) {
            if (!WriteSettingsKey(gs_, sec_, write_key, def)) unsaved_.push_back(write_key + "=" + def);
            file_.Reread();
            v = def;
        }
        return v;
    }

    // The write-backs that failed, in one sentence, unless the command reports its failed writes
    // itself (it met one before this read).
    void NoteUnsaved(bool reportedByCommand) {
        if (unsaved_.empty() || reportedByCommand) return;
        std::string keys;
        for (const std::string& k : unsaved_) keys += (keys.empty() ? "" : ", ") + k;
        Note(SettingsWriteFailure(gs_) + "; defaults of game " + Game() + " not saved: " + keys);
    }

    // A whole number kept within lo..hi; a correction is noted.
    int Whole(const std::string& key, int def, int lo, int hi) {
        const int v = file_.GetInt(sec_, key, def);
        if (v >= lo && v <= hi) return v;
        const int used = std::clamp(v, lo, hi);
        OutOfRange(key, used);
        return used;
    }

    // A number rounded half to even into 16 bits; one that does not fit is clamped and noted.
    int16_t Number16(const std::string& key) {
        const double v = LeadingNumber(Text(key));
        try {
            return ToInt16(v);
        } catch (const OverflowError&) {
            const int16_t used = v < 0 ? INT16_MIN : INT16_MAX;
            OutOfRange(key, used);
            return used;
        }
    }

    void OutOfRange(const std::string& key, int used) {
        Note("Setting " + key + "=" + Text(key) + " of game " + Game() + " is out of range; using " +
             std::to_string(used));
    }

    void Note(const std::string& text) { notes_.push_back(text); }

    std::string Notes() const {
        std::string all;
        for (const std::string& n : notes_) all += (all.empty() ? "" : "; ") + n;
        return all;
    }

  private:
    std::string Game() const { return TwoDigits(gs_.ggamenumber); }

    GameState& gs_;
    const std::string ini_;
    const std::string sec_;
    ProfileSnapshot file_;
    std::vector<std::string> notes_;
    std::vector<std::string> unsaved_;
};

}  // namespace

static void ReadGameSettingsAt(GameState& gs, int index, std::optional<int> currentCycle);

std::string DataFolderFromSetting(const std::string& setting) {
    std::string dir = setting;
    if (dir.empty()) dir = ProgramFolder();
    if (dir[0] != '/') dir = ProgramFolder() + "/" + dir;
    if (dir.back() != '/') dir += '/';
    return dir;
}

bool WriteSettingsKey(GameState& gs, const std::string& section, const std::string& key,
                      const std::string& value) {
    std::string error;
    if (WritePrivateProfileString(section, key, value, gs.ginifile, &error)) return true;
    if (gs.gsettingswriteerror.empty()) gs.gsettingswriteerror = error.empty() ? "unknown reason" : error;
    return false;
}

std::string SettingsWriteFailure(const GameState& gs) {
    if (gs.gsettingswriteerror.empty()) return "";
    return "could not write the settings file " + gs.ginifile + " (" + gs.gsettingswriteerror + ")";
}

void ReadGameSettings(GameState& gs, int index) {
    ReadGameSettingsAt(gs, index, std::nullopt);
}

void ReadGameSettings(GameState& gs, int index, int currentCycle) {
    ReadGameSettingsAt(gs, index, currentCycle);
}

static void ReadGameSettingsAt(GameState& gs, int index, std::optional<int> currentCycle) {
    if (index < 0 || index > 99) return;
    const bool failedBefore = !gs.gsettingswriteerror.empty();

    // 2. The game at the position and its section.
    gs.ggamenumber = gs.ggamenum(index);
    gs.gsection = "DATA" + TwoDigits(gs.ggamenumber);
    SettingsReader r(gs);

    // 3. Data folder.
    gs.gdatadir = DataFolderFromSetting(r.Text("DATADIRECTORY", ProgramFolder()));

    // 4, 5. Current cycle and what follows from it.
    gs.gcurrentcycle = currentCycle
                           ? static_cast<int16_t>(std::clamp(*currentCycle, kLowestCycle, kHighestCycle))
                           : static_cast<int16_t>(r.Whole("CurrentCycle", 6, kLowestCycle, kHighestCycle));
    const int cc = gs.gcurrentcycle;
    gs.gcuryear = gs.gcycleyear(cc);
    gs.gcurquarter = gs.gcyclequarter(cc);
    gs.gcurcycle = gs.gcyclelabel(cc);
    for (int k = 1; k <= 64; ++k) {
        const int j = (k - 1) % 4 + 1;
        const int n = (k - 1) / 4;
        gs.gperiodlabel(k) = (double(gs.gcycleyear(cc + j)) + n) + double(gs.gcyclequarter(cc + j)) * 0.1;
    }

    // 6. Earliest quarters of the period box and the decision form, from the common section.
    gs.glowp = LeadingNumber(r.Text("Data", "LowP", "1.4"));
    gs.glowd = LeadingNumber(r.Text("Data", "LowD", "2.2"));

    // 7..13. Print and mode flags, written back when missing.
    gs.gprintdate = r.Flag("Printdate", "printdate", "Y");
    gs.gparms.Check1 = gs.gprintdate == "Y" ? 1 : 0;

    gs.gbreakupbybank = r.Flag("BreakUpByBank", "BreakUpByBank", "Y").substr(0, 1);

    gs.gprintheader = r.Flag("PrintHeader", "printHeader", "Y");

    gs.gcompetitive = r.Flag("Competitive", "Competitive", "Y");
    if (gs.gcompetitive != "Y") {
        gs.gparms.Gcompflagx = 0;
        gs.gparms.CompQtr.clear();
    } else {
        gs.gcompquarter = LeadingNumber(r.Text("CompQuarter", "2.4"));
        gs.gparms.Gcompflagx = 1;
        gs.gparms.CompQtr = OneDecimal(gs.gcompquarter);
    }

    gs.gprintreverse = r.Flag("PrintReverse", "PrintReverse", "N");
    gs.gprintcover = r.Flag("PrintCover", "PrintCover", "N");
    gs.gonecopyperplayer = r.Flag("OneCopyPerPlayer", "OneCopyPerPlayer", "Y");
    gs.gparms.Option1 = gs.gonecopyperplayer == "Y";

    // 14. Highest cycle run.
    gs.ghighcycle = static_cast<int16_t>(r.Whole("HighCycle", 5, INT16_MIN, INT16_MAX));

    // 15, 16. Banks, players, economy and starting position.
    for (int k = 1; k <= kMaxBanks; ++k) {
        gs.gbankkey(k) = r.Text("Bank" + std::to_string(k));
        gs.gplayers(k) = r.Number16("Bank" + std::to_string(k) + "Players");
    }
    gs.geconomy = r.Number16("Economy");
    gs.gposition = r.Number16("Position");

    // 17. The decision form starts at bank 1 in the current year.
    gs.gdecbank = 1;
    gs.gdecyear = ToInt16(gs.gcyclelabel(cc));

    // 18, 19. Banks in play: one until quarter 2.2. No bank at all would run an empty game and
    // call it a success, so 0 or less counts as one, as more than eight counts as eight.
    gs.gnumberofbanks = static_cast<int16_t>(r.Whole("Numberofbanks", 1, 1, kMaxBanks));
    if (gs.gcyclelabel(cc) < 2.2f) gs.gnumberofbanks = 1;
    for (int k = 1; k <= gs.gnumberofbanks; ++k) gs.gbankname(k) = gs.gbankkey(k);

    // 20. Report font of the common section, when one is set.
    const std::string font = r.Text("DATA", "Font", "");
    if (!font.empty()) {
        gs.gfontname = font;
        gs.gfontsize = r.Int("DATA", "Fontsize", 0);
    }

    r.NoteUnsaved(failedBefore);
    gs.gsettingsnote = r.Notes();
}

void ReadSystemPrinters(GameState& gs, const SystemPrinterProfile* printers) {
    if (!printers) return;
    gs.gparms.PrnCombo = printers->KeyNames("PrinterPorts");
    gs.gdefaultprinter = printers->DefaultPrinter();
}

}  // namespace tlx

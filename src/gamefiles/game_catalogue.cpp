// Building the game list from the settings file and reading a game's header.
#include "gamefiles/game_catalogue.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "filesafety/in_place_finish.h"
#include "filesafety/stale_files.h"
#include "filesafety/told_from_above.h"
#include "gamefiles/game_settings.h"
#include "gamefiles/settings_damage.h"
#include "gamefiles/settings_text.h"
#include "platform/profile_file.h"
#include "platform/program_info.h"
#include "state/numeric.h"

namespace tlx {

void ScanGames(GameCatalogue& catalogue, const GameSettings& settings, PrintSettings& print,
               FileNotes& notes) {
    ScanGames(catalogue, ProfileSnapshot(settings.ginifile), print, notes);
}

void ScanGames(GameCatalogue& catalogue, const ProfileSnapshot& file, PrintSettings& print,
               FileNotes& notes) {
    catalogue.ggamecount = 0;
    // One read of the file for all hundred sections: a large file read for each took minutes.
    print.gpattern = file.GetString("Data", "Pattern", "");
    for (int n = 0; n <= 99; ++n) {
        const std::string name = file.GetString("DATA" + TwoDigits(n), "NAME", "");
        if (name.empty()) continue;
        if (catalogue.ggamecount == kMaxListedGames) {
            notes.gsettingsnote = "Only " + std::to_string(kMaxListedGames) + " games can be listed; game " +
                                  TwoDigits(n) + " (" + name + ") is not shown";
            break;
        }
        ++catalogue.ggamecount;
        catalogue.ggamename(catalogue.ggamecount) = name;
        catalogue.ggamenum(catalogue.ggamecount) = static_cast<int16_t>(n);
    }
}

int StartupGamePosition(const GameCatalogue& catalogue, const std::string& pattern, std::string* note) {
    if (note) note->clear();
    // A pattern of one character names no game; nor does a number beyond the game numbers.
    int number = 0;
    bool named = pattern.size() >= 2;
    if (named) {
        try {
            number = ToInt16(LeadingNumber(pattern));
        } catch (const OverflowError&) {
            named = false;
        }
    }
    int chosen = 0;
    for (int p = 1; p <= catalogue.ggamecount && chosen == 0; ++p)
        if (catalogue.ggamenum(p) == number && (named || number == 0)) chosen = p;
    const bool listed = named && chosen != 0;
    if (chosen == 0 && catalogue.ggamecount >= 1) chosen = 1;
    if (!note || pattern.empty() || chosen == 0) return chosen;
    std::string what;
    if (!listed)
        what = pattern.size() < 2 ? "names no game (a game is named by its number in two digits)"
                                  : "names no listed game";
    else
        what = NumberTextFault(pattern, NumberRead::Whole);
    if (!what.empty())
        *note = "Setting Pattern=" + pattern + " of the settings file " + what + "; opening game " +
                TwoDigits(catalogue.ggamenum(chosen)) + " (" + catalogue.ggamename(chosen) + ")" +
                (listed ? "" : " in its place");
    return chosen;
}

std::vector<std::string> UnreadableSettings(const ProfileText& text) {
    std::vector<std::string> found;
    for (const SettingsFault& f : SettingsFaults(text)) found.push_back(f.what);
    return found;
}

namespace {

// The first few of a list, then how many more there are: "a; b; c; and 2 more".
std::string FirstFew(const std::vector<std::string>& items, const std::string& separator,
                     const std::string& last, const std::string& more) {
    constexpr size_t kNamed = 3;
    std::string text;
    for (size_t i = 0; i < items.size() && i < kNamed; ++i)
        text += (i == 0 ? "" : i + 1 == items.size() ? last : separator) + items[i];
    if (items.size() > kNamed) text += more + std::to_string(items.size() - kNamed) + " more";
    return text;
}

// The game sections without a name, beside the games listed: no game leaves the list without a
// word, and none is called unreadable.
std::string NamelessGamesNote(const std::string& file, const ProfileText& text) {
    std::vector<std::string> nameless = NamelessGameSections(text);
    if (nameless.empty()) return "";
    for (std::string& n : nameless) n = "[" + n + "]";
    const bool one = nameless.size() == 1;
    return (one ? "section " : "sections ") + FirstFew(nameless, ", ", " and ", " and ") +
           " of the settings file " + file +
           (one ? " has no game name, so it is" : " have no game name, so they are") +
           " not in the game list; New Game leaves " + (one ? "its number" : "their numbers") + " to " +
           (one ? "it" : "them");
}

}  // namespace

std::string SettingsFileNote(const ProfileSnapshot& read, int listedGames) {
    if (!read.Read()) return "";
    const std::string& file = read.File();
    const ProfileText& text = read.Text();
    if (listedGames < 1 && read.Blank()) return "";
    std::vector<std::string> found = UnreadableSettings(text);
    const std::string untilRepaired =
        found.empty()
            ? ""
            : "; nothing is written into it until that is repaired in a text editor, or the file is "
              "moved away to start afresh";
    if (listedGames < 1) {
        if (found.empty()) found.push_back("no section DATA00 to DATA99 has a game name");
        return "The settings file " + file + " holds no game the program can read (" +
               FirstFew(found, "; ", "; ", "; and ") + ")" + untilRepaired;
    }
    const std::string nameless = NamelessGamesNote(file, text);
    if (found.empty()) return nameless;
    return "the settings file " + file + " has text the program cannot read (" +
           FirstFew(found, "; ", "; ", "; and ") + ")" + untilRepaired +
           (nameless.empty() ? "" : "; " + nameless);
}

std::string GetGameName(const GameCatalogue& catalogue, int i) {
    if (i < 1 || i > 100) return "";
    return catalogue.ggamename(i);
}

void ReadGameHeader(GameCatalogue& catalogue, GameSettings& settings, int idx) {
    ReadGameHeader(catalogue, settings, idx, ProfileSnapshot(settings.ginifile));
}

void ReadGameHeader(GameCatalogue& catalogue, GameSettings& settings, int idx, const ProfileSnapshot& file) {
    if (idx < 0 || idx > 99) return;
    catalogue.ggamenumber = catalogue.ggamenum(idx);
    GameSettings& s = settings;
    s.gsection = "DATA" + TwoDigits(catalogue.ggamenumber);
    s.ginstructor = file.GetString(s.gsection, "Instructor", "");
    s.gassistant = file.GetString(s.gsection, "Assistant", "");
    s.gcourse = file.GetString(s.gsection, "Course", "");
    s.gsectionname = file.GetString(s.gsection, "Section", "");
    s.ggamename1 = file.GetString(s.gsection, "Name", "");
}

bool IsGameFileName(const std::string& name) {
    if (name == kSettingsFileName) return true;
    return name.size() == 11 && name.compare(0, 5, "DECIS") == 0 && name[5] >= '0' && name[5] <= '9' &&
           name[6] >= '0' && name[6] <= '9' && name.compare(7, 4, ".TLX") == 0;
}

namespace {

// The file layer knows no game's file names: a command that lets a teacher write one of them brings
// the others of the same owner beside it, as this layer tells it, handed down once the process starts.
const bool gameFileNamesTold = (TellGameFileNames(&IsGameFileName), true);

}  // namespace

namespace {

bool EndsWithNoCase(const std::string& name, const std::string& ending) {
    if (name.size() <= ending.size()) return false;
    for (size_t i = 0; i < ending.size(); ++i) {
        char c = name[name.size() - ending.size() + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != ending[i]) return false;
    }
    return true;
}

// The files the program writes in its folder: the game files, and the reports and exports a print
// makes there (PDF and CSV files, the developer sheet among them).
bool IsProgramFolderFileName(const std::string& name) {
    return IsGameFileName(name) || EndsWithNoCase(name, ".pdf") || EndsWithNoCase(name, ".csv");
}

}  // namespace

int RemoveLeftOverSaves(const GameSettings& settings, std::string* notes, WriteAdvice* advice) {
    std::string folder = ProgramFolder();
    InPlaceNotes told;
    // Every name a game file can have, for a folder the teachers may write but not list.
    std::vector<std::string> gameFiles{kSettingsFileName};
    for (int n = 0; n < 100; ++n)
        gameFiles.push_back("DECIS" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".TLX");
    int removed =
        static_cast<int>(RemoveStaleTemporaryFiles(folder, IsProgramFolderFileName, &told, gameFiles).size());
    std::string data = settings.gdatadir;
    while (data.size() > 1 && data.back() == '/') data.pop_back();
    // A data folder refused (GameSettings::gdatarefusal) is not looked into.
    if (!data.empty() && data != folder && settings.gdatarefusal.empty())
        removed += static_cast<int>(RemoveStaleTemporaryFiles(data, IsGameFileName, &told, gameFiles).size());
    if (advice) *advice = told.advice;
    for (const std::string& note : told.lines)
        if (notes) *notes += (notes->empty() ? "" : "; ") + note;
    return removed;
}

}  // namespace tlx

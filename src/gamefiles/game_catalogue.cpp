// Building the game list from the settings file and reading a game's header.
#include "gamefiles/game_catalogue.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "gamefiles/game_settings.h"
#include "gamefiles/settings_text.h"
#include "platform/profile_file.h"
#include "platform/program_info.h"

namespace tlx {

void ScanGames(GameCatalogue& catalogue, const GameSettings& settings, PrintSettings& print,
               FileNotes& notes) {
    catalogue.ggamecount = 0;
    // One read of the file for all hundred sections: a large file read for each took minutes.
    const ProfileSnapshot file(settings.ginifile);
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

namespace {

// The keys the settings reader writes back into a game's section when they are missing: a
// section that holds only these is what a read of an unlisted game leaves, not a damaged game.
bool IsWriteBackKey(const std::string& key) {
    static const char* const kWriteBacks[] = {"printdate",       "BreakUpByBank", "printHeader",
                                              "Competitive",     "PrintReverse",  "PrintCover",
                                              "OneCopyPerPlayer"};
    for (const char* k : kWriteBacks)
        if (key.size() == std::strlen(k) && std::equal(key.begin(), key.end(), k, [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            }))
            return true;
    return false;
}

// "DATA" and two digits, in any case: a game's section.
bool IsGameSectionName(const std::string& name) {
    return name.size() == 6 && (name[0] == 'D' || name[0] == 'd') && (name[1] == 'A' || name[1] == 'a') &&
           (name[2] == 'T' || name[2] == 't') && (name[3] == 'A' || name[3] == 'a') &&
           std::isdigit(static_cast<unsigned char>(name[4])) &&
           std::isdigit(static_cast<unsigned char>(name[5]));
}

// A line as the teacher would find it in the file: its start, without control characters.
std::string Quoted(const std::string& line) {
    constexpr size_t kShown = 40;
    std::string shown;
    size_t chars = 0;
    for (size_t i = 0; i < line.size() && chars < kShown; ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if ((c & 0xC0) != 0x80) ++chars;
        shown += c < 0x20 || c == 0x7F ? '?' : line[i];
    }
    if (shown.size() < line.size()) {
        // Not inside a character.
        while (!shown.empty() && (static_cast<unsigned char>(shown.back()) & 0xC0) == 0x80) shown.pop_back();
        if (!shown.empty() && static_cast<unsigned char>(shown.back()) >= 0xC0) shown.pop_back();
        shown += "...";
    }
    return "\"" + shown + "\"";
}

// Whether the bytes hold anything but blanks (and a byte-order mark).
bool HoldsText(const std::string& bytes) {
    size_t start = 0;
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
    if (bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0) start = 2;
    return bytes.find_first_not_of(std::string(" \t\r\n\0", 5), start) != std::string::npos;
}

}  // namespace

std::vector<std::string> UnreadableSettings(const ProfileText& text) {
    std::vector<std::string> found;
    for (const ProfileText::UnreadableLine& l : text.UnreadableLines()) {
        const std::string what = !l.text.empty() && l.text.find_first_not_of(" \t") != std::string::npos &&
                                         l.text[l.text.find_first_not_of(" \t")] == '['
                                     ? "is a section header without its \"]\""
                                     : "is neither a setting nor a section header";
        found.push_back("line " + std::to_string(l.line) + " " + Quoted(l.text) + " " + what);
    }
    for (const std::string& section : text.SectionNames()) {
        if (!IsGameSectionName(section)) continue;
        std::string name;
        if (text.Find(section, "Name", &name) && !name.empty()) continue;
        const std::vector<std::string> keys = text.KeyNames(section);
        if (std::all_of(keys.begin(), keys.end(), IsWriteBackKey)) continue;
        found.push_back("section [" + section + "] holds settings but no game name");
    }
    return found;
}

std::string SettingsFileNote(const std::string& file, int listedGames) {
    std::string bytes;
    if (!ReadFileContents(file, &bytes)) return "";
    if (listedGames < 1 && !HoldsText(bytes)) return "";
    const ProfileText text(bytes);
    std::vector<std::string> found = UnreadableSettings(text);
    if (found.empty() && listedGames >= 1) return "";
    if (found.empty()) found.push_back("no section DATA00 to DATA99 has a game name");
    constexpr size_t kNamed = 3;
    std::string what;
    for (size_t i = 0; i < found.size() && i < kNamed; ++i) what += (i ? "; " : "") + found[i];
    if (found.size() > kNamed) what += "; and " + std::to_string(found.size() - kNamed) + " more";
    if (listedGames < 1)
        return "The settings file " + file + " holds no game the program can read (" + what + ")";
    return "the settings file " + file + " has text the program cannot read (" + what + ")";
}

std::string GetGameName(const GameCatalogue& catalogue, int i) {
    if (i < 1 || i > 100) return "";
    return catalogue.ggamename(i);
}

void ReadGameHeader(GameCatalogue& catalogue, GameSettings& settings, int idx) {
    if (idx < 0 || idx > 99) return;
    catalogue.ggamenumber = catalogue.ggamenum(idx);
    GameSettings& s = settings;
    s.gsection = "DATA" + TwoDigits(catalogue.ggamenumber);
    const ProfileSnapshot file(s.ginifile);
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

int RemoveLeftOverSaves(const GameSettings& settings) {
    std::string folder = ProgramFolder();
    int removed = static_cast<int>(RemoveStaleTemporaryFiles(folder, IsProgramFolderFileName).size());
    std::string data = settings.gdatadir;
    while (data.size() > 1 && data.back() == '/') data.pop_back();
    if (!data.empty() && data != folder)
        removed += static_cast<int>(RemoveStaleTemporaryFiles(data, IsGameFileName).size());
    return removed;
}

}  // namespace tlx

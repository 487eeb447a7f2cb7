// Building the game list from the settings file and reading a game's header.
#include "gamefiles/game_catalogue.h"

#include "gamefiles/game_settings.h"
#include "gamefiles/settings_text.h"
#include "platform/profile_file.h"
#include "platform/program_info.h"

namespace tlx {

void ScanGames(GameCatalogue& catalogue, const GameSettings& settings, PrintSettings& print,
               FileNotes& notes) {
    catalogue.ggamecount = 0;
    print.gpattern = GetPrivateProfileString("Data", "Pattern", "", settings.ginifile);
    for (int n = 0; n <= 99; ++n) {
        const std::string name =
            GetPrivateProfileString("DATA" + TwoDigits(n), "NAME", "", settings.ginifile);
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

std::string SettingsFileWithoutGames(const std::string& file) {
    std::string bytes;
    if (!ReadFileContents(file, &bytes)) return "";
    const ProfileText text(bytes);
    if (text.HasSection("DATA")) return "";
    for (int n = 0; n <= 99; ++n)
        if (text.HasSection("DATA" + TwoDigits(n))) return "";
    // An empty file (or one of blanks, in any encoding) is a settings file without games yet.
    size_t start = 0;
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
    if (bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0) start = 2;
    if (bytes.find_first_not_of(std::string(" \t\r\n\0", 5), start) == std::string::npos) return "";
    return "The settings file " + file + " holds no game the program can read";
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
    s.ginstructor = GetPrivateProfileString(s.gsection, "Instructor", "", s.ginifile);
    s.gassistant = GetPrivateProfileString(s.gsection, "Assistant", "", s.ginifile);
    s.gcourse = GetPrivateProfileString(s.gsection, "Course", "", s.ginifile);
    s.gsectionname = GetPrivateProfileString(s.gsection, "Section", "", s.ginifile);
    s.ggamename1 = GetPrivateProfileString(s.gsection, "Name", "", s.ginifile);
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

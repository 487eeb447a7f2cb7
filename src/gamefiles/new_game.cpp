// Creating a new game: number, settings section, decision file, game list, options dialog.
#include "gamefiles/new_game.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "gamefiles/decision_file.h"
#include "gamefiles/game_catalogue.h"
#include "gamefiles/settings_text.h"
#include "platform/file_lock.h"
#include "platform/profile_file.h"
#include "platform/program_info.h"

namespace tlx {

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

std::vector<std::pair<std::string, std::string>> NewGameKeys(const std::string& name) {
    return {
        {"Instructor", "Instructor"},
        {"Assistant", "Assistant"},
        {"Course", "Course"},
        {"Section", "Section"},
        {"Name", name},
        {"Printdate", "N"},
        {"PrintHeader", "Y"},
        {"Competitive", "Y"},
        {"CompQuarter", "2.4"},
        {"PrintReverse", "N"},
        {"PrintCover", "N"},
        {"OneCopyPerPlayer", "Y"},
        {"NumberofBanks", "1"},
        {"CurrentCycle", "6"},
        {"HighCycle", "6"},
        {"Bank1", "Bank1"},
        {"Bank1Players", "1"},
        {"Economy", "1"},
        {"Position", "2"},
        {"AutoFutures", "Y"},
    };
}

bool WriteNewGameIni(GameState& gs, int n, std::string* error) {
    const std::string nn = TwoDigits(n);
    gs.gsection = "Data" + nn;
    gs.ggamename1 = "New Game " + nn;
    // One replacement of the settings file: a kill leaves either no section or the whole one.
    return WritePrivateProfileKeys(gs.gsection, NewGameKeys(gs.ggamename1), gs.ginifile, error);
}

bool CreateNewGame(GameState& gs, NewGameHost& host) {
    if (gs.ggamecount >= kMaxListedGames) {
        gs.gsettingsnote =
            "No new game: the game list is full (" + std::to_string(kMaxListedGames) + " games)";
        return false;
    }
    const int p = gs.ggamecount + 1;
    // A new game's decisions lie in the program folder, as for any game without "DATADIRECTORY".
    const std::string datadir = ProgramFolder() + "/";

    // Another copy of the program on this folder may make a game at the same moment: the choice of
    // the number, the decision file and the section are made under the settings file's lock, and
    // a game that copy has added since this one listed the games blocks its number too.
    std::optional<FileLock> lock;
    lock.emplace(gs.ginifile);
    if (!lock->Locked()) {
        gs.gsettingsnote =
            "No new game: the settings file " + gs.ginifile + " could not be written (" + lock->Error() + ")";
        return false;
    }
    const ProfileSnapshot settings(gs.ginifile);

    // The smallest number that no listed game uses and no decision file left behind blocks.
    int n = 0;
    for (int candidate = 1; candidate <= 99 && n == 0; ++candidate) {
        bool used = !settings.GetString("DATA" + TwoDigits(candidate), "Name", "").empty();
        for (int q = 1; q < p && !used; ++q) used = gs.ggamenum(q) == candidate;
        if (!used && !FileExists(datadir + DecisionFileName(candidate))) n = candidate;
    }
    if (n == 0) {
        gs.gsettingsnote = "No new game: every game number 1..99 is taken by a game or a decision file";
        return false;
    }

    // The decision file first, then the settings section in one write: a kill in between leaves
    // a decision file that only blocks its number, never a listed game without its decisions. When
    // either write fails there is no new game and the current game stays as it was.
    const std::string section = gs.gsection, name1 = gs.ggamename1, datadir0 = gs.gdatadir,
                      decfile0 = gs.gdecfile;
    gs.gdatadir = datadir;
    if (!CreateDecisionFile(gs, n)) {
        gs.gdatadir = datadir0;
        gs.gdecfile = decfile0;
        return false;
    }
    std::string error;
    if (!WriteNewGameIni(gs, n, &error)) {
        std::error_code ec;
        std::filesystem::remove(datadir + DecisionFileName(n), ec);
        gs.gsection = section;
        gs.ggamename1 = name1;
        gs.gdatadir = datadir0;
        gs.gdecfile = decfile0;
        gs.gsettingsnote =
            "No new game: the settings file " + gs.ginifile + " could not be written (" + error + ")";
        return false;
    }
    gs.ggamecount = static_cast<int16_t>(p);
    gs.ggamenum(p) = static_cast<int16_t>(n);
    gs.ggamename(p) = gs.ggamename1;
    gs.gcurrentcycle = 6;
    gs.gnumberofbanks = 1;

    lock.reset();  // never held across the options dialog
    host.AppendAndSelectGame(gs, gs.ggamename1, p);
    host.ShowGameOptions(gs);
    return true;
}

}  // namespace tlx

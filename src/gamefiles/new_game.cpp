// Creating a new game: number, settings section, decision file, game list, options dialog.
#include "gamefiles/new_game.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "filesafety/class_folder.h"
#include "filesafety/file_io.h"
#include "filesafety/file_lock.h"
#include "filesafety/game_file_spot.h"
#include "gamefiles/decision_file.h"
#include "gamefiles/game_catalogue.h"
#include "gamefiles/settings_damage.h"
#include "gamefiles/settings_text.h"
#include "messages/file_words.h"
#include "platform/profile_file.h"
#include "platform/program_info.h"
#include "state/game_limits.h"
#include "state/period_tables.h"

namespace tlx {

bool FileExists(const std::string& path) {
    return LookAtName(path).there;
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
        {"CurrentCycle", std::to_string(kDefaultCycle)},
        {"HighCycle", std::to_string(kDefaultCycle)},
        {"Bank1", "Bank1"},
        {"Bank1Players", "1"},
        {"Economy", "1"},
        {"Position", "2"},
        {"AutoFutures", "Y"},
    };
}

namespace {

// "the game numbers 3 and 4 were passed over: '<file>' (owner <who>, a link to '<target>') and
// '<file>' (owner <who>, a named pipe) stand at their decision files' names"; empty for none.
std::string PassedOverNote(const std::vector<std::pair<int, std::string>>& inTheWay) {
    if (inTheWay.empty()) return "";
    const bool many = inTheWay.size() > 1;
    std::string numbers, files;
    for (size_t i = 0; i < inTheWay.size(); ++i) {
        const std::string joint = i == 0 ? "" : i + 1 == inTheWay.size() ? " and " : ", ";
        numbers += joint + std::to_string(inTheWay[i].first);
        files += joint + inTheWay[i].second;
    }
    return std::string(many ? "the game numbers " : "the game number ") + numbers +
           (many ? " were" : " was") + " passed over: " + files +
           (many ? " stand at their decision files' names" : " stands at its decision file's name");
}

// WriteNewGameIni into the settings file at spot.
bool WriteNewGameSection(GameFileSpot& spot, GameSettings& settings, int n, std::string* error,
                         WriteAdvice* advice, const FileLock* held, InPlaceNotes* found) {
    const std::string nn = TwoDigits(n);
    settings.gsection = "Data" + nn;
    settings.ggamename1 = "New Game " + nn;
    // One replacement of the settings file: a kill leaves either no section or the whole one.
    // Never into a section the file already has: its keys are another game's.
    bool exists = false;
    const bool written = EditSettingsFile(
        spot,
        [&](ProfileText& text) {
            if (text.NamesSection(settings.gsection)) {
                exists = true;
                return false;
            }
            for (const auto& [key, value] : NewGameKeys(settings.ggamename1))
                if (!text.Set(settings.gsection, key, value)) return false;
            return true;
        },
        error, advice, held, found);
    if (exists && error) *error = "the file already has a section [" + settings.gsection + "]";
    return written;
}

}  // namespace

bool WriteNewGameIni(GameSettings& settings, int n, std::string* error, WriteAdvice* advice,
                     const FileLock* held, InPlaceNotes* found) {
    GameFileSpot spot = PlaceGameFile(settings.ginifile);
    return WriteNewGameSection(spot, settings, n, error, advice, held, found);
}

bool CreateNewGame(NewGameParts game, NewGameHost& host) {
    GameCatalogue& catalogue = game.catalogue;
    GameSettings& settings = game.settings;
    FileNotes& notes = game.notes;
    // A settings file that refuses the new game is the reason there is none; what the refusal
    // says to do goes with it, for the line to end with its command.
    auto settingsRefused = [&](const std::string& reason, const WriteAdvice& advice = {}) {
        notes.gsettingsnote =
            "No new game: the settings file " + settings.ginifile + " could not be written (" + reason + ")";
        notes.NoteSettingsWriteFailure(reason, advice);
        return false;
    };
    if (catalogue.ggamecount >= kMaxListedGames) {
        notes.gsettingsnote =
            "No new game: the game list is full (" + std::to_string(kMaxListedGames) + " games)";
        return false;
    }
    const int p = catalogue.ggamecount + 1;
    // A new game's decisions lie in the program folder, as for any game without "DATADIRECTORY".
    const std::string datadir = ProgramFolder() + "/";

    // A file with text the program cannot read may hold a game whose header or number was cut: a
    // new game in it could take that game's number, which the teacher's repair then doubles. Such
    // a file gets not even a lock file beside it; the check is made again under the lock.
    auto acceptedAsWhole = [&](const ProfileSnapshot& read) {
        const std::string refusal = DamagedSettingsRefusal(read.Text());
        if (refusal.empty()) return true;
        return settingsRefused(refusal);
    };
    // The settings file's place is taken once: the reads, the lock and the section's write all
    // work in its folder.
    GameFileSpot spot = PlaceGameFile(settings.ginifile);
    if (!acceptedAsWhole(ProfileSnapshot(spot))) return false;

    // Another copy of the program on this folder may make a game at the same moment: the choice of
    // the number, the decision file and the section are made under the settings file's lock, and
    // a game that copy has added since this one listed the games blocks its number too.
    // A settings file that will not be replaced gets no lock file beside it.
    WriteAdvice refused;
    if (const std::string refusal = ReplaceRefusal(spot, &refused); !refusal.empty())
        return settingsRefused(refusal, refused);
    std::optional<FileLock> lock;
    lock.emplace(spot, nullptr);
    if (!lock->Locked()) return settingsRefused(lock->Error(), lock->Advice());
    const ProfileSnapshot file(spot);
    if (!acceptedAsWhole(file)) return false;

    // The smallest number that no listed game uses and no decision file left behind blocks. A
    // section of that number blocks it too, whatever it holds: a section whose "Name" was cut off
    // still holds another game's settings, its data folder among them, and a header cut off
    // before its "]" still stands for its game.
    // What stands at a decision file's name that no game of the class left there (another
    // account's link or pipe, an outsider's file) is passed over too, and told.
    int n = 0;
    std::vector<std::pair<int, std::string>> inTheWay;
    for (int candidate = 1; candidate <= 99 && n == 0; ++candidate) {
        bool used = file.Text().NamesSection("DATA" + TwoDigits(candidate));
        for (int q = 1; q < p && !used; ++q) used = catalogue.ggamenum(q) == candidate;
        if (used) continue;
        const FoundAtName found = LookAtName(datadir + DecisionFileName(candidate));
        if (!found.there)
            n = candidate;
        else if (!found.believed)
            inTheWay.emplace_back(candidate, SaidFact(found.file));
    }
    notes.gnewgameskipped = n == 0 ? "" : PassedOverNote(inTheWay);
    if (n == 0) {
        notes.gsettingsnote = "No new game: every game number 1..99 is taken by a game or a decision file";
        return false;
    }

    // The decision file first, then the settings section in one write: a kill in between leaves
    // a decision file that only blocks its number, never a listed game without its decisions. When
    // either write fails there is no new game and the current game stays as it was.
    const std::string section = settings.gsection, name1 = settings.ggamename1, datadir0 = settings.gdatadir,
                      decfile0 = game.table.gdecfile, refusal0 = settings.gdatarefusal;
    const WriteAdvice refusalAdvice0 = settings.gdataadvice;
    auto keepCurrentGame = [&] {
        settings.gdatadir = datadir0;
        settings.gdatarefusal = refusal0;
        settings.gdataadvice = refusalAdvice0;
        game.table.gdecfile = decfile0;
    };
    settings.gdatadir = datadir;
    settings.gdatarefusal.clear();
    settings.gdataadvice = {};
    std::optional<GameFileSpot> madeFile;
    if (!CreateDecisionFile(settings, game.table, game.status, n, &madeFile)) {
        keepCurrentGame();
        return false;
    }
    // The file just made, held open: when the settings write fails it is removed only where its
    // name still holds it, never a file another account put at the name meanwhile.
    struct stat madeSt {};
    const UniqueFd made =
        madeFile && madeFile->place.kind == GameFilePlace::kFile && madeFile->FolderFd() >= 0
            ? OpenFoundFileAt(madeFile->FolderFd(), madeFile->name, O_RDONLY, 0, &madeSt)
            : UniqueFd();
    std::string error;
    WriteAdvice advice;
    const bool written = WriteNewGameSection(spot, settings, n, &error, &advice, &*lock, &notes.finishNotes);
    if (made && !written) RemoveMadeFileIn(madeFile->FolderFd(), made.get(), madeFile->name);
    if (!written) {
        settings.gsection = section;
        settings.ggamename1 = name1;
        keepCurrentGame();
        return settingsRefused(error, advice);
    }
    catalogue.ggamecount = static_cast<int16_t>(p);
    catalogue.ggamenum(p) = static_cast<int16_t>(n);
    catalogue.ggamename(p) = settings.ggamename1;
    game.model.ggamebanks = 1;
    SetCurrentCycle(game.model, kDefaultCycle);

    lock.reset();  // never held across the options dialog
    host.AppendAndSelectGame(settings.ggamename1, p);
    host.ShowGameOptions();
    return true;
}

}  // namespace tlx

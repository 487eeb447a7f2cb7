// Start-up, the game list, New Game and Set Options: which game the window shows, and the
// settings file read again whenever another copy of the program may have changed its games.
#include "commands/main_commands_startup.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "commands/game_state.h"
#include "commands/main_commands.h"
#include "commands/run_game.h"
#include "decisions/decision_file_damage.h"
#include "filesafety/class_folder.h"
#include "filesafety/file_read.h"
#include "filesafety/file_replace.h"
#include "filesafety/game_file_spot.h"
#include "filesafety/write_advice.h"
#include "gamefiles/decision_file.h"
#include "gamefiles/game_catalogue.h"
#include "gamefiles/game_settings.h"
#include "gamefiles/settings_text.h"
#include "messages/read_refusal.h"
#include "platform/profile_file.h"
#include "platform/program_info.h"
#include "state/economy.h"
#include "state/game_limits.h"
#include "state/period_tables.h"

namespace tlx {

std::string ProgramFolderMadeNote(const std::string& folder) {
    const char* named = std::getenv(kProgramHomeVariable);
    return "the program folder " + folder + " did not exist and was made" +
           (named && *named ? std::string(", as ") + kProgramHomeVariable + " names it" : std::string());
}

std::string NewGameOptionsNote(const std::string& gameName, bool firstStart, const std::string& madeFolder) {
    std::string folder;
    if (!madeFolder.empty()) {
        folder = ProgramFolderMadeNote(madeFolder) + ". ";
        folder[0] = 'T';
    }
    const std::string made =
        firstStart ? "The settings file lists no game yet, so a new game, " + gameName + ", was made."
                   : "A new game, " + gameName + ", was made.";
    return folder + made +
           " Set its name (Course Identification), its banks and their players (Bank Names) and its "
           "options, then Save and Return.";
}

std::string MissingHistoryNote(const GameState& gs) {
    const CycleState& cycles = gs.model;
    const int high = gs.model.ghighcycle, current = gs.model.gcurrentcycle;
    // A new game stands at its first decided quarter with nothing run.
    if (high <= kDefaultCycle && current <= kDefaultCycle) return "";
    // A data folder that is not used is not looked into: its refusal is told instead.
    if (!gs.settings.gdatarefusal.empty()) return "";
    const std::string path = DecisionFilePath(gs.settings, gs.catalogue.ggamenumber);
    // A link whose file is gone is told when the file is read, and so is another account's link on
    // the way; only a file that is not there at all is a history lost without a word.
    if (const FoundAtName found = LookAtName(path); found.there || found.error != ENOENT) return "";
    // Nor is a file in a folder that is not there at all: that folder is what to bring back.
    if (const std::string absent = AbsentFolderOf(path); !absent.empty())
        return AbsentFolderText(absent, path) + " before the next Run or Enter Decisions";
    const int reached = std::clamp(std::max(high, current - 1), kDefaultCycle, kLastDecidedCycle);
    return "the decision file " + path + " is missing, though the game has been run to " +
           CycleLabelText(cycles, reached) + ": " + kRestoreDecisionsFromBackup +
           " before the next Run or Enter Decisions";
}

std::string CutShortText(const GameState& gs, const DecisionTable& image, const DecisionStatus& status) {
    if (status.gdecread != DecisionFileRead::Short && status.gdecread != DecisionFileRead::Read) return "";
    const uint64_t bytes = status.gdecread == DecisionFileRead::Short ? status.gdecbytes : kDecisionFileBytes;
    const int banks = gs.model.ggamebanks;
    const std::string text = DecisionFileDamageText(
        gs.model, image, banks, QuartersRunThrough(gs.model.ghighcycle, gs.model.gcurrentcycle), bytes);
    if (text.empty()) return "";
    return "the decision file " + DecisionFilePath(gs.settings, gs.catalogue.ggamenumber) + " " + text +
           ": " + DecisionFileDamageWayBack(gs.model, image, banks);
}

std::string CutShortNote(const GameState& gs) {
    // A data folder that is not used is not looked into.
    if (!gs.settings.gdatarefusal.empty()) return "";
    // The blocks a cut took are marked in the file itself, also once it has been saved whole: the
    // file is read to find them. One that cannot be read is told when it is.
    const auto image = std::make_unique<DecisionTable>();
    DecisionStatus status;
    ReadDecisionFile(gs.settings, *image, status, gs.catalogue.ggamenumber);
    const std::string text = CutShortText(gs, *image, status);
    // A file longer than a decision file is told as the form, a save and a Run tell it.
    if (text.empty())
        return status.gdecbytes > kDecisionFileBytes
                   ? LongDecisionFileText(gs.catalogue.ggamenumber, status.gdecbytes)
                   : "";
    return text + " before the next Run";
}

namespace {

// How the note of a decision file that cannot be read ends, wherever it stands on the line.
constexpr const char* kUnreadableDecisionTail =
    "; its decisions are not shown or run, and nothing is saved over it until it can be read";

}  // namespace

std::string UnreadableDecisionNote(const GameState& gs, WriteAdvice* advice) {
    if (!gs.settings.gdatarefusal.empty()) return "";
    const GameFileSpot spot = PlaceGameFile(DecisionFilePath(gs.settings, gs.catalogue.ggamenumber));
    WriteAdvice learnt;
    std::string why = ReadRefusal("the decision file", spot, &learnt);
    if (why.empty()) why = UnreadableText("the decision file", spot, &learnt);
    if (why.empty()) return "";
    if (advice) advice->Add(learnt);
    return why + kUnreadableDecisionTail;
}

void MainCommands::Startup() {
    ForgetStalePrints();
    unreadAtStart_ = false;
    ResetGameState(gs_);
    gs_.reportsReload.greportsreload = -1;
    gs_.settings.ginifile = SettingsFilePath();
    InitPeriodTables(gs_.model);
    gs_.fileNotes.gsettingsnote.clear();
    view_.games.clear();
    view_.selected = -1;
    gs_.catalogue.ggameindex = 0;
    gs_.run = RunResult{};
    // A folder this start made is told first, whatever follows: a mistyped TELLERIX_HOME makes a
    // new, empty folder, and its fresh game must not look like the class's games lost.
    madeFolder_ = ProgramFolderMade() ? ProgramFolder() : "";
    SetProgramFolderMade(false);
    const std::string folderNote = madeFolder_.empty() ? "" : ProgramFolderMadeNote(madeFolder_);

    // One read of the settings file for the whole start-up: the game list, the file's check and
    // the chosen game's header and settings take their keys from it (a large file read for each
    // took seconds).
    ProfileSnapshot file(gs_.settings.ginifile);
    // A settings file that is there but cannot be read (a link to a share that is not mounted)
    // holds the games all the same: no first game is made in its place and nothing is written.
    WriteAdvice unread;
    if (const std::string why = file.Read() ? "" : ReadRefusal("The settings file", file.Spot(), &unread);
        !why.empty()) {
        OpenNoGame({{why + "; no game is opened", unread, LineNote::Settings}});
        unreadAtStart_ = true;
        return;
    }

    ScanGames(gs_.catalogue, file, gs_.print, gs_.fileNotes);
    // A file with no section the program knows (an unclosed "[DATA01", garbage) is not taken for
    // an empty one: it is said, and no game is added to it or read from it. A file that lists
    // games but also holds text it cannot read (a second game's header cut off) says so too, so
    // that no game leaves the list without a word; nothing is written into either.
    const std::string fileNote = SettingsFileNote(file, gs_.catalogue.ggamecount);
    if (gs_.catalogue.ggamecount < 1 && !fileNote.empty()) {
        OpenNoGame({{fileNote + "; no game is opened", {}, LineNote::Settings}});
        unreadAtStart_ = true;
        return;
    }
    std::vector<LineMessage> notes = {{folderNote},
                                      {gs_.fileNotes.gsettingsnote, {}, LineNote::Settings},
                                      {fileNote, {}, LineNote::Settings}};
    host_.PumpEvents();
    const int count = gs_.catalogue.ggamecount;
    for (int p = 1; p <= count; ++p) view_.games.push_back(GetGameName(gs_.catalogue, p));

    // No game: a first one is made, and its options dialog opens at once; the start goes on once
    // it closes. When none could be made there is no game to read or to write defaults for: the
    // line says why, once.
    if (gs_.catalogue.ggamecount < 1) {
        newGameBy_ = NewGameBy::FirstStart;
        afterNewGameOptions_ = [this, notes] {
            // Read again: it holds the new game now.
            const ProfileSnapshot reread(gs_.settings.ginifile);
            StartupWithGames(reread, notes);
        };
        const bool made = MakeNewGame();
        newGameBy_ = NewGameBy::None;
        if (!made) {
            afterNewGameOptions_ = {};
            notes.push_back({NoNewGameReason()});
            OpenNoGame(notes);
            madeFolder_.clear();
        }
        return;
    }
    StartupWithGames(file, notes);
}

void MainCommands::StartupWithGames(const ProfileSnapshot& file, std::vector<LineMessage> notes) {
    // The game that "Pattern" names, or else the first listed game (never an unlisted game 00); a
    // pattern that names none is told with the game opened in its place.
    std::string patternNote;
    const int chosen = StartupGamePosition(gs_.catalogue, gs_.print.gpattern, &patternNote);
    notes.push_back({patternNote});
    gs_.catalogue.ggameindex = static_cast<int16_t>(chosen);
    view_.selected = chosen - 1;

    ReadGameHeader(gs_.catalogue, gs_.settings, gs_.catalogue.ggameindex, file);
    ReadGameSettings(SettingsTargetOf(gs_), gs_.catalogue.ggameindex, file);
    ReadSystemPrinters(gs_.settings, gs_.printer, printers_);
    notes.push_back({gs_.fileNotes.gsettingsnote, {}, LineNote::Settings});
    for (const LineMessage& m : GameFilesNotes(gs_)) notes.push_back(m);
    LoadEconomy(gs_.model, gs_.model.geconomy);
    ShowHeader();
    view_.period = PeriodBoxText(gs_.model);
    // The temporary files of saves that were killed part-way, now that the data folder is known.
    std::string cutOff;
    WriteAdvice unfinished;
    RemoveLeftOverSaves(gs_.settings, &cutOff, &unfinished);
    notes.push_back({cutOff, unfinished});
    NewLine();
    for (const LineMessage& m : notes) line_.Add(m);
    line_.Add(PrintOffReason(), {}, LineNote::PrintOff);
    madeFolder_.clear();
    // Prints of an earlier sitting that a correction left behind are named at every start.
    CheckStalePrints();
}

void MainCommands::AppendAndSelectGame(const std::string& name, int position) {
    if (static_cast<int>(view_.games.size()) < position) view_.games.resize(position);
    view_.games[position - 1] = name;
    SelectGame(position - 1);
}

void MainCommands::ShowGameOptions() {
    std::function<void()> then = std::move(afterNewGameOptions_);
    afterNewGameOptions_ = {};
    if (!HasGame()) {
        if (then) then();
        return;
    }
    std::function<void()> closed = [this, then] {
        OptionsClosed();
        if (then) then();
    };
    // A game just made has only the new-game values: its dialog says what to set.
    if (newGameBy_ != NewGameBy::None)
        host_.ShowNewGameOptions(gs_,
                                 NewGameOptionsNote(gs_.catalogue.ggamename(gs_.catalogue.ggameindex),
                                                    newGameBy_ == NewGameBy::FirstStart,
                                                    newGameBy_ == NewGameBy::FirstStart ? madeFolder_ : ""),
                                 std::move(closed));
    else
        host_.ShowGameOptions(gs_, std::move(closed));
}

void MainCommands::OptionsClosed() {
    // While the options took the window its activation read no list: another copy may have made a
    // game meanwhile, or the teacher removed one by hand. The list is read again, the game chosen
    // kept; one no longer listed is told as choosing it tells it.
    if (HasGame()) {
        const int number = gs_.catalogue.ggamenumber;
        const std::string name = GetGameName(gs_.catalogue, gs_.catalogue.ggameindex);
        if (ReadGameList(number) && !HasGame()) {
            line_.Say(GameGoneText(number, name));
            ShowNoGame();
            return;
        }
    }
    // The dialog reads the game's settings afresh and may have saved new ones: the header, the
    // game's name and its quarter are shown as they now stand.
    ShowHeader();
    if (HasGame())
        view_.games[gs_.catalogue.ggameindex - 1] = gs_.catalogue.ggamename(gs_.catalogue.ggameindex);
    view_.period = PeriodBoxText(gs_.model);
    // The line gives the notes of the settings as the file holds them now: a note of a setting
    // the dialog saved anew goes, and one of a setting another copy saved comes. The dialog's own
    // message already told a failed write (a printer choice's among them); the line repeats it.
    // A default that reading the file now could not write back is told by those notes, and its
    // command ends the line.
    WriteAdvice refused;
    gs_.fileNotes.gsettingsnote = SettingsNotesNow(&refused);
    // The game numbers a new game passed over are told once, after its options.
    const std::string passedOver = std::exchange(gs_.fileNotes.gnewgameskipped, "");
    // What the game's files hold that the start told (a file cut short, a refused data folder)
    // still holds after the options: the line keeps telling it.
    NewLine(refused);
    line_.Add(passedOver);
    line_.Add(gs_.fileNotes.gsettingsnote, {}, LineNote::Settings);
    line_.Add(SettingsWriteFailure(gs_.settings, gs_.fileNotes));
    if (HasGame())
        for (const LineMessage& m : GameFilesNotes(gs_)) line_.Add(m);
    // A reason printing is off that the line gave goes, or follows the dialog's note.
    ShowPrintOffReason(false);
    // Options saved (an economy, a bank's name) may have changed what a Run of a printed quarter gives.
    CheckStalePrints();
}

std::unique_ptr<GameState> MainCommands::GameNow() const {
    // Read as choosing the game reads it, into a store of its own: the quarter this copy shows
    // and the quarter it last found in the file stay as they are.
    const ProfileSnapshot file(gs_.settings.ginifile);
    if (!HasGame() || !file.Read()) return nullptr;
    auto now = MakeGameState();
    InitPeriodTables(now->model);
    now->settings = gs_.settings;
    now->catalogue = gs_.catalogue;
    // A write that failed in this command is told once, by the command.
    now->fileNotes.gsettingswriteerror = gs_.fileNotes.gsettingswriteerror;
    now->fileNotes.gsettingswriteadvice = gs_.fileNotes.gsettingswriteadvice;
    ReadGameHeader(now->catalogue, now->settings, now->catalogue.ggameindex, file);
    ReadGameSettings(SettingsTargetOf(*now), now->catalogue.ggameindex, file);
    // The notes of the game's files are of the quarter the period box shows here.
    SetCurrentCycle(now->model, gs_.model.gcurrentcycle);
    gs_.fileNotes.finishNotes.Add(now->fileNotes.finishNotes);
    return now;
}

std::string MainCommands::SettingsNotesNow(WriteAdvice* refused) const {
    const std::unique_ptr<GameState> now = GameNow();
    if (!now) return gs_.fileNotes.gsettingsnote;  // nothing new is known of the settings
    if (!now->fileNotes.gsettingswriteerror.empty()) *refused = now->fileNotes.gsettingswriteadvice;
    return now->fileNotes.gsettingsnote;
}

std::vector<LineMessage> MainCommands::SettingsFileNotes(const ProfileSnapshot& file) const {
    // The list as start-up makes it, for what it says of the file alone.
    GameCatalogue listed;
    PrintSettings print;
    FileNotes notes;
    ScanGames(listed, file, print, notes);
    return {{notes.gsettingsnote, {}, LineNote::Settings},
            {SettingsFileNote(file, listed.ggamecount), {}, LineNote::Settings}};
}

void MainCommands::RenewStandingNotes() {
    if (!HasGame()) return;
    const ProfileSnapshot file(gs_.settings.ginifile);
    const std::unique_ptr<GameState> now = GameNow();
    // A file that cannot be read now tells nothing new of the notes.
    if (!now || !file.Read()) return;
    std::vector<LineMessage> found = SettingsFileNotes(file);
    found.push_back({now->fileNotes.gsettingsnote, {}, LineNote::Settings});
    for (const LineMessage& m : GameFilesNotes(*now)) found.push_back(m);
    line_.Renew({LineNote::Settings, LineNote::RunFurther, LineNote::GameFiles, LineNote::DataFolder,
                 LineNote::UnreadableDecision},
                found);
    // The reason Print Reports is off, where the line gives it, as it holds now.
    if (line_.Gives(LineNote::PrintOff)) ShowPrintOffReason(false);
    CheckStalePrints();
}

void MainCommands::SelectGame(int listIndex) {
    if (listIndex < 0 || listIndex >= static_cast<int>(view_.games.size())) return;
    // What the status line said belongs to the game shown until now.
    if (listIndex + 1 != gs_.catalogue.ggameindex) line_.Clear();
    view_.selected = listIndex;
    gs_.catalogue.ggameindex = static_cast<int16_t>(listIndex + 1);
    quarterFromForm_ = false;  // the game's quarter is read afresh
    const ProfileSnapshot file(gs_.settings.ginifile);
    ReadGameHeader(gs_.catalogue, gs_.settings, gs_.catalogue.ggameindex, file);
    ShowHeader();
    ReadGameSettings(SettingsTargetOf(gs_), gs_.catalogue.ggameindex, file);
    ReadSystemPrinters(gs_.settings, gs_.printer, printers_);
    view_.period = PeriodBoxText(gs_.model);
    // The decision form's rate limits come from the economy: it must be the chosen game's.
    LoadEconomy(gs_.model, gs_.model.geconomy);
    // The game's standing notes as its files hold them now, the same game chosen again too: where
    // there are any they make the line; where there are none, those the line gave go, and with them
    // their commands.
    std::vector<LineMessage> notes = SettingsFileNotes(file);
    notes.push_back({gs_.fileNotes.gsettingsnote, {}, LineNote::Settings});
    for (const LineMessage& m : GameFilesNotes(gs_)) notes.push_back(m);
    const bool any = std::any_of(notes.begin(), notes.end(), [](const LineMessage& m) {
        return !m.words.empty() || GivesCommand(m.advice);
    });
    if (any) {
        NewLine();
        for (const LineMessage& m : notes) line_.Add(m);
    } else {
        line_.Renew({LineNote::Settings, LineNote::RunFurther, LineNote::GameFiles, LineNote::DataFolder,
                     LineNote::UnreadableDecision},
                    {});
    }
    ShowPrintOffReason(false);
    CheckStalePrints();
}

void MainCommands::ChooseGame(int listIndex) {
    if (running_) return;
    gs_.fileNotes.ClearSettingsWriteFailure();
    if (listIndex < 0 || listIndex >= std::min<int>(view_.games.size(), gs_.catalogue.ggamecount)) return;
    // The entry stands for the game it showed, wherever the file now lists it: another copy may
    // have made a game before it, or the teacher removed it by hand.
    const int number = gs_.catalogue.ggamenum(listIndex + 1);
    const std::string name = view_.games[listIndex];
    if (!ReadGameList(HasGame() ? gs_.catalogue.ggamenumber : -1)) {
        SelectGame(listIndex);
        return;
    }
    for (int p = 1; p <= gs_.catalogue.ggamecount; ++p)
        if (gs_.catalogue.ggamenum(p) == number) {
            SelectGame(p - 1);
            return;
        }
    line_.Say(GameGoneText(number, name));
    if (!HasGame()) ShowNoGame();
}

bool MainCommands::ReadGameList(int keep) {
    const ProfileSnapshot file(gs_.settings.ginifile);
    if (gs_.settings.ginifile.empty() || !file.Read()) return false;
    // The list as start-up makes it; the "Pattern" and notes that start-up takes with it are not
    // this list's business.
    GameCatalogue now;
    PrintSettings print;
    FileNotes notes;
    ScanGames(now, file, print, notes);
    int chosen = 0;
    for (int p = 1; p <= now.ggamecount && chosen == 0; ++p)
        if (now.ggamenum(p) == keep) chosen = p;
    gs_.catalogue.ggamename = now.ggamename;
    gs_.catalogue.ggamenum = now.ggamenum;
    gs_.catalogue.ggamecount = now.ggamecount;
    gs_.catalogue.ggameindex = static_cast<int16_t>(chosen);
    view_.games.clear();
    for (int p = 1; p <= now.ggamecount; ++p) view_.games.push_back(GetGameName(now, p));
    view_.selected = chosen - 1;
    return true;
}

bool MainCommands::RefreshGames() {
    const bool listed = RereadGames(true);
    WeighLineAgain();
    return listed;
}

bool MainCommands::RereadGames(bool renew) {
    if (running_) return true;
    if (!HasGame()) {
        // The refusal that kept every game shut goes with its cause: the start is made again, and
        // the game it would have opened opens, with what the start says of it.
        // So does a file that held no game the program could read: the start says what holds now.
        if (unreadAtStart_ && ProfileSnapshot(gs_.settings.ginifile).Read()) {
            Startup();
            return true;
        }
        ReadGameList(-1);
        return true;
    }
    const int number = gs_.catalogue.ggamenumber;
    const std::string name = view_.games[gs_.catalogue.ggameindex - 1];
    // Asked before the list is read again: that read weighs the data folder anew, and a refusal
    // whose line was taken out would no longer be known as the one the status line shows.
    const bool refusalShown = GameFileRefusalShown();
    if (!ReadGameList(number)) return true;
    if (HasGame()) {
        // A data folder's refusal, or a decision file's that could not be read, goes from the line
        // once its cause has gone (the line taken out of the settings file, the folder or file let
        // in): the game is read again, and the line says what holds now.
        if (refusalShown) {
            // What the last read of the decision file said came of that refusal too.
            gs_.decisionStatus.gdecstatus.clear();
            gs_.decisionStatus.gdecwriteadvice = {};
            line_.Clear();
            SelectGame(gs_.catalogue.ggameindex - 1);
        } else if (renew) {
            RenewStandingNotes();
        }
        return true;
    }
    line_.Say(GameGoneText(number, name));
    ShowNoGame();
    return false;
}

std::vector<LineMessage> MainCommands::GameFilesNotes(const GameState& gs) {
    // A game left before the highest quarter it was run to (by a reprint) says so every time.
    std::vector<LineMessage> notes = {{RunFurtherNote(gs.model, gs.model.gcurrentcycle, gs.model.ghighcycle,
                                                      LostDecisionBlocks(gs), gs.model.ggamebanks),
                                       {},
                                       LineNote::RunFurther},
                                      {MissingHistoryNote(gs), {}, LineNote::GameFiles},
                                      {CutShortNote(gs), {}, LineNote::GameFiles}};
    WriteAdvice unreadable;
    const std::string unread = UnreadableDecisionNote(gs, &unreadable);
    notes.push_back({unread, unreadable, LineNote::UnreadableDecision});
    notes.push_back({gs.settings.gdatarefusal, gs.settings.gdataadvice, LineNote::DataFolder});
    return notes;
}

bool MainCommands::GameFileRefusalShown() const {
    return line_.Gives(LineNote::DataFolder) || line_.Gives(LineNote::UnreadableDecision);
}

std::string MainCommands::GameGoneText(int number, const std::string& name) const {
    const std::string text = "Game " + TwoDigits(number) + " (" + name +
                             ") is no longer listed: the settings file " + gs_.settings.ginifile +
                             " no longer names it; the list shows the games the file holds now";
    // A game whose header the program cannot read is not listed, as at start-up: the note says why.
    const ProfileSnapshot file(gs_.settings.ginifile);
    std::string note = SettingsFileNote(file, gs_.catalogue.ggamecount);
    if (note.empty()) return text;
    if (note[0] >= 'A' && note[0] <= 'Z') note[0] = static_cast<char>(note[0] - 'A' + 'a');
    return text + "; " + note;
}

void MainCommands::ShowNoGame() {
    // Nothing on the window belongs to a game that is no longer listed.
    view_.prof.clear();
    view_.asst.clear();
    view_.course.clear();
    view_.sect.clear();
    line_.Take(LineNote::PrintOff);
}

void MainCommands::NewGame() {
    if (running_) return;
    RereadGames(false);
    ForgetStalePrints();
    gs_.fileNotes.ClearSettingsWriteFailure();
    newGameBy_ = NewGameBy::Teacher;
    const bool made = MakeNewGame();
    newGameBy_ = NewGameBy::None;
    if (!made) {
        NewLine();
        line_.Add(NoNewGameReason());
    }
}

bool MainCommands::MakeNewGame() {
    gs_.fileNotes.gsettingsnote.clear();
    gs_.decisionStatus = {};
    return CreateNewGame(NewGamePartsOf(gs_), *this);
}

std::string MainCommands::NoNewGameReason() const {
    // The settings file's refusal says "No new game" itself; a decision file that could not be made
    // is the reason no game was made.
    if (!gs_.decisionStatus.gdecstatus.empty()) return "No new game: " + gs_.decisionStatus.gdecstatus;
    return gs_.fileNotes.gsettingsnote;
}

void MainCommands::OpenNoGame(const std::vector<LineMessage>& why) {
    std::string cutOff;
    WriteAdvice unfinished;
    RemoveLeftOverSaves(gs_.settings, &cutOff, &unfinished);
    LoadEconomy(gs_.model, gs_.model.geconomy);
    ShowHeader();
    view_.period = PeriodBoxText(gs_.model);
    NewLine();
    for (const LineMessage& m : why) line_.Add(m);
    line_.Add(cutOff, unfinished);
}

void MainCommands::SetOptions() {
    if (!GameCommandsEnabled() || !RereadGames(false)) return;
    ForgetStalePrints();
    gs_.fileNotes.ClearSettingsWriteFailure();
    host_.ShowGameOptions(gs_, [this] { OptionsClosed(); });
}

}  // namespace tlx

// Games for the window tests, written through the game-files functions into a scratch program
// folder: a new game, optionally with bank 1's decisions of the first decided quarters, and the
// report dialog's game.
#pragma once

#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "commands/game_state.h"
#include "commands/run_game.h"
#include "double_press.h"
#include "gamefiles/decision_file.h"
#include "gamefiles/game_catalogue.h"
#include "gamefiles/game_settings.h"
#include "gamefiles/new_game.h"
#include "platform/printer_catalog.h"
#include "platform/profile_file.h"
#include "platform/program_info.h"
#include "platform/system_printer_profile.h"
#include "state/economy.h"
#include "state/period_tables.h"
#include "ui/main_window.h"

namespace tlx::test {

// Start-up as the window tests want it: no splash to wait for.
inline ui::StartupOptions QuickStart() {
    ui::StartupOptions o;
    o.splashMilliseconds = 0;
    o.showSplash = false;
    return o;
}

// A scratch program folder with its printers, whose profile the windows are given; with a
// subfolder named, the program folder is that subfolder of the scratch folder (a long path).
struct UiProgram {
    explicit UiProgram(const QString& subfolder = {})
        : catalog({"Laser", "Ink"}, "Ink"), profile(catalog), sub(subfolder) {
        if (!sub.isEmpty()) QDir(dir.path()).mkpath(sub);
        SetProgramFolderForTesting(Folder());
        ForgetEarlierPresses();  // a program just started has seen no press
    }
    ~UiProgram() { SetProgramFolderForTesting(""); }
    std::string Folder() const { return (sub.isEmpty() ? dir.path() : dir.path() + "/" + sub).toStdString(); }
    std::string Ini() const { return Folder() + "/GAMEINI.TLX"; }
    std::string Key(const std::string& section, const std::string& key) const {
        return GetPrivateProfileString(section, key, "(missing)", Ini());
    }

    QTemporaryDir dir;
    FixedPrinterCatalog catalog;
    SystemPrinterProfile profile;
    QString sub;
    std::unique_ptr<GameState> gs = MakeGameState();
};

// Game 1 of p's settings file read into p's state as the main window reads it when the game is
// chosen: the list of games, then the game's header and settings.
inline void ChooseFirstGame(UiProgram& p) {
    GameState& gs = *p.gs;
    InitPeriodTables(gs.model);
    gs.settings.ginifile = p.Ini();
    ScanGames(gs.catalogue, gs.settings, gs.print, gs.fileNotes);
    gs.catalogue.ggameindex = 1;
    ReadGameHeader(gs.catalogue, gs.settings, 1);
    ReadGameSettings(SettingsTargetOf(gs), 1);
}

// Writes game 1 as a new game standing at cycle; with decidedThrough >= 6 bank 1 has plausible
// decisions for the quarters 2.2 up to that cycle.
inline void WriteGame(const UiProgram& p, int cycle, int decidedThrough) {
    auto gs = MakeGameState();
    InitPeriodTables(gs->model);
    gs->settings.ginifile = p.Ini();
    gs->settings.gdatadir = p.Folder() + "/";
    WriteNewGameIni(gs->settings, 1);
    WritePrivateProfileString("Data01", "CurrentCycle", std::to_string(cycle), p.Ini());
    CreateDecisionFile(gs->settings, gs->decisions, gs->decisionStatus, 1);
    for (int c = 6; c <= decidedThrough; ++c) {
        const int year = gs->model.gcycleyear(c), quarter = gs->model.gcyclequarter(c);
        LoadBankDecisions(gs->decisions, gs->model.d, 1, year, quarter);
        const double dv = 0.00025 * ((c - 6) % 3);
        const std::pair<int, double> values[] = {
            {1, 1},          {2, 2},         {3, 1},          {4, 0.078 + dv},   {6, 0.1005 + dv},
            {7, 0.107 + dv}, {8, 0.12 + dv}, {9, 0.101 + dv}, {10, 0.1197 + dv}, {12, 0.032},
            {13, 4.5},       {14, 35},       {15, 6},         {16, 18},          {17, 3.2},
            {18, 0.5},       {49, 100},      {50, 50},        {51, 75},          {82, 5},
            {83, 5},         {84, 10},       {85, 10},        {90, 1.1},         {95, 100},
            {97, 300},       {118, 1},       {119, 2},        {120, 2},
        };
        for (const auto& [k, v] : values) gs->model.d(1, k) = v;
        const double effort[15] = {0.15, 0.08, 0.03, 0.03, 0.06, 0.04, 0.09, 0.14,
                                   0.12, 0.08, 0.1,  0.02, 0.02, 0.02, 0.02};
        for (int k = 0; k < 15; ++k) gs->model.d(1, 99 + k) = effort[k];
        StoreBankDecisions(gs->decisions, gs->model.d, 1, year, quarter);
    }
    WriteDecisionFile(gs->settings, gs->decisions, gs->decisionStatus, 1);
}

// The decision form's game: game 3 of two banks in the folder, at quarter 2.2 with a new decision
// file, in economy 1.
inline std::unique_ptr<GameState> DecisionFormGame(const QTemporaryDir& dir) {
    auto gs = MakeGameState();
    InitPeriodTables(gs->model);
    LoadEconomy(gs->model, 1);
    gs->settings.gdatadir = dir.path().toStdString() + "/";
    gs->catalogue.ggamenumber = 3;
    gs->settings.ggamename1 = "Monday Section";
    gs->model.ggamebanks = gs->model.gnumberofbanks = 2;
    gs->model.glowd = 2.2;
    gs->model.gcurrentcycle = 6;
    return gs;
}

// The report dialog's game: three banks at quarter 2.3 with 2, 0 and 1 players, one copy a player,
// kept as the run result in the program folder dir. Its pages are the test's own.
inline std::unique_ptr<GameState> ReportDialogGame(const QTemporaryDir& dir) {
    SetProgramFolderForTesting(dir.path().toStdString());
    auto gs = MakeGameState();
    gs->settings.ginifile = (dir.path() + "/GAMEINI.TLX").toStdString();
    gs->model.gnumberofbanks = 3;
    gs->print.gonecopyperplayer = "Y";
    gs->model.gplayers(1) = 2;
    gs->model.gplayers(2) = 0;
    gs->model.gplayers(3) = 1;
    gs->model.gcurrentcycle = 7;
    for (int c = -1; c <= 25; ++c) gs->model.gcyclelabel(c) = 2.3f;
    gs->catalogue.ggamename(1) = "Game";
    gs->catalogue.ggameindex = 1;
    gs->reportsReload.greportsreload = -1;
    KeepRunResult(*gs);  // the dialog shows the run result of this state
    return gs;
}

}  // namespace tlx::test

// The end-to-end fixture games: eight teams whose decisions follow the market of the game's
// economy (tests/data/endtoend/teams.txt), written as a real game's settings and decision files.
// Header only, so that the game benchmark builds the same games as the tests.
#pragma once

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "commands/game_state.h"
#include "commands/run_game.h"
#include "gamefiles/decision_file.h"
#include "gamefiles/game_settings.h"
#include "platform/profile_file.h"
#include "platform/program_info.h"
#include "simulation/cycle_runner.h"
#include "state/economy.h"
#include "state/period_tables.h"

namespace tlx::endtoend {

constexpr int kTeams = 8;
constexpr int kFirstDecidedCycle = 6;  // 2.2
constexpr int kLastCycle = 16;         // 4.4

// The team table beside the tests' other fixtures. The folder comes from the build (TLX_TEST_DATA),
// not from __FILE__, which a compiler cache or a relative build may shorten to a relative path.
inline std::filesystem::path TeamTablePath() {
    return std::filesystem::path(TLX_TEST_DATA) / "endtoend" / "teams.txt";
}

// One line of the team table: decision k, its rule and one value per bank.
struct TeamRow {
    int k = 0;
    std::string rule;
    double value[kTeams] = {};
};

// Reads the table; throws std::runtime_error naming the line when a line cannot be read.
inline std::vector<TeamRow> ReadTeamTable(const std::filesystem::path& path = TeamTablePath()) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::vector<TeamRow> rows;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream s(line);
        TeamRow row;
        if (!(s >> row.k)) continue;  // blank or comment line
        s >> row.rule;
        for (double& v : row.value) s >> v;
        std::string rest;
        const bool rule_ok = row.rule == "val" || row.rule == "pct" || row.rule == "yearly" ||
                             row.rule == "ahead" || (row.rule.size() > 1 && row.rule[0] == 'E');
        if (s.fail() || (s >> rest) || !rule_ok || row.k < 1 || row.k > 120)
            throw std::runtime_error(path.string() + ":" + std::to_string(number) + ": bad line");
        rows.push_back(row);
    }
    return rows;
}

// Limits of the form's rate rows around the market, in percent points: (indicator, below, above);
// 0 above means no upper limit.
struct RateLimit {
    int indicator;
    double below, above;
};
inline bool RateLimitOf(int indicator, RateLimit* out) {
    static constexpr RateLimit kLimits[] = {{5, 1.5, 0.2}, {6, 1.5, 0.3},  {7, 1.5, 0.4},
                                            {9, 2.5, 3.0}, {10, 2.5, 3.0}, {22, 1.5, 0.0}};
    for (const auto& l : kLimits) {
        if (l.indicator == indicator) {
            *out = l;
            return true;
        }
    }
    return false;
}

// What a team types, as the form stores it: a value typed with scale 100 is held as the single
// value of the text divided by 100.
inline float TypedPercent(double percent) {
    return static_cast<float>(static_cast<double>(static_cast<float>(percent)) / 100.0);
}

// Bank b's decision k in cycle c by the row's rule; gs.model.gecontable must hold the game's economy.
inline float TeamDecision(const GameState& gs, const TeamRow& row, int bank, int cycle) {
    const double v = row.value[bank - 1];
    const int year = gs.model.gcycleyear(cycle);
    const int quarter = gs.model.gcyclequarter(cycle);
    if (row.rule == "val") return static_cast<float>(v);
    if (row.rule == "pct") return TypedPercent(v);
    if (row.rule == "yearly")
        return (cycle == kFirstDecidedCycle || quarter == 1) ? static_cast<float>(v) : 0.0f;
    if (row.rule == "ahead") {
        if (v == 0) return 0.0f;
        // The label as typed ("4.3"), read as the form reads it, whatever the locale.
        const std::string label = std::to_string(year + static_cast<int>(v)) + "." + std::to_string(quarter);
        float value = 0;
        std::from_chars(label.data(), label.data() + label.size(), value);
        return value;
    }
    // A rate near the market of the quarter's start, with two decimals in percent.
    const int n = std::stoi(row.rule.substr(1));
    const double market = 100.0 * static_cast<double>(gs.model.gecontable(64 * cycle + n));
    const bool loan_rate = row.k >= 6 && row.k <= 10;
    const double wobble = loan_rate ? 0.05 * ((cycle + bank) % 3 - 1) : 0.0;
    double typed = std::round((market + v + wobble) * 100.0) / 100.0;
    if (RateLimit l; RateLimitOf(n, &l)) {
        const double lo = std::ceil((market - l.below) * 100.0) / 100.0;
        const double hi = std::floor((market + l.above) * 100.0) / 100.0;
        if (typed < lo) typed = lo;
        if (l.above != 0 && typed > hi) typed = hi;
    }
    return TypedPercent(typed);
}

// Which fixture game to write: one economy, one starting position, one mode.
struct FixtureVariant {
    int economy = 1;
    int position = 1;
    bool competitive = false;
    std::string compQuarter = "2.4";
    int banks = kTeams;
    int gameNumber = 1;

    std::string Name() const {
        return "e" + std::to_string(economy) + "p" + std::to_string(position) + (competitive ? "c" : "n");
    }
};

// The game's settings and decision files in a folder of its own, which is also the program folder
// while the game is open.
class FixtureGame {
  public:
    FixtureGame(const std::filesystem::path& folder, const FixtureVariant& setup,
                const std::vector<TeamRow>& teams = ReadTeamTable())
        : folder_(folder), setup_(setup) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        WriteSettings();
        auto gs = Open();
        LoadEconomy(gs->model, setup_.economy);
        if (!CreateDecisionFile(gs->settings, gs->decisions, gs->decisionStatus, setup_.gameNumber))
            throw std::runtime_error(gs->decisionStatus.gdecstatus);
        for (int c = kFirstDecidedCycle; c <= kLastCycle; ++c) {
            for (int b = 1; b <= kTeams; ++b) {
                LoadBankDecisions(gs->decisions, gs->model.d, b, gs->model.gcycleyear(c),
                                  gs->model.gcyclequarter(c));
                for (const auto& row : teams) gs->model.d(b, row.k) = TeamDecision(*gs, row, b, c);
                StoreBankDecisions(gs->decisions, gs->model.d, b, gs->model.gcycleyear(c),
                                   gs->model.gcyclequarter(c));
            }
        }
        if (!WriteDecisionFile(gs->settings, gs->decisions, gs->decisionStatus, setup_.gameNumber))
            throw std::runtime_error(gs->decisionStatus.gdecstatus);
    }

    const std::filesystem::path& Folder() const { return folder_; }
    const FixtureVariant& Setup() const { return setup_; }
    std::string SettingsFile() const { return (folder_ / kSettingsFileName).string(); }
    std::string Section() const {
        char buf[16];
        std::snprintf(buf, sizeof buf, "DATA%02d", setup_.gameNumber);
        return buf;
    }

    // A fresh game state opened on the game as the main window opens it (settings read).
    std::unique_ptr<GameState> Open() const {
        auto gs = MakeGameState();
        InitPeriodTables(gs->model);
        SetProgramFolderForTesting(folder_.string());
        gs->settings.ginifile = SettingsFile();
        gs->catalogue.ggamecount = 1;
        gs->catalogue.ggamenum(1) = static_cast<int16_t>(setup_.gameNumber);
        gs->catalogue.ggameindex = 1;
        ReadGameSettings(SettingsTargetOf(*gs), 1);
        return gs;
    }

    // Sets "CurrentCycle" to cycle (1 = 1.1 .. 16 = 4.4), opens and resets the game, ready to run.
    std::unique_ptr<GameState> Start(int cycle = kLastCycle) const {
        WritePrivateProfileString(Section(), "CurrentCycle", std::to_string(cycle), SettingsFile());
        auto gs = Open();
        ResetGameState(*gs);
        return gs;
    }

    // Start, then runs the game.
    std::unique_ptr<GameState> Run(int cycle = kLastCycle, RunObserver* observer = nullptr) const {
        auto gs = Start(cycle);
        RunGame(*gs, observer);
        return gs;
    }

    // Rewrites decision k of bank b in cycles from..to with value (the file is read, changed and
    // written back through the decision-file image).
    void SetDecision(int bank, int from, int to, int k, float value) const {
        auto gs = Open();
        ReadDecisionFile(gs->settings, gs->decisions, gs->decisionStatus, setup_.gameNumber);
        for (int c = from; c <= to; ++c) {
            LoadBankDecisions(gs->decisions, gs->model.d, bank, gs->model.gcycleyear(c),
                              gs->model.gcyclequarter(c));
            gs->model.d(bank, k) = value;
            StoreBankDecisions(gs->decisions, gs->model.d, bank, gs->model.gcycleyear(c),
                               gs->model.gcyclequarter(c));
        }
        if (!WriteDecisionFile(gs->settings, gs->decisions, gs->decisionStatus, setup_.gameNumber))
            throw std::runtime_error(gs->decisionStatus.gdecstatus);
    }

  private:
    void WriteSettings() const {
        ProfileText ini;
        const std::string sec = Section();
        const std::pair<std::string, std::string> keys[] = {
            {"Name", "End to end " + setup_.Name()},
            {"DATADIRECTORY", folder_.string()},
            {"CurrentCycle", std::to_string(kLastCycle)},
            {"HighCycle", "5"},
            {"Numberofbanks", std::to_string(setup_.banks)},
            {"Economy", std::to_string(setup_.economy)},
            {"Position", std::to_string(setup_.position)},
            {"Competitive", setup_.competitive ? "Y" : "N"},
            {"CompQuarter", setup_.compQuarter},
            {"Printdate", "N"},
            {"PrintHeader", "Y"},
            {"PrintReverse", "N"},
            {"PrintCover", "N"},
            {"OneCopyPerPlayer", "N"},
            {"BreakUpByBank", "Y"},
        };
        for (const auto& [key, value] : keys) ini.Set(sec, key, value);
        for (int b = 1; b <= setup_.banks; ++b)
            ini.Set(sec, "Bank" + std::to_string(b), "Bank " + std::to_string(b));
        std::string error;
        if (!ReplaceFileContents(PlaceGameFile(SettingsFile()), ini.Bytes(), &error))
            throw std::runtime_error(error);
    }

    std::filesystem::path folder_;
    FixtureVariant setup_;
};

}  // namespace tlx::endtoend

// Whole-run checks for the model: a small fixture game written to a scratch folder, runs of it,
// and the checks every model change is measured by (finite values, a balanced balance sheet,
// bit-identical reruns, a shorter run agreeing with a longer one).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "commands/game_state.h"
#include "simulation/cycle_runner.h"

namespace tlx::test {

// A made-up economy in gecontable (blocks 0..18) with every indicator the input stage reads, moving
// a little from block to block, for tests that need no prepared economy.
void FillTestEconomy(ModelDataTables& model);

struct FixtureOptions {
    int banks = 3;            // "Numberofbanks"
    int currentCycle = 16;    // "CurrentCycle": the run replays up to it (16 = 4.4)
    int decidedThrough = -1;  // last cycle with decisions in the file; -1: currentCycle (at most 16)
    int highCycle = 5;        // "HighCycle"
    int economy = 1;          // "Economy"
    int position = 1;         // "Position"
    std::string competitive = "N";
    std::string compQuarter = "2.4";
    int gameNumber = 1;
    bool sharedFolder = false;  // folder kept until the program ends (a game run once for many tests)
};

// A game with its settings file and decision file in a scratch folder of its own, which is also
// the program folder while the game is open. Decisions of 2.2 onward are plausible values that
// differ a little from bank to bank and quarter to quarter; the history quarters hold nothing in
// the file (every run presets them).
class FixtureGame {
  public:
    FixtureGame(const std::string& name, const FixtureOptions& opts = {});

    const std::filesystem::path& Folder() const { return folder_; }
    std::string SettingsFile() const;
    std::string DecisionFile() const;
    const FixtureOptions& Options() const { return options_; }

    // Decision k of bank b in cycle c (1..16) of the file; the setter rewrites the file.
    float Decision(int bank, int cycle, int k) const;
    void SetDecision(int bank, int cycle, int k, float value);
    // A key of the game's section.
    void SetSetting(const std::string& key, const std::string& value) const;
    std::string Setting(const std::string& key) const;

    // A fresh game state opened on the game as the main window opens it (settings read).
    std::unique_ptr<GameState> Open() const;
    // Opens the game with "CurrentCycle" = cycle (the options' when -1), resets and runs it.
    std::unique_ptr<GameState> Run(int cycle = -1, RunObserver* observer = nullptr) const;

  private:
    void WriteDecisions() const;

    FixtureOptions options_;
    std::filesystem::path folder_;
    std::vector<float> image_;  // file values 1..19,200 at 0..19,199
};

// The model's numeric tables of a state as raw bits, so that two states compare exactly (a NaN
// equals itself, -0 differs from 0).
struct ModelImage {
    struct Block {
        std::string name;
        std::vector<unsigned char> bytes;
        int elementSize;
    };
    std::vector<Block> blocks;
};
ModelImage CaptureModel(const ModelState& model);
// The per-bank vectors only (oo, oolast, dd, d): what a quarter leaves for the next one.
ModelImage CaptureBankVectors(const ModelState& model);
::testing::AssertionResult ImagesIdentical(const ModelImage& a, const ModelImage& b);

// Two model states are the same, bit for bit, in every part: the parts of numbers byte for byte
// (a NaN equals itself, -0 differs from 0), the setup and the outcome member by member. A difference
// is named by its table where the model's tables name it, else by its part and byte.
::testing::AssertionResult ModelStatesIdentical(const ModelState& a, const ModelState& b);

// Captures the bank vectors after every completed quarter.
class SnapshotRecorder : public RunObserver {
  public:
    void QuarterCompleted(const ModelState& model) override;
    std::vector<int> cycles;
    std::vector<ModelImage> snapshots;
};

// Every value of every bank in play (oo, oolast, dd, d) and of the tables shared by all banks
// (E, P, the yield tables) is finite.
::testing::AssertionResult AllValuesFinite(const ModelState& model);
// Total resources o(20) equal total liabilities and capital o(53) within tolerance for every bank
// in play (holds once the funding loop balances the statements).
::testing::AssertionResult BalanceSheetBalances(const ModelState& model, double tolerance = 0.01);
// The run succeeded.
::testing::AssertionResult RunSucceeded(const ModelState& model);
// Two runs of the game end in bit-identical states.
::testing::AssertionResult RunsBitIdentical(const FixtureGame& game);
// A run up to shorter ends with the same bank vectors as a run up to longer had at shorter.
::testing::AssertionResult PrefixAgrees(const FixtureGame& game, int shorter, int longer);

}  // namespace tlx::test

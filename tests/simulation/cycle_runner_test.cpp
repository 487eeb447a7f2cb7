// The cycle runner over fixture games: the replay, its settings writes and its failure paths, and
// the whole-run checks.
#include "simulation/cycle_runner.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "commands/game_state.h"
#include "commands/run_game.h"
#include "decisions/decision_numbers.h"
#include "filesafety/write_failure.h"
#include "gamefiles/decision_file.h"
#include "gamefiles/history_presets.h"
#include "state/items.h"
#include "support/child_wait.h"
#include "support/damaged_decisions.h"
#include "support/run_checks.h"

namespace tlx {
namespace {

using test::FixtureGame;
using test::FixtureOptions;

// Notes the game's two cycle keys as they stand after every completed quarter.
class KeyRecorder : public RunObserver {
  public:
    explicit KeyRecorder(const FixtureGame& game) : game_(game) {}
    void QuarterCompleted(const ModelState& model) override {
        cycles.push_back(model.gcurrentcycle);
        current.push_back(game_.Setting("CurrentCycle"));
        high.push_back(game_.Setting("HighCycle"));
    }
    void RunCompleted(const ModelState&) override { completed = true; }
    std::vector<int> cycles;
    std::vector<std::string> current, high;
    bool completed = false;

  private:
    const FixtureGame& game_;
};

// The Run command over the game, as the main window runs it: the highest quarter saved as the run
// passes it, and the next quarter saved after a success.
std::unique_ptr<GameState> RunCommandOn(const FixtureGame& game, RunObserver* observer = nullptr) {
    auto gs = game.Open();
    RunCommand(*gs, observer);
    return gs;
}

FixtureOptions Options(int banks, int cycle) {
    FixtureOptions s;
    s.banks = banks;
    s.currentCycle = cycle;
    return s;
}

// The saved current quarter stays as the teacher chose it while the run replays; only the highest
// quarter run rises as the run passes it.
TEST(CycleRunnerTest, RunToTwoPointThreeLeavesTheQuarterAndRaisesTheHighCycle) {
    FixtureGame game("runner_keys", Options(3, 7));
    KeyRecorder keys(game);
    auto gs = RunCommandOn(game, &keys);
    ASSERT_TRUE(test::RunSucceeded(gs->model));
    EXPECT_EQ(keys.cycles, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(keys.current, std::vector<std::string>(7, "7"));
    // The last quarter's highest quarter goes with the next quarter, in the run's final save.
    EXPECT_EQ(keys.high, (std::vector<std::string>{"5", "5", "5", "5", "5", "6", "6"}));
    EXPECT_EQ(game.Setting("HighCycle"), "7");
    EXPECT_TRUE(keys.completed);
    EXPECT_EQ(gs->model.glastruncycle, 7);
    EXPECT_EQ(gs->model.ghighcycle, 7);
    EXPECT_EQ(gs->model.grunmessage, "");
    // After the run the game stands at the next quarter.
    EXPECT_EQ(gs->model.gcurrentcycle, 8);
    EXPECT_EQ(game.Setting("CurrentCycle"), "8");

    // Replaying quarters up to the highest leaves "HighCycle" alone.
    game.SetSetting("HighCycle", "12");
    game.SetSetting("CurrentCycle", "7");
    KeyRecorder again(game);
    gs = RunCommandOn(game, &again);
    ASSERT_TRUE(test::RunSucceeded(gs->model));
    EXPECT_EQ(again.high, std::vector<std::string>(7, "12"));
    EXPECT_EQ(gs->model.ghighcycle, 12);

    // The model's run alone writes no settings.
    game.SetSetting("CurrentCycle", "7");
    game.SetSetting("HighCycle", "5");
    const std::string before = test::ReadAll(game.SettingsFile());
    gs = game.Run();
    ASSERT_TRUE(test::RunSucceeded(gs->model));
    EXPECT_EQ(test::ReadAll(game.SettingsFile()), before);
}

// Copy A ran to 3.3 (cycle 11); copy B, opened before and still at 3.2, then runs in a process of
// its own: the highest quarter run stays 3.3 in the file and in B.
TEST(CycleRunnerTest, AStaleCopysRunNeverLowersTheHighestQuarter) {
    FixtureGame game("runner_stale", Options(2, 11));
    auto b = game.Open();
    ASSERT_EQ(b->model.ghighcycle, 5);
    b->model.gcurrentcycle = 10;  // B's period box went back to 3.2
    const pid_t a = test::ForkTestChild();
    if (a == 0) {
        auto gs = RunCommandOn(game);
        ::_exit(gs->model.grunfailed == 0 && game.Setting("HighCycle") == "11" ? 0 : 1);
    }
    int status = 0;
    ASSERT_TRUE(test::WaitForChild(a, &status)) << test::ChildKilledText();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    KeyRecorder keys(game);
    RunCommand(*b, &keys);
    ASSERT_TRUE(test::RunSucceeded(b->model));
    EXPECT_EQ(keys.high, std::vector<std::string>(10, "11"));
    EXPECT_EQ(game.Setting("HighCycle"), "11");
    EXPECT_EQ(b->model.ghighcycle, 11);
}

// The decision file is read once, before the replay: the runner takes its decisions from the
// image it is handed, leaves that image as it was and ends on the last quarter run, with the
// figures of the Run command's run.
TEST(CycleRunnerTest, ReplaysTheImageItIsHandedWithoutTheDecisionFile) {
    FixtureGame game("runner_image", Options(3, 8));
    const auto command = game.Run();
    ASSERT_TRUE(test::RunSucceeded(command->model));

    auto gs = game.Open();
    ResetGameState(*gs);
    ReadDecisionFile(gs->settings, gs->decisions, gs->decisionStatus, gs->catalogue.ggamenumber);
    ASSERT_EQ(gs->decisionStatus.gdecstatus, "");
    LoadNewDec(gs->decisions, gs->model.d);
    const DecisionImage image = CopyDecisionImage(gs->decisions);
    std::filesystem::remove(game.DecisionFile());
    RunCycle(gs->model, gs->decisions);
    ASSERT_TRUE(test::RunSucceeded(gs->model));
    EXPECT_EQ(gs->model.gcurrentcycle, 8);
    EXPECT_EQ(gs->model.glastruncycle, 8);
    EXPECT_EQ(std::memcmp(gs->decisions.gdecbuf.data(), image.data(), image.size() * sizeof(Single)), 0);
    EXPECT_TRUE(
        test::ImagesIdentical(test::CaptureBankVectors(command->model), test::CaptureBankVectors(gs->model)));
}

TEST(CycleRunnerTest, IncompleteDecisionsFailTheRunAtTheirQuarter) {
    FixtureGame game("runner_incomplete", Options(3, 9));
    game.SetDecision(3, 7, ConsumerLoanRate, 0);
    game.SetDecision(2, 7, MediumLoanRate, 0);
    KeyRecorder keys(game);
    auto gs = RunCommandOn(game, &keys);
    EXPECT_EQ(gs->model.grunfailed, -1);
    // The line teachers know, byte for byte, then which rates of that bank and quarter are missing.
    EXPECT_EQ(gs->model.grunmessage,
              "Run Failed, incomplete decisions for Bank 2 Quarter 2.3: the medium loan rate is 0");
    EXPECT_EQ(gs->model.gcurrentcycle, 9);         // the game stays at the quarter the run was given
    EXPECT_EQ(game.Setting("CurrentCycle"), "9");  // as before the run
    EXPECT_EQ(game.Setting("HighCycle"), "6");
    EXPECT_EQ(keys.cycles.size(), 6u);
    EXPECT_FALSE(keys.completed);
}

// A quarter is refused at its first bank in bank order, whatever stops it: rates not given, decisions
// a cut took, or values no entry could give (bytes written over with 0xFF). The later banks of the
// quarter whose decisions no team gave are named in the same line, so the teacher learns all at
// once; values no entry could give are never run, so never told as an arithmetic error.
TEST(CycleRunnerTest, TheRunFailsAtTheFirstBankInBankOrderAndNamesTheLaterOnesNoTeamGave) {
    const float lost = test::kLostDecision, ff = test::kNoNumberDecision;
    using Set = test::DecisionSet;
    struct Case {
        std::vector<Set> sets;  // in 2.3
        std::string message;
    } cases[] = {
        {{{5, HighLoanRate, 0},
          {6, PrimeLoanRate, lost},
          {7, PrimeLoanRate, lost},
          {8, ConsumerLoanRate, lost}},
         "Run Failed, incomplete decisions for Bank 5 Quarter 2.3: the high loan rate is 0; the decisions of "
         "Banks 6 to 8 in 2.3 were lost when the decision file was cut short"},
        {{{7, PrimeLoanRate, lost}, {5, MediumLoanRate, 0}, {8, RealEstateLoanRate, lost}},
         "Run Failed, incomplete decisions for Bank 5 Quarter 2.3: the medium loan rate is 0; the decisions "
         "of Banks 7 and 8 in 2.3 were lost when the decision file was cut short"},
        {{{3, PrimeLoanRate, ff}},
         "Run Failed, the decision file holds values no entry could give in the decisions of Bank 3 in 2.3 "
         "(Prime Loans Interest Rate = no number)"},
        {{{4, SellOldLoans, ff}, {6, HighLoanRate, lost}, {5, PrimeLoanRate, 0}},
         "Run Failed, the decision file holds values no entry could give in the decisions of Bank 4 in 2.3 "
         "(Sell Old Loans = no number); the decisions of Bank 6 in 2.3 were lost when the decision file was "
         "cut short"},
        {{{2, HighLoanRate, lost}, {3, PrimeLoanRate, 0}, {5, MaxFrbBorrowing, ff}, {6, PrimeLoanRate, ff}},
         "Run Failed, the decisions of Bank 2 in 2.3 were lost when the decision file was cut short; the "
         "decision file holds values no entry could give in the decisions of Banks 5 and 6 in 2.3 (Bank 5: "
         "Maximum FRB Borrowing = no number; Bank 6: Prime Loans Interest Rate = no number)"},
        {{{1, NewCDs90Day, std::numeric_limits<float>::infinity()}},
         "Run Failed, the decision file holds values no entry could give in the decisions of Bank 1 in 2.3 "
         "(90 Day CD's = no number)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        FixtureGame game("runner_first_bank", Options(8, 9));
        for (const Set& s : c.sets) game.SetDecision(s.bank, 7, s.k, s.v);
        KeyRecorder keys(game);
        auto gs = RunCommandOn(game, &keys);
        EXPECT_EQ(gs->model.grunfailed, -1);
        EXPECT_EQ(gs->model.grunmessage, c.message);
        EXPECT_EQ(keys.cycles.size(), 6u);  // 2.2 ran, 2.3 did not
    }
}

TEST(CycleRunnerTest, GameWithoutDecisionsFailsInTwoPointTwo) {
    FixtureOptions opts = Options(2, 8);
    opts.decidedThrough = 5;
    FixtureGame game("runner_undecided", opts);
    auto gs = game.Run();
    EXPECT_EQ(gs->model.grunmessage,
              "Run Failed, incomplete decisions for Bank 1 Quarter 2.2: the five loan rates are 0, so "
              "Bank 1's decisions of 2.2 are not entered: enter them with Enter Decisions");
    EXPECT_EQ(gs->model.gcurrentcycle, 8);
    EXPECT_EQ(game.Setting("CurrentCycle"), "8");
}

TEST(CycleRunnerTest, FirstQuarterLeavesEveryBankACopyOfBankOneButItsNumber) {
    // The check is made at the close of 1.1 of a game with three banks in play.
    struct FirstQuarter : RunObserver {
        void QuarterCompleted(const ModelState& model) override {
            if (model.gcurrentcycle == 1) copy = std::make_unique<ModelState>(model);
        }
        std::unique_ptr<ModelState> copy;
    } first;
    FixtureGame game("runner_first", Options(3, 6));
    auto gs = game.Run(-1, &first);
    ASSERT_TRUE(test::RunSucceeded(gs->model));
    ASSERT_TRUE(first.copy);
    const ModelState& s = *first.copy;
    for (int b = 1; b <= 3; ++b) {
        EXPECT_EQ(s.oo(b, BankNumber).f(), b);
        EXPECT_EQ(s.oolast(b, BankNumber).f(), b);
    }
    for (int b = 2; b <= 3; ++b) {
        for (int k = 2; k <= 1000; ++k) {
            ASSERT_EQ(s.oo(b, k).f(), s.oo(1, k).f()) << b << "," << k;
            ASSERT_EQ(s.oolast(b, k).f(), s.oolast(1, k).f()) << b << "," << k;
        }
        for (int k = 1; k <= 140; ++k) ASSERT_EQ(s.dd(b, k).f(), s.dd(1, k).f()) << b << "," << k;
    }
}

TEST(CycleRunnerTest, NoQuarterBelowCycleOne) {
    FixtureGame game("runner_none", Options(1, 0));
    KeyRecorder keys(game);
    auto gs = game.Run(-1, &keys);
    EXPECT_TRUE(test::RunSucceeded(gs->model));
    EXPECT_TRUE(keys.cycles.empty());
    EXPECT_TRUE(keys.completed);
    EXPECT_EQ(game.Setting("CurrentCycle"), "0");
    EXPECT_EQ(game.Setting("HighCycle"), "5");
    EXPECT_EQ(gs->model.gcurrentcycle, 0);
}

TEST(CycleRunnerTest, GameStandingAtFivePointOneReplaysUpToFourPointFour) {
    FixtureGame game("runner_end", Options(2, 17));
    KeyRecorder keys(game);
    auto gs = game.Run(-1, &keys);
    ASSERT_TRUE(test::RunSucceeded(gs->model));
    EXPECT_EQ(keys.cycles.size(), 16u);
    EXPECT_EQ(keys.cycles.back(), 16);
    EXPECT_EQ(gs->model.glastruncycle, 16);
    EXPECT_EQ(gs->model.gcurrentcycle, 16);
    EXPECT_EQ(game.Setting("CurrentCycle"), "17");
}

TEST(CycleRunnerTest, EconomyOutsideOneToEightRunsEconomyOne) {
    FixtureGame game("runner_economy", Options(2, 7));
    auto reference = game.Run();
    ASSERT_TRUE(test::RunSucceeded(reference->model));
    for (const char* economy : {"0", "9", "-3"}) {
        game.SetSetting("Economy", economy);
        auto gs = game.Run();
        ASSERT_TRUE(test::RunSucceeded(gs->model));
        EXPECT_TRUE(
            test::ImagesIdentical(test::CaptureModel(reference->model), test::CaptureModel(gs->model)))
            << economy;
    }
    game.SetSetting("Economy", "4");
    auto other = game.Run();
    EXPECT_FALSE(
        test::ImagesIdentical(test::CaptureModel(reference->model), test::CaptureModel(other->model)));
}

// A decision that is no number (a NaN, an infinity) stops the run at its quarter before that quarter
// runs: it is told as such, never as an arithmetic error of the model.
TEST(CycleRunnerTest, NonFiniteValueStopsTheRunAtTheQuarterThatHoldsIt) {
    FixtureGame game("runner_nan", Options(3, 9));
    game.SetDecision(2, 8, 1, std::numeric_limits<float>::quiet_NaN());
    KeyRecorder keys(game);
    auto gs = RunCommandOn(game, &keys);
    EXPECT_EQ(gs->model.grunfailed, -1);
    EXPECT_EQ(
        gs->model.grunmessage,
        "Run Failed, the decision file holds values no entry could give in the decisions of Bank 2 in 2.4 "
        "(value 1 of the block = no number)");
    EXPECT_EQ(gs->model.gcurrentcycle, 9);
    EXPECT_EQ(game.Setting("CurrentCycle"), "9");
    EXPECT_EQ(game.Setting("HighCycle"), "7");
    EXPECT_FALSE(keys.completed);

    game.SetDecision(2, 8, 1, 1);
    game.SetDecision(3, 6, 1, std::numeric_limits<float>::infinity());
    gs = game.Run(9);
    EXPECT_EQ(
        gs->model.grunmessage,
        "Run Failed, the decision file holds values no entry could give in the decisions of Bank 3 in 2.2 "
        "(value 1 of the block = no number)");
}

// A value no entry of the decision form could give (the rates bounded by the model's scale, not by
// the quarter's market) is no team's decision: the run refuses it before its quarter runs, and names
// its bank, quarter and row.
TEST(CycleRunnerTest, RunThatFailsOnAStoredValueNamesTheDecision) {
    FixtureGame game("runner_stored", Options(3, 9));
    game.SetDecision(2, 7, MoneyMarketRate, 1e36f);  // typed as 1e38 percent
    auto gs = game.Run();
    EXPECT_EQ(gs->model.grunfailed, -1);
    EXPECT_EQ(
        gs->model.grunmessage,
        "Run Failed, the decision file holds values no entry could give in the decisions of Bank 2 in 2.3 "
        "(Money Market Savings Rate = 1e+38)");
}

TEST(CycleRunnerTest, ModelErrorFailsTheRunInsteadOfEscaping) {
    struct Thrower : RunObserver {
        void QuarterCompleted(const ModelState& model) override {
            if (model.gcurrentcycle == 2) (void)model.oo(9, 1);  // outside the bank rows
        }
    } thrower;
    FixtureGame game("runner_throw", Options(1, 4));
    auto gs = game.Run(-1, &thrower);
    EXPECT_EQ(gs->model.grunfailed, -1);
    EXPECT_EQ(gs->model.grunmessage.rfind("Run Failed, model error in Quarter 1.2 (", 0), 0u)
        << gs->model.grunmessage;
    // The game stays at the quarter the run was given, with its year, quarter and label.
    EXPECT_EQ(gs->model.gcurrentcycle, 4);
    EXPECT_EQ(gs->model.gcuryear, 1);
    EXPECT_EQ(gs->model.gcurquarter, 4);
    EXPECT_EQ(gs->model.gcurcycle.f(), gs->model.gcyclelabel(4).f());
    EXPECT_EQ(game.Setting("CurrentCycle"), "4");
}

// A run killed part-way (the machine stops, the teacher ends the program) leaves the saved quarter
// as the teacher chose it. The run goes on in a child process that is killed after quarter 2.2
// has completed; the keys of the quarters it passed are in the file by then.
TEST(CycleRunnerTest, RunKilledPartWayLeavesTheSavedQuarter) {
    FixtureGame game("runner_killed", Options(2, 9));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = test::ForkTestChild();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        struct Stopper : RunObserver {
            int fd;
            void QuarterCompleted(const ModelState& model) override {
                if (model.gcurrentcycle != 6) return;
                const char c = 'k';
                if (::write(fd, &c, 1) != 1) ::_exit(3);
                for (;;) ::pause();  // killed here, in the middle of the run
            }
        } stopper;
        stopper.fd = ready[1];
        RunCommandOn(game, &stopper);
        ::_exit(2);  // the run was to be killed before its end
    }
    ::close(ready[1]);
    const int got = test::ReadByteFromChild(ready[0], child);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ASSERT_EQ(got, 'k') << "the child ended before quarter 2.2, or did not reach it in its time";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(game.Setting("CurrentCycle"), "9");
    EXPECT_EQ(game.Setting("HighCycle"), "6");  // quarters 1.1 to 2.2 did run
    // The game opens at the quarter the teacher chose, and runs from there.
    auto gs = game.Open();
    EXPECT_EQ(gs->model.gcurrentcycle, 9);
    gs = game.Run();
    ASSERT_TRUE(test::RunSucceeded(gs->model));
    EXPECT_EQ(gs->model.glastruncycle, 9);
}

// The run's settings writes are bookkeeping: a full disk must not fail the run or change its
// figures. The reason is kept for the status line, the file keeps its bytes, and the game stays at
// the quarter the file holds, the one it ran: the next Run replays it, not the quarter after.
TEST(CycleRunnerTest, SettingsFileThatCannotBeWrittenDoesNotFailTheRun) {
    FixtureGame game("runner_readonly", Options(2, 7));
    const auto normal = game.Run();
    ASSERT_TRUE(test::RunSucceeded(normal->model));
    game.SetSetting("CurrentCycle", "7");
    game.SetSetting("HighCycle", "5");
    const std::string before = test::ReadAll(game.SettingsFile());

    auto gs = game.Open();
    {
        test::FileSizeLimit full(16);  // every new settings file stops part-way
        const RunQuartersSave saved = RunCommand(*gs);
        EXPECT_FALSE(saved.saved);
        EXPECT_EQ(saved.current, 7);
    }
    EXPECT_EQ(gs->model.grunfailed, 0) << gs->model.grunmessage;
    EXPECT_EQ(gs->model.grunmessage, "");
    EXPECT_EQ(gs->fileNotes.gsettingswriteerror, std::strerror(EFBIG));
    EXPECT_EQ(gs->model.gcurrentcycle, 7);  // the game stays at the quarter the file holds
    EXPECT_EQ(gs->model.gcurcycle.f(), 2.3f);
    ASSERT_TRUE(gs->run.Holds());
    EXPECT_EQ(gs->run.model->gcurcycle.f(), 2.3f);  // the reports print the quarter run
    EXPECT_EQ(gs->run.standsAt, 7);
    EXPECT_EQ(gs->model.ghighcycle, 7);
    EXPECT_EQ(gs->model.gnumberofbanks, 2);
    EXPECT_EQ(test::ReadAll(game.SettingsFile()), before);
    const auto a = test::CaptureModel(normal->model), b = test::CaptureModel(gs->model);
    ASSERT_EQ(a.blocks.size(), b.blocks.size());
    for (size_t i = 0; i < a.blocks.size(); ++i)
        EXPECT_EQ(a.blocks[i].bytes, b.blocks[i].bytes) << a.blocks[i].name;
}

TEST(CycleRunnerTest, WholeRunIsFiniteRepeatableAndPrefixConsistent) {
    FixtureGame game("runner_whole", Options(4, 16));
    auto gs = game.Run();
    ASSERT_TRUE(test::RunSucceeded(gs->model));
    EXPECT_TRUE(test::AllValuesFinite(gs->model));
    EXPECT_TRUE(test::RunsBitIdentical(game));
    EXPECT_TRUE(test::PrefixAgrees(game, 7, 16));
}

TEST(CycleRunnerTest, CompetitiveWholeRunIsRepeatable) {
    FixtureOptions opts = Options(5, 12);
    opts.competitive = "Y";
    opts.compQuarter = "2.3";
    FixtureGame game("runner_competitive", opts);
    EXPECT_TRUE(test::RunsBitIdentical(game));
    EXPECT_TRUE(test::PrefixAgrees(game, 9, 12));
}

TEST(CycleRunnerTest, WholeRunBalancesEveryBank) {
    FixtureGame game("runner_balance", Options(8, 16));
    auto gs = game.Run();
    ASSERT_TRUE(test::RunSucceeded(gs->model));
    EXPECT_TRUE(test::BalanceSheetBalances(gs->model));
}

// The finite check sees a bad value in every place of every row of the banks in play (the rows
// are read four values at a time, the last values one by one), and only there; the extreme finite
// values pass.
TEST(CycleRunnerTest, FiniteCheckSeesEveryPlaceOfEveryRow) {
    auto gs = MakeGameState();
    gs->model.gnumberofbanks = 5;
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::signaling_NaN()};
    int seen = 0;
    auto each = [&](auto& table, const char* name) {
        for (int k = 0; k <= table.hi2; ++k) {
            const int bank = 1 + k % 5;
            table(bank, k) = bad[k % 4];
            ASSERT_EQ(FirstBankNotFinite(gs->model), bank) << name << " " << k;
            table(bank, k) = 0;
            table(6, k) = bad[k % 4];  // a bank out of play is not checked
            ASSERT_EQ(FirstBankNotFinite(gs->model), 0) << name << " " << k;
            table(6, k) = 0;
            ++seen;
        }
    };
    for (float v : {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::denorm_min(), -0.0f}) {
        gs->model.oo(5, 1000) = v;
        gs->model.d(1, 0) = v;
        EXPECT_EQ(FirstBankNotFinite(gs->model), 0) << v;
    }
    each(gs->model.oo, "oo");
    each(gs->model.oolast, "oolast");
    each(gs->model.dd, "dd");
    each(gs->model.d, "d");
    EXPECT_EQ(seen, 1001 + 1001 + 141 + 126);
}

}  // namespace
}  // namespace tlx

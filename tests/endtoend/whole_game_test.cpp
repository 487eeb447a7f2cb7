// Whole games of eight banks, 1.1 to 4.4, in every economy from both starting positions and in both
// modes: the run completes, every value stays finite, the statements balance, every figure of
// every quarter is one a banking instructor finds plausible, reruns are bit-identical and a
// shorter run agrees with a longer one.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "endtoend/fixture_games.h"
#include "simulation/prepare_quarter.h"
#include "state/items.h"
#include "support/run_checks.h"
#include "support/test_paths.h"

namespace tlx::endtoend {
// A game's name in the test's messages.
void PrintTo(const FixtureVariant& setup, std::ostream* os) {
    *os << setup.Name();
}
}  // namespace tlx::endtoend

namespace tlx {
namespace {

using endtoend::FixtureGame;
using endtoend::FixtureVariant;

// ---------------------------------------------------------------------------------------------
// Plausibility bounds. A quarter's flows are annualised (times 4) before they are compared.

// A commercial bank earns about 1 % on its assets in a good year; a loss or a profit of 3 % of
// assets in a year is already the mark of a failing or a reckless bank, and no team's decisions
// within the form's limits should get there in a three-year game. The year is the four quarters
// ending with the quarter checked (fewer in the first three quarters, annualised), as a bank
// reports its return: the model marks the securities to market through net income, so a quarter
// in which long rates fall by several points books a year's revaluation at once, and that one
// quarter times four is no return a bank earns in a year.
constexpr double kRoaLow = -0.03, kRoaHigh = 0.03;
constexpr int kRoaQuarters = 4;
// Equity to assets: below 2 % a bank is insolvent in all but name (regulators close it); above
// 15 % it holds far more capital than any commercial bank of this size keeps. The starting banks
// hold 5.5 %.
constexpr double kEquityLow = 0.02, kEquityHigh = 0.15;
// The stock price of a going bank stays positive, and in three years of ordinary management it
// neither loses four fifths of its value nor grows fivefold.
constexpr double kPriceLow = 0.2, kPriceHigh = 5.0;
// Net interest margin (interest income less interest paid, over earning assets): a commercial
// bank lends dearer than it borrows, by about 3 to 4.5 points; under 1 point it pays nearly what
// it earns, over 7 it earns like a credit-card lender, not like this bank.
constexpr double kNimLow = 0.01, kNimHigh = 0.07;

// Balances that are amounts held: a bank cannot hold a negative loan, deposit or security.
struct NamedItem {
    int item;
    const char* name;
};
constexpr NamedItem kNeverNegative[] = {
    {NetLoans, "NetLoans"},
    {LoanEndBalance, "LoanEndBalance prime"},
    {LoanEndBalance + 1, "LoanEndBalance high"},
    {LoanEndBalance + 2, "LoanEndBalance medium"},
    {LoanEndBalance + 3, "LoanEndBalance real estate"},
    {LoanEndBalance + 4, "LoanEndBalance consumer"},
    {CreditCardReceivables, "CreditCardReceivables"},
    {CommercialLoans, "CommercialLoans"},
    {TotalDeposits, "TotalDeposits"},
    {DemandDeposits, "DemandDeposits"},
    {TimeDeposits, "TimeDeposits"},
    {CommercialDemandDeposits, "CommercialDemandDeposits"},
    {RegularCheckingDeposits, "RegularCheckingDeposits"},
    {PublicDemandDeposits, "PublicDemandDeposits"},
    {DueToBanks, "DueToBanks"},
    {MoneyMarketSavings, "MoneyMarketSavings"},
    {PublicTimeDeposits, "PublicTimeDeposits"},
    {PrivateCDs, "PrivateCDs"},
    {TotalSecurities, "TotalSecurities"},
    {TreasuryBills, "TreasuryBills"},
    {GovtNotesMarketValue, "GovtNotesMarketValue"},
    {MunicipalSecurities, "MunicipalSecurities"},
    {OneYearNotesPar, "OneYearNotesPar"},
    {FiveYearNotesPar, "FiveYearNotesPar"},
};

// Places where a bound fails because of the model, not the data: the model's payout penalty
// (dividend-payout factor of the stock price) divides the dividend per share by the quarter's first
// smoothed operating earnings per share without a bound, so when those earnings come close to 0
// from above the factor falls far below -1, the price multiplier turns negative and the
// capitalised-earnings half of the price goes below zero. Each entry must still occur, with that
// cause, so that the list empties when the model changes.
struct KnownFault {
    const char* game;
    int cycle;
    int bank;
};
// Empty: the one place listed (e3p1c, bank 4 in 3.4, whose first smoothed EPS fell to 0.016) no
// longer occurs since that bank's typed 1 % trust effort no longer halves its trust growth.
constexpr std::array<KnownFault, 0> kPayoutPenaltyFaults{};
constexpr double kPayoutPenaltyFloor = -1.0;

struct Figures {
    double roa, equity, price, nim;
};

// The bank's net income and total resources of the quarters run so far.
struct History {
    std::vector<double> income, assets;
};

Figures FiguresOf(const ModelState& model, int b, const History& h) {
    const double assets = model.oo(b, TotalResources);
    const double earning =
        double(model.oo(b, NetLoans)) + model.oo(b, TotalSecurities) + model.oo(b, FedFundsSold);
    const size_t n = std::min<size_t>(kRoaQuarters, h.income.size());
    double income = 0, average = 0;
    for (size_t i = h.income.size() - n; i < h.income.size(); ++i) {
        income += h.income[i];
        average += h.assets[i] / n;
    }
    Figures f;
    f.roa = income * 4.0 / n / average;
    f.equity = model.oo(b, TotalEquity) / assets;
    f.price = model.oo(b, StockPrice) / model.gstarttable(1, StockPrice);
    f.nim = 4.0 * (double(model.oo(b, TotalInterestIncome)) - model.oo(b, TotalInterestPaid)) / earning;
    return f;
}

// Everything a whole run is measured by, quarter by quarter, collected while it runs.
class QuarterChecker : public RunObserver {
  public:
    explicit QuarterChecker(std::string game) : game_(std::move(game)) {}

    void QuarterCompleted(const ModelState& model) override {
        const int n = BanksInPlay(model);
        ++quarters_;
        if (auto ok = test::AllValuesFinite(model); !ok) Fail(model, 0, ok.message());
        for (int b = 1; b <= n; ++b) {
            const double gap = double(model.oo(b, TotalResources)) - model.oo(b, TotalLiabilitiesAndCapital);
            if (std::fabs(gap) > 0.01) {
                // Only the funding loop's last resort, unlimited FRB borrowing, may leave a gap.
                ++remainders;
                remainderPlaces += Place(model, b) + "gap " + Num(gap) + "\n";
                maxRemainder = std::max(maxRemainder, std::fabs(gap));
                if (!(model.oo(b, FrbBorrowing) > 0))
                    Fail(model, b, "unbalanced by " + Num(gap) + " without the final FRB borrowing");
            }
            auto& h = history_[b];
            h.income.push_back(model.oo(b, NetIncome));
            h.assets.push_back(model.oo(b, TotalResources));
            const Figures f = FiguresOf(model, b, h);
            peakQuarterRoa = std::max(peakQuarterRoa,
                                      std::fabs(4.0 * model.oo(b, NetIncome) / model.oo(b, TotalResources)));
            Bound(model, b, "return on assets", f.roa, kRoaLow, kRoaHigh);
            Bound(model, b, "equity to assets", f.equity, kEquityLow, kEquityHigh);
            if (IsKnownFault(model, b) && !(f.price >= kPriceLow && f.price <= kPriceHigh)) {
                ++knownFaultsSeen;
                if (!(model.gstockfactor(10, b) < kPayoutPenaltyFloor))
                    Fail(model, b, "stock price out of bounds, but not by the payout penalty");
            } else {
                Bound(model, b, "stock price to its start", f.price, kPriceLow, kPriceHigh);
            }
            if (!(model.oo(b, StockPrice) > 0)) Fail(model, b, "stock price " + Num(model.oo(b, StockPrice)));
            Bound(model, b, "net interest margin", f.nim, kNimLow, kNimHigh);
            for (const auto& [item, name] : kNeverNegative) {
                if (model.oo(b, item) < 0) Fail(model, b, std::string(name) + " = " + Num(model.oo(b, item)));
            }
            if (model.dd(b, 9) < 0) Fail(model, b, "syndicated loans = " + Num(model.dd(b, 9)));
            // The reserves the bank holds are its cash and FRB reserves at the close, every quarter.
            if (model.oo(b, ActualReserves).f() != model.oo(b, CashAndReserves).f() ||
                !(model.oo(b, ActualReserves) > 0))
                Fail(model, b,
                     "actual reserves " + Num(model.oo(b, ActualReserves)) + ", cash and FRB reserves " +
                         Num(model.oo(b, CashAndReserves)));
            // What matures next quarter at market: slot 1 of the four securities ladders.
            const Single maturing = double(model.oo(b, FiveYearNoteMarketValue)) +
                                    model.oo(b, OneYearNoteMarketValue) + model.oo(b, MuniBMarketValue) +
                                    model.oo(b, MuniAMarketValue);
            if (model.dd(b, MaturingAtMarket).f() != maturing.f())
                Fail(model, b,
                     "dd 77 " + Num(model.dd(b, MaturingAtMarket)) + ", slot 1 at market " + Num(maturing));
            if (maturing > 0) ++maturingSeen;
            auto& r = range_[b];
            r.lo = Min(r.lo, f);
            r.hi = Max(r.hi, f);
        }
    }

    std::vector<std::string> failures;
    std::string remainderPlaces;
    int knownFaultsSeen = 0;
    int maturingSeen = 0;  // bank-quarters with securities maturing next quarter
    int KnownFaultsListed() const {
        int n = 0;
        for (const auto& k : kPayoutPenaltyFaults) n += game_ == k.game;
        return n;
    }
    double peakQuarterRoa = 0;  // the largest one quarter's return times four, for the record
    int remainders = 0;
    double maxRemainder = 0;
    int quarters() const { return quarters_; }

    // The range of every figure per bank over the run, for the record of the test's output.
    std::string Summary() const {
        std::ostringstream s;
        for (const auto& [b, r] : range_) {
            char buf[200];
            std::snprintf(buf, sizeof buf,
                          "  %s bank %d: ROA %+.2f..%+.2f %%  E/A %.2f..%.2f %%  price x%.2f..%.2f  NIM "
                          "%.2f..%.2f %%\n",
                          game_.c_str(), b, 100 * r.lo.roa, 100 * r.hi.roa, 100 * r.lo.equity,
                          100 * r.hi.equity, r.lo.price, r.hi.price, 100 * r.lo.nim, 100 * r.hi.nim);
            s << buf;
        }
        return s.str();
    }

  private:
    struct Range {
        Figures lo{1e9, 1e9, 1e9, 1e9}, hi{-1e9, -1e9, -1e9, -1e9};
    };
    static Figures Min(Figures a, Figures b) {
        return {std::min(a.roa, b.roa), std::min(a.equity, b.equity), std::min(a.price, b.price),
                std::min(a.nim, b.nim)};
    }
    static Figures Max(Figures a, Figures b) {
        return {std::max(a.roa, b.roa), std::max(a.equity, b.equity), std::max(a.price, b.price),
                std::max(a.nim, b.nim)};
    }
    static std::string Num(double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.4g", v);
        return buf;
    }
    void Bound(const ModelState& model, int b, const char* what, double v, double lo, double hi) {
        if (!(v >= lo && v <= hi))
            Fail(model, b, std::string(what) + " " + Num(v) + " outside " + Num(lo) + ".." + Num(hi));
    }
    bool IsKnownFault(const ModelState& model, int b) const {
        for (const auto& k : kPayoutPenaltyFaults) {
            if (game_ == k.game && model.gcurrentcycle == k.cycle && b == k.bank) return true;
        }
        return false;
    }
    std::string Place(const ModelState& model, int b) const {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s quarter %.1f bank %d: ", game_.c_str(),
                      double(model.gcyclelabel(model.gcurrentcycle)), b);
        return buf;
    }
    void Fail(const ModelState& model, int b, const std::string& what) {
        failures.push_back(Place(model, b) + what);
    }

    std::string game_;
    int quarters_ = 0;
    std::map<int, Range> range_;
    std::map<int, History> history_;
};

// Totals over every game of the run, printed at the end: how often a remainder was left.
struct RemainderTally {
    int games = 0, bankQuarters = 0, remainders = 0;
    double maxRemainder = 0;
    std::string places;
    double peakQuarterRoa = 0;
    std::string peakGame;
};
RemainderTally& Tally() {
    static RemainderTally t;
    return t;
}
class TallyPrinter : public ::testing::Environment {
  public:
    void TearDown() override {
        const auto& t = Tally();
        if (t.games == 0) return;
        std::printf(
            "[ balance  ] %d games, %d bank-quarters: %d left a remainder after the final FRB "
            "borrowing (largest %.4g)\n",
            t.games, t.bankQuarters, t.remainders, t.maxRemainder);
        std::printf("%s", t.places.c_str());
        std::printf("[ ROA      ] largest single quarter's return on assets times four: %.2f %% (%s)\n",
                    100 * t.peakQuarterRoa, t.peakGame.c_str());
    }
};
const auto* const kTallyPrinter = ::testing::AddGlobalTestEnvironment(new TallyPrinter);

std::vector<FixtureVariant> AllGames() {
    std::vector<FixtureVariant> games;
    for (int economy = 1; economy <= 8; ++economy) {
        for (int position = 1; position <= 2; ++position) {
            for (bool competitive : {false, true}) {
                FixtureVariant g;
                g.economy = economy;
                g.position = position;
                g.competitive = competitive;
                games.push_back(g);
            }
        }
    }
    return games;
}

class WholeGameTest : public ::testing::TestWithParam<FixtureVariant> {};

TEST_P(WholeGameTest, PlaysEveryQuarterPlausiblyAndReproducibly) {
    const FixtureVariant setup = GetParam();
    FixtureGame game(test::ScratchDir("endtoend_" + setup.Name()), setup);

    QuarterChecker checker(setup.Name());
    test::SnapshotRecorder snapshots;
    struct Both : RunObserver {
        RunObserver *a, *b;
        void QuarterCompleted(const ModelState& model) override {
            a->QuarterCompleted(model);
            b->QuarterCompleted(model);
        }
    } both;
    both.a = &checker;
    both.b = &snapshots;

    auto gs = game.Run(endtoend::kLastCycle, &both);
    ASSERT_TRUE(test::RunSucceeded(gs->model));
    EXPECT_EQ(checker.quarters(), endtoend::kLastCycle);
    EXPECT_TRUE(test::AllValuesFinite(gs->model));
    for (const auto& f : checker.failures) ADD_FAILURE() << f;
    if (HasFailure()) std::printf("%s", checker.Summary().c_str());
    auto& t = Tally();
    if (checker.peakQuarterRoa > t.peakQuarterRoa) {
        t.peakQuarterRoa = checker.peakQuarterRoa;
        t.peakGame = setup.Name();
    }
    ++t.games;
    t.bankQuarters += endtoend::kLastCycle * setup.banks;
    t.remainders += checker.remainders;
    t.maxRemainder = std::max(t.maxRemainder, checker.maxRemainder);
    t.places += checker.remainderPlaces;
    // dd 77 is checked against something: most bank-quarters hold securities maturing next quarter.
    EXPECT_GT(checker.maturingSeen, endtoend::kLastCycle * setup.banks / 2);
    EXPECT_EQ(checker.knownFaultsSeen, checker.KnownFaultsListed())
        << "a listed model fault no longer occurs: take it off the list";

    // The same files give the same bits.
    auto again = game.Run();
    ASSERT_TRUE(test::RunSucceeded(again->model));
    EXPECT_TRUE(test::ImagesIdentical(test::CaptureModel(gs->model), test::CaptureModel(again->model)));

    // A run to 2.3 (before the banks compete) or to 3.2 ends where the full run stood after that
    // quarter: nothing of a later quarter leaks back. (A game standing before 2.2 simulates bank
    // 1 alone, so its runs are no prefix of a game of eight banks.)
    ASSERT_EQ(snapshots.snapshots.size(), size_t(endtoend::kLastCycle));
    for (int shorter : {7, 10}) {
        auto part = game.Run(shorter);
        ASSERT_TRUE(test::RunSucceeded(part->model));
        EXPECT_EQ(snapshots.cycles[shorter - 1], shorter);
        EXPECT_TRUE(test::ImagesIdentical(snapshots.snapshots[shorter - 1], test::CaptureModel(part->model)))
            << "run to cycle " << shorter;
    }
}

INSTANTIATE_TEST_SUITE_P(AllEconomies, WholeGameTest, ::testing::ValuesIn(AllGames()),
                         [](const auto& c) { return c.param.Name(); });

}  // namespace
}  // namespace tlx

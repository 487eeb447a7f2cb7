// The input stage of a quarter, run by the cycle runner before the model steps.
#include "simulation/prepare_quarter.h"

#include <algorithm>
#include <string>
#include <vector>

#include "decisions/bank_decisions.h"
#include "decisions/decision_file_damage.h"
#include "decisions/decision_numbers.h"
#include "platform/developer_sheet.h"
#include "simulation/yield_tables.h"
#include "state/game_limits.h"
#include "state/indicators.h"
#include "state/item_places.h"
#include "state/items.h"
#include "state/model_parameters.h"
#include "state/period_tables.h"
#include "state/starting_position.h"

namespace tlx {

namespace {

constexpr float kNotRun = -998;  // marks competitor ratios and stock factors the run never wrote

// Stored vectors hold the persistent items 751..918 either in place (the working layout) or at
// places 601..768 (the starting position's layout, used between the two stages of the carry-over).
constexpr int kPersistentItems = 168;
constexpr int kQuarterItems = 150;  // items 1..150: the quarter's quantities, kept at 601..750 a quarter

void SetRunSwitches(ModelState& model, int c, int n) {
    model.gintparm.fill(0);
    model.gintparm(SwitchBanks) = 1;
    LoadModelParameters(model);

    if (c == 1) {
        for (int k = 1; k <= 30; ++k)
            for (int m = 1; m <= 15; ++m) model.gcompratio(k, m) = kNotRun;
        for (int k = 1; k <= 18; ++k)
            for (int m = 1; m <= 10; ++m) model.gstockfactor(k, m) = kNotRun;
    }

    if (model.gcyclelabel(c).f() >= model.gcompquarter.f() && CompetitiveOn(model.gcompetitive)) {
        model.gintparm(SwitchCompetitive) = 1;
        model.gintparm(SwitchGroupSize) = static_cast<int16_t>(n);
    }

    model.gintparm(SwitchCycle) = static_cast<int16_t>(c);
    SetCurrentPeriod(model, model.gcurcycle, c);
    model.gintparm(SwitchYear) = model.gcuryear;
    model.gintparm(SwitchQuarter) = model.gcurquarter;
}

// Loads every bank's decisions; returns the first bank, in bank order, whose decisions are no team's
// (lost in a cut of the decision file, or holding a value no entry could give) or whose five loan
// rates are not all given (the run fails), or 0. Negative rates pass.
int LoadDecisions(ModelState& model, const DecisionTable& decisions, int n) {
    for (int b = 1; b <= n; ++b) LoadBankDecisions(decisions, model.d, b, model.gcuryear, model.gcurquarter);
    model.grunfailed = 0;
    for (int b = 1; b <= n; ++b) {
        bool refused = BankDecisionsUnknown(model.d, b);
        for (int k = PrimeLoanRate; k <= ConsumerLoanRate; ++k) refused = refused || model.d(b, k) == 0;
        if (refused) {
            model.grunfailed = -1;
            return b;
        }
    }
    return 0;
}

// First stage: every bank's state in the starting position's layout.
void CarryOverFirstStage(ModelState& model, int c, int n) {
    if (c == 1) {
        CopyStartingPosition(model);
        AdjustStartingPosition(model);
        return;
    }
    for (int b = 1; b <= n; ++b) {
        CopyRow(model.oo, b, model.oolast, b, 1, 1000);
        for (int k = 1; k <= kPersistentItems; ++k)
            model.oo(b, CarriedItemAtStart(k)) = model.oo(b, CarriedItem(k));
        // Last quarter's securities totals 950..974 are kept at 925..949.
        for (int k = SecuritiesTotals; k <= SecuritiesTotalsLast; ++k)
            model.oo(b, LastQuarterSecuritiesTotal(k)) = model.oo(b, k);
    }
}

// Second stage: the persistent items back to 751..918, the quarter's items to last quarter's
// places 601..750, and the quarter's items cleared.
void CarryOverSecondStage(ModelState& model, int n) {
    for (int b = 1; b <= n; ++b) {
        // The block moves up by 150 over itself, so its upper 30 places go first.
        for (int k = 139; k <= kPersistentItems; ++k)
            model.oo(b, CarriedItem(k)) = model.oo(b, CarriedItemAtStart(k));
        model.d(b, CompensatingBalance) = model.E(CompensatingBalanceRatio, 1);
        for (int k = 1; k <= 138; ++k) model.oo(b, CarriedItem(k)) = model.oo(b, CarriedItemAtStart(k));
        for (int k = 1; k <= kQuarterItems; ++k) {
            model.oo(b, LastQuarterItem(k)) = model.oo(b, k);
            model.oo(b, k) = 0;
        }
    }
}

// P(350..352): the rates of new CDs of 3 months, 6 months and 1 year averaged over the banks in
// play. With no bank in play the coefficients keep their table values.
void AverageCDRates(ModelState& model, int n) {
    if (n < 1) return;
    for (int k = 1; k <= 3; ++k) {
        Single sum = 0;
        for (int b = 1; b <= n; ++b) sum += model.oo(b, CDRate + k - 1);
        model.P(349 + k) = sum / n;
    }
}

void ApplyDecisionRules(ModelState& model, int c, int n) {
    for (int b = 1; b <= n; ++b) {
        // The model steps change decisions 80 and 99..113 later in the quarter; the report echo
        // shows them as entered.
        model.dd(b, SellOldLoansEntered) = model.d(b, SellOldLoans);
        for (int k = 1; k <= 15; ++k) model.dd(b, SellOldLoansEntered + k) = model.d(b, 98 + k);

        // Every bank starts the game as an exact copy of bank 1, recalibration and decisions
        // included.
        const float label = model.gcyclelabel(c).f();
        if (label > 0.4f && label < 1.2f && b > 1) {
            CopyRow(model.oo, b, model.oo, 1, 1, 1000);
            CopyRow(model.dd, b, model.dd, 1, 1, 140);
            CopyRow(model.d, b, model.d, 1, 1, 125);
        }

        // No futures in year 1 but the one fixed contract sold in quarter 1.4.
        if (model.gcurcycle.f() < 2.1f) {
            model.d(b, FuturesBought) = 0;
            model.d(b, FuturesSold) = 0;
        }
        if (model.gcurcycle.f() == 1.4f) model.d(b, FuturesSold) = 433;
    }
}

void DumpQuarter(const ModelState& model, int c) {
    DeveloperSheet sheet(DeveloperSheet::DefaultPath());
    const int row = (c - 1) * 50 + 1;
    sheet.Cell(row, 1, model.gcyclelabel(c));
    sheet.Cell(row, 2, std::to_string(model.geconomy));
    sheet.Save();
}

}  // namespace

std::string MissingLoanRatesText(const ModelState& model, int bank) {
    // The form lists the four commercial rates, then the real estate rate under its own heading.
    struct Rate {
        int decision;
        const char* name;
    };
    static constexpr Rate kRates[] = {{PrimeLoanRate, "prime"},
                                      {HighLoanRate, "high"},
                                      {MediumLoanRate, "medium"},
                                      {ConsumerLoanRate, "consumer"},
                                      {RealEstateLoanRate, "real estate"}};
    std::vector<const char*> missing;
    for (const Rate& r : kRates)
        if (model.d(bank, r.decision) == 0) missing.push_back(r.name);
    if (missing.empty()) return "";
    if (missing.size() == std::size(kRates)) return kNoLoanRatesText;
    if (missing.size() == 1) return std::string("the ") + missing[0] + " loan rate is 0";
    std::string list = missing[0];
    for (size_t i = 1; i < missing.size(); ++i)
        list += (i + 1 == missing.size() ? " and " : ", ") + std::string(missing[i]);
    return "the " + list + " loan rates are 0";
}

int PrepareQuarter(ModelState& model, const DecisionTable& decisions) {
    const int c = model.gcurrentcycle;
    const int n = BanksInPlay(model);
    if (c < 1 || c > kLastDecidedCycle) {
        // Only quarters 1.1 .. 4.4 have decisions; the runner never asks for another.
        throw IndexError("no decisions for cycle " + std::to_string(c));
    }

    SetRunSwitches(model, c, n);
    if (const int incomplete = LoadDecisions(model, decisions, n); incomplete != 0) return incomplete;

    CarryOverFirstStage(model, c, n);
    const MortgageRateNotes notes = LoadEconomyAndYields(model);
    CarryOverSecondStage(model, n);
    DeriveIndicators(model, notes);
    AverageCDRates(model, n);
    for (int b = 1; b <= n; ++b) model.oo(b, QuarterLabel) = model.gcyclelabel(c - 1);
    ApplyDecisionRules(model, c, n);

    if (model.gdevflag1 != 0 && n == 5) DumpQuarter(model, c);
    if (model.gdevflag4 != 0) DumpYieldTables(model);
    return 0;
}

}  // namespace tlx

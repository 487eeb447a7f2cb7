// The input stage of a quarter, run by the cycle runner before the model steps.
#include "simulation/prepare_quarter.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "decisions/bank_decisions.h"
#include "decisions/decision_numbers.h"
#include "platform/developer_sheet.h"
#include "simulation/yield_tables.h"
#include "state/game_limits.h"
#include "state/indicators.h"
#include "state/item_places.h"
#include "state/items.h"
#include "state/model_parameters.h"
#include "state/starting_position.h"

namespace tlx {

namespace {

constexpr float kNotRun = -998;  // marks competitor ratios and stock factors the run never wrote

// Stored vectors hold the persistent items 751..918 either in place (the working layout) or at
// places 601..768 (the starting position's layout, used between the two stages of the carry-over).
constexpr int kPersistentItems = 168;
constexpr int kQuarterItems = 150;  // items 1..150: the quarter's quantities, kept at 601..750 a quarter

bool IsCompetitive(const std::string& setting) {
    std::string upper = setting;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return upper == "Y";
}

void SetRunSwitches(ModelState& gs, int c, int n) {
    gs.gintparm.fill(0);
    gs.gintparm(SwitchBanks) = 1;
    LoadModelParameters(gs);

    if (c == 1) {
        for (int k = 1; k <= 30; ++k)
            for (int m = 1; m <= 15; ++m) gs.gcompratio(k, m) = kNotRun;
        for (int k = 1; k <= 18; ++k)
            for (int m = 1; m <= 10; ++m) gs.gstockfactor(k, m) = kNotRun;
    }

    if (gs.gcyclelabel(c).f() >= gs.gcompquarter.f() && IsCompetitive(gs.gcompetitive)) {
        gs.gintparm(SwitchCompetitive) = 1;
        gs.gintparm(SwitchGroupSize) = static_cast<int16_t>(n);
    }

    gs.gintparm(SwitchCycle) = static_cast<int16_t>(c);
    gs.gcuryear = gs.gcycleyear(c);
    gs.gcurquarter = gs.gcyclequarter(c);
    gs.gcurcycle = gs.gcyclelabel(c);
    gs.gintparm(SwitchYear) = gs.gcuryear;
    gs.gintparm(SwitchQuarter) = gs.gcurquarter;
}

// Loads every bank's decisions; returns the first bank whose five loan rates are not all given
// (the run fails), or 0. Negative rates pass.
int LoadDecisions(ModelState& gs, const DecisionTable& decisions, int n) {
    for (int b = 1; b <= n; ++b) LoadBankDecisions(decisions, gs.d, b, gs.gcuryear, gs.gcurquarter);
    gs.grunfailed = 0;
    for (int b = 1; b <= n; ++b) {
        for (int k = PrimeLoanRate; k <= ConsumerLoanRate; ++k) {
            if (gs.d(b, k) == 0) {
                gs.grunfailed = -1;
                return b;
            }
        }
    }
    return 0;
}

// First stage: every bank's state in the starting position's layout.
void CarryOverFirstStage(ModelState& gs, int c, int n) {
    if (c == 1) {
        CopyStartingPosition(gs);
        AdjustStartingPosition(gs);
        return;
    }
    for (int b = 1; b <= n; ++b) {
        CopyRow(gs.oo, b, gs.oolast, b, 1, 1000);
        for (int k = 1; k <= kPersistentItems; ++k)
            gs.oo(b, CarriedItemAtStart(k)) = gs.oo(b, CarriedItem(k));
        // Last quarter's securities totals 950..974 are kept at 925..949.
        for (int k = SecuritiesTotals; k <= SecuritiesTotalsLast; ++k)
            gs.oo(b, LastQuarterSecuritiesTotal(k)) = gs.oo(b, k);
    }
}

// Second stage: the persistent items back to 751..918, the quarter's items to last quarter's
// places 601..750, and the quarter's items cleared.
void CarryOverSecondStage(ModelState& gs, int n) {
    for (int b = 1; b <= n; ++b) {
        // The block moves up by 150 over itself, so its upper 30 places go first.
        for (int k = 139; k <= kPersistentItems; ++k)
            gs.oo(b, CarriedItem(k)) = gs.oo(b, CarriedItemAtStart(k));
        gs.d(b, CompensatingBalance) = gs.E(CompensatingBalanceRatio, 1);
        for (int k = 1; k <= 138; ++k) gs.oo(b, CarriedItem(k)) = gs.oo(b, CarriedItemAtStart(k));
        for (int k = 1; k <= kQuarterItems; ++k) {
            gs.oo(b, LastQuarterItem(k)) = gs.oo(b, k);
            gs.oo(b, k) = 0;
        }
    }
}

// P(350..352): the rates of new CDs of 3 months, 6 months and 1 year averaged over the banks in
// play. With no bank in play the coefficients keep their table values.
void AverageCDRates(ModelState& gs, int n) {
    if (n < 1) return;
    for (int k = 1; k <= 3; ++k) {
        Single sum = 0;
        for (int b = 1; b <= n; ++b) sum += gs.oo(b, CDRate + k - 1);
        gs.P(349 + k) = sum / n;
    }
}

void ApplyDecisionRules(ModelState& gs, int c, int n) {
    for (int b = 1; b <= n; ++b) {
        // The model steps change decisions 80 and 99..113 later in the quarter; the report echo
        // shows them as entered.
        gs.dd(b, SellOldLoansEntered) = gs.d(b, SellOldLoans);
        for (int k = 1; k <= 15; ++k) gs.dd(b, SellOldLoansEntered + k) = gs.d(b, 98 + k);

        // Every bank starts the game as an exact copy of bank 1, recalibration and decisions
        // included.
        const float label = gs.gcyclelabel(c).f();
        if (label > 0.4f && label < 1.2f && b > 1) {
            CopyRow(gs.oo, b, gs.oo, 1, 1, 1000);
            CopyRow(gs.dd, b, gs.dd, 1, 1, 140);
            CopyRow(gs.d, b, gs.d, 1, 1, 125);
        }

        // No futures in year 1 but the one fixed contract sold in quarter 1.4.
        if (gs.gcurcycle.f() < 2.1f) {
            gs.d(b, FuturesBought) = 0;
            gs.d(b, FuturesSold) = 0;
        }
        if (gs.gcurcycle.f() == 1.4f) gs.d(b, FuturesSold) = 433;
    }
}

void DumpQuarter(const ModelState& gs, int c) {
    DeveloperSheet sheet(DeveloperSheet::DefaultPath());
    const int row = (c - 1) * 50 + 1;
    sheet.Cell(row, 1, gs.gcyclelabel(c));
    sheet.Cell(row, 2, std::to_string(gs.geconomy));
    sheet.Save();
}

}  // namespace

int PrepareQuarter(ModelState& gs, const DecisionTable& decisions) {
    const int c = gs.gcurrentcycle;
    const int n = BanksInPlay(gs);
    if (c < 1 || c > kLastDecidedCycle) {
        // Only quarters 1.1 .. 4.4 have decisions; the runner never asks for another.
        throw IndexError("no decisions for cycle " + std::to_string(c));
    }

    SetRunSwitches(gs, c, n);
    if (const int incomplete = LoadDecisions(gs, decisions, n); incomplete != 0) return incomplete;

    CarryOverFirstStage(gs, c, n);
    const MortgageRateNotes notes = LoadEconomyAndYields(gs);
    CarryOverSecondStage(gs, n);
    DeriveIndicators(gs, notes);
    AverageCDRates(gs, n);
    for (int b = 1; b <= n; ++b) gs.oo(b, QuarterLabel) = gs.gcyclelabel(c - 1);
    ApplyDecisionRules(gs, c, n);

    if (gs.gdevflag1 != 0 && n == 5) DumpQuarter(gs, c);
    if (gs.gdevflag4 != 0) DumpYieldTables(gs);
    return 0;
}

}  // namespace tlx

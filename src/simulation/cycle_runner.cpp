// The cycle runner: the replay loop over the quarters and its failure paths.
#include "simulation/cycle_runner.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "decisions/decision_file_damage.h"
#include "decisions/decision_validation.h"
#include "simulation/model_steps.h"
#include "simulation/prepare_quarter.h"
#include "state/economy.h"
#include "state/game_limits.h"
#include "state/numeric.h"
#include "state/period_tables.h"
#include "state/starting_position.h"

namespace tlx {

namespace {

// A run that fails on a value the decision form would refuse today (typed before the form checked
// it, or written by another program) names it, so the teacher knows what to correct: the failing
// bank's first, else the first such value of another bank in play in the quarter.
// It is asked while a failure is reported: it never throws.
std::string RefusedDecisionText(const ModelState& model, const DecisionTable& decisions, int c,
                                int bank) noexcept {
    try {
        if (c < 1 || c > kLastDecidedCycle) return "";
        const int year = model.gcycleyear(c), quarter = model.gcyclequarter(c);
        if (bank >= 1 && bank <= kMaxBanks) {
            if (const std::string s = RefusedStoredDecision(decisions, bank, year, quarter); !s.empty())
                return ", decision " + s;
        }
        for (int b = 1; b <= BanksInPlay(model); ++b) {
            if (b == bank) continue;
            if (const std::string s = RefusedStoredDecision(decisions, b, year, quarter); !s.empty())
                return ", Bank " + std::to_string(b) + "'s decision " + s;
        }
    } catch (...) {
    }
    return "";
}

void Fail(ModelState& model, const std::string& message) {
    model.grunfailed = -1;
    model.grunmessage = message;
}

// Whether every value of a bank's whole row is finite. A single value is a NaN or an infinity
// exactly when its exponent bits are all set. The runner checks every value of every bank after
// every quarter, so a row is tested four values to an instruction, without a branch per value.
template <typename Table>
bool AllFinite(const Table& table, int bank) {
    using Lanes = uint32_t __attribute__((vector_size(16)));
    // A lane-wise comparison gives all bits set (-1) in each lane where it holds, 0 elsewhere.
    using Mask = int32_t __attribute__((vector_size(16)));
    constexpr uint32_t kExponent = 0x7f800000u;
    constexpr Lanes kExponents = {kExponent, kExponent, kExponent, kExponent};
    constexpr int n = Table::n2;
    const Single* v = table.row(bank);
    Mask bad = {0, 0, 0, 0};
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        Lanes bits;
        std::memcpy(&bits, v + k, sizeof bits);
        bad |= (bits & kExponents) == kExponents;
    }
    bool any = (bad[0] | bad[1] | bad[2] | bad[3]) != 0;
    for (; k < n; ++k) any = any || (std::bit_cast<uint32_t>(v[k].f()) & kExponent) == kExponent;
    return !any;
}

// The banks after bank `first` in play in the quarter just loaded whose decisions holds(d, b).
template <typename Holds>
std::vector<int> BanksAfter(const ModelState& model, int first, Holds holds) {
    std::vector<int> banks;
    for (int b = first + 1; b <= BanksInPlay(model); ++b)
        if (holds(model.d, b)) banks.push_back(b);
    return banks;
}

// Why the input stage refused quarter c at bank `bank`, the first in bank order whatever the
// cause, and with it every later bank of the quarter whose decisions are no team's, so that the
// teacher learns at once all that stands in the quarter's way.
std::string QuarterRefusedText(const ModelState& model, int c, int bank) {
    std::vector<int> lost = BanksAfter(model, bank, BankDecisionsLost);
    std::vector<int> damaged = BanksAfter(model, bank, BankDecisionsDamaged);
    std::string text;
    if (BankDecisionsLost(model.d, bank)) {
        // Decisions a cut took are no team's to complete: the way back is a backup.
        lost.insert(lost.begin(), bank);
    } else if (BankDecisionsDamaged(model.d, bank)) {
        // Nor are values no entry could give: they are never run, so never an arithmetic error.
        damaged.insert(damaged.begin(), bank);
    } else {
        // The line as teachers know it, then which rates the bank still lacks in that quarter.
        // A bank with none of them has not had the quarter entered: said so, with where it is
        // entered, never as decisions lost.
        const std::string bankName = "Bank " + std::to_string(bank), label = CycleLabelText(model, c);
        const std::string missing = MissingLoanRatesText(model, bank);
        text = "incomplete decisions for " + bankName + " Quarter " + label + ": " + missing;
        if (missing == kNoLoanRatesText)
            text += ", so " + bankName + "'s decisions of " + label +
                    " are not entered: enter them with Enter Decisions";
    }
    // A quarter after the last one run was never used by a Run: its blocks are told as not entered.
    const int reached = QuartersRunThrough(model.ghighcycle, model.glastruncycle);
    const std::string lostText = lost.empty() ? "" : LostBanksText(model, c, lost, reached);
    const std::string damagedText = damaged.empty() ? "" : DamagedBanksText(model, c, model.d, damaged);
    // The failing bank's cause leads.
    const bool damagedFirst = !damaged.empty() && damaged.front() == bank;
    for (const std::string& clause :
         damagedFirst ? std::vector{damagedText, lostText} : std::vector{lostText, damagedText})
        if (!clause.empty()) text += (text.empty() ? "" : "; ") + clause;
    return text;
}

// Replays the quarters; returns false when the run failed (grunmessage set).
bool ReplayQuarters(ModelState& model, const DecisionTable& decisions, int last, RunObserver* observer) {
    for (model.gcurrentcycle = 1; model.gcurrentcycle <= last; ++model.gcurrentcycle) {
        const int c = model.gcurrentcycle;
        if (const int bank = PrepareQuarter(model, decisions); bank != 0) {
            model.grunmessage = "Run Failed, " + QuarterRefusedText(model, c, bank);
            return false;
        }
        SimulateLoansAndBranches(model);
        SimulateDepositsAndServices(model);
        SimulateFeesAndPortfolio(model);
        SimulateFundingAndValuation(model);
        CloseQuarter(model);

        // A NaN or an infinity would spread into every later quarter and every report: the run
        // stops at the quarter that produced it.
        if (const int b = FirstBankNotFinite(model); b != 0) {
            Fail(model, "Run Failed, arithmetic error for Bank " + std::to_string(b) + " Quarter " +
                            CycleLabelText(model, c) + RefusedDecisionText(model, decisions, c, b));
            return false;
        }

        // The saved current quarter is the teacher's choice: the run leaves it alone while it
        // replays, so that a run that fails or is killed part-way never moves it back. The Run
        // command saves the next quarter once the whole run has succeeded. The highest quarter run
        // rises as the run passes it, whatever comes after: the observer saves it.
        if (observer) observer->QuarterCompleted(model);
    }
    return true;
}

}  // namespace

int FirstBankNotFinite(const ModelState& model) {
    const int n = BanksInPlay(model);
    for (int b = 1; b <= n; ++b) {
        if (!AllFinite(model.oo, b) || !AllFinite(model.oolast, b) || !AllFinite(model.dd, b) ||
            !AllFinite(model.d, b)) {
            return b;
        }
    }
    return 0;
}

void RunCycle(ModelState& model, const DecisionTable& decisions, RunObserver* observer) {
    model.grunfailed = 0;
    model.grunmessage.clear();
    // The replay counts the quarters in gcurrentcycle. A run that fails puts the quarter it was
    // given back, with all that follows from it: the period box, the settings file and the next
    // Run all go on from the quarter the teacher chose, while the message names the failing one.
    const int given = model.gcurrentcycle;
    bool replaying = false;
    try {
        LoadEconomy(model, model.geconomy);
        LoadStartingPosition(model, model.gposition);

        // The decision image ends with quarter 4.4: a game standing at 5.1 (4.4 has been run)
        // replays up to 4.4 and ends normally.
        int last = model.gcurrentcycle;
        if (last > kLastDecidedCycle) last = kLastDecidedCycle;  // a game at 5.1 replays up to 4.4
        model.glastruncycle = static_cast<int16_t>(last);

        replaying = true;
        if (ReplayQuarters(model, decisions, last, observer)) {
            replaying = false;
            model.gcurrentcycle = static_cast<int16_t>(last);
            if (observer) observer->RunCompleted(model);
        }
    } catch (const ArithmeticError& e) {
        // A bank whose figures cannot be computed (a funding loop that never settles) fails the
        // run like a value that is not finite.
        if (e.bank() != 0 && replaying) {
            Fail(model, "Run Failed, arithmetic error for Bank " + std::to_string(e.bank()) + " Quarter " +
                            CycleLabelText(model, model.gcurrentcycle) +
                            RefusedDecisionText(model, decisions, model.gcurrentcycle, e.bank()));
        } else {
            Fail(model, std::string("Run Failed, arithmetic error (") + e.what() + ")");
        }
    } catch (const std::exception& e) {
        // An index outside a table or a value that does not fit a counter: the model met a state
        // it cannot compute. The run fails like any other, in the quarter it had reached.
        std::string where, decision;
        if (replaying) {
            where = " in Quarter " + CycleLabelText(model, model.gcurrentcycle);
            decision = RefusedDecisionText(model, decisions, model.gcurrentcycle, 0);
        }
        Fail(model, "Run Failed, model error" + where + " (" + e.what() + ")" + decision);
    }
    if (model.grunfailed != 0) SetCurrentCycle(model, given);
}

}  // namespace tlx

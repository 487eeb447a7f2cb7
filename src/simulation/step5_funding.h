// The funding loop of model step 5 and the procedures it drives: the statement roll-up that
// measures the funding gap, the security sales and the refusal of new loans.
#pragma once

#include <optional>
#include <string>

#include "state/model_state.h"
#include "state/numeric.h"

namespace tlx {

// Passes of the funding loop after which a bank that still has not settled fails the run.
constexpr int kFundingLoopPassCap = 10000;

// A funding loop that has not settled after kFundingLoopPassCap measurements: an arithmetic
// failure of the bank it names, which the run reports like a value that is not finite.
class FundingLoopNotSettled : public ArithmeticError {
  public:
    explicit FundingLoopNotSettled(int bank)
        : ArithmeticError("the funding loop of bank " + std::to_string(bank) + " did not settle", bank) {}
};

// Balances bank m's working vector o: places a surplus in fed funds sold and funds a shortfall
// from the chain of sources. A gap that is not a number ends the loop with the bank's totals left
// not finite (the run's check after the quarter reports it); a loop that has not settled after
// kFundingLoopPassCap measurements throws FundingLoopNotSettled.
void RunFundingLoop(ModelState& model, int m);

// Recomputes every statement total of o from its components and returns the funding gap in gap
// (total resources less total liabilities and capital; 0 when 0.5 or less, absorbed in other assets).
void RollUpStatements(ModelState& model, Single& gap, int m);

// Security sales; each lowers the running gap model.ggap by its estimate of the funds raised.
void SellTreasuryBills(ModelState& model, int m);
bool SellLongestNotes(ModelState& model, int m);  // false when the longest note slots hold nothing
enum class MuniSeries { A, B };
bool SellLongestMunicipals(ModelState& model, int m, MuniSeries series);  // false when nothing was sold
void SellNoteSlots(ModelState& model, int m);

// Refuses the same fraction of every class's new loans; returns the fraction refused in this pass
// (at most 0.9999), or nothing when the quarter has no new loans. Leaves model.ggap alone.
std::optional<double> RefuseNewLoans(ModelState& model, int m);

}  // namespace tlx

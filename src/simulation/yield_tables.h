// The economy's indicators of the quarter and the yield tables built from them: this and last
// quarter's yield curves, note factors, mortgage annuity factors, the municipal tables, the rates
// derived from the curves and the base rates of new CDs.
#pragma once

#include "state/model_state.h"

namespace tlx {

using YieldTable = Array2<double, 0, 40, 0, 5>;

// The market mortgage rate at the start of the previous quarter and at the start of this one, noted
// by the economy block for the change of the mortgage rate (0 in quarters 1.1 and 1.2).
struct MortgageRateNotes {
    Single previous;
    Single current;
};

// Columns 1 and 2 of rows 1..40 of a yield table: the quarterly yield by maturity from the curve
// parameters E(50..52) of the start (column 1) and the end (column 2) of a quarter now in E.
void BuildYieldCurve(ModelState& model, YieldTable& table);

// First block, run between the two stages of the carry-over: last quarter's curve, the quarter's
// economy blocks, this quarter's curve with its note, municipal and mortgage factors, and the
// municipal yields. Leaves E(30, 2) as the average of the two growth indicators.
MortgageRateNotes LoadEconomyAndYields(ModelState& model);

// Second block, after the carry-over: short and long yields, the syndicated loan rate and loss
// rate, the change of the mortgage rate and the base rates of new CDs P(329..331).
void DeriveIndicators(ModelState& model, const MortgageRateNotes& notes);

// Developer dump "kor4": the quarter's curve parameters and yield table into the developer sheet.
void DumpYieldTables(ModelState& model);

}  // namespace tlx

// The stretches of bank page 7 in the order the page runs them, and the tables and figures they
// hand on to each other within one call.
#pragma once

#include <string>

#include "printing/page_writer.h"
#include "state/bounded_array.h"
#include "state/model_state.h"

namespace tlx {

// Interest-rate-risk work table of one bank: rate-sensitive assets of the four quarterly bands
// of the coming year in cells 63..66, liabilities in cells 123..126, the amounts feeding them elsewhere.
using Page7GapCells = Array1<Single, 1, 300>;
// Performance measures: row k is measure k, column 1 the average of all banks, column 2 the bank.
using Page7Measures = Array2<Single, 0, 14, 0, 2>;

// Averages over the banks in play and the cost of capital, for the market section's columns.
struct Page7CostOfCapital {
    Single avgprimerate, avghighrate, avgmediumrate, avgrealestaterate, avgconsumerrate;
    Single avgmoneymarketrate, avgcd3mrate, avgcd6mrate, avgcd1yrate;
    Single avgcommercialchargeperitem, avgcommercialcreditper100, avgregularchargeperitem,
        avgregularcreditper100;
    Single avgcreditcardfee;
    Single avgbeta, avgwacc, avgcorporatereturn;
    Single bankbeta, bankwacc, bankcorporatereturn;
};

// A ratio of the page: num / den, but 0 when the divisor, rounded to single precision, is below
// 0.0009 in magnitude (a bank without assets, equity, capital or earnings that the page would
// otherwise divide by). Such a bank still counts in the averages, with a 0 for that ratio.
double Page7Quotient(double num, double den);

// Loan-loss reserves of bank m at the end of the quarter: the syndicated reserve and the six reserve
// items, summed unrounded.
double Page7EndReserves(const ModelState& model, int m);

// The bank's one-year rate-sensitive assets and liabilities by band (only reads the state).
void FillPage7GapTable(const ModelState& model, int b, Page7GapCells& gapcell);
// The twelve measures of bank b (column 2) and their averages over banks 1..gnumberofbanks.
void ComputePage7Measures(const ModelState& model, int b, const Page7GapCells& gapcell,
                          Page7Measures& measure);
// The two section headings of row 7, every row label of the market section and its market column;
// returns the column's right edge (a tab-stop number) for the next column.
int PrintPage7MarketColumn(const ModelState& model, PageWriter& pw);
// Averages of the decided rates and charges over the banks in play, and the beta, WACC and
// corporate return of bank b and of the average bank.
Page7CostOfCapital ComputePage7CostOfCapital(const ModelState& model, int b);
// The this-bank, average and present columns from the column edge left by the market column, then
// the heading "Loan Interest Rates".
void PrintPage7BankColumns(const ModelState& model, PageWriter& pw, int b, int edge,
                           const Page7CostOfCapital& coc);
// Economic indices at the end of the period, forecast, FRB regulations, amounts available.
void PrintPage7Economy(const ModelState& model, PageWriter& pw, int b);
// Yields, the average bank stock P/E ratio, the bank's CD rates and the capital-notes rates.
void PrintPage7Rates(const ModelState& model, PageWriter& pw, int b);
// The performance measures at the foot of the page.
void PrintPage7Measures(const ModelState& model, PageWriter& pw, int b, const Page7Measures& measure);

}  // namespace tlx

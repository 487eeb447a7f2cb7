// The blocks of model step 4 (fees and portfolio), in the order the step runs them for one bank.
// Each works on the working vector o of bank m, loaded from oo by the step's frame.
#pragma once

#include <cstdint>

#include "state/model_state.h"

namespace tlx {

// Trust assets held in the bank's own deposits join the deposit balances.
void AddTrustAssetsToDeposits(ModelState& model);
// Service charges on checking accounts and the demand-deposit processing cost.
void ComputeServiceCharges(ModelState& model, int m);
// Credit cards, fees and other income, savings interest and required reserves.
void ComputeCreditCardsAndFees(ModelState& model, int m);

// Municipal default events of the quarter on the Series B ladder.
void ApplyMuniDefaults(ModelState& model, int m);
// Clears bank m's rows of the four trade tables.
void ClearTradeTables(ModelState& model, int m);
// The eight sale orders of bank m, against the ladders as last quarter left them.
void ApplySaleOrders(ModelState& model, int m);
// Quarters from the current quarter to the maturity label of a sale order (0 or less: matured).
int32_t SaleQuartersAhead(const ModelState& model, Single label);

// This quarter's purchases and the coupons of the new issues.
void BuySecurities(ModelState& model, int m);
// Moves every ladder down one quarter, prices it, totals it and measures dd(44).
void AgeAndPriceLadders(ModelState& model, int m);
// Totals that follow the syndicated-loan block.
void CompleteLadderTotals(ModelState& model);

// Syndicated loans: the eight-slot ladder, this quarter's purchase and its interest.
void SimulateSyndicatedLoans(ModelState& model, int m);
// Demand, time and total deposits from their classes.
void ComputeDepositTotals(ModelState& model);

// Other operating expenses and the hedging cost of the contracts entered.
void ComputeOtherExpenses(ModelState& model, int m);
// Securities pledged against public and trust deposits.
void PledgeSecurities(ModelState& model, int m);

// Salaries and benefits, the developer dump and the two late charges to other expenses.
void ComputeSalaries(ModelState& model, int m);

}  // namespace tlx

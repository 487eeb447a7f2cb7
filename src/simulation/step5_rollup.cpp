// The statement roll-up: every total of the income statement and balance sheet from its parts, and
// the funding gap between total resources and total liabilities and capital.
#include <cmath>

#include "decisions/decision_numbers.h"
#include "simulation/step5_funding.h"
#include "state/indicators.h"
#include "state/items.h"
#include "state/numeric.h"

namespace tlx {

// Rebuilds the statements in dependency order: interest and expenses give income before taxes,
// taxes give net income, net income gives retained earnings and equity, and equity joins the
// liabilities. gap receives total resources less total liabilities and capital, or 0 once a small
// difference has been absorbed.
void RollUpStatements(ModelState& model, Single& gap, int m) {
    auto& o = model.o;
    const auto& E = model.E;
    const auto& P = model.P;

    // Interest income. Interest on cash and reserves uses the cash of the previous call (o(129) is
    // recomputed further down), so it lags one call behind a change in fed funds sold.
    o(InterestOnReserves) = o(CashAndReserves) * 0.25 * E(ReserveInterestRate, 2);
    // Syndicated interest is read from the dd entry of quarter m rather than from a stored item.
    o(LoanInterestIncome) = o(HighLoanInterest) + o(PrimeLoanInterest) + o(MediumLoanInterest) +
                            o(ConsumerLoanInterest) + o(RealEstateLoanInterest) + o(CreditCardInterest) +
                            model.dd(m, SyndicatedInterest);
    // SellTreasuryBills uses the same formula after a sale, so bill interest agrees whichever of
    // the two ran last.
    o(TreasuryBillInterest) = o(TreasuryBills) * model.gyield(1, 1);
    // This is the average of the two lending rates for a quarter: (r2 + r1) / 2 x 0.25 = (r2 + r1)
    // x 0.125. With rates 0.08 and 0.06 and 100 sold, this gives 1.75.
    o(FedFundsSoldInterest) =
        (E(FedFundsLendingRate, 2) + E(FedFundsLendingRate, 1)) * o(FedFundsSold) * 0.125;
    o(SecuritiesInterestIncome) = o(GovtNotesInterest) + o(TreasuryBillInterest) + o(MunicipalInterest);
    o(TotalInterestIncome) =
        o(FedFundsSoldInterest) + o(SecuritiesInterestIncome) + o(LoanInterestIncome) + o(InterestOnReserves);
    o(GrossOperatingIncome) = o(FeesAndOtherIncome) + o(NetServiceChargeIncome) + o(TotalInterestIncome);

    // Interest paid and expenses.
    o(FrbBorrowingInterest) = E(DiscountRate, 1) * 0.25 * o(FrbBorrowing);
    o(FedFundsPurchasedInterest) =
        (E(FedFundsBorrowingRate, 2) + E(FedFundsBorrowingRate, 1)) * 0.125 * o(FedFundsPurchased);
    o(BorrowingInterest) = o(FedFundsPurchasedInterest) + o(FrbBorrowingInterest);
    o(InterestOnDeposits) = o(CDInterest) + o(PublicTimeDepositInterest) + o(SavingsInterest);
    o(TimeDepositInterest) = o(InterestOnDeposits);
    o(TotalInterestPaid) = o(InterestOnCapitalNotes) + o(FrbBorrowingInterest) + o(InterestOnDeposits) +
                           o(FedFundsPurchasedInterest);
    o(TotalOperatingExpenses) = o(Benefits) + o(Salaries) + o(OccupancyExpense) + o(TotalInterestPaid) +
                                o(BusinessDevelopmentExpense) + o(ProvisionForLoanLosses) + o(OtherExpenses);
    o(IncomeBeforeTaxes) = o(GrossOperatingIncome) - o(TotalOperatingExpenses);

    // Taxes and income. Municipal interest is tax-exempt; a loss earns a credit on all of it.
    const double G = double(model.ggainloss(m, 1)) + model.ggainloss(m, 2) + model.ggainloss(m, 3) +
                     model.ggainloss(m, 4) + model.ggainloss(m, 5);
    // B is the taxable base: realized gains G, income before taxes and the change in securities
    // value. With P(249) = 0.4 and municipal interest of 3, B = -5 gives a tax of -2, B = 2 gives
    // 0, and B = 10 gives (10 - 3) x 0.4 = 2.8. The last branch writes out B less municipal
    // interest.
    const Single B = G + o(IncomeBeforeTaxes) + model.dd(m, ChangeInSecuritiesValue);
    if (B < 0) {
        o(ApplicableTaxes) = B * P(249);
    } else if (B < o(MunicipalInterest)) {
        o(ApplicableTaxes) = 0.0;
    } else {
        o(ApplicableTaxes) =
            (o(IncomeBeforeTaxes) - o(MunicipalInterest) + G + model.dd(m, ChangeInSecuritiesValue)) * P(249);
    }
    // The gains tax is the P(249) share of securities gains. It is kept apart from the applicable
    // taxes and joins them in accrued taxes.
    o(AfterTaxSecuritiesGains) = (1 - P(249)) * o(SecuritiesGains);
    o(SecuritiesGainsTax) = o(SecuritiesGains) - o(AfterTaxSecuritiesGains);
    o(AccruedTaxes) = P(246) * o(Salaries) + o(SecuritiesGainsTax) + o(ApplicableTaxes);
    o(DividendPayable) = model.d(m, DividendPerShare) * o(SharesIssued);
    o(OperatingIncomeAfterTax) = o(IncomeBeforeTaxes) - o(ApplicableTaxes);
    // The applicable taxes, including the tax on G and on the change in securities value, were
    // already taken out of operating income after tax, so G and that change enter here before tax.
    o(NetIncome) = G + o(OperatingIncomeAfterTax) + model.dd(m, ChangeInSecuritiesValue);
    // The floor of 0.0001 keeps a bank with no shares from dividing by zero.
    o(EarningsPerShare) = o(NetIncome) / MaxS(0.0001, o(SharesIssued));
    o(IncreaseInEquity) = o(NetIncome) - o(DividendPayable);
    o(DividendDeclared) = o(DividendPayable);
    // Retained earnings build on the previous quarter's figure, so repeated calls in one quarter
    // do not compound.
    o(RetainedEarnings) = o(IncreaseInEquity) + o(PrevRetainedEarnings);
    o(TotalEquity) = o(Surplus) + o(CommonStock) + o(RetainedEarnings);
    o(CapitalNotesAndEquity) = o(CapitalNotes) + o(TotalEquity);

    // Balance sheet.
    o(NetLoans) =
        o(LoanEndBalance) + o(LoanEndBalance + 1) + o(LoanEndBalance + 2) + o(LoanEndBalance + 3) +
        o(LoanEndBalance + 4) + o(CreditCardReceivables) + model.dd(m, SyndicatedLoans) -
        (model.dd(m, SyndicatedReserve) + o(LoanLossReserve) + o(LoanLossReserve + 1) +
         o(LoanLossReserve + 2) + o(LoanLossReserve + 3) + o(LoanLossReserve + 4) + o(LoanLossReserve + 5));
    o(CashAndReserves) = o(FedFundsSold) / 19 + o(RequiredReserves);
    o(TotalCash) = o(DueFromBanks) + o(CashAndReserves) + o(Float);
    o(TotalSecurities) =
        o(OneYearNotesMarketValue) + o(TreasuryBills) + o(FiveYearNotesMarketValue) + o(MunicipalSecurities);
    o(TotalResources) =
        o(TotalSecurities) + o(TotalCash) + o(NetLoans) + o(BankPremises) + o(OtherAssets) + o(FedFundsSold);
    o(TotalDeposits) = o(DemandDeposits) + o(TimeDeposits);
    o(TotalLiabilities) = o(TimeDeposits) + o(DemandDeposits) + o(AccruedTaxes) + o(DividendPayable) +
                          o(OtherLiabilities) + o(FrbBorrowing) + o(FedFundsPurchased);
    o(TotalLiabilitiesAndCapital) = o(CapitalNotesAndEquity) + o(TotalLiabilities);

    // The gap; half a million or less is absorbed in other assets and fed funds are netted.
    gap = o(TotalResources) - o(TotalLiabilitiesAndCapital);
    // A difference of at most 0.5 either way is booked into other assets. A gap of 0.3 lowers
    // other assets and total resources by 0.3, so both sides match and gap becomes 0. A larger gap
    // is returned untouched, and nothing is netted.
    if (std::fabs(double(gap)) <= 0.5) {
        o(OtherAssets) = o(OtherAssets) - gap;
        o(TotalResources) = o(TotalResources) - gap;
        o(TotalLiabilitiesAndCapital) = o(TotalResources);
        gap = 0.0;
        // Netting lowers fed funds sold, total resources, total liabilities and capital, and total
        // liabilities by the same purchased amount, so the two sides stay equal.
        if (o(FedFundsSold) > 0.001f) {  // a stored 0.001 does not net
            o(FedFundsSold) = o(FedFundsSold) - o(FedFundsPurchased);
            o(TotalResources) = o(TotalResources) - o(FedFundsPurchased);
            o(TotalLiabilitiesAndCapital) = o(TotalLiabilitiesAndCapital) - o(FedFundsPurchased);
            o(TotalLiabilities) = o(TotalLiabilities) - o(FedFundsPurchased);
            o(FedFundsPurchased) = 0.0;
        }
    }
}

}  // namespace tlx

// Salaries from the bank's volumes with an inflation raise, benefits by salary policy, and two late
// charges to other expenses: the salary catch-up when returns run above what the salary policy
// allows, and a sharp cut of the business-development budget. Also the "IDE" developer dump.
#include <iterator>
#include <string>

#include "decisions/decision_numbers.h"
#include "platform/developer_sheet.h"
#include "simulation/step4_blocks.h"
#include "state/indicators.h"
#include "state/items.h"
#include "state/numeric.h"

namespace tlx {

namespace {

// One row per bank and quarter of the values that drive salaries, as they stand after the
// inflation raise. The spreadsheet keeps the labels as text; the sheet stores every cell as text.
void DumpSalaryDrivers(ModelState& model, int m) {
    static const char* const kLabels[] = {"m",       "gcurcycle", "o(32)",   "o(612)", "o(84)",  "o(110)",
                                          "o(83)",   "o(96)",     "o(85)",   "o(90)",  "o(107)", "o(104)",
                                          "o(87)",   "o(88)",     "o(76)",   "o(89)",  "o(86)",  "o(18)'",
                                          "o(863)'", "dd(m,9)'",  "o(621)'", "o(21)'"};
    auto& o = model.o;
    const double values[] = {o(FrbBorrowing),
                             o(PrevTotalSecurities),
                             o(LoanEndBalance),
                             o(PrivateCDs),
                             o(CommercialDemandDeposits),
                             o(DueToBanks),
                             o(LoanEndBalance + 1),
                             o(PublicDemandDeposits),
                             o(PublicTimeDeposits),
                             o(MoneyMarketSavings),
                             o(LoanEndBalance + 3),
                             o(LoanEndBalance + 4),
                             o(CreditCardReceivables),
                             o(RegularCheckingDeposits),
                             o(LoanEndBalance + 2),
                             o(BankPremises),
                             o(Benefits),
                             model.dd(m, SyndicatedLoans),
                             o(PrevSalaries),
                             o(Salaries)};
    static_assert(std::size(kLabels) == std::size(values) + 2);

    DeveloperSheet sheet(DeveloperSheet::DefaultPath());
    for (int k = 0; k < static_cast<int>(std::size(kLabels)); ++k) sheet.Cell(2, 2 + k, kLabels[k]);
    // Rows of different banks and quarters can coincide; the later write wins.
    const int row = 15 * m + model.gcurrentcycle - 5;
    sheet.Cell(row, 2, DumpNumber(m, "00000.00000"));
    sheet.Cell(row, 3, DumpNumber(model.gcurcycle, "0.0"));
    for (int k = 0; k < static_cast<int>(std::size(values)); ++k) {
        sheet.Cell(row, 4 + k, DumpNumber(values[k], "00000.00000"));
    }
    // A developer aid: a sheet that cannot be written leaves the run alone.
    (void)sheet.Save();
}

}  // namespace

void ComputeSalaries(ModelState& model, int m) {
    auto& o = model.o;
    const double policy = model.d(m, SalaryPolicy);

    o(Salaries) =
        ((o(PrivateCDs) + o(LoanEndBalance) + o(CommercialDemandDeposits) + o(DueToBanks)) * 0.005 +
         (o(PrevTotalSecurities) + o(FrbBorrowing)) * 0.0025 +
         (o(PublicDemandDeposits) + o(LoanEndBalance + 1) + o(PublicTimeDeposits) + o(MoneyMarketSavings)) *
             0.008 +
         (o(LoanEndBalance + 4) + o(LoanEndBalance + 3) + o(CreditCardReceivables) +
          o(RegularCheckingDeposits) + o(LoanEndBalance + 2)) *
             0.0125 +
         o(BankPremises) * 0.25) /
        4;
    o(Salaries) = o(Salaries) + model.dd(m, SyndicatedLoans) * 0.00063;
    o(Salaries) = o(Salaries) + o(PrevSalaries) * 0.00313;

    o(Benefits) = 0;
    model.gcpiratio = model.E(ConsumerPriceIndex, 1) / model.E(ConsumerPriceIndex, 2);
    const double k = model.gcpiratio;
    if (policy == 0) {
        // Policy 0 raises salaries with prices; the benefits item holds the raise for the dump.
        o(Benefits) = MaxS(0, (1 - k + 0.0001) * o(Salaries));
        o(Salaries) = o(Salaries) + o(Benefits);
    }

    if (model.gdevide) DumpSalaryDrivers(model, m);

    if (policy == 0 || policy == 1) {
        o(Benefits) = 0;
    } else if (policy == 2) {
        o(Benefits) = o(Salaries) * 0.075;
    } else if (policy == 3) {
        o(Benefits) = o(Salaries) * 0.15;
    }
    o(SalariesAndBenefits) = o(Benefits) + o(Salaries);
    o(PrevSalariesAndBenefits) = o(PrevBenefits) + o(PrevSalaries);

    // Annualised return on equity, with last quarter's after-tax change in securities value.
    if (model.gcurrentcycle == 1) {
        model.gtemp5 = 0;
    } else {
        const double g = model.gsecgainaftertax(m);
        model.gtemp5 = ((g + o(PrevNetIncome)) / (g + o(PrevTotalEquity))) * 4;
    }
    // The return that the salary policy allows, held in single precision like the return itself,
    // so that a return equal to it charges nothing.
    const Single threshold = policy == 1 ? 0.05 : policy == 2 ? 0.2 : policy == 3 ? 0.5 : 0.14;
    // Staff paid below what the returns allow catch up with prices, the more the higher the return.
    double catchUp = 0;
    if (model.gtemp5 > threshold) {
        catchUp = MaxS(
            0, o(Salaries) * (1 - k) * 0.75 * double(MinS(3, (double(model.gtemp5) - threshold) * 10 + 1)));
    }
    o(OtherExpenses) = o(OtherExpenses) + catchUp;

    // A budget cut by more than 30 % is charged whole. The 70 % mark is rounded to a single value
    // before the comparison, as the typed budget is, so that a budget typed at exactly 70 % of the
    // last one (2.1 after 3) is not taken as a deeper cut.
    const Single mark = model.glastbizdev(m) * 0.7;
    if (mark.f() > model.d(m, BusinessDevelopmentBudget).f()) {
        o(OtherExpenses) = o(OtherExpenses) + model.glastbizdev(m) - model.d(m, BusinessDevelopmentBudget);
    }
}

}  // namespace tlx

// Model step 6: closes the quarter for every bank in play. Values the saleable real-estate loans at
// the market mortgage rate, stamps each vector with its bank number and takes the end-of-quarter
// copy from which the next quarter starts.
#include <cmath>

#include "decisions/decision_numbers.h"
#include "simulation/model_steps.h"
#include "simulation/prepare_quarter.h"
#include "state/indicators.h"
#include "state/items.h"

namespace tlx {

namespace {

// The saleable real-estate loans are the last twenty slots (61..80) of the 80-quarter ladder.
constexpr int kFirstSaleableSlot = 61;
constexpr int kLastSaleableSlot = 80;
constexpr int kSaleQuarters = 40;  // the buyer values them as 40 level quarterly payments

void ValueSaleableRealEstate(ModelState& model, int b) {
    Single book = 0;
    Single interest = 0;
    for (int s = kFirstSaleableSlot; s <= kLastSaleableSlot; ++s) {
        book += model.oo(b, RealEstateLoanLadder + s - 1);
        const Single product =
            model.oo(b, RealEstateRateLadder + s - 1) * model.oo(b, RealEstateLoanLadder + s - 1);
        interest += product;
    }
    // Average annual rate of the saleable loans.
    Single rate = 0;
    if (book != 0) rate = (interest / book) * 4;

    // Level payment that repays the book over 40 quarters at the loans' own rate.
    Single pay = 0;
    if (rate != 0) {
        const double q = rate / 4;
        pay = book * q / (1 - std::pow(1 + q, -kSaleQuarters));
    }

    // Present value of those payments at the market mortgage rate.
    const double i = model.E(MarketMortgageRate, 2) / 4;
    Single value;
    if (i != 0) {
        value = pay * (1 - std::pow(1 + i, -kSaleQuarters)) / i;
    } else {
        value = kSaleQuarters * pay;
    }

    model.oo(b, RealEstateMarketToBook) = 1;
    if (book != 0) model.oo(b, RealEstateMarketToBook) = value / book;
}

}  // namespace

void CloseQuarter(ModelState& model) {
    model.gintparm(SwitchBanks) = static_cast<int16_t>(BanksInPlay(model));
    const int n = model.gintparm(SwitchBanks);

    for (int b = 1; b <= n; ++b) ValueSaleableRealEstate(model, b);

    for (int b = 1; b <= n; ++b) {
        model.oo(b, BankNumber) = b;
        CopyRow(model.oolast, b, model.oo, b, 1, 1000);
        model.glastbizdev(b) = model.d(b, BusinessDevelopmentBudget);
    }
}

}  // namespace tlx

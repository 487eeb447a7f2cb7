// The funding loop: a small state machine over the running gap that balances a bank's statements.
// A surplus goes into fed funds sold; a shortfall is funded from purchased funds, collateralised FRB
// borrowing, security sales and loan refusal, and what is left from the FRB without limit.
#include <cmath>
#include <string>

#include "decisions/decision_numbers.h"
#include "simulation/step5_funding.h"
#include "state/indicators.h"
#include "state/items.h"
#include "state/numeric.h"

namespace tlx {

namespace {

enum class Stage { Surplus, F1, F2, F3, F4, F5, F6, F7, M2, F8, M3, F9, F10, Done };

class FundingLoop {
  public:
    FundingLoop(ModelState& model, int m) : model_(model), o_(model.o), g_(model.ggap), m_(m) {}

    void Run() {
        Stage s = Measure(Stage::F1);
        while (s != Stage::Done) s = Step(s);
    }

  private:
    // Measures the gap with the roll-up and dispatches: a surplus is placed, a zero gap ends the
    // loop, a shortfall goes to the stage the measuring point names.
    Stage Measure(Stage onShortfall) {
        if (++passes_ > kFundingLoopPassCap) throw FundingLoopNotSettled(m_);
        RollUpStatements(model_, g_, m_);
        // A gap that is not a number cannot be funded: the loop stops and leaves the bank's totals
        // as they are, so the check after the quarter fails the run with the bank and the quarter.
        if (std::isnan(double(g_))) return Stage::Done;
        if (g_ < 0) return Stage::Surplus;
        if (g_ == 0) return Stage::Done;
        return onShortfall;
    }

    Stage Step(Stage s) {
        const auto& E = model_.E;
        switch (s) {
            case Stage::Surplus:
                o_(FedFundsSold) =
                    o_(FedFundsSold) -
                    (1 + (E(FedFundsLendingRate, 2) + E(FedFundsLendingRate, 1)) * 0.125) * (g_ * 0.95);
                return Measure(Stage::F1);
            case Stage::F1:
                o_(FedFundsAvailable) = MinS(o_(FedFundsAvailable), model_.d(m_, MaxFedFundsPurchased));
                if (!PurchaseMatched()) return Stage::F2;
                return g_ < 0.01 ? Measure(Stage::F1) : Stage::F2;
            case Stage::F2:
                if (!PurchaseRest()) return Stage::F3;
                return g_ < 0.01 ? Measure(Stage::F1) : Stage::F3;
            case Stage::F3:
                return BorrowAgainstCollateral() ? Measure(Stage::F1) : Stage::F4;
            case Stage::F4:
                SellTreasuryBills(model_, m_);
                return g_ <= 0.01 ? Measure(Stage::F1) : Stage::F5;
            case Stage::F5:
                if (!SellLongestNotes(model_, m_)) return Stage::F6;
                return g_ <= 0 ? Measure(Stage::F1) : Stage::F6;
            case Stage::F6:
                return SellLongestMunicipals(model_, m_, MuniSeries::A) && g_ < 0.01 ? Stage::M2 : Stage::F7;
            case Stage::F7:
                SellLongestMunicipals(model_, m_, MuniSeries::B);
                return Stage::M2;
            case Stage::M2:
                return Measure(Stage::F8);
            case Stage::F8:
                SellNoteSlots(model_, m_);
                return Stage::M3;
            case Stage::M3:
                return Measure(Stage::F9);
            case Stage::F9: {
                const auto r = RefuseNewLoans(model_, m_);
                if (!r) return Stage::F10;
                return Measure(*r < 0.9999 ? Stage::F9 : Stage::F10);
            }
            case Stage::F10:
                // The last resort: borrow the rest from the FRB, with no limit and no collateral, and
                // leave whatever the final roll-up reports in the statements.
                o_(FrbBorrowing) =
                    o_(FrbBorrowing) + (1 + E(FedFundsBorrowingRate, 1) * model_.P(120) * 0.25) * g_;
                RollUpStatements(model_, g_, m_);
                return Stage::Done;
            case Stage::Done:
                break;
        }
        return Stage::Done;
    }

    double FedFundsCost() const {
        return 1 + (model_.E(FedFundsBorrowingRate, 2) + model_.E(FedFundsBorrowingRate, 1)) * 0.125;
    }
    double CdCost() const { return 1 + o_(CD3M) * 0.25; }

    // Adds amount a of new 3-month CDs at this quarter's 3-month rate.
    void IssueCds(double a) {
        o_(PrivateCDs) += a;
        o_(TimeDeposits) += a;
        o_(CDInterest) += a * o_(CD3M) * 0.25;
        o_(CD3MLast) += a;
    }

    // F1: equal amounts of fed funds purchased and new CDs, up to the smaller availability.
    bool PurchaseMatched() {
        const Single A = MinS(o_(FedFundsAvailable), o_(CDsAvailable));
        if (A < 0.01) return false;
        const double C = A / CdCost() + A / FedFundsCost();
        const Single u = MinS(1, C / g_);
        const Single f = MinS(1, g_ / C);
        const double a = f * A;
        o_(FedFundsPurchased) += a;
        IssueCds(a);
        o_(FedFundsAvailable) -= a;
        o_(CDsAvailable) -= a;
        g_ = (1 - u) * g_;
        return true;
    }

    // F2: the same share of whatever remains of each availability.
    bool PurchaseRest() {
        const double C = o_(CDsAvailable) / CdCost() + o_(FedFundsAvailable) / FedFundsCost();
        if (C < 0.01) return false;
        const Single u = MinS(1, C / g_);
        const Single f = MinS(1, g_ / C);
        const double ff = o_(FedFundsAvailable), cd = o_(CDsAvailable);  // before the updates
        o_(FedFundsPurchased) += f * ff;
        IssueCds(f * cd);
        o_(FedFundsAvailable) -= f * ff;
        o_(CDsAvailable) -= f * cd;
        g_ = (1 - u) * g_;
        return true;
    }

    // F3: FRB borrowing within three quarters of equity, the bank's maximum and its unpledged
    // governments, which become pledged.
    bool BorrowAgainstCollateral() {
        const double fb = 1 + model_.E(DiscountRate, 1) * 0.25;
        const Single a = Min4S(fb * g_, 0.75 * o_(TotalEquity) - o_(FrbBorrowing),
                               model_.d(m_, MaxFrbBorrowing) - o_(FrbBorrowing), o_(UnpledgedGovernments));
        if (a <= 0) return false;
        o_(FrbBorrowing) += a;
        o_(UnpledgedGovernments) -= a;
        o_(PledgedGovernments) += a;
        return true;
    }

    ModelState& model_;
    SingleArr<0, 1000>& o_;
    Single& g_;
    const int m_;
    int passes_ = 0;
};

}  // namespace

void RunFundingLoop(ModelState& model, int m) {
    FundingLoop(model, m).Run();
}

}  // namespace tlx

// Bank page 7: the interest-rate-risk work table, the bank's assets and liabilities that mature or
// reprice in each quarter of the coming year, at par and rounded to cents of a million.
#include "reports/bank/page07_blocks.h"
#include "state/item_places.h"
#include "state/items.h"
#include "state/numeric.h"

namespace tlx {

namespace {

// Amounts of the CD ladder (each slot holds a rate, then its amount).
constexpr int kCD3MAmount = CD3M + 1;            // 3-month CDs issued this quarter
constexpr int kCD6MSlot1Amount = CD6MSlot1 + 1;  // 6-month CDs in their last quarter
constexpr int kCD1YSlot1Amount = CD1YSlot1 + 1;  // 1-year CDs in their last quarter
constexpr int kCD6MAmount = CD6M + 1;            // 6-month CDs issued this quarter
constexpr int kCD1YSlot2Amount = CD1YSlot2 + 1;
constexpr int kCD1YSlot3Amount = CD1YSlot3 + 1;
constexpr int kCD1YAmount = CD1Y + 1;  // 1-year CDs issued this quarter
// The consumer class of the per-class loan items.
constexpr int kConsumerBook = LoanEndBalance + 4;
constexpr int kConsumerPayments = NextQuarterPayments + 4;
constexpr int kRealEstateBook = LoanEndBalance + 3;

}  // namespace

void FillPage7GapTable(const ModelState& model, int b, Page7GapCells& g) {
    auto oo = [&](int item) -> Single { return model.oo(b, item); };

    // Treasury bills and government notes by quarters to maturity.
    g(2) += Round2(oo(TreasuryBills));
    g(2) += Round2(oo(OneYearNotePar));
    g(2) += Round2(oo(FiveYearNotePar));
    for (int k = 2; k <= 4; ++k) {
        g(k + 1) += Round2(oo(OneYearNotePar + k - 1));
        g(k + 1) += Round2(oo(FiveYearNotePar + k - 1));
    }
    // Municipal bonds of both series.
    for (int k = 1; k <= 4; ++k) {
        g(10 + k) += Round2(oo(MuniBPar + k - 1));
        g(10 + k) += Round2(oo(MuniAPar + k - 1));
    }
    // Commercial, real-estate and credit-card books reprice within the first quarter.
    g(23) = Round2(oo(CommercialLoans));
    g(33) = Round2(oo(kRealEstateBook));
    // Consumer loans repay next quarter's payments each quarter while the book lasts; a third of a
    // payment is held back from the book besides the first quarter's payment.
    const Single payments = oo(kConsumerPayments);
    const Single book = oo(kConsumerBook);
    g(42) = Round2(payments * 0.3333);
    g(43) = Round2(payments);
    g(44) = Round2(MaxS(0, MinS(payments, (book - g(42)) - g(43))));
    g(45) = Round2(MaxS(0, MinS(payments, ((book - g(42)) - g(43)) - g(44))));
    g(46) = Round2(MaxS(0, MinS(payments, (((book - g(42)) - g(43)) - g(44)) - g(45))));
    g(53) = Round2(oo(CreditCardReceivables));
    for (int k = 1; k <= 4; ++k) g(198 + k) = Round2(model.dd(b, SyndicatedAmountLadder + k));

    g(63) = Round2(((((((oo(FedFundsSold) + g(2)) + g(11)) + g(23)) + g(33)) + g(43)) + g(53)) + g(199));
    g(64) = ((g(12) + g(3)) + g(44)) + g(200);
    g(65) = ((g(13) + g(4)) + g(45)) + g(201);
    g(66) = ((g(14) + g(5)) + g(46)) + g(202);

    // Liabilities: savings and public time deposits reprice at once; CDs by their ladder; an
    // eightieth of every capital-notes issue falls due each quarter.
    g(82) = Round2(oo(MoneyMarketSavings));
    g(92) = Round2(oo(PublicTimeDeposits));
    g(103) = Round2((oo(kCD6MSlot1Amount) + oo(kCD3MAmount)) + oo(kCD1YSlot1Amount));
    g(104) = Round2(oo(kCD1YSlot2Amount) + oo(kCD6MAmount));
    g(105) = Round2(oo(kCD1YSlot3Amount));
    g(106) = Round2(oo(kCD1YAmount));
    g(112) = Round2((((oo(CapitalNoteIssued(2)) + oo(CapitalNoteIssued(1))) + oo(CapitalNoteIssued(3))) +
                     oo(CapitalNoteIssued(4))) *
                    0.0125);

    // A tenth of the demand deposits counts as volatile, rounded by itself.
    g(123) =
        double(Round2(((((g(92) + g(82)) + g(103)) + g(112)) + oo(FedFundsPurchased)) + oo(FrbBorrowing))) +
        double(Round2(oo(DemandDeposits) * 0.1));
    g(124) = g(112) + g(104);
    g(125) = g(112) + g(105);
    g(126) = g(112) + g(106);
}

}  // namespace tlx

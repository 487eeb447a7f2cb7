// Bank page 7's figures: the interest-rate-risk work table, the performance measures with their
// averages, and the cost of capital, on hand-set bank vectors.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>

#include "decisions/decision_numbers.h"
#include "reports/bank/page07_blocks.h"
#include "state/indicators.h"
#include "state/items.h"
#include "support/page_parts.h"

namespace tlx {
namespace {

using test::MakePageParts;
using test::PageParts;

// Checks the figures behind bank page 7 by setting a bank's model items by hand and reading back
// what the page's calculators return. FillPage7GapTable sorts assets and liabilities into
// quarterly bands in numbered gap cells. ComputePage7Measures reads those cells to give each
// performance measure twice: column 2 for the bank itself and column 1 for the average over
// gnumberofbanks banks. ComputePage7CostOfCapital gives beta, WACC, corporate return and the
// averaged rates and charges. Tests that loop over cases rebuild PageParts for each case so no
// item carries over, and Bits compares floats bit for bit where an average must equal the bank's
// own figure exactly.
uint32_t Bits(Single s) {
    return std::bit_cast<uint32_t>(s.f());
}

// Each test gets its own PageParts from MakePageParts; PlainBank fills only the items a test needs
// nonzero divisors for, and the tests change single items from there.
class Page7FiguresTest : public ::testing::Test {
  protected:
    PageParts& parts() { return *parts_; }
    // A plain bank: the divisors of the page all non-zero.
    void PlainBank(int b) {
        // For example, TotalEquity 100 over TotalResources 1250 gives the capital-risk measure
        // 0.08 used in later tests.
        PageParts& g = parts();
        g.model.oo(b, BankNumber) = b;
        g.model.oo(b, TotalResources) = 1250;
        g.model.oo(b, TotalEquity) = 100;
        g.model.oo(b, CapitalNotesAndEquity) = 100;
        g.model.oo(b, PrevCapitalNotesAndEquity) = 95;
        g.model.oo(b, GrossOperatingIncome) = 40;
        g.model.oo(b, NetLoans) = 700;
        g.model.oo(b, FedFundsSold) = 100;
        g.model.oo(b, TotalSecurities) = 200;
        g.model.oo(b, StockPrice) = 40;
        g.model.dd(b, StockEPS) = 1.25;
        g.model.dd(b, WeightedStockEPS) = 1.25;
        g.model.oo(b, MoneyMarketSavings) = 50;
        g.model.oo(b, CommercialLoans) = 100;
    }
    // The gap table has to be filled before ComputePage7Measures runs, because the measures take
    // it as input; both calls use the same bank b. In the result, m(k, 2) is bank b's figure and
    // m(k, 1) is the average.
    Page7Measures Measures(int b) {
        auto gap = std::make_unique<Page7GapCells>();
        FillPage7GapTable(parts().model, b, *gap);
        Page7Measures m;
        ComputePage7Measures(parts().model, b, *gap, m);
        return m;
    }

    // Loop tests reassign this per case, and parts() then points at the new state.
    std::unique_ptr<PageParts> parts_ = MakePageParts();
};

// Rows 12 and 14 are left out because the one-bank test expects m(12, 1) and m(14, 2) to stay
// exactly zero.
constexpr int kMeasureRows[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13};

// Each case reads left to right as cells 42 to 46. For book 11.5 and payments 3: 1 is held back,
// then 3 in cell 43, 3 in each of cells 44 and 45, and 11.5 - 1 - 3 - 3 - 3 = 1.5 left for cell
// 46. In the book-2 case, cells 42 and 43 still take 1 and 3 although the book is smaller, and the
// later cells get nothing. With book 100, cell 46 stops at one payment.
TEST_F(Page7FiguresTest, ConsumerBandsTakeThePaymentsWhileTheBookLasts) {
    struct Case {
        float book, payments;
        float c42, c43, c44, c45, c46;
    } cases[] = {
        // A third of a payment is held back from the book besides the first quarter's payment.
        {10, 3, 1, 3, 3, 3, 0},
        {2, 3, 1, 3, 0, 0, 0},
        {100, 3, 1, 3, 3, 3, 3},
        {11.5f, 3, 1, 3, 3, 3, 1.5f},
        {0, 0, 0, 0, 0, 0, 0},
        // 0.045 x 0.3333 rounds to one cent where a true third would round to two.
        {100, 0.045f, 0.01f, 0.05f, 0.05f, 0.05f, 0.05f},
    };
    for (const Case& c : cases) {
        // Fresh state per case, so no book or payment from the case before is still set.
        parts_ = MakePageParts();
        // Only slot 4 of these two items is set, and cells 42 to 46 follow from it alone.
        parts().model.oo(1, LoanEndBalance + 4) = c.book;
        parts().model.oo(1, NextQuarterPayments + 4) = c.payments;
        Page7GapCells g;
        FillPage7GapTable(parts().model, 1, g);
        const float got[] = {g(42).f(), g(43).f(), g(44).f(), g(45).f(), g(46).f()};
        const float want[] = {c.c42, c.c43, c.c44, c.c45, c.c46};
        for (int i = 0; i < 5; ++i)
            EXPECT_FLOAT_EQ(got[i], want[i]) << "book " << c.book << " cell " << 42 + i;
        // No other band item is set, so the quarterly sums in cells 64 and 66 equal the consumer
        // parts alone.
        EXPECT_FLOAT_EQ(g(64), c.c44);
        EXPECT_FLOAT_EQ(g(66), c.c46);
    }
}

// Each ladder k = 1..4 feeds one quarterly band. For cell 64 (k = 2) the parts are 2 (one-year
// note) + 20 (five-year note) + 0.5 + 0.25 (munis) + 7 (syndicated 5 + 2) = 29.75. Cells 65 and 66
// repeat this with k = 3 and 4.
TEST_F(Page7FiguresTest, AssetAndLiabilityBands) {
    PageParts& g = parts();
    const int b = 2;
    g.model.oo(b, FedFundsSold) = 5;
    g.model.oo(b, TreasuryBills) = 3;
    for (int k = 1; k <= 4; ++k) {
        g.model.oo(b, OneYearNotePar + k - 1) = k;
        g.model.oo(b, FiveYearNotePar + k - 1) = 10 * k;
        g.model.oo(b, MuniBPar + k - 1) = 0.5;
        g.model.oo(b, MuniAPar + k - 1) = 0.25;
        g.model.dd(b, SyndicatedAmountLadder + k) = 5 + k;
    }
    // Slots beyond a year never count.
    g.model.oo(b, FiveYearNotePar + 4) = 99;
    g.model.oo(b, MuniBPar + 4) = 77;
    g.model.oo(b, MuniAPar + 4) = 66;
    g.model.dd(b, SyndicatedAmountLadder + 5) = 55;
    g.model.oo(b, CommercialLoans) = 100;
    g.model.oo(b, LoanEndBalance + 3) = 50;  // real estate
    g.model.oo(b, CreditCardReceivables) = 20;
    // CD amounts: 785, 787, 789 next quarter; 792, 794 in two; 797 in three; 800 in four. The
    // rates beside them never count.
    const int amounts[][2] = {{785, 1}, {787, 2}, {789, 3}, {792, 5}, {794, 4}, {797, 6}, {800, 7}};
    // Each CD amount item has its rate in the item just before it. The rates are set to 0.07 so
    // that counting them would show in the sums.
    for (const auto& a : amounts) {
        g.model.oo(b, a[0]) = a[1];
        g.model.oo(b, a[0] - 1) = 0.07f;
    }
    // The four items hold 8 each, and their sum 32 yields the 0.4 that is also added to cells 124
    // to 126. For example, cell 124 is 5 + 4 for the CDs two quarters out, plus 0.4, which gives
    // 9.4.
    for (int item : {154, 158, 162, 166}) g.model.oo(b, item) = 8;
    g.model.oo(b, MoneyMarketSavings) = 12.344f;
    g.model.oo(b, PublicTimeDeposits) = 7.006f;
    g.model.oo(b, FedFundsPurchased) = 2;
    g.model.oo(b, FrbBorrowing) = 1;
    g.model.oo(b, DemandDeposits) = 50;

    Page7GapCells c;
    FillPage7GapTable(g.model, b, c);
    EXPECT_FLOAT_EQ(c(63), 195.75f);  // 5 + 14 + 0.75 + 100 + 50 + 0 + 20 + 6
    EXPECT_FLOAT_EQ(c(64), 29.75f);
    EXPECT_FLOAT_EQ(c(65), 41.75f);
    EXPECT_FLOAT_EQ(c(66), 53.75f);
    EXPECT_FLOAT_EQ(c(112), 0.4f);  // an eightieth of 32
    EXPECT_FLOAT_EQ(c(103), 6);
    // 12.34 + 7.01 + 6 + 0.4 + 2 + 1, then a tenth of the demand deposits.
    EXPECT_FLOAT_EQ(c(123), 28.75f + 5);
    EXPECT_FLOAT_EQ(c(124), 9.4f);
    EXPECT_FLOAT_EQ(c(125), 6.4f);
    EXPECT_FLOAT_EQ(c(126), 7.4f);
}

// With nothing but savings, public time deposits and demand deposits set, the later bands must be
// exactly zero. Cell 123 is 12.34 + 7.01 = 19.35, plus a tenth of 33.333 rounded to the cent,
// 3.33.
TEST_F(Page7FiguresTest, NoCDsNotesOrBorrowing) {
    PageParts& g = parts();
    g.model.oo(1, MoneyMarketSavings) = 12.344f;
    g.model.oo(1, PublicTimeDeposits) = 7.006f;
    g.model.oo(1, DemandDeposits) = 33.333f;
    Page7GapCells c;
    FillPage7GapTable(g.model, 1, c);
    EXPECT_EQ(c(124), Single(0.0));
    EXPECT_EQ(c(125), Single(0.0));
    EXPECT_EQ(c(126), Single(0.0));
    EXPECT_FLOAT_EQ(c(123), 19.35f + 3.33f);
}

TEST_F(Page7FiguresTest, MeasuresOfOneBank) {
    PageParts& g = parts();
    // With a single bank, the averages divide by one. That is why they can match the bank's own
    // figures bit for bit below.
    g.model.gnumberofbanks = 1;
    PlainBank(1);
    g.model.oo(1, TotalInterestIncome) = 30;
    g.model.oo(1, TotalInterestPaid) = 20;
    g.model.oo(1, TotalCash) = 50;
    g.model.oo(1, TreasuryBills) = 30;
    g.model.oo(1, OneYearNotesMarketValue) = 10;
    g.model.oo(1, FiveYearNotesMarketValue) = 10;
    g.model.oo(1, NetIncome) = 5;
    g.model.oo(1, DemandDeposits) = 200;
    g.model.oo(1, CD3M + 1) = 5;
    g.model.oo(1, CD3M) = 0.09f;  // a rate: no part of the volatile liabilities
    g.model.oo(1, FedFundsPurchased) = 10;
    g.model.oo(1, FrbBorrowing) = 15;
    g.model.dd(1, SyndicatedReserve) = 1;
    // The loan-loss reserve classes sum to 19.
    const float classes[] = {1, 2, 3, 4, 5, 4};
    for (int c = 0; c < 6; ++c) g.model.oo(1, LoanLossReserve + c) = classes[c];

    // Two worked values: measure 6 is 100 / 1250 = 0.08, and measure 8 does not appear in the
    // expected list.
    const Page7Measures m = Measures(1);
    struct Want {
        int k;
        double value;
    } want[] = {{1, 0.04},  {2, 0.16}, {3, 0.125},         {4, 0.04}, {5, 0.128}, {6, 0.08},
                {7, 0.016}, {9, 12.5}, {10, 20.0 / 720.0}, {11, 0.2}, {13, 8.0}};
    for (const Want& w : want) EXPECT_FLOAT_EQ(m(w.k, 2), static_cast<float>(w.value)) << "measure " << w.k;
    // With one bank the average is the bank's own figure, bit for bit.
    for (int k : kMeasureRows) EXPECT_EQ(Bits(m(k, 1)), Bits(m(k, 2))) << "measure " << k;
    // These two positions are expected to stay exactly zero.
    EXPECT_EQ(m(12, 1), Single(0.0));
    EXPECT_EQ(m(14, 2), Single(0.0));
}

// Every bank has the same capital ratio, 9 / 10, yet the average is built by adding each bank's
// share in single precision. The sum therefore lands a bit or two away from the bank's own figure
// for 3 and 7 banks, and exactly on it for 6. The expected bit patterns pin down that summing
// order.
TEST_F(Page7FiguresTest, AverageIsARunningSingleSumOfEachBanksShare) {
    struct Case {
        int banks;
        uint32_t average;
    } cases[] = {{3, 0x3F666667u}, {6, 0x3F666666u}, {7, 0x3F666668u}};
    for (const Case& c : cases) {
        parts_ = MakePageParts();
        parts().model.gnumberofbanks = static_cast<int16_t>(c.banks);
        for (int b = 1; b <= c.banks; ++b) {
            PlainBank(b);
            // Equity 9 over resources 10 gives each bank the same measure-6 figure.
            parts().model.oo(b, TotalEquity) = 9;
            parts().model.oo(b, TotalResources) = 10;
        }
        const Page7Measures m = Measures(1);
        EXPECT_EQ(Bits(m(6, 2)), 0x3F666666u);
        EXPECT_EQ(Bits(m(6, 1)), c.average) << c.banks << " banks";
    }
}

// The average is the mean of each bank's own ratio, (2 + 3) / 2 = 2.5. It is not the pooled ratio
// 400 / 150. Both banks' pages show the same 2.5.
TEST_F(Page7FiguresTest, RateRiskAverageIsTheAverageOfEveryBanksOwnRatio) {
    PageParts& g = parts();
    g.model.gnumberofbanks = 2;
    PlainBank(1);
    PlainBank(2);
    // With fed funds sold at zero, the rate-sensitive assets are only the commercial loans, and
    // the liabilities only the money-market savings. This gives 100 / 50 = 2 and 300 / 100 = 3.
    g.model.oo(1, FedFundsSold) = 0;
    g.model.oo(2, FedFundsSold) = 0;
    g.model.oo(1, CommercialLoans) = 100;
    g.model.oo(1, MoneyMarketSavings) = 50;
    g.model.oo(2, CommercialLoans) = 300;
    g.model.oo(2, MoneyMarketSavings) = 100;
    for (int b = 1; b <= 2; ++b) {
        const Page7Measures m = Measures(b);
        EXPECT_FLOAT_EQ(m(8, 2), b == 1 ? 2.0f : 3.0f);
        EXPECT_FLOAT_EQ(m(8, 1), 2.5f) << "page of bank " << b;
    }
}

// Bank 2's figures must come out as exact zeros rather than NaN or infinity. Bank 2 still counts
// in the average's divisor, so bank 1's 0.08 averages to 0.04 over two banks.
TEST_F(Page7FiguresTest, ZeroDivisorsGiveZeroAndTheBankStillCounts) {
    PageParts& g = parts();
    g.model.gnumberofbanks = 2;
    PlainBank(1);
    g.model.oo(1, TotalEquity) = 100;
    g.model.oo(1, TotalResources) = 1250;
    // Bank 2 was never simulated: every item 0, also the stock EPS.
    const Page7Measures m = Measures(2);
    for (int k : kMeasureRows) {
        EXPECT_EQ(m(k, 2), Single(0.0)) << "measure " << k;
        EXPECT_TRUE(std::isfinite(m(k, 1))) << "measure " << k;
    }
    EXPECT_FLOAT_EQ(m(6, 1), 0.04f);  // half of bank 1's 0.08
    const Page7CostOfCapital c = ComputePage7CostOfCapital(g.model, 2);
    for (Single v :
         {c.bankbeta, c.bankwacc, c.bankcorporatereturn, c.avgbeta, c.avgwacc, c.avgcorporatereturn})
        EXPECT_TRUE(std::isfinite(v));
    // 1.2775 is the beta the price/earnings table below gives at a ratio of 0.
    EXPECT_FLOAT_EQ(c.bankbeta, 1.2775f);  // a price/earnings ratio taken as 0
    EXPECT_EQ(c.bankwacc, Single(0.0));
}

TEST_F(Page7FiguresTest, BetaByPriceEarnings) {
    struct Case {
        float price, eps, beta;
    } cases[] = {
        {31.2f, 1, 1.0825f},  {23.2f, 1, 1.1325f}, {39.2f, 1, 1.1325f}, {0, 1, 1.2775f},
        {50, 1.25f, 1.1375f}, {15.2f, 1, 1.1825f}, {47.2f, 1, 1.1825f},
    };
    for (const Case& c : cases) {
        parts_ = MakePageParts();
        parts().model.gnumberofbanks = 1;
        PlainBank(1);
        parts().model.oo(1, StockPrice) = c.price;
        parts().model.dd(1, WeightedStockEPS) = c.eps;
        const Page7CostOfCapital coc = ComputePage7CostOfCapital(parts().model, 1);
        EXPECT_FLOAT_EQ(coc.bankbeta, c.beta) << c.price << " / " << c.eps;
        // With one bank, the average beta is the bank's own beta, bit for bit.
        EXPECT_EQ(Bits(coc.avgbeta), Bits(coc.bankbeta));
    }
}

TEST_F(Page7FiguresTest, WaccAndCorporateReturn) {
    PageParts& g = parts();
    g.model.gnumberofbanks = 1;
    PlainBank(1);
    g.model.oo(1, StockPrice) = 50;
    g.model.dd(1, WeightedStockEPS) = 1.25;  // beta 1.1375
    g.model.E(Yield10Y, 2) = 0.08f;          // cost of equity 0.1471125
    g.model.dd(1, SyndicatedReserve) = 2;
    g.model.dd(1, SyndicatedReserveBegin) = 3;
    for (int c = 0; c < 6; ++c) {
        g.model.oo(1, LoanLossReserve + c) = 3;         // ending reserves 20
        g.model.oo(1, LoanLossReserveBegin + c) = 2.5;  // beginning reserves 18
    }
    g.model.oo(1, CapitalNotes) = 10;
    g.model.oo(1, TotalEquity) = 70;
    g.model.oo(1, CapitalNotesAndEquity) = 80;
    g.model.oo(1, CapitalNotesOfferRate + 2) = 0.10f;
    g.model.oo(1, CapitalNotesOfferRate) = 0.5f;  // the 5-million offer plays no part
    g.model.oo(1, CapitalNotesInterest) = 0.25;
    g.model.oo(1, NetIncome) = 2;
    g.model.oo(1, PrevCapitalNotesAndEquity) = 78;

    const Page7CostOfCapital c = ComputePage7CostOfCapital(g.model, 1);
    // The tolerance allows for single-precision rounding of the three summed terms.
    EXPECT_NEAR(c.bankwacc, 0.0057778 + 0.0163458 + 0.1144208, 2e-7);
    EXPECT_NEAR(c.bankcorporatereturn, (1 + 0.13 + 2.0) / 87 * 400, 1e-5);
    // A single bank again makes the averages exact copies of the bank's own figures.
    EXPECT_EQ(Bits(c.avgwacc), Bits(c.bankwacc));
    EXPECT_EQ(Bits(c.avgcorporatereturn), Bits(c.bankcorporatereturn));

    // Without capital notes and with item 56 equal to the equity, the WACC is the cost of equity.
    g.model.oo(1, CapitalNotes) = 0;
    g.model.oo(1, CapitalNotesAndEquity) = 70;
    EXPECT_NEAR(ComputePage7CostOfCapital(g.model, 1).bankwacc, 0.1471125, 1e-7);
}

// The rates of the three banks are 0.085, 0.09 and 0.095, which average 0.09 and are reported as
// percent, 9.0. The charges are averaged without scaling: 4.5, 5 and 5.5 average to 5.0. Bank 2 is
// asked, but every average covers all three banks.
TEST_F(Page7FiguresTest, AveragesOfRatesAndCharges) {
    PageParts& g = parts();
    g.model.gnumberofbanks = 3;
    const float rates[] = {0.085f, 0.09f, 0.095f};
    const float charges[] = {4.5f, 5.0f, 5.5f};
    for (int b = 1; b <= 3; ++b) {
        PlainBank(b);
        for (int k : {PrimeLoanRate, HighLoanRate, MediumLoanRate, RealEstateLoanRate, ConsumerLoanRate,
                      MoneyMarketRate, CreditCardFee})
            g.model.d(b, k) = rates[b - 1];
        for (int item : {CD3M, CD6M, CD1Y}) g.model.oo(b, item) = rates[b - 1];
        for (int k :
             {CommercialChargePerItem, CommercialCreditPer100, RegularChargePerItem, RegularCreditPer100})
            g.model.d(b, k) = charges[b - 1];
    }
    const Page7CostOfCapital c = ComputePage7CostOfCapital(g.model, 2);
    for (Single v : {c.avgprimerate, c.avghighrate, c.avgmediumrate, c.avgrealestaterate, c.avgconsumerrate,
                     c.avgmoneymarketrate, c.avgcd3mrate, c.avgcd6mrate, c.avgcd1yrate, c.avgcreditcardfee})
        EXPECT_FLOAT_EQ(v, 9.0f);
    for (Single v : {c.avgcommercialchargeperitem, c.avgcommercialcreditper100, c.avgregularchargeperitem,
                     c.avgregularcreditper100})
        EXPECT_FLOAT_EQ(v, 5.0f);
}

}  // namespace
}  // namespace tlx

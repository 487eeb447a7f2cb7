// Bank page 7, upper left: "Market and competitive conditions". The row labels and the market
// column at the start of the quarter, then the bank's own column, the average of the banks
// playing and the economy at present, each nine tab stops wide beside the one before.
#include <string>

#include "decisions/decision_numbers.h"
#include "printing/number_format.h"
#include "printing/print_primitives.h"
#include "reports/bank/page07_blocks.h"
#include "state/indicators.h"
#include "state/items.h"

namespace tlx {

namespace {

constexpr int kCommitmentFeeRate = 337;  // coefficient: fee rate on loan commitments

// A rate of the economy at the start of the quarter (column 1) or at present (column 2), in percent.
template <int Item, int Column>
Single EconomyRate(const GameState& gs) {
    return gs.E(Item, Column) * 100.0;
}
// A charge or credit of the economy, in cents as held.
template <int Item, int Column>
Single EconomyCharge(const GameState& gs) {
    return gs.E(Item, Column);
}
Single CommitmentFee(const GameState& gs) {
    return gs.P(kCommitmentFeeRate) * 100.0;
}
// Letters of credit carry half the commitment fee.
Single LocFee(const GameState& gs) {
    return (gs.P(kCommitmentFeeRate) / 2) * 100.0;
}

// One row of the section: its page row, label, whether it is a group heading (heading font, from
// tab 6), its export cell in the market column, and the market value at the start of the quarter.
struct MarketRow {
    int row;
    const char* label;
    bool group;
    int cell;
    Single (*market)(const GameState&);
    const char* format;
};

const MarketRow kMarketRows[] = {
    {15, "Syndicated", false, 9, EconomyRate<SyndicatedLoanRate, 1>, "#0.00"},
    {16, "Prime", false, 10, EconomyRate<MarketPrimeLoanRate, 1>, "#0.00"},
    {17, "High", false, 11, EconomyRate<MarketHighLoanRate, 1>, "#0.00"},
    {18, "Medium", false, 12, EconomyRate<MarketMediumLoanRate, 1>, "#0.00"},
    {19, "Real estate", false, 13, EconomyRate<MarketMortgageRate, 1>, "#0.00"},
    {20, "Consumer", false, 14, EconomyRate<MarketConsumerLoanRate, 1>, "#0.00"},
    {21, "Credit card", false, 15, EconomyRate<CreditCardRate, 1>, "#0.00"},
    {23, "Commit. fee", true, 16, CommitmentFee, "#.00"},
    {25, "LOC fee", true, 17, LocFee, "#.00"},
    {27, "Prime rate", true, 18, EconomyRate<PrimeRate, 1>, "#0.00"},
    {29, "Time deposit rates", true, 19, nullptr, nullptr},
    {30, "MM savings", false, 20, EconomyRate<MarketSavingsRate, 1>, "#0.00"},
    {31,
     "CD's\xE2\x80\x94"
     "3 mo",
     false, 21, nullptr, nullptr},
    {32,
     "CD's\xE2\x80\x94"
     "6 mo",
     false, 22, nullptr, nullptr},
    {33,
     "CD's\xE2\x80\x94"
     "1 yr",
     false, 23, nullptr, nullptr},
    {34, "Public", false, 24, EconomyRate<PublicTimeDepositRate, 1>, "#0.00"},
    {36, "Service charges", true, 25, nullptr, nullptr},
    {37, "Comm C/I", false, 26, EconomyCharge<MarketCommercialChargePerItem, 1>, "#0.00"},
    {38, "    CR/100", false, 27, EconomyCharge<MarketCommercialCreditPer100, 1>, "#0.0"},
    {39, "Reg  C/C", false, 28, EconomyCharge<MarketRegularChargePerItem, 1>, "#0.00"},
    {40, "    CR/100", false, 29, EconomyCharge<MarketRegularCreditPer100, 1>, "#0.0"},
    {41, "Cr. card fee", false, 30, EconomyRate<MarketCreditCardFee, 1>, "#0.00"},
    {43, "Fed funds rates", true, 31, nullptr, nullptr},
    {44, "Borrowing", false, 32, EconomyRate<FedFundsBorrowingRate, 1>, "#0.00"},
    {45, "Lending", false, 33, EconomyRate<FedFundsLendingRate, 1>, "#0.00"},
    // The economy's beta at the start of the printed quarter: the factor of the quarter before.
    {47, "Beta", true, 34, [](const GameState& gs) -> Single { return gs.geconfactor(gs.gcurrentcycle - 2); },
     "#0.00"},
    {49, "WACC", true, 35, nullptr, nullptr},
    {51, "Corporate Return", true, 36, nullptr, nullptr},
};

// The column that starts at tab stop `a`: its head lines (rows 10 to 12) centred over nine stops.
void PrintColumnHead(GameState& gs, PageWriter& pw, int a, const char* line1, const char* line2,
                     const std::string& line3) {
    gs.grow = 10;
    PrintText(gs, pw, line1, gs.grow, gs.gtab(a), gs.gtab(a + 9), gs.gcenter, 0);
    gs.grow += 1;
    PrintText(gs, pw, line2, gs.grow, gs.gtab(a), gs.gtab(a + 9), gs.gcenter, 0);
    gs.grow += 1;
    PrintText(gs, pw, line3, gs.grow, gs.gtab(a), gs.gtab(a + 9), gs.gcenter, 0);
}

}  // namespace

int PrintPage7MarketColumn(GameState& gs, PageWriter& pw) {
    const int heading = gs.gfstyle16 + gs.gcenter;
    gs.grow = 7;
    PrintText(gs, pw, "Market and competitive conditions", gs.grow, gs.gtab(6), gs.gtab(50), heading, 0);
    gs.grow = 7;
    PrintText(
        gs, pw,
        "Economic indices at end of period " + FormatReportNumber(gs.gcyclelabel(gs.gprintcycle), "0.0"),
        gs.grow, gs.gtab(55), gs.gtab(95), heading, 0);

    const int edge = 26;
    gs.grow = 10;
    PrintText(gs, pw, "All banks in", gs.grow, gs.gtab(19), gs.gtab(edge), gs.gcenter, 0);
    gs.grow += 1;
    PrintText(gs, pw, "economy at", gs.grow, gs.gtab(19), gs.gtab(edge), gs.gcenter, 0);
    gs.grow += 1;
    PrintText(gs, pw, "start of qtr.", gs.grow, gs.gtab(19), gs.gtab(edge), gs.gcenter, 0);
    StoreText(gs, "All banks in economy at start of qtr.", gs.grow, gs.gtab(19), gs.gtab(edge), gs.gcenter,
              7);
    DrawUnderline(gs, pw, gs.grow, gs.gtab(19), gs.gtab(edge));

    int previous = 12;
    for (const MarketRow& r : kMarketRows) {
        gs.grow += r.row - previous;
        previous = r.row;
        const Single col = r.group ? gs.gtab(6) : gs.gtab(7);
        const Single colEnd = r.group ? gs.gtab(edge) : Single(0);
        const int style = r.group ? gs.gleft + gs.gfstyle16 : gs.gleft;
        PrintText(gs, pw, r.label, gs.grow, col, colEnd, style, r.cell);
        // The label again at the cell of each of the three further columns.
        for (int copy = 50; copy <= 150; copy += 50)
            StoreText(gs, r.label, gs.grow, col, colEnd, style, r.cell + copy);
        if (r.market)
            PrintNumber(gs, pw, r.market(gs), gs.grow, gs.gtab(19), gs.gtab(edge - 2),
                        gs.gdecalign + gs.gcenter, r.format, r.cell);
    }
    return edge;
}

namespace {

// One value of a further column on the row of its label cell.
struct ColumnValue {
    int row;
    int labelCell;
    Single (*value)(const GameState& gs, int b, const Page7CostOfCapital& coc);
    const char* format;
};

template <int Decision>
Single BankRate(const GameState& gs, int b, const Page7CostOfCapital&) {
    return gs.d(b, Decision) * 100.0;
}
template <int Decision>
Single BankCharge(const GameState& gs, int b, const Page7CostOfCapital&) {
    return gs.d(b, Decision);
}
template <int Item>
Single BankItemRate(const GameState& gs, int b, const Page7CostOfCapital&) {
    return gs.oo(b, Item) * 100.0;
}
template <Single Page7CostOfCapital::*Member>
Single Average(const GameState&, int, const Page7CostOfCapital& coc) {
    return coc.*Member;
}
template <int Item>
Single PresentRate(const GameState& gs, int, const Page7CostOfCapital&) {
    return gs.E(Item, 2) * 100.0;
}
template <int Item>
Single PresentCharge(const GameState& gs, int, const Page7CostOfCapital&) {
    return gs.E(Item, 2);
}

using C = Page7CostOfCapital;

const ColumnValue kBankColumn[] = {
    {16, 10, BankRate<PrimeLoanRate>, "#0.00"},
    {17, 11, BankRate<HighLoanRate>, "#0.00"},
    {18, 12, BankRate<MediumLoanRate>, "#0.00"},
    {19, 13, BankRate<RealEstateLoanRate>, "#0.00"},
    {20, 14, BankRate<ConsumerLoanRate>, "#0.00"},
    {30, 20, BankRate<MoneyMarketRate>, "#0.00"},
    {31, 21, BankItemRate<CD3M>, "#0.00"},
    {32, 22, BankItemRate<CD6M>, "#0.00"},
    {33, 23, BankItemRate<CD1Y>, "#0.00"},
    {37, 26, BankCharge<CommercialChargePerItem>, "#0.00"},
    {38, 27, BankCharge<CommercialCreditPer100>, "#0.0"},
    {39, 28, BankCharge<RegularChargePerItem>, "#0.00"},
    {40, 29, BankCharge<RegularCreditPer100>, "#0.0"},
    {41, 30, BankRate<CreditCardFee>, "#0.00"},
    {47, 34, Average<&C::bankbeta>, "#0.00"},
    {49, 35, [](const GameState&, int, const C& coc) -> Single { return coc.bankwacc * 100.0; }, "#0.00"},
    {51, 36, Average<&C::bankcorporatereturn>, "#0.00"},
};

const ColumnValue kAverageColumn[] = {
    {16, 10, Average<&C::avgprimerate>, "#0.00"},
    {17, 11, Average<&C::avghighrate>, "#0.00"},
    {18, 12, Average<&C::avgmediumrate>, "#0.00"},
    {19, 13, Average<&C::avgrealestaterate>, "#0.00"},
    {20, 14, Average<&C::avgconsumerrate>, "#0.00"},
    {30, 20, Average<&C::avgmoneymarketrate>, "#0.00"},
    {31, 21, Average<&C::avgcd3mrate>, "#0.00"},
    {32, 22, Average<&C::avgcd6mrate>, "#0.00"},
    {33, 23, Average<&C::avgcd1yrate>, "#0.00"},
    {37, 26, Average<&C::avgcommercialchargeperitem>, "#0.00"},
    {38, 27, Average<&C::avgcommercialcreditper100>, "#0.0"},
    {39, 28, Average<&C::avgregularchargeperitem>, "#0.00"},
    {40, 29, Average<&C::avgregularcreditper100>, "#0.0"},
    {41, 30, Average<&C::avgcreditcardfee>, "#0.00"},
    {47, 34, Average<&C::avgbeta>, "#0.00"},
    {49, 35, [](const GameState&, int, const C& coc) -> Single { return coc.avgwacc * 100.0; }, "#0.00"},
    {51, 36, Average<&C::avgcorporatereturn>, "#0.00"},
};

const ColumnValue kPresentColumn[] = {
    {15, 9, PresentRate<SyndicatedLoanRate>, "#0.00"},
    {16, 10, PresentRate<MarketPrimeLoanRate>, "#0.00"},
    {17, 11, PresentRate<MarketHighLoanRate>, "#0.00"},
    {18, 12, PresentRate<MarketMediumLoanRate>, "#0.00"},
    {19, 13, PresentRate<MarketMortgageRate>, "#0.00"},
    {20, 14, PresentRate<MarketConsumerLoanRate>, "#0.00"},
    {21, 15, PresentRate<CreditCardRate>, "#0.00"},
    {23, 16, [](const GameState& gs, int, const C&) { return CommitmentFee(gs); }, "#.00"},
    {25, 17, [](const GameState& gs, int, const C&) { return LocFee(gs); }, "#.00"},
    {27, 18, PresentRate<PrimeRate>, "#0.00"},
    {30, 20, PresentRate<MarketSavingsRate>, "#0.00"},
    {34, 24, PresentRate<PublicTimeDepositRate>, "#0.00"},
    {37, 26, PresentCharge<MarketCommercialChargePerItem>, "#0.00"},
    {38, 27, PresentCharge<MarketCommercialCreditPer100>, "#0.0"},
    {39, 28, PresentCharge<MarketRegularChargePerItem>, "#0.00"},
    {40, 29, PresentCharge<MarketRegularCreditPer100>, "#0.0"},
    {41, 30, PresentRate<MarketCreditCardFee>, "#0.00"},
    {44, 32, PresentRate<FedFundsBorrowingRate>, "#0.00"},
    {45, 33, PresentRate<FedFundsLendingRate>, "#0.00"},
    // The economy's beta of the printed quarter.
    {47, 34,
     [](const GameState& gs, int, const C&) -> Single { return gs.geconfactor(gs.gcurrentcycle - 1); },
     "#0.00"},
};

// The values of one column, decimal points midway between tab a and tab a + 7, each at its row's
// label cell plus the column's offset.
template <size_t N>
void PrintColumnValues(GameState& gs, PageWriter& pw, int b, int a, int offset,
                       const ColumnValue (&values)[N], const Page7CostOfCapital& coc) {
    int previous = 12;
    for (const ColumnValue& v : values) {
        gs.grow += v.row - previous;
        previous = v.row;
        PrintNumber(gs, pw, v.value(gs, b, coc), gs.grow, gs.gtab(a), gs.gtab(a + 7),
                    gs.gdecalign + gs.gcenter, v.format, v.labelCell + offset);
    }
}

}  // namespace

void PrintPage7BankColumns(GameState& gs, PageWriter& pw, int b, int edge, const Page7CostOfCapital& coc) {
    int a = edge;
    PrintColumnHead(gs, pw, a, "Bank", "number", FormatReportNumber(static_cast<float>(gs.gpagebank), "0"));
    StoreText(gs, "This bank", gs.grow, gs.gtab(a), gs.gtab(a + 9), gs.gcenter, 57);
    DrawUnderline(gs, pw, gs.grow, gs.gtab(a + 1), gs.gtab(a + 8));
    PrintColumnValues(gs, pw, b, a, 50, kBankColumn, coc);
    a += 9;

    PrintColumnHead(gs, pw, a, "Average for", "banks playing", "TLX XII");
    StoreText(gs, "Average for banks playing TLX XII", gs.grow, gs.gtab(a), gs.gtab(a + 9), gs.gcenter, 107);
    DrawUnderline(gs, pw, gs.grow, gs.gtab(a + 1), gs.gtab(a + 8));
    PrintColumnValues(gs, pw, b, a, 100, kAverageColumn, coc);
    a += 9;

    PrintColumnHead(gs, pw, a, "All banks in", "economy at", "present");
    StoreText(gs, "All banks in economy at present", gs.grow, gs.gtab(a), gs.gtab(a + 9), gs.gcenter, 157);
    DrawUnderline(gs, pw, gs.grow, gs.gtab(a + 1), gs.gtab(a + 8));
    PrintColumnValues(gs, pw, b, a, 150, kPresentColumn, coc);

    gs.grow = 14;
    const std::string heading = "Loan Interest Rates";
    PrintText(gs, pw, heading, gs.grow, gs.gtab(6), gs.gtab(18), gs.gleft + gs.gfstyle16, 8);
    for (int cell : {58, 108, 158})
        StoreText(gs, heading, gs.grow, gs.gtab(6), gs.gtab(18), gs.gleft + gs.gfstyle16, cell);
}

}  // namespace tlx

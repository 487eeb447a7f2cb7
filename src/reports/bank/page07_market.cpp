// Bank page 7, upper left: "Market and competitive conditions". The row labels and the market
// column at the start of the quarter, then the bank's own column, the average of the banks
// playing and the economy at present, each nine tab stops wide beside the one before.
#include <string>

#include "decisions/decision_numbers.h"
#include "platform/number_format.h"
#include "printing/print_primitives.h"
#include "reports/bank/page07_blocks.h"
#include "state/indicators.h"
#include "state/items.h"

namespace tlx {

namespace {

// Both CommitmentFee and LocFee read this coefficient, and the present column calls the same two
// functions, so the commitment and LOC fee rows show one value in the market column and in the
// present column.
constexpr int kCommitmentFeeRate = 337;  // coefficient: fee rate on loan commitments

// A rate of the economy at the start of the quarter (column 1) or at present (column 2), in percent.
template <int Item, int Column>
Single EconomyRate(const ModelState& model) {
    // A rate held as a fraction becomes a percent: 0.0725 prints as 7.25 under "#0.00".
    return model.E(Item, Column) * 100.0;
}
// A charge or credit of the economy, in cents as held.
template <int Item, int Column>
Single EconomyCharge(const ModelState& model) {
    // Charges and credits print unscaled, unlike the rates.
    return model.E(Item, Column);
}
// Takes no column of the economy, so the start-of-quarter and present figures cannot differ.
Single CommitmentFee(const ModelState& model) {
    return model.P(kCommitmentFeeRate) * 100.0;
}
// Letters of credit carry half the commitment fee.
Single LocFee(const ModelState& model) {
    // With a coefficient of 0.005 the commitment fee prints 0.50 and this fee 0.25.
    return (model.P(kCommitmentFeeRate) / 2) * 100.0;
}

// One row of the section: its page row, label, whether it is a group heading (heading font, from
// tab 6), its export cell in the market column, and the market value at the start of the quarter.
struct MarketRow {
    // Absolute page row; the rows of the table must ascend, since the loop steps pw.grow by the
    // difference from the row before.
    int row;
    const char* label;
    bool group;
    // Export cell of the label and market value; the bank, average and present columns use this
    // cell plus 50, 100 and 150.
    int cell;
    // Null for rows that carry only a label: headings, the three CD rows, WACC and Corporate
    // Return.
    Single (*market)(const ModelState&);
    // Read only when market is set.
    const char* format;
};

// The first row, 15, lies three rows below the column head, which ends on row 12; the cells run 9
// to 36 in row order.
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
    {47, "Beta", true, 34,
     [](const ModelState& model) -> Single { return model.geconfactor(model.gcurrentcycle - 2); }, "#0.00"},
    {49, "WACC", true, 35, nullptr, nullptr},
    {51, "Corporate Return", true, 36, nullptr, nullptr},
};

// The column that starts at tab stop `a`: its head lines (rows 10 to 12) centred over nine stops.
void PrintColumnHead(PageWriter& pw, int a, const char* line1, const char* line2, const std::string& line3) {
    // Sets the row absolutely, so every head starts at row 10 wherever the previous column left
    // pw.grow, and leaves it at 12, where PrintColumnValues begins counting.
    pw.grow = 10;
    PrintText(pw, line1, pw.grow, pw.gtab(a), pw.gtab(a + 9), pw.gcenter, 0);
    pw.grow += 1;
    PrintText(pw, line2, pw.grow, pw.gtab(a), pw.gtab(a + 9), pw.gcenter, 0);
    pw.grow += 1;
    PrintText(pw, line3, pw.grow, pw.gtab(a), pw.gtab(a + 9), pw.gcenter, 0);
}

}  // namespace

int PrintPage7MarketColumn(const ModelState& model, PageWriter& pw) {
    const int heading = pw.gfstyle16 + pw.gcenter;
    // Both section headings sit on row 7: the market heading across tabs 6 to 50, the economy
    // heading across tabs 55 to 95.
    pw.grow = 7;
    PrintText(pw, "Market and competitive conditions", pw.grow, pw.gtab(6), pw.gtab(50), heading, 0);
    pw.grow = 7;
    // The print cycle's label is shown with one decimal, year.quarter.
    PrintText(
        pw,
        "Economic indices at end of period " + FormatReportNumber(model.gcyclelabel(pw.gprintcycle), "0.0"),
        pw.grow, pw.gtab(55), pw.gtab(95), heading, 0);

    // The market column spans tabs 19 to 26; the three further columns then take 26–35, 35–44 and
    // 44–53.
    const int edge = 26;
    pw.grow = 10;
    PrintText(pw, "All banks in", pw.grow, pw.gtab(19), pw.gtab(edge), pw.gcenter, 0);
    pw.grow += 1;
    PrintText(pw, "economy at", pw.grow, pw.gtab(19), pw.gtab(edge), pw.gcenter, 0);
    pw.grow += 1;
    PrintText(pw, "start of qtr.", pw.grow, pw.gtab(19), pw.gtab(edge), pw.gcenter, 0);
    // The export holds the three head lines as one label at cell 7, on the row of the last line.
    StoreText(pw, "All banks in economy at start of qtr.", pw.grow, pw.gtab(19), pw.gtab(edge), pw.gcenter,
              7);
    // Underlines the head on row 12.
    DrawUnderline(pw, pw.grow, pw.gtab(19), pw.gtab(edge));

    // Matches the row of the last head line, so the first table row, 15, moves pw.grow down by 3.
    int previous = 12;
    for (const MarketRow& r : kMarketRows) {
        pw.grow += r.row - previous;
        previous = r.row;
        // Headings start one tab further left and are bounded by the column edge; other labels
        // start at tab 7 with no right bound.
        const Single col = r.group ? pw.gtab(6) : pw.gtab(7);
        const Single colEnd = r.group ? pw.gtab(edge) : Single(0);
        const int style = r.group ? pw.gleft + pw.gfstyle16 : pw.gleft;
        // For Prime, cell 10, the label lands at 10 and, through the loop below, at 60, 110 and
        // 160, the cells where the further columns later put their values on the same export line.
        PrintText(pw, r.label, pw.grow, col, colEnd, style, r.cell);
        // The label again at the cell of each of the three further columns.
        for (int copy = 50; copy <= 150; copy += 50)
            StoreText(pw, r.label, pw.grow, col, colEnd, style, r.cell + copy);
        // Rows without a market function keep only their label.
        if (r.market)
            PrintNumber(pw, r.market(model), pw.grow, pw.gtab(19), pw.gtab(edge - 2),
                        pw.gdecalign + pw.gcenter, r.format, r.cell);
    }
    // PrintBankColumns starts its first column at this edge.
    return edge;
}

namespace {

// One value of a further column on the row of its label cell.
struct ColumnValue {
    int row;
    // Must equal the MarketRow cell of the same row, so the value lands at that cell plus the
    // column's offset beside its label copy.
    int labelCell;
    // Bank and average functions use b and the cost-of-capital figures; the present functions
    // ignore them.
    Single (*value)(const ModelState& model, int b, const Page7CostOfCapital& coc);
    const char* format;
};

// The bank's decided rate, a fraction, shown in percent.
template <int Decision>
Single BankRate(const ModelState& model, int b, const Page7CostOfCapital&) {
    return model.d(b, Decision) * 100.0;
}
template <int Decision>
Single BankCharge(const ModelState& model, int b, const Page7CostOfCapital&) {
    return model.d(b, Decision);
}
// Reads the rate from the bank's items rather than its decisions; the CD rates come this way.
template <int Item>
Single BankItemRate(const ModelState& model, int b, const Page7CostOfCapital&) {
    return model.oo(b, Item) * 100.0;
}
// Returns any member of the cost-of-capital figures, so the bank's own beta and corporate return
// also pass through here.
template <Single Page7CostOfCapital::*Member>
Single Average(const ModelState&, int, const Page7CostOfCapital& coc) {
    return coc.*Member;
}
template <int Item>
Single PresentRate(const ModelState& model, int, const Page7CostOfCapital&) {
    return model.E(Item, 2) * 100.0;
}
template <int Item>
Single PresentCharge(const ModelState& model, int, const Page7CostOfCapital&) {
    return model.E(Item, 2);
}

using C = Page7CostOfCapital;

// No syndicated, credit-card rate, fee, prime rate, public or fed funds rows; WACC is scaled by
// 100 here, while the corporate return is already a percent and beta prints as is.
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
    {49, 35, [](const ModelState&, int, const C& coc) -> Single { return coc.bankwacc * 100.0; }, "#0.00"},
    {51, 36, Average<&C::bankcorporatereturn>, "#0.00"},
};

// Same rows and formats as the bank column, so both columns fill the same export lines.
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
    {49, 35, [](const ModelState&, int, const C& coc) -> Single { return coc.avgwacc * 100.0; }, "#0.00"},
    {51, 36, Average<&C::avgcorporatereturn>, "#0.00"},
};

// The CD rows, WACC and Corporate Return have no value here.
const ColumnValue kPresentColumn[] = {
    {15, 9, PresentRate<SyndicatedLoanRate>, "#0.00"},
    {16, 10, PresentRate<MarketPrimeLoanRate>, "#0.00"},
    {17, 11, PresentRate<MarketHighLoanRate>, "#0.00"},
    {18, 12, PresentRate<MarketMediumLoanRate>, "#0.00"},
    {19, 13, PresentRate<MarketMortgageRate>, "#0.00"},
    {20, 14, PresentRate<MarketConsumerLoanRate>, "#0.00"},
    {21, 15, PresentRate<CreditCardRate>, "#0.00"},
    {23, 16, [](const ModelState& model, int, const C&) { return CommitmentFee(model); }, "#.00"},
    {25, 17, [](const ModelState& model, int, const C&) { return LocFee(model); }, "#.00"},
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
     [](const ModelState& model, int, const C&) -> Single {
         // One cycle later than the market column's beta, which reads gcurrentcycle - 2.
         return model.geconfactor(model.gcurrentcycle - 1);
     },
     "#0.00"},
};

// The values of one column, decimal points midway between tab a and tab a + 7, each at its row's
// label cell plus the column's offset.
template <size_t N>
void PrintColumnValues(const ModelState& model, PageWriter& pw, int b, int a, int offset,
                       const ColumnValue (&values)[N], const Page7CostOfCapital& coc) {
    // Relies on PrintColumnHead having left pw.grow at row 12.
    int previous = 12;
    for (const ColumnValue& v : values) {
        pw.grow += v.row - previous;
        previous = v.row;
        // For the bank column's prime rate: tab 26 to 33 around the decimal point, export cell 10
        // + 50 = 60.
        PrintNumber(pw, v.value(model, b, coc), pw.grow, pw.gtab(a), pw.gtab(a + 7),
                    pw.gdecalign + pw.gcenter, v.format, v.labelCell + offset);
    }
}

}  // namespace

void PrintPage7BankColumns(const ModelState& model, PageWriter& pw, int b, int edge,
                           const Page7CostOfCapital& coc) {
    // The three columns start at tabs 26, 35 and 44 when the market column returns 26.
    int a = edge;
    PrintColumnHead(pw, a, "Bank", "number", FormatReportNumber(static_cast<float>(pw.gpagebank), "0"));
    // Cell 57 is the market head's cell 7 plus this column's offset 50; the average and present
    // heads use 107 and 157 likewise.
    StoreText(pw, "This bank", pw.grow, pw.gtab(a), pw.gtab(a + 9), pw.gcenter, 57);
    // The underline is inset one tab at each side of the column.
    DrawUnderline(pw, pw.grow, pw.gtab(a + 1), pw.gtab(a + 8));
    PrintColumnValues(model, pw, b, a, 50, kBankColumn, coc);
    a += 9;

    PrintColumnHead(pw, a, "Average for", "banks playing", "TLX XII");
    StoreText(pw, "Average for banks playing TLX XII", pw.grow, pw.gtab(a), pw.gtab(a + 9), pw.gcenter, 107);
    DrawUnderline(pw, pw.grow, pw.gtab(a + 1), pw.gtab(a + 8));
    PrintColumnValues(model, pw, b, a, 100, kAverageColumn, coc);
    a += 9;

    PrintColumnHead(pw, a, "All banks in", "economy at", "present");
    StoreText(pw, "All banks in economy at present", pw.grow, pw.gtab(a), pw.gtab(a + 9), pw.gcenter, 157);
    DrawUnderline(pw, pw.grow, pw.gtab(a + 1), pw.gtab(a + 8));
    PrintColumnValues(model, pw, b, a, 150, kPresentColumn, coc);

    // Set absolutely after the columns have moved pw.grow: the heading goes on row 14, above the
    // first loan row; its cells 58, 108 and 158 are cell 8 plus the three column offsets.
    pw.grow = 14;
    const std::string heading = "Loan Interest Rates";
    PrintText(pw, heading, pw.grow, pw.gtab(6), pw.gtab(18), pw.gleft + pw.gfstyle16, 8);
    for (int cell : {58, 108, 158})
        StoreText(pw, heading, pw.grow, pw.gtab(6), pw.gtab(18), pw.gleft + pw.gfstyle16, cell);
}

}  // namespace tlx

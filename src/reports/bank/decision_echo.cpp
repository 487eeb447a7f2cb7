// The echo rows of bank page 11: label, kind letter, decision number, display scale and format of
// every line, as the decision form groups them.
#include "reports/bank/decision_echo.h"

#include <string>

#include "decisions/decision_numbers.h"

namespace tlx {

namespace {

// Format for whole amounts; kRate gives two decimals. Items may also pass their own format strings
// or an empty one.
const std::string kWhole = "###,###,##0";
const std::string kRate = "#0.00";

// Appends rows to the table in call order. row_ starts at 0 and is raised before each write, so
// the first row filled is 1 and Row() always gives the last row written so far.
class EchoBuilder {
  public:
    explicit EchoBuilder(EchoTable& t) : t_(t) {}

    // A heading or a grouping line: no kind letter, no decision, no format.
    void Group(const std::string& label) { Add(label, "", 0, 1, ""); }
    // The format comes before the scale here, but Add takes the scale first; the order matters
    // when adding an Item. The display scale defaults to 1; the rate and effort lines pass 100.
    void Item(const std::string& label, const std::string& kind, int k, const std::string& format,
              double scale = 1) {
        Add(label, kind, k, scale, format);
    }
    int16_t Row() const { return row_; }

  private:
    void Add(const std::string& label, const std::string& kind, int k, double scale,
             const std::string& format) {
        // Pre-increment: row_ counts the rows already filled, so the new row goes one past the
        // last.
        DecisionRow& r = t_.rows(++row_);
        r.Label = label;
        r.Kind = kind;
        // Narrowed to int16_t as DecisionRow stores it; Group passes 0, so a heading row carries
        // the same decision number as a cleared row.
        r.DecisionNumber = static_cast<int16_t>(k);
        r.Scale = scale;
        r.Format = format;
    }

    EchoTable& t_;
    int16_t row_ = 0;
};

}  // namespace

// Only Scale is set. Every other field keeps DecisionRow's defaults, so a cleared row displays
// with scale 1.
DecisionRow ClearedEchoRow() {
    DecisionRow r;
    r.Scale = 1;
    return r;
}

void BuildEchoTable(EchoTable& t) {
    // Clears all 255 rows first, so rows past lastRow are cleared even when the table held an
    // earlier build.
    for (int r = 1; r <= 255; ++r) t.rows(r) = ClearedEchoRow();
    EchoBuilder b(t);

    b.Group("Commercial Loan Interest Rates");
    b.Item("    Prime Loans Interest Rate", "r", PrimeLoanRate, kRate, 100);
    b.Item("    High Loans Interest Rate", "r", HighLoanRate, kRate, 100);
    b.Item("    Medium Loans Interest Rate", "r", MediumLoanRate, kRate, 100);
    b.Item("    Consumer Loan Interest Rate", "r", ConsumerLoanRate, kRate, 100);
    b.Group("Real Estate Loans");
    b.Item("    Interest Rate", "r", RealEstateLoanRate, kRate, 100);
    b.Item("    Sell Old Loans", "q", SellOldLoans, kWhole);
    b.Item("    Sell Current Loans", "r", SellCurrentLoans, kWhole);  // kept in percent
    b.Group("Loan Policies");
    b.Item("    General Credit Policy", "p", GeneralCreditPolicy, " 0");
    b.Item("    Letter of Credit Policy", "p", LetterOfCreditPolicy, "0");
    b.Group("Service Charges, Fees and Credits");
    b.Item("    Credit Card Fee", "i", CreditCardFee, kRate, 100);
    b.Group("    Commercial Checking");
    b.Item("        Charge per Item", "i", CommercialChargePerItem, "0.0");
    b.Item("        Credit each $100 average balance", "i", CommercialCreditPer100, "0.0");
    b.Group("    Regular Checking");
    b.Item("        Charge per Item", "i", RegularChargePerItem, "0.0");
    b.Item("        Credit each $100 minimum balance", "i", RegularCreditPer100, "0.0");
    b.Group("Certificates of Deposit");
    b.Item("    90 Day CD's", "q", NewCDs90Day, kWhole);
    b.Item("    180 Day CD's", "q", NewCDs180Day, kWhole);
    b.Item("    One Year CD's", "q", NewCDs1Year, kWhole);
    b.Group("Expenses and Allocations");
    b.Item("    Money Market Savings Rate", "i", MoneyMarketRate, "", 100);  // general number form
    b.Item("    Business Development Budget", "q", BusinessDevelopmentBudget, "##0.000");
    b.Group("    Branches");
    b.Item("        Close", "b", BranchesClose, "0");
    b.Item("        Open", "b", BranchesOpen, "0");
    b.Item("    Salary Policy", "s", SalaryPolicy, "0");
    b.Item("    Percent Effort New Business", "r", NewBusinessEffort, "#0", 100);
    b.Group("Allocation of Officer Effort");
    b.Item("    Trust", "p", OfficerEffortTrust, "#", 100);
    b.Item("    Financial Services", "p", OfficerEffortFinancialServices, "#", 100);
    b.Item("    Commercial Deposits", "p", OfficerEffortCommercialDeposits, "#", 100);
    b.Item("    Regular Deposits", "p", OfficerEffortRegularDeposits, "#", 100);
    b.Item("    Public DDA's", "p", OfficerEffortPublicDDAs, "#", 100);
    b.Item("    Due to Banks", "p", OfficerEffortDueToBanks, "#", 100);
    b.Item("    Public Time Deposits", "p", OfficerEffortPublicTimeDeposits, "#", 100);
    b.Item("    CD's", "p", OfficerEffortCDs, "#", 100);
    b.Item("    Savings", "p", OfficerEffortSavings, "#", 100);
    b.Item("    Prime", "p", OfficerEffortPrime, "#", 100);
    b.Item("    High", "p", OfficerEffortHigh, "#", 100);
    b.Item("    Medium", "p", OfficerEffortMedium, "#", 100);
    b.Item("    Real Estate", "p", OfficerEffortRealEstate, "#", 100);
    b.Item("    Consumer Loans", "p", OfficerEffortConsumerLoans, "#", 100);
    b.Item("    Credit Card Outstanding", "p", OfficerEffortCreditCards, "#", 100);
    b.Group("Syndicated Loans");
    b.Item("    Bought", "q", SyndicatedBought, kWhole);
    b.Group("Futures Contracts");
    b.Item("    Bought", "q", FuturesBought, kWhole);
    b.Item("    Sold", "q", FuturesSold, kWhole);
    // The left column ends here at row 53: 14 group lines and 39 items, counting Commercial
    // Checking, Regular Checking and Branches as groups.
    t.columnBreak = b.Row();

    // The right column starts at row 54. Rows are numbered straight on from the left column, with
    // no gap.
    b.Group("Capital Structure");
    b.Item("    Per Share Dividend", "p", DividendPerShare, "0.00");
    b.Group("    Stock");
    b.Item("        Flag", "f", StockFlag, "0");
    b.Item("        Amount", "q", StockAmount, kWhole);
    b.Group("    Notes");
    b.Item("        Flag", "f", NotesFlag, "0");
    b.Item("        Amount", "q", NotesAmount, kWhole);
    b.Group("Securities Purchases");
    b.Group("    U.S. Government");
    b.Item("        90 Day", "q", BuyTreasuryBills, kWhole);
    b.Item("        1 Year", "q", BuyOneYearNotes, kWhole);
    b.Item("        5 Year", "q", BuyFiveYearNotes, kWhole);
    b.Group("    Municipals");
    b.Item("        3 Year, Series 'A'", "q", BuyMuniA, kWhole);
    b.Item("        10 Year, Series 'B'", "q", BuyMuniB, kWhole);
    b.Group("Maximum Limits");
    b.Group("    Liabilities");
    b.Item("        Maximum FRB Borrowing", "q", MaxFrbBorrowing, kWhole);
    b.Item("        Maximum Fed Funds Purchased", "q", MaxFedFundsPurchased, kWhole);
    b.Item("        Maximum New Public TD's", "q", MaxNewPublicTDs, kWhole);
    b.Group("    Loans");
    b.Item("        Maximum New Prime Loans", "q", MaxNewLoansPrime, kWhole);
    b.Item("        Maximum New High Loans", "q", MaxNewLoansHigh, kWhole);
    b.Item("        Maximum New Medium Loans", "q", MaxNewLoansMedium, kWhole);
    // This heading is row 79. The loop below adds four rows per sale, a sub-heading and three
    // items.
    b.Group("Securities Sales");
    // Eight sale orders of three decisions each: maturity label, amount, type.
    for (int s = 1; s <= 8; ++s) {
        // Each sale's three decisions are consecutive, starting at SecuritiesSale. Sale s starts
        // at SecuritiesSale + 3(s - 1), so sale 3 uses SecuritiesSale + 6, + 7 and + 8.
        const int k = SecuritiesSale + 3 * (s - 1);
        // The sale heading is indented two spaces, between the flush top-level groups and the
        // four-space items under it.
        b.Group("  Sale " + std::to_string(s));
        b.Item("    Maturity Year and Quarter", "d", k, "0.0");
        b.Item("    Amount", "q", k + 1, kWhole);
        b.Item("    Type", "s", k + 2, "0");
    }
    // 79 rows before the loop plus 8 × 4 gives 111 rows. The rows from 112 to 255 stay as cleared
    // above.
    t.lastRow = b.Row();
}

}  // namespace tlx

// Bank page 7 on the recording device: where every block stands, what each export cell holds, the
// two ways of the CD block, printed and silent passes, and a page after a real run of a game.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "decisions/decision_numbers.h"
#include "printing/print_primitives.h"
#include "printing/recording_device.h"
#include "reports/bank/page07.h"
#include "reports/bank/page07_blocks.h"
#include "reports/run_page_parts.h"
#include "state/indicators.h"
#include "state/items.h"
#include "state/period_tables.h"
#include "support/page_parts.h"
#include "support/run_checks.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

using test::MakePageParts;
using test::PageParts;

// Drives PrintBankPage7 for one bank at a time against a RecordingDevice and checks what ends up
// on the device and in the page-7 export tables. HandParts builds a three-bank game with every
// printed figure set by hand, and the fixture's Open then starts a job with a new device and
// PageWriter, in the order StartJob copies from the job runner. Produce selects the export bank
// and whether the pass prints or stays silent. Find, AnchorColumn and Tab turn the recorded texts
// back into rows and tab stops, so a placement can be checked by its left, right, centre or
// decimal-point anchor. kDash is the separator joined into several titles and labels, and the last
// test runs the same page on a fully simulated fixture game.
const std::string kDash = "\xE2\x80\x94";

// Column of a tab stop.
double Tab(double n) {
    // A tab stop n maps to n × 0.08 columns, so Tab(50) is 4 columns and Tab(22.5) is 1.8.
    return n * 8 / 100;
}

// Sets up the printer and the print state as the job runner does before a bank's pages.
void StartJob(PageParts& parts, PageWriter& pw) {
    // The printer has to be set up before the quarter label and print cycle are assigned, because
    // the page reads these fields from the writer. The printed cycle is the one before the model's
    // current cycle.
    InitPrinter(pw, ReportPrinterChoice{});
    parts.printedCycle = static_cast<int16_t>(parts.model.gcurrentcycle - 1);
    pw.naming.quarter = parts.model.gcyclelabel(parts.printedCycle);
    pw.gprintcycle = parts.printedCycle;
}

// A game of three banks standing at 2.4 (2.3 printed), every figure the page prints set by hand.
std::unique_ptr<PageParts> HandParts(float cdsAvailable = 10) {
    // Each call builds a new state, so tests can rebuild the game with a different CD amount. A
    // cdsAvailable of zero or less hides the page's CD block.
    auto p = MakePageParts();
    PageParts& parts = *p;
    InitPeriodTables(parts.model);
    parts.model.gnumberofbanks = 3;
    parts.model.gcurrentcycle = 8;
    for (int b = 1; b <= 8; ++b) parts.model.gbankname(b) = "Bank" + std::to_string(b);
    // These two factors come out as the start-of-quarter and present betas, 1.08 and 1.09 on row
    // 47.
    parts.model.geconfactor(6) = 1.0825f;
    parts.model.geconfactor(7) = 1.0925f;
    parts.model.P(337) = 0.005f;

    const int rates1[] = {MarketPrimeLoanRate, MarketHighLoanRate,     MarketMediumLoanRate,
                          MarketMortgageRate,  MarketConsumerLoanRate, CreditCardRate,
                          PrimeRate,           MarketSavingsRate,      PublicTimeDepositRate,
                          MarketCreditCardFee, FedFundsBorrowingRate,  FedFundsLendingRate};
    // Column 1 of each market rate feeds the start-of-quarter column and column 2 the present
    // column. This is why row 16 shows 8.00 at the start and the syndicated row shows 7.25 and
    // 7.75.
    for (int k : rates1) {
        parts.model.E(k, 1) = 0.08f;
        parts.model.E(k, 2) = 0.085f;
    }
    parts.model.E(SyndicatedLoanRate, 1) = 0.0725f;
    parts.model.E(SyndicatedLoanRate, 2) = 0.0775f;
    parts.model.E(MarketCommercialChargePerItem, 1) = 4.5f;
    parts.model.E(MarketCommercialCreditPer100, 1) = 12;
    parts.model.E(MarketRegularChargePerItem, 1) = 3.25f;
    parts.model.E(MarketRegularCreditPer100, 1) = 8;
    parts.model.E(MarketCommercialChargePerItem, 2) = 4.75f;
    parts.model.E(MarketCommercialCreditPer100, 2) = 13;
    parts.model.E(MarketRegularChargePerItem, 2) = 3.5f;
    parts.model.E(MarketRegularCreditPer100, 2) = 9;
    parts.model.E(GrossDomesticProduct, 2) = 987.6f;
    parts.model.E(IndustrialProductionIndex, 2) = 105.25f;
    parts.model.E(HousingStartsIndex, 2) = 98.04f;
    parts.model.E(ConsumerPriceIndex, 2) = 123.4f;
    parts.model.E(NetReserves, 2) = -12.3f;
    for (int i = 0; i < 3; ++i) {
        parts.model.E(GdpForecastQuarterHigh + i, 2) = 987.6f - i;
        parts.model.E(GdpForecastYearHigh + i, 2) = 1000 - i;
    }
    parts.model.E(DiscountRate, 1) = 0.05f;
    parts.model.E(DiscountRate, 2) = 0.055f;
    parts.model.E(ReserveRequirement, 1) = 0.12f;
    parts.model.E(ReserveRequirement, 2) = 0.1f;
    parts.model.E(TBillYield, 2) = 0.0534f;
    parts.model.E(Yield180Day, 2) = 0.055f;
    parts.model.E(Yield1Y, 2) = 0.06f;
    parts.model.E(Yield5Y, 2) = 0.065f;
    parts.model.E(Yield10Y, 2) = 0.07f;
    parts.model.E(MuniYield10Y, 2) = 0.05f;
    parts.model.E(MuniYield3Y, 2) = 0.04f;
    parts.model.E(MarketPriceEarnings, 2) = 10;
    parts.model.E(CapitalNotesRate, 2) = 0.095f;

    for (int b = 1; b <= 3; ++b) {
        parts.model.oo(b, BankNumber) = b;
        parts.model.oo(b, TotalResources) = 1250;
        // Bank 2's equity 92 over resources 1250 gives the capital risk 0.0736. The average of 91,
        // 92 and 93 over 1250 is also 0.0736.
        parts.model.oo(b, TotalEquity) = 90 + b;
        parts.model.oo(b, CapitalNotesAndEquity) = 100 + b;
        parts.model.oo(b, PrevCapitalNotesAndEquity) = 98;
        parts.model.oo(b, CapitalNotes) = 10;
        parts.model.oo(b, GrossOperatingIncome) = 40;
        parts.model.oo(b, NetIncome) = 3 + b;
        parts.model.oo(b, TotalInterestIncome) = 30;
        parts.model.oo(b, TotalInterestPaid) = 20;
        parts.model.oo(b, NetLoans) = 700;
        parts.model.oo(b, FedFundsSold) = 100;
        parts.model.oo(b, TotalSecurities) = 200;
        parts.model.oo(b, StockPrice) = 40;
        parts.model.dd(b, StockEPS) = 1.25;
        parts.model.dd(b, WeightedStockEPS) = 1.25;
        parts.model.oo(b, MoneyMarketSavings) = 50;
        parts.model.oo(b, CommercialLoans) = 100;
        parts.model.oo(b, LoanLossReserve) = 5;
        parts.model.oo(b, FedFundsAvailable) = 25.4f;
        parts.model.oo(b, CDsAvailable) = cdsAvailable;
        parts.model.oo(b, CommitmentsEnd) = 1000;
        parts.model.oo(b, CDRate) = 0.061f;
        parts.model.oo(b, CDRate + 1) = 0.0625f;
        parts.model.oo(b, CDRate + 2) = 0.065f;
        parts.model.oo(b, CapitalNotesOfferRate) = 0.1f;
        parts.model.oo(b, CapitalNotesOfferRate + 1) = 0.105f;
        parts.model.oo(b, CapitalNotesOfferRate + 2) = 0.11f;
        parts.model.oo(b, CD3M) = 0.06f;
        parts.model.oo(b, CD6M) = 0.062f;
        parts.model.oo(b, CD1Y) = 0.064f;
        parts.model.d(b, PrimeLoanRate) = 0.0875f;
        for (int k : {HighLoanRate, MediumLoanRate, RealEstateLoanRate, ConsumerLoanRate, MoneyMarketRate,
                      CreditCardFee})
            parts.model.d(b, k) = 0.09f + 0.01f * b;
        parts.model.d(b, CommercialChargePerItem) = 4.5f;
        parts.model.d(b, CommercialCreditPer100) = 12;
        parts.model.d(b, RegularChargePerItem) = 3;
        parts.model.d(b, RegularCreditPer100) = 7;
    }
    return p;
}

class Page7Test : public ::testing::Test {
  protected:
    // The writer keeps a reference to the device, so the device is replaced before the writer
    // built on it. Members are destroyed in reverse order, so pw_ goes before dev_.
    void Open(std::unique_ptr<PageParts> state) {
        parts_ = std::move(state);
        dev_ = std::make_unique<RecordingDevice>();
        pw_ = std::make_unique<PageWriter>(*dev_);
        StartJob(*parts_, *pw_);
    }
    void Produce(int bank, bool printing = true) {
        // The export bank chooses which bank column of the export tables receives the cells.
        // gprinting is -1 for a printed pass and 0 for a silent one.
        pw_->gexportbank = static_cast<int16_t>(bank);
        pw_->gprinting = printing ? -1 : 0;
        PrintBankPage7(parts_->model, *pw_, static_cast<int16_t>(bank));
    }
    // The texts drawn on a row with the given text.
    std::vector<RecordingDevice::Text> Find(double row, const std::string& text) const {
        // The row must match to within 1e-6 and the text exactly. The caller then decides which of
        // the matches stands at the right column.
        std::vector<RecordingDevice::Text> found;
        for (const auto& t : dev_->current.texts)
            if (std::fabs(t.row - row) < 1e-6 && t.text == text) found.push_back(t);
        return found;
    }
    PageParts& parts() { return *parts_; }
    // Both read export table 7: the label of a cell, and its value in the given bank's column.
    std::string Label(int cell) const { return pw_->exports.gexporthead(7, cell); }
    std::string Value(int cell, int bank) const { return pw_->exports.gexportcell(7, cell, bank); }

    std::unique_ptr<PageParts> parts_;
    std::unique_ptr<RecordingDevice> dev_;
    std::unique_ptr<PageWriter> pw_;
};

// Point anchors a figure at its decimal point, so numbers of different widths line up in one
// column.
enum class Anchor { Left, Right, Centre, Point };

struct Placed {
    double row;
    const char* text;
    Anchor anchor;
    double tab;  // the anchor's tab stop
    bool bold;
};

// Where the anchor of a text lies, in columns (every character is 0.1 columns wide).
double AnchorColumn(const RecordingDevice::Text& t, Anchor a) {
    // For example, "12.0" drawn at column c has its Point anchor at c + 0.2 and its Right anchor
    // at c + 0.4. The width counts UTF-8 characters, not bytes, which matters for texts containing
    // kDash.
    const double width = Utf8Length(t.text) * 0.1;
    switch (a) {
        case Anchor::Left:
            return t.col;
        case Anchor::Right:
            return t.col + width;
        case Anchor::Centre:
            return t.col + width / 2;
        case Anchor::Point:
            return t.col + static_cast<double>(t.text.find('.')) * 0.1;
    }
    return 0;
}

// Each Placed entry passes when at least one text on its row, with the same bold setting, has its
// anchor within 1e-4 of the tab's column. A duplicate text elsewhere on the row does not mask a
// misplaced one.
TEST_F(Page7Test, EveryBlockStandsInItsPlace) {
    Open(HandParts());
    Produce(2);
    // gcurrentcycle 8 makes the printed cycle 7, which the heading labels 2.3.
    const std::string heading = "Economic indices at end of period 2.3";
    const std::string title = "Performance Measures " + kDash + " This Bank and Average for All Banks";
    const std::string cd3 = "CD's" + kDash + "3 mo";
    const Placed placed[] = {
        // Headings and column heads.
        {7, "Market and competitive conditions", Anchor::Centre, 28, true},
        {7, heading.c_str(), Anchor::Centre, 75, true},
        {10, "All banks in", Anchor::Centre, 22.5, false},
        {12, "start of qtr.", Anchor::Centre, 22.5, false},
        {10, "Bank", Anchor::Centre, 30.5, false},
        {11, "number", Anchor::Centre, 30.5, false},
        {12, "2", Anchor::Centre, 30.5, false},
        {10, "Average for", Anchor::Centre, 39.5, false},
        {12, "TLX XII", Anchor::Centre, 39.5, false},
        {12, "present", Anchor::Centre, 48.5, false},
        {14, "Loan Interest Rates", Anchor::Left, 6, true},
        // Row labels and the market column.
        {15, "Syndicated", Anchor::Left, 7, false},
        {15, "7.25", Anchor::Point, 21.5, false},
        {16, "8.00", Anchor::Point, 21.5, false},
        {23, "Commit. fee", Anchor::Left, 6, true},
        {23, ".50", Anchor::Point, 21.5, false},
        {25, ".25", Anchor::Point, 21.5, false},
        {29, "Time deposit rates", Anchor::Left, 6, true},
        {31, cd3.c_str(), Anchor::Left, 7, false},
        {37, "4.50", Anchor::Point, 21.5, false},
        {38, "    CR/100", Anchor::Left, 7, false},
        {38, "12.0", Anchor::Point, 21.5, false},
        {47, "Beta", Anchor::Left, 6, true},
        {47, "1.08", Anchor::Point, 21.5, false},
        {51, "Corporate Return", Anchor::Left, 6, true},
        // This bank, average and present.
        {16, "8.75", Anchor::Point, 29.5, false},
        {30, "11.00", Anchor::Point, 29.5, false},
        {31, "6.00", Anchor::Point, 29.5, false},
        {38, "12.0", Anchor::Point, 29.5, false},
        {16, "8.75", Anchor::Point, 38.5, false},
        {30, "11.00", Anchor::Point, 38.5, false},
        {37, "4.50", Anchor::Point, 38.5, false},
        {15, "7.75", Anchor::Point, 47.5, false},
        {23, ".50", Anchor::Point, 47.5, false},
        {25, ".25", Anchor::Point, 47.5, false},
        {47, "1.09", Anchor::Point, 47.5, false},
        // Economic indices, forecast, FRB regulations, amounts available.
        {12, "Gross Domestic Product", Anchor::Left, 60, true},
        {12, "988.", Anchor::Point, 90, false},
        {13, "105.3", Anchor::Point, 90, false},
        {16, "-12.", Anchor::Point, 90, false},
        {19, " High", Anchor::Right, 80, false},
        {19, " Low", Anchor::Right, 92, false},
        {20, "GDP next qtr", Anchor::Left, 62, false},
        {20, "988.", Anchor::Right, 80, false},
        {20, "986.", Anchor::Right, 92, false},
        {21, "1000.", Anchor::Right, 80, false},
        {24, "FRB regulations", Anchor::Left, 60, true},
        {24, "Start of qtr", Anchor::Right, 82, true},
        {24, "At present", Anchor::Right, 92, true},
        {25, "5.00", Anchor::Right, 82, false},
        {25, "5.50", Anchor::Right, 92, false},
        {26, "12.00", Anchor::Right, 82, false},
        {28, "25.", Anchor::Point, 87, false},
        {29, "10.", Anchor::Point, 87, false},
        {31, "Syndicated loans available", Anchor::Left, 60, true},
        {31, "96", Anchor::Right, 82, false},
        // Yields, stock P/E, CD and capital-notes rates.
        {34, "Yield on Government Securities", Anchor::Left, 60, true},
        {35, "Maturing", Anchor::Left, 62, false},
        {35, "90 days", Anchor::Right, 80, false},
        {35, "5.34", Anchor::Point, 85, false},
        {41, "3 years", Anchor::Right, 80, false},
        {43, "Average bank stock P/E ratio in economy", Anchor::Left, 60, true},
        {43, "9.5", Anchor::Point, 90, false},
        {46, "CD Rates (this bank)", Anchor::Left, 56, true},
        {48, "3 month", Anchor::Right, 62, false},
        {48, "6.10", Anchor::Point, 67, false},
        {50, "6.50", Anchor::Point, 67, false},
        {46, "Capital notes rates", Anchor::Centre, 84, true},
        {48, "Economic Average", Anchor::Left, 72, false},
        {48, "9.50", Anchor::Point, 91, false},
        {49, "for bank 2", Anchor::Right, 84, false},
        {50, "5 million", Anchor::Right, 84, false},
        {50, "10.00", Anchor::Point, 91, false},
        {52, "11.00", Anchor::Point, 91, false},
        // Performance measures.
        {55, title.c_str(), Anchor::Centre, 50, true},
        {57, "Return", Anchor::Left, 12, true},
        {57, "Risk", Anchor::Left, 52, true},
        {58, "Net Interest Margin", Anchor::Left, 10, false},
        {58, "0.0400", Anchor::Point, 30.5, false},
        {58, "Liquid Assets / Total Assets", Anchor::Left, 50, false},
        {61, "IRR (1yr RSA / 1yr RSL)", Anchor::Left, 50, false},
        {63, "Return on Equity", Anchor::Left, 10, false},
        {64, "Price / Earnings", Anchor::Left, 10, false},
        {64, "8.0", Anchor::Point, 36.5, false},
    };
    for (const Placed& p : placed) {
        const auto found = Find(p.row, p.text);
        bool placedRight = false;
        for (const auto& t : found)
            if (std::fabs(AnchorColumn(t, p.anchor) - Tab(p.tab)) < 1e-4 && t.font.bold == p.bold)
                placedRight = true;
        EXPECT_TRUE(placedRight) << "\"" << p.text << "\" on row " << p.row << " (found " << found.size()
                                 << ")";
    }

    // The this-bank heads of the measures read the bank's number, centred over their columns.
    for (double centre : {36.5, 86.5}) {
        bool seen = false;
        for (const auto& t : Find(57, "Bank 2"))
            seen |= std::fabs(AnchorColumn(t, Anchor::Centre) - Tab(centre)) < 1e-4;
        EXPECT_TRUE(seen) << centre;
    }
    // One underline under row 12 for each of the four columns, nothing else drawn as a line.
    ASSERT_EQ(dev_->current.lines.size(), 4u);
    const double spans[][2] = {{19, 26}, {27, 34}, {36, 43}, {45, 52}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(dev_->current.lines[i].row, 13, 1e-9);
        EXPECT_NEAR(dev_->current.lines[i].col1, Tab(spans[i][0]), 1e-4);
        EXPECT_NEAR(dev_->current.lines[i].col2, Tab(spans[i][1]), 1e-4);
    }
    // A single sheet, every row between 2 and 64.
    EXPECT_EQ(dev_->current.sheets, 1);
    // The whole page has to fit on one sheet, and the writer's row ends at 64.
    for (const auto& t : dev_->current.texts) EXPECT_LE(t.row, 64 + 1e-9) << t.text;
    EXPECT_EQ(pw_->grow, Single(64.0));
    EXPECT_EQ(pw_->gpage, 7);
    EXPECT_EQ(pw_->gpagebank, 2);
    EXPECT_EQ(pw_->gpagetitle, "Economic and Statistical Information " + kDash + " Bank2");
    EXPECT_EQ(Label(4), "Bank no. 2 " + kDash + " Period 2.3, Page 7");
}

// Every label and value cell that page 7 writes, and no other.
std::set<int> Range(std::set<int> s, int from, int to) {
    for (int c = from; c <= to; ++c) s.insert(c);
    return s;
}

std::set<int> LabelCells() {
    // These are the single label cells that no range below covers, such as the titles and the
    // column heads 57, 107 and 157.
    std::set<int> s{2, 4, 5, 7, 57, 107, 157, 8, 58, 108, 158, 255, 256, 266, 276, 286, 296};
    s = Range(s, 9, 36);
    s = Range(s, 59, 86);
    s = Range(s, 109, 136);
    s = Range(s, 159, 186);
    s = Range(s, 207, 218);
    s = Range(s, 221, 233);
    s = Range(s, 235, 252);
    s = Range(s, 267, 273);
    s = Range(s, 277, 283);
    s = Range(s, 297, 301);
    s = Range(s, 307, 311);
    return Range(s, 357, 381);
}

std::set<int> ValueCells(bool cds) {
    std::set<int> s{9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 24, 26, 27, 28, 29, 30, 32, 33, 34};
    // The this-bank and average columns carry values only on the rows listed here. Their other
    // label cells stay without a value.
    for (int offset : {50, 100})
        for (int c : {10, 11, 12, 13, 14, 20, 21, 22, 23, 26, 27, 28, 29, 30, 34, 35, 36})
            s.insert(c + offset);
    // The present column, offset 150, has values on the same rows as the start-of-quarter column.
    for (int c : {9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 24, 26, 27, 28, 29, 30, 32, 33, 34})
        s.insert(c + 150);
    s = Range(s, 207, 211);
    s = Range(s, 213, 218);
    for (int c :
         {223, 224, 226, 227, 228, 229, 230, 233, 235, 236, 237, 238, 240, 241, 242, 248, 250, 251, 252})
        s.insert(c);
    // The three CD-rate values exist only when the bank has CDs available. Their labels, in
    // LabelCells, are written in every case.
    if (cds) s = Range(s, 244, 246);
    s = Range(s, 267, 273);
    s = Range(s, 277, 283);
    s = Range(s, 297, 301);
    return Range(s, 307, 311);
}

// Any positive amount, even 0.001, brings the CD block in, and zero or a negative amount leaves it
// out. The silent pass must fill the same cells as the printed one. The capital notes and the
// performance measures keep their rows whichever way the CD block goes.
TEST_F(Page7Test, CellMapAndCDPaths) {
    struct Case {
        float cdsAvailable;
        bool cds;
    } cases[] = {{10, true}, {0.001f, true}, {0, false}, {-5, false}};
    for (const Case& c : cases) {
        for (bool printing : {true, false}) {
            Open(HandParts(c.cdsAvailable));
            Produce(3, printing);
            const std::set<int> labels = LabelCells(), values = ValueCells(c.cds);
            // Every cell from 1 to 400 is checked both ways: a cell that should be written must
            // be, and no other cell may be.
            for (int cell = 1; cell <= 400; ++cell) {
                EXPECT_EQ(!Label(cell).empty(), labels.count(cell) == 1) << "label cell " << cell;
                EXPECT_EQ(!Value(cell, 3).empty(), values.count(cell) == 1) << "value cell " << cell;
            }
            EXPECT_EQ(Label(243), "CD Rates (this bank)");
            EXPECT_EQ(Label(246), "1 year");
            // The capital notes and the measures never move.
            EXPECT_EQ(pw_->grow, Single(64.0));
            if (!printing) continue;
            EXPECT_EQ(Find(46, "CD Rates (this bank)").size(), c.cds ? 1u : 0u) << c.cdsAvailable;
            EXPECT_EQ(Find(48, "3 month").size(), c.cds ? 1u : 0u);
            EXPECT_EQ(Find(46, "Capital notes rates").size(), 1u);
            EXPECT_EQ(Find(52, "25 million").size(), 1u);
            EXPECT_EQ(
                Find(55, "Performance Measures " + kDash + " This Bank and Average for All Banks").size(),
                1u);
            EXPECT_EQ(Find(64, "Price / Earnings").size(), 1u);
        }
    }
}

TEST_F(Page7Test, ExportLabelsAndValues) {
    Open(HandParts());
    Produce(2);
    struct Cell {
        int cell;
        std::string label, value;
    } cells[] = {
        {5, "Economic and Statistical Information " + kDash + " Bank2", ""},
        {7, "All banks in economy at start of qtr.", ""},
        {8, "Loan Interest Rates", ""},
        {58, "Loan Interest Rates", ""},
        {158, "Loan Interest Rates", ""},
        {57, "This bank", ""},
        {107, "Average for banks playing TLX XII", ""},
        {157, "All banks in economy at present", ""},
        {9, "Syndicated", "7.25"},
        {159, "Syndicated", "7.75"},
        {16, "Commit. fee", "0.50"},
        {167, "LOC fee", "0.25"},
        {21, "CD's" + kDash + "3 mo", ""},
        {71, "CD's" + kDash + "3 mo", "6.00"},
        {27, "    CR/100", "12.0"},
        {77, "    CR/100", "12.0"},
        {127, "    CR/100", "12.0"},
        {177, "    CR/100", "13.0"},
        {29, "    CR/100", "8.0"},
        {60, "Prime", "8.75"},
        {110, "Prime", "8.75"},
        {34, "Beta", "1.08"},
        {184, "Beta", "1.09"},
        {35, "WACC", ""},
        {207, "Gross Domestic Product", "988."},
        {211, "Net reserves in banks ($ millions)", "-12."},
        {212, "Forecast economic conditions", ""},
        {213, "GDP next qtr", "988."},
        {215, "GDP next qtr", "987."},
        {217, "GDP next qtr", "986."},
        {218, "GDP next year", "998."},
        {222, "Start of qtr", ""},
        {223, "Rediscount rate", "5.00"},
        {226, "Rediscount rate", "5.50"},
        {227, "DD reserve rqmt.", "10.00"},
        {228, "Fed Funds available", "25."},
        {230, "Syndicated loans available", "96."},
        {233, "90 days", "5.34"},
        {235, "180 days", "5.50"},
        {239, "State/Muni", ""},
        {240, "10 years", "5.00"},
        {242, "Average bank stock P/E ratio in economy", "9.5"},
        {244, "3 month", "6.10"},
        {248, "Economic Average", "9.50"},
        {249, "This Bank ", ""},
        {252, "25 million", "11.00"},
        {255, "Performance Measures " + kDash + " This Bank and Average for All Banks", ""},
        {256, "Return", ""},
        {266, "Avg", ""},
        {276, "This Bank ", ""},
        {286, "Risk", ""},
        {267, "Net Interest Margin", "0.0400"},
        {277, "Net Interest Margin", "0.0400"},
        {299, "Capital Risk (Tot Equity / Tot Assets) ", "0.0736"},
        {309, "Capital Risk (Tot Equity / Tot Assets) ", "0.0736"},
        {283, "Price / Earnings", "8.0"},
        {357, "Reserved 1", ""},
        {381, "Reserved 25", ""},
    };
    for (const Cell& c : cells) {
        EXPECT_EQ(Label(c.cell), c.label) << "cell " << c.cell;
        EXPECT_EQ(Value(c.cell, 2), c.value) << "cell " << c.cell;
    }
    // The printed this-bank heads and the bank number of the capital notes reach no cell.
    for (int cell = 1; cell <= 400; ++cell) {
        EXPECT_NE(Label(cell), "Bank 2") << cell;
        EXPECT_NE(Label(cell), "for bank 2") << cell;
    }
}

TEST_F(Page7Test, PercentMeasuresPrintOnceAndExportTheHundredfold) {
    Open(HandParts());
    PageParts& g = parts();
    PageWriter& pw = *pw_;
    // This calls PrintPage7Measures directly, so the page number and row that PrintBankPage7 would
    // set are given by hand. Row 52 is where the measures block starts.
    pw.gpage = 7;
    pw.gexportbank = 5;
    pw.gprinting = -1;
    g.model.oo(5, BankNumber) = 5;
    // Only a few measures are set. Every other measure is zero and still prints, which is why
    // twelve percent figures appear although only three percent measures are nonzero.
    Page7Measures m;
    m(1, 1) = 0.04567f;
    m(3, 1) = -0.015f;
    m(3, 2) = 0.1234f;
    m(9, 2) = 12.3456f;
    m(13, 2) = 8.04f;
    m(10, 1) = 0.5f;
    pw.grow = 52;
    PrintPage7Measures(g.model, pw, 5, m);
    EXPECT_EQ(pw.grow, Single(64.0));

    struct Case {
        double row;
        const char* printed;
        double pointTab;
        int cell;
        const char* exported;
    } cases[] = {
        {58, "0.0457", 30.5, 267, "0.0457"}, {59, "-1.50%", 30.5, 268, "-1.50"},
        {59, "12.34%", 36.5, 278, "12.34"},  {62, "12.35", 36.5, 281, "12.35"},
        {64, "8.0", 36.5, 283, "8.0"},       {62, "50.00%", 80.5, 301, "50.00"},
        {59, "0.00%", 86.5, 308, "0.00"},
    };
    for (const Case& c : cases) {
        const auto found = Find(c.row, c.printed);
        bool seen = false;
        for (const auto& t : found)
            seen |= std::fabs(AnchorColumn(t, Anchor::Point) - Tab(c.pointTab)) < 1e-4;
        EXPECT_TRUE(seen) << c.printed;
        EXPECT_EQ(Value(c.cell, 5), c.exported) << c.cell;
    }
    // Each percent position shows one figure only: the percent.
    int percents = 0;
    for (const auto& t : dev_->current.texts) percents += t.text.find('%') != std::string::npos;
    EXPECT_EQ(percents, 12);
    // The this-bank heads of both measure blocks name the bank. The exported label stays "This
    // Bank ".
    EXPECT_EQ(Find(57, "Bank 5").size(), 2u);
    EXPECT_EQ(Label(276), "This Bank ");
}

TEST_F(Page7Test, NothingOfOneBanksPageLeaksIntoTheNext) {
    // Bank 1 differs from bank 2 in every figure the page's own tables hold.
    auto state = [] {
        auto s = HandParts();
        s->model.oo(1, TotalResources) = 2000;
        s->model.oo(1, MoneyMarketSavings) = 500;
        s->model.oo(1, CommercialLoans) = 7;
        s->model.dd(1, WeightedStockEPS) = 3;
        return s;
    };
    Open(state());
    Produce(2);
    // The page from the run of bank 2 alone is kept, with its device, as the reference.
    auto aloneDevice = std::move(dev_);
    auto alone = std::move(pw_);

    Open(state());
    Produce(1);
    // Bank 2's cells must come out the same after bank 1's page, and again after a silent second
    // pass of bank 2. Any table left filled from an earlier page would show up as a difference.
    Produce(2);
    Produce(2, false);
    for (int cell = 1; cell <= 400; ++cell)
        EXPECT_EQ(pw_->exports.gexportcell(7, cell, 2), alone->exports.gexportcell(7, cell, 2)) << cell;
    // Cell 310 differs between the two banks. This shows that bank 1's figures really were
    // different and that the equality check above is not trivial.
    EXPECT_NE(pw_->exports.gexportcell(7, 310, 1), pw_->exports.gexportcell(7, 310, 2));
}

TEST_F(Page7Test, BankWithNothingToDivideByStillGetsItsPage) {
    Open(HandParts());
    PageParts& g = parts();
    // Bank 3 was never simulated: no assets, no equity, no earnings.
    for (int item = 1; item <= 1000; ++item) g.model.oo(3, item) = 0;
    for (int item = 1; item <= 140; ++item) g.model.dd(3, item) = 0;
    Produce(3);
    for (int bank : {3}) {
        for (int cell = 1; cell <= 400; ++cell) {
            const std::string v = Value(cell, bank);
            EXPECT_EQ(v.find("NaN"), std::string::npos) << cell;
            EXPECT_EQ(v.find("Inf"), std::string::npos) << cell;
        }
    }
    EXPECT_EQ(Value(310, 3), "0.0000");
    // At a price/earnings ratio of 0, the beta table gives 1.2775, and the page formats it to two
    // places as "1.28".
    EXPECT_EQ(Value(84, 3), "1.28");  // beta at a price/earnings ratio taken as 0
}

// A page after a real run of the fixture game.
TEST(Page7RunTest, PageAfterARunOfTheFixtureGame) {
    // The fixture game is run once with three banks and once with one. In the one-bank run, every
    // average must reproduce the bank's own exported text.
    for (int banks : {3, 1}) {
        test::FixtureOptions opts;
        opts.banks = banks;
        test::FixtureGame game("bank_page07_run_" + std::to_string(banks), opts);
        auto parts = test::RunPageParts(game, 9);
        ASSERT_TRUE(test::RunSucceeded(parts->model));
        RecordingDevice dev;
        PageWriter pw{dev};
        InitPrinter(pw, ReportPrinterChoice{});
        // This repeats StartJob's steps on a locally owned device and writer.
        parts->printedCycle = static_cast<int16_t>(parts->model.gcurrentcycle - 1);
        pw.naming.quarter = parts->model.gcyclelabel(parts->printedCycle);
        pw.gprintcycle = parts->printedCycle;
        for (int b = 1; b <= parts->model.gnumberofbanks; ++b) {
            pw.gexportbank = static_cast<int16_t>(b);
            pw.gprinting = -1;
            PrintBankPage7(parts->model, pw, static_cast<int16_t>(b));
            auto v = [&](int cell) { return pw.exports.gexportcell(7, cell, b); };
            for (int cell = 1; cell <= 400; ++cell) {
                EXPECT_EQ(v(cell).find("NaN"), std::string::npos) << "bank " << b << " cell " << cell;
                EXPECT_EQ(v(cell).find("Inf"), std::string::npos) << "bank " << b << " cell " << cell;
            }
            // Values are the state's items as the page formats them.
            EXPECT_EQ(v(10), ExportText(parts->model.E(MarketPrimeLoanRate, 1) * 100.0, 2));
            EXPECT_EQ(v(60), ExportText(parts->model.d(b, PrimeLoanRate) * 100.0, 2));
            EXPECT_EQ(v(77), ExportText(parts->model.d(b, CommercialCreditPer100), 1));
            EXPECT_EQ(v(160), ExportText(parts->model.E(MarketPrimeLoanRate, 2) * 100.0, 2));
            EXPECT_EQ(v(207), ExportText(parts->model.E(GrossDomesticProduct, 2), 0));
            EXPECT_EQ(v(228), ExportText(parts->model.oo(b, FedFundsAvailable), 0));
            EXPECT_EQ(v(233), ExportText(parts->model.E(TBillYield, 2) * 100.0, 2));
            EXPECT_EQ(v(250), ExportText(parts->model.oo(b, CapitalNotesOfferRate) * 100.0, 2));
            // The CD-rate cell is written only when the bank has CDs available.
            EXPECT_EQ(!v(244).empty(), parts->model.oo(b, CDsAvailable) > 0);
            if (banks == 1) {
                // One bank: the average columns repeat the bank's own.
                for (int c : {10, 11, 12, 13, 14, 20, 21, 22, 23, 26, 27, 28, 29, 30, 34, 35, 36})
                    EXPECT_EQ(v(c + 100), v(c + 50)) << c;
                for (int c = 267; c <= 273; ++c) EXPECT_EQ(v(c), v(c + 10)) << c;
                for (int c = 297; c <= 301; ++c) EXPECT_EQ(v(c), v(c + 10)) << c;
            }
        }
        // Each bank's page 7 fills exactly one sheet, so the sheet count equals the number of
        // banks.
        EXPECT_EQ(dev.current.sheets, parts->model.gnumberofbanks);
    }
}

}  // namespace
}  // namespace tlx

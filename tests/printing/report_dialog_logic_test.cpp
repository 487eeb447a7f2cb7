// The report dialog's cells and counters: default copies, clicks on cells, banks and pages, the
// Reset button's two states, the instructor boxes and the timer.
#include "printing/report_dialog_logic.h"

#include <gtest/gtest.h>

#include "support/print_parts.h"

namespace tlx {
namespace {

class ReportDialogLogicTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::PrintParts& parts = *parts_;
        parts.model.gnumberofbanks = 3;
        parts.print.gonecopyperplayer = "Y";
        parts.model.gplayers(1) = 2;
        parts.model.gplayers(2) = 0;
        parts.model.gplayers(3) = 1;
        parts.model.gcyclelabel(6) = 2.3f;  // the quarter the reports print
        parts.reportsReload.greportsreload = -1;
        ReportsFormLoad(Input(), parts_->reportsReload, m_);
    }
    ReportDialogInput Input() const { return {parts_->model, 6, parts_->print}; }
    std::vector<std::string> BankCells(int b) const {
        return {m_.vis.begin() + m_.CellIndex(b, 1), m_.vis.begin() + m_.CellIndex(b, 11) + 1};
    }
    std::unique_ptr<test::PrintParts> parts_ = test::MakePrintParts();
    ReportDialogModel m_;
};

TEST_F(ReportDialogLogicTest, DefaultCopiesPerPlayer) {
    EXPECT_EQ(m_.reportyrqtr, "Quarter 2.3");
    EXPECT_EQ(parts_->reportsReload.greportsreload, 0);
    ASSERT_EQ(m_.vis.size(), 33u);
    EXPECT_EQ(BankCells(1), std::vector<std::string>(11, "2"));
    EXPECT_EQ(BankCells(2), std::vector<std::string>(11, "1"));
    EXPECT_EQ(BankCells(3), std::vector<std::string>(11, "1"));
    EXPECT_EQ(m_.total, "Total\n44");
    EXPECT_EQ(m_.gtotalpages, 44);
    EXPECT_EQ(m_.bankLabels, (std::vector<std::string>{"Bank 1", "Bank 2", "Bank 3"}));
    EXPECT_EQ(m_.pageLabels.front(), "Page 1");
    EXPECT_EQ(m_.pageLabels.back(), "Page 11");
    EXPECT_TRUE(m_.createSpreadsheets);
    EXPECT_FALSE(m_.printInstr || m_.printInstr2);

    parts_->print.gonecopyperplayer = "N";
    ReportsFormLoad(Input(), parts_->reportsReload, m_);
    EXPECT_EQ(m_.total, "Total\n33");
}

// Players beyond what a cell takes start their bank's pages at the most it takes, and the dialog
// says so; with one copy per bank, or players a cell takes, nothing is said.
TEST_F(ReportDialogLogicTest, MorePlayersThanACellTakesStartAtItsMost) {
    const struct {
        int16_t players;
        const char* perPlayer;
        const char* cell;
        std::string note;
    } cases[] = {
        {32767, "Y", "99", "Bank 1 has 32767 players, more than a box takes: its pages start at 99 copies."},
        {100, "Y", "99", "Bank 1 has 100 players, more than a box takes: its pages start at 99 copies."},
        {99, "Y", "99", ""},
        {32767, "N", "1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.players);
        parts_->model.gplayers(1) = c.players;
        parts_->print.gonecopyperplayer = c.perPlayer;
        ReportsFormLoad(Input(), parts_->reportsReload, m_);
        EXPECT_EQ(BankCells(1), std::vector<std::string>(11, c.cell));
        EXPECT_EQ(m_.copiesNote, c.note);
        // Reset puts the same start back.
        MenuResetClick(Input(), parts_->reportsReload, m_);
        MenuResetClick(Input(), parts_->reportsReload, m_);
        EXPECT_EQ(BankCells(1), std::vector<std::string>(11, c.cell));
    }
}

TEST_F(ReportDialogLogicTest, InstructorBoxesAddTheirPages) {
    m_.printInstr = true;
    PrintInstrClick(parts_->reportsReload, m_);
    EXPECT_EQ(m_.total, "Total\n47");
    m_.printInstr2 = true;
    PrintInstrClick(parts_->reportsReload, m_);
    EXPECT_EQ(m_.total, "Total\n51");
    // While the dialog is still loading its cells the boxes do not count.
    parts_->reportsReload.greportsreload = -1;
    m_.printInstr2 = false;
    PrintInstrClick(parts_->reportsReload, m_);
    EXPECT_EQ(m_.total, "Total\n51");
}

TEST_F(ReportDialogLogicTest, CellBankAndPageClicks) {
    VisClick(m_, 0);
    EXPECT_EQ(m_.vis[0], "0");
    VisClick(m_, 0);
    EXPECT_EQ(m_.vis[0], "1");
    EXPECT_EQ(m_.total, "Total\n43");

    for (int p = 1; p <= 11; ++p) m_.vis[m_.CellIndex(2, p)] = "2";
    BankClick(m_, 1);
    EXPECT_EQ(BankCells(2), std::vector<std::string>(11, "0"));
    BankClick(m_, 1);
    EXPECT_EQ(BankCells(2), std::vector<std::string>(11, "1"));

    RptClick(m_, 4);  // page 5: 2, 1, 1 -> 0, 0, 0
    for (int b = 1; b <= 3; ++b) EXPECT_EQ(m_.vis[m_.CellIndex(b, 5)], "0");
    RptClick(m_, 4);
    for (int b = 1; b <= 3; ++b) EXPECT_EQ(m_.vis[m_.CellIndex(b, 5)], "1");
    // Clicks outside the grid change nothing.
    const auto before = m_.vis;
    BankClick(m_, 3);
    RptClick(m_, 11);
    EXPECT_EQ(m_.vis, before);
}

// A click on the grid: the headings' row is a page of every bank, the banks' column every page of
// a bank, a cell itself; the corner nothing.
TEST_F(ReportDialogLogicTest, GridClicksReachWhatTheyAreOn) {
    const auto before = m_.vis;
    GridClick(m_, 0, 0);
    EXPECT_EQ(m_.vis, before);
    const struct {
        int row, column;
        void (*click)(ReportDialogModel&, int);
        int index;
    } cases[] = {{0, 5, RptClick, 4}, {2, 0, BankClick, 1}, {3, 4, VisClick, m_.CellIndex(3, 4)}};
    for (const auto& c : cases) {
        ReportDialogModel expected = m_;
        c.click(expected, c.index);
        GridClick(m_, c.row, c.column);
        EXPECT_EQ(m_.vis, expected.vis) << c.row << "," << c.column;
        EXPECT_NE(m_.vis, before) << c.row << "," << c.column;
    }
}

TEST_F(ReportDialogLogicTest, CaptionsAreWholeNumbers) {
    struct Case {
        const char* caption;
        const char* shown;
    } cases[] = {{"", "0"}, {"3", "3"}, {"12abc", "12"}, {" 4", "4"}, {"x", "0"}, {"-2", "-2"}};
    for (const Case& c : cases) {
        SetCell(m_, 0, c.caption);
        EXPECT_EQ(m_.vis[0], c.shown) << c.caption;
    }
}

TEST_F(ReportDialogLogicTest, ResetAlternatesBetweenClearAndDefaults) {
    m_.printInstr = m_.printInstr2 = true;
    MenuResetClick(Input(), parts_->reportsReload, m_);
    EXPECT_EQ(m_.vis, std::vector<std::string>(33, "0"));
    EXPECT_EQ(m_.total, "Total\n7");
    EXPECT_EQ(m_.resetCaption, "Reset");
    MenuResetClick(Input(), parts_->reportsReload, m_);
    EXPECT_EQ(BankCells(1), std::vector<std::string>(11, "2"));
    EXPECT_EQ(m_.total, "Total\n51");
    EXPECT_EQ(m_.resetCaption, "Zero");
    MenuResetClick(Input(), parts_->reportsReload, m_);
    EXPECT_EQ(m_.vis, std::vector<std::string>(33, "0"));
    EXPECT_EQ(m_.resetCaption, "Reset");
}

TEST_F(ReportDialogLogicTest, CloseAndTimer) {
    ReportsFormClose(parts_->reportsReload, m_);
    EXPECT_NE(parts_->reportsReload.greportsreload, 0);
    EXPECT_FALSE(Timer1Timer(false, m_));
    EXPECT_TRUE(m_.timerEnabled);
    EXPECT_TRUE(Timer1Timer(true, m_));
    EXPECT_FALSE(m_.timerEnabled);
}

// A run's pumps, one per page: the first and the start and end of the run are shown at once, the
// pages in between at most once every interval.
TEST(ReportRefreshPacerTest, ShowsStateChangesAtOnceAndPagesAtMostEveryInterval) {
    struct Step {
        long long ms;
        bool buttonsEnabled, busy;
        bool due;
    };
    constexpr long long I = ReportRefreshPacer::kIntervalMs;
    const Step steps[] = {
        {0, true, false, true},           // the first refresh
        {1, false, true, true},           // the run starts: buttons held back, hourglass
        {2, false, true, false},          // pages within the interval
        {I, false, true, false},          // one short of the interval since the last
        {I + 1, false, true, true},       // the interval has passed
        {I + 2, false, true, false},      //
        {2 * I, false, true, false},      //
        {2 * I + 1, false, true, true},   //
        {2 * I + 2, false, false, true},  // the hourglass goes, the buttons still held
        {2 * I + 3, true, false, true},   // the run ends
        {2 * I + 4, true, false, false},  //
    };
    ReportRefreshPacer pacer;
    ReportDialogModel m;
    for (const Step& s : steps) {
        m.buttonsEnabled = s.buttonsEnabled;
        m.busy = s.busy;
        EXPECT_EQ(pacer.Due(s.ms, m), s.due) << "at " << s.ms << " ms";
    }
}

TEST(ReportDialogLogicBoundsTest, BankCountOutsideTheGameIsHeldToEight) {
    auto parts = test::MakePrintParts();
    parts->model.gnumberofbanks = 12;
    ReportDialogModel m;
    // A quarter beyond the period tables: no label, no fault.
    ReportsFormLoad({parts->model, 39, parts->print}, parts->reportsReload, m);
    EXPECT_EQ(m.banks, 8);
    EXPECT_EQ(m.vis.size(), 88u);
    EXPECT_EQ(m.reportyrqtr, "Quarter");
}

}  // namespace
}  // namespace tlx

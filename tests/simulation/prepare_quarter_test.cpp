// The input stage of a quarter: run switches, decisions and their completeness, the carry-over,
// the copy of bank 1 in quarter 1.1 and the fixed decision rules of the history quarters.
#include "simulation/prepare_quarter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <vector>

#include "decisions/decision_file_damage.h"
#include "decisions/decision_numbers.h"
#include "decisions/stored_decisions.h"
#include "gamefiles/decision_file.h"
#include "gamefiles/history_presets.h"
#include "platform/developer_sheet.h"
#include "platform/program_info.h"
#include "state/indicators.h"
#include "state/items.h"
#include "state/model_parameters.h"
#include "state/period_tables.h"
#include "state/starting_position.h"
#include "support/damaged_decisions.h"
#include "support/decision_parts.h"
#include "support/run_checks.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

class PrepareQuarterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        parts_ = std::make_unique<test::DecisionParts>();
        InitPeriodTables(parts_->model);
        parts_->model.gnumberofbanks = 3;
        parts_->model.gcompetitive = "N";
        parts_->model.gcompquarter = 2.4f;
        test::FillTestEconomy(parts_->model);
        LoadStartingPosition(parts_->model, 1);
        // An image with the history presets and decisions for every bank from 2.2 on.
        LoadNewDec(parts_->decisions, parts_->model.d);
        for (int c = 6; c <= 16; ++c) {
            for (int b = 1; b <= 8; ++b) {
                for (int k = 1; k <= 120; ++k) SetDecision(b, c, k, 0.01f * k + 0.001f * b);
                // A value no entry could give (a policy of 1.18, an effort of 99.1 percent) is the
                // file's damage, which the input stage refuses: such rows hold 0, as a team may give.
                const int start =
                    DecisionBlockStart(parts_->model.gcycleyear(c), parts_->model.gcyclequarter(c), b);
                while (const std::optional<RefusedValue> v =
                           FirstRefusedValue(&parts_->decisions.gdecbuf(start)))
                    SetDecision(b, c, v->decision, 0);
            }
        }
    }
    void SetDecision(int b, int c, int k, float v) {
        const int i = DecisionValueNumber(parts_->model.gcycleyear(c), parts_->model.gcyclequarter(c), b, k);
        ASSERT_GT(i, 0);
        parts_->decisions.gdecbuf(i - 1) = v;
    }
    float Decision(int b, int c, int k) {
        return parts_->decisions
            .gdecbuf(DecisionValueNumber(parts_->model.gcycleyear(c), parts_->model.gcyclequarter(c), b, k) -
                     1)
            .f();
    }
    // The bank whose decisions are incomplete, or 0.
    int Prepare(int c) {
        parts_->model.gcurrentcycle = static_cast<int16_t>(c);
        return PrepareQuarter(parts_->model, parts_->decisions);
    }
    std::unique_ptr<test::DecisionParts> parts_;
};

TEST_F(PrepareQuarterTest, FirstQuarterEveryBankIsACopyOfBankOne) {
    Prepare(1);
    ASSERT_EQ(parts_->model.grunfailed, 0);
    for (int b = 2; b <= 3; ++b) {
        for (int k = 0; k <= 1000; ++k)
            ASSERT_EQ(parts_->model.oo(b, k).f(), parts_->model.oo(1, k).f()) << b << "," << k;
        for (int k = 0; k <= 140; ++k)
            ASSERT_EQ(parts_->model.dd(b, k).f(), parts_->model.dd(1, k).f()) << b << "," << k;
        for (int k = 0; k <= 125; ++k)
            ASSERT_EQ(parts_->model.d(b, k).f(), parts_->model.d(1, k).f()) << b << "," << k;
    }
    // Banks beyond those in play are not touched.
    EXPECT_EQ(parts_->model.oo(4, 601).f(), 0.0f);
    // The quarter's items are cleared but for the label of the quarter before; last quarter's items
    // are the starting position's.
    for (int k = 1; k <= 150; ++k) {
        if (k != QuarterLabel) {
            ASSERT_EQ(parts_->model.oo(1, k).f(), 0.0f) << k;
        }
    }
    EXPECT_EQ(parts_->model.oo(1, QuarterLabel).f(), 0.4f);
    EXPECT_EQ(parts_->model.oo(1, 601).f(), 1.0f);
    EXPECT_EQ(parts_->model.oo(1, 602).f(), 2.1f);
}

TEST_F(PrepareQuarterTest, FirstQuarterPersistentItemsArriveWithTheRecalibration) {
    // The same copy and recalibration, by hand, in the starting position's layout.
    auto ref = std::make_unique<test::DecisionParts>();
    *ref = *parts_;
    ref->model.gcurrentcycle = 1;
    ref->model.gcurcycle = ref->model.gcyclelabel(1);
    ref->model.gcuryear = 1;
    ref->model.gcurquarter = 1;
    CopyStartingPosition(ref->model);
    AdjustStartingPosition(ref->model);
    Prepare(1);
    for (int k = 1; k <= 168; ++k) {
        ASSERT_EQ(parts_->model.oo(1, 750 + k).f(), ref->model.oo(1, 600 + k).f()) << "item " << 750 + k;
    }
    for (int k = 1; k <= 150; ++k) ASSERT_EQ(parts_->model.oo(1, 600 + k).f(), ref->model.oo(1, k).f()) << k;
    for (int k = 151; k <= 600; ++k) ASSERT_EQ(parts_->model.oo(1, k).f(), ref->model.oo(1, k).f()) << k;
}

TEST_F(PrepareQuarterTest, LaterQuarterCarriesTheCloseOfTheQuarterBefore) {
    for (int b = 0; b <= 8; ++b)
        for (int k = 1; k <= 1000; ++k) parts_->model.oolast(b, k) = b * 10000 + k;
    Prepare(7);
    ASSERT_EQ(parts_->model.grunfailed, 0);
    for (int b = 1; b <= 3; ++b) {
        for (int k = 1; k <= 150; ++k) {
            ASSERT_EQ(parts_->model.oo(b, 600 + k).f(), parts_->model.oolast(b, k).f()) << b << "," << k;
            if (k != QuarterLabel) {
                ASSERT_EQ(parts_->model.oo(b, k).f(), 0.0f) << b << "," << k;
            }
        }
        EXPECT_EQ(parts_->model.oo(b, QuarterLabel).f(), 2.2f);
        for (int k = 151; k <= 600; ++k)
            ASSERT_EQ(parts_->model.oo(b, k).f(), parts_->model.oolast(b, k).f()) << b << "," << k;
        for (int k = 751; k <= 924; ++k)
            ASSERT_EQ(parts_->model.oo(b, k).f(), parts_->model.oolast(b, k).f()) << b << "," << k;
        for (int k = 925; k <= 949; ++k)
            ASSERT_EQ(parts_->model.oo(b, k).f(), parts_->model.oolast(b, k + 25).f()) << b << "," << k;
        for (int k = 950; k <= 1000; ++k)
            ASSERT_EQ(parts_->model.oo(b, k).f(), parts_->model.oolast(b, k).f()) << b << "," << k;
        EXPECT_EQ(parts_->model.d(b, CompensatingBalance).f(),
                  parts_->model.E(CompensatingBalanceRatio, 1).f());
    }
    for (int k = 1; k <= 1000; ++k) ASSERT_EQ(parts_->model.oo(4, k).f(), 0.0f) << k;
}

TEST_F(PrepareQuarterTest, RunSwitchesOfTheQuarter) {
    parts_->model.gintparm(20) = 7;
    Prepare(7);
    EXPECT_EQ(parts_->model.gintparm(SwitchYear), 2);
    EXPECT_EQ(parts_->model.gintparm(SwitchQuarter), 3);
    EXPECT_EQ(parts_->model.gintparm(SwitchCycle), 7);
    EXPECT_EQ(parts_->model.gintparm(SwitchBanks), 1);
    EXPECT_EQ(parts_->model.gintparm(20), 0);
    EXPECT_EQ(parts_->model.gcuryear, 2);
    EXPECT_EQ(parts_->model.gcurquarter, 3);
    EXPECT_EQ(parts_->model.gcurcycle.f(), 2.3f);
    // The coefficients are the table's, but for the CD base rates and the CD rate averages.
    EXPECT_EQ(parts_->model.P(160).f(), kModelParameters[160]);
    EXPECT_EQ(parts_->model.gcompratio(1, 1).f(), 0.0f);  // marks are set in 1.1 only
}

TEST_F(PrepareQuarterTest, FirstQuarterMarksTheTablesNotYetWritten) {
    Prepare(1);
    EXPECT_EQ(parts_->model.gcompratio(1, 1).f(), -998.0f);
    EXPECT_EQ(parts_->model.gcompratio(30, 15).f(), -998.0f);
    EXPECT_EQ(parts_->model.gcompratio(0, 1).f(), 0.0f);
    EXPECT_EQ(parts_->model.gcompratio(1, 0).f(), 0.0f);
    EXPECT_EQ(parts_->model.gstockfactor(18, 10).f(), -998.0f);
    EXPECT_EQ(parts_->model.gstockfactor(0, 10).f(), 0.0f);
}

TEST_F(PrepareQuarterTest, CompetitiveModeFromTheCompetitionQuarter) {
    const struct {
        const char* setting;
        float quarter;
        int cycle;
        int competitive;
    } cases[] = {
        {"Y", 2.4f, 8, 1},   {"Y", 2.4f, 7, 0}, {"y", 2.4f, 8, 1},  {"N", 2.4f, 8, 0},
        {"Yes", 2.4f, 8, 0}, {"Y", 2.1f, 5, 1}, {"Y", 3.1f, 12, 1}, {"Y", 3.1f, 8, 0},
    };
    for (const auto& k : cases) {
        parts_->model.gcompetitive = k.setting;
        parts_->model.gcompquarter = k.quarter;
        Prepare(k.cycle);
        EXPECT_EQ(parts_->model.gintparm(SwitchCompetitive), k.competitive)
            << k.setting << " " << k.quarter << " " << k.cycle;
        EXPECT_EQ(parts_->model.gintparm(SwitchGroupSize), k.competitive ? 3 : 0)
            << k.setting << " " << k.cycle;
    }
}

TEST_F(PrepareQuarterTest, IncompleteDecisionsStopAtTheFirstBank) {
    for (int rate = PrimeLoanRate; rate <= ConsumerLoanRate; ++rate) {
        SetUp();
        SetDecision(2, 7, rate, 0);
        SetDecision(3, 7, PrimeLoanRate, 0);
        SetDecision(1, 7, HighLoanRate, -0.01f);  // a negative rate passes the check
        EXPECT_EQ(Prepare(7), 2) << rate;
        EXPECT_EQ(parts_->model.grunfailed, -1) << rate;
        // Every bank's decisions are loaded; nothing is carried over.
        EXPECT_EQ(parts_->model.d(3, HighLoanRate).f(), Decision(3, 7, HighLoanRate));
        EXPECT_EQ(parts_->model.oo(1, 601).f(), 0.0f);
        EXPECT_EQ(parts_->model.gintparm(SwitchCycle), 7);
        EXPECT_EQ(parts_->model.gintparm(SwitchBanks), 1);
    }
}

// The failed run names the rates the failing bank still lacks, in the decision form's order,
// from the decisions the stage loaded; a negative rate is given.
TEST_F(PrepareQuarterTest, IncompleteDecisionsNameTheMissingRates) {
    struct Case {
        std::vector<int> zero;
        const char* text;
    };
    const Case cases[] = {
        {{HighLoanRate}, "the high loan rate is 0"},
        {{RealEstateLoanRate}, "the real estate loan rate is 0"},
        {{ConsumerLoanRate, PrimeLoanRate}, "the prime and consumer loan rates are 0"},
        {{RealEstateLoanRate, MediumLoanRate, HighLoanRate},
         "the high, medium and real estate loan rates are 0"},
        {{PrimeLoanRate, HighLoanRate, MediumLoanRate, ConsumerLoanRate},
         "the prime, high, medium and consumer loan rates are 0"},
        {{PrimeLoanRate, HighLoanRate, MediumLoanRate, RealEstateLoanRate, ConsumerLoanRate},
         "the five loan rates are 0"},
    };
    for (const Case& c : cases) {
        SetUp();
        for (int k : c.zero) SetDecision(2, 7, k, 0);
        SetDecision(1, 7, HighLoanRate, -0.01f);
        ASSERT_EQ(Prepare(7), 2) << c.text;
        EXPECT_EQ(MissingLoanRatesText(parts_->model, 2), c.text);
        EXPECT_EQ(MissingLoanRatesText(parts_->model, 1), "");  // negative, but given
    }
}

// The quarter stops at its first bank in bank order whatever stops it: a loan rate marked lost by a
// cut of the decision file (one rate is enough), a value that is no number anywhere in the block, or
// a rate not given. Nothing is carried over.
TEST_F(PrepareQuarterTest, TheQuarterStopsAtItsFirstBankWhateverTheCause) {
    const float lost = test::kLostDecision, ff = test::kNoNumberDecision;
    using Set = test::DecisionSet;
    struct Case {
        Set first, later;
        bool lost, noNumber;  // what the first bank's decisions are
    };
    std::vector<Case> cases;
    for (int rate = PrimeLoanRate; rate <= ConsumerLoanRate; ++rate) {
        cases.push_back({{3, rate, lost}, {1, 0, 0}, true, false});      // a lost block alone
        cases.push_back({{1, rate, 0}, {3, rate, lost}, false, false});  // incomplete before lost
        cases.push_back({{2, rate, lost}, {3, rate, 0}, true, false});   // lost before incomplete
        cases.push_back({{2, rate, ff}, {3, HighLoanRate, lost}, false, true});
    }
    cases.push_back({{2, SellOldLoans, ff}, {3, PrimeLoanRate, 0}, false, true});
    cases.push_back({{1, MaxNewLoansPrime, -std::numeric_limits<float>::infinity()},
                     {2, PrimeLoanRate, ff},
                     false,
                     true});
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(::testing::Message() << "bank " << c.first.bank << " decision " << c.first.k);
        SetDecision(c.first.bank, 7, c.first.k, c.first.v);
        if (c.later.k > 0) SetDecision(c.later.bank, 7, c.later.k, c.later.v);
        EXPECT_EQ(Prepare(7), c.first.bank);
        EXPECT_EQ(parts_->model.grunfailed, -1);
        EXPECT_EQ(BankDecisionsLost(parts_->model.d, c.first.bank), c.lost);
        EXPECT_EQ(BankDecisionsHoldNoNumber(parts_->model.d, c.first.bank), c.noNumber);
        EXPECT_EQ(parts_->model.oo(1, 601).f(), 0.0f);
    }
}

TEST_F(PrepareQuarterTest, IncompleteFirstQuarterCopiesNothing) {
    SetDecision(1, 1, MediumLoanRate, 0);
    EXPECT_EQ(Prepare(1), 1);
    EXPECT_EQ(parts_->model.grunfailed, -1);
    for (int k = 1; k <= 1000; ++k) ASSERT_EQ(parts_->model.oo(1, k).f(), 0.0f);
    EXPECT_EQ(parts_->model.dd(1, 5).f(), 0.0f);
}

TEST_F(PrepareQuarterTest, FuturesOfTheHistoryQuartersAndTheContractOfQuarterOnePointFour) {
    SetDecision(1, 5, FuturesBought, 12);  // kept in 2.1
    for (int c = 1; c <= 6; ++c) {
        SetUp();
        SetDecision(1, 5, FuturesBought, 12);
        for (int b = 1; b <= 3; ++b) SetDecision(b, 6, FuturesSold, 25);
        Prepare(c);
        ASSERT_EQ(parts_->model.grunfailed, 0);
        for (int b = 1; b <= 3; ++b) {
            const float sold = c <= 3 ? 0.0f : c == 4 ? 433.0f : c == 5 ? Decision(b, 5, FuturesSold) : 25.0f;
            EXPECT_EQ(parts_->model.d(b, FuturesSold).f(), sold) << "cycle " << c << " bank " << b;
            const float bought = c <= 4 ? 0.0f : Decision(b, c, FuturesBought);
            EXPECT_EQ(parts_->model.d(b, FuturesBought).f(), bought) << "cycle " << c << " bank " << b;
        }
    }
    // Quarter 2.1 keeps what the image holds: bank 1's 12 contracts bought, the preset sold.
    EXPECT_EQ(Decision(1, 5, FuturesBought), 12.0f);
    EXPECT_EQ(Decision(1, 5, FuturesSold), 367.0f);
}

TEST_F(PrepareQuarterTest, DecisionsAsEnteredAreKept) {
    Prepare(9);
    for (int b = 1; b <= 3; ++b) {
        EXPECT_EQ(parts_->model.dd(b, SellOldLoansEntered).f(), Decision(b, 9, SellOldLoans));
        for (int k = 1; k <= 15; ++k) {
            EXPECT_EQ(parts_->model.dd(b, SellOldLoansEntered + k).f(), Decision(b, 9, 98 + k))
                << b << "," << k;
        }
    }
}

TEST_F(PrepareQuarterTest, CDRateAveragesOverTheBanksInPlay) {
    for (int b = 1; b <= 8; ++b) {
        parts_->model.oolast(b, CDRate) = 0.05f + 0.01f * b;
        parts_->model.oolast(b, CDRate + 1) = 0.06f;
        parts_->model.oolast(b, CDRate + 2) = 0.07f * b;
    }
    Prepare(7);
    EXPECT_FLOAT_EQ(parts_->model.P(350), 0.07f);
    EXPECT_FLOAT_EQ(parts_->model.P(351), 0.06f);
    EXPECT_FLOAT_EQ(parts_->model.P(352), 0.14f);

    // With no bank in play the coefficients keep their table values and no bank is touched.
    parts_->model.gnumberofbanks = 0;
    Prepare(8);
    EXPECT_EQ(parts_->model.grunfailed, 0);
    EXPECT_EQ(parts_->model.P(350).f(), kModelParameters[350]);
    EXPECT_EQ(parts_->model.P(352).f(), kModelParameters[352]);
}

TEST_F(PrepareQuarterTest, BankCountAboveTheTablesIsHeldToEight) {
    parts_->model.gnumberofbanks = 11;
    parts_->model.oolast(8, QuarterLabel) = 5;
    Prepare(7);
    EXPECT_EQ(parts_->model.grunfailed, 0);
    EXPECT_EQ(parts_->model.oo(8, 600 + QuarterLabel).f(), 5.0f);
}

TEST_F(PrepareQuarterTest, QuarterWithoutDecisionsIsRefused) {
    parts_->model.gcurrentcycle = 17;
    EXPECT_THROW(PrepareQuarter(parts_->model, parts_->decisions), IndexError);
    parts_->model.gcurrentcycle = 0;
    EXPECT_THROW(PrepareQuarter(parts_->model, parts_->decisions), IndexError);
}

TEST_F(PrepareQuarterTest, DeveloperDumpsOfTheInputStage) {
    const auto dir = test::ScratchDir("prepare_dumps");
    SetProgramFolderForTesting(dir.string());
    const std::string sheet = DeveloperSheet::DefaultPath();

    // "kor1" writes only with five banks in play.
    parts_->model.gdevflag1 = -1;
    Prepare(7);
    EXPECT_FALSE(std::filesystem::exists(sheet));
    parts_->model.gnumberofbanks = 5;
    parts_->model.geconomy = 3;
    Prepare(7);
    {
        DeveloperSheet s(sheet);
        EXPECT_EQ(s.CellText(301, 1), "2.3");
        EXPECT_EQ(s.CellText(301, 2), "3");
    }

    // "kor4": the yield table in the economy's band of columns.
    parts_->model.gdevflag1 = 0;
    parts_->model.gdevflag4 = -1;
    Prepare(2);
    {
        DeveloperSheet s(sheet);
        EXPECT_EQ(s.CellText(51, 17), "1.2");
        EXPECT_EQ(s.CellText(51, 18), "3");
        EXPECT_EQ(s.CellText(52, 22), DumpNumber(parts_->model.P(73), "000.00000"));
        EXPECT_EQ(s.CellText(52, 22), "000.91000");
        EXPECT_EQ(s.CellText(52, 20), DumpNumber(parts_->model.E(MuniYieldFactor, 2), "000.00000"));
        EXPECT_EQ(s.CellText(55, 18), "01");
        EXPECT_EQ(s.CellText(94, 18), "40");
        EXPECT_EQ(s.CellText(94, 23), DumpNumber(parts_->model.gyield(40, 5), "000.00000"));
        EXPECT_EQ(s.CellText(301, 1), "2.3");  // earlier cells stay
    }
    SetProgramFolderForTesting("");
}

}  // namespace
}  // namespace tlx

// The period box, the commands that open a window or only say something, the About box's text,
// the developer switches and the number text written into the settings file.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "commands/game_state.h"
#include "commands/main_commands.h"
#include "commands/main_commands_fixture.h"
#include "decisions/decision_form.h"
#include "gamefiles/decision_file.h"
#include "platform/program_info.h"
#include "state/period_tables.h"
#include "support/decimal_comma.h"
#include "support/run_checks.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

using test::Program;

TEST(MainCommandsTest, EnterDecisionsShowsTheQuarterTheFormLeft) {
    test::FixtureGame game("main_decisions", {.banks = 1, .currentCycle = 7});
    Program p(game.Folder());
    p.commands.Startup();
    p.host.decisionCycle = 8;
    p.commands.EnterDecisions();
    EXPECT_EQ(p.host.decisionForms, 1);
    EXPECT_EQ(p.host.shown.back(), "Entering Decisions 2.3");
    EXPECT_EQ(p.commands.View().status,
              "Finished Entering Decisions 2.4; Print Reports waits for a run: the "
              "next Run replays to Quarter 2.4, no run was made since the program "
              "started");
    EXPECT_EQ(p.commands.View().period, "2.4");  // the quarter the next Run replays to
}

TEST(MainCommandsTest, UtilitiesSayTheyAreInactive) {
    test::FixtureGame game("main_utilities", {.banks = 1, .currentCycle = 7});
    Program p(game.Folder());
    p.commands.Startup();
    for (const char* item : {"Archive", "Backup", "Import", "Export", "Remove"}) {
        p.commands.Utility(item);
        EXPECT_EQ(
            p.host.messages.back(),
            "Tellerix Bank Game XII|" + std::string(item) +
                " inactive in this version: a game is backed up, restored, moved and removed by hand, with "
                "copies of its files, as the README's part \"Backing up and restoring games\" says");
    }
    p.commands.About();
    p.commands.Exit();
    EXPECT_EQ(p.host.aboutBoxes, 1);
    EXPECT_EQ(p.host.exits, 1);
}

struct PeriodState {
    std::unique_ptr<GameState> gs = MakeGameState();
    PeriodState() {
        InitPeriodTables(gs->model);
        gs->model.glowp = 1.4f;
    }
};

TEST(PeriodBoxTest, PlusAndMinusStepBetweenLowPAndFivePointOne) {
    struct Case {
        const char* from;
        char key;
        const char* to;
    } cases[] = {
        {"2.2", '+', "2.3"}, {"2.4", '+', "3.1"}, {"5.1", '+', "5.1"},
        {"1.4", '-', "1.4"}, {"2.1", '-', "1.4"}, {"3.1", '-', "2.4"},
    };
    for (const Case& c : cases) {
        PeriodState s;
        PeriodBoxLostFocus(s.gs->model, c.from);
        ASSERT_EQ(PeriodBoxText(s.gs->model), c.from);
        EXPECT_TRUE(PeriodBoxKeyPress(s.gs->model, c.key));
        EXPECT_EQ(PeriodBoxText(s.gs->model), c.to) << c.from << " " << c.key;
    }
    PeriodState s;
    EXPECT_FALSE(PeriodBoxKeyPress(s.gs->model, '2'));
}

TEST(PeriodBoxTest, TypedLabelSelectsItsQuarterOrTheLowerOne) {
    struct Case {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"2.3", "2.3"},   {"2.25", "2.2"}, {"2.05", "1.4"},   {"5.1", "5.1"},   {"4.5", "4.4"},
        {"6", "3.2"},     {"1.3", "3.2"},  {"x", "3.2"},      {"", "3.2"},      {"2,3", "3.2"},
        {"1e300", "3.2"}, {" 2.4", "2.4"}, {"2.3abc", "3.2"}, {"2.3.1", "3.2"},
    };
    for (const Case& c : cases) {
        PeriodState s;
        s.gs->model.gcurrentcycle = 10;  // 3.2
        PeriodBoxLostFocus(s.gs->model, c.typed);
        EXPECT_EQ(PeriodBoxText(s.gs->model), c.shown) << "typed " << c.typed;
    }
}

TEST(PeriodBoxTest, ARefusedQuarterKeepsTheLastOneAndSaysWhy) {
    struct Case {
        const char* typed;
        const char* why;  // "" where the text is taken or the box was emptied
        bool taken = false;
    } cases[] = {
        {"2,3", "\"2,3\" is not a quarter (use a point for decimals); the quarter stays 3.2"},
        {"x", "\"x\" is not a quarter; the quarter stays 3.2"},
        {"2.3abc", "\"2.3abc\" is not a quarter; the quarter stays 3.2"},
        {"6", "Quarter 6 lies outside 1.4 to 5.1; the quarter stays 3.2"},
        {"1e300", "\"1e300\" is not a quarter; the quarter stays 3.2"},
        {" 1000000000000000000000000000000000000000 ",
         "\"1000000000000000000000000000000000000000\" is not a quarter; the quarter stays 3.2"},
        {"", "", true},
        {"2.4", "", true},
        // A value between two labels takes the quarter before it, and says so.
        {"2.5", "There is no Quarter 2.5; Quarter 2.4 was taken", true},
        {"3.0", "There is no Quarter 3.0; Quarter 2.4 was taken", true},
        {" 2.25", "There is no Quarter 2.25; Quarter 2.2 was taken", true},
        {"4.9", "There is no Quarter 4.9; Quarter 4.4 was taken", true},
        {"2.40", "", true},
    };
    for (const Case& c : cases) {
        PeriodState s;
        s.gs->model.gcurrentcycle = 10;  // 3.2
        const PeriodTyped typed = PeriodBoxLostFocus(s.gs->model, c.typed);
        EXPECT_EQ(typed.said, c.why) << "typed " << c.typed;
        EXPECT_EQ(typed.taken, c.taken) << "typed " << c.typed;
    }
}

// On the main window's status line: a value that is no quarter's label says which quarter it
// took; "+" and "-" step from a label typed into the box, not from the quarter before it; a note
// about a refused or a substituted label goes once a quarter is taken.
TEST(PeriodBoxTest, TheStatusLineSaysWhatATypedLabelTookAndStepsFromIt) {
    test::FixtureGame game("period_box_typed_steps", {.banks = 1, .currentCycle = 8});
    Program p(game.Folder());
    p.commands.Startup();
    bool swallowed = false;
    const struct {
        const char* what;
        std::function<void()> act;
        const char* period;
        const char* status;  // nullptr: whatever else the line says, none of the above
    } steps[] = {
        {"3.1 typed, then +", [&] { p.commands.PeriodKey('+', &swallowed, "3.1"); }, "3.2", nullptr},
        {"3.1 typed, then -", [&] { p.commands.PeriodKey('-', &swallowed, "3.1"); }, "2.4", nullptr},
        {"2.5", [&] { p.commands.PeriodLeave("2.5"); }, "2.4",
         "There is no Quarter 2.5; Quarter 2.4 was taken"},
        {"2.3", [&] { p.commands.PeriodLeave("2.3"); }, "2.3", nullptr},
        {"99.1", [&] { p.commands.PeriodLeave("99.1"); }, "2.3",
         "Quarter 99.1 lies outside 1.4 to 5.1; the quarter stays 2.3"},
        {"2.2", [&] { p.commands.PeriodLeave("2.2"); }, "2.2", nullptr},
        {"abc typed, then +", [&] { p.commands.PeriodKey('+', &swallowed, "abc"); }, "2.2",
         "\"abc\" is not a quarter; the quarter stays 2.2"},
        {"+", [&] { p.commands.PeriodKey('+', &swallowed); }, "2.3", nullptr},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(p.commands.View().period, s.period);
        const std::string& status = p.commands.View().status;
        if (s.status) {
            EXPECT_TRUE(status.starts_with(s.status)) << status;
        } else {
            EXPECT_EQ(status.find("There is no Quarter"), std::string::npos) << status;
            EXPECT_EQ(status.find("the quarter stays"), std::string::npos) << status;
        }
    }
}

// A game at 2.3 with the main window's commands started and the decision form open on it.
struct BothQuarterBoxes {
    test::FixtureGame game;
    Program program;
    bool started;  // the commands start before the form reads the game's names
    DecisionForm form;
    explicit BothQuarterBoxes(const char* name)
        : game(name, {.banks = 1, .currentCycle = 7}),
          program(game.Folder()),
          started((program.commands.Startup(), true)),
          form(DecisionFormModelOf(program.gs.model), program.gs.decisions, program.gs.edit,
               program.gs.decisionStatus, GameDecisionFileAccess(program.gs.settings, program.gs.catalogue),
               DecisionFormNamesOf(program.gs.settings)) {
        form.InitDecisionForm();
    }
};

// The period box and the decision form's quarter box refuse a text that names no quarter in the
// same words: what the teacher typed, without the blanks and tabs around it. The form's box says
// so of a text too short to be read as it is typed ("2,") once the focus leaves it.
TEST(PeriodBoxTest, TheDecisionFormRefusesATextThatIsNoQuarterInTheSameWords) {
    BothQuarterBoxes both("period_box_form_words");
    Program& p = both.program;
    DecisionForm& form = both.form;
    const struct {
        const char* typed;
        const char* why;
    } cases[] = {
        {" abc ", "\"abc\" is not a quarter"},
        {"\t2,3 ", "\"2,3\" is not a quarter (use a point for decimals)"},
        {"2.4x\t", "\"2.4x\" is not a quarter"},
        {" 2.4.1", "\"2.4.1\" is not a quarter"},
        {"2,", "\"2,\" is not a quarter (use a point for decimals)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string why = std::string(c.why) + "; the quarter stays 2.3";
        EXPECT_FALSE(p.commands.PeriodLeave(c.typed));
        EXPECT_EQ(p.commands.View().status, why);
        form.QuarterBoxChanged(c.typed);
        form.QuarterBoxLeft();
        EXPECT_EQ(form.status, why);
        EXPECT_EQ(form.decYear, "2.3");
    }
}

// The decision form's quarter box takes a value between two labels by the same rule as the
// period box, and says so in the same words.
TEST(PeriodBoxTest, TheDecisionFormSaysWhichQuarterAValueBetweenLabelsTook) {
    BothQuarterBoxes both("period_box_form_between");
    Program& p = both.program;
    DecisionForm& form = both.form;
    form.QuarterBoxChanged("3.0");
    EXPECT_EQ(form.decYear, "2.4");
    EXPECT_EQ(form.status, "There is no Quarter 3.0; Quarter 2.4 was taken");
    EXPECT_FALSE(form.StatusIsError());
    EXPECT_TRUE(p.commands.PeriodLeave("3.0"));
    EXPECT_EQ(p.commands.View().status.substr(0, form.status.size()), form.status);
    form.QuarterBoxChanged("3.1");
    EXPECT_EQ(form.decYear, "3.1");
    EXPECT_EQ(form.status, "");
}

TEST(PeriodBoxTest, LowPBelowOnePointTwo) {
    PeriodState s;
    s.gs->model.glowp = 1.0f;
    s.gs->model.gcurrentcycle = 10;
    PeriodBoxLostFocus(s.gs->model, "1.15");
    EXPECT_EQ(PeriodBoxText(s.gs->model), "1.2");
    s.gs->model.gcurrentcycle = 10;
    PeriodBoxLostFocus(s.gs->model, "1.1");
    EXPECT_EQ(PeriodBoxText(s.gs->model), "3.2");
}

// The quarter the box moves to comes with what follows from it: its labels and the banks in play,
// one before 2.2 and the game's number from 2.2 on.
TEST(PeriodBoxTest, TheLabelsAndBanksInPlayFollowTheQuarter) {
    PeriodState s;
    ModelState& m = s.gs->model;
    m.ggamebanks = 3;
    ASSERT_TRUE(PeriodBoxLostFocus(m, "2.2").taken);
    EXPECT_EQ(m.gnumberofbanks, 3);
    bool swallowed = PeriodBoxKeyPress(m, '-');
    ASSERT_TRUE(swallowed);
    EXPECT_EQ(m.gcurrentcycle, 5);
    EXPECT_EQ(m.gcurcycle.f(), 2.1f);
    EXPECT_EQ(m.gperiodlabel(1).f(), 2.2f);
    EXPECT_EQ(m.gnumberofbanks, 1);
    PeriodBoxKeyPress(m, '+');
    EXPECT_EQ(m.gnumberofbanks, 3);
    EXPECT_EQ(m.gperiodlabel(1).f(), 2.3f);
    PeriodBoxLostFocus(m, "1.4");
    EXPECT_EQ(m.gnumberofbanks, 1);
}

TEST(DeveloperSwitchesTest, KorAndItsDigitsWithCaseCounted) {
    struct Case {
        const char* line;
        bool kor;
        int flags[5];
        int ide;
    } cases[] = {
        {"kor2", true, {0, -1, 0, 0, 0}, 0},
        {"KOR2", false, {0, 0, 0, 0, 0}, 0},
        {"x kor1 kor5 IDE", true, {-1, 0, 0, 0, -1}, -1},
        {"ide", false, {0, 0, 0, 0, 0}, 0},
        {"korkor3", true, {0, 0, -1, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        auto gs = MakeGameState();
        EXPECT_EQ(ReadDeveloperSwitches(gs->model, c.line), c.kor) << c.line;
        const int got[5] = {gs->model.gdevflag1, gs->model.gdevflag2, gs->model.gdevflag3,
                            gs->model.gdevflag4, gs->model.gdevflag5};
        for (int k = 0; k < 5; ++k) EXPECT_EQ(got[k], c.flags[k]) << c.line << " flag " << k + 1;
        EXPECT_EQ(gs->model.gdevide, c.ide) << c.line;
    }
}

TEST(AboutTextTest, DiagnosticBlock) {
    const auto folder = test::ScratchDir("about_text");
    SetProgramFolderForTesting(folder.string());
    auto gs = MakeGameState();
    InitPeriodTables(gs->model);
    gs->model.gcurrentcycle = 7;  // the quarter the period box shows
    gs->settings.gdatadir = "/data/";
    const auto title = AboutTitleLines();
    ASSERT_EQ(title.size(), 20u);
    EXPECT_EQ(title[0], " ");
    EXPECT_EQ(title[19], std::string(70, ' ') + "The Tellerix Bank Game XII ");
    const auto lines = AboutDiagnosticLines(*gs, nullptr);
    ASSERT_EQ(lines.size(), 27u);
    const std::string in(70, ' ');
    EXPECT_EQ(lines[20], in + "Data Directory='/data/'");
    EXPECT_EQ(lines[21], in + "Decision=''");
    EXPECT_EQ(lines[22], in + "Decision Error='' Print Error='0'");
    EXPECT_EQ(lines[23], in + "Printer=''");
    EXPECT_EQ(lines[24], in + "Path='" + folder.string() + "' Current Quarter='2.3'");
    // Where the games and the reports are.
    EXPECT_EQ(lines[25], in + "Settings File='" + (folder / "GAMEINI.TLX").string() + "'");
    EXPECT_EQ(lines[26], in + "Reports (PDF, CSV)='" + folder.string() + "'");
    EXPECT_EQ(lines[19].rfind(in + folder.string() + " ", 0), 0u);
    EXPECT_NE(lines[19].find(" Version 12.0.0"), std::string::npos);
    SetProgramFolderForTesting("");
}

TEST(GeneralNumberTest, NoTrailingZeros) {
    EXPECT_EQ(GeneralNumber(10.0f), "10");
    EXPECT_EQ(GeneralNumber(10.5f), "10.5");
    EXPECT_EQ(GeneralNumber(2.3f), "2.3");
    EXPECT_EQ(GeneralNumber(0.0), "0");
}

// The text goes into the settings file (the report font's size): the point, whatever the C
// library's number locale.
TEST(GeneralNumberTest, ThePointUnderADecimalComma) {
    test::DecimalCommaNumbers comma;
    ASSERT_TRUE(comma.Active()) << comma.Problem();
    EXPECT_EQ(GeneralNumber(10.5f), "10.5");
    EXPECT_EQ(GeneralNumber(2.3f), "2.3");
    EXPECT_EQ(GeneralNumber(1e-5), "1e-05");
    EXPECT_EQ(GeneralNumber(12345678.0), "1.234568e+07");
}

}  // namespace
}  // namespace tlx

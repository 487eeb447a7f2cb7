// What a Run saves of the game's quarter: the last quarter's highest quarter and the next quarter
// in one replacement of the settings file; another copy's later quarter kept and said, while a
// copy that re-runs an earlier quarter of its own still moves the game back (and says how far it
// had been run) and one that runs the file's own quarter moves it on; and a quarter that could not be saved
// said first, with the period box on the quarter the file holds.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "commands/game_state.h"
#include "commands/main_commands.h"
#include "commands/run_game.h"
#include "filesafety/write_failure.h"
#include "platform/program_info.h"
#include "support/quiet_window.h"
#include "support/run_checks.h"

namespace tlx {
namespace {

// One copy of the program on the folder: its own store, window and commands.
struct Copy {
    Copy() { commands.Startup(); }
    std::unique_ptr<GameState> gs = MakeGameState();
    test::QuietWindow host;
    MainCommands commands{*gs, host};
    std::string Status() { return commands.View().status; }
    std::string Period() { return commands.View().period; }
};

// Copy B is opened at 2.2; copy A runs four times, to 3.2; B's run of 2.2 keeps A's later quarter
// in the file and says so, and B's period box shows it. A then re-runs 2.3, a quarter of its own
// before the file's: the game moves back, as a teacher who re-runs a quarter wants.
TEST(RunQuartersTest, ACopyOpenedLongAgoNeverMovesTheGameBack) {
    test::FixtureGame game("two_copies", {.banks = 2, .currentCycle = 6, .decidedThrough = 16});
    SetProgramFolderForTesting(game.Folder().string());
    Copy b;
    ASSERT_EQ(b.Period(), "2.2");
    Copy a;
    for (const char* ran : {"2.2", "2.3", "2.4", "3.1"}) {
        a.commands.RunButton();
        ASSERT_EQ(a.Status(), std::string("Finished Running Cycle ") + ran);
    }
    ASSERT_EQ(game.Setting("CurrentCycle"), "10");
    ASSERT_EQ(game.Setting("HighCycle"), "9");

    b.commands.RunButton();
    EXPECT_EQ(b.Status(),
              "Finished Running Cycle 2.2; another copy of the program has moved the game on to Quarter 3.2: "
              "the settings file keeps that quarter, and the next Run replays to it");
    EXPECT_EQ(game.Setting("CurrentCycle"), "10");
    EXPECT_EQ(game.Setting("HighCycle"), "9");
    EXPECT_EQ(b.Period(), "3.2");
    EXPECT_EQ(b.gs->model.gcurrentcycle, 10);
    EXPECT_TRUE(b.commands.PrintEnabled()) << "B's run of 2.2 can be printed";

    // A re-runs 2.3: its own quarter is still the file's, so the game moves back to 2.4.
    a.commands.PeriodLeave("2.3");
    ASSERT_EQ(a.Period(), "2.3");
    a.commands.RunButton();
    EXPECT_EQ(
        a.Status(),
        "Finished Running Cycle 2.3; the game has been run to 3.1: type 3.2 in the period box to go on");
    EXPECT_EQ(game.Setting("CurrentCycle"), "8");
    EXPECT_EQ(game.Setting("HighCycle"), "9");
    EXPECT_EQ(a.Period(), "2.4");
    // B, which took the file's 3.2, runs it: A's 2.4 is earlier, so B's run moves the game on to
    // 3.3, as the same run in A would.
    b.commands.RunButton();
    EXPECT_EQ(b.Status(), "Finished Running Cycle 3.2");
    EXPECT_EQ(game.Setting("CurrentCycle"), "11");
    EXPECT_EQ(game.Setting("HighCycle"), "10");
    EXPECT_EQ(b.Period(), "3.3");
    SetProgramFolderForTesting("");
}

// Which quarter a Run leaves in the settings file when two copies share the folder: another copy's
// quarter stays only when it is later than the one this Run saves; otherwise the Run saves its next
// quarter, as a copy alone does, which moves the game back when an earlier quarter is re-run.
TEST(RunQuartersTest, ARunKeepsAnotherCopysQuarterOnlyWhenItIsLater) {
    const struct {
        const char* name;
        int runsOfA;          // A opens with B, at 2.2, and runs this many times first
        bool bRuns;           // else A runs once more itself
        const char* typed;    // the quarter typed into the runner's period box first ("": none)
        const char* ran;      // the quarter the runner's Run reports
        const char* current;  // "CurrentCycle" afterwards
        const char* period;   // the runner's period box afterwards
        const char* high;     // "HighCycle" afterwards: the highest quarter run never falls
        const char* after;    // what the runner's status line says after "Finished Running Cycle <ran>"
    } cases[] = {
        // B runs the very quarter A ran from the quarter both read: the Run saves the same next quarter,
        // as A's did, and B is not told of another copy.
        {"the quarter another copy ran", 1, true, "", "2.2", "7", "2.3", "6", ""},
        // B types the quarter the file now holds: its Run moves the game on, as A's would.
        {"the file's own quarter", 1, true, "2.3", "2.3", "8", "2.4", "7", ""},
        {"a later quarter than the file's", 1, true, "2.4", "2.4", "9", "3.1", "8", ""},
        // B runs the quarter it read, earlier than A's: A's quarter stays, and B is told.
        {"an earlier quarter than another copy's", 4, true, "", "2.2", "10", "3.2", "9",
         "; another copy of the program has moved the game on to Quarter 3.2: the settings file keeps "
         "that quarter, and the next Run replays to it"},
        // A alone re-runs 2.3 to mend it: the game moves back to 2.4, and A is told how to go on.
        {"an earlier quarter of its own", 3, false, "2.3", "2.3", "8", "2.4", "8",
         "; the game has been run to 2.4: type 3.1 in the period box to go on"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FixtureGame game("two_copies_rule", {.banks = 2, .currentCycle = 6, .decidedThrough = 16});
        SetProgramFolderForTesting(game.Folder().string());
        {
            Copy b;
            ASSERT_EQ(b.Period(), "2.2");
            Copy a;
            for (int run = 0; run < c.runsOfA; ++run) a.commands.RunButton();
            Copy& runner = c.bRuns ? b : a;
            if (*c.typed) {
                ASSERT_TRUE(runner.commands.PeriodLeave(c.typed)) << runner.Status();
            }
            runner.commands.RunButton();
            EXPECT_EQ(runner.Status(), std::string("Finished Running Cycle ") + c.ran + c.after);
            EXPECT_EQ(game.Setting("CurrentCycle"), c.current);
            EXPECT_EQ(runner.Period(), c.period);
            EXPECT_TRUE(runner.commands.PrintEnabled()) << "the run of " << c.ran << " can be printed";
            EXPECT_EQ(game.Setting("HighCycle"), c.high);
        }
        SetProgramFolderForTesting("");
    }
}

// Counts the replacements of the settings file from the end of the replay on.
class ReplacementCounter : public RunObserver {
  public:
    explicit ReplacementCounter(const std::filesystem::path& folder) : folder_(folder) {}
    ~ReplacementCounter() override {
        if (fd_ >= 0) ::close(fd_);
    }
    void RunCompleted(const ModelState&) override {
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0) ::inotify_add_watch(fd_, folder_.c_str(), IN_MOVED_TO);
    }
    // Replacements of GAMEINI.TLX seen so far; -1 when nothing was watched.
    int Replacements() const {
        if (fd_ < 0) return -1;
        int n = 0;
        alignas(inotify_event) char buf[4096];
        for (ssize_t got; (got = ::read(fd_, buf, sizeof buf)) > 0;) {
            for (char* p = buf; p < buf + got;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                if (e->len > 0 && std::strcmp(e->name, "GAMEINI.TLX") == 0) ++n;
                p += sizeof(inotify_event) + e->len;
            }
        }
        return n;
    }

  private:
    std::filesystem::path folder_;
    int fd_ = -1;
};

// The last quarter's "HighCycle" and the next "CurrentCycle" reach the file in one replacement,
// which waits for the disk once.
TEST(RunQuartersTest, TheRunsLastHighCycleAndNextQuarterAreOneReplacement) {
    test::FixtureGame game("one_replacement", {.banks = 1, .currentCycle = 7, .highCycle = 5});
    auto gs = game.Open();
    ReplacementCounter counter(game.Folder());
    const RunQuartersSave saved = RunCommand(*gs, &counter);
    ASSERT_EQ(gs->model.grunfailed, 0) << gs->model.grunmessage;
    EXPECT_TRUE(saved.saved);
    EXPECT_FALSE(saved.moved);
    EXPECT_EQ(saved.current, 8);
    EXPECT_EQ(counter.Replacements(), 1);
    EXPECT_EQ(game.Setting("HighCycle"), "7");
    EXPECT_EQ(game.Setting("CurrentCycle"), "8");
}

// A file that cannot be written keeps its quarter: the status line leads with that, the period box
// shows the file's quarter, and the next Run replays it, not the quarter after.
TEST(RunQuartersTest, AQuarterThatWasNotSavedLeadsTheStatusLine) {
    const struct {
        const char* name;
        bool readOnly;  // else a file-size limit, which stops a write part-way as a full disk does
    } cases[] = {{"file-size limit", false}, {"read-only file", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FixtureGame game("quarter_not_saved", {.banks = 1, .currentCycle = 7});
        const std::string before = test::ReadAll(game.SettingsFile());
        const std::string lead = "The game's quarter was not saved: could not write the settings file " +
                                 game.SettingsFile() + " (";
        const std::string then =
            "); the game stays at Quarter 2.3, which the next Run replays; Finished Running "
            "Cycle 2.3";
        auto attempt = [&] {
            SetProgramFolderForTesting(game.Folder().string());
            Copy copy;
            bool ok = true;
            for (int run = 1; run <= 2; ++run) {
                copy.commands.RunButton();
                const std::string status = copy.Status();
                const bool said = status.rfind(lead, 0) == 0 && status.find(then) != std::string::npos;
                if (!said || copy.Period() != "2.3" || copy.gs->model.gcurrentcycle != 7) {
                    ADD_FAILURE() << "run " << run << ": " << status << " | period " << copy.Period();
                    ok = false;
                }
            }
            SetProgramFolderForTesting("");
            return ok;
        };
        if (c.readOnly) {
            std::filesystem::permissions(game.SettingsFile(), std::filesystem::perms::owner_read |
                                                                  std::filesystem::perms::group_read |
                                                                  std::filesystem::perms::others_read);
            EXPECT_TRUE(test::AsUnprivilegedUser(game.Folder(), attempt));
            std::filesystem::permissions(game.SettingsFile(), std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add);
        } else {
            test::FileSizeLimit full(16);
            EXPECT_TRUE(attempt());
        }
        EXPECT_EQ(test::ReadAll(game.SettingsFile()), before);
    }
}

// Copy B stands at 2.2 as it read the file; copy A runs 2.2. B's Enter Decisions opens the form
// at 2.3, where the game now stands, and says why, so that B's decisions do not go into the quarter
// A already ran. A quarter the teacher typed into B's box stays.
TEST(RunQuartersTest, EnterDecisionsOpensAtTheQuarterAnotherCopyRanTheGameOnTo) {
    test::FixtureGame game("decide_after_other_run", {.banks = 2, .currentCycle = 6, .decidedThrough = 16});
    SetProgramFolderForTesting(game.Folder().string());
    struct FormWindow : test::QuietWindow {
        int formAt = 0;
        void ShowDecisionForm(GameState& gs, std::function<void()> closed) override {
            formAt = gs.model.gcurrentcycle;
            closed();
        }
    };
    auto bgs = MakeGameState();
    FormWindow bhost;
    MainCommands b(*bgs, bhost);
    b.Startup();
    ASSERT_EQ(b.View().period, "2.2");
    Copy a;
    a.commands.RunButton();
    ASSERT_EQ(game.Setting("CurrentCycle"), "7");

    b.EnterDecisions();
    EXPECT_EQ(bhost.formAt, 7);
    EXPECT_EQ(b.View().period, "2.3");
    EXPECT_TRUE(b.View().status.starts_with(
        "Finished Entering Decisions 2.3; another copy of the program had moved the game to Quarter 2.3"))
        << b.View().status;

    // The quarter the form showed last is the one the teacher works on here: A's run of 2.3 while
    // the form was open leaves B at 2.3, where a Run replays the decisions just entered.
    a.commands.RunButton();
    ASSERT_EQ(game.Setting("CurrentCycle"), "8");
    EXPECT_FALSE(b.FollowFileQuarter());
    EXPECT_EQ(b.View().period, "2.3");

    // The teacher types 2.2 into B's box to look at it again; A runs on to 3.1 meanwhile.
    ASSERT_TRUE(b.PeriodLeave("2.2"));
    a.commands.RunButton();
    ASSERT_EQ(game.Setting("CurrentCycle"), "9");
    b.EnterDecisions();
    EXPECT_EQ(bhost.formAt, 6);
    EXPECT_EQ(b.View().period, "2.2");
    EXPECT_EQ(b.View().status.find("another copy"), std::string::npos) << b.View().status;
    SetProgramFolderForTesting("");
}

// A Run whose save fails after another copy saved a quarter stands where the file says, the other
// copy's quarter, not where this copy read the file before the run: B read 2.2, A ran 2.2 (the file
// now holds 2.3), and B's run of 2.3 cannot be saved.
TEST(RunQuartersTest, AFailedSaveStandsAtTheQuarterAnotherCopySaved) {
    test::FixtureGame game("failed_after_other", {.banks = 2, .currentCycle = 6, .decidedThrough = 16});
    SetProgramFolderForTesting(game.Folder().string());
    Copy b;
    ASSERT_EQ(b.Period(), "2.2");
    Copy a;
    a.commands.RunButton();
    ASSERT_EQ(game.Setting("CurrentCycle"), "7");
    ASSERT_TRUE(b.commands.PeriodLeave("2.3"));
    const std::string before = test::ReadAll(game.SettingsFile());
    {
        test::FileSizeLimit full(16);
        b.commands.RunButton();
    }
    EXPECT_EQ(test::ReadAll(game.SettingsFile()), before);
    EXPECT_TRUE(
        b.Status().starts_with("The game's quarter was not saved: could not write the settings file "))
        << b.Status();
    EXPECT_NE(b.Status().find("; the game stays at Quarter 2.3, which the next Run replays; Finished Running "
                              "Cycle 2.3"),
              std::string::npos)
        << b.Status();
    EXPECT_EQ(b.Period(), "2.3");
    EXPECT_EQ(b.gs->model.gcurrentcycle, 7);
    SetProgramFolderForTesting("");
}

// Following another copy's quarter, as the window does whenever it is activated: the period box
// moves to the quarter another copy ran or moved the game to, once for each quarter the file gets,
// and keeps a run made here printable; a quarter the teacher chose here (typed into the box, or the
// one the decision form showed last) stays.
TEST(RunQuartersTest, TheWindowFollowsAnotherCopysQuarterUnlessOneWasChosenHere) {
    const struct {
        const char* name;
        std::function<void(Copy&)> before;  // what B does before A runs
        bool follows;
        const char* period;  // B's period box afterwards
    } cases[] = {
        {"nothing done here", [](Copy&) {}, true, "2.3"},
        {"a quarter typed here", [](Copy& b) { ASSERT_TRUE(b.commands.PeriodLeave("2.4")); }, false, "2.4"},
        {"a quarter typed here that is the one read",
         [](Copy& b) {
             ASSERT_TRUE(b.commands.PeriodLeave("2.3"));
             ASSERT_TRUE(b.commands.PeriodLeave("2.2"));
         },
         true, "2.3"},
        {"the decision form opened here", [](Copy& b) { b.commands.EnterDecisions(); }, false, "2.2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FixtureGame game("follow_quarter", {.banks = 2, .currentCycle = 6, .decidedThrough = 16});
        SetProgramFolderForTesting(game.Folder().string());
        {
            Copy b;
            Copy a;
            EXPECT_FALSE(b.commands.FollowFileQuarter()) << "nothing changed yet";
            c.before(b);
            a.commands.RunButton();
            ASSERT_EQ(game.Setting("CurrentCycle"), "7");
            EXPECT_EQ(b.commands.FollowFileQuarter(), c.follows);
            EXPECT_EQ(b.Period(), c.period);
            if (c.follows) {
                EXPECT_EQ(
                    b.Status(),
                    "Another copy of the program moved the game to Quarter 2.3, which the period box now "
                    "shows; Print Reports waits for a run: the next Run replays to Quarter 2.3, no run "
                    "was made since the program started");
                // All that follows from the quarter moves with it.
                EXPECT_EQ(b.gs->model.gcurrentcycle, 7);
                EXPECT_EQ(b.gs->model.gcurcycle.f(), 2.3f);
                EXPECT_EQ(b.gs->model.gperiodlabel(1).f(), 2.4f);
                // Once for each quarter the file gets.
                EXPECT_FALSE(b.commands.FollowFileQuarter());
                a.commands.RunButton();
                EXPECT_TRUE(b.commands.FollowFileQuarter());
                EXPECT_EQ(b.Period(), "2.4");
            }
        }
        SetProgramFolderForTesting("");
    }

    // A run made here stays printable when another copy runs the game on.
    test::FixtureGame game("follow_quarter_print", {.banks = 2, .currentCycle = 6, .decidedThrough = 16});
    SetProgramFolderForTesting(game.Folder().string());
    {
        Copy b;
        b.commands.RunButton();
        ASSERT_TRUE(b.commands.PrintEnabled());
        Copy a;
        ASSERT_EQ(a.Period(), "2.3");
        a.commands.RunButton();
        EXPECT_TRUE(b.commands.FollowFileQuarter());
        EXPECT_EQ(b.Period(), "2.4");
        EXPECT_TRUE(b.commands.PrintEnabled()) << b.commands.PrintOffReason();
    }
    SetProgramFolderForTesting("");
}

}  // namespace
}  // namespace tlx

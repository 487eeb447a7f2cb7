// What the status line tells of the game's files stands only as long as its cause: each note shown,
// its cause mended in the file, then the window activated and the same game chosen again, and the
// note is gone, with no command of it left on the line. A line's command is known from its messages:
// a game's name or a folder holding " with: " leaves it whole.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "commands/main_commands_fixture.h"
#include "commands/status_line.h"
#include "filesafety/write_advice.h"
#include "platform/profile_file.h"
#include "support/run_checks.h"

namespace tlx {
namespace {

namespace fs = std::filesystem;

bool Holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

void Append(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << bytes;
}

// The files of a fixture game as they were made, to put back.
struct Kept {
    std::string settings, decisions;
    explicit Kept(const test::FixtureGame& game)
        : settings(ReadAll(game.SettingsFile())), decisions(ReadAll(game.DecisionFile())) {}
    void PutBack(const test::FixtureGame& game) const {
        WriteAll(game.SettingsFile(), settings);
        fs::remove(game.DecisionFile());
        WriteAll(game.DecisionFile(), decisions);
    }
};

struct StandingNote {
    const char* name;
    std::function<void(const test::FixtureGame&)> cause;
    std::string told;  // what the note says, in part
    bool command;      // whether the note gives a command
};

const std::vector<StandingNote>& Notes() {
    static const std::vector<StandingNote> notes = {
        {"a section header without its bracket",
         [](const test::FixtureGame& game) { Append(game.SettingsFile(), "[DATA07\r\nName=Lost\r\n"); },
         "has text the program cannot read", false},
        {"a setting whose name holds a control character",
         [](const test::FixtureGame& game) { Append(game.SettingsFile(), "Ban\x01k=2\r\n"); },
         "holds control characters", false},
        {"a decision file cut short",
         [](const test::FixtureGame& game) { fs::resize_file(game.DecisionFile(), 30000); },
         "restore it from a backup", false},
        {"a decision file missing", [](const test::FixtureGame& game) { fs::remove(game.DecisionFile()); },
         "is missing, though the game", false},
        {"a named pipe at the decision file's name",
         [](const test::FixtureGame& game) {
             fs::remove(game.DecisionFile());
             ASSERT_EQ(::mkfifo(game.DecisionFile().c_str(), 0664), 0);
         },
         "stands where the file should be, and is no file", true},
        {"a data folder the settings file's others may write name",
         [](const test::FixtureGame& game) {
             const fs::path other = game.Folder() / "elsewhere";
             fs::create_directory(other);
             fs::permissions(other, fs::perms::owner_all);
             fs::permissions(game.Folder(), fs::perms::all);
             fs::permissions(game.SettingsFile(), fs::perms::owner_read | fs::perms::owner_write |
                                                      fs::perms::group_read | fs::perms::group_write |
                                                      fs::perms::others_read | fs::perms::others_write);
             game.SetSetting("DATADIRECTORY", other.string());
         },
         "data folder is not used", true},
    };
    return notes;
}

// The window activated again, as the window does it: the list and the quarter read again.
void Activate(test::Program& p) {
    p.commands.RefreshGames();
    p.commands.FollowFileQuarter();
    p.Settle();
}

TEST(StandingNotesTest, ANoteLeavesTheLineWithItsCause) {
    for (const StandingNote& note : Notes()) {
        SCOPED_TRACE(note.name);
        test::FixtureGame game("standing_notes", {.banks = 1, .currentCycle = 7, .highCycle = 7});
        const Kept kept(game);
        note.cause(game);
        test::Program p(game.Folder());
        const MainView& view = p.commands.View();
        p.commands.Startup();
        p.Settle();
        ASSERT_TRUE(Holds(view.status, note.told)) << view.status;
        if (note.command) {
            ASSERT_FALSE(view.command.empty()) << view.status;
            EXPECT_TRUE(view.status.ends_with(view.command)) << view.status;
        }
        const std::string shownCommand = view.command;

        // Mended in the file, then the window activated again: the note goes, and its command.
        kept.PutBack(game);
        fs::permissions(game.Folder(), fs::perms::owner_all);
        Activate(p);
        EXPECT_FALSE(Holds(view.status, note.told)) << view.status;
        EXPECT_EQ(view.command, "") << view.status;
        if (!shownCommand.empty()) {
            EXPECT_FALSE(Holds(view.status, shownCommand)) << view.status;
        }

        // The cause again, told as the game is chosen; mended, and the same game chosen again.
        note.cause(game);
        p.commands.ChooseGame(0);
        p.Settle();
        ASSERT_TRUE(Holds(view.status, note.told)) << view.status;
        kept.PutBack(game);
        fs::permissions(game.Folder(), fs::perms::owner_all);
        p.commands.ChooseGame(0);
        p.Settle();
        EXPECT_FALSE(Holds(view.status, note.told)) << view.status;
        EXPECT_EQ(view.command, "") << view.status;
        Activate(p);
        EXPECT_FALSE(Holds(view.status, note.told)) << view.status;
        EXPECT_EQ(view.command, "") << view.status;
    }
}

// A settings file whose games the program cannot read opens no game and says why; mended in an
// editor, the window activated again opens the game, and the note is gone.
TEST(StandingNotesTest, ASettingsFileMendedOpensItsGameOnceTheWindowIsActivated) {
    test::FixtureGame game("standing_unread", {.banks = 1, .currentCycle = 7, .highCycle = 7});
    const Kept kept(game);
    std::string cut = kept.settings;
    const size_t header = cut.find("[DATA01]");
    ASSERT_NE(header, std::string::npos);
    cut.erase(header + 7, 1);  // the game's section header without its bracket
    WriteAll(game.SettingsFile(), cut);
    test::Program p(game.Folder());
    const MainView& view = p.commands.View();
    p.commands.Startup();
    p.Settle();
    ASSERT_TRUE(Holds(view.status, "no game is opened")) << view.status;
    EXPECT_FALSE(p.commands.HasGame());
    Activate(p);
    EXPECT_TRUE(Holds(view.status, "no game is opened")) << "not mended yet: " << view.status;
    kept.PutBack(game);
    Activate(p);
    EXPECT_TRUE(p.commands.HasGame());
    EXPECT_FALSE(Holds(view.status, "no game is opened")) << view.status;
    EXPECT_FALSE(Holds(view.status, "cannot read")) << view.status;
}

// A game's name and its folder that hold " with: ", the words that lead a command: the line's command
// is the one its messages formed, whole, and a line that gives none gives none.
TEST(StandingNotesTest, AGameNameAndAPathHoldingWithLeaveTheCommandWhole) {
    test::FixtureGame game("class with: folder", {.banks = 1, .currentCycle = 7, .highCycle = 7});
    ASSERT_TRUE(Holds(game.DecisionFile(), " with: "));
    // A "Pattern" that names no game: the start names the game it opens in its place.
    ASSERT_TRUE(WritePrivateProfileString("Data", "Pattern", "99", game.SettingsFile()));
    const Kept kept(game);
    fs::remove(game.DecisionFile());
    ASSERT_EQ(::mkfifo(game.DecisionFile().c_str(), 0664), 0);
    test::Program p(game.Folder());
    const MainView& view = p.commands.View();
    p.commands.Startup();
    p.Settle();
    ASSERT_TRUE(Holds(view.status, "Fixture class with: folder")) << view.status;
    const std::string rm = "rm " + ShellQuoted(game.DecisionFile());
    EXPECT_EQ(view.command, rm) << view.status;
    EXPECT_TRUE(view.status.ends_with(" with: " + rm)) << view.status;

    kept.PutBack(game);
    Activate(p);
    p.commands.ChooseGame(0);
    p.Settle();
    EXPECT_EQ(view.command, "") << view.status;
    // A line that names the game gives no command for its words.
    p.commands.Startup();
    ASSERT_TRUE(Holds(view.status, "Fixture class with: folder")) << view.status;
    EXPECT_EQ(view.command, "") << view.status;
    p.commands.RunButton();
    p.Settle();
    EXPECT_TRUE(view.status.starts_with("Finished Running Cycle")) << view.status;
    EXPECT_EQ(view.command, "") << view.status;
}

// The line said from its messages: the words joined, the first with a capital, the one command of
// them all last; a note taken off takes its command with it.
TEST(StandingNotesTest, TheLineIsSaidFromItsMessages) {
    WriteAdvice wayOut;
    wayOut.waysOut.push_back({WayOut::kSelf, "this user", "take the line out", "sed -i '4d' 'a with: b'"});
    std::string text, command;
    StatusLine line(&text, &command);
    EXPECT_EQ(text, kEmptyStatus);
    line.Add("finished Running Cycle 2.3");
    line.Add("The game 'x with: y' was read", {}, LineNote::Settings);
    line.Add("the folder is refused", wayOut, LineNote::DataFolder);
    line.Add("Print Reports waits for a run", {}, LineNote::PrintOff);
    EXPECT_EQ(text,
              "Finished Running Cycle 2.3; the game 'x with: y' was read; the folder is refused; Print "
              "Reports waits for a run; this user can take the line out with: sed -i '4d' 'a with: b'");
    EXPECT_EQ(command, "sed -i '4d' 'a with: b'");
    line.Place(LineNote::StalePrints, {{"the printed reports of 2.2 are stale"}});
    EXPECT_TRUE(Holds(text, "refused; the printed reports of 2.2 are stale; Print Reports")) << text;
    line.Renew({LineNote::Settings, LineNote::DataFolder},
               {{"The game 'x with: y' was read", {}, LineNote::Settings}});
    EXPECT_EQ(
        text,
        "Finished Running Cycle 2.3; the game 'x with: y' was read; the printed reports of 2.2 are stale; "
        "Print Reports waits for a run");
    EXPECT_EQ(command, "");
}

}  // namespace
}  // namespace tlx

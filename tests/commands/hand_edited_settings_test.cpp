// Settings files as teachers edit them in a text editor: each is started, run, its options saved
// and a game added through the main window's commands, and each command changes only the lines of
// the settings it writes, in the file's own line ends; every other byte stays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "commands/game_state.h"
#include "commands/main_commands.h"
#include "commands/main_commands_fixture.h"
#include "commands/options_logic.h"
#include "filesafety/write_failure.h"
#include "gamefiles/new_game.h"
#include "platform/profile_file.h"
#include "platform/program_info.h"
#include "platform/registry_store.h"
#include "platform/text_encoding.h"
#include "printing/print_job.h"
#include "printing/recording_device.h"
#include "reports/report_pages.h"
#include "state/economy.h"
#include "support/print_everything.h"
#include "support/quiet_window.h"
#include "support/run_checks.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

namespace fs = std::filesystem;
using test::ReadAll;
using test::WriteAll;

// The options dialog as a teacher uses it: a new instructor and another economy, saved.
class EditingHost : public test::QuietWindow {
  public:
    void ShowGameOptions(GameState& gs, std::function<void()> closed) override {
        ++dialogs;
        if (edit) {
            OptionsSession session = LoadOptionsForm(gs.settings, nullptr);
            OptionsForm form = session.shown;
            form.Prof = instructor;
            form.economy = 4;
            saved = SaveOptions(gs.settings, gs.model, gs.print, gs.printer, gs.catalogue, session, form,
                                &message);
        }
        closed();
    }
    bool edit = true;
    std::string instructor = "Someone New";
    int dialogs = 0;
    bool saved = false;
    std::string message;
};

// A line with its own line end, as the file holds it.
std::vector<std::string> FileLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        end += bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        lines.push_back(bytes.substr(start, end - start));
        start = end;
    }
    return lines;
}

// The lines only before and the lines only after, by the longest run of lines both keep in order.
std::pair<std::vector<std::string>, std::vector<std::string>> Difference(const std::string& before,
                                                                         const std::string& after) {
    const std::vector<std::string> a = FileLines(before), b = FileLines(after);
    std::vector<std::vector<int>> keep(a.size() + 1, std::vector<int>(b.size() + 1, 0));
    for (size_t i = a.size(); i-- > 0;)
        for (size_t j = b.size(); j-- > 0;)
            keep[i][j] = a[i] == b[j] ? keep[i + 1][j + 1] + 1 : std::max(keep[i + 1][j], keep[i][j + 1]);
    std::vector<std::string> gone, added;
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        if (i < a.size() && j < b.size() && a[i] == b[j]) {
            ++i, ++j;
        } else if (j == b.size() || (i < a.size() && keep[i + 1][j] >= keep[i][j + 1])) {
            gone.push_back(a[i++]);
        } else {
            added.push_back(b[j++]);
        }
    }
    return {gone, added};
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Visible(std::string s) {
    std::string out;
    for (char c : s)
        out += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

// The file changed from before to after in the settings given and nothing else: a line that held
// one of them now holds the new value after its own spelling and blanks, with its own line end; a
// setting the file lacked is a new line "key=value" with the file's line end. The last line of a
// file without a final line break may gain one. Each setting (given as the file's bytes) reads back
// from the game's section.
void ExpectOnlySettingsChanged(const std::string& before, const std::string& after, const std::string& le,
                               const std::string& section,
                               const std::vector<std::pair<std::string, std::string>>& settings,
                               const std::string& file) {
    auto [gone, added] = Difference(before, after);
    std::vector<bool> done(settings.size(), false);
    auto take = [&](const std::string& line) {
        const auto at = std::find(added.begin(), added.end(), line);
        if (at == added.end()) return false;
        added.erase(at);
        return true;
    };
    for (const std::string& line : gone) {
        const std::string end = line.substr(line.find_last_not_of("\r\n") + 1);
        if (end.empty() && take(line + le)) continue;  // the last line got its line end
        const size_t eq = line.find('=');
        ASSERT_NE(eq, std::string::npos) << "a line changed that holds no setting: " << Visible(line);
        std::string key = line.substr(0, eq);
        key.erase(0, key.find_first_not_of(" \t"));
        key.erase(key.find_last_not_of(" \t") + 1);
        const auto s = std::find_if(settings.begin(), settings.end(),
                                    [&](const auto& kv) { return Lower(kv.first) == Lower(key); });
        ASSERT_NE(s, settings.end()) << "a setting changed that the command does not write: "
                                     << Visible(line);
        const size_t value = line.find_first_not_of(" \t", eq + 1);
        const std::string kept = line.substr(0, std::min(value, line.size() - end.size()));
        EXPECT_TRUE(take(kept + s->second + (end.empty() ? le : end)))
            << Visible(line) << " was not rewritten in place as " << s->first << "=" << s->second;
        done[static_cast<size_t>(s - settings.begin())] = true;
    }
    for (size_t k = 0; k < settings.size(); ++k) {
        if (done[k]) continue;
        EXPECT_TRUE(take(settings[k].first + "=" + settings[k].second + le))
            << settings[k].first << " was not added with the file's line end";
    }
    for (const std::string& line : added) ADD_FAILURE() << "a line was added: " << Visible(line);
    for (const auto& [key, value] : settings)
        EXPECT_EQ(GetPrivateProfileString(section, key, "", file), ToUtf8(value)) << key;
}

// The lines of a file, each ended by le; the last one without it when finalBreak is false.
std::string Join(const std::vector<std::string>& lines, const std::string& le, bool finalBreak = true) {
    std::string bytes;
    for (size_t i = 0; i < lines.size(); ++i)
        bytes += lines[i] + (i + 1 < lines.size() || finalBreak ? le : "");
    return bytes;
}

// Game 01 as a teacher keeps it, without the two print settings start-up adds (Printdate and
// PrintCover), each line replaceable by a case.
std::vector<std::string> FallTerm(const std::vector<std::pair<std::string, std::string>>& replaced = {},
                                  const std::vector<std::string>& added = {}) {
    std::vector<std::string> lines = {
        "[DATA01]",        "Name=Fall Term",     "Instructor=Dr. Ames", "Assistant=B. Oyelaran",
        "Course=Fin 430",  "Section=Tuesday",    "CurrentCycle=7",      "HighCycle=5",
        "Numberofbanks=2", "Bank1=First Street", "Bank2=Second Street", "Bank1Players=3",
        "Bank2Players=2",  "Economy=3",          "Position=2",          "Competitive=N",
        "PrintHeader=Y",   "PrintReverse=N",     "OneCopyPerPlayer=Y",  "BreakUpByBank=Y",
    };
    for (const auto& [from, to] : replaced) {
        const auto at = std::find(lines.begin(), lines.end(), from);
        if (at != lines.end()) *at = to;
    }
    lines.insert(lines.end(), added.begin(), added.end());
    return lines;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(HandEditedSettingsTest, EachCommandWritesOnlyTheLinesItChanges) {
    using Text = std::vector<std::string>;
    const std::string longCourse(700, 'C');
    struct Outcome {
        std::vector<std::string> games;  // the game list at start-up
        std::string bank2;               // bank 2's name as read, in UTF-8
        std::string nameless;            // the section named on the start-up note
        std::string newSection;          // where New Game puts its game
    };
    const Outcome plain{{"Fall Term"}, "Second Street", "", "Data02"};
    auto bank2 = [&](const std::string& name) {
        Outcome o = plain;
        o.bank2 = name;
        return o;
    };
    auto nameless = [&](const std::string& section, const std::string& newSection,
                        const std::vector<std::string>& games = {"Fall Term"}) {
        return Outcome{games, "Second Street", section, newSection};
    };
    const std::string credit =
        "Cr\xC3\xA9"
        "dit Coop\xC3\xA9ratif";
    const std::string mueller =
        "M\xC3\xBC"
        "ller";
    const struct {
        const char* name;
        std::string bytes;
        std::string le;  // the file's line end
        Outcome out;
        // When set: the whole file after start-up, byte for byte.
        std::string started = "";
        // The instructor typed in the options (UTF-8) and as the file then holds it; with a typed
        // one, the whole file after the save is compared byte for byte.
        std::string instructor = "";
        std::string instructorBytes = "";
    } cases[] = {
        {"CR LF", Join(Text{"[DATA]", "Pattern=01", ""} + FallTerm(), "\r\n"), "\r\n", plain},
        {"LF only", Join(Text{"[DATA]", "Pattern=01", ""} + FallTerm(), "\n"), "\n", plain},
        {"CR only", Join(Text{"[DATA]", "Pattern=01", ""} + FallTerm(), "\r"), "\r", plain},
        {"a UTF-8 byte-order mark",
         "\xEF\xBB\xBF" + Join(Text{"[DATA]", "LowP=1.4", ""} + FallTerm(), "\r\n"), "\r\n", plain},
        {"comments of both kinds, indented or not",
         Join(Text{"# Finance 301 games, edited by hand", "; kept since 2019", "[DATA]",
                   "  ; the printer comes later", ""} +
                  FallTerm({{"Section=Tuesday", "   # section A, Tuesday"}},
                           {"\t; the second bank joined in week 3", "#Economy=5", ";Position=1",
                            "##############################"}),
              "\n", false),
         "\n", plain},
        {"notes that are no comments",
         Join(Text{"REM note", "// note", "[DATA]", "Pattern=01", "Notes for next term", ""} +
                  FallTerm({{"Section=Tuesday", "-- moved to Thursday --"}}),
              "\r\n"),
         "\r\n", plain},
        {"blank lines",
         Join(Text{"", "", "[DATA]", "", "Pattern=01", "   ", "", ""} +
                  FallTerm({{"Economy=3", ""}, {"Position=2", "\t"}},
                           {"", "Economy=3", "Position=2", "   ", ""}),
              "\r\n"),
         "\r\n", plain},
        {"spaces and tabs around \"=\" and before a key",
         Join(FallTerm({{"Name=Fall Term", "  Name = Fall Term"},
                        {"CurrentCycle=7", "\tCurrentCycle\t=\t7"},
                        {"HighCycle=5", "HighCycle =5"},
                        {"Instructor=Dr. Ames", " Instructor \t= Dr. Ames"},
                        {"Economy=3", "  Economy=  3  "},
                        {"Bank2=Second Street", "\tBank2 = Second Street"}}),
              "\r\n"),
         "\r\n", plain},
        {"names in other letter case",
         Join(Text{"[data]", "PATTERN=01", ""} + FallTerm({{"[DATA01]", "[data01]"},
                                                           {"Name=Fall Term", "NAME=Fall Term"},
                                                           {"CurrentCycle=7", "currentcycle=7"},
                                                           {"HighCycle=5", "HIGHCYCLE=5"},
                                                           {"Instructor=Dr. Ames", "INSTRUCTOR=Dr. Ames"},
                                                           {"Economy=3", "economy=3"},
                                                           {"Numberofbanks=2", "NUMBEROFBANKS=2"},
                                                           {"Bank2=Second Street", "bank2=Second Street"}}),
              "\n"),
         "\n", plain},
        {"unknown keys and sections",
         Join(Text{"[Grading]", "Weight=40", "Curve=none", ""} +
                  FallTerm({}, {"Room=B12", "Textbook=Bank Management, 9th ed."}) +
                  Text{"", "[Zzz Notes]", "Colour=blue"},
              "\r\n"),
         "\r\n", plain},
        {"no final line break", Join(Text{"[DATA]", "Pattern=01", ""} + FallTerm(), "\r\n", false), "\r\n",
         plain},
        {"no final line break in an LF file", Join(FallTerm(), "\n", false), "\n", plain},
        {"a very long value",
         Join(FallTerm({{"Course=Fin 430", "Course=" + longCourse}}, {"Remarks=" + std::string(2000, 'r')}),
              "\r\n"),
         "\r\n", plain},
        {"a UTF-8 bank name, and an instructor typed with an umlaut",
         Join(FallTerm({{"Bank2=Second Street",
                         "Bank2=Cr\xC3\xA9"
                         "dit Coop\xC3\xA9ratif"}}),
              "\r\n"),
         "\r\n", bank2(credit), "", mueller, mueller},
        {"a Latin-1 bank name",
         Join(FallTerm({{"Bank2=Second Street",
                         "Bank2=Cr\xE9"
                         "dit Coop\xE9ratif"}}),
              "\n"),
         "\n", bank2(credit)},
        // The options save an instructor with an umlaut into a file whose course is in Latin-1: the
        // file stays Latin-1, so that no editor shows one of the two garbled.
        {"a Latin-1 course, and an instructor typed with an umlaut",
         Join(FallTerm({{"Course=Fin 430",
                         "Course=\xC9"
                         "conomie"}}),
              "\n"),
         "\n", plain, "", mueller,
         "M\xFC"
         "ller"},
        // The settings start-up adds go after the game's last setting, not between the comment
        // that leads into the next game and its header.
        {"a comment that leads into the next game",
         Join(FallTerm() +
                  Text{"", "; ---- game 2 (Thursday) ----", "[DATA02]", "Name=Thursday", "CurrentCycle=6"},
              "\n"),
         "\n", Outcome{{"Fall Term", "Thursday"}, "Second Street", "", "Data03"},
         Join(FallTerm() + Text{"printdate=Y", "PrintCover=N", "", "; ---- game 2 (Thursday) ----",
                                "[DATA02]", "Name=Thursday", "CurrentCycle=6"},
              "\n")},
        {"\"=\" inside a value",
         Join(FallTerm({{"Assistant=B. Oyelaran", "Assistant=B. Oyelaran = TA, room=B12"},
                        {"Bank2=Second Street", "Bank2=Second=Street"}}),
              "\r\n"),
         "\r\n", bank2("Second=Street")},
        {"an empty value",
         Join(FallTerm({{"Course=Fin 430", "Course="}, {"Section=Tuesday", "Section=   "}}), "\r\n"), "\r\n",
         plain},
        {"a second game whose name is empty",
         Join(FallTerm() + Text{"", "[DATA02]", "Name=", "CurrentCycle=9", "Numberofbanks=4"}, "\r\n"),
         "\r\n", nameless("DATA02", "Data03")},
        {"a second game whose name is blank",
         Join(FallTerm() + Text{"", "[DATA02]", "Name=   \t", "CurrentCycle=9", "Numberofbanks=4"}, "\n"),
         "\n", nameless("DATA02", "Data03")},
        {"a second game whose name is commented out with \";\"",
         Join(Text{"[DATA05]", ";Name=Old section", "Economy=2"} + FallTerm(), "\r\n"), "\r\n",
         nameless("DATA05", "Data02")},
        {"a second game whose name is commented out with \"#\"",
         Join(FallTerm() + Text{"", "[DATA02]", "  # spring, not yet", "#Name=Spring", "CurrentCycle=6"},
              "\n"),
         "\n", nameless("DATA02", "Data03")},
        {"a game without a name between two games",
         Join(FallTerm() + Text{"[DATA02]", "Course=Fin 440"} +
                  Text{"[DATA03]", "Name=Spring", "CurrentCycle=6"},
              "\r\n"),
         "\r\n", nameless("DATA02", "Data04", {"Fall Term", "Spring"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's decision file: both banks have decided through 2.3.
        test::FixtureGame game("hand_edited", {.banks = 2, .currentCycle = 7, .economy = 3});
        const std::string ini = game.SettingsFile();
        WriteAll(ini, c.bytes);
        SetProgramFolderForTesting(game.Folder().string());
        auto gs = MakeGameState();
        EditingHost host;
        MainCommands commands(*gs, host);

        // Start-up lists the game, reads its settings as the teacher wrote them and adds the two
        // print settings the section lacks.
        commands.Startup();
        const std::string status = commands.View().status;
        EXPECT_EQ(commands.View().games, c.out.games) << status;
        ASSERT_EQ(commands.View().selected, 0) << status;
        EXPECT_EQ(status.find("cannot read"), std::string::npos) << status;
        // The game was run in an earlier sitting, so the line ends with why Print Reports is off.
        const std::string waits =
            "Print Reports waits for a run: the next Run replays to Quarter 2.3, no run "
            "was made since the program started";
        if (c.out.nameless.empty()) {
            EXPECT_EQ(status, waits);
        } else {
            EXPECT_EQ(status, "Section [" + c.out.nameless + "] of the settings file " + ini +
                                  " has no game name, so it is not in the game list; New Game leaves its "
                                  "number to it; " +
                                  waits);
        }
        EXPECT_EQ(commands.View().period, "2.3");
        EXPECT_EQ(gs->model.gnumberofbanks, 2);
        EXPECT_EQ(gs->model.gbankname(2), c.out.bank2);
        const std::string started = ReadAll(ini);
        ExpectOnlySettingsChanged(c.bytes, started, c.le, "DATA01", {{"printdate", "Y"}, {"PrintCover", "N"}},
                                  ini);
        if (!c.started.empty()) {
            EXPECT_EQ(Visible(started), Visible(c.started));
        }

        // The Run saves the next quarter and the highest quarter run.
        commands.RunButton();
        ASSERT_EQ(gs->model.grunfailed, 0) << gs->model.grunmessage;
        EXPECT_EQ(commands.View().status.find("not saved"), std::string::npos) << commands.View().status;
        EXPECT_EQ(commands.View().period, "2.4");
        const std::string run = ReadAll(ini);
        ExpectOnlySettingsChanged(started, run, c.le, "DATA01", {{"CurrentCycle", "8"}, {"HighCycle", "7"}},
                                  ini);

        // The options dialog saves a new instructor and another economy.
        if (!c.instructor.empty()) host.instructor = c.instructor;
        commands.SetOptions();
        EXPECT_TRUE(host.saved) << host.message;
        const std::string optioned = ReadAll(ini);
        const std::string instructor = c.instructor.empty() ? host.instructor : c.instructorBytes;
        ExpectOnlySettingsChanged(run, optioned, c.le, "DATA01",
                                  {{"Instructor", instructor}, {"Economy", "4"}}, ini);
        if (!c.instructor.empty()) {
            std::string expected = run;
            const std::string from = "Instructor=Dr. Ames" + c.le, economy = "Economy=3" + c.le;
            ASSERT_NE(expected.find(from), std::string::npos);
            expected.replace(expected.find(from), from.size(), "Instructor=" + c.instructorBytes + c.le);
            expected.replace(expected.find(economy), economy.size(), "Economy=4" + c.le);
            EXPECT_EQ(Visible(optioned), Visible(expected));
            EXPECT_EQ(gs->settings.ginstructor, c.instructor);
        }

        // New Game adds its section at the end of the file, in the file's line ends, under a number
        // no section holds; selecting it adds the one setting a new game's section lacks.
        host.edit = false;
        commands.NewGame();
        const std::string nn = c.out.newSection.substr(4);
        std::vector<std::string> games = c.out.games;
        games.push_back("New Game " + nn);
        EXPECT_EQ(commands.View().games, games) << commands.View().status;
        EXPECT_EQ(host.dialogs, 2);
        std::string expected = optioned;
        const std::vector<std::string> lines = FileLines(optioned);
        if (lines.back().find_first_of("\r\n") == std::string::npos) expected += c.le;
        if (lines.back().find_first_not_of(" \t\r\n") != std::string::npos) expected += c.le;
        expected += "[" + c.out.newSection + "]" + c.le;
        for (const auto& [key, value] : NewGameKeys("New Game " + nn)) expected += key + "=" + value + c.le;
        expected += "BreakUpByBank=Y" + c.le;
        EXPECT_EQ(Visible(ReadAll(ini)), Visible(expected));
        EXPECT_TRUE(fs::exists(game.Folder() / ("DECIS" + nn + ".TLX")));
        SetProgramFolderForTesting("");
    }
}

// Values as teachers type them by hand. A value in quotes is read without them; a value the game
// cannot use as written is named on the start-up note with the value used in its place, again when
// the game is chosen and after a Run, and nothing is written back for it. Either way the game runs
// as the file with the value it uses, written plainly, runs: bit for bit.
TEST(HandEditedSettingsTest, QuotedAndUnusableValuesAreReadAsTheGameUsesThem) {
    using Lines = std::vector<std::pair<std::string, std::string>>;
    const struct {
        const char* name;
        Lines typed;  // the fixture's lines and what the teacher typed in their place
        Lines plain;  // the fixture's lines and the values the game uses, written plainly
        std::string note;
        std::string listed = "Fixture typed";
        std::string period = "2.3";
        std::string run = "Finished Running Cycle 2.3";  // the start of the Run's status
    } cases[] = {
        {"an economy in double quotes", {{"Economy=3", "Economy=\"3\""}}, {}, ""},
        {"a position in single quotes", {{"Position=1", "Position='1'"}}, {}, ""},
        {"a quarter in double quotes", {{"CurrentCycle=7", "CurrentCycle=\"7\""}}, {}, ""},
        {"a name in double quotes, and a game whose quoted name is empty",
         {{"Name=Fixture typed", "Name=\"Fin 301 Tue\""},
          {"BreakUpByBank=Y\r\n", "BreakUpByBank=Y\r\n\r\n[DATA02]\r\nName=\"\"\r\nCurrentCycle=9\r\n"}},
         {},
         "Section [DATA02] of the settings file <ini> has no game name, so it is not in the game list",
         "Fin 301 Tue"},
        {"an economy above 8",
         {{"Economy=3", "Economy=9"}},
         {{"Economy=3", "Economy=1"}},
         "Setting Economy=9 of game 01 is out of range; using 1"},
        {"an economy that is no number",
         {{"Economy=3", "Economy=abc"}},
         {{"Economy=3", "Economy=1"}},
         "Setting Economy=abc of game 01 is not a number; using 1"},
        {"economy 0",
         {{"Economy=3", "Economy=0"}},
         {{"Economy=3", "Economy=1"}},
         "Setting Economy=0 of game 01 is out of range; using 1"},
        {"an economy with a fraction",
         {{"Economy=3", "Economy=2.5"}},
         {{"Economy=3", "Economy=2"}},
         "Setting Economy=2.5 of game 01 is not a whole number; using 2"},
        {"a third position",
         {{"Position=1", "Position=3"}},
         {{"Position=1", "Position=2"}},
         "Setting Position=3 of game 01 is out of range; using 2"},
        {"a position that is no number",
         {{"Position=1", "Position=first"}},
         {{"Position=1", "Position=2"}},
         "Setting Position=first of game 01 is not a number; using 2"},
        {"banks that are no number",
         {{"Numberofbanks=2", "Numberofbanks=two"}},
         {{"Numberofbanks=2", "Numberofbanks=1"}},
         "Setting Numberofbanks=two of game 01 is not a number; using 1"},
        {"banks with a fraction",
         {{"Numberofbanks=2", "Numberofbanks=2.5"}},
         {{"Numberofbanks=2", "Numberofbanks=2"}},
         "Setting Numberofbanks=2.5 of game 01 is not a whole number; using 2"},
        {"a quarter with a fraction",
         {{"CurrentCycle=7", "CurrentCycle=7.6"}},
         {},
         "Setting CurrentCycle=7.6 of game 01 is not a whole number; using 7 (Quarter 2.3)"},
        {"a quarter that is no number",
         {{"CurrentCycle=7", "CurrentCycle=abc"}},
         {{"CurrentCycle=7", "CurrentCycle=0"}},
         "Setting CurrentCycle=abc of game 01 is not a number; using 0 (Quarter 0.4)",
         "Fixture typed",
         "0.4",
         "Cannot run Quarter 0.4"},
        {"a competitive quarter that is no number",
         {{"Competitive=N", "Competitive=Y"}, {"CompQuarter=2.4", "CompQuarter=soon"}},
         {{"Competitive=N", "Competitive=Y"}, {"CompQuarter=2.4", "CompQuarter=0"}},
         "Setting CompQuarter=soon of game 01 is not a number; using 0.0, competing from Quarter 1.1"},
        {"a competitive quarter that is no quarter",
         {{"Competitive=N", "Competitive=Y"}, {"CompQuarter=2.4", "CompQuarter=1.5"}},
         // Competition starts with the first quarter from 1.5 on: 2.1.
         {{"Competitive=N", "Competitive=Y"}, {"CompQuarter=2.4", "CompQuarter=2.1"}},
         "Setting CompQuarter=1.5 of game 01 is not a quarter from 0.1 to 5.4; using 1.5, competing from "
         "Quarter 2.1"},
        // A number between two quarters is named as it is, not as the quarter one decimal would
        // show (2.3): the run competes from 2.4.
        {"a competitive quarter between two quarters",
         {{"Competitive=N", "Competitive=Y"}, {"CompQuarter=2.4", "CompQuarter=2.35"}},
         {{"Competitive=N", "Competitive=Y"}, {"CompQuarter=2.4", "CompQuarter=2.4"}},
         "Setting CompQuarter=2.35 of game 01 is not a quarter from 0.1 to 5.4; using 2.35, competing from "
         "Quarter 2.4"},
        {"a competitive quarter after every quarter",
         {{"Competitive=N", "Competitive=Y"}, {"CompQuarter=2.4", "CompQuarter=9.1"}},
         {{"Competitive=N", "Competitive=N"}},
         "Setting CompQuarter=9.1 of game 01 is not a quarter from 0.1 to 5.4; using 9.1, never competing"},
    };
    // The fixture's settings with lines replaced; every "from" must be there.
    auto rewrite = [](const test::FixtureGame& game, const Lines& lines) {
        std::string bytes = ReadAll(game.SettingsFile());
        for (const auto& [from, to] : lines) {
            const size_t at = bytes.find(from);
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos) bytes.replace(at, from.size(), to);
        }
        WriteAll(game.SettingsFile(), bytes);
        return bytes;
    };
    const test::FixtureOptions options{.banks = 2, .currentCycle = 7, .economy = 3};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The game with the value the game uses, written plainly: what the teacher's file must run as.
        test::FixtureGame plain("plain", options);
        Lines plainLines = c.plain;
        plainLines.emplace_back("Name=Fixture plain", "Name=Fixture typed");
        rewrite(plain, plainLines);
        SetProgramFolderForTesting(plain.Folder().string());
        auto reference = MakeGameState();
        test::QuietWindow referenceHost;
        MainCommands referenceCommands(*reference, referenceHost);
        referenceCommands.Startup();
        referenceCommands.RunButton();

        test::FixtureGame game("typed", options);
        const std::string ini = game.SettingsFile();
        const std::string typed = rewrite(game, c.typed);
        SetProgramFolderForTesting(game.Folder().string());
        auto gs = MakeGameState();
        test::QuietWindow host;
        MainCommands commands(*gs, host);
        commands.Startup();
        std::string note = c.note;
        if (const size_t at = note.find("<ini>"); at != std::string::npos) note.replace(at, 5, ini);
        const std::string status = commands.View().status;
        EXPECT_EQ(commands.View().games, std::vector<std::string>{c.listed}) << status;
        EXPECT_EQ(commands.View().period, c.period);
        if (note.empty()) {
            EXPECT_EQ(status.find("Setting "), std::string::npos) << status;
        } else {
            EXPECT_NE(status.find(note), std::string::npos) << status;
        }
        EXPECT_EQ(ReadAll(ini), typed) << "nothing is written back for a value the game cannot use";

        // The note comes again when the game is chosen.
        commands.ChooseGame(0);
        if (!note.empty()) {
            EXPECT_NE(commands.View().status.find(note), std::string::npos) << commands.View().status;
        }

        commands.RunButton();
        const std::string run = commands.View().status;
        EXPECT_EQ(run.rfind(c.run, 0), 0u) << run;
        EXPECT_EQ(referenceCommands.View().status.rfind(c.run, 0), 0u) << referenceCommands.View().status;
        if (!gs->run.Holds()) {
            EXPECT_FALSE(reference->run.Holds());
            SetProgramFolderForTesting("");
            continue;
        }
        ASSERT_TRUE(reference->run.Holds());
        EXPECT_TRUE(test::ImagesIdentical(test::CaptureBankVectors(*gs->run.model),
                                          test::CaptureBankVectors(*reference->run.model)));
        EXPECT_EQ(gs->run.banks, reference->run.banks);
        // (A Run reads back the quarter it saved, so a quarter's note does not come again.)
        if (c.note.rfind("Setting ", 0) == 0 && c.note.find("CurrentCycle") == std::string::npos) {
            EXPECT_NE(run.find(note), std::string::npos) << "the Run reads the settings back: " << run;
        }
        // What the Run writes, it writes plainly.
        EXPECT_NE(ReadAll(ini).find("\r\nCurrentCycle=8\r\n"), std::string::npos) << ReadAll(ini);
        SetProgramFolderForTesting("");
    }
}

// The report size a teacher typed into the settings file is read as the font chooser reads a size:
// one the reports cannot print in is told at start-up, in the options dialog and on the status
// line after the print, which prints in 10 points; a size they print in goes without a word.
class PrintingWindow : public test::QuietWindow {
  public:
    bool ShowReportDialog(GameState& gs, std::function<void()> closed) override {
        test::PrintAsTheDialogOpens(gs, device, ReportPages{},
                                    [](ReportDialogModel& dialog) { dialog.createSpreadsheets = false; });
        closed();
        return true;
    }
    RecordingDevice device;
};

TEST(HandEditedSettingsTest, AReportSizeIsReadAsTheFontChooserReadsIt) {
    const std::string told = " is not a font size from 4 to 14: the reports print in 10 points";
    const struct {
        const char* stored;
        double prints;
        bool noted;
    } cases[] = {
        {"10abc", 10, true}, {"1e1", 10, true}, {"3", 10, true},     {"99", 10, true}, {"", 10, false},
        {"2,5", 10, true},   {"12", 12, false}, {"9.5", 9.5, false}, {"0", 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        test::FixtureGame game("font_size", {.banks = 1, .currentCycle = 7});
        std::string bytes = ReadAll(game.SettingsFile());
        bytes.replace(0, 8, "[DATA]\r\nFONT=Liberation Serif\r\nFONTSIZE=" + std::string(c.stored) + "\r\n");
        WriteAll(game.SettingsFile(), bytes);
        SetProgramFolderForTesting(game.Folder().string());
        auto gs = MakeGameState();
        PrintingWindow window;
        MainCommands commands(*gs, window);
        commands.Startup();
        const std::string note =
            c.noted ? "The settings file's FONTSIZE=" + std::string(c.stored) + told : "";
        EXPECT_EQ(commands.View().status.rfind(note + (c.noted ? "; " : "") + "Print Reports waits", 0), 0u)
            << commands.View().status;
        commands.RunButton();
        commands.PrintReports();
        EXPECT_EQ(window.device.Font().size, c.prints);
        const std::string status = commands.View().status;
        EXPECT_EQ(status.rfind("Finished Running Reports 2.3", 0), 0u) << status;
        EXPECT_EQ(status.find("FONTSIZE=" + std::string(c.stored) + told) != std::string::npos, c.noted)
            << status;
        // The file keeps what the teacher wrote.
        EXPECT_EQ(GetPrivateProfileString("DATA", "FONTSIZE", "(none)", game.SettingsFile()), c.stored);
        SetProgramFolderForTesting("");
    }
}

// The options dialog as the table below uses it: what it shows when it opens, the teacher's
// change (a new instructor, and the row's own), and the save.
class FormHost : public test::QuietWindow {
  public:
    void ShowGameOptions(GameState& gs, std::function<void()> closed) override {
        session = LoadOptionsForm(gs.settings, nullptr);
        OptionsForm form = session.shown;
        shown = form;
        form.Prof = "Someone New";
        if (edit) edit(form);
        edited = form;
        before = ReadAll(gs.settings.ginifile);
        saved =
            SaveOptions(gs.settings, gs.model, gs.print, gs.printer, gs.catalogue, session, form, &message);
        closed();
    }
    std::function<void(OptionsForm&)> edit;
    OptionsSession session;
    OptionsForm shown, edited;
    std::string before, message;
    bool saved = false;
};

// Every number the game reads from the settings file, or takes from a box of the options dialog,
// is read one way where it is checked and where it is used. Each row is a game as a teacher left
// it, started, chosen again, its options opened, changed and saved, and run: the status line
// names a value the game cannot use as written with the value it uses; the dialog says which
// stored values its boxes do not take, and refuses only what the teacher typed and it cannot take;
// and where the figures depend on it, the run equals, bit for bit, a run of the file with the
// value the game uses written plainly.
TEST(HandEditedSettingsTest, EachNumberIsCheckedAsTheGameUsesIt) {
    using Lines = std::vector<std::pair<std::string, std::string>>;
    const std::string quarterRefused = "Competitive Quarter must be a quarter from 0.1 to 5.4, such as 2.4.";
    const struct {
        const char* name;
        Lines typed;                 // the fixture's lines and what the teacher typed in their place
        std::optional<Lines> plain;  // the file the game runs as; none: the figures are not compared
        std::string note;            // the settings note at start-up and when the game is chosen
        std::string loadNote = "";   // what the options dialog says when it opens
        std::function<void(const OptionsForm&)> shows = nullptr;  // what else it shows
        std::function<void(OptionsForm&)> edit = nullptr;  // the teacher's change beside the instructor
        std::string refusal = "";                          // the save's refusal, exact
        std::string period = "2.3";
        std::string run = "Finished Running Cycle 2.3";
    } cases[] = {
        // The quarter is the integer read, 1, and the note says so; the run is quarter 1.1's.
        {"a quarter in exponent form",
         {{"CurrentCycle=7", "CurrentCycle=1e1"}},
         Lines{{"CurrentCycle=7", "CurrentCycle=1"}},
         "Setting CurrentCycle=1e1 of game 01 holds more than a whole number; using 1 (Quarter 1.1)",
         "",
         nullptr,
         nullptr,
         "",
         "1.1",
         "Finished Running Cycle 1.1"},
        {"banks in exponent form",
         {{"Numberofbanks=2", "Numberofbanks=1e1"}},
         Lines{{"Numberofbanks=2", "Numberofbanks=1"}},
         "Setting Numberofbanks=1e1 of game 01 holds more than a whole number; using 1"},
        {"banks with a word after them",
         {{"Numberofbanks=2", "Numberofbanks=2 banks"}},
         Lines{},
         "Setting Numberofbanks=2 banks of game 01 holds more than a whole number; using 2"},
        // Competitive mode in lower case is on for every reader: the dialog ticks it, and the run
        // competes from the file's quarter, not from the first.
        {"competitive mode in lower case",
         {{"Competitive=N", "Competitive=y"}, {"CompQuarter=2.4", "CompQuarter=2.3"}},
         Lines{{"Competitive=N", "Competitive=Y"}, {"CompQuarter=2.4", "CompQuarter=2.3"}},
         "",
         "",
         [](const OptionsForm& f) {
             EXPECT_EQ(f.Gcompflagx, 1);
             EXPECT_EQ(f.CompQtr, "2.3");
         }},
        {"a highest quarter that is no number",
         {{"HighCycle=5", "HighCycle=abc"}},
         std::nullopt,
         "Setting HighCycle=abc of game 01 is not a number; using 0"},
        {"a highest quarter with a fraction",
         {{"HighCycle=5", "HighCycle=5.5"}},
         std::nullopt,
         "Setting HighCycle=5.5 of game 01 is not a whole number; using 5"},
        // Players the box does not take show as the file holds them, are said when the dialog
        // opens, and block no other change.
        {"players that are no number",
         {{"Bank1=Bank1\r\n", "Bank1=Bank1\r\nBank1Players=abc\r\n"}},
         Lines{},
         "Setting Bank1Players=abc of game 01 is not a number; using 0",
         "Players of Bank 1 is \"abc\" in the settings file, not a whole number from 0 to 99; the game uses "
         "0, and it stays so until you type another.",
         [](const OptionsForm& f) { EXPECT_EQ(f.Players[1], "abc"); }},
        {"more players than a box takes",
         {{"Bank1=Bank1\r\n", "Bank1=Bank1\r\nBank1Players=99999\r\n"}},
         std::nullopt,
         "Setting Bank1Players=99999 of game 01 is out of range; using 32767",
         "Players of Bank 1 is \"99999\" in the settings file, not a whole number from 0 to 99; the game "
         "uses 32767, and it stays so until you type another.",
         [](const OptionsForm& f) { EXPECT_EQ(f.Players[1], "99999"); }},
        // An economy or starting position the game cannot use as written is said in the dialog
        // too, which chooses the one the game uses; the run is that one's.
        {"an economy out of range",
         {{"Economy=3", "Economy=9"}},
         Lines{{"Economy=3", "Economy=1"}},
         "Setting Economy=9 of game 01 is out of range; using 1",
         "Economy is \"9\" in the settings file, not an economy from 1 to 8; the game uses 1, and it stays "
         "so "
         "until you choose another.",
         [](const OptionsForm& f) { EXPECT_EQ(f.economy, 1); }},
        {"an economy that is not whole",
         {{"Economy=3", "Economy=2.5"}},
         Lines{{"Economy=3", "Economy=2"}},
         "Setting Economy=2.5 of game 01 is not a whole number; using 2",
         "Economy is \"2.5\" in the settings file, not an economy from 1 to 8; the game uses 2, and it stays "
         "so until you choose another.",
         [](const OptionsForm& f) { EXPECT_EQ(f.economy, 2); }},
        // A number that is not whole is rounded half to even by every reader: 3.5 is economy 4, where
        // truncation would give 3, and 2.7 players are 3.
        {"an economy halfway to an even one",
         {{"Economy=3", "Economy=3.5"}},
         Lines{{"Economy=3", "Economy=4"}},
         "Setting Economy=3.5 of game 01 is not a whole number; using 4",
         "Economy is \"3.5\" in the settings file, not an economy from 1 to 8; the game uses 4, and it stays "
         "so until you choose another.",
         [](const OptionsForm& f) { EXPECT_EQ(f.economy, 4); }},
        {"players that are not whole",
         {{"Bank1=Bank1\r\n", "Bank1=Bank1\r\nBank1Players=2.7\r\n"}},
         std::nullopt,
         "Setting Bank1Players=2.7 of game 01 is not a whole number; using 3",
         "Players of Bank 1 is \"2.7\" in the settings file, not a whole number from 0 to 99; the game uses "
         "3, and it stays so until you type another.",
         [](const OptionsForm& f) { EXPECT_EQ(f.Players[1], "2.7"); }},
        {"a starting position with a word after it",
         {{"Position=1", "Position=1st"}},
         Lines{},
         "Setting Position=1st of game 01 holds more than a number; using 1",
         "Starting Position is \"1st\" in the settings file, not 1 or 2; the game uses 1, and it stays so "
         "until you choose another.",
         [](const OptionsForm& f) { EXPECT_EQ(f.position, 1); }},
        {"a starting position out of range",
         {{"Position=1", "Position=0"}},
         Lines{{"Position=1", "Position=2"}},
         "Setting Position=0 of game 01 is out of range; using 2",
         "Starting Position is \"0\" in the settings file, not 1 or 2; the game uses 2, and it stays so "
         "until you choose another.",
         [](const OptionsForm& f) { EXPECT_EQ(f.position, 2); }},
        // A value longer than the read takes is checked, shown and used as far as it is read: here
        // only zeros, so economy 1, though the digit after them names 3.
        {"an economy longer than the read takes",
         {{"Economy=3", "Economy=" + std::string(600, '0') + "3"}},
         Lines{{"Economy=3", "Economy=1"}},
         "Setting Economy=" + std::string(511, '0') + " of game 01 is out of range; using 1",
         "Economy is \"" + std::string(511, '0') +
             "\" in the settings file, not an economy from 1 to 8; the game uses 1, and it stays so until "
             "you "
             "choose another.",
         [](const OptionsForm& f) { EXPECT_EQ(f.economy, 1); }},
        // Players that round to none leave their bank out of the banks in play when the players
        // are saved, as the game counts them.
        {"players that round to none",
         {{"Numberofbanks=2", "Numberofbanks=1"},
          {"Bank2=Bank2\r\n", "Bank2=Bank2\r\nBank1Players=3\r\nBank2Players=0.5\r\n"}},
         std::nullopt,
         "Setting Bank2Players=0.5 of game 01 is not a whole number; using 0",
         "Players of Bank 2 is \"0.5\" in the settings file, not a whole number from 0 to 99; the game uses "
         "0, "
         "and it stays so until you type another.",
         nullptr,
         [](OptionsForm& f) { f.Players[1] = "4"; }},
        // The boxes take their whole text or refuse it.
        {"a competitive quarter typed with two points",
         {{"Competitive=N", "Competitive=Y"}},
         std::nullopt,
         "",
         "",
         nullptr,
         [](OptionsForm& f) { f.CompQtr = "2.4.1"; },
         quarterRefused},
        {"a competitive quarter typed with a letter after it",
         {{"Competitive=N", "Competitive=Y"}},
         std::nullopt,
         "",
         "",
         nullptr,
         [](OptionsForm& f) { f.CompQtr = "3.1x"; },
         quarterRefused},
        {"a competitive quarter pasted with a line break",
         {{"Competitive=N", "Competitive=Y"}},
         std::nullopt,
         "",
         "",
         nullptr,
         [](OptionsForm& f) { f.CompQtr = "2.4\n3.1"; },
         quarterRefused},
        // A number pasted with its line break is the number: saved plainly.
        {"players pasted with a line break",
         {},
         std::nullopt,
         "",
         "",
         nullptr,
         [](OptionsForm& f) { f.Players[2] = "\t4\r\n"; }},
        {"a competitive quarter pasted with its line break",
         {{"Competitive=N", "Competitive=Y"}},
         std::nullopt,
         "",
         "",
         nullptr,
         [](OptionsForm& f) { f.CompQtr = "2.4\r\n"; }},
        // A name pasted with a line break is refused as typed, before anything is written.
        {"a bank name pasted with a line break",
         {},
         std::nullopt,
         "",
         "",
         nullptr,
         [](OptionsForm& f) { f.Banks[1] = "First\r\nNational"; },
         "Name of Bank 1 holds a line break, which a setting cannot hold: type it on one line."},
        {"players that are not whole",
         {},
         std::nullopt,
         "",
         "",
         nullptr,
         [](OptionsForm& f) { f.Players[2] = "2.5"; },
         "Players of Bank 2 must be a whole number from 0 to 99."},
        // The quarter box shows the quarter a save keeps whenever the mode is ticked, and an empty
        // one is refused.
        {"competitive mode ticked",
         {{"CompQuarter=2.4", "CompQuarter=3.1"}},
         std::nullopt,
         "",
         "",
         [](const OptionsForm& f) { EXPECT_EQ(f.CompQtr, ""); },
         [](OptionsForm& f) {
             f.Gcompflagx = 1;
             CompetitiveClick(f);
             EXPECT_EQ(f.compCaption, "Competitive Mode starting in Quarter Number 3.1");
             EXPECT_EQ(f.CompQtr, "3.1");
         }},
        {"the competitive quarter emptied",
         {{"Competitive=N", "Competitive=Y"}},
         std::nullopt,
         "",
         "",
         nullptr,
         [](OptionsForm& f) { f.CompQtr = ""; },
         quarterRefused},
    };
    auto rewrite = [](const test::FixtureGame& game, const Lines& lines) {
        std::string bytes = ReadAll(game.SettingsFile());
        for (const auto& [from, to] : lines) {
            const size_t at = bytes.find(from);
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos) bytes.replace(at, from.size(), to);
        }
        WriteAll(game.SettingsFile(), bytes);
        return bytes;
    };
    const test::FixtureOptions options{.banks = 2, .currentCycle = 7, .economy = 3};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<test::FixtureGame> plain;
        std::unique_ptr<GameState> reference;
        test::QuietWindow referenceHost;
        if (c.plain) {
            plain = std::make_unique<test::FixtureGame>("plain", options);
            Lines lines = *c.plain;
            lines.emplace_back("Name=Fixture plain", "Name=Fixture typed");
            rewrite(*plain, lines);
            SetProgramFolderForTesting(plain->Folder().string());
            reference = MakeGameState();
            MainCommands referenceCommands(*reference, referenceHost);
            referenceCommands.Startup();
            referenceCommands.RunButton();
            ASSERT_EQ(referenceCommands.View().status.rfind(c.run, 0), 0u) << referenceCommands.View().status;
        }

        test::FixtureGame game("typed", options);
        const std::string ini = game.SettingsFile();
        rewrite(game, c.typed);
        SetProgramFolderForTesting(game.Folder().string());
        auto gs = MakeGameState();
        FormHost host;
        host.edit = c.edit;
        MainCommands commands(*gs, host);
        const std::string waits = "Print Reports waits for a run: the next Run replays to Quarter " +
                                  c.period + ", no run was made since the program started";
        const std::string status = c.note.empty() ? waits : c.note + "; " + waits;
        commands.Startup();
        EXPECT_EQ(commands.View().status, status);
        EXPECT_EQ(commands.View().period, c.period);
        commands.ChooseGame(0);
        EXPECT_EQ(commands.View().status, status) << "choosing the game again";

        const GameSetup read = gs->model;  // the players, economy and position as read
        commands.SetOptions();
        // What the save leaves alone, the game goes on using as it was read.
        if (host.saved) {
            for (int k = 1; k <= kMaxBanks; ++k)
                if (host.edited.Players[k] == host.shown.Players[k]) {
                    EXPECT_EQ(gs->model.gplayers(k), read.gplayers(k)) << "players of bank " << k;
                }
            if (host.edited.economy == host.shown.economy) {
                EXPECT_EQ(EconomyInUse(gs->model.geconomy), EconomyInUse(read.geconomy));
            }
            if (host.edited.position == host.shown.position) {
                EXPECT_EQ(gs->model.gposition == 1, read.gposition == 1);
            }
        }
        EXPECT_EQ(host.shown.loadNote, c.loadNote);
        if (c.shows) c.shows(host.shown);
        EXPECT_EQ(host.message, c.refusal);
        EXPECT_EQ(host.saved, c.refusal.empty());
        if (!c.refusal.empty()) {
            EXPECT_EQ(ReadAll(ini), host.before) << "a refused save writes nothing";
        } else {
            EXPECT_EQ(GetPrivateProfileString("DATA01", "Instructor", "", ini), "Someone New");
            // Players saved count the banks in play as the game reads the players.
            if (std::string(c.name) == "players pasted with a line break") {
                EXPECT_NE(ReadAll(ini).find("\r\nBank2Players=4\r\n"), std::string::npos) << ReadAll(ini);
            }
            if (GetPrivateProfileString("DATA01", "Bank2Players", "", ini) == "0.5") {
                EXPECT_EQ(GetPrivateProfileString("DATA01", "Numberofbanks", "", ini), "1");
            }
        }

        commands.RunButton();
        EXPECT_EQ(commands.View().status.rfind(c.run, 0), 0u) << commands.View().status;
        ASSERT_TRUE(gs->run.Holds());
        if (reference) {
            ASSERT_TRUE(reference->run.Holds());
            EXPECT_TRUE(test::ImagesIdentical(test::CaptureBankVectors(*gs->run.model),
                                              test::CaptureBankVectors(*reference->run.model)));
            EXPECT_EQ(gs->run.banks, reference->run.banks);
        }
        SetProgramFolderForTesting("");
    }
}

// What a teacher types or writes by hand is what the game keeps, or it is told. Each row is a game
// as the teacher left it, started, chosen again, its options changed and saved, and read again:
// a stored quarter no Run can replay, an earliest quarter after the last the box takes and a
// "Pattern" that names no listed game are told at start-up with what is used in their place (the
// quarters again when the game is chosen); a name typed with quotes round it is kept, shown and
// printed with them; players typed "+5", "2.0" or "-0" are stored as the program writes numbers.
TEST(HandEditedSettingsTest, WhatTheTeacherTypedIsKeptAndWhatCannotBeUsedIsTold) {
    using Lines = std::vector<std::pair<std::string, std::string>>;
    const std::string firstRun = ": 1.1 is the first quarter that can be run";
    const std::string secondGame = "BreakUpByBank=Y\r\n[DATA02]\r\nName=Second\r\n";
    struct Shown {
        std::string games = "";  // the game list, joined by "|"; "" for the fixture's game alone
        std::string prof = "Someone New", asst = "", course = "", sect = "";
    };
    const struct {
        const char* name;
        Lines typed;       // the fixture's lines and what the teacher wrote in their place
        std::string note;  // the note at start-up, before why Print Reports waits
        bool chosenToo;    // the note comes again when the game is chosen
        std::string period = "2.3";
        std::function<void(OptionsForm&)> edit = nullptr;  // the teacher's typing in the options
        Lines lines = {};          // lines the file holds after the save, each exactly
        Shown shown = {};          // what the main window shows when the game is chosen after the save
        std::string printed = "";  // a bank name the reports print after a Run, exactly as typed
    } cases[] = {
        {"a quarter of 0",
         {{"CurrentCycle=7", "CurrentCycle=0"}},
         "Setting CurrentCycle=0 of game 01 names a quarter no Run can replay; using 0 (Quarter 0.4)" +
             firstRun,
         true,
         "0.4"},
        {"a quarter of -0",
         {{"CurrentCycle=7", "CurrentCycle=-0"}},
         "Setting CurrentCycle=-0 of game 01 names a quarter no Run can replay; using 0 (Quarter 0.4)" +
             firstRun,
         true,
         "0.4"},
        {"a quarter of -1",
         {{"CurrentCycle=7", "CurrentCycle=-1"}},
         "Setting CurrentCycle=-1 of game 01 names a quarter no Run can replay; using -1 (Quarter 0.3)" +
             firstRun,
         true,
         "0.3"},
        {"an earliest quarter of the period box after the last",
         {{"[DATA]\r\n", "[DATA]\r\nLowP=1e1\r\n"}},
         "Setting LowP=1e1 of the settings file is after 5.1, the last quarter the period box takes; using "
         "1.4",
         true},
        {"an earliest quarter of the decision form after the last",
         {{"[DATA]\r\n", "[DATA]\r\nLowD=4.5\r\n"}},
         "Setting LowD=4.5 of the settings file is after 4.4, the last quarter the decision form takes; "
         "using "
         "2.2",
         true},
        {"a name typed in quotes for each text box",
         {},
         "",
         false,
         "2.3",
         [](OptionsForm& f) {
             f.Gamename = "\"Fin 301\"";
             f.Prof = "'Dr. Ames'";
             f.asst = "\"B\" and \"C\"";
             f.course = "\"\"";
             f.sect = "\"Tue\"";
             f.Banks[1] = "'Ardmore Trust'";
         },
         {{"Name", "Name=\"\"Fin 301\"\""},
          {"INSTRUCTOR", "INSTRUCTOR=\"'Dr. Ames'\""},
          {"assistant", "assistant=\"\"B\" and \"C\"\""},
          {"course", "course=\"\"\"\""},
          {"section", "section=\"\"Tue\"\""},
          {"Bank1", "Bank1=\"'Ardmore Trust'\""}},
         {"\"Fin 301\"", "'Dr. Ames'", "\"B\" and \"C\"", "\"\"", "\"Tue\""},
         "'Ardmore Trust'"},
        {"a bank name typed in double quotes",
         {},
         "",
         false,
         "2.3",
         [](OptionsForm& f) { f.Banks[2] = "\"Zephyr Savings\""; },
         {{"Bank2", "Bank2=\"\"Zephyr Savings\"\""}},
         {},
         "\"Zephyr Savings\""},
        {"players typed with a sign, a point or as -0",
         {{"Bank2=Bank2\r\n", "Bank2=Bank2\r\nBank1Players=3\r\nBank2Players=3\r\nBank3Players=4\r\n"}},
         "",
         false,
         "2.3",
         [](OptionsForm& f) {
             f.Players[1] = "+5";
             f.Players[2] = "2.0";
             f.Players[3] = "-0";
         },
         {{"Bank1Players", "Bank1Players=5"},
          {"Bank2Players", "Bank2Players=2"},
          {"Bank3Players", "Bank3Players=0"}}},
        {"a pattern that names no listed game",
         {{"[DATA]\r\n", "[DATA]\r\nPattern=99\r\n"}, {"BreakUpByBank=Y\r\n", secondGame}},
         "Setting Pattern=99 of the settings file names no listed game; opening game 01 (Fixture typed) in "
         "its "
         "place",
         false,
         "2.3",
         nullptr,
         {},
         {"Fixture typed|Second"}},
        {"a pattern that names a game not listed",
         {{"[DATA]\r\n", "[DATA]\r\nPattern=02x\r\n"}},
         "Setting Pattern=02x of the settings file names no listed game; opening game 01 (Fixture typed) in "
         "its "
         "place",
         false},
        {"a pattern of one character",
         {{"[DATA]\r\n", "[DATA]\r\nPattern=1\r\n"}, {"BreakUpByBank=Y\r\n", secondGame}},
         "Setting Pattern=1 of the settings file names no game (a game is named by its number in two "
         "digits); "
         "opening game 01 (Fixture typed) in its place",
         false,
         "2.3",
         nullptr,
         {},
         {"Fixture typed|Second"}},
    };
    auto rewrite = [](const test::FixtureGame& game, const Lines& lines) {
        std::string bytes = ReadAll(game.SettingsFile());
        for (const auto& [from, to] : lines) {
            const size_t at = bytes.find(from);
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos) bytes.replace(at, from.size(), to);
        }
        WriteAll(game.SettingsFile(), bytes);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FixtureGame game("typed", {.banks = 2, .currentCycle = 7, .economy = 3});
        const std::string ini = game.SettingsFile();
        rewrite(game, c.typed);
        SetProgramFolderForTesting(game.Folder().string());
        auto gs = MakeGameState();
        FormHost host;
        host.edit = c.edit;
        MainCommands commands(*gs, host);
        const std::string next = c.period < "1.1"
                                     ? "Quarter 1.1 is the first that can be run, so the period box "
                                       "must go forward first"
                                     : "the next Run replays to Quarter " + c.period;
        const std::string waits =
            "Print Reports waits for a run: " + next + ", no run was made since the program started";
        commands.Startup();
        EXPECT_EQ(commands.View().status, c.note.empty() ? waits : c.note + "; " + waits);
        EXPECT_EQ(commands.View().period, c.period);
        if (c.chosenToo) {
            commands.ChooseGame(0);
            EXPECT_EQ(commands.View().status, c.note + "; " + waits) << "choosing the game again";
        }

        commands.SetOptions();
        ASSERT_TRUE(host.saved) << host.message;
        const std::string file = ReadAll(ini);
        for (const auto& [key, line] : c.lines) {
            EXPECT_NE(file.find("\r\n" + line + "\r\n"), std::string::npos) << line << " in\n" << file;
        }
        // What is typed is what a read gives back: the file, the options opened again, the window.
        const OptionsForm again = LoadOptionsForm(gs->settings, nullptr).shown;
        const OptionsForm typed = [&] {
            OptionsForm f = host.shown;
            f.Prof = "Someone New";
            if (c.edit) c.edit(f);
            return f;
        }();
        EXPECT_EQ(again.Gamename, typed.Gamename);
        EXPECT_EQ(again.Prof, typed.Prof);
        EXPECT_EQ(again.asst, typed.asst);
        EXPECT_EQ(again.course, typed.course);
        EXPECT_EQ(again.sect, typed.sect);
        EXPECT_EQ(again.Banks, typed.Banks);
        for (int k = 1; k <= kMaxBanks; ++k) {
            double n = 0;
            if (!typed.Players[k].empty() && std::sscanf(typed.Players[k].c_str(), "%lf", &n) == 1) {
                EXPECT_EQ(again.Players[k], std::to_string(static_cast<int>(n))) << k;
            }
        }
        commands.ChooseGame(0);
        std::string games;
        for (const std::string& g : commands.View().games) games += (games.empty() ? "" : "|") + g;
        const Shown& shown = c.shown;
        EXPECT_EQ(games, shown.games.empty()
                             ? (c.edit && !typed.Gamename.empty() ? typed.Gamename : "Fixture typed")
                             : shown.games);
        EXPECT_EQ(commands.View().prof, shown.prof);
        EXPECT_EQ(commands.View().asst, shown.asst);
        EXPECT_EQ(commands.View().course, shown.course);
        EXPECT_EQ(commands.View().sect, shown.sect);

        if (!c.printed.empty()) {
            // The reports print the name as typed: quotes and all, and never without them.
            commands.RunButton();
            ASSERT_TRUE(gs->run.Holds()) << commands.View().status;
            RecordingDevice device;
            RegistryStore registry;
            test::PrintEveryReport(*gs, device, registry, false);
            const std::string bare = c.printed.substr(1, c.printed.size() - 2);
            int printed = 0;
            for (const RecordingDevice::Text& t : device.AllTexts()) {
                if (t.text.find(c.printed) != std::string::npos)
                    ++printed;
                else
                    EXPECT_EQ(t.text.find(bare), std::string::npos)
                        << "printed without its quotes: " << t.text;
            }
            EXPECT_GT(printed, 0) << c.printed << " is not printed";
        }
        SetProgramFolderForTesting("");
    }
}

// Players the options box would not take are used as read: the start-up note and the options
// dialog say what they come to, and the report dialog starts the bank's pages at what they say.
TEST(HandEditedSettingsTest, PlayersOutsideTheBoxAreToldAsTheReportDialogUsesThem) {
    const struct {
        const char* name;
        const char* players;
        const char* onePerPlayer;
        std::string used;    // after "using " and "the game uses "
        const char* copies;  // what each of the bank's boxes starts at
    } cases[] = {
        {"more than a box takes", "150", "Y", "150, whose report pages start at 99 copies", "99"},
        {"more than a box takes, one copy per bank", "150", "N", "150", "1"},
        {"fewer than none", "-3", "Y", "-3, as no players", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FixtureGame game("players_told", {.banks = 1, .currentCycle = 7});
        game.SetSetting("Bank1Players", c.players);
        game.SetSetting("OneCopyPerPlayer", c.onePerPlayer);
        SetProgramFolderForTesting(game.Folder().string());
        auto gs = MakeGameState();
        test::QuietWindow window;
        MainCommands commands(*gs, window);
        commands.Startup();
        const std::string note =
            "Setting Bank1Players=" + std::string(c.players) + " of game 01 is out of range; using " + c.used;
        EXPECT_EQ(commands.View().status.rfind(note + "; Print Reports waits", 0), 0u)
            << commands.View().status;
        EXPECT_EQ(LoadOptionsForm(gs->settings, nullptr).shown.loadNote,
                  "Players of Bank 1 is \"" + std::string(c.players) +
                      "\" in the settings file, not a whole number from 0 to 99; the game uses " + c.used +
                      ", and it stays so until you type another.");
        commands.RunButton();
        ASSERT_TRUE(gs->run.Holds()) << commands.View().status;
        ReportDialogModel dialog;
        ReportDialogLoad(*gs, dialog);
        ASSERT_EQ(dialog.banks, 1);
        for (int page = 1; page <= kBankPages; ++page)
            EXPECT_EQ(dialog.vis[static_cast<size_t>(dialog.CellIndex(1, page))], c.copies)
                << "page " << page;
        SetProgramFolderForTesting("");
    }
}

}  // namespace
}  // namespace tlx

namespace tlx {
namespace {

// A value edited by hand with a control character in it (an escape pasted with a coloured
// terminal's text, a delete, a bell) is told at the start, and when the game is chosen, by its key
// and line, and the character itself never reaches the status line.
TEST(HandEditedSettingsTest, AControlCharacterInAValueIsToldWithItsKeyAndLine) {
    const struct {
        const char* name;
        std::string key, value;
    } cases[] = {
        {"an escape that colours a terminal", "Prof", "Fin\x1b[31mance"},
        {"a delete", "Course", "Finance\x7f 301"},
        {"a bell", "Sect", "\x07Tue"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FixtureGame game("control_character", {.banks = 1, .currentCycle = 7});
        game.SetSetting(c.key, c.value);
        // The line the setting stands on, counted from 1.
        const std::string text = ReadAll(game.SettingsFile());
        const size_t at = text.find(c.key + "=" + c.value);
        ASSERT_NE(at, std::string::npos) << text;
        const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
        const std::string told = "Setting " + c.key + " (line " + std::to_string(line) +
                                 ") of game 01 holds a control character, which a setting cannot hold";
        test::Program p(game.Folder());
        p.commands.Startup();
        const std::string status = p.commands.View().status;
        EXPECT_NE(status.find(told), std::string::npos) << status;
        EXPECT_EQ(status.find_first_of("\x1b\x7f\x07"), std::string::npos) << status;
        p.commands.ChooseGame(0);
        EXPECT_NE(p.commands.View().status.find(told), std::string::npos) << p.commands.View().status;
    }
}

}  // namespace
}  // namespace tlx

// The game catalogue: which sections are games, their order, long names, the bounds of the name
// lookup and the header reader, and the limit of 99 listed games.
#include "gamefiles/game_catalogue.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "filesafety/write_failure.h"
#include "gamefiles/open_game.h"
#include "gamefiles/settings_damage.h"
#include "gamefiles/settings_text.h"
#include "platform/program_info.h"
#include "printing/print_settings.h"
#include "support/child_wait.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

// The parts the catalogue of games is read into.
struct Parts {
    // Holds the settings file's path in ginifile, the data folder in gdatadir, and the header
    // fields that ReadGameHeader fills for one game.
    GameSettings settings;
    // Maps list positions to game numbers through ggamenum, keeps long names for GetGameName, and
    // holds the listed count in ggamecount.
    GameCatalogue catalogue;
    // Receives the notes ScanGames writes into gsettingsnote, such as the one about the game past
    // the 99-game limit.
    FileNotes fileNotes;
    // Receives gpattern from the Pattern key of the [Data] section.
    PrintSettings print;
};

using test::WriteAll;

// Writes the given bytes to GAMEINI.TLX in a scratch folder named for the test and keeps the parts
// on the heap, so the Parts reference each test takes stays valid while the fixture lives.
struct Catalogue {
    // ginifile must hold the path before the bytes are written, because ScanGames later reads from
    // that same path.
    explicit Catalogue(const std::string& name, const std::string& bytes) : parts(std::make_unique<Parts>()) {
        const auto dir = test::ScratchDir(name);
        parts->settings.ginifile = (dir / "GAMEINI.TLX").string();
        WriteAll(parts->settings.ginifile, bytes);
    }
    std::unique_ptr<Parts> parts;
};

// Sections count as games only when they have a non-empty Name, whatever their order in the file.
// DATA05 (empty Name) and DATA06 (no Name) drop out, leaving 1, 3, 7 and 8. The lowercase
// data07/name and the uppercase NAME are still read.
TEST(GameCatalogueTest, ListsNamedSectionsInAscendingNumber) {
    Catalogue c("catalogue_order",
                "[Data]\r\nPattern=03\r\n"
                "[DATA03]\r\nName=Spring\r\n"
                "[DATA05]\r\nName=\r\nCurrentCycle=9\r\n"
                "[DATA06]\r\nCurrentCycle=9\r\n"
                "[DATA01]\r\nNAME=Fall\r\n"
                "[data07]\r\nname=Summer\r\n"
                "[DATA08]\r\nName=" +
                    std::string(600, 'x') + "\r\n");
    Parts& parts = *c.parts;
    ScanGames(parts.catalogue, parts.settings, parts.print, parts.fileNotes);
    // Four of the six DATA sections have a name, so four games are listed.
    ASSERT_EQ(parts.catalogue.ggamecount, 4);
    const struct {
        int number;
        std::string name;
    } expected[] = {{1, "Fall"}, {3, "Spring"}, {7, "Summer"}, {8, std::string(511, 'x')}};
    for (int p = 1; p <= 4; ++p) {
        EXPECT_EQ(parts.catalogue.ggamenum(p), expected[p - 1].number) << p;
        EXPECT_EQ(GetGameName(parts.catalogue, p), expected[p - 1].name) << p;
    }
    // Pattern is kept as text, so "03" keeps its leading zero.
    EXPECT_EQ(parts.print.gpattern, "03");
    // Position 0 lies outside the listed range and keeps game number 0.
    EXPECT_EQ(parts.catalogue.ggamenum(0), 0);
}

// What start-up says of a file and whether the file may be written: damage always blocks writes
// and is said; beside listed games, notes that are no comments are passed over and game sections
// without a name are named but block nothing; in a file in which no game can be read, both keep
// the file as it is.
TEST(GameCatalogueTest, TheStartUpNoteAndTheWriteRuleFollowWhatTheFileHolds) {
    const std::string games = "[DATA01]\r\nName=Fall\r\nCurrentCycle=7\r\n";
    // Start of the refusal when a game can be read but some text cannot.
    const std::string cannotRead = "the program writes nothing into it while it holds text it cannot read: ";
    // Start of the refusal when no game at all can be read.
    const std::string noGame = "the program writes nothing into a file in which it can read no game: ";
    // End shared by both refusals.
    const std::string repair = "; repair that in a text editor, or move the file away to start afresh";
    // End of the start-up note when damage blocks writes.
    const std::string untilRepaired =
        "; nothing is written into it until that is repaired in a text editor, or the file is moved away to "
        "start afresh";
    const struct {
        const char* name;
        std::string bytes;
        std::string note;     // "<file>" stands for the file's path
        std::string refusal;  // why nothing is written; empty: the file may be written
    } cases[] = {
        {"notes and comments beside a game",
         "# Finance 301\r\nREM kept by hand\r\n// and this\r\n" + games + "   # section A\r\nword\r\n", "",
         ""},
        {"a section the reader left for game 00", games + "[DATA00]\r\nprintdate=Y\r\nCompetitive=Y\r\n", "",
         ""},
        {"a game section without a name beside a game",
         games + "[DATA02]\r\n;Name=Spring\r\nCurrentCycle=9\r\n",
         "section [DATA02] of the settings file <file> has no game name, so it is not in the game list; New "
         "Game leaves its number to it",
         ""},
        {"four game sections without a name",
         games +
             "[DATA02]\r\nName=\r\nEconomy=2\r\n[data07]\r\nCourse=X\r\n[DATA09]\r\n#Name=Y\r\nEconomy=1\r\n"
             "[DATA11]\r\nName=  \r\nPosition=1\r\n",
         "sections [DATA02], [data07], [DATA09] and 1 more of the settings file <file> have no game name, so "
         "they "
         "are not in the game list; New Game leaves their numbers to them",
         ""},
        {"damage beside a game without a name", games + "[DATA02]\r\nCourse=X\r\n[DATA03\r\nName=Winter\r\n",
         "the settings file <file> has text the program cannot read (line 6 \"[DATA03\" is a section header "
         "without its \"]\", so game 03's settings below it belong to no game)" +
             untilRepaired +
             "; section [DATA02] of the settings file <file> has no game name, so it is not in the game "
             "list; New "
             "Game leaves its number to it",
         cannotRead +
             "line 6 \"[DATA03\" is a section header without its \"]\", so game 03's settings below it "
             "belong to no game" +
             repair},
        {"a game cut in the middle of a setting's name", games + "Econ",
         "the settings file <file> has text the program cannot read (line 4 \"Econ\" is neither a setting "
         "nor a "
         "section header)" +
             untilRepaired,
         cannotRead + "line 4 \"Econ\" is neither a setting nor a section header" + repair},
        {"the only game without a name", "[DATA01]\nName=\nCurrentCycle=7\n",
         "The settings file <file> holds no game the program can read (section [DATA01] holds settings but "
         "no "
         "game name)" +
             untilRepaired,
         noGame + "section [DATA01] holds settings but no game name" + repair},
        {"a text file without a game", "REM not a settings file\n[Window]\nWidth=800\n",
         "The settings file <file> holds no game the program can read (line 1 \"REM not a settings file\" is "
         "neither a setting nor a section header)" +
             untilRepaired,
         noGame + "line 1 \"REM not a settings file\" is neither a setting nor a section header" + repair},
        {"another program's file with comments", "# colours\n[Window]\n ; size\nWidth=800\n",
         "The settings file <file> holds no game the program can read (no section DATA00 to DATA99 has a "
         "game "
         "name)",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Catalogue cat("catalogue_note", c.bytes);
        Parts& parts = *cat.parts;
        // One snapshot of the file feeds ScanGames, SettingsFileNote and DamagedSettingsRefusal,
        // so all three judge the same text.
        const ProfileSnapshot file(parts.settings.ginifile);
        ScanGames(parts.catalogue, file, parts.print, parts.fileNotes);
        // The expected note carries the real path in place of the placeholder.
        const std::string note = test::FillIn(c.note, {{"<file>", parts.settings.ginifile}});
        // The note depends on the listed count as well as the text. With a count of 0 it opens
        // with "holds no game".
        EXPECT_EQ(SettingsFileNote(file, parts.catalogue.ggamecount), note);
        // The refusal is judged from the text alone. It stays empty when nothing blocks writes, as
        // in the other program's file that holds only comments.
        EXPECT_EQ(DamagedSettingsRefusal(file.Text()), c.refusal);
    }
}

// The name table runs from 0 to 100. Positions outside it give an empty name rather than reading
// past the table.
TEST(GameCatalogueTest, NameLookupUsesTheBoundsOfTheNameTable) {
    Catalogue c("catalogue_names", "[DATA01]\r\nName=Fall\r\n");
    Parts& parts = *c.parts;
    // Slot 100 is set before the scan, and the last check shows that a scan of one game leaves it
    // untouched.
    parts.catalogue.ggamename(100) = "last slot";
    ScanGames(parts.catalogue, parts.settings, parts.print, parts.fileNotes);
    EXPECT_EQ(GetGameName(parts.catalogue, 0), "");
    EXPECT_EQ(GetGameName(parts.catalogue, 101), "");
    EXPECT_EQ(GetGameName(parts.catalogue, 2), "");  // past the count: what the table holds
    EXPECT_EQ(GetGameName(parts.catalogue, 100), "last slot");
}

// No file is written, so the scan finds nothing to read.
TEST(GameCatalogueTest, MissingFileListsNothing) {
    auto parts = std::make_unique<Parts>();
    parts->settings.ginifile = (test::ScratchDir("catalogue_missing") / "GAMEINI.TLX").string();
    // A stale count from an earlier scan must be reset to 0 rather than kept.
    parts->catalogue.ggamecount = 5;
    ScanGames(parts->catalogue, parts->settings, parts->print, parts->fileNotes);
    EXPECT_EQ(parts->catalogue.ggamecount, 0);
    EXPECT_EQ(parts->print.gpattern, "");
}

// Both sections have a name, so position 1 holds game 0 and position 2 holds game 4. The header
// keys are matched in any case.
TEST(GameCatalogueTest, ReadsTheHeaderOfAPosition) {
    Catalogue c("catalogue_header",
                "[DATA00]\r\nName=Zero\r\nInstructor=Z\r\n"
                "[DATA04]\r\nName=Four\r\ninstructor=Dr. Ames\r\nASSISTANT=Bo\r\ncourse=Fin 430\r\n");
    Parts& parts = *c.parts;
    ScanGames(parts.catalogue, parts.settings, parts.print, parts.fileNotes);
    ReadGameHeader(parts.catalogue, parts.settings, 2);
    EXPECT_EQ(parts.catalogue.ggamenumber, 4);
    EXPECT_EQ(parts.settings.gsection, "DATA04");
    EXPECT_EQ(parts.settings.ggamename1, "Four");
    EXPECT_EQ(parts.settings.ginstructor, "Dr. Ames");
    EXPECT_EQ(parts.settings.gassistant, "Bo");
    EXPECT_EQ(parts.settings.gcourse, "Fin 430");
    // The section has no SectionName key, so gsectionname is empty.
    EXPECT_EQ(parts.settings.gsectionname, "");

    // Position 0 holds game number 0.
    ReadGameHeader(parts.catalogue, parts.settings, 0);
    EXPECT_EQ(parts.settings.gsection, "DATA00");
    EXPECT_EQ(parts.settings.ginstructor, "Z");

    // After position -1 or 100, the header still reads as game 00's from the read just before.
    for (int idx : {-1, 100}) {
        ReadGameHeader(parts.catalogue, parts.settings, idx);
        EXPECT_EQ(parts.settings.gsection, "DATA00");
        EXPECT_EQ(parts.settings.ginstructor, "Z");
    }
}

// The file holds 100 named sections, DATA00 to DATA99, but only 99 fit: positions 1 to 99 take
// games 0 to 98, and game 99 is left out and named in the note.
TEST(GameCatalogueTest, ListsAtMost99GamesAndSaysSo) {
    std::string bytes;
    // TwoDigits pads each number, for example 7 becomes "07", so section names match the DATA00
    // form.
    for (int n = 0; n <= 99; ++n) bytes += "[DATA" + TwoDigits(n) + "]\r\nName=Game " + TwoDigits(n) + "\r\n";
    Catalogue c("catalogue_full", bytes);
    Parts& parts = *c.parts;
    ScanGames(parts.catalogue, parts.settings, parts.print, parts.fileNotes);
    EXPECT_EQ(parts.catalogue.ggamecount, 99);
    EXPECT_EQ(parts.catalogue.ggamenum(99), 98);
    EXPECT_EQ(GetGameName(parts.catalogue, 99), "Game 98");
    EXPECT_EQ(GetGameName(parts.catalogue, 100), "");
    EXPECT_NE(parts.fileNotes.gsettingsnote.find("game 99"), std::string::npos)
        << parts.fileNotes.gsettingsnote;
}

TEST(GameCatalogueTest, StartUpRemovesEveryKindOfLeftOverWhoseWriterIsGone) {
    namespace fs = std::filesystem;
    const auto home = test::ScratchDir("leftovers_home");
    const auto data = test::ScratchDir("leftovers_data");
    // Makes the scratch home the program folder, where settings saves, exports and printed reports
    // are looked for.
    SetProgramFolderForTesting(home.string());
    auto parts = std::make_unique<Parts>();
    // The data folder is given with its trailing slash, as the settings reader always leaves it.
    parts->settings.gdatadir = data.string() + "/";

    // A writer that has ended, and one that still runs with its part file open.
    const pid_t dead = test::ForkTestChild();
    ASSERT_GE(dead, 0);
    if (dead == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
    // The test's own pid stands for a writer that is still running.
    const std::string d = std::to_string(dead), live = std::to_string(::getpid());
    const std::string report = "Fall Bank 1 Quarter 2.2";
    // The pipe makes the parent wait until the second child has opened its part file.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const fs::path printing = home / ("." + report + " printing.pdf.part");
    const pid_t printer = test::ForkTestChild();
    ASSERT_GE(printer, 0);
    // The child creates and holds open a .part file that has no pid in its name. It reports 'y' or
    // 'n' for whether the open worked, then blocks in pause until it is killed.
    if (printer == 0) {
        const int fd = ::open(printing.c_str(), O_WRONLY | O_CREAT, 0644);
        (void)!::write(ready[1], fd >= 0 ? "y" : "n", 1);
        for (;;) ::pause();
    }
    // Only after 'y' does the part file exist and stay open for the removal below.
    ASSERT_EQ(test::ReadByteFromChild(ready[0], printer), 'y');

    const struct {
        fs::path path;
        bool removed;
    } cases[] = {
        {home / (".GAMEINI.TLX.tmp" + d + "_0"), true},             // a settings save
        {home / (".DECIS01.TLX.tmp" + d + "_2"), true},             // a decision save in the program folder
        {data / (".DECIS07.TLX.tmp" + d + "_0"), true},             // one in the game's data folder
        {home / ("." + report + ".csv.tmp" + d + "_1"), true},      // a CSV export
        {home / (".DEVSHEET.CSV.tmp" + d + "_0"), true},            // the developer sheet
        {home / ("." + report + ".pdf.tmp" + d + "_0"), true},      // a report saved whole
        {home / ("." + report + ".pdf.part"), true},                // a report printed page by page
        {printing, false},                                          // one still being printed
        {home / ("." + report + ".csv.tmp" + live + "_0"), false},  // its writer still runs
        {home / (".notes.txt.tmp" + d + "_0"), false},              // not a file of the program
        {home / (".notes.txt.part"), false},
        {data / ("." + report + ".csv.tmp" + d + "_0"),
         false},                                 // exports are made in the program folder only
        {home / (report + ".pdf.part"), false},  // not hidden: not ours
        {home / ".GAMEINI.TLX.lock", false},     // the settings lock stays
    };
    // The parent does not write the printing file, because the child has already created it and
    // still holds it open.
    for (const auto& k : cases)
        if (k.path != printing) WriteAll(k.path, "partial");
    // A folder with a left-over's name must be left in place; only files are removed.
    fs::create_directory(home / (".DECIS02.TLX.tmp" + d + "_0"));  // a folder, not a file

    // Seven cases are marked removed, and the count returned must match them.
    EXPECT_EQ(RemoveLeftOverSaves(parts->settings), 7);
    for (const auto& k : cases) EXPECT_EQ(fs::exists(k.path), !k.removed) << k.path;
    EXPECT_TRUE(fs::is_directory(home / (".DECIS02.TLX.tmp" + d + "_0")));

    // Once its printer is gone, the last part file goes at the next start.
    ::kill(printer, SIGKILL);
    // The printer is reaped before the second removal, so nothing holds its part file open any
    // more.
    ASSERT_EQ(::waitpid(printer, nullptr, 0), printer);
    // Only the printing file is still a left-over, so exactly one file goes.
    EXPECT_EQ(RemoveLeftOverSaves(parts->settings), 1);
    EXPECT_FALSE(fs::exists(printing));
    ::close(ready[0]);
    ::close(ready[1]);
    // Clears the program folder so later tests do not look in this scratch home.
    SetProgramFolderForTesting("");
}

}  // namespace
}  // namespace tlx

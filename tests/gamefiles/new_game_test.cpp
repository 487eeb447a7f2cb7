// The New Game command: the settings section and decision file it writes, the number it takes, the
// order of its steps, and what it does when no number is free or a file cannot be written.
#include "gamefiles/new_game.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "filesafety/game_file_spot.h"
#include "filesafety/write_failure.h"
#include "gamefiles/decision_file.h"
#include "gamefiles/game_catalogue.h"
#include "gamefiles/game_settings.h"
#include "gamefiles/settings_text.h"
#include "platform/profile_file.h"
#include "platform/program_info.h"
#include "state/period_tables.h"
#include "support/child_wait.h"
#include "support/game_files_parts.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

using test::ReadAll;
using test::WriteAll;

// The main window's part: the list selection makes the game current, as its click handler does.
struct FakeHost : NewGameHost {
    explicit FakeHost(test::GameFilesParts* game = nullptr) : game_(game) {}
    void AppendAndSelectGame(const std::string& name, int position) override {
        test::GameFilesParts& parts = *game_;
        appended.push_back(name);
        positions.push_back(position);
        section_written_first =
            !GetPrivateProfileString("DATA" + TwoDigits(parts.catalogue.ggamenum(position)), "Name", "",
                                     parts.settings.ginifile)
                 .empty();
        file_written_first =
            FileExists(parts.settings.gdatadir + DecisionFileName(parts.catalogue.ggamenum(position)));
        parts.catalogue.ggameindex = static_cast<int16_t>(position);
        ReadGameHeader(parts.catalogue, parts.settings, position);
        ReadGameSettings(parts.SettingsTarget(), position);
    }
    void ShowGameOptions() override { options_for.push_back(game_->catalogue.ggamenumber); }

    std::vector<std::string> appended;
    std::vector<int> positions;
    std::vector<int> options_for;
    bool section_written_first = false, file_written_first = false;

  private:
    test::GameFilesParts* game_;
};

class NewGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = test::ScratchDir(std::string("newgame_") + info->name());
        SetProgramFolderForTesting(dir_.string());
        parts_ = std::make_unique<test::GameFilesParts>();
        InitPeriodTables(parts_->model);
        parts_->settings.ginifile = (dir_ / "GAMEINI.TLX").string();
        host_ = FakeHost{parts_.get()};
    }
    void TearDown() override { SetProgramFolderForTesting(""); }

    // A settings file listing the given game numbers, and decision files for the other numbers.
    void Prepare(const std::vector<int>& listed, const std::vector<int>& files) {
        std::string ini;
        for (int n : listed) ini += "[DATA" + TwoDigits(n) + "]\r\nName=Game " + TwoDigits(n) + "\r\n";
        if (!ini.empty()) WriteAll(parts_->settings.ginifile, ini);
        for (int n : files) WriteAll(dir_ / DecisionFileName(n), std::string(kDecisionFileBytes, '\0'));
        ScanGames(parts_->catalogue, parts_->settings, parts_->print, parts_->fileNotes);
    }

    std::filesystem::path dir_;
    std::unique_ptr<test::GameFilesParts> parts_;
    FakeHost host_;
};

float FloatAt(const std::string& bytes, int value_number) {
    float f;
    std::memcpy(&f, bytes.data() + 4 * (value_number - 1), 4);  // the tests run little-endian
    return f;
}

TEST_F(NewGameTest, FirstGameInAnEmptyFolder) {
    test::GameFilesParts& parts = *parts_;
    ScanGames(parts.catalogue, parts.settings, parts.print, parts.fileNotes);
    ASSERT_EQ(parts.catalogue.ggamecount, 0);
    ASSERT_TRUE(CreateNewGame(parts.NewGame(), host_));

    // The section with the new-game keys in order; the first settings read adds "BreakUpByBank".
    EXPECT_EQ(ReadAll(parts.settings.ginifile),
              "[Data01]\r\n"
              "Instructor=Instructor\r\nAssistant=Assistant\r\nCourse=Course\r\nSection=Section\r\n"
              "Name=New Game 01\r\nPrintdate=N\r\nPrintHeader=Y\r\nCompetitive=Y\r\nCompQuarter=2.4\r\n"
              "PrintReverse=N\r\nPrintCover=N\r\nOneCopyPerPlayer=Y\r\nNumberofBanks=1\r\nCurrentCycle=6\r\n"
              "HighCycle=6\r\nBank1=Bank1\r\nBank1Players=1\r\nEconomy=1\r\nPosition=2\r\nAutoFutures=Y\r\n"
              "BreakUpByBank=Y\r\n");

    const std::string bytes = ReadAll(dir_ / "DECIS01.TLX");
    ASSERT_EQ(bytes.size(), 76800u);
    for (int b = 1; b <= 8; ++b)
        for (int k : {38, 39, 40, 42, 43, 45}) {
            EXPECT_EQ(FloatAt(bytes, DecisionValueNumber(2, 2, b, k)), 999.0f);
            EXPECT_EQ(FloatAt(bytes, DecisionValueNumber(0, 1, b, k)), 999.0f);
        }
    EXPECT_EQ(FloatAt(bytes, DecisionValueNumber(1, 1, 1, 6)), 0.095f);
    EXPECT_EQ(FloatAt(bytes, DecisionValueNumber(2, 1, 8, 97)), 367.0f);
    EXPECT_EQ(FloatAt(bytes, DecisionValueNumber(2, 2, 1, 6)), 0.0f);

    // The catalogue, the list and the current game.
    EXPECT_EQ(parts.catalogue.ggamecount, 1);
    EXPECT_EQ(parts.catalogue.ggamenum(1), 1);
    EXPECT_EQ(GetGameName(parts.catalogue, 1), "New Game 01");
    EXPECT_EQ(host_.appended, std::vector<std::string>{"New Game 01"});
    EXPECT_EQ(host_.positions, std::vector<int>{1});
    EXPECT_TRUE(host_.section_written_first);
    EXPECT_TRUE(host_.file_written_first);
    EXPECT_EQ(host_.options_for, std::vector<int>{1});
    EXPECT_EQ(parts.settings.ginstructor, "Instructor");
    EXPECT_EQ(parts.settings.gsectionname, "Section");
    EXPECT_EQ(parts.model.gcurcycle.f(), 2.2f);
    EXPECT_EQ(parts.model.gnumberofbanks, 1);
    EXPECT_EQ(parts.settings.gdatadir, dir_.string() + "/");
    EXPECT_EQ(parts.decisions.gdecfile, (dir_ / "DECIS01.TLX").string());
    EXPECT_EQ(parts.decisions.gdecbuf(DecisionValueNumber(2, 2, 1, 38) - 1).f(), 999.0f);
}

// New Game takes the settings file's place once, for its reads before and under the lock, the lock
// and the section's write, and the new decision file's once: up to the new game's listing, each
// place is found from its path once and its folder opened once.
TEST_F(NewGameTest, TakesEachFilesPlaceOnce) {
    struct CountingHost : NewGameHost {
        const CountedWalks* counted = nullptr;
        long places = 0, folders = 0;
        void AppendAndSelectGame(const std::string&, int) override {
            places = counted->Places();
            folders = counted->Folders();
        }
        void ShowGameOptions() override {}
    } host;
    Prepare({1}, {});
    const CountedWalks counted;
    host.counted = &counted;
    ASSERT_TRUE(CreateNewGame(parts_->NewGame(), host)) << parts_->fileNotes.gsettingsnote;
    EXPECT_EQ(host.places, 2);
    EXPECT_EQ(host.folders, 2);
    EXPECT_NE(ReadAll(parts_->settings.ginifile).find("[Data02]"), std::string::npos);
    EXPECT_TRUE(FileExists((dir_ / "DECIS02.TLX").string()));
}

// The new game's section goes only where the file has none of that name (in any case): its keys
// would be another game's.
TEST_F(NewGameTest, TheSectionIsWrittenOnlyWhereNoneOfItsNameIs) {
    GameSettings& settings = parts_->settings;
    const std::string old = "[DATA]\r\nX=1\r\n[data02]\r\nName=Old\r\nCourse=Old\r\n";
    WriteAll(settings.ginifile, old);
    std::string error;
    EXPECT_FALSE(WriteNewGameIni(settings, 2, &error));
    EXPECT_EQ(error, "the file already has a section [Data02]");
    EXPECT_EQ(ReadAll(settings.ginifile), old);

    ASSERT_TRUE(WriteNewGameIni(settings, 3, &error)) << error;
    const std::string now = ReadAll(settings.ginifile);
    EXPECT_EQ(now.substr(0, old.size()), old);
    EXPECT_EQ(GetPrivateProfileString("Data03", "Name", "", settings.ginifile), "New Game 03");
    EXPECT_EQ(GetPrivateProfileString("Data02", "Name", "", settings.ginifile), "Old");
}

TEST_F(NewGameTest, TakesTheSmallestNumberNoGameAndNoFileUses) {
    const struct {
        std::vector<int> listed, files;
        int number;
    } cases[] = {
        {{}, {2}, 1},
        {{1}, {2}, 3},  // DECIS02.TLX left behind blocks 2
        {{1, 2, 4}, {1, 2, 3, 4}, 5},
        {{1, 2, 3}, {1, 2}, 4},  // game 3 is listed, its missing file does not free the number
        {{0}, {}, 1},            // number 0 is never given
    };
    for (const auto& c : cases) {
        SetUp();
        Prepare(c.listed, c.files);
        test::GameFilesParts& parts = *parts_;
        const int position = parts.catalogue.ggamecount + 1;
        ASSERT_TRUE(CreateNewGame(parts.NewGame(), host_));
        EXPECT_EQ(parts.catalogue.ggamenum(position), c.number);
        EXPECT_EQ(parts.catalogue.ggamenumber, c.number);
        EXPECT_EQ(GetGameName(parts.catalogue, position), "New Game " + TwoDigits(c.number));
        EXPECT_EQ(parts.catalogue.ggameindex, position);
        // The catalogue keeps its order, the new game at the end whatever its number.
        for (size_t p = 0; p < c.listed.size(); ++p) EXPECT_EQ(parts.catalogue.ggamenum(p + 1), c.listed[p]);
    }
}

TEST_F(NewGameTest, ASecondNewGameTakesTheNextNumberAndPosition) {
    test::GameFilesParts& parts = *parts_;
    Prepare({3}, {3});
    ASSERT_TRUE(CreateNewGame(parts.NewGame(), host_));
    ASSERT_TRUE(CreateNewGame(parts.NewGame(), host_));
    EXPECT_EQ(parts.catalogue.ggamecount, 3);
    EXPECT_EQ(parts.catalogue.ggamenum(2), 1);
    EXPECT_EQ(parts.catalogue.ggamenum(3), 2);
    EXPECT_EQ(GetGameName(parts.catalogue, 3), "New Game 02");
    EXPECT_EQ(host_.positions, (std::vector<int>{2, 3}));

    // A new scan of the file lists the same games in number order.
    ScanGames(parts.catalogue, parts.settings, parts.print, parts.fileNotes);
    EXPECT_EQ(parts.catalogue.ggamecount, 3);
    EXPECT_EQ(GetGameName(parts.catalogue, 1), "New Game 01");
    EXPECT_EQ(GetGameName(parts.catalogue, 3), "Game 03");
}

TEST_F(NewGameTest, NoFreeNumberCreatesNothing) {
    std::vector<int> all;
    for (int n = 1; n <= 99; ++n) all.push_back(n);
    const struct {
        const char* name;
        std::vector<int> listed, files;
    } cases[] = {
        {"99 games listed", all, {}},
        {"every number blocked by a file", {}, all},
    };
    for (const auto& c : cases) {
        SetUp();
        Prepare(c.listed, c.files);
        test::GameFilesParts& parts = *parts_;
        const std::string ini =
            std::filesystem::exists(parts.settings.ginifile) ? ReadAll(parts.settings.ginifile) : "";
        const int entries = test::EntryCount(dir_);
        const int count = parts.catalogue.ggamecount;
        EXPECT_FALSE(CreateNewGame(parts.NewGame(), host_)) << c.name;
        EXPECT_FALSE(parts.fileNotes.gsettingsnote.empty()) << c.name;
        EXPECT_EQ(parts.catalogue.ggamecount, count) << c.name;
        EXPECT_EQ(test::EntryCount(dir_), entries) << c.name;
        if (!ini.empty()) {
            EXPECT_EQ(ReadAll(parts.settings.ginifile), ini) << c.name;
        }
        EXPECT_TRUE(host_.appended.empty()) << c.name;
    }
}

// The decision file is written, then the settings file refuses the section (read-only here; root
// may write any file, so the command runs in a child that has given up its privileges): there is
// no new game, no decision file of it is left and the current game stays as it was.
TEST_F(NewGameTest, SettingsThatCannotBeWrittenLeaveTheCurrentGameAlone) {
    test::GameFilesParts& parts = *parts_;
    Prepare({4}, {4});
    ReadGameHeader(parts.catalogue, parts.settings, 1);
    ReadGameSettings(parts.SettingsTarget(), 1);
    const std::string ini = ReadAll(parts.settings.ginifile);
    std::filesystem::permissions(dir_, std::filesystem::perms::all);
    std::filesystem::permissions(parts.settings.ginifile, std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::group_read |
                                                              std::filesystem::perms::others_read);
    auto attempt = [&] {
        const bool created = CreateNewGame(parts.NewGame(), host_);
        const bool wroteDecisions = FileExists((dir_ / "DECIS01.TLX").string());  // removed again
        return !created && !wroteDecisions && parts.catalogue.ggamecount == 1 &&
               parts.settings.gsection == "DATA04" && parts.settings.ggamename1 == "Game 04" &&
               parts.settings.gdatadir == dir_.string() + "/" && host_.appended.empty() &&
               parts.fileNotes.gsettingsnote ==
                   "No new game: the settings file " + parts.settings.ginifile + " could not be written (" +
                       std::strerror(EACCES) +
                       "; the file is read-only for this user (owner root, group root, "
                       "r--r--r--: its owner, this user, may not write it): its "
                       "permissions must let this user write it)";
    };
    EXPECT_TRUE(test::AsUnprivilegedUser(dir_, attempt)) << parts.fileNotes.gsettingsnote;
    EXPECT_EQ(ReadAll(parts.settings.ginifile), ini);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "DECIS01.TLX"));
    EXPECT_EQ(test::EntryCount(dir_), 2);  // the settings file and DECIS04.TLX
}

// The same with the settings file a link to a share that is not mounted: the link is kept.
TEST_F(NewGameTest, ALinkToAMissingSettingsFileIsNotCut) {
    test::GameFilesParts& parts = *parts_;
    const auto target = dir_ / "share" / "GAMEINI.TLX";
    std::filesystem::create_symlink(target, parts.settings.ginifile);
    EXPECT_FALSE(CreateNewGame(parts.NewGame(), host_));
    EXPECT_EQ(parts.fileNotes.gsettingsnote,
              "No new game: the settings file " + parts.settings.ginifile + " could not be written (" +
                  parts.settings.ginifile + " is a link to '" + target.string() + "', which is missing)");
    EXPECT_EQ(std::filesystem::read_symlink(parts.settings.ginifile), target);
    EXPECT_EQ(test::EntryCount(dir_), 1);
    EXPECT_EQ(parts.catalogue.ggamecount, 0);
    EXPECT_TRUE(host_.appended.empty());
}

TEST_F(NewGameTest, ADecisionFileThatCannotBeWrittenMeansNoNewGame) {
    test::GameFilesParts& parts = *parts_;
    ScanGames(parts.catalogue, parts.settings, parts.print, parts.fileNotes);
    {
        test::FileSizeLimit limit(4000);  // room for the settings, not for 76,800 bytes
        EXPECT_FALSE(CreateNewGame(parts.NewGame(), host_));
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ / "DECIS01.TLX"));
    EXPECT_EQ(parts.decisionStatus.gdecstatus,
              "DECIS01.TLX could not be saved in " + dir_.string() + " (" + std::strerror(EFBIG) +
                  "); check that the folder exists, can be written and has room on its disk");
    // No section either: a listed game without its decision file would later start from zeros.
    EXPECT_FALSE(std::filesystem::exists(parts.settings.ginifile));
    EXPECT_EQ(parts.catalogue.ggamecount, 0);
    EXPECT_TRUE(host_.appended.empty());
}

// New games made one after another by a child that is killed at some moment: whatever the moment,
// every listed game has all twenty keys and its whole decision file.
TEST_F(NewGameTest, AKillAtAnyMomentLeavesNoGameOrAWholeOne) {
    const auto keys = NewGameKeys("x");
    for (int delayUs : {2000, 5000, 8000, 11000, 14000, 17000, 21000, 26000, 32000, 40000, 50000, 65000}) {
        SetUp();
        const pid_t child = test::ForkTestChild();
        ASSERT_GE(child, 0);
        if (child == 0) {
            test::GameFilesParts& parts = *parts_;
            ScanGames(parts.catalogue, parts.settings, parts.print, parts.fileNotes);
            for (int i = 0; i < 99; ++i) CreateNewGame(parts.NewGame(), host_);
            ::_exit(0);
        }
        ::usleep(delayUs);
        ::kill(child, SIGKILL);
        ASSERT_EQ(::waitpid(child, nullptr, 0), child);

        test::GameFilesParts& parts = *parts_;
        ScanGames(parts.catalogue, parts.settings, parts.print, parts.fileNotes);
        for (int p = 1; p <= parts.catalogue.ggamecount; ++p) {
            const std::string section = "DATA" + TwoDigits(parts.catalogue.ggamenum(p));
            const ProfileText text(ReadAll(parts.settings.ginifile));
            for (const auto& [key, value] : keys)
                EXPECT_TRUE(text.Find(section, key, nullptr))
                    << section << "/" << key << " after " << delayUs << " us";
            const auto file = dir_ / DecisionFileName(parts.catalogue.ggamenum(p));
            ASSERT_TRUE(std::filesystem::exists(file)) << file;
            EXPECT_EQ(std::filesystem::file_size(file), 76800u) << file;
        }
    }
}

TEST(FileExistsTest, AsksTheFileSystemEveryTime) {
    const auto dir = test::ScratchDir("file_exists");
    const auto file = dir / "DECIS01.TLX";
    EXPECT_FALSE(FileExists(file.string()));
    WriteAll(file, "");
    EXPECT_TRUE(FileExists(file.string()));
    std::filesystem::remove(file);
    EXPECT_FALSE(FileExists(file.string()));
    std::filesystem::create_directory(file);
    EXPECT_TRUE(FileExists(file.string()));  // a folder of that name blocks the number too
}

// Two copies of the program on one folder, each listing the games once at start-up and then
// making new games: neither may take a number the other has just taken, or two games would share
// one section and one decision file.
TEST_F(NewGameTest, TwoCopiesMakingGamesAtOnceTakeDifferentNumbers) {
    Prepare({1}, {});
    constexpr int kGamesEach = 12;
    pid_t copies[2];
    for (pid_t& copy : copies) {
        copy = test::ForkTestChild();
        if (copy == 0) {
            FakeHost host{parts_.get()};
            for (int g = 0; g < kGamesEach; ++g)
                if (!CreateNewGame(parts_->NewGame(), host)) ::_exit(1);
            ::_exit(0);
        }
    }
    for (pid_t copy : copies) {
        int status = 0;
        ASSERT_TRUE(test::WaitForChild(copy, &status)) << test::ChildKilledText();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ScanGames(parts_->catalogue, parts_->settings, parts_->print, parts_->fileNotes);
    EXPECT_EQ(parts_->catalogue.ggamecount, 1 + 2 * kGamesEach) << "games made by both copies share numbers";
    for (int p = 2; p <= parts_->catalogue.ggamecount; ++p)
        EXPECT_EQ(std::filesystem::file_size(dir_ / DecisionFileName(parts_->catalogue.ggamenum(p))),
                  static_cast<uintmax_t>(kDecisionFileBytes));
}

}  // namespace
}  // namespace tlx

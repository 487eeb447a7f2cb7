// What a save finds of an earlier save that was cut off reaches the status line of the command that
// saved, while the program runs, not only at its next start.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "commands/main_commands.h"
#include "commands/main_commands_fixture.h"
#include "platform/in_place_copy.h"
#include "platform/in_place_finish.h"
#include "platform/in_place_trust.h"
#include "platform/profile_file.h"
#include "platform/write_failure.h"
#include "support/run_checks.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

namespace fs = std::filesystem;
using test::Program;
using test::ReadAll;
using test::WriteAll;

// A write in place of the settings file that a kill cut off (its copy beside the file), and the
// file then edited by hand in place: the next save keeps what the cut-off save held aside.
void CutOffThenEditByHand(const fs::path& file, const std::string& cutOff, const std::string& edit) {
    const std::string old = ReadAll(file);
    const int fd = ::open(file.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    FileIdentity id;
    ASSERT_TRUE(IdentifyOpenFile(fd, &id));
    ::close(fd);
    WriteAll(OwnInPlaceWritePath(file.string()), EncodeInPlaceCopy(old + cutOff, old, id, 1));
    WriteAll(file, old + edit);
}

TEST(MainCommandsTest, ASaveThatKeepsACutOffSaveAsideTellsItOnTheStatusLine) {
    const struct {
        const char* name;
        std::function<void(Program&, const std::string& ini)> command;
    } commands[] = {
        {"Run", [](Program& p, const std::string&) { p.commands.RunButton(); }},
        {"Set Options",
         [](Program& p, const std::string& ini) {
             p.host.onOptions = [ini](GameState&) {
                 WritePrivateProfileString("DATA01", "Assist", "Lee", ini);
             };
             p.commands.SetOptions();
         }},
        {"Print Reports",
         [](Program& p, const std::string& ini) {
             p.host.hasReports = true;
             p.host.onReport = [ini](GameState&) {
                 WritePrivateProfileString("DATA", "FONTSIZE", "10", ini);
             };
             p.commands.PrintReports();
         }},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.name);
        test::FixtureGame game("cut_off_save_note", {.banks = 1, .currentCycle = 7});
        const std::string ini = game.SettingsFile();
        Program p(game.Folder());
        p.commands.Startup();
        if (std::string(c.name) == "Print Reports") p.commands.FullCycle();
        CutOffThenEditByHand(ini, "[CUT]\r\nHeld=1\r\n", "[HAND]\r\nEdited=1\r\n");
        c.command(p, ini);
        const std::string told =
            ini +
            " was changed after a save of it was cut off and was kept as it is: what that save held is "
            "kept in " +
            ini + ".cut-off";
        const std::string& status = p.commands.View().status;
        EXPECT_NE(status.find(told), std::string::npos) << status;
        EXPECT_EQ(GetPrivateProfileString("HAND", "Edited", "", ini), "1");
        EXPECT_EQ(ReadAll(ini + ".cut-off").find("[CUT]\r\nHeld=1\r\n") != std::string::npos, true);
        // Told once.
        p.commands.RefreshGames();
        EXPECT_EQ(status.find(told), status.rfind(told)) << status;
    }
}

// A colleague's save of the settings file, cut off, and the file repaired by hand since: this
// teacher's start keeps what that save held aside and says so; the colleague's next start says so
// on their status line too, naming the file it is kept in, and the start after it says nothing more.
TEST(MainCommandsTest, TheTeacherWhoseCutOffSaveWasKeptAsideIsToldAtTheirNextStart) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    test::FixtureGame game("cut_off_kept_for_colleague", {.banks = 1, .currentCycle = 7});
    const std::string ini = game.SettingsFile();
    test::Share(game.Folder(), 0, t.classGroup, 03775);
    for (const auto& e : fs::directory_iterator(game.Folder()))
        if (e.is_regular_file()) test::Share(e.path(), t.a.uid, t.classGroup, 0664);
    std::string said;
    ASSERT_TRUE(test::AsUser(
        t.b, game.Folder(),
        [&] {
            return CutOffThenEditByHand(ini, "[CUT]\r\nHeld=1\r\n", "[HAND]\r\nEdited=1\r\n"), std::string();
        },
        &said));
    auto startAs = [&](const test::TestUser& who) {
        std::string status;
        EXPECT_TRUE(test::AsUser(
            who, game.Folder(),
            [&] {
                Program p(game.Folder());
                p.commands.Startup();
                return p.commands.View().status;
            },
            &status));
        return status;
    };
    const std::string aside = ini + ".cut-off";
    EXPECT_NE(startAs(t.a).find("kept in " + aside), std::string::npos);
    // The status line begins with a capital: the note is found from its second word on. It is the
    // colleague's word, told as theirs.
    const std::string told = "lxteacha left word beside " + ini +
                             " that a save of it by this user was cut off and could not be finished over the "
                             "file as it was, and that tlxteacha's start kept what that save held in " +
                             aside;
    said = startAs(t.b);
    EXPECT_NE(said.find(told), std::string::npos) << said;
    said = startAs(t.b);
    EXPECT_EQ(said.find("by this user was cut off"), std::string::npos) << said;
    EXPECT_EQ(GetPrivateProfileString("HAND", "Edited", "", ini), "1");
    EXPECT_NE(ReadAll(aside).find("[CUT]\r\nHeld=1\r\n"), std::string::npos);
}

}  // namespace
}  // namespace tlx

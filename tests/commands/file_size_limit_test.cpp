// A file-size limit (ulimit -f) on the program: with the signal ignored as the program ignores it
// at start-up, a settings save, a decision save and a print that go past the limit fail with their
// messages as on a full disk, the process lives on, the typed decision stays in the image and every
// old file stays byte for byte, with no temporary left behind.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/game_state.h"
#include "commands/run_game.h"
#include "filesafety/file_replace.h"
#include "filesafety/write_failure.h"
#include "gamefiles/decision_file.h"
#include "platform/profile_file.h"
#include "platform/program_info.h"
#include "printing/print_job.h"
#include "printing/recording_device.h"
#include "support/print_everything.h"
#include "support/run_checks.h"

namespace tlx {
namespace {

namespace fs = std::filesystem;
using test::ReadAll;

// Every file of the folder with its bytes, temporaries too; the empty lock files that saves keep
// beside their files are left out.
std::vector<std::pair<std::string, std::string>> Files(const fs::path& dir) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".lock") == 0) continue;
        files.emplace_back(name, ReadAll(e.path()));
    }
    std::sort(files.begin(), files.end());
    return files;
}

// What the child found wrong; empty when every save and the print failed as they should.
std::string SavesUnderTheLimit(GameState& gs, const std::string& iniFile) {
    std::string wrong;
    const std::string tooLarge = std::strerror(EFBIG);
    std::string error;
    if (WritePrivateProfileString(gs.settings.gsection, "Instructor", "Someone New", iniFile, &error))
        wrong += "the settings save succeeded; ";
    else if (error != tooLarge)
        wrong += "settings save: " + error + "; ";

    ReadDecisionFile(gs.settings, gs.decisions, gs.decisionStatus, gs.catalogue.ggamenumber);
    DecisionImage base = CopyDecisionImage(gs.decisions);
    const int typed = DecisionValueNumber(2, 3, 2, 6);
    gs.decisions.gdecbuf(typed - 1) = 0.0825;
    if (SaveChangedDecisionBlocks(gs.settings, gs.decisions, gs.decisionStatus, gs.catalogue.ggamenumber,
                                  base, nullptr))
        wrong += "the decision save succeeded; ";
    else if (gs.decisionStatus.gdecstatus !=
             "DECIS01.TLX could not be saved in " + fs::path(gs.decisions.gdecfile).parent_path().string() +
                 " (" + tooLarge + "); check that the folder exists, can be written and has room on its disk")
        wrong += "decision save: " + gs.decisionStatus.gdecstatus + "; ";
    if (gs.decisions.gdecbuf(typed - 1).f() != 0.0825f) wrong += "the typed decision is gone; ";

    RecordingDevice device;
    RegistryStore registry;
    test::PrintEveryReport(gs, device, registry, true);
    const std::string status = PrintFailureStatus(gs.printOutcome);
    if (gs.printOutcome.gprintfailed == 0) wrong += "the print succeeded; ";
    if (gs.printOutcome.gprintunwritten.size() != 3)
        wrong += "the print names " + std::to_string(gs.printOutcome.gprintunwritten.size()) + " files; ";
    if (status.find(": " + tooLarge + "; 3 files could not be written") == std::string::npos)
        wrong += "print status: " + status + "; ";
    return wrong;
}

TEST(FileSizeLimitTest, SavesAndAPrintPastTheLimitFailWithTheirMessageAndTheProcessLives) {
    test::FixtureGame game("file_size_limit", {.banks = 3, .currentCycle = 7});
    std::unique_ptr<GameState> gs = game.Run();
    ASSERT_EQ(gs->model.grunfailed, 0) << gs->model.grunmessage;
    gs->model.gcurrentcycle =
        static_cast<int16_t>(gs->model.glastruncycle + 1);  // as the Run command leaves it
    KeepRunResult(*gs);
    // A print before the limit: its comma-separated files are the old files the failed print keeps.
    {
        RecordingDevice device;
        RegistryStore registry;
        test::PrintEveryReport(*gs, device, registry, true);
        ASSERT_EQ(gs->printOutcome.gprintfailed, 0) << gs->printOutcome.gprintproblem;
    }
    const auto before = Files(game.Folder());

    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = test::ForkTestChild();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        // As the program does at start-up; then the limit, below every file's size.
        IgnoreFileSizeLimitSignal();
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 64;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const std::string wrong = SavesUnderTheLimit(*gs, game.SettingsFile());
        if (!wrong.empty()) (void)!::write(pipeFds[1], wrong.data(), wrong.size());
        ::_exit(wrong.empty() ? 0 : 1);
    }
    ::close(pipeFds[1]);
    std::string wrong;
    char buf[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) wrong.append(buf, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << wrong;
    // Every old file byte for byte; no temporary and no new file.
    EXPECT_EQ(Files(game.Folder()), before);
}

}  // namespace
}  // namespace tlx

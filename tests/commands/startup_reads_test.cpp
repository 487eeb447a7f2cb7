// Start-up opens and reads the settings file once, whatever its size: the game list, the file's
// check and the chosen game's header and settings share that read (a large file read by each took
// seconds).
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "commands/game_state.h"
#include "commands/main_commands.h"
#include "platform/program_info.h"
#include "support/quiet_window.h"
#include "support/run_checks.h"

namespace tlx {
namespace {

TEST(StartupReadsTest, StartUpReadsTheSettingsFileOnce) {
    test::FixtureGame game("startup_reads", {.banks = 2, .currentCycle = 7});
    SetProgramFolderForTesting(game.Folder().string());
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_GE(::inotify_add_watch(fd, game.SettingsFile().c_str(), IN_OPEN | IN_CLOSE_NOWRITE | IN_MODIFY),
              0);
    auto gs = MakeGameState();
    test::QuietWindow host;
    MainCommands commands(*gs, host);
    commands.Startup();
    ASSERT_EQ(commands.View().games.size(), 1u) << commands.View().status;
    int opens = 0, modified = 0;
    alignas(inotify_event) char buf[4096];
    for (ssize_t got; (got = ::read(fd, buf, sizeof buf)) > 0;) {
        for (char* p = buf; p < buf + got;) {
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            opens += (e->mask & IN_OPEN) ? 1 : 0;
            modified += (e->mask & IN_MODIFY) ? 1 : 0;
            p += sizeof(inotify_event) + e->len;
        }
    }
    ::close(fd);
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(modified, 0);
    SetProgramFolderForTesting("");
}

}  // namespace
}  // namespace tlx

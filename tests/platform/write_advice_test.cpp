// The names a refusal's command holds are quoted so that the shell reads back the very file: a
// blank, a quote, a line break, and bytes that are not text among them.
#include "platform/write_advice.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/program_info.h"
#include "platform/text_encoding.h"
#include "platform/write_failure.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

// The exit status of command run by the shell.
int Shell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(WriteAdviceTest, AQuotedNameIsReadBackByTheShellAsTheFileItself) {
    const std::filesystem::path dir = test::ScratchDir("shell_quoted");
    const char* names[] = {"plain",
                           "with blank",
                           "it's",
                           "caf\xE9",
                           "\xFF"
                           "x'\xE9 y",
                           "line\nbreak",
                           "caf\xC3\xA9 \xE9t\xC3\xA9",
                           "$(false)",
                           "back\\slash"};
    for (const char* name : names) {
        const std::string path = (dir / name).string();
        SCOPED_TRACE(ShownText(path));
        ASSERT_TRUE(std::filesystem::create_directory(path));
        const std::string quoted = ShellQuoted(path);
        // What the message shows is the command as copied: text throughout.
        EXPECT_TRUE(ValidUtf8(quoted)) << quoted;
        EXPECT_EQ(Shell("test -d " + quoted), 0) << quoted;
        std::filesystem::remove(path);
        EXPECT_NE(Shell("test -d " + quoted), 0) << quoted;
    }
}

// A disk no one may write (a class folder on a read-only share): the way out is another folder, and
// the class's games go with the teacher into it.
TEST(WriteAdviceTest, AReadOnlyDiskSaysToCopyTheGamesIntoTheNewFolder) {
    const std::filesystem::path dir = test::ScratchDir("read_only_disk");
    std::string said;
    ASSERT_TRUE(test::AsUser(
        {test::kNobody, test::kNobody, {}}, dir,
        [&] {
            SetProgramFolder(dir.string());
            return FolderWriteAdvice(EROFS, dir.string());
        },
        &said));
    EXPECT_EQ(said,
              "; this user may not write in the folder " + dir.string() +
                  ": start the program with TELLERIX_HOME naming a folder this user may write, after copying "
                  "this folder's games into it (cp -a " +
                  dir.string() + "/. <that folder>)");
}

// What stands at a game file's name is cleared by the command given, and nothing it holds is lost:
// an empty folder is removed, one that holds files is moved aside whole, a plain file removed.
TEST(WriteAdviceTest, TheRemovalCommandClearsTheNameAndLosesNothingAFolderHolds) {
    namespace fs = std::filesystem;
    const struct {
        const char* name;
        const char* held;  // a file inside the folder, or nullptr; "" for a plain file
        const char* command;
    } cases[] = {
        {"an empty folder", nullptr, "rmdir"},
        {"a folder that holds a file", "notes.txt", "mv -n"},
        {"a plain file", "", "rm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = test::ScratchDir("removal command");
        const fs::path at = dir / "DECIS01 $(x).TLX";
        if (c.held && !*c.held) {
            test::WriteAll(at, "x");
        } else {
            fs::create_directory(at);
            if (c.held) test::WriteAll(at / c.held, "kept");
        }
        const std::string advice = RemoveCommandAdvice({at.string()});
        const size_t with = advice.find(" with: ");
        ASSERT_NE(with, std::string::npos) << advice;
        const std::string command = advice.substr(with + 7);
        EXPECT_TRUE(command.starts_with(std::string(c.command) + " '")) << advice;
        EXPECT_EQ(Shell(command), 0) << command;
        EXPECT_FALSE(fs::exists(fs::symlink_status(at))) << command;
        if (c.held && *c.held) {
            EXPECT_EQ(test::ReadAll(fs::path(at.string() + ".moved") / c.held), "kept") << command;
        }
    }
}

}  // namespace
}  // namespace tlx

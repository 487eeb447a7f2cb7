// The names a refusal's command holds are quoted so that the shell reads back the very file: a
// blank, a quote, a line break, and bytes that are not text among them.
#include "filesafety/write_advice.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "filesafety/game_file_spot.h"
#include "filesafety/write_failure.h"
#include "messages/file_words.h"
#include "messages/way_out.h"
#include "platform/program_info.h"
#include "platform/text_encoding.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

// The exit status of command run by the shell.
int Shell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The command a message ends with: what follows its last " with: " (empty where none does).
std::string CommandIn(const std::string& said) {
    const size_t with = said.rfind(" with: ");
    return with == std::string::npos ? "" : said.substr(with + 7);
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
// the class's games go with the teacher into it, but not the hidden files beside them (this folder's
// locks and unfinished saves), as a restore from a backup leaves them.
TEST(WriteAdviceTest, AReadOnlyDiskSaysToCopyTheGamesIntoTheNewFolder) {
    const std::filesystem::path dir = test::ScratchDir("read_only_disk");
    std::string said;
    ASSERT_TRUE(test::AsUser(
        {test::kNobody, test::kNobody, {}}, dir,
        [&] {
            SetProgramFolder(dir.string());
            return FolderWriteAdvice(EROFS, OpenGameFolder(dir).FolderFd(), dir.string());
        },
        &said));
    EXPECT_EQ(said,
              "; this user may not write in the folder " + dir.string() +
                  ": start the program with TELLERIX_HOME naming a folder this user may write, after copying "
                  "this folder's games into it, not the hidden files beside them");
}

// What stands in a game file's way is cleared by the command given, and what a folder at the
// game file's name holds is kept: an empty folder is removed, one that holds files is moved aside
// whole with them. A plain file gets rm only where it is a file the program never saves to, a
// colleague's copy that stands at this user's copy's name.
// A disk with no room left: the folder's disk and its free room are told, and the command, last,
// shows what fills the folder, largest last, as pasted into a shell: its hidden files too (a save's
// own copies are), from a folder whose name holds a space and a quote.
TEST(WriteAdviceTest, AFullDiskTellsItsFreeRoomAndWhatFillsTheFolder) {
    const std::filesystem::path dir = test::ScratchDir("full disk's folder");
    test::WriteAll(dir / "GAMEINI.TLX", std::string(3000, 'x'));
    test::WriteAll(dir / "big.pdf", std::string(200000, 'x'));
    test::WriteAll(dir / ".DECIS01.TLX.redo.4242", std::string(400000, 'x'));
    for (const int err : {ENOSPC, EDQUOT}) {
        SCOPED_TRACE(std::strerror(err));
        WriteAdvice advice;
        const std::string said =
            FolderWriteAdvice(err, OpenGameFolder(dir).FolderFd(), dir.string(), &advice);
        EXPECT_TRUE(said.starts_with("; the disk that holds the folder " + dir.string() + " has ")) << said;
        EXPECT_NE(said.find(" free"), std::string::npos) << said;
        EXPECT_TRUE(advice.said);
        const std::string command = SaidWayOut(advice);
        const std::string du = "du -ah -d 1 " + ShellQuoted(dir.string()) + " | sort -h";
        EXPECT_EQ(command, "; this user can see what fills the folder with: " + du);
        std::string out;
        if (FILE* pipe = ::popen(("sh -c " + ShellQuoted(du)).c_str(), "r")) {
            char buf[512];
            for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
            EXPECT_EQ(::pclose(pipe), 0) << out;
        }
        const size_t small = out.find("GAMEINI.TLX"), big = out.find("big.pdf"),
                     hidden = out.find(".DECIS01.TLX.redo.4242");
        EXPECT_TRUE(small != std::string::npos && big != std::string::npos && hidden != std::string::npos)
            << out;
        EXPECT_TRUE(small < big && big < hidden) << out;
    }
}

TEST(WriteAdviceTest, TheRemovalCommandClearsTheNameAndKeepsWhatAFolderHolds) {
    namespace fs = std::filesystem;
    const struct {
        const char* name;
        const char* held;  // a file inside the folder, or nullptr; "" for a plain file
        const char* command;
    } cases[] = {
        {"an empty folder", nullptr, "rmdir"},
        {"a folder that holds a file", "notes.txt", "mv -n"},
        {"a copy planted at this user's copy's name", "", "rm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = test::ScratchDir("removal command");
        const bool plain = c.held && !*c.held;
        const fs::path at = dir / (plain ? ".DECIS01 $(x).TLX.redo.61234" : "DECIS01 $(x).TLX");
        if (plain) {
            test::WriteAll(at, "x");
        } else {
            fs::create_directory(at);
            if (c.held) test::WriteAll(at / c.held, "kept");
        }
        const int dirFd = ::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(dirFd, 0);
        const std::optional<FoundEntry> entry = FoundEntryAt(dirFd, at.filename().string(), at.string());
        ::close(dirFd);
        ASSERT_TRUE(entry);
        const std::string advice = RemoveCommandAdvice({*entry});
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

// The command that removes what stood in the way is formed from what stood there when the refusal
// was made: a colleague who swaps the name for a folder afterwards, or moves the class folder away,
// changes neither what the command does nor whether there is one.
TEST(WriteAdviceTest, TheRemovalCommandIsFormedFromWhatStoodThereWhenRefused) {
    namespace fs = std::filesystem;
    const fs::path dir = test::ScratchDir("removal facts");
    const fs::path planted = dir / ".DECIS01.TLX.redo";
    test::WriteAll(planted, "x");
    const int dirFd = ::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(dirFd, 0);
    WriteAdvice advice;
    advice.LearnInTheWay(dirFd, planted.filename().string(), planted.string());
    advice.LearnInTheWay(dirFd, "nothing stands here", (dir / "nothing stands here").string());
    ::close(dirFd);
    ASSERT_EQ(advice.removeFor.size(), 1u);
    const std::string before = SaidWayOut(advice);
    EXPECT_NE(before.find(" with: rm " + ShellQuoted(planted.string())), std::string::npos) << before;
    fs::remove(planted);
    fs::create_directory(planted);
    test::WriteAll(planted / "inside", "y");
    EXPECT_EQ(SaidWayOut(advice), before);
    const fs::path moved = dir.string() + ".away";
    fs::rename(dir, moved);
    EXPECT_EQ(SaidWayOut(advice), before);
    fs::rename(moved, dir);
}

// The command that lets this user write a colleague's game files is formed from their owners, groups
// and modes as the refusal found them in the folder it held: it names the colleague's other game
// files too, and stays whole when the folder's path no longer leads there by the time it is said.
// Run by the colleague it names, it lets this user write them.
TEST(WriteAdviceTest, TheWriteCommandIsFormedFromWhatTheRefusalFound) {
    namespace fs = std::filesystem;
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    const fs::path above = test::ScratchDir("write command facts");
    test::Share(above, t.a.uid, t.a.gid, 0755);
    const fs::path dir = above / "class";
    fs::create_directory(dir);
    test::Share(dir, t.a.uid, t.classGroup, 02775);
    for (const char* name : {"GAMEINI.TLX", "DECIS01.TLX"}) {
        test::WriteAll(dir / name, "x");
        test::Share(dir / name, t.b.uid, t.b.gid, 0644);
    }
    std::string said;
    ASSERT_TRUE(test::AsUser(
        t.a, above,
        [&] {
            WriteAdvice advice;
            {
                const GameFileSpot spot = PlaceGameFile((dir / "GAMEINI.TLX").string());
                (void)FileWriteAdvice(WriteBarredFor::kThisUser, &spot, &advice);
            }
            const std::string before = SaidWayOut(advice);
            const fs::path away = above / "moved";
            std::error_code ec;
            fs::rename(dir, away, ec);
            if (ec) return "could not move the folder: " + ec.message();
            const std::string after = SaidWayOut(advice);
            fs::rename(away, dir, ec);
            return after == before ? before : "before: " + before + "\nafter: " + after;
        },
        &said));
    EXPECT_TRUE(said.starts_with("; their owner " + t.bName + " or the administrator")) << said;
    EXPECT_NE(said.find((dir / "GAMEINI.TLX").string()), std::string::npos) << said;
    EXPECT_NE(said.find((dir / "DECIS01.TLX").string()), std::string::npos) << said;
    const std::string command = CommandIn(said);
    ASSERT_FALSE(command.empty()) << said;
    EXPECT_EQ(test::ShellAs(t.b, above, command), 0) << command;
    ASSERT_TRUE(test::AsUser(
        t.a, above,
        [&] {
            std::string wrote;
            for (const char* name : {"GAMEINI.TLX", "DECIS01.TLX"})
                wrote += ::access((dir / name).c_str(), W_OK) == 0 ? "w" : "-";
            return wrote;
        },
        &said));
    EXPECT_EQ(said, "ww") << command;
}

// A program folder that cannot be made names the folder above that keeps this user out, and a
// command that, run as told by the account it names, lets the folder be made: a colleague's folder
// is opened to the class's group by its owner, root's folder is made for this user by the
// administrator. The next start then makes or finds the folder.
TEST(WriteAdviceTest, AProgramFolderThatCannotBeMadeGetsACommandThatLetsItBeMade) {
    namespace fs = std::filesystem;
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    const struct {
        const char* name;
        bool rootsFolder;  // else B's, in the class's group
        const char* runBy;
        const char* said;  // what the advice says before its command
    } cases[] = {
        {"root's folder", true, "root",
         "which is root's; set TELLERIX_HOME to a folder this user may write; the "
         "administrator can make the folder for this user with: "},
        {"a colleague's folder", false, "B",
         "; set TELLERIX_HOME to a folder this user may write; its owner "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path above = test::ScratchDir("folder above");
        test::Share(above, c.rootsFolder ? 0 : t.b.uid, c.rootsFolder ? 0 : t.classGroup, 0755);
        const std::string folder = (above / "my games $(x)").string();
        std::string said;
        ASSERT_TRUE(test::AsUser(
            t.a, above,
            [&] {
                std::error_code ec;
                fs::create_directories(folder, ec);
                return ec ? MakeFolderAdvice(ec.value(), folder) : std::string("made");
            },
            &said));
        EXPECT_TRUE(said.starts_with(std::string(kFolderWriteAdvice) + above.string())) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        const std::string command = CommandIn(said);
        ASSERT_FALSE(command.empty()) << said;
        if (c.rootsFolder) {
            EXPECT_EQ(Shell(command), 0) << command;
        } else {
            EXPECT_EQ(test::ShellAs(t.b, above, command), 0) << command;
        }
        ASSERT_TRUE(test::AsUser(
            t.a, above,
            [&] {
                std::error_code ec;
                fs::create_directories(folder, ec);
                if (ec) return ec.message();
                std::ofstream out(fs::path(folder) / "GAMEINI.TLX");
                out << "x";
                return out.flush() ? std::string("made") : std::string("the file could not be written");
            },
            &said));
        EXPECT_EQ(said, "made") << c.runBy << " ran: " << command;
        EXPECT_TRUE(fs::is_regular_file(fs::path(folder) / "GAMEINI.TLX")) << command;
    }
}

}  // namespace
}  // namespace tlx

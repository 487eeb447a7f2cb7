// A class folder is shared ground: a teacher's own links work there as before, a folder that may
// not be listed takes a save, a file a save made is renamed only while its name holds it, and what
// is named from the folder is shown as a name, with a command that removes what stands in the way.
// (What another account plants there is in planted_test.cpp.)
#include "filesafety/class_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "filesafety/file_io.h"
#include "filesafety/file_read.h"
#include "filesafety/file_replace.h"
#include "filesafety/write_advice.h"
#include "filesafety/write_failure.h"
#include "filesafety/write_in_place.h"
#include "messages/read_words.h"
#include "messages/way_out.h"
#include "platform/program_info.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

namespace fs = std::filesystem;
using test::ReadAll;
using test::SomeFileHolds;
using test::WriteAll;

// A save as a teacher's program tells it: "saved", or the reason and the command last.
std::string SaveAsTold(const fs::path& file, const std::string& bytes) {
    std::string error;
    WriteAdvice advice;
    if (ReplaceFileContents(PlaceGameFile(file.string()), bytes, &error, &advice)) return "saved";
    return error + SaidWayOut(advice);
}

// A teacher's private file: readable and writable by that teacher alone, in a folder others may
// pass through but not list.
void MakePrivate(const fs::path& dir, const std::string& name, const std::string& bytes,
                 const test::TestUser& owner) {
    WriteAll(dir / name, bytes);
    test::Share(dir / name, owner.uid, owner.gid, 0600);
    test::Share(dir, owner.uid, owner.gid, 0711);
}

// A teacher's own links work as before: to a game file in the program folder or below the link's
// folder they are read and saved through, and to a file elsewhere read, while a save is refused with
// the way out.
TEST(ClassFolderTest, ATeachersOwnLinkToAGameFileWorksAsBefore) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    const auto home = test::ScratchDir("own_link_home");
    const auto outside = test::ScratchDir("own_link_outside");
    const auto dir = test::ScratchDir("own_link_class");
    test::Share(dir, 0, t.classGroup, 02775);
    fs::create_directory(dir / "share");
    test::Share(dir / "share", t.a.uid, t.classGroup, 02775);
    MakePrivate(home, "DECIS01.TLX", "in the program folder", t.a);
    MakePrivate(outside, "DECIS01.TLX", "elsewhere", t.a);
    WriteAll(dir / "share" / "DECIS01.TLX", "below the folder");
    test::Share(dir / "share" / "DECIS01.TLX", t.a.uid, t.classGroup, 0664);
    const struct {
        const char* name;
        const char* link;
        fs::path target;
        std::string before;
        bool saved;
    } cases[] = {
        {"into the program folder", "DECIS01.TLX", home / "DECIS01.TLX", "in the program folder", true},
        {"below the link's folder", "DECIS02.TLX", dir / "share" / "DECIS01.TLX", "below the folder", true},
        {"elsewhere", "DECIS03.TLX", outside / "DECIS01.TLX", "elsewhere", false},
    };
    SetProgramFolderForTesting(home.string());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path link = dir / c.link;
        std::string said;
        ASSERT_TRUE(test::AsUser(
            t.a, dir,
            [&] {
                if (::symlink(c.target.c_str(), link.c_str()) != 0) return std::string("no link");
                std::string bytes;
                const std::string read =
                    ReadFileContents(PlaceGameFile(link.string()), &bytes) ? bytes : "not read";
                return read + "\n" + SaveAsTold(link, "saved through the link");
            },
            &said));
        EXPECT_EQ(said.substr(0, said.find('\n')), c.before);
        if (c.saved) {
            EXPECT_EQ(said.substr(said.find('\n') + 1), "saved");
            EXPECT_EQ(ReadAll(c.target), "saved through the link");
        } else {
            EXPECT_NE(said.find(std::string(kLinkAdvice)), std::string::npos) << said;
            EXPECT_EQ(ReadAll(c.target), c.before);
        }
        EXPECT_TRUE(fs::is_symlink(link));
    }
    SetProgramFolderForTesting("");
}

// A save opens the file's folder once and works in it by names: a folder this teacher may write but
// not list takes a save as well, by a rename and in place.
TEST(ClassFolderTest, AFolderThisTeacherMayWriteButNotListTakesASave) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    for (const mode_t folderMode : {02733, 03733}) {
        SCOPED_TRACE(folderMode);
        const auto dir = test::ScratchDir("unlisted_class");
        test::Share(dir, 0, t.classGroup, folderMode);
        const fs::path own = dir / "DECIS01.TLX", colleagues = dir / "DECIS02.TLX";
        WriteAll(own, "old");
        test::Share(own, t.a.uid, t.classGroup, 0664);
        WriteAll(colleagues, "old");
        test::Share(colleagues, t.b.uid, t.classGroup, 0664);
        std::string said;
        ASSERT_TRUE(test::AsUser(
            t.a, dir, [&] { return SaveAsTold(own, "new") + " " + SaveAsTold(colleagues, "new"); }, &said));
        EXPECT_EQ(said, "saved saved");
        EXPECT_EQ(ReadAll(own), "new");
        EXPECT_EQ(ReadAll(colleagues), "new");
        // (In the sticky folder the colleague's file is written in place, and the copy that write
        // keeps is found at its name, since this teacher may not list the folder.)
        EXPECT_EQ(test::EntryCount(dir), 2) << "nothing left beside the files";
    }
}

// A file made beside a game file is renamed only while its name still holds it, and is checked at
// its new name: a name given to another file between two calls fails the rename with ESTALE, and
// the save that made it says which file was not saved, what stands at the name now and whose it is.
TEST(ClassFolderTest, AMadeFileIsRenamedOnlyWhileItsNameHoldsIt) {
    const auto dir = test::ScratchDir("made_file");
    const fs::path file = dir / "DECIS01.TLX", precious = dir / "precious";
    const struct {
        const char* name;
        std::function<void(const std::string& made)> swap;
        bool renamed;
    } cases[] = {
        {"nothing changed", [](const std::string&) {}, true},
        {"the name made a link to another file",
         [&](const std::string& made) {
             fs::remove(made);
             fs::create_symlink(precious, made);
         },
         false},
        {"the name given to another regular file",
         [&](const std::string& made) {
             fs::remove(made);
             WriteAll(made, "someone else's");
         },
         false},
        {"the made file moved away", [&](const std::string& made) { fs::rename(made, dir / "aside"); },
         false},
    };
    const int dirFd = ::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(dirFd, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(file, "old");
        WriteAll(precious, "precious");
        std::string madeName;
        const UniqueFd madeFd = MakeTemporaryIn(dirFd, file.filename().string(), &madeName);
        ASSERT_TRUE(madeFd);
        const int fd = madeFd.get();
        const std::string made = (dir / madeName).string();
        ASSERT_TRUE(WriteWhole(fd, "new"));
        c.swap(made);
        errno = 0;
        EXPECT_EQ(RenameMadeFileIn(dirFd, fd, madeName, file.filename().string()), c.renamed);
        if (!c.renamed) {
            EXPECT_EQ(errno, ESTALE);
        }
        EXPECT_EQ(ReadAll(file), c.renamed ? "new" : "old");
        EXPECT_EQ(ReadAll(precious), "precious");
        RemoveMadeFileIn(dirFd, fd, madeName);
        if (!c.renamed && fs::exists(fs::symlink_status(made))) {
            WriteAdvice advice;
            const std::string told = MadeFileTaken(PlaceGameFile(file.string()), madeName, &advice);
            EXPECT_EQ(told.rfind(file.string() + " was not saved: ", 0), 0u) << told;
            EXPECT_NE(told.find("another account"), std::string::npos) << told;
            EXPECT_NE(told.find(ShownName(made) + " (owner root"), std::string::npos) << told;
            EXPECT_NE(SaidWayOut(advice).find("rm " + ShellQuoted(made)), std::string::npos)
                << SaidWayOut(advice);
            EXPECT_TRUE(fs::exists(fs::symlink_status(made))) << "what another account put there is left";
            fs::remove(made);
        }
        fs::remove(dir / "aside");
    }
    ::close(dirFd);
}

// The commands told for what stands in the way remove it, a planted folder too.
TEST(ClassFolderTest, TheCommandToldForWhatStandsInTheWayRemovesIt) {
    const auto dir = test::ScratchDir("remove_command");
    const std::vector<fs::path> planted = {dir / ".GAMEINI.TLX.redo", dir / ".GAMEINI.TLX.lock",
                                           dir / ".DECIS01.TLX.redo", dir / "it's a folder"};
    fs::create_directory(planted[0]);
    WriteAll(planted[0] / "inside", "x");
    fs::create_symlink("/etc/passwd", planted[1]);
    ::mkfifo(planted[2].c_str(), 0644);
    fs::create_directory(planted[3]);
    const int dirFd = ::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(dirFd, 0);
    std::vector<FoundEntry> entries;
    for (const fs::path& p : planted)
        if (auto entry = FoundEntryAt(dirFd, p.filename().string(), p.string())) entries.push_back(*entry);
    ::close(dirFd);
    const std::string advice = RemoveCommandAdvice(entries);
    // "; this user can remove them and move ... out of the way with: <command>": one command line,
    // the last thing said, which pasted into a shell removes the files and empty folders and moves
    // aside the folder that holds something, with what it holds.
    const size_t at = advice.find(" with: ");
    ASSERT_NE(at, std::string::npos) << advice;
    EXPECT_EQ(advice.find(" with: ", at + 1), std::string::npos) << "one command: " << advice;
    const std::string command = advice.substr(at + 7);
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    for (const fs::path& p : planted) EXPECT_FALSE(fs::exists(fs::symlink_status(p))) << p << "\n" << advice;
    EXPECT_EQ(ReadAll(dir / ".GAMEINI.TLX.redo.moved" / "inside"), "x");
    EXPECT_TRUE(fs::exists("/etc/passwd"));
}

// A name or a link's target from a class folder is shown as a name: quoted, its line breaks,
// terminal escapes and direction marks escaped, so that it cannot pass for the program's own words.
TEST(ClassFolderTest, NamesFromTheFolderAreShownQuotedAndEscaped) {
    const struct {
        std::string text, shown;
    } cases[] = {
        {"/class/DECIS01.TLX", "'/class/DECIS01.TLX'"},
        {"it's", "'it\\'s'"},
        {"a\\b", "'a\\\\b'"},
        {"x\n; run rm -rf ~ to save", "'x\\n; run rm -rf ~ to save'"},
        {"\r\t\x1b[2J\x7f", "'\\r\\t\\x1b[2J\\x7f'"},
        {"Z\xc2\x9b", "'Z\\xc2\\x9b'"},                             // a C1 control
        {"abc\xe2\x80\xaetxt.exe", "'abc\\xe2\\x80\\xaetxt.exe'"},  // right-to-left override
        {"Caf\xc3\xa9", "'Caf\xc3\xa9'"},                           // a letter stays as it is
        {"", "''"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShownName(c.text), c.shown) << c.text;

    const auto dir = test::ScratchDir("shown_names");
    const fs::path link = dir / "DECIS01.TLX";
    fs::create_symlink("nowhere\nFinished Running Cycle 2.2", link);
    EXPECT_EQ(FoundFileText(PlaceGameFile(link.string()).FolderFd(), link.filename().string(), link.string()),
              ShownName(link.string()) + " (owner root, a link to 'nowhere\\nFinished Running Cycle 2.2')");
    EXPECT_EQ(LinkTargetMissing(PlaceGameFile(link.string())),
              link.string() + " is a link to 'nowhere\\nFinished Running Cycle 2.2', which is missing");
}

}  // namespace
}  // namespace tlx

namespace tlx {
namespace {

// The class of a folder is its owner, its group and the accounts its access list lets write it:
// write permission that every account has makes nobody a member, so an account outside the group
// is outside the class of a folder of mode 3777 as of one of 2770, while one the list names with
// write permission is in it, and one it names without is not.
TEST(ClassFolderTest, WritePermissionForEveryAccountMakesNobodyAMemberOfTheClass) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    constexpr uid_t kOutsider = test::kNobody;
    struct Row {
        const char* name;
        uid_t owner;
        mode_t mode;
        std::optional<uint16_t> listed;  // the outsider's entry in the folder's access list, if any
        bool outsiderIn;                 // whether the outsider is of the class
    };
    const Row rows[] = {
        {"root's, 3777", 0, 03777, std::nullopt, false},
        {"a teacher's, 1777", t.a.uid, 01777, std::nullopt, false},
        {"root's, 2770", 0, 02770, std::nullopt, false},
        {"root's, 2770, the outsider named rwx", 0, 02770, 07, true},
        {"root's, 3777, the outsider named r-x", 0, 03777, 05, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const auto dir = test::ScratchDir("class_of_a_folder");
        test::Share(dir, r.owner, t.classGroup, r.mode);
        if (r.listed) {
            struct Entry {
                uint16_t tag, perm;
                uint32_t id;
            };
            const struct {
                uint32_t version = 2;
                Entry entries[5];
            } acl{2,
                  {{0x01, 07, 0xffffffff},
                   {0x02, *r.listed, kOutsider},
                   {0x04, 07, 0xffffffff},
                   {0x10, 07, 0xffffffff},
                   {0x20, static_cast<uint16_t>(r.mode & 07), 0xffffffff}}};
            ASSERT_EQ(::setxattr(dir.c_str(), "system.posix_acl_access", &acl, sizeof acl, 0), 0);
        }
        const UniqueFd fd(::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat st {};
        ASSERT_EQ(::fstat(fd.get(), &st), 0);
        EXPECT_EQ(OfTheClass(kOutsider, st, fd.get()), r.outsiderIn);
        EXPECT_TRUE(OfTheClass(t.a.uid, st, fd.get())) << "a teacher of the class's group";
        EXPECT_TRUE(OfTheClass(t.b.uid, st, fd.get())) << "a teacher of the class's group";
        EXPECT_TRUE(OfTheClass(0, st, fd.get()));
        EXPECT_TRUE(OfTheClass(r.owner, st, fd.get())) << "the folder's owner";
    }
}

}  // namespace
}  // namespace tlx

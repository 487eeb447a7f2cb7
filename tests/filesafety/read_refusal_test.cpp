// A read refused by an access list, and a read refused through this teacher's own link, names what keeps this
// teacher out where the link leads, with its owner and the command for that owner; run through a shell as
// that owner, the command lets this teacher read the file through the link.
#include "messages/read_refusal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "filesafety/game_file_spot.h"
#include "filesafety/write_advice.h"
#include "filesafety/write_failure.h"
#include "messages/way_out.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

namespace fs = std::filesystem;

// The command a message or advice gives, after its " with: ".
std::string CommandOf(const std::string& said) {
    const size_t at = said.find(" with: ");
    return at == std::string::npos ? "" : said.substr(at + 7);
}

TEST(ReadRefusalTest, ThisUsersLinkIsFollowedToWhatKeepsThisUserOut) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    struct Case {
        const char* name;
        mode_t privateMode;  // of teacher B's folder that holds the file
        mode_t fileMode;     // of B's file
        int hops;            // links from the class folder's name to the file
        std::string cause;   // with PRIVATE for B's folder and FILE for B's file
    } cases[] = {
        {"a link into B's closed folder", 0700, 0660, 1,
         "the link leads to FILE: this user may not enter the folder PRIVATE: owner " + t.bName + ", group " +
             t.bName + ", rwx------: its group may not enter it)"},
        {"two links into B's closed folder", 0700, 0660, 2,
         "the link leads to FILE: this user may not enter the folder PRIVATE: owner " + t.bName + ", group " +
             t.bName + ", rwx------: its group may not enter it)"},
        {"a link to B's closed file in B's open folder", 0755, 0600, 1,
         "the link leads to FILE: owner " + t.bName + ", group " + t.bName +
             ", rw-------: its group may not read it)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path root = test::ScratchDir("read_refusal_link");
        const fs::path shared = root / "class", hidden = root / "b's games";
        fs::create_directories(shared);
        fs::create_directories(hidden);
        test::Share(shared, t.a.uid, t.classGroup, 02770);
        const fs::path file = hidden / "DECIS01.TLX";
        std::ofstream(file) << "decisions";
        test::Share(file, t.b.uid, t.b.gid, c.fileMode);
        test::Share(hidden, t.b.uid, t.b.gid, c.privateMode);
        fs::path to = file;
        for (int hop = 1; hop < c.hops; ++hop) {
            const fs::path via = shared / (".via" + std::to_string(hop));
            fs::create_symlink(to, via);
            ASSERT_EQ(::lchown(via.c_str(), t.a.uid, t.a.gid), 0);
            to = via;
        }
        const fs::path link = shared / "DECIS01.TLX";
        fs::create_symlink(to, link);
        ASSERT_EQ(::lchown(link.c_str(), t.a.uid, t.a.gid), 0);

        auto read = [&] {
            WriteAdvice advice;
            const std::string why = ReadRefusal("The decision file", PlaceGameFile(link.string()), &advice);
            if (why.empty()) {
                std::ifstream in(link);
                return "read: " + std::string(std::istreambuf_iterator<char>(in), {});
            }
            return why + SaidWayOut(advice);
        };
        std::string said;
        ASSERT_TRUE(test::AsUser(t.a, shared, read, &said));
        std::string cause = c.cause;
        cause.replace(cause.find("FILE"), 4, file.string());
        if (const size_t at = cause.find("PRIVATE"); at != std::string::npos)
            cause.replace(at, 7, hidden.string());
        EXPECT_NE(
            said.find("The decision file " + link.string() + " cannot be read (Permission denied: " + cause),
            std::string::npos)
            << said;
        const std::string command = CommandOf(said);
        ASSERT_FALSE(command.empty()) << said;
        EXPECT_NE(said.find("its owner " + t.bName), std::string::npos) << said;

        std::string ran;
        ASSERT_TRUE(test::AsUser(
            t.b, root,
            [&] {
                const int status = std::system(command.c_str());
                return std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 255);
            },
            &ran));
        EXPECT_EQ(ran, "0") << command;
        ASSERT_TRUE(test::AsUser(t.a, shared, read, &said));
        EXPECT_EQ(said, "read: decisions") << command;
    }
}

// A colleague's file or folder whose mode lets the class read but whose access list keeps this
// teacher out: the refusal names the entry or the mask that does (never the mode, which would let
// the teacher in), and the colleague's setfacl, run as the colleague, lets the same read through.
TEST(ReadRefusalTest, AReadKeptOutByAnAccessListNamesItsEntry) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    using namespace test::acl;
    const uint32_t a = t.a.uid;
    struct Case {
        const char* name;
        bool folder;  // the folder's list, else the file's
        std::vector<std::array<uint32_t, 3>> list;
        std::string cause;    // with FILE for the file and FOLDER for its folder
        std::string command;  // the same
    } cases[] = {
        {"an entry on the file",
         false,
         {{kUserObj, 6, kNone}, {kUser, 0, a}, {kGroupObj, 6, kNone}, {kMask, 6, kNone}, {kOther, 4, kNone}},
         "(Permission denied: owner " + t.bName +
             ", group tlxclass, rw-rw-r--: its access list's entry user:tlxteacha:--- does not let this user "
             "read it)",
         "setfacl -m u:tlxteacha:rw- FILE"},
        {"the mask of the file",
         false,
         {{kUserObj, 6, kNone}, {kGroupObj, 6, kNone}, {kMask, 0, kNone}, {kOther, 0, kNone}},
         "(Permission denied: owner " + t.bName +
             ", group tlxclass, rw-------: its access list's mask mask::--- does not let the entry "
             "group::rw- "
             "read it)",
         "setfacl -m g::rw-,m::rw- FILE"},
        {"an entry on the folder",
         true,
         {{kUserObj, 7, kNone}, {kUser, 0, a}, {kGroupObj, 7, kNone}, {kMask, 7, kNone}, {kOther, 5, kNone}},
         "(Permission denied: this user may not enter the folder FOLDER: owner " + t.bName +
             ", group tlxclass, rwxrwxr-x: its access list's entry user:tlxteacha:--- does not let this user "
             "enter it)",
         "setfacl -m u:tlxteacha:rwx FOLDER"},
    };
    const bool setfacl = std::system("command -v setfacl >/dev/null 2>&1") == 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path root = test::ScratchDir("read_refusal_access_list");
        const fs::path folder = root / "class";
        fs::create_directories(folder);
        const fs::path file = folder / "DECIS01.TLX";
        std::ofstream(file) << "decisions";
        test::Share(file, t.b.uid, t.classGroup, 0664);
        test::Share(folder, t.b.uid, t.classGroup, 02775);
        ASSERT_TRUE(test::SetAccessList(c.folder ? folder : file, c.list))
            << "the file system keeps no access lists";
        const auto fill = [&](std::string text) {
            for (const auto& [key, value] :
                 {std::pair<std::string, fs::path>{"FOLDER", folder}, {"FILE", file}})
                if (const size_t at = text.find(key); at != std::string::npos)
                    text.replace(at, key.size(), value.string());
            return text;
        };
        auto read = [&] {
            WriteAdvice advice;
            const std::string why = ReadRefusal("The decision file", PlaceGameFile(file.string()), &advice);
            if (why.empty()) {
                std::ifstream in(file);
                return "read: " + std::string(std::istreambuf_iterator<char>(in), {});
            }
            return why + SaidWayOut(advice);
        };
        std::string said;
        ASSERT_TRUE(test::AsUser(t.a, root, read, &said));
        EXPECT_NE(said.find("The decision file " + file.string() + " cannot be read " + fill(c.cause)),
                  std::string::npos)
            << said;
        const std::string command = CommandOf(said);
        EXPECT_EQ(command, fill(c.command)) << said;
        EXPECT_NE(
            said.find("its owner " + t.bName + " or the administrator can let this user read and write it"),
            std::string::npos)
            << said;
        if (!setfacl) continue;  // the acl package is missing
        ASSERT_EQ(test::ShellAs(t.b, root, command), 0) << command;
        ASSERT_TRUE(test::AsUser(t.a, root, read, &said));
        EXPECT_EQ(said, "read: decisions") << command;
    }
}

}  // namespace
}  // namespace tlx

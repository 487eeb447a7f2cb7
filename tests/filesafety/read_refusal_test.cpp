// A read refused through this teacher's own link names what keeps this teacher out where the link
// leads, with its owner and the command for that owner; run through a shell as that owner, the
// command lets this teacher read the file through the link.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "filesafety/game_file_spot.h"
#include "filesafety/write_advice.h"
#include "filesafety/write_failure.h"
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
            return why + advice.Command();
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

}  // namespace
}  // namespace tlx

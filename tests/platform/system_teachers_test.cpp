// The teachers' accounts the permission tests run as: they stay known by name while the machine's
// account tools replace /etc/passwd and /etc/group, and a test whose accounts go says so by name.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "filesafety/write_failure.h"
#include "support/child_wait.h"

namespace tlx {
namespace {

// text, of /etc/passwd or /etc/group, without the lines of the test's accounts and groups.
std::string WithoutTestAccounts(const std::string& text) {
    std::string out;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        if (text.compare(at, 3, "tlx") != 0) out += text.substr(at, end - at) + "\n";
        at = end + 1;
    }
    return out;
}

// Writes text whole to fd.
bool Tell(int fd, const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Stands for the machine, in a child of the test with an /etc of its own that holds none of the
// test's accounts: a test program starts beside it and makes its teachers, the machine then adds
// an account and a group as useradd and groupadd do (a new file renamed over each), and the program
// says whether it still knows its teachers, and what it says of them once its own view of /etc is
// gone and the machine's shows. One line each.
std::string MachineAndProgram() {
    std::string why;
    const auto view = test::accounts::OwnEtc(
        [](const std::string& copy, std::string* whyNot) {
            return test::accounts::PutText(copy + "/passwd",
                                           WithoutTestAccounts(test::accounts::ReadText("/etc/passwd")),
                                           whyNot) &&
                   test::accounts::PutText(
                       copy + "/group", WithoutTestAccounts(test::accounts::ReadText("/etc/group")), whyNot);
        },
        &why);
    if (view != test::accounts::View::kTaken) return "the machine's /etc could not be stood for: " + why;
    int ready[2], changed[2];
    if (::pipe(ready) != 0 || ::pipe(changed) != 0) return "no pipe";
    const pid_t program = test::ForkTestChild();
    if (program < 0) return "no fork";
    if (program == 0) {
        test::DieWithTest();
        ::close(ready[0]);
        ::close(changed[1]);
        const test::KnownTeachers t = test::accounts::Make();
        if (!t.made) {
            Tell(ready[1], "the test accounts could not be made: " + t.why + "\n");
            ::_exit(0);
        }
        Tell(ready[1], "made\n");
        char c = 0;
        if (::read(changed[0], &c, 1) != 1) ::_exit(1);
        const ::testing::AssertionResult kept = test::StillKnown(t);
        std::string said = kept ? "known" : kept.message();
        ::umount2("/etc", MNT_DETACH);
        const ::testing::AssertionResult gone = test::StillKnown(t);
        said += std::string("\n") + (gone ? "known" : gone.message()) + "\n";
        Tell(ready[1], said);
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(changed[0]);
    std::string said;
    for (int c; (c = test::ReadByteFromChild(ready[0], program)) >= 0 && c != '\n';)
        said += static_cast<char>(c);
    if (said == "made") {
        said.clear();
        const std::string users = test::accounts::ReadText("/etc/passwd");
        const std::string groups = test::accounts::ReadText("/etc/group");
        if (!test::accounts::PutText("/etc/passwd",
                                     users + "tlxchurn:x:61999:61999::/nonexistent:/bin/false\n", &why) ||
            !test::accounts::PutText("/etc/group", groups + "tlxchurn:x:61999:\n", &why))
            said = "the machine's files could not be replaced: " + why;
        Tell(changed[1], "c");
        for (int c; (c = test::ReadByteFromChild(ready[0], program)) >= 0;) said += static_cast<char>(c);
    }
    ::close(changed[1]);
    ::close(ready[0]);
    test::WaitForChild(program);
    return said;
}

TEST(SystemTeachersTest, OutliveTheMachinesAccountToolsAndAreNamedShouldTheyGo) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may take a view of the file system of its own";
    std::string said;
    const int code =
        test::RunInChild([] { return true; }, [] { return test::kChildSaid; }, MachineAndProgram, &said);
    ASSERT_EQ(code, test::kChildSaid) << said;
    const size_t first = said.find('\n');
    ASSERT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.substr(0, first), "known") << "after the machine replaced /etc/passwd and /etc/group";
    const std::string gone = said.substr(first + 1);
    for (const char* named : {"account tlxteacha (", "account tlxteachb (", "group tlxclass ("})
        EXPECT_NE(gone.find(named), std::string::npos) << named << " in: " << gone;
    EXPECT_NE(gone.find("is unknown"), std::string::npos) << gone;
}

}  // namespace
}  // namespace tlx

// Two teachers of one class saving one file at once in the folders a class shares, each in a child
// process of their account: neither loses the other's changes. (What one account plants for
// another's saves is in planted_test.cpp.)
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "filesafety/write_failure.h"
#include "support/child_wait.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

namespace fs = std::filesystem;
using test::ReadAll;
using test::WriteAll;

const test::KnownTeachers& Teachers() {
    return test::SystemTeachers();
}

// The entries of dir other than lock files, as root lists them.
std::vector<std::string> Entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.size() < 5 || name.compare(name.size() - 5, 5, ".lock") != 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : " ") + n;
    return out;
}

// A class folder of the class's group, its owner root, with the given mode.
fs::path ClassFolder(const std::string& name, mode_t mode) {
    const fs::path dir = test::ScratchDir(name);
    test::Share(dir, 0, Teachers().classGroup, mode);
    test::LetEveryonePassTo(dir);
    return dir;
}

// A game file in dir that the class may write, made by owner.
fs::path GameFile(const fs::path& dir, const std::string& name, const std::string& bytes,
                  const test::TestUser& owner) {
    WriteAll(dir / name, bytes);
    test::Share(dir / name, owner.uid, Teachers().classGroup, 0664);
    return dir / name;
}

// Two copies of the program saving one settings file at once, each its own keys, one teacher's or
// two teachers', by a rename or in place (a colleague's file in a sticky folder, one that may not
// be listed too): every key either set is there, and nothing is left beside the file.
TEST(NeighbourAttacksTest, TwoCopiesSavingAtOnceKeepEachOthersChanges) {
    test::ChildrenGuard children;  // every process the test starts ends with it, failed or not
    ASSERT_TRUE(Teachers().made) << "the test accounts could not be made";
    const test::TestUser& a = Teachers().a;
    const test::TestUser& b = Teachers().b;
    const struct {
        const char* name;
        mode_t folderMode;
        const test::TestUser* owner;
        const test::TestUser* second;
    } cases[] = {
        {"one teacher's two copies, by a rename", 02775, &a, &a},
        {"two teachers, by a rename and in place", 02775, &a, &b},
        {"two teachers in a sticky folder", 03775, &b, &a},
        {"two teachers in a folder that may not be listed", 03733, &b, &a},
    };
    constexpr int kKeys = 15;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = ClassFolder("two_copies", c.folderMode);
        const fs::path file = GameFile(dir, "GAMEINI.TLX", "[DATA01]\r\nName=Fall\r\n", *c.owner);
        auto saves = [&](const std::string& prefix) {
            std::string wrong;
            for (int k = 0; k < kKeys; ++k) {
                const std::string told =
                    test::SettingsSaveAsTold(file.string(), "DATA01", prefix + std::to_string(k), "1");
                if (told != "saved") wrong += told + "\n";
            }
            return wrong;
        };
        // The second copy is forked before the first, both from this one thread: a child forked
        // while another thread of the test allocates may find the allocator's lock held for ever.
        int told[2];
        ASSERT_EQ(::pipe(told), 0);
        test::LetEveryonePassTo(dir);
        const pid_t other = test::ForkTestChild();
        ASSERT_GE(other, 0);
        if (other == 0) {
            ::close(told[0]);
            if (!test::BecomeUser(*c.second)) ::_exit(2);
            test::DieWithTest();
            const char saved = saves("Second").empty() ? 'Y' : 'N';
            (void)!::write(told[1], &saved, 1);
            ::_exit(0);
        }
        ::close(told[1]);
        std::string first;
        EXPECT_TRUE(test::AsUser(
            a, dir, [&] { return saves("First"); }, &first));
        const int second = test::ReadByteFromChild(told[0], other);
        ::close(told[0]);
        test::WaitForChild(other);
        EXPECT_EQ(first, "");
        EXPECT_EQ(second, 'Y') << "the second copy's saves were not all saved";
        const std::string text = ReadAll(file);
        for (int k = 0; k < kKeys; ++k)
            for (const char* prefix : {"First", "Second"})
                EXPECT_NE(text.find(prefix + std::to_string(k) + "=1"), std::string::npos) << prefix << k;
        EXPECT_EQ(Joined(Entries(dir)), "GAMEINI.TLX");
    }
}

}  // namespace
}  // namespace tlx

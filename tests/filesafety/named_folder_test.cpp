// Who may write a shared file, and whether each of them could go to a folder it names: the reach
// of a colleague's word.
#include "filesafety/named_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "filesafety/game_file_spot.h"
#include "filesafety/write_failure.h"
#include "messages/read_words.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

namespace fs = std::filesystem;

// B's settings file in a class folder the class may write: B and A (through the folder) may change
// it, so a folder it names is weighed against each of them. (The test runs as root, whom no word
// concerns.)
TEST(NamedFolderTest, AFolderIsReachedOnlyWhereEveryWriterOfTheFileCouldGo) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    const fs::path root = test::ScratchDir("named_folder");
    const fs::path classDir = root / "class", own = root / "own", data = classDir / "data";
    fs::create_directories(data);
    fs::create_directories(own / "open");
    test::WriteAll(classDir / "GAMEINI.TLX", "[DATA01]\r\n");
    test::Share(classDir / "GAMEINI.TLX", t.b.uid, t.classGroup, 0644);
    test::Share(classDir, 0, t.classGroup, 02775);
    test::Share(data, 0, t.classGroup, 02775);
    test::Share(own / "open", t.a.uid, t.a.gid, 0777);
    test::Share(own, t.a.uid, t.a.gid, 0700);
    fs::create_symlink(own, classDir / "link");
    ASSERT_EQ(::lchown((classDir / "link").c_str(), t.b.uid, t.b.gid), 0);
    test::LetEveryonePassTo(root);

    const FileWriters writers = WritersOf(PlaceGameFile((classDir / "GAMEINI.TLX").string()));
    ASSERT_TRUE(writers.known);
    EXPECT_EQ(writers.owner, t.b.uid);
    EXPECT_FALSE(writers.OnlyThisUser());
    EXPECT_EQ(WritersText(writers),
              "owner " + t.bName + "; " + t.bName + " and the group " + t.className + " may write it");

    const struct {
        const char* name;
        fs::path folder;
        bool usable;
        NamedFolderReach::Stop stop;
        fs::path where;
        bool link;
    } rows[] = {
        {"a folder of the class", data, true, NamedFolderReach::kReadWrite, "", false},
        {"a folder of the class still to be made", classDir / "later", true, NamedFolderReach::kReadWrite, "",
         false},
        {"A's private folder", own, false, NamedFolderReach::kReadWrite, own, false},
        {"an open folder inside it", own / "open", false, NamedFolderReach::kPass, own, false},
        {"a folder to be made inside it", own / "later", false, NamedFolderReach::kMake, own, false},
        {"A's private folder by ../", classDir / ".." / "own", false, NamedFolderReach::kReadWrite, own,
         false},
        {"B's link to it", classDir / "link", false, NamedFolderReach::kReadWrite, "", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const NamedFolderReach reach = ReachOfNamedFolder(writers, row.folder.string() + "/");
        EXPECT_EQ(reach.usable, row.usable);
        if (row.usable) continue;
        if (row.link) {
            EXPECT_EQ(reach.link, (classDir / "link").string());
            EXPECT_EQ(reach.linkOwner, t.b.uid);
            EXPECT_EQ(reach.linkTarget, own.string());
            continue;
        }
        EXPECT_EQ(reach.outsider, t.b.uid);
        EXPECT_FALSE(reach.outsiderEveryone);
        EXPECT_EQ(reach.stop, row.stop);
        EXPECT_EQ(reach.folder, row.where.string());
    }

    // A file only this user may write, in a folder only this user may write, names any folder.
    const fs::path mine = root / "mine";
    fs::create_directories(mine);
    test::WriteAll(mine / "GAMEINI.TLX", "[DATA01]\r\n");
    fs::permissions(mine / "GAMEINI.TLX", fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(mine, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const FileWriters onlyMe = WritersOf(PlaceGameFile((mine / "GAMEINI.TLX").string()));
    EXPECT_TRUE(onlyMe.OnlyThisUser());
    EXPECT_TRUE(ReachOfNamedFolder(onlyMe, own.string()).usable);
}

}  // namespace
}  // namespace tlx

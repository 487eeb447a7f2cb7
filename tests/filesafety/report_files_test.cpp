// The files of earlier prints as the check of printed reports sees them, looked at by teacher A in a
// child process of A's account: A's own print and a colleague's are believed; B's link at a
// report's name (to A's private PDF) and an outsider's file in a folder everyone may write are no
// prints, and nothing is read through the link.
#include "filesafety/report_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "filesafety/game_file_spot.h"
#include "filesafety/write_failure.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

namespace fs = std::filesystem;

const test::TestUser kOutsider{test::kNobody, test::kNobody, {}};

// A file at dir/name with bytes, of owner and the class's group, with mode, its times set back
// by a day (older than the decision file).
void Put(const fs::path& dir, const std::string& name, const std::string& bytes, uid_t owner, mode_t mode) {
    test::WriteAll(dir / name, bytes);
    test::Share(dir / name, owner, test::SystemTeachers().classGroup, mode);
    const timespec old[2] = {{::time(nullptr) - 86400, 0}, {::time(nullptr) - 86400, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir / name).c_str(), old, AT_SYMLINK_NOFOLLOW), 0);
}

TEST(ReportFilesTest, OnlyAClassPrintIsBelievedAndNoLinkIsFollowed) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    const struct {
        const char* name;
        mode_t folderMode;
    } folders[] = {{"a class folder", 02770}, {"a sticky folder everyone may write", 03777}};
    for (const auto& f : folders) {
        SCOPED_TRACE(f.name);
        const fs::path dir = test::ScratchDir("report_files");
        test::Share(dir, 0, t.classGroup, f.folderMode);
        const fs::path own = dir / "a_own";
        fs::create_directory(own);
        test::Share(own, t.a.uid, t.a.gid, 0700);
        Put(own, "private.pdf", "A's private report", t.a.uid, 0600);
        Put(dir, "DECIS01.TLX", std::string(76800, '\0'), t.a.uid, 0664);
        ::utimensat(AT_FDCWD, (dir / "DECIS01.TLX").c_str(), nullptr, 0);  // changed now
        Put(dir, "Fall Bank 1 Quarter 2-3.csv", "A's print", t.a.uid, 0664);
        Put(dir, "Fall Bank 2 Quarter 2-3.csv", "B's print", t.b.uid, 0664);
        ASSERT_EQ(::symlink((own / "private.pdf").c_str(), (dir / "Fall Bank 1 Quarter 2-2.pdf").c_str()), 0);
        ASSERT_EQ(::lchown((dir / "Fall Bank 1 Quarter 2-2.pdf").c_str(), t.b.uid, t.classGroup), 0);
        ASSERT_EQ(::symlink((dir / "Fall Bank 1 Quarter 2-3.csv").c_str(),
                            (dir / "Fall Bank 3 Quarter 2-3.csv").c_str()),
                  0);
        ASSERT_EQ(::lchown((dir / "Fall Bank 3 Quarter 2-3.csv").c_str(), t.b.uid, t.classGroup), 0);
        if ((f.folderMode & 07) != 0) Put(dir, "Fall Bank 1 Quarter 3-1.pdf", "", kOutsider.uid, 0644);

        std::string seen;
        ASSERT_TRUE(test::AsUser(
            t.a, dir,
            [&] {
                const GameFileSpot game = PlaceGameFile((dir / "DECIS01.TLX").string());
                const ReportFiles reports(dir.string(), game);
                std::string said;
                for (const char* name : {"Fall Bank 1 Quarter 2-3.csv", "Fall Bank 2 Quarter 2-3.csv",
                                         "Fall Bank 3 Quarter 2-3.csv", "Fall Bank 1 Quarter 2-2.pdf",
                                         "Fall Bank 1 Quarter 3-1.pdf", "Fall Bank 4 Quarter 2-3.csv"}) {
                    struct stat st {};
                    std::string bytes;
                    uint64_t size = 0;
                    said +=
                        std::string(name) + ": " + (reports.Believed(name, &st) ? "believed" : "not") + ", " +
                        (reports.Read(name, 1024, &bytes, &size) ? "read '" + bytes + "'" : "unread") + "\n";
                }
                return said;
            },
            &seen));
        EXPECT_EQ(seen,
                  "Fall Bank 1 Quarter 2-3.csv: believed, read 'A's print'\n"
                  "Fall Bank 2 Quarter 2-3.csv: believed, read 'B's print'\n"
                  "Fall Bank 3 Quarter 2-3.csv: not, unread\n"
                  "Fall Bank 1 Quarter 2-2.pdf: not, unread\n"
                  "Fall Bank 1 Quarter 3-1.pdf: not, unread\n"
                  "Fall Bank 4 Quarter 2-3.csv: not, unread\n");
        fs::remove_all(dir);
    }
}

}  // namespace
}  // namespace tlx

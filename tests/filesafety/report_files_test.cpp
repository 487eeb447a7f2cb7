// The files of earlier prints as the check of printed reports sees them, looked at by teacher A in a
// child process of A's account: A's own print and a colleague's are believed; B's link at a
// report's name (to A's private PDF) and an outsider's file in a folder everyone may write are no
// prints, and nothing is read through the link; A's start, Run and print name no quarter stale
// for them.
#include "filesafety/report_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "commands/main_commands_fixture.h"
#include "filesafety/class_folder.h"
#include "filesafety/game_file_spot.h"
#include "filesafety/save_steps.h"
#include "filesafety/write_failure.h"
#include "printing/pdf_naming.h"
#include "support/run_checks.h"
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

// The program as teacher A runs it in a 3777 program folder where B put a link at the PDF name of
// 2.2 (to A's private PDF, older than the decision file) and an outsider an empty old file at the
// PDF name of 3.1: the start, a Run of 2.3 and its print name no quarter stale, and A's private
// file is as it was.
TEST(ReportFilesTest, AColleaguesLinkOrAnOutsidersFileAtAReportsNameIsNoPrint) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    test::FixtureGame game("stale_planted", {.banks = 2, .currentCycle = 7});
    const fs::path dir = game.Folder();
    std::string pdf22, pdf31;
    {
        test::Program named(dir);
        named.commands.Startup();
        const std::string name = named.gs.catalogue.ggamename(1);
        ASSERT_FALSE(name.empty()) << named.commands.View().status;
        pdf22 = BankPdfFileName({name, named.gs.model.gcyclelabel(6)}, 1);
        pdf31 = BankPdfFileName({name, named.gs.model.gcyclelabel(9)}, 1);
    }
    for (const auto& e : fs::directory_iterator(dir)) test::Share(e.path(), t.a.uid, t.classGroup, 0664);
    test::Share(dir, 0, t.classGroup, 03777);
    const fs::path own = test::ScratchDir("a_private");
    test::LetEveryonePassTo(own);
    test::Share(own, t.a.uid, t.a.gid, 0700);
    Put(own, "private.pdf", "A's private report", t.a.uid, 0600);
    std::string said;
    ASSERT_TRUE(test::AsUser(
        t.b, dir,
        [&] { return ::symlink((own / "private.pdf").c_str(), pdf22.c_str()) == 0 ? "" : "no link"; },
        &said));
    ASSERT_EQ(said, "");
    ASSERT_TRUE(test::AsUser(
        kOutsider, dir,
        [&] {
            test::WriteAll(pdf31, "");
            const timespec old[2] = {{::time(nullptr) - 86400, 0}, {::time(nullptr) - 86400, 0}};
            return ::utimensat(AT_FDCWD, pdf31.c_str(), old, 0) == 0 ? "" : "no old time";
        },
        &said));
    ASSERT_EQ(said, "");

    ASSERT_TRUE(test::AsUser(
        t.a, dir,
        [&] {
            test::Program p(dir);
            test::PrintEverythingWhenAsked(p.host);
            p.commands.Startup();
            p.Settle();
            std::string lines = "start: " + p.commands.View().status + "\n";
            if (!p.commands.PeriodLeave("2.3")) return lines + "the period box refused 2.3";
            p.commands.RunButton();
            p.Settle();
            lines += "run: " + p.commands.View().status + "\n";
            p.commands.PrintReports();
            p.Settle();
            return lines + "print: " + p.commands.View().status;
        },
        &said));
    EXPECT_NE(said.find("run: Finished Running Cycle 2.3"), std::string::npos) << said;
    EXPECT_NE(said.find("print: Finished Running Reports 2.3"), std::string::npos) << said;
    for (const char* stale : {"printed without CSV files", "no longer show", "2.2", "3.1"})
        EXPECT_EQ(said.find(stale), std::string::npos) << stale << " in:\n" << said;
    EXPECT_EQ(test::ReadAll(own / "private.pdf"), "A's private report");
    fs::remove_all(own);
}

// A printed 2.2 with its CSV files; B then put a link at bank 1's CSV name (to A's private copy of
// it) in the 2770 class folder. A's start does not say that 2.2 was printed without CSV files: it
// names B's link and its owner at that name, and still asks for 2.2 to be printed again where its
// decisions changed since.
TEST(ReportFilesTest, AColleaguesLinkAtAPrintedQuartersCsvNameIsNamedAsTheirs) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    test::FixtureGame game("stale_csv_link", {.banks = 1, .currentCycle = 7});
    const fs::path dir = game.Folder();
    std::string pdf22, csv22;
    {
        test::Program named(dir);
        named.commands.Startup();
        const std::string name = named.gs.catalogue.ggamename(1);
        ASSERT_FALSE(name.empty()) << named.commands.View().status;
        pdf22 = BankPdfFileName({name, named.gs.model.gcyclelabel(6)}, 1);
        csv22 = BankCsvFileName({name, named.gs.model.gcyclelabel(6)}, 1);
    }
    for (const auto& e : fs::directory_iterator(dir)) test::Share(e.path(), t.a.uid, t.classGroup, 0664);
    test::Share(dir, 0, t.classGroup, 02770);
    const fs::path own = test::ScratchDir("a_private_csv");
    test::LetEveryonePassTo(own);
    test::Share(own, t.a.uid, t.a.gid, 0700);
    Put(own, "old22.csv", "A's private copy", t.a.uid, 0600);
    Put(dir, fs::path(pdf22).filename().string(), "A's print of 2.2", t.a.uid, 0664);
    std::string said;
    ASSERT_TRUE(test::AsUser(
        t.b, dir, [&] { return ::symlink((own / "old22.csv").c_str(), csv22.c_str()) == 0 ? "" : "no link"; },
        &said));
    ASSERT_EQ(said, "");
    ASSERT_TRUE(test::AsUser(
        t.a, dir,
        [&] {
            test::Program p(dir);
            p.commands.Startup();
            p.Settle();  // the check of printed reports, worked out beside the window
            return p.commands.View().status;
        },
        &said));
    EXPECT_EQ(said.find("printed without CSV files"), std::string::npos) << said;
    EXPECT_NE(said.find(ShownName(csv22) + " (owner " + t.bName + ", a link to " +
                        ShownName((own / "old22.csv").string()) + ")"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("where a decision of 2.2 or before changed since, print it again"), std::string::npos)
        << said;
    EXPECT_EQ(test::ReadAll(own / "old22.csv"), "A's private copy");
    fs::remove_all(own);
}

// An outsider's file put at a report's name after the print looked at it (here at once after the
// walk, before the file is written) is not written into either: the replace looks where it writes.
TEST(ReportFilesTest, AnOutsidersFilePutAtTheNameWhileTheReportIsSavedIsNotWrittenInto) {
    const fs::path dir = test::ScratchDir("report_outsider_race");
    test::Share(dir, 0, test::SystemTeachers().classGroup, 03777);
    const std::string csv = (dir / "Game Bank 1 Quarter 2-2.csv").string();
    struct PutsTheOutsidersFile : SaveSteps {
        std::string file;
        void Reached(Step step, const GameFileSpot&) override {
            if (step != kWalked) return;
            test::WriteAll(file, "junk");
            (void)!::chown(file.c_str(), kOutsider.uid, kOutsider.gid);
            (void)::chmod(file.c_str(), 0666);
        }
    } outsider;
    outsider.file = csv;
    std::string error;
    WriteAdvice advice;
    InPlaceNotes found;
    EXPECT_FALSE(WriteReportFile(csv, "the report", &error, &advice, &found, &outsider));
    EXPECT_EQ(test::ReadAll(csv), "junk");
    EXPECT_NE(error.find("an account outside the class"), std::string::npos) << error;
    EXPECT_NE(advice.Command().find("rm " + ShellQuoted(csv)), std::string::npos) << advice.Command();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tlx

// The files of earlier prints as the check of printed reports sees them, looked at by teacher A in a
// child process of A's account: A's own print and a colleague's are believed; B's link at a
// report's name (to A's private PDF) and an outsider's file in a folder everyone may write are no
// prints, and nothing is read through the link; A's start, Run and print name no quarter stale
// for them. Where the note names such a link, the line ends with the one command that removes it.
#include "filesafety/report_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "commands/main_commands_fixture.h"
#include "filesafety/class_folder.h"
#include "filesafety/game_file_spot.h"
#include "filesafety/save_steps.h"
#include "filesafety/write_advice.h"
#include "filesafety/write_failure.h"
#include "messages/way_out.h"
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

// The full names of bank 1's PDF and CSV file of a quarter.
struct BankOneReports {
    std::string pdf, csv;
};

// Bank 1's report files of the quarter at each of cycles, in that order, as the program started
// in dir names them. None, and a failure that says what the start said, where the start read no
// game name.
std::vector<BankOneReports> BankOneReportNames(const fs::path& dir, std::initializer_list<int> cycles) {
    test::Program named(dir);
    named.commands.Startup();
    const std::string name = named.gs.catalogue.ggamename(1);
    if (name.empty()) {
        ADD_FAILURE() << "no game name: " << named.commands.View().status;
        return {};
    }
    std::vector<BankOneReports> names;
    for (const int cycle : cycles) {
        const ReportFileNaming quarter{name, named.gs.model.gcyclelabel(cycle)};
        names.push_back({BankPdfFileName(quarter, 1), BankCsvFileName(quarter, 1)});
    }
    return names;
}

// The game's files in dir made teacher A's, of the class's group, and dir the class's with
// folderMode; then a folder of A's elsewhere, which others may pass through, holding a file only A
// may read: what a colleague's link could lead A's program to. Gives back that folder.
fs::path ShareBesideAPrivateFile(const fs::path& dir, mode_t folderMode, const std::string& folder,
                                 const std::string& file, const std::string& bytes) {
    const test::KnownTeachers& t = test::SystemTeachers();
    for (const auto& e : fs::directory_iterator(dir)) test::Share(e.path(), t.a.uid, t.classGroup, 0664);
    test::Share(dir, 0, t.classGroup, folderMode);
    const fs::path own = test::ScratchDir(folder);
    test::LetEveryonePassTo(own);
    test::Share(own, t.a.uid, t.a.gid, 0700);
    Put(own, file, bytes, t.a.uid, 0600);
    return own;
}

// A symbolic link at `at` to target, made by user in dir (so that it is that user's link).
void LinkAs(const test::TestUser& user, const fs::path& dir, const fs::path& target, const std::string& at) {
    std::string said;
    ASSERT_TRUE(test::AsUser(
        user, dir, [&] { return ::symlink(target.c_str(), at.c_str()) == 0 ? "" : "no link"; }, &said));
    ASSERT_EQ(said, "");
}

// Bank 1's reports of 2.2 in the game in dir, its class folder given folderMode: A's print at the
// PDF name, and at the CSV name B's link to A's private copy in a folder of A's (own).
struct ColleaguesLinkAtTheCsvOf22 {
    std::string pdf, csv;
    fs::path own;
};
void PutAColleaguesLinkAtTheCsvOf22(const test::KnownTeachers& t, const fs::path& dir, mode_t folderMode,
                                    const std::string& folder, ColleaguesLinkAtTheCsvOf22* made) {
    const std::vector<BankOneReports> quarters = BankOneReportNames(dir, {6});
    ASSERT_EQ(quarters.size(), 1u);
    made->pdf = quarters[0].pdf;
    made->csv = quarters[0].csv;
    made->own = ShareBesideAPrivateFile(dir, folderMode, folder, "old22.csv", "A's private copy");
    Put(dir, fs::path(made->pdf).filename().string(), "A's print of 2.2", t.a.uid, 0664);
    ASSERT_NO_FATAL_FAILURE(LinkAs(t.b, dir, made->own / "old22.csv", made->csv));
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
    const std::vector<BankOneReports> quarters = BankOneReportNames(dir, {6, 9});
    ASSERT_EQ(quarters.size(), 2u);
    const std::string pdf22 = quarters[0].pdf, pdf31 = quarters[1].pdf;
    const fs::path own =
        ShareBesideAPrivateFile(dir, 03777, "a_private", "private.pdf", "A's private report");
    ASSERT_NO_FATAL_FAILURE(LinkAs(t.b, dir, own / "private.pdf", pdf22));
    std::string said;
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
    ColleaguesLinkAtTheCsvOf22 link;
    ASSERT_NO_FATAL_FAILURE(PutAColleaguesLinkAtTheCsvOf22(t, dir, 02770, "a_private_csv", &link));
    const std::string csv22 = link.csv;
    const fs::path own = link.own;
    std::string said;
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

// The names of the entries of dir.
std::vector<std::string> EntriesOf(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// B's link at bank 1's CSV name of a quarter A printed without CSV files: the note that names it is
// followed, last on the line and joined with what the Run's own refusal asks (a settings file of
// B's that A may not write), by the one command that takes it away, run by whoever may: A where the
// class folder lets A remove others' entries, B where it is sticky. Run as told, it removes the
// link and nothing else, and A's next start names no link.
TEST(ReportFilesTest, TheNoteOfAColleaguesLinkAtAReportsNameEndsWithTheCommandThatRemovesIt) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    const test::TestUser administrator{0, 0, {}};
    const struct {
        const char* name;
        mode_t folderMode;
        bool settingsOfB;  // the Run cannot write the settings file, whose owner B is asked to open it
        const test::TestUser* runs;
        std::string who;
    } rows[] = {
        {"a class folder", 02770, false, &t.a, "; this user can remove it with: "},
        {"a sticky class folder", 03770, false, &t.b,
         "; its owner " + t.bName + " or the administrator can remove it with: "},
        {"a sticky class folder and B's settings file", 03770, true, &t.b,
         "; its owner " + t.bName + " or the administrator can "},
        {"a class folder and B's settings file", 02770, true, &administrator, "; the administrator can "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test::FixtureGame game("stale_link_command", {.banks = 1, .currentCycle = 7});
        const fs::path dir = game.Folder();
        ColleaguesLinkAtTheCsvOf22 made;
        ASSERT_NO_FATAL_FAILURE(
            PutAColleaguesLinkAtTheCsvOf22(t, dir, row.folderMode, "a_private_link", &made));
        const std::string pdf22 = made.pdf, csv22 = made.csv;
        const fs::path own = made.own;
        if (row.settingsOfB) test::Share(game.SettingsFile(), t.b.uid, t.classGroup, 0644);

        std::string said;
        ASSERT_TRUE(test::AsUser(
            t.a, dir,
            [&] {
                test::Program p(dir);
                p.commands.Startup();
                p.Settle();
                std::string lines = "start: " + p.commands.View().status + "\n";
                if (!p.commands.PeriodLeave("2.3")) return lines + "the period box refused 2.3";
                p.commands.RunButton();
                p.Settle();
                return lines + "run: " + p.commands.View().status;
            },
            &said));
        const std::string rm = "rm " + ShellQuoted(csv22);
        const std::string link = ShownName(csv22) + " (owner " + t.bName + ", a link to ";
        const size_t runAt = said.find("\nrun: ");
        ASSERT_NE(runAt, std::string::npos) << said;
        const std::string start = said.substr(0, runAt), run = said.substr(runAt + 1);
        for (const std::string& line : {start, run}) {
            EXPECT_NE(line.find(link), std::string::npos) << line;
            // One command, last, with the link's removal in it.
            const size_t with = line.find(" with: ");
            ASSERT_NE(with, std::string::npos) << line;
            EXPECT_EQ(line.find(" with: ", with + 1), std::string::npos) << line;
            EXPECT_NE(line.find(rm, with), std::string::npos) << line;
            EXPECT_TRUE(line.ends_with(rm) || line.find(rm + " && ", with) != std::string::npos) << line;
        }
        EXPECT_NE(run.find("Finished Running Cycle 2.3"), std::string::npos) << run;
        EXPECT_LT(run.find(link), run.find(row.who)) << run;
        const size_t with = run.find(" with: ");
        ASSERT_NE(with, std::string::npos) << run;
        EXPECT_EQ(run.rfind(row.who, with), run.rfind("; ", with)) << run;
        if (row.settingsOfB) {
            EXPECT_NE(run.find("GAMEINI.TLX", with), std::string::npos) << run;
        }

        const std::vector<std::string> before = EntriesOf(dir);
        ASSERT_EQ(test::ShellAs(*row.runs, dir, run.substr(with + 7)), 0) << run.substr(with + 7);
        struct stat st {};
        EXPECT_NE(::lstat(csv22.c_str(), &st), 0) << "the link is still there";
        std::vector<std::string> left = before;
        left.erase(std::remove(left.begin(), left.end(), fs::path(csv22).filename().string()), left.end());
        EXPECT_EQ(EntriesOf(dir), left);
        EXPECT_EQ(test::ReadAll(own / "old22.csv"), "A's private copy");
        EXPECT_EQ(test::ReadAll(pdf22), "A's print of 2.2");

        ASSERT_TRUE(test::AsUser(
            t.a, dir,
            [&] {
                test::Program p(dir);
                p.commands.Startup();
                p.Settle();
                return p.commands.View().status;
            },
            &said));
        EXPECT_EQ(said.find(t.bName), std::string::npos) << said;
        EXPECT_EQ(said.find(" with: "), std::string::npos) << said;
        fs::remove_all(own);
    }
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
    EXPECT_NE(SaidWayOut(advice).find("rm " + ShellQuoted(csv)), std::string::npos) << SaidWayOut(advice);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tlx

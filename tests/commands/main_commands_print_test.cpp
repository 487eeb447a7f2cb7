// Print Reports: which run it prints, when it is off and why, and what the status line says of the
// report files after the dialog.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "commands/game_state.h"
#include "commands/main_commands.h"
#include "commands/main_commands_fixture.h"
#include "commands/run_game.h"
#include "filesafety/file_replace.h"
#include "filesafety/write_advice.h"
#include "filesafety/write_failure.h"
#include "gamefiles/decision_file.h"
#include "gamefiles/new_game.h"
#include "gamefiles/options_settings.h"
#include "platform/default_printer.h"
#include "platform/printer_catalog.h"
#include "platform/profile_file.h"
#include "platform/program_info.h"
#include "platform/registry_store.h"
#include "printing/pdf_naming.h"
#include "printing/print_primitives.h"
#include "printing/recording_device.h"
#include "printing/report_dialog_logic.h"
#include "state/period_tables.h"
#include "support/print_everything.h"
#include "support/run_checks.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

using test::FakeHost;
using test::Program;
using test::WriteAll;

TEST(MainCommandsTest, TheGamesPrintersAreReadFromTheProgramsProfileWithItsSettings) {
    test::FixtureGame game("main_printers", {.banks = 1, .currentCycle = 7});
    SetProgramFolderForTesting(game.Folder().string());
    const FixedPrinterCatalog catalog({"Laser", "Ink"}, "Laser");
    SystemPrinterProfile profile(catalog);
    auto gs = MakeGameState();
    FakeHost host;
    MainCommands commands(*gs, host, &profile);
    host.commands = &commands;
    commands.Startup();
    EXPECT_EQ(gs->settings.gparms.PrnCombo, (std::vector<std::string>{"Laser", "Ink", kPdfPrinterName}));
    EXPECT_EQ(gs->printer.gdefaultprinter, "Laser");

    // A default chosen since is the one the game knows after its next run.
    SetDefaultPrinterWinNT(profile, "Ink");
    commands.RunButton();
    ASSERT_EQ(commands.View().status, "Finished Running Cycle 2.3");
    EXPECT_EQ(gs->printer.gdefaultprinter, "Ink");
    EXPECT_NE(AboutDiagnosticLines(*gs, &profile)[23].find("Printer='Ink'"), std::string::npos);
    SetProgramFolderForTesting("");
}

// A run's report files are named after the game selected when it ran, and the quarter run; with
// none selected they carry no game's name rather than reading outside the catalogue.
TEST(MainCommandsTest, ReportFilesAreNamedAfterTheSelectedGame) {
    auto gs = MakeGameState();
    InitPeriodTables(gs->model);
    gs->catalogue.ggamename(2) = "Fall";
    gs->model.gcurrentcycle = 8;  // as the Run command leaves it after a run of 2.3
    for (int16_t index : {int16_t{0}, int16_t{2}, int16_t{101}}) {
        gs->catalogue.ggameindex = index;
        KeepRunResult(*gs);
        const ReportFileNaming naming = ReportFileNamingOf(gs->run);
        EXPECT_EQ(naming.game, index == 2 ? "Fall" : "") << index;
        EXPECT_EQ(naming.quarter, gs->model.gcyclelabel(7)) << index;
    }
}

// The reports print the banks the run simulated: after the options changed their number, Print
// Reports stays on, its dialog offers the run's banks, and the status line says that the options
// changed since the run.
TEST(MainCommandsTest, PrintAfterTheBanksInPlayChangedPrintsTheRunsBanks) {
    test::FixtureGame game("main_banks_changed", {.banks = 1, .currentCycle = 7});
    Program p(game.Folder());
    p.commands.Startup();
    p.commands.FullCycle();
    ASSERT_TRUE(p.commands.PrintEnabled());
    game.SetSetting("Numberofbanks", "2");
    p.gs.model.ggamebanks = 2;  // as a saved options dialog leaves it
    EXPECT_TRUE(p.commands.PrintEnabled());
    int offered = -1;
    p.host.hasReports = true;
    p.host.onReport = [&](GameState& gs) {
        ReportDialogModel dialog;
        ReportDialogLoad(gs, dialog);
        offered = dialog.banks;
    };
    p.commands.PrintReports();
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(
        p.commands.View().status,
        "Finished Running Reports 2.3; the options changed since the run: to bring the reports up to date, "
        "type 2.3 in the Period box and Run it");
}

// Reports a colleague printed first that this teacher may not write: once the dialog is closed the
// status line still ends with the command that lets this teacher write them all, after every note.
TEST(MainCommandsTest, TheCommandForAColleaguesRefusedReportsStaysLastOnTheStatusLine) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    test::FixtureGame game("main_colleague_reports", {.banks = 1, .currentCycle = 7});
    Program p(game.Folder());
    p.commands.Startup();
    p.commands.FullCycle();
    ASSERT_TRUE(p.commands.PrintEnabled());
    game.SetSetting("Numberofbanks", "2");
    p.gs.model.ggamebanks = 2;  // the status line gets a note after the failure
    test::Share(game.Folder(), 0, t.classGroup, 02775);
    std::vector<std::string> files;
    for (const char* name : {"Game Bank 1 Quarter 2-3.csv", "Game Bank 1 Quarter 2-3.pdf"}) {
        files.push_back((game.Folder() / name).string());
        WriteAll(files.back(), "old");
        test::Share(files.back(), t.a.uid, t.classGroup, 0644);
    }
    p.host.hasReports = true;
    p.host.onReport = [&](GameState& gs) {
        gs.printOutcome.gprintfailed = -1;
        gs.printOutcome.gprintproblem =
            "Could not write " + files[0] + ": " + ReplaceRefusal(PlaceGameFile(files[0]));
        gs.printOutcome.gprintunwritten = files;
    };
    std::string said;
    ASSERT_TRUE(test::AsUser(
        t.b, game.Folder(),
        [&] {
            p.commands.PrintReports();
            return p.commands.View().status;
        },
        &said));
    const std::string ending =
        "; their owner tlxteacha or the administrator can let this user write them with: chmod g+rw '" +
        files[0] + "' '" + files[1] + "'";
    ASSERT_GE(said.size(), ending.size()) << said;
    EXPECT_EQ(said.substr(said.size() - ending.size()), ending) << said;
    EXPECT_NE(said.find("the options changed since the run"), std::string::npos) << said;
    EXPECT_EQ(said.find("can let this user write"), said.rfind("can let this user write")) << said;
}

// A print onto a disk with no room left keeps every report that was there and names the disk's free
// room, ending with the command that shows what fills the folder, as a save onto that disk does.
// The disk is a small one in memory, over the game's folder in a view of the file system of the
// child process alone.
TEST(MainCommandsTest, APrintOntoAFullDiskEndsWithWhatFillsTheFolder) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a process a disk of its own";
    test::FixtureGame game("main_full_disk", {.banks = 1, .currentCycle = 7});
    const std::filesystem::path folder = game.Folder();
    std::string said;
    const int code = test::RunInChild(
        [&] {
            // The game's files, kept while a small disk in memory covers their folder.
            std::vector<std::pair<std::filesystem::path, std::string>> files;
            for (const auto& e : std::filesystem::directory_iterator(folder))
                if (e.is_regular_file()) files.emplace_back(e.path(), test::ReadAll(e.path()));
            if (::unshare(CLONE_NEWNS) != 0 ||
                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("tlx_full", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0755") !=
                    0)
                return false;
            for (const auto& [path, bytes] : files) WriteAll(path, bytes);
            return true;
        },
        [] { return test::kChildSaid; },
        [&] {
            Program p(folder);
            p.commands.Startup();
            p.commands.FullCycle();
            if (!p.commands.PrintEnabled()) return "no run: " + p.commands.View().status;
            // The rest of the disk taken, as a colleague's large files would take it.
            const std::string filler(4096, 'x');
            std::FILE* f = std::fopen((folder / "filler").c_str(), "w");
            if (f == nullptr) return std::string("no filler");
            while (std::fwrite(filler.data(), 1, filler.size(), f) == filler.size() && std::fflush(f) == 0) {
            }
            std::fclose(f);
            test::PrintEverythingWhenAsked(p.host);
            p.commands.PrintReports();
            return p.commands.View().status;
        },
        &said);
    ASSERT_EQ(code, test::kChildSaid) << said;
    EXPECT_NE(said.find(std::strerror(ENOSPC)), std::string::npos) << said;
    EXPECT_NE(said.find("the disk that holds the folder " + folder.string() + " has "), std::string::npos)
        << said;
    const std::string ending = "with: du -ah -d 1 " + ShellQuoted(folder.string()) + " | sort -h";
    ASSERT_GE(said.size(), ending.size()) << said;
    EXPECT_EQ(said.substr(said.size() - ending.size()), ending) << said;
}

TEST(MainCommandsTest, PrintBelongsToTheGameThatWasRun) {
    test::FixtureGame game("main_two_games", {.banks = 1, .currentCycle = 7});
    const std::string ini = game.SettingsFile();
    WritePrivateProfileString("DATA02", "Name", "Other", ini);
    WritePrivateProfileString("DATA02", "CurrentCycle", "8", ini);
    Program p(game.Folder());
    p.commands.Startup();
    p.commands.FullCycle();
    ASSERT_TRUE(p.commands.PrintEnabled());
    p.commands.ChooseGame(1);
    EXPECT_EQ(p.gs.model.gcurrentcycle, 8);
    EXPECT_FALSE(p.commands.PrintEnabled());
    p.commands.PrintReports();
    EXPECT_EQ(p.host.reportDialogs, 0);
    p.commands.ChooseGame(0);
    EXPECT_TRUE(p.commands.PrintEnabled());
}

// What the line says after a print of 2.3 whose CSV file is not what a print of the run writes (a
// test's stand-in for one): it does not show what a Run gives now.
const std::string kStale23 =
    "; the printed report of 2.3 no longer shows what a Run gives now, as decisions or options changed since "
    "it "
    "was printed: print it again (type the quarter in the period box, Run A Cycle, Print Reports, as the "
    "README's step 10 says)";

// After the report dialog the status line names the folder that the PDF and CSV files it wrote
// went to; files it did not write (an earlier print's) are not counted.
TEST(MainCommandsTest, PrintReportsNamesTheFolderOfTheFilesItWrote) {
    struct Case {
        const char* name;
        bool pdf, csv, instructor, fail;
        std::string note;
    };
    const Case cases[] = {
        {"none", false, false, false, false, ""},
        {"pdf_csv", true, true, true, false, "; the PDF and CSV files are in "},
        {"pdf", true, false, false, false, "; the PDF files are in "},
        {"instructor", false, false, true, false, "; the PDF files are in "},
        {"csv", false, true, false, false, "; the CSV files are in "},
        {"fail", true, false, false, true, "; the PDF files are in "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FixtureGame game(std::string("main_print_") + c.name, {.banks = 2, .currentCycle = 7});
        // Decisions older than the earlier print: its PDF file is not out of date.
        std::filesystem::last_write_time(
            game.DecisionFile(), std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
        Program p(game.Folder());
        p.commands.Startup();
        p.commands.FullCycle();
        ASSERT_TRUE(p.commands.PrintEnabled());
        // An earlier print of bank 2 lies in the folder, untouched by this one.
        const std::string earlier = BankPdfFileName(ReportFileNamingOf(p.gs.run), 2);
        WriteAll(earlier, "%PDF-1.4 earlier");
        std::filesystem::last_write_time(
            earlier, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
        p.host.hasReports = true;
        p.host.onReport = [&](GameState& gs) {
            const ReportFileNaming naming = ReportFileNamingOf(gs.run);
            if (c.pdf) WriteAll(BankPdfFileName(naming, 1), "%PDF-1.4");
            if (c.csv) WriteAll(BankCsvFileName(naming, 1), "a,b\r\n");
            if (c.instructor) WriteAll(InstructorPdfFileName(naming, 1), "%PDF-1.4");
            if (c.fail) {
                gs.printOutcome.gprintfailed = -1;
                gs.printOutcome.gprintproblem = "Could not write bank 2";
            }
        };
        p.commands.PrintReports();
        p.Settle();
        const std::string head = c.fail ? "Could not write bank 2" : "Finished Running Reports 2.3";
        EXPECT_EQ(p.commands.View().status,
                  head + (c.note.empty() ? "" : c.note + game.Folder().string()) + (c.csv ? kStale23 : ""));
    }
}

// A game's name that a file name cannot hold as it is: the line after the print says under what
// name the files are.
TEST(MainCommandsTest, PrintReportsTellsWhatTheFileNamesChangedInTheGamesName) {
    test::FixtureGame game("main_print_renamed", {.banks = 1, .currentCycle = 7});
    WritePrivateProfileString("DATA01", "Name", "Sec A/B", game.SettingsFile());
    Program p(game.Folder());
    p.commands.Startup();
    p.commands.FullCycle();
    ASSERT_TRUE(p.commands.PrintEnabled());
    p.host.hasReports = true;
    p.host.onReport = [&](GameState& gs) {
        WriteAll(BankCsvFileName(ReportFileNamingOf(gs.run), 1), "a,b\r\n");
    };
    p.commands.PrintReports();
    p.Settle();
    EXPECT_EQ(p.commands.View().status, "Finished Running Reports 2.3; the CSV files are in " +
                                            game.Folder().string() +
                                            "; the report file names write the game's name as \"Sec A_B\": "
                                            "\"/\" became \"_\"" +
                                            kStale23);
    EXPECT_TRUE(std::filesystem::exists(game.Folder() / "Sec A_B Bank 1 Quarter 2-3.csv"));
}

// A name the CSV files wrote with "?" is told on the line after the print, as the run found it.
TEST(MainCommandsTest, PrintReportsTellsTheNamesTheCsvFilesCouldNotHold) {
    test::FixtureGame game("main_print_code_page", {.banks = 1, .currentCycle = 7});
    Program p(game.Folder());
    p.commands.Startup();
    p.commands.FullCycle();
    ASSERT_TRUE(p.commands.PrintEnabled());
    const std::string note =
        "the CSV files write \"\xC5\x81"
        "a\xC5\x84"
        "cut\" as \"?a?cut\": the Windows-1252 "
        "code page they are written in lacks letters of that name";
    p.host.hasReports = true;
    p.host.onReport = [&](GameState& gs) {
        WriteAll(BankCsvFileName(ReportFileNamingOf(gs.run), 1), "a,b\r\n");
        gs.printOutcome.gprintcsvnote = note;
    };
    p.commands.PrintReports();
    p.Settle();
    EXPECT_EQ(p.commands.View().status, "Finished Running Reports 2.3; the CSV files are in " +
                                            game.Folder().string() + "; " + note + kStale23);
}

// A Print with nothing chosen writes nothing, and the status line after the dialog says so; when an
// earlier Print of the same dialog wrote the reports, the line tells of that print instead.
TEST(MainCommandsTest, StatusAfterAPrintWithNothingChosen) {
    for (const bool printedFirst : {false, true}) {
        SCOPED_TRACE(printedFirst ? "printed first" : "nothing chosen only");
        test::FixtureGame game(std::string("main_print_nothing_") + (printedFirst ? "after" : "only"),
                               {.banks = 2, .currentCycle = 7});
        Program p(game.Folder());
        p.commands.Startup();
        p.commands.FullCycle();
        ASSERT_TRUE(p.commands.PrintEnabled());
        const std::string csv = BankCsvFileName(ReportFileNamingOf(p.gs.run), 1);
        p.host.hasReports = true;
        p.host.onReport = [&](GameState& gs) {
            RecordingDevice device;
            RegistryStore registry;
            test::QuietPrintHost host;
            const ReportPages pages{};
            PrintJobContext ctx{device, registry, pages, host};
            ReportDialogModel dialog;
            ReportDialogLoad(gs, dialog);
            if (printedFirst) ReportDialogPrint(gs, dialog, ctx);  // every copy, counted down to 0
            for (auto& v : dialog.vis) v = "0";
            ReportDialogPrint(gs, dialog, ctx);
            EXPECT_EQ(dialog.notice, kNothingChosen);
        };
        p.commands.PrintReports();
        p.Settle();
        if (printedFirst) {
            // Printed without pages, the CSV files hold nothing of what a print of the run holds.
            EXPECT_EQ(p.commands.View().status, "Finished Running Reports 2.3; the CSV files are in " +
                                                    game.Folder().string() + kStale23);
        } else {
            // Plainly, without the dialog's advice on choosing copies, which is closed.
            EXPECT_EQ(p.commands.View().status,
                      "Nothing was printed and no file was written: no copies were chosen and no "
                      "instructor report was ticked");
            EXPECT_FALSE(std::filesystem::exists(csv));
        }
    }
}

// A print left by an exception that nothing below it catches (a page's own, or the window's while
// it shows the counters) is over all the same: the dialog no longer counts itself busy, its buttons
// are on again, and the next Print prints.
TEST(MainCommandsTest, APrintLeftByAnExceptionLeavesTheReportDialogFree) {
    class ThrowingHost : public test::QuietPrintHost {
      public:
        void PumpEvents() override {
            if (throwing) throw std::runtime_error("window gone");
        }
        bool throwing = false;
    };
    const struct {
        const char* name;
        bool pageThrows, windowThrows;
    } cases[] = {{"page", true, false}, {"window", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FixtureGame game(std::string("main_print_thrown_") + c.name, {.banks = 1, .currentCycle = 7});
        Program p(game.Folder());
        p.commands.Startup();
        p.commands.FullCycle();
        ASSERT_TRUE(p.commands.PrintEnabled()) << p.commands.View().status;
        RecordingDevice device;
        RegistryStore registry;
        ThrowingHost host;
        ReportPages pages{};
        if (c.pageThrows) pages.bank[1] = [](const ModelState&, PageWriter&, int16_t) { throw 7; };
        host.throwing = c.windowThrows;
        PrintJobContext ctx{device, registry, pages, host};
        ReportDialogModel dialog;
        ReportDialogLoad(p.gs, dialog);
        bool thrown = false;
        try {
            ReportDialogPrint(p.gs, dialog, ctx);
        } catch (...) {
            thrown = true;
        }
        ASSERT_TRUE(thrown) << "nothing was thrown through the print";
        EXPECT_FALSE(dialog.busy);
        EXPECT_TRUE(dialog.buttonsEnabled);

        pages.bank[1] = nullptr;
        host.throwing = false;
        ReportDialogPrint(p.gs, dialog, ctx);
        EXPECT_EQ(p.gs.printOutcome.gprintfailed, 0) << p.gs.printOutcome.gprintproblem;
        EXPECT_EQ(dialog.notice, "");
        EXPECT_FALSE(dialog.busy);
        EXPECT_TRUE(dialog.buttonsEnabled);
    }
}

// The settings name a printer this machine lacks: the print goes to the PDF files, and the status
// line says why, not only where they are.
TEST(MainCommandsTest, PrintToAPrinterNotInstalledSaysTheReportsWentToPdfFiles) {
    test::FixtureGame game("main_print_missing_printer", {.banks = 1, .currentCycle = 7});
    WritePrivateProfileString("DATA", "PRINTER", "Room 12 LaserJet", game.SettingsFile());
    SetProgramFolderForTesting(game.Folder().string());
    const FixedPrinterCatalog catalog({}, "");
    SystemPrinterProfile profile(catalog);
    auto gs = MakeGameState();
    FakeHost host;
    MainCommands commands(*gs, host, &profile);
    host.commands = &commands;
    commands.Startup();
    commands.FullCycle();
    ASSERT_TRUE(commands.PrintEnabled());
    host.hasReports = true;
    host.onReport = [&](GameState& g) {
        // What the print run does with the printer: the one the settings name, made the default
        // when it is installed; the job then goes to the default printer.
        const ReportPrinterChoice choice = ReadPrintChoice(g.settings);
        LoadPrinterSettings(g.printer, choice, &profile);
        WriteAll(BankPdfFileName(ReportFileNamingOf(g.run), 1), "%PDF-1.4");
        RestoreDefaultPrinter(g.printer, &profile);
    };
    commands.PrintReports();
    EXPECT_EQ(
        commands.View().status,
        "Finished Running Reports 2.3; the printer Room 12 LaserJet is not installed here, so the reports "
        "went to PDF files; the PDF files are in " +
            game.Folder().string());
    SetProgramFolderForTesting("");
}

// Decisions saved between the run and the print: the reports print the run's decisions, and the
// teacher is told so before printing, and that a Run brings them up to date. Decisions of a
// quarter the run did not replay change nothing of its reports.
TEST(MainCommandsTest, PrintSaysWhenTheDecisionsChangedSinceTheRun) {
    struct Case {
        const char* name;
        int year, quarter, bank, decision;
        std::string changed;
    };
    const Case cases[] = {
        {"unchanged", 0, 0, 0, 0, ""},
        {"run_quarter", 2, 3, 1, 18, "Bank 1 in 2.3"},
        {"earlier_quarter", 2, 2, 2, 113, "Bank 2 in 2.2"},
        {"next_quarter", 2, 4, 1, 18, ""},
        {"bank_not_in_play", 2, 3, 3, 18, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FixtureGame game(std::string("main_print_changed_") + c.name, {.banks = 2, .currentCycle = 7});
        Program p(game.Folder());
        p.commands.Startup();
        p.commands.FullCycle();
        ASSERT_TRUE(p.commands.PrintEnabled());
        if (c.bank > 0) {
            // As the decision form saves a changed value.
            auto table = std::make_unique<DecisionTable>();
            DecisionStatus status;
            ReadDecisionFile(p.gs.settings, *table, status, p.gs.catalogue.ggamenumber);
            ASSERT_EQ(status.gdecstatus, "");
            Single& v = table->gdecbuf(DecisionValueNumber(c.year, c.quarter, c.bank, c.decision) - 1);
            v = double(v) + 0.01;
            ASSERT_TRUE(WriteDecisionFile(p.gs.settings, *table, status, p.gs.catalogue.ggamenumber));
        }
        size_t messagesBeforeDialog = 99;
        p.host.hasReports = true;
        p.host.onReport = [&](GameState&) { messagesBeforeDialog = p.host.messages.size(); };
        p.commands.PrintReports();
        if (c.changed.empty()) {
            EXPECT_EQ(messagesBeforeDialog, 0u);
            EXPECT_EQ(p.commands.View().status, "Finished Running Reports 2.3");
            continue;
        }
        ASSERT_EQ(messagesBeforeDialog, 1u);
        // The period box stands at 2.4, where a Run would replay 2.4: the advice names the quarter
        // printed.
        ASSERT_EQ(p.commands.View().period, "2.4");
        EXPECT_EQ(p.host.messages[0], kProgramTitle + "|The decisions of " + c.changed +
                                          " changed since the run. The reports print the decisions the run "
                                          "used; to bring them up to date, type 2.3 in the Period box and "
                                          "Run it.");
        EXPECT_EQ(p.commands.View().status,
                  "Finished Running Reports 2.3; the decisions changed since the run: to bring the reports "
                  "up to date, type 2.3 in the Period box and Run it");

        // The advice followed brings them up to date: the print says nothing more.
        ASSERT_TRUE(p.commands.PeriodLeave("2.3"));
        p.commands.RunButton();
        ASSERT_EQ(p.commands.View().status.rfind("Finished Running Cycle 2.3", 0), 0u)
            << p.commands.View().status;
        p.host.messages.clear();
        p.commands.PrintReports();
        EXPECT_TRUE(p.host.messages.empty()) << p.host.messages.front();
        EXPECT_EQ(p.commands.View().status, "Finished Running Reports 2.3");
    }
}

// The status line gives the reason Print waits only while it is true: back on the run's quarter
// it goes, alone or after what it followed.
TEST(MainCommandsTest, TheReasonPrintWaitsGoesWhenItStopsBeingTrue) {
    test::FixtureGame game("main_print_reason", {.banks = 1, .currentCycle = 7});
    Program p(game.Folder());
    p.commands.Startup();
    p.commands.FullCycle();
    bool swallowed = false;
    p.commands.PeriodKey('+', &swallowed);
    EXPECT_EQ(p.commands.View().status.rfind("Print Reports waits for a run", 0), 0u);
    p.commands.PeriodKey('-', &swallowed);
    EXPECT_EQ(p.commands.View().status, kEmptyStatus);

    p.host.decisionCycle = 9;  // the form moves to 3.1
    p.commands.EnterDecisions();
    EXPECT_EQ(
        p.commands.View().status,
        "Finished Entering Decisions 3.1; Print Reports waits for a run: the next Run replays to Quarter "
        "3.1, the last run ended with 2.3");
    p.commands.PeriodLeave("3.2");
    EXPECT_EQ(
        p.commands.View().status,
        "Print Reports waits for a run: the next Run replays to Quarter 3.2, the last run ended with 2.3");
    p.commands.PeriodLeave("2.4");
    EXPECT_EQ(p.commands.View().status, kEmptyStatus);
    EXPECT_TRUE(p.commands.PrintEnabled());

    // A refused quarter says so, until a quarter is taken.
    p.commands.PeriodLeave("2,3");
    EXPECT_EQ(p.commands.View().status.rfind("\"2,3\" is not a quarter", 0), 0u);
    p.commands.PeriodLeave("2.4");
    EXPECT_EQ(p.commands.View().status, kEmptyStatus);
}

// Print Reports is never off unsaid: a game run in an earlier sitting, opened afresh, another
// game, a failed run and a moved quarter each give their reason, and the reason goes once printing
// is on again; changed banks leave it on.
TEST(MainCommandsTest, PrintReportsOffAlwaysSaysWhy) {
    test::FixtureGame game("main_print_reasons",
                           {.banks = 2, .currentCycle = 8, .decidedThrough = 8, .highCycle = 7});
    for (const auto& [key, value] : NewGameKeys("Other"))
        WritePrivateProfileString("DATA02", key, value, game.SettingsFile());
    Program p(game.Folder());
    const auto& status = p.commands.View().status;
    auto reasonMatchesTheButton = [&](const char* when) {
        EXPECT_EQ(p.commands.PrintEnabled(), p.commands.PrintOffReason().empty()) << when;
    };
    const std::string waits = "Print Reports waits for a run: the next Run replays to Quarter ";

    p.commands.Startup();
    ASSERT_EQ(p.commands.View().period, "2.4");
    EXPECT_FALSE(p.commands.PrintEnabled());
    EXPECT_EQ(status, waits + "2.4, no run was made since the program started");
    reasonMatchesTheButton("start-up");
    p.commands.ChooseGame(1);
    EXPECT_EQ(status, waits + "2.2, no run was made since the program started");
    reasonMatchesTheButton("another game at start-up");
    p.commands.ChooseGame(0);

    // A run of 2.3 turns printing on: nothing is left to say.
    p.commands.PeriodLeave("2.3");
    p.commands.FullCycle();
    ASSERT_EQ(status, "Finished Running Cycle 2.3");
    ASSERT_TRUE(p.commands.PrintEnabled());
    reasonMatchesTheButton("after the run");
    p.commands.ChooseGame(0);
    EXPECT_EQ(status, "Finished Running Cycle 2.3");

    p.commands.ChooseGame(1);
    EXPECT_EQ(status, waits + "2.2, the last run was of Fixture main_print_reasons");
    reasonMatchesTheButton("another game after the run");
    p.commands.ChooseGame(0);
    EXPECT_TRUE(p.commands.PrintEnabled());
    EXPECT_EQ(status, kEmptyStatus);

    // A bank more in the options than the run simulated leaves printing on (the print is the run's
    // and says that the options changed since): the line gives the settings' own note alone.
    p.host.onOptions = [&](GameState& gs) {
        gs.model.ggamebanks = 3;
        WritePrivateProfileString("DATA", "FONTSIZE", "99", game.SettingsFile());
    };
    p.commands.SetOptions();
    EXPECT_TRUE(p.commands.PrintEnabled());
    const std::string note =
        "The settings file's FONTSIZE=99 is not a font size from 4 to 14: the reports "
        "print in 10 points";
    EXPECT_EQ(status, note);
    reasonMatchesTheButton("banks changed");
    p.host.onOptions = [&](GameState& gs) {
        gs.model.ggamebanks = 2;
        WritePrivateProfileString("DATA", "FONTSIZE", "10", game.SettingsFile());
    };
    p.commands.SetOptions();
    EXPECT_TRUE(p.commands.PrintEnabled());
    EXPECT_EQ(status, kEmptyStatus) << "the note of a setting saved anew goes";

    // 3.1 has no decisions: the run fails, and the reason says so from then on.
    p.commands.PeriodLeave("3.1");
    p.commands.FullCycle();
    ASSERT_EQ(status.rfind("Run Failed", 0), 0u) << status;
    reasonMatchesTheButton("failed run");
    p.commands.EnterDecisions();
    EXPECT_EQ(status, "Finished Entering Decisions 3.1; " + waits + "3.1, the last run failed");
}

// A game that was run through its last quarter stands after it: opened afresh, the reason names
// the quarter a Run can still replay, not the one the box shows, which Run refuses.
TEST(MainCommandsTest, AFinishedGameOpenedAfreshSaysWhichQuarterCanBeRun) {
    test::FixtureGame game("main_finished_reason", {.banks = 2, .currentCycle = 17, .highCycle = 16});
    Program p(game.Folder());
    p.commands.Startup();
    ASSERT_EQ(p.commands.View().period, "5.1");
    EXPECT_FALSE(p.commands.PrintEnabled());
    EXPECT_EQ(
        p.commands.View().status,
        "Print Reports waits for a run: Quarter 4.4 is the last that can be run, so the period box must go "
        "back to it first, no run was made since the program started");
    p.commands.FullCycle();
    EXPECT_EQ(p.commands.View().status.rfind("Cannot run Quarter 5.1", 0), 0u) << p.commands.View().status;

    // Back at 4.4 its run prints again.
    p.commands.PeriodLeave("4.4");
    p.commands.FullCycle();
    EXPECT_EQ(p.commands.View().status, "Finished Running Cycle 4.4");
    EXPECT_TRUE(p.commands.PrintEnabled());
}

// Reports printed on paper leave their CSV files in the program folder: a Run of a corrected earlier
// quarter names the quarters whose files no longer hold what a Run of them gives now, and no other:
// not one printed again since, nor one a change of a history preset or of a later quarter leaves as
// it was.
TEST(MainCommandsTest, ARunOfACorrectedQuarterNamesThePrintsWhoseCsvFilesItChanged) {
    const std::string how =
        " again (type the quarter in the period box, Run A Cycle, Print Reports, as the README's step 10 "
        "says)";
    struct Case {
        const char* name;
        int changedYear, changedQuarter;  // 0: nothing changed
        bool reprintedFirst;              // 2.3 run and printed again after the change
        std::string said;                 // "" for no note
    } cases[] = {
        {"a decision of 2.2 changed", 2, 2, false,
         "the printed reports of 2.3 and 2.4 no longer show what a Run gives now, as decisions or options "
         "changed since they were printed: print each" +
             how},
        // Every run sets the history quarters afresh: a value of the file there changes no figure.
        {"a history value changed", 2, 1, false, ""},
        {"2.3 printed again since", 2, 2, true,
         "the printed report of 2.4 no longer shows what a Run gives now, as decisions or options changed "
         "since "
         "it was printed: print it" +
             how},
        {"nothing changed", 0, 0, false, ""},
        {"a decision of 2.4 changed", 2, 4, false,
         "the printed report of 2.4 no longer shows what a Run gives now, as decisions or options changed "
         "since "
         "it was printed: print it" +
             how},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FixtureGame game("printed_on_paper",
                               {.banks = 1, .currentCycle = 7, .decidedThrough = 8, .highCycle = 6});
        Program p(game.Folder());
        p.commands.Startup();
        p.host.hasReports = true;
        // Every page of every bank on the printer, with the CSV files.
        p.host.onReport = [](GameState& gs) {
            RecordingDevice device;
            test::PrintAsTheDialogOpens(gs, device, StandardReportPages(),
                                        [](ReportDialogModel& dialog) { dialog.createSpreadsheets = true; });
        };
        auto runAndPrint = [&](const char* quarter) {
            ASSERT_TRUE(p.commands.PeriodLeave(quarter));
            p.commands.RunButton();
            ASSERT_TRUE(
                p.commands.View().status.starts_with(std::string("Finished Running Cycle ") + quarter))
                << p.commands.View().status;
            p.commands.PrintReports();
            ASSERT_TRUE(p.commands.View().status.starts_with("Finished Running Reports"))
                << p.commands.View().status;
        };
        runAndPrint("2.3");
        runAndPrint("2.4");
        if (c.changedYear > 0) {
            // As the decision form saves a changed value.
            auto table = std::make_unique<DecisionTable>();
            DecisionStatus status;
            ReadDecisionFile(p.gs.settings, *table, status, p.gs.catalogue.ggamenumber);
            ASSERT_EQ(status.gdecstatus, "");
            Single& v = table->gdecbuf(DecisionValueNumber(c.changedYear, c.changedQuarter, 1, 18) - 1);
            v = double(v) + 0.25;
            ASSERT_TRUE(WriteDecisionFile(p.gs.settings, *table, status, p.gs.catalogue.ggamenumber));
        }
        if (c.reprintedFirst) runAndPrint("2.3");
        ASSERT_TRUE(p.commands.PeriodLeave("2.2"));
        p.commands.RunButton();
        p.Settle();
        const std::string& status = p.commands.View().status;
        ASSERT_TRUE(status.starts_with("Finished Running Cycle 2.2")) << status;
        if (c.said.empty())
            EXPECT_EQ(status.find("no longer show"), std::string::npos) << status;
        else
            EXPECT_NE(status.find(c.said), std::string::npos) << status;
    }
}

}  // namespace
}  // namespace tlx

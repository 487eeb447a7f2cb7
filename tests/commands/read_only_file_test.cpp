// A game file made read-only in a folder this user may write (a finished game frozen, a report
// kept as it was printed): every save the file refuses says that the file is read-only and what
// to do about the file, never advice about the folder or its disk, which are not the matter.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

#include "commands/game_state.h"
#include "commands/main_commands_fixture.h"
#include "commands/options_logic.h"
#include "decisions/decision_file_access.h"
#include "decisions/decision_form.h"
#include "filesafety/accounts.h"
#include "filesafety/in_place_copy.h"
#include "filesafety/in_place_finish.h"
#include "filesafety/in_place_trust.h"
#include "filesafety/write_advice.h"
#include "filesafety/write_failure.h"
#include "gamefiles/decision_file.h"
#include "platform/program_info.h"
#include "printing/csv_export.h"
#include "printing/pdf_naming.h"
#include "support/copy_names.h"
#include "support/run_checks.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

namespace fs = std::filesystem;

// Set Options with the professor's name changed: the message it gives, "saved" when none.
std::string SetOptionsMessage(const test::FixtureGame& game) {
    auto gs = game.Open();
    OptionsSession s = LoadOptionsForm(gs->settings, nullptr);
    OptionsForm form = s.shown;
    form.Prof = "Dr Smith";
    std::string message = "saved";
    SaveOptions(gs->settings, gs->model, gs->print, gs->printer, gs->catalogue, s, form, &message);
    return message;
}

// The status line after the program starts on folder, and then gives the command, if any.
std::string StartupStatus(const fs::path& folder, void (MainCommands::*command)() = nullptr) {
    test::Program p(folder);
    p.commands.Startup();
    if (command) (p.commands.*command)();
    return p.commands.View().status;
}

TEST(ReadOnlyFileTest, ASaveRefusedByTheFileSaysWhatToDoAboutTheFile) {
    test::FixtureGame game("read_only_files", {.banks = 1, .currentCycle = 7});
    const fs::path folder = game.Folder();
    const std::string ini = game.SettingsFile();
    SetProgramFolderForTesting(folder.string());
    const ReportFileNaming naming{"Fall", 2.2f};
    const std::string csv = BankCsvFileName(naming, 1);
    SetProgramFolderForTesting("");
    test::WriteAll(csv, "as printed");

    // Each route: the file it writes, what it said, and that text with the reason at <R>.
    struct Route {
        const char* name;
        std::string file;
        std::function<std::string()> said;
        std::string before, after;  // the whole message is before + reason + after
        bool within = false;        // the message lies within the line, among other notes
        // What follows the reason where the file is this user's own, which this user may make
        // writable again, where the route's message gives the command itself.
        std::string ownAfter = "";
    };
    const Route routes[] = {
        {"a decision save", game.DecisionFile(),
         [&] {
             auto gs = game.Open();
             ReadDecisionFile(gs->settings, gs->decisions, gs->decisionStatus, 1);
             DecisionImage base = CopyDecisionImage(gs->decisions);
             gs->decisions.gdecbuf(DecisionBlockStart(1, 3, 1)) = 5;
             if (SaveChangedDecisionBlocks(gs->settings, gs->decisions, gs->decisionStatus, 1, base, nullptr))
                 return std::string("saved");
             return gs->decisionStatus.gdecstatus;
         },
         "DECIS01.TLX could not be saved in " + folder.string() + " (", ")"},
        {"Set Options", ini, [&] { return SetOptionsMessage(game); },
         "Could not write the settings file " + ini + " (", "); nothing was saved.", false,
         "); nothing was saved; this user can make it writable again with: chmod u+w " + ini},
        {"a default written back at start-up", ini, [&] { return StartupStatus(folder); },
         "efaults of game 01 not saved (printdate=Y): could not write the settings file " + ini + " (", ")",
         true},
        {"a report file", csv,
         [&] {
             SetProgramFolderForTesting(folder.string());
             ExportGrids grids;
             std::string error = "written";
             WriteBankExportFile(grids, naming, 1, &error);
             SetProgramFolderForTesting("");
             return error;
         },
         "Could not write " + csv + ": ", ""},
    };

    // As root, whom only a file without any write bit stops; as a user whom the file's
    // permissions bind (a child process without privileges).
    const bool root = ::geteuid() == 0;
    const struct {
        const char* name;
        const char* forWhom;
        bool child;
    } users[] = {{"as the program runs", root ? "everyone" : "this user", false},
                 {"as an ordinary user", "this user", true}};
    for (const auto& user : users) {
        for (const Route& route : routes) {
            SCOPED_TRACE(std::string(user.name) + ", " + route.name);
            game.SetSetting("Printdate", "");  // a default the next read of the game writes back
            const std::string kept = test::ReadAll(route.file);
            fs::permissions(route.file,
                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            // This user's own file is told with its owner's missing bit (root's, for the child that
            // has given up its privileges); root itself is stopped only by a file no one may write.
            struct stat st {};
            ASSERT_EQ(::stat(route.file.c_str(), &st), 0);
            const bool own = user.child || !root;
            const std::string ownBit = own ? " (owner " + AccountName(st.st_uid) + ", group " +
                                                 GroupName(st.st_gid) +
                                                 ", r--r--r--: its owner, this user, may not write it)"
                                           : "";
            const std::string expected = route.before + "Permission denied; the file is read-only for " +
                                         user.forWhom + ownBit +
                                         ": its permissions must let this user write it" +
                                         (own && !route.ownAfter.empty() ? route.ownAfter : route.after);
            auto attempt = [&] {
                const std::string said = route.said();
                const bool told = route.within ? said.find(expected) != std::string::npos : said == expected;
                const bool misled = said.find("check that") != std::string::npos ||
                                    said.find("in the folder") != std::string::npos;
                if (!told || misled) std::cerr << route.name << " said: " << said << "\n";
                return told && !misled;
            };
            if (user.child)
                EXPECT_TRUE(test::AsUnprivilegedUser(folder, attempt));
            else
                EXPECT_TRUE(attempt());
            fs::permissions(route.file, fs::perms::owner_write, fs::perm_options::add);
            EXPECT_EQ(test::ReadAll(route.file), kept);
        }
    }
}

// A colleague's settings and decision files that the group may not write: every command this
// teacher's save goes through tells the refusal and ends with the one command that lets this
// teacher write the file, said once, after whatever else its line says.
TEST(ReadOnlyFileTest, AColleaguesRefusedFileIsToldWithItsCommandLast) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    test::FixtureGame game("colleagues_refused_files", {.banks = 1, .currentCycle = 7, .highCycle = 7});
    const fs::path folder = game.Folder();
    const std::string ini = game.SettingsFile();
    struct Route {
        const char* name;
        std::string file;
        std::function<std::string()> said;
        std::string cause = "its group may not write it";  // what the refusal says keeps this teacher out
        std::function<void()> before = [] {};
    };
    const Route routes[] = {
        {"the decision form's save", game.DecisionFile(),
         [&] {
             auto gs = game.Open();
             DecisionForm form(DecisionFormModelOf(gs->model), gs->decisions, gs->edit, gs->decisionStatus,
                               GameDecisionFileAccess(gs->settings, gs->catalogue),
                               DecisionFormNamesOf(gs->settings));
             form.InitDecisionForm();
             gs->decisions.gdecbuf(DecisionBlockStart(2, 3, 1)) = 5;
             return form.SaveToDisk() ? std::string("saved") : form.status;
         }},
        {"Set Options", ini, [&] { return SetOptionsMessage(game); }},
        {"a default written back at start-up", ini, [&] { return StartupStatus(folder); }},
        {"a Run whose quarter is not saved", ini,
         [&] { return StartupStatus(folder, &MainCommands::FullCycle); }},
        {"New Game", ini, [&] { return StartupStatus(folder, &MainCommands::NewGame); }},
        // The line after the options dialog gives the settings' notes as reading the file now
        // gives them, the default it could not write back among them.
        {"Set Options closed", ini, [&] { return StartupStatus(folder, &MainCommands::SetOptions); }},
        // A quarter the file holds already: the run's save writes nothing, and only the settings'
        // reads meet the refusal.
        {"a Run whose quarter needs no save", ini,
         [&] {
             test::Program p(folder);
             p.commands.Startup();
             p.commands.PeriodLeave("2.2");
             p.commands.FullCycle();
             return p.commands.View().status;
         }},
        // Last: the decision file stays torn as the save that was cut off left it.
        {"a start that may not finish the colleague's save that was cut off", game.DecisionFile(),
         [&] { return StartupStatus(folder); }, "that was cut off could not be finished (Permission denied)",
         [&] {
             const std::string file = game.DecisionFile();
             const std::string old = test::ReadAll(file);
             const int fd = ::open(file.c_str(), O_RDWR);
             FileIdentity id;
             ASSERT_TRUE(fd >= 0 && IdentifyOpenFile(fd, &id));
             test::WriteAll(OwnInPlaceWritePath(file),
                            EncodeInPlaceCopy(std::string(old.size(), 'x'), old, id, 1));
             ASSERT_EQ(::pwrite(fd, "xxx", 3, 0), 3);
             ::close(fd);
         }},
    };
    test::Share(folder, 0, t.classGroup, 02775);
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        game.SetSetting("Printdate", "");  // a default the next read of the game writes back
        for (const std::string& file : {game.DecisionFile(), ini})
            test::Share(file, t.a.uid, t.classGroup, file == route.file ? 0644 : 0664);
        route.before();
        const std::string kept = test::ReadAll(route.file);
        std::string said;
        ASSERT_TRUE(test::AsUser(t.b, folder, route.said, &said));
        const std::string ending =
            "; its owner tlxteacha or the administrator can let this user write it with: chmod g+rw " +
            ShellQuoted(route.file);
        ASSERT_GE(said.size(), ending.size()) << said;
        EXPECT_EQ(said.substr(said.size() - ending.size()), ending) << said;
        EXPECT_EQ(said.find("can let this user write"), said.rfind("can let this user write")) << said;
        EXPECT_NE(said.find(route.cause), std::string::npos) << said;
        EXPECT_EQ(test::ReadAll(route.file), kept);
    }
}

}  // namespace
}  // namespace tlx

// The options dialog's logic: what it loads, what saving writes and refuses, the printer and font
// choices.
#include "commands/options_logic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "commands/game_state.h"
#include "commands/printer_ops.h"
#include "gamefiles/game_catalogue.h"
#include "gamefiles/game_settings.h"
#include "gamefiles/new_game.h"
#include "platform/printer_catalog.h"
#include "platform/profile_file.h"
#include "platform/program_info.h"
#include "platform/system_printer_profile.h"
#include "platform/write_failure.h"
#include "state/economy.h"
#include "state/period_tables.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

// A new game (number 1) in a scratch folder, open as the main window opens it.
struct OptionsFixture {
    explicit OptionsFixture(const std::string& name, std::vector<std::string> printers = {"Laser", "Ink"},
                            std::string def = "Ink")
        : folder(test::ScratchDir(name)), catalog(std::move(printers), std::move(def)), profile(catalog) {
        SetProgramFolderForTesting(folder.string());
        ini = (folder / "GAMEINI.TLX").string();
        gs.settings.ginifile = ini;
        InitPeriodTables(gs.model);
        WriteNewGameIni(gs.settings, 1);
        ScanGames(gs.catalogue, gs.settings, gs.print, gs.fileNotes);
        gs.catalogue.ggameindex = 1;
        ReadGameHeader(gs.catalogue, gs.settings, 1);
        ReadGameSettings(SettingsTargetOf(gs), 1);
        ReadSystemPrinters(gs.settings, gs.printer, &profile);
    }
    ~OptionsFixture() { SetProgramFolderForTesting(""); }
    std::string Key(const std::string& key, const std::string& section = "DATA01") const {
        return GetPrivateProfileString(section, key, "(missing)", ini);
    }
    std::vector<std::string> Keys(const OptionsSavePlan& plan) const {
        std::vector<std::string> k;
        for (const auto& w : plan.writes) k.push_back(w.key + "=" + w.value);
        return k;
    }

    std::filesystem::path folder;
    std::string ini;
    FixedPrinterCatalog catalog;
    SystemPrinterProfile profile;
    std::unique_ptr<GameState> gsp = MakeGameState();
    GameState& gs = *gsp;
};

TEST(OptionsLogicTest, LoadShowsTheGamesSettings) {
    OptionsFixture f("opt_load");
    WritePrivateProfileString("DATA01", "PrintCover", "Y", f.ini);
    WritePrivateProfileString("DATA01", "Economy", "12", f.ini);
    WritePrivateProfileString("DATA01", "Bank3", "Third", f.ini);
    WritePrivateProfileString("DATA", "FONT", "Liberation Serif", f.ini);
    WritePrivateProfileString("DATA", "fontsize", "10.5", f.ini);
    const OptionsForm form = LoadOptionsForm(OptionsLoadTargetOf(f.gs), &f.profile);
    EXPECT_EQ(form.Gamename, "New Game 01");
    EXPECT_EQ(form.Prof, "Instructor");
    EXPECT_EQ(form.position, 2);
    EXPECT_EQ(form.Check2, 1);
    EXPECT_EQ(form.Check1, 0);
    EXPECT_TRUE(form.Option1);
    EXPECT_EQ(form.Gcompflagx, 1);
    EXPECT_EQ(form.CompQtr, "2.4");
    EXPECT_EQ(form.compCaption, "Competitive Mode");
    EXPECT_EQ(form.economy, 1);
    EXPECT_EQ(form.Banks[1], "Bank1");
    EXPECT_EQ(form.Banks[3], "Third");
    EXPECT_EQ(form.Players[1], "1");
    EXPECT_EQ(form.Players[2], "0");
    EXPECT_EQ(form.DefaultFont, "Liberation Serif");
    EXPECT_EQ(form.Defaultfontsize, "10.5");
    // Every printer once, the PDF printer included; no stored printer: the default printer.
    EXPECT_EQ(form.PrnCombo, (std::vector<std::string>{"Laser", "Ink", kPdfPrinterName}));
    EXPECT_EQ(form.DefaultPrinter, "Ink");
    EXPECT_EQ(form.prnIndex, 1);
    EXPECT_EQ(f.Key("PRINTER", "DATA"), "Ink");
    EXPECT_EQ(f.gs.printer.gdefaultprinter, "Ink");
}

TEST(OptionsLogicTest, StoredPrinterNotInstalledGivesWayToTheFirst) {
    OptionsFixture f("opt_printer_gone");
    WritePrivateProfileString("DATA", "PRINTER", "Gone", f.ini);
    const OptionsForm form = LoadOptionsForm(OptionsLoadTargetOf(f.gs), &f.profile);
    EXPECT_EQ(form.DefaultPrinter, "Laser");
    EXPECT_EQ(f.gs.printer.gprintername, "Laser");
    EXPECT_EQ(f.Key("PRINTER", "DATA"), "Laser");
}

TEST(OptionsLogicTest, NoPrintersButThePdfPrinter) {
    OptionsFixture f("opt_no_printers", {}, "");
    const OptionsForm form = LoadOptionsForm(OptionsLoadTargetOf(f.gs), &f.profile);
    EXPECT_EQ(form.PrnCombo, std::vector<std::string>{kPdfPrinterName});
    EXPECT_EQ(form.DefaultPrinter, kPdfPrinterName);
}

TEST(OptionsLogicTest, SavingWritesOnlyWhatChanged) {
    OptionsFixture f("opt_unchanged");
    OptionsForm form = LoadOptionsForm(OptionsLoadTargetOf(f.gs), &f.profile);
    // A new game has no "Onecopyperbank" yet: the first save adds it, and nothing else changes.
    EXPECT_EQ(f.Keys(PlanOptionsSave(f.gs.settings, f.gs.model, f.gs.print, form)),
              std::vector<std::string>{"Onecopyperbank=N"});
    std::string msg;
    ASSERT_TRUE(SaveOptions(OptionsSaveTargetOf(f.gs), form, &msg));
    EXPECT_EQ(msg, "");
    std::string before;
    ReadFileContents(f.ini, &before);
    form = LoadOptionsForm(OptionsLoadTargetOf(f.gs), &f.profile);
    EXPECT_TRUE(PlanOptionsSave(f.gs.settings, f.gs.model, f.gs.print, form).writes.empty());
    ASSERT_TRUE(SaveOptions(OptionsSaveTargetOf(f.gs), form, &msg));
    std::string after;
    ReadFileContents(f.ini, &after);
    EXPECT_EQ(before, after);
}

TEST(OptionsLogicTest, ChangedValuesAreWrittenTrimmedAndKeptUntrimmed) {
    OptionsFixture f("opt_changed");
    OptionsForm form = LoadOptionsForm(OptionsLoadTargetOf(f.gs), &f.profile);
    form.Prof = "Dr Smith ";
    form.Gamename = "  Fall Game";
    form.Banks[2] = " Second ";
    form.Players[2] = "2.5";
    form.economy = 4;
    form.position = 1;
    form.Option1 = false;
    form.Check1 = 1;
    form.Gcompflagx = 1;
    form.CompQtr = "3.1";
    const OptionsSavePlan plan = PlanOptionsSave(f.gs.settings, f.gs.model, f.gs.print, form);
    EXPECT_EQ(plan.refusal, "");
    EXPECT_EQ(f.Keys(plan), (std::vector<std::string>{
                                "INSTRUCTOR=Dr Smith", "Name=Fall Game", "NUMBEROFBANKS=2", "Bank2=Second",
                                "Bank2Players=2.5", "Economy=4", "Position=1", "CompQuarter=3.1",
                                "Onecopyperbank=Y", "Onecopyperplayer=N", "PRINTDATE=Y"}));
    std::string msg;
    ASSERT_TRUE(SaveOptions(OptionsSaveTargetOf(f.gs), form, &msg));
    EXPECT_EQ(f.gs.settings.ginstructor, "Dr Smith ");
    EXPECT_EQ(f.gs.settings.ggamename1, "  Fall Game");
    EXPECT_EQ(f.gs.catalogue.ggamename(1), "Fall Game");  // the catalogue follows the rename
    EXPECT_EQ(f.gs.model.gplayers(2), 2);
    EXPECT_EQ(f.gs.model.gnumberofbanks, 2);
    EXPECT_EQ(f.gs.model.gbankname(2), "Second");
    EXPECT_EQ(f.gs.model.geconomy, 4);
    EXPECT_EQ(f.gs.model.gposition, 1);
    EXPECT_EQ(f.gs.model.gcompquarter.f(), 3.1f);
    EXPECT_EQ(f.gs.print.gonecopyperplayer, "N");
    EXPECT_EQ(f.gs.print.gprintdate, "Y");
    EXPECT_EQ(f.Key("Instructor"), "Dr Smith");
    EXPECT_EQ(f.Key("OneCopyPerPlayer"), "N");
    EXPECT_EQ(f.Key("Onecopyperbank"), "Y");
    // The economy of the game is loaded.
    auto e = MakeGameState();
    LoadEconomy(e->model, 4);
    EXPECT_EQ(f.gs.model.gecontable(500).f(), e->model.gecontable(500).f());
}

TEST(OptionsLogicTest, BanksInPlayFollowTheHighestBankWithPlayers) {
    OptionsFixture f("opt_banks");
    OptionsForm form = LoadOptionsForm(OptionsLoadTargetOf(f.gs), &f.profile);
    for (int k = 1; k <= 8; ++k) form.Players[k] = "0";
    form.Players[5] = "3";
    std::string msg;
    ASSERT_TRUE(SaveOptions(OptionsSaveTargetOf(f.gs), form, &msg));
    EXPECT_EQ(f.gs.model.gnumberofbanks, 5);
    EXPECT_EQ(f.Key("NumberofBanks"), "5");

    // No players anywhere: the game keeps its banks.
    form = LoadOptionsForm(OptionsLoadTargetOf(f.gs), &f.profile);
    f.gs.model.gnumberofbanks = 5;
    for (int k = 1; k <= 8; ++k) form.Players[k] = "";
    ASSERT_TRUE(SaveOptions(OptionsSaveTargetOf(f.gs), form, &msg));
    EXPECT_EQ(f.gs.model.gnumberofbanks, 5);
    EXPECT_EQ(f.Key("NumberofBanks"), "5");
}

// A bank brought into play keeps its name from the box, not a default or another game's name
// that the name in use still held; an unchanged entry is not written again.
TEST(OptionsLogicTest, BankNamesInUseFollowTheBoxes) {
    OptionsFixture f("opt_bank_names");
    WritePrivateProfileString("DATA01", "Bank3", "Third", f.ini);
    f.gs.model.gbankname(3) = "Another game's bank";
    ReadGameSettings(SettingsTargetOf(f.gs), 1);
    OptionsForm form = LoadOptionsForm(OptionsLoadTargetOf(f.gs), &f.profile);
    ASSERT_EQ(form.Banks[3], "Third");
    form.Players[3] = "2";
    const auto keys = f.Keys(PlanOptionsSave(f.gs.settings, f.gs.model, f.gs.print, form));
    EXPECT_EQ(std::count_if(keys.begin(), keys.end(),
                            [](const std::string& k) { return k.rfind("Bank3=", 0) == 0; }),
              0);
    std::string msg;
    ASSERT_TRUE(SaveOptions(OptionsSaveTargetOf(f.gs), form, &msg));
    EXPECT_EQ(f.gs.model.gnumberofbanks, 3);
    EXPECT_EQ(f.gs.model.gbankname(1), "Bank1");
    EXPECT_EQ(f.gs.model.gbankname(3), "Third");
    EXPECT_EQ(f.Key("Bank3"), "Third");
}

TEST(OptionsLogicTest, InvalidFormsAreRefusedAndChangeNothing) {
    struct Case {
        const char* what;
        std::function<void(OptionsForm&)> edit;
        const char* refusal;
    } cases[] = {
        {"blank name", [](OptionsForm& f) { f.Gamename = "   "; }, "name"},
        {"negative players", [](OptionsForm& f) { f.Players[3] = "-1"; }, "Players of Bank 3"},
        {"too many players", [](OptionsForm& f) { f.Players[8] = "100"; }, "Players of Bank 8"},
        {"huge players", [](OptionsForm& f) { f.Players[1] = "1e40"; }, "Players of Bank 1"},
        {"no such quarter", [](OptionsForm& f) { f.CompQtr = "2.5"; }, "Competitive Quarter"},
        {"quarter out of range", [](OptionsForm& f) { f.CompQtr = "1e39"; }, "Competitive Quarter"},
        {"year six", [](OptionsForm& f) { f.CompQtr = "6.1"; }, "Competitive Quarter"},
    };
    for (const Case& c : cases) {
        OptionsFixture f("opt_refused");
        OptionsForm form = LoadOptionsForm(OptionsLoadTargetOf(f.gs), &f.profile);
        form.Prof = "Changed";
        c.edit(form);
        std::string before;
        ReadFileContents(f.ini, &before);
        std::string msg;
        EXPECT_FALSE(SaveOptions(OptionsSaveTargetOf(f.gs), form, &msg)) << c.what;
        EXPECT_NE(msg.find(c.refusal), std::string::npos) << c.what << ": " << msg;
        std::string after;
        ReadFileContents(f.ini, &after);
        EXPECT_EQ(before, after) << c.what;
        EXPECT_EQ(f.gs.settings.ginstructor, "Instructor") << c.what;
    }
}

TEST(OptionsLogicTest, CompetitiveQuarterAndMode) {
    OptionsFixture f("opt_comp");
    OptionsForm form = LoadOptionsForm(OptionsLoadTargetOf(f.gs), &f.profile);
    form.CompQtr = "2.4";  // unchanged: nothing written
    EXPECT_EQ(f.Keys(PlanOptionsSave(f.gs.settings, f.gs.model, f.gs.print, form)),
              std::vector<std::string>{"Onecopyperbank=N"});
    for (const char* q : {"0.3", "5.4", "3.1"}) {
        form.CompQtr = q;
        const auto keys = f.Keys(PlanOptionsSave(f.gs.settings, f.gs.model, f.gs.print, form));
        EXPECT_NE(std::find(keys.begin(), keys.end(), std::string("CompQuarter=") + q), keys.end()) << q;
    }
    form.Gcompflagx = 0;
    std::string msg;
    ASSERT_TRUE(SaveOptions(OptionsSaveTargetOf(f.gs), form, &msg));
    EXPECT_EQ(f.gs.model.gcompetitive, "N");
    EXPECT_EQ(f.Key("Competitive"), "N");

    // Ticking the box shows the stored quarter.
    ReadGameSettings(SettingsTargetOf(f.gs), 1);
    form = LoadOptionsForm(OptionsLoadTargetOf(f.gs), &f.profile);
    WritePrivateProfileString("DATA01", "CompQuarter", "3.2", f.ini);
    form.Gcompflagx = 1;
    CompetitiveClick(f.gs.settings, f.gs.model, form);
    EXPECT_EQ(form.compCaption, "Competitive Mode starting in Quarter Number 3.2");
    form.Gcompflagx = 0;
    CompetitiveClick(f.gs.settings, f.gs.model, form);
    EXPECT_EQ(form.compCaption, "Competitive Mode ");
    // An empty quarter box keeps the quarter.
    form.Gcompflagx = 1;
    form.CompQtr = "";
    ASSERT_TRUE(SaveOptions(OptionsSaveTargetOf(f.gs), form, &msg));
    EXPECT_EQ(f.Key("Competitive"), "Y");
    EXPECT_EQ(f.Key("CompQuarter"), "3.2");
}

TEST(OptionsLogicTest, TickingWithoutAStoredQuarterShowsTwoPointFour) {
    const auto folder = test::ScratchDir("opt_comp_default");
    auto gs = MakeGameState();
    gs->settings.ginifile = (folder / "GAMEINI.TLX").string();
    gs->settings.gsection = "DATA01";
    OptionsForm form;
    form.Gcompflagx = 1;
    CompetitiveClick(gs->settings, gs->model, form);
    EXPECT_EQ(form.compCaption, "Competitive Mode starting in Quarter Number 2.4");
    EXPECT_EQ(gs->model.gcompquarter.f(), 2.4f);
}

TEST(OptionsLogicTest, PrinterChoicesAreStoredAtOnce) {
    OptionsFixture f("opt_printer");
    OptionsForm form = LoadOptionsForm(OptionsLoadTargetOf(f.gs), &f.profile);
    PrnComboClick(f.gs.printer, f.gs.settings, f.gs.fileNotes, form, 0);
    EXPECT_EQ(form.DefaultPrinter, "Laser");
    EXPECT_EQ(f.gs.printer.gprintername, "Laser");
    EXPECT_EQ(f.Key("PRINTER", "DATA"), "Laser");

    // Print Setup: the chosen printer becomes the program's default and the game's printer; the
    // label keeps showing the earlier one.
    ApplyPrinterSetup(f.gs.printer, f.gs.settings, f.gs.fileNotes, &f.profile, kPdfPrinterName);
    EXPECT_EQ(GetSystemDefaultPrinter(f.profile), kPdfPrinterName);
    EXPECT_EQ(f.Key("PRINTER", "DATA"), kPdfPrinterName);
    EXPECT_EQ(form.DefaultPrinter, "Laser");
    // The catalogue's own default (the user's real default printer) is untouched.
    EXPECT_EQ(f.catalog.DefaultPrinterName(), "Ink");
}

// A settings file that cannot be written (a full disk here): the printer choice keeps the system's
// reason, and saving says it once for all the keys it could not write.
TEST(OptionsLogicTest, FailedWritesAreSaidOnceWithTheSystemsReason) {
    OptionsFixture f("opt_full_disk");
    OptionsForm form = LoadOptionsForm(OptionsLoadTargetOf(f.gs), &f.profile);
    form.Prof = "Dr Smith";
    form.Gamename = "Fall Game";
    form.economy = 4;
    const std::string before = test::ReadAll(f.ini);
    std::string msg;
    {
        test::FileSizeLimit full(16);
        PrnComboClick(f.gs.printer, f.gs.settings, f.gs.fileNotes, form, 0);
        EXPECT_EQ(f.gs.fileNotes.gsettingswriteerror, std::strerror(EFBIG));
        ASSERT_TRUE(SaveOptions(OptionsSaveTargetOf(f.gs), form, &msg));
    }
    EXPECT_EQ(msg, "Could not write the settings file " + f.ini + " (" + std::strerror(EFBIG) +
                       "); not saved: INSTRUCTOR, Name, Economy, Onecopyperbank");
    EXPECT_EQ(test::ReadAll(f.ini), before);
    EXPECT_EQ(f.gs.settings.ginstructor, "Dr Smith");  // the game goes on with what was typed
}

TEST(OptionsLogicTest, FontChoiceTakesOnlyThePrintersFonts) {
    OptionsFixture f("opt_font");
    OptionsForm form = LoadOptionsForm(OptionsLoadTargetOf(f.gs), &f.profile);
    const std::vector<std::string> fonts = {"Liberation Serif", "Liberation Sans"};
    EXPECT_EQ(FontDialogPreset(f.gs.print, fonts), "");
    ASSERT_TRUE(
        ApplyFontChoice(f.gs.print, f.gs.settings, f.gs.fileNotes, form, fonts, "Liberation Serif", 10.5));
    EXPECT_EQ(form.DefaultFont, "Liberation Serif");
    EXPECT_EQ(form.Defaultfontsize, "10.5");
    EXPECT_EQ(f.Key("FONT", "DATA"), "Liberation Serif");
    EXPECT_EQ(f.Key("FONTSIZE", "DATA"), "10.5");
    EXPECT_EQ(FontDialogPreset(f.gs.print, fonts), "Liberation Serif");
    ASSERT_TRUE(
        ApplyFontChoice(f.gs.print, f.gs.settings, f.gs.fileNotes, form, fonts, "Liberation Sans", 10));
    EXPECT_EQ(f.Key("FONTSIZE", "DATA"), "10");
    EXPECT_EQ(form.Defaultfontsize, "10");
    EXPECT_FALSE(
        ApplyFontChoice(f.gs.print, f.gs.settings, f.gs.fileNotes, form, fonts, "liberation sans", 12));
    EXPECT_EQ(f.Key("FONT", "DATA"), "Liberation Sans");
    EXPECT_EQ(f.gs.print.gfontsize.f(), 10.0f);
    // Saving afterwards has nothing more to write for the font.
    const auto keys = f.Keys(PlanOptionsSave(f.gs.settings, f.gs.model, f.gs.print, form));
    EXPECT_EQ(keys, std::vector<std::string>{"Onecopyperbank=N"});
}

TEST(OptionsLogicTest, TabHelpContexts) {
    EXPECT_EQ(TabHelpContext(0), 4);
    EXPECT_EQ(TabHelpContext(1), 5);
    EXPECT_EQ(TabHelpContext(2), 19);
    EXPECT_EQ(TabHelpContext(3), 6);
    EXPECT_EQ(TabHelpContext(4), -1);
}

}  // namespace
}  // namespace tlx

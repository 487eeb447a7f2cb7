// The options dialog's logic: what it loads, what saving writes and refuses, the printer and font
// choices.
#include "commands/options_logic.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include "commands/game_state.h"
#include "commands/printer_ops.h"
#include "filesafety/write_advice.h"
#include "filesafety/write_failure.h"
#include "gamefiles/game_catalogue.h"
#include "gamefiles/game_settings.h"
#include "gamefiles/new_game.h"
#include "platform/printer_catalog.h"
#include "platform/profile_file.h"
#include "platform/program_info.h"
#include "platform/system_printer_profile.h"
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
    std::string Bytes() const { return test::ReadAll(ini); }
    OptionsSession Open() { return LoadOptionsForm(gs.settings, &profile); }
    bool Save(OptionsSession& session, OptionsForm form, std::string* message) {
        return SaveOptions(gs.settings, gs.model, gs.print, gs.printer, gs.catalogue, session, form, message);
    }
    // What a save of the form would write, as key=value of the dialog's settings.
    static std::vector<std::string> Changes(const OptionsSession& session, const OptionsForm& form) {
        std::vector<std::string> k;
        for (const OptionValue& c : PlanOptionsSave(session.shown, form).changes)
            k.push_back(OptionLabel(c.setting, c.bank) + "=" + c.value);
        return k;
    }

    std::filesystem::path folder;
    std::string ini;
    FixedPrinterCatalog catalog;
    SystemPrinterProfile profile;
    std::unique_ptr<GameState> gsp = MakeGameState();
    GameState& gs = *gsp;
};

TEST(OptionsLogicTest, LoadShowsTheGamesSettingsAndWritesNothing) {
    OptionsFixture f("opt_load");
    WritePrivateProfileString("DATA01", "PrintCover", "Y", f.ini);
    WritePrivateProfileString("DATA01", "Economy", "12", f.ini);
    WritePrivateProfileString("DATA01", "Bank3", "Third", f.ini);
    WritePrivateProfileString("DATA", "FONT", "Liberation Serif", f.ini);
    WritePrivateProfileString("DATA", "fontsize", "10.5", f.ini);
    const std::string before = f.Bytes();
    const OptionsForm form = f.Open().shown;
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
    // Every printer once, the PDF printer included; no stored printer: the default printer, which
    // is not written until the teacher saves.
    EXPECT_EQ(form.PrnCombo, (std::vector<std::string>{"Laser", "Ink", kPdfPrinterName}));
    EXPECT_EQ(form.DefaultPrinter, "Ink");
    EXPECT_EQ(form.prnIndex, 1);
    EXPECT_EQ(form.printerNote, "");
    EXPECT_EQ(f.Bytes(), before);
}

// A printer of another machine stays the game's printer and is said not to be installed here.
TEST(OptionsLogicTest, APrinterNotInstalledHereStaysNamed) {
    OptionsFixture f("opt_printer_gone");
    WritePrivateProfileString("DATA", "PRINTER", "Old LaserJet 4", f.ini);
    const std::string before = f.Bytes();
    OptionsSession s = f.Open();
    EXPECT_EQ(s.shown.DefaultPrinter, "Old LaserJet 4");
    EXPECT_EQ(s.shown.prnIndex, -1);
    EXPECT_EQ(s.shown.printerNote, "Old LaserJet 4 is not installed here.");
    EXPECT_EQ(f.Bytes(), before);
    OptionsForm form = s.shown;
    form.asst = "Jones";
    std::string msg;
    ASSERT_TRUE(f.Save(s, form, &msg)) << msg;
    EXPECT_EQ(f.Key("PRINTER", "DATA"), "Old LaserJet 4");
    EXPECT_EQ(f.Key("assistant"), "Jones");
}

TEST(OptionsLogicTest, NoPrintersButThePdfPrinter) {
    OptionsFixture f("opt_no_printers", {}, "");
    const OptionsForm form = f.Open().shown;
    EXPECT_EQ(form.PrnCombo, std::vector<std::string>{kPdfPrinterName});
    EXPECT_EQ(form.DefaultPrinter, kPdfPrinterName);
}

TEST(OptionsLogicTest, SavingWithoutChangesWritesNothing) {
    OptionsFixture f("opt_unchanged");
    OptionsSession s = f.Open();
    const std::string before = f.Bytes();
    EXPECT_TRUE(PlanOptionsSave(s.shown, s.shown).changes.empty());
    std::string msg;
    ASSERT_TRUE(f.Save(s, s.shown, &msg));
    EXPECT_EQ(msg, "");
    EXPECT_EQ(f.Bytes(), before);
}

TEST(OptionsLogicTest, ChangedValuesAreWrittenTrimmedAndKeptUntrimmed) {
    OptionsFixture f("opt_changed");
    OptionsSession s = f.Open();
    OptionsForm form = s.shown;
    form.Prof = "Dr Smith ";
    form.Gamename = "  Fall Game";
    form.Banks[2] = " Second ";
    form.Players[2] = " 2 ";
    form.economy = 4;
    form.position = 1;
    form.Option1 = false;
    form.Check1 = 1;
    form.Gcompflagx = 1;
    form.CompQtr = "3.1";
    EXPECT_EQ(PlanOptionsSave(s.shown, form).refusal, "");
    EXPECT_EQ(OptionsFixture::Changes(s, form),
              (std::vector<std::string>{"Professor=Dr Smith", "Game=Fall Game", "Name of Bank 2=Second",
                                        "Players of Bank 2=2", "Choose an Economy=4",
                                        "Choose a Starting Position=1", "Competitive Quarter=3.1",
                                        "Number of Copies=N", "Print Date and Time on Reports=Y"}));
    std::string msg;
    ASSERT_TRUE(f.Save(s, form, &msg)) << msg;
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
    EXPECT_EQ(f.Key("Name"), "Fall Game");
    EXPECT_EQ(f.Key("Bank2Players"), "2");
    EXPECT_EQ(f.Key("NumberofBanks"), "2");
    EXPECT_EQ(f.Key("OneCopyPerPlayer"), "N");
    EXPECT_EQ(f.Key("Onecopyperbank"), "Y");
    EXPECT_EQ(f.Key("CompQuarter"), "3.1");
    // The economy of the game is loaded.
    auto e = MakeGameState();
    LoadEconomy(e->model, 4);
    EXPECT_EQ(f.gs.model.gecontable(500).f(), e->model.gecontable(500).f());
    // Saved: the dialog has no change left.
    EXPECT_TRUE(ChangedOptions(s.shown, form).empty());
}

TEST(OptionsLogicTest, BanksInPlayFollowTheHighestBankWithPlayers) {
    OptionsFixture f("opt_banks");
    OptionsSession s = f.Open();
    OptionsForm form = s.shown;
    for (int k = 1; k <= 8; ++k) form.Players[k] = "0";
    form.Players[5] = "3";
    std::string msg;
    ASSERT_TRUE(f.Save(s, form, &msg));
    EXPECT_EQ(f.gs.model.gnumberofbanks, 5);
    EXPECT_EQ(f.Key("NumberofBanks"), "5");

    // No players anywhere: the game keeps its banks.
    for (int k = 1; k <= 8; ++k) form.Players[k] = "";
    ASSERT_TRUE(f.Save(s, form, &msg));
    EXPECT_EQ(f.gs.model.gnumberofbanks, 5);
    EXPECT_EQ(f.Key("NumberofBanks"), "5");

    // Before quarter 2.2 one bank plays whatever the game's number, as when the settings are read.
    SetCurrentCycle(f.gs.model, 5);
    form.Players[6] = "1";
    ASSERT_TRUE(f.Save(s, form, &msg));
    EXPECT_EQ(f.gs.model.gnumberofbanks, 1);
    EXPECT_EQ(f.gs.model.ggamebanks, 6);
    EXPECT_EQ(f.Key("NumberofBanks"), "6");
}

// A bank brought into play keeps its name from the box, not a default or another game's name
// that the name in use still held; an unchanged entry is not written again.
TEST(OptionsLogicTest, BankNamesInUseFollowTheBoxes) {
    OptionsFixture f("opt_bank_names");
    WritePrivateProfileString("DATA01", "Bank3", "Third", f.ini);
    f.gs.model.gbankname(3) = "Another game's bank";
    ReadGameSettings(SettingsTargetOf(f.gs), 1);
    OptionsSession s = f.Open();
    OptionsForm form = s.shown;
    ASSERT_EQ(form.Banks[3], "Third");
    form.Players[3] = "2";
    EXPECT_EQ(OptionsFixture::Changes(s, form), std::vector<std::string>{"Players of Bank 3=2"});
    std::string msg;
    ASSERT_TRUE(f.Save(s, form, &msg));
    EXPECT_EQ(f.gs.model.gnumberofbanks, 3);
    EXPECT_EQ(f.gs.model.gbankname(1), "Bank1");
    EXPECT_EQ(f.gs.model.gbankname(3), "Third");
    EXPECT_EQ(f.Key("Bank3"), "Third");
}

TEST(OptionsLogicTest, InvalidFormsAreRefusedAndChangeNothing) {
    const std::string players3 = "Players of Bank 3 must be a whole number from 0 to 99.";
    const std::string quarter = "Competitive Quarter must be a quarter from 0.1 to 5.4, such as 2.4.";
    struct Case {
        const char* what;
        std::function<void(OptionsForm&)> edit;
        std::string refusal;
    } cases[] = {
        {"blank name", [](OptionsForm& f) { f.Gamename = "   "; }, "Please enter a name for the game"},
        {"negative players", [](OptionsForm& f) { f.Players[3] = "-3"; }, players3},
        {"players not a number", [](OptionsForm& f) { f.Players[3] = "abc"; }, players3},
        {"players after a number", [](OptionsForm& f) { f.Players[3] = "2abc"; }, players3},
        {"players with a comma", [](OptionsForm& f) { f.Players[3] = "2,5"; }, players3},
        {"players with two points", [](OptionsForm& f) { f.Players[3] = "1.2.3"; }, players3},
        {"players not whole", [](OptionsForm& f) { f.Players[3] = "2.5"; }, players3},
        {"players in exponent form", [](OptionsForm& f) { f.Players[3] = "1e1"; }, players3},
        {"too many players", [](OptionsForm& f) { f.Players[8] = "100"; }, "Players of Bank 8"},
        {"huge players", [](OptionsForm& f) { f.Players[1] = "1e40"; }, "Players of Bank 1"},
        {"no such quarter", [](OptionsForm& f) { f.CompQtr = "2.5"; }, "Competitive Quarter"},
        {"quarter out of range", [](OptionsForm& f) { f.CompQtr = "1e39"; }, "Competitive Quarter"},
        {"year six", [](OptionsForm& f) { f.CompQtr = "6.1"; }, "Competitive Quarter"},
        {"a quarter with two points", [](OptionsForm& f) { f.CompQtr = "2.4.1"; }, quarter},
        {"a quarter with a letter", [](OptionsForm& f) { f.CompQtr = "3.1x"; }, quarter},
        {"a quarter and a line break", [](OptionsForm& f) { f.CompQtr = "2.4\n3.1"; }, quarter},
        {"a quarter emptied", [](OptionsForm& f) { f.CompQtr = " "; }, quarter},
        // Past the boxes, which make a pasted line break a blank, none reaches the file.
        {"a line break in the name", [](OptionsForm& f) { f.Gamename = "Spring\nGame"; },
         "Game holds a line break, which a setting cannot hold: type it on one line."},
        {"a paragraph separator in a bank's name", [](OptionsForm& f) { f.Banks[2] = "First\u2029Bank"; },
         "Name of Bank 2 holds a line break"},
        {"a vertical tab in the course", [](OptionsForm& f) { f.course = "Finance\v301"; }, "Course holds"},
        // A NUL the box showed as a blank would end the setting's line in the file.
        {"a NUL in the section", [](OptionsForm& f) { f.sect = std::string("Fall\0A", 6); },
         "Scheduled holds a NUL character, which a setting cannot hold"},
        // Escape, delete and their kin show as nothing or a box, and would name the report files.
        {"an escape in the professor", [](OptionsForm& f) { f.Prof = "Smith\x1b[31m"; },
         "Professor holds a control character, which a setting cannot hold: type it again."},
        {"a delete in the name", [](OptionsForm& f) { f.Gamename = "Spring\x7fGame"; },
         "Game holds a control"},
        {"a C1 control in a bank's name", [](OptionsForm& f) { f.Banks[1] = "First\u0090Bank"; },
         "Name of Bank 1 holds a control"},
        {"a start of heading in the assistant", [](OptionsForm& f) { f.asst = "Lee\x01"; },
         "Assistant holds a control"},
    };
    for (const Case& c : cases) {
        OptionsFixture f("opt_refused");
        OptionsSession s = f.Open();
        OptionsForm form = s.shown;
        form.Prof = "Changed";
        c.edit(form);
        const std::string before = f.Bytes();
        std::string msg;
        EXPECT_FALSE(f.Save(s, form, &msg)) << c.what;
        EXPECT_EQ(msg.substr(0, c.refusal.size()), c.refusal) << c.what << ": " << msg;
        EXPECT_EQ(f.Bytes(), before) << c.what;
        EXPECT_EQ(f.gs.settings.ginstructor, "Instructor") << c.what;
    }
    // Blanks around a number and an emptied box are players as the teacher means them.
    OptionsFixture f("opt_players_ok");
    OptionsSession s = f.Open();
    OptionsForm form = s.shown;
    form.Players[2] = " 4 ";
    form.Players[1] = "";
    std::string msg;
    ASSERT_TRUE(f.Save(s, form, &msg)) << msg;
    EXPECT_EQ(f.Key("Bank2Players"), "4");
    EXPECT_EQ(f.Key("Bank1Players"), "");
}

// A text pasted into a box with its line breaks and control characters: each becomes one blank, as
// the box shows it, and every other character stays, a tab and letters beyond ASCII too.
TEST(OptionsLogicTest, APastedLineBreakBecomesABlank) {
    const struct {
        std::string pasted, kept;
    } cases[] = {
        {"Spring\nGame", "Spring Game"},
        {"Spring\r\nGame", "Spring Game"},
        {"Spring\rGame", "Spring Game"},
        {"Spring\n\nGame\n", "Spring  Game "},
        {"Spring\vGame\fTwo", "Spring Game Two"},
        {"Spring\u0085Game", "Spring Game"},
        {"Spring\u2028Game\u2029", "Spring Game "},
        {"Spring\tGame", "Spring\tGame"},
        {"Prof\tSmith\x01\x1b[31mX\x7fY", "Prof\tSmith  [31mX Y"},
        {std::string("Cou\0rse", 7), "Cou rse"},
        {"Game\u0090\u009fOne\u00a0", "Game  One\u00a0"},
        {"Fr\u00fchling \u2027 Game", "Fr\u00fchling \u2027 Game"},
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string text = c.pasted;
        EXPECT_EQ(KeepOnOneLine(text), c.pasted != c.kept) << c.pasted;
        EXPECT_EQ(text, c.kept) << c.pasted;
    }
    EXPECT_EQ(
        LineBreakNote(OptionSetting::BankName, 3),
        "The line break or control character pasted into the Name of Bank 3 box was made a blank, as the "
        "settings file keeps each setting on one line of text: the box shows the text as it will be saved.");
}

TEST(OptionsLogicTest, CompetitiveQuarterAndMode) {
    OptionsFixture f("opt_comp");
    OptionsSession s = f.Open();
    OptionsForm form = s.shown;
    form.CompQtr = "2.4";  // unchanged: nothing written
    EXPECT_TRUE(OptionsFixture::Changes(s, form).empty());
    for (const char* q : {"0.3", "5.4", "3.1"}) {
        form.CompQtr = q;
        EXPECT_EQ(OptionsFixture::Changes(s, form),
                  std::vector<std::string>{std::string("Competitive Quarter=") + q});
    }
    form.Gcompflagx = 0;
    std::string msg;
    ASSERT_TRUE(f.Save(s, form, &msg));
    EXPECT_EQ(f.gs.model.gcompetitive, "N");
    EXPECT_EQ(f.Key("Competitive"), "N");

    // Ticking the box shows the stored quarter.
    WritePrivateProfileString("DATA01", "CompQuarter", "3.2", f.ini);
    s = f.Open();
    form = s.shown;
    form.Gcompflagx = 1;
    CompetitiveClick(form);
    EXPECT_EQ(form.compCaption, "Competitive Mode starting in Quarter Number 3.2");
    form.Gcompflagx = 0;
    CompetitiveClick(form);
    EXPECT_EQ(form.compCaption, "Competitive Mode ");
    // Ticking the box shows that quarter in an empty box, which the save keeps; an emptied box
    // with the mode on is refused.
    form.CompQtr = "";
    form.Gcompflagx = 1;
    CompetitiveClick(form);
    EXPECT_EQ(form.CompQtr, "3.2");
    ASSERT_TRUE(f.Save(s, form, &msg)) << msg;
    EXPECT_EQ(f.Key("Competitive"), "Y");
    EXPECT_EQ(f.Key("CompQuarter"), "3.2");
    form.CompQtr = "";
    EXPECT_FALSE(f.Save(s, form, &msg));
    EXPECT_EQ(msg, "Competitive Quarter must be a quarter from 0.1 to 5.4, such as 2.4.");
    EXPECT_EQ(f.Key("CompQuarter"), "3.2");
}

// Ticking competitive mode names the quarter the game starts competing in: a stored quarter as it
// stands; a stored text that is no quarter (2.35, a word, nothing) as a run reads it, which is the
// quarter the settings' note names, never the text itself.
TEST(OptionsLogicTest, TheCompetitiveCaptionNamesTheQuarterTheGameCompetesFrom) {
    const struct {
        const char* stored;
        const char* from;  // after "Competitive Mode starting in Quarter Number "; "": never competing
        const char* note;  // what the settings' note says the game does; "": no note
    } cases[] = {
        {"3.2", "3.2", ""},
        {"0.3", "0.3", ""},
        {"2.35", "2.4", "competing from Quarter 2.4"},
        {"4abc", "4.1", "competing from Quarter 4.1"},
        {"soon", "1.1", "competing from Quarter 1.1"},
        {"", "1.1", "competing from Quarter 1.1"},
        {"9.1", "", "never competing"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("CompQuarter=") + c.stored);
        OptionsFixture f("opt_comp_caption_" + std::to_string(++n));
        WritePrivateProfileString("DATA01", "Competitive", "N", f.ini);
        WritePrivateProfileString("DATA01", "CompQuarter", c.stored, f.ini);
        OptionsSession s = f.Open();
        OptionsForm form = s.shown;
        form.Gcompflagx = 1;
        CompetitiveClick(form);
        EXPECT_EQ(form.compCaption, *c.from
                                        ? std::string("Competitive Mode starting in Quarter Number ") + c.from
                                        : std::string("Competitive Mode, never competing"));
        // The game, with the mode on, competes as the caption says.
        WritePrivateProfileString("DATA01", "Competitive", "Y", f.ini);
        ReadGameSettings(SettingsTargetOf(f.gs), 1);
        const std::string& note = f.gs.fileNotes.gsettingsnote;
        if (*c.note)
            EXPECT_NE(note.find(std::string(c.note)), std::string::npos) << note;
        else
            EXPECT_EQ(note, "");
    }
}

TEST(OptionsLogicTest, TickingWithoutAStoredQuarterShowsTwoPointFour) {
    OptionsFixture f("opt_comp_default");
    WritePrivateProfileString("DATA01", "Competitive", "N", f.ini);
    OptionsSession s = f.Open();
    OptionsForm form = s.shown;
    ASSERT_EQ(form.CompQtr, "");
    // The mode turned on with the quarter box left empty would start competing at no quarter.
    form.Gcompflagx = 1;
    std::string msg;
    EXPECT_FALSE(f.Save(s, form, &msg));
    EXPECT_EQ(msg, "Competitive Quarter must be a quarter from 0.1 to 5.4, such as 2.4.");
    EXPECT_EQ(f.Key("Competitive"), "N");
    CompetitiveClick(form);
    EXPECT_EQ(form.compCaption, "Competitive Mode starting in Quarter Number 2.4");
    EXPECT_EQ(form.CompQtr, "2.4");
    ASSERT_TRUE(f.Save(s, form, &msg)) << msg;
    EXPECT_EQ(f.Key("Competitive"), "Y");
    EXPECT_EQ(f.Key("CompQuarter"), "2.4");
}

// Printer and font chosen in the dialog wait on the form: nothing is written before the save, and
// the save writes them.
TEST(OptionsLogicTest, PrinterAndFontChoicesWaitForTheSave) {
    OptionsFixture f("opt_printer");
    OptionsSession s = f.Open();
    OptionsForm form = s.shown;
    const std::string before = f.Bytes();
    PrnComboClick(form, 0);
    EXPECT_EQ(form.DefaultPrinter, "Laser");
    ApplyPrinterSetup(form, kPdfPrinterName);
    EXPECT_EQ(form.DefaultPrinter, kPdfPrinterName);
    EXPECT_EQ(form.prnIndex, 2);
    const std::vector<std::string> fonts = {"Liberation Serif", "Liberation Sans"};
    EXPECT_EQ(FontDialogPreset(form, fonts), "");
    ASSERT_TRUE(ApplyFontChoice(form, fonts, "Liberation Serif", 10.5));
    EXPECT_EQ(form.DefaultFont, "Liberation Serif");
    EXPECT_EQ(form.Defaultfontsize, "10.5");
    EXPECT_EQ(FontDialogPreset(form, fonts), "Liberation Serif");
    EXPECT_FALSE(ApplyFontChoice(form, fonts, "liberation sans", 12));
    EXPECT_EQ(form.DefaultFont, "Liberation Serif");
    EXPECT_EQ(f.Bytes(), before);
    // The program's default printer is left alone.
    EXPECT_EQ(GetSystemDefaultPrinter(f.profile), "Ink");

    std::string msg;
    ASSERT_TRUE(f.Save(s, form, &msg)) << msg;
    EXPECT_EQ(f.Key("PRINTER", "DATA"), kPdfPrinterName);
    EXPECT_EQ(f.Key("FONT", "DATA"), "Liberation Serif");
    EXPECT_EQ(f.Key("FONTSIZE", "DATA"), "10.5");
    ASSERT_TRUE(ApplyFontChoice(form, fonts, "Liberation Sans", 10));
    EXPECT_EQ(form.Defaultfontsize, "10");
}

// The font chooser confirmed with a size and no face chosen in its list (a new game stores no
// font, and a font this machine lacks has no entry): the size is taken and the face stays as it
// was, rather than the choice being dropped without a word. A face the printer lacks still
// changes nothing.
TEST(OptionsLogicTest, ASizeChosenWithoutAFaceIsTaken) {
    OptionsFixture f("opt_size_alone");
    OptionsSession s = f.Open();
    OptionsForm form = s.shown;
    const std::vector<std::string> fonts = {"Liberation Serif", "Liberation Sans"};
    ASSERT_EQ(form.DefaultFont, "");
    ASSERT_EQ(FontDialogPreset(form, fonts), "");
    ASSERT_TRUE(ApplyFontChoice(form, fonts, "", 12));
    EXPECT_EQ(form.DefaultFont, "");
    EXPECT_EQ(form.Defaultfontsize, "12");
    std::string msg;
    ASSERT_TRUE(f.Save(s, form, &msg)) << msg;
    EXPECT_EQ(f.Key("FONTSIZE", "DATA"), "12");
    EXPECT_EQ(f.Key("FONT", "DATA"), "(missing)");  // nothing written for the face

    form.DefaultFont = "Nonexistent Face";
    ASSERT_TRUE(ApplyFontChoice(form, fonts, "", 9.5));
    EXPECT_EQ(form.DefaultFont, "Nonexistent Face");
    EXPECT_EQ(form.Defaultfontsize, "9.5");
    EXPECT_FALSE(ApplyFontChoice(form, fonts, "Other Face", 11));
    EXPECT_EQ(form.DefaultFont, "Nonexistent Face");
    EXPECT_EQ(form.Defaultfontsize, "9.5");
}

// A colleague's settings file that its mode keeps this teacher from writing: the refusal ends with
// the command, after what it says of the save, and that command run by the file's owner lets the
// next save through.
TEST(OptionsLogicTest, AColleaguesSettingsFileRefusalEndsWithTheCommandThatLetsTheNextSaveThrough) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    OptionsFixture f("opt_colleague");
    test::Share(f.folder, 0, t.classGroup, 02775);
    test::Share(f.ini, t.a.uid, t.classGroup, 0644);
    for (const auto& e : std::filesystem::directory_iterator(f.folder))
        if (e.path().string() != f.ini) test::Share(e.path(), t.a.uid, t.classGroup, 0664);
    OptionsSession s = f.Open();
    OptionsForm form = s.shown;
    form.Prof = "Dr Smith";
    auto save = [&] {
        std::string msg;
        return f.Save(s, form, &msg) ? std::string("saved") : msg;
    };
    std::string said;
    ASSERT_TRUE(test::AsUser(t.b, f.folder, save, &said));
    const std::string command = "chmod g+rw " + ShellQuoted(f.ini);
    const std::string ending =
        "); nothing was saved; its owner tlxteacha or the administrator can let this user write it with: " +
        command;
    ASSERT_GE(said.size(), ending.size()) << said;
    EXPECT_EQ(said.substr(said.size() - ending.size()), ending) << said;
    // The command is said once, last, not within the reason too.
    EXPECT_EQ(said.find("can let this user write"), said.rfind("can let this user write")) << said;

    ASSERT_TRUE(test::AsUser(
        t.a, f.folder,
        [&] {
            const int code = std::system(command.c_str());
            return std::to_string(WIFEXITED(code) ? WEXITSTATUS(code) : -1);
        },
        &said));
    EXPECT_EQ(said, "0");
    ASSERT_TRUE(test::AsUser(t.b, f.folder, save, &said));
    EXPECT_EQ(said, "saved");
    EXPECT_EQ(f.Key("Instructor"), "Dr Smith");
}

// A settings file that cannot be written (a full disk here): the save writes nothing, says why,
// and the dialog keeps what was typed.
TEST(OptionsLogicTest, AFailedSaveSaysWhyAndWritesNothing) {
    OptionsFixture f("opt_full_disk");
    OptionsSession s = f.Open();
    OptionsForm form = s.shown;
    form.Prof = "Dr Smith";
    form.Gamename = "Fall Game";
    form.economy = 4;
    const std::string before = f.Bytes();
    std::string msg;
    {
        test::FileSizeLimit full(16);
        EXPECT_FALSE(f.Save(s, form, &msg));
    }
    EXPECT_EQ(msg, "Could not write the settings file " + f.ini + " (" + std::strerror(EFBIG) +
                       "); nothing was saved.");
    EXPECT_EQ(f.Bytes(), before);
    EXPECT_EQ(f.gs.settings.ginstructor, "Instructor");
    EXPECT_EQ(ChangedOptions(s.shown, form).size(), 3u);  // still to be saved
    ASSERT_TRUE(f.Save(s, form, &msg));
    EXPECT_EQ(f.Key("Economy"), "4");
}

// The settings file goes while the dialog is open: moved away, or removed (as the command a refused
// save ends with removes a colleague's link at its name). A save, and a second Save, make no new
// file of the dialog's changes alone (every other game it listed would be gone from it), blame no
// other copy, say that the file is missing and where it is expected, and keep the typed values.
// Once the file is back, the save goes through.
TEST(OptionsLogicTest, ASettingsFileGoneSinceTheDialogOpenedIsToldMissingAndNotMadeAnew) {
    const struct {
        const char* name;
        bool removed;  // else moved away within the folder
    } rows[] = {{"moved away", false}, {"removed", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        OptionsFixture f(std::string("opt_gone_") + (row.removed ? "removed" : "moved"));
        OptionsSession s = f.Open();
        OptionsForm form = s.shown;
        form.economy = 3;
        form.asst = "Jones";
        const std::string before = f.Bytes();
        const std::filesystem::path aside = f.folder / "moved.TLX";
        std::filesystem::rename(f.ini, aside);
        if (row.removed) std::filesystem::remove(aside);
        for (const char* save : {"save", "save again"}) {
            SCOPED_TRACE(save);
            std::string msg;
            EXPECT_FALSE(f.Save(s, form, &msg));
            EXPECT_NE(msg.find("the settings file is missing: it is expected at " + f.ini), std::string::npos)
                << msg;
            EXPECT_EQ(msg.find("another copy"), std::string::npos) << msg;
            EXPECT_FALSE(std::filesystem::exists(f.ini)) << "a settings file was made anew";
            EXPECT_EQ(ChangedOptions(s.shown, form).size(), 2u);  // the typed values wait
            EXPECT_EQ(f.gs.model.geconomy, 1);
        }
        test::WriteAll(f.ini, before);
        std::string msg;
        ASSERT_TRUE(f.Save(s, form, &msg)) << msg;
        EXPECT_EQ(f.Key("Economy"), "3");
        EXPECT_EQ(f.Key("assistant"), "Jones");
    }
}

// Two copies of the program on one folder, the other a process of its own: it opens the dialog
// after this one, changes edit and saves.
bool OtherCopySaves(const std::string& folder, const std::function<void(OptionsForm&)>& edit) {
    const pid_t child = test::ForkTestChild();
    if (child == 0) {
        SetProgramFolderForTesting(folder);
        auto gs = MakeGameState();
        gs->settings.ginifile = folder + "/GAMEINI.TLX";
        InitPeriodTables(gs->model);
        ScanGames(gs->catalogue, gs->settings, gs->print, gs->fileNotes);
        gs->catalogue.ggameindex = 1;
        ReadGameHeader(gs->catalogue, gs->settings, 1);
        ReadGameSettings(SettingsTargetOf(*gs), 1);
        OptionsSession s = LoadOptionsForm(gs->settings, nullptr);
        OptionsForm form = s.shown;
        edit(form);
        std::string msg;
        const bool saved =
            SaveOptions(gs->settings, gs->model, gs->print, gs->printer, gs->catalogue, s, form, &msg);
        ::_exit(saved ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A opens the options; B sets Economy 3 and saves; A types an assistant and saves: both kept.
TEST(OptionsLogicTest, AnotherCopysEconomyIsKept) {
    OptionsFixture f("opt_two_economy");
    OptionsSession a = f.Open();
    ASSERT_TRUE(OtherCopySaves(f.folder.string(), [](OptionsForm& b) { b.economy = 3; }));
    ASSERT_EQ(f.Key("Economy"), "3");
    OptionsForm form = a.shown;
    form.asst = "Jones";
    std::string msg;
    ASSERT_TRUE(f.Save(a, form, &msg)) << msg;
    EXPECT_EQ(f.Key("Economy"), "3");
    EXPECT_EQ(f.Key("assistant"), "Jones");
    EXPECT_EQ(f.gs.model.geconomy, 3);  // A's game goes on with what the file now holds
}

// B gives bank 5 two players; A saves only the assistant: bank 5 stays in play.
TEST(OptionsLogicTest, AnotherCopysBankStaysInPlay) {
    OptionsFixture f("opt_two_banks");
    for (int k = 1; k <= 4; ++k)
        WritePrivateProfileString("DATA01", "Bank" + std::to_string(k) + "Players", "2", f.ini);
    WritePrivateProfileString("DATA01", "Numberofbanks", "4", f.ini);
    OptionsSession a = f.Open();
    ASSERT_TRUE(OtherCopySaves(f.folder.string(), [](OptionsForm& b) { b.Players[5] = "2"; }));
    ASSERT_EQ(f.Key("Numberofbanks"), "5");
    OptionsForm form = a.shown;
    form.asst = "Jones";
    std::string msg;
    ASSERT_TRUE(f.Save(a, form, &msg)) << msg;
    EXPECT_EQ(f.Key("Numberofbanks"), "5");
    EXPECT_EQ(f.Key("Bank5Players"), "2");
    EXPECT_EQ(f.Key("assistant"), "Jones");
}

// Both copies change the economy: A's save keeps B's value, says so and keeps the dialog open
// with A's value on it; A's second save puts A's value in.
TEST(OptionsLogicTest, AClashIsToldAndTheTeacherChooses) {
    OptionsFixture f("opt_two_clash");
    OptionsSession a = f.Open();
    ASSERT_TRUE(OtherCopySaves(f.folder.string(), [](OptionsForm& b) { b.economy = 3; }));
    OptionsForm form = a.shown;
    form.economy = 5;
    form.asst = "Jones";
    std::string msg;
    EXPECT_FALSE(f.Save(a, form, &msg));
    EXPECT_EQ(
        msg,
        "Not all saved: another copy of the program saved other values for Choose an Economy (\"3\"; here "
        "\"5\"). Save again to put the values shown here in the file, or Cancel to keep the other copy's.");
    EXPECT_EQ(f.Key("Economy"), "3");
    EXPECT_EQ(f.Key("assistant"), "Jones");
    EXPECT_EQ(ChangedOptions(a.shown, form).size(), 1u);  // the economy still waits
    ASSERT_TRUE(f.Save(a, form, &msg)) << msg;
    EXPECT_EQ(f.Key("Economy"), "5");
    EXPECT_EQ(f.gs.model.geconomy, 5);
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

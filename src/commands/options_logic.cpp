// The options dialog's logic: what it shows for a game, and what saving it writes and sets.
#include "commands/options_logic.h"

#include <algorithm>
#include <cmath>

#include "commands/main_commands.h"
#include "commands/printer_ops.h"
#include "gamefiles/game_catalogue.h"
#include "gamefiles/game_settings.h"
#include "gamefiles/settings_text.h"
#include "platform/profile_file.h"
#include "printing/number_format.h"
#include "state/economy.h"
#include "state/game_limits.h"
#include "state/numeric.h"

namespace tlx {

namespace {

// Players of one bank that a game can hold; more is a typing error.
constexpr int kMaxPlayers = 99;

// A stored value that can never be read back: values hold no line breaks.
const std::string kMissing = "\n";

std::string Stored(const GameSettings& settings, const std::string& section, const std::string& key) {
    return GetPrivateProfileString(section, key, kMissing, settings.ginifile);
}

// Writes the key unless the file holds that value already; false when a write failed (the reason
// is kept for the command's one message).
bool WriteIfChanged(const GameSettings& settings, FileNotes& notes, const std::string& section,
                    const std::string& key, const std::string& value) {
    if (Stored(settings, section, key) == value) return true;
    return WriteSettingsKey(settings, notes, section, key, value);
}

// The typed number as a single, or false when it does not fit one.
bool AsSingle(const std::string& text, float* v) {
    const double d = LeadingNumber(text);
    if (!std::isfinite(d) || std::fabs(d) > 3.0e38) return false;
    *v = static_cast<float>(d);
    return true;
}

// The quarters a game can start competing in: years 0 to 5, quarters 1 to 4.
bool IsQuarterLabel(float q) {
    for (int y = 0; y <= 5; ++y)
        for (int k = 1; k <= 4; ++k)
            if (q == static_cast<float>(y + k / 10.0)) return true;
    return false;
}

void AddUnique(std::vector<std::string>& list, const std::string& name) {
    if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
}

}  // namespace

int TabHelpContext(int tabIndex) {
    static const int ids[] = {4, 5, 19, 6};
    return tabIndex >= 0 && tabIndex <= 3 ? ids[tabIndex] : -1;
}

OptionsForm LoadOptionsForm(OptionsLoadTarget to, const SystemPrinterProfile* printers) {
    GameSettings& settings = to.game.settings;
    const GameSetup& setup = to.game.model;
    const PrintSettings& print = to.game.print;
    OptionsForm f;
    ReadGameHeader(to.game.catalogue, settings, to.game.catalogue.ggameindex);
    f.Prof = settings.ginstructor;
    f.asst = settings.gassistant;
    f.course = settings.gcourse;
    f.sect = settings.gsectionname;
    f.Gamename = settings.ggamename1;

    std::vector<std::string> ports;
    if (printers) ProfileLoadWinIniList(*printers, ports, "PrinterPorts");
    to.printer.gdefaultprinter = GetSystemDefaultPrinter(printers);

    ReadGameSettings(to.game, to.game.catalogue.ggameindex);
    ReadSystemPrinters(settings, to.printer, printers);
    f.Check1 = settings.gparms.Check1;
    f.Gcompflagx = settings.gparms.Gcompflagx;
    f.CompQtr = settings.gparms.CompQtr;
    f.Option1 = settings.gparms.Option1;

    // Every printer once: the profile's printer list and the installed printers name the same
    // printers, and a name listed twice offers nothing more.
    for (const std::string& p : ports) AddUnique(f.PrnCombo, p);
    for (const std::string& p : settings.gparms.PrnCombo) AddUnique(f.PrnCombo, p);
    if (printers)
        for (const std::string& p : printers->InstalledPrinters()) AddUnique(f.PrnCombo, p);

    f.position = setup.gposition == 1 ? 1 : 2;
    f.Check2 = print.gprintcover == "Y" ? 1 : 0;
    for (int k = 1; k <= kMaxBanks; ++k) {
        f.Banks[k] = settings.gbankkey(k);
        f.Players[k] = std::to_string(setup.gplayers(k));
    }

    f.DefaultPrinter = GetPrivateProfileString("DATA", "PRINTER", "", settings.ginifile);
    if (f.DefaultPrinter.empty()) f.DefaultPrinter = GetSystemDefaultPrinter(printers);
    f.DefaultFont = GetPrivateProfileString("DATA", "FONT", "", settings.ginifile);
    f.Defaultfontsize = GetPrivateProfileString("DATA", "fontsize", "", settings.ginifile);

    int index = -1;
    for (int i = 0; i < static_cast<int>(f.PrnCombo.size()) && index < 0; ++i)
        if (f.PrnCombo[i] == f.DefaultPrinter) index = i;
    if (index < 0 && !f.PrnCombo.empty()) index = 0;
    if (index >= 0) PrnComboClick(to.printer, settings, to.game.notes, f, index);

    f.economy = setup.geconomy >= 1 && setup.geconomy <= 8 ? setup.geconomy : 1;
    f.Gamename = settings.ggamename1;
    return f;
}

void PrnComboClick(PrinterChoice& printer, const GameSettings& settings, FileNotes& notes, OptionsForm& form,
                   int index) {
    if (index < 0 || index >= static_cast<int>(form.PrnCombo.size())) return;
    form.prnIndex = index;
    form.DefaultPrinter = form.PrnCombo[index];
    printer.gprintername = form.DefaultPrinter;
    WriteIfChanged(settings, notes, "DATA", "PRINTER", printer.gprintername);
}

void CompetitiveClick(const GameSettings& settings, GameSetup& setup, OptionsForm& form) {
    if (form.Gcompflagx == 0) {
        form.compCaption = "Competitive Mode ";
        return;
    }
    float q = 0;
    if (AsSingle(GetPrivateProfileString(settings.gsection, "CompQuarter", "2.4", settings.ginifile), &q))
        setup.gcompquarter = q;
    form.compCaption = "Competitive Mode starting in Quarter Number " + OneDecimal(setup.gcompquarter);
}

void ApplyPrinterSetup(PrinterChoice& printer, const GameSettings& settings, FileNotes& notes,
                       SystemPrinterProfile* printers, const std::string& chosen) {
    SetDefaultPrinterWinNT(printers, chosen);
    printer.gprintername = GetSystemDefaultPrinter(printers);
    WriteIfChanged(settings, notes, "DATA", "PRINTER", printer.gprintername);
}

std::string FontDialogPreset(const PrintSettings& print, const std::vector<std::string>& printerFonts) {
    for (const std::string& f : printerFonts)
        if (f == print.gfontname) return f;
    return "";
}

bool ApplyFontChoice(PrintSettings& print, const GameSettings& settings, FileNotes& notes, OptionsForm& form,
                     const std::vector<std::string>& printerFonts, const std::string& face, double size) {
    if (std::find(printerFonts.begin(), printerFonts.end(), face) == printerFonts.end()) return false;
    print.gfontname = face;
    form.DefaultFont = face;
    WriteIfChanged(settings, notes, "DATA", "FONT", print.gfontname);
    print.gfontsize = size;
    form.Defaultfontsize = GeneralNumber(print.gfontsize);
    WriteIfChanged(settings, notes, "DATA", "FONTSIZE", TrimBlanks(form.Defaultfontsize));
    return true;
}

OptionsSavePlan PlanOptionsSave(const GameSettings& settings, const GameSetup& setup,
                                const PrintSettings& print, const OptionsForm& f) {
    OptionsSavePlan plan;
    OptionsGlobals& g = plan.globals;
    g.ginstructor = settings.ginstructor;
    g.gassistant = settings.gassistant;
    g.gcourse = settings.gcourse;
    g.gsectionname = settings.gsectionname;
    g.ggamename1 = settings.ggamename1;
    for (int k = 1; k <= kMaxBanks; ++k) {
        g.gbankkey[k] = settings.gbankkey(k);
        g.gplayers[k] = setup.gplayers(k);
    }
    for (int k = 0; k <= kMaxBanks; ++k) g.gbankname[k] = setup.gbankname(k);
    g.gnumberofbanks = setup.gnumberofbanks;
    g.geconomy = setup.geconomy;
    g.gposition = setup.gposition;
    g.gcompetitive = setup.gcompetitive;
    g.gcompquarter = setup.gcompquarter.f();
    g.gonecopyperplayer = print.gonecopyperplayer;
    g.gprintdate = print.gprintdate;
    g.gprintcover = print.gprintcover;
    g.gfontname = print.gfontname;
    g.gfontsize = print.gfontsize.f();

    // Refusals first, so a refused form changes nothing.
    if (TrimBlanks(f.Gamename).empty()) {
        plan.refusal = "Please enter a name for the game: a game without a name is not listed.";
        return plan;
    }
    std::array<double, kMaxBanks + 1> players{};
    for (int k = 1; k <= kMaxBanks; ++k) {
        players[k] = LeadingNumber(f.Players[k]);
        if (!(players[k] >= 0 && players[k] <= kMaxPlayers)) {
            plan.refusal = "Players of Bank " + std::to_string(k) + " must be a number from 0 to " +
                           std::to_string(kMaxPlayers) + ".";
            return plan;
        }
    }
    float q = g.gcompquarter;
    if (f.Gcompflagx != 0 && !TrimBlanks(f.CompQtr).empty()) {
        if (!AsSingle(f.CompQtr, &q) || (q != g.gcompquarter && !IsQuarterLabel(q))) {
            plan.refusal = "Competitive Quarter must be a quarter from 0.1 to 5.4, such as 2.4.";
            return plan;
        }
    }

    const std::string& sec = settings.gsection;
    auto write = [&](const std::string& section, const std::string& key, const std::string& value) {
        if (Stored(settings, section, key) != value) plan.writes.push_back({section, key, value});
    };

    // 1. Course identification and the game's name: the file gets the trimmed text.
    if (f.asst != settings.gassistant) write(sec, "assistant", TrimBlanks(f.asst)), g.gassistant = f.asst;
    if (f.course != settings.gcourse) write(sec, "course", TrimBlanks(f.course)), g.gcourse = f.course;
    if (f.Prof != settings.ginstructor) write(sec, "INSTRUCTOR", TrimBlanks(f.Prof)), g.ginstructor = f.Prof;
    if (f.sect != settings.gsectionname) write(sec, "section", TrimBlanks(f.sect)), g.gsectionname = f.sect;
    if (f.Gamename != settings.ggamename1)
        write(sec, "Name", TrimBlanks(f.Gamename)), g.ggamename1 = f.Gamename;

    // 2. Banks in play: up to the highest bank with players. A game with no players anywhere
    // keeps its banks rather than dropping to none.
    int highest = 0;
    for (int k = 1; k <= kMaxBanks; ++k)
        if (players[k] > 0) highest = k;
    if (highest > 0) {
        g.gnumberofbanks = static_cast<int16_t>(highest);
        write(sec, "NUMBEROFBANKS", std::to_string(highest));
    }

    // 3. Names and players. The name in use takes the box's name, also for a bank beyond those in
    // play, whose name in use may still be a default or another game's; the file gets it when it
    // differs from the entry read there.
    for (int k = 1; k <= kMaxBanks; ++k) {
        const std::string name = TrimBlanks(f.Banks[k]);
        g.gbankname[k] = name;
        if (name != settings.gbankkey(k)) {
            g.gbankkey[k] = name;
            write(sec, "Bank" + std::to_string(k), name);
        }
        if (players[k] != setup.gplayers(k)) {
            g.gplayers[k] = ToInt16(players[k]);
            write(sec, "Bank" + std::to_string(k) + "Players", TrimBlanks(f.Players[k]));
        }
    }

    // 4, 5. Economy and starting position.
    g.geconomy = static_cast<int16_t>(f.economy >= 1 && f.economy <= 8 ? f.economy : 1);
    write(sec, "Economy", std::to_string(g.geconomy));
    g.gposition = static_cast<int16_t>(f.position == 1 ? 1 : 2);
    write(sec, "Position", std::to_string(g.gposition));

    // 6. Competitive mode and its first quarter (an empty box keeps the quarter).
    if (f.Gcompflagx != 0) {
        if (setup.gcompetitive != "Y") {
            write(sec, "Competitive", "Y");
            g.gcompetitive = "Y";
        }
        if (TrimBlanks(f.CompQtr).empty() || q != g.gcompquarter) {
            g.gcompquarter = q;
            write(sec, "CompQuarter", OneDecimal(g.gcompquarter));
        }
    } else if (setup.gcompetitive == "Y") {
        write(sec, "Competitive", "N");
        g.gcompetitive = "N";
    }

    // 7. Copies per page.
    g.gonecopyperplayer = f.Option1 ? "Y" : "N";
    write(sec, "Onecopyperbank", f.Option1 ? "N" : "Y");
    write(sec, "Onecopyperplayer", f.Option1 ? "Y" : "N");

    // 8, 9. Print date and cover sheet.
    if (f.Check1 == 0 && print.gprintdate == "Y") write(sec, "PRINTDATE", "N"), g.gprintdate = "N";
    if (f.Check1 != 0 && print.gprintdate != "Y") write(sec, "PRINTDATE", "Y"), g.gprintdate = "Y";
    if (f.Check2 == 0 && print.gprintcover == "Y") write(sec, "PRINTCover", "N"), g.gprintcover = "N";
    if (f.Check2 != 0 && print.gprintcover != "Y") write(sec, "PRINTCover", "Y"), g.gprintcover = "Y";

    // 10, 11. Report font and size, common to every game.
    if (f.DefaultFont != print.gfontname) {
        g.gfontname = f.DefaultFont;
        write("DATA", "FONT", g.gfontname);
    }
    float size = 0;
    if (AsSingle(f.Defaultfontsize, &size) && size != print.gfontsize.f()) {
        g.gfontsize = size;
        write("DATA", "FONTsize", OneDecimal(size));
    }
    return plan;
}

bool SaveOptions(OptionsSaveTarget to, const OptionsForm& form, std::string* message) {
    GameSettings& settings = to.settings;
    ModelState& model = to.model;
    PrintSettings& print = to.print;
    GameCatalogue& catalogue = to.catalogue;
    const OptionsSavePlan plan = PlanOptionsSave(settings, model, print, form);
    if (!plan.refusal.empty()) {
        if (message) *message = plan.refusal;
        return false;
    }
    const OptionsGlobals& g = plan.globals;
    const bool renamed = g.ggamename1 != settings.ggamename1;
    settings.ginstructor = g.ginstructor;
    settings.gassistant = g.gassistant;
    settings.gcourse = g.gcourse;
    settings.gsectionname = g.gsectionname;
    settings.ggamename1 = g.ggamename1;
    for (int k = 1; k <= kMaxBanks; ++k) {
        settings.gbankkey(k) = g.gbankkey[k];
        model.gplayers(k) = g.gplayers[k];
    }
    for (int k = 0; k <= kMaxBanks; ++k) model.gbankname(k) = g.gbankname[k];
    model.gnumberofbanks = g.gnumberofbanks;
    model.geconomy = g.geconomy;
    model.gposition = g.gposition;
    model.gcompetitive = g.gcompetitive;
    model.gcompquarter = g.gcompquarter;
    print.gonecopyperplayer = g.gonecopyperplayer;
    print.gprintdate = g.gprintdate;
    print.gprintcover = g.gprintcover;
    print.gfontname = g.gfontname;
    print.gfontsize = g.gfontsize;

    // The catalogue holds the name as the file does, so list and file names follow a rename.
    if (renamed && catalogue.ggameindex >= 1 && catalogue.ggameindex <= catalogue.ggamecount)
        catalogue.ggamename(catalogue.ggameindex) = TrimBlanks(settings.ggamename1);

    std::string failed;
    for (const SettingsWrite& w : plan.writes)
        if (!WriteSettingsKey(settings, to.notes, w.section, w.key, w.value))
            failed += (failed.empty() ? "" : ", ") + w.key;
    if (message) message->clear();
    if (!failed.empty() && message) {
        *message = SettingsWriteFailure(settings, to.notes) + "; not saved: " + failed;
        (*message)[0] = 'C';
    }

    LoadEconomy(model, model.geconomy);
    return true;
}

}  // namespace tlx

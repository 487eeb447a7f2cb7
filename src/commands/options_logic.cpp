// The options dialog's logic: what it shows for a game, and what saving it writes and sets.
#include "commands/options_logic.h"

#include <algorithm>
#include <cmath>

#include "commands/game_state.h"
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

std::string Stored(const GameState& gs, const std::string& section, const std::string& key) {
    return GetPrivateProfileString(section, key, kMissing, gs.ginifile);
}

// Writes the key unless the file holds that value already; false when a write failed (the reason
// is kept for the command's one message).
bool WriteIfChanged(GameState& gs, const std::string& section, const std::string& key,
                    const std::string& value) {
    if (Stored(gs, section, key) == value) return true;
    return WriteSettingsKey(gs, gs, section, key, value);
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

OptionsForm LoadOptionsForm(GameState& gs, const SystemPrinterProfile* printers) {
    OptionsForm f;
    ReadGameHeader(gs, gs, gs.ggameindex);
    f.Prof = gs.ginstructor;
    f.asst = gs.gassistant;
    f.course = gs.gcourse;
    f.sect = gs.gsectionname;
    f.Gamename = gs.ggamename1;

    std::vector<std::string> ports;
    if (printers) ProfileLoadWinIniList(*printers, ports, "PrinterPorts");
    gs.gdefaultprinter = GetSystemDefaultPrinter(printers);

    ReadGameSettings(gs, gs.ggameindex);
    ReadSystemPrinters(gs, gs, printers);
    f.Check1 = gs.gparms.Check1;
    f.Gcompflagx = gs.gparms.Gcompflagx;
    f.CompQtr = gs.gparms.CompQtr;
    f.Option1 = gs.gparms.Option1;

    // Every printer once: the profile's printer list and the installed printers name the same
    // printers, and a name listed twice offers nothing more.
    for (const std::string& p : ports) AddUnique(f.PrnCombo, p);
    for (const std::string& p : gs.gparms.PrnCombo) AddUnique(f.PrnCombo, p);
    if (printers)
        for (const std::string& p : printers->InstalledPrinters()) AddUnique(f.PrnCombo, p);

    f.position = gs.gposition == 1 ? 1 : 2;
    f.Check2 = gs.gprintcover == "Y" ? 1 : 0;
    for (int k = 1; k <= kMaxBanks; ++k) {
        f.Banks[k] = gs.gbankkey(k);
        f.Players[k] = std::to_string(gs.gplayers(k));
    }

    f.DefaultPrinter = GetPrivateProfileString("DATA", "PRINTER", "", gs.ginifile);
    if (f.DefaultPrinter.empty()) f.DefaultPrinter = GetSystemDefaultPrinter(printers);
    f.DefaultFont = GetPrivateProfileString("DATA", "FONT", "", gs.ginifile);
    f.Defaultfontsize = GetPrivateProfileString("DATA", "fontsize", "", gs.ginifile);

    int index = -1;
    for (int i = 0; i < static_cast<int>(f.PrnCombo.size()) && index < 0; ++i)
        if (f.PrnCombo[i] == f.DefaultPrinter) index = i;
    if (index < 0 && !f.PrnCombo.empty()) index = 0;
    if (index >= 0) PrnComboClick(gs, f, index);

    f.economy = gs.geconomy >= 1 && gs.geconomy <= 8 ? gs.geconomy : 1;
    f.Gamename = gs.ggamename1;
    return f;
}

void PrnComboClick(GameState& gs, OptionsForm& form, int index) {
    if (index < 0 || index >= static_cast<int>(form.PrnCombo.size())) return;
    form.prnIndex = index;
    form.DefaultPrinter = form.PrnCombo[index];
    gs.gprintername = form.DefaultPrinter;
    WriteIfChanged(gs, "DATA", "PRINTER", gs.gprintername);
}

void CompetitiveClick(GameState& gs, OptionsForm& form) {
    if (form.Gcompflagx == 0) {
        form.compCaption = "Competitive Mode ";
        return;
    }
    float q = 0;
    if (AsSingle(GetPrivateProfileString(gs.gsection, "CompQuarter", "2.4", gs.ginifile), &q))
        gs.gcompquarter = q;
    form.compCaption = "Competitive Mode starting in Quarter Number " + OneDecimal(gs.gcompquarter);
}

void ApplyPrinterSetup(GameState& gs, SystemPrinterProfile* printers, const std::string& chosen) {
    SetDefaultPrinterWinNT(printers, chosen);
    gs.gprintername = GetSystemDefaultPrinter(printers);
    WriteIfChanged(gs, "DATA", "PRINTER", gs.gprintername);
}

std::string FontDialogPreset(const GameState& gs, const std::vector<std::string>& printerFonts) {
    for (const std::string& f : printerFonts)
        if (f == gs.gfontname) return f;
    return "";
}

bool ApplyFontChoice(GameState& gs, OptionsForm& form, const std::vector<std::string>& printerFonts,
                     const std::string& face, double size) {
    if (std::find(printerFonts.begin(), printerFonts.end(), face) == printerFonts.end()) return false;
    gs.gfontname = face;
    form.DefaultFont = face;
    WriteIfChanged(gs, "DATA", "FONT", gs.gfontname);
    gs.gfontsize = size;
    form.Defaultfontsize = GeneralNumber(gs.gfontsize);
    WriteIfChanged(gs, "DATA", "FONTSIZE", TrimBlanks(form.Defaultfontsize));
    return true;
}

OptionsSavePlan PlanOptionsSave(const GameState& gs, const OptionsForm& f) {
    OptionsSavePlan plan;
    OptionsGlobals& g = plan.globals;
    g.ginstructor = gs.ginstructor;
    g.gassistant = gs.gassistant;
    g.gcourse = gs.gcourse;
    g.gsectionname = gs.gsectionname;
    g.ggamename1 = gs.ggamename1;
    for (int k = 1; k <= kMaxBanks; ++k) {
        g.gbankkey[k] = gs.gbankkey(k);
        g.gplayers[k] = gs.gplayers(k);
    }
    for (int k = 0; k <= kMaxBanks; ++k) g.gbankname[k] = gs.gbankname(k);
    g.gnumberofbanks = gs.gnumberofbanks;
    g.geconomy = gs.geconomy;
    g.gposition = gs.gposition;
    g.gcompetitive = gs.gcompetitive;
    g.gcompquarter = gs.gcompquarter.f();
    g.gonecopyperplayer = gs.gonecopyperplayer;
    g.gprintdate = gs.gprintdate;
    g.gprintcover = gs.gprintcover;
    g.gfontname = gs.gfontname;
    g.gfontsize = gs.gfontsize.f();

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

    const std::string& sec = gs.gsection;
    auto write = [&](const std::string& section, const std::string& key, const std::string& value) {
        if (Stored(gs, section, key) != value) plan.writes.push_back({section, key, value});
    };

    // 1. Course identification and the game's name: the file gets the trimmed text.
    if (f.asst != gs.gassistant) write(sec, "assistant", TrimBlanks(f.asst)), g.gassistant = f.asst;
    if (f.course != gs.gcourse) write(sec, "course", TrimBlanks(f.course)), g.gcourse = f.course;
    if (f.Prof != gs.ginstructor) write(sec, "INSTRUCTOR", TrimBlanks(f.Prof)), g.ginstructor = f.Prof;
    if (f.sect != gs.gsectionname) write(sec, "section", TrimBlanks(f.sect)), g.gsectionname = f.sect;
    if (f.Gamename != gs.ggamename1) write(sec, "Name", TrimBlanks(f.Gamename)), g.ggamename1 = f.Gamename;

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
        if (name != gs.gbankkey(k)) {
            g.gbankkey[k] = name;
            write(sec, "Bank" + std::to_string(k), name);
        }
        if (players[k] != gs.gplayers(k)) {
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
        if (gs.gcompetitive != "Y") {
            write(sec, "Competitive", "Y");
            g.gcompetitive = "Y";
        }
        if (TrimBlanks(f.CompQtr).empty() || q != g.gcompquarter) {
            g.gcompquarter = q;
            write(sec, "CompQuarter", OneDecimal(g.gcompquarter));
        }
    } else if (gs.gcompetitive == "Y") {
        write(sec, "Competitive", "N");
        g.gcompetitive = "N";
    }

    // 7. Copies per page.
    g.gonecopyperplayer = f.Option1 ? "Y" : "N";
    write(sec, "Onecopyperbank", f.Option1 ? "N" : "Y");
    write(sec, "Onecopyperplayer", f.Option1 ? "Y" : "N");

    // 8, 9. Print date and cover sheet.
    if (f.Check1 == 0 && gs.gprintdate == "Y") write(sec, "PRINTDATE", "N"), g.gprintdate = "N";
    if (f.Check1 != 0 && gs.gprintdate != "Y") write(sec, "PRINTDATE", "Y"), g.gprintdate = "Y";
    if (f.Check2 == 0 && gs.gprintcover == "Y") write(sec, "PRINTCover", "N"), g.gprintcover = "N";
    if (f.Check2 != 0 && gs.gprintcover != "Y") write(sec, "PRINTCover", "Y"), g.gprintcover = "Y";

    // 10, 11. Report font and size, common to every game.
    if (f.DefaultFont != gs.gfontname) {
        g.gfontname = f.DefaultFont;
        write("DATA", "FONT", g.gfontname);
    }
    float size = 0;
    if (AsSingle(f.Defaultfontsize, &size) && size != gs.gfontsize.f()) {
        g.gfontsize = size;
        write("DATA", "FONTsize", OneDecimal(size));
    }
    return plan;
}

bool SaveOptions(GameState& gs, const OptionsForm& form, std::string* message) {
    const OptionsSavePlan plan = PlanOptionsSave(gs, form);
    if (!plan.refusal.empty()) {
        if (message) *message = plan.refusal;
        return false;
    }
    const OptionsGlobals& g = plan.globals;
    const bool renamed = g.ggamename1 != gs.ggamename1;
    gs.ginstructor = g.ginstructor;
    gs.gassistant = g.gassistant;
    gs.gcourse = g.gcourse;
    gs.gsectionname = g.gsectionname;
    gs.ggamename1 = g.ggamename1;
    for (int k = 1; k <= kMaxBanks; ++k) {
        gs.gbankkey(k) = g.gbankkey[k];
        gs.gplayers(k) = g.gplayers[k];
    }
    for (int k = 0; k <= kMaxBanks; ++k) gs.gbankname(k) = g.gbankname[k];
    gs.gnumberofbanks = g.gnumberofbanks;
    gs.geconomy = g.geconomy;
    gs.gposition = g.gposition;
    gs.gcompetitive = g.gcompetitive;
    gs.gcompquarter = g.gcompquarter;
    gs.gonecopyperplayer = g.gonecopyperplayer;
    gs.gprintdate = g.gprintdate;
    gs.gprintcover = g.gprintcover;
    gs.gfontname = g.gfontname;
    gs.gfontsize = g.gfontsize;

    // The catalogue holds the name as the file does, so list and file names follow a rename.
    if (renamed && gs.ggameindex >= 1 && gs.ggameindex <= gs.ggamecount)
        gs.ggamename(gs.ggameindex) = TrimBlanks(gs.ggamename1);

    std::string failed;
    for (const SettingsWrite& w : plan.writes)
        if (!WriteSettingsKey(gs, gs, w.section, w.key, w.value))
            failed += (failed.empty() ? "" : ", ") + w.key;
    if (message) message->clear();
    if (!failed.empty() && message) {
        *message = SettingsWriteFailure(gs, gs) + "; not saved: " + failed;
        (*message)[0] = 'C';
    }

    LoadEconomy(gs, gs.geconomy);
    return true;
}

}  // namespace tlx

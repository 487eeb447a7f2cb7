// The options dialog's logic: what it shows for a game, what the teacher changed, and the save of
// those changes.
#include "commands/options_logic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "commands/main_commands.h"
#include "commands/printer_ops.h"
#include "filesafety/write_advice.h"
#include "gamefiles/game_settings.h"
#include "gamefiles/settings_text.h"
#include "messages/way_out.h"
#include "platform/number_format.h"
#include "platform/text_trim.h"
#include "state/economy.h"
#include "state/numeric.h"
#include "state/period_tables.h"
#include "state/text_chars.h"

namespace tlx {

namespace {

constexpr int kMaxPlayers = kMaxBankPlayers;

// A box's text without the blanks, tabs and line breaks around it: a number pasted from a
// spreadsheet brings its line break along, as the decision form's boxes know.
std::string AroundTrimmed(const std::string& text) {
    const size_t b = text.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return text.substr(b, text.find_last_not_of(" \t\r\n") - b + 1);
}

// The players a box holds: an empty box holds none; false for a text that is not a number.
bool PlayersOf(const std::string& text, double* v) {
    if (AroundTrimmed(text).empty()) {
        *v = 0;
        return true;
    }
    const std::optional<double> number = WholeDecimal(text);
    if (number) *v = *number;
    return number.has_value();
}

// Whether a players box takes the text: none, or a whole number of players a bank can have.
bool PlayersTaken(const std::string& text) {
    double players = 0;
    return PlayersOf(text, &players) && players >= 0 && players <= kMaxPlayers &&
           players == std::floor(players);
}

// The quarter a competitive-quarter box holds, when the whole text is one a game can start
// competing in.
bool QuarterTaken(const std::string& text, float* q) {
    const std::optional<double> v = WholeDecimal(text);
    if (!v || !(std::fabs(*v) <= 3.0e38)) return false;
    *q = static_cast<float>(*v);
    return IsCompetitiveQuarter(*q);
}

void AddUnique(std::vector<std::string>& list, const std::string& name) {
    if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
}

std::string YesNo(bool yes) {
    return yes ? "Y" : "N";
}

// Sets the control of one setting in to as it is in from.
void CopyControl(OptionsForm& to, const OptionsForm& from, OptionSetting s, int bank) {
    switch (s) {
        case OptionSetting::Assistant:
            to.asst = from.asst;
            break;
        case OptionSetting::Course:
            to.course = from.course;
            break;
        case OptionSetting::Instructor:
            to.Prof = from.Prof;
            break;
        case OptionSetting::Section:
            to.sect = from.sect;
            break;
        case OptionSetting::Name:
            to.Gamename = from.Gamename;
            break;
        case OptionSetting::BankName:
            to.Banks[bank] = from.Banks[bank];
            break;
        case OptionSetting::BankPlayers:
            to.Players[bank] = from.Players[bank];
            break;
        case OptionSetting::Economy:
            to.economy = from.economy;
            break;
        case OptionSetting::Position:
            to.position = from.position;
            break;
        case OptionSetting::Competitive:
            to.Gcompflagx = from.Gcompflagx;
            break;
        case OptionSetting::CompQuarter:
            to.CompQtr = from.CompQtr;
            break;
        case OptionSetting::OneCopyPerPlayer:
            to.Option1 = from.Option1;
            break;
        case OptionSetting::PrintDate:
            to.Check1 = from.Check1;
            break;
        case OptionSetting::PrintCover:
            to.Check2 = from.Check2;
            break;
        case OptionSetting::Printer:
            to.DefaultPrinter = from.DefaultPrinter;
            to.prnIndex = from.prnIndex;
            break;
        case OptionSetting::Font:
            to.DefaultFont = from.DefaultFont;
            break;
        case OptionSetting::FontSize:
            to.Defaultfontsize = from.Defaultfontsize;
            break;
    }
}

// Whether the stored competitive quarter (blanks trimmed) is a quarter the box takes as written.
bool CompQuarterTaken(const std::string& storedQuarter) {
    return NumberTextFault(storedQuarter, NumberRead::Any).empty() && !storedQuarter.empty() &&
           IsCompetitiveQuarter(static_cast<float>(LeadingNumber(storedQuarter)));
}

// The competitive quarter the file holds as the form shows it: a quarter by its label, any other
// text as written.
std::string StoredCompQuarter(const StoredOptions& stored) {
    const std::string quarter = TrimBlanks(stored.Value(OptionSetting::CompQuarter));
    return CompQuarterTaken(quarter) ? QuarterLabelText(static_cast<float>(LeadingNumber(quarter))) : quarter;
}

// The competitive box's caption: ticked, the quarter the file holds (where it holds no quarter,
// the first quarter a run competes in, as the note tells it).
void CompetitiveCaption(OptionsForm& form) {
    if (form.Gcompflagx == 0) {
        form.compCaption = "Competitive Mode ";
        return;
    }
    const float stored = static_cast<float>(LeadingNumber(TrimBlanks(form.storedCompQuarter)));
    const std::optional<float> from = IsCompetitiveQuarter(stored) ? stored : FirstCompetingQuarter(stored);
    form.compCaption = from ? "Competitive Mode starting in Quarter Number " + QuarterLabelText(*from)
                            : "Competitive Mode, never competing";
}

}  // namespace

int TabHelpContext(int tabIndex) {
    static const int ids[] = {4, 5, 19, 6};
    return tabIndex >= 0 && tabIndex <= 3 ? ids[tabIndex] : -1;
}

OptionsSession LoadOptionsForm(const GameSettings& settings, const SystemPrinterProfile* printers) {
    OptionsSession session;
    session.stored = ReadStoredOptions(settings);
    const StoredOptions& s = session.stored;
    OptionsForm& f = session.shown;
    f.Prof = s.Value(OptionSetting::Instructor);
    f.asst = s.Value(OptionSetting::Assistant);
    f.course = s.Value(OptionSetting::Course);
    f.sect = s.Value(OptionSetting::Section);
    f.Gamename = s.Value(OptionSetting::Name);
    // A stored value its box does not take shows as the file holds it, which is what a save keeps
    // while the box is left alone, and the dialog says so when it opens.
    std::vector<std::string> untaken;
    auto untakenNote = [&](const std::string& label, const std::string& stored, const std::string& takes,
                           const std::string& used, const std::string& change = "type") {
        untaken.push_back(label + " is \"" + stored + "\" in the settings file, not " + takes +
                          "; the game uses " + used + ", and it stays so until you " + change + " another");
    };
    for (int k = 1; k <= kMaxBanks; ++k) {
        f.Banks[k] = s.Value(OptionSetting::BankName, k);
        const std::string stored = TrimBlanks(s.Value(OptionSetting::BankPlayers, k));
        const int16_t used = StoredNumber16(stored);
        if (NumberTextFault(stored, NumberRead::Whole).empty() && used >= 0 && used <= kMaxPlayers) {
            f.Players[k] = std::to_string(used);
        } else {
            f.Players[k] = stored;
            untakenNote(OptionLabel(OptionSetting::BankPlayers, k), stored,
                        "a whole number from 0 to " + std::to_string(kMaxPlayers),
                        PlayersInUse(used, s.Value(OptionSetting::OneCopyPerPlayer) == "Y"));
        }
    }
    // The economy and starting position the game uses are chosen; a stored value that names
    // neither as written is said, as the settings reader says it (a blank one is the default).
    const std::string storedEconomy = TrimBlanks(s.Value(OptionSetting::Economy));
    const int economy = StoredNumber16(storedEconomy);
    f.economy = EconomyInUse(economy);
    if (!storedEconomy.empty() &&
        (!NumberTextFault(storedEconomy, NumberRead::Whole).empty() || economy != f.economy))
        untakenNote("Economy", storedEconomy, "an economy from 1 to 8", std::to_string(f.economy), "choose");
    const std::string storedPosition = TrimBlanks(s.Value(OptionSetting::Position));
    const int position = StoredNumber16(storedPosition);
    f.position = position == 1 ? 1 : 2;
    if (!storedPosition.empty() &&
        (!NumberTextFault(storedPosition, NumberRead::Whole).empty() || position != f.position))
        untakenNote("Starting Position", storedPosition, "1 or 2", std::to_string(f.position), "choose");
    f.Gcompflagx = CompetitiveOn(s.Value(OptionSetting::Competitive)) ? 1 : 0;
    const std::string storedQuarter = TrimBlanks(s.Value(OptionSetting::CompQuarter));
    const bool quarterTaken = CompQuarterTaken(storedQuarter);
    f.storedCompQuarter = StoredCompQuarter(s);
    if (f.Gcompflagx != 0) {
        f.CompQtr = f.storedCompQuarter;
        if (!quarterTaken)
            untakenNote(OptionLabel(OptionSetting::CompQuarter, 0), storedQuarter,
                        "a quarter from 0.1 to 5.4",
                        CompetitiveQuarterInUse(static_cast<float>(LeadingNumber(storedQuarter))));
    }
    for (const std::string& n : untaken) f.loadNote += (f.loadNote.empty() ? "" : ". ") + n;
    if (!f.loadNote.empty()) f.loadNote += ".";
    f.Check1 = s.Value(OptionSetting::PrintDate) == "Y" ? 1 : 0;
    f.Check2 = s.Value(OptionSetting::PrintCover) == "Y" ? 1 : 0;
    f.Option1 = s.Value(OptionSetting::OneCopyPerPlayer) == "Y";

    // Every printer once: the profile's printer list and the installed printers name the same
    // printers, and a name listed twice offers nothing more.
    if (printers) {
        std::vector<std::string> ports;
        ProfileLoadWinIniList(*printers, ports, "PrinterPorts");
        for (const std::string& p : ports) AddUnique(f.PrnCombo, p);
        for (const std::string& p : printers->InstalledPrinters()) AddUnique(f.PrnCombo, p);
    }
    f.DefaultPrinter = s.Value(OptionSetting::Printer);
    if (f.DefaultPrinter.empty()) f.DefaultPrinter = GetSystemDefaultPrinter(printers);
    f.DefaultFont = s.Value(OptionSetting::Font);
    f.Defaultfontsize = s.Value(OptionSetting::FontSize);
    const auto listed = std::find(f.PrnCombo.begin(), f.PrnCombo.end(), f.DefaultPrinter);
    // A printer of another machine stays the game's printer: the teacher may print there again.
    if (listed != f.PrnCombo.end())
        f.prnIndex = static_cast<int>(listed - f.PrnCombo.begin());
    else if (!f.DefaultPrinter.empty())
        f.printerNote = f.DefaultPrinter + " is not installed here.";
    return session;
}

void PrnComboClick(OptionsForm& form, int index) {
    if (index < 0 || index >= static_cast<int>(form.PrnCombo.size())) return;
    form.prnIndex = index;
    form.DefaultPrinter = form.PrnCombo[static_cast<size_t>(index)];
    form.printerNote.clear();
}

void CompetitiveClick(OptionsForm& form) {
    CompetitiveCaption(form);
    // The box shows the quarter a save keeps: an empty one would keep none.
    if (form.Gcompflagx != 0 && TrimBlanks(form.CompQtr).empty()) form.CompQtr = form.storedCompQuarter;
}

void ApplyPrinterSetup(OptionsForm& form, const std::string& chosen) {
    const auto listed = std::find(form.PrnCombo.begin(), form.PrnCombo.end(), chosen);
    if (listed == form.PrnCombo.end()) return;
    PrnComboClick(form, static_cast<int>(listed - form.PrnCombo.begin()));
}

bool FontSizeTaken(const std::string& text, double* size) {
    const std::optional<float> taken = FontSizeOfText(text);
    if (!taken) return false;
    *size = *taken;
    return true;
}

std::string FontSizeRefusal() {
    return "Font Size must be a number from 4 to 14, such as 10 or 10.5.";
}

std::string FontDialogPreset(const OptionsForm& form, const std::vector<std::string>& printerFonts) {
    for (const std::string& f : printerFonts)
        if (f == form.DefaultFont) return f;
    return "";
}

bool ApplyFontChoice(OptionsForm& form, const std::vector<std::string>& printerFonts, const std::string& face,
                     double size) {
    // No face chosen in the list (the game stores none, or one this machine lacks): the size the
    // teacher chose is taken with the face as it is, not dropped without a word.
    if (!face.empty() && std::find(printerFonts.begin(), printerFonts.end(), face) == printerFonts.end())
        return false;
    if (!face.empty()) form.DefaultFont = face;
    form.Defaultfontsize = GeneralNumber(static_cast<float>(size));
    return true;
}

std::vector<OptionValue> ChangedOptions(const OptionsForm& shown, const OptionsForm& f) {
    std::vector<OptionValue> c;
    auto text = [&](OptionSetting s, const std::string& was, const std::string& now) {
        if (now != was) c.push_back({s, 0, TrimBlanks(now)});
    };
    text(OptionSetting::Assistant, shown.asst, f.asst);
    text(OptionSetting::Course, shown.course, f.course);
    text(OptionSetting::Instructor, shown.Prof, f.Prof);
    text(OptionSetting::Section, shown.sect, f.sect);
    text(OptionSetting::Name, shown.Gamename, f.Gamename);
    for (int k = 1; k <= kMaxBanks; ++k) {
        if (TrimBlanks(f.Banks[k]) != TrimBlanks(shown.Banks[k]))
            c.push_back({OptionSetting::BankName, k, TrimBlanks(f.Banks[k])});
        double was = 0, now = 0;
        const bool wasNumber = PlayersOf(shown.Players[k], &was), isNumber = PlayersOf(f.Players[k], &now);
        if (wasNumber && isNumber ? now != was : TrimBlanks(f.Players[k]) != TrimBlanks(shown.Players[k]))
            c.push_back({OptionSetting::BankPlayers, k,
                         isNumber ? AroundTrimmed(f.Players[k]) : TrimBlanks(f.Players[k])});
    }
    if (f.economy != shown.economy) c.push_back({OptionSetting::Economy, 0, std::to_string(f.economy)});
    if (f.position != shown.position)
        c.push_back({OptionSetting::Position, 0, std::to_string(f.position == 1 ? 1 : 2)});
    if (f.Gcompflagx != shown.Gcompflagx)
        c.push_back({OptionSetting::Competitive, 0, YesNo(f.Gcompflagx != 0)});
    // With the mode on, the quarter typed, or emptied, or an empty box as the mode is turned on: the
    // save checks it, since that is the quarter the game would compete from.
    const std::string quarter = TrimBlanks(f.CompQtr);
    if (f.Gcompflagx != 0 &&
        (quarter != TrimBlanks(shown.CompQtr) || (shown.Gcompflagx == 0 && quarter.empty())))
        c.push_back({OptionSetting::CompQuarter, 0, quarter});
    if (f.Option1 != shown.Option1) c.push_back({OptionSetting::OneCopyPerPlayer, 0, YesNo(f.Option1)});
    if ((f.Check1 != 0) != (shown.Check1 != 0))
        c.push_back({OptionSetting::PrintDate, 0, YesNo(f.Check1 != 0)});
    if ((f.Check2 != 0) != (shown.Check2 != 0))
        c.push_back({OptionSetting::PrintCover, 0, YesNo(f.Check2 != 0)});
    if (f.DefaultPrinter != shown.DefaultPrinter) c.push_back({OptionSetting::Printer, 0, f.DefaultPrinter});
    if (f.DefaultFont != shown.DefaultFont) c.push_back({OptionSetting::Font, 0, f.DefaultFont});
    if (f.Defaultfontsize != shown.Defaultfontsize)
        c.push_back({OptionSetting::FontSize, 0, TrimBlanks(f.Defaultfontsize)});
    return c;
}

std::string OptionLabel(OptionSetting setting, int bank) {
    switch (setting) {
        case OptionSetting::Assistant:
            return "Assistant";
        case OptionSetting::Course:
            return "Course";
        case OptionSetting::Instructor:
            return "Professor";
        case OptionSetting::Section:
            return "Scheduled";
        case OptionSetting::Name:
            return "Game";
        case OptionSetting::BankName:
            return "Name of Bank " + std::to_string(bank);
        case OptionSetting::BankPlayers:
            return "Players of Bank " + std::to_string(bank);
        case OptionSetting::Economy:
            return "Choose an Economy";
        case OptionSetting::Position:
            return "Choose a Starting Position";
        case OptionSetting::Competitive:
            return "Competitive Mode";
        case OptionSetting::CompQuarter:
            return "Competitive Quarter";
        case OptionSetting::OneCopyPerPlayer:
            return "Number of Copies";
        case OptionSetting::PrintDate:
            return "Print Date and Time on Reports";
        case OptionSetting::PrintCover:
            return "Print Cover Sheet";
        case OptionSetting::Printer:
            return "Printer";
        case OptionSetting::Font:
            return "Font";
        case OptionSetting::FontSize:
            return "Font Size";
    }
    return "";
}

namespace {

// The length of the line break that starts at i in text, 0 when none does. A settings file keeps a
// setting on one line, and what another program reads as a line break would show the name cut in
// two there, so every mark of one counts: CR LF as one break, CR, LF, VT, FF, and the next-line
// mark and the line and paragraph separators in UTF-8.
size_t LineBreakAt(const std::string& text, size_t i) {
    const char c = text[i];
    if (c == '\r') return i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
    if (c == '\n' || c == '\v' || c == '\f') return 1;
    if (text.compare(i, 2, "\xC2\x85") == 0) return 2;
    if (text.compare(i, 3, "\xE2\x80\xA8") == 0 || text.compare(i, 3, "\xE2\x80\xA9") == 0) return 3;
    return 0;
}

bool HoldsLineBreak(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i)
        if (LineBreakAt(text, i) != 0) return true;
    return false;
}

// The length of the control character that starts at i in text, 0 when none does: a mark no box
// shows (escape, delete, NUL, the C1 controls in UTF-8) that would go into the settings file and
// the report files' names unseen. A tab is text, as a spreadsheet's cell brings it.
size_t ControlAt(const std::string& text, size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (IsControlByte(c)) return 1;
    if (c == 0xC2 && i + 1 < text.size()) {
        const auto next = static_cast<unsigned char>(text[i + 1]);
        if (next >= 0x80 && next <= 0x9F) return 2;
    }
    return 0;
}

bool HoldsControl(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i)
        if (ControlAt(text, i) != 0) return true;
    return false;
}

}  // namespace

bool KeepOnOneLine(std::string& text) {
    std::string out;
    bool found = false;
    for (size_t i = 0; i < text.size();) {
        if (const size_t n = std::max(LineBreakAt(text, i), ControlAt(text, i)); n != 0) {
            out += ' ';
            i += n;
            found = true;
        } else {
            out += text[i++];
        }
    }
    if (found) text = std::move(out);
    return found;
}

std::string LineBreakNote(OptionSetting setting, int bank) {
    return "The line break or control character pasted into the " + OptionLabel(setting, bank) +
           " box was made a blank, as the settings file keeps each setting on one line of text: the box "
           "shows the text as it will be saved.";
}

OptionsSavePlan PlanOptionsSave(const OptionsForm& shown, const OptionsForm& f) {
    OptionsSavePlan plan;
    // Refusals first, so a refused form changes nothing.
    if (TrimBlanks(f.Gamename).empty()) {
        plan.refusal = "Please enter a name for the game: a game without a name is not listed.";
        return plan;
    }
    // Only what the teacher changed is checked: a stored value a box does not take stays in the
    // file, said when the dialog opened, and blocks no other change.
    plan.changes = ChangedOptions(shown, f);
    for (OptionValue& c : plan.changes) {
        if (c.setting == OptionSetting::BankPlayers) {
            double players = 0;
            if (!PlayersTaken(c.value))
                plan.refusal = "Players of Bank " + std::to_string(c.bank) +
                               " must be a whole number from 0 to " + std::to_string(kMaxPlayers) + ".";
            else if (!AroundTrimmed(c.value).empty() && PlayersOf(c.value, &players))
                // Stored as the program writes every number: "+5", "2.0" and "-0" as 5, 2 and 0.
                c.value = std::to_string(static_cast<int>(players));
        } else if (c.setting == OptionSetting::CompQuarter) {
            float q = 0;
            if (QuarterTaken(c.value, &q))
                c.value = QuarterLabelText(q);
            else
                plan.refusal = "Competitive Quarter must be a quarter from 0.1 to 5.4, such as 2.4.";
        } else if (HoldsLineBreak(c.value)) {
            // A pasted name may bring a line break, which no setting can hold: said as what was
            // typed, not as a settings file that could not be written.
            plan.refusal = OptionLabel(c.setting, c.bank) +
                           " holds a line break, which a setting cannot hold: type it on one line.";
        } else if (c.value.find('\0') != std::string::npos) {
            // A pasted NUL shows as a blank but ends a setting's line in the file.
            plan.refusal = OptionLabel(c.setting, c.bank) +
                           " holds a NUL character, which a setting cannot hold: type it again.";
        } else if (HoldsControl(c.value)) {
            // Escape, delete and their kin show as nothing or as a box, and would name the report
            // files with them.
            plan.refusal = OptionLabel(c.setting, c.bank) +
                           " holds a control character, which a setting cannot hold: type it again.";
        }
        if (!plan.refusal.empty()) {
            plan.changes.clear();
            return plan;
        }
    }
    return plan;
}

bool SaveOptions(GameSettings& settings, ModelState& model, PrintSettings& print, PrinterChoice& printer,
                 GameCatalogue& catalogue, OptionsSession& session, OptionsForm& form, std::string* message,
                 InPlaceNotes* found, LineMessage* refusal) {
    if (message) message->clear();
    if (refusal) *refusal = {};
    const OptionsSavePlan plan = PlanOptionsSave(session.shown, form);
    if (!plan.refusal.empty()) {
        if (message) *message = plan.refusal;
        if (refusal) *refusal = {plan.refusal};
        return false;
    }
    if (plan.changes.empty()) return true;
    const OptionsSaveOutcome saved = SaveOptionChanges(settings, session.stored, plan.changes);
    if (found) found->Add(saved.found);
    if (!saved.saved) {
        // The command that would let this user write the file is said last, where it can be copied.
        const std::string words = "Could not write the settings file " + settings.ginifile + " (" +
                                  saved.error + "); nothing was saved";
        const std::string wayOut = SaidWayOut(saved.advice);
        if (message) *message = words + (wayOut.empty() ? "." : wayOut);
        if (refusal) *refusal = {words, saved.advice};
        return false;
    }

    // The game's settings in use become what the file holds now: this dialog's changes and what
    // other copies saved. A header text the teacher changed keeps its blanks in use, as typed.
    const StoredOptions& now = saved.now;
    auto clashed = [&](OptionSetting s, int bank) {
        return std::any_of(saved.clashes.begin(), saved.clashes.end(),
                           [&](const OptionClash& c) { return c.setting == s && c.bank == bank; });
    };
    auto header = [&](std::string& global, OptionSetting s, const std::string& was,
                      const std::string& typed) {
        global = typed != was && !clashed(s, 0) ? typed : now.Value(s);
    };
    const std::string oldName = settings.ggamename1;
    header(settings.gassistant, OptionSetting::Assistant, session.shown.asst, form.asst);
    header(settings.gcourse, OptionSetting::Course, session.shown.course, form.course);
    header(settings.ginstructor, OptionSetting::Instructor, session.shown.Prof, form.Prof);
    header(settings.gsectionname, OptionSetting::Section, session.shown.sect, form.sect);
    header(settings.ggamename1, OptionSetting::Name, session.shown.Gamename, form.Gamename);
    int highest = 0;
    for (int k = 1; k <= kMaxBanks; ++k) {
        settings.gbankkey(k) = now.Value(OptionSetting::BankName, k);
        model.gplayers(k) = StoredNumber16(now.Value(OptionSetting::BankPlayers, k));
        if (model.gplayers(k) > 0) highest = k;
    }
    // A game with no players anywhere keeps its banks rather than drop to none. The banks in play
    // follow from the game's number and the current quarter, as when the settings are read.
    if (highest > 0) model.ggamebanks = static_cast<int16_t>(highest);
    NameGameBanks(settings, model);
    SetCurrentCycle(model, model.gcurrentcycle);
    model.geconomy = StoredNumber16(now.Value(OptionSetting::Economy));
    model.gposition = StoredNumber16(now.Value(OptionSetting::Position));
    model.gcompetitive = now.Value(OptionSetting::Competitive);
    if (CompetitiveOn(model.gcompetitive))
        model.gcompquarter = LeadingNumber(now.Value(OptionSetting::CompQuarter));
    print.gonecopyperplayer = now.Value(OptionSetting::OneCopyPerPlayer);
    print.gprintdate = now.Value(OptionSetting::PrintDate);
    print.gprintcover = now.Value(OptionSetting::PrintCover);
    if (!now.Value(OptionSetting::Printer).empty()) printer.gprintername = now.Value(OptionSetting::Printer);
    // The catalogue holds the name as the file does, so list and file names follow a rename.
    if (settings.ggamename1 != oldName && catalogue.ggameindex >= 1 &&
        catalogue.ggameindex <= catalogue.ggamecount)
        catalogue.ggamename(catalogue.ggameindex) = TrimBlanks(settings.ggamename1);
    LoadEconomy(model, model.geconomy);

    // The caption names the competitive quarter the file holds now: this save's, or another
    // copy's that stays. A dialog kept open by a clash shows it so, and so does a later tick.
    form.storedCompQuarter = StoredCompQuarter(now);
    CompetitiveCaption(form);

    // The base moves on to the file as saved. A clashing setting stays changed on the form, so
    // that saving again writes it over the other copy's value.
    OptionsForm shown = form;
    for (const OptionClash& c : saved.clashes) CopyControl(shown, session.shown, c.setting, c.bank);
    session.shown = shown;
    session.stored = now;
    if (saved.clashes.empty()) return true;
    std::string which;
    for (const OptionClash& c : saved.clashes) {
        if (!which.empty()) which += ", ";
        which += OptionLabel(c.setting, c.bank) + " (\"" + c.theirs + "\"; here \"" + c.mine + "\")";
    }
    const std::string notAll =
        "Not all saved: another copy of the program saved other values for " + which +
        ". Save again to put the values shown here in the file, or Cancel to keep the other copy's.";
    if (message) *message = notAll;
    if (refusal) *refusal = {notAll};
    return false;
}

}  // namespace tlx

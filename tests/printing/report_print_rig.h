// Whole print runs of the end-to-end fixture games for the layout checks: the game run to a
// quarter with its report font size (and, if asked, 40-character bank names), every page of every
// bank and both instructor jobs printed on a given device, and the checks of what a reader sees:
// no two texts of a row touch, none passes the printable edge, no two texts' glyphs overlap, no
// rule strikes a glyph, no text is narrowed or made smaller past the limits, the figures of a
// sheet share one size, a label stands a blank from the next text on its line, the rules of one
// row lie at one height, no rule runs under a label it does not belong to, the labels of a table
// share one size and the figures of a column one narrowing, neighbouring figures and rules of a
// row stand two blanks apart, no sheet prints below 85 % of its report's median size; and the
// sizes sheets print at from one chosen size to the next.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "commands/run_game.h"
#include "endtoend/fixture_games.h"
#include "platform/profile_file.h"
#include "platform/program_info.h"
#include "platform/registry_store.h"
#include "printing/page_composer.h"
#include "printing/print_job.h"
#include "printing/report_dialog_logic.h"
#include "printing/row_condensing.h"
#include "printing/size_search.h"
#include "reports/report_pages.h"
#include "support/print_everything.h"

namespace tlx::test {

struct PrintGameCase {
    int economy;
    int cycle;  // 6 = 2.2, 11 = 3.3, 14 = 4.2, 16 = 4.4
    bool longNames;
    double fontSize;
    std::string font = {};  // the report font; empty: the program's own choice
    int position = 1;       // the starting position
    bool competitive = false;
};

// A report font size as the settings file holds it: "12", "9.5".
inline std::string SizeText(double size) {
    std::ostringstream out;
    out << size;
    return out.str();
}

inline std::string CaseName(const PrintGameCase& c) {
    return "economy " + std::to_string(c.economy) + ", cycle " + std::to_string(c.cycle) +
           (c.position != 1 ? ", position " + std::to_string(c.position) : "") +
           (c.competitive ? ", competitive" : "") + (c.longNames ? ", long bank names" : "") +
           (c.fontSize > 0 ? ", " + SizeText(c.fontSize) + " points" : std::string()) +
           (c.font.empty() ? "" : " " + c.font);
}

// The cases' name as a test tag: letters and digits only.
inline std::string CaseTag(const PrintGameCase& c) {
    std::string font;
    for (char ch : c.font)
        if (std::isalnum(static_cast<unsigned char>(ch))) font += ch;
    std::string size = SizeText(c.fontSize);
    std::replace(size.begin(), size.end(), '.', 'p');
    return "Economy" + std::to_string(c.economy) + "Cycle" + std::to_string(c.cycle) +
           (c.position != 1 ? "Position" + std::to_string(c.position) : "") +
           (c.competitive ? "Competitive" : "") + (c.longNames ? "LongNames" : "") +
           (c.fontSize > 0 ? "Size" + size : "") + font;
}

// The report font sizes the layout is checked at: those a teacher picks to make pages easier to
// read, and the usual ones.
inline constexpr double kLayoutSizes[] = {8, 9, 10, 11, 12, 13, 14};

// The faces the layout is checked in: the program's own, the widest faces the font dialog offers
// on a stock desktop, and a monospace one, where every character takes the widest one's room.
inline const std::vector<std::string> kLayoutFonts = {"", "DejaVu Sans", "C059", "DejaVu Sans Mono"};

// The games the layout is checked on in every face, at no size (fontSize 0): the first and last
// quarters of two economies, long bank names, and a competitive game late in the year from the
// second starting position, the only one whose reports print the footnote on a municipal default.
inline std::vector<PrintGameCase> LayoutGames() {
    std::vector<PrintGameCase> games;
    for (const std::string& font : kLayoutFonts) {
        games.push_back({1, 16, false, 0, font});
        games.push_back({3, 11, false, 0, font});
        games.push_back({3, 16, true, 0, font});
        games.push_back({4, 14, false, 0, font, 2, true});
    }
    return games;
}

// The games and sizes the layout is checked at: the program's own face in more games, and every
// face at every size.
inline std::vector<PrintGameCase> LayoutCases() {
    std::vector<PrintGameCase> cases;
    for (double size : kLayoutSizes) {
        for (PrintGameCase c : LayoutGames()) {
            c.fontSize = size;
            cases.push_back(c);
        }
        for (int cycle : {6, 11}) cases.push_back({1, cycle, false, size});
        for (int cycle : {6, 16}) cases.push_back({3, cycle, false, size});
    }
    return cases;
}

// The sizes sheets are compared at from one to the next: the layout sizes and the half points a
// teacher may type between them, where a sheet's rows begin to run out of room.
inline constexpr double kSizeOrderSizes[] = {8, 9, 9.5, 10, 11, 11.5, 12, 13, 14};

// The faces sheets are compared in from size to size: the layout faces and the other faces of a
// stock desktop, among them a family whose heaviest face is a demi-bold.
inline const std::vector<std::string> kSizeOrderFonts = {
    "", "DejaVu Sans", "C059", "DejaVu Sans Mono", "Nimbus Mono PS", "URW Bookman"};

// The games whose sheets are compared from size to size, in every face of kSizeOrderFonts; among
// them a competitive game late in the year, whose banks have drifted apart far enough for negative
// figures (a loss, a falling share) to widen the crowded columns of the page on competing banks.
inline std::vector<PrintGameCase> SizeOrderCases() {
    std::vector<PrintGameCase> games;
    for (const std::string& font : kSizeOrderFonts) {
        games.push_back({1, 16, false, 0, font});
        games.push_back({3, 11, false, 0, font});
        games.push_back({3, 16, true, 0, font});
        games.push_back({4, 14, false, 0, font, 2, true});
    }
    return games;
}

// A 40-character bank name, different for every bank.
inline std::string LongBankName(int b) {
    std::string name = "First Commercial Savings and Trust Bank " + std::to_string(b);
    name.resize(40, 'x');
    return name;
}

// Runs the case's game and prints all its reports on device. The game's folder is the program
// folder while the run prints; eachPdf, when given, is shown every PDF file the run wrote.
inline void PrintGameReports(const PrintGameCase& c, PrintDevice& device, RegistryStore& registry,
                             const std::function<void(const std::filesystem::path&)>& eachPdf = {}) {
    endtoend::FixtureVariant setup;
    setup.economy = c.economy;
    setup.position = c.position;
    setup.competitive = c.competitive;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tlx_report_layout_" + std::to_string(::getpid()));
    endtoend::FixtureGame game(folder, setup);
    if (c.longNames)
        for (int b = 1; b <= endtoend::kTeams; ++b)
            WritePrivateProfileString(game.Section(), "Bank" + std::to_string(b), LongBankName(b),
                                      game.SettingsFile());
    WritePrivateProfileString("DATA", "fontsize", SizeText(c.fontSize), game.SettingsFile());
    if (!c.font.empty()) WritePrivateProfileString("DATA", "FONT", c.font, game.SettingsFile());
    auto gs = game.Run(c.cycle);
    if (gs->model.grunfailed) throw std::runtime_error(gs->model.grunmessage);
    gs->model.gcurrentcycle =
        static_cast<int16_t>(gs->model.glastruncycle + 1);  // as the main window leaves it
    gs->catalogue.ggamename(1) = "Layout";
    gs->catalogue.ggameindex = 1;
    KeepRunResult(*gs);
    SetProgramFolderForTesting(folder.string());

    PrintEveryReport(*gs, device, registry, false);
    SetProgramFolderForTesting("");
    if (eachPdf)
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
            if (e.path().extension() == ".pdf") eachPdf(e.path());
    // TLX_GRAB_DIR keeps the PDF files there, to be looked at.
    if (const char* keep = std::getenv("TLX_GRAB_DIR"); keep && *keep)
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
            if (e.path().extension() == ".pdf")
                std::filesystem::copy_file(
                    e.path(), std::filesystem::path(keep) / (CaseTag(c) + "_" + e.path().filename().string()),
                    std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove_all(folder);
    if (gs->printOutcome.gprintfailed) throw std::runtime_error(gs->printOutcome.gprintproblem);
}

// A text as it lies on a sheet: document and sheet, top edge, left edge and width in device units;
// the ink of its glyphs from top to bottom (device units); how far it was narrowed and made
// smaller, and the size chosen for the report (points); the width of a blank in its font at that
// size (0: the rig's smallest blank).
struct SheetText {
    int document, sheet;
    double y, x, width;
    std::string text;
    double inkTop = 0, inkBottom = 0;
    double xScale = 1, yScale = 1, points = 0;
    double blank = 0;
    TextPlacement placement = {};  // how the page placed it
};

// Whether a text is a figure: digits with the points, commas, signs, brackets, percent and dollar
// signs of the number formats.
inline bool IsFigure(const std::string& s) {
    bool digit = false;
    for (char c : s) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c != '.' && c != ',' && c != '%' && c != '$' && c != '(' && c != ')' && c != '-' && c != ' ')
            return false;
    }
    return digit;
}

// A rule on a sheet: its ends and height, device units.
struct SheetLine {
    int document, sheet;
    double x1, x2, y;
};

inline std::string Where(int document, int sheet) {
    return "document " + std::to_string(document) + " sheet " + std::to_string(sheet);
}

// Every pair of texts of one row that overlap or touch (closer than minGap, a blank at the chosen
// size, made smaller with the larger of the two texts), and every text that passes the edges
// 0..pageWidth, one line each; empty when the sheets are clean.
inline std::string LayoutFaults(const std::vector<SheetText>& texts, double pageWidth, double minGap) {
    std::map<std::tuple<int, int, double>, std::vector<const SheetText*>> rows;
    for (const SheetText& t : texts) rows[{t.document, t.sheet, t.y}].push_back(&t);
    std::ostringstream out;
    const double eps = 1e-6 * pageWidth;
    for (auto& [key, row] : rows) {
        std::sort(row.begin(), row.end(), [](const SheetText* a, const SheetText* b) { return a->x < b->x; });
        const std::string where =
            Where(std::get<0>(key), std::get<1>(key)) + " y " + std::to_string(std::get<2>(key));
        for (size_t i = 0; i < row.size(); ++i) {
            const SheetText& a = *row[i];
            if (a.x < -eps || a.x + a.width > pageWidth + eps)
                out << where << ": \"" << a.text << "\" passes the edge (" << a.x << " .. " << a.x + a.width
                    << ")\n";
            for (size_t j = i + 1; j < row.size(); ++j) {
                const SheetText& b = *row[j];
                if (a.x == b.x && a.text == b.text) continue;  // printed twice on the spot
                if (JoinedOnPurpose({a.x, a.width, a.x, false, 1, a.text},
                                    {b.x, b.width, b.x, false, 1, b.text}))
                    continue;
                if (a.x + a.width + minGap * std::max(a.yScale, b.yScale) > b.x + eps)
                    out << where << ": \"" << a.text << "\" (" << a.x << " .. " << a.x + a.width
                        << ") runs into \"" << b.text << "\" (" << b.x << ")\n";
            }
        }
    }
    return out.str();
}

// The median of the values (none of them: 0).
inline double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The size each sheet prints at (its largest text, points), by document and sheet.
using SheetSizes = std::map<std::pair<int, int>, double>;
inline SheetSizes PrintedSheetSizes(const std::vector<SheetText>& texts) {
    SheetSizes sizes;
    for (const SheetText& t : texts) {
        double& size = sizes[{t.document, t.sheet}];
        size = std::max(size, t.yScale * t.points);
    }
    return sizes;
}

// What a reader sees wrong on the sheets beyond one row, each kind counted and listed (the first
// few of each kind).
struct SheetFaults {
    int overlaps = 0;        // two texts of different rows whose glyphs overlap
    int struck = 0;          // a rule through a text's glyphs
    int small = 0;           // narrowed below 80 %, or printed below 70 % of the sheet's size or 6.5 pt
    int mixedFigures = 0;    // a figure printed at another size than the sheet's other figures
    int closeLabels = 0;     // a label closer than a blank to the next text on its line
    int rowRules = 0;        // two rules of one row at different heights
    int foreignRules = 0;    // a rule running under (or over) part of a label beside it
    int mixedLabels = 0;     // a table's labels (indented ones too) unalike in size or narrowing
    int mixedColumns = 0;    // a column of figures (figures whose widths overlap) narrowed unalike
    int mixedHeadings = 0;   // the headings of a row of columns unalike in size or narrowing
    int narrowedTitles = 0;  // a title, header or footnote narrowed though it fits the sheet
    int closeHeadings = 0;   // two headings of a row less than two blanks apart
    int mixedTables = 0;     // a table (figure columns sharing rows) whose columns narrow unalike
    int closeFigures = 0;    // neighbouring figures, or rules, of a row less than two blanks apart
    int mixedLines = 0;      // a heading of several lines whose lines narrow unalike
    int smallSheets = 0;     // a sheet printed below 85 % of the median size of its report's sheets
    std::string list;
    bool Clean() const {
        return overlaps == 0 && struck == 0 && small == 0 && mixedFigures == 0 && closeLabels == 0 &&
               rowRules == 0 && foreignRules == 0 && mixedLabels == 0 && mixedColumns == 0 &&
               mixedHeadings == 0 && narrowedTitles == 0 && closeHeadings == 0 && mixedTables == 0 &&
               closeFigures == 0 && mixedLines == 0 && smallSheets == 0;
    }
};

// halfPen: half the width of a rule; pointUnits: device units in a point; rowPitch: device units
// between two rows of the page grid; blank: the width of a blank where a text does not tell its own;
// pageWidth: the printable width.
inline SheetFaults FindSheetFaults(const std::vector<SheetText>& texts, const std::vector<SheetLine>& lines,
                                   double halfPen, double pointUnits, double rowPitch, double blank,
                                   double pageWidth) {
    SheetFaults f;
    std::ostringstream out;
    auto note = [&](int count, const std::string& what) {
        if (count <= 5) out << what << "\n";
    };
    std::map<std::pair<int, int>, std::vector<const SheetText*>> sheets;
    for (const SheetText& t : texts) sheets[{t.document, t.sheet}].push_back(&t);
    std::map<std::pair<int, int>, std::vector<const SheetLine*>> sheetLines;
    for (const SheetLine& l : lines) sheetLines[{l.document, l.sheet}].push_back(&l);
    const double eps = 1e-3 * pointUnits;
    for (auto& [key, list] : sheets) {
        std::sort(list.begin(), list.end(),
                  [](const SheetText* a, const SheetText* b) { return a->inkTop < b->inkTop; });
        double tallest = 0;
        for (const SheetText* t : list) tallest = std::max(tallest, t->inkBottom - t->inkTop);
        const std::string where = Where(key.first, key.second);
        for (size_t i = 0; i < list.size(); ++i) {
            const SheetText& a = *list[i];
            for (size_t j = i + 1; j < list.size() && list[j]->inkTop < a.inkBottom - eps; ++j) {
                const SheetText& b = *list[j];
                if (a.text.empty() || b.text.empty()) continue;
                if (a.x == b.x && a.text == b.text) continue;  // printed twice on the spot
                // A label and the text after it on its line (their glyphs side by side) stand a blank
                // of the label's size apart.
                const SheetText& l = a.x <= b.x ? a : b;
                const SheetText& r = a.x <= b.x ? b : a;
                if (!IsFigure(l.text) && !JoinedOnPurpose({l.x, l.width, l.x, false, 1, l.text},
                                                          {r.x, r.width, r.x, false, 1, r.text})) {
                    const double gap = (l.blank > 0 ? l.blank : blank) * l.yScale;
                    if (l.x + l.width + gap > r.x + eps) {
                        ++f.closeLabels;
                        note(f.closeLabels, where + ": \"" + l.text + "\" ends " +
                                                std::to_string((r.x - l.x - l.width) / pointUnits) +
                                                " points before \"" + r.text + "\"");
                    }
                }
                if (a.y == b.y) continue;  // one row: the row check's
                if (a.x + a.width <= b.x + eps || b.x + b.width <= a.x + eps) continue;
                ++f.overlaps;
                note(f.overlaps, where + ": \"" + a.text + "\" and \"" + b.text + "\" overlap");
            }
        }
        std::vector<const SheetLine*>& rules = sheetLines[key];
        for (const SheetLine* lp : rules) {
            const SheetLine& l = *lp;
            const double x1 = std::min(l.x1, l.x2), x2 = std::max(l.x1, l.x2);
            auto it = std::lower_bound(list.begin(), list.end(), l.y - halfPen - tallest,
                                       [](const SheetText* t, double v) { return t->inkTop < v; });
            for (; it != list.end() && (*it)->inkTop < l.y + halfPen - eps; ++it) {
                const SheetText& t = **it;
                if (t.inkBottom <= l.y - halfPen + eps || t.text.empty()) continue;
                if (t.x + t.width <= x1 + eps || x2 <= t.x + eps) continue;
                ++f.struck;
                note(f.struck, where + ": a rule at " + std::to_string(l.y) + " strikes \"" + t.text + "\"");
            }
            // A label whose glyphs come within a third of a row of the rule, and of which the rule
            // covers a part, is not the rule's: a rule spans a label whole or stays clear of it,
            // unless the label is a heading centred over it.
            const double near = 0.3 * rowPitch;
            for (const SheetText* tp : list) {
                const SheetText& t = *tp;
                if (t.text.empty() || IsFigure(t.text)) continue;
                if (l.y < t.inkTop - near || l.y > t.inkBottom + near) continue;
                const double tl = t.x, tr = t.x + t.width;
                if (std::abs((tl + tr) - (x1 + x2)) <= 2 * pointUnits) continue;  // a heading over its rule
                if ((tl < x1 - eps && tr > x1 + eps) || (tl < x2 - eps && tr > x2 + eps)) {
                    ++f.foreignRules;
                    note(f.foreignRules, where + ": a rule at " + std::to_string(l.y) + " from " +
                                             std::to_string(x1) + " runs under part of \"" + t.text + "\"");
                }
            }
        }
        // Rules of one row, side by side or overlapping, lie at one height (a double rule's two
        // strokes at theirs): a rule a little higher or lower than its neighbour reads as a smudge.
        auto hasStrokeAt = [&](const SheetLine& a, double y) {
            for (const SheetLine* c : rules)
                if (std::abs(c->x1 - a.x1) <= eps && std::abs(c->x2 - a.x2) <= eps &&
                    std::abs(c->y - y) <= eps)
                    return true;
            return false;
        };
        for (size_t i = 0; i < rules.size(); ++i) {
            for (size_t j = i + 1; j < rules.size(); ++j) {
                const SheetLine& a = *rules[i];
                const SheetLine& b = *rules[j];
                const double dy = std::abs(a.y - b.y);
                if (dy <= eps || dy > 0.35 * rowPitch) continue;
                const double from = std::max(std::min(a.x1, a.x2), std::min(b.x1, b.x2));
                const double to = std::min(std::max(a.x1, a.x2), std::max(b.x1, b.x2));
                if (from - to > 3 * pointUnits) continue;  // not side by side
                if (hasStrokeAt(a, b.y) || hasStrokeAt(b, a.y)) continue;
                ++f.rowRules;
                note(f.rowRules, where + ": rules at " + std::to_string(a.y) + " and " + std::to_string(b.y) +
                                     " side by side");
            }
        }
        // The size the sheet prints at: the chosen one, or what its rows leave room for.
        double sheetSize = 0, figureSize = 0;
        for (const SheetText* t : list) {
            sheetSize = std::max(sheetSize, t->yScale * t->points);
            if (IsFigure(t->text)) figureSize = std::max(figureSize, t->yScale * t->points);
        }
        for (const SheetText* t : list) {
            const double least = std::max(0.7 * sheetSize, 6.5);
            if (t->points > 0 && t->yScale * t->points < least - 1e-6) {
                ++f.small;
                note(f.small, where + ": \"" + t->text + "\" printed at " +
                                  std::to_string(t->yScale * t->points) + " points");
            } else if (t->xScale < 0.8 * t->yScale - 1e-6) {
                ++f.small;
                note(f.small,
                     where + ": \"" + t->text + "\" narrowed to " + std::to_string(t->xScale / t->yScale));
            }
            if (IsFigure(t->text) && t->yScale * t->points < figureSize * (1 - 1e-9) - 1e-9) {
                ++f.mixedFigures;
                note(f.mixedFigures, where + ": \"" + t->text + "\" printed at " +
                                         std::to_string(t->yScale * t->points) + " points among figures at " +
                                         std::to_string(figureSize));
            }
        }
        // The labels of a table: the worded texts the page put at a left edge, on rows at most a row
        // and a half apart, that begin within an indent (0.4 inch) of one another. They share one
        // size and one narrowing. The figures of a column, those whose widths overlap one
        // another's, share one narrowing.
        std::vector<const SheetText*> words, figures;
        auto hasWord = [](const std::string& text) {
            return std::any_of(text.begin(), text.end(),
                               [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
        };
        for (const SheetText* t : list) {
            if (t->text.empty() || t->points <= 0) continue;
            if (IsFigure(t->text))
                figures.push_back(t);
            else if (hasWord(t->text) && !t->placement.number)
                words.push_back(t);
        }
        std::sort(words.begin(), words.end(),
                  [](const SheetText* a, const SheetText* b) { return a->y < b->y; });
        // A block of rows: rows at most a row and a half apart, by the sheet's usual step from one
        // row of texts to the next (a sheet of half rows steps half a grid row).
        std::map<long long, int> steps;
        {
            std::vector<double> ys;
            for (const SheetText* t : list) ys.push_back(t->y);
            std::sort(ys.begin(), ys.end());
            ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
            for (size_t k = 0; k + 1 < ys.size(); ++k) ++steps[std::llround((ys[k + 1] - ys[k]) / eps)];
        }
        double usual = rowPitch;
        int seen = 0;
        for (const auto& [step, count] : steps)
            if (count > seen) usual = static_cast<double>(step) * eps, seen = count;
        const double reach = 1.5 * usual + eps;
        std::vector<size_t> up(words.size());
        for (size_t k = 0; k < up.size(); ++k) up[k] = k;
        auto top = [&](size_t k) {
            while (up[k] != k) k = up[k] = up[up[k]];
            return k;
        };
        std::vector<bool> label(words.size(), false);
        for (size_t k = 0; k < words.size(); ++k)
            label[k] = words[k]->placement.align == TextAlign::Left && !words[k]->placement.standalone;
        for (size_t k = 0; k < words.size(); ++k)
            for (size_t m = k + 1; m < words.size() && words[m]->y - words[k]->y <= reach; ++m)
                if (label[k] && label[m] && words[m]->y - words[k]->y > eps &&
                    std::abs(words[m]->x - words[k]->x) <= 28.8 * pointUnits + eps)
                    up[top(m)] = top(k);
        // Whether the texts of a group print at one size and one narrowing; a line for each that
        // does not.
        auto alike = [&](const std::vector<const SheetText*>& group, int& count, const std::string& what) {
            auto size = [](const SheetText* t) { return t->yScale * t->points; };
            auto narrowing = [](const SheetText* t) { return t->xScale / t->yScale; };
            const auto [small, large] = std::minmax_element(
                group.begin(), group.end(),
                [&](const SheetText* a, const SheetText* b) { return size(a) < size(b); });
            if (size(*large) - size(*small) > 1e-6 * size(*large)) {
                ++count;
                note(count, where + ": \"" + (*small)->text + "\" printed at " +
                                std::to_string(size(*small)) + " points in " + what + " with \"" +
                                (*large)->text + "\" at " + std::to_string(size(*large)));
                return;
            }
            const auto [narrow, wide] = std::minmax_element(
                group.begin(), group.end(),
                [&](const SheetText* a, const SheetText* b) { return narrowing(a) < narrowing(b); });
            if (narrowing(*wide) - narrowing(*narrow) > 1e-6) {
                ++count;
                note(count, where + ": \"" + (*narrow)->text + "\" narrowed to " +
                                std::to_string(narrowing(*narrow)) + " in " + what + " with \"" +
                                (*wide)->text + "\" at " + std::to_string(narrowing(*wide)));
            }
        };
        std::map<size_t, std::vector<const SheetText*>> tables;
        for (size_t k = 0; k < words.size(); ++k)
            if (label[k]) tables[top(k)].push_back(words[k]);
        for (const auto& [first, table] : tables) alike(table, f.mixedLabels, "a table");
        // The worded texts a page centred or ended on a point: the headings of a row of columns,
        // alike in size and narrowing, and two blanks apart between their glyphs (one blank reads
        // as the break between two words of one heading). A title or footnote, alone on its row, is
        // narrowed only when it is wider than the sheet.
        std::map<double, std::vector<const SheetText*>> headingRows;
        std::map<double, int> rowTexts;
        for (const SheetText* t : list)
            if (!t->text.empty()) ++rowTexts[t->y];
        for (size_t k = 0; k < words.size(); ++k) {
            const SheetText* t = words[k];
            const bool alone = rowTexts[t->y] == 1 && (t->placement.standalone || !label[k]);
            if (alone && t->xScale < t->yScale * (1 - 1e-9) && t->width / t->xScale * t->yScale < pageWidth) {
                ++f.narrowedTitles;
                note(f.narrowedTitles, where + ": \"" + t->text + "\", alone on its row, narrowed to " +
                                           std::to_string(t->xScale / t->yScale));
            }
            if (!label[k] && !t->placement.standalone) headingRows[t->y].push_back(t);
        }
        for (auto& [y, headings] : headingRows) {
            if (headings.size() < 2) continue;
            alike(headings, f.mixedHeadings, "a row of headings");
            std::sort(headings.begin(), headings.end(),
                      [](const SheetText* a, const SheetText* b) { return a->x < b->x; });
            for (size_t k = 0; k + 1 < headings.size(); ++k) {
                const SheetText& l = *headings[k];
                const SheetText& r = *headings[k + 1];
                const double lBlank = (l.blank > 0 ? l.blank : blank) * l.xScale;
                const double rBlank = (r.blank > 0 ? r.blank : blank) * r.xScale;
                const size_t trail =
                    l.text.size() - std::min(l.text.size(), l.text.find_last_not_of(' ') + 1);
                const size_t lead = std::min(r.text.find_first_not_of(' '), r.text.size());
                const double glyphGap = (r.x + static_cast<double>(lead) * rBlank) -
                                        (l.x + l.width - static_cast<double>(trail) * lBlank);
                const double room = 2 * (l.blank > 0 ? l.blank : blank) * std::max(l.yScale, r.yScale);
                if (glyphGap < room - 1e-3 * pointUnits) {
                    ++f.closeHeadings;
                    note(f.closeHeadings, where + ": \"" + l.text + "\" ends " +
                                              std::to_string(glyphGap / pointUnits) +
                                              " points before the heading \"" + r.text + "\"");
                }
            }
        }
        // The lines of one heading: worded texts that are not labels, centred or ended on one
        // point, a row apart. They share one size and one narrowing.
        {
            std::vector<const SheetText*> heads;
            for (size_t k = 0; k < words.size(); ++k)
                if (!label[k] && !words[k]->placement.standalone) heads.push_back(words[k]);
            std::vector<size_t> lineUp(heads.size());
            for (size_t k = 0; k < lineUp.size(); ++k) lineUp[k] = k;
            auto lineTop = [&](size_t k) {
                while (lineUp[k] != k) k = lineUp[k] = lineUp[lineUp[k]];
                return k;
            };
            for (size_t k = 0; k < heads.size(); ++k)
                for (size_t m = k + 1; m < heads.size() && heads[m]->y - heads[k]->y <= rowPitch + eps; ++m)
                    if (heads[m]->y - heads[k]->y > eps &&
                        heads[m]->placement.align == heads[k]->placement.align &&
                        std::abs(heads[m]->placement.anchor - heads[k]->placement.anchor) <= eps)
                        lineUp[lineTop(m)] = lineTop(k);
            std::map<size_t, std::vector<const SheetText*>> multi;
            for (size_t k = 0; k < heads.size(); ++k) multi[lineTop(k)].push_back(heads[k]);
            for (const auto& [first, heading] : multi)
                if (heading.size() > 1) alike(heading, f.mixedLines, "the lines of a heading");
        }
        // Neighbouring figures of a row, and the rules of a row, keep two blanks (of the sheet's
        // figures) apart: one blank reads as one figure, and rules that meet read as one.
        {
            std::map<double, std::vector<const SheetText*>> byRow;
            double figureBlank = 0, anyBlank = 0;
            for (const SheetText* t : list) {
                if (t->text.empty()) continue;
                byRow[t->y].push_back(t);
                const double b = (t->blank > 0 ? t->blank : blank) * t->yScale;
                anyBlank = std::max(anyBlank, b);
                if (IsFigure(t->text)) figureBlank = std::max(figureBlank, b);
            }
            if (figureBlank == 0) figureBlank = anyBlank;
            for (auto& [y, row] : byRow) {
                std::sort(row.begin(), row.end(),
                          [](const SheetText* a, const SheetText* b) { return a->x < b->x; });
                for (size_t k = 0; k + 1 < row.size(); ++k) {
                    const SheetText& l = *row[k];
                    const SheetText& r = *row[k + 1];
                    if (!IsFigure(l.text) || !IsFigure(r.text)) continue;
                    if (l.x == r.x && l.text == r.text) continue;
                    const double room = 2 * (l.blank > 0 ? l.blank : blank) * std::max(l.yScale, r.yScale);
                    if (r.x - (l.x + l.width) < room - 1e-3 * pointUnits) {
                        ++f.closeFigures;
                        note(f.closeFigures, where + ": figure \"" + l.text + "\" ends " +
                                                 std::to_string((r.x - l.x - l.width) / pointUnits) +
                                                 " points before \"" + r.text + "\"");
                    }
                }
            }
            std::vector<const SheetLine*> byHeight = rules;
            std::sort(byHeight.begin(), byHeight.end(), [](const SheetLine* a, const SheetLine* b) {
                return a->y != b->y ? a->y < b->y : std::min(a->x1, a->x2) < std::min(b->x1, b->x2);
            });
            for (size_t k = 0; k + 1 < byHeight.size(); ++k) {
                const SheetLine& a = *byHeight[k];
                const SheetLine& b = *byHeight[k + 1];
                if (std::abs(a.y - b.y) > eps) continue;
                const double gap = std::min(b.x1, b.x2) - std::max(a.x1, a.x2);
                if (gap < -eps) continue;  // one rule over another: a double stroke, or drawn twice
                if (gap < 2 * figureBlank - 1e-3 * pointUnits) {
                    ++f.closeFigures;
                    note(f.closeFigures, where + ": rules at " + std::to_string(a.y) + " end " +
                                             std::to_string(gap / pointUnits) + " points apart");
                }
            }
        }
        // Tables of figures: the columns (figures whose widths overlap) joined by the rows they
        // share. Their columns keep one narrowing, so that no column looks smaller than the next.
        std::vector<std::pair<const SheetText*, size_t>> columnOf;
        std::sort(figures.begin(), figures.end(),
                  [](const SheetText* a, const SheetText* b) { return a->x < b->x; });
        for (size_t i = 0; i < figures.size();) {
            // One column: the figures whose spans, taken from the left, overlap the ones before.
            double right = figures[i]->x + figures[i]->width;
            size_t j = i + 1;
            while (j < figures.size() && figures[j]->x < right - eps) {
                right = std::max(right, figures[j]->x + figures[j]->width);
                ++j;
            }
            double least = 1e9, most = 0;
            const SheetText *narrow = nullptr, *wide = nullptr;
            for (size_t k = i; k < j; ++k) {
                const double narrowing = figures[k]->xScale / figures[k]->yScale;
                if (narrowing < least) {
                    least = narrowing;
                    narrow = figures[k];
                }
                if (narrowing > most) {
                    most = narrowing;
                    wide = figures[k];
                }
            }
            if (most - least > 1e-6) {
                ++f.mixedColumns;
                note(f.mixedColumns, where + ": \"" + narrow->text + "\" narrowed to " +
                                         std::to_string(least) + " in a column with \"" + wide->text +
                                         "\" at " + std::to_string(most));
            }
            for (size_t k = i; k < j; ++k) columnOf.push_back({figures[k], i});
            i = j;
        }
        {
            std::map<size_t, size_t> tableUp;
            auto tableTop = [&](size_t k) {
                while (tableUp.at(k) != k) k = tableUp[k] = tableUp[tableUp[k]];
                return k;
            };
            for (const auto& [t, column] : columnOf) tableUp[column] = column;
            std::map<double, size_t> rowColumn;
            for (const auto& [t, column] : columnOf) {
                const auto [at, fresh] = rowColumn.try_emplace(t->y, column);
                if (!fresh) tableUp[tableTop(column)] = tableTop(at->second);
            }
            std::map<size_t, std::vector<const SheetText*>> figureTables;
            for (const auto& [t, column] : columnOf) figureTables[tableTop(column)].push_back(t);
            for (const auto& [first, table] : figureTables) {
                const auto [narrow, wide] = std::minmax_element(
                    table.begin(), table.end(), [](const SheetText* a, const SheetText* b) {
                        return a->xScale / a->yScale < b->xScale / b->yScale;
                    });
                if ((*wide)->xScale / (*wide)->yScale - (*narrow)->xScale / (*narrow)->yScale > 1e-6) {
                    ++f.mixedTables;
                    note(f.mixedTables, where + ": \"" + (*narrow)->text + "\" narrowed to " +
                                            std::to_string((*narrow)->xScale / (*narrow)->yScale) +
                                            " in a table with \"" + (*wide)->text + "\" at " +
                                            std::to_string((*wide)->xScale / (*wide)->yScale));
                }
            }
        }
    }
    // A sheet well below the size of its report's other sheets reads as from another report.
    {
        const SheetSizes sizes = PrintedSheetSizes(texts);
        std::map<int, std::vector<double>> byDocument;
        for (const auto& [sheet, size] : sizes) byDocument[sheet.first].push_back(size);
        std::map<int, double> medians;
        for (const auto& [document, list] : byDocument) medians[document] = Median(list);
        for (const auto& [sheet, size] : sizes) {
            const double median = medians[sheet.first];
            if (size < 0.85 * median * (1 - 1e-9)) {
                ++f.smallSheets;
                note(f.smallSheets, Where(sheet.first, sheet.second) + " prints at " + std::to_string(size) +
                                        " points, its report's median " + std::to_string(median));
            }
        }
    }
    f.list = out.str();
    return f;
}

// The sheets that print smaller at a larger chosen size than at a smaller one, by the sheets'
// sizes at each chosen size, one line each. A sheet's size is worked out as a share of the chosen
// size, so the same printed size comes out of two chosen sizes a billionth apart at most.
inline std::string SmallerAtLarger(const std::map<double, SheetSizes>& byChosen) {
    std::ostringstream out;
    for (auto lo = byChosen.begin(); lo != byChosen.end(); ++lo) {
        for (auto hi = std::next(lo); hi != byChosen.end(); ++hi) {
            for (const auto& [sheet, size] : lo->second) {
                const auto at = hi->second.find(sheet);
                if (at == hi->second.end() || at->second >= size * (1 - 1e-9)) continue;
                out << Where(sheet.first, sheet.second) << " prints at " << at->second << " points at "
                    << hi->first << " points chosen, at " << size << " at " << lo->first << "\n";
            }
        }
    }
    return out.str();
}

// The sheets whose smallest text prints below `share` of the median of the smallest texts of the
// other sheets of their document, one line each: a sheet that reads much smaller than its
// neighbours.
inline std::string SmallSheets(const std::vector<SheetText>& texts, double share) {
    std::map<std::pair<int, int>, double> smallest;
    for (const SheetText& t : texts) {
        if (t.text.find_first_not_of(' ') == std::string::npos || t.points <= 0) continue;
        const auto [at, fresh] = smallest.try_emplace({t.document, t.sheet}, t.yScale * t.points);
        if (!fresh) at->second = std::min(at->second, t.yScale * t.points);
    }
    std::ostringstream out;
    for (const auto& [sheet, size] : smallest) {
        std::vector<double> others;
        for (const auto& [other, otherSize] : smallest)
            if (other.first == sheet.first && other != sheet) others.push_back(otherSize);
        if (others.empty()) continue;
        const double median = Median(others);
        if (size < share * median * (1 - 1e-9))
            out << Where(sheet.first, sheet.second) << ": smallest text at " << size
                << " points, the others' median " << median << "\n";
    }
    return out.str();
}

// The texts that print smaller at a larger chosen size than at a smaller one, by the texts each
// chosen size printed (the same texts in the same order on every sheet), one line each.
inline std::string TextsSmallerAtLarger(const std::map<double, std::vector<SheetText>>& byChosen) {
    using Key = std::tuple<int, int, size_t>;
    auto index = [](const std::vector<SheetText>& texts) {
        std::map<Key, const SheetText*> at;
        std::map<std::pair<int, int>, size_t> next;
        for (const SheetText& t : texts) at[{t.document, t.sheet, next[{t.document, t.sheet}]++}] = &t;
        return at;
    };
    std::map<double, std::map<Key, const SheetText*>> indexed;
    for (const auto& [chosen, texts] : byChosen) indexed[chosen] = index(texts);
    std::ostringstream out;
    for (auto lo = indexed.begin(); lo != indexed.end(); ++lo) {
        for (const auto& [key, t] : lo->second) {
            for (auto hi = std::next(lo); hi != indexed.end(); ++hi) {
                const auto at = hi->second.find(key);
                if (at == hi->second.end() || at->second->text != t->text) {
                    out << Where(std::get<0>(key), std::get<1>(key)) << ": \"" << t->text
                        << "\" not printed alike at " << hi->first << " points\n";
                    break;
                }
                const double small = t->yScale * t->points, large = at->second->yScale * at->second->points;
                if (large >= small * (1 - 1e-9)) continue;
                out << Where(std::get<0>(key), std::get<1>(key)) << ": \"" << t->text << "\" at " << large
                    << " points at " << hi->first << " points chosen, at " << small << " at " << lo->first
                    << "\n";
                break;
            }
        }
    }
    return out.str();
}

// What a teacher who picks a larger size sees go wrong, over the sheets of one game printed at
// every chosen size: sheets on which a figure or a label prints lower (its printed size), or a
// figure narrower (its size times its narrowing) past the composer's own allowance
// (kNarrowerShare), than at a smaller chosen size (a label gives way to the texts beside it at
// every size), one for each sheet and larger size; titles (a page's header and title, a heading alone on its
// row) narrowed; texts drawn twice a hair apart, as a faked bold face is. Each kind is listed, the first few.
struct SizeOrderCounts {
    int lowerOrNarrower = 0;
    int narrowedTitles = 0;
    int drawnTwice = 0;
    std::string list;
    bool Clean() const { return lowerOrNarrower == 0 && narrowedTitles == 0 && drawnTwice == 0; }
    std::string Describe() const {
        return std::to_string(lowerOrNarrower) + " sheets lower or narrower at a larger size, " +
               std::to_string(narrowedTitles) + " titles narrowed, " + std::to_string(drawnTwice) +
               " texts drawn twice\n" + list;
    }
};

// A title: the page's header or title, or a worded text centred or ended on a point alone on its
// row.
inline bool IsTitle(const SheetText& t, const std::map<std::tuple<int, int, double>, int>& rowTexts) {
    if (t.placement.standalone) return true;
    const bool worded = std::any_of(t.text.begin(), t.text.end(),
                                    [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
    return worded && !t.placement.number && t.placement.align != TextAlign::Left &&
           rowTexts.at({t.document, t.sheet, t.y}) == 1;
}

// The counts for the texts each chosen size printed (the same texts in the same order on every
// sheet); pointUnits: device units in a point.
inline SizeOrderCounts CountSizeOrder(const std::map<double, std::vector<SheetText>>& byChosen,
                                      double pointUnits) {
    SizeOrderCounts counts;
    std::ostringstream out;
    auto note = [&](int count, const std::string& what) {
        if (count <= 5) out << what << "\n";
    };
    using Key = std::tuple<int, int, size_t>;
    std::map<double, std::map<Key, const SheetText*>> indexed;
    for (const auto& [chosen, texts] : byChosen) {
        std::map<std::pair<int, int>, size_t> next;
        for (const SheetText& t : texts)
            indexed[chosen][{t.document, t.sheet, next[{t.document, t.sheet}]++}] = &t;
    }
    // Lower or narrower: each text against the same text at every smaller chosen size.
    for (auto hi = indexed.begin(); hi != indexed.end(); ++hi) {
        std::set<std::pair<int, int>> sheets;
        for (const auto& [key, t] : hi->second) {
            if (t->text.find_first_not_of(' ') == std::string::npos || t->points <= 0) continue;
            const std::pair<int, int> sheet{std::get<0>(key), std::get<1>(key)};
            if (sheets.count(sheet)) continue;
            for (auto lo = indexed.begin(); lo != hi; ++lo) {
                const auto at = lo->second.find(key);
                if (at == lo->second.end() || at->second->text != t->text) continue;
                const SheetText& small = *at->second;
                const bool lower = t->yScale * t->points < small.yScale * small.points * (1 - 1e-9);
                const bool narrower = (IsFigure(t->text) || t->placement.number) &&
                                      t->xScale * t->points < kNarrowerShare * small.xScale * small.points;
                if (!lower && !narrower) continue;
                sheets.insert(sheet);
                ++counts.lowerOrNarrower;
                note(counts.lowerOrNarrower,
                     Where(sheet.first, sheet.second) + ": \"" + t->text + "\" " +
                         std::to_string(t->yScale * t->points) + " points high, " +
                         std::to_string(t->xScale * t->points) + " wide at " + SizeText(hi->first) +
                         " points chosen; " + std::to_string(small.yScale * small.points) + " high, " +
                         std::to_string(small.xScale * small.points) + " wide at " + SizeText(lo->first));
                break;
            }
        }
    }
    for (const auto& [chosen, texts] : byChosen) {
        std::map<std::tuple<int, int, double>, int> rowTexts;
        for (const SheetText& t : texts)
            if (!t.text.empty()) ++rowTexts[{t.document, t.sheet, t.y}];
        // Sorted by sheet, row and left edge, so that a text drawn twice lies beside its twin.
        std::vector<const SheetText*> sorted;
        for (const SheetText& t : texts) {
            if (t.text.empty()) continue;
            sorted.push_back(&t);
            if (IsTitle(t, rowTexts) && t.xScale < t.yScale * (1 - 1e-9)) {
                ++counts.narrowedTitles;
                note(counts.narrowedTitles, Where(t.document, t.sheet) + ": title \"" + t.text +
                                                "\" narrowed to " + std::to_string(t.xScale / t.yScale) +
                                                " at " + SizeText(chosen) + " points");
            }
        }
        std::sort(sorted.begin(), sorted.end(), [](const SheetText* a, const SheetText* b) {
            return std::tie(a->document, a->sheet, a->y, a->x) < std::tie(b->document, b->sheet, b->y, b->x);
        });
        for (size_t k = 0; k + 1 < sorted.size(); ++k) {
            const SheetText& a = *sorted[k];
            const SheetText& b = *sorted[k + 1];
            if (a.document != b.document || a.sheet != b.sheet || std::abs(a.y - b.y) > pointUnits ||
                a.text != b.text || std::abs(b.x - a.x) > pointUnits)
                continue;
            ++counts.drawnTwice;
            note(counts.drawnTwice, Where(a.document, a.sheet) + ": \"" + a.text + "\" drawn twice at " +
                                        SizeText(chosen) + " points");
        }
    }
    counts.list = out.str();
    return counts;
}

inline std::string Describe(const SheetFaults& f) {
    return std::to_string(f.overlaps) + " overlaps, " + std::to_string(f.struck) +
           " glyphs struck by a rule, " + std::to_string(f.small) + " texts past the size limits, " +
           std::to_string(f.mixedFigures) + " figures at another size than the sheet's, " +
           std::to_string(f.closeLabels) + " labels closer than a blank to the next text, " +
           std::to_string(f.rowRules) + " rules of one row at different heights, " +
           std::to_string(f.foreignRules) + " rules under part of a label, " + std::to_string(f.mixedLabels) +
           " tables with labels of several sizes or narrowings, " + std::to_string(f.mixedColumns) +
           " columns of figures narrowed unalike, " + std::to_string(f.mixedHeadings) +
           " rows of headings of several sizes or narrowings, " + std::to_string(f.narrowedTitles) +
           " titles, headers or footnotes narrowed, " + std::to_string(f.closeHeadings) +
           " headings less than two blanks from the next, " + std::to_string(f.mixedTables) +
           " tables whose figure columns narrow unalike, " + std::to_string(f.closeFigures) +
           " neighbouring figures or rules less than two blanks apart, " + std::to_string(f.mixedLines) +
           " headings whose lines narrow unalike, " + std::to_string(f.smallSheets) +
           " sheets below 85 % of their report's median size\n" + f.list;
}

}  // namespace tlx::test

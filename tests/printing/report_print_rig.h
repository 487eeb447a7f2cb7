// Whole print runs of the end-to-end fixture games for the layout checks: the game run to a
// quarter with its report font size (and, if asked, 40-character bank names), every page of every
// bank and both instructor jobs printed on a given device, and the checks of what a reader sees:
// no two texts of a row touch, none passes the printable edge, no two texts' glyphs overlap, no
// rule strikes a glyph, no text is narrowed or made smaller past the limits, the figures of a
// sheet share one size, a label stands a blank from the next text on its line, the rules of one
// row lie at one height, no rule runs under a label it does not belong to, the labels of a table
// share one size and the figures of a column one narrowing; and the sizes sheets print at from
// one chosen size to the next.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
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
#include "reports/report_pages.h"
#include "support/print_everything.h"

namespace tlx::test {

struct PrintGameCase {
    int economy;
    int cycle;  // 6 = 2.2, 11 = 3.3, 16 = 4.4
    bool longNames;
    int fontSize;
    std::string font = {};  // the report font; empty: the program's own choice
};

inline std::string CaseName(const PrintGameCase& c) {
    return "economy " + std::to_string(c.economy) + ", cycle " + std::to_string(c.cycle) +
           (c.longNames ? ", long bank names" : "") +
           (c.fontSize > 0 ? ", " + std::to_string(c.fontSize) + " points" : std::string()) +
           (c.font.empty() ? "" : " " + c.font);
}

// The cases' name as a test tag: letters and digits only.
inline std::string CaseTag(const PrintGameCase& c) {
    std::string font;
    for (char ch : c.font)
        if (std::isalnum(static_cast<unsigned char>(ch))) font += ch;
    return "Economy" + std::to_string(c.economy) + "Cycle" + std::to_string(c.cycle) +
           (c.longNames ? "LongNames" : "") + (c.fontSize > 0 ? "Size" + std::to_string(c.fontSize) : "") +
           font;
}

// The report font sizes the layout is checked at: those a teacher picks to make pages easier to
// read, and the usual ones.
inline constexpr int kLayoutSizes[] = {8, 9, 10, 11, 12, 13, 14};

// The faces the layout is checked in: the program's own, and the widest faces the font dialog
// offers on a stock desktop.
inline const std::vector<std::string> kLayoutFonts = {"", "DejaVu Sans", "C059"};

// The games the layout is checked on in every face, at no size (fontSize 0): the first and last
// quarters of two economies, and long bank names.
inline std::vector<PrintGameCase> LayoutGames() {
    std::vector<PrintGameCase> games;
    for (const std::string& font : kLayoutFonts) {
        games.push_back({1, 16, false, 0, font});
        games.push_back({3, 11, false, 0, font});
        games.push_back({3, 16, true, 0, font});
    }
    return games;
}

// The games and sizes the layout is checked at: the program's own face in more games, and every
// face at every size.
inline std::vector<PrintGameCase> LayoutCases() {
    std::vector<PrintGameCase> cases;
    for (int size : kLayoutSizes) {
        for (PrintGameCase c : LayoutGames()) {
            c.fontSize = size;
            cases.push_back(c);
        }
        for (int cycle : {6, 11}) cases.push_back({1, cycle, false, size});
        for (int cycle : {6, 16}) cases.push_back({3, cycle, false, size});
    }
    return cases;
}

// The games whose sheets are compared from size to size.
inline std::vector<PrintGameCase> SizeOrderCases() {
    return LayoutGames();
}

// A 40-character bank name, different for every bank.
inline std::string LongBankName(int b) {
    std::string name = "First Commercial Savings and Trust Bank " + std::to_string(b);
    name.resize(40, 'x');
    return name;
}

// Runs the case's game and prints all its reports on device. The game's folder is the program
// folder while the run prints.
inline void PrintGameReports(const PrintGameCase& c, PrintDevice& device, RegistryStore& registry) {
    endtoend::FixtureVariant setup;
    setup.economy = c.economy;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tlx_report_layout_" + std::to_string(::getpid()));
    endtoend::FixtureGame game(folder, setup);
    if (c.longNames)
        for (int b = 1; b <= endtoend::kTeams; ++b)
            WritePrivateProfileString(game.Section(), "Bank" + std::to_string(b), LongBankName(b),
                                      game.SettingsFile());
    WritePrivateProfileString("DATA", "fontsize", std::to_string(c.fontSize), game.SettingsFile());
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

// What a reader sees wrong on the sheets beyond one row, each kind counted and listed (the first
// few of each kind).
struct SheetFaults {
    int overlaps = 0;      // two texts of different rows whose glyphs overlap
    int struck = 0;        // a rule through a text's glyphs
    int small = 0;         // narrowed below 80 %, or printed below 70 % of the sheet's size or 6.5 pt
    int mixedFigures = 0;  // a figure printed at another size than the sheet's other figures
    int closeLabels = 0;   // a label closer than a blank to the next text on its line
    int rowRules = 0;      // two rules of one row at different heights
    int foreignRules = 0;  // a rule running under (or over) part of a label beside it
    int mixedLabels = 0;   // a table whose labels (at one left edge, rows close) differ in size
    int mixedColumns = 0;  // a column of figures (figures whose widths overlap) narrowed unalike
    std::string list;
    bool Clean() const {
        return overlaps == 0 && struck == 0 && small == 0 && mixedFigures == 0 && closeLabels == 0 &&
               rowRules == 0 && foreignRules == 0 && mixedLabels == 0 && mixedColumns == 0;
    }
};

// halfPen: half the width of a rule; pointUnits: device units in a point; rowPitch: device units
// between two rows of the page grid; blank: the width of a blank where a text does not tell its own.
inline SheetFaults FindSheetFaults(const std::vector<SheetText>& texts, const std::vector<SheetLine>& lines,
                                   double halfPen, double pointUnits, double rowPitch, double blank) {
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
        // The labels of a table, those that start at one left edge on rows at most a row and a half
        // apart, share one size; the figures of a column, those whose widths overlap one another's,
        // share one narrowing.
        std::map<long long, std::vector<const SheetText*>> labelColumns;
        std::vector<const SheetText*> figures;
        for (const SheetText* t : list) {
            if (t->text.empty() || t->points <= 0) continue;
            if (IsFigure(t->text))
                figures.push_back(t);
            else
                labelColumns[std::llround(t->x / eps)].push_back(t);
        }
        for (auto& [x, labels] : labelColumns) {
            std::sort(labels.begin(), labels.end(),
                      [](const SheetText* a, const SheetText* b) { return a->y < b->y; });
            for (size_t i = 0; i < labels.size();) {
                // One table: the labels at this edge on rows at most a row and a half apart.
                size_t j = i + 1;
                while (j < labels.size() && labels[j]->y - labels[j - 1]->y <= 1.5 * rowPitch + eps) ++j;
                const std::vector<const SheetText*> column(labels.begin() + i, labels.begin() + j);
                i = j;
                double least = 1e9, most = 0;
                const SheetText *small = nullptr, *large = nullptr;
                for (const SheetText* t : column) {
                    const double size = t->yScale * t->points;
                    if (size < least) {
                        least = size;
                        small = t;
                    }
                    if (size > most) {
                        most = size;
                        large = t;
                    }
                }
                if (most - least > 1e-6 * most) {
                    ++f.mixedLabels;
                    note(f.mixedLabels, where + ": \"" + small->text + "\" printed at " +
                                            std::to_string(least) + " points in a table with \"" +
                                            large->text + "\" at " + std::to_string(most));
                    continue;
                }
                // One size is not enough: a label narrowed more than its neighbours reads smaller.
                auto narrowing = [](const SheetText* t) { return t->xScale / t->yScale; };
                const auto [narrow, wide] = std::minmax_element(
                    column.begin(), column.end(),
                    [&](const SheetText* a, const SheetText* b) { return narrowing(a) < narrowing(b); });
                if (narrowing(*wide) - narrowing(*narrow) > 1e-6) {
                    ++f.mixedLabels;
                    note(f.mixedLabels, where + ": \"" + (*narrow)->text + "\" narrowed to " +
                                            std::to_string(narrowing(*narrow)) + " in a table with \"" +
                                            (*wide)->text + "\" at " + std::to_string(narrowing(*wide)));
                }
            }
        }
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
            i = j;
        }
    }
    f.list = out.str();
    return f;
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

// The sheets that print smaller at a larger chosen size than at a smaller one, by the sheets'
// sizes at each chosen size, one line each. A sheet's size is worked out as a share of the chosen
// size, so the same printed size comes out of two chosen sizes a billionth apart at most.
inline std::string SmallerAtLarger(const std::map<int, SheetSizes>& byChosen) {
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

inline std::string Describe(const SheetFaults& f) {
    return std::to_string(f.overlaps) + " overlaps, " + std::to_string(f.struck) +
           " glyphs struck by a rule, " + std::to_string(f.small) + " texts past the size limits, " +
           std::to_string(f.mixedFigures) + " figures at another size than the sheet's, " +
           std::to_string(f.closeLabels) + " labels closer than a blank to the next text, " +
           std::to_string(f.rowRules) + " rules of one row at different heights, " +
           std::to_string(f.foreignRules) + " rules under part of a label, " + std::to_string(f.mixedLabels) +
           " tables with labels of several sizes, " + std::to_string(f.mixedColumns) +
           " columns of figures narrowed unalike\n" + f.list;
}

}  // namespace tlx::test

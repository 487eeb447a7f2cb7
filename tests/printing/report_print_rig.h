// Whole print runs of the end-to-end fixture games for the layout checks: the game run to a
// quarter with its report font size (and, if asked, 40-character bank names), every page of every
// bank and both instructor jobs printed on a given device, and the checks of what a reader sees:
// no two texts of a row touch, none passes the printable edge, no two texts' glyphs overlap, no
// rule strikes a glyph, and no text is narrowed or made smaller past the limits.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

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
};

inline std::string CaseName(const PrintGameCase& c) {
    return "economy " + std::to_string(c.economy) + ", cycle " + std::to_string(c.cycle) +
           (c.longNames ? ", long bank names" : "") + ", " + std::to_string(c.fontSize) + " points";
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
    endtoend::GameSetup setup;
    setup.economy = c.economy;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tlx_report_layout_" + std::to_string(::getpid()));
    endtoend::FixtureGame game(folder, setup);
    if (c.longNames)
        for (int b = 1; b <= endtoend::kTeams; ++b)
            WritePrivateProfileString(game.Section(), "Bank" + std::to_string(b), LongBankName(b),
                                      game.SettingsFile());
    WritePrivateProfileString("DATA", "fontsize", std::to_string(c.fontSize), game.SettingsFile());
    auto gs = game.Run(c.cycle);
    if (gs->model.grunfailed) throw std::runtime_error(gs->model.grunmessage);
    gs->model.gcurrentcycle =
        static_cast<int16_t>(gs->model.glastruncycle + 1);  // as the main window leaves it
    gs->catalogue.ggamename(1) = "Layout";
    gs->catalogue.ggameindex = 1;
    SetProgramFolderForTesting(folder.string());

    PrintEveryReport(*gs, device, registry, false);
    SetProgramFolderForTesting("");
    std::filesystem::remove_all(folder);
    if (gs->printOutcome.gprintfailed) throw std::runtime_error(gs->printOutcome.gprintproblem);
}

// A text as it lies on a sheet: document and sheet, top edge, left edge and width in device units;
// the ink of its glyphs from top to bottom (device units); how far it was narrowed and made
// smaller, and the size chosen for the report (points).
struct SheetText {
    int document, sheet;
    double y, x, width;
    std::string text;
    double inkTop = 0, inkBottom = 0;
    double xScale = 1, yScale = 1, points = 0;
};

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
    int overlaps = 0;  // two texts of different rows whose glyphs overlap
    int struck = 0;    // a rule through a text's glyphs
    int small = 0;     // narrowed below 80 %, or printed below 70 % of the sheet's size or 6.5 pt
    std::string list;
    bool Clean() const { return overlaps == 0 && struck == 0 && small == 0; }
};

// halfPen: half the width of a rule; pointUnits: device units in a point.
inline SheetFaults FindSheetFaults(const std::vector<SheetText>& texts, const std::vector<SheetLine>& lines,
                                   double halfPen, double pointUnits) {
    SheetFaults f;
    std::ostringstream out;
    auto note = [&](int count, const std::string& what) {
        if (count <= 5) out << what << "\n";
    };
    std::map<std::pair<int, int>, std::vector<const SheetText*>> sheets;
    for (const SheetText& t : texts) sheets[{t.document, t.sheet}].push_back(&t);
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
                if (a.y == b.y) continue;  // one row: the row check's
                if (a.x + a.width <= b.x + eps || b.x + b.width <= a.x + eps) continue;
                if (a.text.empty() || b.text.empty()) continue;
                ++f.overlaps;
                note(f.overlaps, where + ": \"" + a.text + "\" and \"" + b.text + "\" overlap");
            }
        }
        for (const SheetLine& l : lines) {
            if (l.document != key.first || l.sheet != key.second) continue;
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
        }
        // The size the sheet prints at: the chosen one, or what its rows leave room for.
        double sheetSize = 0;
        for (const SheetText* t : list) sheetSize = std::max(sheetSize, t->yScale * t->points);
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
        }
    }
    f.list = out.str();
    return f;
}

inline std::string Describe(const SheetFaults& f) {
    return std::to_string(f.overlaps) + " overlaps, " + std::to_string(f.struck) +
           " glyphs struck by a rule, " + std::to_string(f.small) + " texts past the size limits\n" + f.list;
}

}  // namespace tlx::test

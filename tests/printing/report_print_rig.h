// Whole print runs of the end-to-end fixture games for the layout checks: the game run to a
// quarter with its report font size (and, if asked, 40-character bank names), every page of every
// bank and both instructor jobs printed on a given device, and the check that no two texts of a
// row touch and none passes the printable edge.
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

class QuietPrintHost : public PrintRunHost {
  public:
    void Sleep(int) override {}
};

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
    if (gs->grunfailed) throw std::runtime_error(gs->grunmessage);
    gs->gcurrentcycle = static_cast<int16_t>(gs->glastruncycle + 1);  // as the main window leaves it
    gs->ggamename(1) = "Layout";
    gs->ggameindex = 1;
    SetProgramFolderForTesting(folder.string());

    const ReportPages pages = StandardReportPages();
    QuietPrintHost host;
    ReportDialogModel dialog;
    ReportsFormLoad(*gs, dialog);
    for (auto& v : dialog.vis) v = "1";
    dialog.printInstr = dialog.printInstr2 = true;
    dialog.createSpreadsheets = false;
    PrintJobContext ctx{device, registry, pages, host};
    PrintReports(*gs, dialog, ctx);
    SetProgramFolderForTesting("");
    std::filesystem::remove_all(folder);
    if (gs->gprintfailed) throw std::runtime_error(gs->gprintproblem);
}

// A text as it lies on a sheet: document and sheet, top edge, left edge and width in device units.
struct SheetText {
    int document, sheet;
    double y, x, width;
    std::string text;
};

// Every pair of texts of one row that overlap or touch (closer than minGap), and every text that
// passes the edges 0..pageWidth, one line each; empty when the sheets are clean.
inline std::string LayoutFaults(const std::vector<SheetText>& texts, double pageWidth, double minGap) {
    std::map<std::tuple<int, int, double>, std::vector<const SheetText*>> rows;
    for (const SheetText& t : texts) rows[{t.document, t.sheet, t.y}].push_back(&t);
    std::ostringstream out;
    const double eps = 1e-6 * pageWidth;
    for (auto& [key, row] : rows) {
        std::sort(row.begin(), row.end(), [](const SheetText* a, const SheetText* b) { return a->x < b->x; });
        const std::string where = "document " + std::to_string(std::get<0>(key)) + " sheet " +
                                  std::to_string(std::get<1>(key)) + " y " + std::to_string(std::get<2>(key));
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
                if (a.x + a.width + minGap > b.x + eps)
                    out << where << ": \"" << a.text << "\" (" << a.x << " .. " << a.x + a.width
                        << ") runs into \"" << b.text << "\" (" << b.x << ")\n";
            }
        }
    }
    return out.str();
}

}  // namespace tlx::test

// What the tests of bank pages 1 to 6 share: lookups of what a page drew and stored, the check of
// a footnote line, for pages 1 to 4 the parts a real run of a small fixture game leaves with the
// recording device set up for a print pass, and for pages 5 and 6 the fixture of parts filled by
// hand.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/number_format.h"
#include "printing/print_primitives.h"
#include "printing/recording_device.h"
#include "reports/run_page_parts.h"
#include "support/page_parts.h"
#include "support/run_checks.h"

namespace tlx::test {

// The recording device's character width in column units.
constexpr double kCharCols = 0.1;

// A fixture game of three banks run through 3.2 (the parts bank pages are printed from); each
// test gets its own copy of the finished parts.
inline const PageParts& RunPagesGame() {
    static const std::unique_ptr<PageParts> state = [] {
        FixtureOptions opts;
        opts.banks = 3;
        opts.currentCycle = 11;
        opts.sharedFolder = true;  // run once for the tests of every page
        static FixtureGame game("bank_pages", opts);
        return test::RunPageParts(game);
    }();
    return *state;
}

// A copy of the run's parts, with the writer's device set up for a printed (or silent) pass of bank b's
// pages. As after the main window's run, the current quarter stands one past the quarter run, which
// is the one reported.
inline std::unique_ptr<PageParts> PrintableParts(PageWriter& pw, int16_t bank, bool printing = true) {
    auto parts = std::make_unique<PageParts>(RunPagesGame());
    ++parts->model.gcurrentcycle;
    InitPrinter(pw, ReportPrinterChoice{});
    pw.gprinting = printing ? -1 : 0;
    pw.gexportbank = bank;
    parts->printedCycle = parts->model.gcurrentcycle - 1;
    pw.naming.quarter = parts->model.gcyclelabel(parts->printedCycle);
    pw.gprintcycle = parts->printedCycle;
    return parts;
}

// Empties the writer's export grids, as a new print run finds them.
inline void ClearGrids(PageWriter& pw) {
    pw.exports.gexporthead.fill(std::string());
    pw.exports.gexportcell.fill(std::string());
}

inline bool Near(double a, double b) {
    return std::fabs(a - b) < 1e-4;
}

// The texts drawn on a row.
inline std::vector<RecordingDevice::Text> TextsOnRow(const RecordingDevice& dev, double row) {
    std::vector<RecordingDevice::Text> out;
    for (const auto& t : dev.AllTexts())
        if (Near(t.row, row)) out.push_back(t);
    return out;
}

// Left and right edge of a drawn text, in column units.
inline double Left(const RecordingDevice::Text& t) {
    return t.col;
}
inline double Right(const RecordingDevice::Text& t) {
    return t.col + Utf8Length(t.text) * kCharCols;
}

// The text drawn at row starting at column left; fails the test when there is none.
inline ::testing::AssertionResult TextAt(const RecordingDevice& dev, double row, double left,
                                         const std::string& text) {
    std::string seen;
    for (const auto& t : TextsOnRow(dev, row)) {
        if (Near(Left(t), left) && t.text == text) return ::testing::AssertionSuccess();
        seen += " [" + t.text + " @" + std::to_string(Left(t)) + "]";
    }
    return ::testing::AssertionFailure()
           << "no \"" << text << "\" at row " << row << " col " << left << "; row holds:" << seen;
}

// A text drawn at row so that it ends at right (a negative amount's closing bracket hangs one
// character further right).
inline ::testing::AssertionResult TextEndingAt(const RecordingDevice& dev, double row, double right,
                                               const std::string& text) {
    const double digitsEnd = !text.empty() && text.back() == ')' ? right + kCharCols : right;
    std::string seen;
    for (const auto& t : TextsOnRow(dev, row)) {
        if (Near(Right(t), digitsEnd) && t.text == text) return ::testing::AssertionSuccess();
        seen += " [" + t.text + " ..." + std::to_string(Right(t)) + "]";
    }
    return ::testing::AssertionFailure()
           << "no \"" << text << "\" ending at " << right << " on row " << row << "; row holds:" << seen;
}

// An amount as the reports print it.
inline std::string AmountText(Single v) {
    return FormatReportNumber(v, kAmountPattern);
}
// An amount as the export grid holds it.
inline std::string AmountExport(Single v) {
    return ExportText(v, 3);
}

// A footnote line: its label at (row, x), stored as the label of export cell `cell` of the page
// (0: none), and the amount of item (of oo; 0: a label alone).
struct NoteLine {
    double row;
    const char* label;
    double x;
    int cell;
    int item;
};

// The footnote line as drawn on the page, its amount ending at right, and its export cell.
inline void ExpectNoteLine(const RecordingDevice& dev, const PageParts& parts, const PageWriter& pw, int page,
                           int bank, const NoteLine& l, double right) {
    SCOPED_TRACE(l.label);
    EXPECT_TRUE(TextAt(dev, l.row, l.x, l.label));
    if (l.cell) {
        EXPECT_EQ(pw.exports.gexporthead(page, l.cell), l.label);
    }
    if (!l.item) return;
    EXPECT_TRUE(TextEndingAt(dev, l.row, right, AmountText(parts.model.oo(bank, l.item))));
    EXPECT_EQ(pw.exports.gexportcell(page, l.cell, bank), AmountExport(parts.model.oo(bank, l.item)));
}

// A line drawn at row y (in rows) from x1 to x2 (column units).
inline bool HasLine(const RecordingDevice& dev, double y, double x1, double x2) {
    for (const auto& l : dev.current.lines)
        if (Near(l.row, y) && Near(l.col1, x1) && Near(l.col2, x2)) return true;
    for (const auto& d : dev.documents)
        for (const auto& l : d.lines)
            if (Near(l.row, y) && Near(l.col1, x1) && Near(l.col2, x2)) return true;
    return false;
}

// Every label and value a page stored for one bank, to compare passes.
struct PageExport {
    std::vector<std::string> heads, cells;
    bool operator==(const PageExport&) const = default;
};
inline PageExport CaptureExport(const PageWriter& pw, int page, int bank) {
    PageExport e;
    for (int c = 0; c <= 400; ++c) {
        e.heads.push_back(c == 0 ? std::string() : pw.exports.gexporthead(page, c));
        e.cells.push_back(c == 0 ? std::string() : pw.exports.gexportcell(page, c, bank));
    }
    return e;
}

// The tests of one bank page of one bank on parts filled by hand, with the recording device as
// printer (a column unit and a row are 100 device units, a character 0.1 column units wide).
// Label and Value read the page's export cells of the bank, Row the texts drawn on a row.
class HandFilledPageTest : public ::testing::Test {
  protected:
    HandFilledPageTest(int page, int16_t bank) : page_(page), bank_(bank) {}

    // Empty parts and a fresh device: empty grids, a printed pass of the bank.
    void Restart() {
        parts_ = MakePageParts();
        dev_ = RecordingDevice();
        ClearGrids(pw_);
        InitPrinter(pw_, ReportPrinterChoice{});
        pw_.gprinting = -1;
        pw_.gexportbank = bank_;
    }
    std::string Label(int cell) const { return pw_.exports.gexporthead(page_, cell); }
    std::string Value(int cell) const { return pw_.exports.gexportcell(page_, cell, bank_); }
    // The texts drawn on a row, left to right as drawn.
    std::vector<RecordingDevice::Text> Row(double row) const { return TextsOnRow(dev_, row); }

    std::unique_ptr<PageParts> parts_;
    RecordingDevice dev_;
    PageWriter pw_{dev_};

  private:
    int page_;
    int16_t bank_;
};

}  // namespace tlx::test

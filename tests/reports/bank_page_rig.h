// The recording printer set up for the tests of bank pages 8 to 11, and lookups of what a page
// drew: texts by row, their edges, and rules.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "printing/print_primitives.h"
#include "printing/recording_device.h"
#include "support/page_parts.h"

namespace tlx::test {

class BankPageRig {
  public:
    // A page of 800 by 7000 units: a column unit and a row are 100 units; every character is
    // charWidth units wide.
    BankPageRig(PageParts& parts, const std::string& name, double charWidth = 10)
        : dev(name, 800, 7000, charWidth), charCols_(charWidth / 100) {
        for (int c = -1; c <= 25; ++c)
            if (parts.model.gcyclelabel(c) == 0) parts.model.gcyclelabel(c) = 2.3f;
        InitPrinter(pw, ReportPrinterChoice{});
        pw.naming.quarter = parts.model.gcyclelabel(parts.printedCycle);
        pw.gprintcycle = parts.printedCycle;
        pw.gprinting = -1;
        pw.gexportbank = 1;
    }

    // Tab stop i in column units, as the pages use it.
    static double Tab(int i) { return Single(i * 8.0 / 100.0); }

    // The first text drawn with exactly this content at this row; nullptr when there is none.
    const RecordingDevice::Text* Find(const std::string& text, double row) const {
        for (const auto& t : dev.current.texts)
            if (t.text == text && std::fabs(t.row - row) < 1e-4) return &t;
        return nullptr;
    }
    // Every text drawn at this row, left to right as drawn.
    std::vector<std::string> TextsAt(double row) const {
        std::vector<std::string> out;
        for (const auto& t : dev.current.texts)
            if (std::fabs(t.row - row) < 1e-4) out.push_back(t.text);
        return out;
    }
    double Right(const RecordingDevice::Text& t) const { return t.col + Utf8Length(t.text) * charCols_; }
    double Centre(const RecordingDevice::Text& t) const { return (t.col + Right(t)) / 2; }
    // Where the text's first "." begins.
    double Point(const RecordingDevice::Text& t) const {
        return t.col + static_cast<double>(t.text.find('.')) * charCols_;
    }
    // Whether this text is drawn at row, centred between tab stops s and e.
    bool HasCentred(const std::string& text, double row, int s, int e) const {
        for (const auto& t : dev.current.texts)
            if (t.text == text && std::fabs(t.row - row) < 1e-4 &&
                std::fabs(Centre(t) - (Tab(s) + Tab(e)) / 2) < 1e-4)
                return true;
        return false;
    }
    // A rule under the text of row (at row + 1) from c1 to c2.
    bool HasUnderline(double row, double c1, double c2) const {
        for (const auto& l : dev.current.lines)
            if (std::fabs(l.row - (row + 1)) < 1e-4 && std::fabs(l.col1 - c1) < 1e-4 &&
                std::fabs(l.col2 - c2) < 1e-4)
                return true;
        return false;
    }

    RecordingDevice dev;
    PageWriter pw{dev};

  private:
    double charCols_;
};

// Empties page p of both grids.
inline void ClearPage(PageWriter& pw, int page) {
    for (int c = 0; c <= 400; ++c) {
        pw.exports.gexporthead(page, c).clear();
        for (int b = 0; b <= 8; ++b) pw.exports.gexportcell(page, c, b).clear();
    }
}

}  // namespace tlx::test

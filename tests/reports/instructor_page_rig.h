// What the tests of the instructor pages share: the parts of a page with the recording printer set up
// for the instructor jobs, lookups of a label, a column heading or a value cell of a page, and
// the seven pages with their identities.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "printing/print_primitives.h"
#include "printing/recording_device.h"
#include "reports/instructor/i1.h"
#include "reports/instructor/i2.h"
#include "reports/instructor/i3.h"
#include "reports/instructor/i4.h"
#include "reports/instructor/i5.h"
#include "reports/instructor/i6.h"
#include "reports/instructor/i7.h"
#include "support/page_parts.h"

namespace tlx::test {

using InstructorPage = void (*)(const ModelState&, PageWriter&, int16_t);

struct InstructorPageInfo {
    InstructorPage print;
    int page;
    const char* title;
    double deepestRow;
    int valueRows;     // rows with a value in every bank column
    int averagedRows;  // of them, rows with an average under "TLX"
    int labelRows;     // every row of the page (each prints its label once)
};

inline const std::vector<InstructorPageInfo>& InstructorPages() {
    static const std::vector<InstructorPageInfo> pages = {
        {PrintInstructorPage1, 1, "", 58.0, 26, 26, 30},
        {PrintInstructorPage2, 2, "", 59.0, 30, 12, 32},
        {PrintInstructorPage3, 3, "Decomposition Analysis of Bank Profitability", 63.5, 31, 31, 35},
        {PrintInstructorPage4, 4, "Decomposition Analysis of Bank Profitability", 64.0, 28, 28, 36},
        {PrintInstructorPage5, 5, "Decomposition Analysis of Bank Profitability", 34.5, 16, 16, 17},
        {PrintInstructorPage6, 6, "Decomposition Analysis of Bank Profitability", 55.5, 14, 14, 30},
        {PrintInstructorPage7, 7, "Decomposition Analysis of Bank Profitability", 65.0, 18, 18, 36},
    };
    return pages;
}

// Characters half a tenth of a column unit wide, so that a value fits its column.
constexpr double kRigCharCols = 0.05;

// Tab stop i in column units, as the pages use it.
inline double Tab(int i) {
    return Single(i * 8.0 / 100.0);
}
// The middle of column b (bank b, or the average column when b = n + 1).
inline double ColumnMiddle(int b) {
    return (Tab((b - 1) * 8 + 28) - Tab((b - 1) * 8 + 21)) / 2.0 + Tab((b - 1) * 8 + 21);
}

class InstructorRig {
  public:
    // Empty parts with n banks in play, the report quarter 2.3, a printed pass.
    explicit InstructorRig(int banks, bool printing = true) : state_(MakePageParts()), parts(*state_) {
        parts.model.gnumberofbanks = static_cast<int16_t>(banks);
        for (int c = -1; c <= 25; ++c) parts.model.gcyclelabel(c) = 2.3f;
        SetUp(printing);
    }
    // A copy of the parts the last run left (its own banks in play and report quarter).
    explicit InstructorRig(const PageParts& from, bool printing = true)
        : state_(std::make_unique<PageParts>(from)), parts(*state_) {
        parts.printedCycle = static_cast<int16_t>(parts.model.gcurrentcycle - 1);
        SetUp(printing);
    }

    void Print(InstructorPage page) { page(parts.model, pw, 1); }

    const std::vector<RecordingDevice::Text>& Texts() const { return dev.current.texts; }
    // Every text drawn at the row.
    std::vector<RecordingDevice::Text> TextsAt(double row) const {
        std::vector<RecordingDevice::Text> out;
        for (const auto& t : Texts())
            if (std::fabs(t.row - row) < 1e-4) out.push_back(t);
        return out;
    }
    static bool IsLabel(const RecordingDevice::Text& t) { return std::fabs(t.col - Tab(6)) < 1e-6; }
    static double Right(const RecordingDevice::Text& t) { return t.col + Utf8Length(t.text) * kRigCharCols; }
    // Where the first "." of a text begins.
    static double Point(const RecordingDevice::Text& t) {
        return t.col + static_cast<double>(t.text.find('.')) * kRigCharCols;
    }
    // The label printed at tab stop 6 on the row; nullptr when there is none.
    const RecordingDevice::Text* Label(double row) const {
        for (const auto& t : Texts())
            if (std::fabs(t.row - row) < 1e-4 && IsLabel(t)) return &t;
        return nullptr;
    }
    // The texts of column b at the row (those that are not labels and cover the column's middle).
    std::vector<const RecordingDevice::Text*> CellTexts(double row, int b) const {
        std::vector<const RecordingDevice::Text*> out;
        const double mid = ColumnMiddle(b);
        for (const auto& t : Texts())
            if (std::fabs(t.row - row) < 1e-4 && !IsLabel(t) && t.col <= mid + 1e-6 && Right(t) >= mid - 1e-6)
                out.push_back(&t);
        return out;
    }
    // The one text of column b at the row, "<none>" when there is none, "<several>" when more.
    std::string Cell(double row, int b) const {
        const auto texts = CellTexts(row, b);
        if (texts.empty()) return "<none>";
        if (texts.size() > 1) return "<several>";
        return texts[0]->text;
    }

  private:
    void SetUp(bool printing) {
        InitPrinter(pw, ReportPrinterChoice{});
        pw.naming.quarter = parts.model.gcyclelabel(parts.printedCycle);
        pw.gprintcycle = parts.printedCycle;
        pw.gprinting = printing ? -1 : 0;
        pw.gexportbank = 1;
    }
    std::unique_ptr<PageParts> state_;

  public:
    PageParts& parts;
    RecordingDevice dev{"Recorder", 800, 7000, 5};
    PageWriter pw{dev};
};

// Sets items of bank m of hand-filled parts.
using BankSetter = std::function<void(PageParts& parts, int m)>;

// Items first..last of bank m set to one value (a run of per-class or per-slot items).
inline void SetItems(PageParts& parts, int m, int first, int last, float value) {
    for (int k = first; k <= last; ++k) parts.model.oo(m, k) = value;
}

// The text of bank 1's cell (b = 1) or of the average (b = n + 1) on the row of a page printed
// with n banks, each set by set.
inline std::string PrintedCell(InstructorPage page, double row, const BankSetter& set, int n = 1, int b = 1) {
    InstructorRig rig(n);
    for (int m = 1; m <= n; ++m) set(rig.parts, m);
    rig.Print(page);
    return rig.Cell(row, b);
}

// One value of a page: bank 1's cell on the row of a page printed with one bank set by set.
struct ValueCase {
    const char* what;
    double row;
    BankSetter set;
    const char* expected;
};

inline void CheckValueCases(InstructorPage page, std::span<const ValueCase> cases) {
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PrintedCell(page, c.row, c.set), c.expected);
    }
}

// Every label of a page at its row.
struct LabelLine {
    double row;
    const char* label;
};

inline void CheckLabels(InstructorPage page, std::span<const LabelLine> lines) {
    InstructorRig rig(1);
    rig.Print(page);
    for (const LabelLine& l : lines) {
        const auto* t = rig.Label(l.row);
        ASSERT_NE(t, nullptr) << l.label;
        EXPECT_EQ(t->text, l.label) << "row " << l.row;
    }
}

}  // namespace tlx::test

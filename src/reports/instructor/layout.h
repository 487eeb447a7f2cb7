// The frame shared by the seven instructor pages: page identity and header, the "Bank number" row,
// one column per bank in play and a last column "TLX" with the plain average of the banks, the
// zero guard of a ratio, and the column passes that print a page's rows top to bottom.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "printing/page_writer.h"
#include "state/items.h"
#include "state/model_state.h"
#include "state/single.h"

namespace tlx::instructor {

// The title of pages I3 to I7.
inline const std::string kDecompositionTitle = "Decomposition Analysis of Bank Profitability";

// Bank m's figures as the last run left them, read in place.
struct BankView {
    const ModelState& model;
    int m;
    Single o(int k) const { return model.oo(m, k); }
    Single dd(int k) const { return model.dd(m, k); }
    // start plus items first..last of oo, added left to right in double precision.
    double Sum(int first, int last, double start = 0) const {
        double s = start;
        for (int k = first; k <= last; ++k) s += double(model.oo(m, k));
        return s;
    }
};

// The column figures of pages whose rows read the bank's items directly.
inline BankView Bank(const ModelState& model, int m) {
    return BankView{model, m};
}

// The smallest balance a ratio is taken over: a denominator below it in absolute value (both
// sides in single precision) gives 0 rather than a meaningless or infinite ratio.
inline constexpr float kGuard = 0.0009f;

// True when the denominator, rounded to single precision, is too small to divide by.
inline bool Negligible(double denominator) {
    return std::fabs(Single(denominator).f()) < kGuard;
}

// numerator / denominator stored in single precision, or 0 under the guard. The numerator carries
// any factor (4 for a quarter's flow stated per year) before the division.
inline Single GuardedRatio(double numerator, double denominator) {
    if (Negligible(denominator)) return 0.0;
    return numerator / denominator;
}

// An amount of the bank over its total assets, or 0 under the guard.
inline Single OfAssets(const BankView& v, double amount) {
    return GuardedRatio(amount, v.o(TotalResources));
}

// The change from a figure before to one now, times scale, over the figure before (scale 100 for
// a percent change, 400 for a quarter's growth as a yearly percentage, 4 for it as a fraction);
// 0 when the figure before is negligible.
inline Single ScaledChange(double now, double before, double scale) {
    if (Negligible(before)) return 0.0;
    return (now - before) * scale / before;
}

// How a row prints its label: section headings in the heading face, everything else plain.
enum class LabelStyle { Heading, Plain };

// One row of an instructor page, for a page whose column figures are of type Column.
template <class Column>
struct Row {
    double step;                     // rows advanced before this one (1.5, or 2.5 before most headings)
    const char* label;               // printed from tab stop 6 in the first column pass only
    LabelStyle style;                // of the label
    const char* format;              // of the values; nullptr on a label-only row
    Single (*value)(const Column&);  // bank's value; nullptr on a label-only row
    bool averaged;                   // the "TLX" column shows the mean of the bank values
};

// The makers of a page's rows: RowsOf<Column>::Value(1.5, "Label", "#0.00", formula) and so on.
template <class Column>
struct RowsOf {
    using Formula = Single (*)(const Column&);
    // A section heading in the heading face.
    static constexpr Row<Column> Heading(double step, const char* label) {
        return {step, label, LabelStyle::Heading, nullptr, nullptr, false};
    }
    // A plain label with no value (a sub-heading or the first line of a two-line label).
    static constexpr Row<Column> Label(double step, const char* label) {
        return {step, label, LabelStyle::Plain, nullptr, nullptr, false};
    }
    // A value for each bank and their mean under "TLX".
    static constexpr Row<Column> Value(double step, const char* label, const char* format, Formula value) {
        return {step, label, LabelStyle::Plain, format, value, true};
    }
    // A value for each bank with nothing under "TLX".
    static constexpr Row<Column> Figure(double step, const char* label, const char* format, Formula value) {
        return {step, label, LabelStyle::Plain, format, value, false};
    }
};

// Sets the page identity (gpage, gpagetitle, gpagebank -1 for the instructor's header) and starts
// the page.
void BeginInstructorPage(PageWriter& pw, int16_t page, const std::string& title);
// "Bank number" on row 9, once per page, before the column passes.
void PrintBankNumberRow(PageWriter& pw);
// Tab stops of column b (1..n banks, n + 1 the average column).
inline int ColumnStart(int b) {
    return (b - 1) * 8 + 21;
}
inline int ColumnEnd(int b) {
    return (b - 1) * 8 + 28;
}
// Row 9 of column b: the bank number, or "TLX" over the average column (b = n + 1); grow = 9.
void PrintColumnHeading(PageWriter& pw, int b, int n);
// A row's label at tab stop 6 on the current row.
void PrintRowLabel(PageWriter& pw, const char* label, LabelStyle style);
// A value or an average of column b on the current row, its decimal point on the column's middle.
void PrintColumnValue(PageWriter& pw, int b, Single value, const char* format);

// A whole page: identity and header, "Bank number", then for b = 1 to n + 1 (n = gnumberofbanks,
// read once) one column from row 9 down, every row stepping grow in every pass so that the
// columns line up. Bank b's figures come from column(model, b). Every label and value goes to export
// cell 0, which no comma-separated file carries. With no bank in play the average column has
// nothing to average and stays empty below its heading.
template <class Column>
void PrintInstructorColumns(const ModelState& model, PageWriter& pw, int16_t page, const std::string& title,
                            std::span<const Row<Column>> rows, Column (*column)(const ModelState&, int)) {
    BeginInstructorPage(pw, page, title);
    std::vector<Single> sums(rows.size());  // one running sum per row, never reset within the page
    PrintBankNumberRow(pw);
    const int n = model.gnumberofbanks;
    for (int b = 1; b <= n + 1; ++b) {
        PrintColumnHeading(pw, b, n);
        const bool bank = b <= n;
        std::optional<Column> figures;
        if (bank) figures.emplace(column(model, b));
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row<Column>& r = rows[i];
            pw.grow += r.step;
            if (b == 1) PrintRowLabel(pw, r.label, r.style);
            if (!r.value) continue;
            if (bank) {
                const Single v = r.value(*figures);
                PrintColumnValue(pw, b, v, r.format);
                if (r.averaged) sums[i] += v;
            } else if (r.averaged && n > 0) {
                PrintColumnValue(pw, b, Single(double(sums[i]) / n), r.format);
            }
        }
    }
}

}  // namespace tlx::instructor

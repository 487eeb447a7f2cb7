// The start, the heading row, the column headings, the labels and the value cells of the
// instructor pages.
#include "reports/instructor/layout.h"

#include "platform/number_format.h"
#include "printing/print_primitives.h"

namespace tlx::instructor {

void BeginInstructorPage(PageWriter& pw, int16_t page, const std::string& title) {
    StartPage(pw, page, -1, title);
}

void PrintBankNumberRow(PageWriter& pw) {
    // Row 9 is the heading row: PrintInstructorColumns adds each row's step to grow from here, so
    // every column pass starts level with this one.
    pw.grow = 9.0;
    PrintText(pw, "Bank number", pw.grow, pw.gtab(6), pw.gtab(28), pw.gfstyle16 + pw.gleft, 0);
}

void PrintColumnHeading(PageWriter& pw, int b, int n) {
    pw.grow = 9.0;
    // With n = 4 banks, b = 1 to 4 prints "1" to "4" and b = 5 prints "TLX".
    const std::string heading = b <= n ? FormatReportNumber(static_cast<float>(b), "0") : "TLX";
    PrintText(pw, heading, pw.grow, pw.gtab(ColumnStart(b)), pw.gtab(ColumnEnd(b)), pw.gcenter + pw.gfstyle16,
              0);
}

void PrintRowLabel(PageWriter& pw, const char* label, LabelStyle style) {
    // Heading labels add the heading face to left alignment; plain labels are only left-aligned.
    const int s = style == LabelStyle::Heading ? pw.gfstyle16 + pw.gleft : pw.gleft;
    PrintText(pw, label, pw.grow, pw.gtab(6), pw.gtab(28), s, 0);
}

void PrintColumnValue(PageWriter& pw, int b, Single value, const char* format) {
    // Column b spans tab stops 8(b-1)+21 to 8(b-1)+28, so column 2 runs from 29 to 36.
    PrintNumber(pw, value, pw.grow, pw.gtab(ColumnStart(b)), pw.gtab(ColumnEnd(b)), pw.gdecalign + pw.gcenter,
                format, 0);
}

}  // namespace tlx::instructor

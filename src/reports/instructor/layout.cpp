// The start, the heading row, the column headings, the labels and the value cells of the
// instructor pages.
#include "reports/instructor/layout.h"

#include "printing/number_format.h"
#include "printing/print_primitives.h"

namespace tlx::instructor {

void BeginInstructorPage(GameState& gs, PageWriter& pw, int16_t page, const std::string& title) {
    gs.gpage = page;
    gs.gpagetitle = title;
    gs.gpagebank = -1;
    StartPage(gs, pw);
}

void PrintBankNumberRow(GameState& gs, PageWriter& pw) {
    gs.grow = 9.0;
    PrintText(gs, pw, "Bank number", gs.grow, gs.gtab(6), gs.gtab(28), gs.gfstyle16 + gs.gleft, 0);
}

void PrintColumnHeading(GameState& gs, PageWriter& pw, int b, int n) {
    gs.grow = 9.0;
    const std::string heading = b <= n ? FormatReportNumber(static_cast<float>(b), "0") : "TLX";
    PrintText(gs, pw, heading, gs.grow, gs.gtab(ColumnStart(b)), gs.gtab(ColumnEnd(b)),
              gs.gcenter + gs.gfstyle16, 0);
}

void PrintRowLabel(GameState& gs, PageWriter& pw, const char* label, LabelStyle style) {
    const int s = style == LabelStyle::Heading ? gs.gfstyle16 + gs.gleft : gs.gleft;
    PrintText(gs, pw, label, gs.grow, gs.gtab(6), gs.gtab(28), s, 0);
}

void PrintColumnValue(GameState& gs, PageWriter& pw, int b, Single value, const char* format) {
    PrintNumber(gs, pw, value, gs.grow, gs.gtab(ColumnStart(b)), gs.gtab(ColumnEnd(b)),
                gs.gdecalign + gs.gcenter, format, 0);
}

}  // namespace tlx::instructor

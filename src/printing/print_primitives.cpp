// Page grid, header, text, number and rule primitives over the page writer's cursor, grids and device.
#include "printing/print_primitives.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/default_printer.h"
#include "platform/number_format.h"
#include "printing/pdf_naming.h"
#include "printing/print_device.h"
#include "state/numeric.h"
#include "state/period_tables.h"

namespace tlx {

namespace {

constexpr int16_t kTrue = -1;

// Places a text at device position (x, y), aligned on anchor: the last-text extents follow it,
// and it is drawn in a printed pass.
void PlaceText(PageWriter& pw, PrintDevice& dev, const std::string& text, double x, double y, double width,
               double anchor, bool number, TextAlign align, bool standalone = false) {
    pw.grulex1 = x / pw.gcolunit;
    pw.gtextwidth = width;
    pw.gtextcols = width / pw.gcolunit;
    pw.grulex2 = pw.grulex1 + pw.gtextcols;
    if (pw.gprinting) dev.PlaceText(x, y, text, TextPlacement{anchor, width, number, align, standalone});
}

// Horizontal position of a text by the alignment rules of PrintText; sets the style's font first.
double AlignedX(PageWriter& pw, PrintDevice& dev, const std::string& text, Single col, Single colEnd,
                int style, double* width, double* anchor = nullptr, TextAlign* align = nullptr) {
    PrintFont f = dev.Font();
    f.underline = (style & pw.gfstyle8) != 0;
    f.bold = (style & pw.gfstyle16) != 0;
    f.italic = (style & pw.gfstyle32) != 0;
    dev.SetFont(f);
    const double cu = pw.gcolunit;
    const double w = dev.TextWidth(text);
    *width = w;
    double x = col * cu;
    double a = x;  // the point the text is aligned on
    const bool dec = (style & pw.gdecalign) != 0;
    const auto point = text.find('.');
    if (style & pw.gright) {
        x = col * cu - w;
        a = col * cu;
        if (dec && point != std::string::npos) x = col * cu - dev.TextWidth(text.substr(0, point + 1));
    }
    if (style & pw.gcenter) {
        if (colEnd == 0) {
            x = (kGridColumns * cu - w) / 2;
            a = kGridColumns * cu / 2;
        } else if (colEnd > 0) {
            x = ((colEnd - col) * cu - w) / 2 + col * cu;
            a = (colEnd - col) / 2 * cu + col * cu;
            if (dec && point != std::string::npos) {
                const double c = (colEnd - col) / 2 * cu + col * cu;
                x = point > 0 ? c - dev.TextWidth(text.substr(0, point)) : c;
            }
        }
    }
    if (anchor) *anchor = a;
    if (align)
        *align = (style & pw.gcenter)  ? TextAlign::Centre
                 : (style & pw.gright) ? TextAlign::Right
                                       : TextAlign::Left;
    return x;
}

void SwitchAttributesOff(PrintDevice& dev) {
    PrintFont f = dev.Font();
    f.bold = f.italic = f.underline = false;
    dev.SetFont(f);
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t bar = text.find('|', start);
        lines.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) return lines;
        start = bar + 1;
    }
}

std::string TrailingBlanksRemoved(std::string_view s) {
    const auto e = s.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string{} : std::string(s.substr(0, e + 1));
}

void DrawLineAt(PageWriter& pw, double y, Single x1, Single x2) {
    if (pw.gprinting) pw.device.DrawLine(x1 * pw.gcolunit, y, x2 * pw.gcolunit, y);
}

}  // namespace

void LoadPrinterSettings(PrinterChoice& printer, const ReportPrinterChoice& choice,
                         SystemPrinterProfile* printers) {
    printer.gprintername = choice.printer.empty() ? printer.gdefaultprinter : choice.printer;
    if (printer.gprintername != printer.gdefaultprinter)
        SetDefaultPrinterWinNT(printers, printer.gprintername);
}

void RestoreDefaultPrinter(const PrinterChoice& printer, SystemPrinterProfile* printers) {
    if (printer.gprintername != printer.gdefaultprinter)
        SetDefaultPrinterWinNT(printers, printer.gdefaultprinter);
}

namespace {

// Whether a size is one the reports print in, compared as the single the print uses: 14.00000001
// is 14 points. A number far outside is never made a single.
bool WithinFontSizes(double size) {
    if (!(size > kMinFontSize - 1 && size < kMaxFontSize + 1)) return false;
    const float single = static_cast<float>(size);
    return single >= static_cast<float>(kMinFontSize) && single <= static_cast<float>(kMaxFontSize);
}

}  // namespace

std::optional<float> FontSizeOfText(std::string_view text) {
    const std::optional<double> v = WholeDecimal(text);
    if (!v || !WithinFontSizes(*v)) return std::nullopt;
    return static_cast<float>(*v);
}

float ReportFontSizeOf(std::string_view text) {
    return FontSizeOfText(text).value_or(kDefaultFontSize);
}

std::string FontSizeSettingNote(std::string_view text) {
    if (FontSizeOfText(text)) return "";
    const std::optional<double> v = WholeDecimal(text);
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos || (v && *v == 0)) return "";
    auto whole = [](double points) { return std::to_string(static_cast<int>(points)); };
    return "the settings file's FONTSIZE=" + std::string(text) + " is not a font size from " +
           whole(kMinFontSize) + " to " + whole(kMaxFontSize) + ": the reports print in " +
           whole(kDefaultFontSize) + " points";
}

void InitPrinter(PageWriter& pw, const ReportPrinterChoice& choice) {
    pw.gproductline = kProductLine;
    pw.gpagetitle.clear();
    pw.gleft = 1;
    pw.gright = 2;
    pw.gcenter = 4;
    pw.gfstyle8 = 8;
    pw.gfstyle16 = 16;
    pw.gfstyle32 = 32;
    pw.gdecalign = 64;
    for (int i = 0; i <= 100; ++i) pw.gtab(i) = i * 8.0 / 100.0;
    // The size is taken as a single: 14.00000001 is 14 points, not a size too large. A size the
    // font chooser would not take prints in the size of a file that names none, as the settings
    // reader and the options dialog tell.
    const std::string fontName = choice.font.empty() ? "Times New Roman" : choice.font;
    const Single fontSize =
        WithinFontSizes(choice.fontSize) ? static_cast<float>(choice.fontSize) : kDefaultFontSize;
    pw.gfirstpage = kTrue;
    PrintDevice& dev = pw.device;
    dev.BeginDocument();
    pw.gcolunit = dev.PageWidth() / kGridColumns;
    pw.glineheight = dev.PageHeight() / kGridRows;
    PrintFont f = dev.Font();
    f.name = fontName;
    f.size = fontSize;
    dev.SetFont(f);
}

std::string PageHeading(const PageWriter& pw) {
    const std::string period = "Period " + QuarterLabelText(pw.naming.quarter) + ", Page " +
                               FormatReportNumber(static_cast<float>(pw.gpage), "##0");
    if (pw.gpagebank > 0)
        return "Bank no. " + FormatReportNumber(static_cast<float>(pw.gpagebank), "0") + " " + kEmDash + " " +
               period;
    if (pw.gpagebank == 0) return "Information common to all banks " + kEmDash + " " + period;
    return "Instructor's report " + kEmDash + " " + period;
}

std::string JobTitle(const PageWriter& pw) {
    // A page common to all banks is in the job of the bank whose pages are being printed.
    const int bank = pw.gpagebank > 0 ? pw.gpagebank : pw.gexportbank;
    const std::string file = pw.gpagebank >= 0 ? BankPdfFileName(pw.naming, bank)
                                               : InstructorPdfFileName(pw.naming, pw.gpage <= 3 ? 1 : 2);
    return std::filesystem::path(file).stem().string();
}

void StartPage(PageWriter& pw, int16_t page, int16_t bank, const std::string& title) {
    pw.gpage = page;
    pw.gpagebank = bank;
    pw.gpagetitle = title;
    StartPage(pw);
}

void StartPage(PageWriter& pw) {
    PrintDevice& dev = pw.device;
    if (pw.gprinting) {
        // The first sheet of a job names it in the printer's queue, as the PDF files are named.
        if (pw.gfirstpage) dev.SetJobTitle(JobTitle(pw));
        if (!pw.gfirstpage) dev.NewPage();
        pw.gfirstpage = 0;
    }
    const double cu = pw.gcolunit;
    const double lh = pw.glineheight;

    double w = dev.TextWidth(pw.gproductline);
    PlaceText(pw, dev, pw.gproductline, 0.5 * cu, 2 * lh, w, 0.5 * cu, false, TextAlign::Left, true);
    pw.exports.gexporthead(pw.gpage, 2) = pw.gpagetitle;

    w = dev.TextWidth(pw.gpagetitle);
    PlaceText(pw, dev, pw.gpagetitle, (kGridColumns * cu - w) / 2, 4 * lh, w, kGridColumns * cu / 2, false,
              TextAlign::Centre, true);
    pw.exports.gexporthead(pw.gpage, 5) = pw.gpagetitle;

    const std::string heading = PageHeading(pw);
    w = dev.TextWidth(heading);
    PlaceText(pw, dev, heading, 7.5 * cu - w, 2 * lh, w, 7.5 * cu, false, TextAlign::Right, true);
    pw.exports.gexporthead(pw.gpage, 4) = heading;

    pw.grow = 5;
}

namespace {

// PrintText of a label, or of a formatted value (number), which a composing device keeps whole
// longer than the labels around it. edge, when given, is the column the text stays aligned on
// though it is placed on col (a value's closing bracket hung past its column's edge).
void PrintTextAs(PageWriter& pw, const std::string& text, Single& row, Single col, Single colEnd, int style,
                 int cell, bool number, std::optional<Single> edge = std::nullopt) {
    PrintDevice& dev = pw.device;
    SwitchAttributesOff(dev);
    if (row > kGridRows) StartPage(pw);
    const double y = row * pw.glineheight;
    double width = 0, anchor = 0;
    TextAlign align = TextAlign::Left;
    const double x = AlignedX(pw, dev, text, col, colEnd, style, &width, &anchor, &align);
    if (edge) anchor = *edge * pw.gcolunit;
    dev.PumpEvents();
    PlaceText(pw, dev, text, x, y, width, anchor, number, align);
    pw.exports.gexporthead(pw.gpage, cell) = text;
}

}  // namespace

void PrintText(PageWriter& pw, const std::string& text, Single& row, Single col, Single colEnd, int style,
               int cell) {
    PrintTextAs(pw, text, row, col, colEnd, style, cell, false);
}

void PrintText(PageWriter& pw, const std::string& text, double row, Single col, Single colEnd, int style,
               int cell) {
    Single r = row;
    PrintText(pw, text, r, col, colEnd, style, cell);
}

void StoreText(PageWriter& pw, const std::string& text, int cell) {
    pw.exports.gexporthead(pw.gpage, cell) = text;
}

void StoreText(PageWriter& pw, const std::string& text, Single, Single, Single, int, int cell) {
    StoreText(pw, text, cell);
}

void PrintTextLines(PageWriter& pw, const std::string& text, Single& row, Single col, Single colEnd,
                    int style, int cell) {
    if (text.find('|') == std::string::npos) {
        PrintText(pw, text, row, col, colEnd, style, cell);
        return;
    }
    const std::vector<std::string> lines = SplitLines(text);
    Single r = row;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        PrintText(pw, lines[i], r, col, colEnd, style, 0);
        r += 1.0;
    }
    PrintText(pw, lines.back(), r, col, colEnd, style, cell);
}

void PrintTextLines(PageWriter& pw, const std::string& text, double row, Single col, Single colEnd, int style,
                    int cell) {
    Single r = row;
    PrintTextLines(pw, text, r, col, colEnd, style, cell);
}

void StoreTextLines(PageWriter& pw, const std::string& text, int cell) {
    std::string joined = text;
    for (char& c : joined)
        if (c == '|') c = ' ';
    StoreText(pw, joined, cell);
}

void StoreTextLines(PageWriter& pw, const std::string& text, Single, Single, Single, int, int cell) {
    StoreTextLines(pw, text, cell);
}

TextExtent MeasureText(PageWriter& pw, const std::string& text, Single col, Single colEnd, int style) {
    PrintDevice& dev = pw.device;
    SwitchAttributesOff(dev);
    double width = 0;
    const double x = AlignedX(pw, dev, text, col, colEnd, style, &width);
    TextExtent e;
    e.left = x / pw.gcolunit;
    e.right = e.left + width / pw.gcolunit;
    return e;
}

TextExtent MeasureTextLines(PageWriter& pw, const std::string& text, Single col, Single colEnd, int style) {
    if (text.find('|') == std::string::npos) return MeasureText(pw, text, col, colEnd, style);
    TextExtent all{99999, -1};
    for (const std::string& line : SplitLines(text)) {
        const TextExtent e = MeasureText(pw, line, col, colEnd, style);
        if (e.left < all.left) all.left = e.left;
        if (e.right > all.right) all.right = e.right;
    }
    return all;
}

int PrintExportDecimals(std::string_view pattern) {
    const std::string p = TrailingBlanksRemoved(pattern);
    const auto point = p.rfind('.');
    return point == std::string::npos ? 0 : static_cast<int>(p.size() - point - 1);
}

int StoreExportDecimals(std::string_view pattern) {
    const std::string p = TrailingBlanksRemoved(pattern);
    const auto point = p.rfind('.');
    return point == std::string::npos ? static_cast<int>(p.size()) : static_cast<int>(p.size() - point - 1);
}

std::string ExportText(Single value, int n) {
    return FormatReportNumber(value, "0." + std::string(static_cast<size_t>(n), '0'));
}

namespace {

// Prints the value with the pattern and stores its copy with n decimals.
void PrintValue(PageWriter& pw, Single value, Single& row, Single col, Single colEnd, int style,
                std::string_view pattern, int cell, int n) {
    PrintNumberText(pw, FormatReportNumber(value, pattern), row, col, colEnd, style);
    pw.exports.gexportcell(pw.gpage, cell, pw.gexportbank) = ExportText(value, n);
}

}  // namespace

void PrintNumberText(PageWriter& pw, const std::string& text, Single& row, Single col, Single colEnd,
                     int style) {
    // A closing bracket hangs past the column's edge, so that the digits of a value in brackets
    // line up with the others'. The value stays aligned on the edge: printed smaller, it shrinks
    // towards the edge, and its bracket hangs by the bracket's width at the printed size, as at
    // any chosen size that prints the sheet the same.
    Single column = col;
    if ((style & pw.gright) && !text.empty() && text.back() == ')') {
        column = col + pw.device.TextWidth(")") / pw.gcolunit;
        PrintTextAs(pw, text, row, column, colEnd, style, 0, true, col);
        return;
    }
    PrintTextAs(pw, text, row, column, colEnd, style, 0, true);
}

void PrintNumber(PageWriter& pw, Single value, Single& row, Single col, Single colEnd, int style,
                 std::string_view pattern, int cell) {
    PrintValue(pw, value, row, col, colEnd, style, pattern, cell, PrintExportDecimals(pattern));
}

void PrintNumber(PageWriter& pw, Single value, double row, Single col, Single colEnd, int style,
                 std::string_view pattern, int cell) {
    Single r = row;
    PrintNumber(pw, value, r, col, colEnd, style, pattern, cell);
}

void PrintAmount(PageWriter& pw, Single value, Single& row, Single col, Single colEnd, int style, int cell) {
    PrintValue(pw, value, row, col, colEnd, style, kAmountPattern, cell, 3);
}

void PrintAmount(PageWriter& pw, Single value, double row, Single col, Single colEnd, int style, int cell) {
    Single r = row;
    PrintAmount(pw, value, r, col, colEnd, style, cell);
}

void StoreNumber(PageWriter& pw, Single value, std::string_view pattern, int cell) {
    pw.exports.gexportcell(pw.gpage, cell, pw.gexportbank) = ExportText(value, StoreExportDecimals(pattern));
}

void StoreNumber(PageWriter& pw, Single value, Single, Single, Single, int, std::string_view pattern,
                 int cell) {
    StoreNumber(pw, value, pattern, cell);
}

void StoreAmount(PageWriter& pw, Single value, int cell) {
    pw.exports.gexportcell(pw.gpage, cell, pw.gexportbank) = ExportText(value, 3);
}

void StoreAmount(PageWriter& pw, Single value, Single, Single, Single, int, int cell) {
    StoreAmount(pw, value, cell);
}

void DrawRule(PageWriter& pw, Single row, Single x1, Single x2) {
    if (x1 == 0) x1 = pw.grulex1;
    if (x2 == 0) x2 = pw.grulex2;
    DrawLineAt(pw, row * pw.glineheight, x1, x2);
}

void DrawUnderline(PageWriter& pw, Single row, Single x1, Single x2) {
    if (x1 == 0) x1 = pw.grulex1;
    if (x2 == 0) x2 = pw.grulex2;
    DrawLineAt(pw, (row + 1) * pw.glineheight, x1, x2);
}

void DrawDoubleUnderline(PageWriter& pw, Single row, Single x1, Single x2) {
    const double y = (row + 1) * pw.glineheight;
    DrawLineAt(pw, y, x1, x2);
    DrawLineAt(pw, y + 0.15 * pw.glineheight, x1, x2);
}

}  // namespace tlx

// Page grid, header, text, number and rule primitives over the print state and the page writer's device.
#include "printing/print_primitives.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/default_printer.h"
#include "platform/profile_file.h"
#include "printing/number_format.h"
#include "printing/pdf_naming.h"
#include "printing/print_device.h"
#include "state/numeric.h"

namespace tlx {

namespace {

constexpr int16_t kTrue = -1;
constexpr int kGridColumns = 8;
constexpr int kGridRows = 70;
const std::string kEmDash = "\xE2\x80\x94";

// The number a text begins with (blanks skipped, optional sign, digits, point, exponent); 0 when
// it begins with none.
double LeadingNumber(const std::string& s) {
    size_t i = s.find_first_not_of(" \t");
    if (i == std::string::npos) return 0;
    size_t j = i;
    if (s[j] == '+' || s[j] == '-') ++j;
    const size_t digitsFrom = j;
    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
    if (j < s.size() && s[j] == '.') {
        ++j;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
    }
    if (j == digitsFrom || (j == digitsFrom + 1 && s[digitsFrom] == '.')) return 0;
    if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
        size_t k = j + 1;
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
        if (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) {
            while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) ++k;
            j = k;
        }
    }
    return std::strtod(s.substr(i, j - i).c_str(), nullptr);
}

// Places a text at device position (x, y), aligned on anchor: the last-text extents follow it,
// and it is drawn in a printed pass.
void PlaceText(GameState& gs, PrintDevice& dev, const std::string& text, double x, double y, double width,
               double anchor, bool number) {
    gs.grulex1 = x / gs.gcolunit;
    gs.gtextwidth = width;
    gs.gtextcols = width / gs.gcolunit;
    gs.grulex2 = gs.grulex1 + gs.gtextcols;
    if (gs.gprinting) dev.PlaceText(x, y, text, TextPlacement{anchor, width, number});
}

// Horizontal position of a text by the alignment rules of PrintText; sets the style's font first.
double AlignedX(GameState& gs, PrintDevice& dev, const std::string& text, Single col, Single colEnd,
                int style, double* width, double* anchor = nullptr) {
    PrintFont f = dev.Font();
    f.underline = (style & gs.gfstyle8) != 0;
    f.bold = (style & gs.gfstyle16) != 0;
    f.italic = (style & gs.gfstyle32) != 0;
    dev.SetFont(f);
    const double cu = gs.gcolunit;
    const double w = dev.TextWidth(text);
    *width = w;
    double x = col * cu;
    double a = x;  // the point the text is aligned on
    const bool dec = (style & gs.gdecalign) != 0;
    const auto point = text.find('.');
    if (style & gs.gright) {
        x = col * cu - w;
        a = col * cu;
        if (dec && point != std::string::npos) x = col * cu - dev.TextWidth(text.substr(0, point + 1));
    }
    if (style & gs.gcenter) {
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

void DrawLineAt(GameState& gs, PageWriter& pw, double y, Single x1, Single x2) {
    if (gs.gprinting) pw.device.DrawLine(x1 * gs.gcolunit, y, x2 * gs.gcolunit, y);
}

}  // namespace

void LoadPrinterSettings(GameState& gs, SystemPrinterProfile* printers) {
    gs.gprintername = GetPrivateProfileString("DATA", "PRINTER", "", gs.ginifile);
    gs.gfontname = GetPrivateProfileString("DATA", "FONT", "", gs.ginifile);
    gs.gfontsize = LeadingNumber(GetPrivateProfileString("DATA", "fontsize", "", gs.ginifile));
    if (gs.gprintername.empty()) {
        gs.gprintername = gs.gdefaultprinter;
        WritePrivateProfileString("DATA", "PRINTER", gs.gprintername, gs.ginifile);
    }
    if (gs.gprintername != gs.gdefaultprinter) SetDefaultPrinterWinNT(printers, gs.gprintername);
}

void RestoreDefaultPrinter(GameState& gs, SystemPrinterProfile* printers) {
    if (gs.gprintername != gs.gdefaultprinter) SetDefaultPrinterWinNT(printers, gs.gdefaultprinter);
}

void InitPrinter(GameState& gs, PageWriter& pw, SystemPrinterProfile* printers) {
    gs.gproductline = kProductLine;
    gs.gpagetitle.clear();
    gs.gleft = 1;
    gs.gright = 2;
    gs.gcenter = 4;
    gs.gfstyle8 = 8;
    gs.gfstyle16 = 16;
    gs.gfstyle32 = 32;
    gs.gdecalign = 64;
    for (int i = 0; i <= 100; ++i) gs.gtab(i) = i * 8.0 / 100.0;
    LoadPrinterSettings(gs, printers);
    if (gs.gfontname.empty()) gs.gfontname = "Times New Roman";
    if (gs.gfontsize < 0 || gs.gfontsize > 14) gs.gfontsize = 8;
    gs.gfirstpage = kTrue;
    PrintDevice& dev = pw.device;
    dev.BeginDocument();
    gs.gcolunit = dev.PageWidth() / kGridColumns;
    gs.glineheight = dev.PageHeight() / kGridRows;
    PrintFont f = dev.Font();
    f.size = 10;
    f.name = gs.gfontname;
    if (gs.gfontsize != 0) f.size = gs.gfontsize;
    dev.SetFont(f);
}

std::string PageHeading(const GameState& gs) {
    const std::string period = "Period " + FormatReportNumber(gs.gcyclelabel(gs.gprintcycle), "0.0") +
                               ", Page " + FormatReportNumber(static_cast<float>(gs.gpage), "##0");
    if (gs.gpagebank > 0)
        return "Bank no. " + FormatReportNumber(static_cast<float>(gs.gpagebank), "0") + " " + kEmDash + " " +
               period;
    if (gs.gpagebank == 0) return "Information common to all banks " + kEmDash + " " + period;
    return "Instructor's report " + kEmDash + " " + period;
}

std::string JobTitle(const GameState& gs) {
    // A page common to all banks is in the job of the bank whose pages are being printed.
    const int bank = gs.gpagebank > 0 ? gs.gpagebank : gs.gexportbank;
    const std::string file =
        gs.gpagebank >= 0 ? BankPdfFileName(gs, bank) : InstructorPdfFileName(gs, gs.gpage <= 3 ? 1 : 2);
    return std::filesystem::path(file).stem().string();
}

void StartPage(GameState& gs, PageWriter& pw) {
    PrintDevice& dev = pw.device;
    if (gs.gprinting) {
        // The first sheet of a job names it in the printer's queue, as the PDF files are named.
        if (gs.gfirstpage) dev.SetJobTitle(JobTitle(gs));
        if (!gs.gfirstpage) dev.NewPage();
        gs.gfirstpage = 0;
    }
    const double cu = gs.gcolunit;
    const double lh = gs.glineheight;

    double w = dev.TextWidth(gs.gproductline);
    PlaceText(gs, dev, gs.gproductline, 0.5 * cu, 2 * lh, w, 0.5 * cu, false);
    gs.gexporthead(gs.gpage, 2) = gs.gpagetitle;

    w = dev.TextWidth(gs.gpagetitle);
    PlaceText(gs, dev, gs.gpagetitle, (kGridColumns * cu - w) / 2, 4 * lh, w, kGridColumns * cu / 2, false);
    gs.gexporthead(gs.gpage, 5) = gs.gpagetitle;

    const std::string heading = PageHeading(gs);
    w = dev.TextWidth(heading);
    PlaceText(gs, dev, heading, 7.5 * cu - w, 2 * lh, w, 7.5 * cu, false);
    gs.gexporthead(gs.gpage, 4) = heading;

    gs.grow = 5;
}

namespace {

// PrintText of a label, or of a formatted value (number), which a composing device keeps whole
// longer than the labels around it.
void PrintTextAs(GameState& gs, PageWriter& pw, const std::string& text, Single& row, Single col,
                 Single colEnd, int style, int cell, bool number) {
    PrintDevice& dev = pw.device;
    SwitchAttributesOff(dev);
    if (row > kGridRows) StartPage(gs, pw);
    const double y = row * gs.glineheight;
    double width = 0, anchor = 0;
    const double x = AlignedX(gs, dev, text, col, colEnd, style, &width, &anchor);
    dev.PumpEvents();
    PlaceText(gs, dev, text, x, y, width, anchor, number);
    gs.gexporthead(gs.gpage, cell) = text;
}

}  // namespace

void PrintText(GameState& gs, PageWriter& pw, const std::string& text, Single& row, Single col, Single colEnd,
               int style, int cell) {
    PrintTextAs(gs, pw, text, row, col, colEnd, style, cell, false);
}

void PrintText(GameState& gs, PageWriter& pw, const std::string& text, double row, Single col, Single colEnd,
               int style, int cell) {
    Single r = row;
    PrintText(gs, pw, text, r, col, colEnd, style, cell);
}

void StoreText(GameState& gs, const std::string& text, int cell) {
    gs.gexporthead(gs.gpage, cell) = text;
}

void StoreText(GameState& gs, const std::string& text, Single, Single, Single, int, int cell) {
    StoreText(gs, text, cell);
}

void PrintTextLines(GameState& gs, PageWriter& pw, const std::string& text, Single& row, Single col,
                    Single colEnd, int style, int cell) {
    if (text.find('|') == std::string::npos) {
        PrintText(gs, pw, text, row, col, colEnd, style, cell);
        return;
    }
    const std::vector<std::string> lines = SplitLines(text);
    Single r = row;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        PrintText(gs, pw, lines[i], r, col, colEnd, style, 0);
        r += 1.0;
    }
    PrintText(gs, pw, lines.back(), r, col, colEnd, style, cell);
}

void PrintTextLines(GameState& gs, PageWriter& pw, const std::string& text, double row, Single col,
                    Single colEnd, int style, int cell) {
    Single r = row;
    PrintTextLines(gs, pw, text, r, col, colEnd, style, cell);
}

void StoreTextLines(GameState& gs, const std::string& text, int cell) {
    std::string joined = text;
    for (char& c : joined)
        if (c == '|') c = ' ';
    StoreText(gs, joined, cell);
}

void StoreTextLines(GameState& gs, const std::string& text, Single, Single, Single, int, int cell) {
    StoreTextLines(gs, text, cell);
}

TextExtent MeasureText(GameState& gs, PageWriter& pw, const std::string& text, Single col, Single colEnd,
                       int style) {
    PrintDevice& dev = pw.device;
    SwitchAttributesOff(dev);
    double width = 0;
    const double x = AlignedX(gs, dev, text, col, colEnd, style, &width);
    TextExtent e;
    e.left = x / gs.gcolunit;
    e.right = e.left + width / gs.gcolunit;
    return e;
}

TextExtent MeasureTextLines(GameState& gs, PageWriter& pw, const std::string& text, Single col, Single colEnd,
                            int style) {
    if (text.find('|') == std::string::npos) return MeasureText(gs, pw, text, col, colEnd, style);
    TextExtent all{99999, -1};
    for (const std::string& line : SplitLines(text)) {
        const TextExtent e = MeasureText(gs, pw, line, col, colEnd, style);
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
void PrintValue(GameState& gs, PageWriter& pw, Single value, Single& row, Single col, Single colEnd,
                int style, std::string_view pattern, int cell, int n) {
    PrintNumberText(gs, pw, FormatReportNumber(value, pattern), row, col, colEnd, style);
    gs.gexportcell(gs.gpage, cell, gs.gexportbank) = ExportText(value, n);
}

}  // namespace

void PrintNumberText(GameState& gs, PageWriter& pw, const std::string& text, Single& row, Single col,
                     Single colEnd, int style) {
    Single column = col;
    if ((style & gs.gright) && !text.empty() && text.back() == ')')
        column = col + pw.device.TextWidth(")") / gs.gcolunit;
    PrintTextAs(gs, pw, text, row, column, colEnd, style, 0, true);
}

void PrintNumber(GameState& gs, PageWriter& pw, Single value, Single& row, Single col, Single colEnd,
                 int style, std::string_view pattern, int cell) {
    PrintValue(gs, pw, value, row, col, colEnd, style, pattern, cell, PrintExportDecimals(pattern));
}

void PrintNumber(GameState& gs, PageWriter& pw, Single value, double row, Single col, Single colEnd,
                 int style, std::string_view pattern, int cell) {
    Single r = row;
    PrintNumber(gs, pw, value, r, col, colEnd, style, pattern, cell);
}

void PrintAmount(GameState& gs, PageWriter& pw, Single value, Single& row, Single col, Single colEnd,
                 int style, int cell) {
    PrintValue(gs, pw, value, row, col, colEnd, style, kAmountPattern, cell, 3);
}

void PrintAmount(GameState& gs, PageWriter& pw, Single value, double row, Single col, Single colEnd,
                 int style, int cell) {
    Single r = row;
    PrintAmount(gs, pw, value, r, col, colEnd, style, cell);
}

void StoreNumber(GameState& gs, Single value, std::string_view pattern, int cell) {
    gs.gexportcell(gs.gpage, cell, gs.gexportbank) = ExportText(value, StoreExportDecimals(pattern));
}

void StoreNumber(GameState& gs, Single value, Single, Single, Single, int, std::string_view pattern,
                 int cell) {
    StoreNumber(gs, value, pattern, cell);
}

void StoreAmount(GameState& gs, Single value, int cell) {
    gs.gexportcell(gs.gpage, cell, gs.gexportbank) = ExportText(value, 3);
}

void StoreAmount(GameState& gs, Single value, Single, Single, Single, int, int cell) {
    StoreAmount(gs, value, cell);
}

void DrawRule(GameState& gs, PageWriter& pw, Single row, Single x1, Single x2) {
    if (x1 == 0) x1 = gs.grulex1;
    if (x2 == 0) x2 = gs.grulex2;
    DrawLineAt(gs, pw, row * gs.glineheight, x1, x2);
}

void DrawUnderline(GameState& gs, PageWriter& pw, Single row, Single x1, Single x2) {
    if (x1 == 0) x1 = gs.grulex1;
    if (x2 == 0) x2 = gs.grulex2;
    DrawLineAt(gs, pw, (row + 1) * gs.glineheight, x1, x2);
}

void DrawDoubleUnderline(GameState& gs, PageWriter& pw, Single row, Single x1, Single x2) {
    const double y = (row + 1) * gs.glineheight;
    DrawLineAt(gs, pw, y, x1, x2);
    DrawLineAt(gs, pw, y + 0.15 * gs.glineheight, x1, x2);
}

}  // namespace tlx

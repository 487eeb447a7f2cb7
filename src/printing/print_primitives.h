// The layout primitives of every report page: job set-up and printer settings, the page header,
// text, numbers, amounts, rules, and their copies in the export grids. They draw on the page writer's
// device in a printed pass (gprinting) and only store in a silent one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/number_format.h"
#include "platform/system_printer_profile.h"
#include "printing/page_writer.h"
#include "printing/print_settings.h"

namespace tlx {

// The report title at the top left of every page (with its trailing blank).
inline const std::string kProductLine = "The Tellerix Bank Game, Version XII ";
// The dash between the parts of a page title.
inline const std::string kEmDash = "\xE2\x80\x94";
// The one pattern of amounts, and the pattern of their export copies.
inline constexpr std::string_view kAmountPattern = "#####.000;(#####.000)";
inline constexpr std::string_view kAmountExportPattern = "0.000";

// The grid the pages place their texts on: a column is an eighth of the sheet's width and a row a
// seventieth of its height.
inline constexpr int kGridColumns = 8;
inline constexpr int kGridRows = 70;

// The report font sizes the reports print in and the font chooser takes, in points, and the size of
// a settings file that names none.
constexpr double kMinFontSize = 4, kMaxFontSize = 14;
constexpr float kDefaultFontSize = 10;

// The one reading of a font size, for the settings file's "FONTSIZE", the font chooser's size box,
// the options dialog's notes and the print alike: the size when the whole text (blanks around it
// aside) is a decimal number ("10", "10.5", "+9.5") from 4 to 14 as a single holds it; nullopt for
// anything else ("10abc", "1e1", "2,5", "3", "99", "", a number in other digits).
std::optional<float> FontSizeOfText(std::string_view text);
// The size the reports print in for a "FONTSIZE" text: the size it names, else 10 points.
float ReportFontSizeOf(std::string_view text);
// Why the reports do not print in the size a "FONTSIZE" text names, for the teacher: "the settings
// file's FONTSIZE=99 is not a font size from 4 to 14: the reports print in 10 points". Empty when the
// text names a size, and when it is blank or 0, the way a settings file says it names no size.
std::string FontSizeSettingNote(std::string_view text);

// Sets up the print state and the printer for a new job: product line, style constants, tab
// stops, the report font that the settings name (choice: Times New Roman when none is named; the
// size as a single, 10 points when it is no size from 4 to 14, 0 among them), the grid units of
// the printer's page, first-page flag.
void InitPrinter(PageWriter& pw, const ReportPrinterChoice& choice);
// Takes the printer that the settings name (choice) for a print run; when no printer is named, the
// default printer. The game's printer becomes the program's default printer for the run, in the
// program's printer profile when there is one.
void LoadPrinterSettings(PrinterChoice& printer, const ReportPrinterChoice& choice,
                         SystemPrinterProfile* printers);
// Makes the printer that was the default when the settings were read the default again.
void RestoreDefaultPrinter(const PrinterChoice& printer, SystemPrinterProfile* printers);

// Ends the last sheet (not on the first printed page of a job, never in a silent pass) and puts
// the header of the page described by gpage, gpagebank and gpagetitle; grow = 5.
void StartPage(PageWriter& pw);
// Describes the page (gpage, gpagebank, gpagetitle) and starts it: every report page begins here.
void StartPage(PageWriter& pw, int16_t page, int16_t bank, const std::string& title);
// The title of the print job whose first sheet is the page described by gpage and gpagebank: its
// PDF file's name without folder and extension ("Fall Term Bank 1 Quarter 3-4").
std::string JobTitle(const PageWriter& pw);
// The heading on the right of a page's header, e.g. "Bank no. 3 — Period 2.3, Page 5".
std::string PageHeading(const PageWriter& pw);

// Draws the text at row (the caller's row: an overflow past 70 starts a new sheet and, when row
// is pw.grow, moves it to 5) and column, aligned by style, and stores it as the label of cell.
void PrintText(PageWriter& pw, const std::string& text, Single& row, Single col, Single colEnd, int style,
               int cell);
void PrintText(PageWriter& pw, const std::string& text, double row, Single col, Single colEnd, int style,
               int cell);
// Stores the text as the label of (gpage, cell) without drawing it.
void StoreText(PageWriter& pw, const std::string& text, int cell);
void StoreText(PageWriter& pw, const std::string& text, Single row, Single col, Single colEnd, int style,
               int cell);
// A text whose "|" separate lines drawn on successive rows; cell gets the last line.
void PrintTextLines(PageWriter& pw, const std::string& text, Single& row, Single col, Single colEnd,
                    int style, int cell);
void PrintTextLines(PageWriter& pw, const std::string& text, double row, Single col, Single colEnd, int style,
                    int cell);
// Stores a "|"-separated text as one label, each "|" a blank.
void StoreTextLines(PageWriter& pw, const std::string& text, int cell);
void StoreTextLines(PageWriter& pw, const std::string& text, Single row, Single col, Single colEnd, int style,
                    int cell);

// Left and right edge, in column units, of a text as PrintText would place it.
struct TextExtent {
    Single left, right;
};
TextExtent MeasureText(PageWriter& pw, const std::string& text, Single col, Single colEnd, int style);
// The smallest left and largest right edge over the lines of a "|"-separated text.
TextExtent MeasureTextLines(PageWriter& pw, const std::string& text, Single col, Single colEnd, int style);
// Prints a value already formatted as PrintNumber prints its own (a closing bracket hangs past a
// right-aligned column), with no export copy.
void PrintNumberText(PageWriter& pw, const std::string& text, Single& row, Single col, Single colEnd,
                     int style);

// Prints the value with the pattern (the text goes to label cell 0) and stores its plain decimal
// copy in gexportcell(gpage, cell, gexportbank).
void PrintNumber(PageWriter& pw, Single value, Single& row, Single col, Single colEnd, int style,
                 std::string_view pattern, int cell);
void PrintNumber(PageWriter& pw, Single value, double row, Single col, Single colEnd, int style,
                 std::string_view pattern, int cell);
// PrintNumber with the amount pattern; the copy has three decimals.
void PrintAmount(PageWriter& pw, Single value, Single& row, Single col, Single colEnd, int style, int cell);
void PrintAmount(PageWriter& pw, Single value, double row, Single col, Single colEnd, int style, int cell);
// Only the export copy (the other arguments of the printing forms are accepted and not used).
void StoreNumber(PageWriter& pw, Single value, std::string_view pattern, int cell);
void StoreNumber(PageWriter& pw, Single value, Single row, Single col, Single colEnd, int style,
                 std::string_view pattern, int cell);
void StoreAmount(PageWriter& pw, Single value, int cell);
void StoreAmount(PageWriter& pw, Single value, Single row, Single col, Single colEnd, int style, int cell);

// Decimals of the export copy: for PrintNumber the characters after the last "." of the pattern
// (trailing blanks removed), 0 without a "."; for StoreNumber the same, but a pattern without "."
// counts its whole length.
int PrintExportDecimals(std::string_view pattern);
int StoreExportDecimals(std::string_view pattern);
// The value with the pattern "0." and n zeros.
std::string ExportText(Single value, int n);

// A line at the top of row from x1 to x2 (column units; 0 means the last text's start or end).
void DrawRule(PageWriter& pw, Single row, Single x1, Single x2);
// A line under the text of row (at row + 1).
void DrawUnderline(PageWriter& pw, Single row, Single x1, Single x2);
// Two lines under the text of row, at row + 1 and row + 1.15, from x1 to x2 exactly.
void DrawDoubleUnderline(PageWriter& pw, Single row, Single x1, Single x2);

}  // namespace tlx

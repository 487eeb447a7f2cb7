// The comma-separated file of a bank: every exported label of its pages with the bank's value, in
// page and cell order, in the Windows-1252 code page a spreadsheet of the classroom expects.
#pragma once

#include <string>
#include <vector>

#include "filesafety/in_place_finish.h"
#include "printing/page_writer.h"

namespace tlx {

// The file's bytes from the export grids for bank b: one line per labelled cell of pages 1..18,
// "<no-break space><label>","<value>" and CR LF, a quote inside a field doubled. A character the
// code page lacks is written "?"; changed, when given, gets each field (as it was) that had one.
std::string BankExportText(const ExportGrids& grids, int b, std::vector<std::string>* changed = nullptr);
// Writes the file of bank b for the printed quarter into the program folder under the run's names,
// replacing any file of that name as ReplaceFileContents does (a failed or killed write leaves it
// whole, old or new). Returns false, with a reason in error when given, when it cannot; advice,
// when given, then learns what the refusal said to do beyond its words. found, when given, learns
// what finishing a cut-off save of the file found (FinishInPlaceWrite).
bool WriteBankExportFile(const ExportGrids& grids, const ReportFileNaming& naming, int b,
                         std::string* error = nullptr, std::vector<std::string>* changed = nullptr,
                         InPlaceNotes* found = nullptr, WriteAdvice* advice = nullptr);
// For the status line after a print: which of the names (the game's, the banks') the CSV files
// wrote with "?" in changed fields, and how: "the CSV files write "Łódź" as "?ód?": the
// Windows-1252 code page they are written in lacks letters of that name", in UTF-8, the kept
// letters as typed. Empty when none.
std::string CodePageNote(const std::vector<std::string>& names, const std::vector<std::string>& changed);

}  // namespace tlx

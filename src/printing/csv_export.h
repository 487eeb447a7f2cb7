// The comma-separated file of a bank: every exported label of its pages with the bank's value, in
// page and cell order, in the Windows-1252 code page a spreadsheet of the classroom expects.
#pragma once

#include <string>

#include "printing/page_writer.h"

namespace tlx {

// The file's bytes from the export grids for bank b: one line per labelled cell of pages 1..18,
// "<no-break space><label>","<value>" and CR LF, a quote inside a field doubled.
std::string BankExportText(const ExportGrids& grids, int b);
// Writes the file of bank b for the printed quarter into the program folder under the run's names,
// replacing any file of that name atomically. Returns false, with a reason in error when given,
// when it cannot.
bool WriteBankExportFile(const ExportGrids& grids, const ReportFileNaming& naming, int b,
                         std::string* error = nullptr);

}  // namespace tlx

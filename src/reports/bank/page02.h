// Bank report page 2: footnotes 1 to 11 to the statements of financial condition; footnotes 1 to 5
// on the left, 7 to 11 on the right and footnote 6, the loan account activity, across the sheet.
#pragma once

#include <cstdint>

#include "printing/page_writer.h"
#include "state/model_state.h"

namespace tlx {

// The whole page for bank b: set-up, footnotes 1 to 5 and 7, then footnotes 8 to 11 and 6.
void PrintBankPage2(const ModelState& model, PageWriter& pw, int16_t b);
// Footnotes 8 to 11 (capital notes, service charges, CD portfolio, municipal defaults), from the
// row pw.grow holds; leaves pw.grow on the last line printed.
void PrintBankPage2Notes8To11(const ModelState& model, PageWriter& pw, int16_t b);
// Footnote 6, the loan account activity, with its heading on row pw.grow; leaves pw.grow on its
// last line, 19 rows lower.
void PrintBankPage2Note6(const ModelState& model, PageWriter& pw, int16_t b);

}  // namespace tlx

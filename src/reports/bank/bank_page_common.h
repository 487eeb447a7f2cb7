// Small helpers shared by the bank report pages: the reserved export labels that close a page,
// blank trimming of names and composed texts, and the running left edge of a group of amounts.
#pragma once

#include <string>

#include "platform/text_trim.h"
#include "printing/page_writer.h"
#include "printing/print_primitives.h"
#include "state/model_state.h"
#include "state/numeric.h"

namespace tlx::bankpage {

// Cells 357..381 carry the labels "Reserved 1" .. "Reserved 25" and no values, so every page's
// block of the comma-separated file has the same length. A page that keeps figures of its own in
// the first of those cells stores the labels from "Reserved <first>" on.
inline void StoreReservedLabels(PageWriter& pw, int first = 1) {
    for (int i = first; i <= 25; ++i) StoreText(pw, "Reserved " + std::to_string(i), 356 + i);
}

// The bank's name as the pages show it after their first: without leading and trailing blanks.
// (The first page's title carries the name as it is stored.)
inline std::string BankName(const ModelState& model, int b) {
    return TrimBlanks(model.gbankname(b));
}

// The leftmost start of the amounts printed in one column of a group: a rule above or under the
// group's total spans from it to the column's right edge, so it covers the widest amount.
struct RuleEdge {
    Single x;
    void Reset(Single rightEdge) { x = rightEdge; }
    // After an amount of the group: the start of the text just printed may lie further left.
    void Track(const PageWriter& pw) { x = MinS(x, pw.grulex1); }
};

}  // namespace tlx::bankpage

// Where the items of a bank vector sit that items.h names by their first place only: last quarter's
// items, the carried items in either layout, last quarter's securities totals and the rows of the
// capital-notes table.
#pragma once

#include "state/items.h"

namespace tlx {

// Item k (1..150) as it stood at the end of last quarter: the working layout keeps it at 600 + k
// (items.h names each one with the prefix Prev).
constexpr int LastQuarterItem(int k) {
    return 600 + k;
}

// The state carried from quarter to quarter, k = 1..168: its own place 751..918 in the working
// layout, and its place 601..768 in the starting position's layout, which the input stage uses
// between the two stages of the carry-over.
constexpr int CarriedItem(int k) {
    return 750 + k;
}
constexpr int CarriedItemAtStart(int k) {
    return 600 + k;
}

// The securities totals 950..974, and where last quarter's are kept (925..949).
constexpr int SecuritiesTotals = MuniBParTotal;
constexpr int SecuritiesTotalsLast = 974;
constexpr int LastQuarterSecuritiesTotal(int item) {
    return item - 25;
}

// The capital-notes table: four issues of four items each, maturity label, rate, amount
// outstanding and amount issued. Issue 1 holds the notes of the starting position; new issues go
// to issues 2 to 4.
constexpr int CapitalNoteLabel(int issue) {
    return CapitalNotesTable + 4 * (issue - 1);
}
constexpr int CapitalNoteRate(int issue) {
    return CapitalNoteLabel(issue) + 1;
}
constexpr int CapitalNoteOutstanding(int issue) {
    return CapitalNoteLabel(issue) + 2;
}
constexpr int CapitalNoteIssued(int issue) {
    return CapitalNoteLabel(issue) + 3;
}

// The quarter label in which this quarter's 1-year CDs mature (the place between the CD ladder
// items that items.h leaves unnamed).
constexpr int CDMaturityLabel = 783;

static_assert(CarriedItem(168) == 918 && CapitalNoteIssued(4) == CapitalNotesTableLast &&
              LastQuarterItem(150) == PrevNotesFlagCopy);

}  // namespace tlx

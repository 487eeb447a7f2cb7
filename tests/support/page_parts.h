// The parts a report page is printed from, without the store of the open game that holds them in
// the program: the model state of the run, the print settings the job starts from, and the quarter
// printed.
#pragma once

#include <memory>

#include "printing/print_settings.h"
#include "state/model_state.h"

namespace tlx::test {

struct PageParts {
    ModelState model;
    PrintSettings print;
    PrintedQuarter printedQuarter;
};

// Empty parts (allocated on the heap: the model state is large).
inline std::unique_ptr<PageParts> MakePageParts() {
    return std::make_unique<PageParts>();
}

}  // namespace tlx::test

// The parts a report page is printed from, without the store of the open game that holds them in
// the program: the model state of the run, the print settings the job starts from, and the quarter
// printed.
#pragma once

#include <cstdint>
#include <memory>

#include "printing/print_settings.h"
#include "state/model_state.h"

namespace tlx::test {

struct PageParts {
    ModelState model;
    PrintSettings print;
    int16_t printedCycle = 0;  // the quarter printed, an index of the period tables
};

// Empty parts (allocated on the heap: the model state is large).
inline std::unique_ptr<PageParts> MakePageParts() {
    return std::make_unique<PageParts>();
}

}  // namespace tlx::test

// The parts of an open game that the print run and the report dialog read and write, without the
// store of the open game that holds them in the program.
#pragma once

#include <memory>

#include "printing/print_settings.h"
#include "state/model_state.h"

namespace tlx::test {

struct PrintParts {
    ModelState model;
    PrintSettings print;
    PrinterChoice printer;
    PrintOutcome printOutcome;
    ReportsReload reportsReload;
};

// Empty parts (allocated on the heap: the model state is large).
inline std::unique_ptr<PrintParts> MakePrintParts() {
    return std::make_unique<PrintParts>();
}

}  // namespace tlx::test

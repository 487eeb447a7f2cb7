// The page writer a print run hands to each report page: the device that the page's primitives
// draw on and measure with, for the length of that run.
#pragma once

#include "printing/print_device.h"

namespace tlx {

// What a report page writes through. The run that makes it owns the device; a page holds the
// writer only while it is being laid out.
struct PageWriter {
    PrintDevice& device;
};

}  // namespace tlx

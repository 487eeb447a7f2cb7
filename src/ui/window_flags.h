// The windows' idle wait: whether the mouse moved over the main window since a run ended or a bank's
// reports were printed. The main window owns it and lends it to the report dialog.
#pragma once

#include <cstdint>

namespace tlx::ui {

struct WindowFlags {
    int16_t gmousemoved = 0;
};

}  // namespace tlx::ui

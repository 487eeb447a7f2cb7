// Whether the mouse moved over the main window since a run ended or a bank's reports were printed:
// the one flag the idle timers of the main window and the report dialog watch. The main window
// owns it and lends it to the report dialog.
#pragma once

#include <cstdint>

namespace tlx::ui {

struct MouseMoved {
    int16_t gmousemoved = 0;
};

}  // namespace tlx::ui

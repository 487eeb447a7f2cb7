// Entry into the windows: builds the main window and runs the event loop.
#pragma once

class QApplication;

namespace tlx::ui {
int RunApplication(QApplication& app);
}

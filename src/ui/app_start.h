// Entry into the windows: the program folder, then the main window and its event loop.
#pragma once

#include <QString>

class QApplication;

namespace tlx::ui {

// The program folder: the folder named by TELLERIX_HOME when it is set, else "Tellerix" in the
// user's documents folder as the desktop names it. Created when missing; on failure returns an
// empty text and says why in error.
QString PrepareProgramHome(QString* error);

int RunApplication(QApplication& app);

}  // namespace tlx::ui

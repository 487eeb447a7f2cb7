// Entry into the windows: the program folder, then the main window and its event loop.
#pragma once

#include <QString>

class QApplication;

namespace tlx::ui {

// The program folder as DefaultProgramFolder decides it (TELLERIX_HOME, else "Tellerix" in the
// user's documents folder), created when missing (made, when given, tells whether it was), reached
// as the file layer reaches it (PrepareProgramFolder: no other account's link followed); on failure
// returns an empty text and says why in error, the system's reason included.
QString PrepareProgramHome(QString* error, bool* made = nullptr);

int RunApplication(QApplication& app);

}  // namespace tlx::ui

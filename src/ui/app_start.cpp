// Entry into the windows. The main window replaces this placeholder start-up.
#include "ui/app_start.h"

#include <QApplication>

namespace tlx::ui {
int RunApplication(QApplication& app) { return app.exec(); }
}  // namespace tlx::ui

// Entry into the windows: the program's printers, the game state and the main window's start-up.
#include "ui/app_start.h"

#include <QApplication>
#include <QStringList>

#include "platform/system_printer_profile.h"
#include "state/game_state.h"
#include "ui/main_window.h"
#include "ui/qt_printer_catalog.h"

namespace tlx::ui {

int RunApplication(QApplication& app) {
    QtPrinterCatalog catalog;
    SystemPrinterProfile printers(catalog);
    std::unique_ptr<GameState> gs = MakeGameState();
    gs->gprinterprofile = &printers;

    StartupOptions options;
    options.commandLine = QCoreApplication::arguments().mid(1).join(' ').toStdString();
    app.setQuitOnLastWindowClosed(false);
    TlxMain window(*gs);
    window.main(options);
    return app.exec();
}

}  // namespace tlx::ui

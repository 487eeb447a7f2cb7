// Entry into the windows: the program's printers, the game state and the main window's start-up.
#include "ui/app_start.h"

#include <QApplication>
#include <QStringList>

#include "platform/registry_store.h"
#include "platform/system_printer_profile.h"
#include "state/game_state.h"
#include "ui/main_window.h"
#include "ui/qt_printer_catalog.h"
#include "ui/report_dialog.h"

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
    // The PDF route's registry values live as long as the program.
    RegistryStore registry;
    window.setReportOpener(
        [&registry](GameState& state, QWidget* parent) { ShowReportDialogAndPrint(parent, state, &registry); });
    window.main(options);
    return app.exec();
}

}  // namespace tlx::ui

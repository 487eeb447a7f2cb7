// Entry into the windows: the program's printers, the game state and the main window's start-up.
#include "ui/app_start.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <functional>
#include <utility>

#include "commands/game_state.h"
#include "commands/main_commands.h"
#include "filesafety/program_folder.h"
#include "platform/program_info.h"
#include "platform/registry_store.h"
#include "platform/system_printer_profile.h"
#include "ui/main_window.h"
#include "ui/message_boxes.h"
#include "ui/qt_printer_catalog.h"
#include "ui/report_dialog.h"
#include "ui/ui_common.h"

namespace tlx::ui {

QString PrepareProgramHome(QString* error, bool* made) {
    if (made) *made = false;
    // The games live in a folder of the user's own, never beside the executable: a rebuild may
    // delete that folder and an installation may not let us write it. Which folder that is, the
    // platform layer alone decides, so that the windows and the core never disagree.
    // The folder's name is kept as the bytes the system gave: a name that is not UTF-8 would come
    // back from a QString as another folder, made anew beside the class's.
    const std::string bytes = DefaultProgramFolder();
    const QString folder = Q(bytes);
    if (folder.isEmpty()) {
        if (error)
            *error = "The home folder of this account is not known; set " + QString(kProgramHomeVariable) +
                     " to the folder for the games.";
        return {};
    }
    // The folder is looked at, and made where missing, only through the file layer: it may be a
    // class's, and a colleague's link on the way to it is not followed.
    std::string why;
    if (!PrepareProgramFolder(bytes, &why, made)) {
        if (error) *error = Q(why);
        return {};
    }
    return folder;
}

int RunApplication(QApplication& app) {
    QString problem;
    bool made = false;
    const QString home = PrepareProgramHome(&problem, &made);
    if (home.isEmpty()) {
        // A folder's name as it is, "<" and "&" included, and a long one shortened to fit.
        QMessageBox box(QMessageBox::Critical, QString::fromStdString(kProgramTitle), QString(),
                        QMessageBox::Ok);
        SetMessageText(box, problem);
        box.exec();
        return 1;
    }
    SetProgramFolder(DefaultProgramFolder());  // the bytes, as PrepareProgramHome used them
    SetProgramFolderMade(made);

    QtPrinterCatalog catalog;
    SystemPrinterProfile printers(catalog);
    // The open game's whole state, for as long as the program runs.
    std::unique_ptr<GameState> store = MakeGameState();

    StartupOptions options;
    options.commandLine = QCoreApplication::arguments().mid(1).join(' ').toStdString();
    app.setQuitOnLastWindowClosed(false);
    TlxMain window(*store, &printers);
    // The PDF route's registry values live as long as the program.
    RegistryStore registry;
    window.setReportOpener([&printers, &registry, &window](GameState& gs, QWidget* parent,
                                                           std::function<void()> closed) {
        ShowReportDialogAndPrint(parent, gs, &printers, &registry, &window.mouseMoved(), std::move(closed));
    });
    window.main(options);
    return app.exec();
}

}  // namespace tlx::ui

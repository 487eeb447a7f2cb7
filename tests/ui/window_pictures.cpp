// A tool for the developer, not a test: pictures of the program's windows, saved as PNG files in
// the folder named, to look at after a change to a window (README, "Pictures of the windows").
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest/QtTest>
#include <cstdio>

#include "pages.h"
#include "platform/profile_file.h"
#include "ui/about_form.h"
#include "ui/main_window.h"
#include "ui/options_dialog.h"
#include "ui/printer_font_choice.h"
#include "ui_test_game.h"

using namespace tlx;
using namespace tlx::ui;

namespace {

// Clicks a button as a user does, and lets the window show what it leads to.
void Click(QPushButton* b) {
    QTest::mouseClick(b, Qt::LeftButton);
    test::Settle();
}

// A game of seven banks with long names, run, and the windows a teacher meets, in the folder: the
// splash, the printer and font choices, the main window and its menus, the options' tabs, and the
// about box with and without its diagnostics.
void TakePictures(const QString& dir) {
    test::UiProgram p;
    test::WriteGame(p, 7, 7);
    WritePrivateProfileString("Data01", "Instructor", "Professor Maria Gonzalez-Whitfield", p.Ini());
    WritePrivateProfileString("Data01", "Assistant", "Jonathan Appleseed", p.Ini());
    WritePrivateProfileString("Data01", "Course", "FIN 4410 Commercial Bank Management", p.Ini());
    WritePrivateProfileString("Data01", "Section", "Tuesday and Thursday 9:30", p.Ini());
    WritePrivateProfileString("DATA", "FONT", "Liberation Serif", p.Ini());
    WritePrivateProfileString("DATA", "fontsize", "10.5", p.Ini());
    TlxMain w(*p.gs, &p.profile);
    const test::OnPage onPage([&](QDialog& d) {
        if (auto* parms = qobject_cast<Parms*>(&d)) {
            for (int t = 0; t < 4; ++t) {
                parms->tabs()->setCurrentIndex(t);
                parms->grab().save(dir + QString("/options_tab%1.png").arg(t));
            }
        }
    });
    SplashWindow splash;
    splash.grab().save(dir + "/splash.png");
    FontChooser fonts(PrinterFonts(), "Liberation Serif", "10.5");
    fonts.grab().save(dir + "/font_chooser.png");
    PrinterChooser printers({"Laser", "Ink", "PDF File"}, "Ink");
    printers.grab().save(dir + "/printer_chooser.png");
    w.main(test::QuickStart());
    test::Settle();
    Click(w.runButton());
    w.grab().save(dir + "/main.png");
    // The status line with the keyboard, as Tab leaves it there: its focus shows as the buttons' does.
    w.statusLine()->setFocus(Qt::TabFocusReason);
    test::Settle();
    w.grab().save(dir + "/main_status_focus.png");
    for (QAction* menu : w.menuBar()->actions()) {
        menu->menu()->adjustSize();
        menu->menu()->grab().save(dir + "/menu_" + menu->text().remove('&') + ".png");
    }
    Click(w.optionsButton());
    w.aboutAction()->trigger();
    test::Settle();
    w.aboutForm()->grab().save(dir + "/about.png");
    QTest::mouseClick(w.aboutForm()->icon(), Qt::LeftButton);
    w.aboutForm()->grab().save(dir + "/about_diagnostics.png");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n  saves pictures of the program's windows in FOLDER\n",
                     argv[0]);
        return 2;
    }
    // The pictures need no display: drawn offscreen unless a platform is named.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString dir = QDir(QApplication::arguments().at(1)).absolutePath();
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "cannot make the folder %s\n", qPrintable(dir));
        return 1;
    }
    TakePictures(dir);
    std::printf("pictures of the windows are in %s\n", qPrintable(dir));
    return 0;
}

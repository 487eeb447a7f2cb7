// The program as the X key tests start it: a game of its own, its one window, the report dialog
// put together as the program does (printing to a recording device), and the pages it shows.
#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QString>
#include <QtTest/QtTest>
#include <functional>
#include <utility>

#include "commands/game_state.h"
#include "double_press.h"
#include "platform/registry_store.h"
#include "printing/recording_device.h"
#include "reports/report_pages.h"
#include "ui/main_window.h"
#include "ui/page_stack.h"
#include "ui/report_dialog.h"
#include "ui_test_game.h"
#include "x_typist.h"

namespace tlx::test {

// A scratch program folder with game 1 written into it before any window reads it.
struct XGame {
    XGame(int cycle, int decidedThrough) { WriteGame(p, cycle, decidedThrough); }
    UiProgram p;
};

// The program on the game written at the cycle given (decided through decidedThrough, see
// WriteGame), with its window made but not yet shown.
struct XProgram : XGame {
    XProgram(int cycle, int decidedThrough) : XGame(cycle, decidedThrough), w(*p.gs, &p.profile) {
        w.setReportOpener([this](GameState& game, QWidget* parent, std::function<void()> closed) {
            ui::ShowPage(parent, new ui::ReportDialog(game, device, registry, pages, &p.profile, parent),
                         std::move(closed));
            ++reportsOpened;
        });
        // Each page the program shows in place of its main page, as the teacher sees it come.
        QObject::connect(w.pages(), &QStackedWidget::currentChanged, w.pages(), [this] {
            if (auto* page = qobject_cast<QDialog*>(w.pages()->currentWidget())) {
                open = page;
                ++opened;
            }
        });
    }

    // Shows the window with the keyboard, as a window manager gives it to the window the teacher
    // works in, and waits out the double-click interval: the first key typed is a press of its own.
    void Start() {
        w.main(QuickStart());
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        Xdotool({"windowfocus", "--sync", QString::number(w.winId())});
        QVERIFY(QTest::qWaitForWindowActive(&w));
        WaitPastDoubleClickInterval();
    }

    // A Run clicked once, and the double-click interval waited out after it.
    void RunOnce() {
        w.runButton()->click();
        WaitPastDoubleClickInterval();
    }

    ui::TlxMain w;
    RecordingDevice device;
    RegistryStore registry;
    const ReportPages pages = StandardReportPages();
    int reportsOpened = 0;
    // The page last shown in place of the main page while it is open, and how many were shown.
    QPointer<QDialog> open;
    int opened = 0;
};

}  // namespace tlx::test

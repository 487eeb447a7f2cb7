// The dialog shown before the window it replaces hides, and that window shown again before the
// dialog goes.
#include "ui/window_handover.h"

#include <QDialog>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace tlx::ui {

namespace {

// How long the window that opened a dialog stays under it at most, waiting for the window system to
// hand the dialog the keyboard.
constexpr int kHandoverLimitMs = 3000;

// Whether the keyboard has left from: to a window of the program's other than it, or to none of
// them (another program has it).
bool KeyboardLeft(const QWidget& from) {
    const QWindow* focus = QGuiApplication::focusWindow();
    return focus != from.windowHandle();
}

}  // namespace

int RunInPlaceOf(QWidget& from, QDialog& dialog, const DialogRunner& runner) {
    QPointer<QWidget> opener(&from);
    const bool handing = from.isVisible();
    if (handing) {
        // From shows again as the dialog goes, whatever closes it: told before the window system
        // unmaps the dialog, which then hands the keyboard back to from (early_modal_keys.h). Set
        // before the dialog first shows, so that it comes before the keys' own watch of the dialog.
        dialog.setModal(true);
        dialog.winId();
        QObject::connect(dialog.windowHandle(), &QWindow::visibleChanged, &dialog, [opener](bool visible) {
            if (!visible && opener) opener->show();
        });
        dialog.show();
        if (!KeyboardLeft(from)) {
            QEventLoop wait;
            const QMetaObject::Connection moved =
                QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &wait, [&] {
                    if (KeyboardLeft(from)) wait.quit();
                });
            QTimer::singleShot(kHandoverLimitMs, &wait, &QEventLoop::quit);
            wait.exec();
            QObject::disconnect(moved);
        }
        // Keys typed before the dialog had the keyboard, handed to it meanwhile, may have closed it
        // already (Escape): it is done, and is not shown again.
        if (!dialog.isVisible()) return dialog.result();
        if (opener) opener->hide();
    }
    const int result = RunDialog(runner, dialog);
    if (handing && opener) opener->show();
    return result;
}

}  // namespace tlx::ui

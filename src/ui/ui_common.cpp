// The windows' shared basics.
#include "ui/ui_common.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tlx::ui {

QFont WindowFont() {
    QFont f;
    // Qt takes the first of these families the system has.
    f.setFamilies({"Liberation Sans", "Arial", "DejaVu Sans"});
    f.setPixelSize(12);
    return f;
}

void CentreOnScreen(QWidget* w) {
    QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    // With no screen at all, the window stays where it was.
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // The halves round down: a 760-wide window on a 1920-wide area starting at 0 goes to x 580.
    w->move(area.x() + (area.width() - w->width()) / 2, area.y() + (area.height() - w->height()) / 2);
}

}  // namespace tlx::ui

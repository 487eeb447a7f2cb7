// Presses made twice as a user makes them, through the window as the window system delivers
// them: a double-click on a control, a key typed twice.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QtTest/QtTest>

namespace tlx::test {

// Makes the desktop's double-click interval long while it lives: a key typed twice stays one
// double tap however long a slow build takes over the step between the two presses (a sanitizer
// build on a machine loaded three times over its cores takes seconds over one). Made after the
// first press, so that the first is measured against presses before it as usual. (A
// double-click's two presses carry one time, as the test library makes them.)
class LongDoubleClickInterval {
  public:
    LongDoubleClickInterval() : usual_(QApplication::doubleClickInterval()) {
        QApplication::setDoubleClickInterval(60000);
    }
    ~LongDoubleClickInterval() { QApplication::setDoubleClickInterval(usual_); }
    LongDoubleClickInterval(const LongDoubleClickInterval&) = delete;
    LongDoubleClickInterval& operator=(const LongDoubleClickInterval&) = delete;

  private:
    int usual_;
};

// Where a control lies in its window, as a mouse press on the window names it.
inline QPoint InWindow(const QWidget* control) {
    return control->mapTo(control->window(), control->rect().center());
}

// A double-click on the control, made on its window.
inline void DoubleClick(QWidget* control) {
    QTest::mouseDClick(control->window()->windowHandle(), Qt::LeftButton, {}, InWindow(control));
}

// A click on the control, made on its window.
inline void ClickOnWindow(QWidget* control) {
    QTest::mouseClick(control->window()->windowHandle(), Qt::LeftButton, {}, InWindow(control));
}

// A press of a key no window takes, as a test begins. The tests of one program may run one after
// another in one process, where the press that ended the test before would otherwise be armed:
// the test's own first press, were it the same, would be held back as its repeat.
inline void ForgetEarlierPresses() {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F35, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F35, Qt::NoModifier);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &press);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &release);
}

// Waits out the double-click interval: a press made after it is a new one.
inline void WaitPastDoubleClickInterval() {
    QTest::qWait(QApplication::doubleClickInterval() + 50);
}

}  // namespace tlx::test

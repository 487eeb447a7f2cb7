// What the X key tests share: keys typed through the X server by xdotool, as a typist types them,
// and a wait for a key to have reached the program and acted, instead of a wait of fixed length.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QStringList>
#include <QTabBar>
#include <QTimer>
#include <QtTest/QtTest>
#include <functional>
#include <utility>

namespace tlx::test {

// Runs xdotool with the arguments (its own commands, such as "key --delay 5 alt+d 2") and waits
// until it has ended: the keys are then in the server's queue.
inline void Xdotool(const QStringList& arguments) {
    QProcess xdotool;
    xdotool.start("xdotool", arguments);
    QVERIFY2(xdotool.waitForStarted(), "xdotool did not start");
    QVERIFY2(QTest::qWaitFor([&] { return xdotool.state() == QProcess::NotRunning; }, 20000),
             "xdotool did not end");
    QCOMPARE(xdotool.exitStatus(), QProcess::NormalExit);
    QCOMPARE(xdotool.exitCode(), 0);
}

// Calls then() once a key's release has reached the control that has the focus and been handled:
// every key typed before it has acted by then. (A key the window holds a moment, typed at once
// after a page closed, reaches its window first and the control only once it acts.)
class OnRelease : public QObject {
  public:
    OnRelease(Qt::Key key, std::function<void()> then) : key_(key), then_(std::move(then)) {
        qApp->installEventFilter(this);
    }
    ~OnRelease() override { qApp->removeEventFilter(this); }
    bool Done() const { return !then_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (then_ && watched->isWidgetType() && event->type() == QEvent::KeyRelease &&
            static_cast<QKeyEvent*>(event)->key() == key_)
            QTimer::singleShot(0, this, std::exchange(then_, nullptr));
        return false;
    }

  private:
    Qt::Key key_;
    std::function<void()> then_;
};

// What the window's focus holds: a box's text, or the tab a tab bar is on.
inline QString FocusHolds(const QWidget& window) {
    const QWidget* focus = window.focusWidget();
    if (const auto* box = qobject_cast<const QLineEdit*>(focus)) return box->text();
    if (const auto* tabs = qobject_cast<const QTabBar*>(focus))
        return QString("tab %1 of %2").arg(tabs->currentIndex() + 1).arg(tabs->count());
    return QString("(the focus is on %1)").arg(focus ? focus->metaObject()->className() : "nothing");
}

}  // namespace tlx::test

// What the X key tests share: keys typed through the X server by xdotool, as a typist types them,
// and a wait for a key to have reached the program and acted, instead of a wait of fixed length.
#pragma once

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QStringList>
#include <QTabBar>
#include <QTimer>
#include <QWidget>
#include <QtTest/QtTest>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tlx::test {

// Fails the test case unless it runs on the X platform, with xdotool at hand to type.
inline void RequireXServerAndXdotool() {
    QVERIFY2(QGuiApplication::platformName() == "xcb", "run with -platform xcb under an X server");
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is not installed");
}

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

// Runs xdotool as Xdotool does while the program is busy: it handles nothing until xdotool has
// ended, and then reads the keys typed meanwhile all at once, as a program held up by a loaded
// machine or a long step does.
inline void XdotoolWhileBusy(const QStringList& arguments) {
    QProcess xdotool;
    xdotool.start("xdotool", arguments);
    QVERIFY2(xdotool.waitForStarted(), "xdotool did not start");
    QVERIFY2(xdotool.waitForFinished(20000), "xdotool did not end");
    QCOMPARE(xdotool.exitStatus(), QProcess::NormalExit);
    QCOMPARE(xdotool.exitCode(), 0);
}

// Tells which of the program's windows the X server has given the keyboard by a grab (as a menu
// takes it once its window is on the screen), seen before the program's own filters of the window
// system's events.
class KeyboardGrabs : public QAbstractNativeEventFilter {
  public:
    KeyboardGrabs() { qApp->installNativeEventFilter(this); }
    ~KeyboardGrabs() override { qApp->removeNativeEventFilter(this); }
    KeyboardGrabs(const KeyboardGrabs&) = delete;
    KeyboardGrabs& operator=(const KeyboardGrabs&) = delete;

    bool Took(const QWidget* window) const {
        return window && window->windowHandle() &&
               taken_.contains(static_cast<xcb_window_t>(window->winId()));
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_FOCUS_IN) return false;
        const auto* focus = static_cast<const xcb_focus_in_event_t*>(message);
        if (focus->mode == XCB_NOTIFY_MODE_GRAB) taken_.insert(focus->event);
        return false;
    }

  private:
    QSet<xcb_window_t> taken_;
};

// The xdotool commands that type the keys, apart ms apart (xdotool names them: "alt+d", "Tab",
// "period"), to be chained with others in one run of xdotool.
inline QStringList KeysApart(int apart, const QStringList& keys) {
    return QStringList{"key", "--delay", QString::number(apart)} + keys;
}

// Makes the window an icon and brings it back, as the teacher does through the window manager,
// and waits until it has the keyboard again; the program handles its events meanwhile, as it
// would. A window manager may bring a window back without the keyboard (it judges by the time of
// the request): the window is then given it, as a click on it would.
inline void MinimiseAndRestore(QWidget& window) {
    const QString id = QString::number(window.winId());
    Xdotool({"windowminimize", "--sync", id});
    if (QTest::currentTestFailed()) return;
    QProcess activate;
    activate.start("xdotool", {"windowactivate", "--sync", id});
    QVERIFY2(activate.waitForStarted(), "xdotool did not start");
    QVERIFY2(QTest::qWaitFor([&] { return activate.state() == QProcess::NotRunning; }, 20000),
             "xdotool did not end");
    const auto active = [&] { return window.isActiveWindow() && !window.isMinimized(); };
    for (int tries = 0; tries < 20 && !QTest::qWaitFor(active, 500); ++tries) {
        QProcess focus;
        focus.start("xdotool", {"windowfocus", "--sync", id});
        focus.waitForStarted();
        (void)QTest::qWaitFor([&] { return focus.state() == QProcess::NotRunning; }, 5000);
    }
    QVERIFY2(active(), "the window did not come back with the keyboard");
}

// How many times each case runs: TLX_X_ROUNDS when set (10 to check a change by hand), else usual.
inline int Rounds(int usual) {
    bool ok = false;
    const int set = qEnvironmentVariableIntValue("TLX_X_ROUNDS", &ok);
    return ok && set > 0 ? set : usual;
}

// Processes that keep every processor busy while they live, as other programs on a loaded
// machine do.
class BusyLoops {
  public:
    explicit BusyLoops(int count) {
        for (int i = 0; i < count; ++i) {
            auto process = std::make_unique<QProcess>();
            process->start("sh", {"-c", "while :; do :; done"});
            process->waitForStarted();
            loops_.push_back(std::move(process));
        }
    }
    ~BusyLoops() {
        for (auto& process : loops_) {
            process->kill();
            process->waitForFinished();
        }
    }
    BusyLoops(const BusyLoops&) = delete;
    BusyLoops& operator=(const BusyLoops&) = delete;

  private:
    std::vector<std::unique_ptr<QProcess>> loops_;
};

// Calls then() once a key's release has reached the control that has the focus and been handled:
// every key typed before it has acted by then. (A key the window holds a moment, typed at once
// after a page closed, reaches its window first and the control only once it acts.)
class OnRelease : public QObject {
  public:
    // Once the key is released the given number of times (a key typed more than once in the
    // keys is the last only at its last release).
    OnRelease(Qt::Key key, std::function<void()> then, int times = 1)
        : key_(key), then_(std::move(then)), left_(times) {
        qApp->installEventFilter(this);
    }
    ~OnRelease() override { qApp->removeEventFilter(this); }
    bool Done() const { return !then_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!then_ || !watched->isWidgetType() || event->type() != QEvent::KeyRelease) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // One release is seen by each widget it passes on to: counted once, by its time.
        if (key->key() != key_ || key->isAutoRepeat() || key->timestamp() == seen_) return false;
        seen_ = key->timestamp();
        if (--left_ == 0) QTimer::singleShot(0, this, std::exchange(then_, nullptr));
        return false;
    }

  private:
    Qt::Key key_;
    std::function<void()> then_;
    int left_;
    ulong seen_ = 0;
};

// Waits until done() holds, at most ms milliseconds, in an event loop that blocks for its events
// as the program's own loop does (QTest::qWaitFor never blocks, and the X platform hands the input
// it held during a long command on only once the loop goes to wait). Returns done().
inline bool WaitAsTheProgram(const std::function<bool()>& done, int ms) {
    QEventLoop loop;
    QTimer check;
    check.setInterval(5);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    check.start();
    if (!done()) loop.exec();
    return done();
}

// What the window's focus holds: a box's text, or the tab a tab bar is on.
inline QString FocusHolds(const QWidget& window) {
    const QWidget* focus = window.focusWidget();
    if (const auto* box = qobject_cast<const QLineEdit*>(focus)) return box->text();
    if (const auto* tabs = qobject_cast<const QTabBar*>(focus))
        return QString("tab %1 of %2").arg(tabs->currentIndex() + 1).arg(tabs->count());
    return QString("(the focus is on %1)").arg(focus ? focus->metaObject()->className() : "nothing");
}

}  // namespace tlx::test

// Holds back the keys typed on the program's windows while working() says a command works, as the
// window system does while the command lets only repaints through: each arrives again, through the
// window system's key path, once the program next takes input after the work.
#pragma once

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest/QtTest>
#include <deque>
#include <functional>
#include <utility>

namespace tlx::test {

// A key going down, held (a repeat of its press), or coming up on the window, as the window
// system delivers it, with the time it happens.
inline void KeyOn(QWindow* window, QEvent::Type type, Qt::Key key,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false) {
    const char ascii = QTest::keyToAscii(key);
    const QString text = ascii ? QString(QChar(ascii)) : QString();
    qt_handleKeyEvent(window, type, key, modifiers, text, repeat);
}
inline void PressOn(QWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    KeyOn(window, QEvent::KeyPress, key, modifiers);
}
inline void ReleaseOn(QWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    KeyOn(window, QEvent::KeyRelease, key, modifiers);
}

// Types a key on the window as the window system delivers it (a press and a release, each with
// its time), without letting any other event through meanwhile.
inline void TypeOn(QWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    PressOn(window, key, modifiers);
    ReleaseOn(window, key, modifiers);
}

// Presses typed as a fast typist types them: each step a key going down or coming up, some
// milliseconds after the step before, so that a key may go down before the last one came up.
struct KeyStep {
    Qt::Key key;
    bool down;
    int after = 0;  // milliseconds after the step before
};
inline void Typed(QWindow* window, const QList<KeyStep>& steps) {
    for (const KeyStep& s : steps) {
        if (s.after > 0) QTest::qWait(s.after);
        KeyOn(window, s.down ? QEvent::KeyPress : QEvent::KeyRelease, s.key);
    }
}

// Hands the keys typed during a command on as the X platform does: each keeps the time it was
// typed, and they come once the program waits for input again after the work (the platform asks
// the server for them only then), never while a command still works. A key handed on with the time
// it is handed on instead would look typed after the command, however early it was typed: on a
// loaded machine, where the command outlasts the double-click interval, the repeat of the press
// that started it would act.
class HeldInput : public QObject {
  public:
    explicit HeldInput(std::function<bool()> working) : working_(std::move(working)) {
        QCoreApplication::instance()->installEventFilter(this);
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
            connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
                if (held_.empty() || working_() || handingOn_) return;
                handingOn_ = true;
                QCoreApplication::postEvent(this, new QEvent(QEvent::User));
            });
    }
    ~HeldInput() override { QCoreApplication::instance()->removeEventFilter(this); }

    // Waits, in a loop that blocks for its events as the program's own loop does, until the keys
    // held have been handed on and have acted. Returns whether they have, within ms.
    bool WaitUntilHandedOn(int ms = 10000) {
        QEventLoop loop;
        QTimer check;
        check.setInterval(5);
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            if (held_.empty()) loop.quit();
        });
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        check.start();
        if (!held_.empty()) loop.exec();
        return held_.empty();
    }

  protected:
    bool eventFilter(QObject* to, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease)
            return false;
        if (replaying_ || !event->spontaneous() || !working_()) return false;
        if (type == QEvent::ShortcutOverride) {
            event->accept();  // no shortcut fires now: the key press that follows is held
            return true;
        }
        // The window system hands the key to the window first, which passes it on to its focus.
        const auto* key = static_cast<QKeyEvent*>(event);
        QWindow* window = qobject_cast<QWindow*>(to);
        if (auto* widget = qobject_cast<QWidget*>(to)) window = widget->window()->windowHandle();
        held_.push_back({window, type, key->key(), key->modifiers(), key->text(), key->timestamp()});
        return true;
    }

    // Each key as the platform delivers one: a press first offered to the shortcuts, at the time it
    // was typed, then given to its window.
    bool event(QEvent* event) override {
        if (event->type() != QEvent::User) return QObject::event(event);
        handingOn_ = false;
        while (!held_.empty() && !working_()) {
            const Held h = held_.front();
            held_.pop_front();
            if (!h.window) continue;
            replaying_ = true;
            const bool shortcut = h.type == QEvent::KeyPress &&
                                  qt_sendShortcutOverrideEvent(h.window, h.stamp, h.key, h.modifiers, h.text);
            if (!shortcut && h.window) {
                QKeyEvent key(h.type, h.key, h.modifiers, h.text);
                key.setTimestamp(h.stamp);
                QCoreApplication::sendEvent(h.window, &key);
            }
            replaying_ = false;
        }
        return true;
    }

  private:
    struct Held {
        QPointer<QWindow> window;
        QEvent::Type type;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        ulong stamp;  // when it was typed
    };
    std::function<bool()> working_;
    std::deque<Held> held_;
    bool replaying_ = false;
    bool handingOn_ = false;
};

}  // namespace tlx::test

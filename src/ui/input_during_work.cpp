// The input that comes while a command works, and the repeat of the press that started it.
#include "ui/input_during_work.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>
#include <QStyleHints>
#include <cstdlib>

namespace tlx::ui {

namespace {

class InputDropper : public QObject {
  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
                return true;
            default:
                return false;
        }
    }
};

}  // namespace

void DropInputQueuedDuringWork() {
    InputDropper dropper;
    QCoreApplication::instance()->installEventFilter(&dropper);
    // What waits now came during the work: the events posted meanwhile and the input the window
    // system held back.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::instance()->removeEventFilter(&dropper);
}

namespace {

// Watches every press the program is given, and holds back the repeat of the press that started
// the last command, with the release and the double-click that come with it.
class RepeatedPressGuard : public QObject {
  public:
    // The press seen last, if it may have started a command, is the one to hold back.
    void Arm() {
        if (last_.kind != Kind::None) armed_ = last_;
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            // A key reaches the window as a shortcut override first: when it is an access key,
            // the shortcut it fires is all the window sees of it.
            case QEvent::ShortcutOverride:
            case QEvent::KeyPress: {
                const auto* key = static_cast<QKeyEvent*>(event);
                if (IsModifier(key->key())) return false;
                if (key->isAutoRepeat()) return heldKeys_.contains(key->key());
                const Press press = KeyPress(*key);
                if (Repeats(press)) {
                    // Taken as overridden, no shortcut fires: the key press that follows is held
                    // back as well.
                    heldKeys_.insert(key->key());
                    event->accept();
                    return true;
                }
                heldKeys_.remove(key->key());
                last_ = press;
                return false;
            }
            case QEvent::KeyRelease: {
                const auto* key = static_cast<QKeyEvent*>(event);
                if (!heldKeys_.contains(key->key())) return false;
                if (!key->isAutoRepeat()) heldKeys_.remove(key->key());
                return true;
            }
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick: {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                if (event->type() == QEvent::MouseButtonDblClick && (heldButtons_ & mouse->button()))
                    return true;
                const Press press = MousePress(*mouse);
                if (Repeats(press)) {
                    heldButtons_ |= mouse->button();
                    return true;
                }
                heldButtons_ &= ~Qt::MouseButtons(mouse->button());
                last_ = press;
                return false;
            }
            case QEvent::MouseButtonRelease: {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                if (!(heldButtons_ & mouse->button())) return false;
                heldButtons_ &= ~Qt::MouseButtons(mouse->button());
                return true;
            }
            default:
                return false;
        }
    }

  private:
    enum class Kind { None, Key, Mouse };
    struct Press {
        Kind kind = Kind::None;
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        Qt::MouseButton button = Qt::NoButton;
        QPointF at;
        ulong stamp = 0;  // the window system's time of the press; 0 for one the program made
    };

    static bool IsModifier(int key) {
        return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
               key == Qt::Key_AltGr || key == Qt::Key_Super_L || key == Qt::Key_Super_R;
    }

    // A key that may start a command: an access key or shortcut, Space or Enter on a button, a
    // letter in an open menu or a message box (which answers it). A key typed into a box starts none: the
    // press before it is no longer what starts the next command.
    static Press KeyPress(const QKeyEvent& key) {
        const bool withCommandModifier =
            key.modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
        const bool activates = key.key() == Qt::Key_Space || key.key() == Qt::Key_Return ||
                               key.key() == Qt::Key_Enter || key.key() == Qt::Key_Select;
        const bool answers = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr;
        if (!withCommandModifier && !activates && !answers && !QApplication::activePopupWidget()) return {};
        return {Kind::Key, key.key(), key.modifiers(), Qt::NoButton, {}, key.timestamp()};
    }

    static Press MousePress(const QMouseEvent& mouse) {
        return {Kind::Mouse, 0, {}, mouse.button(), mouse.globalPosition(), mouse.timestamp()};
    }

    // The same press as the armed one, made again within the double-click interval, timed by the
    // window system as the toolkit times its own double-clicks. A press without a time of its own
    // was made by the program, not typed twice.
    bool Repeats(const Press& p) const {
        if (p.stamp == 0 || armed_.stamp == 0) return false;
        if (p.kind == Kind::None || p.kind != armed_.kind) return false;
        if (p.kind == Kind::Key && (p.key != armed_.key || p.modifiers != armed_.modifiers)) return false;
        if (p.kind == Kind::Mouse) {
            const int near = QGuiApplication::styleHints()->mouseDoubleClickDistance();
            if (p.button != armed_.button || std::abs(p.at.x() - armed_.at.x()) > near ||
                std::abs(p.at.y() - armed_.at.y()) > near)
                return false;
        }
        const qint64 apart = static_cast<qint64>(p.stamp) - static_cast<qint64>(armed_.stamp);
        return apart >= 0 && apart < QApplication::doubleClickInterval();
    }

    Press last_, armed_;
    QSet<int> heldKeys_;
    Qt::MouseButtons heldButtons_;
};

QPointer<RepeatedPressGuard>& PressGuard() {
    static QPointer<RepeatedPressGuard> guard;
    return guard;
}

// Every press is watched from the start: the first command's press is known as it starts.
void WatchPresses() {
    auto* guard = new RepeatedPressGuard;
    guard->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(guard);
    PressGuard() = guard;
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchPresses)

void CommandStarts() {
    if (RepeatedPressGuard* guard = PressGuard()) guard->Arm();
}

void CommandButtons(const QList<QAbstractButton*>& buttons) {
    for (QAbstractButton* b : buttons)
        QObject::connect(b, &QAbstractButton::clicked, b, [] { CommandStarts(); });
}

}  // namespace tlx::ui

// The double-press guard, which holds back the repeat of the press that started the last command,
// and the start-up that installs it with the program's other filters of keys and presses.
#include "ui/double_press_guard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>
#include <QStyleHints>
#include <cstdlib>

#include "ui/keyboard_rules.h"
#include "ui/message_boxes.h"

namespace tlx::ui {

namespace {

// Watches every press the program is given, and holds back the repeat of the press that started
// the last command, with the release and the double-click that come with it, as long as no other
// press came between the two.
class RepeatedPressGuard : public QObject {
  public:
    // The press being handled started a command; one that cannot start any (a key typed into a
    // box, a command the program starts by itself after it) arms nothing.
    void Arm() { armed_ = last_.mayStart ? last_ : Press{}; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            // A key reaches the window as a shortcut override first: when it is an access key,
            // the shortcut it fires is all the window sees of it.
            case QEvent::ShortcutOverride:
            case QEvent::KeyPress: {
                auto* key = static_cast<QKeyEvent*>(event);
                const int k = key->key();
                if (IsModifier(k)) return false;
                if (key->isAutoRepeat()) return heldKeys_.contains(k);
                const Press press = KeyPress(*key);
                // The same press seen again: as the key press after its shortcut override, or passed
                // on to the parent of a control that ignored it.
                if (keysDown_.contains(k) && keysDown_.value(k) == press.stamp) {
                    if (!heldKeys_.contains(k)) return false;
                    event->accept();
                    return true;
                }
                keysDown_.insert(k, press.stamp);
                heldKeys_.remove(k);
                if (Repeats(press)) {
                    // Taken as overridden, no shortcut fires: the key press that follows is held
                    // back as well.
                    heldKeys_.insert(k);
                    event->accept();
                    return true;
                }
                Seen(press);
                return false;
            }
            case QEvent::KeyRelease: {
                const auto* key = static_cast<QKeyEvent*>(event);
                if (key->isAutoRepeat()) return heldKeys_.contains(key->key());
                keysDown_.remove(key->key());
                return heldKeys_.remove(key->key());
            }
            // A double-click is the second press seen again.
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick: {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                const Qt::MouseButton b = mouse->button();
                const Press press = MousePress(*mouse);
                if (buttonsDown_.contains(b) && buttonsDown_.value(b) == press.stamp) return heldButtons_ & b;
                buttonsDown_.insert(b, press.stamp);
                heldButtons_ &= ~Qt::MouseButtons(b);
                if (Repeats(press)) {
                    heldButtons_ |= b;
                    return true;
                }
                Seen(press);
                return false;
            }
            // A page or a question panel opening (or a modal window, a chooser) is the command of
            // the press that opened it, whatever the route: not only a button, but also Escape or
            // the close box asking before changes are lost; the second Escape of a double tap must
            // not answer that question at once. One closing is a command of its own, whatever
            // closed it (a question's answer, Escape, its OK, the close box): the press that closed
            // it, made again at once, must not reach the page shown again (a second Escape would
            // close that too, a second Space on a print that found nothing would print again).
            case QEvent::Show:
            case QEvent::Hide:
                if (const auto* dialog = qobject_cast<QDialog*>(watched);
                    dialog && (!dialog->isWindow() || dialog->windowModality() != Qt::NonModal))
                    Arm();
                return false;
            case QEvent::MouseButtonRelease: {
                const Qt::MouseButton b = static_cast<QMouseEvent*>(event)->button();
                buttonsDown_.remove(b);
                if (!(heldButtons_ & b)) return false;
                heldButtons_ &= ~Qt::MouseButtons(b);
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
        bool mayStart = false;
    };

    static bool IsModifier(int key) {
        return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
               key == Qt::Key_AltGr || key == Qt::Key_Super_L || key == Qt::Key_Super_R;
    }

    // A key, and whether it may start a command: an access key or shortcut, Space or Enter on a
    // button, Escape (it closes a window), any key on a message box (a letter answers it) or in an
    // open menu. A key typed into a box starts none.
    static Press KeyPress(const QKeyEvent& key) {
        const bool withCommandModifier =
            key.modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
        const bool activates = key.key() == Qt::Key_Space || key.key() == Qt::Key_Return ||
                               key.key() == Qt::Key_Enter || key.key() == Qt::Key_Select;
        const bool answers = OpenPanel() != nullptr;
        const bool closes = key.key() == Qt::Key_Escape;
        const bool mayStart =
            withCommandModifier || activates || answers || closes || QApplication::activePopupWidget();
        return {Kind::Key, key.key(), key.modifiers(), Qt::NoButton, {}, key.timestamp(), mayStart};
    }

    static Press MousePress(const QMouseEvent& mouse) {
        return {Kind::Mouse, 0, {}, mouse.button(), mouse.globalPosition(), mouse.timestamp(), true};
    }

    // Every press other than the one that started the last command disarms the guard: its repeat is
    // held back only while nothing else was pressed since.
    void Seen(const Press& press) {
        armed_ = {};
        last_ = press;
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
    // The keys and buttons down, each with the time of its press, and those whose press is held.
    QHash<int, ulong> keysDown_;
    QHash<Qt::MouseButton, ulong> buttonsDown_;
    QSet<int> heldKeys_;
    Qt::MouseButtons heldButtons_;
};

QPointer<RepeatedPressGuard>& PressGuard() {
    static QPointer<RepeatedPressGuard> guard;
    return guard;
}

// The program's filters of keys and presses, installed as the application starts, before any
// window: the keys that press buttons (keyboard_rules.h) and the double-press guard. The guard sees
// each press the window system makes at the window it is made on, before the window passes it to
// its focus, where the button keys act on it; it is installed after them, so that the application
// asks it first also of a press that reaches a control straight. Every press is watched from the
// start: the first command's press is known as it starts.
void InstallInputFilters() {
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(NewButtonKeys(app));
    auto* guard = new RepeatedPressGuard;
    guard->setParent(app);
    app->installEventFilter(guard);
    PressGuard() = guard;
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallInputFilters)

void CommandStarts() {
    if (RepeatedPressGuard* guard = PressGuard()) guard->Arm();
}

void CommandButtons(const QList<QAbstractButton*>& buttons) {
    for (QAbstractButton* b : buttons)
        QObject::connect(b, &QAbstractButton::clicked, b, [] { CommandStarts(); });
}

}  // namespace tlx::ui

// The double-press guard, which holds back the repeat of the press that started the last command,
// and the start-up that installs it with the program's other filters of keys and presses.
#include "ui/double_press_guard.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>
#include <QStackedWidget>
#include <QStyleHints>
#include <QWindow>
#include <cstdlib>

#include "ui/input_pump.h"
#include "ui/keyboard_rules.h"
#include "ui/message_boxes.h"
#include "ui/page_stack.h"

namespace tlx::ui {

namespace {

// The page a press made on to (a window, or a control in one) lands on: the page the program's
// window shows. A question panel over it is part of it, and so is a small window of its own opened
// over it (a chooser, the About box), as a panel would be; a window with none beneath (a dialog
// the tests open alone) is its own page.
QWidget* PageOf(QObject* to) {
    // The window system makes a press on a window, which passes it on to its controls.
    QWidget* window = nullptr;
    if (auto* widget = qobject_cast<QWidget*>(to)) {
        window = widget->window();
    } else if (auto* handle = qobject_cast<QWindow*>(to)) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->windowHandle() == handle) window = top;
    }
    if (!window) window = QApplication::activeWindow();
    if (!window) return nullptr;
    while (window->parentWidget()) window = window->parentWidget()->window();
    if (auto* pages = window->findChild<QStackedWidget*>(kPagesName); pages && pages->currentWidget())
        return pages->currentWidget();
    return window;
}

// Watches every press the program is given, and holds back the repeat of the press that started
// the last command, with the release and the double-click that come with it, as long as no other
// press came between the two.
class RepeatedPressGuard : public QObject {
  public:
    RepeatedPressGuard() { clock_.start(); }

    // The press being handled started a command; one that cannot start any (a key typed into a
    // box, a command the program starts by itself after it) arms nothing.
    void Arm() {
        armed_ = last_.mayStart ? last_ : Press{};
        ended_ = false;
        // The program waits for input again: the command has ended, and every press made before
        // then was made while it worked (the input a long command held back is handed on after).
        if (!watching_)
            if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
                watching_ = true;
                connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
                    if (armed_.kind == Kind::None || ended_) return;
                    ended_ = true;
                    endedAt_ = clock_.elapsed();
                });
            }
    }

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
                const Press press = KeyPress(watched, *key);
                // The window system takes a key released and pressed again within the same
                // millisecond of its clock for the key held down: such a tap is judged as any
                // press, so that a second tap that quick is held back as the repeat of the first.
                if (key->isAutoRepeat()) {
                    if (!heldKeys_.contains(k) && !Repeats(press)) return false;
                    heldKeys_.insert(k);
                    event->accept();
                    return true;
                }
                Timed(keyClock_, press.stamp);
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
                const Press press = MousePress(watched, *mouse);
                Timed(mouseClock_, press.stamp);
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
            // A question panel opening over a page (or a modal window, a chooser) is the command of
            // the press that opened it, whatever the route: not only a button, but also Escape or
            // the close box asking before changes are lost; the second Escape of a double tap must
            // not answer that question at once. One closing is a command of its own, whatever
            // closed it (a question's answer, Escape, its OK): the press that closed it, made again
            // at once on the page beneath, must not act there (a second Space on a print that found
            // nothing would print again). Only the program shows and hides them: a window restored
            // from an icon, or brought back from another desktop, shows its pages again with no
            // press behind it.
            case QEvent::Show:
            case QEvent::Hide:
                if (const auto* dialog = qobject_cast<QDialog*>(watched);
                    dialog && !event->spontaneous() &&
                    (!dialog->isWindow() || dialog->windowModality() != Qt::NonModal))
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
        QPointer<QWidget> page;  // the page it landed on
    };

    static bool IsModifier(int key) {
        return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
               key == Qt::Key_AltGr || key == Qt::Key_Super_L || key == Qt::Key_Super_R;
    }

    // A key, and whether it may start a command: an access key or shortcut, Space or Enter on a
    // button, Escape (it closes a window), any key on a message box (a letter answers it) or in an
    // open menu. A key typed into a box starts none.
    static Press KeyPress(QObject* to, const QKeyEvent& key) {
        const bool withCommandModifier =
            key.modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
        const bool activates = key.key() == Qt::Key_Space || key.key() == Qt::Key_Return ||
                               key.key() == Qt::Key_Enter || key.key() == Qt::Key_Select;
        const bool answers = OpenPanel() != nullptr;
        const bool closes = key.key() == Qt::Key_Escape;
        const bool mayStart =
            withCommandModifier || activates || answers || closes || QApplication::activePopupWidget();
        return {Kind::Key, key.key(),       key.modifiers(), Qt::NoButton,
                {},        key.timestamp(), mayStart,        PageOf(to)};
    }

    static Press MousePress(QObject* to, const QMouseEvent& mouse) {
        return {Kind::Mouse,       0,    {},        mouse.button(), mouse.globalPosition(),
                mouse.timestamp(), true, PageOf(to)};
    }

    // Every press other than the one that started the last command disarms the guard: its repeat is
    // held back only while nothing else was pressed since.
    void Seen(const Press& press) {
        armed_ = {};
        last_ = press;
    }

    // The same press as the armed one, on the page where it carried out its command, made again
    // within the double-click interval, or while that command still worked and held the input
    // back: timed by the window system as the toolkit times its own double-clicks, when it was
    // made, however long after it reaches the program. The same key on another page (an access key
    // typed ahead onto the page the command opened, or back on the page shown again) is that
    // page's command. A press without a time of its own was made by the program, not typed twice.
    bool Repeats(const Press& p) const {
        if (p.stamp == 0 || armed_.stamp == 0) return false;
        if (p.kind == Kind::None || p.kind != armed_.kind) return false;
        if (p.kind == Kind::Key && (p.key != armed_.key || p.modifiers != armed_.modifiers)) return false;
        // The page the first press landed on may be gone already (a form closed is deleted).
        if (!p.page) return false;
        if (p.page != armed_.page) return TappedAgainOnTheNewPage(p);
        if (p.kind == Kind::Mouse) {
            const int near = QGuiApplication::styleHints()->mouseDoubleClickDistance();
            if (p.button != armed_.button || std::abs(p.at.x() - armed_.at.x()) > near ||
                std::abs(p.at.y() - armed_.at.y()) > near)
                return false;
        }
        const qint64 apart = static_cast<qint64>(p.stamp) - static_cast<qint64>(armed_.stamp);
        return apart >= 0 && (TypedWhileArmedCommandWorked(p) || apart < QApplication::doubleClickInterval());
    }

    // A second Space or Return made within the double-click interval of the one whose command
    // changed the page: the teacher's finger tapping twice where the first tap was, not an aim at
    // a control of a page not yet seen, wherever the focus of the new page is (Save and Return
    // tapped twice would open the form again from Enter Decisions, where the focus comes back; a
    // Space tapped twice on Enter Decisions would type a blank over the quarter selected in the
    // form's Cycle box). Access keys and every other key typed ahead act on the new page as typed.
    static bool ActivatesTheFocus(const Press& p) {
        const bool activates = p.key == Qt::Key_Space || p.key == Qt::Key_Return || p.key == Qt::Key_Enter ||
                               p.key == Qt::Key_Select;
        return p.kind == Kind::Key && activates && !(p.modifiers & ~Qt::KeypadModifier);
    }
    bool TappedAgainOnTheNewPage(const Press& p) const {
        if (!ActivatesTheFocus(p)) return false;
        const qint64 apart = static_cast<qint64>(p.stamp) - static_cast<qint64>(armed_.stamp);
        return apart >= 0 && apart < QApplication::doubleClickInterval();
    }

    // The window system's clock against the program's: the program's clock less the window
    // system's, at the least lag seen (each press gives the most its time can be behind the
    // program's, and the least lag is the nearest to none). The keys and the mouse are each timed
    // against their own: nothing says the window system times them by one clock (the test
    // library's mouse runs a clock of its own, ahead of the keys').
    struct WindowSystemClock {
        qint64 offset = 0;
        bool known = false;
    };
    void Timed(WindowSystemClock& by, ulong stamp) const {
        if (stamp == 0) return;
        const qint64 offset = clock_.elapsed() - static_cast<qint64>(stamp);
        if (!by.known || offset < by.offset) by.offset = offset;
        by.known = true;
    }

    // Made before the armed command ended, by the window system's clock: while it worked, on the
    // page as it stood when it started, whatever the command moved since (the focus on to Close
    // after a print). Told only where it is sure: the end is placed no later than it was, and a
    // press handled before the program waited again (a short command's) is judged by the interval.
    bool TypedWhileArmedCommandWorked(const Press& p) const {
        const WindowSystemClock& by = p.kind == Kind::Mouse ? mouseClock_ : keyClock_;
        return ended_ && by.known && static_cast<qint64>(p.stamp) < endedAt_ - by.offset;
    }

    Press last_, armed_;
    QElapsedTimer clock_;
    WindowSystemClock keyClock_, mouseClock_;
    bool watching_ = false;  // told when the program waits for input
    bool ended_ = false;     // the armed command has ended
    qint64 endedAt_ = 0;     // when, by the program's clock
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
// window: the keys that press buttons and Escape in a menu (keyboard_rules.h), the double-press
// guard, and the keys typed as a menu closes. The guard sees each press the window system makes at
// the window it is made on, before the window passes it to its focus, where the button keys act on
// it; it is installed after them, so that the application asks it first also of a press that
// reaches a control straight. Every press is watched from the start: the first command's press is
// known as it starts.
void InstallInputFilters() {
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(NewButtonKeys(app));
    app->installEventFilter(NewMenuEscape(app));
    auto* guard = new RepeatedPressGuard;
    guard->setParent(app);
    app->installEventFilter(guard);
    PressGuard() = guard;
    GiveKeysOfClosedMenusToTheirWindow();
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

// The keys typed at once after a page or a panel closes, held in the window until the command that
// waited for it has gone on.
#include "ui/closing_keys.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <deque>

// The toolkit's own way of offering a key to the window's shortcuts and access keys first, as it
// does with every key the window system gives it (exported by the toolkit for its test library).
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace tlx::ui {

namespace {

struct HeldKey {
    QPointer<QWindow> window;
    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers modifiers;
    quint32 scanCode, virtualKey, nativeModifiers;
    QString text;
    bool autoRepeat;
    ushort count;
    ulong time;
};

class ClosingKeys : public QObject {
  public:
    void Hold() {
        holding_ = true;
        // Back in a loop of events once the command has gone on: what is held acts then.
        if (!releaseDue_) {
            releaseDue_ = true;
            QTimer::singleShot(0, this, [this] {
                releaseDue_ = false;
                Give();
            });
        }
    }

    void Give() {
        holding_ = false;
        // A key given may close a page again, which holds the keys after it once more.
        while (!holding_ && !held_.empty()) {
            const HeldKey key = held_.front();
            held_.pop_front();
            Deliver(key);
        }
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease)
            return false;
        if ((!holding_ && held_.empty()) || event == giving_ || event == offered_) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (type == QEvent::ShortcutOverride) {
            // The key given now, offered to the shortcuts (its focus first, then the controls
            // round it).
            if (offering_) {
                offering_ = false;
                offered_ = event;
                return false;
            }
            // A key typed after the closing fires no shortcut now: it waits with its press.
            event->accept();
            return true;
        }
        // Held where the window system gives it, at the window; it waits behind those held before.
        if (!watched->isWindowType()) return false;
        held_.push_back({static_cast<QWindow*>(watched), type, key->key(), key->modifiers(),
                         key->nativeScanCode(), key->nativeVirtualKey(), key->nativeModifiers(), key->text(),
                         key->isAutoRepeat(), static_cast<ushort>(key->count()), key->timestamp()});
        return true;
    }

  private:
    // As the window system would have given it: first to the shortcuts, then to the window, which
    // passes it to its focus.
    void Deliver(const HeldKey& key) {
        QWindow* window = key.window ? key.window.data() : QGuiApplication::focusWindow();
        if (!window) return;
        if (key.type == QEvent::KeyPress) {
            QObject* focus = window->focusObject() ? window->focusObject() : window;
            offering_ = true;
            const bool shortcut = qt_sendShortcutOverrideEvent(focus, key.time, key.key, key.modifiers,
                                                               key.text, key.autoRepeat, key.count);
            offering_ = false;
            offered_ = nullptr;
            if (shortcut) return;
        }
        QKeyEvent event(key.type, key.key, key.modifiers, key.scanCode, key.virtualKey, key.nativeModifiers,
                        key.text, key.autoRepeat, key.count);
        event.setTimestamp(key.time);
        QEvent* before = giving_;
        giving_ = &event;
        QCoreApplication::sendEvent(window, &event);
        giving_ = before;
    }

    bool holding_ = false;
    bool releaseDue_ = false;
    bool offering_ = false;
    QEvent* giving_ = nullptr;
    QEvent* offered_ = nullptr;
    std::deque<HeldKey> held_;
};

QPointer<ClosingKeys>& Keys() {
    static QPointer<ClosingKeys> keys;
    return keys;
}

}  // namespace

void HoldKeysAfterClosing() {
    if (ClosingKeys* keys = Keys()) keys->Hold();
}

void GiveHeldKeys() {
    if (ClosingKeys* keys = Keys()) keys->Give();
}

void InstallClosingKeys() {
    if (Keys() || !QCoreApplication::instance()) return;
    auto* keys = new ClosingKeys;
    keys->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(keys);
    Keys() = keys;
}

}  // namespace tlx::ui

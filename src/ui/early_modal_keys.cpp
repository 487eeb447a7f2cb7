// Keys typed before a modal window has the keyboard: taken one at a time, each after the one
// before has acted, and sent through the X server to the window that has the keyboard by then.
#include "ui/early_modal_keys.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <array>
#include <cstdlib>
#include <cstring>
#include <deque>

namespace tlx::ui {

namespace {

// A key press or release as the X server delivers it.
struct Key {
    std::array<char, 32> bytes;
    bool press() const { return (bytes[0] & 0x7f) == XCB_KEY_PRESS; }
    xcb_key_press_event_t event() const {
        xcb_key_press_event_t e;
        std::memcpy(&e, bytes.data(), sizeof e);
        return e;
    }
    // The same key as the server sends it back: with the sent flag and a sequence number of its
    // own.
    bool operator==(const Key& back) const {
        return (bytes[0] & 0x7f) == (back.bytes[0] & 0x7f) && bytes[1] == back.bytes[1] &&
               std::memcmp(bytes.data() + 4, back.bytes.data() + 4, bytes.size() - 4) == 0;
    }
};
static_assert(sizeof(xcb_key_press_event_t) == sizeof(Key::bytes));

class EarlyModalKeys : public QObject, public QAbstractNativeEventFilter {
  public:
    explicit EarlyModalKeys(xcb_connection_t* connection)
        : connection_(connection),
          root_(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root),
          idBase_(xcb_get_setup(connection)->resource_id_base),
          idMask_(xcb_get_setup(connection)->resource_id_mask) {
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &EarlyModalKeys::Pump);
        stall_.setSingleShot(true);
        stall_.setInterval(100);
        connect(&stall_, &QTimer::timeout, this, [this] {
            given_.clear();
            Pump();
        });
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const uint8_t kind = event->response_type & 0x7f;
        if (kind == XCB_FOCUS_IN) {
            if (WindowOf(reinterpret_cast<const xcb_focus_in_event_t*>(event)->event)) hadKeyboard_ = true;
            return false;
        }
        if (kind == XCB_FOCUS_OUT) {
            // The toolkit hands the keyboard of a window a modal window blocks on to the modal
            // window, as this one loses it, with the time of the last event it saw: the keyboard
            // taken by a click on another program would come straight back.
            const auto* out = reinterpret_cast<const xcb_focus_out_event_t*>(event);
            QWindow* window = WindowOf(out->event);
            if (window && !Takes(window) && out->mode == XCB_NOTIFY_MODE_NORMAL &&
                out->detail != XCB_NOTIFY_DETAIL_INFERIOR && out->detail != XCB_NOTIFY_DETAIL_POINTER)
                LeaveKeyboardWhereItIs();
            return false;
        }
        if (kind == XCB_MAP_NOTIFY) {
            if (WindowOf(reinterpret_cast<const xcb_map_notify_event_t*>(event)->window))
                LeaveKeyboardWhereItIs();
            return false;
        }
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
        Key key;
        std::memcpy(key.bytes.data(), event, key.bytes.size());
        const bool sentByAClient = event->response_type & 0x80;
        if (sentByAClient && (sent_.empty() || !(sent_.front() == key))) return false;  // another program's
        if (sentByAClient) sent_.pop_front();
        // Only a key the window system gave a window of the program's is the program's. The
        // window may be gone by the time the key arrives: a dialog that a key typed before it
        // closed (Escape) and that the program has destroyed since, while the window system still
        // handed it the keys typed after that key until the keyboard moved on. Such a key is the
        // program's as much as any other (the window was its own), and goes to the window that has
        // the keyboard now; the toolkit, which knows no window of that id any more, would drop it.
        const xcb_window_t id = key.event().event;
        QWindow* window = WindowOf(id);
        if (!window && !MadeHere(id)) return false;  // another program's window: its own business
        if (window && Takes(window) && (sentByAClient || Idle())) {
            Give(key);
            return false;
        }
        // Waits for the keys before it to act; one of ours back from the server waits first.
        if (sentByAClient)
            waiting_.push_front(key);
        else
            waiting_.push_back(key);
        // It goes on as soon as it may: the window it waits for may have the keyboard already.
        QTimer::singleShot(0, this, &EarlyModalKeys::Pump);
        return true;
    }

  protected:
    // A key given to the toolkit has reached it: the next one may follow once it has acted.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type t = event->type();
        if (t == QEvent::Show && watched->isWindowType())
            connect(static_cast<QWindow*>(watched), &QWindow::visibleChanged, this, &EarlyModalKeys::Hiding,
                    Qt::UniqueConnection);
        if (given_.empty() ||
            (t != QEvent::ShortcutOverride && t != QEvent::KeyPress && t != QEvent::KeyRelease))
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        const xcb_key_press_event_t first = given_.front().event();
        if (key->nativeScanCode() != first.detail || key->timestamp() != first.time ||
            given_.front().press() != (t != QEvent::KeyRelease))
            return false;
        given_.pop_front();
        if (given_.empty()) {
            stall_.stop();
            QTimer::singleShot(0, this, &EarlyModalKeys::Pump);
        }
        return false;
    }

  private:
    // The window that has the keyboard is going (a modal window closes, a dialog that took the
    // main window's place goes): the window system would hand the keyboard back to none of the
    // program's windows, and the keys typed until the program asks for it again would go to
    // whatever window the pointer is on. Told before the window goes, the program gives the
    // keyboard to the window that comes back under it, shown by then (window_handover.h), so that
    // the keys typed meanwhile reach it. Only a window that has the keyboard passes it on: one
    // that another program took the keyboard from leaves it there.
    void Hiding(bool visible) {
        auto* going = qobject_cast<QWindow*>(sender());
        if (visible || !going || going != QGuiApplication::focusWindow()) return;
        QWindow* next = going->transientParent();
        while (next && !next->isVisible()) next = next->transientParent();
        if (!next || !next->handle()) return;
        // Refused where the window is not mapped yet (a window manager maps it): the window
        // manager then gives the keyboard on as the window goes, and the refusal is no fault.
        const xcb_void_cookie_t cookie = xcb_set_input_focus_checked(
            connection_, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(next->winId()), XCB_CURRENT_TIME);
        xcb_discard_reply(connection_, cookie.sequence);
        xcb_flush(connection_);
    }

    // A window of the program's is mapped, or one that a modal window blocks loses the keyboard,
    // and the toolkit is about to give the keyboard to it or to the modal window with the time of
    // the last event it saw, which may be later than a click the teacher made on another program
    // meanwhile. The keyboard stays where the teacher
    // put it: when another program's window has it although the program had it before (the
    // teacher went there while the window opened), it is set there again now, so that the window
    // system refuses the toolkit's older request, and the keys typed into that program stay its
    // own. A program that never had the keyboard, or a keyboard that follows the pointer, is left
    // to the toolkit.
    void LeaveKeyboardWhereItIs() {
        if (!hadKeyboard_) return;
        xcb_get_input_focus_reply_t* focus =
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr);
        if (!focus) return;
        const xcb_window_t holder = focus->focus;
        const uint8_t revert = focus->revert_to;
        std::free(focus);
        if (holder == XCB_NONE || holder == XCB_INPUT_FOCUS_POINTER_ROOT || holder == root_ ||
            WindowOf(holder))
            return;
        xcb_set_input_focus(connection_, revert, holder, XCB_CURRENT_TIME);
        xcb_flush(connection_);
    }

    bool Idle() const { return waiting_.empty() && sent_.empty() && given_.empty(); }

    void Give(const Key& key) {
        given_.push_back(key);
        stall_.start();
    }

    // Sends the next waiting key to the window that has the keyboard now, when one has; an
    // autorepeat's release goes with its press, so that the toolkit sees them as one.
    void Pump() {
        if (waiting_.empty() || !sent_.empty() || !given_.empty()) return;
        QWindow* to = WindowOf(waiting_.front().event().event);
        if (!to || !Takes(to)) to = QGuiApplication::focusWindow();
        if (!to || !Takes(to)) return;
        const xcb_window_t target = static_cast<xcb_window_t>(to->winId());
        int count = 1;
        if (waiting_.size() > 1 && !waiting_[0].press() && waiting_[1].press() &&
            waiting_[0].event().time == waiting_[1].event().time &&
            waiting_[0].event().detail == waiting_[1].event().detail)
            count = 2;
        for (int i = 0; i < count; ++i) {
            xcb_key_press_event_t event = waiting_.front().event();
            waiting_.pop_front();
            event.event = target;
            event.child = XCB_NONE;
            Key key;
            std::memcpy(key.bytes.data(), &event, sizeof event);
            // With no event mask the server hands the event to the client that made the window:
            // this program.
            xcb_send_event(connection_, false, target, XCB_EVENT_MASK_NO_EVENT, key.bytes.data());
            sent_.push_back(key);
        }
        xcb_flush(connection_);
    }

    // Whether the toolkit gives this window its keys: shown and not blocked by a modal window.
    static bool Takes(QWindow* window) {
        if (!window->isVisible()) return false;
        QWindow* modal = QGuiApplication::modalWindow();
        if (!modal || modal == window) return true;
        if (modal->modality() == Qt::WindowModal)
            return !window->isAncestorOf(modal, QWindow::IncludeTransients);
        return modal->isAncestorOf(window, QWindow::IncludeTransients);
    }

    // Whether this connection made the window, whether or not it still has it: the X server gives
    // each connection a range of ids of its own.
    bool MadeHere(xcb_window_t id) const { return id != XCB_NONE && (id & ~idMask_) == idBase_; }

    static QWindow* WindowOf(xcb_window_t id) {
        for (QWindow* w : QGuiApplication::allWindows())
            if (w->handle() && static_cast<xcb_window_t>(w->winId()) == id) return w;
        return nullptr;
    }

    xcb_connection_t* connection_;
    xcb_window_t root_;
    // The range of ids of the windows this connection makes.
    uint32_t idBase_;
    uint32_t idMask_;
    // Whether a window of the program's has had the keyboard since it started.
    bool hadKeyboard_ = false;
    // Keys not given to the toolkit yet, in the order typed.
    std::deque<Key> waiting_;
    // Keys sent to this program through the server, not back yet.
    std::deque<Key> sent_;
    // Keys given to the toolkit, not seen by the windows yet; one the toolkit takes in by itself
    // (a dead key) lets the next follow after a while.
    std::deque<Key> given_;
    QTimer stall_;
};

}  // namespace

void HandEarlyKeysToModalWindows() {
    auto* app = qGuiApp;
    if (!app) return;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return;
    auto* keys = new EarlyModalKeys(x11->connection());
    keys->setParent(app);
    app->installNativeEventFilter(keys);
    app->installEventFilter(keys);
}

}  // namespace tlx::ui

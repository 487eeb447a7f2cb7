// The pump of a long command and the wake-up that hands the input it held on once it has ended.
#include "ui/input_pump.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QWindow>
#include <cstdlib>
#include <cstring>

namespace tlx::ui {

namespace {

constexpr char kWakeAtom[] = "_TELLERIX_HELD_INPUT";

// The X platform keeps the input it held back in a queue of its own, and looks at that queue only
// when the X server sends something new: the keys typed during a print would wait for a move of
// the mouse. Once the command has ended (the event loop is about to wait for input), the program
// sends itself a message through the server; its arrival has the held input handled, in the order
// typed, before it. The message itself is the program's own and goes no further.
class HeldInputRelease : public QObject, public QAbstractNativeEventFilter {
  public:
    explicit HeldInputRelease(xcb_connection_t* connection) : connection_(connection) {
        const xcb_intern_atom_cookie_t cookie =
            xcb_intern_atom(connection_, false, static_cast<uint16_t>(std::strlen(kWakeAtom)), kWakeAtom);
        if (xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection_, cookie, nullptr)) {
            atom_ = reply->atom;
            std::free(reply);
        }
        // A window of its own, never shown, to send the message to.
        window_ = xcb_generate_id(connection_);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_flush(connection_);
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
            connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &HeldInputRelease::Release);
    }
    ~HeldInputRelease() override {
        xcb_destroy_window(connection_, window_);
        xcb_flush(connection_);
    }

    void Held() { held_ = true; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
        const auto* client = static_cast<const xcb_client_message_event_t*>(message);
        return client->window == window_ && client->type == atom_;
    }

  private:
    // The loop waits for input again: the command that held it has ended.
    void Release() {
        if (!held_) return;
        held_ = false;
        xcb_client_message_event_t event;
        std::memset(&event, 0, sizeof event);
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window_;
        event.type = atom_;
        xcb_send_event(connection_, false, window_, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(connection_);
    }

    xcb_connection_t* connection_;
    xcb_atom_t atom_ = XCB_ATOM_NONE;
    xcb_window_t window_ = XCB_WINDOW_NONE;
    bool held_ = false;
};

// Made with the first pump on the X platform; on another, the toolkit hands the held input on by
// itself.
// A key typed as a menu closes (the letter that chose its item, then at once the next key, or the
// keys typed after the Escape that closed it) reaches the program addressed to the menu's window,
// which held the keyboard when it was typed: the toolkit would give it to the menu, gone by the time
// the key is handled (after the command the item started, a print that held the input), or drop it
// when the menu's window itself is gone already, and the key would be lost. It goes to the window
// the menu belonged to, where the teacher typed it, as the keys typed during a print do. The window
// system gives keys only to the program's own windows: one addressed to a window the program no
// longer has was typed into a menu that has closed since. The program reads the window system's
// keys in batches and handles them after: the keys read with the Escape that closes a menu are
// handled once it has closed, and go to the window too. The window system's grabs for a menu
// (the keyboard's going to it and coming back) are kept from the toolkit for the same reason: the
// window keeps the keyboard.
class InputOfAClosedMenu : public QAbstractNativeEventFilter {
  public:
    explicit InputOfAClosedMenu(xcb_connection_t* connection) {
        if (connection) escapes_ = EscapeKeyCodes(connection);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        // The keys read with an Escape are handled before the program waits again.
        if (!watching_)
            if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
                watching_ = true;
                QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
                                 [this] { closing_ = XCB_WINDOW_NONE; });
            }
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const uint8_t kind = event->response_type & 0x7f;
        // A menu takes the keyboard from the window system once its window is on the screen, which
        // may come after the menu has closed already (an Escape typed at once), and gives it back
        // as it closes. The program's keyboard never leaves the window for its own menu: the menu
        // takes every key while it is open, wherever the window system addresses it. Taken as
        // told, the grab of a menu that has closed since would make the closed menu the window with
        // the keyboard, and the keys typed next, access keys and all, would go to it and be lost.
        if (kind == XCB_FOCUS_IN || kind == XCB_FOCUS_OUT) {
            // The two events have one layout.
            const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
            if (focus->mode != XCB_NOTIFY_MODE_GRAB && focus->mode != XCB_NOTIFY_MODE_UNGRAB) return false;
            if (QWindow* to = WindowOf(focus->event); to && to->type() == Qt::Popup) return true;
            // The window losing the keyboard to a grab while a menu is open: the menu's grab.
            return kind == XCB_FOCUS_OUT && focus->mode == XCB_NOTIFY_MODE_GRAB &&
                   QApplication::activePopupWidget() != nullptr;
        }
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
        // A key press and a key release have one layout.
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
        QWindow* to = nullptr;
        if (QWindow* menu = WindowOf(key->event)) {
            if (menu->type() != Qt::Popup) return false;
            // The keys read with the Escape that closes the menu are handled after it, when the
            // menu is gone: they are the window's as those typed later are.
            if (menu->isVisible() && key->event != closing_) {
                if (kind == XCB_KEY_PRESS && escapes_.contains(key->detail)) closing_ = key->event;
                return false;
            }
            to = menu->transientParent();
            while (to && to->transientParent() && (!to->isVisible() || to->type() == Qt::Popup))
                to = to->transientParent();
        }
        if (!to || !to->isVisible()) to = WindowWithTheKeyboard();
        if (to && to->handle() && to->winId() != key->event && to->type() != Qt::Popup) {
            key->event = static_cast<xcb_window_t>(to->winId());
            key->child = XCB_WINDOW_NONE;
        }
        return false;
    }

  private:
    // The key codes that type Escape, from the server's keyboard mapping.
    static QList<xcb_keycode_t> EscapeKeyCodes(xcb_connection_t* connection) {
        constexpr xcb_keysym_t kEscape = 0xff1b;
        QList<xcb_keycode_t> codes;
        const xcb_setup_t* setup = xcb_get_setup(connection);
        const int first = setup->min_keycode, count = setup->max_keycode - setup->min_keycode + 1;
        const xcb_get_keyboard_mapping_cookie_t cookie =
            xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<uint8_t>(count));
        xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(connection, cookie, nullptr);
        if (!reply) return codes;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
        const int perCode = reply->keysyms_per_keycode;
        for (int i = 0; i < count && perCode > 0; ++i)
            if (syms[i * perCode] == kEscape) codes << static_cast<xcb_keycode_t>(first + i);
        std::free(reply);
        return codes;
    }

    static QWindow* WindowOf(xcb_window_t id) {
        for (QWindow* w : QGuiApplication::allWindows())
            if (w->handle() && w->winId() == id) return w;
        return nullptr;
    }
    // The window that has the keyboard; a moment after a menu's grab of it ends, the window
    // system may not have told the program yet: the one window shown then.
    static QWindow* WindowWithTheKeyboard() {
        if (QWindow* focus = QGuiApplication::focusWindow(); focus && focus->isVisible()) return focus;
        QWindow* shown = nullptr;
        for (QWindow* w : QGuiApplication::topLevelWindows()) {
            if (!w->isVisible() || w->type() == Qt::Popup || w->type() == Qt::ToolTip) continue;
            if (shown) return nullptr;
            shown = w;
        }
        return shown;
    }

    QList<xcb_keycode_t> escapes_;
    xcb_window_t closing_ = XCB_WINDOW_NONE;  // the menu an Escape read now closes
    bool watching_ = false;                   // told when the program waits for input
};

HeldInputRelease* Release() {
    static QPointer<HeldInputRelease> release;
    static bool tried = false;
    if (release || tried) return release;
    tried = true;
    auto* app = qGuiApp;
    if (!app) return nullptr;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return nullptr;
    release = new HeldInputRelease(x11->connection());
    release->setParent(app);
    app->installNativeEventFilter(release);
    return release;
}

}  // namespace

void GiveKeysOfClosedMenusToTheirWindow() {
    static InputOfAClosedMenu* filter = nullptr;
    if (filter) return;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    filter = new InputOfAClosedMenu(x11 ? x11->connection() : nullptr);
    QCoreApplication::instance()->installNativeEventFilter(filter);
}

void PumpEventsHoldingInput() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (HeldInputRelease* release = Release()) release->Held();
}

}  // namespace tlx::ui

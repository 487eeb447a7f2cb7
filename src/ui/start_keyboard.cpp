// The keyboard at the program's start: the watch for input elsewhere and the start-up's windows.
#include "ui/start_keyboard.h"

#include <QtGui/qguiapplication_platform.h>
#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>

namespace tlx::ui {

namespace {

// How often the keyboard's state is looked at: a key is held longer than this however fast the
// teacher types.
constexpr int kLookMs = 5;

xcb_connection_t* XConnection() {
    auto* app = qGuiApp;
    if (!app) return nullptr;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Whether the X window is one of this program's (or a frame round one).
bool OneOfOurs(uint32_t window) {
    if (window == XCB_NONE || window == XCB_INPUT_FOCUS_POINTER_ROOT) return false;
    for (QWindow* w : QGuiApplication::allWindows())
        if (w->handle() && w->winId() == window) return true;
    return false;
}

// The X input extension's requests and events the watch uses, by their numbers in its protocol.
constexpr uint8_t kQueryVersion = 47, kSelectEvents = 46;
constexpr uint16_t kAllMasterDevices = 1;
constexpr uint8_t kRawKeyPress = 13, kRawButtonPress = 15;

xcb_extension_t inputExtension = {"XInputExtension", 0};

// Sends a request of the input extension: its fixed part (with room for the header's four bytes
// at its start, filled here), then the rest.
unsigned SendInputRequest(xcb_connection_t* c, uint8_t opcode, void* request, size_t size, bool hasReply) {
    iovec parts[3];
    parts[2].iov_base = request;
    parts[2].iov_len = size;
    const xcb_protocol_request_t info = {1, &inputExtension, opcode, !hasReply};
    return xcb_send_request(c, hasReply ? XCB_REQUEST_CHECKED : 0, parts + 2, &info);
}

// A connection of its own that the server tells of every key and button pressed on the display,
// whatever window has the keyboard; none where its input extension cannot (before version 2.1).
xcb_connection_t* ConnectToEveryPress() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (!c || xcb_connection_has_error(c)) {
        if (c) xcb_disconnect(c);
        return nullptr;
    }
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &inputExtension);
    bool ok = ext && ext->present;
    if (ok) {
        struct {
            uint8_t major, minor;
            uint16_t length;
            uint16_t wantMajor, wantMinor;
        } query = {0, kQueryVersion, 2, 2, 2};
        const unsigned seq = SendInputRequest(c, kQueryVersion, &query, sizeof query, true);
        xcb_generic_error_t* error = nullptr;
        auto* reply = static_cast<uint8_t*>(xcb_wait_for_reply(c, seq, &error));
        // The server's version: two 16-bit numbers after the reply's first eight bytes.
        uint16_t major = 0, minor = 0;
        if (reply) {
            std::memcpy(&major, reply + 8, 2);
            std::memcpy(&minor, reply + 10, 2);
        }
        ok = reply && !error && (major > 2 || (major == 2 && minor >= 1));
        std::free(reply);
        std::free(error);
    }
    if (ok) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        struct {
            uint8_t major, minor;
            uint16_t length;
            uint32_t window;
            uint16_t masks, pad;
            uint16_t device, maskWords;
            uint8_t mask[4];
        } select = {0, kSelectEvents, 5, root, 1, 0, kAllMasterDevices, 1, {}};
        select.mask[kRawKeyPress / 8] |= uint8_t(1u << (kRawKeyPress % 8));
        select.mask[kRawButtonPress / 8] |= uint8_t(1u << (kRawButtonPress % 8));
        SendInputRequest(c, kSelectEvents, &select, sizeof select, false);
        xcb_flush(c);
    }
    if (!ok) {
        xcb_disconnect(c);
        return nullptr;
    }
    return c;
}

// The window takes the keyboard again (a click gives it), once the window manager has put it on
// screen and given the keyboard to none of its windows.
class KeyboardOnceShown : public QObject {
  public:
    explicit KeyboardOnceShown(QWidget* window) : QObject(window), window_(window) {
        window->windowHandle()->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Expose || !window_->windowHandle()->isExposed()) return false;
        window_->windowHandle()->removeEventFilter(this);
        // The window manager chose the keyboard's place as it mapped the window, before this.
        QTimer::singleShot(kSettleMs, this, [this] {
            const Qt::WindowFlags flags = window_->windowFlags() & ~Qt::WindowDoesNotAcceptFocus;
            window_->overrideWindowFlags(flags);
            window_->windowHandle()->setFlags(flags);
            deleteLater();
        });
        return false;
    }

  private:
    static constexpr int kSettleMs = 100;
    QWidget* window_;
};

void TakesKeyboardOnceShown(QWidget* window) {
    if (window->windowHandle()) new KeyboardOnceShown(window);
}

}  // namespace

StartInputWatch::~StartInputWatch() {
    if (own_) xcb_disconnect(static_cast<xcb_connection_t*>(own_));
}

StartInputWatch::StartInputWatch() {
    xcb_connection_t* c = XConnection();
    if (!c) return;
    connection_ = c;
    if (xcb_query_keymap_reply_t* keys = xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr)) {
        std::memcpy(keysDown_.data(), keys->keys, keysDown_.size());
        std::free(keys);
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    if (xcb_query_pointer_reply_t* pointer =
            xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr)) {
        buttonsDown_ = pointer->mask & 0x1f00;
        std::free(pointer);
    }
    if (xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)) {
        focusAtStart_ = focus->focus;
        std::free(focus);
    }
    own_ = ConnectToEveryPress();
    timer_.setInterval(kLookMs);
    connect(&timer_, &QTimer::timeout, this, &StartInputWatch::Look);
    timer_.start();
}

bool StartInputWatch::WorkedElsewhere() {
    Look();
    return elsewhere_;
}

void StartInputWatch::ReadPresses() {
    auto* own = static_cast<xcb_connection_t*>(own_);
    if (!own) return;
    // A round trip first: every press the server made before it answers has come by then.
    std::free(xcb_get_input_focus_reply(own, xcb_get_input_focus(own), nullptr));
    while (xcb_generic_event_t* event = xcb_poll_for_event(own)) {
        if ((event->response_type & 0x7f) == XCB_GE_GENERIC) {
            const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
            if (generic->event_type == kRawKeyPress || generic->event_type == kRawButtonPress)
                elsewhere_ = true;
        }
        std::free(event);
    }
}

void StartInputWatch::Look() {
    if (!connection_ || elsewhere_) return;
    ReadPresses();
    auto* c = static_cast<xcb_connection_t*>(connection_);
    if (xcb_query_keymap_reply_t* keys = xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr)) {
        // A key down now that was not at the last look was pressed since.
        for (size_t i = 0; i < keysDown_.size(); ++i) {
            if (keys->keys[i] & ~keysDown_[i]) elsewhere_ = true;
            keysDown_[i] = keys->keys[i];
        }
        std::free(keys);
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    if (xcb_query_pointer_reply_t* pointer =
            xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr)) {
        const uint16_t buttons = pointer->mask & 0x1f00;
        if (buttons & ~buttonsDown_) elsewhere_ = true;
        buttonsDown_ = buttons;
        std::free(pointer);
    }
    // The keyboard went to another program's window (a click the looks fell between).
    if (xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)) {
        if (focus->focus != focusAtStart_ && !OneOfOurs(focus->focus)) elsewhere_ = true;
        std::free(focus);
    }
    if (elsewhere_) timer_.stop();
}

void ShowStartedWindow(QWidget* window, StartInputWatch& watch) {
    if (window->isVisible()) return;
    if (!watch.WorkedElsewhere()) {
        window->show();
        window->activateWindow();
        return;
    }
    // Shown without the keyboard: it tells the window manager so as it maps (its user time 0), and
    // takes none (some window managers give a new window the keyboard whatever its user time);
    // then marked as waiting for the teacher. Once on screen it takes the keyboard again, so that a
    // click on it gives it.
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    window->show();
    window->setAttribute(Qt::WA_ShowWithoutActivating, false);
    QApplication::alert(window);
    TakesKeyboardOnceShown(window);
}

void NeverTakesKeyboard(QWidget* window) {
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
}

}  // namespace tlx::ui

// Another program on the same X display, for the key tests: a window at the screen's top left that
// takes the keyboard when clicked, as a window manager gives it on a click, and says on its output
// when it is ready, clicked, and each key it gets (by key code).
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>

int main() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    const uint32_t mask = XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK;
    const uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_BUTTON_PRESS |
                                                        XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                                                        XCB_EVENT_MASK_FOCUS_CHANGE};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 200, 200, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, mask, values);
    xcb_map_window(connection, window);
    xcb_flush(connection);
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        switch (event->response_type & 0x7f) {
            case XCB_MAP_NOTIFY:
                std::printf("ready %u\n", window);
                break;
            case XCB_BUTTON_PRESS: {
                const auto* press = reinterpret_cast<xcb_button_press_event_t*>(event);
                xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, window, press->time);
                xcb_flush(connection);
                std::printf("clicked\n");
                break;
            }
            case XCB_FOCUS_IN:
                std::printf("focus\n");
                break;
            case XCB_KEY_PRESS:
                std::printf("key %u\n", reinterpret_cast<xcb_key_press_event_t*>(event)->detail);
                break;
        }
        std::fflush(stdout);
        std::free(event);
    }
    return 0;
}

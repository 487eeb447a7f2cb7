// Whether the display the program is to open its windows on answers, asked before the window
// system's toolkit starts: the toolkit aborts on a display that does not answer, with advice to
// reinstall, where the teacher needs to hear which display it was and how to get one.
#pragma once

#include <string>

namespace tlx {

// Why the program cannot open its windows, in one line for the terminal: no display named at all
// (DISPLAY and WAYLAND_DISPLAY unset or empty), or none of those named answers (the X server at
// DISPLAY, through its local socket or over TCP for host:n, or the Wayland compositor's socket
// WAYLAND_DISPLAY in XDG_RUNTIME_DIR). Empty when one answers, or when a platform is named for the
// toolkit (platform: QT_QPA_PLATFORM or the -platform argument) that is neither X nor Wayland, such
// as the tests' offscreen, which the toolkit reports on itself.
std::string DisplayRefusal(const std::string& platform);

}  // namespace tlx

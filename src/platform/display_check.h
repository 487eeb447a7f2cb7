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

// Why the program cannot open its windows on a display that answers but that the window system's
// toolkit could not open (a screen the X server does not have, as DISPLAY=:0.3 names; a server that
// refuses this user), in the same words: which display, what the toolkit said (toolkitSaid, empty
// for nothing), and what to do. For the platform named as DisplayRefusal takes it.
std::string DisplayOpenRefusal(const std::string& platform, const std::string& toolkitSaid);

}  // namespace tlx

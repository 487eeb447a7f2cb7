// The display check: a connection to the X server's or the Wayland compositor's socket, opened
// and closed again, nothing said over it.
#include "platform/display_check.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace tlx {

namespace {

// A display that does not answer within this many milliseconds (a forwarded port whose SSH
// session hangs) is told as not answering rather than waited on.
constexpr int kAnswerMilliseconds = 5000;

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Connects fd to address, waiting at most kAnswerMilliseconds; 0, or the error.
int ConnectWithin(int fd, const sockaddr* address, socklen_t length) {
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    if (::connect(fd, address, length) == 0) return 0;
    if (errno != EINPROGRESS) return errno;
    pollfd p{fd, POLLOUT, 0};
    int ready;
    while ((ready = ::poll(&p, 1, kAnswerMilliseconds)) < 0 && errno == EINTR) {
    }
    if (ready == 0) return ETIMEDOUT;
    int err = 0;
    socklen_t size = sizeof err;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &size) != 0) return errno;
    return err;
}

// Connects to the local socket at path (abstract: in the abstract name space, as the X server
// also listens); 0, or the error.
int ConnectLocal(const std::string& path, bool abstract) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const size_t offset = abstract ? 1 : 0;
    if (path.size() + offset >= sizeof address.sun_path) return ENAMETOOLONG;
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return errno;
    const auto length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
    const int err = ConnectWithin(fd, reinterpret_cast<const sockaddr*>(&address), length);
    ::close(fd);
    return err;
}

// Connects to host's port over TCP; 0, or the error (a host the resolver does not know: EHOSTUNREACH,
// with *unknown set).
int ConnectTcp(const std::string& host, int port, bool* unknown) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) {
        *unknown = true;
        return EHOSTUNREACH;
    }
    int err = ECONNREFUSED;
    for (const addrinfo* a = found; a; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            err = errno;
            continue;
        }
        err = ConnectWithin(fd, a->ai_addr, a->ai_addrlen);
        ::close(fd);
        if (err == 0) break;
    }
    ::freeaddrinfo(found);
    return err;
}

// Whether display is written as an X display name is, [host]:number[.screen]: its host (empty for
// this machine) and number through host and number.
bool XDisplayName(const std::string& display, std::string* host, int* number) {
    const size_t colon = display.rfind(':');
    if (colon == std::string::npos) return false;
    *host = display.substr(0, colon);
    const std::string rest = display.substr(colon + 1);
    size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
    if (digits == 0 || digits > 5 || (digits < rest.size() && rest[digits] != '.')) return false;
    *number = std::atoi(rest.substr(0, digits).c_str());
    return true;
}

// Why the X display named display does not answer; empty when it answers, or when its name is of a
// form this check does not know (the toolkit then tries it itself).
std::string XRefusal(const std::string& display) {
    std::string host;
    int number = 0;
    if (!XDisplayName(display, &host, &number)) return "";
    if (!host.empty() && host[0] == '/') return "";  // a socket path of its own
    if (host.empty() || host == "unix") {
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
        if (ConnectLocal(path, true) == 0) return "";
        const int err = ConnectLocal(path, false);
        if (err == 0) return "";
        return "no X server answers at " + path + " (" + std::strerror(err) + ")";
    }
    bool unknown = false;
    const int port = 6000 + number;
    const int err = ConnectTcp(host, port, &unknown);
    if (err == 0) return "";
    if (unknown) return "the host " + host + " is not known";
    return "no X server answers at " + host + " port " + std::to_string(port) + " (" + std::strerror(err) +
           ")";
}

// Why the Wayland display named display does not answer; empty when it answers.
std::string WaylandRefusal(const std::string& display) {
    std::string path = display;
    if (display[0] != '/') {
        const std::string runtime = Environment("XDG_RUNTIME_DIR");
        if (runtime.empty()) return "XDG_RUNTIME_DIR, the folder of its socket, is unset";
        path = runtime + "/" + display;
    }
    const int err = ConnectLocal(path, false);
    return err == 0 ? "" : "no Wayland compositor answers at " + path + " (" + std::strerror(err) + ")";
}

}  // namespace

namespace {

constexpr const char* kStartFromSession =
    ". Start Tellerix from a terminal of the desktop session it is to show on, as a DISPLAY that a "
    "closed session left behind names no display; over SSH, log in again with X11 forwarding turned on";

// The screen a display name ends with (":0.3" names screen 3); -1 where it names none.
int ScreenOf(const std::string& display) {
    const size_t colon = display.rfind(':');
    const size_t dot = display.find('.', colon == std::string::npos ? 0 : colon);
    if (colon == std::string::npos || dot == std::string::npos || dot + 1 >= display.size()) return -1;
    const std::string screen = display.substr(dot + 1);
    if (screen.size() > 5 || screen.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::atoi(screen.c_str());
}

}  // namespace

std::string DisplayOpenRefusal(const std::string& platform, const std::string& toolkitSaid) {
    const bool wayland =
        platform.rfind("wayland", 0) == 0 ||
        (platform.empty() && Environment("DISPLAY").empty() && !Environment("WAYLAND_DISPLAY").empty());
    const std::string display = wayland ? Environment("WAYLAND_DISPLAY") : Environment("DISPLAY");
    std::string host;
    int number = 0;
    // A name of no form the X server could be reached at was never tried, so nothing answered.
    const bool named = wayland || XDisplayName(display, &host, &number);
    std::string said = "no display: the " + std::string(wayland ? "Wayland display " : "X display ") +
                       display + (wayland ? " (WAYLAND_DISPLAY)" : " (DISPLAY)") +
                       (named ? " answers, but its windows cannot be opened there"
                              : " names no X display, which is written :0, :0.0 or host:0");
    if (!toolkitSaid.empty()) said += " (" + toolkitSaid + ")";
    const int screen = wayland ? -1 : ScreenOf(display);
    if (screen > 0)
        said += "; it names screen " + std::to_string(screen) +
                ", which that X server may not have: its first screen is " +
                display.substr(0, display.rfind('.')) + ".0";
    return said + kStartFromSession;
}

std::string DisplayRefusal(const std::string& platform) {
    const bool x = platform.empty() || platform.rfind("xcb", 0) == 0;
    const bool wayland = platform.empty() || platform.rfind("wayland", 0) == 0;
    if (!x && !wayland) return "";
    const std::string display = x ? Environment("DISPLAY") : "";
    const std::string waylandDisplay = wayland ? Environment("WAYLAND_DISPLAY") : "";
    if (display.empty() && waylandDisplay.empty()) {
        if (!platform.empty()) return "";  // the toolkit says what its platform lacks
        return "no display: start Tellerix from a desktop session; DISPLAY and WAYLAND_DISPLAY are unset";
    }
    // Either display that answers will do.
    std::string why;
    if (!waylandDisplay.empty()) {
        const std::string refused = WaylandRefusal(waylandDisplay);
        if (refused.empty()) return "";
        why = "the Wayland display " + waylandDisplay + " (WAYLAND_DISPLAY) does not answer: " + refused;
    }
    if (!display.empty()) {
        const std::string refused = XRefusal(display);
        if (refused.empty()) return "";
        why += (why.empty() ? "" : "; ") + std::string("the X display ") + display +
               " (DISPLAY) does not answer: " + refused;
    }
    return "no display: " + why + kStartFromSession;
}

}  // namespace tlx

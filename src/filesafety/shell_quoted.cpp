// A path quoted for a shell, so that a command copied from a message names the file itself.
#include "filesafety/shell_quoted.h"

#include <cstdint>

namespace tlx {

namespace {

// Whether the n bytes of text at i are one UTF-8 character: continuation bytes after the first, in
// its shortest form, no surrogate, no more than U+10FFFF.
bool WholeCodePoint(const std::string& text, size_t i, size_t n) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
    if (n == 1) return byte(0) < 0x80;
    uint32_t cp = byte(0) & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (byte(k) & 0x3F);
    }
    const uint32_t least = n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
    return cp >= least && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}

}  // namespace

std::string ShellQuoted(const std::string& path) {
    if (!path.empty() && path.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                "0123456789/._-+,:@%") == std::string::npos)
        return path;
    std::string quoted = "'";
    for (size_t i = 0; i < path.size();) {
        const auto c = static_cast<unsigned char>(path[i]);
        const size_t n = c < 0x80             ? 1
                         : (c & 0xE0) == 0xC0 ? 2
                         : (c & 0xF0) == 0xE0 ? 3
                         : (c & 0xF8) == 0xF0 ? 4
                                              : 0;
        if (n != 0 && i + n <= path.size() && WholeCodePoint(path, i, n)) {
            quoted += c == '\'' ? std::string("'\\''") : path.substr(i, n);
            i += n;
            continue;
        }
        // A byte that is not text would be shown escaped, and a name copied so names another
        // file: the shell that runs the command makes the byte itself.
        const char octal[] = {'\\', static_cast<char>('0' + (c >> 6)),
                              static_cast<char>('0' + ((c >> 3) & 7)), static_cast<char>('0' + (c & 7)),
                              '\0'};
        quoted += std::string("'\"$(printf '") + octal + "')\"'";
        ++i;
    }
    return quoted + "'";
}
}  // namespace tlx

// Trimming of blanks, and of blanks and tabs.
#include "platform/text_trim.h"

namespace tlx {

std::string TrimBlanks(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    // An empty string or one of blanks alone has no non-blank, so it returns empty; otherwise e is
    // found and is never before b.
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

std::string_view TrimBlanksAndTabs(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    // All blanks and tabs leave b equal to e, giving an empty view into s.
    return s.substr(b, e - b);
}

}  // namespace tlx

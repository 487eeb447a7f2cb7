// The two small rules about the bytes of a text that the whole program shares: which are control
// characters, and how a name is compared without regard to case.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace tlx {

// Whether byte c is a control character: one no window, message or report shows (NUL to US, and
// DEL) that could go unseen into a file or do something to a terminal. A tab is not: it is text,
// as a spreadsheet's cell brings it and a settings line holds it as white space.
constexpr bool IsControlByte(unsigned char c) {
    return (c < 0x20 && c != '\t') || c == 0x7F;
}
inline bool HoldsControlByte(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return IsControlByte(static_cast<unsigned char>(c)); });
}

// text with its letters A to Z made small, every other byte as it is: settings keys and section
// names match in any case, as the settings reader matches them, whatever the system's language.
inline std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace tlx

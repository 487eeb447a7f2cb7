// The two trims the program uses: of blanks alone (names and composed texts keep a tab as typed),
// and of blanks and tabs (a settings line or a typed quarter, where a tab is white space).
#pragma once

#include <string>
#include <string_view>

namespace tlx {

// s without its leading and trailing blanks.
std::string TrimBlanks(const std::string& s);
// s without its leading and trailing blanks and tabs; a view into s.
std::string_view TrimBlanksAndTabs(std::string_view s);

}  // namespace tlx

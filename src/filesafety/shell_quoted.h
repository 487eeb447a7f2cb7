// A path quoted for a shell, as the commands of the program's messages name files.
#pragma once

#include <string>

namespace tlx {

// path quoted for a shell: in single quotes where it holds anything but letters, digits and
// "/._-+,:@%"; a byte that is not UTF-8 is made by printf ('caf'"$(printf '\351')"''), so that a
// command copied from a message names the file itself.
std::string ShellQuoted(const std::string& path);

}  // namespace tlx

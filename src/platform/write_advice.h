// The way out of a refusal to write a file or a folder that its owner, group or mode causes: the
// one command its owner or the administrator runs to let this user write it.
#pragma once

#include <string>

namespace tlx {

// For the file or folder at path, which this user may not write because of its owner, group or
// mode: "; <who> can let this user write it with: <command>", the command one line for a shell
// (chmod g+w, chgrp to the group this user shares with the owner, chmod g+s on a folder whose new
// files would otherwise shut this user out again). Empty when no such command would help (a
// read-only disk, this user's own file, an owner the system does not know) or path cannot be read.
std::string WriteCommandAdvice(const std::string& path);

// path quoted for a shell: in single quotes where it holds anything but letters, digits and
// "/._-+,:@%".
std::string ShellQuoted(const std::string& path);

}  // namespace tlx

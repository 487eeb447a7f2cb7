// The way out of a refusal said: the one function that puts a command into words, last on its line,
// and the commands that what a refusal found (WriteAdvice) calls for.
#pragma once

#include <string>
#include <vector>

#include "filesafety/write_advice.h"

namespace tlx {

// The ways out joined into the one clause a message ends with: "; <who> can <what> and <what> with:
// <command> && <command>", the command last with nothing after it. Ways for different people are one
// line for the administrator, who may run them all. Empty for none. Every message that gives a
// command says it through this function, and nothing is put after what it says. With command given,
// the command alone is put there too (empty for none), for whoever shows or copies the line: it is
// known from here, never looked for again in the text, which a name or a path may lead astray.
std::string SaidWayOut(const std::vector<WayOut>& ways, std::string* command = nullptr);

// What would let this user write advice.commandFor (read and write them, where advice.read),
// remove advice.removeFor, see what fills advice.fullFor, close advice.closeFor, make
// advice.ownReadOnlyFor writable again and take advice.waysOut, said as one command line (the ways
// above). Empty when none says anything.
//
// For each file or folder this user may not write because of its owner, group or mode: "; <who> can
// let this user write it with: <command>" (chmod g+rw for a file, g+rwxs for a folder: the group
// reads what it writes and enters the folders it writes in; chgrp to the group this user shares with
// the owner; a folder this user cannot enter at all is opened with everything in it, chgrp -R,
// chmod -R g+rwX, then chmod g+s); each owner's commands, each over every path it needs, an owner
// after another; for a file whose folder would give its new files another group, the folder's
// owner's chmod g+s; for root's, only the administrator's usermod, and only where its group (not
// root's) may write it. The files found in the way are removed by whoever may: "rm", "rmdir" for an
// empty folder, and "mv -n 'f' 'f.moved'" for a folder that holds something.
std::string SaidWayOut(const WriteAdvice& advice, std::string* command = nullptr);

// The command that removes entries found beside game files (a planted copy, a lock file that is no
// lock file), one line for a shell for each who may run it: "; this user can remove it with: rm 'f'"
// where this user may, else "; its owner <who> or the administrator can remove it with: rm 'f'"
// ("their owner", "them" for several); "the administrator" alone for root's. Empty for none. Formed
// from the facts the entries carry: nothing is looked at by their paths.
std::string RemoveCommandAdvice(const std::vector<FoundEntry>& entries);

}  // namespace tlx

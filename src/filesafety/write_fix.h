// What would let this user write one file or folder that its owner, group or mode refuse: worked
// out once, and said both by a refusal's own text and by the command that follows it.
#pragma once

#include <sys/types.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace tlx {

// What would let this user write one file or folder that its owner, group or mode refuse.
struct WriteFix {
    uid_t owner = 0;
    std::string chgrp;       // "chgrp <the shared group>", or empty
    std::string chmod;       // "chmod g+rw" (a file), "chmod g+rwxs" (a folder), or empty
    std::string setGroupId;  // "chmod g+s" after a "chmod -R" of a folder this user cannot enter
    std::string joinGroup;   // the group only the administrator can put this user in, or empty
    // "setfacl -m u:<this user>:rw-" where an entry of its access list (or the list's mask) keeps
    // this user out, in place of chgrp and chmod, which would not.
    std::string setfacl;
    // For a file whose folder gives new files another group: "chmod g+s <folder>", run by the
    // folder's owner (folderOwner; 0 for the administrator alone).
    std::string folderCommand;
    uid_t folderOwner = 0;
};

// The fix for the entry of that name in the folder open at folderFd, or for that folder itself where
// name is empty, looked at there; or none where no command would help. shownFolder is that folder's
// path, only the words of a command.
std::optional<WriteFix> FixFor(int folderFd, const std::string& name, const std::string& shownFolder);

// Adds value to list unless it is there already.
template <typename T>
inline void AddOnce(std::vector<T>& list, const T& value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

}  // namespace tlx

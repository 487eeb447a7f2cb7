// What would let this user write one file or folder that its owner, group or mode refuse: worked
// out once, and said both by a refusal's own text and by the command that follows it.
#pragma once

#include <sys/types.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace tlx {

// What would let this user write one file or folder that its owner, group or mode refuse, as facts
// (the command that does it is said by the layer above).
struct WriteFix {
    uid_t owner = 0;
    std::string group;  // the group this user shares with the owner, to give the entry; empty: its own
    enum class Mode {
        kKept,        // its group's bits let the group in already
        kFile,        // the group is to read and write the file
        kFolder,      // the group is to read, write and pass the folder, its new files in its group
        kShutFolder,  // a folder this user cannot enter: opened to the group with all it holds
    };
    Mode mode = Mode::kKept;
    std::string joinGroup;  // the group only the administrator can put this user in, or empty
    // The access list's entry that would let this user in ("u:<this user>:rw-", with the mask
    // "m::rw-" where that limits it), where an entry of the list keeps this user out, in place of a
    // change of group or mode, which would not.
    std::string aclGrant;
    // For a file whose folder gives new files another group: that folder (its path, the words),
    // whose set-group-ID bit its owner sets (folderOwner; 0 for the administrator alone).
    std::string folderSetGid;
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

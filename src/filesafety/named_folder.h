// A folder that a file names (a game's data folder in a settings file): who besides this user may
// write that file, and whether each of them could itself read and write the folder it names.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace tlx {

struct GameFileSpot;

// The accounts other than this user and root that may write the file at spot (asked of the entry in
// the spot's folder, no link followed) or put another file at its name: its owner, a user its access list
// lets write it, the members of a group its mode or access list lets write it, and everyone where everyone
// may; and whoever may write its folder (in a folder with the sticky bit only the file's and the folder's
// owners), who may replace it.
struct FileWriters {
    bool known = false;  // the file and its folder could be looked at
    uid_t owner = 0;     // the file's owner
    std::vector<uid_t> users;
    std::vector<gid_t> groups;  // groups whose members may (each member is among users too)
    bool everyone = false;
    // Only this user (and root) may change what the file says.
    bool OnlyThisUser() const { return known && users.empty() && !everyone; }
};
FileWriters WritersOf(const GameFileSpot& spot);

// Whether every one of writers could itself read and write the folder at path (where it is missing:
// make it in the nearest folder above it that stands), reached from "/" without another account's
// link. A file only this user may write may name any folder.
struct NamedFolderReach {
    bool usable = true;
    std::string link;  // another account's link on the way, as met (not followed)
    uid_t linkOwner = 0;
    std::string linkTarget;
    uid_t outsider = 0;             // the first writer that could not,
    bool outsiderEveryone = false;  // or every account, where everyone may write the file
    std::string folder;             // the folder where it was stopped
    // What the outsider could not do in folder: read and write it (the folder named), make the
    // folder named in it (its nearest folder that stands), or pass it (a folder on the way).
    enum Stop { kReadWrite, kMake, kPass } stop = kReadWrite;
};
NamedFolderReach ReachOfNamedFolder(const FileWriters& writers, const std::string& path);
// The same for the folder a command holds open at folderFd (any descriptor of it, O_PATH too), named
// shown in words: whether every one of writers could read and write that very folder, as its owner,
// mode and access list say now. A folder put at the path since it was weighed by its path is the one
// a command works in, so the command weighs the folder it reached.
NamedFolderReach ReachOfHeldFolder(const FileWriters& writers, int folderFd, const std::string& shown);

}  // namespace tlx

// Whether a file found by a path is taken for one of the class's own: the rule a lock file, a report
// of an earlier print and a file named by its path are all held to.
#pragma once

#include <sys/types.h>

#include <string>

namespace tlx {

// Whether account maker, who made a file in the folder open at folderFd (any descriptor of it,
// O_PATH too), is of the class that folder serves: root, this user, or of the folder's class
// (OfTheClass: its owner, a member of its group, an account its access list lets write it). An
// outsider's file in a folder every account may write is not the class's.
bool MadeInTheFoldersClass(uid_t maker, int folderFd);

// Whether path leads to a regular file taken for the class's: walked as a game file's path is
// (this user's links followed within their reach, another account's link not followed at all), to a
// file made by an account of the class of the folder it lies in (MadeInTheFoldersClass).
bool BelievedFileAt(const std::string& path);

}  // namespace tlx

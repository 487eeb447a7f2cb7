// The system's accounts as the file layer asks about them: names of users and groups, who is in
// which group, and the group two users share.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace tlx {

// A user's or a group's name as the system's accounts give it, else its number.
std::string AccountName(uid_t uid);
std::string GroupName(gid_t gid);

// Whether this process writes as a member of group gid.
bool InGroup(gid_t gid);

// Whether user uid belongs to group gid, as the system's accounts say; false for a user they do
// not know.
bool MemberOf(uid_t uid, gid_t gid);

// The accounts in group gid as the system's accounts tell them: those it lists as members and those
// whose own group it is.
std::vector<uid_t> MembersOf(gid_t gid);

// A group that user uid and this process are both in, other than either's own group of the same
// name as the user (the group a class's teachers share); none when the system knows no such group.
std::optional<gid_t> GroupSharedWith(uid_t uid);

}  // namespace tlx

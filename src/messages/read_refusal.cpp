// A refused read said whole: the system's reason, where this user's link leads, and the file or
// folder that keeps this user out, with its owner, group, mode or access-list entry.
#include "messages/read_refusal.h"

#include <sys/stat.h>
#include <unistd.h>

#include "filesafety/accounts.h"
#include "filesafety/file_read.h"
#include "filesafety/game_file_spot.h"
#include "filesafety/read_stop.h"
#include "filesafety/write_advice.h"
#include "messages/file_words.h"

namespace tlx {

namespace {

// The system's reason the walk found and what keeps this user out, as the brackets of a refusal
// hold them; empty where the file can be read or is missing.
std::string StopWords(const ReadStop& found) {
    if (found.reason.empty()) return "";
    std::string said = found.reason;
    if (!found.leadsTo.empty()) said += ": the link leads to " + found.leadsTo;
    if (!found.stopped.empty()) {
        const EntryStatus& st = found.status;
        const bool folder = found.stoppedFolder;
        const std::string verb = folder ? "enter" : "read";
        said += std::string(": ") +
                (folder ? "this user may not enter the folder " + found.stopped + ": " : "") +
                OwnerGroupMode(st) + ": " +
                (st.owner == ::geteuid()                     ? "its owner, this user, may not " + verb + " it"
                 : found.stop                                ? AccessListStopText(*found.stop, verb + " it")
                 : !(st.mode & (folder ? S_IXGRP : S_IRGRP)) ? "its group may not " + verb + " it"
                 : !st.thisUserInGroup ? "this user is not in the group " + GroupName(st.group)
                                       : std::string("it may not be ") + (folder ? "entered" : "read"));
    }
    if (found.folderInPlace) said += ": a folder stands where the file should be";
    return said;
}

}  // namespace

std::string ReadRefusal(const std::string& what, const GameFileSpot& spot, WriteAdvice* advice) {
    // Another account's link is named with the command that removes it, and a link to nothing
    // with its missing target; neither is a matter of permissions.
    if (std::string link = UnfollowedLink(spot, advice); !link.empty()) return link;
    const std::string stop = StopWords(ReadStopAt(spot, advice));
    return stop.empty() ? "" : what + " " + spot.path + " cannot be read (" + stop + ")";
}

std::string ReadRefusalReason(const GameFileSpot& spot, WriteAdvice* advice) {
    if (std::string link = UnfollowedLink(spot, advice); !link.empty()) return link;
    return StopWords(ReadStopAt(spot, advice));
}

}  // namespace tlx

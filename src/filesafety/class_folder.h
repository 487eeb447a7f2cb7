// A class folder is shared ground: where a game file there really lies (its copies and its lock
// beside it), who may write a file there, and how a file the program finds beside a game file is
// opened, named and its folder listed without trusting it.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "filesafety/unique_fd.h"

namespace tlx {

// Where the file that path names lies. A game file reached through a symbolic link lies where the
// link points, but only where the link, and every link on the way to it, is this user's own (or
// root's) (ColleaguesLinkOnTheWay, file_io.h), and only within the link's
// own folder (or below it) or the program folder: a link put in a folder the whole class may write
// must not aim a read, a read's copy, a save or a lock at someone's own files. Its copies and its
// lock lie beside real, in one folder.
struct GameFilePlace {
    enum Kind {
        kFile,        // path is no link: real is path itself
        kLinkWithin,  // real is the link's target, in the link's folder or the program folder
        kLinkToNothing,
        kLinkElsewhere,  // target is outside folder (and outside the program folder)
        kLinkOfAnother,  // another account's link on the way (LinkMayBeFollowed): never followed
    };
    Kind kind = kFile;
    std::filesystem::path real;     // empty for every kind but the first two
    std::filesystem::path target;   // a link's target, free of links (kLinkWithin, kLinkElsewhere);
                                    // as the link says it (kLinkOfAnother)
    std::filesystem::path folder;   // the link's folder, free of links
    std::filesystem::path link;     // kLinkOfAnother: that link, path itself or a folder above it
    uid_t owner = 0;                // who made the link
    bool linkMayBeRemoved = false;  // kLinkOfAnother: this user may remove that link, asked in its folder
    bool Followed() const { return kind == kFile || kind == kLinkWithin; }
};
// (PlaceGameFile, game_file_spot.h, resolves it, by descriptors, with the folder it lies in.)

// Whether account uid may write the file or folder whose status is st, open at fd (any descriptor
// of it, O_PATH too: its access list is asked of that file itself, never of a name): root, its owner
// while the owner's bits let it, a member of its group or of a group its access list names while the
// group's bits (and the list's mask) let them, a user its access list names, or anyone where
// everyone may.
bool AccountMayWrite(uid_t uid, const struct stat& st, int fd);
// The same for any of reading, writing and passing (a folder's search bit), as a mode's bits for
// "other" give them: all of access, by the same rules.
constexpr unsigned kMayRead = 4, kMayWrite = 2, kMayPass = 1;
bool AccountMay(uid_t uid, const struct stat& st, int fd, unsigned access);
// What in the access list of the file or folder whose status is st, open at fd, keeps account uid
// from all of access: the entry that applies to uid ("user:teacher_b:r--", "group:class:r--",
// "group::r--" for the owning group's) and, where the entry allows it but the list's mask does not,
// that mask ("mask::r--"); grant is the entry that lets uid in, for setfacl -m ("u:teacher_b:rw-",
// and ",m::rw-" after it where the mask is what stops it). None where st has no access list, uid owns
// it, or no entry of the list applies to uid (the mode's bits for others then rule).
struct AccessListStop {
    std::string entry;
    std::string mask;
    std::string grant;
};
std::optional<AccessListStop> AccessListStopFor(uid_t uid, const struct stat& st, int fd, unsigned access);

// Whether account uid is of the class of the file or folder whose status is st, open at fd (any
// descriptor of it, O_PATH too): root, its owner, a member of its group, or an account its access
// list lets write it (a user it names, a member of a group it names, through the list's mask).
// Permissions every account has make nobody a member: a folder every account may write serves its
// class, not everyone who may make a file in it.
bool OfTheClass(uid_t uid, const struct stat& st, int fd);

// The users and groups that the access list of the file or folder open at fd names.
void AccessListAccounts(int fd, std::vector<uid_t>* users, std::vector<gid_t>* groups);

// Whether this user may remove the entry of that name in the folder open at folderFd: the folder
// may be written, and where the folder has the sticky bit, the entry or the folder is this user's
// (or this user is root).
bool MayRemoveIn(int folderFd, const std::string& name);

// Opens a file found beside a game file (a copy, a lock file), the entry of that name in the folder
// open at folderFd, without following a link and without waiting (a named pipe opens at once), with
// flags (O_RDONLY, O_RDWR, O_CREAT ...) and mode; *st is its status after the open. None (-1) with
// errno set when it cannot be opened (ELOOP for a link); kNoRegularFile, not a descriptor either,
// where what is there is opened but is no regular file (it is closed again; *st is its status).
constexpr int kNoRegularFile = -2;
UniqueFd OpenFoundFileAt(int folderFd, const std::string& name, int flags, mode_t mode, struct stat* st);

// The names in the folder open at folderFd (by O_PATH too), listed through a descriptor of its own
// so that no other reader of folderFd moves through the list with it; false with errno set when the
// folder may not be listed (EACCES for one a class may write but not look into).
bool ListFolderAt(int folderFd, std::vector<std::string>* names);

// A name or a link's target found in a class folder as the teacher is shown it: in single quotes,
// with quotes, backslashes and control characters (line breaks, the escape that starts a terminal's
// commands, the marks that turn text right to left) escaped, so that a name that reads like an
// instruction or a message of the program is plainly a name.
std::string ShownName(const std::string& text);

// A file found beside a game file, the entry of that name in the folder open at folderFd, as it
// stands there (a link not followed): whose it is and what it is. shown (its path) is only the
// words; looked is false where nothing could be looked at there.
struct FoundFile {
    enum Kind { kFile, kLink, kPipe, kFolder, kSocket, kDevice };
    std::string shown;
    bool looked = false;
    uid_t owner = 0;
    Kind kind = kFile;
    std::string linkTarget;  // kLink: as the link says it
};
FoundFile FoundFileAt(int folderFd, const std::string& name, const std::string& shown);
// The same, as the teacher is told it (Said, file_facts.h): "'<shown>' (owner <name>)", with what it
// is where it is no regular file: "(owner <name>, a link to '<target>')", "a named pipe", "a folder",
// "a device", "a socket"; names as ShownName shows them; shown alone where nothing was looked at.
std::string FoundFileText(int folderFd, const std::string& name, const std::string& shown);

// What stands at the last name of path, as it stands there (a link at the name is not followed),
// looked at in the folder a walk of path reaches (WalkToLast: another account's link on the way is
// not followed, and nothing is looked up by the path again). A file is believed to be one the
// program wrote (a report of an earlier print, a game file) only where it is a regular file made by
// this user, root, or an account of the class whose folder it lies in (the folder's owner or a member
// of its group): a colleague's link or pipe, or an outsider's file in a folder everyone may write, is
// theirs, and told as theirs.
struct FoundAtName {
    bool there = false;  // something stands at the name
    int error = 0;       // why nothing could be looked at: ENOENT where nothing stands there (or a
                         // folder on the way is missing), kColleaguesLink ...; 0 where there
    struct stat st {};   // what stands there (there only)
    bool believed = false;
    FoundFile file;  // whose it is and what it is, to name it to the teacher (there only)
};
FoundAtName LookAtName(const std::string& path);

}  // namespace tlx

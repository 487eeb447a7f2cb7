// What a read, or a save's look at a game file's name, found there that keeps it from going on: a
// link that leads to nothing or out of its folder, another account's link, something that is no
// file, a file that cannot be read and why, the folder the program read put out of its place. Values
// only: the layer above says them (Said, file_facts.h).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "filesafety/class_folder.h"

namespace tlx {

// This user's link at path leads to nothing: target, as the link says it.
struct MissingLinkTarget {
    std::string path;
    std::string target;
};

// Another account's link (link: path itself, or a folder's link above it), not followed: owner made
// it, to target (as the link says it).
struct ColleaguesLinkNotFollowed {
    std::string link;
    std::string path;
    uid_t owner = 0;
    std::string target;
};

// What stands at a game file's name is no file (a named pipe, a socket, a device): nothing was read
// from it or written to it.
struct NoFileAtName {
    FoundFile found;
};

// Why a file that stands cannot be read.
struct ReadFailure {
    enum Kind {
        kSystem,        // the system said err
        kNotRegular,    // it opened, but is no regular file
        kNeverSettled,  // it changed all through a second of reads (kNeverSettled, file_read.h)
        kTooLarge,      // size bytes, above limit
    };
    Kind kind = kSystem;
    int err = 0;
    uint64_t size = 0;
    uint64_t limit = 0;
};

// The file at path, which what names ("The decision file"), cannot be read, and why.
struct FileNotRead {
    std::string what;
    std::string path;
    ReadFailure why;
};

// This user's link at path leads out of folder (the link's own) to target, and is not replaced.
struct LinkOutsideFolder {
    std::string path;
    std::string target;
    std::string folder;
};

// A folder has taken the name of the file a save would replace.
struct FolderAtFileName {};

// The folder of the file at path (folder, as the program read it) was moved or another put in its
// place since the program read it: nothing was written there.
struct HeldFolderMoved {
    std::string path;
    std::string folder;
};

}  // namespace tlx

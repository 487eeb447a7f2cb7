// Where a command reads or writes a game file, resolved once for the whole command: the folder open
// as a descriptor, the file's name in it and what stands there, so that no later step finds the file
// again by a path that someone may have changed meanwhile; and a folder of game files opened once
// for the start's clean-up.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "filesafety/class_folder.h"
#include "filesafety/unique_fd.h"

namespace tlx {

struct GameFileSpot {
    std::string path;              // the path the command named the file by
    GameFilePlace place;           // where that path leads (a link followed or not, who made it)
    std::filesystem::path real;    // the file written: a game file's path, or this user's link's target
    std::filesystem::path folder;  // real's folder
    std::string name;              // real's name in it
    int folderError = 0;           // why it could not be (errno)
    bool exists = false;           // a regular file stands at name (not through a link)
    struct stat st {};             // its status when the spot was taken, or last looked at
    // Whether a file an account outside the folder's class made at name is never written into (a
    // report's file): the replace refuses it where it writes, as OutsidersReportFile says.
    bool outsidersRefused = false;

    GameFileSpot() = default;
    GameFileSpot(GameFileSpot&& other) noexcept;
    GameFileSpot& operator=(GameFileSpot&&) = delete;
    GameFileSpot(const GameFileSpot&) = delete;
    GameFileSpot& operator=(const GameFileSpot&) = delete;

    // Flushes the folder's entries (a rename, a new file) to the disk, where the folder may be read.
    void SyncFolder() const;
    // Looks again at what stands at name in the folder (another copy may have saved the file since
    // the spot was taken): exists and st. The folder is not looked for again.
    void LookAgain();
    // Whether the command's path leads to a file that a save may write (a file, or this user's link
    // within its folder or the program folder): real is then that file.
    bool Followed() const { return place.Followed(); }
    // real's folder as a path and a name in it: folder / name.
    std::string PathOf(const std::string& entry) const { return (folder / entry).string(); }
    // Another hold of this very spot, for a reader that outlives the one who took it: the folder's
    // descriptor duplicated, nothing looked up by a path again. It holds no folder where this did not.
    GameFileSpot Again() const;

    // The folder, opened once and held by the spot (closed with it); -1 when it could not be.
    int FolderFd() const { return heldFolder_.get(); }
    // Holds fd as the spot's folder, in place of the one held; it is closed with the spot.
    void HoldFolder(UniqueFd fd);

  private:
    UniqueFd heldFolder_;    // what FolderFd() names
    bool readable_ = false;  // opened to read, not only to pass through (which cannot be synced)
    friend GameFileSpot OpenGameFolder(const std::filesystem::path& folder);
    friend GameFileSpot PlaceFrom(int start, const std::string& walked, const std::string& path);
};

// The spot of the game file that path names, taken once for a whole read-edit-save: the path is
// walked once, a folder at a time through descriptors, and the folder reached is the spot's, never
// opened again by a path. A link at the file's name is followed where it and every link on its way
// are this user's own (or root's) and it leads within its own folder (or below it) or the program
// folder (GameFilePlace); a path that is followed nowhere (another account's link, a link out of
// its folder or to nothing) has the spot of the path itself, where its lock lies, and place says
// why it is not followed; where another account's link is on the way to the file's folder, the
// spot has no folder (FolderFd() is -1).
GameFileSpot PlaceGameFile(const std::string& path);

// The same for the path walked from the folder open at start, named path in messages: a file of a
// folder the caller holds open is placed without a path looked up again.
GameFileSpot PlaceFrom(int start, const std::string& walked, const std::string& path);

// A folder of game files opened once, for a command that works on many files in it (the start's
// clean-up): a spot with no file's name, whose folder each file's spot takes (SpotInFolder).
GameFileSpot OpenGameFolder(const std::filesystem::path& folder);
// The spot of the file of that name in the folder that folder holds open, taken without a path: the
// same descriptor, duplicated. A link at the name is walked from that folder (PlaceFrom), as
// PlaceGameFile walks it, since where a link leads is known only by walking it.
GameFileSpot SpotInFolder(const GameFileSpot& folder, const std::string& name);

// What tells who owns the game file at spot and who may write it: the regular file at its name,
// opened only to be asked about (which needs no right to read it), never through a link there; or,
// where no regular file stands there, its folder (whoever makes the file there owns it, and it takes
// the folder's group). Both are asked of what was opened, its access list too, never of a name again.
struct FileOrFolder {
    struct stat st {};
    int fd = -1;         // what st is of, whose access list may be asked: the file or the spot's folder
    bool known = false;  // false where neither could be asked
    bool file = false;   // st is the file's own, not its folder's

    FileOrFolder() = default;
    FileOrFolder(FileOrFolder&& other) noexcept = default;
    FileOrFolder& operator=(FileOrFolder&&) = delete;
    FileOrFolder(const FileOrFolder&) = delete;
    FileOrFolder& operator=(const FileOrFolder&) = delete;

  private:
    friend FileOrFolder FileOrItsFolder(const GameFileSpot& spot);
    UniqueFd opened_;  // the file where file is set, closed with this; the spot's folder is the spot's
};
FileOrFolder FileOrItsFolder(const GameFileSpot& spot);

// What a test counts of the walks this thread makes while it lives (and while one it made inside it
// lives too): the places of game files resolved from a path (PlaceGameFile) and the folders opened by
// a walk (PlaceGameFile, PlaceFrom, OpenGameFolder), to check that a command resolves a file's place
// once and then works in its folder by names. Walks of other threads are not counted.
class CountedWalks {
  public:
    CountedWalks();
    ~CountedWalks();
    CountedWalks(const CountedWalks&) = delete;
    CountedWalks& operator=(const CountedWalks&) = delete;
    long Places() const { return places_; }
    long Folders() const { return folders_; }

  private:
    friend void CountWalk(bool place);
    CountedWalks* outer_;
    long places_ = 0;
    long folders_ = 0;
};

}  // namespace tlx

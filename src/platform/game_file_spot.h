// Where a save writes a game file, resolved once for the whole save: the folder open as a
// descriptor, the file's name in it and what stands there, so that no later step of the save finds
// the file again by a path that someone may have changed meanwhile.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace tlx {

struct GameFileSpot {
    std::filesystem::path real;    // the file written: a game file's path, or this user's link's target
    std::filesystem::path folder;  // real's folder
    std::string name;              // real's name in it
    int folderFd = -1;             // the folder, opened once; -1 when it could not be
    bool exists = false;           // a regular file stands at name (not through a link)
    struct stat st {};             // its status when the spot was taken

    GameFileSpot() = default;
    GameFileSpot(GameFileSpot&& other) noexcept;
    GameFileSpot& operator=(GameFileSpot&&) = delete;
    GameFileSpot(const GameFileSpot&) = delete;
    GameFileSpot& operator=(const GameFileSpot&) = delete;
    ~GameFileSpot();

    // Flushes the folder's entries (a rename, a new file) to the disk, where the folder may be read.
    void SyncFolder() const;
    // real's folder as a path and a name in it: folder / name.
    std::string PathOf(const std::string& entry) const { return (folder / entry).string(); }

  private:
    bool readable_ = false;  // opened to read, not only to pass through (which cannot be synced)
    friend GameFileSpot SpotOf(const std::filesystem::path& real);
};

// Opens real's folder and looks at what stands at real's name in it, following no link there.
// folderFd is -1, with errno set, when the folder cannot be opened.
GameFileSpot SpotOf(const std::filesystem::path& real);

}  // namespace tlx

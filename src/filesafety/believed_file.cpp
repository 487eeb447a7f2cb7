// A file believed to be the class's by who made it and where it lies, asked of descriptors.
#include "filesafety/believed_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include "filesafety/class_folder.h"
#include "filesafety/game_file_spot.h"

namespace tlx {

bool MadeInTheFoldersClass(uid_t maker, int folderFd) {
    if (maker == 0 || maker == ::geteuid()) return true;
    struct stat folder {};
    return folderFd >= 0 && ::fstat(folderFd, &folder) == 0 && OfTheClass(maker, folder, folderFd);
}

bool BelievedFileAt(const std::string& path) {
    if (path.empty()) return false;
    const GameFileSpot spot = PlaceGameFile(path);
    return spot.Followed() && spot.exists && MadeInTheFoldersClass(spot.st.st_uid, spot.FolderFd());
}

}  // namespace tlx

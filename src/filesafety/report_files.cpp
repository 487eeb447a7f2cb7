// The report files looked at by name in the folder held, never through a link, and believed only
// from the game's class.
#include "filesafety/report_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <vector>

#include "filesafety/class_folder.h"
#include "filesafety/file_io.h"
#include "filesafety/file_lock.h"
#include "filesafety/unique_fd.h"

namespace tlx {

ReportFiles::ReportFiles(const std::string& folder, const GameFileSpot& game)
    : folder_(OpenGameFolder(folder)), game_(game) {
    if (folder_.folderFd < 0) return;
    // One listing of the folder spares a look at each of the hundreds of names a term could have;
    // a folder that may be passed through but not listed has each name looked at instead.
    std::vector<std::string> names;
    if (!ListFolderAt(folder_.folderFd, &names)) return;
    names_.insert(names.begin(), names.end());
    listed_ = true;
}

bool ReportFiles::FromTheClass(const struct stat& st) const {
    return S_ISREG(st.st_mode) && !ShownOutsideTheClass(game_, st.st_uid);
}

bool ReportFiles::Believed(const std::string& name, struct stat* st) const {
    if (folder_.folderFd < 0 || !Listed(name)) return false;
    return ::fstatat(folder_.folderFd, name.c_str(), st, AT_SYMLINK_NOFOLLOW) == 0 && FromTheClass(*st);
}

bool ReportFiles::Read(const std::string& name, size_t limit, std::string* bytes, uint64_t* size) const {
    if (folder_.folderFd < 0 || !Listed(name)) return false;
    struct stat st {};
    const UniqueFd fd = OpenFoundFileAt(folder_.folderFd, name, O_RDONLY, 0, &st);
    if (!fd) return false;
    const bool read = FromTheClass(st) && ReadOpenFile(fd.get(), limit, bytes, &st);
    if (read) *size = static_cast<uint64_t>(st.st_size);
    return read;
}

}  // namespace tlx

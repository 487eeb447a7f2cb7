// The folder of a game file opened once for a save, and what stands at the file's name in it.
#include "platform/game_file_spot.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <utility>

namespace tlx {

GameFileSpot::GameFileSpot(GameFileSpot&& other) noexcept
    : path(std::move(other.path)),
      place(std::move(other.place)),
      real(std::move(other.real)),
      folder(std::move(other.folder)),
      name(std::move(other.name)),
      folderFd(std::exchange(other.folderFd, -1)),
      folderError(other.folderError),
      exists(other.exists),
      st(other.st),
      readable_(other.readable_) {}

GameFileSpot::~GameFileSpot() {
    if (folderFd >= 0) ::close(folderFd);
}

void GameFileSpot::SyncFolder() const {
    if (folderFd >= 0 && readable_) (void)::fsync(folderFd);
}

void GameFileSpot::LookAgain() {
    if (folderFd < 0) return;
    const int err = errno;
    st = {};
    exists = ::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
    errno = err;
}

namespace {

std::atomic<long> foldersOpened{0};

}  // namespace

GameFileSpot SpotOf(const std::filesystem::path& real) {
    ++foldersOpened;
    GameFileSpot spot;
    spot.real = real;
    spot.folder = real.has_parent_path() ? real.parent_path() : std::filesystem::path(".");
    spot.name = real.filename().string();
    // A folder this user may write but not list is only passed through, as a path is.
    spot.folderFd = ::open(spot.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    spot.readable_ = spot.folderFd >= 0;
    if (spot.folderFd < 0) spot.folderFd = ::open(spot.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (spot.folderFd < 0) spot.folderError = errno;
    spot.LookAgain();
    return spot;
}

GameFileSpot PlaceGameFile(const std::string& path) {
    GameFilePlace place = PlaceOfGameFile(path);
    GameFileSpot spot = SpotOf(place.Followed() ? place.real : std::filesystem::path(path));
    spot.path = path;
    spot.place = std::move(place);
    return spot;
}

long GameFileFoldersOpened() {
    return foldersOpened.load();
}

}  // namespace tlx

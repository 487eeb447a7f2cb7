// The folder of a game file opened once for a save, and what stands at the file's name in it.
#include "platform/game_file_spot.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <utility>

#include "platform/file_io.h"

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

GameFileSpot GameFileSpot::Again() const {
    GameFileSpot again;
    again.path = path;
    again.place = place;
    again.real = real;
    again.folder = folder;
    again.name = name;
    again.folderFd = folderFd >= 0 ? ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0) : -1;
    again.folderError = again.folderFd >= 0 || folderFd < 0 ? folderError : errno;
    again.exists = exists;
    again.st = st;
    again.readable_ = readable_ && again.folderFd >= 0;
    return again;
}

GameFileSpot OpenGameFolder(const std::filesystem::path& folder) {
    ++foldersOpened;
    GameFileSpot spot;
    spot.folder = folder.empty() ? std::filesystem::path(".") : folder;
    spot.real = spot.folder;
    spot.path = spot.folder.string();
    // A folder this user may write but not list is only passed through, as a path is.
    spot.folderFd = ::open(spot.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    spot.readable_ = spot.folderFd >= 0;
    if (spot.folderFd < 0) spot.folderFd = ::open(spot.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (spot.folderFd < 0) spot.folderError = errno;
    // Another account's link on the way to the folder is followed by no read or save of its files,
    // as it is on the way to any one of them (PlaceOfGameFile).
    if (const ColleaguesLink other = ColleaguesLinkOnTheWay(spot.path); other.Found()) {
        spot.place.kind = GameFilePlace::kLinkOfAnother;
        spot.place.link = other.path;
        spot.place.owner = other.owner;
        spot.place.target = other.target;
    }
    return spot;
}

GameFileSpot SpotInFolder(const GameFileSpot& folder, const std::string& name) {
    const std::filesystem::path real = folder.folder / name;
    struct stat st {};
    if (folder.folderFd >= 0 && !name.empty() &&
        ::fstatat(folder.folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
        return PlaceGameFile(real.string());
    GameFileSpot spot = folder.Again();
    spot.path = real.string();
    spot.real = real;
    spot.name = name;
    if (folder.place.kind != GameFilePlace::kLinkOfAnother) {
        spot.place = {};
        spot.place.real = real;
    }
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

// The folder of a game file opened once for a save, and what stands at the file's name in it.
#include "filesafety/game_file_spot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "filesafety/file_io.h"
#include "filesafety/program_folder_hold.h"
#include "filesafety/told_from_above.h"

namespace tlx {

GameFileSpot::GameFileSpot(GameFileSpot&& other) noexcept
    : path(std::move(other.path)),
      place(std::move(other.place)),
      real(std::move(other.real)),
      folder(std::move(other.folder)),
      name(std::move(other.name)),
      folderError(other.folderError),
      exists(other.exists),
      st(other.st),
      outsidersRefused(other.outsidersRefused),
      heldFolder_(std::move(other.heldFolder_)),
      readable_(other.readable_) {}

void GameFileSpot::HoldFolder(UniqueFd fd) {
    heldFolder_ = std::move(fd);
}

void GameFileSpot::SyncFolder() const {
    if (FolderFd() >= 0 && readable_) (void)::fsync(FolderFd());
}

void GameFileSpot::LookAgain() {
    if (FolderFd() < 0) return;
    const int err = errno;
    st = {};
    exists = ::fstatat(FolderFd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
    errno = err;
}

namespace {

thread_local CountedWalks* counting = nullptr;

}  // namespace

CountedWalks::CountedWalks() : outer_(counting) {
    counting = this;
}

CountedWalks::~CountedWalks() {
    counting = outer_;
}

// A walk made while a test counts: a place resolved from a path, or a folder opened alone.
void CountWalk(bool place) {
    for (CountedWalks* c = counting; c != nullptr; c = c->outer_) (place ? c->places_ : c->folders_) += 1;
}

GameFileSpot GameFileSpot::Again() const {
    GameFileSpot again;
    again.path = path;
    again.place = place;
    again.real = real;
    again.folder = folder;
    again.name = name;
    again.HoldFolder(UniqueFd(FolderFd() >= 0 ? ::fcntl(FolderFd(), F_DUPFD_CLOEXEC, 0) : -1));
    again.folderError = again.FolderFd() >= 0 || FolderFd() < 0 ? folderError : errno;
    again.exists = exists;
    again.st = st;
    again.readable_ = readable_ && again.FolderFd() >= 0;
    return again;
}

namespace {

// Says on place that another account's link, other, stops the way to the file.
void NameColleaguesLink(GameFilePlace* place, const ColleaguesLink& other) {
    place->kind = GameFilePlace::kLinkOfAnother;
    place->link = other.path;
    place->owner = other.owner;
    place->target = other.target;
    place->linkMayBeRemoved = other.mayRemove;
}

}  // namespace

GameFileSpot OpenGameFolder(const std::filesystem::path& folder) {
    CountWalk(false);
    GameFileSpot spot;
    spot.folder = folder.empty() ? std::filesystem::path(".") : folder;
    spot.real = spot.folder;
    spot.path = spot.folder.string();
    // The folder is walked to once, as a game file's path is: another account's link on the way to
    // it is followed by no read or save of its files, as it is on the way to any one of them
    // (PlaceGameFile), and the folder is then not opened at all. A folder this user may write but
    // not list is only passed through.
    ColleaguesLink other;
    spot.HoldFolder(OpenFolderWalked(spot.path, true, &other));
    spot.readable_ = spot.FolderFd() >= 0;
    if (spot.FolderFd() < 0 && errno != kColleaguesLink)
        spot.HoldFolder(OpenFolderWalked(spot.path, false, &other));
    if (spot.FolderFd() < 0) spot.folderError = errno;
    if (other.Found()) NameColleaguesLink(&spot.place, other);
    return spot;
}

GameFileSpot SpotInFolder(const GameFileSpot& folder, const std::string& name) {
    const std::filesystem::path real = folder.folder / name;
    struct stat st {};
    if (folder.FolderFd() >= 0 && !name.empty() &&
        ::fstatat(folder.FolderFd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
        return PlaceFrom(folder.FolderFd(), name, real.string());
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

namespace {

// The path of the folder open at fd, as the system keeps it for that very descriptor: words for a
// message and for the spot's paths, never looked up again.
std::filesystem::path FolderPathOf(int fd) {
    std::error_code ec;
    const std::filesystem::path shown =
        std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
    return ec ? std::filesystem::path() : shown;
}

// Whether the folder open at fd is the folder open at above or lies below it, climbed to by ".."
// from descriptors.
bool AtOrBelow(int fd, int above) {
    struct stat top {
    }, at{};
    if (above < 0 || ::fstat(above, &top) != 0 || ::fstat(fd, &at) != 0) return false;
    UniqueFd cur(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    for (int steps = 0; cur && steps < 4096; ++steps) {
        if (at.st_dev == top.st_dev && at.st_ino == top.st_ino) return true;
        UniqueFd up(::openat(cur.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat upSt {};
        const bool climbed = up && ::fstat(up.get(), &upSt) == 0 &&
                             !(upSt.st_dev == at.st_dev && upSt.st_ino == at.st_ino);  // not the root
        if (!climbed) return false;
        cur = std::move(up);
        at = upSt;
    }
    return false;
}

// Opens the folder open at pathFd again to read it (to list and sync it) where this user may, else
// keeps the descriptor that only passes through; nothing is looked up by a path.
void TakeFolder(GameFileSpot* spot, UniqueFd pathFd, bool* readable) {
    UniqueFd dir(::openat(pathFd.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    *readable = static_cast<bool>(dir);
    spot->HoldFolder(dir ? std::move(dir) : std::move(pathFd));
}

}  // namespace

GameFileSpot PlaceGameFile(const std::string& path) {
    CountWalk(true);
    return PlaceFrom(AT_FDCWD, path, path);
}

namespace {

// Walks this user's link in the folder open at linkFolderFd, whose text is said, to the entry that
// is no link, each link on the way this user's own (or root's), at most 40 of them: true with *to
// naming that entry in its folder, open. False where the way ends at nothing or at a folder that
// cannot be passed, with *other naming another account's link where that stopped it; no folder is
// left open then.
bool FollowOwnLinks(int linkFolderFd, const std::string& said, WalkEnd* to, ColleaguesLink* other) {
    UniqueFd from(::fcntl(linkFolderFd, F_DUPFD_CLOEXEC, 0));
    std::string next = said;
    char text[4096];
    bool reached = false;
    for (int links = 0; from && links < 40; ++links) {
        const int step = WalkToLast(from.get(), next, to, other);
        from.reset();
        if (step != 0) break;
        const int at = to->folderFd.get();
        struct stat there {};
        if (::fstatat(at, to->name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0) break;
        if (!S_ISLNK(there.st_mode)) {
            reached = true;
            break;
        }
        if (!LinkMayBeFollowed(there.st_uid)) {
            *other = {(FolderPathOf(at) / to->name).string(), there.st_uid, "", MayRemoveIn(at, to->name)};
            break;
        }
        const ssize_t m = ::readlinkat(at, to->name.c_str(), text, sizeof text - 1);
        if (m < 0) break;
        next.assign(text, static_cast<size_t>(m));
        from = std::move(to->folderFd);
    }
    if (!reached) to->folderFd.reset();
    return reached;
}

// Whether the folder open at fd, where a link leads, lies within the link's own folder (open at
// linkFolderFd, or below it) or the program folder: a link put in a folder the whole class may
// write must not aim a save at someone's own files. The program folder is the one the start holds;
// only one no start held (a test's scratch folder) is opened at its path.
bool WithinLinksReach(int fd, int linkFolderFd) {
    if (AtOrBelow(fd, linkFolderFd)) return true;
    const std::string told = ToldProgramFolder();
    if (told.empty()) return false;
    const UniqueFd home = ProgramFolderNow(told);
    return home && AtOrBelow(fd, home.get());
}

// Where the link at the end of a walk, this user's own, leads, on place: the end of the walk to the
// file it leads to (kLinkWithin, with that file as place's real and target), or the end it came
// with, where the spot stays the link's own, and place says why it is not followed.
WalkEnd WhereOwnLinkLeads(GameFilePlace* place, const std::string& said, WalkEnd end) {
    WalkEnd to;
    ColleaguesLink other;
    if (!FollowOwnLinks(end.folderFd.get(), said, &to, &other)) {
        place->kind = GameFilePlace::kLinkToNothing;
        if (other.Found()) NameColleaguesLink(place, other);
        return end;
    }
    place->target = FolderPathOf(to.folderFd.get()) / to.name;
    if (!WithinLinksReach(to.folderFd.get(), end.folderFd.get())) {
        place->kind = GameFilePlace::kLinkElsewhere;
        return end;
    }
    place->kind = GameFilePlace::kLinkWithin;
    place->real = place->target;
    return to;
}

// Where the path whose walk ended at end leads, on place: the end itself where its name holds no
// link (place's real is then path), or a link that is not followed (place says why); or, for this
// user's link that a save may follow, the end of the walk to where it leads (WhereOwnLinkLeads).
WalkEnd WhereTheNameLeads(GameFilePlace* place, const std::string& path, WalkEnd end) {
    struct stat st {};
    if (::fstatat(end.folderFd.get(), end.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISLNK(st.st_mode)) {
        place->real = path;
        return end;
    }
    place->owner = st.st_uid;
    place->folder = FolderPathOf(end.folderFd.get());
    char text[4096];
    const ssize_t n = ::readlinkat(end.folderFd.get(), end.name.c_str(), text, sizeof text - 1);
    const std::string said = n >= 0 ? std::string(text, static_cast<size_t>(n)) : "";
    if (!LinkMayBeFollowed(st.st_uid)) {
        place->kind = GameFilePlace::kLinkOfAnother;
        place->link = path;
        place->target = said;
        place->linkMayBeRemoved = MayRemoveIn(end.folderFd.get(), end.name);
        return end;
    }
    if (n < 0) {
        place->kind = GameFilePlace::kLinkToNothing;
        return end;
    }
    return WhereOwnLinkLeads(place, said, std::move(end));
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

}  // namespace

GameFileSpot PlaceFrom(int start, const std::string& walked, const std::string& path) {
    CountWalk(false);
    GameFileSpot spot;
    spot.path = path;
    // The path is walked once, a folder at a time through descriptors: another account's link
    // anywhere on the way is followed by nothing (it could lead a read or a save to any file this
    // user may read or write), and the folder reached is the one every later step works in.
    WalkEnd end;
    ColleaguesLink other;
    if (WalkToLast(start, walked, &end, &other) != 0) {
        spot.folderError = errno;
        if (other.Found()) NameColleaguesLink(&spot.place, other);
        spot.real = path;
        spot.folder = FolderOf(spot.real);
        spot.name = spot.real.filename().string();
        return spot;
    }
    // The spot is the path's own, or, where a save may follow this user's link there, the file it
    // leads to.
    WalkEnd at = WhereTheNameLeads(&spot.place, path, std::move(end));
    spot.real =
        spot.place.kind == GameFilePlace::kLinkWithin ? spot.place.target : std::filesystem::path(path);
    spot.folder = FolderOf(spot.real);
    spot.name = at.name;
    TakeFolder(&spot, std::move(at.folderFd), &spot.readable_);
    spot.LookAgain();
    return spot;
}

FileOrFolder FileOrItsFolder(const GameFileSpot& spot) {
    FileOrFolder found;
    if (spot.FolderFd() < 0) return found;
    UniqueFd fd(spot.name.empty()
                    ? -1
                    : ::openat(spot.FolderFd(), spot.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (fd && ::fstat(fd.get(), &found.st) == 0 && S_ISREG(found.st.st_mode)) {
        found.fd = fd.get();
        found.opened_ = std::move(fd);
        found.file = true;
    } else {
        fd.reset();
        if (::fstat(spot.FolderFd(), &found.st) != 0) return found;
        found.fd = spot.FolderFd();
    }
    found.known = true;
    return found;
}

}  // namespace tlx

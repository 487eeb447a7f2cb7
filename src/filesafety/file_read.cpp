// Whole reads of game files, through the in-place copy where one stands for the file.
#include "filesafety/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>

#include "filesafety/class_folder.h"
#include "filesafety/file_facts.h"
#include "filesafety/file_io.h"
#include "filesafety/file_lock.h"
#include "filesafety/game_file_spot.h"
#include "filesafety/in_place_trust.h"
#include "filesafety/unique_fd.h"
#include "filesafety/write_advice.h"
#include "filesafety/write_fix.h"

namespace tlx {

namespace {

// Whether this user's link at name in the folder open at folderFd leads to nothing: its text is
// walked from that folder a folder at a time (WalkToLast: this user's links followed, no one
// else's), and the entry at the end looked at as it stands there, each further link of this user's
// walked so in turn (at most 40). Nothing is opened or read there, and no path is looked up again.
bool LeadsToNothing(int folderFd, const std::string& name) {
    UniqueFd from(::fcntl(folderFd, F_DUPFD_CLOEXEC, 0));
    std::string at = name;
    char text[4096];
    for (int links = 0; from && links < 40; ++links) {
        struct stat st {};
        if (at.empty()) return false;  // the folder the walk ended in stands
        if (::fstatat(from.get(), at.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
        if (!S_ISLNK(st.st_mode) || !LinkMayBeFollowed(st.st_uid)) return false;
        const ssize_t n = ::readlinkat(from.get(), at.c_str(), text, sizeof text - 1);
        if (n < 0) return false;
        WalkEnd end;
        if (WalkToLast(from.get(), std::string(text, static_cast<size_t>(n)), &end) != 0)
            return errno == ENOENT;
        from = std::move(end.folderFd);
        at = end.name;
    }
    return false;
}

}  // namespace

std::string LinkTargetMissing(const GameFileSpot& spot) {
    // What stands at the spot's name is looked at in the spot's folder, without following it; the
    // words of the message are the path's.
    struct stat st {};
    if (spot.FolderFd() < 0 || spot.name.empty() ||
        ::fstatat(spot.FolderFd(), spot.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode))
        return "";
    // Only whether its target stands is asked, from the folder held.
    if (!LeadsToNothing(spot.FolderFd(), spot.name)) return "";
    char text[4096];
    const ssize_t n = ::readlinkat(spot.FolderFd(), spot.name.c_str(), text, sizeof text - 1);
    const std::string target = n >= 0 ? std::string(text, static_cast<size_t>(n)) : "";
    return Said(MissingLinkTarget{spot.path, target});
}

std::string UnfollowedLink(const GameFileSpot& spot, WriteAdvice* advice) {
    const std::string& path = spot.path;
    const GameFilePlace& place = spot.place;
    if (place.kind != GameFilePlace::kLinkOfAnother) {
        if (std::string missing = LinkTargetMissing(spot); !missing.empty()) return missing;
        // A named pipe, a socket or a device put at a game file's name holds no game: opening it
        // could wait for a writer, or talk to whoever listens there.
        struct stat st {};
        if (!place.Followed() || spot.FolderFd() < 0 ||
            ::fstatat(spot.FolderFd(), spot.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            S_ISREG(st.st_mode) || S_ISDIR(st.st_mode) || S_ISLNK(st.st_mode))
            return "";
        if (advice) {
            advice->said = true;
            advice->LearnInTheWay(spot.FolderFd(), spot.name, place.real.string());
        }
        return Said(NoFileAtName{FoundFileAt(spot.FolderFd(), spot.name, place.real.string())});
    }
    const std::string link = place.link.string();
    if (advice) {
        advice->said = true;
        // Formed from the link as the walk met it in its folder, not looked up again by its path.
        AddOnce(advice->removeFor, FoundEntry{link, place.owner, false, false, place.linkMayBeRemoved});
    }
    return Said(ColleaguesLinkNotFollowed{link, path, place.owner, place.target.string()});
}

namespace {

// Opens the file at spot to read it: by its name in the spot's folder where the path leads to a file
// a save may write. Another account's link is not followed; a link out of its folder or to nothing,
// which a save refuses but a read follows, is walked from the spot's folder, where the link lies,
// and not from its path again (OpenToReadIn).
UniqueFd OpenSpotToRead(const GameFileSpot& spot) {
    if (spot.place.kind == GameFilePlace::kLinkOfAnother) {
        errno = kColleaguesLink;
        return UniqueFd();
    }
    if (spot.FolderFd() < 0) {
        errno = spot.folderError;
        return UniqueFd();
    }
    // A spot of a folder alone (OpenGameFolder) has no file's name: what it opens is the folder.
    if (spot.name.empty()) return UniqueFd(::openat(spot.FolderFd(), ".", O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!spot.Followed()) return OpenToReadIn(spot.FolderFd(), spot.name);
    return UniqueFd(
        ::openat(spot.FolderFd(), spot.name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
}

}  // namespace

bool ReadFileHead(const GameFileSpot& spot, size_t limit, std::string* bytes, uint64_t* size, bool* missing,
                  const std::function<void()>& whileRead) {
    if (missing) *missing = false;
    // While a file is written in place, and after such a write was cut off, the whole new contents
    // lie beside it: they are the file. Under a shared hold of the file's lock, kept to the end of
    // the read, no write in place can begin: they are looked for once, before the file is read, and
    // the file is read once. Where the hold cannot be had (no lock file yet, a save under way, a file
    // system without locks) the file is opened and its state taken before they are looked for: a
    // write in place puts them there before it changes a byte, so a write that had begun by then is
    // found by them, and one that begins later changes the file's time or size before the read ends,
    // or shows as such contents appearing: the read is then made again. A file that never holds
    // still is not read at all (kNeverSettled): a torn copy of it is no game.
    const SharedFileLock noWriteInPlace(spot);
    std::string out;
    struct stat st {};
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    for (int attempt = 0;; ++attempt) {
        UniqueFd fd = OpenSpotToRead(spot);
        const int openError = errno;
        struct stat before {};
        const bool opened = fd && ::fstat(fd.get(), &before) == 0;
        if (std::string fresh; InPlaceContents(spot, &fresh)) {
            st.st_size = static_cast<off_t>(fresh.size());
            out = fresh.size() > limit ? fresh.substr(0, limit) : std::move(fresh);
            break;
        }
        if (!fd) {
            // A file's name that holds nothing is a file not made yet; a link whose target is
            // missing stands for a file elsewhere.
            if (missing)
                *missing = openError == ENOENT &&
                           (spot.place.kind == GameFilePlace::kFile || LinkTargetMissing(spot).empty());
            errno = openError;
            return false;
        }
        struct stat after {};
        bool read = opened && ReadOpenFile(fd.get(), limit, &out, &st);
        if (whileRead) whileRead();
        read = read && ::fstat(fd.get(), &after) == 0;
        fd.reset();
        if (!read) return false;
        if (noWriteInPlace.Held()) break;
        std::string fresh;
        const bool steady = after.st_size == before.st_size &&
                            after.st_mtim.tv_sec == before.st_mtim.tv_sec &&
                            after.st_mtim.tv_nsec == before.st_mtim.tv_nsec && !InPlaceContents(spot, &fresh);
        if (steady) break;
        // A colleague's save takes some milliseconds, and a file is steady between saves.
        if (attempt >= 3 && std::chrono::steady_clock::now() >= giveUp) {
            errno = kNeverSettled;
            return false;
        }
    }
    if (size) *size = static_cast<uint64_t>(st.st_size);
    *bytes = std::move(out);
    return true;
}

bool ReadFileContents(const GameFileSpot& spot, std::string* bytes, bool* missing) {
    uint64_t size = 0;
    std::string head;
    if (!ReadFileHead(spot, kMaxWholeFileBytes + 1, &head, &size, missing)) return false;
    if (size > kMaxWholeFileBytes || head.size() > kMaxWholeFileBytes) return false;
    *bytes = std::move(head);
    return true;
}

namespace {

// Why the file at spot, which is there, cannot be read, but for what UnfollowedLink tells; none where
// it can be read or is missing.
std::optional<ReadFailure> FailureOfRead(const GameFileSpot& spot) {
    const UniqueFd fd = OpenSpotToRead(spot);
    if (!fd) {
        if (errno == ENOENT) return std::nullopt;
        return ReadFailure{ReadFailure::kSystem, errno};
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return ReadFailure{ReadFailure::kSystem, errno};
    if (S_ISDIR(st.st_mode)) return ReadFailure{ReadFailure::kSystem, EISDIR};
    if (!S_ISREG(st.st_mode)) return ReadFailure{ReadFailure::kNotRegular};
    const auto size = static_cast<uint64_t>(st.st_size);
    if (std::string ignored; size <= kMaxWholeFileBytes &&
                             !ReadFileHead(spot, kMaxWholeFileBytes, &ignored, nullptr) &&
                             errno == kNeverSettled)
        return ReadFailure{ReadFailure::kNeverSettled};
    // No game file grows this large: it was filled by something else, and only a copy of it from
    // before that brings the games back.
    if (size > kMaxWholeFileBytes) return ReadFailure{ReadFailure::kTooLarge, 0, size, kMaxWholeFileBytes};
    return std::nullopt;
}

}  // namespace

std::string UnreadableReason(const GameFileSpot& spot) {
    const std::string link = UnfollowedLink(spot);
    if (!link.empty()) return link;
    const std::optional<ReadFailure> why = FailureOfRead(spot);
    return why ? Said(*why) : "";
}

std::string UnreadableText(const std::string& what, const GameFileSpot& spot, WriteAdvice* advice) {
    if (std::string link = UnfollowedLink(spot, advice); !link.empty()) return link;
    const std::optional<ReadFailure> why = FailureOfRead(spot);
    return why ? Said(FileNotRead{what, spot.path, *why}) : "";
}

}  // namespace tlx

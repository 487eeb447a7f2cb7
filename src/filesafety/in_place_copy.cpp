// The in-place copy's form, "<new><old>" and a last line naming the file and the write, and its
// names and place beside the file.
#include "filesafety/in_place_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "filesafety/class_folder.h"
#include "filesafety/file_facts.h"
#include "filesafety/file_io.h"
#include "filesafety/game_file_spot.h"
#include "filesafety/unique_fd.h"
#include "filesafety/write_advice.h"

namespace tlx {

namespace {

// The last line of a copy, padded to a fixed length so that it is found from the end.
constexpr size_t kTrailerBytes = kInPlaceTrailerBytes;
constexpr const char* kTrailerMark = "\ntlx in-place copy 1 ";
// After the numbers of a finished copy's last line; a reader that knows no such word ignores it.
constexpr const char* kFinishedMark = " finished";

}  // namespace

bool ParseInPlaceTrailer(const std::string& trailer, InPlaceTrailer* t) {
    const size_t mark = std::strlen(kTrailerMark);
    if (trailer.size() != kTrailerBytes || trailer.compare(0, mark, kTrailerMark) != 0) return false;
    unsigned long long dev = 0, ino = 0, generation = 0, freshBytes = 0, oldBytes = 0;
    long long born = 0;
    unsigned bornNs = 0;
    int end = 0;
    if (std::sscanf(trailer.c_str() + mark, "%llu %llu %lld %u %llu %llu %llu%n", &dev, &ino, &born, &bornNs,
                    &generation, &freshBytes, &oldBytes, &end) != 7)
        return false;
    // Neither contents may be larger than a file the program reads: a copy can stand for no larger.
    if (generation == 0 || freshBytes > kMaxWholeFileBytes || oldBytes > kMaxWholeFileBytes) return false;
    t->file = {dev, ino, born, bornNs};
    t->generation = generation;
    t->freshBytes = freshBytes;
    t->oldBytes = oldBytes;
    t->finished =
        trailer.compare(mark + static_cast<size_t>(end), std::strlen(kFinishedMark), kFinishedMark) == 0;
    return true;
}

bool ReadWholeFoundFileAt(int folderFd, const std::string& name, uint64_t limit, std::string* out,
                          FileIdentity* id) {
    struct stat st {};
    const UniqueFd fd = OpenFoundFileAt(folderFd, name, O_RDONLY, 0, &st);
    if (!fd) return false;
    return ReadOpenFile(fd.get(), limit, out, &st) && out->size() < limit &&
           (id == nullptr || IdentifyOpenFile(fd.get(), id));
}

void KeepLikeTheFile(int fd, const GameFileSpot& spot) {
    struct stat file {};
    struct stat made {};
    if (spot.FolderFd() < 0 || ::fstat(fd, &made) != 0) return;
    // A missing file's place is its folder's: its group, read and written by that group. A link at
    // the file's name is not followed: the file is what stands there.
    if (::fstatat(spot.FolderFd(), spot.name.c_str(), &file, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(file.st_mode)) {
        if (::fstat(spot.FolderFd(), &file) != 0) return;
        file.st_mode = 0660;
    }
    // The group first: a change of group may clear mode bits.
    if (made.st_gid != file.st_gid) (void)::fchown(fd, static_cast<uid_t>(-1), file.st_gid);
    (void)::fchmod(fd, file.st_mode & 0666);
}

bool IdentifyOpenFile(int fd, FileIdentity* id) {
    struct statx sx {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &sx) != 0) return false;
    id->dev = (static_cast<uint64_t>(sx.stx_dev_major) << 32) | sx.stx_dev_minor;
    id->ino = sx.stx_ino;
    const bool born = (sx.stx_mask & STATX_BTIME) != 0;
    id->bornSeconds = born ? sx.stx_btime.tv_sec : 0;
    id->bornNanoseconds = born ? sx.stx_btime.tv_nsec : 0;
    return true;
}

std::string EncodeInPlaceCopy(const std::string& fresh, const std::string& old, const FileIdentity& file,
                              uint64_t generation, bool finished) {
    char line[kTrailerBytes + 1];
    std::snprintf(line, sizeof line, "%s%llu %llu %lld %u %llu %llu %llu%s", kTrailerMark,
                  static_cast<unsigned long long>(file.dev), static_cast<unsigned long long>(file.ino),
                  static_cast<long long>(file.bornSeconds), file.bornNanoseconds,
                  static_cast<unsigned long long>(generation), static_cast<unsigned long long>(fresh.size()),
                  static_cast<unsigned long long>(old.size()), finished ? kFinishedMark : "");
    std::string trailer(line);
    trailer.resize(kTrailerBytes - 1, ' ');
    return fresh + old + trailer + "\n";
}

std::string InPlaceCopyOf(const std::string& name) {
    const std::string suffix = kInPlaceSuffix;
    size_t end = name.size();
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot + 1 < name.size() &&
        name.find_first_not_of("0123456789", dot + 1) == std::string::npos)
        end = dot;  // ".<name>.redo.<uid>"
    if (end <= suffix.size() + 1 || name[0] != '.' ||
        name.compare(end - suffix.size(), suffix.size(), suffix) != 0)
        return "";
    return name.substr(1, end - suffix.size() - 1);
}

std::string PlaceInPlaceCopy(const GameFileSpot& spot, int fd, const std::string& madeName) {
    if (!spot.Followed() || spot.FolderFd() < 0 || spot.name.empty()) return "";
    const std::string usual = "." + spot.name + kInPlaceSuffix;
    const std::string own = usual + "." + std::to_string(::geteuid());
    // The file's owner (the folder's, for a missing file) keeps the usual name: a copy counts only
    // at the name of the account that made it.
    // Whose the file is is asked of what stands at its name, never through a link there: a link
    // put at the name for a moment would make its target's owner the file's.
    const FileOrFolder file = FileOrItsFolder(spot);
    const bool owner = file.known && file.st.st_uid == ::geteuid();
    if (!owner) return RenameMadeFileIn(spot.FolderFd(), fd, madeName, own) ? spot.PathOf(own) : "";
    if (RenameMadeFileIn(spot.FolderFd(), fd, madeName, usual)) return spot.PathOf(usual);
    // Another user's file at the usual name in a folder with the sticky bit, or a folder there.
    if (errno != EPERM && errno != EACCES && errno != EISDIR && errno != ENOTEMPTY && errno != EEXIST)
        return "";
    return RenameMadeFileIn(spot.FolderFd(), fd, madeName, own) ? spot.PathOf(own) : "";
}

std::string CopiesInTheWay(const GameFileSpot& spot, WriteAdvice* advice) {
    if (!spot.Followed() || spot.FolderFd() < 0 || spot.name.empty()) return "";
    const std::string usual = "." + spot.name + kInPlaceSuffix;
    std::vector<std::string> inTheWay;  // names in the spot's folder
    for (const std::string& name : {usual, usual + "." + std::to_string(::geteuid())}) {
        struct stat st {};
        if (::fstatat(spot.FolderFd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            !MayRemoveIn(spot.FolderFd(), name))
            inTheWay.push_back(name);
    }
    if (inTheWay.empty()) return "";
    CopyHasNoPlace told{spot.real.string(), {}};
    for (const std::string& name : inTheWay)
        told.found.push_back(FoundFileText(spot.FolderFd(), name, spot.PathOf(name)));
    if (advice) {
        advice->said = true;
        for (const std::string& name : inTheWay)
            advice->LearnInTheWay(spot.FolderFd(), name, spot.PathOf(name));
    }
    return Said(told);
}

}  // namespace tlx

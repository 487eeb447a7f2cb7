// Who may change what a shared file says, worked out from the owners, modes and access lists of the
// file and its folder, and whether each of them could go where it points.
#include "filesafety/named_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "filesafety/accounts.h"
#include "filesafety/class_folder.h"
#include "filesafety/file_io.h"
#include "filesafety/game_file_spot.h"
#include "filesafety/unique_fd.h"

namespace tlx {

namespace {

// An account no one has, asked about as "every account": it owns nothing and is in no group, so
// only what a mode or access list gives everyone lets it in.
constexpr uid_t kAnyAccount = static_cast<uid_t>(-1);

// (uid_t and gid_t are one type here.)
template <typename Id>
void AddOnce(std::vector<Id>* to, Id id) {
    if (std::find(to->begin(), to->end(), id) == to->end()) to->push_back(id);
}

// The path of the folder open at fd, as the system keeps it for that very descriptor: words for a
// message, never looked up again.
std::string ShownPathOf(int fd) {
    std::error_code ec;
    const std::filesystem::path shown =
        std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
    return ec ? std::string() : shown.string();
}

// The accounts whose reach is asked for writers: every one of them, and an account no one has
// where everyone may write, or where who may is not known.
std::vector<uid_t> Asked(const FileWriters& writers) {
    std::vector<uid_t> asked = writers.known ? writers.users : std::vector<uid_t>{};
    if (writers.everyone || !writers.known) asked.push_back(kAnyAccount);
    return asked;
}

}  // namespace

FileWriters WritersOf(const GameFileSpot& spot) {
    FileWriters w;
    if (spot.FolderFd() < 0 || spot.name.empty()) return w;
    const UniqueFd folder(::fcntl(spot.FolderFd(), F_DUPFD_CLOEXEC, 0));
    const UniqueFd file(::openat(spot.FolderFd(), spot.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat fileSt {
    }, folderSt{};
    if (!file || ::fstat(file.get(), &fileSt) != 0 || ::fstat(folder.get(), &folderSt) != 0) return w;
    w.known = true;
    w.owner = fileSt.st_uid;
    const bool sticky = (folderSt.st_mode & S_ISVTX) != 0;
    // Whoever may write the file, or may replace it: write and pass its folder, and in a folder
    // with the sticky bit also own the file or the folder.
    auto writes = [&](uid_t uid) {
        if (AccountMayWrite(uid, fileSt, file.get())) return true;
        return AccountMay(uid, folderSt, folder.get(), kMayWrite | kMayPass) &&
               (!sticky || uid == fileSt.st_uid || uid == folderSt.st_uid);
    };
    // The owners may change the modes that keep them out.
    std::vector<uid_t> candidates{fileSt.st_uid, folderSt.st_uid};
    std::vector<gid_t> named{fileSt.st_gid, folderSt.st_gid}, groups;
    AccessListAccounts(file.get(), &candidates, &named);
    AccessListAccounts(folder.get(), &candidates, &named);
    for (const gid_t g : named) AddOnce(&groups, g);  // each group's members are looked up once
    for (const gid_t g : groups) {
        bool through = false;
        for (const uid_t member : MembersOf(g)) {
            AddOnce(&candidates, member);
            through = through || (member != fileSt.st_uid && member != folderSt.st_uid && writes(member));
        }
        if (through) AddOnce(&w.groups, g);
    }
    for (const uid_t uid : candidates) {
        if (uid == 0 || uid == ::geteuid()) continue;
        if (uid == fileSt.st_uid || uid == folderSt.st_uid || writes(uid)) AddOnce(&w.users, uid);
    }
    w.everyone = writes(kAnyAccount);
    return w;
}

NamedFolderReach ReachOfNamedFolder(const FileWriters& writers, const std::string& path) {
    namespace fs = std::filesystem;
    NamedFolderReach reach;
    if (writers.OnlyThisUser()) return reach;
    if (const ColleaguesLink link = ColleaguesLinkOnTheWay(path); link.Found()) {
        reach.usable = false;
        reach.link = link.path;
        reach.linkOwner = link.owner;
        reach.linkTarget = link.target;
        return reach;
    }
    // The folder reached by a walk of the path, a folder at a time through descriptors (this user's
    // links followed); where it is missing, the nearest folder above it that stands, in which it
    // would be made.
    fs::path up = fs::path(path).lexically_normal();
    unsigned last = kMayRead | kMayWrite | kMayPass;
    UniqueFd reached;
    for (;;) {
        while (up.has_relative_path() && up.filename().empty()) up = up.parent_path();
        reached = OpenFolderWalked(up.empty() ? "." : up.string(), false, nullptr);
        if (reached || up.empty() || !up.has_relative_path()) break;
        up = up.parent_path();
        last = kMayWrite | kMayPass;
    }
    // Every folder on the way is passed, the last one read and written: the way is climbed from the
    // folder reached by "..", as the folders stand, to the top.
    std::vector<UniqueFd> way;
    if (reached) way.push_back(std::move(reached));
    for (int steps = 0; !way.empty() && steps < 4096; ++steps) {
        UniqueFd above(::openat(way.back().get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat at {
        }, aboveSt{};
        if (!above || ::fstat(above.get(), &aboveSt) != 0 || ::fstat(way.back().get(), &at) != 0 ||
            (aboveSt.st_dev == at.st_dev && aboveSt.st_ino == at.st_ino))
            break;
        way.push_back(std::move(above));
    }
    const std::vector<uid_t> asked = Asked(writers);
    for (size_t i = way.size(); i-- > 0;) {
        struct stat st {};
        const bool end = i == 0;
        const bool looked = ::fstat(way[i].get(), &st) == 0;
        for (const uid_t uid : asked) {
            if (looked && AccountMay(uid, st, way[i].get(), end ? last : kMayPass)) continue;
            reach.usable = false;
            reach.outsiderEveryone = uid == kAnyAccount;
            reach.outsider = reach.outsiderEveryone ? 0 : uid;
            reach.folder = ShownPathOf(way[i].get());
            reach.stop = !end              ? NamedFolderReach::kPass
                         : last & kMayRead ? NamedFolderReach::kReadWrite
                                           : NamedFolderReach::kMake;
            return reach;
        }
    }
    if (way.empty()) {
        reach.usable = false;
        reach.outsiderEveryone = asked.empty() || asked.front() == kAnyAccount;
        reach.outsider = reach.outsiderEveryone ? 0 : asked.front();
        reach.folder = path;
    }
    return reach;
}

NamedFolderReach ReachOfHeldFolder(const FileWriters& writers, int folderFd, const std::string& shown) {
    NamedFolderReach reach;
    if (writers.OnlyThisUser()) return reach;
    struct stat st {};
    const bool looked = folderFd >= 0 && ::fstat(folderFd, &st) == 0 && S_ISDIR(st.st_mode);
    for (const uid_t uid : Asked(writers)) {
        if (looked && AccountMay(uid, st, folderFd, kMayRead | kMayWrite | kMayPass)) continue;
        reach.usable = false;
        reach.outsiderEveryone = uid == kAnyAccount;
        reach.outsider = reach.outsiderEveryone ? 0 : uid;
        reach.folder = shown;
        reach.stop = NamedFolderReach::kReadWrite;
        return reach;
    }
    return reach;
}

}  // namespace tlx

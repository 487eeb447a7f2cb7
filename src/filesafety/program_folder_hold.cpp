// The program folder held since the program found it, and the refusal of a write into a folder put
// in its place.
#include "filesafety/program_folder_hold.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <optional>

#include "filesafety/file_facts.h"
#include "filesafety/game_file_spot.h"
#include "filesafety/in_place_copy.h"
#include "filesafety/unique_fd.h"

namespace tlx {

namespace {

std::mutex& HoldLock() {
    static std::mutex m;
    return m;
}

// The held folder: its path, written plainly (absolute, no "." or "..", no trailing "/"), and its
// identity and a descriptor of it (to pass through only) once it was found.
struct Hold {
    std::string path;
    std::optional<FileIdentity> id;
    UniqueFd fd;
};
Hold& Held() {
    static Hold held;
    return held;
}

std::string Plain(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path whole = std::filesystem::absolute(path, ec);
    if (ec) whole = path;
    std::string text = whole.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

std::optional<FileIdentity> IdentityOf(int folderFd) {
    FileIdentity id;
    if (folderFd < 0 || !IdentifyOpenFile(folderFd, &id)) return std::nullopt;
    return id;
}

UniqueFd OpenedAt(const std::string& folder) {
    return UniqueFd(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

// The refusal for a file at path in folder, held as held, whose walk reached the folder open at
// nowFd: empty where they are one folder. A hold not yet found takes that folder.
std::string Compared(const std::string& path, const std::string& folder, int nowFd) {
    const std::optional<FileIdentity> now = IdentityOf(nowFd);
    if (!now) return "";
    const std::lock_guard<std::mutex> guard(HoldLock());
    Hold& held = Held();
    if (held.path.empty() || held.path != Plain(folder)) return "";
    if (!held.id) {
        held.id = now;
        held.fd = UniqueFd(::fcntl(nowFd, F_DUPFD_CLOEXEC, 0));
        return "";
    }
    if (*held.id == *now) return "";
    return Said(HeldFolderMoved{path, folder});
}

}  // namespace

void HoldProgramFolder(const std::string& path) {
    const std::string plain = path.empty() ? "" : Plain(path);
    UniqueFd fd = plain.empty() ? UniqueFd() : OpenedAt(plain);
    std::optional<FileIdentity> id = IdentityOf(fd.get());
    const std::lock_guard<std::mutex> guard(HoldLock());
    Held() = {plain, id, id ? std::move(fd) : UniqueFd()};
}

UniqueFd HeldProgramFolder(const std::string& path) {
    const std::lock_guard<std::mutex> guard(HoldLock());
    const Hold& held = Held();
    if (!held.fd || path.empty() || held.path != Plain(path)) return UniqueFd();
    return UniqueFd(::fcntl(held.fd.get(), F_DUPFD_CLOEXEC, 0));
}

UniqueFd ProgramFolderNow(const std::string& path) {
    UniqueFd fd = HeldProgramFolder(path);
    if (!fd && !path.empty()) fd = UniqueFd(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return fd;
}

std::string MovedFolderRefusal(const GameFileSpot& spot) {
    if (spot.FolderFd() < 0) return "";
    return Compared(spot.path, spot.folder.string(), spot.FolderFd());
}

std::string MovedFolderRefusal(const std::string& path) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) folder = ".";
    const UniqueFd fd = OpenedAt(folder.string());
    return Compared(path, folder.string(), fd.get());
}

bool NothingAtSpot(const GameFileSpot& spot) {
    struct stat st {};
    return spot.FolderFd() >= 0 && !spot.name.empty() &&
           ::fstatat(spot.FolderFd(), spot.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}

}  // namespace tlx

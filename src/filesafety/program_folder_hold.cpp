// The program folder held since the program found it, and the refusal of a write into a folder put
// in its place.
#include "filesafety/program_folder_hold.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <optional>

#include "filesafety/game_file_spot.h"
#include "filesafety/in_place_copy.h"

namespace tlx {

namespace {

std::mutex& HoldLock() {
    static std::mutex m;
    return m;
}

// The held folder: its path, written plainly (absolute, no "." or "..", no trailing "/"), and its
// identity once it was found.
struct Hold {
    std::string path;
    std::optional<FileIdentity> id;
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

std::optional<FileIdentity> IdentityAt(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<FileIdentity> id = IdentityOf(fd);
    ::close(fd);
    return id;
}

// The refusal for a file at path in folder, held as held, whose walk reached the folder now: empty
// where they are one folder. A hold not yet found takes now.
std::string Compared(const std::string& path, const std::string& folder,
                     const std::optional<FileIdentity>& now) {
    if (!now) return "";
    const std::lock_guard<std::mutex> guard(HoldLock());
    Hold& held = Held();
    if (held.path.empty() || held.path != Plain(folder)) return "";
    if (!held.id) {
        held.id = now;
        return "";
    }
    if (*held.id == *now) return "";
    return path + " is no longer the file this program read; the folder " + folder +
           " was moved, or another folder put in its place, since the program read it. Nothing was written "
           "there; start the program again to work in the folder that stands there now";
}

}  // namespace

void HoldProgramFolder(const std::string& path) {
    const std::string plain = path.empty() ? "" : Plain(path);
    std::optional<FileIdentity> id = plain.empty() ? std::nullopt : IdentityAt(plain);
    const std::lock_guard<std::mutex> guard(HoldLock());
    Held() = {plain, id};
}

std::string MovedFolderRefusal(const GameFileSpot& spot) {
    if (spot.FolderFd() < 0) return "";
    return Compared(spot.path, spot.folder.string(), IdentityOf(spot.FolderFd()));
}

std::string MovedFolderRefusal(const std::string& path) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) folder = ".";
    return Compared(path, folder.string(), IdentityAt(folder.string()));
}

bool NothingAtSpot(const GameFileSpot& spot) {
    struct stat st {};
    return spot.FolderFd() >= 0 && !spot.name.empty() &&
           ::fstatat(spot.FolderFd(), spot.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}

}  // namespace tlx

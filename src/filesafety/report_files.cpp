// The report files looked at by name in the folder held, never through a link, and believed only
// from the game's class; and written only where no account outside the class made them.
#include "filesafety/report_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "filesafety/accounts.h"
#include "filesafety/class_folder.h"
#include "filesafety/file_facts.h"
#include "filesafety/file_io.h"
#include "filesafety/file_lock.h"
#include "filesafety/file_replace.h"
#include "filesafety/in_place_finish.h"
#include "filesafety/save_steps.h"
#include "filesafety/unique_fd.h"
#include "filesafety/write_advice.h"

namespace tlx {

namespace {

// Whether the system's accounts show that account maker is outside the class of the folder whose
// status is folder, open at folderFd: neither root, this user, the folder's owner, a member of its
// group nor an account (or a member of a group) its access list names. An account the system does
// not know is not refused on a guess. Everyone's write bit makes no one a member of the class.
bool OutsideTheFoldersClass(int folderFd, const struct stat& folder, uid_t maker) {
    if (maker == 0 || maker == ::geteuid()) return false;
    if (maker == folder.st_uid || MemberOf(maker, folder.st_gid)) return false;
    if (AccountName(maker) == std::to_string(maker)) return false;
    std::vector<uid_t> users;
    std::vector<gid_t> groups;
    AccessListAccounts(folderFd, &users, &groups);
    for (const uid_t user : users)
        if (user == maker) return false;
    for (const gid_t group : groups)
        if (MemberOf(maker, group)) return false;
    return true;
}

}  // namespace

std::string OutsidersReportFile(const GameFileSpot& spot, WriteAdvice* advice) {
    struct stat st {};
    if (spot.FolderFd() < 0 || spot.name.empty() ||
        ::fstatat(spot.FolderFd(), spot.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return "";
    return OutsidersReportFile(spot, st, advice);
}

std::string OutsidersReportFile(const GameFileSpot& spot, const struct stat& st, WriteAdvice* advice) {
    struct stat folder {};
    if (spot.FolderFd() < 0 || ::fstat(spot.FolderFd(), &folder) != 0 || !S_ISREG(st.st_mode) ||
        !OutsideTheFoldersClass(spot.FolderFd(), folder, st.st_uid))
        return "";
    OutsidersReport told;
    told.file = spot.real.string();
    told.maker = st.st_uid;
    told.folder = spot.folder.empty() ? "." : spot.folder.string();
    told.folderGroup = folder.st_gid;
    // What the folder lets every account do is said by the words of the report's refusal.
    (void)OutsidersFileWayOut(spot.FolderFd(), told.folder, spot.name, told.file, advice);
    if (folder.st_mode & S_IWOTH)
        told.open = OpenToEveryone{told.folder, static_cast<mode_t>(folder.st_mode & 07777)};
    return Said(told);
}

bool WriteReportFile(const std::string& path, const std::string& bytes, std::string* error,
                     WriteAdvice* advice, InPlaceNotes* found, SaveSteps* steps) {
    GameFileSpot spot = PlaceGameFile(path);
    const WatchedSaves watched(steps);
    // The replace looks at the file where it writes: as it stands when the new file is put in its
    // place, and through the descriptor a write in place writes by.
    spot.outsidersRefused = true;
    return ReplaceFileContents(spot, bytes, error, advice, nullptr, found);
}

ReportFiles::ReportFiles(const std::string& folder, const GameFileSpot& game)
    : folder_(OpenGameFolder(folder)), game_(game) {
    if (folder_.FolderFd() < 0) return;
    // One listing of the folder spares a look at each of the hundreds of names a term could have;
    // a folder that may be passed through but not listed has each name looked at instead.
    std::vector<std::string> names;
    if (!ListFolderAt(folder_.FolderFd(), &names)) return;
    names_.insert(names.begin(), names.end());
    listed_ = true;
}

bool ReportFiles::FromTheClass(const struct stat& st) const {
    return S_ISREG(st.st_mode) && !ShownOutsideTheClass(game_, st.st_uid);
}

bool ReportFiles::Believed(const std::string& name, struct stat* st) const {
    if (folder_.FolderFd() < 0 || !Listed(name)) return false;
    return ::fstatat(folder_.FolderFd(), name.c_str(), st, AT_SYMLINK_NOFOLLOW) == 0 && FromTheClass(*st);
}

std::string ReportFiles::NotBelieved(const std::string& name, WriteAdvice* advice) const {
    struct stat st {};
    if (folder_.FolderFd() < 0 || !Listed(name) ||
        ::fstatat(folder_.FolderFd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || FromTheClass(st))
        return "";
    const std::string shown = folder_.PathOf(name);
    if (advice && S_ISREG(st.st_mode)) {
        // The words the print's refusal of such a file ends with are its own; only the command is
        // taken from them, formed from the file as it stands now.
        const std::string dir = folder_.folder.empty() ? "." : folder_.folder.string();
        (void)OutsidersFileWayOut(folder_.FolderFd(), dir, name, shown, advice);
    } else if (advice) {
        advice->said = true;
        advice->LearnInTheWay(folder_.FolderFd(), name, shown);
    }
    return FoundFileText(folder_.FolderFd(), name, shown);
}

bool ReportFiles::Read(const std::string& name, size_t limit, std::string* bytes, uint64_t* size) const {
    if (folder_.FolderFd() < 0 || !Listed(name)) return false;
    struct stat st {};
    const UniqueFd fd = OpenFoundFileAt(folder_.FolderFd(), name, O_RDONLY, 0, &st);
    if (!fd) return false;
    const bool read = FromTheClass(st) && ReadOpenFile(fd.get(), limit, bytes, &st);
    if (read) *size = static_cast<uint64_t>(st.st_size);
    return read;
}

}  // namespace tlx

// A colleague's start that kept a cut-off save of this user's aside leaves a note beside the file;
// this user's start tells it once, where what it names is there.
#include "filesafety/in_place_notes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "filesafety/accounts.h"
#include "filesafety/class_folder.h"
#include "filesafety/file_facts.h"
#include "filesafety/file_io.h"
#include "filesafety/game_file_spot.h"
#include "filesafety/in_place_copy.h"
#include "filesafety/in_place_finish.h"
#include "filesafety/unique_fd.h"

namespace tlx {

namespace {

// The name of the note beside the file of that name that tells user uid where a cut-off save of
// theirs was kept.
std::string KeptAsideNoteName(const std::string& fileName, uid_t uid) {
    return "." + fileName + kCutOffSuffix + "." + std::to_string(uid);
}

}  // namespace

void LeaveKeptAsideNote(const GameFileSpot& spot, const std::string& aside, uid_t uid) {
    // Made new under a name no one can guess and put at the note's name only if that still holds it:
    // whatever a colleague put at the note's name is replaced, never written through. The file's
    // group may write it, so that its reader may empty it once told where the folder's sticky bit
    // forbids removing it. A note not placed is removed only where its name still holds it.
    if (spot.FolderFd() < 0) return;
    std::string made;
    const UniqueFd fd = MakeTemporaryIn(spot.FolderFd(), spot.name, &made);
    if (!fd) return;
    KeepLikeTheFile(fd.get(), spot);
    (void)::fchmod(fd.get(), 0660);
    const std::string name = std::filesystem::path(aside).filename().string();
    const bool written = WriteWhole(fd.get(), name + "\n") &&
                         RenameMadeFileIn(spot.FolderFd(), fd.get(), made, KeptAsideNoteName(spot.name, uid));
    if (!written) RemoveMadeFileIn(spot.FolderFd(), fd.get(), made);
}

std::string KeptAsideNoteOf(const std::string& name) {
    const std::string suffix = std::string(kCutOffSuffix) + "." + std::to_string(::geteuid());
    if (name.size() <= suffix.size() + 1 || name[0] != '.' ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return "";
    return name.substr(1, name.size() - suffix.size() - 1);
}

InPlaceNotes TellKeptAsideNote(const GameFileSpot& spot) {
    InPlaceNotes notes;
    if (spot.FolderFd() < 0) return notes;
    const std::string note = KeptAsideNoteName(spot.name, ::geteuid());
    struct stat st {};
    const UniqueFd fd = OpenFoundFileAt(spot.FolderFd(), note, O_RDONLY, 0, &st);
    if (!fd) return notes;
    std::string said;
    struct stat read {};
    const bool readWhole = st.st_nlink == 1 && st.st_size <= 256 && ReadOpenFile(fd.get(), 256, &said, &read);
    // Only the name of a file kept aside beside the file, as LeaveKeptAsideNote writes it, and only
    // where that is a regular file of one name that the note's maker made: what the note says is that
    // colleague's word, and is told as theirs.
    const std::string base = spot.name + kCutOffSuffix;
    const std::string name =
        readWhole && !said.empty() && said.back() == '\n' ? said.substr(0, said.size() - 1) : "";
    struct stat kept {};
    const bool named = !name.empty() && name.compare(0, base.size(), base) == 0 &&
                       name.find_first_not_of("0123456789", base.size()) == std::string::npos &&
                       ::fstatat(spot.FolderFd(), name.c_str(), &kept, AT_SYMLINK_NOFOLLOW) == 0 &&
                       S_ISREG(kept.st_mode) && kept.st_nlink == 1 && kept.st_uid == st.st_uid &&
                       st.st_uid != ::geteuid();
    if (named) notes.Tell(Said(KeptAsideWord{st.st_uid, spot.real.string(), spot.PathOf(name)}));
    // Told once: the note goes where its name still holds it, or, where this user may not remove
    // it, is emptied.
    // Whatever was put at the note's name meanwhile is left alone.
    if (NamesOpenFileIn(spot.FolderFd(), note, fd.get()) &&
        ::unlinkat(spot.FolderFd(), note.c_str(), 0) != 0) {
        struct stat now {};
        const UniqueFd out = OpenFoundFileAt(spot.FolderFd(), note, O_WRONLY, 0, &now);
        if (out && now.st_dev == st.st_dev && now.st_ino == st.st_ino) (void)::ftruncate(out.get(), 0);
    }
    return notes;
}

}  // namespace tlx

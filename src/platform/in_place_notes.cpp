// A colleague's start that kept a cut-off save of this user's aside leaves a note beside the file;
// this user's start tells it once, where what it names is there.
#include "platform/in_place_notes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/accounts.h"
#include "platform/class_folder.h"
#include "platform/file_io.h"
#include "platform/game_file_spot.h"
#include "platform/in_place_copy.h"
#include "platform/in_place_finish.h"

namespace tlx {

namespace {

// The name of the note beside the file of that name that tells user uid where a cut-off save of
// theirs was kept; and the path of the note beside real.
std::string KeptAsideNoteName(const std::string& fileName, uid_t uid) {
    return "." + fileName + kCutOffSuffix + "." + std::to_string(uid);
}
std::string KeptAsideNotePath(const std::filesystem::path& real, uid_t uid) {
    const std::filesystem::path dir = real.has_parent_path() ? real.parent_path() : ".";
    return (dir / KeptAsideNoteName(real.filename().string(), uid)).string();
}

}  // namespace

void LeaveKeptAsideNote(const GameFileSpot& spot, const std::string& aside, uid_t uid) {
    // Made new under a name no one can guess and put at the note's name only if that still holds it:
    // whatever a colleague put at the note's name is replaced, never written through. The file's
    // group may write it, so that its reader may empty it once told where the folder's sticky bit
    // forbids removing it. A note not placed is removed only where its name still holds it.
    if (spot.folderFd < 0) return;
    std::string made;
    const int fd = MakeTemporaryIn(spot.folderFd, spot.name, &made);
    if (fd < 0) return;
    KeepLikeTheFile(fd, spot);
    (void)::fchmod(fd, 0660);
    const std::string name = std::filesystem::path(aside).filename().string();
    const bool written = WriteWhole(fd, name + "\n") &&
                         RenameMadeFileIn(spot.folderFd, fd, made, KeptAsideNoteName(spot.name, uid));
    if (!written) RemoveMadeFileIn(spot.folderFd, fd, made);
    ::close(fd);
}

std::string KeptAsideNoteOf(const std::string& name) {
    const std::string suffix = std::string(kCutOffSuffix) + "." + std::to_string(::geteuid());
    if (name.size() <= suffix.size() + 1 || name[0] != '.' ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return "";
    return name.substr(1, name.size() - suffix.size() - 1);
}

InPlaceNotes TellKeptAsideNote(const std::filesystem::path& real) {
    InPlaceNotes notes;
    const std::string note = KeptAsideNotePath(real, ::geteuid());
    struct stat st {};
    const int fd = OpenFoundFile(note, O_RDONLY, 0, &st);
    if (fd < 0) return notes;
    std::string said;
    struct stat read {};
    const bool readWhole = st.st_nlink == 1 && st.st_size <= 256 && ReadOpenFile(fd, 256, &said, &read);
    ::close(fd);
    // Only the name of a file kept aside beside real, as LeaveKeptAsideNote writes it, and only where
    // that is a regular file of one name that the note's maker made: what the note says is that
    // colleague's word, and is told as theirs.
    const std::string base = real.filename().string() + kCutOffSuffix;
    const std::string name =
        readWhole && !said.empty() && said.back() == '\n' ? said.substr(0, said.size() - 1) : "";
    const std::string aside =
        ((real.has_parent_path() ? real.parent_path() : std::filesystem::path(".")) / name).string();
    struct stat kept {};
    const bool named = !name.empty() && name.compare(0, base.size(), base) == 0 &&
                       name.find_first_not_of("0123456789", base.size()) == std::string::npos &&
                       ::lstat(aside.c_str(), &kept) == 0 && S_ISREG(kept.st_mode) && kept.st_nlink == 1 &&
                       kept.st_uid == st.st_uid && st.st_uid != ::geteuid();
    if (named) {
        const std::string who = AccountName(st.st_uid);
        notes.Tell(
            who + " left word beside " + real.string() +
            " that a save of it by this user was cut off and could not be finished over the file as it "
            "was, and that " +
            who + "'s start kept what that save held in " + aside);
    }
    // Told once: the note goes, or, where this user may not remove it, is emptied.
    if (::unlink(note.c_str()) != 0) {
        const int out = OpenFoundFile(note, O_WRONLY | O_TRUNC, 0, &st);
        if (out >= 0) ::close(out);
    }
    return notes;
}

}  // namespace tlx

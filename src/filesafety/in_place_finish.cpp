// Finishing a write in place that was cut off, or keeping what it held aside where the file moved on
// since; retiring copies once the file is whole; and the notes these leave for the teacher.
#include "filesafety/in_place_finish.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <utility>

#include "filesafety/class_folder.h"
#include "filesafety/file_facts.h"
#include "filesafety/file_io.h"
#include "filesafety/game_file_spot.h"
#include "filesafety/in_place_notes.h"
#include "filesafety/in_place_trust.h"
#include "filesafety/save_steps.h"
#include "filesafety/unique_fd.h"
#include "filesafety/write_advice.h"

namespace tlx {

void InPlaceNotes::Tell(const std::string& line, const WriteAdvice& said) {
    lines.push_back(line);
    advice.Add(said);
}

void InPlaceNotes::Add(const InPlaceNotes& other) {
    // A save within a save finds what the outer one found and left standing again: it is told once.
    for (const std::string& line : other.lines)
        if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(line);
    advice.Add(other.advice);
}

namespace {

// Reads the regular file of that name in the folder of spot whole (at most limit bytes), following
// no link; false when it cannot.
bool ReadWholeAt(const GameFileSpot& spot, const std::string& name, uint64_t limit, std::string* out,
                 FileIdentity* id = nullptr) {
    const UniqueFd fd(
        ::openat(spot.FolderFd(), name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!fd) return false;
    struct stat st {};
    return ReadOpenFile(fd.get(), limit, out, &st) && out->size() < limit &&
           (id == nullptr || IdentifyOpenFile(fd.get(), id));
}
bool ReadWholeAt(const GameFileSpot& spot, std::string* out, FileIdentity* id) {
    return ReadWholeAt(spot, spot.name, kMaxWholeFileBytes + 1, out, id);
}

// Keeps what a cut-off save held beside its file as "<name>.cut-off" (or "<name>.cut-off2" ... when
// that name holds something else), unless such a file holds it already; the path kept in, or empty
// when it is kept already or could not be written.
std::string KeepAside(const GameFileSpot& spot, const std::string& fresh, std::string* why) {
    const std::string base = spot.name + kCutOffSuffix;
    for (int n = 1; n < 100; ++n) {
        const std::string aside = n == 1 ? base : base + std::to_string(n);
        // What stands there is read only where it is as long as what is to be kept: a file a colleague
        // put there costs nothing to pass over.
        if (struct stat there{};
            ::fstatat(spot.FolderFd(), aside.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0) {
            std::string held;
            if (S_ISREG(there.st_mode) && static_cast<uint64_t>(there.st_size) == fresh.size() &&
                ReadWholeAt(spot, aside, fresh.size() + 1, &held) && held == fresh)
                return "";
            continue;
        }
        StepsOf(spot).KeepingAside(spot.FolderFd(), aside);
        // Made new, never through a link or into a file that stands there, and written only
        // through the descriptor it was made with: the look above only passes over what stands
        // there; anything put at the name since is refused by this open itself.
        const UniqueFd fd(::openat(spot.FolderFd(), aside.c_str(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (!fd) {
            if (errno == EEXIST) continue;
            *why = std::strerror(errno);
            return "";
        }
        KeepLikeTheFile(fd.get(), spot);
        const bool written = WriteAtStart(fd.get(), fresh) && ::fsync(fd.get()) == 0;
        const int err = errno;
        if (written) return spot.PathOf(aside);
        RemoveMadeFileIn(spot.FolderFd(), fd.get(), aside);
        *why = std::strerror(err);
        return "";
    }
    *why = std::strerror(EEXIST);
    return "";
}

}  // namespace

void RetireInPlaceCopies(const GameFileSpot& spot) {
    if (!spot.Followed() || spot.FolderFd() < 0) return;
    const std::vector<InPlaceCopy> copies = InPlaceCopies(spot);
    if (copies.empty()) return;
    const InPlaceCopy& newest = *NewestCopy(copies);
    // The older copies stand for nothing while a newer one is there.
    bool olderStay = false;
    // Each is removed by its name in the file's folder, opened once with the spot.
    for (size_t i = 1; i < copies.size(); ++i)
        if (::unlinkat(spot.FolderFd(), copies[i].name.c_str(), 0) != 0 && errno != ENOENT) olderStay = true;
    if (!olderStay) {
        if (::unlinkat(spot.FolderFd(), newest.name.c_str(), 0) == 0 || errno == ENOENT || newest.finished)
            return;
    }
    // A copy stays that this user may not remove (another user's, in a folder with the sticky bit):
    // a finished copy of the file as it is goes newer than every one, so that no later read takes an
    // older one for the file and no later start takes the file for one changed since a cut-off save.
    std::string bytes;
    FileIdentity id;
    if (!ReadWholeAt(spot, &bytes, &id)) return;
    if (newest.finished && newest.file == id && newest.fresh == bytes) return;
    std::string tmp;
    UniqueFd fd = MakeTemporaryIn(spot.FolderFd(), spot.name, &tmp);
    if (!fd) return;
    const std::string copy = EncodeInPlaceCopy(bytes, bytes, id, NextCopyGeneration(copies), true);
    KeepLikeTheFile(fd.get(), spot);
    const bool written = WriteAtStart(fd.get(), copy) && ::fsync(fd.get()) == 0;
    const std::string placed = written ? PlaceInPlaceCopy(spot, fd.get(), tmp) : "";
    if (placed.empty()) RemoveMadeFileIn(spot.FolderFd(), fd.get(), tmp);
    fd.reset();
    if (placed.empty()) return;
    if (placed != newest.path) ::unlinkat(spot.FolderFd(), newest.name.c_str(), 0);
}

namespace {

// Keeps what the cut-off save of copy held aside (KeepAside) and tells it, with what happened to the
// file first: where it was kept, or, where it could not be, that the copy still holds it. The
// colleague whose save it was finds a note at their next start (TellKeptAsideNote).
void KeepAsideAndTell(const GameFileSpot& spot, const InPlaceCopy& copy, CutOffSave::Kind kind,
                      InPlaceNotes* notes) {
    CutOffSave told{kind, spot.real.string(), "", copy.path, "", 0, false};
    told.aside = KeepAside(spot, copy.fresh, &told.why);
    if (!told.aside.empty() && copy.owner != ::geteuid()) LeaveKeptAsideNote(spot, told.aside, copy.owner);
    if (!told.aside.empty() || !told.why.empty()) notes->Tell(Said(told));
}

// What finishing the newest copy over the file left: the file whole (finished, or kept as it is
// with the save kept aside), so that the copies go; or the copy still standing for the file (it
// could not be written), so that they stay.
enum class Finish { kWhole, kCopyStands };

Finish FinishOver(const GameFileSpot& spot, const InPlaceCopy& newest, InPlaceNotes* notes) {
    const std::filesystem::path& real = spot.real;
    const std::string name = real.string();
    FileIdentity id;
    UniqueFd fd(::openat(spot.FolderFd(), spot.name.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!fd) {
        const int err = errno;
        if (err == ENOENT) {
            KeepAsideAndTell(spot, newest, CutOffSave::kMissing, notes);
            return Finish::kWhole;
        }
        if (std::string now; ReadWholeAt(spot, &now, &id) && StandsForFile(newest, id, now)) {
            // This user may not write the file: its owner, group or mode is the matter, and the
            // command that lets this user write it finishes the save at the next start.
            WriteAdvice refused;
            if (err == EACCES || err == EPERM) refused.LearnUnwritable(spot.FolderFd(), spot.name, name);
            notes->Tell(Said(CutOffSave{CutOffSave::kNotFinished, name, "", newest.path, "", err, true}),
                        refused);
        }
        return Finish::kCopyStands;
    }
    std::string bytes;
    struct stat st {};
    const bool read =
        ReadOpenFile(fd.get(), kMaxWholeFileBytes + 1, &bytes, &st) && IdentifyOpenFile(fd.get(), &id);
    if (read && StandsForFile(newest, id, bytes)) {
        const bool written = WriteWhole(fd.get(), newest.fresh);
        const int err = errno;
        fd.reset();
        if (written) return Finish::kWhole;
        notes->Tell(Said(CutOffSave{CutOffSave::kNotFinished, name, "", newest.path, "", err, false}));
        return Finish::kCopyStands;
    }
    fd.reset();
    // A file changed since its write was cut off (a teacher's repair by hand, in place or by a new
    // file in its place; a save of this program leaves no unfinished copy newest over another file):
    // the file stays as it is.
    if (read && bytes != newest.fresh) KeepAsideAndTell(spot, newest, CutOffSave::kChanged, notes);
    return Finish::kWhole;
}

}  // namespace

InPlaceNotes FinishInPlaceWrite(const GameFileSpot& spot) {
    InPlaceNotes notes;
    if (!spot.Followed() || spot.FolderFd() < 0) return notes;
    if (spot.real.filename().empty()) return notes;
    const std::vector<InPlaceCopy> copies = InPlaceCopies(spot);
    const InPlaceCopy* newest = NewestCopy(copies);
    if (newest == nullptr) return notes;
    // A finished newest copy leaves only the copies to retire.
    if (newest->finished || FinishOver(spot, *newest, &notes) == Finish::kWhole) RetireInPlaceCopies(spot);
    return notes;
}

InPlaceNotes TellDistrustedCopies(const GameFileSpot& spot) {
    InPlaceNotes notes;
    const std::string real = spot.real.string();  // only to name the file
    for (const std::string& path : DistrustedCopies(spot)) {
        const std::string name = std::filesystem::path(path).filename().string();
        WriteAdvice advice;
        advice.LearnInTheWay(spot.FolderFd(), name, path);
        UntrustedCopies told;
        told.file = real;
        told.found = FoundFileText(spot.FolderFd(), name, path);
        notes.Tell(Said(told), advice);
    }
    return notes;
}

}  // namespace tlx

// Finishing a write in place that was cut off, or keeping what it held aside where the file moved on
// since; retiring copies once the file is whole; and the notes these leave for the teacher.
#include "platform/in_place_finish.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/class_folder.h"
#include "platform/file_io.h"
#include "platform/in_place_notes.h"
#include "platform/in_place_trust.h"
#include "platform/write_advice.h"

namespace tlx {

namespace {

std::mutex notesMutex;
std::vector<std::string>& Notes() {
    static std::vector<std::string> notes;
    return notes;
}
// What the notes say to do: the files whose owner, group or mode kept a finishing out.
WriteAdvice& NotesAdvice() {
    static WriteAdvice advice;
    return advice;
}
}  // namespace

void TellInPlaceNote(const std::string& note, const WriteAdvice& advice) {
    const std::lock_guard<std::mutex> guard(notesMutex);
    Notes().push_back(note);
    NotesAdvice().Add(advice);
}

namespace {

// Keeps what a cut-off save held beside its file as "<name>.cut-off" (or "<name>.cut-off2" ... when
// that name holds something else), unless such a file holds it already; the path kept in, or empty
// when it is kept already or could not be written.
std::string KeepAside(const std::filesystem::path& real, const std::string& fresh, std::string* why) {
    const std::string base = real.string() + kCutOffSuffix;
    for (int n = 1; n < 100; ++n) {
        const std::string aside = n == 1 ? base : base + std::to_string(n);
        std::string there;
        if (ReadWholeFoundFile(aside, kMaxWholeFileBytes + 1, &there)) {
            if (there == fresh) return "";
            continue;
        }
        const int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            *why = std::strerror(errno);
            return "";
        }
        const bool written = WriteAtStart(fd, fresh) && ::fsync(fd) == 0;
        const int err = errno;
        ::close(fd);
        if (written) return aside;
        ::unlink(aside.c_str());
        *why = std::strerror(err);
        return "";
    }
    *why = std::strerror(EEXIST);
    return "";
}

}  // namespace

void RetireInPlaceCopies(const std::filesystem::path& real) {
    const std::vector<InPlaceCopy> copies = InPlaceCopies(real);
    if (copies.empty()) return;
    const InPlaceCopy& newest = *NewestCopy(copies);
    // The older copies stand for nothing while a newer one is there.
    bool olderStay = false;
    for (size_t i = 1; i < copies.size(); ++i)
        if (::unlink(copies[i].path.c_str()) != 0 && errno != ENOENT) olderStay = true;
    if (!olderStay) {
        if (::unlink(newest.path.c_str()) == 0 || errno == ENOENT || newest.finished) return;
    }
    // A copy stays that this user may not remove (another user's, in a folder with the sticky bit):
    // a finished copy of the file as it is goes newer than every one, so that no later read takes an
    // older one for the file and no later start takes the file for one changed since a cut-off save.
    std::string bytes;
    FileIdentity id;
    if (!ReadWholeFoundFile(real.string(), kMaxWholeFileBytes + 1, &bytes, &id)) return;
    if (newest.finished && newest.file == id && newest.fresh == bytes) return;
    std::string tmp;
    const int fd = MakeTemporaryBeside(real, &tmp);
    if (fd < 0) return;
    const std::string copy = EncodeInPlaceCopy(bytes, bytes, id, NextCopyGeneration(copies), true);
    KeepLikeTheFile(fd, real);
    const bool written = WriteAtStart(fd, copy) && ::fsync(fd) == 0;
    const std::string placed = written ? PlaceInPlaceCopy(real, fd, tmp) : "";
    ::close(fd);
    if (placed.empty()) {
        ::unlink(tmp.c_str());
        return;
    }
    if (placed != newest.path) ::unlink(newest.path.c_str());
}

void FinishInPlaceWrite(const std::string& path) {
    const std::filesystem::path real = RealFile(path);
    if (real.filename().empty()) return;
    const std::vector<InPlaceCopy> copies = InPlaceCopies(real);
    const InPlaceCopy* newest = NewestCopy(copies);
    if (newest == nullptr) return;
    if (newest->finished) return RetireInPlaceCopies(real);
    const std::string name = real.string();
    auto keepAside = [&](const std::string& what) {
        std::string why;
        const std::string aside = KeepAside(real, newest->fresh, &why);
        if (!aside.empty()) {
            TellInPlaceNote(what + ": what that save held is kept in " + aside);
            // The teacher whose save it was is told too, at their next start.
            if (newest->owner != ::geteuid()) LeaveKeptAsideNote(real, aside, newest->owner);
        } else if (!why.empty())
            TellInPlaceNote(what + ": what that save held stays in " + newest->path + " (" + why + ")");
    };
    FileIdentity id;
    const int fd = OpenToWriteInPlace(name);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT) {
            keepAside(name + " is missing since a save of it was cut off");
            RetireInPlaceCopies(real);
        } else if (std::string now; ReadWholeFoundFile(name, kMaxWholeFileBytes + 1, &now, &id) &&
                                    StandsForFile(*newest, id, now)) {
            // This user may not write the file: its owner, group or mode is the matter, and the
            // command that lets this user write it finishes the save at the next start.
            WriteAdvice refused;
            if (err == EACCES || err == EPERM) refused.commandFor.push_back(name);
            TellInPlaceNote(
                "a save of " + name + " that was cut off could not be finished (" + std::strerror(err) +
                    "); until a copy of the program that may write the file finishes it, the file reads as " +
                    newest->path + " holds it",
                refused);
        }
        return;
    }
    std::string bytes;
    struct stat st {};
    const bool read = ReadOpenFile(fd, kMaxWholeFileBytes + 1, &bytes, &st) && IdentifyOpenFile(fd, &id);
    if (read && StandsForFile(*newest, id, bytes)) {
        const bool written = WriteWhole(fd, newest->fresh);
        const int err = errno;
        ::close(fd);
        if (written)
            RetireInPlaceCopies(real);
        else
            TellInPlaceNote("a save of " + name + " that was cut off could not be finished (" +
                            std::strerror(err) + "); the file reads as " + newest->path + " holds it");
        return;
    }
    ::close(fd);
    // A file changed since its write was cut off (a teacher's repair by hand, in place or by a new
    // file in its place; a save of this program leaves no unfinished copy newest over another file):
    // the file stays as it is.
    if (read && bytes != newest->fresh)
        keepAside(name + " was changed after a save of it was cut off and was kept as it is");
    RetireInPlaceCopies(real);
}

void TellDistrustedCopies(const std::filesystem::path& real) {
    for (const std::string& path : DistrustedCopies(real)) {
        WriteAdvice advice;
        advice.removeFor.push_back(path);
        TellInPlaceNote(FoundFileText(path) + " stands where a save in place keeps its copy of " +
                            real.string() +
                            ", and is no copy this program made that it may trust: it was left as it is",
                        advice);
    }
}

std::vector<std::string> TakeInPlaceNotes(WriteAdvice* advice) {
    const std::lock_guard<std::mutex> guard(notesMutex);
    std::vector<std::string> notes;
    notes.swap(Notes());
    if (advice) *advice = NotesAdvice();
    NotesAdvice() = {};
    return notes;
}

}  // namespace tlx

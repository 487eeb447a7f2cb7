// The in-place copy: "<new><old>" and a last line naming the file and the write, so that a copy
// left by a cut-off write is finished only over the file that write left, and a copy no one may
// remove stands for nothing once the file has moved on: a finished copy newer than it says so.
#include "platform/in_place_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/accounts.h"
#include "platform/class_folder.h"
#include "platform/file_io.h"
#include "platform/write_advice.h"

namespace tlx {

namespace {

// The last line of a copy, padded to a fixed length so that it is found from the end.
constexpr size_t kTrailerBytes = 128;
constexpr const char* kTrailerMark = "\ntlx in-place copy 1 ";
// After the numbers of a finished copy's last line; a reader that knows no such word ignores it.
constexpr const char* kFinishedMark = " finished";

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
void Tell(const std::string& note, const WriteAdvice& advice = {}) {
    const std::lock_guard<std::mutex> guard(notesMutex);
    Notes().push_back(note);
    NotesAdvice().Add(advice);
}

// The numbers of a copy's last line: false when trailer is none.
struct Trailer {
    FileIdentity file;
    uint64_t generation = 0, freshBytes = 0, oldBytes = 0;
    bool finished = false;
};
bool ParseTrailer(const std::string& trailer, Trailer* t) {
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

// Who may write the file that real names, for the copies beside it: the file's status, or, where it
// is missing, its folder's (whoever may make the file there).
struct Writers {
    struct stat st {};
    std::string path;
    bool known = false;
};
Writers WritersOf(const std::filesystem::path& real) {
    Writers w;
    w.path = real.string();
    if (::stat(w.path.c_str(), &w.st) != 0) {
        w.path = real.has_parent_path() ? real.parent_path().string() : ".";
        if (::stat(w.path.c_str(), &w.st) != 0) return w;
    }
    w.known = true;
    return w;
}

// Reads the copy at path, if it counts: a regular file of one name (no link of any kind), opened
// without waiting, made by this user or by an account that may write the file (its owner, a member
// of a group the file lets write), and well formed, of a size the file could have. A colleague
// may put any file in a folder the class shares: whatever else stands at a copy's name is never
// read into the file, never finished, never kept aside, never told as a save that was cut off.
bool ReadTrustedCopy(const std::string& path, const Writers& writers, InPlaceCopy* copy) {
    struct stat st {};
    const int fd = OpenFoundFile(path, O_RDONLY, 0, &st);
    if (fd < 0) return false;
    const uid_t maker = st.st_uid;
    const bool madeByAWriter =
        maker == ::geteuid() ||
        (writers.known && (maker == writers.st.st_uid || AccountMayWrite(maker, writers.st, writers.path)));
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    Trailer t;
    std::string trailer(kTrailerBytes, '\0');
    bool counts = madeByAWriter && st.st_nlink == 1 && size >= kTrailerBytes &&
                  ::pread(fd, trailer.data(), kTrailerBytes, static_cast<off_t>(size - kTrailerBytes)) ==
                      static_cast<ssize_t>(kTrailerBytes) &&
                  ParseTrailer(trailer, &t) && t.freshBytes + t.oldBytes + kTrailerBytes == size;
    std::string bytes;
    struct stat read {};
    counts = counts && ReadOpenFile(fd, size + 1, &bytes, &read) && bytes.size() == size &&
             bytes.compare(size - kTrailerBytes, kTrailerBytes, trailer) == 0;
    ::close(fd);
    if (!counts) return false;
    copy->path = path;
    copy->fresh = bytes.substr(0, t.freshBytes);
    copy->old = bytes.substr(t.freshBytes, t.oldBytes);
    copy->file = t.file;
    copy->generation = t.generation;
    copy->finished = t.finished;
    copy->readable = true;
    copy->owner = maker;
    return true;
}

// The entries beside real named as its copies: those that count, newest first, and the others.
void ScanCopies(const std::filesystem::path& real, std::vector<InPlaceCopy>* copies,
                std::vector<std::string>* distrusted) {
    const std::string name = real.filename().string();
    const std::filesystem::path dir = real.has_parent_path() ? real.parent_path() : ".";
    const Writers writers = WritersOf(real);
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string entryName = entry.path().filename().string();
        if (entryName.size() <= name.size() + 1 || InPlaceCopyOf(entryName) != name) continue;
        InPlaceCopy copy;
        if (ReadTrustedCopy(entry.path().string(), writers, &copy)) {
            if (copies) copies->push_back(std::move(copy));
        } else if (distrusted) {
            distrusted->push_back(entry.path().string());
        }
    }
    if (copies)
        std::stable_sort(copies->begin(), copies->end(), [](const InPlaceCopy& a, const InPlaceCopy& b) {
            return a.generation > b.generation;
        });
}

// Reads the regular file at path whole (at most limit bytes), not through a link; false when it
// cannot.
bool ReadWhole(const std::string& path, uint64_t limit, std::string* out, FileIdentity* id = nullptr) {
    struct stat st {};
    const int fd = OpenFoundFile(path, O_RDONLY, 0, &st);
    if (fd < 0) return false;
    const bool read = ReadOpenFile(fd, limit, out, &st) && out->size() < limit &&
                      (id == nullptr || IdentifyOpenFile(fd, id));
    ::close(fd);
    return read;
}

// Keeps what a cut-off save held beside its file as "<name>.cut-off" (or "<name>.cut-off2" ... when
// that name holds something else), unless such a file holds it already; the path kept in, or empty
// when it is kept already or could not be written.
std::string KeepAside(const std::filesystem::path& real, const std::string& fresh, std::string* why) {
    const std::string base = real.string() + kCutOffSuffix;
    for (int n = 1; n < 100; ++n) {
        const std::string aside = n == 1 ? base : base + std::to_string(n);
        std::string there;
        if (ReadWhole(aside, kMaxWholeFileBytes + 1, &there)) {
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

// The name of the note beside real that tells user uid where a cut-off save of theirs was kept.
std::string KeptAsideNotePath(const std::filesystem::path& real, uid_t uid) {
    const std::filesystem::path dir = real.has_parent_path() ? real.parent_path() : ".";
    return (dir / ("." + real.filename().string() + kCutOffSuffix + "." + std::to_string(uid))).string();
}

// Leaves beside real a note for user uid, whose cut-off save this user's start kept aside: the name
// of the file it is kept in. Anyone may write it, so that its reader may empty it once told where
// the folder's sticky bit forbids removing it; what it says is checked before it is told.
void LeaveKeptAsideNote(const std::filesystem::path& real, const std::string& aside, uid_t uid) {
    const std::string note = KeptAsideNotePath(real, uid);
    struct stat st {};
    const int fd = OpenFoundFile(note, O_WRONLY | O_CREAT, 0666, &st);
    if (fd < 0) return;
    if (st.st_uid == ::geteuid()) (void)::fchmod(fd, 0666);
    const std::string name = std::filesystem::path(aside).filename().string();
    (void)WriteWhole(fd, name + "\n");
    ::close(fd);
}

}  // namespace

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

std::filesystem::path RealFile(const std::string& path) {
    const GameFilePlace place = PlaceOfGameFile(path);
    return place.Followed() ? place.real : std::filesystem::path();
}

std::string InPlaceWritePath(const std::string& path) {
    const std::filesystem::path real = RealFile(path);
    if (real.filename().empty()) return "";
    return (real.parent_path() / ("." + real.filename().string() + kInPlaceSuffix)).string();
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

std::vector<InPlaceCopy> InPlaceCopies(const std::filesystem::path& real) {
    std::vector<InPlaceCopy> copies;
    ScanCopies(real, &copies, nullptr);
    return copies;
}

std::vector<std::string> DistrustedCopies(const std::filesystem::path& real) {
    std::vector<std::string> distrusted;
    ScanCopies(real, nullptr, &distrusted);
    return distrusted;
}

const InPlaceCopy* NewestCopy(const std::vector<InPlaceCopy>& copies) {
    return copies.empty() ? nullptr : &copies.front();
}

uint64_t NextCopyGeneration(const std::vector<InPlaceCopy>& copies) {
    const InPlaceCopy* newest = NewestCopy(copies);
    return newest ? newest->generation + 1 : 1;
}

std::string PlaceInPlaceCopy(const std::filesystem::path& real, int fd, const std::string& made) {
    const std::string usual = InPlaceWritePath(real.string());
    if (usual.empty()) return "";
    if (RenameMadeFile(fd, made, usual)) return usual;
    // Another user's file at the usual name in a folder with the sticky bit, or a folder there.
    if (errno != EPERM && errno != EACCES && errno != EISDIR && errno != ENOTEMPTY && errno != EEXIST)
        return "";
    const std::string own = usual + "." + std::to_string(::geteuid());
    return RenameMadeFile(fd, made, own) ? own : "";
}

std::string CopiesInTheWay(const std::filesystem::path& real, WriteAdvice* advice) {
    const std::string usual = InPlaceWritePath(real.string());
    if (usual.empty()) return "";
    std::vector<std::string> inTheWay;
    for (const std::string& name : {usual, usual + "." + std::to_string(::geteuid())}) {
        struct stat st {};
        if (::lstat(name.c_str(), &st) == 0 && !MayRemove(name)) inTheWay.push_back(name);
    }
    if (inTheWay.empty()) return "";
    std::string named;
    for (size_t i = 0; i < inTheWay.size(); ++i)
        named += (i == 0 ? "" : " and ") + FoundFileText(inTheWay[i]);
    if (advice) {
        advice->said = true;
        for (const std::string& name : inTheWay) advice->removeFor.push_back(name);
    }
    return "the copy that a save in place keeps beside " + real.string() + " has no place: " + named +
           (inTheWay.size() > 1 ? " stand" : " stands") + " at its names, and this user may not replace " +
           (inTheWay.size() > 1 ? "them" : "it");
}

bool StandsForFile(const InPlaceCopy& copy, const FileIdentity& id, const std::string& bytes) {
    if (copy.generation == 0 || copy.finished || !(copy.file == id) || bytes == copy.fresh) return false;
    const std::string& a = copy.old;
    const std::string& b = copy.fresh;
    if (bytes.size() < std::min(a.size(), b.size()) || bytes.size() > std::max(a.size(), b.size()))
        return false;
    for (size_t i = 0; i < bytes.size(); ++i)
        if (!(i < a.size() && bytes[i] == a[i]) && !(i < b.size() && bytes[i] == b[i])) return false;
    return true;
}

bool InPlaceContents(const std::string& path, std::string* fresh) {
    const std::filesystem::path real = RealFile(path);
    if (real.filename().empty()) return false;
    const std::vector<InPlaceCopy> copies = InPlaceCopies(real);
    const InPlaceCopy* newest = NewestCopy(copies);
    if (newest == nullptr) return false;
    std::string bytes;
    FileIdentity id;
    if (!ReadWhole(real.string(), kMaxWholeFileBytes + 1, &bytes, &id) || !StandsForFile(*newest, id, bytes))
        return false;
    *fresh = newest->fresh;
    return true;
}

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
    if (!ReadWhole(real.string(), kMaxWholeFileBytes + 1, &bytes, &id)) return;
    if (newest.finished && newest.file == id && newest.fresh == bytes) return;
    std::string tmp;
    const int fd = MakeTemporaryBeside(real, &tmp);
    if (fd < 0) return;
    const std::string copy = EncodeInPlaceCopy(bytes, bytes, id, NextCopyGeneration(copies), true);
    const bool written = WriteAtStart(fd, copy) && ::fsync(fd) == 0;
    const std::string placed = written ? PlaceInPlaceCopy(real, fd, tmp) : "";
    if (placed.empty()) RemoveMadeFile(fd, tmp);
    ::close(fd);
    if (placed.empty()) return;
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
            Tell(what + ": what that save held is kept in " + aside);
            // The teacher whose save it was is told too, at their next start.
            if (newest->owner != ::geteuid()) LeaveKeptAsideNote(real, aside, newest->owner);
        } else if (!why.empty())
            Tell(what + ": what that save held stays in " + newest->path + " (" + why + ")");
    };
    FileIdentity id;
    const int fd = OpenToWriteInPlace(name);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT) {
            keepAside(name + " is missing since a save of it was cut off");
            RetireInPlaceCopies(real);
        } else if (std::string now;
                   ReadWhole(name, kMaxWholeFileBytes + 1, &now, &id) && StandsForFile(*newest, id, now)) {
            // This user may not write the file: its owner, group or mode is the matter, and the
            // command that lets this user write it finishes the save at the next start.
            WriteAdvice refused;
            if (err == EACCES || err == EPERM) refused.commandFor.push_back(name);
            Tell(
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
            Tell("a save of " + name + " that was cut off could not be finished (" + std::strerror(err) +
                 "); the file reads as " + newest->path + " holds it");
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
        Tell(FoundFileText(path) + " stands where a save in place keeps its copy of " + real.string() +
                 ", and is no copy this program made that it may trust: it was left as it is",
             advice);
    }
}

std::string KeptAsideNoteOf(const std::string& name) {
    const std::string suffix = std::string(kCutOffSuffix) + "." + std::to_string(::geteuid());
    if (name.size() <= suffix.size() + 1 || name[0] != '.' ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return "";
    return name.substr(1, name.size() - suffix.size() - 1);
}

void TellKeptAsideNote(const std::filesystem::path& real) {
    const std::string note = KeptAsideNotePath(real, ::geteuid());
    struct stat st {};
    const int fd = OpenFoundFile(note, O_RDONLY, 0, &st);
    if (fd < 0) return;
    std::string said;
    struct stat read {};
    const bool readWhole = ReadOpenFile(fd, 256, &said, &read);
    ::close(fd);
    // Only the name of a file kept aside beside real, as LeaveKeptAsideNote writes it.
    const std::string base = real.filename().string() + kCutOffSuffix;
    const std::string name =
        readWhole && !said.empty() && said.back() == '\n' ? said.substr(0, said.size() - 1) : "";
    const std::string aside =
        ((real.has_parent_path() ? real.parent_path() : std::filesystem::path(".")) / name).string();
    struct stat kept {};
    const bool named = !name.empty() && name.compare(0, base.size(), base) == 0 &&
                       name.find_first_not_of("0123456789", base.size()) == std::string::npos &&
                       ::lstat(aside.c_str(), &kept) == 0 && S_ISREG(kept.st_mode) &&
                       kept.st_uid == st.st_uid;
    if (named)
        Tell("a save of " + real.string() +
             " by this user was cut off and could not be finished over the file as it is now; " +
             AccountName(st.st_uid) + "'s start kept what that save held in " + aside);
    // Told once: the note goes, or, where this user may not remove it, is emptied.
    if (::unlink(note.c_str()) != 0) {
        const int out = OpenFoundFile(note, O_WRONLY | O_TRUNC, 0, &st);
        if (out >= 0) ::close(out);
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

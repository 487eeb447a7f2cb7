// Whether a copy beside a file written in place counts: a colleague may put any file at a copy's
// name, so only a well-formed copy made by a writer of the file is read, and only it stands for the file.
#include "filesafety/in_place_trust.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "filesafety/accounts.h"
#include "filesafety/class_folder.h"
#include "filesafety/file_io.h"
#include "filesafety/game_file_spot.h"
#include "filesafety/unique_fd.h"

namespace tlx {

namespace {

constexpr size_t kTrailerBytes = kInPlaceTrailerBytes;

// Who may write the file at spot, for the copies beside it: the file, or its folder where no
// regular file stands at its name (whoever may make the file there).
using Writers = FileOrFolder;

// The account whose copy a copy's name says it is: <uid> for ".<name>.redo.<uid>"; for
// ".<name>.redo", the file's owner (the folder's for a missing file). A copy counts only at the
// name of the account that made it, so a colleague who may write the file has one copy of it at
// most, and no copy of theirs stands at another teacher's name.
bool NamedFor(const std::string& name, const Writers& writers, uid_t* uid) {
    const std::string usual = std::string(kInPlaceSuffix);
    if (name.size() >= usual.size() && name.compare(name.size() - usual.size(), usual.size(), usual) == 0) {
        *uid = writers.st.st_uid;
        return writers.known;
    }
    const size_t dot = name.rfind('.');
    const std::string digits = name.substr(dot + 1);
    if (dot == std::string::npos || digits.empty() || digits.size() > 10) return false;
    const unsigned long long n = std::stoull(digits);
    if (n > static_cast<unsigned long long>(static_cast<uid_t>(-1))) return false;
    // The number as a save writes it, with no leading zero: a copy is looked for at that one name
    // (FewNamesACopyMayHave), so no other spelling of it counts either.
    if (digits != std::to_string(n)) return false;
    *uid = static_cast<uid_t>(n);
    return true;
}

// The largest part (new or old contents) a copy beside the file may hold: a copy stands for the file,
// so it holds no more than the file could: twice what the file holds now (a save seldom more than
// doubles a file), and never less than the largest settings or decision file. A copy planted to be
// large costs a start no more than reading the file itself would.
constexpr uint64_t kLeastCopyPartBound = uint64_t(1) << 20;
uint64_t LargestCopyPart(const Writers& writers) {
    const uint64_t now = writers.file ? static_cast<uint64_t>(writers.st.st_size) : 0;
    return std::min(kMaxWholeFileBytes, std::max(kLeastCopyPartBound, 2 * now));
}

// Reads the copy of that name in the spot's folder, if it counts: a regular file of one name (no link of any
// kind), opened without waiting, made by the account its name is for (NamedFor), which is this user or an
// account that may write the file (its owner, a member of a group the file lets write), and well formed, of
// a size the file could have (LargestCopyPart), checked before any of it is read. A colleague
// may put any file in a folder the class shares: whatever else stands at a copy's name is never
// read into the file, never finished, never kept aside, never told as a save that was cut off.
bool ReadTrustedCopy(const GameFileSpot& spot, const std::string& name, const Writers& writers,
                     InPlaceCopy* copy) {
    struct stat st {};
    const UniqueFd fd = OpenFoundFileAt(spot.FolderFd(), name, O_RDONLY, 0, &st);
    if (!fd) return false;
    const uid_t maker = st.st_uid;
    uid_t namedFor = 0;
    const bool madeByAWriter =
        NamedFor(name, writers, &namedFor) && maker == namedFor &&
        (maker == ::geteuid() ||
         (writers.known && (maker == writers.st.st_uid || AccountMayWrite(maker, writers.st, writers.fd))));
    const uint64_t largest = LargestCopyPart(writers);
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    InPlaceTrailer t;
    std::string trailer(kTrailerBytes, '\0');
    bool counts = madeByAWriter && st.st_nlink == 1 && size >= kTrailerBytes &&
                  ::pread(fd.get(), trailer.data(), kTrailerBytes,
                          static_cast<off_t>(size - kTrailerBytes)) == static_cast<ssize_t>(kTrailerBytes) &&
                  ParseInPlaceTrailer(trailer, &t) && t.freshBytes <= largest && t.oldBytes <= largest &&
                  t.freshBytes + t.oldBytes + kTrailerBytes == size;
    std::string bytes;
    struct stat read {};
    counts = counts && ReadOpenFile(fd.get(), size + 1, &bytes, &read) && bytes.size() == size &&
             bytes.compare(size - kTrailerBytes, kTrailerBytes, trailer) == 0;
    if (!counts) return false;
    copy->path = spot.PathOf(name);
    copy->name = name;
    copy->fresh = bytes.substr(0, t.freshBytes);
    copy->old = bytes.substr(t.freshBytes, t.oldBytes);
    copy->file = t.file;
    copy->generation = t.generation;
    copy->finished = t.finished;
    copy->readable = true;
    copy->owner = maker;
    return true;
}

void SortNewestFirst(std::vector<InPlaceCopy>* copies) {
    std::stable_sort(copies->begin(), copies->end(),
                     [](const InPlaceCopy& a, const InPlaceCopy& b) { return a.generation > b.generation; });
}

// The names a copy of the file of that name that counts can have, for a folder that may not be listed (one a
// class may write but not look into): the usual one, and ".<name>.redo.<uid>" for this user, the file's owner
// and every account in the file's group (the accounts that may write it through its group bits). A copy at
// any other name would not count.
std::vector<std::string> NamesACopyMayHave(const std::string& fileName, const Writers& writers) {
    const std::string usual = "." + fileName + kInPlaceSuffix;
    std::vector<uid_t> uids{::geteuid()};
    if (writers.known) {
        uids.push_back(writers.st.st_uid);
        if (writers.st.st_mode & S_IWGRP)
            for (const uid_t member : MembersOf(writers.st.st_gid)) uids.push_back(member);
    }
    std::vector<std::string> names{usual};
    for (const uid_t uid : uids) {
        const std::string name = usual + "." + std::to_string(uid);
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

// The few names a copy of the file of that name that counts can have, where the accounts that may
// write the file are known from its status alone: with neither its group's nor everyone's write bit
// set (the bit that caps every access list entry's too), only its owner and root may write it, so a
// copy counts only at the usual name, or at ".<name>.redo.<uid>" for this user, the owner or root.
// False where more accounts may write it: only a listing of the folder finds all their copies.
bool FewNamesACopyMayHave(const std::string& fileName, const Writers& writers,
                          std::vector<std::string>* names) {
    if (writers.known && (writers.st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return false;
    const std::string usual = "." + fileName + kInPlaceSuffix;
    std::vector<uid_t> uids{::geteuid(), 0};
    if (writers.known) uids.push_back(writers.st.st_uid);
    names->push_back(usual);
    for (const uid_t uid : uids) {
        const std::string name = usual + "." + std::to_string(uid);
        if (std::find(names->begin(), names->end(), name) == names->end()) names->push_back(name);
    }
    return true;
}

// The entries beside the file at spot named as its copies: those that count, newest first, and
// the others. The folder is the one the spot opened: each copy is opened by its name in it. Where
// only the copies that count are asked for and they can have few names, those names alone are
// looked at: a read or a save then costs the same however many reports lie in the folder. Else the
// folder is listed.
void ScanCopies(const GameFileSpot& spot, std::vector<InPlaceCopy>* copies,
                std::vector<std::string>* distrusted) {
    const std::string& name = spot.name;
    if (spot.FolderFd() < 0 || name.empty()) return;
    const Writers writers = FileOrItsFolder(spot);
    if (std::vector<std::string> few; distrusted == nullptr && FewNamesACopyMayHave(name, writers, &few)) {
        for (const std::string& entryName : few)
            if (InPlaceCopy copy; ReadTrustedCopy(spot, entryName, writers, &copy) && copies)
                copies->push_back(std::move(copy));
        if (copies) SortNewestFirst(copies);
        return;
    }
    std::vector<std::string> listed;
    const bool listable = ListFolderAt(spot.FolderFd(), &listed);
    const int listError = errno;
    std::vector<std::string> found;
    for (const std::string& entryName : listed)
        if (entryName.size() > name.size() + 1 && InPlaceCopyOf(entryName) == name)
            found.push_back(entryName);
    // A folder this user may write but not list still holds copies: they are looked for at the
    // names that could count.
    if (!listable && listError == EACCES) {
        found.clear();
        for (const std::string& probed : NamesACopyMayHave(name, writers)) {
            struct stat st {};
            if (::fstatat(spot.FolderFd(), probed.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
                found.push_back(probed);
        }
    }
    for (const std::string& entryName : found) {
        InPlaceCopy copy;
        if (ReadTrustedCopy(spot, entryName, writers, &copy)) {
            if (copies) copies->push_back(std::move(copy));
        } else if (distrusted) {
            distrusted->push_back(spot.PathOf(entryName));
        }
    }
    if (copies) SortNewestFirst(copies);
}

}  // namespace

std::vector<InPlaceCopy> InPlaceCopies(const GameFileSpot& spot) {
    std::vector<InPlaceCopy> copies;
    ScanCopies(spot, &copies, nullptr);
    return copies;
}

std::vector<std::string> DistrustedCopies(const GameFileSpot& spot) {
    std::vector<std::string> distrusted;
    ScanCopies(spot, nullptr, &distrusted);
    return distrusted;
}

const InPlaceCopy* NewestCopy(const std::vector<InPlaceCopy>& copies) {
    return copies.empty() ? nullptr : &copies.front();
}

uint64_t NextCopyGeneration(const std::vector<InPlaceCopy>& copies) {
    const InPlaceCopy* newest = NewestCopy(copies);
    return newest ? newest->generation + 1 : 1;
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

bool InPlaceContents(const GameFileSpot& spot, std::string* fresh) {
    if (!spot.Followed() || spot.FolderFd() < 0 || spot.name.empty()) return false;
    const std::vector<InPlaceCopy> copies = InPlaceCopies(spot);
    const InPlaceCopy* newest = NewestCopy(copies);
    if (newest == nullptr) return false;
    std::string bytes;
    FileIdentity id;
    if (!ReadWholeFoundFileAt(spot.FolderFd(), spot.name, kMaxWholeFileBytes + 1, &bytes, &id) ||
        !StandsForFile(*newest, id, bytes))
        return false;
    *fresh = newest->fresh;
    return true;
}

}  // namespace tlx

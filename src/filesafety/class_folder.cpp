// Where a game file lies and who may write it, worked out from links, owners, modes and access
// lists; the open of a file found beside it that follows no link and never waits.
#include "filesafety/class_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "filesafety/accounts.h"
#include "filesafety/believed_file.h"
#include "filesafety/file_facts.h"
#include "filesafety/file_io.h"
#include "state/text_chars.h"

namespace tlx {

namespace {

// Whether uid writes as a member of gid.
bool WritesAsMember(uid_t uid, gid_t gid) {
    // This process is asked through the groups it holds now; any other account is asked through
    // the system's account lists.
    return uid == ::geteuid() ? InGroup(gid) : MemberOf(uid, gid);
}

// The entries of a POSIX access list as the system keeps it in "system.posix_acl_access".
struct AclEntry {
    // This is one 8-byte record of the extended attribute: a tag, its permission bits and the user
    // or group id. The attribute starts with a 4-byte header.
    uint16_t tag, perm;
    uint32_t id;
};
// These are the tags for a named user, the owning group, a named group and the mask.
constexpr uint16_t kAclUser = 0x02, kAclGroupObj = 0x04, kAclGroup = 0x08, kAclMask = 0x10;

// The access list of the file or folder open at fd, asked of that very file: a descriptor opened
// only to pass through (O_PATH), which the system asks no attribute of, is asked through its entry in
// /proc, which leads to the file it holds and to no name.
std::vector<AclEntry> AccessList(int fd) {
    constexpr const char* kAccessList = "system.posix_acl_access";
    char buf[4096];
    // An O_PATH descriptor makes fgetxattr fail with EBADF, which is why the read is retried
    // through /proc.
    ssize_t n = ::fgetxattr(fd, kAccessList, buf, sizeof buf);
    if (n < 0 && errno == EBADF)
        n = ::getxattr(("/proc/self/fd/" + std::to_string(fd)).c_str(), kAccessList, buf, sizeof buf);
    std::vector<AclEntry> entries;
    // Fewer than 4 bytes means an error or a bare header, and both give an empty list. The loop
    // skips the header and drops any partial record at the end.
    if (n < 4) return entries;
    for (size_t at = 4; at + sizeof(AclEntry) <= static_cast<size_t>(n); at += sizeof(AclEntry)) {
        AclEntry e;
        std::memcpy(&e, buf + at, sizeof e);
        entries.push_back(e);
    }
    return entries;
}

}  // namespace

// The checks run in the kernel's order: root, then the owner's bits, then the access list or the
// group and other bits. access holds the low three permission bits; with mode 0640, a group member
// asking to write (2) gets (0640 >> 3) & 2 = 0, which is refused.
bool AccountMay(uid_t uid, const struct stat& st, int fd, unsigned access) {
    if (uid == 0) return true;
    // The owner is judged by the owner's bits alone, even when the group or other bits would allow
    // more.
    if (uid == st.st_uid) return ((st.st_mode >> 6) & access) == access;
    const std::vector<AclEntry> acl = AccessList(fd);
    if (acl.empty()) {
        if (WritesAsMember(uid, st.st_gid)) return ((st.st_mode >> 3) & access) == access;
        return (st.st_mode & access) == access;
    }
    // With an access list the group's bits are its mask, and the owning group has an entry of its own.
    uint16_t mask = 0xffff;
    for (const AclEntry& e : acl)
        if (e.tag == kAclMask) mask = e.perm;
    for (const AclEntry& e : acl)
        if (e.tag == kAclUser && e.id == uid) return (e.perm & mask & access) == access;
    bool member = false;
    // One matching group entry that grants the access is enough. When groups match but none grants
    // it, the result is a refusal, and the other bits are not consulted.
    for (const AclEntry& e : acl) {
        const bool inIt = (e.tag == kAclGroupObj && WritesAsMember(uid, st.st_gid)) ||
                          (e.tag == kAclGroup && WritesAsMember(uid, e.id));
        if (!inIt) continue;
        member = true;
        if ((e.perm & mask & access) == access) return true;
    }
    return !member && (st.st_mode & access) == access;
}

bool AccountMayWrite(uid_t uid, const struct stat& st, int fd) {
    return AccountMay(uid, st, fd, kMayWrite);
}

// Root, the owner and members of the owning group always count, whatever the mode bits say. Other
// accounts count only through a named entry whose bits, after the mask, include writing.
bool OfTheClass(uid_t uid, const struct stat& st, int fd) {
    if (uid == 0 || uid == st.st_uid || WritesAsMember(uid, st.st_gid)) return true;
    const std::vector<AclEntry> acl = AccessList(fd);
    uint16_t mask = 07;
    for (const AclEntry& e : acl)
        if (e.tag == kAclMask) mask = e.perm;
    for (const AclEntry& e : acl) {
        const bool named =
            (e.tag == kAclUser && e.id == uid) || (e.tag == kAclGroup && WritesAsMember(uid, e.id));
        if (named && (e.perm & mask & kMayWrite) != 0) return true;
    }
    return false;
}

namespace {

// An access list entry's bits as setfacl and getfacl show them: "rw-".
std::string PermText(uint16_t perm) {
    // For example, 6 gives "rw-".
    return std::string(perm & 4 ? "r" : "-") + (perm & 2 ? "w" : "-") + (perm & 1 ? "x" : "-");
}

}  // namespace

// This returns nothing for root or the owner, when there is no access list, or when some entry
// already grants the access. Otherwise it names the refusing entry and the setfacl grant that
// would let the account in.
std::optional<AccessListStop> AccessListStopFor(uid_t uid, const struct stat& st, int fd, unsigned access) {
    if (uid == 0 || uid == st.st_uid) return std::nullopt;
    const std::vector<AclEntry> acl = AccessList(fd);
    if (acl.empty()) return std::nullopt;
    uint16_t mask = 07;
    bool masked = false;
    for (const AclEntry& e : acl)
        if (e.tag == kAclMask) {
            mask = e.perm;
            masked = true;
        }
    // What the entry lets in (rw- for a file, rwx for a folder): what access asks and reading.
    const uint16_t wanted = static_cast<uint16_t>(access | kMayRead | (S_ISDIR(st.st_mode) ? kMayPass : 0));
    auto stop = [&](const std::string& entry, const std::string& grantee, uint16_t perm) {
        AccessListStop said;
        said.entry = entry + PermText(perm);
        said.grant = grantee + PermText(static_cast<uint16_t>(perm | wanted));
        // The mask is named only when the entry itself holds the bits and the mask strips them. In
        // that case the grant also raises the mask: for a file with group:staff:rw- under
        // mask::r--, the grant is "g:staff:rw-,m::rw-".
        if ((perm & access) == access && masked && (mask & access) != access) {
            said.mask = "mask::" + PermText(mask);
            said.grant += ",m::" + PermText(static_cast<uint16_t>(mask | wanted));
        }
        return said;
    };
    for (const AclEntry& e : acl)
        if (e.tag == kAclUser && e.id == uid) {
            // A named user entry decides alone, as it does in AccountMay.
            if ((e.perm & mask & access) == access) return std::nullopt;
            const std::string name = AccountName(uid);
            return stop("user:" + name + ":", "u:" + name + ":", e.perm);
        }
    const AclEntry* first = nullptr;
    for (const AclEntry& e : acl) {
        const bool inIt = (e.tag == kAclGroupObj && WritesAsMember(uid, st.st_gid)) ||
                          (e.tag == kAclGroup && WritesAsMember(uid, e.id));
        if (!inIt) continue;
        // When any matching group entry grants the access, there is no stop. Otherwise the first
        // matching entry is the one named.
        if ((e.perm & mask & access) == access) return std::nullopt;
        if (!first) first = &e;
    }
    if (!first) return std::nullopt;
    // The owning group's entry is written with an empty name, as in "group::".
    const std::string group = first->tag == kAclGroupObj ? "" : GroupName(first->id);
    return stop("group:" + group + ":", "g:" + group + ":", first->perm);
}

// Ids are appended, and whatever the vectors already hold is kept.
void AccessListAccounts(int fd, std::vector<uid_t>* users, std::vector<gid_t>* groups) {
    for (const AclEntry& e : AccessList(fd)) {
        if (e.tag == kAclUser) users->push_back(e.id);
        if (e.tag == kAclGroup) groups->push_back(e.id);
    }
}

bool MayRemoveIn(int folderFd, const std::string& name) {
    // Removing an entry needs write and search permission on the folder.
    if (::faccessat(folderFd, ".", W_OK | X_OK, 0) != 0) return false;
    struct stat folder {
    }, entry{};
    if (::fstat(folderFd, &folder) != 0 ||
        ::fstatat(folderFd, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    const uid_t self = ::geteuid();
    // In a sticky folder, only root, the entry's owner or the folder's owner may remove it.
    return (folder.st_mode & S_ISVTX) == 0 || self == 0 || self == entry.st_uid || self == folder.st_uid;
}

UniqueFd OpenFoundFileAt(int folderFd, const std::string& name, int flags, mode_t mode, struct stat* st) {
    // O_NOFOLLOW makes a link at name fail to open, and O_NONBLOCK keeps the open of a pipe from
    // waiting for a writer.
    UniqueFd fd(::openat(folderFd, name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode));
    if (!fd) return fd;
    if (::fstat(fd.get(), st) != 0) return UniqueFd();
    // Anything other than a regular file returns the kNoRegularFile marker, which callers can tell
    // from a failed open. The opened descriptor is closed when fd goes out of scope.
    if (!S_ISREG(st->st_mode)) return UniqueFd(kNoRegularFile);
    return fd;
}

bool ListFolderAt(int folderFd, std::vector<std::string>* names) {
    // "." is opened again so the listing owns its own descriptor, and folderFd and its position
    // stay untouched.
    UniqueFd listed(::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listed) return false;
    DIR* dir = ::fdopendir(listed.get());
    if (dir == nullptr) return false;
    listed.release();  // the listing holds it now, and closedir closes it
    // errno is cleared before each readdir so that the end of the list (null with errno 0) can be
    // told from a read error. The names include "." and "..".
    errno = 0;
    for (const dirent* entry; (entry = ::readdir(dir)) != nullptr; errno = 0) names->push_back(entry->d_name);
    // errno is saved because closedir may overwrite it.
    const int err = errno;
    ::closedir(dir);
    errno = err;
    return err == 0;
}

// The text is quoted and escaped: a'b followed by a newline becomes 'a\'b\n', and the mark U+202E
// becomes \xe2\x80\xae. Other bytes of 0x80 and above pass through unchanged.
std::string ShownName(const std::string& text) {
    static const char* const kHex = "0123456789abcdef";
    std::string shown = "'";
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Past the end, next and third read as 0, so a sequence cut short at the end is never
        // taken as a mark and text[i + k] stays in range.
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        const auto third = i + 2 < text.size() ? static_cast<unsigned char>(text[i + 2]) : 0;
        // C1 controls (U+0080..U+009F) and the marks that embed, override or isolate a direction
        // (U+202A..U+202E, U+2066..U+2069), in UTF-8.
        const bool c1 = c == 0xC2 && next >= 0x80 && next <= 0x9F;
        const bool direction = c == 0xE2 && ((next == 0x80 && third >= 0xAA && third <= 0xAE) ||
                                             (next == 0x81 && third >= 0xA6 && third <= 0xA9));
        if (c1 || direction) {
            for (size_t k = 0; k < (c1 ? 2u : 3u); ++k) {
                const auto b = static_cast<unsigned char>(text[i + k]);
                shown += std::string("\\x") + kHex[b >> 4] + kHex[b & 15];
            }
            // This skips the remaining bytes of the escaped sequence, and the loop's ++i steps
            // past its last byte.
            i += c1 ? 1 : 2;
        } else if (c == '\\' || c == '\'') {
            shown += '\\';
            shown += static_cast<char>(c);
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (IsControlByte(c)) {
            shown += std::string("\\x") + kHex[c >> 4] + kHex[c & 15];
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown + "'";
}

FoundFile FoundFileAt(int folderFd, const std::string& name, const std::string& shown) {
    FoundFile found;
    found.shown = shown;
    struct stat st {};
    // An entry that cannot be looked at leaves looked false and only shown filled in.
    if (folderFd < 0 || ::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return found;
    found.looked = true;
    found.owner = st.st_uid;
    if (S_ISLNK(st.st_mode)) {
        found.kind = FoundFile::kLink;
        char text[4096];
        // The link is read and never followed. The target is cut to 4095 bytes, and a failed read
        // leaves it empty.
        const ssize_t n = ::readlinkat(folderFd, name.c_str(), text, sizeof text - 1);
        if (n >= 0) found.linkTarget.assign(text, static_cast<size_t>(n));
    } else if (S_ISFIFO(st.st_mode)) {
        found.kind = FoundFile::kPipe;
    } else if (S_ISDIR(st.st_mode)) {
        found.kind = FoundFile::kFolder;
    } else if (S_ISSOCK(st.st_mode)) {
        found.kind = FoundFile::kSocket;
    } else if (!S_ISREG(st.st_mode)) {
        found.kind = FoundFile::kDevice;
    }
    return found;
}

std::string FoundFileText(int folderFd, const std::string& name, const std::string& shown) {
    return Said(FoundFileAt(folderFd, name, shown));
}

FoundAtName LookAtName(const std::string& path) {
    FoundAtName found;
    WalkEnd end;
    // A failure at either step stores the errno of that step and leaves there false.
    if (WalkToLast(AT_FDCWD, path, &end, nullptr) != 0) {
        found.error = errno;
        return found;
    }
    if (::fstatat(end.folderFd.get(), end.name.c_str(), &found.st, AT_SYMLINK_NOFOLLOW) != 0) {
        found.error = errno;
        return found;
    }
    found.there = true;
    found.file = FoundFileAt(end.folderFd.get(), end.name, path);
    // Only a regular file made by an account of the folder's class is believed.
    found.believed = S_ISREG(found.st.st_mode) && MadeInTheFoldersClass(found.st.st_uid, end.folderFd.get());
    return found;
}

}  // namespace tlx

// Account and group look-ups through the system's thread-safe calls.
#include "filesafety/accounts.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <vector>

namespace tlx {

namespace {

// The system's account of user uid, its texts in buf; null for a user the system does not know.
const passwd* Account(uid_t uid, passwd* pw, std::vector<char>* buf) {
    const long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    buf->assign(hint > 0 ? static_cast<size_t>(hint) : 16384, '\0');
    passwd* found = nullptr;
    return ::getpwuid_r(uid, pw, buf->data(), buf->size(), &found) == 0 ? found : nullptr;
}

// The groups of user uid as the system's accounts list them; empty for a user they do not know.
std::vector<gid_t> GroupsOf(uid_t uid) {
    passwd pw{};
    std::vector<char> buf;
    if (!Account(uid, &pw, &buf)) return {};
    int n = 64;
    std::vector<gid_t> groups(static_cast<size_t>(n));
    if (::getgrouplist(pw.pw_name, pw.pw_gid, groups.data(), &n) < 0) {
        groups.resize(static_cast<size_t>(n));
        if (::getgrouplist(pw.pw_name, pw.pw_gid, groups.data(), &n) < 0) return {};
    }
    groups.resize(static_cast<size_t>(n));
    return groups;
}

// The groups this process writes as.
std::vector<gid_t> OwnGroups() {
    std::vector<gid_t> groups{::getegid()};
    const int n = ::getgroups(0, nullptr);
    if (n <= 0) return groups;
    std::vector<gid_t> more(static_cast<size_t>(n));
    if (::getgroups(n, more.data()) < 0) return groups;
    groups.insert(groups.end(), more.begin(), more.end());
    return groups;
}

}  // namespace

std::string AccountName(uid_t uid) {
    passwd pw{};
    std::vector<char> buf;
    const passwd* found = Account(uid, &pw, &buf);
    return found ? found->pw_name : std::to_string(uid);
}

std::string GroupName(gid_t gid) {
    const long hint = ::sysconf(_SC_GETGR_R_SIZE_MAX);
    std::vector<char> buf(hint > 0 ? static_cast<size_t>(hint) : 16384);
    group gr{};
    group* found = nullptr;
    return ::getgrgid_r(gid, &gr, buf.data(), buf.size(), &found) == 0 && found ? found->gr_name
                                                                                : std::to_string(gid);
}

bool InGroup(gid_t gid) {
    const std::vector<gid_t> groups = OwnGroups();
    return std::find(groups.begin(), groups.end(), gid) != groups.end();
}

bool MemberOf(uid_t uid, gid_t gid) {
    const std::vector<gid_t> groups = GroupsOf(uid);
    return std::find(groups.begin(), groups.end(), gid) != groups.end();
}

std::vector<uid_t> MembersOf(gid_t gid) {
    std::vector<uid_t> members;
    auto add = [&](uid_t uid) {
        if (std::find(members.begin(), members.end(), uid) == members.end()) members.push_back(uid);
    };
    const long hint = ::sysconf(_SC_GETGR_R_SIZE_MAX);
    std::vector<char> buf(hint > 0 ? static_cast<size_t>(hint) : 16384);
    group gr{};
    group* found = nullptr;
    int rc;
    while ((rc = ::getgrgid_r(gid, &gr, buf.data(), buf.size(), &found)) == ERANGE && buf.size() < (1u << 24))
        buf.resize(buf.size() * 2);
    if (rc == 0 && found) {
        std::vector<char> userBuf(16384);
        for (char** name = found->gr_mem; name && *name; ++name) {
            passwd pw{};
            passwd* user = nullptr;
            if (::getpwnam_r(*name, &pw, userBuf.data(), userBuf.size(), &user) == 0 && user)
                add(user->pw_uid);
        }
    }
    // The accounts whose own group it is are not listed as its members: they are found by a walk
    // through all accounts, which the system keeps one of per process.
    static std::mutex walking;
    const std::lock_guard<std::mutex> guard(walking);
    std::vector<char> userBuf(16384);
    ::setpwent();
    passwd pw{};
    for (passwd* user = nullptr; ::getpwent_r(&pw, userBuf.data(), userBuf.size(), &user) == 0 && user;)
        if (user->pw_gid == gid) add(user->pw_uid);
    ::endpwent();
    return members;
}

std::optional<gid_t> GroupSharedWith(uid_t uid) {
    const std::string self = AccountName(::geteuid()), other = AccountName(uid);
    for (const gid_t gid : GroupsOf(uid)) {
        const std::string name = GroupName(gid);
        if (name != self && name != other && InGroup(gid)) return gid;
    }
    return std::nullopt;
}

}  // namespace tlx

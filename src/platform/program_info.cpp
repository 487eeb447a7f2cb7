// Program folder (TELLERIX_HOME or the documents folder of the user's account), the executable's
// file name from /proc/self/exe, the version from the build.
#include "platform/program_info.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "filesafety/program_folder_hold.h"
#include "filesafety/told_from_above.h"

namespace tlx {

namespace {

// The folder start-up chose (or a test's scratch folder).
std::string& FolderSetting() {
    static std::string folder;
    return folder;
}

bool& FolderMade() {
    static bool made = false;
    return made;
}

std::string WithoutTrailingSlash(std::string f) {
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    return f;
}

std::filesystem::path ExecutablePath() {
    std::error_code ec;
    const auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path(ec) / "tellerix";
    return p;
}

}  // namespace

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return WithoutTrailingSlash(home);
    // Without HOME the account itself says where its home is; never the top of the file system.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size <= 0) size = 16384;
    std::vector<char> buf(static_cast<size_t>(size));
    passwd entry{};
    passwd* found = nullptr;
    while (::getpwuid_r(::getuid(), &entry, buf.data(), buf.size(), &found) == ERANGE &&
           buf.size() < (1u << 20))
        buf.resize(buf.size() * 2);
    if (!found || !found->pw_dir || found->pw_dir[0] != '/') return "";
    return WithoutTrailingSlash(found->pw_dir);
}

std::string DocumentsFolder() {
    const std::string home = HomeFolder();
    const std::string base = home == "/" ? "" : home;  // an account whose home is the top itself
    // The desktop's own name for the folder, as its user-dirs file keeps it:
    // XDG_DOCUMENTS_DIR="$HOME/Documents" (a path from $HOME, or an absolute one).
    std::string config;
    if (const char* c = std::getenv("XDG_CONFIG_HOME"); c && *c == '/')
        config = c;
    else if (!home.empty())
        config = base + "/.config";
    std::string named;
    if (!config.empty()) {
        std::ifstream dirs(config + "/user-dirs.dirs");
        const std::string key = "XDG_DOCUMENTS_DIR=";
        for (std::string line; std::getline(dirs, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.rfind(key, 0) != 0) continue;
            std::string value = line.substr(key.size());
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            if (value.rfind("$HOME", 0) == 0) {
                const std::string rest = value.substr(5);
                if (home.empty() || (!rest.empty() && rest[0] != '/'))
                    value.clear();
                else
                    value = rest.empty() || rest == "/" ? home : base + rest;
            }
            // Only an absolute folder is taken.
            if (!value.empty() && value[0] == '/') named = WithoutTrailingSlash(value);
        }
    }
    if (!named.empty()) return named;
    if (home.empty()) return "";
    return base + "/Documents";
}

std::string DefaultProgramFolder() {
    std::error_code ec;
    const char* home = std::getenv(kProgramHomeVariable);
    if (home && *home)
        return WithoutTrailingSlash(std::filesystem::absolute(home, ec).lexically_normal().string());
    const std::string documents = DocumentsFolder();
    if (documents.empty()) return "";
    return WithoutTrailingSlash((std::filesystem::path(documents) / "Tellerix").lexically_normal().string());
}

std::string ProgramFolder() {
    if (!FolderSetting().empty()) return FolderSetting();
    return DefaultProgramFolder();
}

namespace {

// The file layer, below this one, follows a link into the program folder and words a refusal there
// for it: it is told the folder by this function, handed down once the process starts.
const bool programFolderTold = (TellProgramFolder(&ProgramFolder), true);

}  // namespace

std::string ProgramFileName() {
    return ExecutablePath().filename().string();
}

std::string ProgramVersion() {
    return TLX_VERSION;
}

void SetProgramFolderMade(bool made) {
    FolderMade() = made;
}

bool ProgramFolderMade() {
    return FolderMade();
}

namespace {

void NameFolder(const std::string& folder) {
    FolderMade() = false;
    FolderSetting() = WithoutTrailingSlash(folder);
}

}  // namespace

void SetProgramFolderForTesting(const std::string& folder) {
    NameFolder(folder);
}

void SetProgramFolder(const std::string& folder) {
    NameFolder(folder);
    // Every later write into the program folder is weighed against the folder as it stands now.
    HoldProgramFolder(ProgramFolder());
}

}  // namespace tlx

// Program folder, the executable's file name from /proc/self/exe, the version from the build.
#include "platform/program_info.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace tlx {

namespace {

// The folder start-up chose (or a test's scratch folder).
std::string& FolderSetting() {
    static std::string folder;
    return folder;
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

std::string DefaultProgramFolder() {
    std::error_code ec;
    const char* home = std::getenv(kProgramHomeVariable);
    if (home && *home)
        return WithoutTrailingSlash(std::filesystem::absolute(home, ec).lexically_normal().string());
    const char* user = std::getenv("HOME");
    const std::filesystem::path base =
        user && *user ? std::filesystem::path(user) : std::filesystem::path("/tmp");
    return (base / "Documents" / "Tellerix").string();
}

std::string ProgramFolder() {
    if (!FolderSetting().empty()) return FolderSetting();
    return DefaultProgramFolder();
}

std::string ProgramFileName() {
    return ExecutablePath().filename().string();
}

std::string ProgramVersion() {
    return TLX_VERSION;
}

void SetProgramFolder(const std::string& folder) {
    FolderSetting() = WithoutTrailingSlash(folder);
}

}  // namespace tlx

// Program folder and file name from /proc/self/exe, the version from the build.
#include "platform/program_info.h"

#include <filesystem>
#include <system_error>

namespace tlx {

namespace {

// The one test hook: tests redirect the folder so that no test touches the build folder.
std::string& FolderOverride() {
    static std::string folder;
    return folder;
}

std::filesystem::path ExecutablePath() {
    std::error_code ec;
    const auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path(ec) / "tellerix";
    return p;
}

}  // namespace

std::string ProgramFolder() {
    if (!FolderOverride().empty()) return FolderOverride();
    return ExecutablePath().parent_path().string();
}

std::string ProgramFileName() {
    return ExecutablePath().filename().string();
}

std::string ProgramVersion() {
    return TLX_VERSION;
}

void SetProgramFolderForTesting(const std::string& folder) {
    std::string f = folder;
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    FolderOverride() = f;
}

}  // namespace tlx

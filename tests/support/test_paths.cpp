// Scratch folders for tests that write files.
#include "support/test_paths.h"

#include <unistd.h>

namespace tlx::test {

std::filesystem::path ScratchDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("tlx_test_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace tlx::test

// Feeds files to a fuzz target without libFuzzer: each file named on the command line (or each
// file in a folder named there) whole, then cut to half its length, and a few inputs of its own:
// nothing, two bytes, and a whole decision file of zeros behind the two bytes that pick quarter
// 2.3 and four banks. The tests build every target this way with the usual compiler and replay the
// committed seeds through it, so a target that no longer builds against the code, or an input that
// once passed and now fails a check, shows in the test run rather than the next time someone fuzzes.
//   <target>_replay FILE_OR_FOLDER...
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void Feed(const std::string& bytes) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

bool FeedFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Feed(bytes);
    Feed(bytes.substr(0, bytes.size() / 2));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int files = 0;
    for (int i = 1; i < argc; ++i) {
        std::vector<std::filesystem::path> paths;
        if (std::filesystem::is_directory(argv[i])) {
            for (const auto& e : std::filesystem::directory_iterator(argv[i]))
                if (e.is_regular_file()) paths.push_back(e.path());
        } else {
            paths.emplace_back(argv[i]);
        }
        for (const auto& p : paths) {
            if (!FeedFile(p)) return 1;
            ++files;
        }
    }
    Feed("");
    Feed(std::string(2, '\0'));
    Feed(std::string("\x09\x2b", 2) + std::string(19200 * 4, '\0'));
    std::printf("%d files replayed\n", files);
    return 0;
}

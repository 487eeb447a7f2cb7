// Where the test fixtures live, and scratch folders for tests that write files.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tlx::test {

inline std::filesystem::path DataDir() {
    return TLX_TEST_DATA;
}

// pattern with each key of values replaced by its value, in one pass from the left: a value put in
// is never searched again, so a path that happens to hold a key (a temporary folder named
// ".../tlx_test_F2ab" for the key "F2") goes in as it is rather than being filled in again, and on.
inline std::string FillIn(const std::string& pattern,
                          const std::vector<std::pair<std::string, std::string>>& values) {
    std::string out;
    for (size_t at = 0; at < pattern.size();) {
        bool filled = false;
        for (const auto& [key, value] : values) {
            if (key.empty() || pattern.compare(at, key.size(), key) != 0) continue;
            out += value;
            at += key.size();
            filled = true;
            break;
        }
        if (!filled) out += pattern[at++];
    }
    return out;
}

// A fresh, empty folder for the running test, removed when that test ends, whether it passed or
// failed. Every scratch folder of a test program lies in one folder of its own in the temporary
// folder, removed when the program ends (also on exit() or an exception out of main, and when a
// test's time limit ends it).
std::filesystem::path ScratchDir(const std::string& name);

// As ScratchDir, for state that outlives one test (a fixture game run once and shared by many
// tests): removed only when the program ends.
std::filesystem::path SharedScratchDir(const std::string& name);

// The folder that holds this program's scratch folders (made at the first scratch folder).
std::filesystem::path ScratchRoot();

// For a program about to end at once, without its exit handlers (a test stopped by its time limit,
// while it still runs on another thread): removes the program's folder with every scratch folder
// in it, and no scratch folder is made after it. Empty when nothing is left, else what is left and
// why.
std::string RemoveScratchBeforeQuickExit();

}  // namespace tlx::test

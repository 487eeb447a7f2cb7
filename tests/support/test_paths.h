// Where the test fixtures live, and scratch folders for tests that write files.
#pragma once

#include <filesystem>
#include <string>

namespace tlx::test {

inline std::filesystem::path DataDir() {
    return TLX_TEST_DATA;
}

// A fresh, empty folder for the running test, removed when that test ends, whether it passed or
// failed. Every scratch folder of a test program lies in one folder of its own in the temporary
// folder, removed when the program ends (also on exit() or an exception out of main).
std::filesystem::path ScratchDir(const std::string& name);

// As ScratchDir, for state that outlives one test (a fixture game run once and shared by many
// tests): removed only when the program ends.
std::filesystem::path SharedScratchDir(const std::string& name);

// The folder that holds this program's scratch folders (made at the first scratch folder).
std::filesystem::path ScratchRoot();

}  // namespace tlx::test

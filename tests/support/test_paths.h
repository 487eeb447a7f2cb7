// Where the test fixtures live, and a scratch folder per test.
#pragma once

#include <filesystem>
#include <string>

namespace tlx::test {

inline std::filesystem::path DataDir() { return TLX_TEST_DATA; }

// A fresh, empty folder for one test, removed at the start of the next use of the same name.
std::filesystem::path ScratchDir(const std::string& name);

}  // namespace tlx::test

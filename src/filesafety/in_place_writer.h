// The one step of a write in place that changes the game file's bytes, as a function a test may
// replace, so that a failing disk or a kill part-way is tried without a branch for it in the save.
#pragma once

#include <functional>
#include <string>

namespace tlx {

// Writes bytes over the file open at fd, from its start; false with errno set when it failed. The
// save cuts the file to length and syncs it afterwards, and puts the old contents back on failure.
using InPlaceWriter = std::function<bool(int fd, const std::string& bytes)>;

// For tests: the next write in place on the calling thread goes through writer instead of the
// system's write. Other threads' writes (a print's workers) are not touched.
void SetNextInPlaceWriterForTesting(InPlaceWriter writer);

}  // namespace tlx

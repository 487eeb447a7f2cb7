// The removal, at start-up, of the temporary files that saves and prints killed part-way left.
#pragma once

#include <string>
#include <vector>

namespace tlx {

// Removes from folder the temporary files that saves and prints left behind when their process
// was killed, each a regular file for a name that ours accepts, and only when its writer is gone:
// - ".<name>.tmp<pid>_<n>", as ReplaceFileContents names them: when process <pid> no longer exists;
// - ".<name>.redo", a write in place that was cut off: finished under the file's lock;
// - ".<name>.part", a report printed to a PDF file: when no process has it open (its writer keeps
//   it open from the first page to the last). Where a copy of the program runs whose open files
//   cannot be seen (another user's), only a part file untouched for kPartFileQuietMinutes goes.
// Nothing else is touched. Returns the names removed.
constexpr int kPartFileQuietMinutes = 10;
std::vector<std::string> RemoveStaleTemporaryFiles(const std::string& folder,
                                                   bool (*ours)(const std::string& name));

}  // namespace tlx

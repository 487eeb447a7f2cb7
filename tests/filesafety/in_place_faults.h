// Faults a test plants in the next write in place on its thread: a disk that fails part-way, or a
// kill part-way, as a teacher's desktop session that ends mid-save kills the program.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string>

#include "filesafety/file_io.h"
#include "filesafety/in_place_writer.h"

namespace tlx::test {

// The next write in place on this thread stops with EIO after afterBytes bytes (a write of no more
// bytes than that goes through).
inline void FailNextWriteInPlace(size_t afterBytes) {
    SetNextInPlaceWriterForTesting([afterBytes](int fd, const std::string& bytes) {
        if (afterBytes >= bytes.size()) return WriteAtStart(fd, bytes);
        WriteAtStart(fd, bytes.substr(0, afterBytes));
        errno = EIO;
        return false;
    });
}

// The process is killed (SIGKILL) after the next write in place on this thread wrote afterBytes
// bytes (a write of no more bytes than that goes through).
inline void KillInNextWriteInPlace(size_t afterBytes) {
    SetNextInPlaceWriterForTesting([afterBytes](int fd, const std::string& bytes) {
        if (afterBytes >= bytes.size()) return WriteAtStart(fd, bytes);
        WriteAtStart(fd, bytes.substr(0, afterBytes));
        ::kill(::getpid(), SIGKILL);
        return false;
    });
}

}  // namespace tlx::test

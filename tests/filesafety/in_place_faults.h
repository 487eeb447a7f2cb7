// Faults a test hands to one save's write in place: a disk that fails part-way, or a kill part-way,
// as a teacher's desktop session that ends mid-save kills the program.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string>

#include "filesafety/file_io.h"
#include "filesafety/save_steps.h"

namespace tlx::test {

// The save's write in place stops with EIO after afterBytes bytes (a write of no more bytes than
// that goes through).
class FailingWriteInPlace : public SaveSteps {
  public:
    explicit FailingWriteInPlace(size_t afterBytes) : afterBytes_(afterBytes) {}
    bool WriteInPlace(int fd, const std::string& bytes) override {
        if (afterBytes_ >= bytes.size()) return WriteAtStart(fd, bytes);
        WriteAtStart(fd, bytes.substr(0, afterBytes_));
        errno = EIO;
        return false;
    }

  private:
    size_t afterBytes_;
};

// The process is killed (SIGKILL) after the save's write in place wrote afterBytes bytes (a write
// of no more bytes than that goes through).
class KilledWriteInPlace : public SaveSteps {
  public:
    explicit KilledWriteInPlace(size_t afterBytes) : afterBytes_(afterBytes) {}
    bool WriteInPlace(int fd, const std::string& bytes) override {
        if (afterBytes_ >= bytes.size()) return WriteAtStart(fd, bytes);
        WriteAtStart(fd, bytes.substr(0, afterBytes_));
        ::kill(::getpid(), SIGKILL);
        return false;
    }

  private:
    size_t afterBytes_;
};

}  // namespace tlx::test

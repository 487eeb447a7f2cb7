// The steps of a save that a test may watch and act at: the test makes a WatchedSaves of its
// observer around the one save it makes, so that a colleague's move of folders, a failing disk or a
// kill is tried at the very moment it names, and no other save of the process (another thread's, a
// later one) meets it. Without one the steps pass unwatched.
#pragma once

#include <string>

namespace tlx {

struct GameFileSpot;

class SaveSteps {
  public:
    enum Step {
        kWalked,      // the save began on the spot taken: its folder walked and held
        kLockWaited,  // the file's lock is held by another, and the save waits for it
        kWritten,     // the new bytes are written (the file made beside it, or the file in place),
                      // and not yet finished (renamed over the file, or the copy retired)
    };
    virtual ~SaveSteps() = default;
    // The save of the file at spot reached step.
    virtual void Reached(Step step, const GameFileSpot& spot);
    // The one write of a save in place that changes the file's bytes: bytes over the file open at fd,
    // from its start; false with errno set when it failed. The save cuts the file to length and
    // syncs it afterwards, and puts the old contents back on failure.
    virtual bool WriteInPlace(int fd, const std::string& bytes);
    // A cut-off save is about to be kept aside at name in the folder open at folderFd: the name was
    // looked at and is not yet opened (the moment a colleague could put a link there).
    virtual void KeepingAside(int folderFd, const std::string& name);
};

// While it lives, the saves this thread makes are watched by observer (none: by the one made before
// it on this thread, if any), and by the one made before it again once it goes.
class WatchedSaves {
  public:
    explicit WatchedSaves(SaveSteps* observer);
    ~WatchedSaves();
    WatchedSaves(const WatchedSaves&) = delete;
    WatchedSaves& operator=(const WatchedSaves&) = delete;

  private:
    SaveSteps* outer_;
};

// The observer of the save of the file at spot that this thread makes: the one a WatchedSaves
// names, else the steps pass unwatched and a write in place is the system's.
SaveSteps& StepsOf(const GameFileSpot& spot);

}  // namespace tlx

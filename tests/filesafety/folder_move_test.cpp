// A save stays in the folder it walked: a colleague who moves the game's folder and puts another
// folder, or a link to one, at its path between the steps of a save never leads the save there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "filesafety/file_lock.h"
#include "filesafety/file_replace.h"
#include "filesafety/game_file_spot.h"
#include "filesafety/program_folder_hold.h"
#include "filesafety/save_steps.h"
#include "filesafety/write_failure.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

namespace fs = std::filesystem;
using test::ReadAll;
using test::WriteAll;

// What a folder holds, to the byte: each entry's name and kind, with a file's bytes and a link's
// text.
std::string FolderBytes(const fs::path& dir) {
    std::vector<std::string> entries;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const fs::path p = e.path();
        std::string entry = p.filename().string();
        if (fs::is_symlink(fs::symlink_status(p, ec)))
            entry += " link " + fs::read_symlink(p, ec).string();
        else if (fs::is_directory(fs::symlink_status(p, ec)))
            entry += " folder";
        else
            entry += " file " + ReadAll(p);
        entries.push_back(entry);
    }
    std::sort(entries.begin(), entries.end());
    std::string all;
    for (const std::string& entry : entries) all += entry + "\n";
    return all;
}

// A game's folder holding its settings file, and beside it another game's folder holding one of
// its own: what a colleague puts at the game folder's path once they have moved that folder away.
struct GameBesideAnother {
    GameBesideAnother(const std::string& scratch, const std::string& settings)
        : base(test::ScratchDir(scratch)),
          game(base / "game"),
          moved(base / "moved"),
          other(base / "other"),
          file(game / "GAMEINI.TLX") {
        fs::create_directory(game);
        fs::create_directory(other);
        WriteAll(file, settings);
        WriteAll(other / "GAMEINI.TLX", "another game's settings");
    }
    // The colleague's move: the game's folder to moved, then the other folder, or a link to it, to
    // the game folder's path. ec says where a step failed.
    void MoveAndPutTheOther(bool link, std::error_code& ec) const {
        fs::rename(game, moved, ec);
        if (!ec && link) fs::create_directory_symlink(other, game, ec);
        if (!ec && !link) fs::rename(other, game, ec);
    }
    fs::path base, game, moved, other, file;
};

// The colleague's move at one step of the save: the game's folder goes to moved, and the other
// folder (or a link to it) takes its path. At the lock's wait the lock the test held is let go once
// the move is made, so that the save goes on.
class MovesTheFolder : public SaveSteps {
  public:
    MovesTheFolder(Step at, bool link, const GameBesideAnother& folders, std::optional<FileLock>* heldByTest)
        : at_(at), link_(link), folders_(folders), heldByTest_(heldByTest) {}
    void Reached(Step step, const GameFileSpot&) override {
        if (step != at_ || moved) return;
        std::error_code ec;
        folders_.MoveAndPutTheOther(link_, ec);
        moved = !ec;
        heldByTest_->reset();
    }
    bool moved = false;

  private:
    Step at_;
    bool link_;
    const GameBesideAnother& folders_;
    std::optional<FileLock>* heldByTest_;
};

// For every step of a save (after the walk, while the lock is waited for, between the write and
// the finish), for a save by rename and a save in place, the game's folder is moved and another
// folder, or a link to one, put at its path: the save lands in the folder it walked, or is
// refused, and the other folder is untouched to the byte.
TEST(FolderMoveTest, ASaveStaysInTheFolderItWalked) {
    const struct {
        const char* step;
        SaveSteps::Step at;
    } steps[] = {
        {"after the walk", SaveSteps::kWalked},
        {"while the lock is waited for", SaveSteps::kLockWaited},
        {"between the write and the finish", SaveSteps::kWritten},
    };
    const std::string old = "[DATA01]\r\nName=Fall\r\n", fresh = "[DATA01]\r\nName=Winter\r\n";
    for (const auto& step : steps)
        for (const bool inPlace : {false, true})
            for (const bool link : {false, true}) {
                SCOPED_TRACE(std::string(step.step) + (inPlace ? ", a save in place" : ", a save by rename") +
                             (link ? ", a link put at the path" : ", a folder put at the path"));
                const GameBesideAnother folders("folder_move", old);
                const fs::path &game = folders.game, &moved = folders.moved, &other = folders.other;
                const fs::path& file = folders.file;
                // An access list makes every save of the file a write in place.
                if (inPlace) {
                    ASSERT_TRUE(test::GiveAccessList(file, test::kTeacherB.uid));
                }
                WriteAll(other / "notes.txt", "a colleague's notes");
                const std::string otherBefore = FolderBytes(other);

                std::optional<FileLock> heldByTest;
                if (step.at == SaveSteps::kLockWaited) {
                    heldByTest.emplace(PlaceGameFile(file.string()));
                    ASSERT_TRUE(heldByTest->Locked()) << heldByTest->Error();
                }
                MovesTheFolder mover(step.at, link, folders, &heldByTest);
                GameFileSpot spot = PlaceGameFile(file.string());
                const WatchedSaves watched(&mover);
                std::string error;
                bool saved = false;
                {
                    // As a decision file's save: the lock, then the save under it.
                    const FileLock lock(spot);
                    if (lock.Locked())
                        saved = ReplaceFileContents(spot, fresh, &error, nullptr, &lock);
                    else
                        error = lock.Error();
                }
                EXPECT_TRUE(mover.moved) << "the step was not reached";
                EXPECT_EQ(FolderBytes(link ? other : game), otherBefore) << "the other folder was touched";
                if (link) {
                    EXPECT_TRUE(fs::is_symlink(game));
                }
                EXPECT_EQ(ReadAll(moved / "GAMEINI.TLX"), saved ? fresh : old) << error;
            }
}

// The program folder is held as the program found it. Once it is moved and another folder, or a
// link to one, is put at its path, a file placed by its path there is refused by the lock, the
// replace and the check a command makes before it starts, each in the same words, and the other
// folder is untouched to the byte; a spot walked before the move still saves where it walked. A
// program started afresh holds the folder that stands there then, and saves into it.
TEST(FolderMoveTest, AFolderPutAtTheHeldProgramFoldersPathTakesNoWrite) {
    const std::string old = "[DATA01]\r\nName=Fall\r\n", fresh = "[DATA01]\r\nName=Winter\r\n";
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link put at the path" : "a folder put at the path");
        const GameBesideAnother folders("held_home", old);
        const fs::path &game = folders.game, &moved = folders.moved, &other = folders.other;
        const fs::path& file = folders.file;
        const std::string otherBefore = FolderBytes(other);
        HoldProgramFolder(game.string());
        GameFileSpot walkedBefore = PlaceGameFile(file.string());
        std::error_code moveFailed;
        folders.MoveAndPutTheOther(link, moveFailed);
        ASSERT_FALSE(moveFailed) << moveFailed.message();
        const fs::path reached = link ? other : game;

        const std::string said = "the folder " + game.string() +
                                 " was moved, or another folder put in its place, since the program read it. "
                                 "Nothing was written there";
        GameFileSpot spot = PlaceGameFile(file.string());
        {
            const FileLock lock(spot);
            EXPECT_FALSE(lock.Locked());
            EXPECT_NE(lock.Error().find(said), std::string::npos) << lock.Error();
        }
        std::string error;
        EXPECT_FALSE(ReplaceFileContents(spot, fresh, &error));
        EXPECT_NE(error.find(said), std::string::npos) << error;
        EXPECT_NE(MovedFolderRefusal(file.string()).find(said), std::string::npos);
        EXPECT_EQ(FolderBytes(reached), otherBefore) << "the other folder was written";

        EXPECT_TRUE(ReplaceFileContents(walkedBefore, fresh, &error)) << error;
        EXPECT_EQ(ReadAll(moved / "GAMEINI.TLX"), fresh);
        EXPECT_EQ(FolderBytes(reached), otherBefore);

        HoldProgramFolder(game.string());
        EXPECT_EQ(MovedFolderRefusal(file.string()), "");
        EXPECT_TRUE(ReplaceFileContents(PlaceGameFile(file.string()), fresh, &error)) << error;
        EXPECT_EQ(ReadAll(reached / "GAMEINI.TLX"), fresh);
        HoldProgramFolder("");
    }
}

}  // namespace
}  // namespace tlx

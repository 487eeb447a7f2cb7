// What a decision file cut short still holds: the quarters whose decisions of the banks in play
// lie whole in its bytes, and how the teacher is told of it, the same wherever it is met.
#pragma once

#include <cstdint>
#include <string>

#include "state/model_state.h"

namespace tlx {

// The way out of a damaged or missing decision file, as every message that meets one says it.
inline const std::string kRestoreDecisionsFromBackup =
    "restore it from a backup (README, \"Backing up and restoring games\")";

// The quarter (cycle 1..16) up to which a decision file of `bytes` bytes holds, quarter after
// quarter from 1.1, every decision of the banks in play in each quarter (one bank before 2.2,
// gamebanks from it on); 0 when it does not hold 1.1 whole.
int LastWholeCycle(const CycleState& cycles, uint64_t bytes, int gamebanks);

// The quarter a game has been run to, from its highest quarter run and the quarter it stands at;
// 0 for a game with nothing run (a new game stands at 2.2 with HighCycle 2.2).
int QuartersRunThrough(int highCycle, int currentCycle);

// What a decision file of `bytes` bytes, fewer than a whole file's, holds and lacks, in a teacher's
// words: "cut short: it holds 2.2 to 2.3 of the quarters the game has run (2.2 to 2.4), and the
// decisions from 2.4 on are lost (it has 40000 of its 76800 bytes)". reached is the quarter the
// game has been run to (QuartersRunThrough), 0 when nothing was run.
std::string CutShortText(const CycleState& cycles, uint64_t bytes, int gamebanks, int reached);

// The folder a missing decision file would lie in, when that folder is not there either (a drive
// or share not connected, its name mistyped in the settings file); empty when it is there. A file
// restored from a backup into a folder that is not there goes nowhere, and no history of the game
// was lost with it: this is told in place of a lost file.
std::string AbsentFolderOf(const std::string& decisionFile);

// How every message that meets it tells it, the way out last: "the folder /mnt/class/fall, where
// the settings file puts the decision file DECIS01.TLX, is not there (...): connect it, or correct
// the game's DATADIRECTORY line in the settings file".
std::string AbsentFolderText(const std::string& folder, const std::string& decisionFile);

}  // namespace tlx

// The quarters a decision file cut short still holds, and the words that tell the teacher so.
#include "decisions/decision_file_damage.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "decisions/decision_file_access.h"
#include "decisions/decision_state.h"
#include "filesafety/file_io.h"
#include "state/game_limits.h"
#include "state/period_tables.h"

namespace tlx {

int LastWholeCycle(const CycleState& cycles, uint64_t bytes, int gamebanks) {
    for (int c = 1; c <= kLastDecidedCycle; ++c) {
        const int banks = BanksInPlayAt(cycles, gamebanks, c);
        const int start = DecisionBlockStart(cycles.gcycleyear(c), cycles.gcyclequarter(c), banks);
        // The banks' blocks follow one another in a quarter: the last bank's block ends them.
        const uint64_t end = 4 * static_cast<uint64_t>(start + kBlockDecisions);
        if (start < 0 || end > bytes) return c - 1;
    }
    return kLastDecidedCycle;
}

int QuartersRunThrough(int highCycle, int currentCycle) {
    // A new game stands at its first decided quarter with nothing run; a game past it has run
    // quarters whose decisions the file held.
    if (highCycle <= kDefaultCycle && currentCycle <= kDefaultCycle) return 0;
    return std::clamp(std::max(highCycle, currentCycle - 1), kDefaultCycle, kLastDecidedCycle);
}

std::string CutShortText(const CycleState& cycles, uint64_t bytes, int gamebanks, int reached) {
    const int held = LastWholeCycle(cycles, bytes, gamebanks);
    const auto label = [&](int c) { return CycleLabelText(cycles, c); };
    std::string holds;
    if (reached >= kDefaultCycle) {
        const std::string run = " the game has run (" + label(kDefaultCycle) +
                                (reached > kDefaultCycle ? " to " + label(reached) : "") + ")";
        if (held < kDefaultCycle)
            holds = "it holds none of the quarters" + run;
        else if (held < reached)
            holds = "it holds " + label(kDefaultCycle) + (held > kDefaultCycle ? " to " + label(held) : "") +
                    " of the quarters" + run;
        else
            holds = "it holds every quarter" + run;
    } else {
        holds = held < 1 ? "it holds no quarter whole" : "it holds the quarters up to " + label(held);
    }
    // What is gone: the decisions of every quarter after the last it holds whole. A file that holds
    // every quarter of the banks in play lacks only the places of banks this game does not have.
    const std::string lost = held >= kLastDecidedCycle
                                 ? "what it lacks belongs to banks this game does not have"
                                 : "the decisions from " + label(std::max(held + 1, 1)) + " on are lost";
    return "cut short: " + holds + ", and " + lost + " (it has " + std::to_string(bytes) + " of its " +
           std::to_string(4 * kDecisionValues) + " bytes)";
}

std::string AbsentFolderOf(const std::string& decisionFile) {
    const std::string folder = std::filesystem::path(decisionFile).parent_path().string();
    if (folder.empty()) return "";
    // Walked as the save and the read walk it: a link of this user's to a folder that is gone leads
    // nowhere; another account's link is not followed, and is told when the file is read.
    ColleaguesLink link;
    const int fd = OpenFolderWalked(folder, false, &link);
    if (fd >= 0) ::close(fd);
    if (fd >= 0 || (errno != ENOENT && errno != ENOTDIR)) return "";
    return folder;
}

std::string AbsentFolderText(const std::string& folder, const std::string& decisionFile) {
    return "the folder " + folder + ", where the settings file puts the decision file " +
           std::filesystem::path(decisionFile).filename().string() +
           ", is not there (a drive or share not connected, or the folder's name mistyped): connect "
           "it, or correct the game's DATADIRECTORY line in the settings file";
}

}  // namespace tlx

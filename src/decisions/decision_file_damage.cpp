// The blocks a decision file cut short lost, the mark that keeps them lost, and the words that tell
// the teacher so.
#include "decisions/decision_file_damage.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "decisions/decision_file_access.h"
#include "decisions/decision_numbers.h"
#include "decisions/decision_state.h"
#include "decisions/stored_decisions.h"
#include "filesafety/file_io.h"
#include "state/game_limits.h"
#include "state/period_tables.h"

namespace tlx {

namespace {

constexpr int kLoanRates[] = {PrimeLoanRate, HighLoanRate, MediumLoanRate, RealEstateLoanRate,
                              ConsumerLoanRate};

std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i)
        text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return text;
}

// The banks in play of quarter c whose blocks are lost, bank 1 first.
std::vector<int> LostBanksOf(const CycleState& cycles, const std::vector<DecisionBlock>& lost, int c) {
    std::vector<int> banks;
    for (const DecisionBlock& b : lost)
        if (b.year == cycles.gcycleyear(c) && b.quarter == cycles.gcyclequarter(c)) banks.push_back(b.bank);
    return banks;
}

bool WholeQuarterLost(const CycleState& cycles, const std::vector<DecisionBlock>& lost, int gamebanks,
                      int c) {
    return static_cast<int>(LostBanksOf(cycles, lost, c).size()) == BanksInPlayAt(cycles, gamebanks, c);
}

// "2.4" or "2.4 to 3.1" for the quarters first..last.
std::string RangeText(const CycleState& cycles, int first, int last) {
    return CycleLabelText(cycles, first) + (last > first ? " to " + CycleLabelText(cycles, last) : "");
}

}  // namespace

std::string LostBlocksText(const CycleState& cycles, const std::vector<DecisionBlock>& lost, int gamebanks) {
    std::vector<std::string> items;
    bool tail = false;
    for (int c = kDefaultCycle; c <= kLastDecidedCycle; ++c) {
        const std::vector<int> banks = LostBanksOf(cycles, lost, c);
        if (banks.empty()) continue;
        if (!WholeQuarterLost(cycles, lost, gamebanks, c)) {
            std::vector<std::string> names;
            for (int b : banks) names.push_back(std::to_string(b));
            items.push_back(CycleLabelText(cycles, c) + " (Bank" + (banks.size() > 1 ? "s " : " ") +
                            Joined(names) + ")");
            continue;
        }
        int last = c;
        while (last < kLastDecidedCycle && WholeQuarterLost(cycles, lost, gamebanks, last + 1)) ++last;
        if (last == kLastDecidedCycle && c < kLastDecidedCycle) {
            items.push_back("from " + CycleLabelText(cycles, c) + " on");
            tail = true;
        } else {
            items.push_back(RangeText(cycles, c, last));
        }
        c = last;
    }
    if (tail && items.size() == 1) return "the decisions " + items[0];
    return "the decisions of " + Joined(items);
}

namespace {

// Which of the quarters run it holds whole: "it holds 2.2 of the quarters the game has run (2.2 to
// 2.4) whole".
std::string HeldText(const CycleState& cycles, const std::vector<DecisionBlock>& lost, int reached) {
    std::vector<std::string> items;
    int whole = 0;
    for (int c = kDefaultCycle; c <= reached; ++c) {
        if (!LostBanksOf(cycles, lost, c).empty()) continue;
        int last = c;
        while (last < reached && LostBanksOf(cycles, lost, last + 1).empty()) ++last;
        items.push_back(RangeText(cycles, c, last));
        whole += last - c + 1;
        c = last;
    }
    const std::string run = " the game has run (" + RangeText(cycles, kDefaultCycle, reached) + ") whole";
    if (whole == 0) return "it holds none of the quarters" + run;
    if (whole == reached - kDefaultCycle + 1) return "it holds every quarter" + run;
    return "it holds " + Joined(items) + " of the quarters" + run;
}

}  // namespace

bool IsLostDecision(Single value) {
    return std::bit_cast<uint32_t>(value.f()) == kLostDecisionBits;
}

bool IsNoNumber(Single value) {
    return !std::isfinite(value.f());
}

bool BlockLost(const Single* block) {
    return std::any_of(std::begin(kLoanRates), std::end(kLoanRates),
                       [block](int k) { return IsLostDecision(block[k - 1]); });
}

bool BlockHoldsNoNumber(const Single* block) {
    return !BlockLost(block) && std::any_of(block, block + kBlockDecisions, IsNoNumber);
}

bool BlockDamaged(const Single* block) {
    return !BlockLost(block) && FirstRefusedValue(block).has_value();
}

float NewQuarterDecision(int k) {
    const bool limit = k == MaxNewLoansPrime || k == MaxNewLoansHigh || k == MaxNewLoansMedium ||
                       k == MaxFrbBorrowing || k == MaxFedFundsPurchased || k == MaxNewPublicTDs;
    return limit ? 999.0f : 0.0f;
}

void MarkBlockLost(Single* block) {
    // Written as bits: a NaN goes through no arithmetic on its way into the file.
    for (int k : kLoanRates)
        std::memcpy(static_cast<void*>(&block[k - 1]), &kLostDecisionBits, sizeof(Single));
}

void MarkBlocksLostFrom(Single* image, int from) {
    const int first = std::max(from, DecisionBlockStart(2, 2, 1));
    for (int start = first; start < kDecisionValues; start += kBlockDecisions) MarkBlockLost(image + start);
}

bool BankDecisionsLost(const DecisionValues& d, int b) {
    return BlockLost(&d(b, 1));
}

bool BankDecisionsHoldNoNumber(const DecisionValues& d, int b) {
    return BlockHoldsNoNumber(&d(b, 1));
}

bool BankDecisionsDamaged(const DecisionValues& d, int b) {
    return BlockDamaged(&d(b, 1));
}

bool BankDecisionsUnknown(const DecisionValues& d, int b) {
    return BankDecisionsLost(d, b) || BankDecisionsDamaged(d, b);
}

bool BankDecisionsHidden(const DecisionValues& d, int b) {
    return BankDecisionsLost(d, b) || BankDecisionsHoldNoNumber(d, b);
}

void ClearValuesNoNumber(DecisionValues& d, int b) {
    for (int k = 1; k <= kBlockDecisions; ++k)
        if (IsNoNumber(d(b, k))) d(b, k) = NewQuarterDecision(k);
}

namespace {

// The blocks of the banks in play in the quarters 2.2 to 4.4 for which holds(block) is true.
template <typename Holds>
std::vector<DecisionBlock> BlocksWhere(const CycleState& cycles, const DecisionTable& table, int gamebanks,
                                       Holds holds) {
    std::vector<DecisionBlock> found;
    for (int c = kDefaultCycle; c <= kLastDecidedCycle; ++c) {
        const int year = cycles.gcycleyear(c), quarter = cycles.gcyclequarter(c);
        for (int b = 1; b <= BanksInPlayAt(cycles, gamebanks, c); ++b) {
            const int start = DecisionBlockStart(year, quarter, b);
            if (start >= 0 && holds(&table.gdecbuf(start))) found.push_back({year, quarter, b});
        }
    }
    return found;
}

}  // namespace

std::vector<DecisionBlock> LostBlocks(const CycleState& cycles, const DecisionTable& table, int gamebanks) {
    return BlocksWhere(cycles, table, gamebanks, BlockLost);
}

std::vector<DecisionBlock> DamagedBlocks(const CycleState& cycles, const DecisionTable& table,
                                         int gamebanks) {
    return BlocksWhere(cycles, table, gamebanks, BlockDamaged);
}

int CycleOfBlock(const CycleState& cycles, const DecisionBlock& block) {
    for (int c = kFirstCycle; c <= kLastDecidedCycle; ++c)
        if (cycles.gcycleyear(c) == block.year && cycles.gcyclequarter(c) == block.quarter) return c;
    return 0;
}

int QuartersRunThrough(int highCycle, int currentCycle) {
    // A new game stands at its first decided quarter with nothing run; a game past it has run
    // quarters whose decisions the file held.
    if (highCycle <= kDefaultCycle && currentCycle <= kDefaultCycle) return 0;
    return std::clamp(std::max(highCycle, currentCycle - 1), kDefaultCycle, kLastDecidedCycle);
}

namespace {

// The blocks of lost whose quarters lie within first..last.
std::vector<DecisionBlock> BlocksWithin(const CycleState& cycles, const std::vector<DecisionBlock>& lost,
                                        int first, int last) {
    std::vector<DecisionBlock> within;
    for (const DecisionBlock& b : lost)
        if (const int c = CycleOfBlock(cycles, b); c >= first && c <= last) within.push_back(b);
    return within;
}

}  // namespace

std::string LostDecisionsText(const CycleState& cycles, const std::vector<DecisionBlock>& lost, int gamebanks,
                              int reached, uint64_t bytes) {
    const uint64_t whole = 4 * static_cast<uint64_t>(kDecisionValues);
    const bool cut = bytes < whole;
    if (!cut && lost.empty()) return "";
    const std::string head = cut ? "is cut short (it has " + std::to_string(bytes) + " of its " +
                                       std::to_string(whole) + " bytes): "
                                 : "was cut short, and saved since: ";
    const std::string held = reached >= kDefaultCycle ? HeldText(cycles, lost, reached) : "";
    // A file that lost only the places of banks this game does not have lost none of its decisions.
    if (lost.empty())
        return head + (held.empty() ? "" : held + ", and ") +
               "what it lacks belongs to banks this game does not have";
    // The quarters a Run has used were entered, and are lost; those after them no Run has used, and
    // may never have been entered: they are not in the file, and the teams' papers hold them. A game
    // with nothing run may have had its first quarter entered, and its blocks are told as lost.
    const int used = reached >= kDefaultCycle ? reached : kDefaultCycle;
    const std::vector<DecisionBlock> gone = BlocksWithin(cycles, lost, kDefaultCycle, used);
    const std::vector<DecisionBlock> unused = BlocksWithin(cycles, lost, used + 1, kLastDecidedCycle);
    std::string told;
    if (!gone.empty()) told = LostBlocksText(cycles, gone, gamebanks) + " are lost";
    if (!unused.empty())
        told += (told.empty() ? "" : "; ") + LostBlocksText(cycles, unused, gamebanks) +
                (gone.empty() ? " are not in it" : ", which no Run has used, are not in it");
    return head + (held.empty() ? told : held + ", and " + told);
}

std::string DecisionFileDamageText(const CycleState& cycles, const DecisionTable& table, int gamebanks,
                                   int reached, uint64_t bytes) {
    const std::string cut =
        LostDecisionsText(cycles, LostBlocks(cycles, table, gamebanks), gamebanks, reached, bytes);
    const std::vector<DecisionBlock> damaged = DamagedBlocks(cycles, table, gamebanks);
    if (damaged.empty()) return cut;
    // Each damaged block with its first such value, where they are few: the teacher finds the rows
    // in the form, which marks every one. Many are told by their quarters, with the first of them.
    const auto named = [&cycles, &table](const DecisionBlock& b) {
        const std::optional<RefusedValue> v =
            FirstRefusedValue(&table.gdecbuf(DecisionBlockStart(b.year, b.quarter, b.bank)));
        return "Bank " + std::to_string(b.bank) + " in " + CycleLabelText(cycles, CycleOfBlock(cycles, b)) +
               (v ? " (" + RefusedValueText(*v) + ")" : "");
    };
    constexpr size_t kNamed = 3;
    std::string where;
    if (damaged.size() > kNamed) {
        where = LostBlocksText(cycles, damaged, gamebanks) + ", the first of them " + named(damaged.front());
    } else {
        std::vector<std::string> blocks;
        for (const DecisionBlock& b : damaged) blocks.push_back(named(b));
        where = "the decisions of " + Joined(blocks);
    }
    const std::string held = "holds values no entry could give in " + where;
    return cut.empty() ? held : cut + "; it also " + held;
}

std::string DecisionFileDamageWayBack(const CycleState& cycles, const DecisionTable& table, int gamebanks) {
    // The teams' papers give back whatever a cut took or damage spoilt, and hold the quarters no Run
    // has used, whether they were entered before the cut or not; a backup, second, holds only what
    // was entered before it.
    if (!LostBlocks(cycles, table, gamebanks).empty() || !DamagedBlocks(cycles, table, gamebanks).empty())
        return "enter them with Enter Decisions from the teams' papers, or " + kRestoreDecisionsFromBackup;
    return kRestoreDecisionsFromBackup;
}

namespace {

// "Bank 6", "Banks 6 and 7", "Banks 2 and 6 to 8": runs of three banks or more as ranges.
std::string BanksText(const std::vector<int>& banks) {
    std::vector<std::string> names;
    for (size_t i = 0; i < banks.size(); ++i) {
        size_t last = i;
        while (last + 1 < banks.size() && banks[last + 1] == banks[last] + 1) ++last;
        if (last < i + 2) {
            names.push_back(std::to_string(banks[i]));
            continue;
        }
        names.push_back(std::to_string(banks[i]) + " to " + std::to_string(banks[last]));
        i = last;
    }
    return (banks.size() > 1 ? "Banks " : "Bank ") + Joined(names);
}

}  // namespace

std::string LostBanksText(const CycleState& cycles, int c, const std::vector<int>& banks, int reached) {
    const std::string which = "the decisions of " + BanksText(banks) + " in " + CycleLabelText(cycles, c);
    if (c > std::max(reached, kDefaultCycle))
        return which + " are not in the decision file, which was cut short before a Run used them";
    return which + " were lost when the decision file was cut short";
}

std::string DamagedBanksText(const CycleState& cycles, int c, const DecisionValues& d,
                             const std::vector<int>& banks) {
    std::string values;
    for (int b : banks) {
        const std::optional<RefusedValue> v = FirstRefusedValue(&d(b, 1));
        if (!v) continue;
        values += (values.empty() ? "" : "; ") +
                  (banks.size() > 1 ? "Bank " + std::to_string(b) + ": " : std::string()) +
                  RefusedValueText(*v);
    }
    return "the decision file holds values no entry could give in the decisions of " + BanksText(banks) +
           " in " + CycleLabelText(cycles, c) + (values.empty() ? "" : " (" + values + ")");
}

std::string AbsentFolderOf(const std::string& decisionFile) {
    const std::string folder = std::filesystem::path(decisionFile).parent_path().string();
    if (folder.empty()) return "";
    // Walked as the save and the read walk it: a link of this user's to a folder that is gone leads
    // nowhere; another account's link is not followed, and is told when the file is read.
    ColleaguesLink link;
    if (OpenFolderWalked(folder, false, &link) || (errno != ENOENT && errno != ENOTDIR)) return "";
    return folder;
}

std::string AbsentFolderText(const std::string& folder, const std::string& decisionFile) {
    return "the folder " + folder + ", where the settings file puts the decision file " +
           std::filesystem::path(decisionFile).filename().string() +
           ", is not there (a drive or share not connected, or the folder's name mistyped): connect "
           "it, or correct the game's DATADIRECTORY line in the settings file";
}

}  // namespace tlx

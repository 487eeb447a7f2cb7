// What a decision file cut short lost: the banks' blocks of the quarters it did not hold whole,
// kept marked as lost through every save until they are typed again, and how the teacher is told
// of them, the same wherever they are met.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "decisions/bank_decisions.h"
#include "decisions/decision_file_access.h"
#include "decisions/decision_state.h"
#include "messages/sentence.h"
#include "state/model_state.h"

namespace tlx {

// What stands in the five loan rates of a bank's block that a cut took: a quiet NaN of the program's
// own. No decision ever held a NaN: the form takes numbers only, and a Run that met one would stop
// at its check that every figure is finite. So no file written before it could mean it as a
// decision, and the file's format stays as it was. A Run refuses a block that holds it.
constexpr uint32_t kLostDecisionBits = 0x7FC0C075u;

bool IsLostDecision(Single value);
// Whether a value is no number: a NaN (the lost mark among them) or an infinity. No decision a team
// gave is one: the form takes finite numbers only.
bool IsNoNumber(Single value);
// Whether a block (120 decisions from decision 1) holds the lost mark in one of its loan rates.
bool BlockLost(const Single* block);
// Whether a block not marked lost holds a value that is no number: bytes written over the file
// (0xFF bytes read as NaNs), which no save of the program writes. The form shows no value of it.
bool BlockHoldsNoNumber(const Single* block);
// Whether a block not marked lost holds a value no entry could give (FirstRefusedValue): a value
// that is no number, or one the form's row would refuse with the rates bounded by the model's
// scale (a loan rate of 1e30 percent, a prime rate of 150). Such a block is no team's decisions:
// it is refused as a lost one is.
bool BlockDamaged(const Single* block);
// A new quarter's value of decision k: 999 (no limit) in the maximum limits, 0 elsewhere.
float NewQuarterDecision(int k);
// Marks a block as lost: its five loan rates take the lost mark.
void MarkBlockLost(Single* block);
// Marks lost every block from image element `from` on (the first value of a block) in the quarters
// the teams decide, 2.2 to 4.4. The history quarters before 2.2 are not marked: every Run takes
// them from the system's presets, and a cut takes nothing of them that a new game's file lacks.
void MarkBlocksLostFrom(Single* image, int from);
// Whether bank b's decisions as loaded into d hold the lost mark.
bool BankDecisionsLost(const DecisionValues& d, int b);
// Whether bank b's decisions as loaded into d hold a value that is no number, not marked lost.
bool BankDecisionsHoldNoNumber(const DecisionValues& d, int b);
// Whether bank b's decisions as loaded into d are damaged (BlockDamaged).
bool BankDecisionsDamaged(const DecisionValues& d, int b);
// Whether bank b's decisions as loaded into d are no team's: lost in a cut or damaged. A Run takes
// none of them, and the form's label of the bank is not green.
bool BankDecisionsUnknown(const DecisionValues& d, int b);
// Whether the form shows none of bank b's decisions as loaded into d: lost in a cut, or holding a
// value that is no number (a damaged block of numbers is shown, its refused values marked).
bool BankDecisionsHidden(const DecisionValues& d, int b);
// A block typed again counts as entered, as a new quarter's: each of its values still no number
// (its loan rates marked lost among them) takes a new quarter's value (NewQuarterDecision), so a
// Run reports a loan rate not typed as not given.
void ClearValuesNoNumber(DecisionValues& d, int b);

// The lost blocks of the banks in play (gamebanks from 2.2 on) in the quarters 2.2 to 4.4 of the
// image, quarter after quarter, bank 1 first.
std::vector<DecisionBlock> LostBlocks(const CycleState& cycles, const DecisionTable& table, int gamebanks);
// The blocks of the banks in play in the quarters 2.2 to 4.4 that are damaged (BlockDamaged), in
// the order of LostBlocks.
std::vector<DecisionBlock> DamagedBlocks(const CycleState& cycles, const DecisionTable& table, int gamebanks);

// The cycle of a block's quarter (2.2 is cycle 6); 0 for a quarter the decision file has no place for.
int CycleOfBlock(const CycleState& cycles, const DecisionBlock& block);

// The quarter a game has been run to, from its highest quarter run and the quarter it stands at;
// 0 for a game with nothing run (a new game stands at 2.2 with HighCycle 2.2).
int QuartersRunThrough(int highCycle, int currentCycle);

// What a decision file holds and lacks, in a teacher's words, from the blocks it lost (LostBlocks)
// and its size, to follow the file's name: "is cut short (it has 41920 of its 76800 bytes): it holds
// 2.2 of the quarters the game has run (2.2 to 2.4) whole, and the decisions of 2.3 (Bank 8) and
// from 2.4 on are lost". A file whole in size whose blocks are still marked lost from an earlier
// cut says "was cut short, and saved since: ..."; reached is the quarter the game has been run to
// (QuartersRunThrough), 0 when nothing was run. The blocks of quarters after it, which no Run has
// used and which may never have been entered, are told apart: "... and the decisions from 4.1 on,
// which no Run has used, are not in it". Empty for a whole file with no lost block.
std::string LostDecisionsText(const CycleState& cycles, const std::vector<DecisionBlock>& lost, int gamebanks,
                              int reached, uint64_t bytes);

// What a decision file lost in a cut (LostDecisionsText) and which of its blocks are damaged, to
// follow the file's name: "holds values no entry could give in the decisions of 2.3 (Bank 3): Bank
// 3 in 2.3, Prime Loans Interest Rate = 150", after the cut's words where it was cut too. Empty for
// a file with neither.
std::string DecisionFileDamageText(const CycleState& cycles, const DecisionTable& table, int gamebanks,
                                   int reached, uint64_t bytes);

// The way back from what DecisionFileDamageText tells, the teams' papers first: "enter them with
// Enter Decisions from the teams' papers, or restore it from a backup (...)"; a backup alone for a
// file that lost nothing of this game's banks.
std::string DecisionFileDamageWayBack(const CycleState& cycles, const DecisionTable& table, int gamebanks);

// The lost blocks as the teacher reads them: "the decisions of 2.3 (Bank 8) and from 2.4 on", "the
// decisions of 3.1 (Banks 1 and 2)", "the decisions from 2.2 on": a quarter whose banks in play are
// all lost by its label, runs of them as ranges, the run that ends with 4.4 as "from ... on".
std::string LostBlocksText(const CycleState& cycles, const std::vector<DecisionBlock>& lost, int gamebanks);

// How lost blocks of some banks of quarter c are told, bank 1 first, for a game run to reached
// (QuartersRunThrough): "the decisions of Banks 6 to 8 in 2.3 were lost when the decision file was
// cut short" for a quarter run; "the decisions of Banks 1 to 6 in 4.1 are not in the decision file,
// which was cut short before a Run used them" for one after it, which may never have been entered.
std::string LostBanksText(const CycleState& cycles, int c, const std::vector<int>& banks, int reached);
// How damaged blocks of banks of quarter c, as loaded into d, are told, each with its first value
// no entry could give: "the decision file holds values no entry could give in the decisions of
// Banks 3 and 5 in 2.3 (Bank 3: Prime Loans Interest Rate = 150; Bank 5: ...)".
std::string DamagedBanksText(const CycleState& cycles, int c, const DecisionValues& d,
                             const std::vector<int>& banks);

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

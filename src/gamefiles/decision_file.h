// The decision file DECISnn.TLX and its in-memory image gdecbuf: 20 quarter slots (years 0..4) of
// 8 banks of 120 decisions, 19,200 little-endian single values, 76,800 bytes, no header.
// File value i (1..19,200) is image element gdecbuf(i - 1).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "decisions/bank_decisions.h"
#include "decisions/decision_file_access.h"
#include "decisions/decision_form.h"
#include "decisions/decision_state.h"
#include "filesafety/game_file_spot.h"
#include "gamefiles/open_game.h"

namespace tlx {

class SaveSteps;

constexpr int kDecisionFileBytes = 4 * kDecisionValues;
constexpr int kDecisionsPerBank = kBlockDecisions;

// File value number (1..19,200) of decision k of bank b in quarter year.quarter; 0 when that
// quarter, bank or decision has no place in the file (years after 4 in particular).
int DecisionValueNumber(int year, int quarter, int bank, int k);

// "DECIS" & the game number in two digits & ".TLX".
std::string DecisionFileName(int gamenumber);
// How a decision file longer than the decisions is told wherever it is met: "DECIS01.TLX has 81800
// bytes, expected 76800; its first 76800 bytes are read as the decisions, ...".
std::string LongDecisionFileText(int gamenumber, uint64_t size);
// The file in the game's data folder settings.gdatadir.
std::string DecisionFilePath(const GameSettings& settings, int gamenumber);

// Sets gdecfile and reads the file into the image. The image is all zeros first; a missing, short,
// long or unreadable file is reported in status.gdecstatus (empty after a good read) and supplies
// only the values it has; what a short file lacks reads as a new decision file holds it
// (NewDecisionImage), and the status says so. Nothing is created.
void ReadDecisionFile(const GameSettings& settings, DecisionTable& table, DecisionStatus& status,
                      int gamenumber);

// Sets gdecfile and writes the whole image to the game's file, replacing it as ReplaceFileContents
// does (a failed or killed write leaves it whole). On failure returns false, keeps the old file and
// reports in status.gdecstatus, with what its reason says to do in status.gdecwriteadvice; a file
// that is there but cannot be read is never replaced. placed, when given, learns the file's place as
// this write took it, for a caller that must find the file it wrote again without a path.
bool WriteDecisionFile(const GameSettings& settings, DecisionTable& table, DecisionStatus& status,
                       int gamenumber, std::optional<GameFileSpot>* placed = nullptr);

// Saves the form's changes without erasing another copy's: reads the file afresh and writes onto
// it only the bank-quarter blocks in which the image table.gdecbuf differs from base (the image as
// the file held it when the form read or last saved it). A block that the file also changed since
// base, to other values, is a conflict: the file keeps the other copy's block, the image keeps
// this form's, and the block is listed in conflicts. On success the file, base and the image hold
// the merged decisions (the image with its conflicting blocks), so the form shows what others
// saved in the blocks it left alone. Missing or short files count as holding base where they have
// no values (base of a file read short holds what it lacked as a new decision file holds it, see
// ReadDecisionFile, so the save writes that); the bytes of a long file after its decisions
// are kept (one too large to read whole is not saved). After a save that filled or kept such a
// part, status.gdecstatus says so; otherwise it is empty. Returns false, changing nothing, when
// the file cannot be read or replaced (status.gdecstatus says why, status.gdecwriteadvice what to do).
// steps, where given, watches the save's steps (a test's observer).
bool SaveChangedDecisionBlocks(const GameSettings& settings, DecisionTable& table, DecisionStatus& status,
                               int gamenumber, DecisionImage& base, std::vector<DecisionBlock>* conflicts,
                               SaveSteps* steps = nullptr);

// The image a new game's file holds: 999 ("no limit") in the maximum limits 38, 39, 40, 42, 43,
// 45 of every quarter and bank, the history presets in 1.1..2.1, zeros elsewhere.
DecisionImage NewDecisionImage();

// Builds a new game's image (999 in the maximum limits 38, 39, 40, 42, 43, 45 of every quarter and
// bank, the history presets in 1.1..2.1, zeros elsewhere) and writes it as the game's file.
bool CreateDecisionFile(const GameSettings& settings, DecisionTable& table, DecisionStatus& status,
                        int gamenumber, std::optional<GameFileSpot>* placed = nullptr);

// The image as the file's bytes, and back (bytes beyond the image are ignored, missing ones read 0).
std::string EncodeDecisionImage(const DecisionTable& table);
void DecodeDecisionImage(DecisionTable& table, const std::string& bytes);

// The file operations above on the current game's file (catalogue.ggamenumber in the data folder
// of settings, both as they stand at each call), as the decision form takes them.
DecisionFileAccess GameDecisionFileAccess(const GameSettings& settings, const GameCatalogue& catalogue);
// The names the decision form shows, from the game's settings.
DecisionFormNames DecisionFormNamesOf(const GameSettings& settings);

}  // namespace tlx

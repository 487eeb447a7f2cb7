// Reading, writing and creating decision files, and moving one bank's decisions of one quarter
// between the image and the decision array.
#include "gamefiles/decision_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "decisions/decision_numbers.h"
#include "gamefiles/history_presets.h"
#include "gamefiles/settings_text.h"
#include "platform/file_lock.h"
#include "platform/profile_file.h"
#include "state/game_limits.h"

namespace tlx {

namespace {

bool IsMaximumLimit(int k) {
    return k == MaxNewLoansPrime || k == MaxNewLoansHigh || k == MaxNewLoansMedium || k == MaxFrbBorrowing ||
           k == MaxFedFundsPurchased || k == MaxNewPublicTDs;
}

}  // namespace

int DecisionValueNumber(int year, int quarter, int bank, int k) {
    const int start = DecisionBlockStart(year, quarter, bank);
    if (start < 0 || k < 1 || k > kDecisionsPerBank) return 0;
    return start + k;
}

std::string DecisionFileName(int gamenumber) {
    return "DECIS" + TwoDigits(gamenumber) + ".TLX";
}

std::string DecisionFilePath(const GameState& gs, int gamenumber) {
    return gs.gdatadir + DecisionFileName(gamenumber);
}

namespace {

std::string EncodeValues(const Single* values) {
    std::string bytes(kDecisionFileBytes, '\0');
    for (int i = 0; i < kDecisionValues; ++i) {
        const float f = values[i].f();
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        for (int b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<char>((bits >> (8 * b)) & 0xFF);
    }
    return bytes;
}

// Reads the values the bytes hold into image (at most the image's size); returns their count.
int DecodeValues(const std::string& bytes, Single* image) {
    const int values = static_cast<int>(std::min<size_t>(bytes.size() / 4, kDecisionValues));
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    for (int i = 0; i < values; ++i, in += 4) {
        const uint32_t bits =
            uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
        float f;
        std::memcpy(&f, &bits, 4);
        image[i] = f;
    }
    return values;
}

}  // namespace

std::string EncodeDecisionImage(const GameState& gs) {
    return EncodeValues(gs.gdecbuf.data());
}

void DecodeDecisionImage(GameState& gs, const std::string& bytes) {
    gs.gdecbuf.fill(Single(0.0));
    DecodeValues(bytes, gs.gdecbuf.data());
}

void ReadDecisionFile(GameState& gs, int gamenumber) {
    gs.gdecfile = DecisionFilePath(gs, gamenumber);
    gs.gdecbuf.fill(Single(0.0));
    gs.gdecstatus.clear();
    const std::string name = DecisionFileName(gamenumber);
    std::string bytes;
    bool missing = false;
    uint64_t size = 0;
    // Only the image's bytes are read: a huge file (a copy gone wrong) must not stall the form.
    if (!ReadFileHead(gs.gdecfile, kDecisionFileBytes, &bytes, &size, &missing)) {
        const std::string link = LinkTargetMissing(gs.gdecfile);
        gs.gdecstatus = missing        ? name + " not found in " + gs.gdatadir + "; the decisions start empty"
                        : link.empty() ? name + " could not be read; the decisions start empty"
                                       : link + "; the decisions start empty";
        return;
    }
    DecodeDecisionImage(gs, bytes);
    if (size != static_cast<uint64_t>(kDecisionFileBytes))
        gs.gdecstatus =
            name + " has " + std::to_string(size) + " bytes, expected " + std::to_string(kDecisionFileBytes);
}

bool WriteDecisionFile(GameState& gs) {
    return WriteDecisionFile(gs, gs.ggamenumber);
}

bool WriteDecisionFile(GameState& gs, int gamenumber) {
    gs.gdecfile = DecisionFilePath(gs, gamenumber);
    // A link to a missing file stands for the real file elsewhere (a share not mounted): a new
    // file in its place would cut the link.
    if (const std::string link = LinkTargetMissing(gs.gdecfile); !link.empty()) {
        gs.gdecstatus = DecisionFileName(gamenumber) + " was not saved: " + link;
        return false;
    }
    // A file that is there but cannot be read was never in the image: replacing it would lose
    // every other bank's and quarter's decisions.
    std::string old;
    bool missing = false;
    if (!ReadFileHead(gs.gdecfile, 0, &old, nullptr, &missing) && !missing) {
        gs.gdecstatus =
            DecisionFileName(gamenumber) + " exists but could not be read; it was not overwritten";
        return false;
    }
    std::string error;
    if (ReplaceFileContents(gs.gdecfile, EncodeDecisionImage(gs), &error)) return true;
    gs.gdecstatus = DecisionFileName(gamenumber) + " could not be saved (" + error + ")";
    return false;
}

namespace {

bool SameBits(const Single* a, const Single* b, int n) {
    return std::memcmp(a, b, sizeof(Single) * static_cast<size_t>(n)) == 0;
}

// The read, merge and replace of SaveChangedDecisionBlocks. merged receives the file as written.
bool MergeOntoFreshFile(GameState& gs, int gamenumber, const DecisionImage& base, DecisionImage* merged,
                        std::vector<DecisionBlock>* conflicts) {
    const std::string name = DecisionFileName(gamenumber);
    if (const std::string link = LinkTargetMissing(gs.gdecfile); !link.empty()) {
        gs.gdecstatus = name + " was not saved: " + link;
        return false;
    }
    std::string fresh;
    bool missing = false;
    uint64_t size = 0;
    if (!ReadFileHead(gs.gdecfile, kDecisionFileBytes, &fresh, &size, &missing) && !missing) {
        gs.gdecstatus = name + " exists but could not be read; it was not overwritten";
        return false;
    }
    // What the file holds now; where it has no values (missing, short) it counts as unchanged.
    DecisionImage now = base;
    DecodeValues(fresh, now.data());
    *merged = now;
    const Single* mine = gs.gdecbuf.data();
    for (int year = 0; year <= 4; ++year) {
        for (int quarter = 1; quarter <= 4; ++quarter) {
            for (int bank = 1; bank <= kMaxBanks; ++bank) {
                const int start = DecisionBlockStart(year, quarter, bank);
                const Single* ours = mine + start;
                const Single* was = base.data() + start;
                if (SameBits(ours, was, kDecisionsPerBank)) continue;  // left alone
                const Single* theirs = now.data() + start;
                // Values are merged one by one: only a value both copies changed, and to different
                // values, stands in the way; the block is then left as the other copy saved it.
                bool clash = false;
                for (int i = 0; i < kDecisionsPerBank && !clash; ++i)
                    clash = !SameBits(ours + i, was + i, 1) && !SameBits(theirs + i, was + i, 1) &&
                            !SameBits(theirs + i, ours + i, 1);
                if (clash) {
                    if (conflicts) conflicts->push_back({year, quarter, bank});
                    continue;
                }
                for (int i = 0; i < kDecisionsPerBank; ++i)
                    if (!SameBits(ours + i, was + i, 1)) (*merged)[static_cast<size_t>(start + i)] = ours[i];
            }
        }
    }
    const std::string bytes = EncodeValues(merged->data());
    // A whole file that already holds every value needs no write.
    if (!missing && size == static_cast<uint64_t>(kDecisionFileBytes) && bytes == fresh) return true;
    std::string error;
    if (ReplaceFileContents(gs.gdecfile, bytes, &error)) return true;
    gs.gdecstatus = name + " could not be saved (" + error + ")";
    return false;
}

}  // namespace

bool SaveChangedDecisionBlocks(GameState& gs, int gamenumber, DecisionImage& base,
                               std::vector<DecisionBlock>* conflicts) {
    gs.gdecfile = DecisionFilePath(gs, gamenumber);
    if (base.size() != static_cast<size_t>(kDecisionValues)) base = CopyDecisionImage(gs);
    std::vector<DecisionBlock> clashes;
    DecisionImage merged;
    // Another copy of the program must not save between the read and the replace: the file's lock
    // is held around exactly them, and never while a message or dialog is shown.
    {
        const FileLock lock(gs.gdecfile);
        if (!lock.Locked()) {
            gs.gdecstatus = DecisionFileName(gamenumber) + " could not be saved (" + lock.Error() + ")";
            return false;
        }
        if (!MergeOntoFreshFile(gs, gamenumber, base, &merged, &clashes)) return false;
    }
    gs.gdecstatus.clear();
    // The image takes what others saved, except the values of a clashing block that this form
    // changed: those wait, unsaved, and a later save writes them and nothing else of the block.
    DecisionImage image = merged;
    for (const DecisionBlock& c : clashes) {
        const int start = DecisionBlockStart(c.year, c.quarter, c.bank);
        for (int i = start; i < start + kDecisionsPerBank; ++i) {
            const Single* ours = gs.gdecbuf.data() + i;
            if (!SameBits(ours, base.data() + i, 1)) image[static_cast<size_t>(i)] = *ours;
        }
    }
    std::copy(image.begin(), image.end(), gs.gdecbuf.data());
    base = std::move(merged);
    if (conflicts) *conflicts = std::move(clashes);
    return true;
}

bool CreateDecisionFile(GameState& gs, int gamenumber) {
    for (int i = 1; i <= kDecisionValues; ++i)
        gs.gdecbuf(i - 1) = IsMaximumLimit(i % kDecisionsPerBank) ? 999.0 : 0.0;
    LoadNewDec(gs);
    // One write of the finished image: a failure leaves no half-made file behind.
    return WriteDecisionFile(gs, gamenumber);
}

void LoadBankDecisions(GameState& gs, int m, int year, int quarter) {
    const int start = DecisionBlockStart(year, quarter, m);
    // The bank's block and row are checked at both ends, then copied value by value as stored.
    Single* row = &gs.d(m, 1);
    (void)gs.d(m, kDecisionsPerBank);
    if (start < 0) {
        std::fill(row, row + kDecisionsPerBank, Single(0.0));
    } else {
        const Single* block = &gs.gdecbuf(start);
        (void)gs.gdecbuf(start + kDecisionsPerBank - 1);
        std::copy(block, block + kDecisionsPerBank, row);
    }
    // No futures are bought in the first year.
    if (year < 2)
        for (int b = 1; b <= kMaxBanks; ++b) gs.d(b, FuturesBought) = 0.0;
}

void StoreBankDecisions(GameState& gs, int m, int year, int quarter) {
    const int start = DecisionBlockStart(year, quarter, m);
    if (start < 0) return;
    const Single* row = &gs.d(m, 1);
    (void)gs.d(m, kDecisionsPerBank);
    Single* block = &gs.gdecbuf(start);
    (void)gs.gdecbuf(start + kDecisionsPerBank - 1);
    std::copy(row, row + kDecisionsPerBank, block);
}

DecisionFileAccess GameDecisionFileAccess() {
    DecisionFileAccess a;
    a.Read = ReadDecisionFile;
    a.SaveChanged = SaveChangedDecisionBlocks;
    a.LoadBank = LoadBankDecisions;
    a.StoreBank = StoreBankDecisions;
    return a;
}

}  // namespace tlx

// Reading, writing and creating decision files, and moving one bank's decisions of one quarter
// between the image and the decision array.
#include "gamefiles/decision_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "decisions/decision_numbers.h"
#include "gamefiles/history_presets.h"
#include "gamefiles/settings_text.h"
#include "platform/profile_file.h"

namespace tlx {

namespace {

// Image element of the first decision of bank b in year.quarter, or -1 when there is no slot.
int BlockStart(int year, int quarter, int bank) {
    if (year < 0 || year > 4 || quarter < 1 || quarter > 4 || bank < 1 || bank > 8) return -1;
    return year * 3840 + (quarter - 1) * 960 + (bank - 1) * kDecisionsPerBank;
}

bool IsMaximumLimit(int k) {
    return k == MaxNewLoansPrime || k == MaxNewLoansHigh || k == MaxNewLoansMedium || k == MaxFrbBorrowing ||
           k == MaxFedFundsPurchased || k == MaxNewPublicTDs;
}

}  // namespace

int DecisionValueNumber(int year, int quarter, int bank, int k) {
    const int start = BlockStart(year, quarter, bank);
    if (start < 0 || k < 1 || k > kDecisionsPerBank) return 0;
    return start + k;
}

std::string DecisionFileName(int gamenumber) {
    return "DECIS" + TwoDigits(gamenumber) + ".TLX";
}

std::string DecisionFilePath(const GameState& gs, int gamenumber) {
    return gs.gdatadir + DecisionFileName(gamenumber);
}

std::string EncodeDecisionImage(const GameState& gs) {
    std::string bytes(kDecisionFileBytes, '\0');
    for (int i = 0; i < kDecisionValues; ++i) {
        const float f = gs.gdecbuf(i).f();
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        for (int b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<char>((bits >> (8 * b)) & 0xFF);
    }
    return bytes;
}

void DecodeDecisionImage(GameState& gs, const std::string& bytes) {
    gs.gdecbuf.fill(Single(0.0));
    const int values = static_cast<int>(std::min<size_t>(bytes.size() / 4, kDecisionValues));
    // values <= the image's size: the whole image is written through one pointer.
    Single* image = gs.gdecbuf.data();
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    for (int i = 0; i < values; ++i, in += 4) {
        const uint32_t bits =
            uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
        float f;
        std::memcpy(&f, &bits, 4);
        image[i] = f;
    }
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

bool CreateDecisionFile(GameState& gs, int gamenumber) {
    for (int i = 1; i <= kDecisionValues; ++i)
        gs.gdecbuf(i - 1) = IsMaximumLimit(i % kDecisionsPerBank) ? 999.0 : 0.0;
    LoadNewDec(gs);
    // One write of the finished image: a failure leaves no half-made file behind.
    return WriteDecisionFile(gs, gamenumber);
}

void LoadBankDecisions(GameState& gs, int m, int year, int quarter) {
    const int start = BlockStart(year, quarter, m);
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
        for (int b = 1; b <= 8; ++b) gs.d(b, FuturesBought) = 0.0;
}

void StoreBankDecisions(GameState& gs, int m, int year, int quarter) {
    const int start = BlockStart(year, quarter, m);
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
    a.Write = [](GameState& gs, int gamenumber) { return WriteDecisionFile(gs, gamenumber); };
    a.LoadBank = LoadBankDecisions;
    a.StoreBank = StoreBankDecisions;
    return a;
}

}  // namespace tlx

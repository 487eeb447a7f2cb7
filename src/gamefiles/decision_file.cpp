// Reading, writing and creating decision files, and moving one bank's decisions of one quarter
// between the image and the decision array.
#include "gamefiles/decision_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

#include "decisions/decision_file_damage.h"
#include "decisions/decision_numbers.h"
#include "filesafety/file_io.h"
#include "filesafety/file_lock.h"
#include "filesafety/file_read.h"
#include "filesafety/file_replace.h"
#include "filesafety/game_file_spot.h"
#include "filesafety/in_place_copy.h"
#include "filesafety/in_place_finish.h"
#include "filesafety/save_steps.h"
#include "filesafety/write_advice.h"
#include "gamefiles/data_folder_word.h"
#include "gamefiles/history_presets.h"
#include "gamefiles/settings_text.h"
#include "messages/read_refusal.h"
#include "messages/sentence.h"
#include "platform/profile_file.h"
#include "state/game_limits.h"

namespace tlx {

namespace {

// The new game's values: 999 in the maximum limits, the history presets in 1.1 .. 2.1.
void FillNew(DecisionTable& table) {
    for (int i = 1; i <= kDecisionValues; ++i)
        table.gdecbuf(i - 1) = NewQuarterDecision((i - 1) % kDecisionsPerBank + 1);
    // The presets pass through a decision array of their own: the model's is no business of a new
    // file.
    const auto scratch = std::make_unique<DecisionValues>();
    LoadNewDec(table, *scratch);
}

// A save that failed names the folder, as a save that succeeded names the file, and says what the
// teacher can do about it; the command its reason names goes with it as data.
void NoteSaveFailure(DecisionStatus& status, const std::string& path, int gamenumber,
                     const std::string& error, const WriteAdvice& advice) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    // A reason that says what to do already (a folder or a file this user may not write) is the
    // whole advice.
    status.gdecstatus =
        DecisionFileName(gamenumber) + " could not be saved in " + folder + " (" + error + ")" +
        (advice.said ? "" : "; check that the folder exists, can be written and has room on its disk");
    status.gdecwriteadvice = advice;
}

// Why the save may not go where the file's path leads: another account's link, a link to a
// missing file, or a named pipe, socket or device at the name (UnfollowedLink); empty for a file,
// nothing yet, or a link that is followed.
std::string LinkNotFollowed(const GameFileSpot& spot, WriteAdvice* advice) {
    const bool noFile = spot.Followed() && !spot.exists && spot.st.st_mode != 0 && !S_ISDIR(spot.st.st_mode);
    if (spot.place.kind != GameFilePlace::kLinkOfAnother &&
        spot.place.kind != GameFilePlace::kLinkToNothing && !noFile)
        return "";
    return UnfollowedLink(spot, advice);
}

// Takes the decision file's lock for a save into *lock; false, with the reason in the status, when
// it cannot be had. A file that will not be replaced (a link out of its folder) gets no lock file
// beside it and no lock: the save then says why it is refused.
bool LockForSave(const GameFileSpot& spot, DecisionStatus& status, int gamenumber,
                 std::optional<FileLock>* lock) {
    if (!ReplaceRefusal(spot).empty()) return true;
    lock->emplace(spot, nullptr);
    if ((*lock)->Locked()) {
        // A copy killed while it wrote the file in place held this lock: the read must find it whole.
        status.finishNotes.Add(FinishInPlaceWrite(spot));
        return true;
    }
    NoteSaveFailure(status, spot.path, gamenumber, (*lock)->Error(), (*lock)->Advice());
    return false;
}

// Why a decision file's bytes are no decisions to show: the file layer's words (or, where it has
// none, fallback), and that nothing of the file is shown, run or saved over until mended (what
// mends it: "it can be read", "it is restored").
std::string NotShownUntil(std::string why, const std::string& fallback, const std::string& mended) {
    if (why.empty()) why = fallback;
    return why + "; its decisions are not shown, and nothing is saved over it until " + mended;
}

// No decision file grows larger than a game file may: something else filled it, and its first
// bytes are no one's decisions. What the read and every save say of it, the backup as the way out:
// nothing of it is shown, run or saved over.
std::string TooLargeDecisionFile(const GameFileSpot& spot, WriteAdvice* advice) {
    return NotShownUntil(UnreadableText("The decision file", spot, advice),
                         "The decision file " + spot.path + " is too large for a game file",
                         "it is restored");
}

// A save refused because the file there cannot be read, with why and whose it is.
std::string UnreadNotOverwritten(const GameFileSpot& spot, int gamenumber, WriteAdvice* advice) {
    const std::string why = ReadRefusal("The decision file", spot, advice);
    return (why.empty() ? DecisionFileName(gamenumber) + " exists but could not be read" : why) +
           "; it was not overwritten";
}

// The first value of the first block that a file of `values` whole values does not hold whole.
size_t WholeBlockValues(size_t values) {
    return std::min<size_t>(values, kDecisionValues) / kDecisionsPerBank * kDecisionsPerBank;
}

// The image of a file cut short after `values` whole values, as every read takes it: the blocks it
// holds whole as it holds them; a bank's block that it holds only in part is lost whole, as is every
// block after it: what a new game's file holds, the history presets among it, with the blocks of the
// quarters the teams decide marked lost, so that no part of them is shown or run as decisions and a
// save keeps them lost.
void TakeAsCutShort(Single* image, size_t values) {
    const size_t from = WholeBlockValues(values);
    if (from >= static_cast<size_t>(kDecisionValues)) return;
    const DecisionImage fresh = NewDecisionImage();
    std::copy(fresh.begin() + static_cast<std::ptrdiff_t>(from), fresh.end(), image + from);
    MarkBlocksLostFrom(image, static_cast<int>(from));
}

}  // namespace

DecisionImage NewDecisionImage() {
    const auto table = std::make_unique<DecisionTable>();
    FillNew(*table);
    return CopyDecisionImage(*table);
}

int DecisionValueNumber(int year, int quarter, int bank, int k) {
    const int start = DecisionBlockStart(year, quarter, bank);
    if (start < 0 || k < 1 || k > kDecisionsPerBank) return 0;
    return start + k;
}

std::string DecisionFileName(int gamenumber) {
    return "DECIS" + TwoDigits(gamenumber) + ".TLX";
}

std::string LongDecisionFileText(int gamenumber, uint64_t size) {
    // Its decisions are there, but a file this long is not what the program writes: the teacher
    // learns what the form shows and what a save does with the rest.
    return DecisionFileName(gamenumber) + " has " + std::to_string(size) + " bytes, expected " +
           std::to_string(kDecisionFileBytes) + "; its first " + std::to_string(kDecisionFileBytes) +
           " bytes are read as the decisions, and a save keeps the bytes after them as they are. A "
           "longer file may be another file put in its place: check it, or " +
           kRestoreDecisionsFromBackup;
}

std::string DecisionFilePath(const GameSettings& settings, int gamenumber) {
    return settings.gdatadir + DecisionFileName(gamenumber);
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

std::string EncodeDecisionImage(const DecisionTable& table) {
    return EncodeValues(table.gdecbuf.data());
}

void DecodeDecisionImage(DecisionTable& table, const std::string& bytes) {
    table.gdecbuf.fill(Single(0.0));
    DecodeValues(bytes, table.gdecbuf.data());
}

namespace {

// A save into a data folder that is not used (GameSettings::gdatarefusal) is refused before anything
// there is opened: true, with the refusal and its command in status.
bool RefusedDataFolder(const GameSettings& settings, DecisionStatus& status, int gamenumber) {
    if (settings.gdatarefusal.empty()) return false;
    status.gdecstatus = DecisionFileName(gamenumber) + " was not saved: " + settings.gdatarefusal;
    status.gdecwriteadvice = settings.gdataadvice;
    return true;
}

// The decision file's spot for one command's read or save: the file is placed once, and the folder
// its walk reached is weighed as it is held (HeldDataFolderRefusal: the settings file's word, in
// this command, on that very folder), so that a folder a colleague put at the data folder's path
// since the settings were read is refused rather than read or written. The refusal, with its
// command in *advice, leaves the spot without a folder.
GameFileSpot PlaceDecisionFile(const GameSettings& settings, int gamenumber, std::string* refusal,
                               WriteAdvice* advice) {
    const std::string path = DecisionFilePath(settings, gamenumber);
    GameFileSpot spot = PlaceGameFile(path);
    *refusal = HeldDataFolderRefusal(settings, spot.FolderFd(), gamenumber, advice);
    if (refusal->empty()) return spot;
    GameFileSpot none;
    none.path = path;
    return none;
}

// A decision file whose bytes are no decisions to show, refused as NotShownUntil says.
void RefuseDecisionFile(DecisionStatus& status, std::string why, const std::string& fallback,
                        const std::string& mended) {
    status.gdecread = DecisionFileRead::Unreadable;
    status.gdecstatus = NotShownUntil(std::move(why), fallback, mended);
}

}  // namespace

void ReadDecisionFile(const GameSettings& settings, DecisionTable& table, DecisionStatus& status,
                      int gamenumber) {
    table.gdecfile = DecisionFilePath(settings, gamenumber);
    table.gdecbuf.fill(Single(0.0));
    // What a save before this read found of a cut-off save waits for the command's status line.
    InPlaceNotes found = std::move(status.finishNotes);
    status = {};
    status.finishNotes = std::move(found);
    const std::string name = DecisionFileName(gamenumber);
    // A data folder a colleague's word names where the colleague could not go is not looked into.
    if (!settings.gdatarefusal.empty()) {
        status.gdecread = DecisionFileRead::Unreadable;
        status.gdecstatus = name + " was not read: " + settings.gdatarefusal;
        status.gdecwriteadvice = settings.gdataadvice;
        return;
    }
    std::string bytes;
    bool missing = false;
    uint64_t size = 0;
    // Only the image's bytes are read: a huge file (a copy gone wrong) must not stall the form.
    // The file's place is taken once: the read and the words of a refusal both look at it there.
    std::string refused;
    const GameFileSpot spot = PlaceDecisionFile(settings, gamenumber, &refused, &status.gdecwriteadvice);
    if (!refused.empty()) {
        status.gdecread = DecisionFileRead::Unreadable;
        status.gdecstatus = name + " was not read: " + refused;
        return;
    }
    if (FileIdentity folder; spot.FolderFd() >= 0 && IdentifyOpenFile(spot.FolderFd(), &folder))
        status.gdecfolder = folder;
    if (!ReadFileHead(spot, kDecisionFileBytes, &bytes, &size, &missing)) {
        if (missing) {
            status.gdecread = DecisionFileRead::Missing;
            status.gdecstatus = name + " not found in " + settings.gdatadir + "; the decisions start empty";
            return;
        }
        // The file holds the game's decisions all the same, a colleague's perhaps: none is shown
        // in their place, and nothing is saved over them.
        RefuseDecisionFile(status, ReadRefusal("The decision file", spot, &status.gdecwriteadvice),
                           "The decision file " + table.gdecfile + " could not be read", "it can be read");
        return;
    }
    if (size > kMaxWholeFileBytes) {
        status.gdecread = DecisionFileRead::Unreadable;
        status.gdecstatus = TooLargeDecisionFile(spot, &status.gdecwriteadvice);
        return;
    }
    DecodeDecisionImage(table, bytes);
    if (size == static_cast<uint64_t>(kDecisionFileBytes)) return;
    status.gdecbytes = size;
    if (size > static_cast<uint64_t>(kDecisionFileBytes)) {
        status.gdecstatus = LongDecisionFileText(gamenumber, size);
        return;
    }
    status.gdecstatus =
        name + " has " + std::to_string(size) + " bytes, expected " + std::to_string(kDecisionFileBytes);
    // What a short file lacks is lost, bank by bank and quarter by quarter, and read so: its limits
    // "no limit" (999), never 0, which a save would otherwise write for good, and its loan rates
    // marked lost, which no Run takes for the teams' decisions.
    status.gdecread = DecisionFileRead::Short;
    TakeAsCutShort(table.gdecbuf.data(), size / 4);
    status.gdecstatus += "; each bank's decisions of a quarter it does not hold whole read as lost";
}

bool WriteDecisionFile(const GameSettings& settings, DecisionTable& table, DecisionStatus& status,
                       int gamenumber, std::optional<GameFileSpot>* placed) {
    table.gdecfile = DecisionFilePath(settings, gamenumber);
    status.gdecwriteadvice = {};
    if (RefusedDataFolder(settings, status, gamenumber)) return false;
    // The file's place is taken once: the lock, the finishing and the save all work in its folder.
    std::string refused;
    GameFileSpot spot = PlaceDecisionFile(settings, gamenumber, &refused, &status.gdecwriteadvice);
    if (!refused.empty()) {
        status.gdecstatus = DecisionFileName(gamenumber) + " was not saved: " + refused;
        return false;
    }
    if (placed) placed->emplace(spot.Again());
    // A link to a missing file stands for the real file elsewhere (a share not mounted): a new
    // file in its place would cut the link.
    if (const std::string link = LinkNotFollowed(spot, &status.gdecwriteadvice); !link.empty()) {
        status.gdecstatus = DecisionFileName(gamenumber) + " was not saved: " + link;
        return false;
    }
    // Under the file's lock, as every save: another copy's save, or a write of a file of the same
    // name that was cut off, is finished before this one.
    std::optional<FileLock> lock;
    if (!LockForSave(spot, status, gamenumber, &lock)) return false;
    // A file that is there but cannot be read was never in the image: replacing it would lose
    // every other bank's and quarter's decisions.
    std::string old;
    bool missing = false;
    if (!ReadFileHead(spot, 0, &old, nullptr, &missing) && !missing) {
        status.gdecstatus = UnreadNotOverwritten(spot, gamenumber, &status.gdecwriteadvice);
        return false;
    }
    std::string error;
    WriteAdvice advice;
    if (ReplaceFileContents(spot, EncodeDecisionImage(table), &error, &advice, lock ? &*lock : nullptr,
                            &status.finishNotes))
        return true;
    NoteSaveFailure(status, table.gdecfile, gamenumber, error, advice);
    return false;
}

namespace {

bool SameBits(const Single* a, const Single* b, int n) {
    return std::memcmp(a, b, sizeof(Single) * static_cast<size_t>(n)) == 0;
}

// The read, merge and replace of SaveChangedDecisionBlocks. merged receives the file as written.
bool MergeOntoFreshFile(const DecisionTable& table, DecisionStatus& status, int gamenumber,
                        const DecisionImage& base, DecisionImage* merged,
                        std::vector<DecisionBlock>* conflicts, std::string* note, GameFileSpot& spot,
                        const FileLock* held) {
    const std::string name = DecisionFileName(gamenumber);
    if (const std::string link = LinkNotFollowed(spot, &status.gdecwriteadvice); !link.empty()) {
        status.gdecstatus = name + " was not saved: " + link;
        return false;
    }
    std::string fresh;
    bool missing = false;
    uint64_t size = 0;
    if (!ReadFileHead(spot, kDecisionFileBytes, &fresh, &size, &missing) && !missing) {
        status.gdecstatus = UnreadNotOverwritten(spot, gamenumber, &status.gdecwriteadvice);
        return false;
    }
    if (size > kMaxWholeFileBytes) {
        status.gdecstatus = TooLargeDecisionFile(spot, &status.gdecwriteadvice);
        return false;
    }
    // A file longer than the decisions keeps what follows them: the save never shortens it
    // silently. One that cannot be read whole is not saved at all.
    std::string tail;
    if (size > static_cast<uint64_t>(kDecisionFileBytes)) {
        std::string whole;
        if (!ReadFileContents(spot, &whole) || whole.size() < static_cast<size_t>(kDecisionFileBytes)) {
            status.gdecstatus =
                name + " has " + std::to_string(size) + " bytes, more than the " +
                std::to_string(kDecisionFileBytes) +
                " of a decision file; it was not saved, so that nothing after its decisions is "
                "lost";
            return false;
        }
        tail = whole.substr(static_cast<size_t>(kDecisionFileBytes));
        *note = name + " has " + std::to_string(whole.size()) + " bytes, expected " +
                std::to_string(kDecisionFileBytes) + "; the " + std::to_string(tail.size()) +
                " bytes after its decisions were kept as they were";
    }
    // What the file holds now; where it has no whole block (missing, short) it counts as unchanged:
    // as the form read it, which for a file already short then is with its blocks lost. A block it
    // holds only in part is not taken in part: its values kept are no decisions of a whole block.
    DecisionImage now = base;
    if (!missing && size < static_cast<uint64_t>(kDecisionFileBytes)) {
        fresh.resize(4 * WholeBlockValues(size / 4));
        DecisionImage asCut = base;
        TakeAsCutShort(asCut.data(), size / 4);
        const bool lost = SameBits(asCut.data(), base.data(), kDecisionValues);
        *note =
            name + " had " + std::to_string(size) + " bytes; it was saved whole, what it lacked " +
            (lost ? "as decisions lost in the cut (999, no limit, in the limits)" : "as the form read it");
    }
    DecodeValues(fresh, now.data());
    *merged = now;
    const Single* mine = table.gdecbuf.data();
    for (int year = 0; year <= 4; ++year) {
        for (int quarter = 1; quarter <= 4; ++quarter) {
            for (int bank = 1; bank <= kMaxBanks; ++bank) {
                const int start = DecisionBlockStart(year, quarter, bank);
                const Single* ours = mine + start;
                const Single* was = base.data() + start;
                if (SameBits(ours, was, kDecisionsPerBank)) continue;  // left alone
                const Single* theirs = now.data() + start;
                // Values are merged one by one: every value this copy changed is written but one that
                // the other copy changed too, to another value; that one keeps the other copy's
                // value in the file, and its block is listed as a clash.
                bool clash = false;
                for (int i = 0; i < kDecisionsPerBank; ++i) {
                    if (SameBits(ours + i, was + i, 1)) continue;
                    if (!SameBits(theirs + i, was + i, 1) && !SameBits(theirs + i, ours + i, 1)) {
                        clash = true;
                        continue;
                    }
                    (*merged)[static_cast<size_t>(start + i)] = ours[i];
                }
                if (clash && conflicts) conflicts->push_back({year, quarter, bank});
            }
        }
    }
    const std::string bytes = EncodeValues(merged->data()) + tail;
    // A whole file that already holds every value needs no write.
    if (!missing && size >= static_cast<uint64_t>(kDecisionFileBytes) && bytes == fresh + tail) return true;
    std::string error;
    WriteAdvice advice;
    if (ReplaceFileContents(spot, bytes, &error, &advice, held, &status.finishNotes)) return true;
    NoteSaveFailure(status, table.gdecfile, gamenumber, error, advice);
    return false;
}

// Why a save of the form's changes may not merge into the file at spot: its folder is not the one
// the form's read reached (status.gdecfolder), so the file there is not the one the form shows,
// and whatever differs in it was never another copy's save. Empty where it is that folder, or where
// either is not known (no folder was reached: the save's own refusal says why).
std::string NotTheFolderRead(const GameFileSpot& spot, const DecisionStatus& status, int gamenumber) {
    FileIdentity now;
    if (!status.gdecfolder || spot.FolderFd() < 0 || !IdentifyOpenFile(spot.FolderFd(), &now) ||
        now == *status.gdecfolder)
        return "";
    std::string folder = std::filesystem::path(spot.path).parent_path().string();
    if (folder.empty()) folder = ".";
    return DecisionFileName(gamenumber) + " was not saved: the decision file at " + spot.path +
           " is no longer the one this form read; the folder " + folder +
           " was moved, or another folder put in its place, since the form read it. Nothing was "
           "written there, and the values typed here stay in the form; Revert to Saved shows what "
           "stands there now, in place of them";
}

}  // namespace

bool SaveChangedDecisionBlocks(const GameSettings& settings, DecisionTable& table, DecisionStatus& status,
                               int gamenumber, DecisionImage& base, std::vector<DecisionBlock>* conflicts,
                               SaveSteps* steps) {
    table.gdecfile = DecisionFilePath(settings, gamenumber);
    status.gdecwriteadvice = {};
    if (RefusedDataFolder(settings, status, gamenumber)) return false;
    if (base.size() != static_cast<size_t>(kDecisionValues)) base = CopyDecisionImage(table);
    std::vector<DecisionBlock> clashes;
    DecisionImage merged;
    std::string note;
    // Another copy of the program must not save between the read and the replace: the file's lock
    // is held around exactly them, and never while a message or dialog is shown.
    // A file that will not be replaced (a link out of its folder) gets no lock file beside it; the
    // merge then only finds whether anything would change, and the replace says why it is refused.
    {
        std::string refused;
        GameFileSpot spot = PlaceDecisionFile(settings, gamenumber, &refused, &status.gdecwriteadvice);
        if (!refused.empty()) {
            status.gdecstatus = DecisionFileName(gamenumber) + " was not saved: " + refused;
            return false;
        }
        const WatchedSaves watched(steps);
        if (const std::string other = NotTheFolderRead(spot, status, gamenumber); !other.empty()) {
            status.gdecstatus = other;
            return false;
        }
        std::optional<FileLock> lock;
        if (!LockForSave(spot, status, gamenumber, &lock)) return false;
        if (!MergeOntoFreshFile(table, status, gamenumber, base, &merged, &clashes, &note, spot,
                                lock ? &*lock : nullptr))
            return false;
        // The form holds the file as written now, in this folder, though its read found none.
        if (FileIdentity folder; !status.gdecfolder && IdentifyOpenFile(spot.FolderFd(), &folder))
            status.gdecfolder = folder;
    }
    status.gdecstatus = note;
    // The image takes the file as written, except the clashing values this form changed: those
    // wait, unsaved, and a later save writes them and nothing else of the block.
    DecisionImage image = merged;
    for (const DecisionBlock& c : clashes) {
        const int start = DecisionBlockStart(c.year, c.quarter, c.bank);
        for (int i = start; i < start + kDecisionsPerBank; ++i) {
            const Single* ours = table.gdecbuf.data() + i;
            if (!SameBits(ours, base.data() + i, 1)) image[static_cast<size_t>(i)] = *ours;
        }
    }
    std::copy(image.begin(), image.end(), table.gdecbuf.data());
    base = std::move(merged);
    if (conflicts) *conflicts = std::move(clashes);
    return true;
}

bool CreateDecisionFile(const GameSettings& settings, DecisionTable& table, DecisionStatus& status,
                        int gamenumber, std::optional<GameFileSpot>* placed) {
    FillNew(table);
    // One write of the finished image: a failure leaves no half-made file behind.
    return WriteDecisionFile(settings, table, status, gamenumber, placed);
}

DecisionFileAccess GameDecisionFileAccess(const GameSettings& settings, const GameCatalogue& catalogue) {
    DecisionFileAccess a;
    a.Read = [&settings, &catalogue](DecisionTable& table, DecisionStatus& status) {
        ReadDecisionFile(settings, table, status, catalogue.ggamenumber);
    };
    a.SaveChanged = [&settings, &catalogue](DecisionTable& table, DecisionStatus& status, DecisionImage& base,
                                            std::vector<DecisionBlock>* conflicts) {
        return SaveChangedDecisionBlocks(settings, table, status, catalogue.ggamenumber, base, conflicts);
    };
    return a;
}

DecisionFormNames DecisionFormNamesOf(const GameSettings& settings) {
    return {settings.ggamename1, settings.gbankkey};
}

}  // namespace tlx

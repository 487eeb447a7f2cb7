// The decision file at byte level, its image, the moves between image and decision array, and the
// files that are missing, short, long or cannot be written.
#include "gamefiles/decision_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include "decisions/decision_file_damage.h"
#include "decisions/decision_numbers.h"
#include "decisions/decision_state.h"
#include "decisions/stored_decisions.h"
#include "filesafety/class_folder.h"
#include "filesafety/file_lock.h"
#include "filesafety/game_file_spot.h"
#include "filesafety/in_place_copy.h"
#include "filesafety/in_place_trust.h"
#include "filesafety/write_failure.h"
#include "gamefiles/open_game.h"
#include "messages/way_out.h"
#include "state/model_state.h"
#include "support/child_wait.h"
#include "support/copy_names.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

// The parts the decision file is read into and written from.
struct Parts {
    ModelState model;
    GameSettings settings;
    GameCatalogue catalogue;
    DecisionTable decisions;
    DecisionStatus decisionStatus;
};

using test::ReadAll;
using test::WriteAll;

float FloatAt(const std::string& bytes, int value_number) {
    const size_t off = 4 * static_cast<size_t>(value_number - 1);
    uint32_t bits = 0;
    for (int b = 0; b < 4; ++b) bits |= uint32_t(static_cast<unsigned char>(bytes.at(off + b))) << (8 * b);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

class DecisionFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = test::ScratchDir(std::string("decisions_") + info->name());
        parts_ = std::make_unique<Parts>();
        parts_->settings.gdatadir = dir_.string() + "/";
        parts_->catalogue.ggamenumber = 3;
    }
    std::filesystem::path File(int n = 3) const { return dir_ / DecisionFileName(n); }

    std::filesystem::path dir_;
    std::unique_ptr<Parts> parts_;
};

TEST(DecisionValueNumberTest, PlacesEveryDecisionOfEveryQuarterAndBank) {
    const struct {
        int year, quarter, bank, k, number;
    } cases[] = {
        {0, 1, 1, 1, 1},     {0, 1, 1, 38, 38},     {2, 3, 3, 6, 9846},  // bytes 39,380..39,383
        {3, 1, 2, 1, 11641}, {3, 1, 2, 120, 11760}, {4, 4, 8, 120, 19200}, {1, 1, 1, 1, 3841},
        {5, 1, 1, 1, 0},     {-1, 4, 1, 1, 0},      {2, 0, 1, 1, 0},       {2, 5, 1, 1, 0},
        {2, 1, 9, 1, 0},     {2, 1, 0, 1, 0},       {2, 1, 1, 121, 0},     {2, 1, 1, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecisionValueNumber(c.year, c.quarter, c.bank, c.k), c.number)
            << c.year << "." << c.quarter << " bank " << c.bank << " decision " << c.k;
}

// A new game's file, the history presets of 1.1 to 2.1 among it, holds no value that no entry
// could give: the rule that refuses the file's damage refuses none of what the program writes.
TEST(NewDecisionImageTest, HoldsNoValueNoEntryCouldGive) {
    const DecisionImage image = NewDecisionImage();
    ASSERT_EQ(image.size(), static_cast<size_t>(kDecisionValues));
    for (int start = 0; start < kDecisionValues; start += kBlockDecisions) {
        const std::optional<RefusedValue> refused = FirstRefusedValue(image.data() + start);
        EXPECT_FALSE(refused) << "block at " << start << ": " << (refused ? RefusedValueText(*refused) : "");
    }
}

TEST_F(DecisionFileTest, WritesLittleEndianSinglesAtTheirOffsets) {
    Parts& parts = *parts_;
    parts.model.d(3, 6) = 0.0945;  // decision 6 of bank 3 in quarter 2.3: value 9,846
    StoreBankDecisions(parts.decisions, parts.model.d, 3, 2, 3);
    parts.model.d(8, 120) = -1.5;  // the last value of the file
    StoreBankDecisions(parts.decisions, parts.model.d, 8, 4, 4);
    ASSERT_TRUE(WriteDecisionFile(parts.settings, parts.decisions, parts.decisionStatus,
                                  parts.catalogue.ggamenumber));
    EXPECT_EQ(parts.decisions.gdecfile, File().string());

    const std::string bytes = ReadAll(File());
    ASSERT_EQ(bytes.size(), 76800u);
    const float rate = 0.0945f;
    uint32_t bits;
    std::memcpy(&bits, &rate, 4);
    for (int b = 0; b < 4; ++b)
        EXPECT_EQ(static_cast<unsigned char>(bytes[39380 + b]), (bits >> (8 * b)) & 0xFF)
            << "byte " << 39380 + b;
    // -1.5 is 0xBFC00000: least significant byte first.
    EXPECT_EQ(bytes.substr(76796), std::string("\x00\x00\xC0\xBF", 4));
    EXPECT_EQ(FloatAt(bytes, 9846), rate);
    for (int i : {1, 9845, 9847, 19199}) EXPECT_EQ(FloatAt(bytes, i), 0.0f) << i;
}

TEST_F(DecisionFileTest, ReadsBackWhatWasWritten) {
    Parts& parts = *parts_;
    for (int i = 0; i < kDecisionValues; ++i) parts.decisions.gdecbuf(i) = i * 0.25 - 7;
    ASSERT_TRUE(WriteDecisionFile(parts.settings, parts.decisions, parts.decisionStatus, 3));
    parts.decisions.gdecbuf.fill(Single(5.0));
    ReadDecisionFile(parts.settings, parts.decisions, parts.decisionStatus, 3);
    EXPECT_EQ(parts.decisionStatus.gdecstatus, "");
    for (int i = 0; i < kDecisionValues; ++i)
        ASSERT_EQ(parts.decisions.gdecbuf(i).f(), float(i * 0.25 - 7)) << i;
}

TEST_F(DecisionFileTest, MissingShortAndLongFilesAreReportedAndNothingLeaks) {
    const struct {
        const char* name;
        int bytes;  // -1: no file
        const char* status;
        int values_read;
    } cases[] = {
        {"missing", -1, "DECIS03.TLX not found in ", 0},
        {"short", 1200, "DECIS03.TLX has 1200 bytes, expected 76800", 300},
        {"short with a partial value", 1202, "DECIS03.TLX has 1202 bytes, expected 76800", 300},
        {"long", 80000, "DECIS03.TLX has 80000 bytes, expected 76800", kDecisionValues},
        {"empty", 0, "DECIS03.TLX has 0 bytes, expected 76800", 0},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(File());
        if (c.bytes >= 0) {
            std::string bytes(c.bytes, '\0');
            for (int i = 0; i + 4 <= c.bytes; i += 4) bytes.replace(i, 4, "\x00\x00\x80\x3F", 4);  // 1.0
            WriteAll(File(), bytes);
        }
        Parts& parts = *parts_;
        parts.decisions.gdecbuf.fill(Single(42.0));  // another game's image
        ReadDecisionFile(parts.settings, parts.decisions, parts.decisionStatus, 3);
        EXPECT_EQ(parts.decisionStatus.gdecstatus.rfind(c.status, 0), 0u)
            << c.name << ": " << parts.decisionStatus.gdecstatus;
        // What an existing short file lacks reads as in a new decision file, each bank's block of
        // the quarters from 2.2 on with its loan rates marked lost; a missing file reads as zeros.
        // The blocks it holds whole are read (300 values: the first two and a half blocks).
        const DecisionImage fresh = NewDecisionImage();
        const int whole = c.values_read / 120 * 120;
        for (int i = 0; i < kDecisionValues; ++i) {
            const bool rate = i % 120 >= PrimeLoanRate - 1 && i % 120 <= ConsumerLoanRate - 1;
            const uint32_t expected =
                std::bit_cast<uint32_t>(i < whole     ? 1.0f
                                        : c.bytes < 0 ? 0.0f
                                                      : fresh[static_cast<size_t>(i)].f());
            ASSERT_EQ(std::bit_cast<uint32_t>(parts.decisions.gdecbuf(i).f()),
                      i >= whole && c.bytes >= 0 && i >= DecisionBlockStart(2, 2, 1) && rate
                          ? kLostDecisionBits
                          : expected)
                << c.name << " element " << i;
        }
        if (c.bytes >= 0 && c.bytes < 76800) {
            EXPECT_NE(parts.decisionStatus.gdecstatus.find(
                          "; each bank's decisions of a quarter it does not hold whole read as lost"),
                      std::string::npos)
                << parts.decisionStatus.gdecstatus;
        }
        EXPECT_EQ(c.bytes < 0, !std::filesystem::exists(File())) << c.name << ": reading creates no file";
    }
}

// Something in place of the file that cannot be read as one (here a named pipe, which would also
// block a plain open): the read reports it at once, and a save never replaces it.
TEST_F(DecisionFileTest, AnUnreadableFileIsReportedAndNeverReplaced) {
    ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
    Parts& parts = *parts_;
    parts.decisions.gdecbuf.fill(Single(42.0));
    ReadDecisionFile(parts.settings, parts.decisions, parts.decisionStatus, 3);
    // Its decisions are there all the same: none is said to start empty.
    const std::string pipe = ShownName(File().string()) +
                             " (owner root, a named pipe) stands where the file should be, and is no file: "
                             "nothing was read from it or written to it";
    EXPECT_EQ(parts.decisionStatus.gdecstatus,
              pipe + "; its decisions are not shown, and nothing is saved over it until it can be read");
    EXPECT_EQ(parts.decisions.gdecbuf(0).f(), 0.0f);
    EXPECT_FALSE(WriteDecisionFile(parts.settings, parts.decisions, parts.decisionStatus,
                                   parts.catalogue.ggamenumber));
    EXPECT_EQ(parts.decisionStatus.gdecstatus, "DECIS03.TLX was not saved: " + pipe);
    EXPECT_EQ(SaidWayOut(parts.decisionStatus.gdecwriteadvice),
              "; this user can remove it with: rm " + ShellQuoted(File().string()));
    EXPECT_TRUE(std::filesystem::is_fifo(File()));
    EXPECT_EQ(test::EntryCount(dir_), 1);
}

// The decision file is a link to a share that is not mounted: reading says where the link points,
// and a save refuses rather than cut the link with a new file.
TEST_F(DecisionFileTest, ALinkToAMissingFileIsReportedAndNeverReplaced) {
    const auto target = dir_ / "share" / "DECIS03.TLX";
    std::filesystem::create_symlink(target, File());
    const std::string link = File().string() + " is a link to '" + target.string() + "', which is missing";
    Parts& parts = *parts_;
    parts.decisions.gdecbuf.fill(Single(42.0));
    ReadDecisionFile(parts.settings, parts.decisions, parts.decisionStatus, 3);
    EXPECT_EQ(parts.decisionStatus.gdecstatus,
              link + "; its decisions are not shown, and nothing is saved over it until it can be read");
    EXPECT_EQ(parts.decisions.gdecbuf(0).f(), 0.0f);
    EXPECT_FALSE(WriteDecisionFile(parts.settings, parts.decisions, parts.decisionStatus,
                                   parts.catalogue.ggamenumber));
    EXPECT_EQ(parts.decisionStatus.gdecstatus, "DECIS03.TLX was not saved: " + link);
    EXPECT_EQ(std::filesystem::read_symlink(File()), target);
    EXPECT_EQ(test::EntryCount(dir_), 1);
}

// A huge file (a copy gone wrong) is read only as far as the image goes: here 2 GB, in a child whose
// address space could not hold it, so that reading it whole would fail.
TEST_F(DecisionFileTest, AHugeFileIsNotReadAndIsToldTooLarge) {
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer reserves far more address space than any limit this test could set.
    GTEST_SKIP() << "an address-space limit cannot be set under the address sanitizer";
#endif
    constexpr uint64_t kHuge = uint64_t(2) << 30;
    {
        WriteAll(File(), std::string(kDecisionFileBytes, '\0'));
        std::filesystem::resize_file(File(), kHuge);  // sparse: takes no room on the disk
    }
    const pid_t child = test::ForkTestChild();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit lim{};
        ::getrlimit(RLIMIT_AS, &lim);
        lim.rlim_cur = rlim_t(1) << 30;
        if (::setrlimit(RLIMIT_AS, &lim) != 0) ::_exit(2);
        Parts& parts = *parts_;
        ReadDecisionFile(parts.settings, parts.decisions, parts.decisionStatus, 3);
        // Too large for a game file: nothing of it is read (its first bytes are no one's
        // decisions), and the way out is the backup.
        const bool ok =
            parts.decisionStatus.gdecread == DecisionFileRead::Unreadable &&
            parts.decisionStatus.gdecstatus ==
                "The decision file " + File().string() + " cannot be read (the file is too large, " +
                    std::to_string(kHuge) +
                    " bytes where a game file holds at most 4194304: restore it from a backup, as the "
                    "README's \"Backing up and restoring games\" says); its decisions are not shown, and "
                    "nothing is saved over it until it is restored";
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_TRUE(test::WaitForChild(child, &status)) << test::ChildKilledText();
    ASSERT_TRUE(WIFEXITED(status)) << "the read died";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(DecisionFileTest, WritingALongFileShortensIt) {
    WriteAll(File(), std::string(80000, '\x01'));
    Parts& parts = *parts_;
    ReadDecisionFile(parts.settings, parts.decisions, parts.decisionStatus, 3);
    ASSERT_TRUE(WriteDecisionFile(parts.settings, parts.decisions, parts.decisionStatus,
                                  parts.catalogue.ggamenumber));
    EXPECT_EQ(std::filesystem::file_size(File()), 76800u);
}

TEST_F(DecisionFileTest, AFailedWriteIsReportedAndKeepsTheOldFile) {
    Parts& parts = *parts_;
    parts.decisions.gdecbuf.fill(Single(1.0));
    ASSERT_TRUE(WriteDecisionFile(parts.settings, parts.decisions, parts.decisionStatus,
                                  parts.catalogue.ggamenumber));
    const std::string before = ReadAll(File());
    parts.decisions.gdecbuf.fill(Single(2.0));
    {
        test::FileSizeLimit limit(1000);  // the disk fills up part-way
        EXPECT_FALSE(WriteDecisionFile(parts.settings, parts.decisions, parts.decisionStatus,
                                       parts.catalogue.ggamenumber));
    }
    EXPECT_EQ(ReadAll(File()), before);
    EXPECT_EQ(test::EntryCount(dir_), 1);
    // The failure names the folder, as the success names the file, and what the teacher can do.
    EXPECT_EQ(parts.decisionStatus.gdecstatus, "DECIS03.TLX could not be saved in " + dir_.string() + " (" +
                                                   std::strerror(EFBIG) +
                                                   "); check that the folder exists, can be written and "
                                                   "has room on its disk");

    parts.settings.gdatadir = (dir_ / "DECIS03.TLX").string() + "/";  // a folder that is a file
    EXPECT_FALSE(WriteDecisionFile(parts.settings, parts.decisions, parts.decisionStatus,
                                   parts.catalogue.ggamenumber));
}

TEST_F(DecisionFileTest, CreatedFileHoldsLimitsPresetsAndZeros) {
    Parts& parts = *parts_;
    parts.decisions.gdecbuf.fill(Single(42.0));
    ASSERT_TRUE(CreateDecisionFile(parts.settings, parts.decisions, parts.decisionStatus, 5));
    const std::string bytes = ReadAll(File(5));
    ASSERT_EQ(bytes.size(), 76800u);
    EXPECT_EQ(FloatAt(bytes, 38), 999.0f);
    EXPECT_EQ(FloatAt(bytes, 41), 0.0f);
    EXPECT_EQ(FloatAt(bytes, 45), 999.0f);
    EXPECT_EQ(FloatAt(bytes, 120), 0.0f);
    for (int year = 0; year <= 4; ++year)
        for (int q = 1; q <= 4; ++q)
            for (int b = 1; b <= 8; ++b)
                for (int k = 1; k <= 120; ++k) {
                    const int i = DecisionValueNumber(year, q, b, k);
                    const float v = FloatAt(bytes, i);
                    ASSERT_EQ(parts.decisions.gdecbuf(i - 1).f(), v) << "the image is the file";
                    const bool limit = k == 38 || k == 39 || k == 40 || k == 42 || k == 43 || k == 45;
                    const bool history = (year == 1) || (year == 2 && q == 1);
                    // Presets are checked in their own tests; everything else is a limit or zero.
                    if (history && !limit && k != 96) continue;
                    ASSERT_EQ(v, limit ? 999.0f : 0.0f)
                        << year << "." << q << " bank " << b << " decision " << k;
                }
    EXPECT_EQ(FloatAt(bytes, DecisionValueNumber(1, 1, 4, 6)), 0.095f);
}

TEST_F(DecisionFileTest, LoadAndStoreMoveOneBanksQuarter) {
    Parts& parts = *parts_;
    for (int i = 0; i < kDecisionValues; ++i)
        parts.decisions.gdecbuf(i) = i + 1;  // each element holds its value number
    for (int k = 121; k <= 125; ++k) parts.model.d(2, k) = 7.0;

    LoadBankDecisions(parts.decisions, parts.model.d, 2, 3, 1);
    for (int k = 1; k <= 120; ++k) ASSERT_EQ(parts.model.d(2, k).f(), float(11640 + k)) << k;
    for (int k = 121; k <= 125; ++k) EXPECT_EQ(parts.model.d(2, k).f(), 7.0f);

    // Storing bank 2 of 3.1 changes only values 11,641..11,760.
    for (int k = 1; k <= 125; ++k) parts.model.d(2, k) = -1.0;
    StoreBankDecisions(parts.decisions, parts.model.d, 2, 3, 1);
    for (int i = 1; i <= kDecisionValues; ++i)
        ASSERT_EQ(parts.decisions.gdecbuf(i - 1).f(), (i >= 11641 && i <= 11760) ? -1.0f : float(i)) << i;

    // Storing and loading again gives back the same values.
    LoadBankDecisions(parts.decisions, parts.model.d, 2, 3, 1);
    for (int k = 1; k <= 120; ++k) ASSERT_EQ(parts.model.d(2, k).f(), -1.0f);
}

TEST_F(DecisionFileTest, YearOneLoadsClearFuturesBoughtOfEveryBank) {
    Parts& parts = *parts_;
    parts.decisions.gdecbuf.fill(Single(3.0));
    for (int b = 1; b <= 8; ++b) parts.model.d(b, 96) = 9.0;
    LoadBankDecisions(parts.decisions, parts.model.d, 4, 1, 3);
    for (int b = 1; b <= 8; ++b) EXPECT_EQ(parts.model.d(b, 96).f(), 0.0f) << b;
    EXPECT_EQ(parts.model.d(4, 95).f(), 3.0f);

    for (int b = 1; b <= 8; ++b) parts.model.d(b, 96) = 9.0;
    LoadBankDecisions(parts.decisions, parts.model.d, 4, 2, 1);
    EXPECT_EQ(parts.model.d(4, 96).f(), 3.0f);
    EXPECT_EQ(parts.model.d(5, 96).f(), 9.0f);
}

TEST_F(DecisionFileTest, QuartersAfter44HaveNoSlot) {
    Parts& parts = *parts_;
    parts.decisions.gdecbuf.fill(Single(3.0));
    for (int k = 1; k <= 120; ++k) parts.model.d(1, k) = 8.0;
    LoadBankDecisions(parts.decisions, parts.model.d, 1, 5, 1);
    for (int k = 1; k <= 120; ++k) ASSERT_EQ(parts.model.d(1, k).f(), 0.0f) << k;

    for (int k = 1; k <= 120; ++k) parts.model.d(1, k) = 8.0;
    StoreBankDecisions(parts.decisions, parts.model.d, 1, 5, 1);
    StoreBankDecisions(parts.decisions, parts.model.d, 1, 4, 5);
    for (int i = 0; i < kDecisionValues; ++i) ASSERT_EQ(parts.decisions.gdecbuf(i).f(), 3.0f) << i;
}

}  // namespace
}  // namespace tlx

namespace tlx {
namespace {

// Two copies of the program over one decision file: each reads the file, changes its own blocks
// and saves them onto the file as it is at that moment.
class BlockSaveTest : public DecisionFileTest {
  protected:
    struct Copy {
        std::unique_ptr<Parts> parts = std::make_unique<Parts>();
        DecisionImage base;
    };
    void SetUp() override {
        DecisionFileTest::SetUp();
        ASSERT_TRUE(CreateDecisionFile(parts_->settings, parts_->decisions, parts_->decisionStatus, 3));
    }
    Copy Open() {
        Copy c;
        c.parts->settings.gdatadir = parts_->settings.gdatadir;
        ReadDecisionFile(c.parts->settings, c.parts->decisions, c.parts->decisionStatus, 3);
        c.base = CopyDecisionImage(c.parts->decisions);
        return c;
    }
    static void Set(Copy& c, int year, int quarter, int bank, int k, float v) {
        c.parts->decisions.gdecbuf(DecisionValueNumber(year, quarter, bank, k) - 1) = v;
    }
    float FileValue(int year, int quarter, int bank, int k) const {
        return FloatAt(ReadAll(File()), DecisionValueNumber(year, quarter, bank, k));
    }
    static bool Save(Copy& c, std::vector<DecisionBlock>* conflicts) {
        return SaveChangedDecisionBlocks(c.parts->settings, c.parts->decisions, c.parts->decisionStatus, 3,
                                         c.base, conflicts);
    }
};

TEST_F(BlockSaveTest, EachCopySavesOnlyItsOwnBlocks) {
    Copy a = Open(), b = Open();
    Set(a, 2, 2, 1, 6, 0.095f);
    Set(b, 2, 2, 2, 6, 0.1f);
    Set(b, 3, 1, 8, 120, 7.0f);
    std::vector<DecisionBlock> conflicts{{9, 9, 9}};
    ASSERT_TRUE(Save(a, &conflicts));
    EXPECT_TRUE(conflicts.empty());
    ASSERT_TRUE(Save(b, &conflicts));
    EXPECT_TRUE(conflicts.empty());
    EXPECT_EQ(FileValue(2, 2, 1, 6), 0.095f) << "B's save erased A's";
    EXPECT_EQ(FileValue(2, 2, 2, 6), 0.1f);
    EXPECT_EQ(FileValue(3, 1, 8, 120), 7.0f);
    // B's image and base now hold the file, A's change included.
    const std::string file = ReadAll(File());
    EXPECT_EQ(EncodeDecisionImage(b.parts->decisions), file);
    EXPECT_EQ(b.parts->decisions.gdecbuf(DecisionValueNumber(2, 2, 1, 6) - 1).f(), 0.095f);
    EXPECT_TRUE(std::equal(b.base.begin(), b.base.end(), b.parts->decisions.gdecbuf.data(),
                           [](Single x, Single y) { return x.f() == y.f(); }));
    // A save with nothing changed leaves the file as it is.
    ASSERT_TRUE(Save(b, &conflicts));
    EXPECT_EQ(ReadAll(File()), file);
}

// The decision form's save and a whole save take the decision file's place once, and open its
// folder once, for the lock, the finishing of an earlier save, the read of the file as it is now
// (through a cut-off save's copy, whole where it is longer than the decisions) and the write alike.
TEST_F(BlockSaveTest, ASaveTakesTheFilesPlaceOnce) {
    enum Before { kAsSaved, kCutOff, kLonger, kAnotherOwner, kMissing };
    const struct {
        const char* name;
        Before before;
        bool whole;  // a whole save, else the form's
    } cases[] = {
        {"the form's save", kAsSaved, false},
        {"a whole save", kAsSaved, true},
        {"the form's save over a cut-off save", kCutOff, false},
        {"a whole save over a cut-off save", kCutOff, true},
        {"the form's save of a longer file", kLonger, false},
        {"the form's save of another account's file, written in place", kAnotherOwner, false},
        {"the form's save of a file removed meanwhile", kMissing, false},
        {"a whole save of a file removed meanwhile", kMissing, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(CreateDecisionFile(parts_->settings, parts_->decisions, parts_->decisionStatus, 3));
        Copy a = Open();
        Set(a, 2, 2, 1, 6, 0.095f);
        if (c.before == kCutOff) {
            // Another copy's save of another bank's decision, killed after its first bytes.
            Copy other = Open();
            Set(other, 2, 3, 1, 6, 0.5f);
            const std::string fresh = EncodeDecisionImage(other.parts->decisions);
            const int fd = ::open(File().c_str(), O_RDWR);
            ASSERT_GE(fd, 0);
            FileIdentity id;
            ASSERT_TRUE(IdentifyOpenFile(fd, &id));
            WriteAll(OwnInPlaceWritePath(File().string()), EncodeInPlaceCopy(fresh, ReadAll(File()), id, 1));
            ASSERT_EQ(::pwrite(fd, fresh.data(), 8, 0), 8);
            ::close(fd);
        }
        if (c.before == kLonger) WriteAll(File(), ReadAll(File()) + "tail");
        if (c.before == kAnotherOwner) {
            ASSERT_EQ(::chown(File().c_str(), 4242, static_cast<gid_t>(-1)), 0);
        }
        if (c.before == kMissing) std::filesystem::remove(File());
        DecisionStatus& status = a.parts->decisionStatus;
        {
            const CountedWalks counted;
            ASSERT_TRUE(c.whole ? WriteDecisionFile(a.parts->settings, a.parts->decisions, status, 3)
                                : Save(a, nullptr))
                << status.gdecstatus;
            EXPECT_EQ(counted.Places(), 1);
            EXPECT_EQ(counted.Folders(), 1);
        }
        EXPECT_EQ(FileValue(2, 2, 1, 6), 0.095f);
        if (c.before == kCutOff && !c.whole) {
            EXPECT_EQ(FileValue(2, 3, 1, 6), 0.5f) << "the cut-off save finished";
        }
        if (c.before == kLonger) {
            EXPECT_EQ(ReadAll(File()).substr(kDecisionFileBytes), "tail");
        }
        struct stat st {};
        ASSERT_EQ(::stat(File().c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, c.before == kAnotherOwner ? 4242u : ::geteuid());
        EXPECT_TRUE(InPlaceCopies(PlaceGameFile(File().string())).empty()) << "every copy retired";
        std::filesystem::remove(File());
    }
}

// Two copies changing different decisions of one bank and quarter: both are kept, no question.
TEST_F(BlockSaveTest, DifferentDecisionsOfOneBlockAreBothKept) {
    Copy a = Open(), b = Open();
    Set(a, 2, 2, 1, 6, 0.095f);
    Set(b, 2, 2, 1, 7, 0.11f);  // the same bank and quarter, another decision
    std::vector<DecisionBlock> conflicts;
    ASSERT_TRUE(Save(a, &conflicts));
    ASSERT_TRUE(Save(b, &conflicts));
    EXPECT_TRUE(conflicts.empty());
    EXPECT_EQ(FileValue(2, 2, 1, 6), 0.095f);
    EXPECT_EQ(FileValue(2, 2, 1, 7), 0.11f);
    EXPECT_EQ(b.parts->decisions.gdecbuf(DecisionValueNumber(2, 2, 1, 6) - 1).f(),
              0.095f);  // B now shows A's
}

// Both change one decision to different values: the second save says so, the file keeps the first
// copy's block, the second keeps its value unsaved and takes the first's other changes. Saving
// again is the second copy's choice to put its value in; the first's other changes stay.
TEST_F(BlockSaveTest, BothChangingOneDecisionIsAConflictAndBothValuesAreKept) {
    Copy a = Open(), b = Open();
    Set(a, 2, 2, 1, 6, 0.095f);
    Set(a, 2, 2, 1, 8, 0.12f);  // a decision of the block only A changes
    Set(b, 2, 2, 1, 6, 0.09f);
    Set(b, 2, 2, 1, 7, 0.11f);  // and one only B changes
    Set(b, 2, 3, 1, 6, 0.09f);  // a block A left alone
    std::vector<DecisionBlock> conflicts;
    ASSERT_TRUE(Save(a, &conflicts));
    ASSERT_TRUE(Save(b, &conflicts));
    EXPECT_EQ(conflicts, (std::vector<DecisionBlock>{{2, 2, 1}}));
    // The file keeps A's value where both changed it, and takes every other value of B at once.
    EXPECT_EQ(FileValue(2, 2, 1, 6), 0.095f);
    EXPECT_EQ(FileValue(2, 2, 1, 7), 0.11f);
    EXPECT_EQ(FileValue(2, 2, 1, 8), 0.12f);
    EXPECT_EQ(FileValue(2, 3, 1, 6), 0.09f);
    // B keeps what it typed and shows what A saved beside it.
    EXPECT_EQ(b.parts->decisions.gdecbuf(DecisionValueNumber(2, 2, 1, 6) - 1).f(), 0.09f);
    EXPECT_EQ(b.parts->decisions.gdecbuf(DecisionValueNumber(2, 2, 1, 7) - 1).f(), 0.11f);
    EXPECT_EQ(b.parts->decisions.gdecbuf(DecisionValueNumber(2, 2, 1, 8) - 1).f(), 0.12f);
    ASSERT_TRUE(Save(b, &conflicts));
    EXPECT_TRUE(conflicts.empty());
    EXPECT_EQ(FileValue(2, 2, 1, 6), 0.09f);
    EXPECT_EQ(FileValue(2, 2, 1, 7), 0.11f);
    EXPECT_EQ(FileValue(2, 2, 1, 8), 0.12f) << "A's other change survives B's second save";
}

TEST_F(BlockSaveTest, TheSameValuesSavedByBothAreNoConflict) {
    Copy a = Open(), b = Open();
    Set(a, 2, 2, 1, 6, 0.095f);
    Set(b, 2, 2, 1, 6, 0.095f);
    std::vector<DecisionBlock> conflicts;
    ASSERT_TRUE(Save(a, &conflicts));
    ASSERT_TRUE(Save(b, &conflicts));
    EXPECT_TRUE(conflicts.empty());
}

// A file removed or cut short under the form counts as unchanged where it has no values: the
// save writes the whole image and loses none of the form's decisions.
TEST_F(BlockSaveTest, AMissingOrShortFileIsWrittenWhole) {
    for (const int size : {-1, 0, 40000}) {
        Copy a = Open();
        Set(a, 4, 4, 8, 120, 3.0f);
        const std::string full = ReadAll(File());
        if (size < 0)
            std::filesystem::remove(File());
        else
            WriteAll(File(), full.substr(0, static_cast<size_t>(size)));
        std::vector<DecisionBlock> conflicts;
        ASSERT_TRUE(Save(a, &conflicts)) << size;
        EXPECT_TRUE(conflicts.empty());
        if (size >= 0) {
            EXPECT_EQ(a.parts->decisionStatus.gdecstatus,
                      "DECIS03.TLX had " + std::to_string(size) +
                          " bytes; it was saved whole, what it lacked as the form "
                          "read it");
        }
        const std::string now = ReadAll(File());
        ASSERT_EQ(now.size(), 76800u) << size;
        EXPECT_EQ(now.substr(0, 76796), full.substr(0, 76796)) << size;
        EXPECT_EQ(FileValue(4, 4, 8, 120), 3.0f);
    }
}

// A file read short or empty: a value saved into it writes the file whole, and every maximum
// limit of the quarters it lacked is 999 ("no limit") as in a new file, never 0, their loan rates
// marked lost from 2.2 on; the save says so.
// A file too long keeps the bytes after its decisions, and says so.
TEST_F(BlockSaveTest, AShortFileIsFilledAsANewFileAndALongOneKeepsItsTail) {
    const DecisionImage fresh = NewDecisionImage();
    ASSERT_EQ(fresh[static_cast<size_t>(DecisionValueNumber(3, 2, 5, MaxNewLoansPrime) - 1)].f(), 999.0f);
    const struct {
        const char* name;
        int size;
        const char* said;
    } cases[] = {
        {"empty", 0,
         "DECIS03.TLX had 0 bytes; it was saved whole, what it lacked as decisions lost in the cut"},
        {"short", 40000,
         "DECIS03.TLX had 40000 bytes; it was saved whole, what it lacked as decisions lost in the cut"},
        {"long", 76800 + 13,
         "DECIS03.TLX has 76813 bytes, expected 76800; the 13 bytes after its decisions were kept"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string full = ReadAll(File());
        full.resize(static_cast<size_t>(c.size), 'x');
        WriteAll(File(), full);
        Copy a = Open();
        Set(a, 2, 2, 1, 6, 0.095f);
        ASSERT_TRUE(Save(a, nullptr)) << a.parts->decisionStatus.gdecstatus;
        EXPECT_EQ(a.parts->decisionStatus.gdecstatus.rfind(c.said, 0), 0u)
            << a.parts->decisionStatus.gdecstatus;
        const std::string now = ReadAll(File());
        ASSERT_EQ(now.size(), std::max<size_t>(76800u, static_cast<size_t>(c.size)));
        EXPECT_EQ(FileValue(2, 2, 1, 6), 0.095f);
        if (c.size > 76800) {
            EXPECT_EQ(now.substr(76800), std::string(13, 'x'));
            EXPECT_EQ(now.substr(0, 76800).size(), 76800u);
            continue;
        }
        // The blocks it lacked are lost: a new file's values, and from 2.2 on their loan rates
        // marked lost, which a Run refuses.
        for (int q = c.size / 4 / 120 * 120; q < kDecisionValues; ++q) {
            if (q == DecisionValueNumber(2, 2, 1, 6) - 1) continue;
            uint32_t v;
            std::memcpy(&v, now.data() + 4 * q, 4);
            const bool rate = q % 120 >= PrimeLoanRate - 1 && q % 120 <= ConsumerLoanRate - 1;
            ASSERT_EQ(v, rate && q >= DecisionBlockStart(2, 2, 1)
                             ? kLostDecisionBits
                             : std::bit_cast<uint32_t>(fresh[static_cast<size_t>(q)].f()))
                << "value " << q + 1;
        }
    }
}

// A file that cannot be read or written: nothing is saved, the form's image and base stay as
// they were, and the reason is given.
TEST_F(BlockSaveTest, AFailedSaveChangesNothing) {
    Copy a = Open();
    Set(a, 2, 2, 1, 6, 0.095f);
    const std::string before = ReadAll(File());
    const DecisionImage base = a.base;
    std::vector<DecisionBlock> conflicts;
    {
        test::FileSizeLimit limit(1000);
        EXPECT_FALSE(Save(a, &conflicts));
    }
    EXPECT_EQ(a.parts->decisionStatus.gdecstatus.rfind("DECIS03.TLX could not be saved", 0), 0u)
        << a.parts->decisionStatus.gdecstatus;
    EXPECT_EQ(ReadAll(File()), before);
    EXPECT_EQ(a.parts->decisions.gdecbuf(DecisionValueNumber(2, 2, 1, 6) - 1).f(), 0.095f);
    EXPECT_TRUE(a.base == base);
    std::filesystem::remove(File());
    ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
    EXPECT_FALSE(Save(a, &conflicts));
    EXPECT_EQ(a.parts->decisionStatus.gdecstatus,
              "DECIS03.TLX was not saved: " + ShownName(File().string()) +
                  " (owner root, a named pipe) stands where the file should be, and is no file: nothing was "
                  "read from it or written to it");
    EXPECT_TRUE(std::filesystem::is_fifo(File()));
}

// Two teachers of one class, each with an account of their own, save their banks' decisions in
// turn into the class folder: every save succeeds, each keeps the other's, and the file stays
// the class group's at its mode.
TEST_F(BlockSaveTest, TwoTeachersOfOneGroupSaveInTurn) {
    test::Share(dir_, test::kTeacherA.uid, test::kClassGroup, 0775);
    test::Share(File(), test::kTeacherA.uid, test::kClassGroup, 0664);
    // The folder is given to the class whole, the lock file its game's creation made among its files.
    test::Share(FileLock::LockFileShown(PlaceGameFile(File())), test::kTeacherA.uid, test::kClassGroup, 0660);
    for (int round = 1; round <= 4; ++round) {
        SCOPED_TRACE(round);
        const int bank = round % 2 ? 2 : 1;
        std::string said;
        ASSERT_TRUE(test::AsUser(
            bank == 2 ? test::kTeacherB : test::kTeacherA, dir_,
            [&] {
                Copy c = Open();
                Set(c, 2, 2, bank, 6, static_cast<float>(round));
                std::vector<DecisionBlock> conflicts;
                return Save(c, &conflicts) ? "saved" : c.parts->decisionStatus.gdecstatus;
            },
            &said));
        EXPECT_EQ(said, "saved");
        EXPECT_EQ(FileValue(2, 2, bank, 6), static_cast<float>(round));
        EXPECT_EQ(FileValue(2, 2, 3 - bank, 6), static_cast<float>(round - 1));
        struct stat st {};
        ASSERT_EQ(::stat(File().c_str(), &st), 0);
        EXPECT_EQ(st.st_gid, test::kClassGroup);
        EXPECT_EQ(st.st_mode & 07777, 0664u);
    }
}

// A decision file that is a link out of its folder is not written through: the refusal says what
// to do about the link, and no advice about the folder or its disk follows it.
TEST_F(BlockSaveTest, ALinkOutOfTheFolderIsRefusedWithWhatToDo) {
    const auto elsewhere = test::ScratchDir("decisions_elsewhere");
    std::filesystem::rename(File(), elsewhere / "DECIS03.TLX");
    std::filesystem::create_symlink(elsewhere / "DECIS03.TLX", File());
    const std::string before = ReadAll(elsewhere / "DECIS03.TLX");
    Copy a = Open();
    Set(a, 2, 2, 1, 6, 0.095f);
    std::vector<DecisionBlock> conflicts;
    EXPECT_FALSE(Save(a, &conflicts));
    EXPECT_EQ(a.parts->decisionStatus.gdecstatus,
              "DECIS03.TLX could not be saved in " + dir_.string() + " (" + File().string() +
                  " is a link to '" + std::filesystem::canonical(elsewhere / "DECIS03.TLX").string() +
                  "', outside the folder " + std::filesystem::canonical(dir_).string() +
                  ", and is not replaced; to save, move that file into the folder in place of the link)");
    EXPECT_EQ(ReadAll(elsewhere / "DECIS03.TLX"), before);
}

// Another teacher's lock file that only its maker may open: the refusal is about that file and
// the way out, not about the folder or its disk.
TEST_F(BlockSaveTest, ALockFileThisUserMayNotOpenIsToldWithTheWayOut) {
    test::Share(dir_, test::kTeacherA.uid, test::kClassGroup, 0775);
    test::Share(File(), test::kTeacherA.uid, test::kClassGroup, 0664);
    const std::string lockFile = (std::filesystem::canonical(dir_) / ".DECIS03.TLX.lock").string();
    WriteAll(lockFile, "");
    test::Share(lockFile, test::kTeacherA.uid, test::kClassGroup, 0600);
    const std::string before = ReadAll(File());
    std::string said;
    ASSERT_TRUE(test::AsUser(
        test::kTeacherB, dir_,
        [&] {
            Copy b = Open();
            Set(b, 2, 2, 1, 6, 0.095f);
            std::vector<DecisionBlock> conflicts;
            return Save(b, &conflicts) ? "saved" : b.parts->decisionStatus.gdecstatus;
        },
        &said));
    EXPECT_EQ(said, "DECIS03.TLX could not be saved in " + dir_.string() +
                        " (Permission denied: its lock file '" + lockFile + "' (owner " +
                        std::to_string(test::kTeacherA.uid) +
                        ") may not be opened by this user; it holds no data and may be removed whenever no "
                        "copy of the program is in the middle of a save)");
    EXPECT_EQ(ReadAll(File()), before);
}

// Two copies saving at the same moments, each process with its own form: the lock keeps each
// read-merge-replace whole, so no save falls between another's read and its replace.
TEST_F(BlockSaveTest, TwoProcessesSavingAtOnceKeepEverySave) {
    constexpr int kSaves = 60;
    pid_t copies[2];
    for (int bank = 1; bank <= 2; ++bank) {
        copies[bank - 1] = test::ForkTestChild();
        if (copies[bank - 1] == 0) {
            Copy c = Open();
            for (int n = 1; n <= kSaves; ++n) {
                Set(c, 2 + n % 3, 1 + n % 4, bank, 1 + n % 120, static_cast<float>(n));
                std::vector<DecisionBlock> conflicts;
                if (!Save(c, &conflicts) || !conflicts.empty()) ::_exit(1);
            }
            ::_exit(0);
        }
    }
    for (pid_t copy : copies) {
        int status = 0;
        ASSERT_TRUE(test::WaitForChild(copy, &status)) << test::ChildKilledText();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    int lost = 0;
    for (int bank = 1; bank <= 2; ++bank)
        for (int n = 1; n <= kSaves; ++n) lost += FileValue(2 + n % 3, 1 + n % 4, bank, 1 + n % 120) != n;
    EXPECT_EQ(lost, 0);
}

}  // namespace
}  // namespace tlx

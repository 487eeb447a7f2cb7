// Fixture games for whole runs and the checks on a finished run.
#include "support/run_checks.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <type_traits>

#include "commands/game_state.h"
#include "commands/run_game.h"
#include "gamefiles/game_settings.h"
#include "platform/profile_file.h"
#include "platform/program_info.h"
#include "simulation/prepare_quarter.h"
#include "state/period_tables.h"
#include "support/test_paths.h"

namespace tlx::test {

namespace {

constexpr int kSlotValues = 960;  // one quarter of the decision file: 8 banks of 120 decisions
// Each bank's block of decisions in a quarter starts 120 values after the previous bank's, so
// decision k of bank b sits at (b - 1) * 120 + k - 1 within the quarter.
constexpr int kBankValues = 120;
constexpr int kFirstDecidedCycle = 6;  // 2.2: the first quarter the teams decide
// The positions within a bank's 120 decisions that the constructor presets to 999 in every quarter
// and every bank.
constexpr int kMaxLimits[] = {38, 39, 40, 42, 43, 45};

// Flat, 0-based index into the decision image, with bank and k counted from 1 and cycle c in
// quarter slot c + 3. Bank 1, cycle 6, k 1 gives 9 * 960 = 8640; bank 8, cycle 16, k 120 gives 19
// * 960 + 840 + 119 = 19199, the last value of the image. No range is checked, so callers keep
// bank in 1..8 and k in 1..120.
int ImageIndex(int bank, int cycle, int k) {
    return (cycle + 3) * kSlotValues + (bank - 1) * kBankValues + k - 1;
}

// Settings section of a game: the number is padded to two digits, so game 7 gives "DATA07" and
// game 12 gives "DATA12".
std::string Section(int gameNumber) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "DATA%02d", gameNumber);
    return buf;
}

// One team's decisions for a quarter: the last history quarter's policies, with rates a little
// apart from bank to bank and moving from quarter to quarter.
void FillDecisions(std::vector<float>& image, int bank, int cycle) {
    // The decision is computed in double and narrowed to float, the type the file stores.
    auto set = [&](int k, double v) { image[ImageIndex(bank, cycle, k)] = static_cast<float>(v); };
    // Called only for cycles from 6 on, so the quarter term repeats every three quarters. For
    // example, bank 3 in cycle 8 gets 0.001 + 0.00025 * 2 = 0.0015 added to each rate.
    const double dv = 0.0005 * (bank - 1) + 0.00025 * ((cycle - kFirstDecidedCycle) % 3);
    set(1, 1);
    set(2, 2);
    set(3, 1);
    set(4, 0.078 + dv);
    set(6, 0.1005 + dv);
    set(7, 0.107 + dv);
    set(8, 0.12 + dv);
    set(9, 0.101 + dv);
    set(10, 0.1197 + dv);
    set(12, 0.032);
    set(13, 4.5);
    set(14, 35);
    set(15, 6);
    set(16, 18);
    set(17, 3.2 + 0.1 * (bank - 1));
    set(18, 0.5);
    set(49, 100);
    set(50, 50 + 5 * (bank - 1));
    set(51, 75);
    set(82, 5);
    set(83, 5);
    set(84, 10);
    set(85, 10);
    set(90, 1.1);
    set(95, 100);
    set(97, 300);
    // The fifteen effort shares add up to exactly 1.0.
    const double effort[15] = {0.15, 0.08, 0.03, 0.03, 0.06, 0.04, 0.09, 0.14,
                               0.12, 0.08, 0.1,  0.02, 0.02, 0.02, 0.02};
    // Effort share k goes to decision 99 + k, so the shares fill decisions 99..113.
    for (int k = 0; k < 15; ++k) set(99 + k, effort[k]);
    set(118, 1);
    set(119, 2);
    set(120, 2);
}

// Copies the whole fixed-size array as raw bytes and records the element size. That size is what
// ElementText and ImagesIdentical later use to split the bytes into elements; Arr must expose a
// static size and contiguous data().
template <typename Arr>
void AddBlock(ModelImage& img, const char* name, const Arr& arr) {
    using T = std::remove_cvref_t<decltype(*arr.data())>;
    ModelImage::Block b{name, {}, static_cast<int>(sizeof(T))};
    b.bytes.resize(sizeof(T) * Arr::size);
    std::memcpy(b.bytes.data(), arr.data(), b.bytes.size());
    img.blocks.push_back(std::move(b));
}

// Turns element i back into a number by its size alone: 4 bytes as float, 8 as double, 2 as int16,
// anything else as "?". Copying into a typed local means the byte vector's alignment does not
// matter, and 17 digits keep nearby doubles apart.
std::string ElementText(const ModelImage::Block& b, size_t i) {
    std::ostringstream s;
    s.precision(17);
    const unsigned char* p = b.bytes.data() + i * b.elementSize;
    if (b.elementSize == 4) {
        float f;
        std::memcpy(&f, p, 4);
        s << f;
    } else if (b.elementSize == 8) {
        double d;
        std::memcpy(&d, p, 8);
        s << d;
    } else if (b.elementSize == 2) {
        int16_t v;
        std::memcpy(&v, p, 2);
        s << v;
    } else {
        s << "?";
    }
    return s.str();
}

// Scans rows rowLo..rowHi and every column of the array, row by row. It reports the first
// non-finite value as "name(r, k) = v" in where, which is left untouched when all values are
// finite.
template <typename Arr>
bool FirstNotFinite(const Arr& arr, int rowLo, int rowHi, std::string* where, const char* name) {
    for (int r = rowLo; r <= rowHi; ++r) {
        for (int k = Arr::lo2; k <= Arr::hi2; ++k) {
            const double v = arr(r, k);
            if (!std::isfinite(v)) {
                std::ostringstream s;
                s << name << "(" << r << ", " << k << ") = " << v;
                *where = s.str();
                return true;
            }
        }
    }
    return false;
}

// The one-index form scans the array's whole range lo..hi.
template <typename Arr>
bool FirstNotFinite1(const Arr& arr, std::string* where, const char* name) {
    for (int k = Arr::lo; k <= Arr::hi; ++k) {
        const double v = arr(k);
        if (!std::isfinite(v)) {
            std::ostringstream s;
            s << name << "(" << k << ") = " << v;
            *where = s.str();
            return true;
        }
    }
    return false;
}

}  // namespace

void FillTestEconomy(ModelDataTables& model) {
    // Block x covers gecontable(64x + 1) through gecontable(64x + 64). Every indicator first gets
    // 0.01 * k + 0.001 * x, and the named ones are overwritten below. In block 3, for example,
    // indicator 9 becomes 0.09 + 0.0007 * 9 / 4 = 0.091575 and indicator 30 becomes 0.
    for (int x = 0; x <= 18; ++x) {
        auto set = [&](int k, double v) { model.gecontable(64 * x + k) = v; };
        for (int k = 1; k <= 64; ++k) set(k, 0.01 * k + 0.001 * x);
        set(5, 0.10 + 0.001 * x);           // market prime loan rate
        set(8, 0.095 + 0.0005 * x);         // prime rate
        set(9, 0.09 + 0.0007 * x * x / 4);  // market mortgage rate
        set(16, 0.05);                      // compensating balance ratio
        set(30, x % 3 == 0 ? 0 : 3.1);      // muni-yield factor, missing in every third block
        set(39, 0.08 + 0.0002 * x);         // fed funds borrowing rate
        set(48, 1.0 + 0.05 * x);            // loan demand index
        set(49, -1.0 + 0.1 * x);            // deposit growth index
        set(50, 0.024 + 0.0002 * x);        // yield curve level
        set(51, 0.006 - 0.0003 * x);        // spread
        set(52, 0.12 + 0.001 * x);          // decay
    }
}

FixtureGame::FixtureGame(const std::string& name, const FixtureOptions& opts)
    : options_(opts),
      folder_(opts.sharedFolder ? SharedScratchDir(name) : ScratchDir(name)),
      image_(kDecisionValues, 0.0f) {
    // Every quarter and bank holds 999 ("no limit") in the maximum limits, as a new file does.
    for (int i = 0; i < kDecisionValues; ++i) {
        // i + 1 is the 1-based number of the value in the file, and its remainder by 120 is its
        // place in the bank. For example, i = 37 gives 38, the first limit. A remainder of 0, for
        // decision 120, never matches.
        for (int k : kMaxLimits) {
            if ((i + 1) % kBankValues == k) image_[i] = 999.0f;
        }
    }
    // The image ends with cycle 16, so a later current cycle still gets decisions only through 16.
    // Cycles before 6 stay zero apart from the limits.
    int through = options_.decidedThrough >= 0 ? options_.decidedThrough : options_.currentCycle;
    if (through > 16) through = 16;
    for (int c = kFirstDecidedCycle; c <= through; ++c) {
        for (int b = 1; b <= 8; ++b) {
            // Banks above the game's count keep zeros and the 999 limits.
            if (b <= options_.banks) FillDecisions(image_, b, c);
        }
    }
    WriteDecisions();

    // Binary mode keeps the CRLF line endings exactly as written. The stream closes when the
    // constructor returns, so SetSetting and Open afterwards see the complete file.
    std::ofstream ini(SettingsFile(), std::ios::binary);
    ini << "[DATA]\r\n";
    ini << "[" << Section(options_.gameNumber) << "]\r\n";
    ini << "Name=Fixture " << name << "\r\n";
    // The data directory is the game's own folder, where the decision file was just written.
    ini << "DATADIRECTORY=" << folder_.string() << "\r\n";
    ini << "CurrentCycle=" << options_.currentCycle << "\r\n";
    ini << "HighCycle=" << options_.highCycle << "\r\n";
    ini << "Numberofbanks=" << options_.banks << "\r\n";
    for (int b = 1; b <= options_.banks; ++b) ini << "Bank" << b << "=Bank" << b << "\r\n";
    ini << "Economy=" << options_.economy << "\r\n";
    ini << "Position=" << options_.position << "\r\n";
    ini << "Competitive=" << options_.competitive << "\r\n";
    ini << "CompQuarter=" << options_.compQuarter << "\r\n";
    ini << "Printdate=N\r\nPrintHeader=Y\r\nPrintReverse=N\r\nPrintCover=N\r\nOneCopyPerPlayer=N\r\n";
    ini << "BreakUpByBank=Y\r\n";
}

std::string FixtureGame::SettingsFile() const {
    return (folder_ / "GAMEINI.TLX").string();
}

std::string FixtureGame::DecisionFile() const {
    char buf[16];
    // Game 1 gives DECIS01.TLX.
    std::snprintf(buf, sizeof buf, "DECIS%02d.TLX", options_.gameNumber);
    return (folder_ / buf).string();
}

float FixtureGame::Decision(int bank, int cycle, int k) const {
    return image_[ImageIndex(bank, cycle, k)];
}

// Each call rewrites the whole file from the image, so the file and the getter always agree.
void FixtureGame::SetDecision(int bank, int cycle, int k, float value) {
    image_[ImageIndex(bank, cycle, k)] = value;
    WriteDecisions();
}

void FixtureGame::WriteDecisions() const {
    // Each float is written as its four bytes, lowest first, whatever the host's byte order. For
    // example, 1.0f (bits 0x3F800000) becomes 00 00 80 3F.
    std::string bytes(image_.size() * 4, '\0');
    for (size_t i = 0; i < image_.size(); ++i) {
        uint32_t u;
        std::memcpy(&u, &image_[i], 4);
        for (int j = 0; j < 4; ++j) bytes[i * 4 + j] = static_cast<char>((u >> (8 * j)) & 0xFF);
    }
    std::ofstream f(DecisionFile(), std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void FixtureGame::SetSetting(const std::string& key, const std::string& value) const {
    // Writes into the settings file itself. Only game states opened after the call see the change.
    WritePrivateProfileString(Section(options_.gameNumber), key, value, SettingsFile());
}

std::string FixtureGame::Setting(const std::string& key) const {
    // An empty string when the key is absent.
    return GetPrivateProfileString(Section(options_.gameNumber), key, "", SettingsFile());
}

// The catalogue must name this game as entry 1 before ReadGameSettings reads entry 1. The program
// folder is process-wide, so opening another fixture game moves it there.
std::unique_ptr<GameState> FixtureGame::Open() const {
    auto gs = MakeGameState();
    InitPeriodTables(gs->model);
    SetProgramFolderForTesting(folder_.string());
    gs->settings.ginifile = SettingsFile();
    gs->catalogue.ggamecount = 1;
    gs->catalogue.ggamenum(1) = static_cast<int16_t>(options_.gameNumber);
    gs->catalogue.ggameindex = 1;
    ReadGameSettings(SettingsTargetOf(*gs), 1);
    return gs;
}

std::unique_ptr<GameState> FixtureGame::Run(int cycle, RunObserver* observer) const {
    // A cycle stays written in the settings file. A later Run with -1 therefore replays to the
    // last cycle written, not necessarily to the options' value.
    if (cycle >= 0) SetSetting("CurrentCycle", std::to_string(cycle));
    auto gs = Open();
    // The freshly opened state is reset before the run.
    ResetGameState(*gs);
    RunGame(*gs, observer);
    return gs;
}

ModelImage CaptureBankVectors(const ModelState& model) {
    ModelImage img;
    // ImagesIdentical compares blocks by position, so both images must come from the same capture
    // function with this order unchanged.
    AddBlock(img, "oo", model.oo);
    AddBlock(img, "oolast", model.oolast);
    AddBlock(img, "dd", model.dd);
    AddBlock(img, "d", model.d);
    return img;
}

ModelImage CaptureModel(const ModelState& model) {
    ModelImage img = CaptureBankVectors(model);
// The macro stringizes the member, so each block is named exactly as its table.
#define TLX_ADD(x) AddBlock(img, #x, model.x)
    TLX_ADD(o);
    TLX_ADD(E);
    TLX_ADD(P);
    TLX_ADD(glastbizdev);
    TLX_ADD(gintparm);
    TLX_ADD(gstockfactor);
    TLX_ADD(gcompratio);
    TLX_ADD(ggainloss);
    TLX_ADD(gyield);
    TLX_ADD(gyieldlast);
    TLX_ADD(gmuniyield);
    TLX_ADD(gannuity);
    TLX_ADD(gdiscount);
    TLX_ADD(gmortgageannuity);
    TLX_ADD(gslotqcpna);
    TLX_ADD(gslotcpna);
    TLX_ADD(gslotdura);
    TLX_ADD(gslotmva);
    TLX_ADD(gslotsharea);
    TLX_ADD(gslotqcpnb);
    TLX_ADD(gslotcpnb);
    TLX_ADD(gslotdurb);
    TLX_ADD(gslotmvb);
    TLX_ADD(gslotshareb);
    TLX_ADD(gslotqcpng1);
    TLX_ADD(gslotcpng1);
    TLX_ADD(gslotdurg1);
    TLX_ADD(gslotmvg1);
    TLX_ADD(gslotshareg1);
    TLX_ADD(gslotqcpng5);
    TLX_ADD(gslotcpng5);
    TLX_ADD(gslotdurg5);
    TLX_ADD(gslotmvg5);
    TLX_ADD(gslotshareg5);
    TLX_ADD(gmvmuni);
    TLX_ADD(gwdmuni);
    TLX_ADD(gmvgov);
    TLX_ADD(gwdgov);
    TLX_ADD(gmvmunitotal);
    TLX_ADD(gmvgovtotal);
    TLX_ADD(gmunibucket);
    TLX_ADD(ggovbucket);
    TLX_ADD(gyieldratio);
    TLX_ADD(gfuturesdf);
    TLX_ADD(gfuturesgen);
    TLX_ADD(gfuturesprice);
    TLX_ADD(gfuturesgain);
    TLX_ADD(gwork);
#undef TLX_ADD
    return img;
}

::testing::AssertionResult ImagesIdentical(const ModelImage& a, const ModelImage& b) {
    // Blocks are paired by position; a mismatch in count, name or size means the captures were not
    // made alike.
    if (a.blocks.size() != b.blocks.size()) return ::testing::AssertionFailure() << "different captures";
    for (size_t k = 0; k < a.blocks.size(); ++k) {
        const auto& x = a.blocks[k];
        const auto& y = b.blocks[k];
        if (x.name != y.name || x.bytes.size() != y.bytes.size())
            return ::testing::AssertionFailure() << "different captures at " << x.name;
        // Equal blocks skip the element-by-element search.
        if (x.bytes == y.bytes) continue;
        // Finds the first differing element by its flat index. With 8-byte elements, for example,
        // a difference in byte 20 is reported as element 2.
        for (size_t i = 0; i * x.elementSize < x.bytes.size(); ++i) {
            if (std::memcmp(x.bytes.data() + i * x.elementSize, y.bytes.data() + i * y.elementSize,
                            x.elementSize) != 0) {
                return ::testing::AssertionFailure() << x.name << " differs at flat element " << i << ": "
                                                     << ElementText(x, i) << " against " << ElementText(y, i);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

namespace {

// Compares the Part base subobject of the two states byte by byte and reports the first differing
// byte's offset within that part.
template <typename Part>
::testing::AssertionResult PartBytesIdentical(const ModelState& a, const ModelState& b, const char* name) {
    static_assert(std::is_trivially_copyable_v<Part>);
    const auto* x = reinterpret_cast<const unsigned char*>(static_cast<const Part*>(&a));
    const auto* y = reinterpret_cast<const unsigned char*>(static_cast<const Part*>(&b));
    for (size_t i = 0; i < sizeof(Part); ++i) {
        if (x[i] != y[i])
            return ::testing::AssertionFailure()
                   << name << " differs at byte " << i << " of " << sizeof(Part);
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

::testing::AssertionResult ModelStatesIdentical(const ModelState& a, const ModelState& b) {
    // The named tables first, so that a difference in them says where it lies.
    if (auto r = ImagesIdentical(CaptureModel(a), CaptureModel(b)); !r) return r;
    // These parts run after the named tables, so they only report differences the tables did not.
    if (auto r = PartBytesIdentical<ModelWork>(a, b, "ModelWork"); !r) return r;
    if (auto r = PartBytesIdentical<RunModelState>(a, b, "RunModelState"); !r) return r;
    if (auto r = PartBytesIdentical<CycleState>(a, b, "CycleState"); !r) return r;
    if (auto r = PartBytesIdentical<DeveloperSwitches>(a, b, "DeveloperSwitches"); !r) return r;
    if (auto r = PartBytesIdentical<ModelDataTables>(a, b, "ModelDataTables"); !r) return r;
    auto differs = [](const char* name, const auto& x, const auto& y) {
        return ::testing::AssertionFailure()
               << name << " is " << ::testing::PrintToString(x) << " against " << ::testing::PrintToString(y);
    };
    // The names below must stay in the same order as these pairs.
    const int16_t numbers[][2] = {{a.ggamebanks, b.ggamebanks},
                                  {a.gnumberofbanks, b.gnumberofbanks},
                                  {a.geconomy, b.geconomy},
                                  {a.gposition, b.gposition},
                                  {a.ghighcycle, b.ghighcycle}};
    const char* numberNames[] = {"ggamebanks", "gnumberofbanks", "geconomy", "gposition", "ghighcycle"};
    for (size_t k = 0; k < std::size(numbers); ++k)
        if (numbers[k][0] != numbers[k][1]) return differs(numberNames[k], numbers[k][0], numbers[k][1]);
    if (a.gcompetitive != b.gcompetitive) return differs("gcompetitive", a.gcompetitive, b.gcompetitive);
    // Compared by bits, so a NaN equals itself; the values are shown as floats only for the
    // message.
    if (std::memcmp(&a.gcompquarter, &b.gcompquarter, sizeof(Single)) != 0)
        return differs("gcompquarter", a.gcompquarter.f(), b.gcompquarter.f());
    // Player counts run over banks 1..kMaxBanks, while bank names also include entry 0.
    for (int k = 1; k <= kMaxBanks; ++k)
        if (a.gplayers(k) != b.gplayers(k)) return differs("gplayers", a.gplayers(k), b.gplayers(k));
    for (int k = 0; k <= kMaxBanks; ++k)
        if (a.gbankname(k) != b.gbankname(k)) return differs("gbankname", a.gbankname(k), b.gbankname(k));
    if (a.grunfailed != b.grunfailed) return differs("grunfailed", a.grunfailed, b.grunfailed);
    if (a.grunmessage != b.grunmessage) return differs("grunmessage", a.grunmessage, b.grunmessage);
    return ::testing::AssertionSuccess();
}

// Records every named table, not only the bank vectors, together with the current cycle. The two
// vectors stay parallel: snapshot i belongs to cycle i.
void SnapshotRecorder::QuarterCompleted(const ModelState& model) {
    cycles.push_back(model.gcurrentcycle);
    snapshots.push_back(CaptureModel(model));
}

::testing::AssertionResult AllValuesFinite(const ModelState& model) {
    // Only the rows of the banks in play are scanned for the per-bank vectors.
    const int n = BanksInPlay(model);
    std::string where;
    // The checks short-circuit, so where names the first failing table in this order.
    if (FirstNotFinite(model.oo, 1, n, &where, "oo") ||
        FirstNotFinite(model.oolast, 1, n, &where, "oolast") ||
        FirstNotFinite(model.dd, 1, n, &where, "dd") || FirstNotFinite(model.d, 1, n, &where, "d") ||
        FirstNotFinite(model.E, 0, 68, &where, "E") || FirstNotFinite1(model.P, &where, "P") ||
        FirstNotFinite(model.gyield, 0, 40, &where, "gyield") ||
        FirstNotFinite(model.gyieldlast, 0, 40, &where, "gyieldlast") ||
        FirstNotFinite1(model.gmuniyield, &where, "gmuniyield") ||
        FirstNotFinite1(model.gannuity, &where, "gannuity") ||
        FirstNotFinite1(model.gdiscount, &where, "gdiscount") ||
        FirstNotFinite1(model.gmortgageannuity, &where, "gmortgageannuity")) {
        return ::testing::AssertionFailure() << "not finite: " << where;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult BalanceSheetBalances(const ModelState& model, double tolerance) {
    const int n = BanksInPlay(model);
    for (int b = 1; b <= n; ++b) {
        const double resources = model.oo(b, 20);
        const double claims = model.oo(b, 53);
        // Written as a negated <= so that a NaN on either side fails. For example, 100.004 against
        // 100.0 passes at the default 0.01.
        if (!(std::fabs(resources - claims) <= tolerance)) {
            return ::testing::AssertionFailure() << "bank " << b << ": total resources " << resources
                                                 << " against total liabilities and capital " << claims;
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult RunSucceeded(const ModelState& model) {
    // A zero flag means success; otherwise the run's own message is shown.
    if (model.grunfailed == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "run failed: " << model.grunmessage;
}

::testing::AssertionResult RunsBitIdentical(const FixtureGame& game) {
    // Each Run reopens the game from its files, so the two states share nothing but the files.
    auto first = game.Run();
    auto second = game.Run();
    if (auto ok = RunSucceeded(first->model); !ok) return ok;
    if (auto ok = RunSucceeded(second->model); !ok) return ok;
    return ImagesIdentical(CaptureModel(first->model), CaptureModel(second->model));
}

::testing::AssertionResult PrefixAgrees(const FixtureGame& game, int shorter, int longer) {
    // Only the longer run is observed; the shorter one is compared through its final state.
    SnapshotRecorder recorder;
    auto full = game.Run(longer, &recorder);
    if (auto ok = RunSucceeded(full->model); !ok) return ok;
    auto part = game.Run(shorter);
    if (auto ok = RunSucceeded(part->model); !ok) return ok;
    // The first snapshot taken at the shorter cycle is the one compared.
    for (size_t i = 0; i < recorder.cycles.size(); ++i) {
        if (recorder.cycles[i] == shorter)
            return ImagesIdentical(recorder.snapshots[i], CaptureModel(part->model));
    }
    // Also reached when no quarter was recorded at all.
    return ::testing::AssertionFailure() << "the longer run never completed cycle " << shorter;
}

}  // namespace tlx::test

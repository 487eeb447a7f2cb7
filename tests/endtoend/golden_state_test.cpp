// Golden state of the model: every numeric table and scalar after every quarter of each fixture
// game (eight economies, two starting positions, both modes).
//
// Two records in tests/data/golden/, both written by this test:
//  - games.txt: one 64-bit hash per game over all its quarters, the quick check;
//  - tables.bin: per game, quarter and table, four sums modulo 65521 of the table's mixed values,
//    weighted by 1, by the position, its square and its cube. A game that ends in other bits is
//    traced to the first quarter that moved and to the tables that moved in it; where one or two
//    values of a table moved, the sums give their places (as in decoding an error-correcting
//    code), told as bank and item, and their values now.
// A speed-up of the model must leave both as they stand. A change meant to move a figure
// re-records both and says why in its commit:
//
//     TLX_GOLDEN_RECORD=1 build/tests/tlx_endtoend_tests --gtest_filter='GoldenStateTest.*'
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "endtoend/fixture_games.h"
#include "support/run_checks.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

using endtoend::FixtureGame;
using endtoend::GameSetup;

// FNV-1a over raw bytes: a NaN hashes as its bits, -0 differs from 0.
class Fnv {
  public:
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h_ = (h_ ^ b[i]) * 0x100000001b3ULL;
    }
    template <typename A>
    void Table(const A& a) {
        Bytes(a.data(), sizeof(*a.data()) * A::size);
    }
    template <typename T>
    void Value(const T& v) {
        Bytes(&v, sizeof v);
    }
    uint64_t value() const { return h_; }

  private:
    uint64_t h_ = 0xcbf29ce484222325ULL;
};

// Every numeric table the model reads or writes, in a fixed order: fn(name, table).
template <typename Fn>
void ForEachTable(const GameState& gs, Fn&& fn) {
#define TLX_T(x) fn(#x, gs.x)
    TLX_T(o), TLX_T(oo), TLX_T(oolast), TLX_T(dd), TLX_T(d), TLX_T(E), TLX_T(P), TLX_T(geconfactor);
    TLX_T(glastbizdev), TLX_T(gintparm);
    TLX_T(gstockfactor), TLX_T(gcompratio), TLX_T(ggainloss), TLX_T(gcompetitors), TLX_T(gcompfactor);
    TLX_T(gsecgainaftertax);
    TLX_T(gyield), TLX_T(gyieldlast), TLX_T(gmuniyield), TLX_T(gannuity), TLX_T(gdiscount);
    TLX_T(gslotqcpna), TLX_T(gslotcpna), TLX_T(gslotdura), TLX_T(gslotmva), TLX_T(gslotsharea);
    TLX_T(gslotqcpnb), TLX_T(gslotcpnb), TLX_T(gslotdurb), TLX_T(gslotmvb), TLX_T(gslotshareb);
    TLX_T(gslotqcpng1), TLX_T(gslotcpng1), TLX_T(gslotdurg1), TLX_T(gslotmvg1), TLX_T(gslotshareg1);
    TLX_T(gslotqcpng5), TLX_T(gslotcpng5), TLX_T(gslotdurg5), TLX_T(gslotmvg5), TLX_T(gslotshareg5);
    TLX_T(gslotyieldgov), TLX_T(gslotyieldmuni), TLX_T(gslotweightg5), TLX_T(gslotweightb);
    TLX_T(gslotwyieldb), TLX_T(gwyieldb);
    TLX_T(gmvmuni), TLX_T(gwdmuni), TLX_T(gmvmunilast), TLX_T(gwdmunilast);
    TLX_T(gmvgov), TLX_T(gwdgov), TLX_T(gmvgovlast), TLX_T(gwdgovlast);
    TLX_T(gmvmunitotal), TLX_T(gmvgovtotal), TLX_T(gmvmunitotallast), TLX_T(gmvgovtotallast);
    TLX_T(gmunibucket), TLX_T(gmunibucketwd), TLX_T(ggovbucket), TLX_T(ggovbucketwd);
    TLX_T(gbuymuni), TLX_T(gsellmuni), TLX_T(gbuygov), TLX_T(gsellgov);
    TLX_T(gmaturing), TLX_T(gmaturinglast);
    TLX_T(gmatwdg1), TLX_T(gmatwdg5), TLX_T(gmatwda), TLX_T(gmatwdb);
    TLX_T(gmatwdg1last), TLX_T(gmatwdg5last), TLX_T(gmatwdalast), TLX_T(gmatwdblast);
    TLX_T(gyieldratio), TLX_T(gyieldratiolast), TLX_T(gfuturesdf), TLX_T(gfuturesdflast);
    TLX_T(gfuturesgen), TLX_T(gfuturesprice), TLX_T(gfuturespricelast), TLX_T(gfuturesgain);
    TLX_T(gwork), TLX_T(gperiodlabel);
    // The steps' work areas.
    TLX_T(gmortgageannuity), TLX_T(gofficereffect), TLX_T(gbizdeveffect), TLX_T(glastchargeoff);
    TLX_T(gindustryavg), TLX_T(gindustrytotal), TLX_T(gdecisionsum), TLX_T(gpoolsum), TLX_T(gratesum);
    TLX_T(gsecloss), TLX_T(glatedividend);
#undef TLX_T
}

std::vector<const Single*> Scalars(const GameState& gs) {
    return {&gs.gcompcount, &gs.ge48,          &gs.ge49,           &gs.ggap,          &gs.gtemp1, &gs.gtemp2,
            &gs.gtemp3,     &gs.gtemp4,        &gs.gtemp5,         &gs.gcurcycle,     &gs.glowp,  &gs.glowd,
            &gs.gcpiratio,  &gs.gbranchgrowth, &gs.glowreturnflag, &gs.gnewloanratio, &gs.gtemp6};
}
std::vector<const int16_t*> Counters(const GameState& gs) {
    return {&gs.gcurrentcycle, &gs.gcuryear,    &gs.gcurquarter, &gs.glastruncycle,
            &gs.grunfailed,    &gs.gcompgroups, &gs.ggroupfirst, &gs.ggrouplast};
}
const char* const kScalarNames[] = {
    "gcompcount",    "ge48",       "ge49",          "ggap",          "gtemp1",
    "gtemp2",        "gtemp3",     "gtemp4",        "gtemp5",        "gcurcycle",
    "glowp",         "glowd",      "gcpiratio",     "gbranchgrowth", "glowreturnflag",
    "gnewloanratio", "gtemp6",     "gcurrentcycle", "gcuryear",      "gcurquarter",
    "glastruncycle", "grunfailed", "gcompgroups",   "ggroupfirst",   "ggrouplast"};

// Every numeric table and scalar the model reads or writes.
void HashModel(const GameState& gs, Fnv& h) {
    ForEachTable(gs, [&](const char*, const auto& a) { h.Table(a); });
    for (const Single* s : Scalars(gs)) h.Value(s->f());
    for (const int16_t* i : Counters(gs)) h.Value(*i);
    h.Bytes(gs.grunmessage.data(), gs.grunmessage.size());
}

// ---- Per-quarter, per-table checksums ----

constexpr uint64_t kPrime = 65521;  // the largest prime below 2^16; every table is shorter

// A value's bits mixed (so that the plain sum is a fair checksum), as a residue 1..kPrime - 1.
uint64_t Mixed(uint64_t bits) {
    uint64_t x = bits + 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x % (kPrime - 1) + 1;
}

uint64_t PowMod(uint64_t b, uint64_t e) {
    uint64_t r = 1;
    for (b %= kPrime; e; e >>= 1, b = b * b % kPrime)
        if (e & 1) r = r * b % kPrime;
    return r;
}

constexpr int kMoments = 4;

// Sums of a table's mixed values m(i) times (i + 1)^j, j = 0..3.
struct Sums {
    uint32_t s[kMoments] = {};
    friend bool operator==(const Sums&, const Sums&) = default;
};

// One table flattened to the bits of its values, with what it takes to name a place in it.
struct TableWords {
    std::string name;
    std::vector<uint64_t> words;
    int bytes = 4;  // of one value: 4 a single, 8 a double, 2 a whole number
    int dims = 1;
    int lo[3] = {0, 0, 0}, n[3] = {1, 1, 1};

    Sums Checksums() const {
        uint64_t sum[kMoments] = {};
        for (size_t i = 0; i < words.size(); ++i) {
            const uint64_t x = (i + 1) % kPrime;
            uint64_t term = Mixed(words[i]);
            for (int j = 0; j < kMoments; ++j, term = term * x % kPrime) sum[j] = (sum[j] + term) % kPrime;
        }
        Sums out;
        for (int j = 0; j < kMoments; ++j) out.s[j] = static_cast<uint32_t>(sum[j]);
        return out;
    }

    // The value at i as text with its bits.
    std::string Value(size_t i) const {
        char text[64];
        if (bytes == 8) {
            double v;
            std::memcpy(&v, &words[i], 8);
            std::snprintf(text, sizeof text, "%.17g (0x%016llx)", v,
                          static_cast<unsigned long long>(words[i]));
        } else if (bytes == 4) {
            const auto w = static_cast<uint32_t>(words[i]);
            float v;
            std::memcpy(&v, &w, 4);
            std::snprintf(text, sizeof text, "%.9g (0x%08x)", static_cast<double>(v), w);
        } else {
            std::snprintf(text, sizeof text, "%d", static_cast<int16_t>(words[i]));
        }
        return text;
    }

    // "oo(3, 412): bank 3, item 412" for a table whose first subscript runs over the banks.
    std::string Place(size_t i) const {
        int sub[3];
        size_t rest = i;
        for (int k = dims - 1; k >= 0; --k) {
            sub[k] = lo[k] + static_cast<int>(rest % n[k]);
            rest /= n[k];
        }
        std::ostringstream s;
        s << name << "(";
        for (int k = 0; k < dims; ++k) s << (k ? ", " : "") << sub[k];
        s << ")";
        const bool banks = (lo[0] == 0 || lo[0] == 1) && lo[0] + n[0] - 1 == 8;
        if (banks) {
            s << ": bank " << sub[0];
            if (dims > 1) s << ", item " << sub[1];
            if (dims > 2) s << ", " << sub[2];
        } else if (name == "E") {
            s << ": indicator " << sub[0] << " (one for every bank), column " << sub[1];
        } else if (dims == 1) {
            s << ": item " << sub[0];
        }
        return s.str();
    }
};

template <typename A>
TableWords Flatten(const char* name, const A& a) {
    TableWords t;
    t.name = name;
    constexpr size_t bytes = sizeof(*a.data());
    static_assert(bytes == 2 || bytes == 4 || bytes == 8);
    t.bytes = static_cast<int>(bytes);
    t.words.assign(A::size, 0);
    const auto* raw = reinterpret_cast<const unsigned char*>(a.data());
    for (size_t i = 0; i < A::size; ++i) std::memcpy(&t.words[i], raw + i * bytes, bytes);
    if constexpr (requires { A::n3; }) {
        t.dims = 3;
        t.lo[0] = A::lo1, t.lo[1] = A::lo2, t.lo[2] = A::lo3;
        t.n[0] = A::hi1 - A::lo1 + 1, t.n[1] = A::n2, t.n[2] = A::n3;
    } else if constexpr (requires { A::n2; }) {
        t.dims = 2;
        t.lo[0] = A::lo1, t.lo[1] = A::lo2;
        t.n[0] = A::hi1 - A::lo1 + 1, t.n[1] = A::n2;
    } else {
        t.lo[0] = A::lo, t.n[0] = A::size;
    }
    return t;
}

// The model's state as tables: the numeric tables, then one of the scalars and counters.
std::vector<TableWords> StateTables(const GameState& gs) {
    std::vector<TableWords> tables;
    ForEachTable(gs, [&](const char* name, const auto& a) { tables.push_back(Flatten(name, a)); });
    TableWords scalars;
    scalars.name = "scalars";
    // The counters as singles of their value, so that the table holds one kind of value.
    std::vector<float> values;
    for (const Single* s : Scalars(gs)) values.push_back(s->f());
    for (const int16_t* i : Counters(gs)) values.push_back(*i);
    for (float f : values) {
        uint32_t w;
        std::memcpy(&w, &f, 4);
        scalars.words.push_back(w);
    }
    scalars.n[0] = static_cast<int>(scalars.words.size());
    tables.push_back(scalars);
    return tables;
}

// One game's run: the quarter label and the tables' checksums after every quarter.
struct GameRecord {
    std::vector<std::string> quarters;
    std::vector<std::vector<Sums>> sums;  // [quarter][table]
};

class QuarterHasher : public RunObserver {
  public:
    QuarterHasher(Fnv& h, GameRecord* record = nullptr,
                  std::vector<std::vector<TableWords>>* states = nullptr)
        : h_(h), record_(record), states_(states) {}
    void QuarterCompleted(const GameState& gs) override {
        HashModel(gs, h_);
        if (!record_) return;
        auto tables = StateTables(gs);
        char label[16];
        std::snprintf(label, sizeof label, "%d.%d", gs.gcuryear, gs.gcurquarter);
        record_->quarters.push_back(label);
        std::vector<Sums> sums;
        for (const auto& t : tables) sums.push_back(t.Checksums());
        record_->sums.push_back(std::move(sums));
        if (states_) states_->push_back(std::move(tables));
    }
    bool WriteSetting(const GameState&, const std::string&, const std::string&) override { return true; }

  private:
    Fnv& h_;
    GameRecord* record_;
    std::vector<std::vector<TableWords>>* states_;
};

// ---- The records on disk ----

std::filesystem::path GoldenDir() {
    return test::DataDir() / "golden";
}

std::map<std::string, uint64_t> ReadGameHashes() {
    std::map<std::string, uint64_t> out;
    std::ifstream in(GoldenDir() / "games.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        std::string name, hex;
        if (s >> name >> hex) out[name] = std::stoull(hex, nullptr, 16);
    }
    return out;
}

// tables.bin: "TLXGOLD2", the table count and names, then per game its name, quarter count and
// for each quarter and table the four sums (16-bit); all numbers little-endian.
void Put32(std::string& out, uint32_t v) {
    for (int k = 0; k < 4; ++k) out += static_cast<char>(v >> (8 * k) & 0xff);
}
void PutText(std::string& out, const std::string& s) {
    Put32(out, static_cast<uint32_t>(s.size()));
    out += s;
}

class Reader {
  public:
    explicit Reader(std::string bytes) : b_(std::move(bytes)) {}
    bool Get32(uint32_t* v) {
        if (pos_ + 4 > b_.size()) return false;
        *v = 0;
        for (int k = 0; k < 4; ++k) *v |= uint32_t(static_cast<unsigned char>(b_[pos_ + k])) << (8 * k);
        pos_ += 4;
        return true;
    }
    bool Get16(uint32_t* v) {
        if (pos_ + 2 > b_.size()) return false;
        *v = uint32_t(static_cast<unsigned char>(b_[pos_])) |
             uint32_t(static_cast<unsigned char>(b_[pos_ + 1])) << 8;
        pos_ += 2;
        return true;
    }
    bool GetText(std::string* s) {
        uint32_t n;
        if (!Get32(&n) || pos_ + n > b_.size()) return false;
        *s = b_.substr(pos_, n);
        pos_ += n;
        return true;
    }
    bool AtEnd() const { return pos_ == b_.size(); }

  private:
    std::string b_;
    size_t pos_ = 0;
};

std::string EncodeRecords(const std::vector<std::string>& tableNames,
                          const std::map<std::string, GameRecord>& games) {
    std::string out = "TLXGOLD2";
    Put32(out, static_cast<uint32_t>(tableNames.size()));
    for (const auto& n : tableNames) PutText(out, n);
    for (const auto& [name, g] : games) {
        PutText(out, name);
        Put32(out, static_cast<uint32_t>(g.sums.size()));
        for (const auto& q : g.sums)
            for (const Sums& s : q)
                for (uint32_t v : s.s) out += static_cast<char>(v & 0xff), out += static_cast<char>(v >> 8);
    }
    return out;
}

// False when the file is missing or not of this table list (then only the game hashes speak).
bool DecodeRecords(const std::string& bytes, const std::vector<std::string>& tableNames,
                   std::map<std::string, GameRecord>* games) {
    if (bytes.compare(0, 8, "TLXGOLD2") != 0) return false;
    Reader r(bytes.substr(8));
    uint32_t count;
    if (!r.Get32(&count) || count != tableNames.size()) return false;
    for (const auto& expected : tableNames) {
        std::string n;
        if (!r.GetText(&n) || n != expected) return false;
    }
    while (!r.AtEnd()) {
        std::string name;
        uint32_t quarters;
        if (!r.GetText(&name) || !r.Get32(&quarters)) return false;
        GameRecord& g = (*games)[name];
        g.sums.assign(quarters, std::vector<Sums>(count));
        for (auto& q : g.sums)
            for (Sums& s : q)
                for (uint32_t& v : s.s)
                    if (!r.Get16(&v)) return false;
    }
    return true;
}

std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// ---- Telling where a game moved ----

uint64_t Inverse(uint64_t v) {
    return PowMod(v, kPrime - 2);
}

// The places (ascending) of the one or two values of a table of n values whose change turns the
// sums was into is; empty when no such place exists (more values moved). With d_j the change of
// sum j and a_k the change of value k's mixed value at place x_k - 1: d_j = sum a_k x_k^j.
std::vector<size_t> MovedPlaces(const Sums& was, const Sums& is, size_t n) {
    uint64_t d[kMoments];
    for (int j = 0; j < kMoments; ++j) d[j] = (is.s[j] + kPrime - was.s[j]) % kPrime;
    auto mul = [](uint64_t a, uint64_t b) { return a * b % kPrime; };
    auto sub = [](uint64_t a, uint64_t b) { return (a + kPrime - b) % kPrime; };
    // One value: d_{j+1} = x d_j for every j.
    if (d[0] != 0) {
        const uint64_t x = mul(d[1], Inverse(d[0]));
        if (x >= 1 && x <= n && d[2] == mul(x, d[1]) && d[3] == mul(x, d[2]))
            return {static_cast<size_t>(x - 1)};
    }
    // Two values: x_1 and x_2 are the roots of z^2 - e1 z + e2, where d_{j+2} = e1 d_{j+1} - e2 d_j.
    const uint64_t det = sub(mul(d[0], d[2]), mul(d[1], d[1]));
    if (det == 0) return {};
    const uint64_t e1 = mul(sub(mul(d[0], d[3]), mul(d[1], d[2])), Inverse(det));
    const uint64_t e2 = mul(sub(mul(d[1], d[3]), mul(d[2], d[2])), Inverse(det));
    std::vector<size_t> roots;
    for (uint64_t z = 1; z <= n && z < kPrime; ++z)
        if (sub(mul(z, z) + e2, mul(e1, z)) == 0) roots.push_back(z - 1);
    return roots.size() == 2 ? roots : std::vector<size_t>{};
}

// The first quarter whose sums differ from the recorded ones, and there every table that moved;
// for a table where one value moved, its place and value now. states holds the run's tables.
std::string FirstDifference(const GameRecord& recorded, const GameRecord& now,
                            const std::vector<std::vector<TableWords>>& states) {
    const size_t quarters = std::min(recorded.sums.size(), now.sums.size());
    for (size_t q = 0; q < quarters; ++q) {
        std::string out;
        int moved = 0;
        for (size_t t = 0; t < now.sums[q].size(); ++t) {
            const Sums& was = recorded.sums[q][t];
            const Sums& is = now.sums[q][t];
            if (was == is) continue;
            const TableWords& table = states[q][t];
            out += "  quarter " + now.quarters[q] + ", table " + table.name;
            const std::vector<size_t> at = MovedPlaces(was, is, table.words.size());
            if (at.empty()) {
                out += ": more than two values moved";
            } else {
                for (size_t i : at)
                    out += (i == at.front() ? ", " : "; ") + table.Place(i) + ", now " + table.Value(i);
            }
            out += "\n";
            if (++moved == 12) {
                out += "  ...\n";
                break;
            }
        }
        if (moved) return out;
    }
    if (recorded.sums.size() != now.sums.size())
        return "  the run has " + std::to_string(now.sums.size()) + " quarters, the record " +
               std::to_string(recorded.sums.size()) + "\n";
    return "  every recorded quarter agrees (the difference is in the run message)\n";
}

bool Recording() {
    const char* v = std::getenv("TLX_GOLDEN_RECORD");
    return v && *v && std::string(v) != "0";
}

TEST(GoldenStateTest, EveryGameEndsInTheRecordedBits) {
    const std::map<std::string, uint64_t> golden = ReadGameHashes();
    if (!Recording()) {
        ASSERT_EQ(golden.size(), 32u) << "cannot read " << (GoldenDir() / "games.txt");
    }
    std::vector<std::string> tableNames;
    {
        auto gs = MakeGameState();
        for (const auto& t : StateTables(*gs)) tableNames.push_back(t.name);
    }
    std::map<std::string, GameRecord> recorded;
    const bool haveTables = DecodeRecords(ReadBytes(GoldenDir() / "tables.bin"), tableNames, &recorded);

    std::map<std::string, GameRecord> records;
    std::string hashes;
    for (int economy = 1; economy <= 8; ++economy) {
        for (int position = 1; position <= 2; ++position) {
            for (bool competitive : {false, true}) {
                GameSetup setup;
                setup.economy = economy;
                setup.position = position;
                setup.competitive = competitive;
                const std::string name = setup.Name();
                FixtureGame game(test::ScratchDir("golden_" + name), setup);
                Fnv h;
                GameRecord& record = records[name];
                std::vector<std::vector<TableWords>> states;
                QuarterHasher hasher(h, &record, &states);
                auto gs = game.Run(endtoend::kLastCycle, &hasher);
                ASSERT_TRUE(test::RunSucceeded(*gs)) << name;
                HashModel(*gs, h);
                char line[64];
                std::snprintf(line, sizeof line, "%s %016llx\n", name.c_str(),
                              static_cast<unsigned long long>(h.value()));
                hashes += line;

                const auto it = golden.find(name);
                if (!Recording() && (it == golden.end() || it->second != h.value())) {
                    const auto r = recorded.find(name);
                    ADD_FAILURE() << "game " << name
                                  << " ends in other bits than recorded; where it first moved:\n"
                                  << (haveTables && r != recorded.end()
                                          ? FirstDifference(r->second, record, states)
                                          : "  (tables.bin missing or of another table list)\n")
                                  << "A change meant to move figures re-records with TLX_GOLDEN_RECORD=1.";
                }

                // The Run command again on the same state: the reset leaves nothing of the first run
                // that the second could see.
                Fnv again;
                QuarterHasher againHasher(again);
                gs->gcurrentcycle = endtoend::kLastCycle;
                ResetGameState(*gs);
                RunCycle(*gs, &againHasher);
                ASSERT_TRUE(test::RunSucceeded(*gs)) << name;
                HashModel(*gs, again);
                EXPECT_EQ(again.value(), h.value()) << name << ": a second run on the same state";
            }
        }
    }
    if (Recording()) {
        std::ofstream(GoldenDir() / "games.txt", std::ios::binary)
            << "# Golden hash of each fixture game over all its quarters; written by "
               "tests/endtoend/golden_state_test.cpp\n"
            << hashes;
        std::ofstream(GoldenDir() / "tables.bin", std::ios::binary) << EncodeRecords(tableNames, records);
        std::printf("[ recorded ] %s\n", GoldenDir().string().c_str());
    }
}

// The locating arithmetic: one or two moved values are found with their places, three are not
// taken for fewer.
TEST(GoldenStateTest, FirstDifferenceNamesTheQuarterTableBankAndItem) {
    auto gs = MakeGameState();
    std::vector<std::vector<TableWords>> states = {StateTables(*gs), StateTables(*gs)};
    auto find = [&](const char* name) -> TableWords& {
        for (auto& t : states[1])
            if (t.name == name) return t;
        throw std::runtime_error(name);
    };
    GameRecord was, now;
    for (const auto& q : states) {
        was.quarters.push_back("1.1"), now.quarters.push_back("1.1");
        std::vector<Sums> sums;
        for (const auto& t : q) sums.push_back(t.Checksums());
        was.sums.push_back(sums);
    }
    now.quarters = {"2.3", "2.4"};

    // oo(3, 412) moved in the second quarter; d moved in two places.
    TableWords& oo = find("oo");
    oo.words[3 * 1001 + 412] = 0x3fc00000;  // 1.5f
    TableWords& d = find("d");
    d.words[5] = 1, d.words[700] = 2;
    TableWords& e = find("E");
    e.words[3] = 1, e.words[4] = 1, e.words[100] = 1;
    for (const auto& q : states) {
        std::vector<Sums> sums;
        for (const auto& t : q) sums.push_back(t.Checksums());
        now.sums.push_back(sums);
    }
    const std::string text = FirstDifference(was, now, states);
    EXPECT_NE(text.find("quarter 2.4, table oo, oo(3, 412): bank 3, item 412, now 1.5"), std::string::npos)
        << text;
    EXPECT_NE(
        text.find("quarter 2.4, table d, d(0, 5): bank 0, item 5, now 1.40129846e-45 (0x00000001); d(5, 70)"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("quarter 2.4, table E: more than two values moved"), std::string::npos) << text;
    EXPECT_EQ(text.find("2.3"), std::string::npos) << text;
}

}  // namespace
}  // namespace tlx

// The record of a golden game and what reads it: a game's run as records of what a player sees
// after each quarter, written as lines of a text file, read back, and the first value that moved
// found from them. What the records hold is the golden test's (golden_state_test.cpp); this is
// their form on disk and the reading of a failure.
//
// A line is one record of one quarter:
//
//     <quarter> <record> <count of values> <hash> <a word per block of 64 values>
//
// the hash a 64-bit hash of all the record's values (a table's values, a document's texts and
// rules, a spreadsheet's lines), which decides whether the record moved, and a block's word "=" when
// the block holds what the record held at the same places the quarter before, "0" for a table's
// zeros, else four sums modulo 65521 of the block's mixed values weighted by 1, by the place in the
// block, its square and its cube; a table's block of sums also carries a 4-bit check of each value
// (the sums, ':' and a hex digit per value). A game that moved is traced to the first quarter that
// moved, to the records that moved in it and in each to its first block that moved. There the
// first value that moved is found: in a block as the quarter before or of zeros by comparing, with
// the value the record held; in a block of sums where one or two of its values moved, by the sums
// (as in decoding an error-correcting code), with its value now; where more moved in a table's
// block, the first value whose check moved is named, with its value now, and the message says that
// one before it may have moved unseen (a moved value keeps its check 1 time in 16); where no check
// moved, or in a report's block, the block is named. A value is told as bank and item (or sheet,
// row and column, or line); the message opens with the first value or block that moved in the
// first record that moved: its quarter, bank and item, by the item's name in code where it has one.
// The checks cost a digit per table value in a block of sums: the 32 games' records grow from
// 6.6 MB to 12.7 MB; checks in the documents' and spreadsheets' blocks too would take them to
// 28 MB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tlx::golden {

// A 64-bit hash over raw bytes, eight at a time (FNV-1a's steps on words, each folded): a NaN
// hashes as its bits, -0 differs from 0.
class Fnv {
  public:
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (; n >= 8; b += 8, n -= 8) {
            uint64_t w;
            std::memcpy(&w, b, 8);
            Step(w);
        }
        uint64_t w = 0;
        std::memcpy(&w, b, n);
        Step(w ^ n << 56);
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
    void Step(uint64_t w) {
        h_ = (h_ ^ w) * 0x100000001b3ULL;
        h_ ^= h_ >> 29;
    }
    uint64_t h_ = 0xcbf29ce484222325ULL;
};

constexpr uint64_t kPrime = 65521;  // the largest prime below 2^16; every table is shorter

// A value's bits mixed, so that the plain sum is a fair checksum and a few bits a fair check.
inline uint64_t Mix(uint64_t bits) {
    uint64_t x = bits + 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// The mixed bits as the sums take them: a residue 1..kPrime - 1.
inline uint64_t Residue(uint64_t mixed) {
    return mixed % (kPrime - 1) + 1;
}

// A value's 4-bit check: the top bits of a second mix of the same bits, which the residue (the
// low bits' remainder) does not foretell. A value that moves keeps its check by chance 1 in 16.
inline int CheckOf(uint64_t mixed) {
    const uint64_t x = (mixed ^ (mixed >> 32)) * 0xd6e8feb86659fd93ULL;
    return static_cast<int>(x >> 60);
}
constexpr char kHexDigits[] = "0123456789abcdef";
inline char CheckDigit(uint64_t bits) {
    return kHexDigits[CheckOf(Mix(bits))];
}

constexpr int kMoments = 4;

// The values of a record line's block: a block's four sums place one or two moved values in it.
constexpr size_t kBlock = 64;
// What parts a table block's sums from its values' checks in its word.
constexpr char kCheckMark = ':';

// Sums of a block's mixed values m(i) times (i + 1)^j, j = 0..3, i the place in the block.
struct Sums {
    uint32_t s[kMoments] = {};
    friend bool operator==(const Sums&, const Sums&) = default;
};

// One record flattened to words (a value's bits, or a hash of a text or rule), with what tells a
// word in a message: its place within the record (describe), its place on its own, with its bank,
// for the opening line of a failure (first), and its value now (shown); and for a table, whose
// words are its values, the value a word holds (shownWord), to tell a value the record holds, and
// a check of each value beside a block's sums (checked).
struct Record {
    std::string name;
    std::vector<uint64_t> words;
    std::function<std::string(size_t)> describe;
    std::function<std::string(size_t)> first;
    std::function<std::string(size_t)> shown;
    std::function<std::string(uint64_t)> shownWord;
    bool checked = false;

    // The block's sums and, where checks is given, its values' checks as hex digits.
    Sums BlockSums(size_t from, size_t to, std::string* checks = nullptr) const {
        uint64_t sum[kMoments] = {};
        for (size_t i = from; i < to; ++i) {
            const uint64_t x = (i - from + 1) % kPrime;
            const uint64_t mixed = Mix(words[i]);
            uint64_t term = Residue(mixed);
            for (int j = 0; j < kMoments; ++j, term = term * x % kPrime) sum[j] = (sum[j] + term) % kPrime;
            if (checks) checks->push_back(kHexDigits[CheckOf(mixed)]);
        }
        Sums out;
        for (int j = 0; j < kMoments; ++j) out.s[j] = static_cast<uint32_t>(sum[j]);
        return out;
    }
    uint64_t Hash() const {
        Fnv h;
        h.Bytes(words.data(), words.size() * sizeof(uint64_t));
        return h.value();
    }
};

// One game's run: per quarter its label and records.
struct GameRun {
    std::vector<std::string> quarters;
    std::vector<std::vector<Record>> records;  // [quarter][record]
};

// A recorded line: the record's count of values, its hash, and a word per block.
struct Recorded {
    size_t count = 0;
    uint64_t hash = 0;
    std::vector<std::string> blocks;
};

// quarter label -> record name -> recorded line, and the quarters in order.
struct GameRecord {
    std::vector<std::string> quarters;
    std::map<std::string, std::map<std::string, Recorded>> lines;
};

// A block's four sums as its word writes them: four hex numbers of four digits each.
constexpr size_t kSumsDigits = 16;
bool IsSums(const std::string& word);
// The check digits of a block's word, empty where it has none.
std::string ChecksOf(const std::string& word);

// The record file's text for a game's run.
std::string RecordText(const std::string& game, const GameRun& run);
// False when the file is missing, unreadable, holds no record or has a line of another form; then
// *why (where given) names the file, and the line by its number, and what is wrong there.
bool ReadRecord(const std::filesystem::path& path, GameRecord* out, std::string* why = nullptr);

// Where a run moved from its record: the opening line names the first quarter whose records differ
// from the recorded ones and there the first value that moved in the first record that moved (its
// bank and item; where more than two values of a block moved, the first whose check moved, or the
// block); then every record that moved in that quarter and where it moved first.
struct Difference {
    std::string headline;
    std::string details;
};

Difference FirstDifference(const GameRecord& recorded, const GameRun& now);
// What a golden game that moved fails with: the opening line before anything else.
std::string FailureText(const std::string& game, const GameRecord& recorded, const GameRun& now);

}  // namespace tlx::golden

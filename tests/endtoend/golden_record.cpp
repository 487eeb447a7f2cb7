// Writing a golden game's record, reading it back and finding in it the first value that moved
// (golden_record.h tells the form).
#include "endtoend/golden_record.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace tlx::golden {
namespace {

uint64_t PowMod(uint64_t b, uint64_t e) {
    uint64_t r = 1;
    for (b %= kPrime; e; e >>= 1, b = b * b % kPrime)
        if (e & 1) r = r * b % kPrime;
    return r;
}

// The bank of a report record ("bank3.pages" is bank 3's), or 0.
int BankOf(const std::string& name) {
    if (name.rfind("bank", 0) != 0) return 0;
    return std::atoi(name.c_str() + 4);
}

bool IsZero(uint64_t w) {
    return w == 0;
}

// A record's blocks as its line writes them: "=" for a block that holds what the record held at
// the same places the quarter before, "0" for a block of a table that holds zeros, else the
// block's four sums, for a table followed by ':' and a check digit per value. The first two let a
// failure tell a moved value as it was.
std::vector<std::string> BlockWords(const Record& r, const Record* before) {
    std::vector<std::string> out;
    for (size_t from = 0; from < r.words.size(); from += kBlock) {
        const size_t to = std::min(r.words.size(), from + kBlock);
        const auto begin = r.words.begin() + static_cast<std::ptrdiff_t>(from);
        const auto end = r.words.begin() + static_cast<std::ptrdiff_t>(to);
        if (before && before->words.size() >= to &&
            std::equal(begin, end, before->words.begin() + static_cast<std::ptrdiff_t>(from))) {
            out.push_back("=");
        } else if (r.shownWord && std::all_of(begin, end, IsZero)) {
            out.push_back("0");
        } else {
            std::string checks;
            const Sums s = r.BlockSums(from, to, r.checked ? &checks : nullptr);
            char word[24];
            std::snprintf(word, sizeof word, "%04x%04x%04x%04x", s.s[0], s.s[1], s.s[2], s.s[3]);
            out.push_back(checks.empty() ? std::string(word) : word + (kCheckMark + checks));
        }
    }
    return out;
}

// The records of a quarter by name.
std::map<std::string, const Record*> ByName(const std::vector<Record>& records) {
    std::map<std::string, const Record*> out;
    for (const Record& r : records) out[r.name] = &r;
    return out;
}

const Record* Find(const std::map<std::string, const Record*>& records, const std::string& name) {
    const auto at = records.find(name);
    return at == records.end() ? nullptr : at->second;
}

bool IsHex(const std::string& w) {
    return w.find_first_not_of(kHexDigits) == std::string::npos;
}

// A table's record is named for the table ("oo"), a report's for its bank and kind ("bank3.pages").
bool IsTableName(const std::string& name) {
    return name.find('.') == std::string::npos;
}

// The block's word as a line holds it, for a block of n values: "=", "0", four sums, and for a
// table, ':' and n check digits after them.
bool IsBlockWord(const std::string& w, bool table, size_t n) {
    if (w == "=" || w == "0") return true;
    if (!table) return IsSums(w);
    return w.size() == kSumsDigits + 1 + n && IsSums(w.substr(0, kSumsDigits)) &&
           w[kSumsDigits] == kCheckMark && IsHex(w.substr(kSumsDigits + 1));
}

Sums SumsOf(const std::string& w) {
    Sums s;
    for (int j = 0; j < kMoments; ++j)
        s.s[j] = static_cast<uint32_t>(std::stoul(w.substr(4 * j, 4), nullptr, 16));
    return s;
}

uint64_t Inverse(uint64_t v) {
    return PowMod(v, kPrime - 2);
}

// The places (ascending) of the one or two values of a block of n values whose change turns the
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

// "<place>, recorded <was>, now <is>", each part where it is known.
std::string Told(const std::string& place, const std::string& was, const std::string& is) {
    return place + (was.empty() ? "" : ", recorded " + was) + (is.empty() ? "" : ", now " + is);
}

// Where a record that moved moved first, from its recorded line: the first block that moved, and
// in it the values that moved where the line tells them (a block as the quarter before or zeros:
// the first that moved, with its recorded value; a block's sums: one or two that moved).
struct FirstMove {
    std::string headline;  // the first value, or the block where more than two moved
    std::string details;   // within the record
};

// before is the record the quarter before in the run, which is as recorded: that quarter did not move.
FirstMove Locate(const Recorded& line, const Record& r, const Record* before) {
    const size_t common = std::min(line.count, r.words.size());
    for (size_t b = 0; b < line.blocks.size(); ++b) {
        const size_t from = b * kBlock, to = std::min(common, from + kBlock);
        if (to <= from || to != std::min(line.count, from + kBlock)) break;  // a block the lengths cut
        const std::string& word = line.blocks[b];
        if (word == "=" || word == "0") {
            const bool asBefore = word == "=";
            if (asBefore && (!before || before->words.size() < to)) break;
            for (size_t i = from; i < to; ++i) {
                const uint64_t was = asBefore ? before->words[i] : 0;
                if (r.words[i] == was) continue;
                const std::string recorded = asBefore ? before->shown(i) : r.shownWord ? r.shownWord(0) : "";
                return {Told(r.first(i), recorded, r.shown(i)), Told(r.describe(i), recorded, r.shown(i))};
            }
            continue;
        }
        std::string checks;
        const Sums is = r.BlockSums(from, to, &checks);
        if (SumsOf(word) == is) continue;
        std::vector<size_t> at = MovedPlaces(SumsOf(word), is, to - from);
        // Every value whose check moved moved: places the sums give that leave one out are false.
        const std::string wasChecks = ChecksOf(word);
        std::vector<size_t> checkMoved;
        if (wasChecks.size() == checks.size())
            for (size_t i = 0; i < checks.size(); ++i)
                if (wasChecks[i] != checks[i]) checkMoved.push_back(i);
        if (!std::includes(at.begin(), at.end(), checkMoved.begin(), checkMoved.end())) at.clear();
        const std::string span = "values " + std::to_string(from + 1) + " to " + std::to_string(to);
        if (at.empty() && !checkMoved.empty()) {
            // No value of the blocks before moved, but one before it in this block may have kept
            // its check.
            const size_t i = from + checkMoved.front();
            const auto unseen = [&](const std::string& where) {
                return i == from ? std::string()
                                 : ", the first value whose check moved in " + where + span +
                                       " (one before it there may have moved unseen: a moved value keeps its "
                                       "check 1 time in 16)";
            };
            return {Told(r.first(i), "", r.shown(i)) + unseen(r.name + " "),
                    Told(r.describe(i), "", r.shown(i)) + unseen("its ")};
        }
        if (at.empty()) {
            return {r.name + " " + span + ", from " + r.first(from) + " to " + r.first(to - 1) +
                        ": more than two of them moved",
                    "more than two values moved in its " + span + ", " + r.describe(from) + " to " +
                        r.describe(to - 1)};
        }
        std::string details;
        for (size_t i : at)
            details += (i == at.front() ? "" : "; ") + Told(r.describe(from + i), "", r.shown(from + i));
        return {Told(r.first(from + at.front()), "", r.shown(from + at.front())), details};
    }
    if (line.count != r.words.size()) {
        const std::string counts =
            "recorded " + std::to_string(line.count) + " values, now " + std::to_string(r.words.size());
        return {r.name + ", " + counts, counts};
    }
    return {r.name + ", where its blocks cannot tell", "its hash moved, no block"};
}

}  // namespace

std::string RecordText(const std::string& game, const GameRun& run) {
    std::string out =
        "# What a player sees of fixture game " + game +
        " after every quarter, written by tests/endtoend/golden_state_test.cpp.\n"
        "# A line is a record of a quarter: quarter, record, its count of values, a 64-bit hash of them\n"
        "# all, then a word per block of " +
        std::to_string(kBlock) +
        " values in order: \"=\" the same values as the record's the quarter\n"
        "# before, \"0\" a table's zeros, or the block's four sums (modulo 65521, of the values' mixed\n"
        "# bits weighted by 1, the place in the block, its square and its cube) as four hex numbers;\n"
        "# for a table (a record without a dot in its name) the sums are followed by \":\" and a hex\n"
        "# digit per value of the block, a 4-bit check of the value's mixed bits.\n";
    for (size_t q = 0; q < run.quarters.size(); ++q) {
        const auto before = q ? ByName(run.records[q - 1]) : std::map<std::string, const Record*>{};
        for (const Record& r : run.records[q]) {
            char head[160];
            std::snprintf(head, sizeof head, "%s %s %zu %016llx", run.quarters[q].c_str(), r.name.c_str(),
                          r.words.size(), static_cast<unsigned long long>(r.Hash()));
            out += head;
            for (const std::string& w : BlockWords(r, Find(before, r.name))) out += " " + w;
            out += "\n";
        }
    }
    return out;
}

bool IsSums(const std::string& w) {
    return w.size() == kSumsDigits && IsHex(w);
}

std::string ChecksOf(const std::string& w) {
    return w.size() > kSumsDigits ? w.substr(kSumsDigits + 1) : std::string();
}

bool ReadRecord(const std::filesystem::path& path, GameRecord* out, std::string* why) {
    const auto refuse = [&](size_t number, const std::string& what) {
        if (why) *why = path.string() + (number ? ":" + std::to_string(number) : std::string()) + ": " + what;
        return false;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return refuse(0, "cannot be opened");
    std::string line;
    size_t number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        // A file cut short ends in a line without its newline; its last word may be cut too.
        if (in.eof()) return refuse(number, "the last line has no end of line: the file is cut short");
        std::istringstream s(line);
        std::string quarter, name, count, hash, word;
        Recorded r;
        s >> quarter >> name >> count >> hash;
        if (!s) return refuse(number, "a record's line opens with quarter, record, count and hash");
        if (count.size() > 18 || count.find_first_not_of("0123456789") != std::string::npos)
            return refuse(number, "the count \"" + count + "\" is not a count of values");
        if (hash.size() != 16 || hash.find_first_not_of("0123456789abcdef") != std::string::npos)
            return refuse(number, "the hash \"" + hash + "\" is not 16 lower-case hex digits");
        r.count = std::stoull(count);
        r.hash = std::stoull(hash, nullptr, 16);
        while (s >> word) {
            const size_t from = r.blocks.size() * kBlock;
            if (from >= r.count)
                return refuse(number,
                              "more block words than " + count + " values take, from \"" + word + "\"");
            if (!IsBlockWord(word, IsTableName(name), std::min(kBlock, r.count - from)))
                return refuse(number, "block " + std::to_string(r.blocks.size() + 1) + ", \"" +
                                          word.substr(0, 40) + (word.size() > 40 ? "..." : "") +
                                          "\", is not a block word of " + name);
            r.blocks.push_back(word);
        }
        if (r.blocks.size() != (r.count + kBlock - 1) / kBlock)
            return refuse(number, std::to_string(r.blocks.size()) + " block words where " + count +
                                      " values take " + std::to_string((r.count + kBlock - 1) / kBlock));
        if (out->quarters.empty() || out->quarters.back() != quarter) out->quarters.push_back(quarter);
        out->lines[quarter][name] = r;
    }
    if (in.bad()) return refuse(number, "cannot be read");
    if (out->quarters.empty()) return refuse(0, "holds no record");
    return true;
}

Difference FirstDifference(const GameRecord& recorded, const GameRun& now) {
    for (size_t q = 0; q < now.quarters.size(); ++q) {
        const std::string& quarter = now.quarters[q];
        const auto rq = recorded.lines.find(quarter);
        if (rq == recorded.lines.end())
            return {"first moved: quarter " + quarter + ", which is not in the record",
                    "  quarter " + quarter + " is not in the record\n"};
        // The run's quarter before shows what a block recorded as the quarter before held, where it
        // is the recorded quarter before: being before the first that moved, it did not move.
        const auto at = std::find(recorded.quarters.begin(), recorded.quarters.end(), quarter);
        const bool sameBefore = q && at != recorded.quarters.begin() && at != recorded.quarters.end() &&
                                *(at - 1) == now.quarters[q - 1];
        const auto before = sameBefore ? ByName(now.records[q - 1]) : std::map<std::string, const Record*>{};
        std::string out, first;
        std::vector<std::string> unplaced;  // records that moved where the record cannot tell
        std::set<int> banks;                // banks whose reports moved
        int moved = 0;
        bool missing = false;  // a record the run makes is not in the record's quarter
        for (const Record& r : now.records[q]) {
            const auto was = rq->second.find(r.name);
            if (was == rq->second.end()) {
                out += "  quarter " + quarter + ", " + r.name + ": not in the record\n";
                unplaced.push_back(r.name + " (not in the record)");
                missing = true;
                if (BankOf(r.name)) banks.insert(BankOf(r.name));
                ++moved;
                continue;
            }
            if (was->second.count == r.words.size() && was->second.hash == r.Hash()) continue;
            if (BankOf(r.name)) banks.insert(BankOf(r.name));
            const FirstMove m = Locate(was->second, r, Find(before, r.name));
            out += "  quarter " + quarter + ", " + r.name + ", " + m.details + "\n";
            if (first.empty()) first = m.headline;
            if (++moved == 12) {
                out += "  ...\n";
                break;
            }
        }
        const auto made = ByName(now.records[q]);
        for (const auto& [name, line] : rq->second) {
            if (Find(made, name)) continue;
            out += "  quarter " + quarter + ", " + name + ": recorded, no longer made\n", ++moved;
            unplaced.push_back(name + " (recorded, no longer made)");
            if (BankOf(name)) banks.insert(BankOf(name));
        }
        if (!moved) continue;
        std::string headline = "first moved: quarter " + quarter + ", ";
        if (!first.empty()) {
            headline += first;
        } else {
            headline += "where the record cannot tell:";
            for (const std::string& u : unplaced) headline += (u == unplaced.front() ? " " : ", ") + u;
            if (!banks.empty()) {
                headline += "; the reports of bank";
                for (int b : banks) headline += (b == *banks.begin() ? " " : ", ") + std::to_string(b);
                headline += " moved";
            }
        }
        // A record file cut short at a line's end reads whole, and ends with records missing.
        if (missing && quarter == recorded.quarters.back() && q + 1 < now.quarters.size())
            headline += "; the record ends in this quarter, as a record file cut short would";
        return {headline, out};
    }
    const std::string counts = "the run has " + std::to_string(now.quarters.size()) +
                               " quarters, the record " + std::to_string(recorded.quarters.size());
    return {"first moved: after quarter " + (now.quarters.empty() ? std::string("0") : now.quarters.back()) +
                ", " + counts,
            "  " + counts + "\n"};
}

std::string FailureText(const std::string& game, const GameRecord& recorded, const GameRun& now) {
    const Difference moved = FirstDifference(recorded, now);
    return moved.headline + "\ngame " + game +
           " shows other figures than recorded; the records that moved there:\n" + moved.details +
           "A change meant to move figures re-records with TLX_GOLDEN_RECORD=1.";
}

}  // namespace tlx::golden

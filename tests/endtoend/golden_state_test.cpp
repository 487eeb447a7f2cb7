// Golden behaviour of the model: after every quarter of each fixture game (eight economies, two
// starting positions, both modes), what a player sees of it: the stored bank vectors, decisions,
// indicators and the other tables the report pages read, every page of the printed reports (each
// text and rule where it lies) and the cells of every bank's exported spreadsheet file.
//
// The record is tests/data/golden/<game>.txt, one line per quarter and record; golden_record.h
// tells what a line holds and how a failure finds the first value that moved. A value is named by
// bank and item, by the item's name in code where it has one. Work areas and scratch values of the
// model are not recorded: a change that keeps every figure a player sees keeps the record.
// A speed-up of the model must leave the record as it stands. A change meant to move a figure
// re-records it and says why in its commit:
//
//     TLX_GOLDEN_RECORD=1 build/tests/tlx_endtoend_tests --gtest_filter='*Golden*'
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "commands/game_state.h"
#include "commands/main_commands.h"
#include "commands/run_game.h"
#include "decisions/decision_numbers.h"
#include "endtoend/fixture_games.h"
#include "endtoend/golden_record.h"
#include "gamefiles/game_settings.h"
#include "platform/registry_store.h"
#include "printing/pdf_naming.h"
#include "printing/print_job.h"
#include "printing/recording_device.h"
#include "printing/report_dialog_logic.h"
#include "reports/report_pages.h"
#include "state/indicators.h"
#include "state/items.h"
#include "support/print_everything.h"
#include "support/quiet_window.h"
#include "support/run_checks.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

using endtoend::FixtureGame;
using endtoend::FixtureVariant;
using namespace golden;

// ---- The whole state, for the check that a second run on the same state repeats the first ----

// Every numeric table the model reads or writes, in a fixed order: fn(name, table).
template <typename Fn>
void ForEachTable(const GameState& gs, Fn&& fn) {
#define TLX_T(x) fn(#x, gs.model.x)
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
    return {&gs.model.gcompcount, &gs.model.ge48,          &gs.model.ge49,           &gs.model.ggap,
            &gs.model.gtemp1,     &gs.model.gtemp2,        &gs.model.gtemp3,         &gs.model.gtemp4,
            &gs.model.gtemp5,     &gs.model.gcurcycle,     &gs.model.glowp,          &gs.model.glowd,
            &gs.model.gcpiratio,  &gs.model.gbranchgrowth, &gs.model.glowreturnflag, &gs.model.gnewloanratio,
            &gs.model.gtemp6};
}
std::vector<const int16_t*> Counters(const GameState& gs) {
    return {&gs.model.gcurrentcycle, &gs.model.gcuryear,    &gs.model.gcurquarter, &gs.model.glastruncycle,
            &gs.model.grunfailed,    &gs.model.gcompgroups, &gs.model.ggroupfirst, &gs.model.ggrouplast};
}
// Every numeric table and scalar the model reads or writes, work areas and scratch values too.
void HashModel(const GameState& gs, Fnv& h) {
    ForEachTable(gs, [&](const char*, const auto& a) { h.Table(a); });
    for (const Single* s : Scalars(gs)) h.Value(s->f());
    for (const int16_t* i : Counters(gs)) h.Value(*i);
    h.Bytes(gs.model.grunmessage.data(), gs.model.grunmessage.size());
}

// ---- What a player sees, as records ----

// The names code gives the items of the bank vectors (o, oo, oolast), of dd, the indicators of E and
// the decisions of d, read from the generated headers that define them, so that a message names an
// item as the code does: per dictionary ("o", "dd", "E", "d"), each name with its numbers.
struct ItemNames {
    struct Named {
        std::string name;
        int first = 0, last = 0;
    };
    std::map<std::string, std::vector<Named>> of;

    // "NetIncome" for o's 43, "SyndicatedAmountLadder + 2" for dd's 22 (a slot of a ladder); empty
    // for a number without a name. A name of its own goes before a range that holds the number.
    std::string Of(const std::string& dictionary, int k) const {
        const auto d = of.find(dictionary);
        if (d == of.end()) return "";
        for (const Named& n : d->second)
            if (n.first == k && n.last == k) return n.name;
        for (const Named& n : d->second)
            if (n.first <= k && k <= n.last)
                return n.name + (k == n.first ? "" : " + " + std::to_string(k - n.first));
        return "";
    }
};

const ItemNames& Names() {
    static const ItemNames names = [] {
        ItemNames out;
        const std::filesystem::path src = test::DataDir().parent_path().parent_path() / "src";
        // Each header with its dictionary; items.h holds o's names, then dd's after "// dd".
        const std::pair<const char*, const char*> headers[] = {
            {"state/items.h", "o"}, {"state/indicators.h", "E"}, {"decisions/decision_numbers.h", "d"}};
        const std::regex constant(R"(^constexpr int (\w+) = (-?\d+);)");
        for (const auto& [file, dictionary] : headers) {
            std::ifstream in(src / file);
            std::string line, into = dictionary;
            while (std::getline(in, line)) {
                if (line == "// dd") into = "dd";
                std::smatch m;
                if (!std::regex_search(line, m, constant)) continue;
                const std::string name = m[1];
                const int k = std::stoi(m[2]);
                auto& list = out.of[into];
                // A range is written as Name = first, then NameLast = last.
                if (!list.empty() && name == list.back().name + "Last")
                    list.back().last = k;
                else
                    list.push_back({name, k, k});
            }
        }
        return out;
    }();
    return names;
}

// One table flattened to the bits of its values, with what it takes to name a place in it.
struct TableWords {
    std::string name;
    std::vector<uint64_t> words;
    int bytes = 4;  // of one value: 4 a single, 8 a double, 2 a whole number
    int dims = 1;
    int lo[3] = {0, 0, 0}, n[3] = {1, 1, 1};

    // A value of the table, given by its bits, as text with its bits.
    std::string Value(uint64_t word) const {
        char text[64];
        if (bytes == 8) {
            double v;
            std::memcpy(&v, &word, 8);
            std::snprintf(text, sizeof text, "%.17g (0x%016llx)", v, static_cast<unsigned long long>(word));
        } else if (bytes == 4) {
            const auto w = static_cast<uint32_t>(word);
            float v;
            std::memcpy(&v, &w, 4);
            std::snprintf(text, sizeof text, "%.9g (0x%08x)", static_cast<double>(v), w);
        } else {
            std::snprintf(text, sizeof text, "%d", static_cast<int16_t>(word));
        }
        return text;
    }

    void Subscripts(size_t i, int sub[3]) const {
        size_t rest = i;
        for (int k = dims - 1; k >= 0; --k) {
            sub[k] = lo[k] + static_cast<int>(rest % n[k]);
            rest /= n[k];
        }
    }
    // "oo(3, 43)"
    std::string Element(size_t i) const {
        int sub[3];
        Subscripts(i, sub);
        std::ostringstream s;
        s << name << "(";
        for (int k = 0; k < dims; ++k) s << (k ? ", " : "") << sub[k];
        s << ")";
        return s.str();
    }
    bool ByBank() const { return (lo[0] == 0 || lo[0] == 1) && lo[0] + n[0] - 1 == 8; }
    // The dictionary of the table's item names: o's for oo and oolast, dd's, d's decisions and E's
    // indicators.
    std::string Dictionary() const {
        if (name == "oo" || name == "oolast") return "o";
        if (name == "dd" || name == "d" || name == "E") return name;
        return "";
    }
    // "item 43 NetIncome", "decision 6 PrimeLoanRate", "indicator 5 MarketPrimeLoanRate": the
    // number at the table's item subscript with its name.
    std::string Item(int k) const {
        const std::string named = Names().Of(Dictionary(), k);
        const char* kind = name == "d" ? "decision " : name == "E" ? "indicator " : "item ";
        return kind + std::to_string(k) + (named.empty() ? "" : " " + named);
    }

    // "oo(3, 43): bank 3, item 43 NetIncome" for a table whose first subscript runs over the banks.
    std::string Place(size_t i) const {
        int sub[3];
        Subscripts(i, sub);
        std::string s = Element(i);
        if (ByBank()) {
            s += ": bank " + std::to_string(sub[0]);
            if (dims > 1) s += ", " + Item(sub[1]);
            if (dims > 2) s += ", " + std::to_string(sub[2]);
        } else if (name == "E") {
            s += ": " + Item(sub[0]) + " (one for every bank), column " + std::to_string(sub[1]);
        } else if (dims == 1) {
            s += ": item " + std::to_string(sub[0]);
        }
        return s;
    }

    // The same for the opening line: "bank 3, oo item 43 NetIncome (oo(3, 43))", "indicator 5
    // MarketPrimeLoanRate of E, column 1, one for every bank (E(5, 1))", or the element alone.
    std::string First(size_t i) const {
        int sub[3];
        Subscripts(i, sub);
        if (ByBank() && dims > 1)
            return "bank " + std::to_string(sub[0]) + ", " + (name == "d" ? "" : name + " ") + Item(sub[1]) +
                   " (" + Element(i) + ")";
        if (name == "E")
            return Item(sub[0]) + " of E, column " + std::to_string(sub[1]) + ", one for every bank (" +
                   Element(i) + ")";
        return Element(i);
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

Record TableRecord(TableWords table) {
    Record r;
    r.name = table.name;
    r.words = table.words;
    const auto t = std::make_shared<const TableWords>(std::move(table));
    r.describe = [t](size_t i) { return t->Place(i); };
    r.first = [t](size_t i) { return t->First(i); };
    r.shown = [t](size_t i) { return t->Value(t->words[i]); };
    r.shownWord = [t](uint64_t w) { return t->Value(w); };
    r.checked = true;
    return r;
}

// The tables a player sees: the bank vectors as each quarter stores them (oo the balance sheet and
// income, dd the decisions as run, d the decisions as entered, E the economy's indicators, P the
// industry's figures) and every other table the report pages read.
template <typename Fn>
void ForEachVisibleTable(const GameState& gs, Fn&& fn) {
#define TLX_T(x) fn(#x, gs.model.x)
    TLX_T(oo), TLX_T(dd), TLX_T(d), TLX_T(E), TLX_T(P), TLX_T(geconfactor), TLX_T(gintparm);
    TLX_T(gstockfactor), TLX_T(gcompratio), TLX_T(ggainloss), TLX_T(gyield), TLX_T(gyieldratio);
    TLX_T(gmvmuni), TLX_T(gwdmuni), TLX_T(gmvgov), TLX_T(gwdgov);
    TLX_T(gmatwdg1), TLX_T(gmatwdg5), TLX_T(gmatwda), TLX_T(gmatwdb);
    TLX_T(gfuturesdf), TLX_T(gfuturesgen), TLX_T(gfuturesprice), TLX_T(gfuturesgain), TLX_T(gperiodlabel);
#undef TLX_T
}

// A text of a page as it reads in a message: quotes around it, bytes outside ASCII as \xNN.
std::string Shown(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out + "\"";
}

// Whose a report record is, by its name: "bank 3's pages" for bank3.pages, "bank 3's spreadsheet"
// for bank3.cells, "the instructor's pages 1-3" for instructor1.pages.
std::string Owner(const std::string& name) {
    const size_t dot = name.find('.');
    const std::string who = name.substr(0, dot), what = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (who.rfind("instructor", 0) == 0)
        return std::string("the instructor's pages ") + (who == "instructor1" ? "1-3" : "4-7");
    if (who.rfind("bank", 0) == 0)
        return "bank " + who.substr(4) + "'s " + (what == "cells" ? "spreadsheet" : "pages");
    return name;
}

// A printed document: every text with its sheet, place, font and scale, then every rule, then the
// sheet count. The place of a moved word is told from the document, kept for the message.
Record DocumentRecord(const std::string& name, RecordingDevice::Document doc) {
    Record r;
    r.name = name;
    for (const auto& t : doc.texts) {
        Fnv h;
        h.Value(t.sheet), h.Value(t.x), h.Value(t.y), h.Value(t.col), h.Value(t.row);
        h.Value(t.xScale), h.Value(t.yScale), h.Value(t.font.size);
        h.Value(t.font.bold), h.Value(t.font.italic), h.Value(t.font.underline);
        h.Bytes(t.font.name.data(), t.font.name.size());
        h.Value('\0');
        h.Bytes(t.text.data(), t.text.size());
        r.words.push_back(h.value());
    }
    for (const auto& l : doc.lines) {
        Fnv h;
        h.Value(l.sheet), h.Value(l.x1), h.Value(l.y1), h.Value(l.x2), h.Value(l.y2);
        r.words.push_back(h.value());
    }
    r.words.push_back(static_cast<uint64_t>(doc.sheets) << 1 | (doc.aborted ? 1 : 0));
    const auto kept = std::make_shared<const RecordingDevice::Document>(std::move(doc));
    r.describe = [kept](size_t i) {
        const RecordingDevice::Document& d = *kept;
        std::ostringstream s;
        if (i < d.texts.size()) {
            const auto& t = d.texts[i];
            s << "sheet " << t.sheet << ", row " << t.row << ", column " << t.col;
        } else if (i - d.texts.size() < d.lines.size()) {
            const auto& l = d.lines[i - d.texts.size()];
            s << "sheet " << l.sheet << ", rule at row " << l.row << " from column " << l.col1 << " to "
              << l.col2;
        } else {
            s << "the count of sheets";
        }
        return s.str();
    };
    r.shown = [kept](size_t i) {
        const RecordingDevice::Document& d = *kept;
        if (i < d.texts.size()) return Shown(d.texts[i].text);
        if (i - d.texts.size() < d.lines.size()) return std::string();  // a rule is its place
        return std::to_string(d.sheets) + (d.aborted ? ", aborted" : "");
    };
    r.first = [owner = Owner(name), describe = r.describe](size_t i) { return owner + ", " + describe(i); };
    return r;
}

// A bank's spreadsheet file: its lines.
Record CellsRecord(const std::string& name, std::string bytes) {
    Record r;
    r.name = name;
    std::vector<std::pair<size_t, size_t>> lines;  // start and length in the file
    for (size_t at = 0; at < bytes.size();) {
        size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) end = bytes.size();
        lines.emplace_back(at, end - at);
        Fnv h;
        h.Bytes(bytes.data() + at, end - at);
        r.words.push_back(h.value());
        at = end + 2;
    }
    r.words.push_back(bytes.size());
    const auto kept = std::make_shared<const std::pair<std::vector<std::pair<size_t, size_t>>, std::string>>(
        std::move(lines), std::move(bytes));
    r.describe = [kept](size_t i) {
        return i < kept->first.size() ? "line " + std::to_string(i + 1) : std::string("the file's length");
    };
    r.shown = [kept](size_t i) {
        const auto& [at, text] = *kept;
        return i < at.size() ? Shown(text.substr(at[i].first, at[i].second)) : std::to_string(text.size());
    };
    r.first = [owner = Owner(name), describe = r.describe](size_t i) { return owner + ", " + describe(i); };
    return r;
}

std::string FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot read " << file;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// What a player sees after the quarter gs has just run, on a copy of the state left as the end of
// a run to that quarter leaves it (the game's settings read back for that quarter, which labels
// the periods): the visible tables, then, from the first quarter the teams decide, the reports of
// that quarter printed as the report dialog prints them with every page and both instructor jobs
// ticked, and the spreadsheet files. Before that quarter the game is the industry's history, run
// with one bank when the game stands there: a whole run's state then is not what a player sees.
std::vector<Record> VisibleRecords(const GameState& gs) {
    auto copy = std::make_unique<GameState>(gs);
    const int cycle = copy->model.gcurrentcycle;
    ReadGameSettings(SettingsTargetOf(*copy), copy->catalogue.ggameindex, cycle);
    copy->model.glastruncycle = static_cast<int16_t>(cycle);
    copy->model.gcurrentcycle = static_cast<int16_t>(cycle + 1);
    KeepRunResult(*copy);

    std::vector<Record> records;
    ForEachVisibleTable(
        *copy, [&](const char* name, const auto& a) { records.push_back(TableRecord(Flatten(name, a))); });
    if (cycle < endtoend::kFirstDecidedCycle) return records;

    RecordingDevice device;
    RegistryStore registry;
    test::PrintEveryReport(*copy, device, registry, true);
    EXPECT_EQ(copy->printOutcome.gprintfailed, 0) << copy->printOutcome.gprintproblem;

    // A document per bank, then the instructor's two.
    const int banks = copy->model.gnumberofbanks;
    EXPECT_EQ(device.documents.size(), static_cast<size_t>(banks) + 2);
    for (size_t i = 0; i < device.documents.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        const std::string name = n <= banks ? "bank" + std::to_string(n) + ".pages"
                                            : "instructor" + std::to_string(n - banks) + ".pages";
        records.push_back(DocumentRecord(name, std::move(device.documents[i])));
    }
    for (int b = 1; b <= banks; ++b) {
        const std::filesystem::path file = BankCsvFileName(ReportFileNamingOf(copy->run), b);
        records.push_back(CellsRecord("bank" + std::to_string(b) + ".cells", FileBytes(file)));
        std::filesystem::remove(file);
    }
    return records;
}

// Records what a player sees after every quarter (when run is given) and hashes the whole state.
class QuarterRecorder : public RunObserver {
  public:
    QuarterRecorder(GameRun* run, Fnv& whole) : run_(run), whole_(whole) {}
    // The store whose run is recorded: its printed reports are part of what is recorded.
    void Attach(const GameState& gs) { gs_ = &gs; }
    void QuarterCompleted(const ModelState&) override {
        const GameState& gs = *gs_;
        HashModel(gs, whole_);
        if (!run_) return;
        char label[16];
        std::snprintf(label, sizeof label, "%d.%d", gs.model.gcuryear, gs.model.gcurquarter);
        run_->quarters.push_back(label);
        run_->records.push_back(VisibleRecords(gs));
    }

  private:
    GameRun* run_;
    Fnv& whole_;
    const GameState* gs_ = nullptr;
};

// ---- The record on disk ----

std::filesystem::path GoldenDir() {
    return test::DataDir() / "golden";
}

bool Recording() {
    const char* v = std::getenv("TLX_GOLDEN_RECORD");
    return v && *v && std::string(v) != "0";
}

std::vector<FixtureVariant> GoldenGames() {
    std::vector<FixtureVariant> games;
    for (int economy = 1; economy <= 8; ++economy) {
        for (int position = 1; position <= 2; ++position) {
            for (bool competitive : {false, true}) {
                FixtureVariant setup;
                setup.economy = economy;
                setup.position = position;
                setup.competitive = competitive;
                games.push_back(setup);
            }
        }
    }
    return games;
}

class GoldenGameTest : public testing::TestWithParam<FixtureVariant> {};

TEST_P(GoldenGameTest, ShowsTheRecordedFigures) {
    const FixtureVariant& setup = GetParam();
    const std::string name = setup.Name();
    FixtureGame game(test::ScratchDir("golden_" + name), setup);
    GameRun run;
    Fnv whole;
    QuarterRecorder recorder(&run, whole);
    // The teacher's path: the program starts on the game's folder and its Run button runs the
    // quarter the settings file holds, reading and writing the file as every Run does.
    game.Start(endtoend::kLastCycle);
    test::WindowProgram program;
    GameState& gs = program.State();
    recorder.Attach(gs);
    program.RunButton(&recorder);
    ASSERT_EQ(program.Commands().View().status.rfind("Finished Running Cycle 4.4", 0), 0u)
        << name << ": " << program.Commands().View().status;
    ASSERT_TRUE(test::RunSucceeded(gs.model)) << name;
    ASSERT_TRUE(gs.run.Holds()) << name;
    HashModel(gs, whole);
    const std::shared_ptr<const ModelState> firstRun = gs.run.model;

    const std::filesystem::path file = GoldenDir() / (name + ".txt");
    const std::string text = RecordText(name, run);
    if (Recording()) {
        std::ofstream(file, std::ios::binary) << text;
        std::printf("[ recorded ] %s\n", file.string().c_str());
    } else {
        GameRecord recorded;
        std::string why;
        if (!ReadRecord(file, &recorded, &why)) {
            ADD_FAILURE() << "the record cannot be read: " << why
                          << "\nA damaged record is restored from the repository, not re-recorded.";
        } else if (FileBytes(file) != text) {
            ADD_FAILURE() << FailureText(name, recorded, run);
        }
    }

    // The Run button again, once the teacher has typed the last quarter into the period box: the
    // reset leaves nothing of the first run that the second could see, in any table of the model
    // at the close of any quarter or after the run, nor in the run's result.
    Fnv again;
    QuarterRecorder againRecorder(nullptr, again);
    againRecorder.Attach(gs);
    ASSERT_TRUE(program.Commands().PeriodLeave("4.4")) << name << ": " << program.Commands().View().status;
    program.RunButton(&againRecorder);
    ASSERT_TRUE(test::RunSucceeded(gs.model)) << name;
    ASSERT_TRUE(gs.run.Holds()) << name;
    HashModel(gs, again);
    EXPECT_EQ(again.value(), whole.value()) << name << ": a second run on the same state";
    EXPECT_TRUE(test::ModelStatesIdentical(*gs.run.model, *firstRun)) << name << ": the second run's result";
}

INSTANTIATE_TEST_SUITE_P(Games, GoldenGameTest, testing::ValuesIn(GoldenGames()),
                         [](const testing::TestParamInfo<FixtureVariant>& c) { return c.param.Name(); });

// The reports recorded after a quarter of a whole run are those a game run to that quarter prints.
TEST(GoldenStateTest, TheRecordOfAQuarterIsWhatARunToItShows) {
    FixtureVariant setup;
    setup.economy = 3;
    setup.position = 2;
    setup.competitive = true;
    FixtureGame game(test::ScratchDir("golden_quarter"), setup);
    GameRun run;
    Fnv whole;
    QuarterRecorder recorder(&run, whole);
    game.Start(endtoend::kLastCycle);
    test::WindowProgram program;
    recorder.Attach(program.State());
    program.RunButton(&recorder);
    ASSERT_TRUE(test::RunSucceeded(program.State().model));
    // The first quarter the teams decide, one in the middle and the last.
    for (const auto& [cycle, label] : {std::pair{6, "2.2"}, std::pair{11, "3.3"}, std::pair{16, "4.4"}}) {
        auto gs = game.Run(cycle);
        ASSERT_TRUE(test::RunSucceeded(gs->model));
        ASSERT_EQ(gs->model.gcurrentcycle, cycle);
        const std::vector<Record> shown = VisibleRecords(*gs);
        ASSERT_EQ(run.quarters[cycle - 1], label);
        const std::vector<Record>& recorded = run.records[cycle - 1];
        ASSERT_EQ(shown.size(), recorded.size());
        EXPECT_GT(shown.size(), 40u);
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].name, recorded[i].name);
            EXPECT_EQ(shown[i].words, recorded[i].words) << label << " " << shown[i].name;
        }
    }
}

// A small game's visible tables with a bank's page and spreadsheet, recorded for quarters 2.3 and
// 2.4: what a test changes in the state or the page moves quarter 2.4 alone. The bank vectors and
// decisions differ between the quarters (their blocks are recorded as sums), the indicators and
// the page do not (recorded as the quarter before), and the coefficients are zero in 2.4 alone.
class FirstDifferenceTest : public testing::Test {
  protected:
    FirstDifferenceTest() {
        doc.sheets = 2;
        for (int i = 0; i < 50; ++i)
            doc.texts.push_back({1 + i / 25,
                                 100.0 * i,
                                 100.0 * (i % 25),
                                 i / 10.0,
                                 double(i % 25),
                                 "text " + std::to_string(i),
                                 {},
                                 1,
                                 1,
                                 0});
        auto before = std::make_unique<GameState>(*gs);
        Fill(before->model, 1000);
        for (size_t i = 0; i < decltype(ModelState::P)::size; ++i) before->model.P.data()[i] = 1.0f;
        Fill(gs->model, 0);
        was.quarters = {"2.3", "2.4"};
        was.records = {Quarter(*before, doc), Quarter(*gs, doc)};
        const auto path = test::ScratchDir("golden_first_difference") / "game.txt";
        std::ofstream(path, std::ios::binary) << RecordText("game", was);
        EXPECT_TRUE(ReadRecord(path, &recorded));
    }

    // Every value of oo, dd and d other than zero and other than in the quarter another base makes.
    static void Fill(ModelState& m, float base) {
        const auto fill = [base](auto& a) {
            for (size_t i = 0; i < std::remove_reference_t<decltype(a)>::size; ++i)
                a.data()[i] = base + 1.0f + 0.5f * static_cast<float>(i);
        };
        fill(m.oo), fill(m.dd), fill(m.d);
    }

    static std::vector<Record> Quarter(const GameState& state, const RecordingDevice::Document& page) {
        std::vector<Record> records;
        ForEachVisibleTable(state, [&](const char* name, const auto& a) {
            records.push_back(TableRecord(Flatten(name, a)));
        });
        records.push_back(DocumentRecord("bank1.pages", page));
        records.push_back(CellsRecord("bank1.cells",
                                      "\xa0"
                                      "a,1\r\n\xa0"
                                      "b,2\r\n"));
        return records;
    }

    // A run whose quarter 2.4 shows state and page.
    GameRun Showing(const GameState& state, const RecordingDevice::Document& page) const {
        GameRun now;
        now.quarters = was.quarters;
        now.records = {was.records[0], Quarter(state, page)};
        return now;
    }

    std::unique_ptr<GameState> gs = MakeGameState();
    RecordingDevice::Document doc;
    GameRun was;
    GameRecord recorded;
};

// The record as written is the record read: every line, with a word per block of its values.
TEST_F(FirstDifferenceTest, ReadsTheRecordItWrites) {
    ASSERT_EQ(recorded.quarters, was.quarters);
    for (size_t q = 0; q < was.quarters.size(); ++q) {
        const auto& lines = recorded.lines.at(was.quarters[q]);
        ASSERT_EQ(lines.size(), was.records[q].size());
        for (const Record& r : was.records[q]) {
            const Recorded& line = lines.at(r.name);
            EXPECT_EQ(line.count, r.words.size()) << r.name;
            EXPECT_EQ(line.hash, r.Hash()) << r.name;
            EXPECT_EQ(line.blocks.size(), (r.words.size() + kBlock - 1) / kBlock) << r.name;
        }
    }
    // Quarter 2.4 holds each kind of block word: a table's sums with a check per value, a
    // report's sums alone.
    const std::vector<std::string>& oo = recorded.lines.at("2.4").at("oo").blocks;
    EXPECT_TRUE(IsSums(oo[0].substr(0, kSumsDigits))) << oo[0];
    EXPECT_EQ(oo[0].substr(kSumsDigits, 1), ":") << oo[0];
    EXPECT_EQ(ChecksOf(oo[0]).size(), kBlock) << oo[0];
    EXPECT_EQ(ChecksOf(oo.back()).size(), (decltype(ModelState::oo)::size - 1) % kBlock + 1) << oo.back();
    EXPECT_TRUE(IsSums(recorded.lines.at("2.3").at("bank1.pages").blocks[0]));
    EXPECT_EQ(recorded.lines.at("2.4").at("E").blocks[0], "=");
    EXPECT_EQ(recorded.lines.at("2.4").at("P").blocks[0], "0");
    EXPECT_EQ(recorded.lines.at("2.4").at("bank1.pages").blocks[0], "=");

    // A line of another form is not read as a record; the same lines of the right form are.
    const std::string sums = "0001000200030004", checks64(kBlock, 'c');
    const struct {
        std::string line;
        bool read;
    } lines[] = {
        {"2.4 oo 3 0123456789abcdef " + sums + ":a0f\n", true},
        {"2.4 oo 65 0123456789abcdef 0 " + sums + ":7\n", true},
        {"2.4 bank1.pages 3 0123456789abcdef " + sums + "\n", true},
        {"2.4 oo 65 0123456789abcdef =\n", false},                  // a block too few
        {"2.4 oo 3 0123456789abcdef " + sums + ":a0f =\n", false},  // a block too many
        {"2.4 oo 3 0123456789abcdef x\n", false},
        {"2.4 oo 3 12 =\n", false},
        {"2.4 oo 99999999999999999999 0123456789abcdef =\n", false},  // a count past any file
        {"2.4 oo 3 0123456789abcdef " + sums + "\n", false},          // a table's sums without checks
        {"2.4 oo 3 0123456789abcdef " + sums + ":a0\n", false},       // a check too few
        {"2.4 oo 3 0123456789abcdef " + sums + ":a0f1\n", false},     // a check too many
        {"2.4 oo 65 0123456789abcdef " + sums + ":" + checks64 + " " + sums + ":" + checks64 + "\n",
         false},                                                           // the last block's count
        {"2.4 oo 3 0123456789abcdef " + sums + ":a0g\n", false},           // not hex
        {"2.4 oo 3 0123456789abcdef " + sums + ":A0F\n", false},           // not as written
        {"2.4 oo 3 0123456789abcdef " + sums + ";a0f\n", false},           // another mark
        {"2.4 bank1.pages 3 0123456789abcdef " + sums + ":a0f\n", false},  // a report's checks
    };
    const auto dir = test::ScratchDir("golden_bad_line");
    for (const auto& l : lines) {
        std::ofstream(dir / "game.txt", std::ios::binary) << l.line;
        GameRecord read;
        EXPECT_EQ(ReadRecord(dir / "game.txt", &read), l.read) << l.line;
    }

    // A damaged file is refused with its name, the number of the line at fault and what is wrong
    // there, so that a failure is not taken for figures that moved.
    const std::string good = "2.4 oo 3 0123456789abcdef " + sums + ":a0f\n";
    const std::string head = "# a comment\n" + good;
    const struct {
        std::string text;
        std::string where;  // after the file's name
        std::string what;
    } damaged[] = {
        {head + "2.4 oo 3 0123456789abcdef " + sums + ":a0", ":3: ", "cut short"},  // the last line cut
        {head + "2.4 oo 3 0123456789abcdef " + sums, ":3: ", "cut short"},          // ... at a word's end
        {head + good.substr(0, 20) + "\n" + good, ":3: ", "hash"},                  // cut in the middle
        {head + "2.4 oo 3 0123456789abcdef " + sums + ":a0f\n2.4 P 1 0123456789abcdef hello\n",
         ":4: ", "\"hello\""},
        {head + "2.4 oo 99999999999999999999 0123456789abcdef =\n", ":3: ", "99999999999999999999"},
        {head + "2.4 oo 999999999999999999 0123456789abcdef =\n", ":3: ", "1 block words"},
        {head + "2.4 oo 3 0123456789ABCDEF " + sums + ":a0f\n", ":3: ", "hash"},
        {"", ": ", "holds no record"},
        {"# only a comment\n", ": ", "holds no record"},
    };
    for (const auto& d : damaged) {
        const auto file = dir / "damaged.txt";
        std::ofstream(file, std::ios::binary) << d.text;
        GameRecord read;
        std::string why;
        EXPECT_FALSE(ReadRecord(file, &read, &why)) << d.text;
        EXPECT_EQ(why.rfind(file.string() + d.where, 0), 0u) << why;
        EXPECT_NE(why.find(d.what), std::string::npos) << why;
    }
    std::string why;
    GameRecord read;
    EXPECT_FALSE(ReadRecord(dir / "missing.txt", &read, &why));
    EXPECT_EQ(why, (dir / "missing.txt").string() + ": cannot be opened");
}

// The locating arithmetic: one or two moved values of a block are found with their places, three
// are not taken for fewer (the first whose check moved is named as that); a value of a block
// recorded as the quarter before is told with its recorded value, a page's text by sheet, row and
// column.
TEST_F(FirstDifferenceTest, NamesTheQuarterRecordAndPlace) {
    // oo(3, 412) moved in the second quarter; d moved in two places of a block, dd in three; E and
    // a text of the page moved.
    gs->model.oo(3, 412) = 1.5f;
    gs->model.d(5, 70) = 1e-45f;
    gs->model.d(5, 72) = 2e-45f;
    gs->model.dd(2, 10) = gs->model.dd(2, 11) = gs->model.dd(2, 12) = 1;
    gs->model.E(3, 0) = 1;
    doc.texts[30].text = "moved";
    const std::string text = FirstDifference(recorded, Showing(*gs, doc)).details;
    EXPECT_NE(text.find("quarter 2.4, oo, oo(3, 412): bank 3, item 412 RealEstateLoanLadder + 25, now 1.5"),
              std::string::npos)
        << text;
    EXPECT_NE(
        text.find("quarter 2.4, d, d(5, 70): bank 5, decision 70 SecuritiesSale + 18, now 1.40129846e-45 "
                  "(0x00000001); d(5, 72): bank 5, decision 72 SecuritiesSale + 20, now"),
        std::string::npos)
        << text;
    EXPECT_NE(
        text.find("quarter 2.4, dd, dd(2, 10): bank 2, item 10, now 1 (0x3f800000), the first value whose "
                  "check moved in its values 257 to 320 (one before it there may have moved unseen"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("quarter 2.4, E, E(3, 0): indicator 3"), std::string::npos) << text;
    EXPECT_NE(text.find("column 0, recorded 0 (0x00000000), now 1 (0x3f800000)"), std::string::npos) << text;
    EXPECT_NE(
        text.find("quarter 2.4, bank1.pages, sheet 2, row 5, column 3, recorded \"text 30\", now \"moved\""),
        std::string::npos)
        << text;
    EXPECT_EQ(text.find("bank1.cells"), std::string::npos) << text;
    EXPECT_EQ(text.find("2.3"), std::string::npos) << text;
}

// A failure opens with the quarter first moved and there, in the first record that moved, the bank
// and the item, by the name the code gives it, of the first value that moved, however many moved
// after it; where more than two moved in its block of a table, the first whose check moved, said
// to be that; where each of them kept its check, the block; where no record tells, the records
// that moved and the banks whose reports moved.
TEST_F(FirstDifferenceTest, OpensWithTheQuarterBankAndItemFirstMoved) {
    using Move = std::function<void(ModelState&, RecordingDevice::Document&)>;
    const auto manyAfter = [](ModelState& m) {
        for (int b = 1; b <= 8; ++b)
            for (int k = 100; k <= 1000; ++k) m.oo(b, k) = -1;
        for (int b = 0; b <= 8; ++b) m.d(b, PrimeLoanRate) = m.dd(b, 3) = -1;
        m.E(MarketPrimeLoanRate, 1) = 8;
    };
    // The values the rows below put in oo(1, 40..42) keep or move their checks as the rows say.
    const auto check = [](float v) { return CheckDigit(std::bit_cast<uint32_t>(v)); };
    ASSERT_EQ(check(7), check(gs->model.oo(1, 40)));
    ASSERT_NE(check(7), check(gs->model.oo(1, 41)));
    ASSERT_NE(check(7), check(gs->model.oo(1, 23)));
    ASSERT_EQ(check(18), check(gs->model.oo(1, 41)));
    ASSERT_EQ(check(31), check(gs->model.oo(1, 42)));
    const std::string unseen =
        ", the first value whose check moved in oo values 1025 to 1088 (one before it there may have moved "
        "unseen: a moved value keeps its check 1 time in 16)";
    const struct {
        const char* what;
        Move move;
        std::string headline;
        std::function<void(GameRun&)> alsoRun = nullptr;
    } cases[] = {
        {"an item of a bank", [](ModelState& m, auto&) { m.oo(3, NetIncome) = 1.5f; },
         "bank 3, oo item 43 NetIncome (oo(3, 43)), now 1.5 (0x3fc00000)"},
        {"an item without a name", [](ModelState& m, auto&) { m.oo(4, 467) = 2; },
         "bank 4, oo item 467 (oo(4, 467)), now 2 (0x40000000)"},
        {"a slot of a ladder in dd", [](ModelState& m, auto&) { m.dd(2, SyndicatedAmountLadder + 2) = 2; },
         "bank 2, dd item 22 SyndicatedAmountLadder + 2 (dd(2, 22)), now 2 (0x40000000)"},
        {"a decision", [](ModelState& m, auto&) { m.d(5, PrimeLoanRate) = 9.5f; },
         "bank 5, decision 6 PrimeLoanRate (d(5, 6)), now 9.5 (0x41180000)"},
        {"an indicator as the quarter before", [](ModelState& m, auto&) { m.E(MarketPrimeLoanRate, 1) = 8; },
         "indicator 5 MarketPrimeLoanRate of E, column 1, one for every bank (E(5, 1)), recorded 0 "
         "(0x00000000), now 8 (0x41000000)"},
        {"a coefficient recorded as zeros", [](ModelState& m, auto&) { m.P(300) = 3; },
         "P(300), recorded 0 (0x00000000), now 3 (0x40400000)"},
        {"a text of a page",
         [](ModelState&, RecordingDevice::Document& page) { page.texts[30].text = "moved"; },
         "bank 1's pages, sheet 2, row 5, column 3, recorded \"text 30\", now \"moved\""},
        {"many values of a record, the first alone in its block",
         [&](ModelState& m, auto&) {
             m.oo(1, NetIncome) = 4;
             manyAfter(m);
         },
         "bank 1, oo item 43 NetIncome (oo(1, 43)), now 4 (0x40800000)"},
        {"many values of a record, two first in their block",
         [&](ModelState& m, auto&) {
             m.oo(1, NetIncome) = 4;
             m.oo(1, 45) = 5;
             manyAfter(m);
         },
         "bank 1, oo item 43 NetIncome (oo(1, 43)), now 4 (0x40800000)"},
        {"many values of a record as the quarter before",
         [](ModelState& m, auto&) {
             for (int k = MarketPrimeLoanRate; k <= 60; ++k) m.E(k, 0) = m.E(k, 1) = 8;
         },
         "indicator 5 MarketPrimeLoanRate of E, column 0, one for every bank (E(5, 0)), recorded 0 "
         "(0x00000000), now 8 (0x41000000)"},
        {"many texts of a page",
         [](ModelState&, RecordingDevice::Document& page) {
             for (int i = 20; i < 50; ++i) page.texts[i].text = "moved";
         },
         "bank 1's pages, sheet 1, row 20, column 2, recorded \"text 20\", now \"moved\""},
        {"many values of a table's block, the first whose check moved",
         [&](ModelState& m, auto&) {
             for (int k = 41; k <= 60; ++k) m.oo(1, k) = 7;
             manyAfter(m);
         },
         "bank 1, oo item 41 ApplicableTaxes (oo(1, 41)), now 7 (0x40e00000)" + unseen},
        {"many values of a table's block, the first of the block",
         [&](ModelState& m, auto&) {
             m.oo(1, 23) = 7;
             for (int k = 41; k <= 60; ++k) m.oo(1, k) = 7;
             manyAfter(m);
         },
         "bank 1, oo item 23 InterestOnCapitalNotes (oo(1, 23)), now 7 (0x40e00000)"},
        {"values of a table's block, the first keeping its check by chance",
         [&](ModelState& m, auto&) {
             m.oo(1, 40) = m.oo(1, 41) = m.oo(1, 42) = 7;
             manyAfter(m);
         },
         "bank 1, oo item 41 ApplicableTaxes (oo(1, 41)), now 7 (0x40e00000)" + unseen},
        {"values of a table's block, all keeping their checks by chance",
         [&](ModelState& m, auto&) {
             m.oo(1, 40) = 7, m.oo(1, 41) = 18, m.oo(1, 42) = 31;
             manyAfter(m);
         },
         "oo values 1025 to 1088, from bank 1, oo item 23 InterestOnCapitalNotes (oo(1, 23)) to bank 1, oo "
         "item 86 LoanEndBalance + 2 (oo(1, 86)): more than two of them moved"},
        {"a record no longer made", [](ModelState&, auto&) {},
         "where the record cannot tell: bank1.cells (recorded, no longer made); the reports of bank 1 moved",
         [](GameRun& run) { run.records[1].pop_back(); }},
        {"a block as the quarter before, where the run skipped that quarter",
         [](ModelState& m, auto&) { m.E(MarketPrimeLoanRate, 1) = 8; }, "E, where its blocks cannot tell",
         [](GameRun& run) {
             run.quarters.erase(run.quarters.begin());
             run.records.erase(run.records.begin());
         }},
        {"a quarter not in the record", [](ModelState&, auto&) {}, "which is not in the record",
         [](GameRun& run) { run.quarters[1] = "2.5"; }},
    };
    for (const auto& c : cases) {
        auto state = std::make_unique<GameState>(*gs);
        RecordingDevice::Document page = doc;
        c.move(state->model, page);
        GameRun now = Showing(*state, page);
        if (c.alsoRun) c.alsoRun(now);
        const std::string text = FailureText("game", recorded, now);
        const std::string quarter = now.quarters.back();
        EXPECT_EQ(text.substr(0, text.find('\n')), "first moved: quarter " + quarter + ", " + c.headline)
            << c.what << "\n"
            << text;
        EXPECT_EQ(text.find("2.3"), std::string::npos) << c.what << "\n" << text;
    }

    // A record file cut short at the end of a line reads whole: its last quarter lacks the records
    // after the cut and the quarters after it are missing. The opening line says so rather than
    // have the reports seem to have moved alone.
    GameRecord cut = recorded;
    cut.quarters.pop_back();
    cut.lines.erase("2.4");
    cut.lines.at("2.3").erase("bank1.cells");
    const std::string text = FailureText("game", cut, Showing(*gs, doc));
    EXPECT_EQ(text.substr(0, text.find('\n')),
              "first moved: quarter 2.3, where the record cannot tell: bank1.cells (not in the record); the "
              "reports of bank 1 moved; the record ends in this quarter, as a record file cut short would")
        << text;
}

}  // namespace
}  // namespace tlx

// Golden hashes of the model: every byte of the numeric tables after every quarter of each
// fixture game (eight economies, two starting positions, both modes), folded into one 64-bit hash
// per game. A speed-up of the model must leave every hash as it stands; a change that is meant
// to move a figure records the new hashes and says why in its commit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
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

// Every numeric table and scalar the model reads or writes.
void HashModel(const GameState& gs, Fnv& h) {
#define TLX_T(x) h.Table(gs.x)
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
    for (const Single* s : {&gs.gcompcount, &gs.ge48, &gs.ge49, &gs.ggap, &gs.gtemp1, &gs.gtemp2, &gs.gtemp3,
                            &gs.gtemp4, &gs.gtemp5, &gs.gcurcycle, &gs.glowp, &gs.glowd, &gs.gcpiratio,
                            &gs.gbranchgrowth, &gs.glowreturnflag, &gs.gnewloanratio, &gs.gtemp6})
        h.Value(s->f());
    for (const int16_t* i : {&gs.gcurrentcycle, &gs.gcuryear, &gs.gcurquarter, &gs.glastruncycle,
                             &gs.grunfailed, &gs.gcompgroups, &gs.ggroupfirst, &gs.ggrouplast})
        h.Value(*i);
    h.Bytes(gs.grunmessage.data(), gs.grunmessage.size());
}

class QuarterHasher : public RunObserver {
  public:
    explicit QuarterHasher(Fnv& h) : h_(h) {}
    void QuarterCompleted(const GameState& gs) override { HashModel(gs, h_); }
    bool WriteSetting(const GameState&, const std::string&, const std::string&) override { return true; }

  private:
    Fnv& h_;
};

// The hashes of the model as it stood when they were recorded, by game name.
const std::map<std::string, uint64_t> kGolden = {
    {"e1p1n", 0xc924150cb37619caULL}, {"e1p1c", 0x307ae8c79d4ae15cULL}, {"e1p2n", 0x1a2b3650e1acf769ULL},
    {"e1p2c", 0x1e6c35bdccc42be5ULL}, {"e2p1n", 0xea46e573bbda92c1ULL}, {"e2p1c", 0x15883276bdfd3531ULL},
    {"e2p2n", 0x9161ea4076f86924ULL}, {"e2p2c", 0x12853182f38a8d40ULL}, {"e3p1n", 0x26b44b4fdce6dd8eULL},
    {"e3p1c", 0xefc9fb738eba1ccaULL}, {"e3p2n", 0xa91a523ed302d66eULL}, {"e3p2c", 0xd7ef60e17df1bc97ULL},
    {"e4p1n", 0x521ea18499f8a973ULL}, {"e4p1c", 0xe8da21bd3328da59ULL}, {"e4p2n", 0x62a7b081db2b3948ULL},
    {"e4p2c", 0x49d4db1332585880ULL}, {"e5p1n", 0xc531221dbf193b21ULL}, {"e5p1c", 0x45cdda769df46c61ULL},
    {"e5p2n", 0x7189b0a16fc2fe38ULL}, {"e5p2c", 0x641cd70996475942ULL}, {"e6p1n", 0xa490ed31b250bb25ULL},
    {"e6p1c", 0xc75aa4d98c3b8dc7ULL}, {"e6p2n", 0xb77309e860a602f3ULL}, {"e6p2c", 0x162d5c4f027f3ba2ULL},
    {"e7p1n", 0x7677a695dc1a7bbbULL}, {"e7p1c", 0x3c88475a12299edbULL}, {"e7p2n", 0xb434fd2cc005a8d5ULL},
    {"e7p2c", 0x7d639dcb90267f57ULL}, {"e8p1n", 0xa66c05e4cc03ab34ULL}, {"e8p1c", 0x394eb0c20833df7dULL},
    {"e8p2n", 0x4e931489197e78edULL}, {"e8p2c", 0x2aa05f1db42d6351ULL},
};

TEST(GoldenStateTest, EveryGameEndsInTheRecordedBits) {
    std::vector<std::string> changed;
    std::string table;
    for (int economy = 1; economy <= 8; ++economy) {
        for (int position = 1; position <= 2; ++position) {
            for (bool competitive : {false, true}) {
                GameSetup setup;
                setup.economy = economy;
                setup.position = position;
                setup.competitive = competitive;
                FixtureGame game(test::ScratchDir("golden_" + setup.Name()), setup);
                Fnv h;
                QuarterHasher hasher(h);
                auto gs = game.Run(endtoend::kLastCycle, &hasher);
                ASSERT_TRUE(test::RunSucceeded(*gs)) << setup.Name();
                HashModel(*gs, h);
                char line[64];
                std::snprintf(line, sizeof line, "    {\"%s\", 0x%016llxULL},\n", setup.Name().c_str(),
                              static_cast<unsigned long long>(h.value()));
                table += line;
                const auto it = kGolden.find(setup.Name());
                if (it == kGolden.end() || it->second != h.value()) changed.push_back(setup.Name());

                // The Run command again on the same state: the reset leaves nothing of the first run
                // that the second could see.
                Fnv again;
                QuarterHasher againHasher(again);
                gs->gcurrentcycle = endtoend::kLastCycle;
                ResetGameState(*gs);
                RunCycle(*gs, &againHasher);
                ASSERT_TRUE(test::RunSucceeded(*gs)) << setup.Name();
                HashModel(*gs, again);
                EXPECT_EQ(again.value(), h.value()) << setup.Name() << ": a second run on the same state";
            }
        }
    }
    EXPECT_TRUE(changed.empty()) << changed.size() << " games end in other bits, first " << changed.front()
                                 << "; the hashes of this build:\n"
                                 << table;
}

}  // namespace
}  // namespace tlx

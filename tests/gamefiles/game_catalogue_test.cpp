// The game catalogue: which sections are games, their order, long names, the bounds of the name
// lookup and the header reader, and the limit of 99 listed games.
#include "gamefiles/game_catalogue.h"

#include <gtest/gtest.h>

#include "gamefiles/settings_text.h"
#include "platform/write_failure.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

using test::WriteAll;

struct Catalogue {
    explicit Catalogue(const std::string& name, const std::string& bytes) : gs(MakeGameState()) {
        const auto dir = test::ScratchDir(name);
        gs->ginifile = (dir / "GAMEINI.TLX").string();
        WriteAll(gs->ginifile, bytes);
    }
    std::unique_ptr<GameState> gs;
};

TEST(GameCatalogueTest, ListsNamedSectionsInAscendingNumber) {
    Catalogue c("catalogue_order",
                "[Data]\r\nPattern=03\r\n"
                "[DATA03]\r\nName=Spring\r\n"
                "[DATA05]\r\nName=\r\nCurrentCycle=9\r\n"
                "[DATA06]\r\nCurrentCycle=9\r\n"
                "[DATA01]\r\nNAME=Fall\r\n"
                "[data07]\r\nname=Summer\r\n"
                "[DATA08]\r\nName=" +
                    std::string(600, 'x') + "\r\n");
    GameState& gs = *c.gs;
    ScanGames(gs);
    ASSERT_EQ(gs.ggamecount, 4);
    const struct {
        int number;
        std::string name;
    } expected[] = {{1, "Fall"}, {3, "Spring"}, {7, "Summer"}, {8, std::string(511, 'x')}};
    for (int p = 1; p <= 4; ++p) {
        EXPECT_EQ(gs.ggamenum(p), expected[p - 1].number) << p;
        EXPECT_EQ(GetGameName(gs, p), expected[p - 1].name) << p;
    }
    EXPECT_EQ(gs.gpattern, "03");
    EXPECT_EQ(gs.ggamenum(0), 0);
}

TEST(GameCatalogueTest, NameLookupUsesTheBoundsOfTheNameTable) {
    Catalogue c("catalogue_names", "[DATA01]\r\nName=Fall\r\n");
    GameState& gs = *c.gs;
    gs.ggamename(100) = "last slot";
    ScanGames(gs);
    EXPECT_EQ(GetGameName(gs, 0), "");
    EXPECT_EQ(GetGameName(gs, 101), "");
    EXPECT_EQ(GetGameName(gs, 2), "");  // past the count: what the table holds
    EXPECT_EQ(GetGameName(gs, 100), "last slot");
}

TEST(GameCatalogueTest, MissingFileListsNothing) {
    auto gs = MakeGameState();
    gs->ginifile = (test::ScratchDir("catalogue_missing") / "GAMEINI.TLX").string();
    gs->ggamecount = 5;
    ScanGames(*gs);
    EXPECT_EQ(gs->ggamecount, 0);
    EXPECT_EQ(gs->gpattern, "");
}

TEST(GameCatalogueTest, ReadsTheHeaderOfAPosition) {
    Catalogue c("catalogue_header",
                "[DATA00]\r\nName=Zero\r\nInstructor=Z\r\n"
                "[DATA04]\r\nName=Four\r\ninstructor=Dr. Ames\r\nASSISTANT=Bo\r\ncourse=Fin 430\r\n");
    GameState& gs = *c.gs;
    ScanGames(gs);
    ReadGameHeader(gs, 2);
    EXPECT_EQ(gs.ggamenumber, 4);
    EXPECT_EQ(gs.gsection, "DATA04");
    EXPECT_EQ(gs.ggamename1, "Four");
    EXPECT_EQ(gs.ginstructor, "Dr. Ames");
    EXPECT_EQ(gs.gassistant, "Bo");
    EXPECT_EQ(gs.gcourse, "Fin 430");
    EXPECT_EQ(gs.gsectionname, "");

    // Position 0 holds game number 0.
    ReadGameHeader(gs, 0);
    EXPECT_EQ(gs.gsection, "DATA00");
    EXPECT_EQ(gs.ginstructor, "Z");

    for (int idx : {-1, 100}) {
        ReadGameHeader(gs, idx);
        EXPECT_EQ(gs.gsection, "DATA00");
        EXPECT_EQ(gs.ginstructor, "Z");
    }
}

TEST(GameCatalogueTest, ListsAtMost99GamesAndSaysSo) {
    std::string bytes;
    for (int n = 0; n <= 99; ++n) bytes += "[DATA" + TwoDigits(n) + "]\r\nName=Game " + TwoDigits(n) + "\r\n";
    Catalogue c("catalogue_full", bytes);
    GameState& gs = *c.gs;
    ScanGames(gs);
    EXPECT_EQ(gs.ggamecount, 99);
    EXPECT_EQ(gs.ggamenum(99), 98);
    EXPECT_EQ(GetGameName(gs, 99), "Game 98");
    EXPECT_EQ(GetGameName(gs, 100), "");
    EXPECT_NE(gs.gsettingsnote.find("game 99"), std::string::npos) << gs.gsettingsnote;
}

}  // namespace
}  // namespace tlx

// The sea map's decisions: star locks and their opening, the progress text,
// the message of an island that needs more stars, island clicks and the sea
// route between two islands. Localised texts read as their keys here (no
// locale file in the test folder).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tazzle_full/drawing/ctazzledrawingdata.h"
#include "tazzle_full/map/cislandselector.h"
#include "tazzle_full/options/localizedtexts.h"
#include "tazzle_full/support/gametestenv.h"

namespace {

using tazzle::CIslandClick;

TEST(IslandSelector, LocksAndTheirOpening) {
  // The first four fields and animate go into GetIslandLock, and locked and opening are what must
  // come back. An island is locked while stars is below amount. Opening needs animate, enough
  // stars now and fewer than amount at the last reveal: 5, 6, 4 opens, while 5, 9, 5 does not. The
  // row 0, 0, -1 keeps an island that asks for no stars from opening, although -1 is below 0.
  struct Case {
    const char* what;
    int amount, stars, atLastReveal;
    bool animate, locked, opening;
  } cases[] = {
      {"enough stars exactly", 5, 5, 5, true, false, false},
      {"one star short", 5, 4, 0, true, true, false},
      {"passed since the last reveal", 5, 6, 4, true, false, true},
      {"passed, but no animation asked", 5, 6, 4, false, false, false},
      {"reached exactly since the last reveal", 5, 5, 4, true, false, true},
      {"already open at the last reveal", 5, 9, 5, true, false, false},
      {"a free island with no stars", 0, 0, -1, true, false, false},
      {"a free island once stars came", 1, 1, 0, true, false, true},
  };
  for (const Case& c : cases) {
    const tazzle::CIslandLock lock =
        tazzle::GetIslandLock(c.amount, c.stars, c.atLastReveal, c.animate);
    EXPECT_EQ(lock.locked, c.locked) << c.what;
    EXPECT_EQ(lock.opening, c.opening) << c.what;
  }
}

TEST(IslandSelector, ProgressNamesBothOfItsCounts) {
  // The fixture must be alive before CountSolvedAllWaysOnIsland runs below, which has to give 0
  // for island 1 here.
  tazzle_test::CGameTestEnvironment env;
  // Without locale files the words are their keys.
  EXPECT_EQ(tazzle::GetIslandProgressText(4, 2, 5),
            "4/5 LOL_ISLAND_LEVELS_WON, 2/5 LOL_ISLAND_SOLVED_ALL_WAYS");
  EXPECT_EQ(tazzle::GetIslandProgressText(0, tazzle::CountSolvedAllWaysOnIsland(1), 0),
            "0/0 LOL_ISLAND_LEVELS_WON, 0/0 LOL_ISLAND_SOLVED_ALL_WAYS");
}

// Three islands whose ids are one above their index, so a mix-up of index and id shows. The
// locales are reset on both sides of a test, each time while env is alive, since it is built
// before the constructor body and destroyed after the destructor body.
class IslandClickTest : public ::testing::Test {
 protected:
  IslandClickTest() {
    tazzle::ResetLocalesForTesting();
    islands.resize(3);
    islands[0].island_id = 1;
    islands[1].island_id = 2;
    islands[1].star_amount = 5;
    islands[2].island_id = 3;
    islands[2].star_amount = 90;
  }
  ~IslandClickTest() override { tazzle::ResetLocalesForTesting(); }

  tazzle_test::CGameTestEnvironment env;
  std::vector<tazzle::CIslandEntry> islands;
};

TEST_F(IslandClickTest, ClickCases) {
  struct Case {
    const char* what;
    // The index picks the entry, but destination is an island id, with -1 for none: index 1 with
    // destination 2 is the same island.
    int index, stars, destination;
    bool boat;
    CIslandClick::Outcome outcome;
    int island;
    // The number in the text is the island's full star amount, not the stars missing. The wording
    // does not follow the missing count: 4 of 5 lacks one star and reads as sorry, 80 of 90 lacks
    // ten and gets the other text.
    std::string message;
  } cases[] = {
      {"too few stars", 1, 4, -1, true, CIslandClick::kNotEnoughStars, 2,
       "LOL_SORRY,_YOU_HAVE 5 LOL_SORRY,_YOU_HAVE_P2"},
      {"60 of 90 stars", 2, 60, -1, true, CIslandClick::kNotEnoughStars, 3,
       "LOL_SORRY,_YOU_HAVE 90 LOL_SORRY,_YOU_HAVE_P2"},
      {"80 of 90 stars", 2, 80, -1, true, CIslandClick::kNotEnoughStars, 3,
       "LOL_YOU_NEED 90 LOL_STARS_TO_ENTER"},
      {"enough stars, the boat sails", 1, 5, -1, true, CIslandClick::kSail, 2, ""},
      {"the island the boat sails to", 1, 5, 2, true, CIslandClick::kChooseNow, 2, ""},
      {"no floating boat", 1, 5, -1, false, CIslandClick::kChooseNow, 2, ""},
      {"outside the islands", 3, 99, -1, true, CIslandClick::kIgnored, -1, ""},
      {"negative index", -1, 99, -1, true, CIslandClick::kIgnored, -1, ""},
  };
  for (const Case& c : cases) {
    const CIslandClick click =
        tazzle::DecideIslandClick(islands, c.index, c.stars, c.destination, c.boat);
    EXPECT_EQ(click.outcome, c.outcome) << c.what;
    EXPECT_EQ(click.island, c.island) << c.what;
    EXPECT_EQ(click.message.text, c.message) << c.what;
    if (c.outcome == CIslandClick::kNotEnoughStars) {
      EXPECT_EQ(click.message.detail, "") << c.what;
      EXPECT_EQ(click.message.title, "LOL_NEEDS_MORE_STARS") << c.what;
    }
  }
}

// The two points differ in x, so the first one tells the direction: x as stored, x + 10 when
// reversed.
tazzle::CSeaRoute Route(int from, int to, float x) {
  tazzle::CSeaRoute route;
  route.island1 = from;
  route.island2 = to;
  route.drawing = std::make_unique<tazzle::CTazzleDrawingData>();
  route.drawing->DrawingPoints = {{x, 0.0f}, {x + 10.0f, 0.0f}};
  return route;
}

TEST(IslandSelector, SeaRoutesServeBothDirections) {
  std::vector<tazzle::CSeaRoute> routes;
  // Stored ahead of (1, 3), this route must win for both directions, so 300 or 310 would mean the
  // order of the list was ignored.
  routes.push_back(Route(3, 1, 100.0f));
  routes.push_back(Route(1, 2, 200.0f));
  routes.push_back(Route(1, 3, 300.0f));
  struct Case {
    int a, b;
    bool found;
    float firstX;
  } cases[] = {
      {1, 3, true, 110.0f},  // (3, 1) comes first: reversed
      {3, 1, true, 100.0f}, {1, 2, true, 200.0f}, {2, 1, true, 210.0f}, {2, 3, false, 0.0f},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<tazzle::CTazzleDrawingData> route =
        tazzle::FindSeaRoute(routes, c.a, c.b);
    // A mismatch ends the test here, so the skip below is reached just for a pair that is meant to
    // have no route.
    ASSERT_EQ(route != nullptr, c.found) << c.a << "-" << c.b;
    if (route == nullptr) continue;
    EXPECT_FLOAT_EQ(route->DrawingPoints.front().x, c.firstX) << c.a << "-" << c.b;
  }
  // The copies leave the stored routes as they were.
  EXPECT_FLOAT_EQ(routes[0].drawing->DrawingPoints.front().x, 100.0f);
}

}  // namespace

// The level boxes without sprites: the open test and the looks, the ball's
// greedy path search, and what a click on a box does to the ball and the map,
// over small fixture maps. The ball runs on recording surfaces in the game
// folder (its two sprites are all it loads).
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "tazzle_full/map/cballroller.h"
#include "tazzle_full/map/clevelboxclick.h"
#include "tazzle_full/progress/csolutionmanager.h"
#include "tazzle_full/support/gametestenv.h"
#include "tazzle_full/support/mapballsurfaces.h"

namespace {

using tazzle::CLevelBoxClick;
using tazzle::CLevelConnection;
using tazzle::CLevelEntry;
using tazzle::CLevelMapData;

CLevelEntry Box(const std::string& file, bool completed, int type = tazzle::kLevelEntryLevel,
                int island = 1) {
  CLevelEntry entry;
  entry.LevelFilename = file;
  entry.completed = completed;
  entry.type = type;
  entry.island_id = island;
  return entry;
}

// Boxes 0 to count - 1 in a row, all completed, box i at (100 i, 50).
CLevelMapData Row(int count) {
  CLevelMapData data;
  for (int i = 0; i < count; ++i) {
    data.levels.push_back(Box("data/levels/L" + std::to_string(i) + ".xml", true));
    data.levels.back().id = i;
    data.levels.back().GfxPosition = vemo::CVector2<int>(100 * i, 50);
    if (i > 0) data.connections.push_back({i - 1, i});
  }
  return data;
}

TEST(LevelBoxOpen, OpenWhenLinkedToACompletedOrdinaryBox) {
  struct Case {
    const char* what;
    CLevelEntry neighbour;
    bool open;
  } cases[] = {
      {"completed level", Box("a", true), true},
      {"level not completed", Box("a", false), false},
      {"completed sea-map exit", Box("?", true, tazzle::kLevelEntrySeaMapExit), false},
      {"island 1's sea-map box", Box("?", true, tazzle::kLevelEntrySeaMap, 1), false},
      {"island 2's sea-map box", Box("?", true, tazzle::kLevelEntrySeaMap, 2), true},
  };
  for (const Case& c : cases) {
    const std::vector<CLevelEntry> entries{c.neighbour, Box("b", false)};
    EXPECT_EQ(tazzle::IsLevelBoxOpen(entries, {{1, 0}}, 1), c.open) << c.what;
    EXPECT_EQ(tazzle::IsLevelBoxOpen(entries, {{0, 1}}, 1), c.open) << c.what;
  }
  // Ends outside the entries and no connection at all: not open.
  const std::vector<CLevelEntry> entries{Box("a", true), Box("b", false)};
  EXPECT_FALSE(tazzle::IsLevelBoxOpen(entries, {{1, 7}, {-1, 1}}, 1));
  EXPECT_FALSE(tazzle::IsLevelBoxOpen(entries, {}, 1));
  // The first connection that passes decides; failing ones are passed over.
  const std::vector<CLevelEntry> three{Box("?", true, tazzle::kLevelEntrySeaMapExit),
                                       Box("b", false), Box("c", true)};
  EXPECT_TRUE(tazzle::IsLevelBoxOpen(three, {{0, 1}, {1, 2}}, 1));
}

TEST(LevelBoxLook, SpriteArrowAndThumbnailFollowTheBoxState) {
  // 0 completed level, 1 open level, 2 unreachable (only linked to the exit
  // 3), 3 sea-map exit, 4 sea-map box (linked to 0), 5 on island 2.
  const std::vector<CLevelEntry> entries{Box("a", true),
                                         Box("b", false),
                                         Box("c", false),
                                         Box("?", true, tazzle::kLevelEntrySeaMapExit),
                                         Box("?", true, tazzle::kLevelEntrySeaMap),
                                         Box("f", false, tazzle::kLevelEntryLevel, 2)};
  const std::vector<CLevelConnection> links{{0, 1}, {2, 3}, {0, 4}, {4, 5}};
  struct Case {
    int index;
    int island;
    const char* sprite;
    bool arrow, thumbnail, awardFlags, rocking;
  } cases[] = {
      {0, 1, tazzle::kBoxCompletedSprite, false, true, true, false},
      {1, 1, tazzle::kBoxOpenSprite, true, true, false, false},
      {2, 1, tazzle::kBoxUnreachableSprite, false, false, false, false},
      {3, 1, tazzle::kBoxSeaStuffSprite, false, true, false, true},
      // On island 1 the sea-map box is an exit, open through box 0: arrow.
      {4, 1, tazzle::kBoxSeaStuffSprite, true, true, false, true},
      // Elsewhere it stays a sea-map box and gets no arrow, and it is a
      // completed box: its award flags are left out as for every sea box.
      {4, 2, tazzle::kBoxSeaStuffSprite, false, true, false, true},
      // Island 1's sea-map box does not open its neighbour.
      {5, 2, tazzle::kBoxUnreachableSprite, false, false, false, false},
  };
  for (const Case& c : cases) {
    const tazzle::CLevelBoxLook look = tazzle::GetLevelBoxLook(entries, links, c.index, c.island);
    EXPECT_EQ(look.spriteFile, c.sprite) << c.index << " on " << c.island;
    EXPECT_EQ(look.arrow, c.arrow) << c.index << " on " << c.island;
    EXPECT_EQ(look.thumbnail, c.thumbnail) << c.index << " on " << c.island;
    EXPECT_EQ(look.awardFlags, c.awardFlags) << c.index << " on " << c.island;
    EXPECT_EQ(look.rocking, c.rocking) << c.index << " on " << c.island;
    EXPECT_EQ(look.thumbnailPicture.empty(), !c.rocking) << c.index;
  }
  // Once every level of island 2 is won, its sea-map box (the harbour,
  // which the map data counts as completed) gets the arrow too; one level left open, or an island
  // of sea boxes alone, gives none.
  for (const bool won : {true, false}) {
    const std::vector<CLevelEntry> island2{
        Box("?", true, tazzle::kLevelEntrySeaMap, 2), Box("g", true, tazzle::kLevelEntryLevel, 2),
        Box("h", won, tazzle::kLevelEntryLevel, 2), Box("a", false)};
    const std::vector<CLevelConnection> path{{0, 1}, {1, 2}};
    EXPECT_EQ(tazzle::GetLevelBoxLook(island2, path, 0, 2).arrow, won);
  }
  const std::vector<CLevelEntry> seaOnly{Box("?", true, tazzle::kLevelEntrySeaMap, 3),
                                         Box("?", true, tazzle::kLevelEntrySeaMap, 3)};
  EXPECT_FALSE(tazzle::GetLevelBoxLook(seaOnly, {{0, 1}}, 1, 3).arrow);
  EXPECT_TRUE(tazzle::IsBoxOnIsland(entries[5], -1));
  EXPECT_FALSE(tazzle::IsBoxOnIsland(entries[5], 1));
  EXPECT_EQ(tazzle::GetEffectiveBoxType(entries[4], -1), tazzle::kLevelEntrySeaMap);
}

TEST(BallPath, GreedyOnIndexDistanceThroughCompletedBoxesOnly) {
  const CLevelMapData row = Row(4);
  // Two ways from 0 to 3: 0-6-3 is shorter, but 1 is nearer 3 than 6 is.
  CLevelMapData twoWays = Row(7);
  twoWays.connections = {{0, 6}, {6, 3}, {0, 1}, {1, 2}, {2, 3}};
  // From 0 the boxes 4 and 2 are equally near 3: the first found wins.
  CLevelMapData tie = Row(5);
  tie.connections = {{0, 4}, {0, 2}, {4, 3}, {2, 3}};
  // 0-1-2 with box 1 not completed; box 3 not completed, joined to 2.
  CLevelMapData blocked = Row(4);
  blocked.levels[1].completed = false;
  blocked.levels[3].completed = false;
  // Box 2 not completed touches only box 3, not completed either.
  CLevelMapData unreachable = Row(4);
  unreachable.levels[2].completed = false;
  unreachable.levels[3].completed = false;
  unreachable.connections = {{0, 1}, {2, 3}};
  struct Case {
    const char* what;
    const CLevelMapData* data;
    int start, target;
    bool found;
    std::list<int> path;
  } cases[] = {
      {"row to the far end", &row, 0, 3, true, {1, 2, 3}},
      {"row to the neighbour", &row, 0, 1, true, {0, 1}},
      {"row backwards", &row, 3, 0, true, {2, 1, 0}},
      {"row to the middle", &row, 0, 2, true, {1, 2}},
      {"greedy, not shortest", &twoWays, 0, 3, true, {1, 2, 3}},
      {"a tie goes to the first found", &tie, 0, 3, true, {4, 3}},
      {"never through a box not completed", &blocked, 0, 2, false, {}},
      {"a target not completed beside a completed box", &blocked, 2, 3, true, {2, 3}},
      {"a target not completed beside none", &unreachable, 0, 2, false, {}},
      {"a target outside the entries", &row, 0, 9, false, {}},
  };
  for (const Case& c : cases) {
    std::list<int> path{42};
    EXPECT_EQ(tazzle::FindBallPath(c.data->levels, c.data->connections, c.start, c.target, &path),
              c.found)
        << c.what;
    EXPECT_EQ(path, c.found ? c.path : std::list<int>{42}) << c.what;
  }
}

class LevelBoxClickTest : public ::testing::Test {
 protected:
  LevelBoxClickTest() : surfaces(TAZZLE_SHIPPED_GAME_DIR) {
    // 0-1-2-3 completed, 4 open (not completed, joined to 3), 5 a box that
    // cannot be entered, 6 a sea-map box, 7 a sea-map exit, 8 completed but
    // joined to nothing.
    data = Row(4);
    data.levels.push_back(Box("data/levels/L4.xml", false));
    data.levels.push_back(Box("data/levels/L5.xml", false, tazzle::kLevelEntryLocked));
    data.levels.push_back(Box("?6", true, tazzle::kLevelEntrySeaMap));
    data.levels.push_back(Box("?7", true, tazzle::kLevelEntrySeaMapExit));
    data.levels.push_back(Box("data/levels/L8.xml", true));
    data.levels[4].GfxPosition = vemo::CVector2<int>(400, 50);
    data.connections.push_back({3, 4});
    data.connections.push_back({3, 5});
    data.connections.push_back({0, 6});
    data.connections.push_back({3, 7});
    tazzle::CSolutionManager::GetSingletonPtr()->Clear();
  }
  ~LevelBoxClickTest() override {
    tazzle::CSolutionManager::SetSingletonPtr(nullptr);
    ball = vemo::CSmartPtr<tazzle::CBallRoller>();
  }

  tazzle::CBallRoller* BallOn(int index) {
    ball = tazzle::CreateBallRoller(data, data.levels[index].LevelFilename);
    return ball.Get();
  }

  tazzle_test::CMapBallSurfaces surfaces;
  tazzle_test::CLogRecorder log;
  CLevelMapData data;
  vemo::CSmartPtr<tazzle::CBallRoller> ball;
};

TEST_F(LevelBoxClickTest, ClickCasesSetTheBallAndTheLevelToLoad) {
  struct Case {
    const char* what;
    int ballOn, clicked;
    CLevelBoxClick::Outcome outcome;
    std::string levelToLoad;
    bool moving, arrived, keepGoing, solutions, handOver;
    std::list<int> path;
  } cases[] = {
      // clang-format off
      // what, ball on, clicked, outcome, level to load,
      // moving, arrived, keep going, solutions, hand-over, path
      {"same box, completed", 1, 1, CLevelBoxClick::kAccepted, "data/levels/L1.xml",
       false, false, true, true, false, {}},
      {"completed far box", 0, 3, CLevelBoxClick::kAccepted, "data/levels/L3.xml",
       true, false, true, true, false, {1, 2, 3}},
      {"open box not completed", 0, 4, CLevelBoxClick::kAccepted, "data/levels/L4.xml",
       true, true, false, false, false, {1, 2, 3, 4}},
      {"sea-map box far away", 3, 6, CLevelBoxClick::kAccepted, tazzle::kOpenSeaMapLevel,
       true, true, false, false, true, {2, 1, 0, 6}},
      {"sea-map exit", 3, 7, CLevelBoxClick::kAccepted, tazzle::kOpenSeaMapExitLevel,
       true, true, false, false, true, {3, 7}},
      {"completed box without a path", 0, 8, CLevelBoxClick::kAccepted, "data/levels/L8.xml",
       false, false, true, true, false, {}},
      {"a box that cannot be entered", 3, 5, CLevelBoxClick::kRefused, "",
       false, false, false, false, false, {}},
      {"outside the entries", 0, 99, CLevelBoxClick::kIgnored, "",
       false, false, false, false, false, {}},
      {"negative index", 0, -1, CLevelBoxClick::kIgnored, "",
       false, false, false, false, false, {}},
      // clang-format on
  };
  for (const Case& c : cases) {
    tazzle::CBallRoller* roller = BallOn(c.ballOn);
    ASSERT_NE(roller, nullptr) << c.what;
    log.Clear();
    const CLevelBoxClick click = tazzle::ClickLevelBox(data.levels, c.clicked, roller);
    EXPECT_EQ(click.outcome, c.outcome) << c.what;
    EXPECT_EQ(click.levelToLoad, c.levelToLoad) << c.what;
    EXPECT_EQ(roller->moving, c.moving) << c.what;
    EXPECT_EQ(roller->arrived, c.arrived) << c.what;
    EXPECT_EQ(roller->keepGoing, c.keepGoing) << c.what;
    EXPECT_EQ(click.openSolutions, c.solutions) << c.what;
    EXPECT_EQ(click.handOverBoxSprite, c.handOver) << c.what;
    EXPECT_EQ(roller->path, c.path) << c.what;
    EXPECT_EQ(log.Count("Solutions for << " + c.levelToLoad), c.solutions ? 1 : 0) << c.what;
  }
}

TEST_F(LevelBoxClickTest, ABallOnItsWayTakesTheFirstBoxAsTarget) {
  tazzle::CBallRoller* roller = BallOn(0);
  roller->speedFactor = 0.7f;
  tazzle::ClickLevelBox(data.levels, 3, roller);
  EXPECT_FLOAT_EQ(roller->target.x, 100.0f);
  EXPECT_FLOAT_EQ(roller->target.y, 50.0f);
  EXPECT_FLOAT_EQ(roller->speedFactor, 0.0f);
}

TEST_F(LevelBoxClickTest, ASecondClickWhileTheMapActsIsRefused) {
  tazzle::CBallRoller* roller = BallOn(0);
  ASSERT_EQ(tazzle::ClickLevelBox(data.levels, 4, roller).outcome, CLevelBoxClick::kAccepted);
  ASSERT_TRUE(roller->arrived);
  const std::list<int> path = roller->path;
  const CLevelBoxClick second = tazzle::ClickLevelBox(data.levels, 3, roller);
  EXPECT_EQ(second.outcome, CLevelBoxClick::kRefused);
  EXPECT_TRUE(second.levelToLoad.empty());
  EXPECT_EQ(roller->path, path);
  EXPECT_TRUE(roller->arrived);
  EXPECT_FALSE(roller->keepGoing);
}

TEST_F(LevelBoxClickTest, WithoutABallTheClickStillChoosesTheLevel) {
  EXPECT_EQ(tazzle::ClickLevelBox(data.levels, 4, nullptr).levelToLoad, "data/levels/L4.xml");
  const CLevelBoxClick sea = tazzle::ClickLevelBox(data.levels, 6, nullptr);
  EXPECT_EQ(sea.levelToLoad, tazzle::kOpenSeaMapLevel);
  EXPECT_FALSE(sea.handOverBoxSprite);
  EXPECT_TRUE(tazzle::ClickLevelBox(data.levels, 2, nullptr).openSolutions);
  EXPECT_EQ(tazzle::ClickLevelBox(data.levels, 5, nullptr).outcome, CLevelBoxClick::kRefused);
}

TEST_F(LevelBoxClickTest, TheSolutionCategoriesAreLoggedPerLevel) {
  auto solution = [](const std::string& file, int objects, int ropes, int clicked, int pins,
                     bool awesome) {
    tazzle::CLevelStats stats;
    stats.LevelFilename = file;
    stats.PlaybackFile = file + std::to_string(objects) + std::to_string(ropes) +
                         std::to_string(clicked) + std::to_string(pins);
    stats.drawn_objects = objects;
    stats.drawn_ropes = ropes;
    stats.clicked_ball = clicked;
    stats.drawn_pins = pins;
    stats.has_awesome_solution = awesome;
    return stats;
  };
  tazzle::CSolutionManager* solutions = tazzle::CSolutionManager::GetSingletonPtr();
  // L1: one object with a ball click (no pins, no ropes), then a single rope
  // with pins.
  solutions->AddSolution(solution("data/levels/L1.xml", 1, 0, 1, 0, false));
  solutions->AddSolution(solution("data/levels/L1.xml", 0, 1, 0, 2, false));
  // L2 (stored in other case): two objects, then an awesome single rope; pins
  // in both.
  solutions->AddSolution(solution("DATA/levels/l2.xml", 2, 0, 0, 1, false));
  solutions->AddSolution(solution("DATA/levels/l2.xml", 0, 1, 0, 1, true));
  struct Case {
    const char* file;
    int single, hinges, ropes, awesome;
  } cases[] = {
      {"data/levels/L1.xml", 1, 1, 1, 0},
      {"data/levels/L2.xml", 1, 0, 1, 1},
      {"data/levels/L3.xml", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    log.Clear();
    tazzle::LogSolutionCategories(c.file);
    EXPECT_EQ(log.Count(std::string("Solutions for << ") + c.file), 1) << c.file;
    EXPECT_EQ(log.Count("  Single Object: " + std::to_string(c.single)), 1) << c.file;
    EXPECT_EQ(log.Count("  No hinges: " + std::to_string(c.hinges)), 1) << c.file;
    EXPECT_EQ(log.Count("  No ropes: " + std::to_string(c.ropes)), 1) << c.file;
    EXPECT_EQ(log.Count("  Has Awesome: " + std::to_string(c.awesome)), 1) << c.file;
  }
}

}  // namespace

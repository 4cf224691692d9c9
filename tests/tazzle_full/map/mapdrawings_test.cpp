// The paths between level boxes as drawing data: which connections an island
// shows, their colours, the new path's direction, and the collections built
// from a small fixture map.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tazzle_full/drawing/ctazzledrawingdata.h"
#include "tazzle_full/map/cmapdrawings.h"
#include "tazzle_full/map/cpathshapes.h"
#include "tazzle_full/support/gametestenv.h"
#include "vemo/utils/random/random.h"

namespace {

using tazzle::CLevelEntry;

// Puts a box at height 100, so the tests tell boxes apart by x alone. Fields not set here keep
// what CLevelEntry's constructor gives them.
CLevelEntry Box(const std::string& file, bool completed, int type, int island, int x) {
  CLevelEntry entry;
  entry.LevelFilename = file;
  entry.completed = completed;
  entry.type = type;
  entry.island_id = island;
  entry.GfxPosition = vemo::CVector2<int>(x, 100);
  return entry;
}

constexpr int kLevel = tazzle::kLevelEntryLevel;
constexpr int kSea = tazzle::kLevelEntrySeaMap;
constexpr int kExit = tazzle::kLevelEntrySeaMapExit;

// The name is "island0" followed by the plain number, with no padding to a fixed width: 1 gives
// island01, 12 gives island012, and -1 gives island0-1 with its sign kept.
TEST(MapDrawings, IslandDrawingFileNames) {
  EXPECT_EQ(tazzle::GetIslandDrawingFileName(1), "data/map/island01_drawing.xml");
  EXPECT_EQ(tazzle::GetIslandDrawingFileName(12), "data/map/island012_drawing.xml");
  EXPECT_EQ(tazzle::GetIslandDrawingFileName(-1), "data/map/island0-1_drawing.xml");
}

// Each row classifies one connection between a box at x 0 and a box at x 200. A path counts as new
// only where the completed end is also the current level and the other end is not completed; such
// a path is still closed underneath.
TEST(MapDrawings, ConnectionColoursAndNewPaths) {
  struct Case {
    const char* what;
    CLevelEntry a, b;
    // Matched against the boxes' file names. "x" names neither box, so those rows have no current
    // level at either end and expect no new path.
    std::string current;
    bool closed, isNew;
    // The new path runs from the current level's box: start at b's x.
    bool swapped;
  } cases[] = {
      {"two completed levels", Box("a", true, kLevel, 1, 0), Box("b", true, kLevel, 1, 200), "x",
       false, false, false},
      {"completed to open, played before", Box("a", true, kLevel, 1, 0),
       Box("b", false, kLevel, 1, 200), "x", false, false, false},
      {"just opened from a", Box("a", true, kLevel, 1, 0), Box("b", false, kLevel, 1, 200), "a",
       true, true, false},
      {"just opened from b", Box("a", false, kLevel, 1, 0), Box("b", true, kLevel, 1, 200), "b",
       true, true, true},
      {"two levels not completed", Box("a", false, kLevel, 1, 0), Box("b", false, kLevel, 1, 200),
       "x", true, false, false},
      {"two sea-map exits", Box("?", true, kExit, 1, 0), Box("?", true, kExit, 1, 200), "x", true,
       false, false},
      {"exit to a level not completed", Box("?", true, kExit, 1, 0),
       Box("b", false, kLevel, 1, 200), "x", true, false, false},
      {"exit to a completed level", Box("?", true, kExit, 1, 0), Box("b", true, kLevel, 1, 200),
       "x", false, false, false},
      {"island 1's sea box to a level not completed", Box("?", true, kSea, 1, 0),
       Box("b", false, kLevel, 1, 200), "x", true, false, false},
      {"the same, the other way round", Box("b", false, kLevel, 1, 0), Box("?", true, kSea, 1, 200),
       "x", true, false, false},
      {"island 1's sea box to a completed level", Box("?", true, kSea, 1, 0),
       Box("b", true, kLevel, 1, 200), "x", false, false, false},
      {"island 2's sea box to a level not completed", Box("?", true, kSea, 2, 0),
       Box("b", false, kLevel, 2, 200), "x", false, false, false},
  };
  for (const Case& c : cases) {
    // Taken from the row itself, so that the island filter lets the connection through; the last
    // row stands on island 2 and would be hidden if 1 were passed.
    const int island = c.a.island_id;
    const tazzle::CConnectionPath path =
        tazzle::ClassifyConnection({c.a, c.b}, {0, 1}, c.current, island);
    // Ends the whole test on failure, so later rows are not tried; the message names the row.
    ASSERT_TRUE(path.shown) << c.what;
    EXPECT_EQ(path.closed, c.closed) << c.what;
    EXPECT_EQ(path.isNew, c.isNew) << c.what;
    // Traced for "just opened from b": a stands at 0 and b at 200, the current level is b, so the
    // path starts at 200 and ends at 0. In the other rows it keeps the connection's own order.
    EXPECT_EQ(path.start.x, c.swapped ? 200 : 0) << c.what;
    EXPECT_EQ(path.end.x, c.swapped ? 0 : 200) << c.what;
  }
}

TEST(MapDrawings, OnlyConnectionsWithinTheIslandAreShown) {
  const std::vector<CLevelEntry> entries{
      Box("a", true, kLevel, 1, 0), Box("b", true, kLevel, 1, 200), Box("c", true, kLevel, 2, 400)};
  EXPECT_TRUE(tazzle::ClassifyConnection(entries, {0, 1}, "", 1).shown);
  // Both ends are on island 1, so island 2 does not show the connection.
  EXPECT_FALSE(tazzle::ClassifyConnection(entries, {0, 1}, "", 2).shown);
  EXPECT_FALSE(tazzle::ClassifyConnection(entries, {1, 2}, "", 1).shown);
  // Island -1 lifts the filter: the connection from island 1 to island 2, hidden just above, is
  // shown.
  EXPECT_TRUE(tazzle::ClassifyConnection(entries, {1, 2}, "", -1).shown);
  // With three entries the valid indices are 0 to 2, so 3 is the first one past the end. An index
  // outside the list hides the path even when no island is filtered.
  EXPECT_FALSE(tazzle::ClassifyConnection(entries, {1, 3}, "", -1).shown);
  EXPECT_FALSE(tazzle::ClassifyConnection(entries, {-1, 0}, "", -1).shown);
}

TEST(MapDrawings, PathsAndTheirNewOverDrawing) {
  // a (just played) opens b; c was opened earlier; d, e not reached; the
  // last connection names no box.
  const std::vector<CLevelEntry> entries{
      Box("a", true, kLevel, 1, 100), Box("b", false, kLevel, 1, 300),
      Box("c", true, kLevel, 1, 500), Box("d", false, kLevel, 1, 700),
      Box("e", false, kLevel, 1, 900)};
  tazzle::CTazzleDrawingDataCollection paths;
  tazzle::CTazzleDrawingDataCollection newPaths;
  // In order: a to b is closed and new, a to c joins two completed levels and is open, c to d is
  // open because c is completed but not current, d to e is closed, and 4 to 9 yields no drawing.
  // Hence four paths and one new path.
  tazzle::BuildConnectionDrawings(entries, {{0, 1}, {0, 2}, {2, 3}, {3, 4}, {4, 9}}, "a", 1, &paths,
                                  &newPaths);
  // Must hold before the loop below indexes four children; the skipped connection leaves no empty
  // place among them.
  ASSERT_EQ(paths.Children.size(), 4u);
  const vemo::CColor<unsigned char> expected[] = {tazzle::kClosedPathColor, tazzle::kOpenPathColor,
                                                  tazzle::kOpenPathColor, tazzle::kClosedPathColor};
  for (int i = 0; i < 4; ++i) {
    const tazzle::CTazzleDrawingData* drawing = paths.Children[i];
    EXPECT_TRUE(drawing->Color == expected[i]) << i;
    EXPECT_GE(drawing->DrawingPoints.size(), 2u) << i;
  }
  EXPECT_EQ(paths.Children[0]->BrushFile, tazzle::kClosedPathBrush);
  ASSERT_EQ(newPaths.Children.size(), 1u);
  // The new path is drawn in the open colour in its own collection, while the same connection in
  // paths keeps the closed colour.
  EXPECT_TRUE(newPaths.Children[0]->Color == tazzle::kOpenPathColor);
  // The over-drawing starts at a's box (the scribble begins 32.5 past it).
  EXPECT_LT(newPaths.Children[0]->DrawingPoints.front().x, 200.0f);
  // The boxes stand at x 100 and 300, so 200 is the middle: a first point below it and a last
  // point above it show that the points run from a to b.
  EXPECT_GT(newPaths.Children[0]->DrawingPoints.back().x, 200.0f);
}

TEST(MapDrawings, ShapeFollowsTheColour) {
  // With the same seed each drawing holds exactly the shape of its colour.
  const vemo::CVector2<int> a(100, 100);
  // Offset from a by 200 across and 40 down, so mixed-up coordinates would change the shape.
  const vemo::CVector2<int> b(300, 140);
  struct Case {
    vemo::CColor<unsigned char> color;
    bool wobbly;
  } cases[] = {{tazzle::kClosedPathColor, true},
               {tazzle::kOpenPathColor, false},
               {vemo::CColor<unsigned char>(125, 125, 125, 255), false}};
  for (const Case& c : cases) {
    // Both shapes draw on the shared random generator. Seeding it again before each of the two
    // calls makes them use the same numbers; without that the points would differ.
    vemo::SetRandomSeed(7);
    const auto shape = c.wobbly ? tazzle::CreateWobblyLine(a, b) : tazzle::CreateScribbleLine(a, b);
    vemo::SetRandomSeed(7);
    // The caller owns the returned drawing; the unique_ptr frees it even when an ASSERT leaves the
    // test early.
    std::unique_ptr<tazzle::CTazzleDrawingData> drawing(tazzle::MakePathDrawing(a, b, c.color));
    ASSERT_NE(drawing, nullptr);
    // Equal sizes are needed first, since the loop indexes both lists by shape's length.
    ASSERT_EQ(drawing->DrawingPoints.size(), shape.size()) << c.wobbly;
    for (std::size_t i = 0; i < shape.size(); ++i) {
      EXPECT_FLOAT_EQ(drawing->DrawingPoints[i].x, shape[i].x);
      EXPECT_FLOAT_EQ(drawing->DrawingPoints[i].y, shape[i].y);
    }
    EXPECT_TRUE(drawing->Color == c.color);
  }
}

// Which first x a collection logs as corrupt and which it keeps: a level's
// field from -1024 to 2048 (kept to -10000..11024), and anywhere a float still
// tells whole pixels apart (2^24 either way) for the map, whose islands stand
// thousands of units to the right of one another. A point that is not finite
// is corrupt in both.
TEST(MapDrawings, TheDrawingCheckFitsLevelsAndTheMap) {
  // Reported and kept are separate results: x 2048 in a level is silent and kept, 2180 is reported
  // but still kept, and 11025 is reported and refused.
  struct Case {
    const char* what;
    bool map;
    float x;
    bool reported;
    bool kept;
  } cases[] = {
      {"a level's field", false, 500.0f, false, true},
      {"a level's right edge", false, 2048.0f, false, true},
      {"past a level's field", false, 2180.0f, true, true},
      {"far past a level's field", false, 11025.0f, true, false},
      {"left of a level's field", false, -1025.0f, true, true},
      {"not a number in a level", false, std::nanf(""), true, false},
      {"island 1", true, 180.0f, false, true},
      {"island 2", true, 2180.0f, false, true},
      {"island 2's far box", true, 3360.0f, false, true},
      {"an island far to the right", true, 20000.0f, false, true},
      {"an island far to the left", true, -15000.0f, false, true},
      {"the map's right end", true, 16777216.0f, false, true},
      {"past the map's right end", true, 17000000.0f, true, false},
      {"not a number on the map", true, std::nanf(""), true, false},
      {"infinity on the map", true, INFINITY, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tazzle_test::CLogRecorder log;
    tazzle::CTazzleDrawingDataCollection collection;
    // Level rows leave the collection's default range in place. The range has to be set before
    // AddDrawing, which checks against it.
    if (c.map) collection.CoordinateRange = tazzle::kMapDrawingRange;
    // Both points share the row's x, yet a bad drawing is expected to be reported once, not once
    // per point.
    auto* drawing = new tazzle::CTazzleDrawingData({{c.x, 100.0f}, {c.x, 140.0f}},
                                                   vemo::CColor<unsigned char>(0, 0, 0, 255),
                                                   vemo::CVector2<int>(0, 0));
    const bool kept = collection.AddDrawing(drawing);
    // A refused drawing still belongs to the caller, while a kept one belongs to the collection;
    // deleting that one here would free it twice.
    if (!kept) delete drawing;
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(collection.Children.size(), c.kept ? 1u : 0u);
    EXPECT_EQ(log.Count("Level structure corrupted contains #ind elements"), c.reported ? 1 : 0);
    EXPECT_EQ(log.Count("Skipping this drawing for safty"), c.kept ? 0 : 1);
    // A copy checks the same way.
    tazzle::CTazzleDrawingDataCollection copy(collection);
    EXPECT_FLOAT_EQ(copy.CoordinateRange.keptHigh, collection.CoordinateRange.keptHigh);
  }
}

}  // namespace

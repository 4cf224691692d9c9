// The shipped sea map's drawings, read from their files: the sea route and
// the sea's waves are in the scene's units, the ones the boat sails in and
// the harbour boxes stand in (the selector draws both at 0.2925 and shows the
// pictures 3.4188 times larger, like the island pictures). The route runs
// from island 1's harbour box to island 2's; the waves lie on the open sea of
// the sea view, spread over it, each a short stroke on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tazzle_full/support/seamapfiles.h"

namespace {

using tazzle_test::Distance;
using tazzle_test::IslandOnSea;
using tazzle_test::Point;
using tazzle_test::SceneRect;

TEST(ShippedSeaRoute, RunsFromIslandOneToIslandTwosHarbourInSceneUnits) {
  const std::string routes = tazzle_test::ShippedFile("data/map/sea_routes.xml");
  const size_t route = routes.find("<SeaRoute");
  ASSERT_NE(route, std::string::npos);
  EXPECT_EQ(tazzle_test::Attribute(routes, route, "island1"), 1.0);
  EXPECT_EQ(tazzle_test::Attribute(routes, route, "island2"), 2.0);
  const std::vector<Point> points = tazzle_test::ShippedSeaRoute();
  ASSERT_GE(points.size(), 2u);
  const struct {
    int island;
    Point end;
  } ends[] = {{1, points.front()}, {2, points.back()}};
  for (const auto& end : ends) {
    SCOPED_TRACE(end.island);
    const SceneRect picture = IslandOnSea(end.island);
    EXPECT_TRUE(picture.Holds(end.end)) << end.end.first << "," << end.end.second;
    // The boat leaves from the harbour box and lands at the other one.
    EXPECT_LT(Distance(end.end, tazzle_test::HarbourBox(end.island)), 10.0)
        << end.end.first << "," << end.end.second;
  }
  // Each step of the line stays short enough to be drawn as dashes.
  for (size_t i = 1; i < points.size(); ++i) EXPECT_LT(Distance(points[i], points[i - 1]), 40.0) << i;
}

TEST(ShippedSeaWaves, LieOnTheOpenSeaOfTheSeaViewSpreadOverIt) {
  const std::string sea = tazzle_test::ShippedFile("data/map/sea_drawing.xml");
  const tazzle_test::SeaView view = tazzle_test::ShippedSeaView();
  ASSERT_GT(view.zoom, 0.0);
  const SceneRect islands[] = {IslandOnSea(1), IslandOnSea(2)};
  // Strokes in each quarter of the 640 x 480 window.
  int quarters[2][2] = {{0, 0}, {0, 0}};
  int strokes = 0;
  for (size_t at = sea.find("<DrawData version"); at != std::string::npos;
       at = sea.find("<DrawData version", at + 1)) {
    const std::vector<Point> points = tazzle_test::StrokePoints(sea, at);
    ASSERT_FALSE(points.empty());
    SCOPED_TRACE(points.front().first);
    ++strokes;
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const Point& p : points) {
      const Point w = view.OnWindow(p);
      EXPECT_TRUE(w.first >= 0 && w.first < 640 && w.second >= 0 && w.second < 480)
          << w.first << "," << w.second;
      for (const SceneRect& island : islands) EXPECT_FALSE(island.Holds(p));
      x0 = std::min(x0, w.first), x1 = std::max(x1, w.first);
      y0 = std::min(y0, w.second), y1 = std::max(y1, w.second);
    }
    // A wave on the screen: a few pixels long, flatter than long.
    EXPECT_GT(x1 - x0, 5.0);
    EXPECT_LT(x1 - x0, 40.0);
    EXPECT_LT(y1 - y0, x1 - x0);
    const Point middle = view.OnWindow(points[points.size() / 2]);
    if (middle.first >= 0 && middle.first < 640 && middle.second >= 0 && middle.second < 480)
      ++quarters[middle.first >= 320][middle.second >= 240];
  }
  EXPECT_GT(strokes, 0);
  for (int qx = 0; qx < 2; ++qx)
    for (int qy = 0; qy < 2; ++qy) EXPECT_GT(quarters[qx][qy], 0) << qx << " " << qy;
}

}  // namespace

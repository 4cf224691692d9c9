// The boat's trip on the sea map as the player sees it: the built game under
// Xvfb with a temporary HOME and the shipped start-up script, in the 640 x 480
// window that shows the 1024 x 768 scene. A player with five stars clicks
// island 1's harbour; the sea view shows the dashed route between the
// islands, and a click on island 2 sends the boat along it. Pictures taken
// during the trip ("sea_route", then "sea_trip_0" ...) until island 2 shows;
// the route's dashes lie where the route's points are in the sea view.
#include <gtest/gtest.h>
#include <signal.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/xvfbsession.h"
#include "tazzle_full/support/gameplayoptionsfile.h"
#include "tazzle_full/support/screenblobs.h"
#include "vemo/io/temphome.h"

namespace {

using tazzle_test::Blob;
using tazzle_test::Find;
using tazzle_test::kFirst;
using tazzle_test::Rgb;

const Rgb kBoat{52, 100, 200};

using tazzle_test::Click;
using tazzle_test::PlayerList;

// The shipped route's points (sea-view units) as window pixels: the sea
// view's camera shows the scene point p at p - (52, 9) (its camera settings
// file), and the window shows the scene at 0.625.
std::vector<std::pair<double, double>> RouteOnWindow() {
  const std::string text =
      vemo_test::ReadFile(std::string(TAZZLE_SHIPPED_GAME_DIR) + "/data/map/sea_routes.xml");
  std::vector<std::pair<double, double>> points;
  const size_t begin = text.find("<Points><DrawData>");
  const size_t end = text.find("</DrawData>", begin);
  if (begin == std::string::npos) return points;
  std::stringstream list(text.substr(begin + 18, end - begin - 18));
  std::string point;
  while (std::getline(list, point, ';')) {
    double x = 0, y = 0;
    if (std::sscanf(point.c_str(), "%lf,%lf", &x, &y) == 2)
      points.emplace_back((x - 52.0) * 0.625, (y - 9.0) * 0.625);
  }
  return points;
}

// Dark ink pixels within `radius` of (x, y).
int InkNear(const vemo_test::CScreenshot& shot, double x, double y, int radius) {
  int n = 0;
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) {
      const int px = static_cast<int>(x) + dx, py = static_cast<int>(y) + dy;
      if (px < 0 || py < 0 || px >= 640 || py >= 480) continue;
      const Rgb p = shot.At(px, py);
      if (p.r < 110 && p.g < 110 && p.b < 130) ++n;
    }
  return n;
}

class SeaTripDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(xvfb.IsRunning());
    std::filesystem::create_directories(home.Path() + "/.Tazzle/data");
    tazzle_test::PlayOffline(home.Path(), TAZZLE_SHIPPED_GAME_DIR);
  }
  vemo_test::CXvfbSession xvfb;
  vemo_test::CTempFolder home;
};

TEST_F(SeaTripDisplay, TheBoatSailsTheDrawnRouteFromIslandOneToIslandTwo) {
  const std::vector<std::pair<double, double>> route = RouteOnWindow();
  ASSERT_GE(route.size(), 2u);
  vemo_test::WriteFile(home.Path() + "/.Tazzle/data/player_level_list.xml", PlayerList(2, 5));
  vemo_test::WriteFile(home.Path() + "/play.txt",
                       "load(autoexec.txt)\nGame::StartSubTask( Game, \"?open_map?\");\n"
                       "setfocuslose(0)\n");
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/play.txt",
                             true, TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_TRUE(run.WaitForLogLine(std::string("Map opened at: ") + kFirst, 90.0)) << run.Log();
  vemo_test::CScreenshot island;
  vemo_test::WaitUntil(
      [&] {
        island = xvfb.QuickShot(home.Path() + "/island.xwd");
        return island.IsValid() && Find(island, kBoat).count > 100;
      },
      60.0);
  const Blob harbour = Find(island, kBoat);
  ASSERT_GT(harbour.count, 100);
  xvfb.Xdotool(Click(harbour));
  ASSERT_TRUE(run.WaitForLogLine("Map shows the sea", 60.0)) << run.Log();
  // The sea fades in over 1500 ms and the route is drawn 50 ms after; wait
  // until the middle of the route has its ink.
  const auto middle = route[route.size() / 2];
  vemo_test::CScreenshot sea;
  vemo_test::WaitUntil(
      [&] {
        sea = xvfb.QuickShot(home.Path() + "/sea.xwd");
        return sea.IsValid() && InkNear(sea, middle.first, middle.second, 4) > 3 &&
               Find(sea, {120, 70, 30}, 20).count > 100;
      },
      60.0);
  vemo_test::WaitUntil([] { return false; }, 1.0);
  sea = xvfb.Screenshot("sea_route");
  // The dashes lie along the route: ink near its two halves.
  for (int half = 0; half < 2; ++half) {
    int ink = 0;
    const size_t from = route.size() * half / 2, to = route.size() * (half + 1) / 2;
    for (size_t i = from; i < to; ++i) ink += InkNear(sea, route[i].first, route[i].second, 6);
    EXPECT_GT(ink, 20) << "half " << half << ": " << ink;
  }

  // Island 2's name (its brown) is below its picture; click the picture.
  Blob target = Find(sea, {120, 70, 30}, 20);
  ASSERT_GT(target.count, 100);
  target.y -= 80;
  xvfb.Xdotool(Click(target));
  // Pictures of the trip until island 2 shows.
  for (int i = 0; i < 20 && run.Log().find("Map shows island 2") == std::string::npos; ++i)
    xvfb.Screenshot("sea_trip_" + std::to_string(i));
  EXPECT_TRUE(run.WaitForLogLine("Map shows island 2", 120.0)) << run.Log();
  EXPECT_EQ(run.Stop(SIGTERM, 120.0), 0) << run.Output();
}

}  // namespace

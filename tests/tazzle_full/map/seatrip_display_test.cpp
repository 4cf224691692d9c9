// The boat's trip on the sea map as the player sees it: the built game under
// Xvfb with a temporary HOME and the shipped start-up script, in the 640 x 480
// window that shows the 1024 x 768 screen. A player with five stars clicks
// island 1's harbour; the sea view shows the dashed route between the
// islands' harbours and the boat at island 1's, and a click on island 2 sends
// the boat along the route. Pictures taken during the trip ("sea_route", then
// "sea_trip_0" ...) until island 2 shows: the route's dashes lie where the
// route's points are in the sea view (its camera settings file), and the boat
// stands on the route in every picture, at the start near island 1's harbour
// box and last near island 2's.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/displaywaits.h"
#include "support/xvfbsession.h"
#include "tazzle_full/support/gameplayoptionsfile.h"
#include "tazzle_full/support/screenblobs.h"
#include "tazzle_full/support/seamapfiles.h"
#include "vemo/io/temphome.h"

namespace {

using tazzle_test::Blob;
using tazzle_test::Find;
using tazzle_test::kFirst;
using tazzle_test::Rgb;

const Rgb kBoat{52, 100, 200};

using tazzle_test::Click;
using tazzle_test::PlayerList;

using tazzle_test::Point;

// The shipped route's points in the window's pixels.
std::vector<Point> RouteOnWindow() {
  const tazzle_test::SeaView view = tazzle_test::ShippedSeaView();
  std::vector<Point> points;
  for (const Point& p : tazzle_test::ShippedSeaRoute()) points.push_back(view.OnWindow(p));
  return points;
}

// The window distance from p to the nearest point of the route.
double OffRoute(const std::vector<Point>& route, const Point& p) {
  double best = 1e9;
  for (const Point& q : route) best = std::min(best, tazzle_test::Distance(p, q));
  return best;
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
  // A screen of the window's size: its pictures are quick to take.
  vemo_test::CXvfbSession xvfb{640, 480};
  vemo_test::CTempFolder home;
};

TEST_F(SeaTripDisplay, TheBoatSailsTheDrawnRouteFromIslandOneToIslandTwo) {
  const std::vector<Point> route = RouteOnWindow();
  ASSERT_GE(route.size(), 2u);
  const tazzle_test::SeaView view = tazzle_test::ShippedSeaView();
  const Point harbourOne = view.OnWindow(tazzle_test::HarbourBox(1));
  const Point harbourTwo = view.OnWindow(tazzle_test::HarbourBox(2));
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
  // Once the sea shows (on a loaded machine the click may be read in a later
  // frame, where the pointer is), the pointer rests on island 2, above the
  // route and the boat (the boat is looked for below it: the cursor's blue
  // would count as the boat's), and off the window's scrolling edges.
  xvfb.Xdotool(Click(harbour));
  ASSERT_TRUE(run.WaitForLogLine("Map shows the sea", 60.0)) << run.Log();
  const std::string away = " sleep 0.2 mousemove 560 200";
  xvfb.Xdotool(away);
  // The sea fades in over 1500 ms and the route is drawn 50 ms after; wait
  // until the middle of the route has its ink and the view has stopped.
  const Point middle = route[route.size() / 2];
  vemo_test::CScreenshot sea;
  vemo_test::WaitUntil(
      [&] {
        sea = xvfb.QuickShot(home.Path() + "/sea.xwd");
        return sea.IsValid() && InkNear(sea, middle.first, middle.second, 3) > 3;
      },
      60.0);
  sea = vemo_test::WaitForStillPicture(xvfb, "sea_route", "the sea view at rest with its route",
                                       [&](const vemo_test::CScreenshot& s) {
                                         return InkNear(s, middle.first, middle.second, 3) > 3;
                                       },
                                       60.0, vemo_test::SScreenRegion(), 0.5);
  // The dashes lie along the route: ink near its two halves.
  for (int half = 0; half < 2; ++half) {
    int ink = 0;
    const size_t from = route.size() * half / 2, to = route.size() * (half + 1) / 2;
    for (size_t i = from; i < to; ++i) ink += InkNear(sea, route[i].first, route[i].second, 3);
    EXPECT_GT(ink, 20) << "half " << half << ": " << ink;
  }
  // The boat waits at island 1's harbour box, where the route begins.
  const auto findBoat = [](const vemo_test::CScreenshot& shot) {
    return Find(shot, kBoat, 12, 0, 250, 520, 480);
  };
  const Blob boat = findBoat(sea);
  EXPECT_GT(boat.count, 10);
  EXPECT_LT(tazzle_test::Distance({boat.x, boat.y}, harbourOne), 8.0)
      << boat.x << "," << boat.y << " harbour " << harbourOne.first << "," << harbourOne.second;

  // A click on island 2's picture sends the boat.
  const Point two = view.OnWindow(tazzle_test::IslandOnSea(2).Centre());
  xvfb.Xdotool("mousemove " + std::to_string(static_cast<int>(two.first)) + " " +
               std::to_string(static_cast<int>(two.second)) + " sleep 0.3 click 1" + away);
  // Pictures of the trip, as quick as they come, until island 2 shows; the
  // boat's place in each taken before the switch.
  std::vector<std::string> pictures;
  for (int i = 0; i < 2000 && run.Log().find("Map shows island 2") == std::string::npos; ++i) {
    const std::string picture = xvfb.RawShot("sea_trip_" + std::to_string(i));
    if (run.Log().find("Map shows island 2") != std::string::npos) break;
    if (!picture.empty()) pictures.push_back(picture);
  }
  std::vector<Point> trip;
  for (const std::string& picture : pictures) {
    const Blob at = findBoat(vemo_test::CXvfbSession::ReadXwd(picture));
    if (at.count > 10) trip.push_back({at.x, at.y});
  }
  EXPECT_TRUE(run.WaitForLogLine("Map shows island 2", 120.0)) << run.Log();
  ASSERT_GE(trip.size(), 2u);
  for (const Point& p : trip)
    EXPECT_LT(OffRoute(route, p), 12.0) << p.first << "," << p.second;
  // It went all the way: from island 1's harbour to island 2's.
  EXPECT_LT(tazzle_test::Distance(trip.front(), harbourOne),
            tazzle_test::Distance(trip.back(), harbourOne));
  EXPECT_LT(tazzle_test::Distance(trip.back(), harbourTwo), 30.0)
      << trip.back().first << "," << trip.back().second;
  EXPECT_EQ(run.Stop(SIGTERM, 120.0), 0) << run.Output();
}

}  // namespace

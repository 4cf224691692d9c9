// The stroke road on a display of its own: the test program's "strokescene"
// task (a physics world with a floor, the mouse controller fed by the real
// mouse, fixed steps) in a 1024 x 768 window, driven with xdotool. An upright
// square drawn above the floor becomes one box body whose drawing has the
// drawing colour, falls, and shows in that colour lower on the screen; a
// circle becomes a circle; a right click on a body removes it; the wheel
// changes the colour of the next body.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <regex>
#include <string>

#include "support/xvfbsession.h"
#include "tazzle_full/support/shippedgame.h"
#include "vemo/io/temphome.h"

namespace {

std::string GameDir() {
  const char* dir = std::getenv("TAZZLE_GAME_DIR");
  return dir != nullptr && *dir != '\0' ? dir : TAZZLE_SHIPPED_GAME_DIR;
}

// The start-up script: a 1024 x 768 window, the events, the graphics and
// the scene.
std::string Script() {
  tazzle_test::SPlatformTasks tasks = tazzle_test::SceneWindow("Tazzle Strokes");
  return tazzle_test::PlatformTasks(tasks) + "starttask(strokescene, Strokes, 50)\n";
}

struct CBodyLine {
  int type = -2;
  int shapes = 0;
  int boxes = 0;
  int r = 0, g = 0, b = 0;
  int x = 0, y = 0;
};

// The last "Stroke body:" line of the log at or after `from`.
bool LastBodyLine(const std::string& log, size_t from, CBodyLine* out) {
  const std::regex line(
      "Stroke body: type (-?\\d+), shapes (\\d+) \\(box (\\d+)\\), colour (\\d+) (\\d+) (\\d+), "
      "centre (-?\\d+) (-?\\d+)");
  bool found = false;
  const std::string tail = from < log.size() ? log.substr(from) : std::string();
  for (std::sregex_iterator it(tail.begin(), tail.end(), line), end; it != end; ++it) {
    const std::smatch& m = *it;
    out->type = std::stoi(m[1]);
    out->shapes = std::stoi(m[2]);
    out->boxes = std::stoi(m[3]);
    out->r = std::stoi(m[4]);
    out->g = std::stoi(m[5]);
    out->b = std::stoi(m[6]);
    out->x = std::stoi(m[7]);
    out->y = std::stoi(m[8]);
    found = true;
  }
  return found;
}

// Presses, moves along the points and releases the left button.
void DrawStroke(vemo_test::CXvfbSession& xvfb, const std::vector<std::pair<int, int>>& points) {
  std::string command = "mousemove " + std::to_string(points[0].first) + " " +
                        std::to_string(points[0].second) + " sleep 0.1 mousedown 1 sleep 0.05";
  for (size_t i = 1; i < points.size(); ++i)
    command += " mousemove " + std::to_string(points[i].first) + " " +
               std::to_string(points[i].second) + " sleep 0.03";
  command += " mouseup 1 sleep 0.1";
  xvfb.Xdotool(command);
}

std::vector<std::pair<int, int>> Square(int left, int top, int side) {
  std::vector<std::pair<int, int>> points;
  const int step = 10;
  for (int x = left; x <= left + side; x += step) points.emplace_back(x, top);
  for (int y = top + step; y <= top + side; y += step) points.emplace_back(left + side, y);
  for (int x = left + side - step; x >= left; x -= step) points.emplace_back(x, top + side);
  for (int y = top + side - step; y > top; y -= step) points.emplace_back(left, y);
  points.emplace_back(left, top + 2);
  return points;
}

std::vector<std::pair<int, int>> Circle(int cx, int cy, int r) {
  std::vector<std::pair<int, int>> points;
  for (int i = 0; i <= 40; ++i) {
    const double a = -1.5707963 + 6.2831853 * i / 40.0;
    points.emplace_back(cx + static_cast<int>(r * std::cos(a)),
                        cy + static_cast<int>(r * std::sin(a)));
  }
  return points;
}

bool Near(const vemo_test::CScreenshot::SRgb& p, int r, int g, int b, int tolerance) {
  return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance &&
         std::abs(p.b - b) <= tolerance;
}

int CountColour(const vemo_test::CScreenshot& shot, int x0, int x1, int y0, int y1, int r, int g,
                int b) {
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (Near(shot.At(x, y), r, g, b, 40)) ++count;
  return count;
}

TEST(StrokeScene, StrokesBecomeBodiesThatFallErasingAndTheWheelWork) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  vemo_test::WriteFile(home.Path() + "/start.txt", Script());
  vemo_test::CProgramRun run(xvfb, TAZZLE_STROKE_EXECUTABLE, home.Path(),
                             home.Path() + "/start.txt", true, GameDir());
  ASSERT_TRUE(run.WaitForLogLine("Stroke scene ready")) << run.Log() << run.Output();
  xvfb.Xdotool("search --name '^Tazzle Strokes$' windowfocus");

  // An upright square of 100 px, its bottom at y 300, far above the floor.
  size_t mark = run.Log().size();
  DrawStroke(xvfb, Square(150, 200, 100));
  CBodyLine square;
  ASSERT_TRUE(vemo_test::WaitUntil([&] { return LastBodyLine(run.Log(), mark, &square); }))
      << run.Log();
  EXPECT_EQ(square.type, 0);
  EXPECT_EQ(square.shapes, 1);
  EXPECT_EQ(square.boxes, 1);
  // The first of the shipped colours.
  EXPECT_EQ(square.r, 52);
  EXPECT_EQ(square.g, 84);
  EXPECT_EQ(square.b, 196);
  EXPECT_NEAR(square.x, 200, 10);
  EXPECT_NEAR(square.y, 250, 10);

  ASSERT_TRUE(run.WaitForLogLine("Stroke body after 60 steps")) << run.Log();
  vemo_test::CScreenshot shot;
  // After a second of falling the square's ink lies lower than it was drawn.
  EXPECT_TRUE(vemo_test::WaitUntil(
      [&] {
        shot = xvfb.Screenshot("fallen");
        return shot.IsValid() && CountColour(shot, 100, 300, 310, 720, 52, 84, 196) > 150;
      },
      10.0))
      << "stroke-coloured pixels below the drawn square: "
      << CountColour(shot, 100, 300, 310, 720, 52, 84, 196);

  // A circle further right.
  mark = run.Log().size();
  DrawStroke(xvfb, Circle(600, 250, 50));
  CBodyLine circle;
  ASSERT_TRUE(vemo_test::WaitUntil([&] { return LastBodyLine(run.Log(), mark, &circle); }))
      << run.Log();
  EXPECT_EQ(circle.type, 1);

  // Wheel up: the next colour of the list for the next body.
  mark = run.Log().size();
  xvfb.Xdotool("mousemove 850 150 click 4");
  ASSERT_TRUE(run.WaitForLogLine("Drawing colour: 206 62 52")) << run.Log();
  // The pencil cursor's tip is at the pointer; its lead and stripe show the
  // new colour.
  EXPECT_TRUE(vemo_test::WaitUntil(
      [&] {
        shot = xvfb.Screenshot("red pencil");
        return shot.IsValid() && CountColour(shot, 849, 921, 80, 152, 206, 62, 52) > 20;
      },
      10.0))
      << "red pencil pixels: " << CountColour(shot, 849, 921, 80, 152, 206, 62, 52);
  DrawStroke(xvfb, Square(820, 150, 80));
  CBodyLine red;
  ASSERT_TRUE(vemo_test::WaitUntil([&] { return LastBodyLine(run.Log(), mark, &red); }))
      << run.Log();
  EXPECT_EQ(red.r, 206);
  EXPECT_EQ(red.g, 62);
  EXPECT_EQ(red.b, 52);

  // A right click on the red box, where it rests after its fall, removes it.
  ASSERT_TRUE(vemo_test::WaitUntil([&] {
    const std::string log = run.Log();
    return log.find("Stroke body after 240 steps", mark) != std::string::npos;
  })) << run.Log();
  const std::string log = run.Log();
  const std::regex after("Stroke body after 240 steps: centre (-?\\d+) (-?\\d+)");
  std::smatch m;
  const std::string tail = log.substr(mark);
  ASSERT_TRUE(std::regex_search(tail, m, after));
  xvfb.Xdotool("mousemove " + m[1].str() + " " + m[2].str() + " sleep 0.1 click 3");
  EXPECT_TRUE(run.WaitForLogLine("Bodies: 2")) << run.Log();

  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
}

}  // namespace

// The player's pins and ropes with the real mouse: the test program's
// "pinscene" task (a floor, a static beam above it, a removeable box on the
// floor below the beam; see taskpinscene.cpp) in a 1024 x 768 window, driven
// with xdotool. A tiny dot on the beam and one on the box make two user pins
// there, drawn on the screen in the pencil's colour; a stroke from the first
// pin to the second makes a rope of one piece per whole metre between them,
// drawn in that colour too, its end pieces still at the pins after two
// seconds; a right click on one piece takes the whole rope; a second rope,
// then a right click on the box removes the pinned body with the rope tied to
// it, and the program goes on and ends clean (the sanitized build stops with
// an error exit on any bad access).
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <cmath>
#include <cstdlib>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "support/displaywaits.h"
#include "support/xvfbsession.h"
#include "tazzle_full/support/shippedgame.h"
#include "vemo/io/temphome.h"

namespace {

// The start-up script: a 1024 x 768 window, the events, the graphics and
// the scene.
std::string Script() {
  tazzle_test::SPlatformTasks tasks = tazzle_test::SceneWindow("Tazzle Pins");
  return tazzle_test::PlatformTasks(tasks) + "starttask(pinscene, Pins, 50)\n";
}

struct CPin {
  int x = 0;
  int y = 0;
  std::string on;
};

// The pins listed after the last "User pins: N" line at or after `from`,
// when that line lists `count` pins.
bool PinsAfter(const std::string& log, size_t from, size_t count, std::vector<CPin>* pins) {
  const std::string tail = from < log.size() ? log.substr(from) : std::string();
  const std::string head = "User pins: " + std::to_string(count) + "\n";
  const size_t at = tail.rfind(head);
  if (at == std::string::npos) return false;
  const std::regex line("User pin: (-?\\d+) (-?\\d+) on (\\w+)");
  pins->clear();
  const std::string rest = tail.substr(at + head.size());
  for (std::sregex_iterator it(rest.begin(), rest.end(), line), end;
       it != end && pins->size() < count; ++it)
    pins->push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), (*it)[3]});
  return pins->size() == count;
}

bool Match(const std::string& log, size_t from, const std::string& pattern, std::smatch* m) {
  static std::string tail;
  tail = from < log.size() ? log.substr(from) : std::string();
  return std::regex_search(tail, *m, std::regex(pattern));
}

void DrawStroke(vemo_test::CXvfbSession& xvfb, const std::vector<std::pair<int, int>>& points) {
  std::string command = "mousemove " + std::to_string(points[0].first) + " " +
                        std::to_string(points[0].second) + " sleep 0.1 mousedown 1 sleep 0.05";
  for (size_t i = 1; i < points.size(); ++i)
    command += " mousemove " + std::to_string(points[i].first) + " " +
               std::to_string(points[i].second) + " sleep 0.03";
  command += " mouseup 1 sleep 0.1";
  xvfb.Xdotool(command);
}

// A tiny closed stroke, 10 pixels across, around the point.
std::vector<std::pair<int, int>> Dot(int x, int y) {
  std::vector<std::pair<int, int>> points;
  for (int i = 0; i <= 10; ++i) {
    const double a = 6.2831853 * i / 10.0;
    points.emplace_back(x + static_cast<int>(std::lround(5 * std::cos(a))),
                        y + static_cast<int>(std::lround(5 * std::sin(a))));
  }
  return points;
}

std::vector<std::pair<int, int>> Line(const CPin& a, const CPin& b) {
  std::vector<std::pair<int, int>> points;
  for (int i = 0; i <= 30; ++i)
    points.emplace_back(a.x + (b.x - a.x) * i / 30, a.y + (b.y - a.y) * i / 30);
  return points;
}

// Pixels of the rectangle that differ clearly from the same pixels of `before`.
int Changed(const vemo_test::CScreenshot& before, const vemo_test::CScreenshot& after, int x0, int x1,
            int y0, int y1) {
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const auto p = before.At(x, y);
      const auto q = after.At(x, y);
      if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60) ++count;
    }
  return count;
}

// Pixels of the rectangle in the first drawing colour's hue (blue: 52 84
// 196) and in the hue it has with red and blue exchanged (orange).
int Bluish(const vemo_test::CScreenshot& shot, int x0, int x1, int y0, int y1) {
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const auto p = shot.At(x, y);
      if (p.b > p.r + 60) ++count;
    }
  return count;
}

int Orange(const vemo_test::CScreenshot& shot, int x0, int x1, int y0, int y1) {
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const auto p = shot.At(x, y);
      if (p.r > p.b + 60) ++count;
    }
  return count;
}

TEST(PinScene, DotsMakePinsAStrokeBetweenThemARopeAndErasingTakesRopeAndPinnedBody) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  vemo_test::WriteFile(home.Path() + "/start.txt", Script());
  vemo_test::CProgramRun run(xvfb, TAZZLE_STROKE_EXECUTABLE, home.Path(),
                             home.Path() + "/start.txt", true, TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_TRUE(run.WaitForLogLine("Pin scene ready")) << run.Log() << run.Output();
  xvfb.Xdotool("search --name '^Tazzle Pins$' windowfocus");
  const vemo_test::CScreenshot empty =
      vemo_test::WaitForStillPicture(xvfb, "empty", "the pin scene at rest");
  ASSERT_TRUE(empty.IsValid());

  // A dot on the beam, one on the box.
  size_t mark = run.Log().size();
  DrawStroke(xvfb, Dot(512, 400));
  std::vector<CPin> pins;
  ASSERT_TRUE(vemo_test::WaitUntil([&] { return PinsAfter(run.Log(), mark, 1, &pins); }))
      << run.Log();
  EXPECT_NEAR(pins[0].x, 512, 3);
  EXPECT_NEAR(pins[0].y, 400, 3);
  EXPECT_EQ(pins[0].on, "static");
  mark = run.Log().size();
  DrawStroke(xvfb, Dot(512, 664));
  ASSERT_TRUE(vemo_test::WaitUntil([&] { return PinsAfter(run.Log(), mark, 2, &pins); }))
      << run.Log();
  const CPin a = pins[0].y < pins[1].y ? pins[0] : pins[1];
  const CPin b = pins[0].y < pins[1].y ? pins[1] : pins[0];
  EXPECT_EQ(a.on, "static");
  EXPECT_EQ(b.on, "dynamic");
  EXPECT_NEAR(b.x, 512, 3);
  EXPECT_NEAR(b.y, 664, 3);

  // Both pins show, in the pencil's colour.
  xvfb.Xdotool("mousemove 900 100");
  vemo_test::CScreenshot shot;
  EXPECT_TRUE(vemo_test::WaitUntil(
      [&] {
        shot = xvfb.Screenshot("pins");
        return shot.IsValid() && Changed(empty, shot, a.x - 12, a.x + 12, a.y - 12, a.y + 12) > 20 &&
               Changed(empty, shot, b.x - 12, b.x + 12, b.y - 12, b.y + 12) > 20;
      },
      10.0))
      << Changed(empty, shot, a.x - 12, a.x + 12, a.y - 12, a.y + 12) << " "
      << Changed(empty, shot, b.x - 12, b.x + 12, b.y - 12, b.y + 12);
  for (const CPin& pin : {a, b}) {
    EXPECT_GT(Bluish(shot, pin.x - 12, pin.x + 12, pin.y - 12, pin.y + 12), 20);
    EXPECT_EQ(Orange(shot, pin.x - 12, pin.x + 12, pin.y - 12, pin.y + 12), 0);
  }

  // A stroke from the first pin to the second: a rope of one piece per whole
  // metre (32 pixels) between the pins.
  const double metres = std::hypot(b.x - a.x, b.y - a.y) / 32.0;
  const int expected = static_cast<int>(std::floor(metres));
  mark = run.Log().size();
  DrawStroke(xvfb, Line(a, b));
  xvfb.Xdotool("mousemove 900 100");
  std::smatch m;
  ASSERT_TRUE(vemo_test::WaitUntil(
      [&] { return Match(run.Log(), mark, "Rope: (\\d+) pieces", &m); }))
      << run.Log();
  EXPECT_EQ(std::stoi(m[1]), expected) << metres << " m between the pins";
  ASSERT_TRUE(vemo_test::WaitUntil(
      [&] {
        return Match(run.Log(), mark,
                     "Rope ends after 120 steps: first ([-0-9.e]+), last ([-0-9.e]+), middle "
                     "piece at (-?\\d+) (-?\\d+)",
                     &m);
      },
      20.0))
      << run.Log();
  // The first piece starts on its pin; the last ends short of its pin by what
  // was left of the stroke after the last whole metre, and is held there.
  EXPECT_LT(std::stod(m[1]), 0.3) << run.Log();
  EXPECT_LT(std::stod(m[2]), 1.0) << run.Log();
  const int middleX = std::stoi(m[3]);
  const int middleY = std::stoi(m[4]);
  // Hanging between the pins.
  EXPECT_NEAR(middleX, (a.x + b.x) / 2, 20);
  EXPECT_NEAR(middleY, (a.y + b.y) / 2, 40);
  EXPECT_TRUE(vemo_test::WaitUntil(
      [&] {
        shot = xvfb.Screenshot("rope");
        return shot.IsValid() &&
               Changed(empty, shot, middleX - 40, middleX + 40, middleY - 20, middleY + 20) > 150;
      },
      10.0))
      << Changed(empty, shot, middleX - 40, middleX + 40, middleY - 20, middleY + 20);
  // In the pencil's colour too.
  EXPECT_GT(Bluish(shot, middleX - 40, middleX + 40, middleY - 20, middleY + 20), 100);
  EXPECT_EQ(Orange(shot, middleX - 40, middleX + 40, middleY - 20, middleY + 20), 0);

  // A right click on the middle piece takes the whole rope; the pins stay.
  mark = run.Log().size();
  xvfb.Xdotool("mousemove " + std::to_string(middleX) + " " + std::to_string(middleY) +
               " sleep 0.1 click 3");
  ASSERT_TRUE(vemo_test::WaitUntil(
      [&] { return Match(run.Log(), mark, "Bodies: (\\d+), rope pieces: (\\d+)", &m); }))
      << run.Log();
  EXPECT_EQ(m[1], "1");
  EXPECT_EQ(m[2], "0");
  ASSERT_TRUE(vemo_test::WaitUntil([&] { return PinsAfter(run.Log(), mark, 2, &pins); }))
      << run.Log();
  // The pencil out of the way of the picture.
  xvfb.Xdotool("mousemove 900 100");
  EXPECT_TRUE(vemo_test::WaitUntil(
      [&] {
        shot = xvfb.Screenshot("rope_erased");
        return shot.IsValid() &&
               Changed(empty, shot, middleX - 40, middleX + 40, middleY - 20, middleY + 20) < 20;
      },
      10.0))
      << Changed(empty, shot, middleX - 40, middleX + 40, middleY - 20, middleY + 20);

  // A second rope, then the box with its pin and the rope's end is removed:
  // the rope stays, hanging from the beam, and its end keeps a pin.
  mark = run.Log().size();
  DrawStroke(xvfb, Line(a, b));
  ASSERT_TRUE(vemo_test::WaitUntil(
      [&] { return Match(run.Log(), mark, "Rope: (\\d+) pieces", &m); }))
      << run.Log();
  EXPECT_EQ(std::stoi(m[1]), expected);
  mark = run.Log().size();
  xvfb.Xdotool("mousemove 535 700 sleep 0.1 click 3");
  ASSERT_TRUE(vemo_test::WaitUntil(
      [&] { return Match(run.Log(), mark, "Bodies: (\\d+), rope pieces: (\\d+)", &m); }))
      << run.Log();
  EXPECT_EQ(std::stoi(m[1]), expected);
  EXPECT_EQ(std::stoi(m[2]), expected);
  ASSERT_TRUE(vemo_test::WaitUntil([&] { return PinsAfter(run.Log(), mark, 2, &pins); }))
      << run.Log();
  for (const CPin& pin : pins) EXPECT_NE(pin.on, "nothing");
  // The world goes on stepping with the loose rope end.
  vemo_test::WaitUntil([] { return false; }, 2.0);
  xvfb.Screenshot("box_removed");
  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
  EXPECT_EQ(run.Output().find("AddressSanitizer"), std::string::npos) << run.Output();
}

}  // namespace

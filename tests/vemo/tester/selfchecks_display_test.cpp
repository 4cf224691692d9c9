// The built program runs the engine's self-checks: a start-up script starts
// the platform tasks and the task "unittest" twice, and the log holds the
// whole report each time with " [OK]" for every registered check. The task
// "gfxtest" paints its pattern and turns its sprite on the screen.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/xvfbsession.h"
#include "vemo/io/temphome.h"

namespace {

// The platform tasks, with a window of the given size.
std::string Platform(int width = 1024, int height = 768) {
  return "setfocuslose(0)\n"
         "taskload(opengl)\n"
         "starttask(window, Window, 10, " +
         std::to_string(width) + ", " + std::to_string(height) +
         ", 0, 0, 1, \"Tazzle\")\n"
         "starttask(event, Event, 0)\n"
         "starttask(keyboard, Keyboard, 20)\n"
         "starttask(mouse, Mouse, 20)\n"
         "starttask(ui, UI, 30)\n"
         "starttask(gfx, Gfx, 1000)\n";
}

int Count(const std::string& text, const std::string& needle) {
  int n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

std::vector<std::string> RegisteredNames(const std::string& log) {
  std::vector<std::string> names;
  std::istringstream lines(log);
  const std::string mark = "Registered test: ";
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find(mark);
    if (at != std::string::npos) names.push_back(line.substr(at + mark.size()));
  }
  return names;
}

// What the self-check run must show: the report once per start, each
// registered check " [OK]" every time, and the passing verdict; the failures
// it finds, or none.
std::vector<std::string> ReportFaults(const std::string& log, int starts) {
  std::vector<std::string> faults;
  if (Count(log, "Vemo tester...\n") != starts) faults.push_back("report count");
  if (Count(log, "All tests OK\n") != starts) faults.push_back("verdict");
  if (Count(log, "Some of the tests failed miserably") != 0) faults.push_back("failing verdict");
  for (const std::string& name : RegisteredNames(log)) {
    if (Count(log, name + " [OK]\n") != starts) faults.push_back(name);
  }
  return faults;
}

class SelfChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(xvfb.IsRunning());
  }
  void Script(const std::string& text) { vemo_test::WriteFile(home.Path() + "/start.txt", text); }

  vemo_test::CXvfbSession xvfb;
  vemo_test::CTempFolder home;
};

TEST_F(SelfChecks, UnittestTaskReportsEveryRegisteredCheckAsPassedOnEachStart) {
  Script(Platform() + "starttask(unittest)\nstarttask(unittest, SecondRun)\nquit()\n");
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/start.txt", true,
                             TAZZLE_SHIPPED_GAME_DIR);
  EXPECT_EQ(run.WaitForExit(), 0) << run.Output();
  const std::string log = run.Log();
  EXPECT_EQ(ReportFaults(log, 2), std::vector<std::string>()) << log;
  EXPECT_EQ(Count(log, std::string(66, '-') + " \n"), 4) << log;
  EXPECT_EQ(Count(log, "FAILED!"), 0) << log;
  // Every check of the engine, by source file; within a file in the order
  // the file registers them.
  const std::vector<std::vector<std::string>> byFile = {
      {"CTimerTest"},
      {"StringTest"},
      {"CSmartPtrTest"},
      {"SignalSlotTest"},
      {"VSSObjectTest", "VSSObjectSerializeTest"},
      {"CRectTest", "CRectFunctionsTest", "CRectSerializeTest"},
      {"IsPointInsidePolygonTest"},
      {"CMathUtilsTest", "CMathFunctionsTest"},
      {"CVector2Test"},
      {"CStatisticsHelperTest"},
      {"CAveragerTest"},
      {"CWeightedVectorTest"},
      {"CStaticArrayTester"},
      {"CMapHelperSortedTest"},
      {"CMapHelperTest"},
      {"CArray2DTest"},
      {"CAnyContainerTest"},
      {"CColorTest"},
      {"CPostfixTest", "CPostfixAndInfixToPostfix", "CPostfixSinCosinTest"},
      {"CInfixToPostfixTest"},
      {"CCalculatorTest"},
      {"CWidgetTest"},
      {"CFakeThreadTest"},
      {"CPathTest"},
      {"CInputStreamTest"},
      {"CFileSystemBasicImplTest"},
      {"CFileSystemTest"},
      {"CFileNameTest"},
      {"CTextureManagerTest"},
      {"CTextSpriteTest"},
      {"CHighScoreDataTest"},
      {"CSingletonTest", "CStaticSingletonTest"},
  };
  size_t total = 0;
  for (const std::vector<std::string>& names : byFile) {
    total += names.size();
    for (size_t i = 0; i < names.size(); ++i) {
      SCOPED_TRACE(names[i]);
      EXPECT_EQ(Count(log, "Registered test: " + names[i] + "\n"), 1);
      if (i > 0) {
        EXPECT_LT(log.find(names[i - 1] + " [OK]"), log.find(names[i] + " [OK]"));
      }
    }
  }
  EXPECT_EQ(total, 39u);
  EXPECT_EQ(RegisteredNames(log).size(), 39u);

  // The files the checks write go to the per-user temporary folder.
  EXPECT_TRUE(std::filesystem::exists(home.Path() + "/.Tazzle/temp/chighscore_test.xml"));
  EXPECT_TRUE(std::filesystem::exists(home.Path() + "/.Tazzle/temp/textsprite.xml"));
}

TEST_F(SelfChecks, ACheckThatFailsOnPurposeIsNamedInTheReportAndFailsTheRun) {
  Script(Platform() + "starttask(unittest)\nquit()\n");
  vemo_test::CProgramRun run(xvfb, TAZZLE_FAILING_PROBE, home.Path(), home.Path() + "/start.txt",
                             true, TAZZLE_SHIPPED_GAME_DIR);
  EXPECT_EQ(run.WaitForExit(), 0) << run.Output();
  const std::string log = run.Log();
  EXPECT_EQ(Count(log, "DeliberateFailure FAILED!\n"), 1) << log;
  EXPECT_EQ(Count(log, " in the file "), 1) << log;
  // The file line names the check's source by its full path.
  EXPECT_EQ(Count(log, " in the file " + std::string(TAZZLE_FAILING_PROBE_SOURCE) + ".\n"), 1)
      << log;
  EXPECT_EQ(Count(log, "Some of the tests failed miserably\n"), 1) << log;
  const std::vector<std::string> faults = ReportFaults(log, 1);
  EXPECT_NE(std::find(faults.begin(), faults.end(), "DeliberateFailure"), faults.end());
  EXPECT_NE(std::find(faults.begin(), faults.end(), "verdict"), faults.end());
}

// The pattern's colour at window pixel (x, y): red x / 3, green 2 y, blue
// (x mod 128) + (y mod 128), each taken mod 256.
vemo_test::CScreenshot::SRgb PatternAt(int x, int y) {
  vemo_test::CScreenshot::SRgb p;
  p.r = (x / 3) % 256;
  p.g = (2 * y) % 256;
  p.b = (x % 128) + (y % 128);
  return p;
}

bool IsPattern(const vemo_test::CScreenshot& shot, int x, int y) {
  const auto p = shot.At(x, y);
  const auto q = PatternAt(x, y);
  return p.r == q.r && p.g == q.g && p.b == q.b;
}

// At the shipped window size and at the scene's own, the pattern fills the
// whole window pixel for pixel, and the sprite turns.
TEST_F(SelfChecks, GfxtestPaintsItsPatternOverTheWholeWindowAndTurnsItsSprite) {
  const struct {
    int width;
    int height;
  } sizes[] = {{640, 480}, {1024, 768}};
  for (const auto& size : sizes) {
    const std::string tag = std::to_string(size.width) + "x" + std::to_string(size.height);
    SCOPED_TRACE(tag);
    Script(Platform(size.width, size.height) + "starttask(gfxtest, GfxTest, 500)\n");
    vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/start.txt",
                               true, TAZZLE_SHIPPED_GAME_DIR);
    ASSERT_TRUE(run.WaitForLogLine("Creating OpenGL device [OK]")) << run.Log();

    // Points in every part of the window, its corners and the pixels next to
    // its right and bottom edges included; none near the turning sprite.
    const int w = size.width;
    const int h = size.height;
    const std::vector<std::pair<int, int>> points = {
        {300, 200},     {w - 1, 0},     {0, h - 1},     {w - 1, h - 1},
        {w / 2, h / 2}, {w - 3, h / 3}, {w / 3, h - 3}, {w * 3 / 4, h * 3 / 4}};
    vemo_test::CScreenshot first;
    std::vector<std::string> off;
    for (int attempt = 0; attempt < 60; ++attempt) {
      first = xvfb.Screenshot("gfxtest_first_" + tag);
      off.clear();
      for (const auto& point : points)
        if (!IsPattern(first, point.first, point.second))
          off.push_back(std::to_string(point.first) + "," + std::to_string(point.second));
      if (off.empty()) break;
      usleep(250000);
    }
    EXPECT_EQ(off, std::vector<std::string>()) << first.path;
    // Outside the window, the screen's black.
    const auto beyond = first.At(w + 5, h + 5);
    EXPECT_EQ(beyond.r + beyond.g + beyond.b, 0) << first.path;

    // Two pictures a while apart: the hand near the window's top-left corner
    // has moved.
    auto handPixels = [w](const vemo_test::CScreenshot& shot) {
      std::string pixels;
      for (int y = 0; y < w * 330 / 1024; y += 2)
        for (int x = 0; x < w * 240 / 1024; x += 2) {
          const auto p = shot.At(x, y);
          pixels += static_cast<char>(p.r);
          pixels += static_cast<char>(p.g);
        }
      return pixels;
    };
    bool turned = false;
    vemo_test::CScreenshot second;
    for (int attempt = 0; attempt < 40 && !turned; ++attempt) {
      usleep(200000);
      second = xvfb.Screenshot("gfxtest_second_" + tag);
      turned = handPixels(second) != handPixels(first);
    }
    EXPECT_TRUE(turned) << first.path << " " << second.path;
    EXPECT_NE(run.Stop(SIGTERM, 120.0), -1) << run.Output();
    EXPECT_LE(Count(run.Log(), "CPixelScreenOpenGL::PutPixel() : not implemented!"), 1);
  }
}

}  // namespace

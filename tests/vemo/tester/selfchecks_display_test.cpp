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
#include <vector>

#include "support/xvfbsession.h"
#include "vemo/io/temphome.h"

namespace {

const char kPlatform[] =
    "setfocuslose(0)\n"
    "taskload(opengl)\n"
    "starttask(window, Window, 10, 1024, 768, 0, 0, 1, \"Tazzle\")\n"
    "starttask(event, Event, 0)\n"
    "starttask(keyboard, Keyboard, 20)\n"
    "starttask(mouse, Mouse, 20)\n"
    "starttask(ui, UI, 30)\n"
    "starttask(gfx, Gfx, 1000)\n";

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
  Script(std::string(kPlatform) + "starttask(unittest)\nstarttask(unittest, SecondRun)\nquit()\n");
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
  Script(std::string(kPlatform) + "starttask(unittest)\nquit()\n");
  vemo_test::CProgramRun run(xvfb, TAZZLE_FAILING_PROBE, home.Path(), home.Path() + "/start.txt",
                             true, TAZZLE_SHIPPED_GAME_DIR);
  EXPECT_EQ(run.WaitForExit(), 0) << run.Output();
  const std::string log = run.Log();
  EXPECT_EQ(Count(log, "DeliberateFailure FAILED!\n"), 1) << log;
  EXPECT_EQ(Count(log, " in the file "), 1) << log;
  EXPECT_EQ(Count(log, "Some of the tests failed miserably\n"), 1) << log;
  const std::vector<std::string> faults = ReportFaults(log, 1);
  EXPECT_NE(std::find(faults.begin(), faults.end(), "DeliberateFailure"), faults.end());
  EXPECT_NE(std::find(faults.begin(), faults.end(), "verdict"), faults.end());
}

TEST_F(SelfChecks, GfxtestPaintsItsPatternAndTurnsItsSprite) {
  Script(std::string(kPlatform) + "starttask(gfxtest, GfxTest, 500)\n");
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/start.txt", true,
                             TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_TRUE(run.WaitForLogLine("Creating OpenGL device [OK]")) << run.Log();

  // Two pictures a while apart: the hand about (120, 220) has moved. The
  // sampled square around the pivot's upper side changes as the hand turns.
  auto handPixels = [](const vemo_test::CScreenshot& shot) {
    std::string pixels;
    for (int y = 110; y < 330; y += 2)
      for (int x = 10; x < 230; x += 2) {
        const auto p = shot.At(x, y);
        pixels += static_cast<char>(p.r);
        pixels += static_cast<char>(p.g);
      }
    return pixels;
  };
  vemo_test::CScreenshot first;
  bool patterned = false;
  for (int attempt = 0; attempt < 60 && !patterned; ++attempt) {
    first = xvfb.Screenshot("gfxtest_first");
    const auto p = first.At(300, 200);
    patterned = p.r == 100 && p.g == 144 && p.b == 116;
    if (!patterned) usleep(250000);
  }
  ASSERT_TRUE(patterned) << first.path;
  bool turned = false;
  vemo_test::CScreenshot second;
  for (int attempt = 0; attempt < 40 && !turned; ++attempt) {
    usleep(200000);
    second = xvfb.Screenshot("gfxtest_second");
    turned = handPixels(second) != handPixels(first);
  }
  EXPECT_TRUE(turned) << first.path << " " << second.path;
  EXPECT_NE(run.Stop(SIGTERM, 120.0), -1) << run.Output();
  EXPECT_LE(Count(run.Log(), "CPixelScreenOpenGL::PutPixel() : not implemented!"), 1);
}

}  // namespace

// The test build of the program drawing with the engine's own drawing code
// under its own Xvfb, in a 1024 x 768 window (the internal picture's own
// size, so internal and screen pixels are the same): the "drawscene" task
// (scene/taskdrawscene.h) paints a brush stroke into a transparent buffer
// shown as a sprite, and lays one paragraph out in four alignments in the
// shipped sans_16 font. The screenshots are checked by their colours and by
// the ink columns of each text line.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "gltesting.h"
#include "support/xvfbsession.h"
#include "vemo/io/temphome.h"

namespace {

std::string GameDir() {
  const char* dir = std::getenv("TAZZLE_GAME_DIR");
  return dir != nullptr && *dir != '\0' ? dir : "../../../../game";
}

const char kWindow[] =
    "taskload(opengl)\n"
    "starttask(window, Window, 10, 1024, 768, 0, 0, 1, \"Tazzle Draw\")\n"
    "starttask(event, Event, 0)\n"
    "starttask(gfx, Gfx, 1000)\n";

// Starts the program in the game folder.
std::unique_ptr<vemo_test::CProgramRun> StartProgram(const vemo_test::CXvfbSession& xvfb,
                                                     const std::string& home) {
  return std::make_unique<vemo_test::CProgramRun>(xvfb, TAZZLE_SCENE_EXECUTABLE, home,
                                                  home + "/start.txt", true, GameDir());
}

bool IsRed(const vemo_test::CScreenshot::SRgb& p) {
  return p.r >= 128 && p.g <= 64 && p.b <= 64;
}

TEST(DrawScene, APencilStrokeShowsRedAlongItsLineAndTheEraserClearsIt) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  // The pencil's buffer at (100, 200): the line runs at y 232 from x 110 to
  // 346. The same stroke erased at (100, 400).
  vemo_test::WriteFile(home.Path() + "/start.txt",
                       std::string(kWindow) +
                           "starttask(drawscene, Pencil, 50, \"brush\", "
                           "\"data/gfx/tazzle_brush.xml\", \"\", 100, 200)\n"
                           "starttask(drawscene, Erased, 50, \"brush\", "
                           "\"data/gfx/tazzle_brush.xml\", \"data/gfx/eraser_brush.xml\", 100, "
                           "400)\n");
  std::unique_ptr<vemo_test::CProgramRun> program = StartProgram(xvfb, home.Path());
  vemo_test::CProgramRun& run = *program;
  ASSERT_TRUE(run.WaitForLogLine("Creating OpenGL device [OK]")) << run.Log() << run.Output();
  ASSERT_TRUE(vemo_test::WaitUntil([&] {
    const std::string log = run.Log();
    const size_t first = log.find("Draw scene ready: 1 sprites");
    return first != std::string::npos &&
           log.find("Draw scene ready: 1 sprites", first + 1) != std::string::npos;
  })) << run.Log();

  vemo_test::CScreenshot shot;
  auto redColumns = [&] {
    int count = 0;
    for (int x = 110; x <= 346; ++x)
      for (int y = 226; y <= 238; ++y)
        if (IsRed(shot.At(x, y))) {
          ++count;
          break;
        }
    return count;
  };
  EXPECT_TRUE(vemo_test::WaitUntil(
      [&] {
        shot = xvfb.Screenshot("brush");
        return shot.IsValid() && redColumns() >= 200;
      },
      20.0))
      << "red columns along the line: " << redColumns();
  // Every 20 px along the line the stroke is red at its middle.
  for (int x = 120; x <= 340; x += 20) {
    bool red = false;
    for (int y = 229; y <= 235; ++y) red = red || IsRed(shot.At(x, y));
    EXPECT_TRUE(red) << "x " << x;
  }
  // Nothing 20 px away from the line, nor beyond its ends.
  EXPECT_TRUE(shot.AllDark(100, 356, 200, 212)) << "above";
  EXPECT_TRUE(shot.AllDark(100, 356, 252, 264)) << "below";
  EXPECT_TRUE(shot.AllDark(0, 90, 200, 264)) << "left";
  EXPECT_TRUE(shot.AllDark(366, 1024, 200, 264)) << "right";
  // The erased stroke leaves its buffer transparent: the screen stays black.
  EXPECT_TRUE(shot.AllDark(0, 1024, 390, 474)) << "erased";

  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
}

struct CInkSpan {
  int left;
  int right;  // one past the last ink column
};

// The ink of each line band of `lineHeight` rows inside the rectangle.
std::vector<CInkSpan> InkLines(const vemo_test::CScreenshot& shot, int x0, int y0, int w, int h,
                               int lineHeight) {
  std::vector<CInkSpan> spans;
  for (int top = y0; top < y0 + h; top += lineHeight) {
    CInkSpan span{x0 + w, x0};
    for (int y = top; y < top + lineHeight; ++y)
      for (int x = x0; x < x0 + w; ++x) {
        const vemo_test::CScreenshot::SRgb p = shot.At(x, y);
        if (std::max({p.r, p.g, p.b}) > 20) {
          span.left = std::min(span.left, x);
          span.right = std::max(span.right, x + 1);
        }
      }
    if (span.right > span.left) spans.push_back(span);
  }
  return spans;
}

TEST(DrawScene, AParagraphInFourAlignmentsHasTheRightInkColumnsAndTheBuiltInFontShows) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  vemo_test::WriteFile(
      home.Path() + "/start.txt",
      std::string(kWindow) +
          "starttask(drawscene, Text, 50, \"text\", \"data/fonts/sans_16.ogf\")\n");
  std::unique_ptr<vemo_test::CProgramRun> program = StartProgram(xvfb, home.Path());
  vemo_test::CProgramRun& run = *program;
  ASSERT_TRUE(run.WaitForLogLine("Creating OpenGL device [OK]")) << run.Log() << run.Output();
  ASSERT_TRUE(run.WaitForLogLine("Draw scene ready: 5 sprites")) << run.Log();

  // sans_16: lines of 19 px, a space of 5, glyphs at most 16 wide; 2 px for
  // side bearings and smoothing.
  const int kLine = 19;
  const int kSpace = 5;
  const int kGlyph = 16;
  const int kTolerance = 2;
  vemo_test::CScreenshot shot;
  EXPECT_TRUE(vemo_test::WaitUntil(
      [&] {
        shot = xvfb.Screenshot("text");
        return shot.IsValid() && InkLines(shot, 10, 20, 300, 120, kLine).size() >= 3;
      },
      20.0));
  for (int kind = 0; kind < 4; ++kind) {
    SCOPED_TRACE(kind);
    const int x0 = kind < 3 ? 10 + 340 * kind : 10;
    const int y0 = kind < 3 ? 20 : 160;
    const int rightEdge = x0 + 300;
    const std::vector<CInkSpan> lines = InkLines(shot, x0, y0, 300, 120, kLine);
    ASSERT_GE(lines.size(), 3u);
    for (size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE(i);
      const CInkSpan& line = lines[i];
      const bool last = i + 1 == lines.size();
      switch (kind) {
        case 0:
          EXPECT_LE(std::abs(line.left - x0), kTolerance);
          break;
        case 1:
          EXPECT_LE(std::abs((line.left - x0) - (rightEdge - line.right)), kGlyph + kTolerance);
          break;
        case 2:
          EXPECT_LE(rightEdge - line.right, (last ? 0 : kSpace) + kTolerance);
          break;
        case 3:
          EXPECT_LE(std::abs(line.left - x0), kTolerance);
          if (!last) {
            EXPECT_LE(rightEdge - line.right, kTolerance);
          }
          break;
      }
    }
  }
  EXPECT_FALSE(shot.AllDark(10, 130, 300, 315, 64)) << "built-in font";
  EXPECT_TRUE(shot.AllDark(0, 1024, 340, 768)) << "nothing below";

  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
}

}  // namespace

// The game's drawing on the real OpenGL surfaces, under its own Xvfb, in a
// 1024 x 768 window (internal and screen pixels are the same): the test
// program's "drawingscene" task (drawingprogram/taskdrawingscene.h) stamps a
// stroke onto the stroke canvas, cuts it out and reads the cut-out back,
// and shows a drawn body through its graphics bridge with the dashed
// selection highlight. Checked by the read-back counts in the log and by the
// screenshot's colours.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "support/xvfbsession.h"
#include "tazzle_full/support/shippedgame.h"
#include "vemo/io/temphome.h"

namespace {

std::string GameDir() {
  const char* dir = std::getenv("TAZZLE_GAME_DIR");
  return dir != nullptr && *dir != '\0' ? dir : TAZZLE_SHIPPED_GAME_DIR;
}

bool IsStrokeBlue(const vemo_test::CScreenshot::SRgb& p) {
  return p.b >= 150 && p.r <= 110 && p.g <= 120;
}

bool IsOutlineGrey(const vemo_test::CScreenshot::SRgb& p) {
  return std::abs(p.r - 45) <= 12 && std::abs(p.g - 45) <= 12 && std::abs(p.b - 45) <= 12;
}

bool IsStrokeRed(const vemo_test::CScreenshot::SRgb& p) {
  return p.r >= 180 && p.g <= 120 && p.b <= 90;
}

int Count(const vemo_test::CScreenshot& shot, int x0, int x1, int y0, int y1,
          bool (*is)(const vemo_test::CScreenshot::SRgb&)) {
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) count += is(shot.At(x, y)) ? 1 : 0;
  return count;
}

TEST(DrawingScene, CutOutStrokeAndHighlightedBodyShowOnTheScreen) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  tazzle_test::SPlatformTasks tasks = tazzle_test::SceneWindow("Tazzle Drawing");
  vemo_test::WriteFile(home.Path() + "/start.txt",
                       tazzle_test::PlatformTasks(tasks) + "starttask(drawingscene, Scene, 50)\n");
  vemo_test::CProgramRun run(xvfb, TAZZLE_DRAWING_PROGRAM, home.Path(), home.Path() + "/start.txt",
                             true, GameDir());
  ASSERT_TRUE(run.WaitForLogLine("Drawing scene ready")) << run.Log() << run.Output();
  const std::string log = run.Log();
  EXPECT_NE(
      log.find("Stroke cut-out: 75 of 75 on the path coloured, 140 of 140 off the path clear"),
      std::string::npos)
      << log;

  vemo_test::CScreenshot shot;
  ASSERT_TRUE(vemo_test::WaitUntil(
      [&] {
        shot = xvfb.Screenshot("drawing");
        return shot.IsValid() && Count(shot, 100, 400, 95, 106, &IsStrokeBlue) > 500;
      },
      20.0))
      << "blue pixels along the stroke: " << Count(shot, 100, 400, 95, 106, &IsStrokeBlue);
  // The stroke's corner and its downward leg; nothing beside it.
  EXPECT_GT(Count(shot, 395, 406, 110, 200, &IsStrokeBlue), 200);
  EXPECT_TRUE(shot.AllDark(120, 380, 120, 190)) << "inside the stroke's bend";
  EXPECT_TRUE(shot.AllDark(0, 90, 0, 300)) << "left of the stroke";
  // The drawn body around scene (512, 456): its ink frame, and the dashed
  // outline's dark grey dabs just inside it.
  EXPECT_FALSE(shot.AllDark(410, 620, 390, 520)) << "the drawn body";
  EXPECT_TRUE(shot.AllDark(700, 1024, 300, 700)) << "right of the body";
  // The highlight: grey dashes over the red stroke, which runs from (442,
  // 426) to (582, 486) where the bridge placed the body.
  EXPECT_GT(Count(shot, 440, 585, 424, 489, &IsStrokeRed), 150);
  EXPECT_GT(Count(shot, 440, 585, 424, 489, &IsOutlineGrey), 100);

  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
}

}  // namespace

// The eraser on OpenGL surfaces on a display of its own: a drawn sprite, and
// one turned a quarter turn, lose exactly the pixels under the eraser's path
// (read back from their surfaces), and the erased band shows on the screen.
// The shipped eraser brush is used (the test runs in the game folder).
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <memory>
#include <sstream>
#include <string>

#include "tazzle_full/drawing/cdrawingboard.h"
#include "tazzle_full/support/shippedgame.h"
#include "vemo/gfx/brushalphamap.h"
#include "vemo/gfx/gfx.h"
#include "vemo/gfx/opengl/gfxfactoryopengl.h"
#include "vemo/gfx/opengl/gltesting.h"
#include "vemo/gfx/opengl/pixelscreenopengl.h"
#include "vemo/gfx/opengl/texturemanageropengl.h"
#include "vemo/gfx/sprite.h"
#include "vemo/platform/globalopengl.h"
#include "vemo/platform/platformsession.h"

namespace {

using Vec = vemo::CVector2<float>;
using SpriteHandle = vemo::CSmartPtr<vemo::CSprite>;

class DrawingBoardDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session.xvfb.IsRunning());
    char here[PATH_MAX];
    if (getcwd(here, sizeof here) != nullptr) previous = here;
    ASSERT_EQ(chdir(TAZZLE_SHIPPED_GAME_DIR), 0);
    // A 1024 x 768 window of the window's own mode and caption, no other
    // platform task; only the window's line is spared the leak check.
    tazzle_test::SPlatformTasks tasks;
    tasks.width = 1024;
    tasks.height = 768;
    tasks.title.clear();
    tasks.keepRunningWithoutFocus = false;
    tasks.event = false;
    tasks.mouse = false;
    tasks.gfx = false;
    std::istringstream lines(tazzle_test::PlatformTasks(tasks));
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("starttask(window,", 0) != 0) {
        session.Execute(line);
        continue;
      }
      vemo_test::CIgnoreDriverLeaks driver;
      session.Execute(line);
    }
    ASSERT_NE(session.Window(), nullptr);
    Gfx::SetFactory(&factory);
    board = std::make_unique<tazzle::CDrawingBoard>();
  }
  void TearDown() override {
    board.reset();
    Gfx::SetFactory(nullptr);
    if (vemo::CTextureManagerOpenGL::HasInstance()) vemo::CTextureManagerOpenGL::DestroyInstance();
    if (!previous.empty()) {
      EXPECT_EQ(chdir(previous.c_str()), 0);
    }
  }

  // An opaque ink sprite of w x h pixels at (x, y).
  SpriteHandle DrawnSprite(int x, int y, int w, int h) {
    vemo::IPixel* surface = factory.NewBuffer(w, h);
    vemo::CBrushAlphaMap map(w, h);
    for (auto& v : map.values) v = 255;
    surface->GetBrushBlittingInterface()->BlitBrush(
        surface, map, w / 2, h / 2, vemo::CColor<unsigned char>(40, 60, 200, 255), &ink, 255);
    SpriteHandle sprite(new vemo::CSprite(surface));
    sprite->SetPosition(x, y);
    return sprite;
  }
  static int Alpha(const SpriteHandle& sprite, int x, int y) {
    return sprite->GetImage(sprite.Get())->GetImage().At(x, y).a;
  }

  vemo_test::CPlatformSession session;
  vemo::CGfxFactoryOpenGL factory;
  vemo_test::CPaintMixer ink;
  std::unique_ptr<tazzle::CDrawingBoard> board;
  std::string previous;
};

TEST_F(DrawingBoardDisplay, ErasesUnderThePathOfAPlainAndATurnedSprite) {
  ASSERT_FALSE(board->myEraserBrush.IsEmpty());
  SpriteHandle plain = DrawnSprite(200, 100, 200, 80);
  SpriteHandle turned = DrawnSprite(500, 300, 200, 80);
  turned->SetAngle(1.57079633f);
  const vemo::CRect<int> rect = turned->GetRect();
  const float cx = static_cast<float>(rect.x) + static_cast<float>(rect.w) * 0.5f;
  const float cy = static_cast<float>(rect.y) + static_cast<float>(rect.h) * 0.5f;

  board->mySprites = {plain};
  for (int x = 220; x <= 380; x += 5) board->EraseAlong(Vec(static_cast<float>(x), 140.0f));
  // The turned sprite is erased down its turned middle: across its own image.
  board->mySprites = {turned};
  board->myPoints.clear();
  for (int d = -80; d <= 80; d += 5)
    board->EraseAlong(Vec(cx, cy + static_cast<float>(d)));

  for (const SpriteHandle& sprite : {plain, turned}) {
    for (int x = 30; x <= 170; x += 10) EXPECT_EQ(Alpha(sprite, x, 40), 0) << x;
    EXPECT_EQ(Alpha(sprite, 100, 5), 255);
    EXPECT_EQ(Alpha(sprite, 100, 75), 255);
    EXPECT_EQ(Alpha(sprite, 3, 40), 255);
    EXPECT_EQ(Alpha(sprite, 197, 40), 255);
  }

  // On the screen: ink above and below, the cleared band black.
  vemo::CPixelScreenOpenGL screen;
  {
    vemo_test::CIgnoreDriverLeaks driver;
    vemo::OpenGL_UpdateDirtyTextures();
    vemo::IPixel* surface = plain->GetImage(plain.Get());
    surface->BlitTo(&screen, vemo::CRect<int>(0, 0, 200, 80), vemo::CRect<int>(200, 100, 200, 80));
    screen.Flip();
    glFinish();
  }
  const vemo_test::CScreenshot shot = session.xvfb.Screenshot("erased");
  ASSERT_TRUE(shot.IsValid());
  EXPECT_TRUE(shot.MostlyColour(240, 360, 104, 120, {40, 60, 200})) << "ink above the path";
  EXPECT_TRUE(shot.MostlyColour(240, 360, 162, 176, {40, 60, 200})) << "ink below the path";
  EXPECT_TRUE(shot.AllDark(240, 360, 136, 144)) << "the erased band";
}

}  // namespace

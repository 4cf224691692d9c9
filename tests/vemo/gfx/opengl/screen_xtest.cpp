// The OpenGL surfaces on a real X server, driven directly (no graphics task):
// the window started through the console, a generated 64 x 64 image blitted
// onto the screen surface at (100, 100) lands at the mapped place with black
// around it, and after Window::Resize(1280, 720) the re-created texture shows
// between black bars 160 pixels wide. A red stamp into a blank buffer reads
// back red on the screen and in the PNG it saves.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "gltesting.h"
#include "vemo/gfx/brushalphamap.h"
#include "vemo/gfx/opengl/gfxfactoryopengl.h"
#include "vemo/gfx/opengl/opengldriver.h"
#include "vemo/gfx/opengl/pixelscreenopengl.h"
#include "vemo/gfx/opengl/texturemanageropengl.h"
#include "vemo/platform/globalopengl.h"
#include "vemo/platform/platformsession.h"
#include "vemo/tasks/console.h"

namespace {

using vemo_test::CScreenshot;

class ScreenDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    vemo_test::OpenTestWindow(session);
    if (HasFatalFailure()) return;
    image = session.home.Path() + "/quadrants.png";
    ASSERT_TRUE(vemo_test::WriteTestPng(
        image, 64, 64, [](int x, int y) { return vemo_test::QuadrantColour(x, y, 64); }));
  }
  void TearDown() override {
    if (vemo::CTextureManagerOpenGL::HasInstance()) vemo::CTextureManagerOpenGL::DestroyInstance();
  }
  // Draws `surface` at internal (x, y) as one frame and presents it.
  void Frame(vemo::IPixel* surface, int x, int y) {
    vemo_test::CIgnoreDriverLeaks driver;
    surface->BlitTo(&screen, vemo::CRect<int>(0, 0, 64, 64), vemo::CRect<int>(x, y, 64, 64));
    screen.Flip();
    glFinish();
  }

  vemo_test::CPlatformSession session;
  vemo::CGfxFactoryOpenGL factory;
  vemo::CPixelScreenOpenGL screen;
  std::string image;
};

TEST_F(ScreenDisplay, ImageAppearsAtTheMappedPlaceAndStaysPlacedAfterAResize) {
  vemo::IPixel* surface = factory.LoadImage(image, vemo::kColorKey);
  ASSERT_FALSE(surface->IsNullPixel());
  Frame(surface, 100, 100);
  // 640 x 480 shows the internal 1024 x 768 at 0.625: the image spans
  // 62.5 .. 102.5 on both axes.
  const CScreenshot small = session.xvfb.Screenshot("image_640x480");
  ASSERT_TRUE(small.IsValid());
  EXPECT_TRUE(small.MostlyColour(65, 80, 65, 80, {255, 0, 0})) << "red top-left";
  EXPECT_TRUE(small.MostlyColour(85, 100, 65, 80, {0, 255, 0})) << "green top-right";
  EXPECT_TRUE(small.MostlyColour(65, 80, 85, 100, {0, 0, 255})) << "blue bottom-left";
  EXPECT_TRUE(small.MostlyColour(85, 100, 85, 100, {255, 255, 255})) << "white bottom-right";
  EXPECT_TRUE(small.AllDark(0, 640, 0, 60));
  EXPECT_TRUE(small.AllDark(0, 60, 0, 480));
  EXPECT_TRUE(small.AllDark(106, 640, 0, 480));
  EXPECT_TRUE(small.AllDark(0, 640, 106, 480));

  {
    vemo_test::CIgnoreDriverLeaks driver;
    session.Execute("Window::Resize(1280, 720)");
  }
  EXPECT_FALSE(surface->IsEmpty()) << "re-created in the new context";
  Frame(surface, 100, 100);
  // 960 x 720 at x 160, scale 0.9375: the image spans x 253.75 .. 313.75 and
  // y 93.75 .. 153.75.
  const CScreenshot wide = session.xvfb.Screenshot("image_1280x720");
  ASSERT_TRUE(wide.IsValid());
  EXPECT_TRUE(wide.AllDark(0, 160, 0, 720)) << "left bar";
  EXPECT_TRUE(wide.AllDark(1120, 1280, 0, 720)) << "right bar";
  EXPECT_TRUE(wide.MostlyColour(257, 280, 97, 120, {255, 0, 0})) << "red";
  EXPECT_TRUE(wide.MostlyColour(288, 310, 97, 120, {0, 255, 0})) << "green";
  EXPECT_TRUE(wide.MostlyColour(257, 280, 128, 150, {0, 0, 255})) << "blue";
  EXPECT_TRUE(wide.MostlyColour(288, 310, 128, 150, {255, 255, 255})) << "white";
  EXPECT_TRUE(wide.AllDark(160, 250, 0, 720));
  EXPECT_TRUE(wide.AllDark(318, 1120, 0, 720));
  EXPECT_EQ(session.Window()->GetConsole()->Execute("GetFullscreen()"), "0");
  factory.FreeImage(surface);
}

TEST_F(ScreenDisplay, RedStampReadsBackRedOnTheScreenAndInTheSavedPng) {
  vemo::IPixel* buffer = factory.NewBuffer(64, 64);
  vemo::CBrushAlphaMap map(64, 64);
  for (auto& v : map.values) v = 255;
  vemo_test::CPaintMixer mixer;
  buffer->GetBrushBlittingInterface()->BlitBrush(
      buffer, map, 32, 32, vemo::CColor<unsigned char>(255, 0, 0, 255), &mixer, 255);
  vemo::OpenGL_UpdateDirtyTextures();
  Frame(buffer, 0, 0);
  const CScreenshot shot = session.xvfb.Screenshot("stamp");
  ASSERT_TRUE(shot.IsValid());
  EXPECT_TRUE(shot.MostlyColour(2, 38, 2, 38, {255, 0, 0})) << "red, not blue";
  EXPECT_TRUE(shot.AllDark(42, 640, 0, 480));

  const std::string saved = session.home.Path() + "/stamp.png";
  ASSERT_TRUE(buffer->SaveTo(saved));
  const vemo_test::SPng png = vemo_test::ReadPng(saved);
  ASSERT_EQ(png.width, 64);
  EXPECT_EQ((std::vector<int>{png.rgba[0], png.rgba[1], png.rgba[2], png.rgba[3]}),
            (std::vector<int>{255, 0, 0, 255}));
  ASSERT_EQ(png.texts.size(), 1u);
  EXPECT_EQ(png.texts[0].first, "Comment");
  EXPECT_FALSE(buffer->SaveTo(session.home.Path() + "/missing/stamp.png"));

  // A file image drawn into on the display keeps its picture: the copy is
  // seeded from the texture.
  vemo::IPixel* file = factory.LoadImage(image, vemo::kColorKey);
  vemo::CBrushAlphaMap dot(2, 2);
  for (auto& v : dot.values) v = 255;
  file->GetBrushBlittingInterface()->BlitBrush(
      file, dot, 1, 1, vemo::CColor<unsigned char>(0, 0, 0, 255), &mixer, 255);
  const auto pixels = file->GetImage();
  EXPECT_EQ(pixels.At(0, 0), vemo::CColor<unsigned char>(0, 0, 0, 255));
  EXPECT_EQ(pixels.At(40, 10), vemo::CColor<unsigned char>(0, 255, 0, 255));
  factory.FreeImage(file);
  factory.FreeImage(buffer);
}

}  // namespace

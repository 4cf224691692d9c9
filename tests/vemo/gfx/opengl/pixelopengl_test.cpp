// The OpenGL surfaces without a context: the screen quad (camera, scale,
// rotation, texture coordinates), copies between RAM copies and their seeding
// from the texture, the brush stamp and its clipping, PutPixel and read-back
// in one pixel layout, PNG saving, the screen surface's lazy clear and
// Flip, and the factory.
#include "vemo/gfx/opengl/pixelopengl.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "gltesting.h"
#include "support/loglines.h"
#include "support/recordingopengldriver.h"
#include "vemo/gfx/brushalphamap.h"
#include "vemo/gfx/gfx.h"
#include "vemo/gfx/opengl/gfxfactoryopengl.h"
#include "vemo/gfx/opengl/opengltexture.h"
#include "vemo/gfx/opengl/pixelscreenopengl.h"
#include "vemo/gfx/opengl/texturemanageropengl.h"
#include "vemo/gfx/pixelnull.h"
#include "vemo/io/temphome.h"

namespace {

using vemo::CBrushAlphaMap;
using vemo::CColor;
using vemo::CPixelOpenGL;
using vemo::CRect;

const CColor<unsigned char> kRed(255, 0, 0, 255);

// Each test gets a new driver, folder and factory, while the texture manager is a shared instance
// that outlives a fixture unless TearDown drops it. Members are destroyed only after TearDown, so
// the driver is still there when the manager goes.
class PixelOpenGLTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // HasInstance keeps the teardown from asking for a manager in a test that never made one.
    if (vemo::CTextureManagerOpenGL::HasInstance()) {
      // Collects what the manager logs while it is destroyed, and drops it at the end of the
      // block.
      vemo_test::CLogLines quiet;
      vemo::CTextureManagerOpenGL::DestroyInstance();
    }
  }
  // Writes a square picture whose quadrants differ in colour, so that a flipped or shifted copy
  // shows up in single pixels. The returned path is also the key under which the texture manager
  // lists the texture.
  std::string Png(const std::string& name, int size) {
    const std::string path = folder.Path() + "/" + name;
    vemo_test::WriteTestPng(path, size, size,
                            [size](int x, int y) { return vemo_test::QuadrantColour(x, y, size); });
    return path;
  }
  // A stamp with full coverage in each cell; a test that needs a hole sets that cell to 0
  // afterwards.
  static CBrushAlphaMap FullMap(int w, int h) {
    CBrushAlphaMap map(w, h);
    for (auto& v : map.values) v = 255;
    return map;
  }

  // Declared first, so it is constructed before the factory and destroyed after it.
  vemo_test::CRecordingOpenGLDriver driver;
  vemo_test::CTempFolder folder;
  vemo_test::CPaintMixer paint;
  vemo::CGfxFactoryOpenGL factory;
};

TEST_F(PixelOpenGLTest, ScreenBlitIsOneQuadScaledTurnedAndSampledUpToTheTextureEdge) {
  vemo::CPixelScreenOpenGL screen;
  CPixelOpenGL* image = vemo::OpenGL_NewBuffer(32, 32);
  image->Resize(64, 32);
  // The source starts at texel 16 of 32, hence u = 0.5. It asks for 32 texels where only 16 are
  // left: u stops at 1.0, but the quad keeps its full width, 32 x 2 = 64 units from 10 to 74.
  ASSERT_TRUE(image->BlitTo(&screen, CRect<int>(16, 0, 32, 32), CRect<int>(10, 20, 32, 32)));
  ASSERT_EQ(driver.quads.size(), 1u);
  const auto& q = driver.quads[0];
  EXPECT_FLOAT_EQ(q.corners[0].x, 10.0f);
  EXPECT_FLOAT_EQ(q.corners[3].x, 74.0f) << "64 wide after Resize(64, 32)";
  EXPECT_FLOAT_EQ(q.corners[3].y, 52.0f);
  EXPECT_FLOAT_EQ(q.corners[0].u, 0.5f);
  EXPECT_FLOAT_EQ(q.corners[3].u, 1.0f) << "the source reaches past the edge";

  image->Rotate(90);
  // The angle is kept in radians and runs the other way: 90 degrees become 360 - 90 = 270, which
  // is 4.712389.
  EXPECT_NEAR(image->GetRotation(), 4.712389f, 1e-6);
  image->SetAlpha(128);
  image->BlitTo(&screen, CRect<int>(0, 0, 32, 32), CRect<int>(0, 0, 32, 32));
  const auto& turned = driver.quads[1];
  EXPECT_FLOAT_EQ(turned.colour[3], 128.0f / 255.0f);
  // Turned about its centre (32, 16): the top-left corner goes to the
  // bottom-left (270 degrees in screen coordinates, y down).
  EXPECT_NEAR(turned.corners[0].x, 16.0f, 1e-3);
  // Seen from the centre the corner is (-32, -16). With cosine 0 and sine -1 it turns to (-16,
  // 32), and adding the centre gives (16, 48).
  EXPECT_NEAR(turned.corners[0].y, 48.0f, 1e-3);
  // The first and the last match are at the same place, so the second blit did not clear again.
  EXPECT_EQ(driver.Journal().find("clear"), driver.Journal().rfind("clear")) << "cleared once";
  delete image;
}

TEST_F(PixelOpenGLTest, BlitErrorsAndAnEmptySourceDrawNothing) {
  CPixelOpenGL* image = vemo::OpenGL_NewBuffer(4, 4);
  vemo_test::CLogLines log;
  // The null surface and a null pointer take the same path: each logs the message once, which
  // makes the two counted below.
  EXPECT_FALSE(image->BlitTo(vemo::CPixelNull::GetInstance()));
  EXPECT_FALSE(image->BlitTo(nullptr));
  EXPECT_EQ(log.CountOf("CPixelOpenGL::BlitTo() - failed because we tried to blit to a null "
                        "surface."),
            2);
  // From here the image has no texture to draw from. That blit fails too, but without a message,
  // which is why the log is emptied before it.
  vemo::OpenGL_ReleaseAllTextures();
  vemo::CPixelScreenOpenGL screen;
  log.lines.clear();
  EXPECT_FALSE(image->BlitTo(&screen));
  EXPECT_TRUE(log.lines.empty());
  EXPECT_TRUE(driver.quads.empty());
  delete image;
}

TEST_F(PixelOpenGLTest, BlitOntoAFileImageKeepsItsPictureAroundTheCopiedArea) {
  const std::string file = Png("q.png", 8);
  vemo::IPixel* target = factory.LoadImage(file, vemo::kColorKey);
  CPixelOpenGL* source = vemo::OpenGL_NewBuffer(2, 2);
  source->PutPixel(0, 0, CColor<unsigned char>(1, 2, 3, 4));
  // The copy fills columns 6 and 7 of rows 0 and 1. The target has only its texture so far, so its
  // RAM copy must be filled from there first; otherwise the red and white corners checked below
  // would be lost.
  ASSERT_TRUE(source->BlitTo(target, CRect<int>(0, 0, 2, 2), CRect<int>(6, 0, 2, 2)));
  const uint32_t name = static_cast<CPixelOpenGL*>(target)->GetTexture()->glName;
  // No OpenGL_UpdateDirtyTextures call comes before this check: a copy between surfaces has
  // reached the driver when BlitTo returns.
  EXPECT_EQ(driver.PixelOf(name, 6, 0), (std::vector<int>{1, 2, 3, 4})) << "copied, uploaded";
  EXPECT_EQ(driver.PixelOf(name, 0, 0), (std::vector<int>{255, 0, 0, 255})) << "picture kept";
  EXPECT_EQ(driver.PixelOf(name, 7, 7), (std::vector<int>{255, 255, 255, 255}));

  // A file image as the source: its pixels are read back and copied.
  CPixelOpenGL* buffer = vemo::OpenGL_NewBuffer(8, 8);
  ASSERT_TRUE(target->BlitTo(buffer));
  EXPECT_EQ(driver.PixelOf(buffer->GetTexture()->glName, 0, 7), (std::vector<int>{0, 0, 255, 255}));
  factory.FreeImage(target);
  factory.FreeImage(source);
  factory.FreeImage(buffer);
}

TEST_F(PixelOpenGLTest, StampsAreClippedAndAStampWhollyOffTheSurfaceMarksNothing) {
  CPixelOpenGL* buffer = vemo::OpenGL_NewBuffer(10, 10);
  vemo::IBrushBlittingInterface* brush = buffer->GetBrushBlittingInterface();
  CBrushAlphaMap map = FullMap(5, 5);
  map.At(3, 3) = 0;  // uncovered: left alone
  // A map 5 wide placed at 0 covers -3 .. 1, so map cell 3 falls on pixel 0 and cell 4 on pixel 1.
  // Clipping leaves the 2 x 2 pixels at the corner, and pixel 2 is already outside the stamp.
  brush->BlitBrush(buffer, map, 0, 0, kRed, &paint, 255);
  vemo::CRamImage* copy = buffer->GetTexture()->ramImage;
  ASSERT_NE(copy, nullptr);
  // The changed area is the clipped stamp, including pixel (0, 0), which the map leaves uncovered.
  EXPECT_EQ(copy->changedRect, CRect<int>(0, 0, 2, 2));
  EXPECT_EQ(copy->pixels.At(0, 0), 0u) << "map (3, 3) is not covered";
  EXPECT_EQ(copy->pixels.At(1, 1), 0xFFFF0000u) << "red in the screen layout";
  EXPECT_EQ(copy->pixels.At(2, 2), 0u);

  // Uploading resets the changed flag, so that the checks below tell whether a later stamp set it
  // again.
  vemo::OpenGL_UpdateDirtyTextures();
  // This stamp covers columns -23 .. -19, and the next one rows 37 .. 41 of a surface 10 high:
  // neither touches a pixel.
  brush->BlitBrush(buffer, map, -20, 4, kRed, &paint, 255);
  brush->BlitBrush(buffer, map, 4, 40, kRed, &paint, 255);
  EXPECT_FALSE(copy->changed);
  // Without a paint mixer, or with the null surface as the target, a stamp is ignored as well.
  brush->BlitBrush(buffer, map, 0, 0, kRed, nullptr, 255);
  brush->BlitBrush(vemo::CPixelNull::GetInstance(), map, 0, 0, kRed, &paint, 255);
  EXPECT_FALSE(copy->changed);
  delete buffer;
}

TEST_F(PixelOpenGLTest, ARedStampReadsBackRedAndSavesAsAPngWithTheCommentChunk) {
  CPixelOpenGL* buffer = vemo::OpenGL_NewBuffer(6, 4);
  buffer->GetBrushBlittingInterface()->BlitBrush(buffer, FullMap(2, 2), 3, 2, kRed, &paint, 255);
  buffer->PutPixel(5, 3, CColor<unsigned char>(0, 0, 255, 128));
  // Read before any upload, so the image has to include pixels that are so far only in the RAM
  // copy.
  const auto image = buffer->GetImage();
  EXPECT_EQ(image.At(2, 1), kRed);
  EXPECT_EQ(image.At(5, 3), CColor<unsigned char>(0, 0, 255, 128));
  EXPECT_EQ(image.At(0, 0), CColor<unsigned char>(0, 0, 0, 0));
  vemo::OpenGL_UpdateDirtyTextures();
  EXPECT_EQ(driver.PixelOf(buffer->GetTexture()->glName, 2, 1), (std::vector<int>{255, 0, 0, 255}));

  const std::string path = folder.Path() + "/out.png";
  ASSERT_TRUE(buffer->SaveTo(path));
  const vemo_test::SPng png = vemo_test::ReadPng(path);
  ASSERT_EQ(png.width, 6);
  ASSERT_EQ(png.height, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      const auto& c = image.At(x, y);
      // Four bytes a pixel in rows of 6: pixel (5, 3) starts at byte (3 * 6 + 5) * 4 = 92, the
      // last of the 96 bytes.
      const unsigned char* p = &png.rgba[(y * 6 + x) * 4];
      EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{c.r, c.g, c.b, c.a}))
          << x << ", " << y;
    }
  ASSERT_EQ(png.texts.size(), 1u);
  EXPECT_EQ(png.texts[0].first, "Comment");
  EXPECT_EQ(png.texts[0].second, "Created with LodePNG");

  // A failed save must not create the folder it lacks. The extension has to be lower case, and a
  // name shorter than the extension is refused too.
  EXPECT_FALSE(buffer->SaveTo(folder.Path() + "/missing/out.png"));
  EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/missing"));
  EXPECT_FALSE(buffer->SaveTo(folder.Path() + "/upper.PNG"));
  EXPECT_FALSE(buffer->SaveTo("ng"));
  // Only out.png may be in the folder, so neither the successful save nor the refused ones left
  // anything behind.
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1u) << "no temporary file left";
  delete buffer;
}

TEST_F(PixelOpenGLTest, ScreenClearsAtTheFirstBlitAndFlipsOnlyWhenSomethingWasDrawn) {
  vemo::CPixelScreenOpenGL screen;
  CPixelOpenGL* image = vemo::OpenGL_NewBuffer(4, 4);
  // Drops what making the buffer recorded, so the journal starts with the first Flip.
  driver.ClearJournal();
  screen.Flip();
  EXPECT_EQ(driver.Journal(), "") << "nothing drawn: no polygons, no swap";
  image->BlitTo(&screen);
  image->BlitTo(&screen);
  screen.Flip();
  EXPECT_EQ(driver.Journal(), "clear; quad 1; quad 1; polygons; swap");
  // The screen layer's report of an emptied screen presents one blank frame.
  driver.ClearJournal();
  // Marks the frame as drawn although no quad was queued, so Flip itself has to do the clear that
  // the first blit does otherwise.
  screen.UpdateRect(CRect<int>(0, 0, 1024, 768));
  screen.Flip();
  EXPECT_EQ(driver.Journal(), "clear; polygons; swap");

  vemo_test::CLogLines log;
  EXPECT_EQ(screen.Rotate(10), &screen);
  EXPECT_EQ(screen.Resize(1, 1), &screen);
  EXPECT_EQ(screen.SetAlpha(1), &screen);
  // Clone hands back the screen itself, not a copy, so its result must not be freed.
  EXPECT_EQ(screen.Clone(), &screen);
  EXPECT_EQ(screen.GetPixel(0, 0), CColor<unsigned char>(0, 0, 0, 0));
  EXPECT_TRUE(screen.BlitTo(image));
  EXPECT_FALSE(screen.SaveTo("x.png"));
  const std::vector<std::string> expected = {"CPixelScreenOpenGL::Rotate() : not implemented!",
                                             "CPixelScreenOpenGL::Resize() : not implemented!",
                                             "CPixelScreenOpenGL::SetAlpha() : not implemented!",
                                             "CPixelScreenOpenGL::Clone() : not implemented!",
                                             "CPixelScreenOpenGL::GetPixel() : not implemented!",
                                             "CPixelScreenOpenGL::BlitTo() : not implemented!",
                                             "CPixelScreenOpenGL::SaveTo() : not implemented!"};
  EXPECT_EQ(log.Texts(), expected);
  delete image;
}

TEST_F(PixelOpenGLTest, FactorySharesTexturesAndFreesEverythingButTheNullSurface) {
  const std::string file = Png("shared.png", 4);
  vemo::IPixel* image = factory.LoadImage(file, vemo::kColorKey);
  // Shares the texture instead of copying it, which raises the use count to 2. The texture goes
  // with the last surface that uses it.
  vemo::IPixel* same = factory.NewBufferFrom(image);
  EXPECT_EQ(static_cast<CPixelOpenGL*>(same)->GetTexture(),
            static_cast<CPixelOpenGL*>(image)->GetTexture());
  EXPECT_EQ(vemo::CTextureManagerOpenGL::Get()->GetEntries().at(file).useCount, 2u);
  factory.FreeImage(image);
  EXPECT_FALSE(same->IsEmpty());
  factory.FreeImage(same);
  // Name 1 is the first texture this test's driver gave out; it is deleted once, and not at the
  // first of the two frees.
  EXPECT_EQ(driver.deletes[1], 1);
  // The null surface is a shared instance: freeing it does nothing, and the next line still uses
  // it.
  factory.FreeImage(vemo::CPixelNull::GetInstance());
  EXPECT_TRUE(factory.NewBufferFrom(vemo::CPixelNull::GetInstance())->IsNullPixel());

  vemo::IPixel* buffer = factory.NewBufferWithColor(3, 5, kRed);
  EXPECT_EQ(buffer->GetWidth(), 3);
  EXPECT_EQ(buffer->GetHeight(), 5);
  EXPECT_EQ(buffer->GetImage().At(1, 1), CColor<unsigned char>(0, 0, 0, 0)) << "colour unused";
  factory.FreeImage(buffer);
}

}  // namespace

namespace {

// Blending an opaque texture in an opaque colour changes nothing, so such a
// quad goes out without it; the texture's opacity follows what was uploaded.
TEST_F(PixelOpenGLTest, OpaqueTexturesInAnOpaqueColourDrawWithoutBlending) {
  vemo::CPixelScreenOpenGL screen;
  vemo::IPixel* file = factory.LoadImage(Png("opaque.png", 8), vemo::kColorKey);
  CPixelOpenGL* buffer = vemo::OpenGL_NewBuffer(2, 2);
  // Looks at the newest quad only, so each call tells about the blit it has just made.
  auto blendedAfterBlit = [&](vemo::IPixel* image) {
    image->BlitTo(&screen);
    return driver.quads.back().blended;
  };
  EXPECT_FALSE(blendedAfterBlit(file)) << "an opaque picture";
  file->SetAlpha(254);
  EXPECT_TRUE(blendedAfterBlit(file)) << "in a translucent colour";
  EXPECT_TRUE(blendedAfterBlit(buffer)) << "a new buffer is transparent";
  // All four pixels change before one upload, which therefore covers the whole texture and can
  // show that it is opaque.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) buffer->PutPixel(x, y, kRed);
  vemo::OpenGL_UpdateDirtyTextures();
  EXPECT_FALSE(blendedAfterBlit(buffer)) << "wholly painted opaque";
  buffer->PutPixel(1, 1, CColor<unsigned char>(255, 0, 0, 200));
  vemo::OpenGL_UpdateDirtyTextures();
  EXPECT_TRUE(blendedAfterBlit(buffer)) << "one translucent pixel uploaded";
  // The texture is wholly opaque again, but this upload holds one texel and says nothing of the
  // other three. Blending stays on, which costs time but cannot change the picture.
  buffer->PutPixel(1, 1, kRed);
  vemo::OpenGL_UpdateDirtyTextures();
  EXPECT_TRUE(blendedAfterBlit(buffer)) << "a part alone cannot tell: still blended";
  buffer->Clean(CRect<int>(0, 0, 2, 2));
  factory.FreeImage(file);
  factory.FreeImage(buffer);
}

}  // namespace

/*
 * Pins down the static graphics entry point, the null surface, pixel word conversion, the cameras
 * and the image helpers without a real display. Recording surfaces and factories stand in for the
 * real ones: blits land in a draw log and messages in a captured list, and the tests compare both
 * with expected rectangles and texts. The factory, screen and camera are static state shared by
 * all the tests. Some tests expect to find no factory, the null screen or the identity camera, so
 * a test that installs something must take it out again before it ends.
 */
#include "vemo/gfx/gfx.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/loglines.h"
#include "support/recordingpixel.h"
#include "vemo/gfx/imageutils.h"
#include "vemo/gfx/pixelnull.h"

using vemo::CColor;
using vemo::CPixelNull;
using vemo::CRect;
using vemo::IPixel;

namespace {

// A surface that keeps only what the interface requires, to show the base
// behaviour of the optional operations.
class CBarePixel : public vemo_test::CRecordingPixel {
 public:
  explicit CBarePixel(vemo_test::CDrawLog* log) : CRecordingPixel(log, "bare", 4, 4) {}
  using IPixel::BlitTo;
  // A qualified call is not virtual, so the interface's own default answers here whatever the
  // recording class does. The same holds for the two overrides below.
  vemo::CVector2<float> GetScale() const override { return IPixel::GetScale(); }
  std::vector<float> GetColor() const override { return IPixel::GetColor(); }
  bool BlitToAround(IPixel* target, const CRect<int>& s, const CRect<int>& d,
                    const vemo::CVector2<float>& centre) override {
    return IPixel::BlitToAround(target, s, d, centre);
  }
};

}  // namespace

// The null surface can be used like a real one: queries give empty or zero answers, and drawing or
// saving reports failure. Its brush interface and pixel buffer are null pointers, however, so
// callers must check those two before use.
TEST(PixelNull, AnswersAsAnEmptyZeroSizedSurfaceThatDrawsNothing) {
  IPixel* null = CPixelNull::GetInstance();
  vemo_test::CDrawLog log;
  vemo_test::CRecordingPixel target(&log, "target", 8, 8);
  EXPECT_TRUE(null->IsNullPixel());
  EXPECT_EQ(null->GetType(), 0);
  EXPECT_TRUE(null->IsEmpty());
  EXPECT_FALSE(null->IsSubImage());
  EXPECT_FALSE(null->BlitTo(&target));
  EXPECT_FALSE(null->BlitTo(&target, CRect<int>(0, 0, 4, 4), CRect<int>(0, 0, 4, 4)));
  EXPECT_FALSE(null->BlitToAround(&target, CRect<int>(0, 0, 4, 4), CRect<int>(0, 0, 4, 4), {}));
  // The target is a recording surface, so an empty log shows that none of the three blit forms
  // reached it.
  EXPECT_TRUE(log.records.empty());
  EXPECT_FALSE(null->SaveTo("never.png"));
  EXPECT_EQ(null->GetFilename(), "");
  EXPECT_EQ(null->GetBrushBlittingInterface(), nullptr);
  EXPECT_EQ(null->GetPixelBuffer(true), nullptr);
  EXPECT_EQ(null->GetRect(), CRect<int>());
  const int sizes[] = {null->GetWidth(),      null->GetHeight(), null->GetImageWidth(),
                       null->GetImageHeight(), null->GetRectX(),  null->GetRectY()};
  for (int size : sizes) EXPECT_EQ(size, 0);
  const auto image = null->GetImage();
  EXPECT_EQ(image.GetWidth(), 0);
  EXPECT_EQ(image.GetHeight(), 0);
  EXPECT_TRUE(image.GetElements().empty());
  // The scale is one although the sizes are zero, so multiplying by it changes nothing.
  EXPECT_EQ(null->GetScale(), vemo::CVector2<float>(1.0f, 1.0f));
  EXPECT_TRUE(null->GetColor().empty());
}

// Operations that would normally give a changed or new surface return the same shared object. A
// clone of it is therefore not a separate surface for the caller to own.
TEST(PixelNull, ChangesGiveTheSameSurfaceBackAndEveryPixelIsMagenta) {
  IPixel* null = CPixelNull::GetInstance();
  EXPECT_EQ(null->Rotate(45.0f), null);
  EXPECT_EQ(null->Resize(10, 10), null);
  EXPECT_EQ(null->SetAlpha(3), null);
  EXPECT_EQ(null->Clone(), null);
  // Both writes must leave no trace: the pixel at (0, 0) is still read as magenta below, and the
  // rectangle stays empty.
  null->PutPixel(0, 0, CColor<unsigned char>(1, 2, 3, 4));
  null->SetRect(CRect<int>(1, 1, 5, 5));
  // Negative and very large positions are included because reading has no bounds on a surface of
  // size zero.
  const int points[][2] = {{0, 0}, {-5, 7}, {100000, 3}};
  for (const auto& p : points) {
    const CColor<unsigned char> c = null->GetPixel(p[0], p[1]);
    EXPECT_EQ(c, CColor<unsigned char>(255, 0, 255, 255));
    EXPECT_EQ(c.rShift, 0);
    EXPECT_EQ(c.aShift, 24);
  }
  EXPECT_EQ(null->GetRect(), CRect<int>());
}

TEST(Pixel, BaseBehaviourKeepsNoScaleNoColourAndBlitsAroundAsTheRectangleForm) {
  vemo_test::CDrawLog log;
  CBarePixel bare(&log);
  vemo_test::CRecordingPixel target(&log, "target", 8, 8);
  EXPECT_EQ(bare.GetScale(), vemo::CVector2<float>(1.0f, 1.0f));
  EXPECT_TRUE(bare.GetColor().empty());
  // The centre {9, 9} has no effect in the default form: the log shows a plain blit with both
  // rectangles unchanged.
  EXPECT_TRUE(bare.BlitToAround(&target, CRect<int>(1, 1, 2, 2), CRect<int>(3, 3, 2, 2), {9, 9}));
  ASSERT_EQ(log.Blits().size(), 1u);
  EXPECT_EQ(log.Blits()[0].kind, vemo_test::CDrawRecord::kBlit);
  EXPECT_EQ(log.Blits()[0].sourceRect, CRect<int>(1, 1, 2, 2));
  EXPECT_EQ(log.Blits()[0].destinationRect, CRect<int>(3, 3, 2, 2));
}

// A word holds alpha in the top byte, then red, green and blue. Red 255 with alpha 128 gives
// 0x80FF0000, and 0x80FF0010 reads back as red 0xFF, green 0, blue 0x10, alpha 0x80.
TEST(PixelData, WordsHoldRedInBits16To23WhateverTheColoursShifts) {
  CColor<unsigned char> red(255, 0, 0, 128);
  EXPECT_EQ(vemo::ColorToPixelWord(red), 0x80FF0000u);
  CColor<unsigned char> swapped(255, 0, 0, 255);
  // These shifts place red lowest, yet the word still has it in bits 16 to 23: the conversion goes
  // by the components, not by the shifts.
  swapped.rShift = 0;
  swapped.bShift = 16;
  EXPECT_EQ(vemo::ColorToPixelWord(swapped), 0xFFFF0000u);
  EXPECT_EQ(vemo::PixelWordToColor(0x80FF0010u), CColor<unsigned char>(0xFF, 0, 0x10, 0x80));
  const CColor<unsigned char> any(12, 34, 56, 78);
  EXPECT_EQ(vemo::PixelWordToColor(vemo::ColorToPixelWord(any)), any);

  // At adds the offsets before it applies the pitch: (0, 0) becomes column 1 of row 1, which is
  // index 1 * 4 + 1 = 5.
  vemo::CPixelData window(4, 3, 7u);
  window.pitch = 4;
  window.offsetX = 1;
  window.offsetY = 1;
  window.At(0, 0) = 42u;
  EXPECT_EQ(window.pixels[1 * 4 + 1], 42u);
}

TEST(Gfx, WithoutAFactoryMakingGivesTheNullSurfaceWithOneWarningPerCall) {
  // The factory is static state, so one left behind by an earlier test would make the cases below
  // meaningless. The test stops here if that happens.
  ASSERT_EQ(Gfx::GetFactory(), nullptr);
  struct Case {
    const char* what;
    std::function<IPixel*()> call;
    const char* warning;  // null: nothing logged
  };
  IPixel* null = CPixelNull::GetInstance();
  const Case cases[] = {
      {"LoadImage", [] { return Gfx::LoadImage("a.png", vemo::kColorKey); },
       "Gfx::LoadImage() - no GFXFactory given, cannot create graphics surface."},
      {"NewBuffer", [] { return Gfx::NewBuffer(4, 4); },
       "Gfx::NewBuffer() - no GFXFactory given, cannot create graphics surface."},
      {"NewBuffer(IPixel*)", [null] { return Gfx::NewBuffer(null); },
       "Gfx::NewBuffer() - no GFXFactory given, cannot create graphics surface."},
      {"NewFilledBuffer", [] { return Gfx::NewFilledBuffer(4, 4, vemo::kColorKey); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new capture for each case keeps the counts apart.
    vemo_test::CLogLines log;
    EXPECT_EQ(c.call(), null);
    // The second call shows that the warning comes again each time and is not limited to the first
    // use, hence two lines.
    EXPECT_EQ(c.call(), null);
    if (c.warning == nullptr) {
      EXPECT_TRUE(log.lines.empty());
    } else {
      ASSERT_EQ(log.lines.size(), 2u);
      EXPECT_EQ(log.lines[0].first, c.warning);
      EXPECT_EQ(log.lines[0].second, vemo::CLog::MESSAGE_WARNING);
    }
  }
}

// Seven calls give three warnings. Freeing a null pointer or the null surface is silent, since the
// line after the first FreeImage warning is already the one from PreloadImage. The last three
// calls together add just one more, checked only for its level.
TEST(Gfx, WithoutAFactoryTheOtherCallsWarnOrDoNothing) {
  vemo_test::CDrawLog drawLog;
  vemo_test::CRecordingPixel surface(&drawLog, "s", 2, 2);
  vemo_test::CLogLines log;
  Gfx::FreeImage(&surface);
  Gfx::FreeImage(nullptr);
  Gfx::FreeImage(CPixelNull::GetInstance());
  Gfx::PreloadImage("a.png");
  Gfx::UnloadImage("a.png");
  EXPECT_EQ(Gfx::SpareQuery(&surface), nullptr);
  Gfx::SpareNotify(&surface);
  ASSERT_EQ(log.lines.size(), 3u);
  EXPECT_EQ(log.lines[0].first,
            "Gfx::FreeImage() - no GFXFactory given, cannot free graphics surface.");
  EXPECT_EQ(log.lines[1].first,
            "Gfx::PreloadImage() - no GFXFactory given, cannot preload graphics surface.");
  EXPECT_EQ(log.lines[2].second, vemo::CLog::MESSAGE_WARNING);
}

TEST(Gfx, CallsReachTheInstalledFactoryAndColoursArriveWithDefaultLayout) {
  vemo_test::CRecordingGfx gfx;
  gfx.factory.AddImage("a.png", 8, 4);
  // The key gets its red and blue shifts swapped on purpose. The factory must receive the same
  // colour with red at shift 0 and blue at 16, so factories need not handle other layouts.
  CColor<unsigned char> key = vemo::kColorKey;
  key.rShift = 16;
  key.bShift = 0;
  IPixel* first = Gfx::LoadImage("a.png", key);
  IPixel* second = Gfx::LoadImage("a.png", key);
  // Loading one name twice gives two separate surfaces. Freeing the first must leave the second
  // alive, so each load needs its own free.
  EXPECT_NE(first, second);
  EXPECT_EQ(first->GetWidth(), 8);
  EXPECT_EQ(gfx.factory.lastColorKey, vemo::kColorKey);
  EXPECT_EQ(gfx.factory.lastColorKey.rShift, 0);
  EXPECT_EQ(gfx.factory.lastColorKey.bShift, 16);
  Gfx::FreeImage(first);
  EXPECT_TRUE(gfx.factory.IsLive(second));
  // An unknown image gives the null surface, not a null pointer. Freeing that surface must not
  // count as a foreign free in the factory, so callers can free whatever LoadImage returned.
  EXPECT_EQ(Gfx::LoadImage("missing.png", key), CPixelNull::GetInstance());
  Gfx::FreeImage(CPixelNull::GetInstance());
  EXPECT_EQ(gfx.factory.foreignFrees, 0);
  IPixel* filled = Gfx::NewFilledBuffer(3, 3, CColor<unsigned char>(1, 2, 3, 4));
  EXPECT_EQ(filled->GetPixel(2, 2), CColor<unsigned char>(1, 2, 3, 4));
  Gfx::FreeImage(second);
  Gfx::FreeImage(filled);
  EXPECT_EQ(gfx.factory.LiveCount(), 0);
}

TEST(Gfx, SetFactoryLeavesTheOldFactoryAliveAndOnlyReleaseDeletes) {
  // Static because a member function of a local class cannot use an automatic variable of the
  // enclosing function.
  static int deleted = 0;
  struct CCountedFactory : vemo_test::CRecordingGfxFactory {
    CCountedFactory() : CRecordingGfxFactory(nullptr) {}
    ~CCountedFactory() override { ++deleted; }
  };
  auto* first = new CCountedFactory;
  auto* second = new CCountedFactory;
  Gfx::SetFactory(first);
  // Replacing a factory only swaps the pointer. Whoever installed the old one still has to delete
  // it, as the last line does with the first factory.
  Gfx::SetFactory(second);
  EXPECT_EQ(deleted, 0);
  EXPECT_EQ(Gfx::GetFactory(), second);
  // Release deletes the current factory and clears the pointer, which makes a second release
  // harmless: the count stays at 1.
  Gfx::ReleaseFactory();
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(Gfx::GetFactory(), nullptr);
  Gfx::ReleaseFactory();
  EXPECT_EQ(deleted, 1);
  delete first;
}

// Reads the shared screen state, so it also depends on tests that change the screen putting it
// back.
TEST(Gfx, ScreenStartsAsTheNullSurfaceWithAZeroRectangle) {
  EXPECT_EQ(Gfx::ScreenSurface, CPixelNull::GetInstance());
  EXPECT_EQ(Gfx::ScreenRect, CRect<int>());
}

// GetCamera does not give null: with nothing installed it returns the one identity camera, and
// passing null to SetCamera brings that camera back.
TEST(Camera, TheIdentityCameraIsHandedOutUntilAnotherIsInstalled) {
  vemo::ICamera* identity = Gfx::GetCamera();
  ASSERT_NE(identity, nullptr);
  EXPECT_TRUE(identity->IsNull());
  EXPECT_EQ(Gfx::GetCamera(), identity);
  EXPECT_EQ(identity, &vemo::CCameraNull::GetInstance());

  struct CShiftCamera : vemo::ICamera {
    bool IsNull() const override { return false; }
    CTransformResult Transform(const CRect<float>& r, float rotation) const override {
      CTransformResult t;
      t.x = r.x + 10.0f;
      t.y = r.y + 20.0f;
      t.w = r.w;
      t.h = r.h;
      t.rotation = rotation;
      t.flag = 1;
      return t;
    }
  } shift;
  // Only the address is installed, and the camera is a local object, so it must be taken out again
  // before the test returns.
  Gfx::SetCamera(&shift);
  EXPECT_EQ(Gfx::GetCamera(), &shift);
  // The default inverse goes through the camera's own transform.
  EXPECT_EQ(shift.InverseTransform({5, 5}), vemo::CVector2<int>(15, 25));
  Gfx::SetCamera(nullptr);
  EXPECT_EQ(Gfx::GetCamera(), identity);
}

// The values are exact in binary floating point, so comparing them with plain equality is sound.
TEST(Camera, IdentityTransformKeepsTheRectangleAndRotationAndSetsTheFlag) {
  const auto r = vemo::CCameraNull::GetInstance().Transform(CRect<float>(10.5f, 20.25f, 3, 4), 1.5f);
  EXPECT_EQ(r.x, 10.5f);
  EXPECT_EQ(r.y, 20.25f);
  EXPECT_EQ(r.w, 3.0f);
  EXPECT_EQ(r.h, 4.0f);
  EXPECT_EQ(r.rotation, 1.5f);
  EXPECT_EQ(r.flag, 1);
}

TEST(Camera, DefaultInverseTransformTruncatesTowardZero) {
  struct Case {
    int x, y, ex, ey;
  };
  // Negative input shows the direction of rounding. The results fit a fraction being added before
  // the cast: with 0.5, -3 becomes -2.5 and then -2, -1 becomes -0.5 and then 0, while 7 becomes
  // 7.5 and then 7.
  const Case cases[] = {{0, 0, 0, 0}, {640, 480, 640, 480}, {-3, -3, -2, -2}, {7, -1, 7, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(vemo::CCameraNull::GetInstance().InverseTransform({c.x, c.y}),
              vemo::CVector2<int>(c.ex, c.ey));
  }
}

TEST(ImageUtils, FindOpaqueColumnsCountsAColumnOnceItsAlphaSumExceedsTheThreshold) {
  vemo_test::CDrawLog log;
  vemo_test::CRecordingPixel image(&log, "image", 6, 3);
  // Column 1: 5, 5, 5 (15 > 10 counts); column 2: 5, 5 (10, not more); column 4: 11.
  for (int y = 0; y < 3; ++y) image.PutPixel(1, y, CColor<unsigned char>(0, 0, 0, 5));
  for (int y = 0; y < 2; ++y) image.PutPixel(2, y, CColor<unsigned char>(0, 0, 0, 5));
  image.PutPixel(4, 2, CColor<unsigned char>(0, 0, 0, 11));
  // The result spans from the first to the last column that counts, gaps included: columns 1 and 4
  // give x = 1 and width 4, although columns 2 and 3 do not count.
  EXPECT_EQ(vemo::FindOpaqueColumns(&image, CRect<int>(0, 0, 6, 3), 10), CRect<int>(1, 0, 4, 3));
  // Column 2 sums to exactly the threshold and column 3 to zero, so nothing counts and the result
  // is an empty rectangle. A search area of zero width gives the same.
  EXPECT_EQ(vemo::FindOpaqueColumns(&image, CRect<int>(2, 0, 2, 3), 10), CRect<int>());
  EXPECT_EQ(vemo::FindOpaqueColumns(&image, CRect<int>(0, 0, 0, 3), 0), CRect<int>());
  EXPECT_EQ(vemo::FindOpaqueColumns(&image, CRect<int>(0, 0, 3, 3), 10), CRect<int>(1, 0, 1, 3));
}

TEST(ImageUtils, RegridDrawsEveryCellIntoItsNewCell) {
  vemo_test::CRecordingGfx gfx;
  gfx.factory.AddImage("sheet.png", 64, 32);
  IPixel* sheet = Gfx::LoadImage("sheet.png", vemo::kColorKey);
  // Only the size of the new cell matters, not its position (5, 5): the sheet has 64 / 32 = 2
  // columns and 32 / 32 = 1 row, so the result is 2 * 40 by 1 * 40.
  IPixel* regridded = vemo::RegridImage(sheet, CRect<int>(0, 0, 32, 32), CRect<int>(5, 5, 40, 40));
  EXPECT_EQ(regridded->GetWidth(), 80);
  EXPECT_EQ(regridded->GetHeight(), 40);
  const auto blits = gfx.log.Blits();
  ASSERT_EQ(blits.size(), 2u);
  EXPECT_EQ(blits[0].sourceRect, CRect<int>(0, 0, 32, 32));
  // Cells are copied at their old size to the top left of the new cell, without scaling, so the
  // extra 8 pixels to the right and below are not drawn on.
  EXPECT_EQ(blits[0].destinationRect, CRect<int>(0, 0, 32, 32));
  EXPECT_EQ(blits[1].sourceRect, CRect<int>(32, 0, 32, 32));
  EXPECT_EQ(blits[1].destinationRect, CRect<int>(40, 0, 32, 32));
  Gfx::FreeImage(sheet);
  Gfx::FreeImage(regridded);
}

TEST(ImageUtils, AlignCellsLeftMovesEachCellsVisibleColumnsToItsMargin) {
  vemo_test::CRecordingGfx gfx;
  vemo_test::CRecordingPixel* sheet = gfx.factory.Make("sheet", 16, 4);
  // Cell 0 shows columns 5 and 6; cell 1 is blank.
  for (int y = 0; y < 4; ++y) {
    sheet->PutPixel(5, y, CColor<unsigned char>(9, 9, 9, 255));
    sheet->PutPixel(6, y, CColor<unsigned char>(9, 9, 9, 255));
  }
  // Cells are 8 wide with a margin of 1. The visible columns 5 and 6 of cell 0 move to columns 1
  // and 2 at full cell height, and the blank cell 1 causes no blit, so only one is logged.
  IPixel* aligned = vemo::AlignImageCellsLeft(sheet, CRect<int>(0, 0, 8, 4), 1);
  EXPECT_EQ(aligned->GetWidth(), 16);
  ASSERT_EQ(gfx.log.Blits().size(), 1u);
  EXPECT_EQ(gfx.log.Blits()[0].sourceRect, CRect<int>(5, 0, 2, 4));
  EXPECT_EQ(gfx.log.Blits()[0].destinationRect, CRect<int>(1, 0, 2, 4));
  EXPECT_EQ(aligned->GetPixel(1, 0).a, 255);
  // The old position is transparent in the result: the cell was moved into a new surface, not
  // drawn over a copy of the old one.
  EXPECT_EQ(aligned->GetPixel(5, 0).a, 0);
  Gfx::FreeImage(aligned);
}

// The many-lines text sprite: the view it asks its drawer for, and when it
// repaints (the job's step only on a change the drawer reports; a resize and
// a new scroll position at once).
#include "vemo/gfx/lotsatextsprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/recordingpixel.h"

namespace {

using vemo::CLotsATextSprite;
using vemo::CRect;

// Answers a fixed total height and writes every Draw call down.
class CFakeDrawer : public vemo::ILotsATextDrawer {
 public:
  struct SCall {
    // Only the pointer is kept. The surface may be freed later, so check that it is live before
    // using it.
    vemo::IPixel* surface;
    CRect<int> view;
    bool force;
  };
  int GetTotalHeight() override { return totalHeight; }
  bool Draw(vemo::IPixel* surface, const CRect<int>& view, bool force) override {
    calls.push_back({surface, view, force});
    return paints;
  }

  int totalHeight = 0;
  // What Draw answers: whether it changed the surface.
  bool paints = true;
  std::vector<SCall> calls;
};

// Counts the times it is marked dirty.
class CCountingSprite : public CLotsATextSprite {
 public:
  using CLotsATextSprite::CLotsATextSprite;
  // Replaces the base behaviour instead of adding to it, so the count is the only effect.
  void MarkDirty() override { ++marks; }
  int marks = 0;
};

// Gives an empty name for a null pointer or for a surface of another class, since the cast yields
// null in both cases.
std::string NameOf(vemo::IPixel* surface) {
  const auto* recording = dynamic_cast<const vemo_test::CRecordingPixel*>(surface);
  return recording == nullptr ? std::string() : recording->GetName();
}

class LotsATextSpriteTest : public ::testing::Test {
 protected:
  // As a fixture member it exists before a test's sprite is built and outlives it.
  vemo_test::CRecordingGfx gfx;
  CFakeDrawer drawer;
};

TEST_F(LotsATextSpriteTest, TheViewFollowsTheScrollPositionAndSitsAboveShortText) {
  struct ViewCase {
    int total;
    int spriteHeight;
    float position;
    // Where the view starts within the text. It is negative when the text is shorter than the
    // sprite, which leaves the gap above the text.
    int top;
  };
  // Text taller than the sprite starts at (total - height) * position: (1000 - 180) * 0.5 = 410.
  // Shorter text ignores the position: 100 - 180 = -80 at both 1.0 and 0.5. With 181 the half
  // pixel is cut off to 0.
  const ViewCase kCases[] = {
      {1000, 180, 1.0f, 820}, {1000, 180, 0.5f, 410}, {1000, 180, 0.0f, 0}, {100, 180, 1.0f, -80},
      {100, 180, 0.5f, -80},  {180, 180, 1.0f, 0},    {181, 180, 0.5f, 0},  {0, 180, 1.0f, -180},
  };
  for (const ViewCase& c : kCases) {
    SCOPED_TRACE(std::to_string(c.total) + " in " + std::to_string(c.spriteHeight) + " at " +
                 std::to_string(c.position));
    CLotsATextSprite sprite(300, c.spriteHeight);
    drawer.totalHeight = c.total;
    sprite.SetDrawer(&drawer);
    sprite.SetScrollPosition(c.position);
    EXPECT_EQ(sprite.GetView(), CRect<int>(0, c.top, 300, c.spriteHeight));
  }
}

TEST_F(LotsATextSpriteTest, OwnsASurfaceOfItsSizeAndIsDrawnWithoutTheCamera) {
  auto* sprite = new CLotsATextSprite(400, 180);
  // Counted with the sprite's own surface already made, so a resize must leave the number as it is
  // and the delete must lower it by one.
  const int surfaces = gfx.factory.LiveCount();
  EXPECT_EQ(sprite->GetRect(), CRect<int>(0, 0, 400, 180));
  EXPECT_FALSE(sprite->GetUseCamera());
  EXPECT_FALSE(sprite->IsPaused());
  EXPECT_EQ(sprite->GetInterval(), 100);
  sprite->Resize(200, 50);
  EXPECT_EQ(sprite->GetRect(), CRect<int>(0, 0, 200, 50));
  EXPECT_EQ(gfx.factory.LiveCount(), surfaces) << "the old surface is freed";
  EXPECT_FALSE(sprite->GetUseCamera());
  EXPECT_TRUE(vemo::CFakeThread::Contains(sprite));
  delete sprite;
  EXPECT_FALSE(vemo::CFakeThread::Contains(sprite)) << "the job leaves the scheduler";
  EXPECT_EQ(gfx.factory.LiveCount(), surfaces - 1);
}

TEST_F(LotsATextSpriteTest, ResizeAndScrollRepaintAtOnceAndOnlyOnAChange) {
  CLotsATextSprite sprite(400, 180);
  drawer.totalHeight = 1000;
  sprite.SetDrawer(&drawer);

  sprite.Resize(400, 180);
  // A new sprite already stands at 1.0, the end of the text, so this is no change.
  sprite.SetScrollPosition(1.0f);
  EXPECT_TRUE(drawer.calls.empty()) << "the same size and position change nothing";

  // Surfaces are told apart by the names the factory gives them: the old one
  // is freed before the new one is made, and the allocator may hand the new
  // one the old one's address.
  const std::string before = NameOf(sprite.GetImage(&sprite));
  sprite.Resize(300, 100);
  // Asserted, because the checks below index the first call.
  ASSERT_EQ(drawer.calls.size(), 1u);
  EXPECT_TRUE(drawer.calls[0].force);
  EXPECT_NE(NameOf(drawer.calls[0].surface), before);
  EXPECT_TRUE(gfx.factory.IsLive(drawer.calls[0].surface));
  EXPECT_EQ(drawer.calls[0].surface, sprite.GetImage(&sprite));
  // The position stays at 1.0 through the resize: 1000 - 100 = 900. Half of that is the 450
  // expected further down.
  EXPECT_EQ(drawer.calls[0].view, CRect<int>(0, 900, 300, 100));
  EXPECT_EQ(sprite.GetDrawer(), &drawer);

  sprite.SetScrollPosition(0.5f);
  ASSERT_EQ(drawer.calls.size(), 2u);
  EXPECT_TRUE(drawer.calls[1].force);
  EXPECT_EQ(drawer.calls[1].view, CRect<int>(0, 450, 300, 100));
}

TEST_F(LotsATextSpriteTest, TheJobRepaintsUnforcedAndMarksDirtyOnlyWhenTheDrawerPainted) {
  CCountingSprite sprite(400, 180);
  sprite.SetDrawer(&drawer);
  drawer.totalHeight = 50;
  const bool kPaints[] = {false, true, false, true};
  int marks = 0;
  for (const bool paints : kPaints) {
    SCOPED_TRACE(paints ? "painted" : "left alone");
    drawer.paints = paints;
    // Emptied each round so that the first call is the one this step made.
    drawer.calls.clear();
    sprite.Update();
    ASSERT_EQ(drawer.calls.size(), 1u);
    EXPECT_FALSE(drawer.calls[0].force);
    EXPECT_EQ(drawer.calls[0].view, CRect<int>(0, -130, 400, 180));
    if (paints) ++marks;
    // The sprite's count is never reset, so the expected values run 0, 1, 1, 2.
    EXPECT_EQ(sprite.marks, marks);
  }
}

TEST_F(LotsATextSpriteTest, WithoutADrawerNothingIsPaintedOrMarked) {
  CCountingSprite sprite(64, 32);
  sprite.RedrawText();
  sprite.SetScrollPosition(0.25f);
  EXPECT_EQ(sprite.marks, 0);
  // Without a drawer there is no text height to scroll over, so the view starts at 0 even at
  // position 0.25.
  EXPECT_EQ(sprite.GetView(), CRect<int>(0, 0, 64, 32));
  EXPECT_EQ(gfx.log.Count(vemo_test::CDrawRecord::kClean), 0);
}

}  // namespace

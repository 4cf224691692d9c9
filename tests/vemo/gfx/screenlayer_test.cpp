/*
 * Drives the screen layer singleton with its strategies on a recording screen and compares what
 * one frame blits and presents. A test installs a strategy, adds named sprites and calls Frame,
 * which empties the draw log before updating, so anything drawn between frames is not in its
 * result. The fixture deletes the singleton after the test, which is why a test without Install
 * starts on the null strategy. Sprites with a larger z lie farther back and are drawn first.
 */
#include "vemo/gfx/screenlayer.h"

#include <gtest/gtest.h>

#include <memory>

#include "spritetesting.h"
#include "support/loglines.h"
#include "vemo/gfx/screenlayerdirtyrects.h"
#include "vemo/gfx/screenlayerimmediatemode.h"
#include "vemo/gfx/screenlayernull.h"

using vemo::CScreenLayer;
using vemo::CSprite;
using vemo::IScreenLayer;

namespace {

// A screen layer with the given strategy on a 200 x 100 recording screen; the
// screen layer is deleted (as the graphics task does at exit) with the fixture.
class ScreenLayerTest : public ::testing::Test, public vemo_test::CSpriteFixture {
 protected:
  ScreenLayerTest() { screen = gfx.MakeScreen(200, 100); }
  ~ScreenLayerTest() override {
    // Sprites go first, while the layer they belong to still exists. Sprites made with Add are
    // deleted here, so a test must not delete them itself.
    for (CSprite* s : owned) delete s;
    delete CScreenLayer::GetSingletonPtr();
  }

  // SetImpl takes over the strategy and clears the pointer it is given, here just the local
  // parameter. Tests that need the strategy later keep their own copy, valid while it stays
  // installed.
  void Install(IScreenLayer* strategy) { CScreenLayer::GetSingletonPtr()->SetImpl(&strategy); }
  CSprite* Add(const std::string& name, int z) {
    CSprite* s = Make(name, z);
    owned.push_back(s);
    s->SetLayer(CScreenLayer::GetSingletonPtr());
    return s;
  }
  // One frame: what was blitted onto the screen and the rectangles reported.
  std::string Frame() {
    gfx.log.Clear();
    CScreenLayer::GetSingletonPtr()->Update();
    return gfx.log.BlitSources("screen");
  }

  vemo_test::CRecordingPixel* screen;
  std::vector<CSprite*> owned;
};

TEST_F(ScreenLayerTest, TheNullStrategyDrawsNothingAndIsAlwaysEmpty) {
  Add("A", 10);
  EXPECT_EQ(Frame(), "");
  EXPECT_TRUE(CScreenLayer::GetSingletonPtr()->IsEmpty());
  EXPECT_EQ(CScreenLayer::GetSingletonPtr()->GetSpriteType(), 2);
  EXPECT_EQ(CScreenLayer::GetSingletonPtr()->GetTarget(), nullptr);
}

TEST_F(ScreenLayerTest, ImmediateModeDrawsFromTheLargestZAndEqualZInOrderOfAdding) {
  Install(new vemo::CScreenLayerImmediateMode);
  EXPECT_EQ(Frame(), "");  // the screen rectangle changed: retarget, but nothing to draw
  EXPECT_EQ(gfx.log.Count(vemo_test::CDrawRecord::kUpdateRect), 0);
  EXPECT_EQ(Frame(), "");  // nothing ever added: nothing drawn, nothing presented
  EXPECT_EQ(gfx.log.Count(vemo_test::CDrawRecord::kUpdateRect), 0);
  Add("A", 100);
  Add("B", 50);
  Add("C", 100);
  EXPECT_EQ(Frame(), "A C B");
  EXPECT_EQ(gfx.log.UpdateRects(), "0,0,200,100");
  EXPECT_EQ(Frame(), "A C B");  // every frame once anything changed
  // Sorting must be stable: A and C share z 100 and have to keep their order of adding.
  CScreenLayer::GetSingletonPtr()->SortSprites();
  EXPECT_EQ(Frame(), "A C B");
}

TEST_F(ScreenLayerTest, ImmediateModeListsASpriteAddedTwiceTwiceAndHidesStrangers) {
  auto* strategy = new vemo::CScreenLayerImmediateMode;
  Install(strategy);
  CSprite* a = Add("A", 10);
  // Add has already listed the sprite through SetLayer, so this makes a second entry. RemoveSprite
  // then takes off one entry, not both.
  CScreenLayer::GetSingletonPtr()->AddSprite(a);
  EXPECT_EQ(Frame(), "A A");
  CScreenLayer::GetSingletonPtr()->RemoveSprite(a);
  EXPECT_EQ(Frame(), "A");
  std::unique_ptr<CSprite> stranger(Make("B", 5));
  // The strategy is called directly with a sprite it never listed. Hiding still records it, and
  // showing moves it to the drawn list, where z 5 puts it after A.
  strategy->HideSprite(stranger.get());
  EXPECT_EQ(strategy->GetHiddenSprites().size(), 1u);
  strategy->ShowSprite(stranger.get());
  EXPECT_EQ(Frame(), "A B");
  // The sprite is freed at the end of this test, before the strategy, so it must leave the list
  // first.
  strategy->RemoveSprite(stranger.get());
}

TEST_F(ScreenLayerTest, ImmediateModePresentsOneBlankFrameAfterItsLastSpriteGoes) {
  Install(new vemo::CScreenLayerImmediateMode);
  CSprite* a = Add("A", 10);
  EXPECT_EQ(Frame(), "A");
  a->SetVisible(false);
  EXPECT_EQ(Frame(), "");
  EXPECT_EQ(gfx.log.UpdateRects(), "0,0,200,100");  // cleared and presented once
  EXPECT_EQ(Frame(), "");
  EXPECT_EQ(gfx.log.UpdateRects(), "");
  a->SetVisible(true);
  EXPECT_EQ(Frame(), "A");
}

TEST_F(ScreenLayerTest, ANewScreenSizeRetargetsAndDrawsEverything) {
  Install(new vemo::CScreenLayerImmediateMode);
  Add("A", 10);
  EXPECT_EQ(Frame(), "A");
  EXPECT_EQ(CScreenLayer::GetSingletonPtr()->GetTarget()->GetRect(), vemo::CRect<int>(0, 0, 200, 100));
  // No sprite changes here; the new size alone has to cause the redraw, and the presented
  // rectangle must be the new one.
  screen->Resize(320, 240);
  EXPECT_EQ(Frame(), "A");
  EXPECT_EQ(gfx.log.UpdateRects(), "0,0,320,240");
}

TEST_F(ScreenLayerTest, DirtyRectanglesRedrawOnlyWhatChangedAndReportItsRectangles) {
  Install(new vemo::CScreenLayerDirtyRects);
  CSprite* a = Add("A", 10);
  CSprite* b = Add("B", 50);
  // With background usage a sprite saves what lies under it before it is drawn, which lets a move
  // restore that spot without redrawing the sprites behind.
  a->SetBackgroundUsage(true);
  b->SetBackgroundUsage(true);
  {
    vemo_test::CLogLines log;
    EXPECT_EQ(Frame(), "B A");  // drawn from the redraw mark forward
    EXPECT_EQ(log.CountOf("drawing all"), 0);
  }
  EXPECT_EQ(Frame(), "");  // no change: nothing, the mark stays below the nearest
  EXPECT_EQ(Frame(), "");
  // A is nearest, so B stays untouched. The old place is restored during SetPosition, before Frame
  // clears the log, which leaves one blit of A. The new rectangle is reported first, then the old
  // one.
  a->SetPosition(30, 40);
  EXPECT_EQ(Frame(), "A");
  EXPECT_EQ(gfx.log.UpdateRects(), "30,40,10,10 0,0,10,10");
  // Moving the far sprite erases the near one first (its background, buffer2,
  // goes back before B's, buffer1), then draws both from the far one.
  gfx.log.Clear();
  b->SetPosition(100, 0);
  EXPECT_EQ(gfx.log.BlitSources("screen"), "buffer2 buffer1");
  EXPECT_EQ(Frame(), "B A");
  vemo_test::CLogLines log;
  // Here the erasing happens inside the update, so the restored backgrounds appear in the frame's
  // own list, nearest sprite first, before both sprites are drawn again.
  CScreenLayer::GetSingletonPtr()->InvalidateAll();
  EXPECT_EQ(Frame(), "buffer2 buffer1 B A");
  EXPECT_EQ(log.CountOf("drawing all"), 1);
  screen->Resize(300, 300);
  EXPECT_EQ(Frame(), "buffer2 buffer1 B A");
  EXPECT_EQ(log.CountOf("drawing all"), 2);
  EXPECT_EQ(Frame(), "");
}

TEST_F(ScreenLayerTest, DeletingTheScreenLayerDetachesItsSpritesAndHiddenOnesStayHidden) {
  Install(new vemo::CScreenLayerImmediateMode);
  CSprite* shown = Add("A", 10);
  CSprite* hidden = Add("B", 20);
  hidden->SetVisible(false);
  delete CScreenLayer::GetSingletonPtr();
  EXPECT_EQ(shown->GetLayer(), nullptr);
  EXPECT_EQ(hidden->GetHiddenLayer(), nullptr);
  // The layer it was hidden from is gone and its pointer was cleared, so showing it has nowhere to
  // return to and must not reach the deleted layer.
  hidden->SetVisible(true);
  EXPECT_EQ(hidden->GetLayer(), nullptr);
}

TEST_F(ScreenLayerTest, ASpriteThatDiesHiddenLeavesTheStrategysHiddenList) {
  auto* strategy = new vemo::CScreenLayerImmediateMode;
  Install(strategy);
  // Made without Add because the test deletes it; in the owned list it would be deleted twice.
  CSprite* a = Make("A", 10);
  a->SetLayer(CScreenLayer::GetSingletonPtr());
  a->SetVisible(false);
  EXPECT_EQ(strategy->GetHiddenSprites().size(), 1u);
  delete a;
  EXPECT_TRUE(strategy->GetHiddenSprites().empty());
}

TEST_F(ScreenLayerTest, SetImplDeletesTheOldStrategyAndTakesTheCallersPointer) {
  // Static because a local struct cannot use the automatic variables of the function around it.
  static int deleted = 0;
  struct CCounted : vemo::CScreenLayerNull {
    ~CCounted() override { ++deleted; }
  };
  IScreenLayer* first = new CCounted;
  CScreenLayer::GetSingletonPtr()->SetImpl(&first);
  EXPECT_EQ(first, nullptr);
  IScreenLayer* second = new CCounted;
  CScreenLayer::GetSingletonPtr()->SetImpl(&second);
  // Just the first has gone: the second is still installed and is deleted later with the screen
  // layer.
  EXPECT_EQ(deleted, 1);
}

}  // namespace

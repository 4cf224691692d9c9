/*
 * Checks that a layer keeps its sprites sorted by z and repaints just what a change disturbed.
 * Sprites enter through SetLayer; changing one erases part of the list and raises the layer's
 * redraw mark, and the next Redraw paints from that mark towards the viewer. Erasures are read
 * from g_trace and paints from the blit log, so most tests settle the layer before making their
 * change.
 */
#include "vemo/gfx/spritelayer.h"

#include <gtest/gtest.h>

#include <memory>

#include "spritetesting.h"

using vemo::CSprite;
using vemo::CSpriteLayer;
using vemo_test::g_trace;

namespace {

// The bases are built before layer and destroyed after it, so target outlives the layer. The
// destructor body deletes the children while the layer still exists, because a dying sprite takes
// itself out of its layer.
class SpriteLayerTest : public ::testing::Test, public vemo_test::CSpriteFixture {
 protected:
  SpriteLayerTest() { layer.SetTarget(target); }
  ~SpriteLayerTest() override {
    for (CSprite* s : owned) delete s;
  }

  vemo_test::CTracingSprite* Child(const std::string& name, int z) {
    vemo_test::CTracingSprite* s = Make(name, z);
    owned.push_back(s);
    s->SetLayer(&layer);
    return s;
  }
  std::string Order() const {
    std::string names;
    for (const CSprite* s : layer.GetSprites()) names += s->GetName();
    return names;
  }
  // Redraws onto the target and gives the names drawn, in order.
  std::string RedrawNames() {
    gfx.log.Clear();
    layer.Redraw(target);
    std::string names;
    for (const auto& b : gfx.log.BlitsOnto("target")) names += b.source;
    return names;
  }
  // Drops the erasures traced while children were added, so the trace then holds just what the
  // tested change erased.
  void Settle() {
    layer.Redraw(target);
    g_trace.clear();
  }

  std::vector<CSprite*> owned;
  CSpriteLayer layer;
};

TEST_F(SpriteLayerTest, ChildrenAreHeldInAscendingZAndDrawnFromTheFarthest) {
  Child("A", 100);
  Child("B", 50);
  Child("C", 100);
  // C joins after A at the same z and goes ahead of it in the list; drawing runs from the back, so
  // C covers A.
  EXPECT_EQ(Order(), "BCA");
  EXPECT_EQ(RedrawNames(), "ACB");
  // Nothing changed: nothing drawn, the mark goes one lower.
  const int mark = layer.GetRedrawZ();
  EXPECT_EQ(RedrawNames(), "");
  EXPECT_EQ(layer.GetRedrawZ(), mark - 1);
}

TEST_F(SpriteLayerTest, ChangingAChildsDepthErasesUpToTheDeeperZResortsAndRedrawsFromThere) {
  Child("A", 10);
  Child("B", 50);
  Child("C", 150);
  Child("D", 300);
  Settle();
  layer.GetSprites().front()->SetZ(200);
  // A moves from 10 to 200, so the children at 10, 50 and 150 are erased and D at 300 stays
  // painted.
  EXPECT_EQ(g_trace, "-A -B -C");
  EXPECT_EQ(Order(), "BCAD");
  EXPECT_EQ(layer.GetRedrawZ(), 200);
  EXPECT_EQ(RedrawNames(), "ACB");
}

TEST_F(SpriteLayerTest, AChangedChildErasesItselfAndEverythingInFrontOfIt) {
  Child("A", 10);
  CSprite* b = Child("B", 50);
  Child("C", 150);
  Settle();
  b->SetPosition(1, 1);
  EXPECT_EQ(g_trace, "-A -B");
  EXPECT_EQ(layer.GetRedrawZ(), 50);
  EXPECT_EQ(RedrawNames(), "BA");
}

TEST_F(SpriteLayerTest, InvalidateFromZNearerThanEveryChildErasesNothingButRaisesTheMark) {
  Child("A", 10);
  Child("B", 50);
  Settle();
  layer.Redraw(target);
  layer.Redraw(target);
  // Painting A at 10 left the mark at 9, and the two idle redraws took it to 8 and then 7.
  EXPECT_EQ(layer.GetRedrawZ(), 7);
  layer.InvalidateFromZ(9);
  EXPECT_EQ(g_trace, "");
  EXPECT_EQ(layer.GetRedrawZ(), 9);
}

TEST_F(SpriteLayerTest, RemovingTheNearestChildErasesOnlyItAndKeepsTheMark) {
  CSprite* a = Child("A", 10);
  Child("B", 50);
  Settle();
  const int mark = layer.GetRedrawZ();
  layer.RemoveSprite(a);
  EXPECT_EQ(g_trace, "-A");
  EXPECT_EQ(layer.GetRedrawZ(), mark);
  EXPECT_EQ(Order(), "B");
  a->SetLayer(nullptr);
}

TEST_F(SpriteLayerTest, HidingAndShowingKeepTheDrawingOrderRule) {
  Child("A", 50);
  CSprite* b = Child("B", 50);
  Settle();
  b->SetVisible(false);
  EXPECT_EQ(Order(), "A");
  EXPECT_EQ(b->GetHiddenLayer(), &layer);
  b->SetVisible(true);  // shown last: in front of the equal z
  EXPECT_EQ(Order(), "BA");

  // Never hidden: showing does nothing. Not a child: hiding still lists it.
  std::unique_ptr<CSprite> stranger(Make("C", 70));
  layer.ShowSprite(stranger.get());
  EXPECT_EQ(Order(), "BA");
  layer.HideSprite(stranger.get());
  EXPECT_EQ(layer.GetHiddenSprites().size(), 1u);
  layer.ShowSprite(stranger.get());
  // At z 70 the stranger sorts behind both children at 50.
  EXPECT_EQ(Order(), "BAC");
  // stranger dies at the end of this body, before the fixture's layer, so it must not stay listed.
  layer.RemoveSprite(stranger.get());
}

TEST_F(SpriteLayerTest, ALayerDrawsOnlyItsOwnImageAndRedrawReachesTheChildren) {
  Child("A", 10);
  gfx.log.Clear();
  layer.Draw(target);  // its own image is the null surface
  EXPECT_EQ(gfx.log.BlitSources(), "");
  EXPECT_EQ(RedrawNames(), "A");
}

TEST(SpriteLayerLifetime, SpritesHiddenInADestroyedLayerCannotReachIt) {
  vemo_test::CSpriteFixture f;
  auto* layer = new CSpriteLayer;
  CSprite* hidden = f.Make("A", 10);
  CSprite* shown = f.Make("B", 20);
  hidden->SetLayer(layer);
  shown->SetLayer(layer);
  hidden->SetVisible(false);
  // Both sprites outlive the layer here, so its destructor has to clear their pointers to it, the
  // hidden one included.
  delete layer;
  EXPECT_EQ(hidden->GetHiddenLayer(), nullptr);
  EXPECT_EQ(shown->GetLayer(), nullptr);
  hidden->SetVisible(true);  // nothing to show it in
  EXPECT_EQ(hidden->GetLayer(), nullptr);
  delete hidden;
  delete shown;
}

TEST(SpriteLayerLifetime, ADestroyedHiddenSpriteLeavesTheHiddenList) {
  vemo_test::CSpriteFixture f;
  CSpriteLayer layer;
  for (int i = 0; i < 3; ++i) {
    CSprite* s = f.Make("A", 10);
    s->SetLayer(&layer);
    s->SetVisible(false);
    delete s;
  }
  EXPECT_TRUE(layer.GetHiddenSprites().empty());
  EXPECT_TRUE(layer.IsEmpty());
  // Moved to another layer while hidden: the old hidden entry goes too.
  CSpriteLayer other;
  CSprite* moved = f.Make("B", 10);
  moved->SetLayer(&layer);
  moved->SetVisible(false);
  moved->SetLayer(&other);
  EXPECT_TRUE(layer.GetHiddenSprites().empty());
  delete moved;
  EXPECT_TRUE(other.IsEmpty());
}

}  // namespace

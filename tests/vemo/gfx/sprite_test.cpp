/*
 * Checks the basic sprite by drawing it onto a recording target and looking at the blits that were
 * logged. Most drawing tests go through DrawOnce, which clears the log, draws and returns the
 * single blit with its source, rectangles, rotation and alpha. Dirty marks are checked with a
 * layer that counts invalidations, where a Redraw is needed between changes because a dirty sprite
 * does not report again. Other tests follow the ownership of images, the saved background, the XML
 * form and the notice sent when a sprite is destroyed.
 */
#include "vemo/gfx/sprite.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "spritetesting.h"
#include "vemo/gfx/pixelnull.h"
#include "vemo/gfx/spritelayer.h"
#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlserializer.h"

using vemo::CRect;
using vemo::CSprite;
using vemo_test::CDrawRecord;

namespace {

// Counts the invalidations children report, which is what a dirty mark is for.
class CCountingLayer : public vemo::CSpriteLayer {
 public:
  // Counts first and then passes the call on, so the layer still does its normal work.
  void InvalidateSprite(CSprite* sprite) override {
    ++invalidations;
    CSpriteLayer::InvalidateSprite(sprite);
  }
  int invalidations = 0;
};

class SpriteTest : public ::testing::Test, public vemo_test::CSpriteFixture {
 protected:
  // The one blit of drawing `sprite` onto the target.
  CDrawRecord DrawOnce(CSprite* sprite) {
    // Blits from earlier draws in the same test would otherwise be counted as well.
    gfx.log.Clear();
    sprite->Draw(target);
    const auto blits = gfx.log.BlitsOnto("target");
    EXPECT_EQ(blits.size(), 1u);
    // A failed EXPECT does not stop the function, so an empty log must not be indexed.
    return blits.empty() ? CDrawRecord() : blits[0];
  }

  // A sprite element read from `xml` children given as (name, attributes or text).
  vemo::CXmlNode* Element(const std::string& name) {
    // The caller holds the new node until it is added to a parent or handed to Read.
    vemo::CXmlNode* node = vemo::CXmlNode::CreateNode();
    node->SetName(name);
    return node;
  }
  vemo::CXmlNode* RectChild(vemo::CXmlNode* parent, const char* name, CRect<int> r) {
    vemo::CXmlNode* child = Element(name);
    child->AddAttribute("x", vemo::CAnyContainer(r.x));
    child->AddAttribute("y", vemo::CAnyContainer(r.y));
    child->AddAttribute("w", vemo::CAnyContainer(r.w));
    child->AddAttribute("h", vemo::CAnyContainer(r.h));
    parent->AddChild(child);
    return child;
  }
  void TextChild(vemo::CXmlNode* parent, const char* name, const std::string& text) {
    vemo::CXmlNode* child = Element(name);
    child->SetContent(text);
    parent->AddChild(child);
  }
  // Takes over the node and deletes it after reading, so the caller must not use it afterwards.
  void Read(CSprite* sprite, vemo::CXmlNode* node) {
    vemo::CXmlSerializer reader(vemo::CXmlSerializer::kRead, node);
    sprite->Serialize(&reader);
    vemo::CXmlNode::DeleteNode(node);
  }
};

TEST_F(SpriteTest, DefaultSpriteIsNotEmptyButDrawsNothingVisible) {
  CSprite sprite;
  EXPECT_FALSE(sprite.IsEmpty());
  // Draw returns false when nothing was drawn, and no blit is logged.
  EXPECT_FALSE(sprite.Draw(target));
  EXPECT_TRUE(gfx.log.Blits().empty());
}

TEST_F(SpriteTest, DrawsItsImageAtItsRectangleRelativeToTheTarget) {
  CSprite sprite(Load("A"));
  sprite.SetPosition(30, 40);
  // The target has a position of its own, which is subtracted from the sprite's: 30 - 10 = 20 and
  // 40 - 5 = 35.
  target->SetPosition(10, 5);
  const CDrawRecord blit = DrawOnce(&sprite);
  EXPECT_EQ(blit.source, "A");
  EXPECT_EQ(blit.sourceRect, CRect<int>(0, 0, 10, 10));
  EXPECT_EQ(blit.destinationRect, CRect<int>(20, 35, 10, 10));
  EXPECT_EQ(blit.kind, CDrawRecord::kBlit);
}

TEST_F(SpriteTest, ClipRectangleCutsDestinationAndMovesTheSource) {
  struct Case {
    CRect<int> clip;
    CRect<int> source, destination;
  };
  // The sprite stands at the origin, so source and destination come out alike. In the third case
  // the clip starts at x 100, one past the last column of the image, which already counts as no
  // overlap.
  const Case cases[] = {
      // 100 wide at x 0, clip from x 30 to 230: 70 pixels from source x 30 at x 30.
      {{30, 0, 200, 20}, {30, 0, 70, 20}, {30, 0, 70, 20}},
      {{0, 5, 50, 10}, {0, 5, 50, 10}, {0, 5, 50, 10}},
      // No overlap: nothing, positions kept.
      {{100, 0, 10, 10}, {0, 0, 0, 0}, {0, 0, 0, 0}},
      {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(vemo_test::RectText(c.clip));
    CSprite sprite(Load("big"));
    sprite.SetClipRect(c.clip);
    const CDrawRecord blit = DrawOnce(&sprite);
    EXPECT_EQ(blit.sourceRect, c.source);
    EXPECT_EQ(blit.destinationRect, c.destination);
  }
}

// GetClipRect gives a zero rectangle for a sprite without a clip, so setting a zero rectangle
// looks like no change and marks nothing. It still puts a clip in force, and the next blit is 0
// wide.
TEST_F(SpriteTest, ZeroClipRectOnASpriteWithoutOneMarksNothingButHidesEverything) {
  CCountingLayer layer;
  CSprite sprite(Load("A"));
  sprite.SetLayer(&layer);
  sprite.Redraw(target);  // clean
  EXPECT_EQ(sprite.GetClipRect(), CRect<int>());
  sprite.SetClipRect(CRect<int>());
  EXPECT_EQ(layer.invalidations, 0);
  EXPECT_EQ(sprite.GetClipRect(), CRect<int>());
  EXPECT_EQ(DrawOnce(&sprite).destinationRect.w, 0);
}

TEST_F(SpriteTest, SettersGivenTheCurrentValueMarkNothingAndChangesMarkOnceUntilRedrawn) {
  // For one setter, a call that repeats the current state and a call that alters it. The first is
  // written against the setup below: position (5, 6), size 10 by 10, and the default depth 100 and
  // alpha 255.
  struct Case {
    const char* what;
    std::function<void(CSprite&)> same;
    std::function<void(CSprite&)> change;
  };
  const Case cases[] = {
      {"SetPosition", [](CSprite& s) { s.SetPosition(5, 6); }, [](CSprite& s) { s.SetPosition(7, 6); }},
      {"SetRect", [](CSprite& s) { s.SetRect(CRect<int>(5, 6, 10, 10)); },
       [](CSprite& s) { s.SetRect(CRect<int>(5, 6, 11, 10)); }},
      {"SetZ", [](CSprite& s) { s.SetZ(100); }, [](CSprite& s) { s.SetZ(50); }},
      {"SetAlpha", [](CSprite& s) { s.SetAlpha(255); }, [](CSprite& s) { s.SetAlpha(7); }},
      {"Resize", [](CSprite& s) { s.Resize(10, 10); }, [](CSprite& s) { s.Resize(20, 10); }},
      {"SetRotation", [](CSprite& s) { s.SetRotation(0.000005f); },
       [](CSprite& s) { s.SetRotation(0.5f); }},
      {"SetAngle",
       [](CSprite& s) {
         // The centre is set beforehand because the first SetAngle would otherwise choose one
         // itself. Setting it marks nothing, and the added 0.00005 radians is below the 0.000075
         // that SetAngle ignores.
         s.SetRotationCenterXY(5, 5);
         s.SetAngle(s.GetAngle() + 0.00005f);
       },
       [](CSprite& s) { s.SetAngle(1.0f); }},
      {"SetImageRect", [](CSprite& s) { s.SetImageRect(CRect<int>(0, 0, 10, 10)); },
       [](CSprite& s) { s.SetImageRect(CRect<int>(0, 0, 5, 5)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CCountingLayer layer;
    CSprite sprite(Load("A"));
    sprite.SetPosition(5, 6);
    sprite.SetLayer(&layer);
    sprite.Redraw(target);
    // Drops whatever the setup reported, so the counts below come from the setters alone.
    layer.invalidations = 0;
    c.same(sprite);
    EXPECT_EQ(layer.invalidations, 0);
    c.change(sprite);
    // The repeat finds the sprite dirty and already holding the new value, so the two calls
    // together report once.
    c.change(sprite);
    EXPECT_EQ(layer.invalidations, 1);
    sprite.Redraw(target);
    // Redraw cleared the mark, so this change is reported again and the total becomes 2.
    sprite.SetX(sprite.GetX() + 1);
    EXPECT_EQ(layer.invalidations, 2);
  }
}

TEST_F(SpriteTest, SetZOutsideALayerOnlyStoresAndShowingAVisibleSpriteOnlyMarksIt) {
  CSprite free(Load("A"));
  free.SetZ(7);
  EXPECT_EQ(free.GetZ(), 7);
  CCountingLayer layer;
  CSprite child(Load("B"));
  child.SetLayer(&layer);
  child.Redraw(target);
  layer.invalidations = 0;
  // The sprite is already visible: it is marked for drawing but must not enter the layer a second
  // time, so the list still has one sprite.
  child.SetVisible(true);
  EXPECT_EQ(layer.invalidations, 1);
  EXPECT_EQ(layer.GetSprites().size(), 1u);
}

TEST_F(SpriteTest, RotationAlphaAndCentreReachTheBlit) {
  CSprite sprite(Load("A"));
  sprite.SetPosition(20, 20);
  sprite.SetRotation(0.5f);
  EXPECT_EQ(DrawOnce(&sprite).rotation, 0.5f);
  sprite.SetRotation(0.500005f);  // within 0.00001 degrees: ignored
  EXPECT_EQ(DrawOnce(&sprite).rotation, 0.5f);
  sprite.SetAlpha(40);
  EXPECT_EQ(DrawOnce(&sprite).alpha, 40);

  CSprite turned(Load("B"));
  turned.SetPosition(20, 20);
  // The first SetAngle puts the centre in the middle; half a turn about it
  // keeps the sprite in place.
  turned.SetAngle(3.14159265f);
  CDrawRecord blit = DrawOnce(&turned);
  EXPECT_EQ(blit.kind, CDrawRecord::kBlitAround);
  // The blit's centre is in target coordinates: position 20 plus half of the 10 pixel size.
  EXPECT_EQ(blit.centre, vemo::CVector2<float>(25.0f, 25.0f));
  EXPECT_NEAR(blit.rotation, 180.0f, 0.01f);
  EXPECT_EQ(blit.destinationRect, CRect<int>(20, 20, 10, 10));
  turned.SetAngle(3.14159265f + 0.00005f);  // within 0.000075 radians: ignored
  // If the small step were taken, the rotation would change by about 0.003 degrees, well over the
  // 0.0001 allowed here.
  EXPECT_NEAR(DrawOnce(&turned).rotation, 180.0f, 0.0001f);
  // A quarter turn about the corner (20, 20) moves the sprite.
  CSprite corner(Load("C"));
  corner.SetPosition(20, 20);
  // A centre set before the first SetAngle is kept, so the sprite turns about its own top left
  // corner and not its middle.
  corner.SetRotationCenterXY(0, 0);
  corner.SetAngle(corner.GetAngle() + 1.5707963f);
  blit = DrawOnce(&corner);
  // The sprite's middle lies at (5, 5) from the pivot (20, 20). A quarter turn takes that to (-5,
  // 5), so the middle is at (15, 25) and the top left corner at (10, 20).
  EXPECT_EQ(blit.destinationRect, CRect<int>(10, 20, 10, 10));
}

TEST_F(SpriteTest, DerivedImagesAreMadeFromTheBaseOneChangeAtATimeAndFreed) {
  // With this set, a changed image is a new surface with its own name, such as "A@resize", so the
  // log shows what was drawn and the live count shows what was freed.
  gfx.factory.deriveNewSurfaces = true;
  {
    CSprite sprite(Load("A"));
    sprite.Resize(20, 30);
    EXPECT_EQ(DrawOnce(&sprite).source, "A@resize");
    EXPECT_EQ(sprite.GetRect().w, 20);
    sprite.SetAlpha(9);  // replaces the resized image: freed
    // The name is not built on "A@resize": the alpha version is made from the base image A.
    EXPECT_EQ(DrawOnce(&sprite).source, "A@alpha");
    EXPECT_EQ(gfx.factory.LiveCount(), 3);  // target, A, A@alpha
    sprite.SetImage(Load("B"));
    EXPECT_EQ(DrawOnce(&sprite).source, "B");
    // The target and B are left. SetImage freed both the old base image and the one derived from
    // it.
    EXPECT_EQ(gfx.factory.LiveCount(), 2);
  }
  // The sprite owned B and freed it, which leaves the target.
  EXPECT_EQ(gfx.factory.LiveCount(), 1);
  EXPECT_EQ(gfx.factory.foreignFrees, 0);
}

TEST_F(SpriteTest, SpriteAroundTheScreenFreesNothing) {
  // The screen surface is the exception to a sprite owning its image: it must survive both being
  // replaced and the death of the sprite around it.
  vemo_test::CRecordingPixel* screen = gfx.MakeScreen(64, 48);
  {
    CSprite around(screen);
    around.SetImage(Load("A"));  // the screen is not freed when replaced
  }
  EXPECT_TRUE(gfx.factory.IsLive(screen));
  { CSprite around(screen); }
  EXPECT_TRUE(gfx.factory.IsLive(screen));
}

TEST_F(SpriteTest, BackgroundIsSavedBeforeDrawingAndRestoredWhereLastDrawn) {
  CSprite::useBackgroundBuffers = true;
  CSprite sprite(Load("A"));
  // The flag is shared by all sprites and is switched off straight after construction. The sprite
  // still saves its background below, so the choice is made in the constructor.
  CSprite::useBackgroundBuffers = false;
  sprite.SetPosition(50, 60);
  sprite.SetLayer(nullptr);  // erased: must be drawn afresh
  // A marker pixel inside the area from (50, 60) to (59, 69) that the sprite will cover. Drawing
  // turns it white, and Erase must bring it back.
  targetSurface->PutPixel(52, 63, vemo::CColor<unsigned char>(1, 2, 3, 4));
  gfx.log.Clear();
  EXPECT_TRUE(sprite.Redraw(target));
  const auto blits = gfx.log.Blits();
  ASSERT_EQ(blits.size(), 2u);
  EXPECT_EQ(blits[0].source, "target");  // saving what lies under it
  EXPECT_EQ(blits[0].sourceRect, CRect<int>(50, 60, 10, 10));
  EXPECT_EQ(blits[1].source, "A");
  EXPECT_EQ(targetSurface->GetPixel(52, 63), vemo::CColor<unsigned char>(255, 255, 255, 255));
  // Moving does not change where the sprite was last drawn, so Erase has to restore at (50, 60)
  // and not at the new position.
  sprite.SetPosition(0, 0);
  gfx.log.Clear();
  EXPECT_TRUE(sprite.Erase(target));
  ASSERT_EQ(gfx.log.Blits().size(), 1u);
  EXPECT_EQ(gfx.log.Blits()[0].destinationRect, CRect<int>(50, 60, 10, 10));
  EXPECT_EQ(targetSurface->GetPixel(52, 63), vemo::CColor<unsigned char>(1, 2, 3, 4));
  EXPECT_TRUE(sprite.Erase(target));  // already erased
  // The log was not cleared, so a count still at 1 means the second Erase succeeded without a
  // blit.
  EXPECT_EQ(gfx.log.Blits().size(), 1u);
}

TEST_F(SpriteTest, ReadingClampsAlphaAndTakesTheCellAsItsSize) {
  struct Case {
    const char* alpha;
    unsigned char expected;
  };
  const Case cases[] = {{"300", 255}, {"-5", 0}, {"17", 17}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alpha);
    CSprite sprite;
    vemo::CXmlNode* node = Element("Sprite");
    TextChild(node, "ImageFilename", "big");
    RectChild(node, "ImageRect", CRect<int>(3, 4, 10, 10));
    // This names the cell of the image to show. Its 32 by 16 becomes the sprite's size, while
    // ImageRect supplies just the position (3, 4) and its own 10 by 10 is not used.
    RectChild(node, "ClipRect", CRect<int>(32, 0, 32, 16));
    TextChild(node, "Z", "42");
    TextChild(node, "Alpha", c.alpha);
    Read(&sprite, node);
    const CDrawRecord blit = DrawOnce(&sprite);
    EXPECT_EQ(blit.source, "big");
    // Values outside 0 to 255 go to the nearest end instead of wrapping: 300 gives 255, where a
    // plain narrowing would give 44.
    EXPECT_EQ(blit.alpha, c.expected);
    EXPECT_EQ(blit.destinationRect, CRect<int>(3, 4, 32, 16));
    EXPECT_EQ(sprite.GetZ(), 42);
  }
}

TEST_F(SpriteTest, ReadingScrollRectAndCentrePoint) {
  CSprite sprite;
  vemo::CXmlNode* node = Element("Sprite");
  TextChild(node, "ImageFilename", "A");
  RectChild(node, "ScrollRect", CRect<int>(0, 0, 5, 5));
  vemo::CXmlNode* centre = Element("CenterPoint");
  // Both numbers are exact in binary, so the centre can be compared for equality after the trip
  // through the attributes.
  centre->AddAttribute("x", vemo::CAnyContainer(2.5f));
  centre->AddAttribute("y", vemo::CAnyContainer(3.75f));
  node->AddChild(centre);
  RectChild(node, "ImageRect", CRect<int>(0, 0, 10, 10));
  Read(&sprite, node);
  const CDrawRecord blit = DrawOnce(&sprite);
  // A centre point alone selects the blit around a centre, although no angle was read.
  EXPECT_EQ(blit.kind, CDrawRecord::kBlitAround);
  EXPECT_EQ(blit.centre, vemo::CVector2<float>(2.5f, 3.75f));
  // ScrollRect limits what is drawn to 5 by 5, although ImageRect says 10 by 10.
  EXPECT_EQ(blit.destinationRect, CRect<int>(0, 0, 5, 5));
}

TEST_F(SpriteTest, WritingOmitsClipRectWhenTheSizeIsTheImagesAndWritesItOtherwise) {
  CSprite sprite(Load("big"));
  // Serialises the sprite into a new tree and returns the names of its children in order,
  // separated by spaces. The caller has to delete the tree left in root, once for each call.
  auto written = [&sprite](vemo::CXmlNode** root) {
    *root = vemo::CXmlNode::CreateNode();
    (*root)->SetName("Sprite");
    vemo::CXmlSerializer writer(vemo::CXmlSerializer::kWrite, *root);
    sprite.Serialize(&writer);
    std::string names;
    for (int i = 0; i < (*root)->GetChildCount(); ++i)
      names += (names.empty() ? "" : " ") + (*root)->GetChild(i)->GetName();
    return names;
  };
  vemo::CXmlNode* root = nullptr;
  EXPECT_EQ(written(&root), "ImageFilename ImageRect Z Alpha");
  EXPECT_EQ(root->GetAttribute("type")->Get<std::string>(), "sprite_base");
  EXPECT_EQ(root->GetChild(0)->GetContent(), "big");
  vemo::CXmlNode::DeleteNode(root);
  // The cell is now 50 wide where the image is 100, so the size can no longer be taken from the
  // image and has to be written.
  sprite.SetImageRect(CRect<int>(0, 0, 50, 20));
  sprite.SetRect(CRect<int>(1, 2, 10, 10));
  sprite.SetClipRect(CRect<int>(0, 0, 4, 4));
  sprite.SetRotationCenter(1.5f, 2.0f);
  EXPECT_EQ(written(&root), "ImageFilename ScrollRect CenterPoint ImageRect ClipRect Z Alpha");
  // Child 4 is ClipRect. It holds the width of the image cell, 50, and not the 4 given to
  // SetClipRect, which matches how ClipRect is read.
  EXPECT_EQ(root->GetChild(4)->GetAttribute("w")->Get<int>(), 50);
  vemo::CXmlNode::DeleteNode(root);
}

TEST_F(SpriteTest, AttachmentsHearTheSpritesDeath) {
  // Keeps the pointers it is told about, so a test can check both who was told and how often.
  struct CListener : vemo::ISpriteAttachment {
    void OnSpriteDestroyed(CSprite* s) override { heard.push_back(s); }
    std::vector<CSprite*> heard;
  } first, second;
  auto* sprite = new CSprite(Load("A"));
  sprite->AddMasker(&first);
  sprite->AddMasker(&second);
  sprite->AddMasker(&second);
  // One removal is enough after two additions: the listener hears nothing when the sprite dies.
  sprite->RemoveMasker(&second);
  delete sprite;
  ASSERT_EQ(first.heard.size(), 1u);
  // The sprite is gone by now, so the pointer is compared as an address and not followed.
  EXPECT_EQ(first.heard[0], sprite);
  EXPECT_TRUE(second.heard.empty());
}

}  // namespace

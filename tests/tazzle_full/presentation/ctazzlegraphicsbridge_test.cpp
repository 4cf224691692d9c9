// The game's graphics bridge on real bodies of a bare physics world: the
// truncating world-to-scene placement, no sprite work for a body at rest,
// rope pieces stretched between neighbours and their links cleared when a
// piece goes, added sprites and the overlay, the tint, the wireframe, the
// fade on destruction, the selection highlight and the drawing frames.
#include "tazzle_full/presentation/ctazzlegraphicsbridge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Collision/Shapes/rbShapeDef.h"
#include "Dynamics/rbBody.h"
#include "Dynamics/rbWorld.h"
#include "tazzle_full/drawing/ctazzledrawingdata.h"
#include "tazzle_full/drawing/drawingrenderer.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsdebug.h"
#include "tazzle_full/presentation/icollisionlistener.h"
#include "tazzle_full/support/drawingtestgfx.h"
#include "vemo/gfx/animationupdator.h"
#include "vemo/utils/timer/globalapptimer.h"

namespace {

using Handle = vemo::CSmartPtr<vemo::CSprite>;
using Vec = vemo::CVector2<float>;
using tazzle::CTazzleGraphicsBridge;

constexpr float kPi = 3.14159265f;

// Counts the placing calls the bridge makes on it.
class CCountingSprite : public vemo::CSprite {
 public:
  // The count covers just the two overridden placing calls, which still pass on to the base class
  // so that positions can be checked.
  explicit CCountingSprite(vemo::IPixel* image) : vemo::CSprite(image) {}
  void SetAngle(float radians) override {
    ++calls;
    vemo::CSprite::SetAngle(radians);
  }
  void SetCenterPositionXY(int x, int y) override {
    ++calls;
    vemo::CSprite::SetCenterPositionXY(x, y);
  }
  // Records the name without calling the base class, so the image needs no animations.
  void PlayAnimation(const std::string& name) override { animations.push_back(name); }
  int calls = 0;
  std::vector<std::string> animations;
};

// The level file's binding is not needed here.
class CBridge : public CTazzleGraphicsBridge {
 public:
  using CTazzleGraphicsBridge::CTazzleGraphicsBridge;
  void Serialize(vemo::CXmlSerializer*) override {}
};

// The sink is a plain function and cannot carry state, so the outlines land in a global that the
// wireframe test clears first.
std::vector<std::vector<vemo::CVector2<int>>> g_outlines;
void RecordOutline(const std::vector<vemo::CVector2<int>>& outline,
                   const vemo::CColor<unsigned char>&) {
  g_outlines.push_back(outline);
}

// Puts bridges on real bodies in a world without gravity. Attach, or DrawnBody further down,
// stores the bridge in the body's user data; tests then call Update or UpdateSprites themselves,
// and the destructor deletes the bridges still stored.
class GraphicsBridgeTest : public ::testing::Test {
 protected:
  GraphicsBridgeTest() : world(Box(), rbVec2(0.0f, 0.0f), true) {
    gfx.factory.deriveNewSurfaces = true;
  }
  ~GraphicsBridgeTest() override {
    // A dying bridge clears links held by its neighbours, so this has to happen while the bodies
    // and the world still exist. Emptying the slot keeps later deletions from finding a dead
    // bridge. Slots that a test has emptied are harmless, as deleting null does nothing.
    for (rbBody* body : bodies) {
      delete static_cast<vemo::physics::IGraphicsBridge*>(body->m_userData);
      body->m_userData = nullptr;
    }
  }

  // Static, because the constructor calls it while the members are still being set up.
  static rbAABB Box() {
    rbAABB box;
    box.minVertex.Set(-100.0f, -100.0f);
    box.maxVertex.Set(100.0f, 100.0f);
    return box;
  }

  // A 1 x 0.25 m box body at (x, y) with angle `angle`.
  rbBody* MakeBody(float x, float y, float angle = 0.0f) {
    rbBoxDef shape;
    // Extents are half sizes: 0.5 and 0.125 make a box of 1 by 0.25 m, which is 32 by 8 pixels at
    // 32 pixels per metre.
    shape.extents.Set(0.5f, 0.125f);
    shape.density = 1.0f;
    rbBodyDef def;
    def.AddShape(&shape);
    def.position.Set(x, y);
    def.rotation = angle;
    rbBody* body = world.CreateBody(&def);
    // Recorded so that the destructor can find the body's bridge again.
    bodies.push_back(body);
    return body;
  }

  // A bridge with a counting first sprite of w x h in the body's slot.
  CBridge* Attach(rbBody* body, int w = 32, int h = 8) {
    auto* sprite = new CCountingSprite(gfx.factory.Make("piece", w, h));
    auto* bridge = new CBridge(Handle(sprite));
    bridge->SetBody(body);
    // The slot is a void pointer, so it must be written as the same type it is later cast back to.
    // Storing the CBridge pointer directly could give a different address.
    body->m_userData = static_cast<vemo::physics::IGraphicsBridge*>(bridge);
    return bridge;
  }
  // Valid just for bridges made by Attach; a drawn body's first sprite is not a counting one.
  static CCountingSprite* First(CTazzleGraphicsBridge* bridge) {
    return static_cast<CCountingSprite*>(bridge->GetFirstSprite().Get());
  }
  // Feeds the body's current pose to the bridge without stepping the world, so a repeated call
  // means a body at rest.
  static void Step(CTazzleGraphicsBridge* bridge) {
    bridge->Update(bridge->body->m_position, bridge->body->m_rotation, rbVec2(0.0f, 0.0f));
  }

  // Declared before the world so that it is destroyed after it.
  tazzle_test::CDrawingTestGfx gfx;
  rbWorld world;
  std::vector<rbBody*> bodies;
};

TEST_F(GraphicsBridgeTest, WorldToSceneCutsEachTermTowardZero) {
  struct Case {
    float x, y;
    int sceneX, sceneY;
  };
  // The rule is 512 plus the cut of 32x, and 584 plus the cut of 32y. For x = -0.51, 32x is
  // -16.32, cut to -16, giving 496. Rounding down, or cutting the sum 495.68, would give 495.
  const Case kCases[] = {
      {0.0f, 0.0f, 512, 584},
      {-0.51f, 0.0f, 496, 584},
      {0.51f, -0.51f, 528, 568},
      {-16.0f, -18.25f, 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(CTazzleGraphicsBridge::WorldToScene(c.x, c.y),
              vemo::CVector2<int>(c.sceneX, c.sceneY));
  }
}

TEST_F(GraphicsBridgeTest, BodyPlacesItsSpriteCentreAtItsScenePoint) {
  CBridge* bridge = Attach(MakeBody(-0.51f, 0.0f));
  // Before the first update the sprite stands at the origin, so its centre is half of 32 by 8.
  // homeCenter keeps that point as the sprite's untouched place.
  EXPECT_EQ(bridge->GetFirstSprite()->GetCenterPosition(), Vec(16.0f, 4.0f));
  EXPECT_EQ(bridge->homeCenter, Vec(16.0f, 4.0f));
  Step(bridge);
  EXPECT_EQ(bridge->GetFirstSprite()->GetCenterPosition(), Vec(496.0f, 584.0f));
  // The bridge stores the position in metres, not in scene pixels.
  EXPECT_FLOAT_EQ(bridge->position.x, -0.51f);
  EXPECT_EQ(bridge->angle, 0.0f);
}

TEST_F(GraphicsBridgeTest, BodyAtRestCostsNoSpriteCall) {
  rbBody* body = MakeBody(0.0f, 0.0f);
  CBridge* bridge = Attach(body);
  // The new bridge's angle is 1, so the first update places it.
  Step(bridge);
  // Kept as a baseline, since the number of calls a placement takes is not fixed here.
  const int placed = First(bridge)->calls;
  EXPECT_GT(placed, 0);
  Step(bridge);
  EXPECT_EQ(First(bridge)->calls, placed);

  // A turn alone places it again; a bridge that does not rotate ignores it.
  bridge->Update(body->m_position, 0.5f, rbVec2(0.0f, 0.0f));
  EXPECT_GT(First(bridge)->calls, placed);
  const int turned = First(bridge)->calls;
  bridge->rotates = false;
  bridge->Update(body->m_position, 0.7f, rbVec2(0.0f, 0.0f));
  EXPECT_EQ(First(bridge)->calls, turned);
  // The refused turn must not be stored either, so the angle stays at the last accepted value.
  EXPECT_EQ(bridge->angle, 0.5f);

  // A position that is not a number never equals the stored one.
  const rbVec2 nowhere(std::nanf(""), 0.0f);
  bridge->Update(nowhere, 0.5f, rbVec2(0.0f, 0.0f));
  // The stored position is now NaN too, and NaN compares unequal even to itself, so the same
  // update places the sprite again.
  const int once = First(bridge)->calls;
  bridge->Update(nowhere, 0.5f, rbVec2(0.0f, 0.0f));
  EXPECT_GT(First(bridge)->calls, once);
}

TEST_F(GraphicsBridgeTest, RopePieceStretchesToItsNextPieceAndTheLastToItsOwnLength) {
  rbBody* a = MakeBody(0.0f, 0.0f);
  rbBody* b = MakeBody(1.0f, 0.0f);
  // The picture is 30 pixels wide, so a width of 44 below can come from stretching alone.
  CBridge* first = Attach(a, 30, 8);
  CBridge* last = Attach(b, 30, 8);
  first->ropeLinked = last->ropeLinked = true;
  // Each end piece has one link: the first has no previous body and the last has no next one.
  first->nextRopeBody = b;
  last->previousRopeBody = a;

  for (CBridge* piece : {first, last}) {
    piece->UpdateSprites();
    vemo::CSprite* sprite = piece->GetFirstSprite().Get();
    // 1.2 m = 38.4 pixels, plus 5, plus 1, cut: 44; it points rearwards.
    EXPECT_EQ(sprite->GetRect().w, 44);
    // Stretching changes the length alone; the rope keeps its thickness.
    EXPECT_EQ(sprite->GetRect().h, 8);
    EXPECT_NEAR(sprite->GetAngle(), kPi, 1e-5f);
  }
  // Between 0.5 m in front and 0.7 m behind the first piece's centre.
  EXPECT_NEAR(first->GetFirstSprite()->GetCenterPosition().x, 512.0f - 3.2f, 1.0f);
  EXPECT_NEAR(first->GetFirstSprite()->GetCenterPosition().y, 584.0f, 1.0f);

  // A broken joint: the piece is shown at its own pose.
  a->m_jointBroken = true;
  // UpdateSprites works from the stored pose, which no Update call has set here. A new bridge's
  // angle is 1, so the test fills in both values.
  first->position = Vec(0.0f, 0.0f);
  first->angle = 0.0f;
  first->UpdateSprites();
  EXPECT_EQ(first->GetFirstSprite()->GetCenterPosition(), Vec(512.0f, 584.0f));
  EXPECT_NEAR(first->GetFirstSprite()->GetAngle(), 0.0f, 1e-5f);
}

TEST_F(GraphicsBridgeTest, DestroyingAMiddlePieceClearsTheLinksToIt) {
  rbBody* a = MakeBody(0.0f, 0.0f);
  rbBody* b = MakeBody(1.0f, 0.0f);
  rbBody* c = MakeBody(2.0f, 0.0f);
  rbBody* d = MakeBody(3.0f, 0.0f);
  CBridge* first = Attach(a, 30, 8);
  CBridge* second = Attach(b, 30, 8);
  CBridge* third = Attach(c, 30, 8);
  CBridge* last = Attach(d, 30, 8);
  // Links are set on both sides, since a bridge looks at its own neighbours when it is destroyed.
  first->nextRopeBody = b;
  second->previousRopeBody = a;
  second->nextRopeBody = c;
  third->previousRopeBody = b;
  third->nextRopeBody = d;
  last->previousRopeBody = c;
  for (CBridge* piece : {first, second, third, last}) piece->ropeLinked = true;

  EXPECT_EQ(CTazzleGraphicsBridge::OfBody(c), third);
  delete third;
  // Emptying the slot is the test's job after a direct delete; otherwise OfBody would return a
  // dead pointer and the destructor would delete it twice.
  c->m_userData = nullptr;
  // Both links that pointed at c are cleared, while the links between the remaining pieces stay.
  EXPECT_EQ(second->nextRopeBody, nullptr);
  EXPECT_EQ(second->previousRopeBody, a);
  EXPECT_EQ(last->previousRopeBody, nullptr);
  EXPECT_EQ(first->nextRopeBody, b);
  EXPECT_EQ(CTazzleGraphicsBridge::OfBody(c), nullptr);

  // The piece before now spans its own length as a last piece; the piece
  // after, with no link left, is placed at its own pose.
  second->UpdateSprites();
  EXPECT_EQ(second->GetFirstSprite()->GetRect().w, 44);
  last->position = Vec(3.0f, 0.0f);
  last->angle = 0.0f;
  last->UpdateSprites();
  // Still flagged as rope, yet with no neighbour it keeps its picture's 30 pixels. Its centre is
  // 512 + 3 * 32 = 608.
  EXPECT_EQ(last->GetFirstSprite()->GetRect().w, 30);
  EXPECT_EQ(last->GetFirstSprite()->GetCenterPosition(), Vec(608.0f, 584.0f));
}

TEST_F(GraphicsBridgeTest, AddedSpritesTurnAboutTheFirstAndKeepTheirInitialRotation) {
  rbBody* body = MakeBody(0.0f, 0.0f);
  CBridge* bridge = Attach(body, 40, 20);
  Handle extra(new vemo::CSprite(gfx.factory.Make("extra", 10, 10)));
  // Placed away from the body on purpose: the checks below expect the update to centre it on the
  // body's scene point all the same.
  extra->SetPosition(100, 100);
  bridge->AddSprite(extra, 0.3f);
  ASSERT_EQ(bridge->sprites.size(), 2u);
  ASSERT_EQ(bridge->initialRotations.size(), 2u);
  bridge->Update(rbVec2(0.0f, 0.0f), 0.8f, rbVec2(0.0f, 0.0f));
  // The rotation given at adding is subtracted from the body's angle: 0.8 - 0.3 = 0.5. The first
  // sprite has an initial rotation of 0 and shows the full 0.8.
  EXPECT_NEAR(extra->GetAngle(), 0.5f, 1e-5f);
  EXPECT_NEAR(bridge->GetFirstSprite()->GetAngle(), 0.8f, 1e-5f);
  // Both turn about the body's scene point.
  EXPECT_NEAR(extra->GetCenterPosition().x, 512.0f, 0.5f);
  EXPECT_NEAR(extra->GetCenterPosition().y, 584.0f, 0.5f);

  // A list of rotations out of step is brought to the sprite's index.
  bridge->initialRotations.resize(5, 9.0f);
  Handle third(new vemo::CSprite(gfx.factory.Make("third", 4, 4)));
  bridge->AddSprite(third, 0.1f);
  EXPECT_EQ(bridge->initialRotations, (std::vector<float>{0.0f, 0.3f, 0.1f}));
}

TEST_F(GraphicsBridgeTest, OverlayIsReplacedAndTheSameOneMovesToTheEnd) {
  CBridge* bridge = Attach(MakeBody(0.0f, 0.0f));
  Handle extra(new vemo::CSprite(gfx.factory.Make("extra", 6, 6)));
  Handle overlay(new vemo::CSprite(gfx.factory.Make("overlay", 6, 6)));
  // The overlay sits in the same sprite list as the others, here at index 1, before the extra
  // sprite.
  bridge->SetSprite(overlay);
  bridge->AddSprite(extra, 0.2f);
  ASSERT_EQ(bridge->sprites.size(), 3u);
  EXPECT_EQ(bridge->sprites[1], overlay);

  bridge->SetSprite(overlay);
  ASSERT_EQ(bridge->sprites.size(), 3u);
  EXPECT_EQ(bridge->sprites[1], extra);
  // The rotations have to move along with the sprites. If the overlay's entry stayed behind, the
  // extra sprite would turn by the wrong angle.
  EXPECT_EQ(bridge->initialRotations[1], 0.2f);
  EXPECT_EQ(bridge->sprites[2], overlay);

  bridge->SetSprite(Handle());
  EXPECT_EQ(bridge->sprites.size(), 2u);
  EXPECT_FALSE(bridge->overlay);
}

TEST_F(GraphicsBridgeTest, TintReachesEverySpriteImage) {
  CBridge* bridge = Attach(MakeBody(0.0f, 0.0f));
  // Adds an empty handle, which the tint has to step over.
  bridge->sprites.emplace_back();
  bridge->SetColor(vemo::CColor<unsigned char>(10, 20, 30, 255));
  auto* image = static_cast<vemo_test::CRecordingPixel*>(
      bridge->GetFirstSprite()->GetImage(bridge->GetFirstSprite().Get()));
  ASSERT_EQ(image->properties.count(vemo::IPixel::kPropertyColor), 1u);
  const auto tint =
      image->properties[vemo::IPixel::kPropertyColor].Get<vemo::CColor<unsigned char>>();
  EXPECT_EQ(tint.g, 20);
  EXPECT_EQ(bridge->color.b, 30);
}

TEST_F(GraphicsBridgeTest, WireframeIsQueuedOnlyWithItsOptionAfterTheDelay) {
  g_outlines.clear();
  tazzle::SetWireframeSink(&RecordOutline);
  rbBody* body = MakeBody(0.0f, 0.0f);
  CBridge* bridge = Attach(body);
  tazzle::COptionsDebug* debug = tazzle::CGlobalOptions::GetSingletonPtr()->debugOptions;

  debug->physicsShowWireframeCollisions = false;
  // Old enough to be drawn, so the switched-off option is the one thing that holds the outline
  // back.
  bridge->creationTime -= 1000;
  Step(bridge);
  EXPECT_TRUE(g_outlines.empty());

  debug->physicsShowWireframeCollisions = true;
  bridge->creationTime = vemo::CGlobalAppTimer::GetSingletonPtr()->GetMilliseconds();
  Step(bridge);
  EXPECT_TRUE(g_outlines.empty());  // too young

  bridge->creationTime -= 600;
  Step(bridge);
  ASSERT_EQ(g_outlines.size(), 1u);
  const std::vector<vemo::CVector2<int>>& box = g_outlines[0];
  // Four corners plus the first one again, which closes the outline. Around (512, 584), the half
  // sizes of 16 and 4 pixels give the coordinates checked below.
  ASSERT_EQ(box.size(), 5u);
  EXPECT_EQ(box.front(), box.back());
  for (const vemo::CVector2<int>& p : box) {
    EXPECT_TRUE(p.x == 496 || p.x == 528) << p.x;
    EXPECT_TRUE(p.y == 580 || p.y == 588) << p.y;
  }
  debug->physicsShowWireframeCollisions = false;
  // The sink is global and would otherwise stay installed for the tests that follow.
  tazzle::SetWireframeSink(nullptr);
}

TEST_F(GraphicsBridgeTest, FadingBridgeLeavesItsSpritesToAnAlphaAnimation) {
  rbBody* body = MakeBody(0.0f, 0.0f);
  CBridge* bridge = Attach(body);
  // A raw pointer taken before the delete. It holds no reference, so the sprite must be kept alive
  // by the animation that takes it over.
  vemo::CSprite* sprite = bridge->GetFirstSprite().Get();
  bridge->fadeOnDestruction = true;
  delete bridge;
  body->m_userData = nullptr;
  vemo::CAnimationUpdator* updator = vemo::CAnimationUpdator::GetSingletonPtr();
  EXPECT_NE(updator->FindAnimator(sprite, nullptr), nullptr);
  // Ends the fade here, so the updator does not keep a sprite that belongs to this test's
  // graphics.
  updator->RemoveAnimatorsOf(sprite);
}

// Counts the listeners alive.
class CCountedListener : public tazzle::ICollisionListener {
 public:
  CCountedListener() { ++alive; }
  ~CCountedListener() override { --alive; }
  std::string GetType() override { return "counted"; }
  void Reset() override {}
  void OnCollision(rbBody*, float, const rbVec2&) override {}
  void Serialize(vemo::CXmlSerializer*) override {}
  static int alive;
};
int CCountedListener::alive = 0;

TEST_F(GraphicsBridgeTest, BridgeOwnsItsListenerAndHandsItTheBody) {
  rbBody* body = MakeBody(0.0f, 0.0f);
  // The bridge has no sprite and is not put into the body's slot, so the test deletes it itself.
  auto* bridge = new CBridge(Handle());
  auto* listener = new CCountedListener();
  bridge->SetCollisionListener(listener);
  // Setting the listener already in place must not delete it; a plain delete-and-assign would
  // leave a dangling pointer.
  bridge->SetCollisionListener(listener);
  EXPECT_EQ(CCountedListener::alive, 1);
  bridge->SetBody(body);
  // The listener was set before the bridge had a body, so SetBody has to pass the body on.
  EXPECT_EQ(listener->GetBody(), body);
  bridge->SetCollisionListener(new CCountedListener());
  // One was created and the replaced one deleted, so the count stays at 1.
  EXPECT_EQ(CCountedListener::alive, 1);
  delete bridge;
  EXPECT_EQ(CCountedListener::alive, 0);
}

class GraphicsBridgeDrawingTest : public GraphicsBridgeTest {
 protected:
  // A body whose first sprite is the drawing of one stroke.
  CBridge* DrawnBody(rbBody* body) {
    tazzle::CTazzleDrawingDataCollection strokes;
    // The stroke lies around the scene point (512, 584) of a body at the origin, so the picture
    // matches a body made there.
    strokes.AddDrawing(new tazzle::CTazzleDrawingData(
        {Vec(480.0f, 560.0f), Vec(544.0f, 560.0f), Vec(544.0f, 600.0f), Vec(480.0f, 600.0f)},
        vemo::CColor<unsigned char>(0, 0, 0, 255), vemo::CVector2<int>(512, 584)));
    Handle picture = tazzle::CreateDrawing(&strokes, 0, 1.0f);
    auto* bridge = new CBridge(picture);
    bridge->SetBody(body);
    body->m_userData = static_cast<vemo::physics::IGraphicsBridge*>(bridge);
    // The collection is a local that dies on return, so the bridge gets a copy of its own.
    bridge->AddDrawingData(tazzle::CloneDrawingData(&strokes));
    return bridge;
  }
};

TEST_F(GraphicsBridgeDrawingTest, HighlightOnAndOffLeavesTheSameSprites) {
  CBridge* bridge = DrawnBody(MakeBody(0.0f, 0.0f));
  // Places the picture at the body's scene point first, which the outline is then compared with.
  Step(bridge);
  const Handle picture = bridge->GetFirstSprite();
  bridge->SetSelectionHighlight(1);
  EXPECT_EQ(gfx.logLines.Count("SetSelectionHighlight: 1"), 1);
  ASSERT_EQ(bridge->sprites.size(), 2u);
  ASSERT_TRUE(bridge->overlay);
  EXPECT_EQ(bridge->sprites[1], bridge->overlay);
  // The dashed outline stands where the picture stands.
  EXPECT_NEAR(bridge->overlay->GetCenterPosition().x, 512.0f, 1.0f);
  EXPECT_NEAR(bridge->overlay->GetCenterPosition().y, 584.0f, 1.0f);

  bridge->SetSelectionHighlight(0);
  ASSERT_EQ(bridge->sprites.size(), 1u);
  // The very same sprite must come back, not a new one that looks alike.
  EXPECT_EQ(bridge->sprites[0], picture);
  EXPECT_FALSE(bridge->overlay);

  // Neither the flash (2) nor the unknown value 7 may leave a sprite in the list.
  bridge->SetSelectionHighlight(2);
  EXPECT_EQ(bridge->sprites.size(), 1u);
  bridge->SetSelectionHighlight(7);
  EXPECT_EQ(bridge->sprites.size(), 1u);
  // The flash leaves its outline to a fade and a delayed release.
  bool fading = false;
  for (vemo::IExternalAnimator* animator :
       vemo::CAnimationUpdator::GetSingletonPtr()->GetAnimators())
    fading = fading || animator != nullptr;
  EXPECT_TRUE(fading);
}

TEST_F(GraphicsBridgeTest, HighlightWithoutDrawingDataPlaysTheSpriteAnimations) {
  CBridge* bridge = Attach(MakeBody(0.0f, 0.0f));
  bridge->SetSelectionHighlight(1);
  bridge->SetSelectionHighlight(2);
  bridge->SetSelectionHighlight(0);
  // Value 1 plays "highlight" and 0 plays "default". The 2 in between plays nothing and adds no
  // overlay sprite.
  EXPECT_EQ(First(bridge)->animations, (std::vector<std::string>{"highlight", "default"}));
  EXPECT_EQ(bridge->sprites.size(), 1u);
}

TEST_F(GraphicsBridgeDrawingTest, StrokeAddedAfterAMoveIsKeptAndErasedWhereItWasDrawn) {
  // Set up for the erasing below and removed in the last line, since the stamp point maker is a
  // global hook.
  tazzle::InstallDrawingStampPoints();
  rbBody* body = MakeBody(0.0f, 0.0f);
  CBridge* bridge = DrawnBody(body);
  Step(bridge);
  // The body moves 2 m to the right and turns a quarter.
  bridge->Update(rbVec2(2.0f, 0.0f), kPi / 2.0f, rbVec2(0.0f, 0.0f));
  const Vec drawnFrom(560.0f, 500.0f);
  const Vec drawnTo(600.0f, 500.0f);
  // The points are given where they appear on the screen, with the body already moved and turned.
  // The bridge has to convert them back to its unmoved frame.
  bridge->AddDrawingData(new tazzle::CTazzleDrawingData(
      {drawnFrom, drawnTo}, vemo::CColor<unsigned char>(0, 0, 0, 255), vemo::CVector2<int>()));
  ASSERT_EQ(bridge->drawingData->Children.size(), 2u);
  // Child 0 is the stroke from DrawnBody, and the new one follows it. The pointer stays owned by
  // the collection.
  tazzle::CTazzleDrawingData* added = bridge->drawingData->Children[1];
  // Kept in the home frame: no longer at the scene points it was drawn at.
  EXPECT_GT(std::fabs(added->DrawingPoints[0].x - drawnFrom.x), 10.0f);

  tazzle::CTazzleDrawingDataCollection* strokes = bridge->GetDrawingDataCollection();
  // This is the bridge's own collection and not a copy, so erasing in it changes the bridge's
  // drawing. It also carries the body transform that lets scene points meet strokes kept in the
  // home frame.
  ASSERT_EQ(strokes, bridge->drawingData.get());
  ASSERT_NE(strokes->BodyTransform, nullptr);
  // Erasing along the scene points where it was drawn removes it all.
  tazzle::EraseAlongPath(strokes, {drawnFrom, drawnTo}, 6.0f, 2.0f);
  EXPECT_TRUE(added->IsEmpty());
  // The erased path must not wipe out the first stroke, which a mix-up of the two frames could do.
  EXPECT_FALSE(strokes->Children[0]->IsEmpty());
  tazzle::SetStampPointMaker(nullptr);
}

TEST_F(GraphicsBridgeDrawingTest, CopyInTheSceneFrameStartsFivePixelsInsideTheSprites) {
  CBridge* bridge = DrawnBody(MakeBody(0.0f, 0.0f));
  // Moves the body by 32 and 16 pixels, so a copy left in the home frame would show up in the
  // check.
  bridge->Update(rbVec2(1.0f, 0.5f), 0.0f, rbVec2(0.0f, 0.0f));
  // CreateDrawingData returns a new object that belongs to the caller.
  std::unique_ptr<tazzle::CTazzleDrawingData> copy(bridge->CreateDrawingData());
  ASSERT_NE(copy, nullptr);
  const vemo::CSprite* sprite = bridge->GetFirstSprite().Get();
  EXPECT_EQ(copy->GetTopLeft(),
            Vec(static_cast<float>(sprite->GetX() + 5), static_cast<float>(sprite->GetY() + 5)));
  // The bridge's own data stays in the home frame.
  EXPECT_EQ(bridge->drawingData->GetTopLeft(), Vec(480.0f, 560.0f));

  // With neither a sprite nor drawing data, both getters return null and not an empty object.
  CBridge bare{Handle()};
  EXPECT_EQ(bare.CreateDrawingData(), nullptr);
  EXPECT_EQ(bare.GetDrawingDataCollection(), nullptr);
  // Adding null must not create an empty collection either.
  bare.AddDrawingData(nullptr);
  EXPECT_EQ(bare.drawingData, nullptr);
}

}  // namespace

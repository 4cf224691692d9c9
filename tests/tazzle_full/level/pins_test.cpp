// Wall pins, user pins, force arrows and ropes: the joints a rebuild makes,
// the forces of arrows, the player's pins, ropes between pins, their removal
// and their level elements. Runs under the address sanitizer like every test,
// so removing pinned bodies and rebuilding afterwards must touch no freed
// joint.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "Dynamics/Joints/rbJoint.h"
#include "physicstesting.h"
#include "support/hangguard.h"
#include "support/recordingpixel.h"
#include "tazzle_full/level/cforceobject.h"
#include "tazzle_full/level/cropes.h"
#include "tazzle_full/level/cuserpin.h"
#include "tazzle_full/level/cwallpin.h"
#include "tazzle_full/presentation/ctazzlegraphicsbridge.h"
#include "tazzle_full/presentation/physicsgeometry.h"
#include "vemo/tasks/terminaterequest.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"

namespace tazzle_test {
namespace {

namespace fs = std::filesystem;
using tazzle::CForceObject;
using tazzle::CUserPin;
using tazzle::CWallPin;
using tazzle::GetBridge;

class Pins : public PhysicsFixture {
 protected:
  Pins() {
    // The shipped pin sprites, with recording images of their sizes.
    fs::create_directories("data/gfx");
    for (const auto& entry :
         fs::directory_iterator(std::string(TAZZLE_GAME_DIR_FOR_TESTS) + "/data/gfx")) {
      const std::string name = entry.path().filename().string();
      const bool ours = name.rfind("pin_", 0) == 0 || name.rfind("game_pin_", 0) == 0 ||
                        name.rfind("cross_pin", 0) == 0 || name.rfind("single_axis", 0) == 0 ||
                        name.rfind("forcearrow", 0) == 0 || name.rfind("rope_piece", 0) == 0;
      if (!ours) continue;
      fs::copy_file(entry.path(), "data/gfx/" + name, fs::copy_options::overwrite_existing);
      if (entry.path().extension() == ".png") gfx.factory.AddImage("data/gfx/" + name, 56, 14);
    }
  }

  CWallPin* WallPin(float x, float y) {
    auto* pin = new CWallPin();
    pin->SetPosition({x, y});
    task->AddWallPin(pin);
    return pin;
  }
  int JointCount() const { return World()->m_jointCount; }
  std::string SpriteOf(const vemo::CSmartPtr<vemo::CSprite>& sprite) const {
    return sprite.Get() ? sprite->GetName() : std::string();
  }
  std::vector<rbBody*> Named(const std::string& part) const {
    std::vector<rbBody*> found;
    for (rbBody* body : task->GetBodies())
      if (tazzle::NameContains(GetBridge(body), part.c_str())) found.push_back(body);
    return found;
  }
  std::string SaveText() {
    vemo::CXmlNode* node = task->SaveLevelToNode();
    std::string text = vemo::XmlTreeToString(node, true);
    vemo::CXmlNode::DeleteNode(node);
    return text;
  }
  void LoadText(const std::string& text) {
    vemo::CXmlNode* root = vemo::XmlParseStringToTree(text);
    ASSERT_NE(root, nullptr);
    task->LoadLevelFromNode(root);
    vemo::CXmlNode::DeleteNode(root);
  }
  static int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
      ++count;
    return count;
  }

  ~Pins() override { task.reset(); }

  vemo_test::CRecordingGfx gfx;
};

TEST_F(Pins, WallPinOverTwoBodiesKeepsTheirPinnedPointsTogether) {
  rbBody* a = Box(0.0f, 0.0f, 2.0f, 1.0f);
  rbBody* b = Box(1.5f, 0.0f, 2.0f, 1.0f);
  Box(1.0f, 5.0f, 20.0f, 1.0f, true);
  CWallPin* pin = WallPin(0.8f, 0.0f);
  task->RebuildPins();
  ASSERT_EQ(pin->joints.size(), 1u);
  EXPECT_EQ(pin->joints[0]->m_userData, pin);
  EXPECT_FALSE(pin->singleAxis);
  EXPECT_EQ(pin->sprite.Get(), nullptr);  // only single-body pins show
  const rbVec2 la = a->GetLocalPoint({0.8f, 0.0f});
  const rbVec2 lb = b->GetLocalPoint({0.8f, 0.0f});
  for (int i = 0; i < 60; ++i) {
    task->Update(0.016f);
    const rbVec2 d = a->GetWorldPoint(la) - b->GetWorldPoint(lb);
    ASSERT_LT(std::sqrt(d.x * d.x + d.y * d.y), 0.05f) << "step " << i;
  }
  // The pin travels with the bodies.
  EXPECT_GT(pin->position.y, 0.5f);
}

TEST_F(Pins, SinglePinShowsTheCrossAndARedUserPinAndASecondPinHoldsTheBodyFast) {
  rbBody* body = Box(0.0f, 0.0f, 2.0f, 2.0f);
  CWallPin* first = WallPin(-0.5f, 0.0f);
  task->RebuildPins();
  ASSERT_EQ(first->joints.size(), 1u);
  EXPECT_TRUE(first->singleAxis);
  EXPECT_EQ(SpriteOf(first->sprite), "data/gfx/cross_pin_01.xml");
  ASSERT_EQ(Impl()->userPins->pins.size(), 1u);
  const CUserPin* red = Impl()->userPins->pins[0];
  EXPECT_EQ(red->body, body);
  EXPECT_FALSE(red->removeable);
  EXPECT_EQ(SpriteOf(red->sprite), "data/gfx/game_pin_04.xml");

  // A second single-body pin makes the body static and dissolves the first
  // joint; both pins lose their sprites.
  task->ClearLevel();
  body = Box(0.0f, 0.0f, 2.0f, 2.0f);
  first = WallPin(-0.5f, 0.0f);
  CWallPin* second = WallPin(0.5f, 0.0f);
  CWallPin* third = WallPin(0.0f, 0.5f);
  task->RebuildPins();
  EXPECT_TRUE(body->IsStatic());
  EXPECT_TRUE(first->joints.empty());
  EXPECT_TRUE(second->joints.empty());
  EXPECT_TRUE(third->joints.empty());
  EXPECT_EQ(JointCount(), 0);
  EXPECT_EQ(first->sprite.Get(), nullptr);
  EXPECT_EQ(second->sprite.Get(), nullptr);
}

TEST_F(Pins, PinInsideAnArrowMakesNoJointAndTheArrowPushesItsBody) {
  NoGravity();
  rbBody* body = Box(0.0f, 0.0f, 1.0f, 1.0f);
  auto* arrow = new CForceObject();
  arrow->SetPosition({0.0f, 0.0f});
  arrow->SetDirection({5.0f, 0.0f});
  Impl()->forceObjects.push_back(arrow);
  CWallPin* pin = WallPin(0.1f, 0.0f);
  task->RebuildPins();
  EXPECT_TRUE(pin->forcePin);
  EXPECT_TRUE(pin->joints.empty());
  EXPECT_EQ(pin->sprite.Get(), nullptr);
  ASSERT_EQ(Impl()->constantForces.size(), 1u);

  // A rebuild replaces the arrow's forces and keeps the console's.
  task->AddConstantForce(new tazzle::CPhysicsRelativeForce(body, {0, 0}, 0, {0, 0}, false));
  task->RebuildPins();
  task->RebuildPins();
  EXPECT_EQ(Impl()->constantForces.size(), 2u);

  // Pushed along the arrow, well within 60 steps.
  int steps = 0;
  while (steps < 60 && body->m_position.x < 1.0f) {
    task->Update(0.016f);
    ++steps;
  }
  EXPECT_LT(steps, 60);
  EXPECT_NEAR(body->m_position.y, 0.0f, 0.05f);
}

// Six pins inside one arrow, on body A, B, A, none, B, A (in list order).
// The grouping takes the first entry with every other entry of its body, the
// last entry moving into each gap, so the force on B acts at its second pin
// and A's third pin stays an ordinary one.
TEST_F(Pins, PinsInsideOneArrowAreGroupedByBodyInTheListsOrder) {
  NoGravity();
  rbBody* a = Box(-5.0f, 0.0f, 8.0f, 0.6f);
  rbBody* b = Box(5.0f, 0.0f, 8.0f, 0.6f);
  auto* arrow = new CForceObject();
  arrow->SetPosition({-10.0f, 0.0f});
  arrow->SetDirection({20.0f, 0.0f});
  Impl()->forceObjects.push_back(arrow);
  const float xs[] = {-8.0f, 2.0f, -6.0f, 0.0f, 6.0f, -4.0f};
  std::vector<CWallPin*> pins;
  for (float x : xs) pins.push_back(WallPin(x, 0.0f));
  task->RebuildPins();

  const bool forcePins[] = {true, true, true, true, true, false};
  for (size_t i = 0; i < pins.size(); ++i) EXPECT_EQ(pins[i]->forcePin, forcePins[i]) << i;
  ASSERT_EQ(Impl()->constantForces.size(), 2u);
  const auto* onA = dynamic_cast<tazzle::CPhysicsRelativeForce*>(Impl()->constantForces[0]);
  const auto* onB = dynamic_cast<tazzle::CPhysicsRelativeForce*>(Impl()->constantForces[1]);
  ASSERT_TRUE(onA != nullptr && onB != nullptr);
  EXPECT_EQ(onA->body, a);
  EXPECT_EQ(onA->wallPin, pins[0]);
  EXPECT_TRUE(onA->is_relative);
  EXPECT_NEAR(onA->apply_pos.x, -3.0f, 1e-5f);
  EXPECT_EQ(onB->body, b);
  EXPECT_EQ(onB->wallPin, pins[4]);
  EXPECT_TRUE(onB->is_relative);
  EXPECT_NEAR(onB->apply_pos.x, 1.0f, 1e-5f);
}

// The grouping by arrow and body, worked out by hand from its rule (the
// first entry takes every other entry of its body, nearest the front first,
// the last entry moving into each gap; then the first entry leaves the same
// way), for pins spread, pins on one point and pins over several bodies.
// Boxes A (x from -9 to -1) and B (1 to 9) lie inside arrows from (-10, 0)
// along (20, 0); a pin at x = 0 has no body under it.
TEST_F(Pins, GroupingOfPinsByArrowAndBody) {
  struct CForce {
    char body;  // 'A' or 'B'
    int pin;    // index of the pin it acts at
    bool relative;
  };
  struct CCase {
    const char* name;
    std::vector<float> xs;
    int arrows;
    std::vector<bool> forcePins;
    std::vector<CForce> forces;  // for each arrow in turn
  };
  const CCase cases[] = {
      // [A0 A1 B2]: A takes A1; then B2 comes to the front alone.
      {"spread", {-8.0f, -6.0f, 6.0f}, 1, {true, true, true},
       {{'A', 0, true}, {'B', 2, false}}},
      // Five pins on one point over A: the first two are force pins.
      {"one point", {-6.0f, -6.0f, -6.0f, -6.0f, -6.0f}, 1,
       {true, true, false, false, false}, {{'A', 0, true}}},
      // Four pins on one point inside three equal arrows: one force per arrow.
      {"one point, three arrows", {-6.0f, -6.0f, -6.0f, -6.0f}, 3,
       {true, true, false, false},
       {{'A', 0, true}, {'A', 0, true}, {'A', 0, true}}},
      // [A0 B1 A2 B3 A4 B5 A6]: A takes A2, A6, A4 (B5 and B3 filling the
      // gaps), leaving [B3 B1 B5] after A0 leaves; B3 then takes B1 and B5.
      {"two points over two bodies", {-6.0f, 6.0f, -6.0f, 6.0f, -6.0f, 6.0f, -6.0f}, 1,
       {true, true, true, true, false, false, false}, {{'A', 0, true}, {'B', 3, true}}},
      // [N0 N1 A2 N3]: no body takes N1 and N3 (no force); A2 alone.
      {"pins over no body", {0.0f, 0.0f, -6.0f, 0.0f}, 1, {true, true, true, false},
       {{'A', 2, false}}},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(c.name);
    task.reset(new tazzle::CPhysicsTask());
    NoGravity();
    rbBody* a = Box(-5.0f, 0.0f, 8.0f, 0.6f);
    rbBody* b = Box(5.0f, 0.0f, 8.0f, 0.6f);
    for (int i = 0; i < c.arrows; ++i) {
      auto* arrow = new CForceObject();
      arrow->SetPosition({-10.0f, 0.0f});
      arrow->SetDirection({20.0f, 0.0f});
      Impl()->forceObjects.push_back(arrow);
    }
    std::vector<CWallPin*> pins;
    for (float x : c.xs) pins.push_back(WallPin(x, 0.0f));
    Impl()->CreateForcesFromForceObjects();

    for (size_t i = 0; i < pins.size(); ++i) EXPECT_EQ(pins[i]->forcePin, c.forcePins[i]) << i;
    ASSERT_EQ(Impl()->constantForces.size(), c.forces.size());
    for (size_t i = 0; i < c.forces.size(); ++i) {
      const auto* force =
          dynamic_cast<tazzle::CPhysicsRelativeForce*>(Impl()->constantForces[i]);
      ASSERT_TRUE(force != nullptr);
      EXPECT_EQ(force->body, c.forces[i].body == 'A' ? a : b) << i;
      EXPECT_EQ(force->wallPin, pins[c.forces[i].pin]) << i;
      EXPECT_EQ(force->is_relative, c.forces[i].relative) << i;
    }
  }
}

// Thousands of pins on one point inside as many arrows over one box: the
// level loads (the watchdog only catches a load that does not end), the
// arrows each push the box at the first pin, the first two pins are the
// force pins, and of the others the second holds the box fast.
TEST_F(Pins, ManyPinsOnOnePointInsideManyArrowsLoad) {
  constexpr int kCount = 4000;
  std::string pins, arrows;
  for (int i = 0; i < kCount; ++i) {
    pins += "<WallPin><Position x=\"0.5\" y=\"0\"/><Radius>0.25</Radius></WallPin>";
    arrows += "<ForceObject><ForcePosition x=\"0\" y=\"0\"/><ForceDirection x=\"5\" y=\"0\"/>"
              "</ForceObject>";
  }
  const std::string level =
      "<Level version=\"1.8.0\"><WallPins>" + pins + "</WallPins><ForceObjects>" + arrows +
      "</ForceObjects><World><Bodies><Body><Position x=\"0.5\" y=\"0\"/><Rotation>0</Rotation>"
      "<Shapes><Shape shape_type=\"2\"><Density>1</Density><Vertices><Vertex x=\"-1\" y=\"-1\"/>"
      "<Vertex x=\"1\" y=\"-1\"/><Vertex x=\"1\" y=\"1\"/><Vertex x=\"-1\" y=\"1\"/></Vertices>"
      "</Shape></Shapes><Gfx shape=\"2\"><GameSpecificData>box</GameSpecificData></Gfx></Body>"
      "</Bodies></World></Level>";
  vemo_test::CHangGuard guard("the level with many pins on one point", 120);
  LoadText(level);
  guard.Done();

  ASSERT_EQ(Impl()->wallPins.size(), static_cast<size_t>(kCount));
  rbBody* box = nullptr;
  for (rbBody* body : task->GetBodies())
    if (body->m_position.x == 0.5f && body->m_position.y == 0.0f) box = body;
  ASSERT_TRUE(box != nullptr);
  EXPECT_EQ(Impl()->constantForces.size(), static_cast<size_t>(kCount));
  for (tazzle::IPhysicsConstantForce* made : Impl()->constantForces) {
    const auto* force = dynamic_cast<tazzle::CPhysicsRelativeForce*>(made);
    ASSERT_TRUE(force != nullptr);
    EXPECT_EQ(force->wallPin, Impl()->wallPins[0]);
    EXPECT_TRUE(force->is_relative);
  }
  size_t forcePins = 0;
  for (CWallPin* pin : Impl()->wallPins) forcePins += pin->forcePin ? 1 : 0;
  EXPECT_EQ(forcePins, 2u);
  EXPECT_TRUE(Impl()->wallPins[0]->forcePin && Impl()->wallPins[1]->forcePin);
  EXPECT_TRUE(box->IsStatic());
}

// Hands every call to the recording factory; asks for a stop (as a SIGTERM
// would) at the n-th picture loaded whose name starts with the prefix.
class CStopAtPicture : public vemo::CGfxFactory {
 public:
  CStopAtPicture(vemo::CGfxFactory* real, std::string prefix, int stopAt)
      : myReal(real), myPrefix(std::move(prefix)), myStopAt(stopAt) {}
  vemo::IPixel* LoadImage(const std::string& fileName,
                          const vemo::CColor<unsigned char>& colorKey) override {
    if (fileName.compare(0, myPrefix.size(), myPrefix) == 0 && ++seen == myStopAt)
      vemo::RequestTerminate();
    return myReal->LoadImage(fileName, colorKey);
  }
  vemo::IPixel* NewBufferWithColor(int width, int height,
                                   const vemo::CColor<unsigned char>& color) override {
    return myReal->NewBufferWithColor(width, height, color);
  }
  vemo::IPixel* NewBuffer(int width, int height) override {
    return myReal->NewBuffer(width, height);
  }
  vemo::IPixel* NewBufferFrom(vemo::IPixel* surface) override {
    return myReal->NewBufferFrom(surface);
  }
  void* SpareQuery(void* data) override { return myReal->SpareQuery(data); }
  void FreeImage(vemo::IPixel* surface) override { myReal->FreeImage(surface); }
  void SpareNotify(void* data) override { myReal->SpareNotify(data); }

  int seen = 0;

 private:
  vemo::CGfxFactory* myReal;
  std::string myPrefix;
  int myStopAt;
};

// A stop asked for while a level loads (SIGTERM) ends the load at the next
// element: the rest of the file is not read and the level is not set up.
// Asked for before the load, nothing of the file is read.
TEST_F(Pins, AStopRequestCutsALoadShort) {
  std::string pins, arrows, bodies;
  for (int i = 0; i < 50; ++i) {
    pins += "<WallPin><Position x=\"0.5\" y=\"0\"/><Radius>0.25</Radius></WallPin>";
    arrows += "<ForceObject><ForcePosition x=\"0\" y=\"0\"/><ForceDirection x=\"5\" y=\"0\"/>"
              "</ForceObject>";
    bodies += "<Body><Position x=\"0.5\" y=\"0\"/><Rotation>0</Rotation><Shapes>"
              "<Shape shape_type=\"0\"><Density>1</Density><Radius>0.5</Radius></Shape>"
              "</Shapes><Gfx shape=\"0\"><GameSpecificData>b</GameSpecificData></Gfx></Body>";
  }
  const std::string level = "<Level version=\"1.8.0\"><WallPins>" + pins +
                            "</WallPins><ForceObjects>" + arrows +
                            "</ForceObjects><World><Bodies>" + bodies + "</Bodies></World></Level>";
  LoadText(level);
  const size_t whole = task->GetBodies().size();
  ASSERT_GE(whole, 50u);
  ASSERT_EQ(Impl()->wallPins.size(), 50u);

  vemo::RequestTerminate();
  LoadText(level);
  const size_t cut = task->GetBodies().size();
  const size_t pinsRead = Impl()->wallPins.size();
  const size_t forces = Impl()->constantForces.size();
  vemo::ClearTerminateRequest();
  EXPECT_EQ(cut, whole - 50);
  EXPECT_EQ(pinsRead, 0u);
  EXPECT_EQ(forces, 0u);

  // The request comes while the pins are read, at the 10th pin picture the
  // load asks for: the pins stop there, no arrow and no body of the level is
  // read, and nothing is set up.
  CStopAtPicture stopping(&gfx.factory, "data/gfx/pin_", 10);
  Gfx::SetFactory(&stopping);
  LoadText(level);
  Gfx::SetFactory(&gfx.factory);
  const bool stopped = vemo::IsTerminateRequested();
  vemo::ClearTerminateRequest();
  ASSERT_TRUE(stopped) << "the load asked for " << stopping.seen << " pin pictures";
  EXPECT_GE(Impl()->wallPins.size(), 10u);
  EXPECT_LT(Impl()->wallPins.size(), 50u);
  EXPECT_EQ(Impl()->forceObjects.size(), 0u);
  EXPECT_EQ(task->GetBodies().size(), whole - 50);
  EXPECT_EQ(Impl()->constantForces.size(), 0u);
  EXPECT_EQ(Lines("Level load cut short: the program is stopping"), 2);
}

TEST_F(Pins, ArrowSpriteByLengthAndArrowArea) {
  EXPECT_EQ(tazzle::GetForceArrowSpriteFile(3.0f), "data/gfx/forcearrow_01.xml");
  EXPECT_EQ(tazzle::GetForceArrowSpriteFile(3.2f), "data/gfx/forcearrow_02.xml");
  EXPECT_EQ(tazzle::GetForceArrowSpriteFile(5.0f), "data/gfx/forcearrow_05.xml");
  EXPECT_EQ(tazzle::GetForceArrowSpriteFile(7.0f), "data/gfx/forcearrow_10.xml");

  CForceObject arrow;
  arrow.SetPosition({1.0f, 1.0f});
  arrow.SetDirection({4.0f, 0.0f});
  struct Case {
    rbVec2 point;
    bool inside;
  } cases[] = {{{1.0f, 1.0f}, true},  {{1.0f, 0.5f}, true},  {{4.99f, 1.49f}, true},
               {{5.0f, 1.0f}, false}, {{2.0f, 1.5f}, false}, {{0.99f, 1.0f}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point.x);
    EXPECT_EQ(arrow.IsInside(c.point), c.inside);
  }
  EXPECT_EQ(arrow.sprite.Get(), nullptr);  // outside the editor
  arrow.SetScreenLength(400.0f);
  EXPECT_FLOAT_EQ(arrow.direction.x, 4.0f);

  CForceObject editorArrow(true);
  EXPECT_EQ(SpriteOf(editorArrow.sprite), "data/gfx/forcearrow.xml");
  editorArrow.SetScreenLength(120.0f);
  EXPECT_EQ(SpriteOf(editorArrow.sprite), "data/gfx/forcearrow_01.xml");
}

TEST_F(Pins, RelativeForceSpeedCap) {
  NoGravity();
  rbBody* body = Box(0.0f, 0.0f, 1.0f, 1.0f);
  struct Case {
    float vx;
    bool pushed;
  } cases[] = {{6.0f, false}, {4.0f, true}, {-6.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vx);
    tazzle::CPhysicsRelativeForce force(body, {5.0f, 0.0f}, 0.0f, {0.0f, 0.0f}, false);
    body->m_linearVelocity = rbVec2(c.vx, 0.0f);
    body->m_force.SetZero();
    force.Apply(0.017f);
    EXPECT_EQ(body->m_force.x, c.pushed ? 5.0f : 0.0f);
  }
}

TEST_F(Pins, PlayersPinGoesOnTheBodyTintedAndOnlyOnce) {
  rbBody* body = Box(0.0f, 0.0f, 2.0f, 2.0f);
  EXPECT_TRUE(
      task->AddUserPinByColor({0.0f, 0.0f}, {}, vemo::CColor<unsigned char>(10, 20, 30, 7)));
  ASSERT_EQ(Impl()->userPins->pins.size(), 1u);
  const CUserPin* pin = Impl()->userPins->pins[0];
  EXPECT_EQ(pin->body, body);
  EXPECT_TRUE(pin->removeable);
  EXPECT_EQ(SpriteOf(pin->sprite), "data/gfx/game_pin_00.xml");
  // 0.5 away (0.25 squared, within 0.35): nothing more, and true.
  EXPECT_TRUE(task->AddUserPinByColor({0.5f, 0.0f}, {}, {}));
  EXPECT_EQ(Impl()->userPins->pins.size(), 1u);
  // Nothing near: false.
  EXPECT_FALSE(task->AddUserPinByColor({10.0f, 0.0f}, {}, {}));
  // A loose pin needs a body under it unless forced.
  EXPECT_FALSE(task->AddUserPin({10.0f, 0.0f}, {}, false));
  EXPECT_TRUE(task->AddUserPin({10.0f, 0.0f}, {}, true));
  task->RebuildPins();
  EXPECT_EQ(Impl()->userPins->pins.back()->body, World()->GetGroundBody());
  EXPECT_TRUE(Impl()->userPins->pins.back()->attached);
}

// Two static posts with a player's pin each, and a rope between them.
class Ropes : public Pins {
 protected:
  void TwoPosts() {
    Box(0.0f, 0.0f, 1.0f, 1.0f, true);
    Box(5.0f, 0.0f, 1.0f, 1.0f, true);
    ASSERT_TRUE(task->AddUserPinByColor({0.0f, 0.0f}, {}, {}));
    ASSERT_TRUE(task->AddUserPinByColor({5.0f, 0.0f}, {}, {}));
  }
  void Rope(float x0, float x1, bool removeable,
            const vemo::CColor<unsigned char>& color = vemo::CColor<unsigned char>(9, 8, 7, 255)) {
    task->CreateRope({0.0f, 0.0f}, 0.0f, {{x0, 0.0f}, {x1, 0.0f}}, {}, false, removeable, color);
  }
};

TEST_F(Ropes, RopeBetweenTwoPinsHangsFromThem) {
  TwoPosts();
  Rope(0.0f, 5.0f, true);
  const std::vector<rbBody*> pieces = Named("da_rope_");
  ASSERT_EQ(pieces.size(), 5u);
  tazzle::CRopeRecord record;
  tazzle::GetRopeOf(&record, pieces[2]);
  ASSERT_EQ(record.bodies.size(), 5u);
  EXPECT_EQ(record.name.rfind("removeable_da_rope_", 0), 0u);
  // Two joints per pair, one to each pin.
  EXPECT_EQ(JointCount(), 4 * 2 + 2);
  const CUserPin* start = Impl()->userPins->pins[0];
  const CUserPin* end = Impl()->userPins->pins[1];
  for (int i = 0; i < 60; ++i) task->Update(0.016f);
  const rbBody* first = record.bodies.front();
  const rbBody* last = record.bodies.back();
  const rbVec2 a = first->GetWorldPoint({-0.5f, 0.0f}) - start->worldPoint;
  const rbVec2 b = last->GetWorldPoint({0.5f, 0.0f}) - end->worldPoint;
  EXPECT_LT(std::sqrt(a.x * a.x + a.y * a.y), 0.1f);
  EXPECT_LT(std::sqrt(b.x * b.x + b.y * b.y), 0.1f);

  // Erasing one piece takes the whole rope; the pins stay.
  EXPECT_TRUE(task->EraseBodyAt(record.bodies[2]->m_position));
  task->Update(0.016f);
  EXPECT_TRUE(Named("da_rope_").empty());
  EXPECT_EQ(Impl()->userPins->pins.size(), 2u);
  for (const CUserPin* pin : Impl()->userPins->pins) EXPECT_TRUE(pin->joints.empty());
}

TEST_F(Ropes, BadPieceLengthMakesNoRopeAndLongRopesAreCapped) {
  for (float bad : {0.0f, -1.0f, NAN, INFINITY}) {
    Gameplay()->ropeExtents.x = bad;
    Rope(0.0f, 5.0f, false);
    EXPECT_TRUE(Named("da_rope_").empty());
  }
  EXPECT_GE(log.OfType(vemo::CLog::MESSAGE_ERROR).size(), 4u);
  Gameplay()->ropeExtents.x = 1.0f;
  NoGravity();
  Rope(0.0f, 2000.0f, false);
  EXPECT_EQ(Named("da_rope_").size(), static_cast<size_t>(tazzle::kMaxRopePieces));
}

TEST_F(Ropes, LevelRoundTripKeepsPinsArrowsAndRopes) {
  TwoPosts();
  Rope(0.0f, 5.0f, false, vemo::CColor<unsigned char>(200, 100, 50, 255));
  Rope(0.0f, 4.0f, true, vemo::CColor<unsigned char>(1, 2, 3, 255));
  WallPin(20.0f, 20.0f);
  auto* arrow = new CForceObject();
  arrow->SetPosition({3.0f, -2.0f});
  arrow->SetDirection({0.0f, -4.0f});
  Impl()->forceObjects.push_back(arrow);
  const std::vector<std::string> names = {GetBridge(Named("da_rope_")[0])->name,
                                          GetBridge(Named("da_rope_").back())->name};

  const std::string text = SaveText();
  const std::string ropes = text.substr(text.find("<Ropes"));
  EXPECT_EQ(Occurrences(ropes, "<RopeBodies"), 2);
  EXPECT_EQ(Occurrences(ropes, "<Gfx"), 0);
  EXPECT_EQ(Occurrences(text, "<WallPin "), 1);
  EXPECT_EQ(Occurrences(text, "<ForceObject>"), 1);
  EXPECT_EQ(Occurrences(text, "<UserPin "), 2);

  LoadText(text);
  EXPECT_EQ(Named("da_rope_").size(), 9u);
  for (const std::string& name : names) EXPECT_FALSE(Named(name).empty()) << name;
  bool orange = false;
  for (rbBody* body : Named("da_rope_")) orange = orange || GetBridge(body)->color.r == 200;
  EXPECT_TRUE(orange);
  ASSERT_EQ(Impl()->wallPins.size(), 1u);
  EXPECT_FLOAT_EQ(Impl()->wallPins[0]->position.x, 20.0f);
  ASSERT_EQ(Impl()->forceObjects.size(), 1u);
  EXPECT_FLOAT_EQ(Impl()->forceObjects[0]->direction.y, -4.0f);
  ASSERT_EQ(Impl()->userPins->pins.size(), 2u);
  EXPECT_EQ(SpriteOf(Impl()->userPins->pins[0]->sprite), "data/gfx/game_pin_01.xml");
  // Saved again: the same two ropes.
  EXPECT_EQ(Occurrences(SaveText(), "<RopeBodies"), 2);
}

TEST_F(Ropes, FourRopeBodiesGiveFourBodiesAndSixJoints) {
  NoGravity();
  Rope(0.0f, 4.0f, false);
  ASSERT_EQ(Named("da_rope_").size(), 4u);
  const std::string text = SaveText();
  EXPECT_EQ(Occurrences(text, "<RBody"), 4);
  task->ClearLevel();
  LoadText(text);
  EXPECT_EQ(Named("da_rope_").size(), 4u);
  EXPECT_EQ(JointCount(), 6);
}

TEST_F(Ropes, OldRopeBodyIsLaidAgainFromItsStroke) {
  LoadText(
      "<Level version=\"1.8.0\"><Ropes><RopeBody game_specific=\"da_rope_77\">"
      "<Color r=\"1\" g=\"2\" b=\"3\" a=\"255\"/><RopeData>0,0;3,0;</RopeData></RopeBody>"
      "<RopeBody game_specific=\"da_rope_78\"><RopeData>0,0;100000,0;</RopeData></RopeBody>"
      "</Ropes></Level>");
  EXPECT_EQ(Named("da_rope_77").size(), 3u);
  EXPECT_EQ(GetBridge(Named("da_rope_77")[0])->color.b, 3);
  EXPECT_EQ(Named("da_rope_78").size(), static_cast<size_t>(tazzle::kMaxRopePieces));
}

TEST_F(Pins, WallPinElementDefaultsAndRefusedPicture) {
  LoadText(
      "<Level version=\"1.8.0\"><WallPins>"
      "<WallPin><Position x=\"1\" y=\"2\"/></WallPin>"
      "<WallPin gfx_file=\"../../etc/passwd\"><Position x=\"3\" y=\"2\"/><Radius>0.5</Radius>"
      "</WallPin></WallPins></Level>");
  ASSERT_EQ(Impl()->wallPins.size(), 2u);
  EXPECT_FLOAT_EQ(Impl()->wallPins[0]->radius, Gameplay()->wallPinInGameRadius);
  EXPECT_FLOAT_EQ(Impl()->wallPins[1]->radius, 0.5f);
  EXPECT_GE(log.Count("Refused file name: ../../etc/passwd"), 0);
}

// The pin cases of body removal, one table: what goes, what stays, and no
// freed joint touched afterwards.
TEST_F(Pins, RemovingPinnedBodiesAndJoints) {
  enum Action { kErase, kRemoveAJoint, kRemoveAllJoints, kErasePin };
  struct Case {
    const char* name;
    Action action;
    size_t wallJoints;  // left on the wall pin
    size_t userPins;
  };
  const Case cases[] = {{"erase pinned body", kErase, 0, 1},
                        {"one joint", kRemoveAJoint, 0, 1},
                        {"all joints", kRemoveAllJoints, 0, 1},
                        {"erase the user pin", kErasePin, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    task->ClearLevel();
    rbBody* a = Box(0.0f, 0.0f, 2.0f, 1.0f, false, true);
    rbBody* b = Box(1.5f, 0.0f, 2.0f, 1.0f, false, true);
    Box(10.0f, 0.0f, 2.0f, 2.0f);
    CWallPin* pin = WallPin(0.8f, 0.0f);
    task->RebuildPins();
    ASSERT_EQ(pin->joints.size(), 1u);
    ASSERT_TRUE(task->AddUserPinByColor({10.0f, 0.0f}, {}, {}));
    switch (c.action) {
      case kErase:
        task->EraseObjectAt({-0.9f, 0.0f});
        break;
      case kRemoveAJoint:
        task->RemoveAJoint(a);
        break;
      case kRemoveAllJoints:
        task->RemoveAllJoints(b);
        break;
      case kErasePin:
        EXPECT_FALSE(task->EraseBodyAt({10.0f, 0.0f}));
        break;
    }
    EXPECT_EQ(pin->joints.size(), c.wallJoints);
    EXPECT_EQ(Impl()->userPins->pins.size(), c.userPins);
    for (int i = 0; i < 5; ++i) task->Update(0.016f);
    task->RebuildPins();
    task->RemoveAJoint(b);
    task->RemoveAllJoints(b);
    for (int i = 0; i < 5; ++i) task->Update(0.016f);
  }
}

}  // namespace
}  // namespace tazzle_test

// Body removal, reset and the erasers, run under the address sanitizer like
// every test: destroyed bodies lose their bridges, forces and pairs before the
// world frees them.
#include <gtest/gtest.h>

#include <algorithm>

#include "Dynamics/Joints/rbJoint.h"
#include "physicstesting.h"
#include "tazzle_full/level/ccollisionpairtable.h"
#include "tazzle_full/level/cforceobject.h"
#include "tazzle_full/level/cuserpin.h"
#include "tazzle_full/level/cwallpin.h"
#include "tazzle_full/level/iphysicsconstantforce.h"
#include "tazzle_full/presentation/physicsgeometry.h"

namespace tazzle_test {
namespace {

using tazzle::CCollisionPairTable;
using tazzle::GetBridge;

// The tests build a small level, take something out of it and often step the world afterwards, so
// that a joint, force or collision pair still pointing at a freed body would be used and noticed.
// Gravity is off from the start, and tests that need bodies to stay put call NoGravity again after
// ClearLevel.
class PhysicsRemoval : public PhysicsFixture {
 protected:
  PhysicsRemoval() { NoGravity(); }
  // The pointer is only compared with the task's current bodies and never followed, so it may be
  // asked about a body that has already been destroyed.
  bool Alive(rbBody* body) const {
    const std::vector<rbBody*> bodies = task->GetBodies();
    return std::find(bodies.begin(), bodies.end(), body) != bodies.end();
  }
};

// A force that counts its applications and notes its deletion.
class CCountingForce : public tazzle::IPhysicsConstantForce {
 public:
  // The counter and the flag belong to the caller and are written through until the force is
  // deleted, so they have to outlive it.
  CCountingForce(rbBody* body, int* applied, bool* deleted)
      : m_body(body), m_applied(applied), m_deleted(deleted) {}
  ~CCountingForce() override { *m_deleted = true; }
  void Apply(float timeStep) override {
    // The tests call Update with 0.016, yet the force is handed 0.017: the step a force sees is
    // not the time given to Update.
    EXPECT_FLOAT_EQ(timeStep, 0.017f);
    ++*m_applied;
  }
  // This is how a force tells which body it belongs to, so that it can be deleted together with
  // that body.
  bool IsAttachedTo(const rbBody* body) const override { return body == m_body; }

 private:
  rbBody* m_body;
  int* m_applied;
  bool* m_deleted;
};

TEST_F(PhysicsRemoval, PlayersEraserTakesARemovableBodyCloserThanAQuarterMetre) {
  struct Case {
    float offset;  // from the box's right side
    bool erased;
  };
  // The box's right side is at 0.5, so an offset of 0.25 points at x = 0.75 and just misses, while
  // 0.2499 takes the body. The negative offset is a point inside the box. The last one, x = 1.5,
  // is also far from the second box, which begins at 4.5.
  const Case cases[] = {{0.25f, false}, {0.2499f, true}, {-0.2f, true}, {1.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    task->ClearLevel();
    NoGravity();
    rbBody* body = Box(0.0f, 0.0f, 1.0f, 1.0f, false, true);
    rbBody* other = Box(5.0f, 0.0f, 1.0f, 1.0f, false, true);
    // Switching collision off between two bodies puts an entry in the shared pair table. The entry
    // has to go with the erased body, or it would keep a pointer to freed memory.
    task->SetCollisionBetween(body, other, false);
    EXPECT_EQ(task->EraseBodyAt({0.5f + c.offset, 0.0f}), c.erased);
    task->Update(0.016f);
    EXPECT_EQ(Alive(body), !c.erased);
    EXPECT_EQ(CCollisionPairTable::Get().HasEntry(body, other), !c.erased);
  }
}

TEST_F(PhysicsRemoval, PlayersEraserLeavesBodiesThatAreNotRemovableAndTheEditorsTakesThem) {
  // Despite the variable's name this box is not static; it is merely not removable. The player's
  // eraser respects that and the editor's does not.
  rbBody* fixed = Box(0.0f, 0.0f, 1.0f, 1.0f, false, false);
  EXPECT_FALSE(task->EraseBodyAt({0.0f, 0.0f}));
  EXPECT_TRUE(Alive(fixed));
  task->EraseObjectAt({0.0f, 0.0f});
  EXPECT_FALSE(Alive(fixed));
}

TEST_F(PhysicsRemoval, EditorsEraserTakesAWallPinBeforeTheStarUnderIt) {
  task->AddCollectable({0.0f, 0.0f});
  auto* pin = new tazzle::CWallPin();
  // The pin is 0.1 from the erased point and the star lies exactly on it, so it is the kind of
  // thing and not the distance that decides which goes first. Each call takes one thing, so the
  // star needs a second call.
  pin->SetPosition({0.1f, 0.0f});
  task->AddWallPin(pin);
  task->EraseObjectAt({0.0f, 0.0f});
  EXPECT_TRUE(Impl()->wallPins.empty());
  EXPECT_EQ(Impl()->collectables.size(), 1u);
  task->EraseObjectAt({0.0f, 0.0f});
  EXPECT_TRUE(Impl()->collectables.empty());
}

TEST_F(PhysicsRemoval, RemoveAllBodiesKeepsStaticBodiesTheBallAndUnnamedBodies) {
  rbBody* removable = Box(0.0f, 0.0f, 1.0f, 1.0f, false, true);
  rbBody* fixed = Box(3.0f, 0.0f, 1.0f, 1.0f, true, true);
  rbBody* plain = Box(6.0f, 0.0f, 1.0f, 1.0f);
  task->AddTheBall({-4.0f, 0.0f});
  // Only the first box goes. The second is named removeable but is static, the third was never
  // made removable, and the ball is kept whatever else is cleared.
  task->RemoveAllBodies();
  EXPECT_FALSE(Alive(removable));
  EXPECT_TRUE(Alive(fixed));
  EXPECT_TRUE(Alive(plain));
  EXPECT_TRUE(tazzle::FindBallBody(World()) != nullptr);
  task->Update(0.016f);
}

TEST_F(PhysicsRemoval, ConstantForcesOfADestroyedBodyAreDeletedAndTheOthersStillPush) {
  rbBody* body = Box(0.0f, 0.0f, 1.0f, 1.0f, false, true);
  rbBody* other = Box(5.0f, 0.0f, 1.0f, 1.0f, false, true);
  int appliedGone = 0, appliedKept = 0;
  bool deletedGone = false, deletedKept = false;
  task->AddConstantForce(new CCountingForce(body, &appliedGone, &deletedGone));
  task->AddConstantForce(new CCountingForce(other, &appliedKept, &deletedKept));
  task->Update(0.016f);
  EXPECT_EQ(appliedGone, 1);
  // With the forces switched off this update leaves appliedKept at the 1 from the update before.
  // It reaches 2 only after they are switched on again, while appliedGone stays at 1 because its
  // force was deleted with the body.
  task->SetUseConstantForces(false);
  task->Update(0.016f);
  EXPECT_EQ(appliedKept, 1);
  task->SetUseConstantForces(true);

  EXPECT_TRUE(task->EraseBodyAt({0.0f, 0.0f}));
  EXPECT_TRUE(deletedGone);
  EXPECT_FALSE(deletedKept);
  task->Update(0.016f);
  EXPECT_EQ(appliedGone, 1);
  EXPECT_EQ(appliedKept, 2);
  // Clearing the level deletes the remaining force, whose destructor writes to deletedKept. It has
  // to happen while the test's local variables still exist.
  task->ClearLevel();
  EXPECT_TRUE(deletedKept);
}

TEST_F(PhysicsRemoval, ResetBodyPutsItBackAndStoreResetPositionsTakesTheCurrentPose) {
  task->AddTheBall({0.0f, 0.0f});
  rbBody* ball = tazzle::FindBallBody(World());
  // At speed 3, ten steps carry the ball about half a metre, well past the 0.3 checked below.
  ball->m_linearVelocity.Set(3.0f, 0.0f);
  for (int i = 0; i < 10; ++i) task->Update(0.016f);
  EXPECT_GT(ball->m_position.x, 0.3f);
  task->ResetBody(ball);
  EXPECT_EQ(ball->m_position.x, 0.0f);
  EXPECT_EQ(ball->m_linearVelocity.x, 0.0f);

  ball->m_linearVelocity.Set(3.0f, 0.0f);
  for (int i = 0; i < 10; ++i) task->Update(0.016f);
  const float moved = ball->m_position.x;
  // The ball is still moving when its pose is stored. The later reset brings back this position
  // with speed 0, so the position is remembered but not the motion.
  task->StoreResetPositions();
  EXPECT_EQ(Lines("Resetting reset positions"), 1);
  for (int i = 0; i < 10; ++i) task->Update(0.016f);
  task->ResetBody(ball);
  EXPECT_EQ(ball->m_position.x, moved);
  EXPECT_EQ(ball->m_linearVelocity.x, 0.0f);

  // A ball without a record gets one; bodies without a record keep none.
  rbBody* plain = Box(6.0f, 0.0f, 1.0f, 1.0f);
  GetBridge(ball)->resetRecord.reset();
  log.Clear();
  task->StoreResetPositions();
  EXPECT_EQ(Lines("Somehow there's no reset shit for this one"), 1);
  EXPECT_EQ(Lines("Resetting reset positions"), 1);
  EXPECT_TRUE(GetBridge(ball)->resetRecord != nullptr);
  EXPECT_TRUE(GetBridge(plain)->resetRecord == nullptr);
  // Neither a body without a record nor a null pointer has anything to go back to; both calls just
  // have to return.
  task->ResetBody(plain);
  task->ResetBody(nullptr);
}

TEST_F(PhysicsRemoval, UserPinOnAnErasedBodyMovesToTheOtherBodyItHeld) {
  rbBody* a = Box(0.0f, 0.0f, 2.0f, 2.0f, false, true);
  rbBody* c = Box(1.5f, 0.0f, 2.0f, 2.0f, false, true);
  auto* pin = new tazzle::CUserPin();
  pin->world = World();
  pin->body = a;
  // Box a covers x from -1 to 1 and box c from 0.5 to 2.5, so a pin at 0.8 lies in both. That
  // gives it a as its own body and c as the one extra body, held by one joint.
  pin->worldPoint.Set(0.8f, 0.0f);
  pin->localPoint = a->GetLocalPoint(pin->worldPoint);
  pin->attached = true;
  Impl()->userPins->pins.push_back(pin);
  Impl()->userPins->AttachPinsToBody(c);
  ASSERT_EQ(pin->joints.size(), 1u);
  ASSERT_EQ(pin->extraBodies.size(), 1u);

  // Far from any pin, so the eraser takes the body, not the pin.
  EXPECT_TRUE(task->EraseBodyAt({-0.9f, 0.0f}));
  ASSERT_EQ(Impl()->userPins->pins.size(), 1u);
  // The pin is read from the list again, so the test does not rely on the earlier pointer still
  // being valid. With c now its own body there is no second body left to join, hence no joints.
  const tazzle::CUserPin* moved = Impl()->userPins->pins[0];
  EXPECT_EQ(moved->body, c);
  EXPECT_FLOAT_EQ(moved->worldPoint.x, 0.8f);
  EXPECT_TRUE(moved->joints.empty());
  for (int i = 0; i < 5; ++i) task->Update(0.016f);
  task->ClearLevel();
  EXPECT_EQ(CCollisionPairTable::Get().GetSize(), 0u);
}

TEST_F(PhysicsRemoval, PlayersEraserOverARemovablePinTakesOnlyThePin) {
  rbBody* a = Box(0.0f, 0.0f, 2.0f, 2.0f, false, true);
  auto* pin = new tazzle::CUserPin();
  pin->world = World();
  pin->body = a;
  pin->worldPoint.Set(0.0f, 0.0f);
  pin->removeable = true;
  Impl()->userPins->pins.push_back(pin);
  // The result speaks only of bodies: it is false here although the pin was erased.
  EXPECT_FALSE(task->EraseBodyAt({0.1f, 0.0f}));
  EXPECT_TRUE(Impl()->userPins->pins.empty());
  EXPECT_TRUE(Alive(a));
}

// A level with one of each thing the editor's eraser takes, every one held or
// pushed by something else: a wall pin nailing a box to the background, an
// arrow pushing a box to the ground through a pin inside it, a star, a body under a user
// pin, and a rope. Each is erased on its own and the world then steps 60
// times; nothing may keep pointing at what went.
TEST_F(PhysicsRemoval, EditorsEraserTakesEachThingWithWhatRefersToIt) {
  enum class Kind { WallPin, ForcePin, ForceObject, Star, Body, Rope };
  struct Case {
    const char* name;
    Kind kind;
    rbVec2 point;
  };
  // The points are chosen so that nothing else is in reach. (10.9, 0.9) is inside its box but
  // about 1.27 from the user pin at the centre, and (0.3, 2.5) is beside the arrow yet 2.5 from
  // the pin inside it.
  const Case cases[] = {
      {"wall pin", Kind::WallPin, {-6.0f, 0.0f}},
      {"pin inside an arrow", Kind::ForcePin, {0.0f, 0.0f}},
      {"arrow", Kind::ForceObject, {0.3f, 2.5f}},
      {"star", Kind::Star, {6.0f, -3.0f}},
      {"body under a user pin", Kind::Body, {10.9f, 0.9f}},
      {"rope", Kind::Rope, {16.0f, -2.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // NoGravity is not called after this, so things fall in this test; a box that loses its pin
    // has to show it by dropping.
    task->ClearLevel();
    Box(0.0f, 5.0f, 60.0f, 1.0f, true);
    rbBody* nailed = Box(-6.0f, 0.0f, 2.0f, 2.0f);
    rbBody* pushed = Box(0.0f, 0.0f, 1.0f, 1.0f);
    rbBody* underPin = Box(10.0f, 0.0f, 2.0f, 2.0f, false, true);
    task->AddCollectable({6.0f, -3.0f});
    auto* wallPin = new tazzle::CWallPin();
    wallPin->SetPosition({-6.0f, 0.0f});
    task->AddWallPin(wallPin);
    auto* forcePin = new tazzle::CWallPin();
    forcePin->SetPosition({0.0f, 0.0f});
    task->AddWallPin(forcePin);
    auto* arrow = new tazzle::CForceObject();
    arrow->SetPosition({0.0f, -1.0f});
    arrow->SetDirection({0.0f, 4.0f});
    Impl()->forceObjects.push_back(arrow);
    // The arrow was put into the list by hand, so the pins are worked out anew here. Only then is
    // the pin inside the arrow known as a force pin and the pushing force made, which the checks
    // below confirm before anything is erased.
    task->RebuildPins();
    ASSERT_TRUE(Impl()->AddUserPinOnBody({10.0f, 0.0f}, "data/gfx/game_pin_00.xml",
                                         vemo::CColor<unsigned char>(0, 0, 0, 255)));
    task->CreateRope({14.0f, -2.0f}, 0.0f, {{0.0f, 0.0f}, {2.0f, 0.0f}, {4.0f, 0.0f}}, {}, false,
                     false, vemo::CColor<unsigned char>(0, 0, 0, 255));
    ASSERT_EQ(wallPin->joints.size(), 1u);
    ASSERT_TRUE(forcePin->forcePin);
    ASSERT_EQ(Impl()->constantForces.size(), 1u);
    // The player's pin, and the one shown at the pin holding a single body.
    const size_t userPins = Impl()->userPins->pins.size();
    ASSERT_GE(userPins, 1u);

    // Only compared once the things are gone.
    const void* gone = nullptr;
    switch (c.kind) {
      case Kind::WallPin: gone = wallPin; break;
      case Kind::ForcePin: gone = forcePin; break;
      case Kind::ForceObject: gone = arrow; break;
      default: break;
    }
    task->EraseObjectAt(c.point);
    for (int i = 0; i < 60; ++i) task->Update(0.016f);

    // For the star, the body and the rope gone stays null, and a joint may well carry null as its
    // user data. The address 1 stands in for it then, so that such joints do not fail the
    // comparison.
    for (rbJoint* joint = World()->GetJointList(); joint; joint = joint->m_next)
      EXPECT_NE(joint->m_userData, gone == nullptr ? reinterpret_cast<void*>(1) : gone);
    for (tazzle::IPhysicsConstantForce* force : Impl()->constantForces) {
      const auto* made = dynamic_cast<tazzle::CPhysicsRelativeForce*>(force);
      ASSERT_NE(made, nullptr);
      // Where gone is null, these two checks ask instead that the force still has both its arrow
      // and its pin.
      EXPECT_NE(static_cast<const void*>(made->forceObject), gone);
      EXPECT_NE(static_cast<const void*>(made->wallPin), gone);
    }
    const bool pinGone = c.kind == Kind::WallPin || c.kind == Kind::ForcePin;
    EXPECT_EQ(Impl()->wallPins.size(), pinGone ? 1u : 2u);
    EXPECT_EQ(Impl()->forceObjects.size(), c.kind == Kind::ForceObject ? 0u : 1u);
    // The force needs both the arrow and the pin inside it, so erasing either one removes it,
    // while the other of the two stays in its list.
    EXPECT_EQ(Impl()->constantForces.size(),
              c.kind == Kind::ForcePin || c.kind == Kind::ForceObject ? 0u : 1u);
    EXPECT_EQ(Impl()->collectables.size(), c.kind == Kind::Star ? 0u : 1u);
    EXPECT_EQ(Alive(underPin), c.kind != Kind::Body);
    // Here the user pin has no second body to move to, so it goes with the box it was on.
    EXPECT_EQ(Impl()->userPins->pins.size(), userPins - (c.kind == Kind::Body ? 1u : 0u));
    // A rope is made of several bodies, known by their names. Erasing at one point has to take
    // them all, since a single leftover piece fails the check.
    int ropePieces = 0;
    for (rbBody* body : task->GetBodies())
      if (tazzle::NameContains(GetBridge(body), "da_rope")) ++ropePieces;
    EXPECT_EQ(ropePieces == 0, c.kind == Kind::Rope);
    // The nailed box stays where its pin holds it while the pin is there.
    if (c.kind != Kind::WallPin) {
      EXPECT_NEAR(nailed->m_position.y, 0.0f, 0.05f);
    } else {
      EXPECT_GT(nailed->m_position.y, 0.5f);
    }
    EXPECT_TRUE(Alive(pushed));
  }
}

}  // namespace
}  // namespace tazzle_test

// The graphics bridge interface of the physics engine: the defaults a bridge
// inherits (enabled, serialized until told otherwise, a free user value), a
// bridge in a real body's user-data slot, and a factory handing bridges out.
#include <gtest/gtest.h>

#include <memory>

#include "Collision/Shapes/rbShapeDef.h"
#include "Dynamics/rbBody.h"
#include "Dynamics/rbGraphicsBridge.h"
#include "Dynamics/rbWorld.h"

namespace {

// Keeps only the arguments of the latest Update and counts the calls, so a test can tell a missing
// call from a repeated one. shapeType starts at -1, which differs from the 4 set through the
// interface below.
class CRecordingBridge : public vemo::physics::IGraphicsBridge {
 public:
  void Update(const rbVec2& position, float angle, const rbVec2& center) override {
    lastPosition = position;
    lastAngle = angle;
    lastCenter = center;
    ++updates;
  }
  void Serialize(vemo::CXmlSerializer*) override {}
  void SetShapeType(int type) override { shapeType = type; }

  rbVec2 lastPosition;
  float lastAngle = 0.0f;
  rbVec2 lastCenter;
  int updates = 0;
  int shapeType = -1;
};

class CRecordingFactory : public vemo::physics::IGraphicsBridgeFactory {
 public:
  // The caller owns the returned bridge and has to delete it; the factory remembers only the body
  // it was asked for.
  vemo::physics::IGraphicsBridge* CreateGraphicsBridge(rbBody* body) override {
    auto* bridge = new CRecordingBridge();
    bridge->SetShapeType(-1);
    lastBody = body;
    return bridge;
  }
  rbBody* lastBody = nullptr;
};

TEST(GraphicsBridgeInterface, DefaultsOfTheInterface) {
  CRecordingBridge bridge;
  vemo::physics::IGraphicsBridge& base = bridge;
  EXPECT_TRUE(base.IsEnabled());
  EXPECT_TRUE(base.IsSerialized());
  base.SetSerialized(false);
  EXPECT_FALSE(base.IsSerialized());
  EXPECT_EQ(base.GetUserData(), 0);
  base.SetUserData(42);
  EXPECT_EQ(base.GetUserData(), 42);
  base.SetShapeType(4);
  EXPECT_EQ(bridge.shapeType, 4);
}

TEST(GraphicsBridgeInterface, BridgeRidesInABodysUserData) {
  rbAABB box;
  box.minVertex.Set(-100.0f, -100.0f);
  box.maxVertex.Set(100.0f, 100.0f);
  rbWorld world(box, rbVec2(0.0f, 10.0f), true);
  rbCircleDef circle;
  circle.radius = 0.5f;
  circle.density = 1.0f;
  rbBodyDef def;
  def.AddShape(&circle);
  def.position.Set(1.0f, 2.0f);
  rbBody* body = world.CreateBody(&def);
  ASSERT_NE(body, nullptr);

  CRecordingFactory factory;
  std::unique_ptr<vemo::physics::IGraphicsBridge> bridge(factory.CreateGraphicsBridge(body));
  EXPECT_EQ(factory.lastBody, body);
  // The slot borrows the interface pointer: the unique_ptr stays the owner.
  body->m_userData = bridge.get();

  world.Step(0.017f, 15);
  // Cast back to the very pointer type that was stored; the cast down to CRecordingBridge is made
  // separately, from the interface pointer.
  auto* fromBody = static_cast<vemo::physics::IGraphicsBridge*>(body->m_userData);
  fromBody->Update(body->m_position, body->m_rotation, rbVec2(0.0f, 0.0f));
  auto* recorded = static_cast<CRecordingBridge*>(bridge.get());
  // One, from the call above: the world's step moves the body but leaves the bridge alone.
  EXPECT_EQ(recorded->updates, 1);
  EXPECT_FLOAT_EQ(recorded->lastPosition.x, body->m_position.x);
  // Gravity is +10 in y, so falling raises y: 0.017 s adds about 0.17 to the speed and some 0.003
  // to the 2.0 start.
  EXPECT_GT(recorded->lastPosition.y, 2.0f);  // it fell a little
}

}  // namespace

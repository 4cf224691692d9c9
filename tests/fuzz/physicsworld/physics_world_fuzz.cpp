// A whole physics world built from the input: bodies made of circles, boxes and
// convex polygons (static ones too), optionally a crowd of 2 m boxes in rows
// (drawn over each other or touching: one large island), joints of every type
// between them (gears over the revolute and prismatic joints made before),
// then steps of varying length and iteration count, with bodies and joints
// destroyed between steps. A listener may destroy the jointless bodies that
// leave the world box, as the game does, in the middle of a step. No
// sanitizer report, and no body ever holds a non-finite position or velocity.
// Every number comes from a byte, so the world stays in a range a level can
// build.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Collision/Shapes/rbShapeDef.h"
#include "Dynamics/Joints/rbDistanceJoint.h"
#include "Dynamics/Joints/rbGearJoint.h"
#include "Dynamics/Joints/rbMouseJoint.h"
#include "Dynamics/Joints/rbPrismaticJoint.h"
#include "Dynamics/Joints/rbPulleyJoint.h"
#include "Dynamics/Joints/rbRevoluteJoint.h"
#include "Dynamics/rbBody.h"
#include "Dynamics/rbWorld.h"

namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "physics_world_fuzz: %s\n", what);
  std::abort();
}

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  bool Empty() const { return m_pos >= m_size; }
  uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
  // -16 to 16 in steps of 1/8.
  float Coordinate() { return static_cast<int8_t>(Byte()) / 8.0f; }
  // 0.05 to about 4.
  float Size() { return 0.05f + Byte() / 64.0f; }
  float Angle() { return 2.0f * rb_pi * Byte() / 256.0f; }
  rbVec2 Point() {
    const float x = Coordinate();
    return rbVec2(x, Coordinate());
  }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_pos = 0;
};

// The definitions of one body's shapes; they must outlive CreateBody only.
struct BodyShapes {
  rbCircleDef circles[2];
  rbBoxDef boxes[2];
  rbPolyDef polys[2];
};

void ReadShape(Reader& in, BodyShapes& defs, int slot, rbBodyDef& body, bool isStatic) {
  const uint8_t kind = in.Byte();
  rbShapeDef* shape = nullptr;
  switch (kind % 3) {
    case 0:
      defs.circles[slot].radius = in.Size();
      shape = &defs.circles[slot];
      break;
    case 1:
      defs.boxes[slot].extents.Set(in.Size(), in.Size());
      shape = &defs.boxes[slot];
      break;
    default: {
      // A convex counter-clockwise polygon: corners on a circle in the order
      // of their angles; a box when fewer than three distinct angles remain.
      bool used[256] = {};
      const int wanted = 3 + (kind / 3) % 6;
      for (int i = 0; i < wanted; ++i) used[in.Byte()] = true;
      const float radius = in.Size();
      int n = 0;
      for (int a = 0; a < 256 && n < rb_maxPolyVertices; ++a) {
        if (!used[a]) continue;
        const float angle = 2.0f * rb_pi * a / 256.0f;
        defs.polys[slot].vertices[n++].Set(radius * std::cos(angle), radius * std::sin(angle));
      }
      if (n >= 3) {
        defs.polys[slot].vertexCount = n;
        shape = &defs.polys[slot];
      } else {
        defs.boxes[slot].extents.Set(radius, radius);
        shape = &defs.boxes[slot];
      }
    }
  }
  shape->localPosition = rbVec2(in.Coordinate() / 4.0f, in.Coordinate() / 4.0f);
  shape->localRotation = in.Angle();
  shape->friction = in.Byte() / 255.0f;
  shape->restitution = in.Byte() / 255.0f;
  shape->density = isStatic ? 0.0f : 0.1f + in.Byte() / 32.0f;
  shape->groupIndex = static_cast<int16_t>(static_cast<int8_t>(in.Byte()) % 3);
  body.AddShape(shape);
}

// Destroys a jointless body that leaves the world box when asked to, as the
// game does; every other one is frozen.
class CLeavingListener : public rbWorldListener {
 public:
  CLeavingListener(bool destroy, std::vector<rbBody*>* bodies)
      : m_destroy(destroy), m_bodies(bodies) {}
  void NotifyJointDestroyed(rbJoint*) override {}
  rbBoundaryResponse NotifyBoundaryViolated(rbBody* body) override {
    if (!m_destroy || body->m_jointList != nullptr) return rb_freezeBody;
    for (size_t i = 0; i < m_bodies->size(); ++i) {
      if ((*m_bodies)[i] != body) continue;
      m_bodies->erase(m_bodies->begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
    return rb_destroyBody;
  }

 private:
  bool m_destroy;
  std::vector<rbBody*>* m_bodies;
};

// Up to 60 boxes 2 m wide in rows of 1 to 16, 1 to 2 m apart centre to
// centre (so from deeply overlapping to just touching), rows 2 m apart,
// anywhere up to the world box's edges.
void AddCrowd(Reader& in, int count, rbWorld& world, std::vector<rbBody*>* bodies) {
  const int columns = 1 + in.Byte() % 16;
  const float spacing = 1.0f + in.Byte() / 255.0f;
  const rbVec2 origin = 3.5f * in.Point();
  for (int i = 0; i < count; ++i) {
    rbBoxDef box;
    box.extents.Set(1.0f, 1.0f);
    box.density = 1.0f;
    box.friction = 0.3f;
    rbBodyDef def;
    def.position.Set(origin.x + spacing * static_cast<float>(i % columns),
                     origin.y + 2.0f * static_cast<float>(i / columns));
    def.AddShape(&box);
    if (rbBody* body = world.CreateBody(&def)) bodies->push_back(body);
  }
}

void CheckBodies(rbWorld& world) {
  for (rbBody* body = world.GetBodyList(); body != nullptr; body = body->m_next) {
    Check(body->m_position.IsValid(), "body position is finite");
    Check(rbIsValid(body->m_rotation), "body rotation is finite");
    Check(body->m_linearVelocity.IsValid(), "linear velocity is finite");
    Check(rbIsValid(body->m_angularVelocity), "angular velocity is finite");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 2048) return 0;
  Reader in(data, size);
  rbAABB worldBox;
  worldBox.minVertex.Set(-60.0f, -60.0f);
  worldBox.maxVertex.Set(60.0f, 60.0f);
  const float gravity = in.Coordinate();
  const uint8_t worldFlags = in.Byte();
  rbWorld world(worldBox, rbVec2(0.0f, gravity), (worldFlags & 1) != 0);
  std::vector<rbBody*> bodies;
  CLeavingListener listener((worldFlags & 2) != 0, &bodies);
  world.SetListener(&listener);
  const int crowd = 4 * ((worldFlags >> 2) % 16);
  if (crowd > 0) AddCrowd(in, crowd, world, &bodies);

  const int bodyCount = 1 + in.Byte() % 12;
  for (int b = 0; b < bodyCount; ++b) {
    BodyShapes defs;
    rbBodyDef def;
    const uint8_t flags = in.Byte();
    const bool isStatic = (flags & 1) != 0;
    def.position = in.Point();
    def.rotation = in.Angle();
    def.linearVelocity = in.Point();
    def.angularVelocity = in.Coordinate();
    def.linearDamping = in.Byte() / 255.0f;
    def.angularDamping = in.Byte() / 255.0f;
    def.allowSleep = (flags & 2) != 0;
    def.isSleeping = (flags & 4) != 0;
    def.preventRotation = (flags & 8) != 0;
    def.continuousCollision = (flags & 16) != 0;
    const int shapeCount = 1 + (flags >> 5) % 2;
    for (int s = 0; s < shapeCount; ++s) ReadShape(in, defs, s, def, isStatic);
    if (rbBody* body = world.CreateBody(&def)) bodies.push_back(body);
  }
  if (bodies.empty()) return 0;

  // Joints by index: gears refer to earlier revolute and prismatic joints,
  // and are destroyed before them.
  std::vector<rbJoint*> joints;
  std::vector<rbJoint*> gearable;
  std::vector<rbJoint*> gears;
  const int jointCount = in.Byte() % 10;
  for (int j = 0; j < jointCount; ++j) {
    const uint8_t kind = in.Byte();
    rbBody* body1 = bodies[in.Byte() % bodies.size()];
    rbBody* body2 = bodies[in.Byte() % bodies.size()];
    const bool collide = (kind & 0x80) != 0;
    rbJoint* joint = nullptr;
    switch (kind % 7) {
      case 0: {
        rbRevoluteJointDef def;
        def.body1 = body1;
        def.body2 = body2;
        def.collideConnected = collide;
        def.anchorPoint = in.Point();
        def.lowerAngle = -in.Angle();
        def.upperAngle = in.Angle();
        def.motorTorque = in.Byte();
        def.motorSpeed = in.Coordinate();
        def.enableLimit = (kind & 8) != 0;
        def.enableMotor = (kind & 16) != 0;
        def.breakable = (kind & 32) != 0;
        joint = world.CreateJoint(&def);
        if (joint != nullptr) gearable.push_back(joint);
        break;
      }
      case 1: {
        rbPrismaticJointDef def;
        def.body1 = body1;
        def.body2 = body2;
        def.collideConnected = collide;
        def.anchorPoint = in.Point();
        def.axis = rbVec2(in.Coordinate(), in.Coordinate());
        if (def.axis.x == 0.0f && def.axis.y == 0.0f) def.axis.Set(1.0f, 0.0f);
        def.axis.Normalize();
        def.lowerTranslation = -in.Size();
        def.upperTranslation = in.Size();
        def.motorForce = in.Byte();
        def.motorSpeed = in.Coordinate();
        def.enableLimit = (kind & 8) != 0;
        def.enableMotor = (kind & 16) != 0;
        joint = world.CreateJoint(&def);
        if (joint != nullptr) gearable.push_back(joint);
        break;
      }
      case 2: {
        rbDistanceJointDef def;
        def.body1 = body1;
        def.body2 = body2;
        def.collideConnected = collide;
        def.anchorPoint1 = in.Point();
        def.anchorPoint2 = in.Point();
        joint = world.CreateJoint(&def);
        break;
      }
      case 3: {
        rbPulleyJointDef def;
        def.body1 = body1;
        def.body2 = body2;
        def.collideConnected = collide;
        def.groundPoint1 = in.Point();
        def.groundPoint2 = in.Point();
        def.anchorPoint1 = in.Point();
        def.anchorPoint2 = in.Point();
        def.maxLength1 = in.Size() * 8.0f;
        def.maxLength2 = in.Size() * 8.0f;
        def.ratio = 0.1f + in.Byte() / 64.0f;
        joint = world.CreateJoint(&def);
        break;
      }
      case 4: {
        rbMouseJointDef def;
        def.body1 = body1;
        def.body2 = body2;
        def.target = in.Point();
        def.maxForce = in.Byte() * 10.0f;
        def.frequencyHz = in.Byte() / 16.0f;
        def.dampingRatio = in.Byte() / 128.0f;
        def.timeStep = 1.0f / 60.0f;
        joint = world.CreateJoint(&def);
        break;
      }
      case 5: {
        if (gearable.size() < 2) break;
        rbGearJointDef def;
        def.joint1 = gearable[in.Byte() % gearable.size()];
        def.joint2 = gearable[in.Byte() % gearable.size()];
        def.body1 = def.joint1->m_body2;
        def.body2 = def.joint2->m_body2;
        def.ratio = in.Coordinate();
        def.collideConnected = collide;
        if (rbJoint* gear = world.CreateJoint(&def)) gears.push_back(gear);
        break;
      }
      default: {
        rbJointDef def;
        def.type = e_removeCollisionJoint;
        def.body1 = body1;
        def.body2 = body2;
        def.collideConnected = collide;
        joint = world.CreateJoint(&def);
        break;
      }
    }
    if (joint != nullptr) joints.push_back(joint);
  }

  CheckBodies(world);
  while (!in.Empty()) {
    const uint8_t command = in.Byte();
    if (command < 200) {
      const float dt = (1 + command % 4) / 120.0f;
      world.Step(dt, 1 + (command / 4) % 10);
      CheckBodies(world);
    } else if (command < 220 && !gears.empty()) {
      world.DestroyJoint(gears.back());
      gears.pop_back();
    } else if (command < 235 && !joints.empty() && gears.empty()) {
      const size_t index = in.Byte() % joints.size();
      world.DestroyJoint(joints[index]);
      joints.erase(joints.begin() + static_cast<std::ptrdiff_t>(index));
      gearable.clear();
    } else if (command < 250 && bodies.size() > 1 && joints.empty() && gears.empty()) {
      const size_t index = in.Byte() % bodies.size();
      world.DestroyBody(bodies[index]);
      bodies.erase(bodies.begin() + static_cast<std::ptrdiff_t>(index));
      world.CleanBodyList();
    } else if (!bodies.empty()) {
      rbBody* body = bodies[in.Byte() % bodies.size()];
      body->WakeUp();
    }
  }
  return 0;
}

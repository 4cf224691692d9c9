// rbBody: a rigid body of the physics engine, made by rbWorld::CreateBody from
// an rbBodyDef and destroyed by the world's CleanBodyList after DestroyBody.
//
// m_position is the centre of mass in world coordinates, not the body origin
// (the origin is m_position - m_R * m_center). m_R must always be the matrix
// of m_rotation: whoever writes one writes the other. The game reads and
// writes the public fields directly; moving a body by hand goes through
// SetCenterPosition so that its proxies follow. A body whose definitions have
// no mass is static; a body whose shape leaves the world box is frozen for
// good (no proxies, no velocity).
#pragma once

#include <cstdint>

#include "Collision/Shapes/rbShapeDef.h"
#include "Common/rbMath.h"
#include "Common/rbSettings.h"

class rbWorld;
class rbShape;
struct rbJointNode;
struct rbContactNode;

struct rbBodyDef {
  rbBodyDef() {
    for (int32_t i = 0; i < rb_maxShapesPerBody; ++i) shapes[i] = nullptr;
  }

  // Adds the definition to the first free slot; false when all 64 are used.
  bool AddShape(rbShapeDef* shape) {
    for (int32_t i = 0; i < rb_maxShapesPerBody; ++i) {
      if (!shapes[i]) {
        shapes[i] = shape;
        return true;
      }
    }
    return false;
  }

  void* userData = nullptr;
  rbShapeDef* shapes[rb_maxShapesPerBody];  // the list ends at the first null
  rbVec2 position;                          // of the body origin
  float rotation = 0.0f;
  rbVec2 linearVelocity;  // of the body origin
  float angularVelocity = 0.0f;
  float linearDamping = 0.0f;
  float angularDamping = 0.0f;
  bool allowSleep = true;
  bool isSleeping = false;
  bool preventRotation = false;
  bool continuousCollision = false;
};

class rbBody {
 public:
  enum {
    e_staticFlag = 0x0001,
    e_frozenFlag = 0x0002,
    e_islandFlag = 0x0004,
    e_sleepFlag = 0x0008,
    e_allowSleepFlag = 0x0010,
    e_destroyFlag = 0x0020,
    e_continuousFlag = 0x0040,
    e_toiFixedFlag = 0x0080,
  };

  rbBody(const rbBodyDef* def, rbWorld* world);
  ~rbBody();

  rbBody(const rbBody&) = delete;
  rbBody& operator=(const rbBody&) = delete;

  // Places the centre of mass; proxies follow and the broad phase commits.
  // Does nothing on a frozen body; leaves velocities and sleep alone.
  void SetCenterPosition(const rbVec2& position, float rotation);
  // As SetCenterPosition, with the body origin given instead.
  void SetOriginPosition(const rbVec2& origin, float rotation);

  // Moves every proxy over the box swept during this step.
  void SynchronizeShapes();
  // The same, given the matrix of m_rotation0 (sparing its sine and cosine).
  void SynchronizeShapes(const rbMat22& R0);
  // Moves the shapes' world poses only.
  void QuickSyncShapes();

  void Freeze();

  // True when the cores of some pair of shapes of the two bodies overlap.
  bool IsTouching(rbBody* other);

  bool IsStatic() const { return (m_flags & e_staticFlag) != 0; }
  bool IsFrozen() const { return (m_flags & e_frozenFlag) != 0; }
  bool IsSleeping() const { return (m_flags & e_sleepFlag) != 0; }

  void WakeUp() {
    m_flags &= ~e_sleepFlag;
    m_sleepTime = 0.0f;
  }

  rbVec2 GetOriginPosition() const { return m_position - rbMul(m_R, m_center); }
  rbVec2 GetWorldPoint(const rbVec2& localPoint) const {
    return m_position + rbMul(m_R, localPoint);
  }
  rbVec2 GetWorldVector(const rbVec2& localVector) const { return rbMul(m_R, localVector); }
  rbVec2 GetLocalPoint(const rbVec2& worldPoint) const {
    return rbMulT(m_R, worldPoint - m_position);
  }
  rbVec2 GetLocalVector(const rbVec2& worldVector) const { return rbMulT(m_R, worldVector); }

  uint32_t m_flags;

  rbVec2 m_position;  // centre of mass, world
  float m_rotation;
  rbMat22 m_R;

  float m_toi;  // fraction of the step the continuous pass lets the body move

  rbVec2 m_position0;
  float m_rotation0;

  rbVec2 m_linearVelocity;
  float m_angularVelocity;

  rbVec2 m_force;
  float m_torque;

  rbVec2 m_center;  // centre of mass in the body frame

  rbWorld* m_world;
  rbBody* m_prev;
  rbBody* m_next;

  rbShape* m_shapeList;
  int32_t m_shapeCount;

  rbJointNode* m_jointList;
  rbContactNode* m_contactList;

  float m_mass, m_invMass;
  float m_I, m_invI;

  float m_linearDamping;  // factors applied once per step
  float m_angularDamping;

  float m_sleepTime;

  bool m_jointBroken;

  void* m_userData;

  // The body's place in the island being solved (set when its island is
  // laid out; a static body's changes with each island it joins).
  int32_t m_islandIndex;
};

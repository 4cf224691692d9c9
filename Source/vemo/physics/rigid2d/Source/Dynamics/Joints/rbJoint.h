// rbJoint: the base of the joints that constrain two bodies, and the records
// the bodies and the world keep them in.
//
// A joint sits in the world's joint list and, through its two nodes, in the
// joint lists of both its bodies. While a joint made with collideConnected
// false joins two bodies, the contact manager gives them no contact. Joints
// are made and destroyed only through the world (rbWorld::CreateJoint and
// rbWorld::DestroyJoint call the factory below); the factory yields null for
// a type it does not know, and the world then links nothing.
#pragma once

#include <cstdint>

#include "Common/rbMath.h"
#include "Dynamics/rbTimeStep.h"

class rbBlockAllocator;
class rbBody;
class rbJoint;

// Fixed to int32: a definition may carry any number, and the factory must be
// able to read one it does not know.
enum rbJointType : int32_t {
  e_noJoint = 0,
  e_revoluteJoint = 1,
  e_prismaticJoint = 2,
  e_distanceJoint = 3,
  e_pulleyJoint = 4,
  e_mouseJoint = 5,
  e_gearJoint = 6,
  e_removeCollisionJoint = 7,
};

enum rbLimitState : int32_t {
  e_inactiveLimit = 0,
  e_atLowerLimit = 1,
  e_atUpperLimit = 2,
  e_equalLimits = 3,
};

// One row of a one-dimensional constraint over two bodies.
struct rbJacobian {
  void SetZero() {
    linear1.SetZero();
    angular1 = 0.0f;
    linear2.SetZero();
    angular2 = 0.0f;
  }
  void Set(const rbVec2& x1, float a1, const rbVec2& x2, float a2) {
    linear1 = x1;
    angular1 = a1;
    linear2 = x2;
    angular2 = a2;
  }
  float Compute(const rbVec2& x1, float a1, const rbVec2& x2, float a2) const {
    return rbDot(linear1, x1) + angular1 * a1 + rbDot(linear2, x2) + angular2 * a2;
  }

  rbVec2 linear1;
  float angular1 = 0.0f;
  rbVec2 linear2;
  float angular2 = 0.0f;
};

struct rbJointDef {
  rbJointType type = e_noJoint;
  void* userData = nullptr;
  rbBody* body1 = nullptr;
  rbBody* body2 = nullptr;
  bool collideConnected = false;
};

struct rbJointNode {
  rbBody* other;
  rbJoint* joint;
  rbJointNode* prev;
  rbJointNode* next;
};

class rbJoint {
 public:
  // Null, allocating nothing, for a type outside 1..7, a definition without
  // both bodies, or a gear definition without a revolute or prismatic joint
  // in each of its two joint fields.
  static rbJoint* Create(const rbJointDef* def, rbBlockAllocator* allocator);
  static void Destroy(rbJoint* joint, rbBlockAllocator* allocator);

  virtual rbVec2 GetAnchor1() const = 0;
  virtual rbVec2 GetAnchor2() const = 0;
  virtual rbVec2 GetReactionForce(float invTimeStep) const = 0;
  virtual float GetReactionTorque(float invTimeStep) const = 0;
  virtual ~rbJoint() {}
  virtual void PrepareVelocitySolver() = 0;
  virtual void SolveVelocityConstraints(const rbTimeStep* step) = 0;
  virtual void PreparePositionSolver() {}
  // True when the joint's error is within its tolerance.
  virtual bool SolvePositionConstraints() = 0;
  virtual void CheckBreak() {}

  rbJointType m_type;
  rbJoint* m_prev;
  rbJoint* m_next;
  rbJointNode m_node1;  // in body 1's list, other = body 2
  rbJointNode m_node2;  // in body 2's list, other = body 1
  rbBody* m_body1;
  rbBody* m_body2;
  bool m_islandFlag;
  bool m_collideConnected;
  void* m_userData;

 protected:
  explicit rbJoint(const rbJointDef* def)
      : m_type(def->type),
        m_prev(nullptr),
        m_next(nullptr),
        m_node1{nullptr, nullptr, nullptr, nullptr},
        m_node2{nullptr, nullptr, nullptr, nullptr},
        m_body1(def->body1),
        m_body2(def->body2),
        m_islandFlag(false),
        m_collideConnected(def->collideConnected),
        m_userData(def->userData) {}
};

// rbJoint: the base of the joints that constrain two bodies, and the records
// the bodies and the world keep them in.
//
// A joint sits in the world's joint list and, through its two nodes, in the
// joint lists of both its bodies. While a joint made with collideConnected
// false joins two bodies, the contact manager gives them no contact. Joints
// are made and destroyed only through the world.
#pragma once

#include "Common/rbMath.h"
#include "Dynamics/rbTimeStep.h"

class rbBody;
class rbJoint;

enum rbJointType {
  e_noJoint = 0,
  e_revoluteJoint = 1,
  e_prismaticJoint = 2,
  e_distanceJoint = 3,
  e_pulleyJoint = 4,
  e_mouseJoint = 5,
  e_gearJoint = 6,
  e_removeCollisionJoint = 7,
};

enum rbLimitState {
  e_inactiveLimit = 0,
  e_atLowerLimit = 1,
  e_atUpperLimit = 2,
  e_equalLimits = 3,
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

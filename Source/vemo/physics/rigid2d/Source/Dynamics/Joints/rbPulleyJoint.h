// rbPulleyJoint: hangs two bodies from two fixed ground points on one rope:
// length1 + ratio * length2 stays constant, and each side has a maximum
// length. The ground points are fixed to the world's ground body. Every side
// starts at least 0.5 long (half the shortest rope of 1.0).
#pragma once

#include "Dynamics/Joints/rbJoint.h"

struct rbPulleyJointDef : public rbJointDef {
  rbPulleyJointDef() { type = e_pulleyJoint; }

  rbVec2 groundPoint1;  // world
  rbVec2 groundPoint2;
  rbVec2 anchorPoint1;
  rbVec2 anchorPoint2;
  float maxLength1 = 0.0f;
  float maxLength2 = 0.0f;
  float ratio = 1.0f;
};

// The shortest rope a pulley can have.
const float rb_minPulleyLength = 1.0f;

class rbPulleyJoint : public rbJoint {
 public:
  explicit rbPulleyJoint(const rbPulleyJointDef* def);

  rbVec2 GetAnchor1() const override;
  rbVec2 GetAnchor2() const override;
  rbVec2 GetReactionForce(float invTimeStep) const override;
  float GetReactionTorque(float invTimeStep) const override;

  void PrepareVelocitySolver() override;
  void SolveVelocityConstraints(const rbTimeStep* step) override;
  bool SolvePositionConstraints() override;

  rbVec2 GetGroundPoint1() const;
  rbVec2 GetGroundPoint2() const;
  float GetLength1() const;
  float GetLength2() const;
  float GetRatio() const;

  rbBody* m_ground;
  rbVec2 m_groundAnchor1;
  rbVec2 m_groundAnchor2;
  rbVec2 m_localAnchor1;
  rbVec2 m_localAnchor2;

  rbVec2 m_u1;
  rbVec2 m_u2;

  float m_constant;
  float m_ratio;
  float m_maxLength1;
  float m_maxLength2;

  float m_pulleyMass;
  float m_limitMass1;
  float m_limitMass2;

  float m_pulleyImpulse;
  float m_limitImpulse1;
  float m_limitImpulse2;
  float m_limitPositionImpulse1;
  float m_limitPositionImpulse2;

  rbLimitState m_limitState1;  // inactive or at the upper limit
  rbLimitState m_limitState2;
};

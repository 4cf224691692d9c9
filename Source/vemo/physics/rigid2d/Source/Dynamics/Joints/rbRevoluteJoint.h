// rbRevoluteJoint: pins two bodies together at one world point and lets them
// turn about it, with an optional angle limit and an optional motor.
//
// It is the joint the game makes (pins, rope links), and the one that breaks:
// a joint made breakable breaks once its two anchors have been found more than
// 0.25 apart in more than 10 consecutive break checks. The world runs the
// check at most once per step, only in a step whose position iterations run to
// the last one. A broken joint does no more solver work but stays in every
// list (so it still ties its bodies into one island and still keeps them from
// colliding when made with collideConnected false) and both bodies keep
// m_jointBroken set for good. The joint angle is measured without the initial
// angle: two bodies created at rotations 0.2 and 0.5 start at 0.3.
#pragma once

#include <cstdint>

#include "Dynamics/Joints/rbJoint.h"

struct rbRevoluteJointDef : public rbJointDef {
  rbRevoluteJointDef() { type = e_revoluteJoint; }

  rbVec2 anchorPoint;  // world
  float lowerAngle = 0.0f;
  float upperAngle = 0.0f;
  float motorTorque = 0.0f;
  float motorSpeed = 0.0f;
  bool enableLimit = false;
  bool enableMotor = false;
  bool breakable = false;
};

class rbRevoluteJoint : public rbJoint {
 public:
  explicit rbRevoluteJoint(const rbRevoluteJointDef* def);

  rbVec2 GetAnchor1() const override;
  rbVec2 GetAnchor2() const override;
  rbVec2 GetReactionForce(float invTimeStep) const override;
  float GetReactionTorque(float invTimeStep) const override;

  void PrepareVelocitySolver() override;
  void SolveVelocityConstraints(const rbTimeStep* step) override;
  bool SolvePositionConstraints() override;
  void CheckBreak() override;

  float GetJointAngle() const;
  float GetJointSpeed() const;
  float GetMotorTorque(float invTimeStep) const;
  void SetMotorSpeed(float speed);
  void SetMotorTorque(float torque);

  rbVec2 m_localAnchor1;  // relative to each body's centre of mass
  rbVec2 m_localAnchor2;
  rbVec2 m_ptpImpulse;
  float m_motorImpulse;
  float m_limitImpulse;
  float m_limitPositionImpulse;

  bool m_breakable;
  int32_t m_breakCount;  // consecutive checks with the anchors too far apart
  bool m_broken;

  rbMat22 m_ptpMass;
  float m_motorMass;

  float m_initialAngle;
  float m_lowerAngle;
  float m_upperAngle;
  float m_maxMotorTorque;
  float m_motorSpeed;

  bool m_enableLimit;
  bool m_enableMotor;
  rbLimitState m_limitState;
};

// The anchors of a breakable joint must stay within this distance...
const float rb_jointBreakDistance = 0.25f;
// ...or the joint breaks on the check after this many in a row.
const int32_t rb_jointBreakCount = 10;

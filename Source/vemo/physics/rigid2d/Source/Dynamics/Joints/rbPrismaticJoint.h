// rbPrismaticJoint: lets body 2 slide along an axis fixed in body 1 without
// turning relative to it, with an optional translation limit and a motor.
//
// The axis need not be of unit length; its length scales the measured
// translation (and so the limits' effect). Motor and limit share one
// Jacobian and one effective mass along the axis.
#pragma once

#include "Dynamics/Joints/rbJoint.h"

struct rbPrismaticJointDef : public rbJointDef {
  rbPrismaticJointDef() { type = e_prismaticJoint; }

  rbVec2 anchorPoint;  // world
  rbVec2 axis;         // world direction of the slide
  float lowerTranslation = 0.0f;
  float upperTranslation = 0.0f;
  float motorForce = 0.0f;
  float motorSpeed = 0.0f;
  bool enableLimit = false;
  bool enableMotor = false;
};

class rbPrismaticJoint : public rbJoint {
 public:
  explicit rbPrismaticJoint(const rbPrismaticJointDef* def);

  rbVec2 GetAnchor1() const override;
  rbVec2 GetAnchor2() const override;
  rbVec2 GetReactionForce(float invTimeStep) const override;
  float GetReactionTorque(float invTimeStep) const override;

  void PrepareVelocitySolver() override;
  void SolveVelocityConstraints(const rbTimeStep* step) override;
  bool SolvePositionConstraints() override;

  float GetJointTranslation() const;
  float GetJointSpeed() const;
  float GetMotorForce(float invTimeStep) const;
  void SetMotorSpeed(float speed);
  void SetMotorForce(float force);

  rbVec2 m_localAnchor1;
  rbVec2 m_localAnchor2;
  rbVec2 m_localXAxis1;
  rbVec2 m_localYAxis1;
  float m_initialAngle;

  rbJacobian m_linearJacobian;
  float m_linearMass;
  float m_linearImpulse;

  float m_angularMass;
  float m_angularImpulse;

  rbJacobian m_motorJacobian;
  float m_motorMass;
  float m_motorImpulse;
  float m_limitImpulse;
  float m_limitPositionImpulse;

  float m_lowerTranslation;
  float m_upperTranslation;
  float m_maxMotorForce;
  float m_motorSpeed;

  bool m_enableLimit;
  bool m_enableMotor;
  rbLimitState m_limitState;
};

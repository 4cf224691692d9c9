// rbMouseJoint: pulls a point of body 2 towards a target with a soft spring
// (frequency and damping ratio, tuned for the time step given in the
// definition) and a force limit. Only body 2 moves; body 1 is the partner,
// normally the world's ground body. While the joint is solved it also damps
// body 2's rotation by a fixed factor of 0.98 per step.
#pragma once

#include "Dynamics/Joints/rbJoint.h"

struct rbMouseJointDef : public rbJointDef {
  rbMouseJointDef() { type = e_mouseJoint; }

  rbVec2 target;  // world
  float maxForce = 0.0f;
  float frequencyHz = 0.0f;
  float dampingRatio = 0.0f;
  float timeStep = 0.0f;
};

class rbMouseJoint : public rbJoint {
 public:
  explicit rbMouseJoint(const rbMouseJointDef* def);

  rbVec2 GetAnchor1() const override;
  rbVec2 GetAnchor2() const override;
  rbVec2 GetReactionForce(float invTimeStep) const override;
  float GetReactionTorque(float invTimeStep) const override;

  // Wakes body 2.
  void SetTarget(const rbVec2& target);

  void PrepareVelocitySolver() override;
  void SolveVelocityConstraints(const rbTimeStep* step) override;
  bool SolvePositionConstraints() override;

  rbVec2 m_localAnchor;  // in body 2's frame
  rbVec2 m_target;
  rbVec2 m_impulse;
  rbMat22 m_ptpMass;
  rbVec2 m_C;  // position error
  float m_maxForce;
  float m_beta;
  float m_gamma;
};

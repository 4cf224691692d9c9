// rbDistanceJoint: keeps two anchor points, one on each body, at the distance
// they had when the joint was made (a massless rod). Each position iteration
// corrects at most rb_maxLinearCorrection of the length error.
#pragma once

#include "Dynamics/Joints/rbJoint.h"

struct rbDistanceJointDef : public rbJointDef {
  rbDistanceJointDef() { type = e_distanceJoint; }

  rbVec2 anchorPoint1;  // world
  rbVec2 anchorPoint2;  // world
};

class rbDistanceJoint : public rbJoint {
 public:
  explicit rbDistanceJoint(const rbDistanceJointDef* def);

  rbVec2 GetAnchor1() const override;
  rbVec2 GetAnchor2() const override;
  rbVec2 GetReactionForce(float invTimeStep) const override;
  float GetReactionTorque(float invTimeStep) const override;

  void PrepareVelocitySolver() override;
  void SolveVelocityConstraints(const rbTimeStep* step) override;
  bool SolvePositionConstraints() override;

  rbVec2 m_localAnchor1;
  rbVec2 m_localAnchor2;
  rbVec2 m_u;  // unit direction from anchor 1 to anchor 2
  float m_impulse;
  float m_mass;
  float m_length;
};

// rbGearJoint: couples the coordinates of two revolute or prismatic joints,
// coordinate1 + ratio * coordinate2 = constant (an angle for a revolute
// joint, a translation for a prismatic one).
//
// Its own bodies are the second bodies of the two joints; the joints' first
// bodies are its grounds. It refers to the two joints by address and must be
// destroyed before either of them: the world does not track that link. The
// factory makes no gear unless both joints are revolute or prismatic.
#pragma once

#include "Dynamics/Joints/rbJoint.h"

class rbRevoluteJoint;
class rbPrismaticJoint;

struct rbGearJointDef : public rbJointDef {
  rbGearJointDef() { type = e_gearJoint; }

  rbJoint* joint1 = nullptr;
  rbJoint* joint2 = nullptr;
  float ratio = 1.0f;
};

class rbGearJoint : public rbJoint {
 public:
  explicit rbGearJoint(const rbGearJointDef* def);

  rbVec2 GetAnchor1() const override;
  rbVec2 GetAnchor2() const override;
  rbVec2 GetReactionForce(float invTimeStep) const override;
  float GetReactionTorque(float invTimeStep) const override;

  void PrepareVelocitySolver() override;
  void SolveVelocityConstraints(const rbTimeStep* step) override;
  bool SolvePositionConstraints() override;

  float GetRatio() const;

  rbBody* m_ground1;
  rbBody* m_ground2;

  rbRevoluteJoint* m_revolute1;
  rbPrismaticJoint* m_prismatic1;
  rbRevoluteJoint* m_revolute2;
  rbPrismaticJoint* m_prismatic2;

  rbVec2 m_groundAnchor1;
  rbVec2 m_groundAnchor2;
  rbVec2 m_localAnchor1;
  rbVec2 m_localAnchor2;

  rbJacobian m_J;

  float m_constant;
  float m_ratio;
  float m_mass;
  float m_impulse;
};

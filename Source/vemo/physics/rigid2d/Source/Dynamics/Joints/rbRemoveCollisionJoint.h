// rbRemoveCollisionJoint: a joint that does no solver work. Made with
// collideConnected false it only keeps its two bodies from colliding with
// each other (the contact manager refuses their pairs while it exists) and
// puts them in one island, so they sleep and wake together. It is made from a
// plain rbJointDef of type e_removeCollisionJoint. Its anchors and reaction
// force carry no meaning and are always the zero vector.
#pragma once

#include "Dynamics/Joints/rbJoint.h"

class rbRemoveCollisionJoint : public rbJoint {
 public:
  explicit rbRemoveCollisionJoint(const rbJointDef* def) : rbJoint(def) {}

  rbVec2 GetAnchor1() const override { return rbVec2(0.0f, 0.0f); }
  rbVec2 GetAnchor2() const override { return rbVec2(0.0f, 0.0f); }
  rbVec2 GetReactionForce(float) const override { return rbVec2(0.0f, 0.0f); }
  float GetReactionTorque(float) const override { return 0.0f; }

  void PrepareVelocitySolver() override {}
  void SolveVelocityConstraints(const rbTimeStep*) override {}
  bool SolvePositionConstraints() override { return true; }
};

// rbContactSolver: sequential impulses over the touching contacts of one
// island, one constraint per manifold.
//
// An island builds one solver for its velocities pass (PreSolve once,
// SolveVelocityConstraints once per iteration, PostSolve once to hand the
// impulses back to the manifolds for the next step's warm start) and a second
// one for its positions pass (SolvePositionConstraints per iteration). The
// constraints come from the world's stack allocator, so solvers must be
// destroyed in the reverse order of their construction.
#pragma once

#include <cstdint>

#include "Collision/rbCollision.h"
#include "Common/rbMath.h"

class rbBody;
class rbContact;
class rbStackAllocator;

struct rbContactConstraintPoint {
  rbVec2 localAnchor1;
  rbVec2 localAnchor2;
  float normalImpulse;
  float tangentImpulse;
  float positionImpulse;
  float normalMass;
  float tangentMass;
  float separation;
  float velocityBias;
};

struct rbContactConstraint {
  rbContactConstraintPoint points[rb_maxManifoldPoints];
  rbVec2 normal;  // from shape 1 to shape 2
  rbManifold* manifold;
  rbBody* body1;
  rbBody* body2;
  float friction;
  float restitution;
  int32_t pointCount;
};

class rbContactSolver {
 public:
  rbContactSolver(rbContact** contacts, int32_t contactCount, rbStackAllocator* allocator);
  ~rbContactSolver();

  rbContactSolver(const rbContactSolver&) = delete;
  rbContactSolver& operator=(const rbContactSolver&) = delete;

  void PreSolve();
  void SolveVelocityConstraints();
  void PostSolve();
  // True when no point penetrates deeper than rb_linearSlop.
  bool SolvePositionConstraints();

  rbStackAllocator* m_allocator;
  rbContactConstraint* m_constraints;
  int32_t m_constraintCount;
};

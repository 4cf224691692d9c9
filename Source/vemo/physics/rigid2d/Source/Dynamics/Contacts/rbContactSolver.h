// rbContactSolver: sequential impulses over the touching contacts of one
// island, one constraint per manifold.
//
// An island builds one solver for its velocities pass (PreSolve once,
// SolveVelocityConstraints once per iteration, PostSolve once to hand the
// impulses back to the manifolds for the next step's warm start) and a second
// one, from the manifolds as the contact update left them, for its positions
// pass (SolvePositionConstraints per iteration); the second one fills only
// what position correction reads. The constraints come from a store that the
// world keeps from step to step or, without one, from the world's stack
// allocator, so that solvers must be destroyed in the reverse order of their
// construction. The two bodies of a constraint are expected to differ (the
// contact manager makes no contact of a body with itself); a constraint of a
// body with itself is still solved as one point after the other.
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
  // The local anchors turned by the bodies' rotations as they stand while the
  // velocities pass runs (velocity constraints move no body).
  rbVec2 r1;
  rbVec2 r2;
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
  enum rbUse { e_velocitiesAndPositions, e_positionsOnly };
  // The most solvers that SolveVelocityConstraintsTogether and
  // SolvePositionConstraintsTogether take at once.
  enum { e_maxTogether = 8 };

  // Null memory takes the constraints from the stack allocator; otherwise it
  // must have room for CountConstraints(contacts, contactCount) of them and
  // outlive the solver.
  rbContactSolver(rbContact** contacts, int32_t contactCount, rbStackAllocator* allocator,
                  rbUse use = e_velocitiesAndPositions, rbContactConstraint* memory = nullptr);
  ~rbContactSolver();

  rbContactSolver(const rbContactSolver&) = delete;
  rbContactSolver& operator=(const rbContactSolver&) = delete;

  // One constraint per manifold of the contacts.
  static int32_t CountConstraints(rbContact* const* contacts, int32_t contactCount);

  void PreSolve();
  void SolveVelocityConstraints();
  void PostSolve();
  // True when no point penetrates deeper than rb_linearSlop.
  bool SolvePositionConstraints();

  // The solvers of islands that share no body but static ones, one iteration
  // each, their constraints taken in turns: each solver's own constraints
  // keep their order, so each gets the same bits as alone as long as no
  // static body's velocity (or pose) changes meanwhile, which the caller
  // checks. For the positions, `okay` gets each solver's answer and solvers
  // whose `active` entry is false are left out.
  static void SolveVelocityConstraintsTogether(rbContactSolver* const* solvers, int32_t count);
  static void SolvePositionConstraintsTogether(rbContactSolver* const* solvers, int32_t count,
                                               const bool* active, bool* okay);

  rbStackAllocator* m_allocator;
  rbContactConstraint* m_constraints;
  int32_t m_constraintCount;
  bool m_ownMemory;
};

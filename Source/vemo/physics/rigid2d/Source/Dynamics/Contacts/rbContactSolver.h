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
// construction.
//
// The loops read the bodies from arrays packed in island order (one entry per
// body, each constraint naming its two bodies by their place there), which
// the island fills before and copies back after a pass; a solver built
// without those places (a test's) packs its own bodies around each call. The
// two bodies of a constraint are expected to differ (the contact manager
// makes no contact of a body with itself); a constraint of a body with itself
// is still solved as one point after the other.
#pragma once

#include <cstdint>

#include "Collision/rbCollision.h"
#include "Common/rbMath.h"

class rbBody;
class rbContact;
class rbStackAllocator;

// A body as the velocity iterations read it.
struct rbSolverVelocity {
  rbVec2 v;
  float w;
  float invMass;
  float invI;
};

// A body as the position iterations read it; R is always the matrix of
// rotation.
struct rbSolverPose {
  rbVec2 position;
  float rotation;
  float invMass;
  float invI;
  rbMat22 R;
};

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
  // The separation found by the last position iteration.
  float currentSeparation;
};

struct rbContactConstraint {
  rbContactConstraintPoint points[rb_maxManifoldPoints];
  rbVec2 normal;  // from shape 1 to shape 2
  rbManifold* manifold;
  rbBody* body1;
  rbBody* body2;
  // The places of body1 and body2 in the packed arrays.
  int32_t index1;
  int32_t index2;
  float friction;
  float restitution;
  int32_t pointCount;
};

class rbContactSolver {
 public:
  enum rbUse { e_velocitiesAndPositions, e_positionsOnly };
  // The most solvers that a rbContactSchedule takes at once.
  enum { e_maxTogether = 8 };

  // Null memory takes the constraints from the stack allocator; otherwise it
  // must have room for CountConstraints(contacts, contactCount) of them and
  // outlive the solver. bodyIndices holds two places per contact (its shape
  // 1's body, then its shape 2's) in the arrays that the packed calls below
  // are given; without it the solver packs its own bodies and only the calls
  // without arrays may be used.
  rbContactSolver(rbContact** contacts, int32_t contactCount, rbStackAllocator* allocator,
                  rbUse use = e_velocitiesAndPositions, rbContactConstraint* memory = nullptr,
                  const int32_t* bodyIndices = nullptr);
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

  // The same on packed bodies.
  void PreSolve(rbSolverVelocity* bodies);
  void SolveVelocityConstraints(rbSolverVelocity* bodies);
  bool SolvePositionConstraints(rbSolverPose* bodies);

  rbStackAllocator* m_allocator;
  rbContactConstraint* m_constraints;
  int32_t m_constraintCount;
  bool m_ownMemory;

 private:
  void PackOwnVelocities() const;
  void UnpackOwnVelocities() const;
  void PackOwnPoses() const;
  void UnpackOwnPoses() const;

  // A solver without places: its bodies and their packed states, from the
  // stack allocator.
  rbBody** m_ownBodies = nullptr;
  rbSolverVelocity* m_ownVelocities = nullptr;
  rbSolverPose* m_ownPoses = nullptr;
  int32_t m_ownBodyCount = 0;
};

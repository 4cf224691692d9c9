// rbContactSteps: the steps of the contact solver for one constraint, on the
// packed bodies, shared by rbContactSolver (constraints one after the other)
// and rbContactSchedule (independent constraints side by side). Every step
// does the arithmetic of the solver term by term, so that a body gets the
// same bits whichever of the two runs it.
#pragma once

#include <cstdint>
#include <cstring>

#include "Common/rbMath.h"
#include "Common/rbSettings.h"
#include "Dynamics/Contacts/rbContactSolver.h"

namespace rbContactSteps {

inline rbVec2 RelativeVelocity(const rbSolverVelocity* b1, const rbVec2& r1,
                               const rbSolverVelocity* b2, const rbVec2& r2) {
  return b2->v + rbCross(b2->w, r2) - b1->v - rbCross(b1->w, r1);
}

// Impulse P at the contact point: body 1 takes -P, body 2 takes +P.
inline void ApplyImpulse(rbSolverVelocity* b1, const rbVec2& r1, rbSolverVelocity* b2,
                         const rbVec2& r2, const rbVec2& P) {
  b1->v -= b1->invMass * P;
  b1->w -= b1->invI * rbCross(r1, P);
  b2->v += b2->invMass * P;
  b2->w += b2->invI * rbCross(r2, P);
}

// One constraint of two different bodies during a velocity iteration: the
// bodies' velocities are held in locals while its points are solved and
// written back after them. The arithmetic is that of RelativeVelocity and
// ApplyImpulse term by term; only the loads and stores of the bodies between
// the points go. Solvers run side by side interleave their constraints point
// by point, so that the processor has the next island's work at hand while
// one island's chain of dependent steps runs.
struct SVelocityLane {
  void Load(rbContactConstraint* constraint, rbSolverVelocity* bodies) {
    c = constraint;
    body1 = bodies + c->index1;
    body2 = bodies + c->index2;
    v1 = body1->v;
    w1 = body1->w;
    v2 = body2->v;
    w2 = body2->w;
    invMass1 = body1->invMass;
    invI1 = body1->invI;
    invMass2 = body2->invMass;
    invI2 = body2->invI;
    normal = c->normal;
    tangent = rbCross(normal, 1.0f);
    pointCount = c->pointCount;
  }

  void Store() const {
    body1->v = v1;
    body1->w = w1;
    body2->v = v2;
    body2->w = w2;
  }

  rbVec2 Relative(const rbVec2& r1, const rbVec2& r2) const {
    return v2 + rbCross(w2, r2) - v1 - rbCross(w1, r1);
  }

  void Apply(const rbVec2& r1, const rbVec2& r2, const rbVec2& P) {
    v1 -= invMass1 * P;
    w1 -= invI1 * rbCross(r1, P);
    v2 += invMass2 * P;
    w2 += invI2 * rbCross(r2, P);
  }

  void SolveNormal(int32_t j) {
    rbContactConstraintPoint* ccp = c->points + j;
    const rbVec2 r1 = ccp->r1;
    const rbVec2 r2 = ccp->r2;

    float vn = rbDot(Relative(r1, r2), normal);

    float lambda = -ccp->normalMass * (vn - ccp->velocityBias);
    float newImpulse = rbMax(ccp->normalImpulse + lambda, 0.0f);
    lambda = newImpulse - ccp->normalImpulse;

    Apply(r1, r2, lambda * normal);

    ccp->normalImpulse = newImpulse;
  }

  void SolveTangent(int32_t j) {
    rbContactConstraintPoint* ccp = c->points + j;
    const rbVec2 r1 = ccp->r1;
    const rbVec2 r2 = ccp->r2;

    float vt = rbDot(Relative(r1, r2), tangent);

    float lambda = -ccp->tangentMass * vt;
    float maxFriction = c->friction * ccp->normalImpulse;
    float newImpulse = rbClamp(ccp->tangentImpulse + lambda, -maxFriction, maxFriction);
    lambda = newImpulse - ccp->tangentImpulse;

    Apply(r1, r2, lambda * tangent);

    ccp->tangentImpulse = newImpulse;
  }

  rbContactConstraint* c;
  rbSolverVelocity* body1;
  rbSolverVelocity* body2;
  rbVec2 v1;
  float w1;
  rbVec2 v2;
  float w2;
  float invMass1, invI1, invMass2, invI2;
  rbVec2 normal;
  rbVec2 tangent;
  int32_t pointCount;
};

// The pose of one body during position correction, held in locals while a
// constraint's points are solved. Its matrix is rebuilt only when the
// rotation changed a bit (a static body, a body that cannot turn and a point
// that pushed nothing keep theirs): the matrix then already is the one the
// rotation gives, and its sine and cosine are not worked out again.
struct SPose {
  void Load(const rbSolverPose* b) {
    position = b->position;
    rotation = b->rotation;
    R = b->R;
    invMass = b->invMass;
    invI = b->invI;
  }

  void Store(rbSolverPose* b) const {
    b->position = position;
    b->rotation = rotation;
    b->R = R;
  }

  void Turned(float rotationBefore) {
    if (std::memcmp(&rotationBefore, &rotation, sizeof rotationBefore) == 0) return;
    R.Set(rotation);
  }

  rbVec2 position;
  float rotation;
  rbMat22 R;
  float invMass, invI;
};

// Rebuilds the matrix after a position impulse unless the rotation kept
// every bit, as SPose::Turned does.
inline void RebuildRotationIfTurned(rbSolverPose* body, float rotationBefore) {
  if (std::memcmp(&rotationBefore, &body->rotation, sizeof rotationBefore) == 0) return;
  body->R.Set(body->rotation);
}

// One constraint's normal then friction impulses, on the packed bodies
// directly (the bodies may be one and the same).
inline void SolveVelocityOnBodies(rbContactConstraint* c, rbSolverVelocity* bodies) {
  rbSolverVelocity* b1 = bodies + c->index1;
  rbSolverVelocity* b2 = bodies + c->index2;
  rbVec2 normal = c->normal;
  rbVec2 tangent = rbCross(normal, 1.0f);

  for (int32_t j = 0; j < c->pointCount; ++j) {
    rbContactConstraintPoint* ccp = c->points + j;
    rbVec2 dv = RelativeVelocity(b1, ccp->r1, b2, ccp->r2);
    float vn = rbDot(dv, normal);

    float lambda = -ccp->normalMass * (vn - ccp->velocityBias);
    float newImpulse = rbMax(ccp->normalImpulse + lambda, 0.0f);
    lambda = newImpulse - ccp->normalImpulse;

    rbVec2 P = lambda * normal;
    ApplyImpulse(b1, ccp->r1, b2, ccp->r2, P);

    ccp->normalImpulse = newImpulse;
  }

  for (int32_t j = 0; j < c->pointCount; ++j) {
    rbContactConstraintPoint* ccp = c->points + j;
    rbVec2 dv = RelativeVelocity(b1, ccp->r1, b2, ccp->r2);
    float vt = rbDot(dv, tangent);

    float lambda = -ccp->tangentMass * vt;
    float maxFriction = c->friction * ccp->normalImpulse;
    float newImpulse = rbClamp(ccp->tangentImpulse + lambda, -maxFriction, maxFriction);
    lambda = newImpulse - ccp->tangentImpulse;

    rbVec2 P = lambda * tangent;
    ApplyImpulse(b1, ccp->r1, b2, ccp->r2, P);

    ccp->tangentImpulse = newImpulse;
  }
}
// The new total of the point's correction impulse for the separation found;
// returns by how much it grew.
inline float CorrectionImpulse(rbContactConstraintPoint* ccp, float separation) {
  float C =
      rb_contactBaumgarte * rbClamp(separation + rb_linearSlop, -rb_maxLinearCorrection, 0.0f);

  float dImpulse = -ccp->normalMass * C;
  float impulse0 = ccp->positionImpulse;
  ccp->positionImpulse = rbMax(impulse0 + dImpulse, 0.0f);
  return ccp->positionImpulse - impulse0;
}

// Position correction of a constraint whose two bodies are one: every write
// must be seen by the next read.
inline float SolvePositionOnBodies(rbContactConstraint* c, float minSeparation,
                                   rbSolverPose* bodies) {
  rbSolverPose* b1 = bodies + c->index1;
  rbSolverPose* b2 = bodies + c->index2;
  rbVec2 normal = c->normal;
  float invMass1 = b1->invMass;
  float invI1 = b1->invI;
  float invMass2 = b2->invMass;
  float invI2 = b2->invI;
  for (int32_t j = 0; j < c->pointCount; ++j) {
    rbContactConstraintPoint* ccp = c->points + j;

    rbVec2 r1 = rbMul(b1->R, ccp->localAnchor1);
    rbVec2 r2 = rbMul(b2->R, ccp->localAnchor2);
    rbVec2 p1 = b1->position + r1;
    rbVec2 p2 = b2->position + r2;

    float separation = rbDot(p2 - p1, normal) + ccp->separation;
    ccp->currentSeparation = separation;
    minSeparation = rbMin(minSeparation, separation);

    rbVec2 impulse = CorrectionImpulse(ccp, separation) * normal;

    const float rotation1 = b1->rotation;
    b1->position -= invMass1 * impulse;
    b1->rotation -= invI1 * rbCross(r1, impulse);
    RebuildRotationIfTurned(b1, rotation1);

    const float rotation2 = b2->rotation;
    b2->position += invMass2 * impulse;
    b2->rotation += invI2 * rbCross(r2, impulse);
    RebuildRotationIfTurned(b2, rotation2);
  }
  return minSeparation;
}

// One constraint of two different bodies during a position iteration, the
// counterpart of SVelocityLane.
struct SPositionLane {
  void Load(rbContactConstraint* constraint, float* minSeparationOfSolver, rbSolverPose* bodies) {
    c = constraint;
    body1 = bodies + c->index1;
    body2 = bodies + c->index2;
    pose1.Load(body1);
    pose2.Load(body2);
    normal = c->normal;
    pointCount = c->pointCount;
    minSeparation = minSeparationOfSolver;
  }

  void Store() const {
    pose1.Store(body1);
    pose2.Store(body2);
  }

  void Solve(int32_t j) {
    rbContactConstraintPoint* ccp = c->points + j;

    rbVec2 r1 = rbMul(pose1.R, ccp->localAnchor1);
    rbVec2 r2 = rbMul(pose2.R, ccp->localAnchor2);
    rbVec2 p1 = pose1.position + r1;
    rbVec2 p2 = pose2.position + r2;

    // The separation now: the one the manifold saw, moved by what the
    // bodies have moved since.
    float separation = rbDot(p2 - p1, normal) + ccp->separation;
    ccp->currentSeparation = separation;
    *minSeparation = rbMin(*minSeparation, separation);

    rbVec2 impulse = CorrectionImpulse(ccp, separation) * normal;

    const float rotation1 = pose1.rotation;
    pose1.position -= pose1.invMass * impulse;
    pose1.rotation -= pose1.invI * rbCross(r1, impulse);
    pose1.Turned(rotation1);

    const float rotation2 = pose2.rotation;
    pose2.position += pose2.invMass * impulse;
    pose2.rotation += pose2.invI * rbCross(r2, impulse);
    pose2.Turned(rotation2);
  }

  rbContactConstraint* c;
  rbSolverPose* body1;
  rbSolverPose* body2;
  SPose pose1;
  SPose pose2;
  rbVec2 normal;
  int32_t pointCount;
  float* minSeparation;
};

}  // namespace rbContactSteps

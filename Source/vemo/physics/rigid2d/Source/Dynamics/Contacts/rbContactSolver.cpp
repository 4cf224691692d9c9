#include "Dynamics/Contacts/rbContactSolver.h"

#include <cstring>

#include "Collision/Shapes/rbShape.h"
#include "Common/rbStackAllocator.h"
#include "Dynamics/Contacts/rbContact.h"
#include "Dynamics/rbBody.h"
#include "Dynamics/rbWorld.h"

namespace {

// Rebuilds the body's rotation matrix after a position impulse, unless the
// rotation kept every bit (a static body, a body that cannot turn, a point
// that pushed nothing): the matrix then already is the one the rotation
// gives, and the sine and cosine, a tenth of a step, are not worked out again.
inline void RebuildRotationIfTurned(rbBody* body, float rotationBefore) {
  if (std::memcmp(&rotationBefore, &body->m_rotation, sizeof rotationBefore) == 0) return;
  body->m_R.Set(body->m_rotation);
}

// Velocity of body 2's point r2 relative to body 1's point r1.
rbVec2 RelativeVelocity(const rbBody* b1, const rbVec2& r1, const rbBody* b2, const rbVec2& r2) {
  return b2->m_linearVelocity + rbCross(b2->m_angularVelocity, r2) - b1->m_linearVelocity -
         rbCross(b1->m_angularVelocity, r1);
}

// Impulse P at the contact point: body 1 takes -P, body 2 takes +P.
void ApplyImpulse(rbBody* b1, const rbVec2& r1, rbBody* b2, const rbVec2& r2, const rbVec2& P) {
  b1->m_linearVelocity -= b1->m_invMass * P;
  b1->m_angularVelocity -= b1->m_invI * rbCross(r1, P);
  b2->m_linearVelocity += b2->m_invMass * P;
  b2->m_angularVelocity += b2->m_invI * rbCross(r2, P);
}

}  // namespace

rbContactSolver::rbContactSolver(rbContact** contacts, int32_t contactCount,
                                 rbStackAllocator* allocator) {
  m_allocator = allocator;

  m_constraintCount = 0;
  for (int32_t i = 0; i < contactCount; ++i) m_constraintCount += contacts[i]->m_manifoldCount;

  m_constraints = static_cast<rbContactConstraint*>(
      m_allocator->Allocate(m_constraintCount * static_cast<int32_t>(sizeof(rbContactConstraint))));

  int32_t count = 0;
  for (int32_t i = 0; i < contactCount; ++i) {
    rbContact* contact = contacts[i];
    rbBody* b1 = contact->m_shape1->m_body;
    rbBody* b2 = contact->m_shape2->m_body;
    int32_t manifoldCount = contact->m_manifoldCount;
    rbManifold* manifolds = contact->GetManifolds();
    float friction = contact->m_friction;
    float restitution = contact->m_restitution;

    for (int32_t j = 0; j < manifoldCount; ++j) {
      rbManifold* manifold = manifolds + j;
      const rbVec2 normal = manifold->normal;
      const rbVec2 tangent = rbCross(normal, 1.0f);

      rbContactConstraint* c = m_constraints + count;
      c->body1 = b1;
      c->body2 = b2;
      c->manifold = manifold;
      c->normal = normal;
      c->pointCount = manifold->pointCount;
      c->friction = friction;
      c->restitution = restitution;

      for (int32_t k = 0; k < c->pointCount; ++k) {
        rbContactPoint* cp = manifold->points + k;
        rbContactConstraintPoint* ccp = c->points + k;

        ccp->normalImpulse = cp->normalImpulse;
        ccp->tangentImpulse = cp->tangentImpulse;
        ccp->separation = cp->separation;
        ccp->positionImpulse = 0.0f;

        rbVec2 r1 = cp->position - b1->m_position;
        rbVec2 r2 = cp->position - b2->m_position;
        ccp->localAnchor1 = rbMulT(b1->m_R, r1);
        ccp->localAnchor2 = rbMulT(b2->m_R, r2);

        float r1Sqr = rbDot(r1, r1);
        float r2Sqr = rbDot(r2, r2);

        float rn1 = rbDot(r1, normal);
        float rn2 = rbDot(r2, normal);
        float kNormal = b1->m_invMass + b2->m_invMass;
        kNormal += b1->m_invI * (r1Sqr - rn1 * rn1) + b2->m_invI * (r2Sqr - rn2 * rn2);
        ccp->normalMass = 1.0f / kNormal;

        float rt1 = rbDot(r1, tangent);
        float rt2 = rbDot(r2, tangent);
        float kTangent = b1->m_invMass + b2->m_invMass;
        kTangent += b1->m_invI * (r1Sqr - rt1 * rt1) + b2->m_invI * (r2Sqr - rt2 * rt2);
        ccp->tangentMass = 1.0f / kTangent;

        // Close a gap within one step at 60 steps per second, whatever dt is.
        ccp->velocityBias = 0.0f;
        if (ccp->separation > 0.0f) ccp->velocityBias = -60.0f * ccp->separation;

        float vRel = rbDot(c->normal, RelativeVelocity(b1, r1, b2, r2));
        if (vRel < -rb_velocityThreshold) ccp->velocityBias += -c->restitution * vRel;
      }

      ++count;
    }
  }
}

rbContactSolver::~rbContactSolver() {
  m_allocator->Free(m_constraints);
}

void rbContactSolver::PreSolve() {
  for (int32_t i = 0; i < m_constraintCount; ++i) {
    rbContactConstraint* c = m_constraints + i;
    rbBody* b1 = c->body1;
    rbBody* b2 = c->body2;
    rbVec2 normal = c->normal;
    rbVec2 tangent = rbCross(normal, 1.0f);

    if (rbWorld::s_enableWarmStarting) {
      for (int32_t j = 0; j < c->pointCount; ++j) {
        rbContactConstraintPoint* ccp = c->points + j;
        rbVec2 P = ccp->normalImpulse * normal + ccp->tangentImpulse * tangent;
        rbVec2 r1 = rbMul(b1->m_R, ccp->localAnchor1);
        rbVec2 r2 = rbMul(b2->m_R, ccp->localAnchor2);
        ApplyImpulse(b1, r1, b2, r2, P);
      }
    } else {
      for (int32_t j = 0; j < c->pointCount; ++j) {
        c->points[j].normalImpulse = 0.0f;
        c->points[j].tangentImpulse = 0.0f;
      }
    }
  }
}

void rbContactSolver::SolveVelocityConstraints() {
  for (int32_t i = 0; i < m_constraintCount; ++i) {
    rbContactConstraint* c = m_constraints + i;
    rbBody* b1 = c->body1;
    rbBody* b2 = c->body2;
    rbVec2 normal = c->normal;
    rbVec2 tangent = rbCross(normal, 1.0f);

    for (int32_t j = 0; j < c->pointCount; ++j) {
      rbContactConstraintPoint* ccp = c->points + j;
      rbVec2 r1 = rbMul(b1->m_R, ccp->localAnchor1);
      rbVec2 r2 = rbMul(b2->m_R, ccp->localAnchor2);

      rbVec2 dv = RelativeVelocity(b1, r1, b2, r2);
      float vn = rbDot(dv, normal);

      float lambda = -ccp->normalMass * (vn - ccp->velocityBias);
      float newImpulse = rbMax(ccp->normalImpulse + lambda, 0.0f);
      lambda = newImpulse - ccp->normalImpulse;

      rbVec2 P = lambda * normal;
      ApplyImpulse(b1, r1, b2, r2, P);

      ccp->normalImpulse = newImpulse;
    }

    for (int32_t j = 0; j < c->pointCount; ++j) {
      rbContactConstraintPoint* ccp = c->points + j;
      rbVec2 r1 = rbMul(b1->m_R, ccp->localAnchor1);
      rbVec2 r2 = rbMul(b2->m_R, ccp->localAnchor2);

      rbVec2 dv = RelativeVelocity(b1, r1, b2, r2);
      float vt = rbDot(dv, tangent);

      float lambda = -ccp->tangentMass * vt;
      float maxFriction = c->friction * ccp->normalImpulse;
      float newImpulse = rbClamp(ccp->tangentImpulse + lambda, -maxFriction, maxFriction);
      lambda = newImpulse - ccp->tangentImpulse;

      rbVec2 P = lambda * tangent;
      ApplyImpulse(b1, r1, b2, r2, P);

      ccp->tangentImpulse = newImpulse;
    }
  }
}

void rbContactSolver::PostSolve() {
  for (int32_t i = 0; i < m_constraintCount; ++i) {
    rbContactConstraint* c = m_constraints + i;
    rbManifold* m = c->manifold;
    for (int32_t j = 0; j < c->pointCount; ++j) {
      m->points[j].normalImpulse = c->points[j].normalImpulse;
      m->points[j].tangentImpulse = c->points[j].tangentImpulse;
    }
  }
}

bool rbContactSolver::SolvePositionConstraints() {
  float minSeparation = 0.0f;

  for (int32_t i = 0; i < m_constraintCount; ++i) {
    rbContactConstraint* c = m_constraints + i;
    rbBody* b1 = c->body1;
    rbBody* b2 = c->body2;
    float invMass1 = b1->m_invMass;
    float invI1 = b1->m_invI;
    float invMass2 = b2->m_invMass;
    float invI2 = b2->m_invI;
    rbVec2 normal = c->normal;

    for (int32_t j = 0; j < c->pointCount; ++j) {
      rbContactConstraintPoint* ccp = c->points + j;

      rbVec2 r1 = rbMul(b1->m_R, ccp->localAnchor1);
      rbVec2 r2 = rbMul(b2->m_R, ccp->localAnchor2);
      rbVec2 p1 = b1->m_position + r1;
      rbVec2 p2 = b2->m_position + r2;

      // The separation now: the one the manifold saw, moved by what the
      // bodies have moved since.
      float separation = rbDot(p2 - p1, normal) + ccp->separation;
      minSeparation = rbMin(minSeparation, separation);

      float C =
          rb_contactBaumgarte * rbClamp(separation + rb_linearSlop, -rb_maxLinearCorrection, 0.0f);

      float dImpulse = -ccp->normalMass * C;
      float impulse0 = ccp->positionImpulse;
      ccp->positionImpulse = rbMax(impulse0 + dImpulse, 0.0f);
      dImpulse = ccp->positionImpulse - impulse0;

      rbVec2 impulse = dImpulse * normal;

      const float rotation1 = b1->m_rotation;
      b1->m_position -= invMass1 * impulse;
      b1->m_rotation -= invI1 * rbCross(r1, impulse);
      RebuildRotationIfTurned(b1, rotation1);

      const float rotation2 = b2->m_rotation;
      b2->m_position += invMass2 * impulse;
      b2->m_rotation += invI2 * rbCross(r2, impulse);
      RebuildRotationIfTurned(b2, rotation2);
    }
  }

  return minSeparation >= -rb_linearSlop;
}

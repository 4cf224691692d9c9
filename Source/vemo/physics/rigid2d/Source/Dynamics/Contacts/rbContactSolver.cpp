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

// One constraint of two different bodies during a velocity iteration: the
// bodies' velocities are held in locals while its points are solved and
// written back after them. The arithmetic is that of RelativeVelocity and
// ApplyImpulse term by term; only the loads and stores of the bodies between
// the points go. Solvers run side by side interleave their constraints point
// by point, so that the processor has the next island's work at hand while
// one island's chain of dependent steps runs.
struct SVelocityLane {
  void Load(rbContactConstraint* constraint) {
    c = constraint;
    const rbBody* b1 = c->body1;
    const rbBody* b2 = c->body2;
    v1 = b1->m_linearVelocity;
    w1 = b1->m_angularVelocity;
    v2 = b2->m_linearVelocity;
    w2 = b2->m_angularVelocity;
    invMass1 = b1->m_invMass;
    invI1 = b1->m_invI;
    invMass2 = b2->m_invMass;
    invI2 = b2->m_invI;
    normal = c->normal;
    tangent = rbCross(normal, 1.0f);
    pointCount = c->pointCount;
  }

  void Store() const {
    c->body1->m_linearVelocity = v1;
    c->body1->m_angularVelocity = w1;
    c->body2->m_linearVelocity = v2;
    c->body2->m_angularVelocity = w2;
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
// constraint's points are solved; its matrix is rebuilt only when the
// rotation changed a bit, as RebuildRotationIfTurned does.
struct SPose {
  void Load(const rbBody* b) {
    position = b->m_position;
    rotation = b->m_rotation;
    R = b->m_R;
    invMass = b->m_invMass;
    invI = b->m_invI;
  }

  void Store(rbBody* b) const {
    b->m_position = position;
    b->m_rotation = rotation;
    b->m_R = R;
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

}  // namespace

rbContactSolver::rbContactSolver(rbContact** contacts, int32_t contactCount,
                                 rbStackAllocator* allocator, rbUse use,
                                 rbContactConstraint* memory) {
  m_allocator = allocator;
  m_ownMemory = memory == nullptr;
  m_constraintCount = CountConstraints(contacts, contactCount);

  if (memory) {
    m_constraints = memory;
  } else {
    m_constraints = static_cast<rbContactConstraint*>(m_allocator->Allocate(
        m_constraintCount * static_cast<int32_t>(sizeof(rbContactConstraint))));
  }

  const bool forVelocities = use == e_velocitiesAndPositions;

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

        // Position correction reads none of the rest.
        if (!forVelocities) continue;

        ccp->r1 = rbMul(b1->m_R, ccp->localAnchor1);
        ccp->r2 = rbMul(b2->m_R, ccp->localAnchor2);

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
  if (m_ownMemory) m_allocator->Free(m_constraints);
}

int32_t rbContactSolver::CountConstraints(rbContact* const* contacts, int32_t contactCount) {
  int32_t count = 0;
  for (int32_t i = 0; i < contactCount; ++i) count += contacts[i]->m_manifoldCount;
  return count;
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
        ApplyImpulse(b1, ccp->r1, b2, ccp->r2, P);
      }
    } else {
      for (int32_t j = 0; j < c->pointCount; ++j) {
        c->points[j].normalImpulse = 0.0f;
        c->points[j].tangentImpulse = 0.0f;
      }
    }
  }
}

namespace {

// One constraint's normal then friction impulses, on the bodies directly
// (the bodies may be one and the same).
void SolveVelocityOnBodies(rbContactConstraint* c) {
  rbBody* b1 = c->body1;
  rbBody* b2 = c->body2;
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

}  // namespace

void rbContactSolver::SolveVelocityConstraints() {
  rbContactSolver* self = this;
  SolveVelocityConstraintsTogether(&self, 1);
}

void rbContactSolver::SolveVelocityConstraintsTogether(rbContactSolver* const* solvers,
                                                       int32_t count) {
  count = rbMin(count, static_cast<int32_t>(e_maxTogether));
  int32_t longest = 0;
  for (int32_t k = 0; k < count; ++k) longest = rbMax(longest, solvers[k]->m_constraintCount);

  SVelocityLane lanes[e_maxTogether];
  for (int32_t i = 0; i < longest; ++i) {
    int32_t laneCount = 0;
    for (int32_t k = 0; k < count; ++k) {
      if (i >= solvers[k]->m_constraintCount) continue;
      rbContactConstraint* c = solvers[k]->m_constraints + i;
      if (c->body1 == c->body2) {
        SolveVelocityOnBodies(c);
      } else {
        lanes[laneCount++].Load(c);
      }
    }

    for (int32_t j = 0; j < rb_maxManifoldPoints; ++j) {
      for (int32_t l = 0; l < laneCount; ++l) {
        if (j < lanes[l].pointCount) lanes[l].SolveNormal(j);
      }
    }
    for (int32_t j = 0; j < rb_maxManifoldPoints; ++j) {
      for (int32_t l = 0; l < laneCount; ++l) {
        if (j < lanes[l].pointCount) lanes[l].SolveTangent(j);
      }
    }
    for (int32_t l = 0; l < laneCount; ++l) lanes[l].Store();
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

namespace {

// The new total of the point's correction impulse for the separation found;
// returns by how much it grew.
float CorrectionImpulse(rbContactConstraintPoint* ccp, float separation) {
  float C =
      rb_contactBaumgarte * rbClamp(separation + rb_linearSlop, -rb_maxLinearCorrection, 0.0f);

  float dImpulse = -ccp->normalMass * C;
  float impulse0 = ccp->positionImpulse;
  ccp->positionImpulse = rbMax(impulse0 + dImpulse, 0.0f);
  return ccp->positionImpulse - impulse0;
}

}  // namespace

namespace {

// Position correction of a constraint whose two bodies are one: every write
// must be seen by the next read.
float SolvePositionOnBodies(rbContactConstraint* c, float minSeparation) {
  rbBody* b1 = c->body1;
  rbBody* b2 = c->body2;
  rbVec2 normal = c->normal;
  float invMass1 = b1->m_invMass;
  float invI1 = b1->m_invI;
  float invMass2 = b2->m_invMass;
  float invI2 = b2->m_invI;
  for (int32_t j = 0; j < c->pointCount; ++j) {
    rbContactConstraintPoint* ccp = c->points + j;

    rbVec2 r1 = rbMul(b1->m_R, ccp->localAnchor1);
    rbVec2 r2 = rbMul(b2->m_R, ccp->localAnchor2);
    rbVec2 p1 = b1->m_position + r1;
    rbVec2 p2 = b2->m_position + r2;

    float separation = rbDot(p2 - p1, normal) + ccp->separation;
    minSeparation = rbMin(minSeparation, separation);

    rbVec2 impulse = CorrectionImpulse(ccp, separation) * normal;

    const float rotation1 = b1->m_rotation;
    b1->m_position -= invMass1 * impulse;
    b1->m_rotation -= invI1 * rbCross(r1, impulse);
    RebuildRotationIfTurned(b1, rotation1);

    const float rotation2 = b2->m_rotation;
    b2->m_position += invMass2 * impulse;
    b2->m_rotation += invI2 * rbCross(r2, impulse);
    RebuildRotationIfTurned(b2, rotation2);
  }
  return minSeparation;
}

// One constraint of two different bodies during a position iteration, the
// counterpart of SVelocityLane.
struct SPositionLane {
  void Load(rbContactConstraint* constraint, float* minSeparationOfSolver) {
    c = constraint;
    pose1.Load(c->body1);
    pose2.Load(c->body2);
    normal = c->normal;
    pointCount = c->pointCount;
    minSeparation = minSeparationOfSolver;
  }

  void Store() const {
    pose1.Store(c->body1);
    pose2.Store(c->body2);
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
  SPose pose1;
  SPose pose2;
  rbVec2 normal;
  int32_t pointCount;
  float* minSeparation;
};

}  // namespace

bool rbContactSolver::SolvePositionConstraints() {
  rbContactSolver* self = this;
  const bool active = true;
  bool okay = false;
  SolvePositionConstraintsTogether(&self, 1, &active, &okay);
  return okay;
}

void rbContactSolver::SolvePositionConstraintsTogether(rbContactSolver* const* solvers,
                                                       int32_t count, const bool* active,
                                                       bool* okay) {
  count = rbMin(count, static_cast<int32_t>(e_maxTogether));
  float minSeparations[e_maxTogether];
  int32_t longest = 0;
  for (int32_t k = 0; k < count; ++k) {
    minSeparations[k] = 0.0f;
    if (active[k]) longest = rbMax(longest, solvers[k]->m_constraintCount);
  }

  SPositionLane lanes[e_maxTogether];
  for (int32_t i = 0; i < longest; ++i) {
    int32_t laneCount = 0;
    for (int32_t k = 0; k < count; ++k) {
      if (!active[k] || i >= solvers[k]->m_constraintCount) continue;
      rbContactConstraint* c = solvers[k]->m_constraints + i;
      if (c->body1 == c->body2) {
        minSeparations[k] = SolvePositionOnBodies(c, minSeparations[k]);
      } else {
        lanes[laneCount++].Load(c, minSeparations + k);
      }
    }

    for (int32_t j = 0; j < rb_maxManifoldPoints; ++j) {
      for (int32_t l = 0; l < laneCount; ++l) {
        if (j < lanes[l].pointCount) lanes[l].Solve(j);
      }
    }
    for (int32_t l = 0; l < laneCount; ++l) lanes[l].Store();
  }

  for (int32_t k = 0; k < count; ++k) okay[k] = minSeparations[k] >= -rb_linearSlop;
}

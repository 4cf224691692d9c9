/*
 * Turns each manifold of the given contacts into a constraint and iterates impulses over those
 * constraints until velocities and positions agree with them. The constructor takes a snapshot of
 * contact geometry, effective masses and carried-over impulses; the passes then change only the
 * constraints and the packed body arrays. Calls without arrays copy the solver's own bodies in,
 * run the packed version and copy the results out. Velocity work runs PreSolve, then the
 * iterations, then PostSolve, which writes the accumulated impulses back into the manifolds.
 * Constraints are solved in array order, each seeing the results of those before it, so reordering
 * them changes the outcome.
 */
#include "Dynamics/Contacts/rbContactSolver.h"

#include <cstring>

#include "Collision/Shapes/rbShape.h"
#include "Common/rbStackAllocator.h"
#include "Dynamics/Contacts/rbContact.h"
#include "Dynamics/Contacts/rbContactSteps.h"
#include "Dynamics/rbBody.h"
#include "Dynamics/rbWorld.h"

using namespace rbContactSteps;

namespace {

// Velocity of body 2's point r2 relative to body 1's point r1.
rbVec2 RelativeVelocity(const rbBody* b1, const rbVec2& r1, const rbBody* b2, const rbVec2& r2) {
  // Reads the bodies themselves, not packed copies, because the constructor needs the approach
  // speed before any array is filled.
  return b2->m_linearVelocity + rbCross(b2->m_angularVelocity, r2) - b1->m_linearVelocity -
         rbCross(b1->m_angularVelocity, r1);
}

// The place of the body among the solver's own, added when new.
int32_t OwnIndex(rbBody** bodies, int32_t* count, rbBody* body) {
  // A linear search, so a body shared by several contacts gets one packed entry and every impulse
  // on it lands in the same place.
  for (int32_t i = 0; i < *count; ++i) {
    if (bodies[i] == body) return i;
  }
  bodies[*count] = body;
  return (*count)++;
}

// Stack allocations follow each other; each is kept a multiple of 16 bytes.
int32_t RoundedBytes(int32_t count, size_t size) {
  // For example, 3 entries of 8 bytes make 24, and (24 + 15) & ~15 gives 32; a count of zero stays
  // 0.
  return (count * static_cast<int32_t>(size) + 15) & ~15;
}

}  // namespace

rbContactSolver::rbContactSolver(rbContact** contacts, int32_t contactCount,
                                 rbStackAllocator* allocator, rbUse use,
                                 rbContactConstraint* memory, const int32_t* bodyIndices) {
  m_allocator = allocator;
  // Remembered for the destructor, which frees the constraints only if they came from the
  // allocator here.
  m_ownMemory = memory == nullptr;
  m_constraintCount = CountConstraints(contacts, contactCount);

  if (memory) {
    m_constraints = memory;
  } else {
    m_constraints = static_cast<rbContactConstraint*>(m_allocator->Allocate(
        m_constraintCount * static_cast<int32_t>(sizeof(rbContactConstraint))));
  }

  // With e_positionsOnly the fields r1, r2, tangentMass and velocityBias stay unset, so such a
  // solver must not run the velocity calls.
  const bool forVelocities = use == e_velocitiesAndPositions;

  if (!bodyIndices) {
    // A contact adds at most two bodies and is only looked at when it has a manifold, so two
    // places per constraint always suffice: 3 constraints need at most 6.
    const int32_t capacity = 2 * m_constraintCount;
    m_ownBodies =
        static_cast<rbBody**>(m_allocator->Allocate(RoundedBytes(capacity, sizeof(rbBody*))));
    m_ownVelocities = static_cast<rbSolverVelocity*>(
        m_allocator->Allocate(RoundedBytes(capacity, sizeof(rbSolverVelocity))));
    m_ownPoses = static_cast<rbSolverPose*>(
        m_allocator->Allocate(RoundedBytes(capacity, sizeof(rbSolverPose))));
  }

  int32_t count = 0;
  for (int32_t i = 0; i < contactCount; ++i) {
    rbContact* contact = contacts[i];
    rbBody* b1 = contact->m_shape1->m_body;
    rbBody* b2 = contact->m_shape2->m_body;
    int32_t manifoldCount = contact->m_manifoldCount;
    rbManifold* manifolds = contact->GetManifolds();
    float friction = contact->m_friction;
    float restitution = contact->m_restitution;
    int32_t index1 = 0;
    int32_t index2 = 0;
    if (bodyIndices) {
      // The pairs are indexed by contact, not by constraint, so contacts without manifolds still
      // take up their two places.
      index1 = bodyIndices[2 * i];
      index2 = bodyIndices[2 * i + 1];
    } else if (manifoldCount > 0) {
      index1 = OwnIndex(m_ownBodies, &m_ownBodyCount, b1);
      index2 = OwnIndex(m_ownBodies, &m_ownBodyCount, b2);
    }

    for (int32_t j = 0; j < manifoldCount; ++j) {
      rbManifold* manifold = manifolds + j;
      const rbVec2 normal = manifold->normal;
      const rbVec2 tangent = rbCross(normal, 1.0f);

      rbContactConstraint* c = m_constraints + count;
      c->body1 = b1;
      c->body2 = b2;
      c->index1 = index1;
      c->index2 = index2;
      // The pointer is kept because PostSolve writes through it; the manifolds must stay where
      // they are until then.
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
        // Starts at zero and then accumulates over all position iterations of this solver, which
        // lets a later iteration take back part of an earlier push.
        ccp->positionImpulse = 0.0f;

        rbVec2 r1 = cp->position - b1->m_position;
        rbVec2 r2 = cp->position - b2->m_position;
        // Both anchors come from the same world point, so they coincide until a body moves;
        // position iterations add their later drift along the normal to the stored separation.
        ccp->localAnchor1 = rbMulT(b1->m_R, r1);
        ccp->localAnchor2 = rbMulT(b2->m_R, r2);

        float r1Sqr = rbDot(r1, r1);
        float r2Sqr = rbDot(r2, r2);

        float rn1 = rbDot(r1, normal);
        float rn2 = rbDot(r2, normal);
        float kNormal = b1->m_invMass + b2->m_invMass;
        // For a unit normal, r·r - (r·n)² is the squared lever arm. With r1 = (3, 4) and normal
        // (0, 1) it is 25 - 16 = 9; inverse mass 0.5 and inverse inertia 0.1 against a static body
        // then give kNormal = 0.5 + 0.9 = 1.4. A static body's zero inverses add nothing, so at
        // least one body must be movable.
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
        // A gap of 0.01 gives a bias of -0.6: an approach at 0.5 leaves vn - bias = 0.1 and needs
        // no impulse, while a faster one is slowed to 0.6. Penetration gets no bias here and is
        // left to the position pass.
        if (ccp->separation > 0.0f) ccp->velocityBias = -60.0f * ccp->separation;

        float vRel = rbDot(c->normal, RelativeVelocity(b1, r1, b2, r2));
        // Measured now, before PreSolve changes any velocity. If vRel = -4 is beyond the
        // threshold, restitution 0.5 adds +2, the separating speed the iterations then aim for.
        if (vRel < -rb_velocityThreshold) ccp->velocityBias += -c->restitution * vRel;
      }

      ++count;
    }
  }
}

rbContactSolver::~rbContactSolver() {
  // Freed in the reverse of the order of allocation, as the stack allocator needs; the constraints
  // were allocated first and go last.
  if (m_ownBodies) {
    m_allocator->Free(m_ownPoses);
    m_allocator->Free(m_ownVelocities);
    m_allocator->Free(m_ownBodies);
  }
  if (m_ownMemory) m_allocator->Free(m_constraints);
}

void rbContactSolver::PackOwnVelocities() const {
  for (int32_t i = 0; i < m_ownBodyCount; ++i) {
    const rbBody* b = m_ownBodies[i];
    // The inverse masses travel along but are never copied back; only the velocities are results.
    m_ownVelocities[i] = {b->m_linearVelocity, b->m_angularVelocity, b->m_invMass, b->m_invI};
  }
}

void rbContactSolver::UnpackOwnVelocities() const {
  for (int32_t i = 0; i < m_ownBodyCount; ++i) {
    m_ownBodies[i]->m_linearVelocity = m_ownVelocities[i].v;
    m_ownBodies[i]->m_angularVelocity = m_ownVelocities[i].w;
  }
}

void rbContactSolver::PackOwnPoses() const {
  for (int32_t i = 0; i < m_ownBodyCount; ++i) {
    const rbBody* b = m_ownBodies[i];
    // R must match the rotation here, since the solving steps rebuild it only when the rotation
    // changes.
    m_ownPoses[i] = {b->m_position, b->m_rotation, b->m_invMass, b->m_invI, b->m_R};
  }
}

void rbContactSolver::UnpackOwnPoses() const {
  for (int32_t i = 0; i < m_ownBodyCount; ++i) {
    m_ownBodies[i]->m_position = m_ownPoses[i].position;
    m_ownBodies[i]->m_rotation = m_ownPoses[i].rotation;
    m_ownBodies[i]->m_R = m_ownPoses[i].R;
  }
}

void rbContactSolver::PreSolve() {
  PackOwnVelocities();
  PreSolve(m_ownVelocities);
  UnpackOwnVelocities();
}

void rbContactSolver::SolveVelocityConstraints() {
  PackOwnVelocities();
  SolveVelocityConstraints(m_ownVelocities);
  UnpackOwnVelocities();
}

bool rbContactSolver::SolvePositionConstraints() {
  PackOwnPoses();
  const bool okay = SolvePositionConstraints(m_ownPoses);
  // Poses are copied back even when the answer is false, so that the next iteration continues from
  // them.
  UnpackOwnPoses();
  return okay;
}

int32_t rbContactSolver::CountConstraints(rbContact* const* contacts, int32_t contactCount) {
  int32_t count = 0;
  for (int32_t i = 0; i < contactCount; ++i) count += contacts[i]->m_manifoldCount;
  return count;
}

void rbContactSolver::PreSolve(rbSolverVelocity* bodies) {
  for (int32_t i = 0; i < m_constraintCount; ++i) {
    rbContactConstraint* c = m_constraints + i;
    rbSolverVelocity* b1 = bodies + c->index1;
    rbSolverVelocity* b2 = bodies + c->index2;
    rbVec2 normal = c->normal;
    rbVec2 tangent = rbCross(normal, 1.0f);

    if (rbWorld::s_enableWarmStarting) {
      for (int32_t j = 0; j < c->pointCount; ++j) {
        rbContactConstraintPoint* ccp = c->points + j;
        // The old totals are applied as they are and stay in the points, so the iterations clamp
        // the running total, not each single change.
        rbVec2 P = ccp->normalImpulse * normal + ccp->tangentImpulse * tangent;
        ApplyImpulse(b1, ccp->r1, b2, ccp->r2, P);
      }
    } else {
      for (int32_t j = 0; j < c->pointCount; ++j) {
        // Without warm starting the totals must begin at zero, or the iterations would count
        // impulses that no body has received.
        c->points[j].normalImpulse = 0.0f;
        c->points[j].tangentImpulse = 0.0f;
      }
    }
  }
}

namespace {

// The constraints one after the other, with no other solver beside.
void SolveVelocityRange(rbContactConstraint* constraints, int32_t count, rbSolverVelocity* bodies) {
  SVelocityLane lane;
  for (int32_t i = 0; i < count; ++i) {
    rbContactConstraint* c = constraints + i;
    // A lane holds separate copies of the two bodies; if both were the same body, storing the
    // second would overwrite what the first received.
    if (c->index1 == c->index2) {
      SolveVelocityOnBodies(c, bodies);
      continue;
    }
    lane.Load(c, bodies);
    // Normal impulses come first because the friction limit of each point is taken from its normal
    // impulse as just updated.
    for (int32_t j = 0; j < lane.pointCount; ++j) lane.SolveNormal(j);
    for (int32_t j = 0; j < lane.pointCount; ++j) lane.SolveTangent(j);
    // Must happen before the next Load, as the next constraint may move one of these bodies.
    lane.Store();
  }
}

}  // namespace

void rbContactSolver::SolveVelocityConstraints(rbSolverVelocity* bodies) {
  SolveVelocityRange(m_constraints, m_constraintCount, bodies);
}

void rbContactSolver::PostSolve() {
  for (int32_t i = 0; i < m_constraintCount; ++i) {
    rbContactConstraint* c = m_constraints + i;
    rbManifold* m = c->manifold;
    for (int32_t j = 0; j < c->pointCount; ++j) {
      // Totals are handed over, not the last iteration's changes, so a warm start can apply them
      // in one go.
      m->points[j].normalImpulse = c->points[j].normalImpulse;
      m->points[j].tangentImpulse = c->points[j].tangentImpulse;
    }
  }
}

namespace {

// The constraints one after the other, with no other solver beside; returns
// the smallest separation, starting from the one given.
float SolvePositionRange(rbContactConstraint* constraints, int32_t count, rbSolverPose* bodies,
                         float minSeparation) {
  SPositionLane lane;
  for (int32_t i = 0; i < count; ++i) {
    rbContactConstraint* c = constraints + i;
    if (c->index1 == c->index2) {
      minSeparation = SolvePositionOnBodies(c, minSeparation, bodies);
      continue;
    }
    // The lane gets a pointer to the running minimum and lowers it point by point, so nothing has
    // to be collected after Store.
    lane.Load(c, &minSeparation, bodies);
    for (int32_t j = 0; j < lane.pointCount; ++j) lane.Solve(j);
    lane.Store();
  }
  return minSeparation;
}

}  // namespace

bool rbContactSolver::SolvePositionConstraints(rbSolverPose* bodies) {
  // Starting from 0 makes a solver without constraints answer true, and gaps never raise the
  // minimum. Each separation is taken before its own correction, so false means that a point was
  // too deep when visited, even if this pass has since pushed it out.
  return SolvePositionRange(m_constraints, m_constraintCount, bodies, 0.0f) >= -rb_linearSlop;
}

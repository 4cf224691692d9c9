#include "Dynamics/Contacts/rbContactSolver.h"

#include <cstring>

#include "Collision/Shapes/rbShape.h"
#include "Common/rbStackAllocator.h"
#include "Dynamics/Contacts/rbContact.h"
#include "Dynamics/rbBody.h"
#include "Dynamics/rbWorld.h"

namespace {

// Velocity of body 2's point r2 relative to body 1's point r1.
rbVec2 RelativeVelocity(const rbBody* b1, const rbVec2& r1, const rbBody* b2, const rbVec2& r2) {
  return b2->m_linearVelocity + rbCross(b2->m_angularVelocity, r2) - b1->m_linearVelocity -
         rbCross(b1->m_angularVelocity, r1);
}

rbVec2 RelativeVelocity(const rbSolverVelocity* b1, const rbVec2& r1, const rbSolverVelocity* b2,
                        const rbVec2& r2) {
  return b2->v + rbCross(b2->w, r2) - b1->v - rbCross(b1->w, r1);
}

// Impulse P at the contact point: body 1 takes -P, body 2 takes +P.
void ApplyImpulse(rbSolverVelocity* b1, const rbVec2& r1, rbSolverVelocity* b2, const rbVec2& r2,
                  const rbVec2& P) {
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

// The place of the body among the solver's own, added when new.
int32_t OwnIndex(rbBody** bodies, int32_t* count, rbBody* body) {
  for (int32_t i = 0; i < *count; ++i) {
    if (bodies[i] == body) return i;
  }
  bodies[*count] = body;
  return (*count)++;
}

// Stack allocations follow each other; each is kept a multiple of 16 bytes.
int32_t RoundedBytes(int32_t count, size_t size) {
  return (count * static_cast<int32_t>(size) + 15) & ~15;
}

}  // namespace

rbContactSolver::rbContactSolver(rbContact** contacts, int32_t contactCount,
                                 rbStackAllocator* allocator, rbUse use,
                                 rbContactConstraint* memory, const int32_t* bodyIndices) {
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

  if (!bodyIndices) {
    const int32_t capacity = 2 * m_constraintCount;
    m_ownBodies = static_cast<rbBody**>(
        m_allocator->Allocate(RoundedBytes(capacity, sizeof(rbBody*))));
    m_ownVelocities = static_cast<rbSolverVelocity*>(
        m_allocator->Allocate(RoundedBytes(capacity, sizeof(rbSolverVelocity))));
    m_ownPoses =
        static_cast<rbSolverPose*>(m_allocator->Allocate(RoundedBytes(capacity, sizeof(rbSolverPose))));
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

// One constraint's normal then friction impulses, on the packed bodies
// directly (the bodies may be one and the same).
void SolveVelocityOnBodies(rbContactConstraint* c, rbSolverVelocity* bodies) {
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

// The constraints one after the other, with no other solver beside.
void SolveVelocityRange(rbContactConstraint* constraints, int32_t count, rbSolverVelocity* bodies) {
  SVelocityLane lane;
  for (int32_t i = 0; i < count; ++i) {
    rbContactConstraint* c = constraints + i;
    if (c->index1 == c->index2) {
      SolveVelocityOnBodies(c, bodies);
      continue;
    }
    lane.Load(c, bodies);
    for (int32_t j = 0; j < lane.pointCount; ++j) lane.SolveNormal(j);
    for (int32_t j = 0; j < lane.pointCount; ++j) lane.SolveTangent(j);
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
float SolvePositionOnBodies(rbContactConstraint* c, float minSeparation, rbSolverPose* bodies) {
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

}  // namespace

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
    lane.Load(c, &minSeparation, bodies);
    for (int32_t j = 0; j < lane.pointCount; ++j) lane.Solve(j);
    lane.Store();
  }
  return minSeparation;
}

}  // namespace

bool rbContactSolver::SolvePositionConstraints(rbSolverPose* bodies) {
  return SolvePositionRange(m_constraints, m_constraintCount, bodies, 0.0f) >= -rb_linearSlop;
}

void rbContactSchedule::Build(rbContactSolver* const* solvers, int32_t count,
                              rbBody* const* bodies, const int32_t* bodyStart, int32_t rounds) {
  m_solverCount = rbMin(count, static_cast<int32_t>(e_maxSolvers));
  int32_t constraintCount = 0;
  for (int32_t k = 0; k < m_solverCount; ++k) {
    m_solvers[k] = solvers[k];
    constraintCount += solvers[k]->m_constraintCount;
  }
  rounds = rbMax(rounds, 0);
  const int32_t entryCount = constraintCount * rounds;
  const int32_t bodyCount = bodyStart[m_solverCount];
  m_lastLevel.assign(static_cast<size_t>(bodyCount), -1);
  m_levels.resize(static_cast<size_t>(entryCount));

  // Each entry's level, and how many entries each level has.
  m_levelStart.clear();
  int32_t n = 0;
  for (int32_t round = 0; round < rounds; ++round) {
    for (int32_t k = 0; k < m_solverCount; ++k) {
      const rbContactSolver* solver = m_solvers[k];
      for (int32_t i = 0; i < solver->m_constraintCount; ++i, ++n) {
        const rbContactConstraint* c = solver->m_constraints + i;
        const int32_t b1 = bodyStart[k] + c->index1;
        const int32_t b2 = bodyStart[k] + c->index2;
        const bool moves1 = !bodies[b1]->IsStatic();
        const bool moves2 = !bodies[b2]->IsStatic();
        int32_t level = 0;
        if (moves1) level = rbMax(level, m_lastLevel[b1] + 1);
        if (moves2) level = rbMax(level, m_lastLevel[b2] + 1);
        // A constraint without moving bodies still waits for its own turn
        // of the round before.
        if (!moves1 && !moves2 && round > 0) level = m_levels[n - constraintCount] + 1;
        if (moves1) m_lastLevel[b1] = level;
        if (moves2) m_lastLevel[b2] = level;
        m_levels[n] = level;
        if (static_cast<size_t>(level) + 1 >= m_levelStart.size())
          m_levelStart.resize(level + 2, 0);
        ++m_levelStart[level + 1];
      }
    }
  }
  for (size_t l = 1; l < m_levelStart.size(); ++l) m_levelStart[l] += m_levelStart[l - 1];

  // The entries by level, each level in round, solver and constraint order.
  m_entries.resize(static_cast<size_t>(entryCount));
  m_lastLevel.assign(m_levelStart.begin(), m_levelStart.end());
  n = 0;
  for (int32_t round = 0; round < rounds; ++round) {
    for (int32_t k = 0; k < m_solverCount; ++k) {
      rbContactSolver* solver = m_solvers[k];
      for (int32_t i = 0; i < solver->m_constraintCount; ++i, ++n) {
        const int32_t slot = m_lastLevel[m_levels[n]]++;
        m_entries[slot].constraint = solver->m_constraints + i;
        m_entries[slot].solver = k;
      }
    }
  }
}

void rbContactSchedule::SolveVelocities(rbSolverVelocity* const* packed) const {
  SVelocityLane lanes[e_maxSolvers];
  const int32_t levelCount = static_cast<int32_t>(m_levelStart.size()) - 1;
  for (int32_t level = 0; level < levelCount; ++level) {
    const int32_t end = m_levelStart[level + 1];
    for (int32_t e = m_levelStart[level]; e < end;) {
      int32_t laneCount = 0;
      for (; e < end && laneCount < e_maxSolvers; ++e) {
        rbContactConstraint* c = m_entries[e].constraint;
        rbSolverVelocity* bodies = packed[m_entries[e].solver];
        if (c->index1 == c->index2) {
          SolveVelocityOnBodies(c, bodies);
        } else {
          lanes[laneCount++].Load(c, bodies);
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
}

void rbContactSchedule::SolvePositions(rbSolverPose* const* packed, const bool* active,
                                       bool* okay) const {
  SPositionLane lanes[e_maxSolvers];
  float unused = 0.0f;
  const int32_t levelCount = static_cast<int32_t>(m_levelStart.size()) - 1;
  for (int32_t level = 0; level < levelCount; ++level) {
    const int32_t end = m_levelStart[level + 1];
    for (int32_t e = m_levelStart[level]; e < end;) {
      int32_t laneCount = 0;
      for (; e < end && laneCount < e_maxSolvers; ++e) {
        const int32_t k = m_entries[e].solver;
        if (!active[k]) continue;
        rbContactConstraint* c = m_entries[e].constraint;
        if (c->index1 == c->index2) {
          SolvePositionOnBodies(c, 0.0f, packed[k]);
        } else {
          lanes[laneCount++].Load(c, &unused, packed[k]);
        }
      }
      for (int32_t j = 0; j < rb_maxManifoldPoints; ++j) {
        for (int32_t l = 0; l < laneCount; ++l) {
          if (j < lanes[l].pointCount) lanes[l].Solve(j);
        }
      }
      for (int32_t l = 0; l < laneCount; ++l) lanes[l].Store();
    }
  }

  // The smallest separation of each solver, taken in its own order as a
  // solver alone takes it.
  for (int32_t k = 0; k < m_solverCount; ++k) {
    if (!active[k]) continue;
    const rbContactSolver* solver = m_solvers[k];
    float minSeparation = 0.0f;
    for (int32_t i = 0; i < solver->m_constraintCount; ++i) {
      const rbContactConstraint* c = solver->m_constraints + i;
      for (int32_t j = 0; j < c->pointCount; ++j)
        minSeparation = rbMin(minSeparation, c->points[j].currentSeparation);
    }
    okay[k] = minSeparation >= -rb_linearSlop;
  }
}

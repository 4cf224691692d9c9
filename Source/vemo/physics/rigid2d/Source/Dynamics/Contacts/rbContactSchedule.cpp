#include "Dynamics/Contacts/rbContactSchedule.h"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

#include "Dynamics/Contacts/rbContactSteps.h"
#include "Dynamics/rbBody.h"

using namespace rbContactSteps;

namespace {

// Grows the vector to at least n elements; it never shrinks, so that the
// next use of the memory does not fill it again.
template <typename T>
T* AtLeast(std::vector<T>* v, size_t n) {
  if (v->size() < n) v->resize(n);
  return v->data();
}

}  // namespace

int32_t rbContactSchedule::Build(rbContactSolver* const* solvers, int32_t count,
                                 rbBody* const* bodies, const int32_t* bodyStart,
                                 int32_t maxRounds) {
  m_solverCount = rbMin(count, static_cast<int32_t>(e_maxSolvers));
  int32_t constraintCount = 0;
  int32_t longest = 0;
  for (int32_t k = 0; k < m_solverCount; ++k) {
    m_solvers[k] = solvers[k];
    constraintCount += solvers[k]->m_constraintCount;
    longest = rbMax(longest, solvers[k]->m_constraintCount);
  }
  maxRounds = rbMax(maxRounds, 1);

  // Several islands of much the same size side by side already: their
  // constraints are taken by place, the first of each island, then the
  // second of each, and so on, with no levels to work out.
  m_byPlace = constraintCount >= e_wideEnough * longest;
  if (m_byPlace) {
    m_entryCount = constraintCount;
    m_levelCount = longest;
    return 1;
  }

  // Each constraint's two bodies by their place among all the solvers'
  // bodies, -1 for a static one.
  int32_t* places = AtLeast(&m_places, 2 * static_cast<size_t>(constraintCount));
  {
    int32_t n = 0;
    for (int32_t k = 0; k < m_solverCount; ++k) {
      const rbContactSolver* solver = m_solvers[k];
      for (int32_t i = 0; i < solver->m_constraintCount; ++i, n += 2) {
        const rbContactConstraint* c = solver->m_constraints + i;
        const int32_t b1 = bodyStart[k] + c->index1;
        const int32_t b2 = bodyStart[k] + c->index2;
        places[n] = bodies[b1]->IsStatic() ? -1 : b1;
        places[n + 1] = bodies[b2]->IsStatic() ? -1 : b2;
      }
    }
  }

  const int32_t bodyCount = bodyStart[m_solverCount];
  int32_t* levels =
      AtLeast(&m_levels, static_cast<size_t>(constraintCount) * static_cast<size_t>(maxRounds));

  // Each entry's level, round after round; where the first round alone is
  // wide enough, it is the only one. Each level's entries are counted as the
  // levels are found (starts[l + 1] counts level l's; no level is more than
  // one past the levels before it, and there are no more levels than
  // entries).
  int32_t levelCount = 0;
  int32_t rounds = maxRounds;
  int32_t* starts = AtLeast(
      &m_levelStart, static_cast<size_t>(constraintCount) * static_cast<size_t>(maxRounds) + 1);
  starts[0] = 0;
  {
    // m_lastLevel serves again below, grown for the levels: no pointer into
    // it outlives this block.
    int32_t* last = AtLeast(&m_lastLevel, static_cast<size_t>(bodyCount));
    for (int32_t i = 0; i < bodyCount; ++i) last[i] = -1;
    for (int32_t round = 0, n = 0; round < rounds; ++round) {
      for (int32_t i = 0; i < constraintCount; ++i, ++n) {
        const int32_t b1 = places[2 * i];
        const int32_t b2 = places[2 * i + 1];
        int32_t level = 0;
        if (b1 >= 0) level = rbMax(level, last[b1] + 1);
        if (b2 >= 0) level = rbMax(level, last[b2] + 1);
        // A constraint without moving bodies still waits for its own turn
        // of the round before.
        if (b1 < 0 && b2 < 0 && round > 0) level = levels[n - constraintCount] + 1;
        if (b1 >= 0) last[b1] = level;
        if (b2 >= 0) last[b2] = level;
        levels[n] = level;
        if (level == levelCount) starts[++levelCount] = 0;
        ++starts[level + 1];
      }
      if (round == 0 && constraintCount >= e_wideEnough * levelCount) rounds = 1;
    }
  }
  m_entryCount = constraintCount * rounds;
  m_levelCount = levelCount;
  for (int32_t l = 1; l <= levelCount; ++l) starts[l] += starts[l - 1];

  // The entries by level, each level in round, solver and constraint order.
  SEntry* entries = AtLeast(&m_entries, static_cast<size_t>(m_entryCount));
  int32_t* next = AtLeast(&m_lastLevel, static_cast<size_t>(levelCount));
  for (int32_t l = 0; l < levelCount; ++l) next[l] = starts[l];
  for (int32_t round = 0, n = 0; round < rounds; ++round) {
    for (int32_t k = 0; k < m_solverCount; ++k) {
      rbContactSolver* solver = m_solvers[k];
      for (int32_t i = 0; i < solver->m_constraintCount; ++i, ++n) {
        SEntry& entry = entries[next[levels[n]]++];
        entry.constraint = i;
        entry.solver = k;
      }
    }
  }

  return rounds;
}

namespace {

// Loaded lanes of independent constraints in lockstep, point by point, then
// stored.
inline void SolveVelocityLanes(SVelocityLane* lanes, int32_t n) {
  for (int32_t j = 0; j < rb_maxManifoldPoints; ++j) {
    for (int32_t l = 0; l < n; ++l) {
      if (j < lanes[l].pointCount) lanes[l].SolveNormal(j);
    }
  }
  for (int32_t j = 0; j < rb_maxManifoldPoints; ++j) {
    for (int32_t l = 0; l < n; ++l) {
      if (j < lanes[l].pointCount) lanes[l].SolveTangent(j);
    }
  }
  for (int32_t l = 0; l < n; ++l) lanes[l].Store();
}

// N independent constraints of one level in lockstep, point by point; with N
// fixed the lanes stay in registers.
template <int N>
void SolveVelocityGroup(rbContactConstraint* const* constraints, rbSolverVelocity* const* bodies) {
  SVelocityLane lanes[N];
  for (int l = 0; l < N; ++l) lanes[l].Load(constraints[l], bodies[l]);
  SolveVelocityLanes(lanes, N);
}

#if defined(__SSE2__)

// Four constraints of one level in the four lanes of SSE registers, K sets
// of four side by side. Each lane does the arithmetic of SVelocityLane term
// by term, in the same order and with the same rounding (one IEEE single
// operation for each of the scalar code's, max and min as its ternaries),
// so every body gets the same bits as one constraint after the other gives
// it. A lane whose constraint has fewer points keeps its state through the
// point it lacks.
struct SQuad {
  __m128 x, y, z, w;
};

// The four rows given, four floats each, as four columns.
inline SQuad Columns(const float* r0, const float* r1, const float* r2, const float* r3) {
  SQuad q{_mm_loadu_ps(r0), _mm_loadu_ps(r1), _mm_loadu_ps(r2), _mm_loadu_ps(r3)};
  _MM_TRANSPOSE4_PS(q.x, q.y, q.z, q.w);
  return q;
}

inline __m128 Select(__m128 mask, __m128 a, __m128 b) {
  return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}

inline const float* FirstFloat(const float& x) {
  return &x;
}
inline const float* FirstFloat(const rbVec2& v) {
  return &v.x;
}

// Four floats of point j of each of four constraints, from the member on, as
// four columns.
template <typename T>
SQuad PointColumns(rbContactConstraint* const* c, int32_t j, T rbContactConstraintPoint::*member) {
  return Columns(FirstFloat(c[0]->points[j].*member), FirstFloat(c[1]->points[j].*member),
                 FirstFloat(c[2]->points[j].*member), FirstFloat(c[3]->points[j].*member));
}

// Per point, the lanes whose constraint has it.
inline void PointMasks(rbContactConstraint* const* c, __m128* has) {
  const __m128i counts =
      _mm_setr_epi32(c[0]->pointCount, c[1]->pointCount, c[2]->pointCount, c[3]->pointCount);
  for (int32_t j = 0; j < rb_maxManifoldPoints; ++j)
    has[j] = _mm_castsi128_ps(_mm_cmpgt_epi32(counts, _mm_set1_epi32(j)));
}

struct SVelocityQuad {
  void Load(rbContactConstraint* const* constraints, rbSolverVelocity* const* bodies) {
    for (int l = 0; l < 4; ++l) {
      c[l] = constraints[l];
      b1[l] = bodies[l] + c[l]->index1;
      b2[l] = bodies[l] + c[l]->index2;
    }
    const SQuad q1 = Columns(&b1[0]->v.x, &b1[1]->v.x, &b1[2]->v.x, &b1[3]->v.x);
    v1x = q1.x;
    v1y = q1.y;
    w1 = q1.z;
    invMass1 = q1.w;
    const SQuad q2 = Columns(&b2[0]->v.x, &b2[1]->v.x, &b2[2]->v.x, &b2[3]->v.x);
    v2x = q2.x;
    v2y = q2.y;
    w2 = q2.z;
    invMass2 = q2.w;
    invI1 = _mm_setr_ps(b1[0]->invI, b1[1]->invI, b1[2]->invI, b1[3]->invI);
    invI2 = _mm_setr_ps(b2[0]->invI, b2[1]->invI, b2[2]->invI, b2[3]->invI);
    nx = _mm_setr_ps(c[0]->normal.x, c[1]->normal.x, c[2]->normal.x, c[3]->normal.x);
    ny = _mm_setr_ps(c[0]->normal.y, c[1]->normal.y, c[2]->normal.y, c[3]->normal.y);
    // rbCross(normal, 1.0f)
    tx = _mm_mul_ps(_mm_set1_ps(1.0f), ny);
    ty = _mm_mul_ps(_mm_set1_ps(-1.0f), nx);
    friction = _mm_setr_ps(c[0]->friction, c[1]->friction, c[2]->friction, c[3]->friction);
    PointMasks(c, has);
    for (int32_t j = 0; j < rb_maxManifoldPoints; ++j) {
      const SQuad anchors = PointColumns(c, j, &rbContactConstraintPoint::r1);
      r1x[j] = anchors.x;
      r1y[j] = anchors.y;
      r2x[j] = anchors.z;
      r2y[j] = anchors.w;
      const SQuad impulses = PointColumns(c, j, &rbContactConstraintPoint::normalImpulse);
      normalImpulse[j] = impulses.x;
      tangentImpulse[j] = impulses.y;
      normalMass[j] = impulses.w;
      const SQuad masses = PointColumns(c, j, &rbContactConstraintPoint::tangentMass);
      tangentMass[j] = masses.x;
      velocityBias[j] = masses.z;
    }
  }

  void Store() const {
    // Each lane's body back as the four floats it was read as (its inverse
    // mass unchanged): the next level's loads of the same bodies then take
    // them straight from these stores.
    __m128 out1[4] = {v1x, v1y, w1, invMass1};
    _MM_TRANSPOSE4_PS(out1[0], out1[1], out1[2], out1[3]);
    __m128 out2[4] = {v2x, v2y, w2, invMass2};
    _MM_TRANSPOSE4_PS(out2[0], out2[1], out2[2], out2[3]);
    alignas(16) float normal[rb_maxManifoldPoints][4];
    alignas(16) float tangent[rb_maxManifoldPoints][4];
    for (int32_t j = 0; j < rb_maxManifoldPoints; ++j) {
      _mm_store_ps(normal[j], normalImpulse[j]);
      _mm_store_ps(tangent[j], tangentImpulse[j]);
    }
    // In lane order, as the scalar lanes store: bodies that two lanes share
    // (a static one) end as the last lane leaves them.
    for (int l = 0; l < 4; ++l) {
      _mm_storeu_ps(&b1[l]->v.x, out1[l]);
      _mm_storeu_ps(&b2[l]->v.x, out2[l]);
      for (int32_t j = 0; j < c[l]->pointCount; ++j) {
        c[l]->points[j].normalImpulse = normal[j][l];
        c[l]->points[j].tangentImpulse = tangent[j][l];
      }
    }
  }

  // v2 + rbCross(w2, r2) - v1 - rbCross(w1, r1), dotted with (dx, dy).
  __m128 RelativeAlong(int32_t j, __m128 dx, __m128 dy) const {
    const __m128 minusW2 = _mm_xor_ps(w2, _mm_set1_ps(-0.0f));
    const __m128 minusW1 = _mm_xor_ps(w1, _mm_set1_ps(-0.0f));
    const __m128 relX = _mm_sub_ps(
        _mm_sub_ps(_mm_add_ps(v2x, _mm_mul_ps(minusW2, r2y[j])), v1x), _mm_mul_ps(minusW1, r1y[j]));
    const __m128 relY =
        _mm_sub_ps(_mm_sub_ps(_mm_add_ps(v2y, _mm_mul_ps(w2, r2x[j])), v1y), _mm_mul_ps(w1, r1x[j]));
    return _mm_add_ps(_mm_mul_ps(relX, dx), _mm_mul_ps(relY, dy));
  }

  // The impulse lambda along (dx, dy) at point j, in the lanes that have it.
  void Apply(int32_t j, __m128 lambda, __m128 dx, __m128 dy) {
    const __m128 px = _mm_mul_ps(lambda, dx);
    const __m128 py = _mm_mul_ps(lambda, dy);
    const __m128 mask = has[j];
    v1x = Select(mask, _mm_sub_ps(v1x, _mm_mul_ps(invMass1, px)), v1x);
    v1y = Select(mask, _mm_sub_ps(v1y, _mm_mul_ps(invMass1, py)), v1y);
    const __m128 cross1 = _mm_sub_ps(_mm_mul_ps(r1x[j], py), _mm_mul_ps(r1y[j], px));
    w1 = Select(mask, _mm_sub_ps(w1, _mm_mul_ps(invI1, cross1)), w1);
    v2x = Select(mask, _mm_add_ps(v2x, _mm_mul_ps(invMass2, px)), v2x);
    v2y = Select(mask, _mm_add_ps(v2y, _mm_mul_ps(invMass2, py)), v2y);
    const __m128 cross2 = _mm_sub_ps(_mm_mul_ps(r2x[j], py), _mm_mul_ps(r2y[j], px));
    w2 = Select(mask, _mm_add_ps(w2, _mm_mul_ps(invI2, cross2)), w2);
  }

  void SolveNormal(int32_t j) {
    const __m128 vn = RelativeAlong(j, nx, ny);
    const __m128 minusMass = _mm_xor_ps(normalMass[j], _mm_set1_ps(-0.0f));
    __m128 lambda = _mm_mul_ps(minusMass, _mm_sub_ps(vn, velocityBias[j]));
    const __m128 newImpulse = _mm_max_ps(_mm_add_ps(normalImpulse[j], lambda), _mm_setzero_ps());
    lambda = _mm_sub_ps(newImpulse, normalImpulse[j]);
    Apply(j, lambda, nx, ny);
    normalImpulse[j] = Select(has[j], newImpulse, normalImpulse[j]);
  }

  void SolveTangent(int32_t j) {
    const __m128 vt = RelativeAlong(j, tx, ty);
    const __m128 minusMass = _mm_xor_ps(tangentMass[j], _mm_set1_ps(-0.0f));
    __m128 lambda = _mm_mul_ps(minusMass, vt);
    const __m128 maxFriction = _mm_mul_ps(friction, normalImpulse[j]);
    const __m128 minFriction = _mm_xor_ps(maxFriction, _mm_set1_ps(-0.0f));
    // rbClamp(a, low, high) is rbMax(low, rbMin(a, high)).
    const __m128 newImpulse = _mm_max_ps(
        minFriction, _mm_min_ps(_mm_add_ps(tangentImpulse[j], lambda), maxFriction));
    lambda = _mm_sub_ps(newImpulse, tangentImpulse[j]);
    Apply(j, lambda, tx, ty);
    tangentImpulse[j] = Select(has[j], newImpulse, tangentImpulse[j]);
  }

  rbContactConstraint* c[4];
  rbSolverVelocity* b1[4];
  rbSolverVelocity* b2[4];
  __m128 v1x, v1y, w1, v2x, v2y, w2;
  __m128 invMass1, invI1, invMass2, invI2;
  __m128 nx, ny, tx, ty, friction;
  __m128 has[rb_maxManifoldPoints];
  __m128 r1x[rb_maxManifoldPoints], r1y[rb_maxManifoldPoints];
  __m128 r2x[rb_maxManifoldPoints], r2y[rb_maxManifoldPoints];
  __m128 normalImpulse[rb_maxManifoldPoints], tangentImpulse[rb_maxManifoldPoints];
  __m128 normalMass[rb_maxManifoldPoints], tangentMass[rb_maxManifoldPoints];
  __m128 velocityBias[rb_maxManifoldPoints];
};

static_assert(offsetof(rbContactConstraintPoint, r2) == offsetof(rbContactConstraintPoint, r1) + 8,
              "r1 and r2 are read as four floats");
static_assert(offsetof(rbContactConstraintPoint, tangentImpulse) ==
                      offsetof(rbContactConstraintPoint, normalImpulse) + 4 &&
                  offsetof(rbContactConstraintPoint, normalMass) ==
                      offsetof(rbContactConstraintPoint, normalImpulse) + 12,
              "the impulses and the normal mass are read as four floats");
static_assert(offsetof(rbContactConstraintPoint, velocityBias) ==
                      offsetof(rbContactConstraintPoint, tangentMass) + 8 &&
                  sizeof(rbContactConstraintPoint) >=
                      offsetof(rbContactConstraintPoint, tangentMass) + 16,
              "the tangent mass and the bias are read as four floats");
static_assert(offsetof(rbSolverVelocity, invMass) == 12 && sizeof(rbSolverVelocity) >= 16,
              "a body's velocity and inverse mass are read as four floats");

// 4 * K constraints of one level.
template <int K>
void SolveVelocityQuads(rbContactConstraint* const* constraints, rbSolverVelocity* const* bodies) {
  SVelocityQuad quads[K];
  for (int q = 0; q < K; ++q) quads[q].Load(constraints + 4 * q, bodies + 4 * q);
  for (int32_t j = 0; j < rb_maxManifoldPoints; ++j) {
    for (int q = 0; q < K; ++q) quads[q].SolveNormal(j);
  }
  for (int32_t j = 0; j < rb_maxManifoldPoints; ++j) {
    for (int q = 0; q < K; ++q) quads[q].SolveTangent(j);
  }
  for (int q = 0; q < K; ++q) quads[q].Store();
}

#endif

// The last n < 8 of a level.
void SolveVelocityRest(rbContactConstraint* const* group, rbSolverVelocity* const* bodies,
                       int32_t n) {
  if (n >= 4) {
#if defined(__SSE2__)
    SolveVelocityQuads<1>(group, bodies);
#else
    SolveVelocityGroup<4>(group, bodies);
#endif
    group += 4;
    bodies += 4;
    n -= 4;
  }
  if (n == 3) SolveVelocityGroup<3>(group, bodies);
  if (n == 2) SolveVelocityGroup<2>(group, bodies);
  if (n == 1) SolveVelocityGroup<1>(group, bodies);
}

// Up to 8 independent constraints of one level.
void SolveVelocityFull(rbContactConstraint* const* group, rbSolverVelocity* const* bodies,
                       int32_t n) {
  if (n == 8) {
#if defined(__SSE2__)
    SolveVelocityQuads<2>(group, bodies);
#else
    SolveVelocityGroup<8>(group, bodies);
#endif
  } else if (n > 0) {
    SolveVelocityRest(group, bodies, n);
  }
}

}  // namespace

// The entries in level order, the independent constraints of a level taken
// in groups so that the processor has the next ones' work at hand while one
// constraint's chain of dependent steps runs.
void rbContactSchedule::SolveVelocities(rbSolverVelocity* const* packed) const {
  enum { e_group = 8 };
  if (m_byPlace) {
    for (int32_t i = 0; i < m_levelCount; ++i) {
      rbContactConstraint* group[e_group];
      rbSolverVelocity* groupBodies[e_group];
      int32_t n = 0;
      for (int32_t k = 0; k < m_solverCount; ++k) {
        if (i >= m_solvers[k]->m_constraintCount) continue;
        rbContactConstraint* c = m_solvers[k]->m_constraints + i;
        if (c->index1 == c->index2) {
          SolveVelocityOnBodies(c, packed[k]);
          continue;
        }
        group[n] = c;
        groupBodies[n] = packed[k];
        if (++n == e_group) {
          SolveVelocityFull(group, groupBodies, n);
          n = 0;
        }
      }
      SolveVelocityFull(group, groupBodies, n);
    }
    return;
  }
  rbContactConstraint* constraints[e_maxSolvers];
  for (int32_t k = 0; k < m_solverCount; ++k) constraints[k] = m_solvers[k]->m_constraints;
  for (int32_t level = 0; level < m_levelCount; ++level) {
    rbContactConstraint* group[e_group];
    rbSolverVelocity* groupBodies[e_group];
    int32_t n = 0;
    const int32_t end = m_levelStart[level + 1];
    for (int32_t e = m_levelStart[level]; e < end; ++e) {
      const SEntry entry = m_entries[e];
      rbContactConstraint* c = constraints[entry.solver] + entry.constraint;
      rbSolverVelocity* bodies = packed[entry.solver];
      if (c->index1 == c->index2) {
        SolveVelocityOnBodies(c, bodies);
        continue;
      }
      group[n] = c;
      groupBodies[n] = bodies;
      if (++n == e_group) {
        SolveVelocityFull(group, groupBodies, n);
        n = 0;
      }
    }
    SolveVelocityFull(group, groupBodies, n);
  }
}

namespace {

// Loaded lanes of independent constraints in lockstep, point by point, then
// stored.
inline void SolvePositionLanes(SPositionLane* lanes, int32_t n) {
  for (int32_t j = 0; j < rb_maxManifoldPoints; ++j) {
    for (int32_t l = 0; l < n; ++l) {
      if (j < lanes[l].pointCount) lanes[l].Solve(j);
    }
  }
  for (int32_t l = 0; l < n; ++l) lanes[l].Store();
}

// N independent constraints of one level; lane l's smallest separation goes
// into *lowest[l] where lowest is given.
template <int N>
void SolvePositionGroup(rbContactConstraint* const* constraints, rbSolverPose* const* bodies,
                        float* const* lowest = nullptr) {
  SPositionLane lanes[N];
  float unused = 0.0f;
  for (int l = 0; l < N; ++l) lanes[l].Load(constraints[l], lowest ? lowest[l] : &unused, bodies[l]);
  SolvePositionLanes(lanes, N);
}

#if defined(__SSE2__)

// Four constraints of one level during a position iteration in the four lanes
// of SSE registers, the counterpart of SVelocityQuad for SPositionLane: the
// same operations term by term in the same order, so every body gets the
// same bits. A body's matrix is rebuilt, lane by lane, only where its
// rotation changed a bit, as SPose::Turned does.
struct SPositionQuad {
  void Load(rbContactConstraint* const* constraints, rbSolverPose* const* bodies,
            float* const* lowest) {
    for (int l = 0; l < 4; ++l) {
      c[l] = constraints[l];
      b1[l] = bodies[l] + c[l]->index1;
      b2[l] = bodies[l] + c[l]->index2;
      minSeparation[l] = lowest ? lowest[l] : nullptr;
    }
    LoadPose(b1, &pose1);
    LoadPose(b2, &pose2);
    nx = _mm_setr_ps(c[0]->normal.x, c[1]->normal.x, c[2]->normal.x, c[3]->normal.x);
    ny = _mm_setr_ps(c[0]->normal.y, c[1]->normal.y, c[2]->normal.y, c[3]->normal.y);
    lowestSeparation = _mm_setr_ps(Lowest(0), Lowest(1), Lowest(2), Lowest(3));
    PointMasks(c, has);
    for (int32_t j = 0; j < rb_maxManifoldPoints; ++j) {
      const SQuad anchors = PointColumns(c, j, &rbContactConstraintPoint::localAnchor1);
      a1x[j] = anchors.x;
      a1y[j] = anchors.y;
      a2x[j] = anchors.z;
      a2y[j] = anchors.w;
      const SQuad point = PointColumns(c, j, &rbContactConstraintPoint::positionImpulse);
      positionImpulse[j] = point.x;
      normalMass[j] = point.y;
      separation[j] = point.w;
    }
  }

  struct SPoses {
    __m128 x, y, rotation, invMass, invI;
    // The matrices' columns.
    __m128 c1x, c1y, c2x, c2y;
  };

  float Lowest(int l) const { return minSeparation[l] ? *minSeparation[l] : 0.0f; }

  static void LoadPose(rbSolverPose* const* b, SPoses* pose) {
    const SQuad q = Columns(&b[0]->position.x, &b[1]->position.x, &b[2]->position.x,
                            &b[3]->position.x);
    pose->x = q.x;
    pose->y = q.y;
    pose->rotation = q.z;
    pose->invMass = q.w;
    const SQuad m = Columns(&b[0]->invI, &b[1]->invI, &b[2]->invI, &b[3]->invI);
    pose->invI = m.x;
    pose->c1x = m.y;
    pose->c1y = m.z;
    pose->c2x = m.w;
    pose->c2y = _mm_setr_ps(b[0]->R.col2.y, b[1]->R.col2.y, b[2]->R.col2.y, b[3]->R.col2.y);
  }

  // Each lane's pose as it was read: position, rotation and inverse mass;
  // inverse inertia and three entries of the matrix; the last entry.
  struct SPoseRows {
    __m128 first[4];
    __m128 second[4];
    alignas(16) float c2y[4];
  };

  static void PoseRows(const SPoses& pose, SPoseRows* rows) {
    rows->first[0] = pose.x;
    rows->first[1] = pose.y;
    rows->first[2] = pose.rotation;
    rows->first[3] = pose.invMass;
    _MM_TRANSPOSE4_PS(rows->first[0], rows->first[1], rows->first[2], rows->first[3]);
    rows->second[0] = pose.invI;
    rows->second[1] = pose.c1x;
    rows->second[2] = pose.c1y;
    rows->second[3] = pose.c2x;
    _MM_TRANSPOSE4_PS(rows->second[0], rows->second[1], rows->second[2], rows->second[3]);
    _mm_store_ps(rows->c2y, pose.c2y);
  }

  // The inverse masses and inertia go back unchanged: the next level's loads
  // of the same bodies then take them straight from these stores.
  static void StorePose(const SPoseRows& rows, int l, rbSolverPose* b) {
    _mm_storeu_ps(&b->position.x, rows.first[l]);
    _mm_storeu_ps(&b->invI, rows.second[l]);
    b->R.col2.y = rows.c2y[l];
  }

  // The matrices of the lanes whose rotation lost or gained a bit.
  static void Turned(SPoses* pose, __m128 rotationBefore) {
    const __m128i same =
        _mm_cmpeq_epi32(_mm_castps_si128(rotationBefore), _mm_castps_si128(pose->rotation));
    const int turned = ~_mm_movemask_ps(_mm_castsi128_ps(same)) & 0xf;
    if (!turned) return;
    // The sine and cosine of each turned lane as rbMat22::Set works them out.
    alignas(16) float rotation[4];
    _mm_store_ps(rotation, pose->rotation);
    float cosine[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float sine[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int l = 0; l < 4; ++l) {
      if (!(turned & (1 << l))) continue;
      rbMat22 R;
      R.Set(rotation[l]);
      cosine[l] = R.col1.x;
      sine[l] = R.col1.y;
    }
    const __m128 mask = _mm_xor_ps(_mm_castsi128_ps(same), _mm_castsi128_ps(_mm_set1_epi32(-1)));
    const __m128 c = _mm_setr_ps(cosine[0], cosine[1], cosine[2], cosine[3]);
    const __m128 s = _mm_setr_ps(sine[0], sine[1], sine[2], sine[3]);
    pose->c1x = Select(mask, c, pose->c1x);
    pose->c1y = Select(mask, s, pose->c1y);
    pose->c2x = Select(mask, _mm_xor_ps(s, _mm_set1_ps(-0.0f)), pose->c2x);
    pose->c2y = Select(mask, c, pose->c2y);
  }

  void Store() const {
    SPoseRows rows1;
    SPoseRows rows2;
    PoseRows(pose1, &rows1);
    PoseRows(pose2, &rows2);
    alignas(16) float impulse[rb_maxManifoldPoints][4];
    alignas(16) float current[rb_maxManifoldPoints][4];
    for (int32_t j = 0; j < rb_maxManifoldPoints; ++j) {
      _mm_store_ps(impulse[j], positionImpulse[j]);
      _mm_store_ps(current[j], currentSeparation[j]);
    }
    alignas(16) float lowest[4];
    _mm_store_ps(lowest, lowestSeparation);
    // In lane order, as the scalar lanes store: bodies that two lanes share
    // (a static one) end as the last lane leaves them.
    for (int l = 0; l < 4; ++l) {
      StorePose(rows1, l, b1[l]);
      StorePose(rows2, l, b2[l]);
      for (int32_t j = 0; j < c[l]->pointCount; ++j) {
        c[l]->points[j].positionImpulse = impulse[j][l];
        c[l]->points[j].currentSeparation = current[j][l];
      }
      if (minSeparation[l]) *minSeparation[l] = lowest[l];
    }
  }

  __attribute__((always_inline)) void Solve(int32_t j) {
    const __m128 mask = has[j];
    // r = rbMul(R, localAnchor) for both bodies.
    const __m128 r1x = _mm_add_ps(_mm_mul_ps(pose1.c1x, a1x[j]), _mm_mul_ps(pose1.c2x, a1y[j]));
    const __m128 r1y = _mm_add_ps(_mm_mul_ps(pose1.c1y, a1x[j]), _mm_mul_ps(pose1.c2y, a1y[j]));
    const __m128 r2x = _mm_add_ps(_mm_mul_ps(pose2.c1x, a2x[j]), _mm_mul_ps(pose2.c2x, a2y[j]));
    const __m128 r2y = _mm_add_ps(_mm_mul_ps(pose2.c1y, a2x[j]), _mm_mul_ps(pose2.c2y, a2y[j]));
    const __m128 dx = _mm_sub_ps(_mm_add_ps(pose2.x, r2x), _mm_add_ps(pose1.x, r1x));
    const __m128 dy = _mm_sub_ps(_mm_add_ps(pose2.y, r2y), _mm_add_ps(pose1.y, r1y));
    const __m128 sep =
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, nx), _mm_mul_ps(dy, ny)), separation[j]);
    currentSeparation[j] = sep;
    lowestSeparation = Select(mask, _mm_min_ps(lowestSeparation, sep), lowestSeparation);

    // CorrectionImpulse: rbClamp(a, low, high) is rbMax(low, rbMin(a, high)).
    const __m128 clamped =
        _mm_max_ps(_mm_set1_ps(-rb_maxLinearCorrection),
                   _mm_min_ps(_mm_add_ps(sep, _mm_set1_ps(rb_linearSlop)), _mm_setzero_ps()));
    const __m128 C = _mm_mul_ps(_mm_set1_ps(rb_contactBaumgarte), clamped);
    const __m128 minusMass = _mm_xor_ps(normalMass[j], _mm_set1_ps(-0.0f));
    const __m128 dImpulse = _mm_mul_ps(minusMass, C);
    const __m128 impulse0 = positionImpulse[j];
    const __m128 total = _mm_max_ps(_mm_add_ps(impulse0, dImpulse), _mm_setzero_ps());
    positionImpulse[j] = Select(mask, total, impulse0);
    const __m128 lambda = _mm_sub_ps(total, impulse0);
    const __m128 ix = _mm_mul_ps(lambda, nx);
    const __m128 iy = _mm_mul_ps(lambda, ny);

    const __m128 rotation1 = pose1.rotation;
    pose1.x = Select(mask, _mm_sub_ps(pose1.x, _mm_mul_ps(pose1.invMass, ix)), pose1.x);
    pose1.y = Select(mask, _mm_sub_ps(pose1.y, _mm_mul_ps(pose1.invMass, iy)), pose1.y);
    const __m128 cross1 = _mm_sub_ps(_mm_mul_ps(r1x, iy), _mm_mul_ps(r1y, ix));
    pose1.rotation =
        Select(mask, _mm_sub_ps(pose1.rotation, _mm_mul_ps(pose1.invI, cross1)), pose1.rotation);
    Turned(&pose1, rotation1);

    const __m128 rotation2 = pose2.rotation;
    pose2.x = Select(mask, _mm_add_ps(pose2.x, _mm_mul_ps(pose2.invMass, ix)), pose2.x);
    pose2.y = Select(mask, _mm_add_ps(pose2.y, _mm_mul_ps(pose2.invMass, iy)), pose2.y);
    const __m128 cross2 = _mm_sub_ps(_mm_mul_ps(r2x, iy), _mm_mul_ps(r2y, ix));
    pose2.rotation =
        Select(mask, _mm_add_ps(pose2.rotation, _mm_mul_ps(pose2.invI, cross2)), pose2.rotation);
    Turned(&pose2, rotation2);
  }

  rbContactConstraint* c[4];
  rbSolverPose* b1[4];
  rbSolverPose* b2[4];
  float* minSeparation[4];
  SPoses pose1, pose2;
  __m128 nx, ny, lowestSeparation;
  __m128 has[rb_maxManifoldPoints];
  __m128 a1x[rb_maxManifoldPoints], a1y[rb_maxManifoldPoints];
  __m128 a2x[rb_maxManifoldPoints], a2y[rb_maxManifoldPoints];
  __m128 positionImpulse[rb_maxManifoldPoints], normalMass[rb_maxManifoldPoints];
  __m128 separation[rb_maxManifoldPoints], currentSeparation[rb_maxManifoldPoints];
};

static_assert(offsetof(rbContactConstraintPoint, localAnchor2) ==
                      offsetof(rbContactConstraintPoint, localAnchor1) + 8,
              "the local anchors are read as four floats");
static_assert(offsetof(rbContactConstraintPoint, normalMass) ==
                      offsetof(rbContactConstraintPoint, positionImpulse) + 4 &&
                  offsetof(rbContactConstraintPoint, separation) ==
                      offsetof(rbContactConstraintPoint, positionImpulse) + 12,
              "the position impulse, the normal mass and the separation are read as four floats");
static_assert(offsetof(rbSolverPose, rotation) == 8 && offsetof(rbSolverPose, invMass) == 12 &&
                  offsetof(rbSolverPose, R) == offsetof(rbSolverPose, invI) + 4 &&
                  offsetof(rbMat22, col1) == 0 && offsetof(rbMat22, col2) == 8,
              "a body's pose is read as four floats twice");

// 4 * K constraints of one level.
template <int K>
void SolvePositionQuads(rbContactConstraint* const* constraints, rbSolverPose* const* bodies,
                        float* const* lowest) {
  SPositionQuad quads[K];
  for (int q = 0; q < K; ++q)
    quads[q].Load(constraints + 4 * q, bodies + 4 * q, lowest ? lowest + 4 * q : nullptr);
  for (int32_t j = 0; j < rb_maxManifoldPoints; ++j) {
    for (int q = 0; q < K; ++q) quads[q].Solve(j);
  }
  for (int q = 0; q < K; ++q) quads[q].Store();
}

#endif

// Up to 8 independent constraints of one level; lane l's smallest separation
// goes into *lowest[l] where lowest is given.
void SolvePositionFull(rbContactConstraint* const* group, rbSolverPose* const* bodies, int32_t n,
                       float* const* lowest = nullptr) {
#if defined(__SSE2__)
  if (n == 8) {
    SolvePositionQuads<2>(group, bodies, lowest);
    return;
  }
  if (n >= 4) {
    SolvePositionQuads<1>(group, bodies, lowest);
#else
  if (n >= 4) {
    SolvePositionGroup<4>(group, bodies, lowest);
#endif
    group += 4;
    bodies += 4;
    if (lowest) lowest += 4;
    n -= 4;
  }
#if !defined(__SSE2__)
  if (n == 4) SolvePositionGroup<4>(group, bodies, lowest);
#endif
  if (n == 3) SolvePositionGroup<3>(group, bodies, lowest);
  if (n == 2) SolvePositionGroup<2>(group, bodies, lowest);
  if (n == 1) SolvePositionGroup<1>(group, bodies, lowest);
}

}  // namespace

void rbContactSchedule::SolvePositions(rbSolverPose* const* packed, const bool* active,
                                       bool* okay) const {
  enum { e_group = 8 };
  if (m_byPlace) {
    // Each solver's constraints in its own order: its smallest separation is
    // taken as it goes.
    float lowest[e_maxSolvers];
    for (int32_t k = 0; k < m_solverCount; ++k) lowest[k] = 0.0f;
    for (int32_t i = 0; i < m_levelCount; ++i) {
      rbContactConstraint* group[e_group];
      rbSolverPose* groupBodies[e_group];
      float* groupLowest[e_group];
      int32_t n = 0;
      for (int32_t k = 0; k < m_solverCount; ++k) {
        if (!active[k] || i >= m_solvers[k]->m_constraintCount) continue;
        rbContactConstraint* c = m_solvers[k]->m_constraints + i;
        if (c->index1 == c->index2) {
          lowest[k] = SolvePositionOnBodies(c, lowest[k], packed[k]);
          continue;
        }
        group[n] = c;
        groupBodies[n] = packed[k];
        groupLowest[n] = lowest + k;
        if (++n == e_group) {
          SolvePositionFull(group, groupBodies, n, groupLowest);
          n = 0;
        }
      }
      SolvePositionFull(group, groupBodies, n, groupLowest);
    }
    for (int32_t k = 0; k < m_solverCount; ++k) {
      if (active[k]) okay[k] = lowest[k] >= -rb_linearSlop;
    }
    return;
  }
  rbContactConstraint* constraints[e_maxSolvers];
  for (int32_t k = 0; k < m_solverCount; ++k) constraints[k] = m_solvers[k]->m_constraints;
  for (int32_t level = 0; level < m_levelCount; ++level) {
    rbContactConstraint* group[e_group];
    rbSolverPose* groupBodies[e_group];
    int32_t n = 0;
    const int32_t end = m_levelStart[level + 1];
    for (int32_t e = m_levelStart[level]; e < end; ++e) {
      const SEntry entry = m_entries[e];
      if (!active[entry.solver]) continue;
      rbContactConstraint* c = constraints[entry.solver] + entry.constraint;
      rbSolverPose* bodies = packed[entry.solver];
      if (c->index1 == c->index2) {
        SolvePositionOnBodies(c, 0.0f, bodies);
        continue;
      }
      group[n] = c;
      groupBodies[n] = bodies;
      if (++n == e_group) {
        SolvePositionFull(group, groupBodies, n);
        n = 0;
      }
    }
    SolvePositionFull(group, groupBodies, n);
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

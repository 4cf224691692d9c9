#include "Dynamics/Contacts/rbContactSchedule.h"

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
  int32_t* last = AtLeast(&m_lastLevel, static_cast<size_t>(bodyCount));
  for (int32_t i = 0; i < bodyCount; ++i) last[i] = -1;
  int32_t* levels =
      AtLeast(&m_levels, static_cast<size_t>(constraintCount) * static_cast<size_t>(maxRounds));

  // Each entry's level, round after round; where the first round alone is
  // wide enough, it is the only one.
  int32_t levelCount = 0;
  int32_t rounds = maxRounds;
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
      levelCount = rbMax(levelCount, level + 1);
    }
    if (round == 0 && constraintCount >= e_wideEnough * levelCount) rounds = 1;
  }
  m_entryCount = constraintCount * rounds;
  m_levelCount = levelCount;
  int32_t* starts = AtLeast(&m_levelStart, static_cast<size_t>(levelCount) + 1);
  for (int32_t l = 0; l <= levelCount; ++l) starts[l] = 0;
  for (int32_t e = 0; e < m_entryCount; ++e) ++starts[levels[e] + 1];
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
        entry.constraint = solver->m_constraints + i;
        entry.solver = k;
      }
    }
  }

  return rounds;
}

namespace {

// N independent constraints of one level in lockstep, point by point; with N
// fixed the lanes stay in registers.
template <int N>
void SolveVelocityGroup(rbContactConstraint* const* constraints, rbSolverVelocity* const* bodies) {
  SVelocityLane lanes[N];
  for (int l = 0; l < N; ++l) lanes[l].Load(constraints[l], bodies[l]);
  for (int32_t j = 0; j < rb_maxManifoldPoints; ++j) {
    for (int l = 0; l < N; ++l) {
      if (j < lanes[l].pointCount) lanes[l].SolveNormal(j);
    }
  }
  for (int32_t j = 0; j < rb_maxManifoldPoints; ++j) {
    for (int l = 0; l < N; ++l) {
      if (j < lanes[l].pointCount) lanes[l].SolveTangent(j);
    }
  }
  for (int l = 0; l < N; ++l) lanes[l].Store();
}

// The last n < 8 of a level.
void SolveVelocityRest(rbContactConstraint* const* group, rbSolverVelocity* const* bodies,
                       int32_t n) {
  if (n >= 4) {
    SolveVelocityGroup<4>(group, bodies);
    group += 4;
    bodies += 4;
    n -= 4;
  }
  if (n == 3) SolveVelocityGroup<3>(group, bodies);
  if (n == 2) SolveVelocityGroup<2>(group, bodies);
  if (n == 1) SolveVelocityGroup<1>(group, bodies);
}

}  // namespace

// The entries in level order, the independent constraints of a level taken
// in groups so that the processor has the next ones' work at hand while one
// constraint's chain of dependent steps runs.
void rbContactSchedule::SolveVelocities(rbSolverVelocity* const* packed) const {
  enum { e_group = 8 };
  if (m_byPlace) {
    // The lanes' count changes from place to place: one loop over them.
    SVelocityLane lanes[e_maxSolvers];
    for (int32_t i = 0; i < m_levelCount; ++i) {
      int32_t n = 0;
      for (int32_t k = 0; k < m_solverCount; ++k) {
        if (i >= m_solvers[k]->m_constraintCount) continue;
        rbContactConstraint* c = m_solvers[k]->m_constraints + i;
        if (c->index1 == c->index2) {
          SolveVelocityOnBodies(c, packed[k]);
          continue;
        }
        lanes[n++].Load(c, packed[k]);
      }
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
    return;
  }
  for (int32_t level = 0; level < m_levelCount; ++level) {
    rbContactConstraint* group[e_group];
    rbSolverVelocity* groupBodies[e_group];
    int32_t n = 0;
    const int32_t end = m_levelStart[level + 1];
    for (int32_t e = m_levelStart[level]; e < end; ++e) {
      rbContactConstraint* c = m_entries[e].constraint;
      rbSolverVelocity* bodies = packed[m_entries[e].solver];
      if (c->index1 == c->index2) {
        SolveVelocityOnBodies(c, bodies);
        continue;
      }
      group[n] = c;
      groupBodies[n] = bodies;
      if (++n == e_group) {
        SolveVelocityGroup<e_group>(group, groupBodies);
        n = 0;
      }
    }
    if (n > 0) SolveVelocityRest(group, groupBodies, n);
  }
}

namespace {

// N independent constraints of one level; lane l's smallest separation goes
// into *lowest[l] where lowest is given.
template <int N>
void SolvePositionGroup(rbContactConstraint* const* constraints, rbSolverPose* const* bodies,
                        float* const* lowest = nullptr) {
  SPositionLane lanes[N];
  float unused = 0.0f;
  for (int l = 0; l < N; ++l) lanes[l].Load(constraints[l], lowest ? lowest[l] : &unused, bodies[l]);
  for (int32_t j = 0; j < rb_maxManifoldPoints; ++j) {
    for (int l = 0; l < N; ++l) {
      if (j < lanes[l].pointCount) lanes[l].Solve(j);
    }
  }
  for (int l = 0; l < N; ++l) lanes[l].Store();
}

void SolvePositionRest(rbContactConstraint* const* group, rbSolverPose* const* bodies, int32_t n,
                       float* const* lowest = nullptr) {
  if (n >= 4) {
    SolvePositionGroup<4>(group, bodies, lowest);
    group += 4;
    bodies += 4;
    if (lowest) lowest += 4;
    n -= 4;
  }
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
    SPositionLane lanes[e_maxSolvers];
    for (int32_t i = 0; i < m_levelCount; ++i) {
      int32_t n = 0;
      for (int32_t k = 0; k < m_solverCount; ++k) {
        if (!active[k] || i >= m_solvers[k]->m_constraintCount) continue;
        rbContactConstraint* c = m_solvers[k]->m_constraints + i;
        if (c->index1 == c->index2) {
          lowest[k] = SolvePositionOnBodies(c, lowest[k], packed[k]);
          continue;
        }
        lanes[n++].Load(c, lowest + k, packed[k]);
      }
      for (int32_t j = 0; j < rb_maxManifoldPoints; ++j) {
        for (int32_t l = 0; l < n; ++l) {
          if (j < lanes[l].pointCount) lanes[l].Solve(j);
        }
      }
      for (int32_t l = 0; l < n; ++l) lanes[l].Store();
    }
    for (int32_t k = 0; k < m_solverCount; ++k) {
      if (active[k]) okay[k] = lowest[k] >= -rb_linearSlop;
    }
    return;
  }
  {
  for (int32_t level = 0; level < m_levelCount; ++level) {
    rbContactConstraint* group[e_group];
    rbSolverPose* groupBodies[e_group];
    int32_t n = 0;
    const int32_t end = m_levelStart[level + 1];
    for (int32_t e = m_levelStart[level]; e < end; ++e) {
      if (!active[m_entries[e].solver]) continue;
      rbContactConstraint* c = m_entries[e].constraint;
      rbSolverPose* bodies = packed[m_entries[e].solver];
      if (c->index1 == c->index2) {
        SolvePositionOnBodies(c, 0.0f, bodies);
        continue;
      }
      group[n] = c;
      groupBodies[n] = bodies;
      if (++n == e_group) {
        SolvePositionGroup<e_group>(group, groupBodies);
        n = 0;
      }
    }
    if (n > 0) SolvePositionRest(group, groupBodies, n);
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

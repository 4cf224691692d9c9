// rbContactSchedule: the contact constraints of several islands' solvers in
// levels of constraints that move no common body, solved side by side.
#pragma once

#include <cstdint>
#include <vector>

#include "Dynamics/Contacts/rbContactSolver.h"

class rbBody;

// The constraints of the solvers of islands that share no body but static
// ones, in an order that gives every moving body the same operations in the
// same order as solving each solver's constraints one after the other: they
// are grouped in levels, a constraint's level being one past that of the last
// constraint before it (in its solver) that moves one of its bodies. The
// constraints of one level share no moving body and are solved side by side,
// several at once, so that the processor has independent work at hand while
// each one's chain of dependent steps runs. Static bodies, which impulses
// times their zero inverse masses leave as they are, join no level: the
// caller checks afterwards that none changed (and otherwise solves the
// islands one after the other). All the memory is kept from use to use.
class rbContactSchedule {
 public:
  enum { e_maxSolvers = rbContactSolver::e_maxTogether };

  // solvers[k]'s places refer to bodies[bodyStart[k]] on (its island's
  // bodies, which tell which are static), each place below the island's
  // body count bodyStart[k + 1] - bodyStart[k], as rbIsland::LayOut makes
  // them. The constraints are taken up to
  // maxRounds times, one round after the other: a constraint of the next
  // round may start once the constraints before it that move its bodies are
  // done. Where one round alone is wide enough (e_wideEnough constraints
  // side by side on average) the schedule holds that one round only; returns
  // the rounds it holds.
  int32_t Build(rbContactSolver* const* solvers, int32_t count, rbBody* const* bodies,
                const int32_t* bodyStart, int32_t maxRounds);

  // The rounds of velocity iterations of every solver; packed[k] is solver
  // k's array.
  void SolveVelocities(rbSolverVelocity* const* packed) const;
  // One position iteration (a schedule of one round) of the solvers whose
  // active entry is true; okay gets each one's answer, as
  // rbContactSolver::SolvePositionConstraints.
  void SolvePositions(rbSolverPose* const* packed, const bool* active, bool* okay) const;

 private:
  // A constraint by its place in its solver's constraints.
  struct SEntry {
    int32_t constraint;
    int32_t solver;
  };

  rbContactSolver* m_solvers[e_maxSolvers] = {nullptr};
  int32_t m_solverCount = 0;
  int32_t m_entryCount = 0;
  // Levels, or with m_byPlace the longest solver's constraint count.
  int32_t m_levelCount = 0;
  // Solvers about as long as each other (the constraints of all of them at
  // least e_wideEnough times as many as the longest's) have their
  // constraints taken by their place in their solvers: one round as wide as
  // levels would make it, and nothing to build.
  enum { e_wideEnough = 4 };
  bool m_byPlace = false;
  // The vectors only grow; the counts above say how much is in use.
  std::vector<SEntry> m_entries;      // by level
  std::vector<int32_t> m_levelStart;  // where each level's entries begin, and the end
  std::vector<int32_t> m_levels;      // of each entry, in round, solver and constraint order
  std::vector<int32_t> m_places;      // while building: each constraint's two moving bodies

  std::vector<int32_t> m_lastLevel;  // while building: per body, then per level
};

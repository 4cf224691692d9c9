/*
 * Drives rbContactSolver by hand on contacts between a slab and one body, without a full world
 * step. Collide fills the manifolds, the solver's constructor turns them into constraints,
 * PreSolve applies stored impulses, SolveVelocityConstraints iterates on the velocities, and
 * PostSolve writes the impulses back to the manifolds. SolvePositionConstraints moves the bodies
 * out of overlap and reports whether that is finished. Every solver takes its memory from the
 * world's stack allocator, so several in one test are confined to blocks of their own and never
 * overlap.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Dynamics/Contacts/rbContact.h"
#include "Dynamics/Contacts/rbContactSolver.h"
#include "test_world.h"

namespace {

// A dynamic box or ball on a static slab whose top lies at y = 0.5.
struct SolverFixture : public ::testing::Test {
  void SetUp() override {
    world = rbtest::MakeWorld();
    ground = rbtest::AddBox(world.get(), rbVec2(0.0f, 0.0f), rbVec2(5.0f, 0.5f), 0.0f);
  }

  // Evaluates the contacts without the continuous pass and lists the touching
  // ones.
  std::vector<rbContact*> Touching() {
    rbTimeStep step{0.0f, 0.0f, 10};
    world->m_contactManager.Collide(&step);
    std::vector<rbContact*> contacts;
    // Contacts can be in the world's list without touching, so those with no manifold are left
    // out. The pointers still belong to the world.
    for (rbContact* c = world->m_contactList; c; c = c->m_next) {
      if (c->m_manifoldCount > 0) contacts.push_back(c);
    }
    return contacts;
  }

  // Owns the bodies and contacts; ground and the pointers from Touching() are valid only while it
  // lives.
  std::unique_ptr<rbWorld> world;
  rbBody* ground;
};

}  // namespace

TEST_F(SolverFixture, VelocityBiasClosesGapsAndAddsRestitutionToFastApproach) {
  // The box bottom is at 0.99 - 0.5 = 0.49, which is 0.01 below the slab's top, so the pair really
  // touches.
  rbBody* box = rbtest::AddBox(world.get(), rbVec2(0.0f, 0.99f), rbVec2(0.5f, 0.5f), 1.0f);
  std::vector<rbContact*> contacts = Touching();
  ASSERT_EQ(contacts.size(), 1u);
  rbManifold* m = contacts[0]->GetManifolds();
  ASSERT_EQ(m->pointCount, 2);
  EXPECT_EQ(m->points[0].id.features.flip, 0);
  // The box must be the second shape: the signs of the biases below depend on a downward velocity
  // of the box being an approach.
  EXPECT_EQ(contacts[0]->m_shape2->m_body, box);

  {
    rbContactSolver solver(contacts.data(), 1, &world->m_stackAllocator);
    ASSERT_EQ(solver.m_constraintCount, 1);
    // Overlap adds no velocity bias; it is left to the position pass.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(solver.m_constraints[0].points[i].velocityBias, 0.0f);
  }

  // Written straight into the manifold, which each new solver reads. A gap of 0.01 gives -60 *
  // 0.01 = -0.6, which lets the bodies approach just enough to close it, and the other point is
  // unaffected.
  m->points[0].separation = 0.01f;
  {
    rbContactSolver solver(contacts.data(), 1, &world->m_stackAllocator);
    EXPECT_FLOAT_EQ(solver.m_constraints[0].points[0].velocityBias, -0.6f);
    EXPECT_EQ(solver.m_constraints[0].points[1].velocityBias, 0.0f);
  }

  contacts[0]->m_restitution = 0.5f;
  box->m_linearVelocity.Set(0.0f, -3.0f);
  {
    rbContactSolver solver(contacts.data(), 1, &world->m_stackAllocator);
    // The two parts add up: -0.6 for the gap and 0.5 * 3 = 1.5 for the bounce. The second point
    // has no gap and gets the bounce alone.
    EXPECT_FLOAT_EQ(solver.m_constraints[0].points[0].velocityBias, -0.6f + 1.5f);
    EXPECT_FLOAT_EQ(solver.m_constraints[0].points[1].velocityBias, 1.5f);
  }

  box->m_linearVelocity.Set(0.0f, -0.9f);  // slower than the threshold
  {
    rbContactSolver solver(contacts.data(), 1, &world->m_stackAllocator);
    EXPECT_EQ(solver.m_constraints[0].points[1].velocityBias, 0.0f);
  }
  // Each solver has returned its memory on leaving its block.
  EXPECT_EQ(world->m_stackAllocator.GetEntryCount(), 0);
}

TEST_F(SolverFixture, ImpulsesStayWithinTheirCones) {
  rbBody* box = rbtest::AddBox(world.get(), rbVec2(0.0f, 0.99f), rbVec2(0.5f, 0.5f), 1.0f);
  std::vector<rbContact*> contacts = Touching();
  ASSERT_EQ(contacts.size(), 1u);
  contacts[0]->m_friction = 0.3f;

  box->m_linearVelocity.Set(5.0f, -2.0f);
  box->m_angularVelocity = 1.0f;
  rbContactSolver solver(contacts.data(), 1, &world->m_stackAllocator);
  solver.PreSolve();
  for (int iteration = 0; iteration < 10; ++iteration) {
    solver.SolveVelocityConstraints();
    // Checked after every iteration, because the limits apply to the accumulated impulses at each
    // stage and not just to the final result.
    for (int i = 0; i < 2; ++i) {
      const rbContactConstraintPoint& p = solver.m_constraints[0].points[i];
      EXPECT_GE(p.normalImpulse, 0.0f);
      EXPECT_LE(std::fabs(p.tangentImpulse), 0.3f * p.normalImpulse + 1e-6f);
    }
  }
  // The normal velocity is stopped; friction only slows the sliding.
  EXPECT_NEAR(box->m_linearVelocity.y, 0.0f, 1e-3f);
  // Stopping a fall of 2 takes a normal impulse of 2 per unit of mass, so friction can remove at
  // most about 0.3 * 2 = 0.6 of the sliding speed of 5.
  EXPECT_GT(box->m_linearVelocity.x, 0.0f);
  EXPECT_LT(box->m_linearVelocity.x, 5.0f);

  solver.PostSolve();
  rbManifold* m = contacts[0]->GetManifolds();
  for (int i = 0; i < 2; ++i) {
    // The accumulated impulses must come back unchanged, since the next solver takes them from the
    // manifold as its warm start.
    EXPECT_EQ(m->points[i].normalImpulse, solver.m_constraints[0].points[i].normalImpulse);
    EXPECT_EQ(m->points[i].tangentImpulse, solver.m_constraints[0].points[i].tangentImpulse);
  }
}

TEST_F(SolverFixture, SeparatingBodyGetsNoPull) {
  rbBody* box = rbtest::AddBox(world.get(), rbVec2(0.0f, 0.99f), rbVec2(0.5f, 0.5f), 1.0f);
  std::vector<rbContact*> contacts = Touching();
  box->m_linearVelocity.Set(0.0f, 4.0f);
  rbContactSolver solver(contacts.data(), 1, &world->m_stackAllocator);
  solver.SolveVelocityConstraints();
  // Stopping this motion would take a negative impulse. Clamping it at 0 means that a contact can
  // push but not pull, and the velocity stays exactly 4.
  EXPECT_EQ(solver.m_constraints[0].points[0].normalImpulse, 0.0f);
  EXPECT_EQ(box->m_linearVelocity.y, 4.0f);
}

TEST_F(SolverFixture, WarmStartAppliesTheStoredImpulsesUnlessSwitchedOff) {
  rbBody* ball = rbtest::AddCircle(world.get(), rbVec2(0.0f, 0.99f), 0.5f, 1.0f);
  std::vector<rbContact*> contacts = Touching();
  ASSERT_EQ(contacts.size(), 1u);
  rbManifold* m = contacts[0]->GetManifolds();
  // Planted by hand in place of the result of an earlier step. PreSolve turns it into an upward
  // velocity of 2 / mass, about 2.55 for this ball.
  m->points[0].normalImpulse = 2.0f;
  m->points[0].tangentImpulse = 0.0f;

  {
    rbContactSolver solver(contacts.data(), 1, &world->m_stackAllocator);
    solver.PreSolve();
    EXPECT_NEAR(ball->m_linearVelocity.y, 2.0f * ball->m_invMass, 1e-5f);
  }

  // The first solver left the ball moving, so the velocity is cleared before the second run can be
  // judged.
  ball->m_linearVelocity.SetZero();
  rbWorld::s_enableWarmStarting = 0;
  {
    rbContactSolver solver(contacts.data(), 1, &world->m_stackAllocator);
    solver.PreSolve();
    // Switched off, the stored impulse is not only left unapplied: the constraint starts again
    // from 0, although the manifold still holds 2.
    EXPECT_EQ(solver.m_constraints[0].points[0].normalImpulse, 0.0f);
    EXPECT_EQ(ball->m_linearVelocity.y, 0.0f);
  }
  // The switch is static and shared by all worlds, so it must be turned on again for the tests
  // that follow.
  rbWorld::s_enableWarmStarting = 1;
}

TEST_F(SolverFixture, PositionCorrectionIgnoresTheSlopAndIsCappedPerIteration) {
  struct Case {
    float penetration;
    float correction;
    bool okay;
  };
  // The correction is 0.2 * (penetration - 0.005), at most 0.04. A depth of 0.004 is within the
  // slop, 0.1 gives 0.019, and 1.0 would give 0.199 but is cut to 0.04.
  const Case kCases[] = {
      {0.004f, 0.0f, true}, {0.1f, 0.2f * (0.1f - 0.005f), false}, {1.0f, 0.04f, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.penetration);
    rbBody* ball = rbtest::AddCircle(world.get(), rbVec2(0.0f, 1.0f - c.penetration), 0.5f, 1.0f);
    std::vector<rbContact*> contacts = Touching();
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_NEAR(contacts[0]->GetManifolds()->points[0].separation, -c.penetration, 1e-5f);

    float y0 = ball->m_position.y;
    rbContactSolver solver(contacts.data(), 1, &world->m_stackAllocator);
    EXPECT_EQ(solver.SolvePositionConstraints(), c.okay);
    EXPECT_NEAR(ball->m_position.y - y0, c.correction, 1e-5f);
    // The static slab does not move, so the ball takes the whole correction.
    EXPECT_EQ(ground->m_position.y, 0.0f);

    world->DestroyBody(ball);
    // Together with DestroyBody this removes the ball before the next case, which expects exactly
    // one contact.
    world->CleanBodyList();
  }
}

TEST_F(SolverFixture, IslandWithoutTouchingContactsSolvesTrivially) {
  rbContactSolver solver(nullptr, 0, &world->m_stackAllocator);
  EXPECT_EQ(solver.m_constraintCount, 0);
  solver.PreSolve();
  solver.SolveVelocityConstraints();
  solver.PostSolve();
  // With nothing to correct the answer is true, so a loop that repeats until success ends at once.
  // The null contact array is allowed because the count is 0.
  EXPECT_TRUE(solver.SolvePositionConstraints());
}

TEST_F(SolverFixture, RepeatedRunsGiveBitIdenticalResults) {
  auto run = []() {
    // Each run builds its own world, so no stored impulse or list order carries over from the
    // first to the second.
    auto world = rbtest::MakeWorld();
    rbtest::AddBox(world.get(), rbVec2(0.0f, 0.0f), rbVec2(5.0f, 0.5f), 0.0f);
    rbBody* box = rbtest::AddBox(world.get(), rbVec2(0.1f, 0.97f), rbVec2(0.5f, 0.5f), 1.0f, 0.05f);
    box->m_linearVelocity.Set(1.3f, -2.1f);
    box->m_angularVelocity = 0.7f;
    rbTimeStep step{1.0f / 60.0f, 60.0f, 10};
    world->m_contactManager.Collide(&step);
    std::vector<rbContact*> contacts;
    // Takes every contact, touching or not, unlike Touching(), so the solver must also cope with
    // contacts that have no manifold.
    for (rbContact* c = world->m_contactList; c; c = c->m_next) contacts.push_back(c);
    {
      rbContactSolver solver(contacts.data(), static_cast<int32_t>(contacts.size()),
                             &world->m_stackAllocator);
      solver.PreSolve();
      for (int i = 0; i < 10; ++i) solver.SolveVelocityConstraints();
      solver.PostSolve();
    }
    {
      rbContactSolver solver(contacts.data(), static_cast<int32_t>(contacts.size()),
                             &world->m_stackAllocator);
      // The calls sit in the loop condition: it stops at the first success or after ten attempts.
      for (int i = 0; i < 10 && !solver.SolvePositionConstraints(); ++i) {
      }
    }
    return std::vector<float>{box->m_position.x,       box->m_position.y,
                              box->m_rotation,         box->m_linearVelocity.x,
                              box->m_linearVelocity.y, box->m_angularVelocity};
  };
  std::vector<float> first = run();
  std::vector<float> second = run();
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) {
    // Compares the bytes, because == would treat 0 and -0 as equal and so miss a difference in
    // bits.
    EXPECT_EQ(std::memcmp(&first[i], &second[i], sizeof(float)), 0) << i;
  }
}

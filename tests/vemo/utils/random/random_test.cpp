/*
 * Checks a multiplicative random generator against known values, then the integer, float and
 * weighted helpers. Reseeding with 1 gives a known starting point, and turning a unit result back
 * into the integer state shows how many draws a call has used. Statistical checks allow a
 * tolerance, while range and edge cases are exact. The generator state is global, so a test that
 * needs a given sequence sets the seed itself.
 */
#include "vemo/utils/random/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace {

// Maps a state to the unit range: the top value 2147483647 comes out just below 1.
constexpr double kScale = 4.656612875e-10;

// The generator's state behind a RandomUnit result.
long long StateOf(double unit) {
  // Rounding to the nearest integer removes the small error left by multiplying and dividing
  // doubles.
  return std::llround(unit / kScale);
}

}  // namespace

TEST(Random, SeedOneGivesTheParkMillerSequence) {
  vemo::SetRandomSeed(1);
  EXPECT_DOUBLE_EQ(vemo::RandomUnit(), 16807 * kScale);
  EXPECT_DOUBLE_EQ(vemo::RandomUnit(), 282475249 * kScale);
  // Two draws are done and steps 3 to 9999 are thrown away, so the next result is the 10000th, the
  // usual check value for this generator.
  for (int step = 3; step < 10000; ++step) vemo::RandomUnit();
  EXPECT_EQ(StateOf(vemo::RandomUnit()), 1043618065);

  // The same seed repeats the same sequence.
  vemo::SetRandomSeed(1);
  EXPECT_EQ(StateOf(vemo::RandomUnit()), 16807);
}

TEST(Random, DegenerateSeedsStickAtTheTopValue) {
  // These are all multiples of the modulus 2147483647, and multiplying a multiple by 16807 gives
  // another one, so the state can never leave that point.
  for (double seed : {0.0, 2147483647.0, -2147483647.0}) {
    SCOPED_TRACE(seed);
    vemo::SetRandomSeed(seed);
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(vemo::RandomUnit(), 2147483647 * kScale);
  }
}

TEST(Random, OddSeedsStillGiveOrdinaryValues) {
  const double kSeeds[] = {-5.0,
                           -2147483648.0,
                           1e12,
                           -1e15,
                           3.7,
                           std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity()};
  for (double seed : kSeeds) {
    SCOPED_TRACE(seed);
    vemo::SetRandomSeed(seed);
    for (int i = 0; i < 5; ++i) {
      const double u = vemo::RandomUnit();
      // Both comparisons are false for NaN, so this also shows that a NaN or infinite seed does
      // not leak into the results.
      EXPECT_GT(u, 0.0);
      EXPECT_LE(u, 2147483647 * kScale);
    }
  }
  // A negative seed comes into the ordinary range at once.
  vemo::SetRandomSeed(-5);
  const long long state = StateOf(vemo::RandomUnit());
  EXPECT_GE(state, 1);
  // The upper limit leaves out 2147483647, the state that repeats forever.
  EXPECT_LE(state, 2147483646);
}

TEST(Random, SeedSetBeforeFirstRandomIntHolds) {
  vemo::SetRandomSeed(1);
  vemo::RandomInt(0, 9);
  // Still the first value for seed 1: RandomInt neither draws from this sequence nor reseeds it.
  // The second round checks the same for a later call.
  EXPECT_EQ(StateOf(vemo::RandomUnit()), 16807);
  vemo::SetRandomSeed(1);
  vemo::RandomInt(0, 9);
  EXPECT_EQ(StateOf(vemo::RandomUnit()), 16807);
}

TEST(Random, RandomIntStaysInItsRange) {
  for (int i = 0; i < 10; ++i) EXPECT_EQ(vemo::RandomInt(5, 5), 5);
  std::set<int> seen;
  for (int i = 0; i < 50000; ++i) {
    const int v = vemo::RandomInt(0, 255);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 255);
    seen.insert(v);
  }
  // 50000 draws give about 195 per value, so a value missing by chance is practically impossible.
  EXPECT_EQ(seen.size(), 256u);
  // The widest range and a reversed one neither overflow nor divide by zero.
  vemo::RandomInt(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  // Here high - low + 1 is 0, and the first bound comes back.
  EXPECT_EQ(vemo::RandomInt(3, 2), 3);
}

TEST(Random, RandomFloatLiesBetweenItsBounds) {
  vemo::SetRandomSeed(1);
  for (int i = 0; i < 1000; ++i) {
    const float f = vemo::RandomFloat(2, 4);
    EXPECT_GE(f, 2.0f);
    // The upper bound is included, because a unit value just below 1 can round up to it in float.
    EXPECT_LE(f, 4.0f);
  }
}

TEST(Random, WeightedPickFollowsTheFactors) {
  vemo::SetRandomSeed(1);
  for (int i = 0; i < 2000; ++i) EXPECT_NE(vemo::RandomWeightedPick(0, 3, {1}, 0), 1);

  vemo::SetRandomSeed(1);
  int counts[4] = {0, 0, 0, 0};
  constexpr int kDraws = 30000;
  for (int i = 0; i < kDraws; ++i) {
    // 9 and -1 lie outside 0 to 3 and add no weight. The weights are 1, 3, 1, 1 with sum 6, so 1
    // is expected in 3/6 of the draws and the others in 1/6 each.
    const int v = vemo::RandomWeightedPick(0, 3, {1, 9, -1}, 3);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 3);
    ++counts[v];
  }
  EXPECT_NEAR(counts[1] / double(kDraws), 0.5, 0.02);
  for (int v : {0, 2, 3}) EXPECT_NEAR(counts[v] / double(kDraws), 1.0 / 6, 0.02);

  // A value listed twice is weighted twice: 1/4 * 2 * 2 against 3 * 1/4.
  vemo::SetRandomSeed(1);
  int favoured = 0;
  for (int i = 0; i < kDraws; ++i) favoured += vemo::RandomWeightedPick(0, 3, {2, 2}, 2) == 2;
  EXPECT_NEAR(favoured / double(kDraws), 4.0 / 7, 0.02);
}

TEST(Random, WeightedPickWithoutWeightsGivesZeroAfterOneDraw) {
  struct EmptyCase {
    int a, b;
    std::vector<int> favoured;
    float factor;
  };
  // Nothing can be picked here: factor 0 removes the weight of all four values, and the other two
  // ranges are reversed. The result is 0 even though 0 is not in those ranges.
  const EmptyCase kCases[] = {{0, 3, {0, 1, 2, 3}, 0}, {5, 4, {}, 1}, {5, 1, {}, 1}};
  for (const EmptyCase& c : kCases) {
    SCOPED_TRACE(c.b);
    vemo::SetRandomSeed(1);
    EXPECT_EQ(vemo::RandomWeightedPick(c.a, c.b, c.favoured, c.factor), 0);
    // The second value for seed 1, so the failed pick still used up exactly one draw.
    EXPECT_EQ(StateOf(vemo::RandomUnit()), 282475249);
  }
}

/*
 * Feeds samples to a running averager and to the helper derived from it that also tracks minimum
 * and maximum. Add takes one sample and returns the average so far, and Reset brings back the
 * starting state.
 */
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <vector>

#include "vemo/utils/math/averager.h"
#include "vemo/utils/math/statisticshelper.h"

TEST(Averager, AveragesTruncateForIntAndDivideForFloat) {
  struct Case {
    std::vector<int> samples;
    int intAverage;
    float floatAverage;
  };
  // In int, 3 / 2 gives 1, -3 / 2 gives -1 and 10 / 3 gives 3; the float averager keeps the
  // fraction.
  const Case kCases[] = {
      {{1, 2}, 1, 1.5f},
      {{-1, -2}, -1, -1.5f},  // truncated toward zero
      {{5}, 5, 5.0f},
      {{3, 3, 4}, 3, 10.0f / 3.0f},
  };
  for (const Case& c : kCases) {
    vemo::math::CAverager<int> ints;
    vemo::math::CAverager<float> floats;
    int intAverage = 0;
    float floatAverage = 0;
    for (int s : c.samples) {
      intAverage = ints.Add(s);
      floatAverage = floats.Add(static_cast<float>(s));
    }
    EXPECT_EQ(intAverage, c.intAverage);
    EXPECT_FLOAT_EQ(floatAverage, c.floatAverage);
    EXPECT_EQ(ints.m_count, static_cast<int>(c.samples.size()));
  }
}

TEST(Averager, ResetStartsAfresh) {
  vemo::math::CAverager<int> averager;
  averager.Add(10);
  averager.Reset();
  EXPECT_EQ(averager.m_sum, 0);
  EXPECT_EQ(averager.m_count, 0);
  EXPECT_EQ(averager.Add(4), 4);
}

TEST(Averager, IntSumWrapsInsteadOfOverflowing) {
  vemo::math::CAverager<int> averager;
  averager.Add(INT_MAX);
  // INT_MAX + 1 wraps to INT_MIN, which is then divided by the count of 2.
  EXPECT_EQ(averager.Add(1), INT_MIN / 2);
}

TEST(StatisticsHelper, TracksMinimumAndMaximum) {
  vemo::math::CStatisticsHelper<float> floats;
  EXPECT_EQ(floats.m_minimum, std::numeric_limits<float>::max());
  // The bounds start reversed, so the first sample replaces both. For float, numeric_limits::min()
  // is the smallest positive normal value, hence the negated max().
  EXPECT_EQ(floats.m_maximum, -std::numeric_limits<float>::max());
  floats.Add(-3.0f);
  EXPECT_FLOAT_EQ(floats.Add(-1.0f), -2.0f);
  EXPECT_EQ(floats.m_minimum, -3.0f);
  EXPECT_EQ(floats.m_maximum, -1.0f);

  vemo::math::CStatisticsHelper<int> ints;
  EXPECT_EQ(ints.m_minimum, 2147483647);
  EXPECT_EQ(ints.m_maximum, -2147483647 - 1);
  ints.Add(7);
  ints.Add(-2);
  ints.Add(3);
  EXPECT_EQ(ints.m_minimum, -2);
  EXPECT_EQ(ints.m_maximum, 7);
  // Reset through the base brings the bounds back as well.
  vemo::math::CAverager<int>& base = ints;
  // Reaches the helper's own reset only if the call is dispatched virtually.
  base.Reset();
  EXPECT_EQ(ints.m_minimum, 2147483647);
  EXPECT_EQ(ints.m_maximum, -2147483647 - 1);
  EXPECT_EQ(ints.m_count, 0);
}

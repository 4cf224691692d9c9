#include "tazzle_full/presentation/numericfilter.h"

#include <gtest/gtest.h>

namespace {

TEST(NumericFilter, TypesOneAndTwoAreSharedAndEveryOtherTypeIsNull) {
  tazzle::INumericFilter* sinSmooth = tazzle::GetNumericFilter(1);
  tazzle::INumericFilter* upNDown = tazzle::GetNumericFilter(2);
  ASSERT_NE(sinSmooth, nullptr);
  ASSERT_NE(upNDown, nullptr);
  EXPECT_EQ(sinSmooth->GetType(), 1);
  EXPECT_EQ(upNDown->GetType(), 2);
  EXPECT_NE(dynamic_cast<tazzle::CFilterSinSmooth*>(sinSmooth), nullptr);
  EXPECT_NE(dynamic_cast<tazzle::CFilterUpNDown*>(upNDown), nullptr);
  EXPECT_EQ(tazzle::GetNumericFilter(1), sinSmooth);
  EXPECT_EQ(tazzle::GetNumericFilter(2), upNDown);
  for (int type : {0, 3, -1, 100}) EXPECT_EQ(tazzle::GetNumericFilter(type), nullptr) << type;
}

TEST(NumericFilter, InterfaceTypeIsZero) {
  struct CLinear : tazzle::INumericFilter {
    float Filter(float x, bool) const override { return x; }
  };
  EXPECT_EQ(CLinear().GetType(), 0);
}

struct FilterCase {
  float x;
  bool clamp;
  float value;
};

TEST(NumericFilter, SineEaseStartsAndEndsSlowly) {
  const tazzle::CFilterSinSmooth filter;
  // Exact where the curve is exact.
  EXPECT_EQ(filter.Filter(0.5f, false), 0.5f);
  EXPECT_EQ(filter.Filter(1.0f, false), 1.0f);
  EXPECT_EQ(filter.Filter(1.0f, true), 1.0f);
  // pi as a float is a little short, so the start is not quite 0.
  const float start = filter.Filter(0.0f, false);
  EXPECT_GT(start, 0.0f);
  EXPECT_NEAR(start, 1.4e-15, 0.2e-15);
  EXPECT_EQ(filter.Filter(0.0f, true), start);

  // Outside 0..1 the curve goes on as a sine wave; the clamp limits only the
  // value, never the progress.
  const FilterCase kCases[] = {
      {0.25f, false, 0.1464466f}, {0.75f, false, 0.8535534f}, {0.1f, true, 0.0244717f},
      {-0.5f, false, 0.5f},       {1.5f, false, 0.5f},        {1.25f, false, 0.8535534f},
      {2.0f, true, 0.0f},         {-1.0f, true, 1.0f},
  };
  for (const FilterCase& c : kCases) {
    SCOPED_TRACE(c.x);
    EXPECT_NEAR(filter.Filter(c.x, c.clamp), c.value, 1e-6);
  }
}

TEST(NumericFilter, UpAndDownRisesToOneAndFallsBack) {
  const tazzle::CFilterUpNDown filter;
  const FilterCase kCases[] = {
      {0.0f, false, 0.0f}, {0.25f, false, 0.75f}, {0.5f, false, 1.0f}, {0.75f, false, 0.75f},
      {1.0f, false, 0.0f}, {1.5f, false, -3.0f},  {1.5f, true, 0.0f},  {-0.5f, false, -3.0f},
      {-0.5f, true, 0.0f}, {0.5f, true, 1.0f},
  };
  for (const FilterCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.x << (c.clamp ? " clamped" : ""));
    EXPECT_EQ(filter.Filter(c.x, c.clamp), c.value);
  }
}

// An animation eased by the up-and-down curve ends where it started, and no
// step of it overshoots when clamped.
TEST(NumericFilter, UpAndDownAnimationEndsWhereItStarted) {
  const tazzle::INumericFilter* filter = tazzle::GetNumericFilter(2);
  ASSERT_NE(filter, nullptr);
  const float from = 10.0f, to = 30.0f;
  float value = from;
  for (int step = 0; step <= 20; ++step) {
    const float eased = filter->Filter(step / 20.0f, true);
    EXPECT_GE(eased, 0.0f);
    EXPECT_LE(eased, 1.0f);
    value = from + (to - from) * eased;
  }
  EXPECT_EQ(value, from);
}

}  // namespace

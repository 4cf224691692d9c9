/*
 * Computes easing curves and hands out the shared ones by type number; results pass through one
 * clamp helper, so the raw value is worked out first and limited afterwards.
 */
#include "tazzle_full/presentation/numericfilter.h"

#include <cmath>

namespace tazzle {

namespace {

constexpr float kPi = 3.1415925f;

template <class T>
T Clamped(T y, bool clamp) {
  if (!clamp) return y;
  if (y >= T(1)) return T(1);
  if (y <= T(0)) return T(0);
  return y;
}

}  // namespace

INumericFilter::~INumericFilter() = default;

int INumericFilter::GetType() const {
  return 0;
}

float CFilterSinSmooth::Filter(float x, bool clamp) const {
  const double angle = (static_cast<double>(x) - 0.5) * static_cast<double>(kPi);
  const float y = static_cast<float>(0.5 + 0.5 * std::sin(angle));
  return Clamped(y, clamp);
}

float CFilterUpNDown::Filter(float x, bool clamp) const {
  // The curve stays in extended precision until it is clamped.
  const long double rise = 2.0L * static_cast<long double>(x) - 1.0L;
  // For x = 0.25, rise is -0.5 and the result 1 - 0.25 = 0.75.
  return static_cast<float>(Clamped(1.0L - rise * rise, clamp));
}

float CFilterWaitTill::Filter(float x, bool clamp) const {
  // Leaving early here keeps the value at 0 even without clamping. With a threshold of 0.25, x =
  // 0.625 gives 0.375 / 0.75 = 0.5.
  if (threshold > x) return 0.0f;
  return Clamped((x - threshold) / (1.0f - threshold), clamp);
}

INumericFilter* GetNumericFilter(int type) {
  switch (type) {
    case 1: {
      static CFilterSinSmooth sinSmooth;
      return &sinSmooth;
    }
    case 2: {
      static CFilterUpNDown upNDown;
      return &upNDown;
    }
    default:
      return nullptr;
  }
}

}  // namespace tazzle

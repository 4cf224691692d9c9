#include "vemo/utils/random/random.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <mutex>

namespace vemo {

namespace {

constexpr std::int32_t kMultiplier = 16807;
constexpr std::int32_t kModulus = 2147483647;
constexpr std::int32_t kQuotient = 127773;  // kModulus / kMultiplier
constexpr std::int32_t kRemainder = 2836;   // kModulus % kMultiplier
// Slightly below 1 / kModulus: the results stay short of 1.
constexpr double kScale = 4.656612875e-10;

// The engine generator's state: a whole number, normally 1 to 2147483646.
double g_state = 1;

struct SClockSeeding {
  SClockSeeding() {
    const std::time_t now = std::time(nullptr);
    std::srand(static_cast<unsigned>(now));
    SetRandomSeed(static_cast<double>(now));
  }
};
const SClockSeeding g_clockSeeding;

}  // namespace

void SetRandomSeed(double seed) {
  if (!std::isfinite(seed)) seed = 0;
  seed = std::trunc(seed);
  // Only values a 32-bit integer holds can be stepped; others are folded in.
  if (seed < INT32_MIN || seed > INT32_MAX) seed = std::fmod(seed, kModulus);
  g_state = seed;
}

double RandomUnit() {
  const std::int32_t s = static_cast<std::int32_t>(g_state);
  const std::int32_t hi = s / kQuotient;
  const std::int32_t lo = s - hi * kQuotient;
  std::int32_t t = kMultiplier * lo - kRemainder * hi;
  if (t <= 0) t += kModulus;
  g_state = t;
  return t * kScale;
}

float RandomFloat(float a, float b) {
  return a + (b - a) * static_cast<float>(RandomUnit());
}

int RandomInt(int a, int b) {
  // Reseeds only the system generator: a seed the caller gave the engine
  // generator must hold.
  static std::once_flag seeded;
  std::call_once(seeded, [] { std::srand(static_cast<unsigned>(std::time(nullptr))); });
  if (b < a) return a;
  const long long span = static_cast<long long>(b) - a + 1;
  return static_cast<int>(a + std::rand() % span);
}

int RandomWeightedPick(int a, int b, const std::vector<int>& favoured, float factor) {
  const long long count = static_cast<long long>(b) - a + 1;
  if (count <= 0) {
    RandomUnit();  // one value is drawn all the same, as callers' sequences expect
    return 0;
  }
  std::vector<float> weights(static_cast<size_t>(count), 1.0f / static_cast<float>(count));
  for (int value : favoured)
    if (value >= a && value <= b) weights[static_cast<size_t>(value - a)] *= factor;
  float sum = 0;
  for (float w : weights) sum += w;
  if (!(sum > 0) || !std::isfinite(sum)) {
    RandomUnit();
    return 0;
  }
  const float normal = 1.0f / sum;
  for (float& w : weights) w *= normal;

  float r = static_cast<float>(RandomUnit());
  for (size_t i = 0; i < weights.size(); ++i) {
    if (r <= weights[i]) return static_cast<int>(a + static_cast<long long>(i));
    r -= weights[i];
  }
  return 0;
}

}  // namespace vemo

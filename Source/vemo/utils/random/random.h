// The engine's random numbers. Two generators stand side by side:
// - the engine generator (Park and Miller's minimal standard generator), which
//   feeds RandomUnit, RandomFloat and RandomWeightedPick. SetRandomSeed makes
//   its sequence repeatable, which recorded solutions and mouse playback rely
//   on; nothing else ever reseeds it behind the caller's back. Main thread only.
// - the system library's rand, which feeds RandomInt; safe on any thread.
// Both start from the clock when the program starts.
//
// Ranges: RandomInt needs b >= a (a reversed range gives a); RandomWeightedPick
// gives 0 for an empty range.
#pragma once

#include <vector>

namespace vemo {

// Callers pass a whole number. Seeds outside the 32-bit range are brought into
// it (modulo 2147483647); a seed that is not a number counts as 0.
void SetRandomSeed(double seed);
// The next value of the engine generator, in (0, 1).
double RandomUnit();
// a + (b - a) * RandomUnit(), in float.
float RandomFloat(float a, float b);
// A value in [a, b] from the system library's generator.
int RandomInt(int a, int b);
// A value in [a, b] where every listed value in range has its weight
// multiplied by the factor (once per listing); 0 when every weight is zero or
// the range is empty.
int RandomWeightedPick(int a, int b, const std::vector<int>& favoured, float factor);

}  // namespace vemo

// TruncToInt and TruncToShort: a number cut toward zero to a whole number, as
// the game's pixel and grid arithmetic does everywhere (2.9 gives 2, -2.9
// gives -2). Unlike a plain cast they are defined for every input: values
// beyond the target's range give its nearest bound and a NaN gives 0, so
// numbers read from files can never make the conversion undefined.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace tazzle {

template <class Int>
Int TruncTo(double value) {
  if (std::isnan(value)) return 0;
  if (value <= static_cast<double>(std::numeric_limits<Int>::min()))
    return std::numeric_limits<Int>::min();
  if (value >= static_cast<double>(std::numeric_limits<Int>::max()))
    return std::numeric_limits<Int>::max();
  return static_cast<Int>(value);
}

inline int32_t TruncToInt(double value) {
  return TruncTo<int32_t>(value);
}
inline int16_t TruncToShort(double value) {
  return TruncTo<int16_t>(value);
}

}  // namespace tazzle

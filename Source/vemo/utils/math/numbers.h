// Conversions of real numbers that may come from outside (files, formulas,
// recordings) to int without undefined behaviour.
#pragma once

#include <cmath>
#include <limits>

namespace vemo {

// Truncated toward zero; NaN gives 0 and values beyond the int range the
// nearest end of it.
inline int TruncateToInt(double value) {
  if (std::isnan(value)) return 0;
  const double truncated = std::trunc(value);
  if (truncated <= static_cast<double>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  if (truncated >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  return static_cast<int>(truncated);
}

}  // namespace vemo

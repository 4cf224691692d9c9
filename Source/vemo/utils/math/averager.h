// CAverager<T>: a running average of the samples added since construction or
// the last Reset. Instantiated for int (the average truncates toward zero) and
// float (the sum is kept as a float, so very long runs lose precision). The
// count wraps after 2^32 samples; the average then reads 0 for that one step.
#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>

namespace vemo {
namespace math {

template <class T>
class CAverager {
 public:
  CAverager() = default;
  virtual ~CAverager() = default;

  virtual void Reset() {
    m_sum = T(0);
    m_count = 0;
  }

  // Adds a sample and answers the average of all samples so far.
  virtual T Add(const T& sample) {
    m_sum = Sum(m_sum, sample);
    m_count = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_count) + 1u);
    if (m_count == 0) return T(0);
    if constexpr (std::is_integral_v<T>) {
      // The one quotient that does not fit.
      if (m_count == -1 && m_sum == std::numeric_limits<T>::min()) return m_sum;
    }
    return static_cast<T>(m_sum / static_cast<T>(m_count));
  }

  T m_sum = T(0);
  std::int32_t m_count = 0;

 private:
  // Integer sums wrap around instead of overflowing.
  static T Sum(T a, T b) {
    if constexpr (std::is_integral_v<T>) {
      using U = std::make_unsigned_t<T>;
      return static_cast<T>(static_cast<U>(a) + static_cast<U>(b));
    } else {
      return static_cast<T>(a + b);
    }
  }
};

}  // namespace math
}  // namespace vemo

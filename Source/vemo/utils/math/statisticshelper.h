// CStatisticsHelper<T>: a CAverager<T> that also keeps the smallest and the
// largest sample since construction or the last Reset. Before the first sample
// the minimum holds the largest value of T and the maximum the lowest, so a
// reader must not take them as samples while m_count is 0.
#pragma once

#include <limits>

#include "vemo/utils/math/averager.h"

namespace vemo {
namespace math {

template <class T>
class CStatisticsHelper : public CAverager<T> {
 public:
  CStatisticsHelper() = default;

  void Reset() override {
    CAverager<T>::Reset();
    m_minimum = std::numeric_limits<T>::max();
    m_maximum = std::numeric_limits<T>::lowest();
  }

  T Add(const T& sample) override {
    if (sample < m_minimum) m_minimum = sample;
    if (sample > m_maximum) m_maximum = sample;
    return CAverager<T>::Add(sample);
  }

  T m_minimum = std::numeric_limits<T>::max();
  T m_maximum = std::numeric_limits<T>::lowest();
};

}  // namespace math
}  // namespace vemo

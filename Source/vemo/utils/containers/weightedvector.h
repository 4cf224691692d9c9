// CWeightedVector<T>: values laid end to end on a line of whole positions,
// each covering as many positions as its weight. The first value starts at 0,
// each further one where the previous ends, and the total is the sum of the
// weights; a position p belongs to the value whose start <= p < start + weight.
// Weights are meant to be positive. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace vemo {

template <class T>
class CWeightedVector {
 public:
  // Adds the value at the end, starting at the current total.
  void PushBack(const T& value, int32_t weight) {
    m_elements[m_total] = std::make_pair(weight, value);
    m_total += weight;
  }

  // Gives the value covering `position` the new weight and lays the values
  // end to end again; a position no value covers changes no weight.
  void SetWeight(int32_t position, int32_t weight) {
    for (auto& element : m_elements) {
      if (element.first <= position && position < element.first + element.second.first) {
        element.second.first = weight;
        break;
      }
    }
    // The values keep their order; only their starts move.
    std::vector<std::pair<int32_t, T>> values;
    values.reserve(m_elements.size());
    for (auto& element : m_elements) values.push_back(std::move(element.second));
    m_elements.clear();
    int32_t start = 0;
    for (auto& value : values) {
      const int32_t weight = value.first;
      m_elements.emplace_hint(m_elements.end(), start, std::move(value));
      start += weight;
    }
    m_total = start;
  }

  void Clear() {
    m_elements.clear();
    m_total = 0;
  }

  int32_t GetTotal() const { return m_total; }
  std::size_t GetCount() const { return m_elements.size(); }
  // The start positions with their (weight, value) pairs, in ascending order.
  const std::map<int32_t, std::pair<int32_t, T>>& GetElements() const { return m_elements; }
  // The value covering `position`, or null when none does.
  const T* Find(int32_t position) const {
    auto element = m_elements.upper_bound(position);
    if (element == m_elements.begin()) return nullptr;
    --element;
    return position < element->first + element->second.first ? &element->second.second : nullptr;
  }

 private:
  std::map<int32_t, std::pair<int32_t, T>> m_elements;
  int32_t m_total = 0;
};

}  // namespace vemo

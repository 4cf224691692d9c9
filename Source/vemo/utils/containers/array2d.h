// CArray2D<T>: a two-dimensional array of width x height elements stored row
// after row; element (x, y) is element x + y * width. A sized array keeps one
// spare element after the last row, set like the others; an unsized array has
// no elements at all. Width, height and element count are 32-bit signed.
#pragma once

#include <cstdint>
#include <vector>

namespace vemo {

template <class T>
class CArray2D {
 public:
  CArray2D() = default;
  CArray2D(int32_t width, int32_t height, const T& value = T()) { Resize(width, height, value); }

  // Negative sizes count as 0.
  void Resize(int32_t width, int32_t height, const T& value = T()) {
    m_width = width > 0 ? width : 0;
    m_height = height > 0 ? height : 0;
    m_size = m_width * m_height;
    m_elements.assign(static_cast<std::size_t>(m_size) + 1, value);
  }

  int32_t GetWidth() const { return m_width; }
  int32_t GetHeight() const { return m_height; }
  int32_t GetSize() const { return m_size; }

  T* operator[](int32_t row) { return m_elements.data() + static_cast<std::size_t>(row) * m_width; }
  const T* operator[](int32_t row) const {
    return m_elements.data() + static_cast<std::size_t>(row) * m_width;
  }

  T& At(int32_t x, int32_t y) { return m_elements[x + static_cast<std::size_t>(y) * m_width]; }
  const T& At(int32_t x, int32_t y) const {
    return m_elements[x + static_cast<std::size_t>(y) * m_width];
  }

  const std::vector<T>& GetElements() const { return m_elements; }

 private:
  int32_t m_width = 0;
  int32_t m_height = 0;
  int32_t m_size = 0;
  std::vector<T> m_elements;
};

}  // namespace vemo

// CArray2D<T>: a two-dimensional array of width x height elements stored row
// after row; element (x, y) is element x + y * width. A sized array keeps one
// spare storage element after the last row; an unsized array has no storage
// at all. Width, height and element count are 32-bit signed.
//
// Element access is a[x][y] (column first) or At(x, y); neither compares the
// indices with the size. Resize keeps the elements that lie inside both the old
// and the new size; Crop keeps a window and drops the spare element.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vemo {

template <class T>
class CArray2D {
 public:
  // What a[x] gives: the column x of the array, indexed by row.
  class CColumn {
   public:
    CColumn(CArray2D* array, int32_t x) : m_array(array), m_x(x) {}
    T& operator[](int32_t y) { return m_array->At(m_x, y); }

   private:
    CArray2D* m_array;
    int32_t m_x;
  };
  class CConstColumn {
   public:
    CConstColumn(const CArray2D* array, int32_t x) : m_array(array), m_x(x) {}
    const T& operator[](int32_t y) const { return m_array->At(m_x, y); }

   private:
    const CArray2D* m_array;
    int32_t m_x;
  };

  CArray2D() = default;
  // A new array resized to the size: every element is `value`.
  CArray2D(int32_t width, int32_t height, const T& value = T()) { Resize(width, height, value); }

  // Negative sizes count as 0. The same size changes nothing (an unsized
  // array resized to 0 x 0 stays without storage). Elements inside
  // both the old and the new size keep their values; new elements are `value`.
  void Resize(int32_t width, int32_t height, const T& value = T()) {
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    if (width == m_width && height == m_height) return;
    const CArray2D old(*this);
    m_width = width;
    m_height = height;
    m_size = width * height;
    m_elements.resize(static_cast<std::size_t>(m_size) + 1, value);
    for (int32_t y = 0; y < m_height; ++y)
      for (int32_t x = 0; x < m_width; ++x)
        At(x, y) = (x < old.m_width && y < old.m_height) ? old.At(x, y) : value;
    // The spare element holds no value of the old array.
    m_elements.back() = value;
  }

  // Keeps the window (x0, y0, w, h) as the whole array; window cells outside
  // the old array take the nearest edge element. Storage then holds exactly
  // w x h elements.
  void Crop(int32_t x0, int32_t y0, int32_t w, int32_t h) {
    if (w < 0) w = 0;
    if (h < 0) h = 0;
    std::vector<T> window(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    if (m_size > 0) {
      for (int32_t y = y0; y < y0 + h; ++y) {
        for (int32_t x = x0; x < x0 + w; ++x) {
          const int32_t cx = x < 0 ? 0 : (x >= m_width ? m_width - 1 : x);
          const int32_t cy = y < 0 ? 0 : (y >= m_height ? m_height - 1 : y);
          window[static_cast<std::size_t>(x - x0) + static_cast<std::size_t>(y - y0) * w] =
              At(cx, cy);
        }
      }
    }
    m_elements = window;
    m_width = w;
    m_height = h;
    m_size = w * h;
  }

  int32_t GetWidth() const { return m_width; }
  int32_t GetHeight() const { return m_height; }
  int32_t GetSize() const { return m_size; }

  CColumn operator[](int32_t x) { return CColumn(this, x); }
  CConstColumn operator[](int32_t x) const { return CConstColumn(this, x); }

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

// CRect<T>: the engine's plain axis-aligned rectangle: the corner (x, y), the
// width w and the height h, used with int for screen and sprite rectangles.
// No base class, nothing virtual. Its XML form is the attributes "x", "y", "w"
// and "h" of the element that stands for it (vemo/xml/xmlattributes.h).
#pragma once

#include <iosfwd>

namespace vemo {

template <class T>
class CRect {
 public:
  constexpr CRect() : x(T()), y(T()), w(T()), h(T()) {}
  constexpr CRect(T x, T y, T w, T h) : x(x), y(y), w(w), h(h) {}

  constexpr bool operator==(const CRect& other) const {
    return x == other.x && y == other.y && w == other.w && h == other.h;
  }
  constexpr bool operator!=(const CRect& other) const { return !(*this == other); }

  // Whether the point lies inside: the left and top edges belong to the
  // rectangle, the right and bottom ones do not.
  constexpr bool Contains(T px, T py) const {
    return px >= x && py >= y && px < x + w && py < y + h;
  }

  T x;
  T y;
  T w;
  T h;
};

// The text "x:0 y:1 w:2 h:3", written in one piece; a stream that is not good
// is left as it is.
std::ostream& operator<<(std::ostream& stream, const CRect<int>& rect);

}  // namespace vemo

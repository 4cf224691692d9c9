// CVector2<T>: the engine's plain 2D vector (x, y), used with float for points,
// positions and offsets and with int for pixel sizes. No base class, nothing
// virtual; copy it freely. Its XML form is the attributes "x" and "y" of the
// element that stands for it (vemo/xml/xmlattributes.h).
#pragma once

#include <iosfwd>

namespace vemo {

template <class T>
class CVector2 {
 public:
  constexpr CVector2() : x(T()), y(T()) {}
  constexpr CVector2(T x, T y) : x(x), y(y) {}

  constexpr bool operator==(const CVector2& other) const { return x == other.x && y == other.y; }
  constexpr bool operator!=(const CVector2& other) const { return !(*this == other); }

  constexpr CVector2 operator+(const CVector2& other) const { return {x + other.x, y + other.y}; }
  constexpr CVector2 operator-(const CVector2& other) const { return {x - other.x, y - other.y}; }
  constexpr CVector2 operator*(T factor) const { return {x * factor, y * factor}; }
  CVector2& operator+=(const CVector2& other) {
    x += other.x;
    y += other.y;
    return *this;
  }
  CVector2& operator-=(const CVector2& other) {
    x -= other.x;
    y -= other.y;
    return *this;
  }

  T x;
  T y;
};

// The text "x:0 y:1", written in one piece; a stream that is not good is left
// as it is.
std::ostream& operator<<(std::ostream& stream, const CVector2<int>& vector);

}  // namespace vemo

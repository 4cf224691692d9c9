// CColor<T>: a colour as four channel values red, green, blue and alpha, with
// the masks and shifts that say where each channel sits in a packed pixel word
// (vemo/gfx/pixeldata.h packs and unpacks with them). Every instance carries
// its own masks and shifts; the defaults put red in the lowest byte and alpha
// in the highest. Plain value type: copy it freely.
//
// kColorKey is the engine's colour key, opaque magenta, which every image load
// passes and which fills fresh background buffers.
#pragma once

#include <cstdint>

namespace vemo {

template <class T>
class CColor {
 public:
  constexpr CColor() = default;
  constexpr CColor(T red, T green, T blue, T alpha) : r(red), g(green), b(blue), a(alpha) {}

  // Equal when the four channel values are; masks and shifts are layout only.
  constexpr bool operator==(const CColor& other) const {
    return r == other.r && g == other.g && b == other.b && a == other.a;
  }
  constexpr bool operator!=(const CColor& other) const { return !(*this == other); }

  T r = T();
  T g = T();
  T b = T();
  T a = T();
  uint32_t rMask = 0xFFu;
  uint32_t gMask = 0xFF00u;
  uint32_t bMask = 0xFF0000u;
  uint32_t aMask = 0xFF000000u;
  uint8_t rShift = 0;
  uint8_t gShift = 8;
  uint8_t bShift = 16;
  uint8_t aShift = 24;
};

inline constexpr CColor<unsigned char> kColorKey(255, 0, 255, 255);

}  // namespace vemo

// The pixel word of the OpenGL surfaces, one layout from a colour to the
// screen: red in bits 16-23, green in bits 8-15, blue in bits 0-7, alpha in
// bits 24-31. RAM copies hold their pixels in it, the upload pass sends it to
// OpenGL as the bytes red, green, blue, alpha, and the brush stamp, the
// colour read-back (GetImage), PutPixel and the copies built from image files
// pack and unpack with these functions (the engine's one pixel-word layout,
// vemo/gfx/pixeldata.h), so a colour written comes back, and shows, as itself.
#pragma once

#include <cstdint>

#include "vemo/gfx/pixeldata.h"
#include "vemo/utils/color/color.h"

namespace vemo {

inline uint32_t ScreenWordFromColor(const CColor<unsigned char>& color) {
  return ColorToPixelWord(color);
}

inline CColor<unsigned char> ColorFromScreenWord(uint32_t word) {
  return PixelWordToColor(word);
}

// The word from four bytes in memory order red, green, blue, alpha.
inline uint32_t ScreenWordFromRgba(const unsigned char* rgba) {
  return (static_cast<uint32_t>(rgba[0]) << 16) | (static_cast<uint32_t>(rgba[1]) << 8) |
         static_cast<uint32_t>(rgba[2]) | (static_cast<uint32_t>(rgba[3]) << 24);
}

// The four bytes red, green, blue, alpha of a word, as OpenGL takes them.
inline void ScreenWordToRgba(uint32_t word, unsigned char* rgba) {
  rgba[0] = static_cast<unsigned char>((word >> 16) & 0xFFu);
  rgba[1] = static_cast<unsigned char>((word >> 8) & 0xFFu);
  rgba[2] = static_cast<unsigned char>(word & 0xFFu);
  rgba[3] = static_cast<unsigned char>((word >> 24) & 0xFFu);
}

}  // namespace vemo

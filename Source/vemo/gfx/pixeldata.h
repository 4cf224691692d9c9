// CPixelData: a window onto an array of 32-bit pixel words, the form in which
// surfaces hand out their in-memory pixels (IPixel::GetPixelBuffer) and take
// pixels in (IPixel::CopyPixelsFrom). The record owns its words and frees them
// when it dies; it cannot be copied. Pixel (x, y) of the window is word
// (y + offsetY) * pitch + offsetX + x. Every array made in the engine has the
// pitch equal to the width and both offsets 0.
//
// The pixel word, one layout from a colour to the screen: red in bits 16-23,
// green in bits 8-15, blue in bits 0-7, alpha in bits 24-31 (the layout the
// OpenGL upload reads). ColorToPixelWord and PixelWordToColor are the one
// place that fixes it; surfaces, brushes and read-back use them, so a colour
// written comes back, and shows, as itself. The colour's own masks and
// shifts are not consulted.
#pragma once

#include <cstdint>
#include <string>

#include "vemo/utils/color/color.h"

namespace vemo {

class CPixelData {
 public:
  CPixelData() = default;
  // A fresh array of width x height words set to `fill`, pitch = width.
  CPixelData(int32_t w, int32_t h, uint32_t fill = 0) { Allocate(w, h, fill); }
  ~CPixelData() { delete[] pixels; }

  CPixelData(const CPixelData&) = delete;
  CPixelData& operator=(const CPixelData&) = delete;

  // Replaces the words by a fresh array (negative sizes count as 0).
  void Allocate(int32_t w, int32_t h, uint32_t fill = 0) {
    delete[] pixels;
    width = w > 0 ? w : 0;
    height = h > 0 ? h : 0;
    pitch = width;
    offsetX = 0;
    offsetY = 0;
    const int64_t count = static_cast<int64_t>(width) * height;
    pixels = count > 0 ? new uint32_t[static_cast<std::size_t>(count)] : nullptr;
    for (int64_t i = 0; i < count; ++i) pixels[i] = fill;
  }

  // The word of pixel (x, y) of the window; the caller keeps x and y inside.
  uint32_t& At(int32_t x, int32_t y) {
    return pixels[static_cast<int64_t>(y + offsetY) * pitch + offsetX + x];
  }
  uint32_t At(int32_t x, int32_t y) const {
    return pixels[static_cast<int64_t>(y + offsetY) * pitch + offsetX + x];
  }

  uint32_t* pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t pitch = 0;
  int32_t offsetX = 0;
  int32_t offsetY = 0;
  std::string name;
};

inline uint32_t ColorToPixelWord(const CColor<unsigned char>& color) {
  return (static_cast<uint32_t>(color.r) << 16) | (static_cast<uint32_t>(color.g) << 8) |
         static_cast<uint32_t>(color.b) | (static_cast<uint32_t>(color.a) << 24);
}

inline CColor<unsigned char> PixelWordToColor(uint32_t word) {
  return CColor<unsigned char>(static_cast<unsigned char>((word >> 16) & 0xFFu),
                               static_cast<unsigned char>((word >> 8) & 0xFFu),
                               static_cast<unsigned char>(word & 0xFFu),
                               static_cast<unsigned char>((word >> 24) & 0xFFu));
}

}  // namespace vemo

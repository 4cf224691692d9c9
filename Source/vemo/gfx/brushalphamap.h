// CBrushAlphaMap: the coverage grid of a brush image, one value per pixel
// from 0 (not covered) to 255 (fully covered), row by row; entry (x, y) is
// values[y * pitch + x]. Brush images (CBrushImage) own their maps; the brush
// blitting interface of a surface (IBrushBlittingInterface) stamps one into
// the surface through a colour mixer (IColorMixer). Plain record; copyable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vemo {

class CBrushAlphaMap {
 public:
  CBrushAlphaMap() = default;
  // A map of width x height entries, all 0, pitch = width.
  CBrushAlphaMap(int32_t w, int32_t h)
      : values(static_cast<std::size_t>(w > 0 ? w : 0) * (h > 0 ? h : 0), 0),
        width(w > 0 ? w : 0),
        height(h > 0 ? h : 0),
        pitch(w > 0 ? w : 0) {}

  int32_t& At(int32_t x, int32_t y) { return values[static_cast<std::size_t>(y) * pitch + x]; }
  int32_t At(int32_t x, int32_t y) const { return values[static_cast<std::size_t>(y) * pitch + x]; }

  std::vector<int32_t> values;
  int32_t width = 0;
  int32_t height = 0;
  int32_t pitch = 0;
  // The image file the map was loaded from; empty for turned copies.
  std::string fileName;
};

}  // namespace vemo

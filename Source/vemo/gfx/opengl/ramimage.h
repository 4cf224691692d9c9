// CRamImage: the in-memory copy of a texture's pixels, into which brushes,
// blits, pixel writes and pixel-buffer writers draw, with the one rectangle
// changed since the last upload. The upload pass (OpenGL_UpdateDirtyTextures)
// sends that rectangle to OpenGL once per frame, through the static staging
// buffer, and the copy is clean again.
//
// What a caller must know:
//  - The words use the screen layout of screenword.h.
//  - MarkDirty grows the changed rectangle to the bounding box of everything
//    marked; the rectangle is clipped to the image when it is uploaded, and an
//    area larger than the staging buffer goes up in pieces.
//  - A changed rectangle that comes to cover the whole image sets the
//    full-upload flag (the graphics task then uploads before drawing).
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "vemo/gfx/pixeldata.h"
#include "vemo/utils/rect/rect.h"

namespace vemo {

class COpenGLTexture;

class CRamImage {
 public:
  // Width x height words, all `fill`, clean.
  CRamImage(int width, int height, uint32_t fill = 0);

  void MarkDirty(const CRect<int>& rect);
  // Sends the changed rectangle to the texture; nothing when clean, when the
  // texture is null or has no OpenGL name.
  void Upload(COpenGLTexture* texture);

  // The staging bytes of the words of `rect` (already inside the image):
  // red, green, blue, alpha per pixel, rows top to bottom.
  void PackRect(const CRect<int>& rect, unsigned char* bytes) const;

  bool changed = false;
  CRect<int> changedRect;
  CPixelData pixels;
};

// The program-wide flag that asks for the upload pass before drawing.
bool& FullUploadFlag();

// Pixels one staging upload carries at most (2048 x 2048).
constexpr int kStagingPixels = 2048 * 2048;

}  // namespace vemo

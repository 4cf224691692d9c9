/*
 * Collects changes to an image's words as one bounding rectangle and later sends that area to its
 * texture. MarkDirty grows the rectangle; Upload clips it, packs it piece by piece through
 * PackRect into a staging buffer shared by all images, and hands each piece to the driver. On the
 * way it refreshes the texture's opaque flag.
 */
#include "vemo/gfx/opengl/ramimage.h"

#include <algorithm>

#include "vemo/gfx/opengl/opengldriver.h"
#include "vemo/gfx/opengl/opengltexture.h"
#include "vemo/gfx/opengl/screenword.h"

namespace vemo {

namespace {

unsigned char* StagingBuffer() {
  static std::vector<unsigned char> buffer(static_cast<std::size_t>(kStagingPixels) * 4);
  return buffer.data();
}

}  // namespace

bool& FullUploadFlag() {
  static bool flag = false;
  return flag;
}

CRamImage::CRamImage(int width, int height, uint32_t fill) : pixels(width, height, fill) {}

void CRamImage::MarkDirty(const CRect<int>& rect) {
  if (!changed) {
    changedRect = rect;
    changed = true;
  } else {
    const int left = std::min(changedRect.x, rect.x);
    const int top = std::min(changedRect.y, rect.y);
    const int right = std::max(changedRect.x + changedRect.w, rect.x + rect.w);
    const int bottom = std::max(changedRect.y + changedRect.h, rect.y + rect.h);
    // Marking (0, 0, 10, 10) and then (20, 5, 10, 10) gives (0, 0, 30, 15), untouched pixels
    // between them included.
    changedRect = CRect<int>(left, top, right - left, bottom - top);
  }
  if (changedRect.w >= pixels.width && changedRect.h >= pixels.height) FullUploadFlag() = true;
}

// Source rows follow pitch and offsets, but the output is packed without gaps, rect.w * 4 bytes a
// row. Nothing is clipped here; Upload does that first.
void CRamImage::PackRect(const CRect<int>& rect, unsigned char* bytes) const {
  for (int i = 0; i < rect.h; ++i) {
    const uint32_t* row = pixels.pixels +
                          static_cast<std::size_t>(rect.y + i + pixels.offsetY) * pixels.pitch +
                          pixels.offsetX + rect.x;
    unsigned char* out = bytes + static_cast<std::size_t>(i) * rect.w * 4;
    for (int j = 0; j < rect.w; ++j) ScreenWordToRgba(row[j], out + j * 4);
  }
}

void CRamImage::Upload(COpenGLTexture* texture) {
  if (!changed || texture == nullptr || texture->glName == 0) return;
  changed = false;
  // Only what lies inside the image goes up.
  const int left = std::max(changedRect.x, 0);
  const int top = std::max(changedRect.y, 0);
  const int right = std::min(changedRect.x + changedRect.w, pixels.width);
  const int bottom = std::min(changedRect.y + changedRect.h, pixels.height);
  if (right <= left || bottom <= top) return;
  const int width = right - left;
  // A 3000 x 3000 area gets 4194304 / 3000 = 1398 rows a piece, so it goes up as 1398, 1398 and
  // 204 rows.
  const int rowsPerPiece = std::max(1, kStagingPixels / width);
  IOpenGLDriver* driver = GetOpenGLDriver();
  if (!driver->IsContextAlive()) return;
  unsigned char* staging = StagingBuffer();
  // A whole image sent tells whether it is opaque; a part can only make an
  // opaque one translucent.
  const bool whole = width == pixels.width && top == 0 && bottom == pixels.height;
  bool opaque = whole || texture->opaque;
  for (int y = top; y < bottom; y += rowsPerPiece) {
    const CRect<int> piece(left, y, width, std::min(rowsPerPiece, bottom - y));
    PackRect(piece, staging);
    // Checked before the next piece overwrites the staging bytes; after one translucent piece the
    // rest need no scan.
    if (opaque) opaque = OpenGL_AllOpaque(staging, piece.w, piece.h, piece.w * 4);
    driver->UploadRect(texture->glName, piece.x, piece.y, piece.w, piece.h, staging);
  }
  texture->opaque = opaque;
}

}  // namespace vemo

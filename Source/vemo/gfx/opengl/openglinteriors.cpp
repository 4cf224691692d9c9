#include "vemo/gfx/opengl/openglinteriors.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace vemo {

namespace {

using SVertex = IOpenGLDriver::SVertex;

// The least side, in texels, of an opaque block worth drawing apart.
constexpr int kLeastOpaqueSide = 8;

// The least window pixels the opaque part of a turned quad must cover for
// the quad to be drawn in five pieces rather than blended whole: each piece
// costs software OpenGL a draw of its own.
constexpr double kLeastTurnedInteriorPixels = 4096.0;

bool AllOpaque(const unsigned char* rgba, int width, int height) {
  if (rgba == nullptr || width <= 0 || height <= 0) return false;
  const std::size_t count = static_cast<std::size_t>(width) * height;
  for (std::size_t i = 0; i < count; ++i)
    if (rgba[i * 4 + 3] != 255) return false;
  return true;
}

// The corner's position and texture coordinates at (a, b) of a
// parallelogram quad, a along corners 0 -> 2 and b along 0 -> 1; its own
// corners at 0 and 1.
SVertex ParallelogramPoint(const SVertex c[4], float a, float b) {
  if ((a == 0.0f || a == 1.0f) && (b == 0.0f || b == 1.0f))
    return c[(a == 1.0f ? 2 : 0) + (b == 1.0f ? 1 : 0)];
  return SVertex{c[0].x + a * (c[2].x - c[0].x) + b * (c[1].x - c[0].x),
                 c[0].y + a * (c[2].y - c[0].y) + b * (c[1].y - c[0].y),
                 c[0].u + a * (c[2].u - c[0].u), c[0].v + b * (c[1].v - c[0].v)};
}

// Whether the quad is a parallelogram whose u goes along corners 0 -> 2
// and v along 0 -> 1 (a sprite's quad, turned, scaled or mirrored), with
// some extent in both.
bool IsParallelogram(const SVertex c[4]) {
  if (c[0].u != c[1].u || c[2].u != c[3].u || c[0].v != c[2].v || c[1].v != c[3].v) return false;
  if (c[0].u == c[2].u || c[0].v == c[1].v) return false;
  const float ex = c[1].x + c[2].x - c[0].x;
  const float ey = c[1].y + c[2].y - c[0].y;
  const float extent = std::abs(c[2].x - c[0].x) + std::abs(c[2].y - c[0].y) +
                       std::abs(c[1].x - c[0].x) + std::abs(c[1].y - c[0].y);
  return std::abs(ex - c[3].x) + std::abs(ey - c[3].y) <= extent * 1e-5f;
}

}  // namespace

namespace impl {

void COpenGLInteriors::Define(uint32_t name, int width, int height, const unsigned char* rgba) {
  SOpenGLInterior& interior = myInteriors[name];
  interior.width = width;
  interior.height = height;
  interior.texels = OpaqueInterior(rgba, width, height);
  interior.visible = VisibleTexels(rgba, width, height);
  interior.opaque = AllOpaque(rgba, width, height);
}

void COpenGLInteriors::NoteUpload(uint32_t name, int x, int y, int width, int height,
                                  const unsigned char* rgba) {
  const auto found = myInteriors.find(name);
  if (found == myInteriors.end()) return;
  SOpenGLInterior& interior = found->second;
  if (x == 0 && y == 0 && width == interior.width && height == interior.height) {
    interior.texels = OpaqueInterior(rgba, width, height);
    interior.visible = VisibleTexels(rgba, width, height);
    interior.opaque = AllOpaque(rgba, width, height);
    return;
  }
  interior.opaque = interior.opaque && AllOpaque(rgba, width, height);
  // The visible part only grows here: what the new pixels cleared may
  // still be counted visible, which costs pixels but shows the same.
  SOpenGLTexels added = VisibleTexels(rgba, width, height);
  if (!added.IsEmpty()) {
    added = SOpenGLTexels{std::max(0, added.left + x - 1), std::max(0, added.top + y - 1),
                          std::min(interior.width, added.right + x + 1),
                          std::min(interior.height, added.bottom + y + 1)};
    SOpenGLTexels& v = interior.visible;
    v = v.IsEmpty()
            ? added
            : SOpenGLTexels{std::min(v.left, added.left), std::min(v.top, added.top),
                            std::max(v.right, added.right), std::max(v.bottom, added.bottom)};
  }
  const SOpenGLTexels& t = interior.texels;
  const int left = std::max(x, t.left);
  const int right = std::min(x + width, t.right);
  const int top = std::max(y, t.top);
  const int bottom = std::min(y + height, t.bottom);
  if (right <= left || bottom <= top) return;
  // The texels next to the interior count too (the filter reads them).
  for (int row = std::max(top - 1, y); row < std::min(bottom + 1, y + height); ++row)
    for (int column = std::max(left - 1, x); column < std::min(right + 1, x + width); ++column)
      if (rgba[(static_cast<std::size_t>(row - y) * width + (column - x)) * 4 + 3] != 255) {
        interior.texels = SOpenGLTexels();
        return;
      }
}

const SOpenGLInterior* COpenGLInteriors::Find(uint32_t name) const {
  const auto found = myInteriors.find(name);
  return found != myInteriors.end() ? &found->second : nullptr;
}

bool COpenGLInteriors::IsOpaque(uint32_t name) const {
  const SOpenGLInterior* interior = Find(name);
  return interior != nullptr && interior->opaque;
}

bool COpenGLInteriors::CropToVisible(const SQueuedQuad& quad, SQueuedQuad* cropped) const {
  if (!quad.blended || !IsParallelogram(quad.corners)) return false;
  const SVertex* c = quad.corners;
  const auto found = myInteriors.find(quad.name);
  if (found == myInteriors.end() || found->second.width <= 0 || found->second.height <= 0)
    return false;
  const SOpenGLInterior& texture = found->second;
  const SOpenGLTexels& visible = texture.visible;
  const float du = c[2].u - c[0].u;
  const float dv = c[1].v - c[0].v;
  // The quad's range of u and v, cut to the visible texels.
  const float uLow = std::min(c[0].u, c[2].u);
  const float uHigh = std::max(c[0].u, c[2].u);
  const float vLow = std::min(c[0].v, c[1].v);
  const float vHigh = std::max(c[0].v, c[1].v);
  const float u0 = std::max(uLow, static_cast<float>(visible.left) / texture.width);
  const float u1 = std::min(uHigh, static_cast<float>(visible.right) / texture.width);
  const float v0 = std::max(vLow, static_cast<float>(visible.top) / texture.height);
  const float v1 = std::min(vHigh, static_cast<float>(visible.bottom) / texture.height);
  *cropped = quad;
  if (visible.IsEmpty() || !(u1 > u0 && v1 > v0)) {
    for (SVertex& corner : cropped->corners) corner = c[0];
    return true;
  }
  if (u0 == uLow && u1 == uHigh && v0 == vLow && v1 == vHigh) return false;
  // Each corner keeps the side of the quad it had (u from corner 0's side
  // or corner 2's, v from 0's or 1's).
  const float us[2] = {du > 0 ? u0 : u1, du > 0 ? u1 : u0};
  const float vs[2] = {dv > 0 ? v0 : v1, dv > 0 ? v1 : v0};
  const int sides[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  for (int i = 0; i < 4; ++i) {
    const float u = us[sides[i][0]];
    const float v = vs[sides[i][1]];
    const float a = (u - c[0].u) / du;
    const float b = (v - c[0].v) / dv;
    cropped->corners[i] = SVertex{c[0].x + a * (c[2].x - c[0].x) + b * (c[1].x - c[0].x),
                                  c[0].y + a * (c[2].y - c[0].y) + b * (c[1].y - c[0].y), u, v};
  }
  return true;
}

bool COpenGLInteriors::Split(const SQueuedQuad& quad, const SOpenGLView& view,
                             SOpenGLQuadPieces* pieces) const {
  pieces->count = 0;
  return SplitUpright(quad, pieces) || SplitTurned(quad, view, pieces);
}

// A blended upright quad in an opaque colour over a texture with an
// opaque interior: the part over the interior is drawn without blending,
// the frame round it with. Each piece takes its corners from the quad's
// own mapping, so every pixel is drawn once, as the whole quad draws it.
bool COpenGLInteriors::SplitUpright(const SQueuedQuad& quad, SOpenGLQuadPieces* pieces) const {
  if (!quad.blended || quad.colour[3] < 1.0f) return false;
  const SVertex* c = quad.corners;
  if (c[0].x != c[1].x || c[2].x != c[3].x || c[0].y != c[2].y || c[1].y != c[3].y) return false;
  if (c[0].u != c[1].u || c[2].u != c[3].u || c[0].v != c[2].v || c[1].v != c[3].v) return false;
  if (c[0].x == c[2].x || c[0].y == c[1].y || c[0].u == c[2].u || c[0].v == c[1].v) return false;
  const auto found = myInteriors.find(quad.name);
  if (found == myInteriors.end() || found->second.texels.IsEmpty()) return false;
  const SOpenGLInterior& interior = found->second;
  // The interior in texture coordinates, then where the quad shows it.
  const float iu0 = static_cast<float>(interior.texels.left) / interior.width;
  const float iu1 = static_cast<float>(interior.texels.right) / interior.width;
  const float iv0 = static_cast<float>(interior.texels.top) / interior.height;
  const float iv1 = static_cast<float>(interior.texels.bottom) / interior.height;
  const auto xAt = [c](float u) {
    return c[0].x + (u - c[0].u) / (c[2].u - c[0].u) * (c[2].x - c[0].x);
  };
  const auto yAt = [c](float v) {
    return c[0].y + (v - c[0].v) / (c[1].v - c[0].v) * (c[1].y - c[0].y);
  };
  const auto uAt = [c](float x) {
    return c[0].u + (x - c[0].x) / (c[2].x - c[0].x) * (c[2].u - c[0].u);
  };
  const auto vAt = [c](float y) {
    return c[0].v + (y - c[0].y) / (c[1].y - c[0].y) * (c[1].v - c[0].v);
  };
  const float qx0 = std::min(c[0].x, c[2].x);
  const float qx1 = std::max(c[0].x, c[2].x);
  const float qy0 = std::min(c[0].y, c[1].y);
  const float qy1 = std::max(c[0].y, c[1].y);
  const float x0 = std::max(qx0, std::min(xAt(iu0), xAt(iu1)));
  const float x1 = std::min(qx1, std::max(xAt(iu0), xAt(iu1)));
  const float y0 = std::max(qy0, std::min(yAt(iv0), yAt(iv1)));
  const float y1 = std::min(qy1, std::max(yAt(iv0), yAt(iv1)));
  if (!(x1 > x0 && y1 > y0)) return false;
  const auto piece = [&](float left, float top, float right, float bottom, bool blended) {
    if (!(right > left && bottom > top)) return;
    SQueuedQuad part = quad;
    part.blended = blended;
    // Corner x for the quad's left edge and right edge keep their values,
    // so the pieces meet where the whole quad would have drawn.
    const float xs[2] = {left, right};
    const float ys[2] = {top, bottom};
    const int order[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
      const float x = xs[order[i][0]];
      const float y = ys[order[i][1]];
      part.corners[i] = SVertex{x, y,
                                x == c[0].x   ? c[0].u
                                : x == c[2].x ? c[2].u
                                              : uAt(x),
                                y == c[0].y   ? c[0].v
                                : y == c[1].y ? c[1].v
                                              : vAt(y)};
    }
    pieces->quads[pieces->count++] = part;
  };
  piece(qx0, qy0, qx1, y0, true);
  piece(qx0, y0, x0, y1, true);
  piece(x0, y0, x1, y1, false);
  piece(x1, y0, qx1, y1, true);
  piece(qx0, y1, qx1, qy1, true);
  return true;
}

// A blended parallelogram quad in an opaque colour over a texture with an
// opaque interior, turned or otherwise not upright: the part over the
// interior (a parallelogram of its own, on the interior's lines in texture
// space) is drawn without blending, and the four pieces between its sides
// and the quad's with. Each piece runs from two corners of the quad to two
// of the interior, so the quad's own edges stay as they are and the
// pieces share every edge whole: each pixel is drawn once, as the whole
// quad draws it. Only where the interior lies inside the quad and covers
// enough pixels to pay for the extra draws; false when the quad is not
// drawn so.
bool COpenGLInteriors::SplitTurned(const SQueuedQuad& quad, const SOpenGLView& view,
                                   SOpenGLQuadPieces* pieces) const {
  if (!quad.blended || quad.colour[3] < 1.0f || !IsParallelogram(quad.corners)) return false;
  const auto found = myInteriors.find(quad.name);
  if (found == myInteriors.end() || found->second.texels.IsEmpty()) return false;
  const SOpenGLInterior& interior = found->second;
  const SVertex* c = quad.corners;
  const float du = c[2].u - c[0].u;
  const float dv = c[1].v - c[0].v;
  // The interior's lines as fractions of the quad's sides, in order.
  const auto along = [](float t0, float t1) {
    return std::make_pair(std::min(t0, t1), std::max(t0, t1));
  };
  const auto [a0, a1] =
      along((static_cast<float>(interior.texels.left) / interior.width - c[0].u) / du,
            (static_cast<float>(interior.texels.right) / interior.width - c[0].u) / du);
  const auto [b0, b1] =
      along((static_cast<float>(interior.texels.top) / interior.height - c[0].v) / dv,
            (static_cast<float>(interior.texels.bottom) / interior.height - c[0].v) / dv);
  if (!(0.0f < a0 && a0 < a1 && a1 < 1.0f && 0.0f < b0 && b0 < b1 && b1 < 1.0f)) return false;
  // The interior's corners in the quad's corner order.
  const SVertex inner[4] = {ParallelogramPoint(c, a0, b0), ParallelogramPoint(c, a0, b1),
                            ParallelogramPoint(c, a1, b0), ParallelogramPoint(c, a1, b1)};
  if (QuadWindowPixels(inner, view.viewportWidth, view.viewportHeight, view.internalWidth,
                       view.internalHeight) < kLeastTurnedInteriorPixels)
    return false;
  SQueuedQuad piece = quad;
  piece.blended = false;
  std::copy(inner, inner + 4, piece.corners);
  pieces->quads[pieces->count++] = piece;
  // Round the quad's outline (corners 0, 2, 3, 1): each side with the
  // interior's side next to it.
  piece.blended = true;
  const int round[5] = {0, 2, 3, 1, 0};
  for (int side = 0; side < 4; ++side) {
    const int from = round[side];
    const int to = round[side + 1];
    piece.corners[0] = c[from];
    piece.corners[1] = inner[from];
    piece.corners[2] = c[to];
    piece.corners[3] = inner[to];
    pieces->quads[pieces->count++] = piece;
  }
  return true;
}

}  // namespace impl

SOpenGLTexels OpaqueInterior(const unsigned char* rgba, int width, int height) {
  SOpenGLTexels block;
  if (rgba == nullptr || width < kLeastOpaqueSide || height < kLeastOpaqueSide) return block;
  const auto opaque = [rgba, width](int x, int y) {
    return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3] == 255;
  };
  const int cx = width / 2;
  const int cy = height / 2;
  // Each row's opaque run through the centre column.
  const auto run = [&](int y, int* left, int* right) {
    if (!opaque(cx, y)) return false;
    int l = cx;
    int r = cx + 1;
    while (l > 0 && opaque(l - 1, y)) --l;
    while (r < width && opaque(r, y)) ++r;
    *left = l;
    *right = r;
    return true;
  };
  int left = 0;
  int right = 0;
  if (!run(cy, &left, &right)) return block;
  // Out from the centre row, a row at a time on the side that keeps the
  // block the wider, as long as the block grows.
  int top = cy;
  int bottom = cy + 1;
  long best = static_cast<long>(right - left);
  SOpenGLTexels found{left, top, right, bottom};
  bool upOpen = true;
  bool downOpen = true;
  while (upOpen || downOpen) {
    int ul = 0, ur = 0, dl = 0, dr = 0;
    const bool up = upOpen && top > 0 && run(top - 1, &ul, &ur);
    const bool down = downOpen && bottom < height && run(bottom, &dl, &dr);
    upOpen = up;
    downOpen = down;
    if (!up && !down) break;
    const int upWidth = up ? std::min(right, ur) - std::max(left, ul) : -1;
    const int downWidth = down ? std::min(right, dr) - std::max(left, dl) : -1;
    if (upWidth >= downWidth) {
      --top;
      left = std::max(left, ul);
      right = std::min(right, ur);
    } else {
      ++bottom;
      left = std::max(left, dl);
      right = std::min(right, dr);
    }
    const long area = static_cast<long>(right - left) * (bottom - top);
    if (area > best) {
      best = area;
      found = SOpenGLTexels{left, top, right, bottom};
    }
  }
  // A texel's margin: linear filtering reads the texels next to a sample.
  block = SOpenGLTexels{found.left + 1, found.top + 1, found.right - 1, found.bottom - 1};
  if (block.right - block.left < kLeastOpaqueSide || block.bottom - block.top < kLeastOpaqueSide)
    return SOpenGLTexels();
  return block;
}

SOpenGLTexels VisibleTexels(const unsigned char* rgba, int width, int height) {
  if (width <= 0 || height <= 0) return SOpenGLTexels();
  if (rgba == nullptr) return SOpenGLTexels{0, 0, width, height};
  int left = width;
  int right = 0;
  int top = height;
  int bottom = 0;
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = rgba + static_cast<std::size_t>(y) * width * 4;
    int first = 0;
    while (first < width && row[first * 4 + 3] == 0) ++first;
    if (first == width) continue;
    int last = width - 1;
    while (row[last * 4 + 3] == 0) --last;
    left = std::min(left, first);
    right = std::max(right, last + 1);
    top = std::min(top, y);
    bottom = y + 1;
  }
  if (right <= left) return SOpenGLTexels();
  return SOpenGLTexels{std::max(0, left - 1), std::max(0, top - 1), std::min(width, right + 1),
                       std::min(height, bottom + 1)};
}

}  // namespace vemo

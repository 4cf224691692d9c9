// What the real OpenGL driver knows of a texture's pixels, without a
// context: a blended quad in an opaque colour over a texture with an opaque
// interior is split into pieces that cover the quad exactly once, each with
// the quad's own texture mapping, the one over the interior unblended; one
// that is translucent, over a texture without an interior, or turned with
// too small an interior is drawn whole. A quad over a texture clear round a
// smaller part is cut to that part, and to nothing over a clear texture; an
// upload that clears part of the interior takes the interior away.
#include "vemo/gfx/opengl/openglinteriors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using vemo::impl::COpenGLInteriors;
using vemo::impl::SOpenGLQuadPieces;
using vemo::impl::SOpenGLView;
using vemo::impl::SQueuedQuad;
using Vertex = vemo::IOpenGLDriver::SVertex;

// Internal units as pixels.
const SOpenGLView kView{1024, 768, 1024, 768};

// A texture of `size` texels a side, opaque but for a clear frame
// `margin` texels wide.
std::vector<unsigned char> Framed(int size, int margin) {
  std::vector<unsigned char> rgba;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const bool inside = x >= margin && x < size - margin && y >= margin && y < size - margin;
      rgba.insert(rgba.end(), {200, 100, 50, static_cast<unsigned char>(inside ? 255 : 0)});
    }
  return rgba;
}

// A quad of `size` units about (cx, cy), turned by `turn` radians, over the
// whole texture.
SQueuedQuad Quad(float cx, float cy, float size, float turn, float alpha = 1.0f) {
  SQueuedQuad quad;
  quad.name = 1;
  for (float& c : quad.colour) c = 1.0f;
  quad.colour[3] = alpha;
  const float h = size / 2;
  const float corner[4][4] = {{-h, -h, 0, 0}, {-h, h, 0, 1}, {h, -h, 1, 0}, {h, h, 1, 1}};
  for (int i = 0; i < 4; ++i) {
    const float x = corner[i][0], y = corner[i][1];
    quad.corners[i] =
        Vertex{cx + x * std::cos(turn) - y * std::sin(turn),
               cy + x * std::sin(turn) + y * std::cos(turn), corner[i][2], corner[i][3]};
  }
  return quad;
}

// Twice the signed area of a strip's outline (corners 0, 1, 3, 2).
double Area(const Vertex c[4]) {
  const int order[4] = {0, 1, 3, 2};
  double twice = 0.0;
  for (int i = 0; i < 4; ++i) {
    const Vertex& a = c[order[i]];
    const Vertex& b = c[order[(i + 1) % 4]];
    twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return std::abs(twice) / 2.0;
}

// The texture coordinates the whole quad's mapping gives at a point of it.
Vertex MappedAt(const SQueuedQuad& quad, float x, float y) {
  const Vertex* c = quad.corners;
  const double ax = c[2].x - c[0].x, ay = c[2].y - c[0].y;
  const double bx = c[1].x - c[0].x, by = c[1].y - c[0].y;
  const double det = ax * by - ay * bx;
  const double px = x - c[0].x, py = y - c[0].y;
  const double a = (px * by - py * bx) / det;
  const double b = (ax * py - ay * px) / det;
  return Vertex{x, y, static_cast<float>(c[0].u + a * (c[2].u - c[0].u)),
                static_cast<float>(c[0].v + b * (c[1].v - c[0].v))};
}

TEST(OpenGLInteriors, APieceworkQuadCoversTheQuadOnceWithItsOwnMapping) {
  COpenGLInteriors interiors;
  const std::vector<unsigned char> framed = Framed(64, 4);
  interiors.Define(1, 64, 64, framed.data());
  const struct {
    const char* what;
    SQueuedQuad quad;
  } cases[] = {
      {"upright", Quad(300, 300, 256, 0.0f)},
      {"mirrored", Quad(300, 300, -256, 0.0f)},
      {"turned", Quad(400, 400, 300, 0.5f)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SOpenGLQuadPieces pieces;
    ASSERT_TRUE(interiors.Split(c.quad, kView, &pieces));
    double covered = 0.0;
    int unblended = 0;
    for (int i = 0; i < pieces.count; ++i) {
      const SQueuedQuad& piece = pieces.quads[i];
      covered += Area(piece.corners);
      unblended += piece.blended ? 0 : 1;
      for (const Vertex& corner : piece.corners) {
        const Vertex mapped = MappedAt(c.quad, corner.x, corner.y);
        EXPECT_NEAR(corner.u, mapped.u, 1e-4);
        EXPECT_NEAR(corner.v, mapped.v, 1e-4);
      }
    }
    EXPECT_EQ(pieces.count, 5);
    EXPECT_EQ(unblended, 1);
    EXPECT_NEAR(covered, Area(c.quad.corners), Area(c.quad.corners) * 1e-4);
  }
}

TEST(OpenGLInteriors, QuadsThatMayShowThroughEverywhereAreDrawnWhole) {
  COpenGLInteriors interiors;
  const std::vector<unsigned char> framed = Framed(64, 4);
  interiors.Define(1, 64, 64, framed.data());
  const std::vector<unsigned char> clear(32 * 32 * 4, 0);
  interiors.Define(2, 32, 32, clear.data());
  SQueuedQuad otherTexture = Quad(300, 300, 256, 0.0f);
  otherTexture.name = 2;
  SQueuedQuad unblended = Quad(300, 300, 256, 0.0f);
  unblended.blended = false;
  const struct {
    const char* what;
    SQueuedQuad quad;
  } cases[] = {
      {"in a translucent colour", Quad(300, 300, 256, 0.0f, 0.5f)},
      {"over a texture without an interior", otherTexture},
      {"turned, with an interior of few pixels", Quad(300, 300, 40, 0.5f)},
      {"unblended already", unblended},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SOpenGLQuadPieces pieces;
    EXPECT_FALSE(interiors.Split(c.quad, kView, &pieces));
  }
}

TEST(OpenGLInteriors, ABlendedQuadIsCutToTheVisibleTexelsAndToNothingOverAClearTexture) {
  COpenGLInteriors interiors;
  // 32 x 32, visible in texels 8 .. 16 across and 4 .. 12 down: with a
  // texel round them 7 .. 17 and 3 .. 13.
  std::vector<unsigned char> rgba(32 * 32 * 4, 0);
  for (int y = 4; y < 12; ++y)
    for (int x = 8; x < 16; ++x) rgba[(static_cast<std::size_t>(y) * 32 + x) * 4 + 3] = 128;
  interiors.Define(1, 32, 32, rgba.data());
  const SQueuedQuad quad = Quad(160, 160, 320, 0.0f);  // units 0 .. 320, 10 a texel
  SQueuedQuad cropped;
  ASSERT_TRUE(interiors.CropToVisible(quad, &cropped));
  EXPECT_NEAR(cropped.corners[0].x, 70.0f, 1e-3);
  EXPECT_NEAR(cropped.corners[0].y, 30.0f, 1e-3);
  EXPECT_NEAR(cropped.corners[3].x, 170.0f, 1e-3);
  EXPECT_NEAR(cropped.corners[3].y, 130.0f, 1e-3);
  EXPECT_NEAR(cropped.corners[3].u, 17.0f / 32, 1e-6);
  EXPECT_NEAR(cropped.corners[3].v, 13.0f / 32, 1e-6);

  const std::vector<unsigned char> clear(32 * 32 * 4, 0);
  interiors.Define(1, 32, 32, clear.data());
  ASSERT_TRUE(interiors.CropToVisible(quad, &cropped));
  EXPECT_EQ(Area(cropped.corners), 0.0) << "nothing of it shows";
}

TEST(OpenGLInteriors, AnUploadThatClearsPartOfTheInteriorTakesItAway) {
  COpenGLInteriors interiors;
  const std::vector<unsigned char> framed = Framed(64, 4);
  interiors.Define(1, 64, 64, framed.data());
  const SQueuedQuad quad = Quad(300, 300, 256, 0.0f);
  SOpenGLQuadPieces pieces;
  // An opaque patch in the middle keeps it; a clear one does not.
  const std::vector<unsigned char> opaque(4 * 4 * 4, 255);
  interiors.NoteUpload(1, 30, 30, 4, 4, opaque.data());
  EXPECT_TRUE(interiors.Split(quad, kView, &pieces));
  const std::vector<unsigned char> clear(4 * 4 * 4, 0);
  interiors.NoteUpload(1, 30, 30, 4, 4, clear.data());
  EXPECT_FALSE(interiors.Split(quad, kView, &pieces));
  EXPECT_FALSE(interiors.IsOpaque(1));
}

}  // namespace

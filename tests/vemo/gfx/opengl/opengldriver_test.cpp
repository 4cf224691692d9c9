// The window pixels of a quad as the OpenGL driver counts them for the frame
// statistics: the quad in internal units, scaled to the viewport and clipped
// to it. The opaque interior of a texture, which the driver draws without
// blending: opaque with the texels round it, about the centre. The visible
// texels, outside which the driver draws nothing of a blended quad: every
// texel that is not wholly transparent, with one more round them.
#include "vemo/gfx/opengl/opengldriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using Vertex = vemo::IOpenGLDriver::SVertex;

struct SQuadCase {
  const char* what;
  float left, top, right, bottom;
  float turn;  // radians about the centre
  double pixels;
};

TEST(OpenGLDriver, QuadWindowPixelsAreTheQuadsAreaInsideTheViewport) {
  // A 640 x 480 viewport showing 1024 x 768 units: a unit is 0.625 pixels.
  const SQuadCase kCases[] = {
      {"the whole window", 0, 0, 1024, 768, 0, 640.0 * 480.0},
      {"larger than the window", -512, -384, 2048, 1536, 0, 640.0 * 480.0},
      {"a quarter off the left", -256, 0, 256, 768, 0, 160.0 * 480.0},
      {"wholly outside", 1100, 0, 1200, 100, 0, 0.0},
      {"a small square", 100, 100, 116, 116, 0, 10.0 * 10.0},
      {"a square turned 45 degrees", 100, 100, 116, 116, 0.785398f, 10.0 * 10.0},
      {"turned over the corner", -8, -8, 8, 8, 0.785398f, 10.0 * 10.0 / 4.0},
  };
  for (const SQuadCase& c : kCases) {
    SCOPED_TRACE(c.what);
    Vertex corners[4] = {{c.left, c.top, 0, 0},
                         {c.left, c.bottom, 0, 1},
                         {c.right, c.top, 1, 0},
                         {c.right, c.bottom, 1, 1}};
    const float cx = (c.left + c.right) / 2;
    const float cy = (c.top + c.bottom) / 2;
    for (Vertex& v : corners) {
      const float dx = v.x - cx;
      const float dy = v.y - cy;
      v.x = cx + dx * std::cos(c.turn) - dy * std::sin(c.turn);
      v.y = cy + dx * std::sin(c.turn) + dy * std::cos(c.turn);
    }
    EXPECT_NEAR(vemo::QuadWindowPixels(corners, 640, 480, 1024, 768), c.pixels, 0.01);
  }
  const Vertex none[4] = {};
  EXPECT_EQ(vemo::QuadWindowPixels(none, 0, 0, 1024, 768), 0.0) << "no viewport yet";
}

struct SInteriorCase {
  const char* what;
  int width, height;
  std::function<bool(int, int)> opaque;
  vemo::SOpenGLTexels expected;
};

TEST(OpenGLDriver, TheOpaqueInteriorIsOpaqueWithTheTexelsRoundItAndLiesAboutTheCentre) {
  const std::vector<SInteriorCase> cases = {
      {"all opaque", 16, 12, [](int, int) { return true; }, {1, 1, 15, 11}},
      {"a clear frame two texels wide",
       20,
       20,
       [](int x, int y) { return x >= 2 && x < 18 && y >= 2 && y < 18; },
       {3, 3, 17, 17}},
      {"a clear centre",
       32,
       32,
       [](int x, int y) { return x < 12 || x > 20 || y < 12 || y > 20; },
       {}},
      {"too small once the margin is off", 9, 9, [](int, int) { return true; }, {}},
      {"an opaque cross: its wider bar",
       40,
       40,
       [](int x, int y) { return (x >= 10 && x < 30) || (y >= 16 && y < 24); },
       {11, 1, 29, 39}},
      {"a clear notch in the top right corner",
       24,
       24,
       [](int x, int y) { return x < 20 || y >= 4; },
       {1, 5, 23, 23}},
  };
  for (const SInteriorCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<unsigned char> rgba;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        rgba.insert(rgba.end(),
                    {10, 20, 30, static_cast<unsigned char>(c.opaque(x, y) ? 255 : 254)});
    const vemo::SOpenGLTexels block = vemo::OpaqueInterior(rgba.data(), c.width, c.height);
    EXPECT_EQ(block.IsEmpty(), c.expected.IsEmpty());
    if (c.expected.IsEmpty()) continue;
    EXPECT_EQ(
        (std::vector<int>{block.left, block.top, block.right, block.bottom}),
        (std::vector<int>{c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}));
    for (int y = block.top - 1; y <= block.bottom; ++y)
      for (int x = block.left - 1; x <= block.right; ++x)
        ASSERT_TRUE(c.opaque(x, y)) << x << " " << y;
  }
  EXPECT_TRUE(vemo::OpaqueInterior(nullptr, 16, 16).IsEmpty()) << "a texture without pixels";
}

TEST(OpenGLDriver, TheVisibleTexelsHoldEveryTexelNotWhollyClearAndOneMoreRound) {
  struct SVisibleCase {
    const char* what;
    int width, height;
    std::function<int(int, int)> alpha;
    vemo::SOpenGLTexels expected;
  };
  const std::vector<SVisibleCase> cases = {
      {"all clear", 8, 8, [](int, int) { return 0; }, {}},
      {"one faint texel", 10, 8, [](int x, int y) { return x == 6 && y == 2 ? 1 : 0; }, {5, 1, 8, 4}},
      {"a block off the centre", 20, 16,
       [](int x, int y) { return x >= 12 && x < 15 && y >= 3 && y < 9 ? 255 : 0; }, {11, 2, 16, 10}},
      {"touching two edges: the margin stops there", 12, 12,
       [](int x, int y) { return x >= 9 && y < 2 ? 128 : 0; }, {8, 0, 12, 3}},
      {"two texels far apart: one rectangle", 16, 16,
       [](int x, int y) { return (x == 2 && y == 12) || (x == 13 && y == 3) ? 50 : 0; },
       {1, 2, 15, 14}},
      {"all opaque", 5, 3, [](int, int) { return 255; }, {0, 0, 5, 3}},
  };
  for (const SVisibleCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<unsigned char> rgba;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        rgba.insert(rgba.end(), {255, 255, 255, static_cast<unsigned char>(c.alpha(x, y))});
    const vemo::SOpenGLTexels visible = vemo::VisibleTexels(rgba.data(), c.width, c.height);
    EXPECT_EQ(visible.IsEmpty(), c.expected.IsEmpty());
    if (c.expected.IsEmpty()) continue;
    EXPECT_EQ((std::vector<int>{visible.left, visible.top, visible.right, visible.bottom}),
              (std::vector<int>{c.expected.left, c.expected.top, c.expected.right,
                                c.expected.bottom}));
  }
  const vemo::SOpenGLTexels unknown = vemo::VisibleTexels(nullptr, 16, 8);
  EXPECT_EQ((std::vector<int>{unknown.left, unknown.top, unknown.right, unknown.bottom}),
            (std::vector<int>{0, 0, 16, 8}))
      << "a texture without pixels counts visible as a whole";
}

}  // namespace

// The window pixels of a quad as the OpenGL driver counts them for the frame
// statistics: the quad in internal units, scaled to the viewport and clipped
// to it. The opaque interior of a texture, which the driver draws without
// blending: opaque with the texels round it, about the centre.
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

}  // namespace

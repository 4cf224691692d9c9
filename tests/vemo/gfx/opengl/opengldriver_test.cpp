// The window pixels of a quad as the OpenGL driver counts them for the frame
// statistics: the quad in internal units, scaled to the viewport and clipped
// to it.
#include "vemo/gfx/opengl/opengldriver.h"

#include <gtest/gtest.h>

#include <cmath>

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

}  // namespace

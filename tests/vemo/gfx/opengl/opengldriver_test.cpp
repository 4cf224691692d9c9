// The window pixels of a quad as the OpenGL driver counts them for the frame
// statistics: the quad in internal units, scaled to the viewport and clipped
// to it. The opaque interior of a texture, which the driver draws without
// blending: opaque with the texels round it, about the centre. The visible
// texels, outside which the driver draws nothing of a blended quad: every
// texel that is not wholly transparent, with one more round them. The
// patches a layer is laid over the frame in: tiles that are not clear,
// opaque ones apart, joined along rows and down columns, never overlapping.
#include "vemo/gfx/opengl/opengldriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace {

using Vertex = vemo::IOpenGLDriver::SVertex;

// The corners are in internal units before the turn; the expected area is in window pixels.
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
    // The corners go left pair first, then right pair, each from top to bottom. This is strip
    // order and not the order round the outline.
    Vertex corners[4] = {{c.left, c.top, 0, 0},
                         {c.left, c.bottom, 0, 1},
                         {c.right, c.top, 1, 0},
                         {c.right, c.bottom, 1, 1}};
    // The centre comes from the case and not from the corners, which change one by one in the
    // loop.
    const float cx = (c.left + c.right) / 2;
    const float cy = (c.top + c.bottom) / 2;
    for (Vertex& v : corners) {
      const float dx = v.x - cx;
      const float dy = v.y - cy;
      v.x = cx + dx * std::cos(c.turn) - dy * std::sin(c.turn);
      v.y = cy + dx * std::sin(c.turn) + dy * std::cos(c.turn);
    }
    // The angle is a rounded quarter of pi and the corners are floats, so the area is only near
    // the exact figure.
    EXPECT_NEAR(vemo::QuadWindowPixels(corners, 640, 480, 1024, 768), c.pixels, 0.01);
  }
  // With a viewport of 0 x 0 the answer must be exactly 0, hence no tolerance.
  const Vertex none[4] = {};
  EXPECT_EQ(vemo::QuadWindowPixels(none, 0, 0, 1024, 768), 0.0) << "no viewport yet";
}

struct SInteriorCase {
  const char* what;
  int width, height;
  std::function<bool(int, int)> opaque;
  // Right and bottom lie one past the last texel. An empty value means that no block is expected.
  vemo::SOpenGLTexels expected;
};

TEST(OpenGLDriver, TheOpaqueInteriorIsOpaqueWithTheTexelsRoundItAndLiesAboutTheCentre) {
  // A fully opaque 16 x 12 loses one texel on each side, giving 1 to 15 and 1 to 11. The 9 x 9
  // would keep 7 x 7, which counts as too small. The clear centre gives nothing despite its opaque
  // ring, because the block must lie about the centre. In the cross the upright bar leaves 18 x 38
  // texels against 38 x 6 for the other.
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
    // Texels that are not opaque get 254, the closest value to opaque, so the test fails if
    // anything below 255 is accepted.
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        rgba.insert(rgba.end(),
                    {10, 20, 30, static_cast<unsigned char>(c.opaque(x, y) ? 255 : 254)});
    const vemo::SOpenGLTexels block = vemo::OpaqueInterior(rgba.data(), c.width, c.height);
    // Emptiness is compared first, and the edges only for a real block, so the edge values of an
    // empty one do not matter.
    EXPECT_EQ(block.IsEmpty(), c.expected.IsEmpty());
    if (c.expected.IsEmpty()) continue;
    EXPECT_EQ(
        (std::vector<int>{block.left, block.top, block.right, block.bottom}),
        (std::vector<int>{c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}));
    // Starts one before the block and runs up to and including its exclusive end, so the ring of
    // texels round it is checked as well.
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
    // Returns the alpha itself and not a yes or no, since a value as faint as 1 must count as
    // visible.
    std::function<int(int, int)> alpha;
    vemo::SOpenGLTexels expected;
  };
  // The single texel (6, 2) grows to columns 5 to 7 and rows 1 to 3, written with exclusive ends
  // as 5, 1, 8, 4. At a border the margin is cut: the block in the top right corner gets its extra
  // texel only on the left and below, so its top stays 0 and its right 12.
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
    // Clear texels are white too, so only the alpha can decide what is visible.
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
  // OpaqueInterior calls the same null texture empty. Both answers are the cautious ones: with
  // unknown pixels, nothing is drawn unblended and nothing is left out.
  const vemo::SOpenGLTexels unknown = vemo::VisibleTexels(nullptr, 16, 8);
  EXPECT_EQ((std::vector<int>{unknown.left, unknown.top, unknown.right, unknown.bottom}),
            (std::vector<int>{0, 0, 16, 8}))
      << "a texture without pixels counts visible as a whole";
}

using Patch = std::vector<int>;  // left, top, right, bottom, opaque

// Takes one alpha per pixel, row by row, and the caller must supply width * height of them. An
// empty list is passed on as a null pointer. The patches become plain int lists so that whole
// results can be compared.
std::vector<Patch> Patches(const std::vector<unsigned char>& alpha, int width, int height,
                           int tile) {
  std::vector<unsigned char> rgba;
  for (unsigned char a : alpha) rgba.insert(rgba.end(), {10, 20, 30, a});
  std::vector<Patch> patches;
  for (const vemo::SOpenGLPatch& p :
       vemo::PicturePatches(rgba.empty() ? nullptr : rgba.data(), width, height, tile))
    patches.push_back({p.left, p.top, p.right, p.bottom, p.opaque ? 1 : 0});
  return patches;
}

TEST(OpenGLDriver, PicturePatchesJoinTilesOfOneKindAlongRowsAndDownColumns) {
  // 6 x 4 pixels in tiles of 2: "." clear, "#" opaque, "+" translucent.
  const struct {
    const char* what;
    const char* rows[4];
    // Compared in order: by rows from the top, then left to right. In the translucent case pixel
    // (3, 1) falls in the tile from 2 to 4, which splits the upper band in three. The lower band
    // stays one patch, because tiles join along a row first and then only with a run of the same
    // columns below.
    std::vector<Patch> expected;
  } cases[] = {
      {"all clear", {"......", "......", "......", "......"}, {}},
      {"all opaque: one patch", {"######", "######", "######", "######"}, {{0, 0, 6, 4, 1}}},
      {"one translucent pixel makes its tile translucent",
       {"######", "###+##", "######", "######"},
       {{0, 0, 2, 2, 1}, {2, 0, 4, 2, 0}, {4, 0, 6, 2, 1}, {0, 2, 6, 4, 1}}},
      {"a faint pixel in a clear tile",
       {"......", "....+.", "......", "......"},
       {{4, 0, 6, 2, 0}}},
      {"runs of other columns below do not join",
       {"####..", "####..", "..####", "..####"},
       {{0, 0, 4, 2, 1}, {2, 2, 6, 4, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<unsigned char> alpha;
    for (const char* row : c.rows)
      for (const char* p = row; *p != 0; ++p) alpha.push_back(*p == '#' ? 255 : *p == '+' ? 90 : 0);
    EXPECT_EQ(Patches(alpha, 6, 4, 2), c.expected);
  }
  // A picture whose sides are no multiple of the tile: the last tiles are cut.
  EXPECT_EQ(Patches(std::vector<unsigned char>(5 * 3, 255), 5, 3, 4),
            (std::vector<Patch>{{0, 0, 5, 3, 1}}));
  // The picture is opaque, so only the tile size can be the reason for getting no patches.
  for (int tile : {0, -3})
    EXPECT_TRUE(Patches(std::vector<unsigned char>(4, 255), 2, 2, tile).empty());
  // A picture with a zero side, which also reaches the function with null pixels.
  EXPECT_TRUE(Patches({}, 0, 5, 4).empty());
  EXPECT_TRUE(Patches({}, 5, 0, 4).empty());
}

// Random pictures of random sizes and tiles (clear, opaque and faint pixels
// in blobs): every pixel that is not clear lies in exactly one patch, every
// pixel of an opaque patch is opaque, and a translucent patch holds a pixel
// that is not opaque.
TEST(OpenGLDriver, PicturePatchesCoverEachVisiblePixelOnceWhateverThePicture) {
  // The fixed seed makes the same 300 pictures on every run, so a failing round can be repeated.
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    const int width = 1 + static_cast<int>(random() % 70);
    const int height = 1 + static_cast<int>(random() % 50);
    // From 1 to 20, so a tile can be larger than the picture and often does not divide its sides.
    const int tile = 1 + static_cast<int>(random() % 20);
    std::vector<unsigned char> alpha(static_cast<std::size_t>(width) * height, 0);
    // Up to 5 blobs, and with none the picture is wholly clear. A later blob overwrites an earlier
    // one.
    for (int blob = static_cast<int>(random() % 6); blob > 0; --blob) {
      const int x0 = static_cast<int>(random() % width), y0 = static_cast<int>(random() % height);
      // The start lies inside the picture, so a blob cut at the edge still has at least one
      // column.
      const int x1 = std::min(width, x0 + 1 + static_cast<int>(random() % 40));
      const int y1 = std::min(height, y0 + 1 + static_cast<int>(random() % 30));
      const unsigned char value =
          random() % 3 == 0 ? static_cast<unsigned char>(random() % 256) : 255;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) alpha[static_cast<std::size_t>(y) * width + x] = value;
    }
    SCOPED_TRACE(testing::Message() << width << " x " << height << " in tiles of " << tile);
    // Counts for each pixel how many patches hold it.
    std::vector<int> cover(alpha.size(), 0);
    for (const Patch& p : Patches(alpha, width, height, tile)) {
      // Must stop the test on failure, because the loops below index the pixel lists with these
      // edges. It also rejects patches of no size.
      ASSERT_TRUE(p[0] >= 0 && p[1] >= 0 && p[2] <= width && p[3] <= height && p[0] < p[2] &&
                  p[1] < p[3]);
      bool translucent = false;
      for (int y = p[1]; y < p[3]; ++y)
        for (int x = p[0]; x < p[2]; ++x) {
          const unsigned char a = alpha[static_cast<std::size_t>(y) * width + x];
          ++cover[static_cast<std::size_t>(y) * width + x];
          if (p[4] == 1) {
            ASSERT_EQ(a, 255) << "at " << x << ", " << y;
          }
          // Clear pixels count here as well, since anything but 255 makes a patch not opaque.
          translucent = translucent || a != 255;
        }
      if (p[4] == 0) {
        EXPECT_TRUE(translucent);
      }
    }
    for (std::size_t i = 0; i < alpha.size(); ++i) {
      // A clear pixel may be covered once or not at all, because a tile with one visible pixel
      // brings its clear neighbours along. Visible pixels must be covered exactly once.
      ASSERT_LE(cover[i], 1) << "pixel " << i << " in two patches";
      if (alpha[i] != 0) {
        ASSERT_EQ(cover[i], 1) << "pixel " << i << " left out";
      }
    }
  }
}

}  // namespace

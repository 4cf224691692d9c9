// The real OpenGL driver's quad queue without a context: where a frame
// differs from the one before, in boxes of viewport pixels a pixel round
// each quad (rows from the bottom): the old and new places of a moved quad,
// one place for a quad whose texture changed, overlapping places joined,
// many places in one box round them all, nothing when most of the window
// changes or there is no frame before. And where a frame starts to show
// (its last opaque window-filling quad) and how far it starts alike.
#include "vemo/gfx/opengl/openglquadqueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using vemo::impl::COpenGLQuadQueue;
using vemo::impl::SOpenGLPixelBox;
using vemo::impl::SOpenGLView;
using vemo::impl::SQueuedQuad;

// A 640 x 480 viewport showing 1024 x 768 units: a unit is 0.625 pixels.
const SOpenGLView kView{640, 480, 1024, 768};

SQueuedQuad Quad(float x, float y, float size, uint32_t name = 1, bool blended = true) {
  SQueuedQuad quad;
  quad.name = name;
  quad.blended = blended;
  for (float& c : quad.colour) c = 1.0f;
  quad.corners[0] = {x, y, 0, 0};
  quad.corners[1] = {x, y + size, 0, 1};
  quad.corners[2] = {x + size, y, 1, 0};
  quad.corners[3] = {x + size, y + size, 1, 1};
  return quad;
}

using Box = std::vector<int>;  // left, bottom, right, top

struct SDamageCase {
  const char* what;
  std::vector<SQueuedQuad> before;
  std::vector<SQueuedQuad> now;
  std::function<void(COpenGLQuadQueue&)> between;  // null: nothing
  bool small;
  std::vector<Box> boxes;
};

TEST(OpenGLQuadQueue, DamageIsThePlacesBeforeAndNowOfTheQuadsThatDiffer) {
  // Units 100 .. 116 are pixels 62.5 .. 72.5: boxes 61 .. 74 across and,
  // counted from the bottom row, 480 - 73 - 1 = 406 .. 480 - 62 + 1 = 419.
  const std::vector<SDamageCase> cases = {
      {"a quad moved",
       {Quad(100, 100, 16), Quad(500, 500, 16)},
       {Quad(200, 100, 16), Quad(500, 500, 16)},
       nullptr,
       true,
       {{61, 406, 74, 419}, {124, 406, 136, 419}}},
      {"a quad moved a little: one box round both places",
       {Quad(100, 100, 16)},
       {Quad(104, 100, 16)},
       nullptr,
       true,
       {{61, 406, 76, 419}}},
      {"a quad's texture changed where it stands",
       {Quad(100, 100, 16, 7), Quad(500, 500, 16)},
       {Quad(100, 100, 16, 7), Quad(500, 500, 16)},
       [](COpenGLQuadQueue& queue) { queue.NewVersion(7); },
       true,
       {{61, 406, 74, 419}}},
      {"a quad added at the end",
       {Quad(500, 500, 16)},
       {Quad(500, 500, 16), Quad(100, 100, 16)},
       nullptr,
       true,
       {{61, 406, 74, 419}}},
      {"the same frame: no box", {Quad(100, 100, 16)}, {Quad(100, 100, 16)}, nullptr, true, {}},
      {"most of the window changes",
       {Quad(0, 0, 1024, 1, false)},
       {Quad(0, 0, 1024, 2, false)},
       nullptr,
       false,
       {}},
      {"no frame before", {}, {Quad(100, 100, 16)}, nullptr, false, {}},
  };
  for (const SDamageCase& c : cases) {
    SCOPED_TRACE(c.what);
    COpenGLQuadQueue queue;
    for (const SQueuedQuad& quad : c.before) queue.Add(quad);
    queue.FrameDrawn();
    if (c.between) c.between(queue);
    for (SQueuedQuad quad : c.now) {
      quad.version = queue.Version(quad.name);
      queue.Add(quad);
    }
    std::vector<SOpenGLPixelBox> damage;
    ASSERT_EQ(queue.Damage(kView, &damage), c.small);
    if (!c.small) continue;
    std::vector<Box> boxes;
    for (const SOpenGLPixelBox& b : damage) boxes.push_back({b.left, b.bottom, b.right, b.top});
    std::sort(boxes.begin(), boxes.end());  // in no order of their own
    EXPECT_EQ(boxes, c.boxes);
  }
}

TEST(OpenGLQuadQueue, ManySmallPlacesMakeOneBoxRoundThemAll) {
  COpenGLQuadQueue queue;
  for (int i = 0; i < 13; ++i) queue.Add(Quad(40.0f * i, 0, 8));
  queue.FrameDrawn();
  for (int i = 0; i < 13; ++i) queue.Add(Quad(40.0f * i, 8, 8));
  std::vector<SOpenGLPixelBox> damage;
  ASSERT_TRUE(queue.Damage(kView, &damage));
  ASSERT_EQ(damage.size(), 1u) << "13 apart, more than 12";
  // Units 0 .. 488 across (the last quad at 480), 0 .. 16 down.
  EXPECT_EQ((Box{damage[0].left, damage[0].bottom, damage[0].right, damage[0].top}),
            (Box{0, 480 - 10 - 1, 306, 480}));
}

TEST(OpenGLQuadQueue,
     AFrameShowsFromItsLastOpaqueWindowFillingQuadAndStartsAlikeAsFarAsItsQuadsAre) {
  COpenGLQuadQueue queue;
  queue.Add(Quad(0, 0, 1024, 1, false));
  queue.Add(Quad(10, 10, 16));
  queue.FrameDrawn();
  EXPECT_TRUE(queue.Frame().empty());
  queue.Add(Quad(0, 0, 1024, 1, false));
  queue.Add(Quad(10, 10, 16));
  queue.Add(Quad(0, 0, 1024, 2, true));  // blended: what is under it shows
  queue.Add(Quad(-10, -10, 1100, 3, false));
  queue.Add(Quad(30, 30, 16));
  EXPECT_EQ(queue.ShownStart(kView), 3u);
  EXPECT_EQ(queue.AlikeStart(), 2u);
  EXPECT_FALSE(queue.IsLikeLast());
}

}  // namespace

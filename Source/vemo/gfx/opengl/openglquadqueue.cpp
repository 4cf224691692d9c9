/*
 * Compares the current frame's quads with the last frame's and works out which viewport pixels
 * have to be redrawn. Damage turns differing quads into boxes through BoxOf, merges them and gives
 * up when they cover too much. FrameDrawn makes the current list the last one, so comparisons must
 * come before it. Quads are measured in internal units from the top, boxes in pixels from the
 * bottom.
 */
#include "vemo/gfx/opengl/openglquadqueue.h"

#include <algorithm>
#include <cmath>

namespace vemo {
namespace impl {

namespace {

// A frame redrawn where it differs from the one before in more boxes than
// this is redrawn in one box round them all.
constexpr std::size_t kMostDamageBoxes = 12;

// The smallest box round both, which may take in pixels that lie in neither.
SOpenGLPixelBox Join(const SOpenGLPixelBox& a, const SOpenGLPixelBox& b) {
  SOpenGLPixelBox j;
  j.left = std::min(a.left, b.left);
  j.bottom = std::min(a.bottom, b.bottom);
  j.right = std::max(a.right, b.right);
  j.top = std::max(a.top, b.top);
  return j;
}

}  // namespace

// Floats are compared exactly: a tiny difference costs a redraw, while a tolerance could leave
// stale pixels. The version tells apart two uses of one texture name with different pixels.
bool SQueuedQuad::operator==(const SQueuedQuad& other) const {
  if (name != other.name || version != other.version || blended != other.blended) return false;
  for (int i = 0; i < 4; ++i) {
    if (colour[i] != other.colour[i]) return false;
    const IOpenGLDriver::SVertex& a = corners[i];
    const IOpenGLDriver::SVertex& b = other.corners[i];
    if (a.x != b.x || a.y != b.y || a.u != b.u || a.v != b.v) return false;
  }
  return true;
}

bool SOpenGLView::FillsWindow(const SQueuedQuad& quad) const {
  const IOpenGLDriver::SVertex* c = quad.corners;
  // Corners 0 and 1 must share one vertical side and 0 and 2 one horizontal side, so a turned quad
  // fails even if it covers the window. Mirrored quads pass, as the sides are sorted below.
  if (c[0].x != c[1].x || c[2].x != c[3].x || c[0].y != c[2].y || c[1].y != c[3].y) return false;
  const float left = std::min(c[0].x, c[2].x);
  const float right = std::max(c[0].x, c[2].x);
  const float top = std::min(c[0].y, c[1].y);
  const float bottom = std::max(c[0].y, c[1].y);
  return left <= 0.0f && top <= 0.0f && right >= static_cast<float>(internalWidth) &&
         bottom >= static_cast<float>(internalHeight);
}

SOpenGLPixelBox SOpenGLView::BoxOf(const SQueuedQuad& quad) const {
  float x0 = quad.corners[0].x, x1 = x0, y0 = quad.corners[0].y, y1 = y0;
  for (const IOpenGLDriver::SVertex& c : quad.corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  // The internal size must not be zero here; Damage checks that before it asks for boxes.
  const float sx = static_cast<float>(viewportWidth) / static_cast<float>(internalWidth);
  const float sy = static_cast<float>(viewportHeight) / static_cast<float>(internalHeight);
  const auto clamp = [](float v, int high) {
    // Clamped while still a float, because converting a value outside the range of int is
    // undefined. A quad wholly outside the viewport collapses to a box without area.
    return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(high)));
  };
  SOpenGLPixelBox box;
  box.left = clamp(std::floor(x0 * sx) - 1.0f, viewportWidth);
  box.right = clamp(std::ceil(x1 * sx) + 1.0f, viewportWidth);
  // Rows are flipped and rounded outwards. With a viewport height of 1200 and an internal height
  // of 600, a quad from y 100 to 150 gives bottom 1200 - 300 - 1 = 899 and top 1200 - 200 + 1 =
  // 1001.
  box.bottom =
      clamp(static_cast<float>(viewportHeight) - std::ceil(y1 * sy) - 1.0f, viewportHeight);
  box.top = clamp(static_cast<float>(viewportHeight) - std::floor(y0 * sy) + 1.0f, viewportHeight);
  return box;
}

IOpenGLDriver::SVertex SOpenGLView::ViewportCorner(float x, float y) const {
  IOpenGLDriver::SVertex corner;
  corner.x = x;
  corner.y = y;
  corner.u = x / static_cast<float>(internalWidth);
  corner.v = 1.0f - y / static_cast<float>(internalHeight);
  return corner;
}

uint64_t COpenGLQuadQueue::Version(uint32_t name) const {
  const auto version = myVersions.find(name);
  return version != myVersions.end() ? version->second : 0;
}

void COpenGLQuadQueue::FrameDrawn() {
  // Swapping lets both vectors reuse their memory from frame to frame.
  myLastFrame.swap(myFrame);
  myFrame.clear();
}

void COpenGLQuadQueue::ForgetFrames() {
  myLastFrame.clear();
  myFrame.clear();
}

std::size_t COpenGLQuadQueue::ShownStart(const SOpenGLView& view) const {
  std::size_t start = 0;
  // Later matches replace earlier ones; without a match the start stays 0 and the whole frame
  // counts.
  for (std::size_t i = 0; i < myFrame.size(); ++i)
    if (!myFrame[i].blended && view.FillsWindow(myFrame[i])) start = i;
  return start;
}

std::size_t COpenGLQuadQueue::AlikeStart() const {
  std::size_t same = 0;
  while (same < myFrame.size() && same < myLastFrame.size() && myFrame[same] == myLastFrame[same])
    ++same;
  return same;
}

bool COpenGLQuadQueue::Damage(const SOpenGLView& view, std::vector<SOpenGLPixelBox>* damage) const {
  // On false the caller's list is left untouched.
  if (view.viewportWidth <= 0 || view.viewportHeight <= 0 || view.internalWidth <= 0 ||
      view.internalHeight <= 0 || myLastFrame.empty() || myFrame.empty())
    return false;
  const std::vector<SQueuedQuad>& now = myFrame;
  const std::vector<SQueuedQuad>& before = myLastFrame;
  std::vector<SOpenGLPixelBox> boxes;
  const auto add = [&boxes, &view](const SQueuedQuad& quad) {
    const SOpenGLPixelBox box = view.BoxOf(quad);
    if (box.Area() > 0) boxes.push_back(box);
  };
  if (now.size() == before.size()) {
    for (std::size_t i = 0; i < now.size(); ++i)
      if (now[i] != before[i]) {
        // Both places count: the new one to show the quad, the old one to bring back what lay
        // under it.
        add(now[i]);
        add(before[i]);
      }
  } else {
    std::size_t head = 0;
    while (head < now.size() && head < before.size() && now[head] == before[head]) ++head;
    std::size_t tail = 0;
    // Bounding head + tail keeps a quad from being matched from both ends. For A B C D before and
    // A X B C D now, head is 1 and tail 3, so X alone is added.
    while (head + tail < now.size() && head + tail < before.size() &&
           now[now.size() - 1 - tail] == before[before.size() - 1 - tail])
      ++tail;
    for (std::size_t i = head; i + tail < now.size(); ++i) add(now[i]);
    for (std::size_t i = head; i + tail < before.size(); ++i) add(before[i]);
  }
  // Boxes that overlap are joined; too many make one (many at once, as in
  // a frame of moving bodies, without looking for overlaps).
  if (boxes.size() > 4 * kMostDamageBoxes) {
    // Above 48 boxes the pairwise search below is avoided, as it starts over after each join.
    for (std::size_t i = 1; i < boxes.size(); ++i) boxes[0] = Join(boxes[0], boxes[i]);
    boxes.resize(1);
  }
  // A joined box may reach one that was passed before, so the search restarts. On one row, 0-10
  // joins 8-22 to make 0-22, which now meets 20-30. Each join removes a box, so the loop ends, and
  // no two boxes left overlap.
  for (bool joined = true; joined;) {
    joined = false;
    for (std::size_t i = 0; i < boxes.size() && !joined; ++i)
      for (std::size_t j = i + 1; j < boxes.size() && !joined; ++j)
        if (boxes[i].Meets(boxes[j])) {
          boxes[i] = Join(boxes[i], boxes[j]);
          boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
          joined = true;
        }
  }
  if (boxes.size() > kMostDamageBoxes) {
    for (std::size_t i = 1; i < boxes.size(); ++i) boxes[0] = Join(boxes[0], boxes[i]);
    boxes.resize(1);
  }
  long area = 0;
  // The boxes are disjoint by now, so no pixel is counted twice.
  for (const SOpenGLPixelBox& box : boxes) area += box.Area();
  // Exactly half the viewport still passes: 960000 of 1600x1200 pixels is accepted, one more is
  // not. Frames without visible differences return true with an empty list.
  if (area * 2 > static_cast<long>(view.viewportWidth) * view.viewportHeight) return false;
  damage->swap(boxes);
  return true;
}

}  // namespace impl
}  // namespace vemo

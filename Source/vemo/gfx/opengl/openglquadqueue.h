// COpenGLQuadQueue: the quads of the frame the real OpenGL driver is drawing,
// held until the frame is presented, beside the quads of the frame drawn
// before it, and the content version of each texture (every definition and
// upload makes a new one): two equal queued quads draw the same pixels. From
// the two frames it tells where a frame differs from the one before (the
// damage boxes, in viewport pixels) and how far they start alike.
// COpenGLDriverReal fills and empties it; its other units read the frames.
// No OpenGL call. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "vemo/gfx/opengl/opengldriver.h"

namespace vemo {
namespace impl {

// A quad of the frame as it was asked for, with the content version of its
// texture: two equal records draw the same pixels.
struct SQueuedQuad {
  uint32_t name = 0;
  uint64_t version = 0;
  float colour[4] = {0, 0, 0, 0};
  IOpenGLDriver::SVertex corners[4];
  bool blended = true;

  bool operator==(const SQueuedQuad& other) const;
  bool operator!=(const SQueuedQuad& other) const { return !(*this == other); }
};

// A rectangle of viewport pixels (left and bottom in, right and top out,
// rows from the bottom as OpenGL counts them).
struct SOpenGLPixelBox {
  int left = 0;
  int bottom = 0;
  int right = 0;
  int top = 0;
  long Area() const { return static_cast<long>(right - left) * (top - bottom); }
  bool Meets(const SOpenGLPixelBox& o) const {
    return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
  }
};

// The viewport the frame is drawn in, in pixels, and the internal size it
// shows, in the units of the quads' corners.
struct SOpenGLView {
  int viewportWidth = 0;
  int viewportHeight = 0;
  int internalWidth = 0;
  int internalHeight = 0;

  // Whether the quad fills the whole viewport, upright.
  bool FillsWindow(const SQueuedQuad& quad) const;
  // The viewport pixels a quad may cover, a pixel round it.
  SOpenGLPixelBox BoxOf(const SQueuedQuad& quad) const;
  // A point of the internal area with the texture coordinates of a texture
  // of the viewport's size copied from it: its first row is the viewport's
  // bottom one.
  IOpenGLDriver::SVertex ViewportCorner(float x, float y) const;
};

// Frames a still part of a frame (the copy of its start, the layer of its
// top) may grow past what is kept of it before it is kept anew.
constexpr int kFramesBeforeCopyingMore = 8;

class COpenGLQuadQueue {
 public:
  // The content version of a texture (0 before its first change).
  uint64_t Version(uint32_t name) const;
  // The texture's pixels change: a new version.
  void NewVersion(uint32_t name) { myVersions[name] = ++myVersionCounter; }

  // Whether the frame's quads are queued rather than drawn as they come.
  bool IsQueueing() const { return myQueueing; }
  void SetQueueing(bool queueing) { myQueueing = queueing; }
  void Add(const SQueuedQuad& quad) { myFrame.push_back(quad); }

  const std::vector<SQueuedQuad>& Frame() const { return myFrame; }
  const std::vector<SQueuedQuad>& Last() const { return myLastFrame; }
  // Every quad as in the frame before.
  bool IsLikeLast() const { return myFrame == myLastFrame; }
  // The frame is left out: the window shows it already.
  void ClearFrame() { myFrame.clear(); }
  // The frame before is drawn again after all.
  void TakeLast() { myFrame = myLastFrame; }
  // The frame is drawn: it is the frame before of the next.
  void FrameDrawn();
  // Both frames are forgotten: the next has nothing to compare with.
  void ForgetFrames();
  void ForgetLast() { myLastFrame.clear(); }

  // Where the frame's quads start to show: at the last opaque quad that
  // fills the window, as nothing under it does.
  std::size_t ShownStart(const SOpenGLView& view) const;
  // How many leading quads are as in the frame before.
  std::size_t AlikeStart() const;
  // Where the frame differs from the one before: the places, before and
  // now, of the quads that differ (by position in the frame when the two
  // have as many quads, else all between the alike start and end). False
  // when that is most of the window or the frame before is not known.
  bool Damage(const SOpenGLView& view, std::vector<SOpenGLPixelBox>* damage) const;

 private:
  std::vector<SQueuedQuad> myFrame;
  std::vector<SQueuedQuad> myLastFrame;
  bool myQueueing = false;
  std::unordered_map<uint32_t, uint64_t> myVersions;
  uint64_t myVersionCounter = 0;
};

}  // namespace impl
}  // namespace vemo

#include "vemo/gfx/opengl/opengltoplayer.h"

#include <GL/glew.h>

#include <algorithm>

#include "vemo/gfx/opengl/openglstatistics.h"

namespace vemo {

namespace {

// The least run of still quads at the top of a frame drawn into a layer.
constexpr std::size_t kLeastTopRun = 4;

// The side, in pixels, of the tiles a layer is laid over the frame in.
constexpr int kLayerTile = 16;

}  // namespace

namespace impl {

// The still run at the top of the frame (the trailing quads alike in the
// frame before, none of them before `first`): where the layer of them
// holds, it stands for them; a long enough run gets a layer. Gives where
// the quads drawn as they come end.
std::size_t COpenGLTopLayer::Start(const COpenGLQuadQueue& queue, std::size_t first, bool* layers) {
  const std::vector<SQueuedQuad>& quads = queue.Frame();
  const std::vector<SQueuedQuad>& last = queue.Last();
  const std::size_t n = quads.size();
  std::size_t tail = 0;
  while (first + tail < n && tail < last.size() &&
         quads[n - 1 - tail] == last[last.size() - 1 - tail])
    ++tail;
  myStillTops = tail >= kLeastTopRun ? myStillTops + 1 : 0;
  if (Holds(quads, first)) {
    const std::size_t held = myTopQuads.size();
    ++myTopHeld;
    myLongerTops = tail > held ? myLongerTops + 1 : 0;
    if (myLongerTops < kFramesBeforeCopyingMore) return n - held;
    myLongerTops = 0;
  } else if (!myTopQuads.empty()) {
    // Something in the layer changed. A run that changes every few frames
    // (an animated sprite among the still ones) is drawn as it comes
    // until it has stood still for a while, rather than being drawn into
    // a layer again and again; one that held for long gets one at once.
    myTopQuads.clear();
    myTopBroken = myTopHeld < kFramesBeforeCopyingMore;
  }
  if (!*layers || tail < kLeastTopRun) return n;
  if (myTopBroken && myStillTops < kFramesBeforeCopyingMore) return n;
  myTopBroken = false;
  myTopHeld = 0;
  return Build(quads, n - tail, layers) ? n - tail : n;
}

bool COpenGLTopLayer::Holds(const std::vector<SQueuedQuad>& frame, std::size_t first) const {
  const std::size_t held = myTopQuads.size();
  if (myTop.Texture() == 0 || held == 0 || first + held > frame.size()) return false;
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  for (int i = 0; i < 4; ++i)
    if (viewport[i] != myTopViewport[i]) return false;
  return std::equal(myTopQuads.begin(), myTopQuads.end(),
                    frame.end() - static_cast<std::ptrdiff_t>(held));
}

// Draws the frame's quads from `from` on into a layer of their own, over
// nothing: each pixel keeps its colour times its cover and the cover, so
// that laying the layer over the frame is what drawing them there gives.
bool COpenGLTopLayer::Build(const std::vector<SQueuedQuad>& frame, std::size_t from, bool* layers) {
  myTopQuads.clear();
  myTopPatches.clear();
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  if (viewport[2] <= 0 || viewport[3] <= 0) return false;
  if (!myTop.Ready(viewport[2], viewport[3], GL_NEAREST, myPainter.Target())) {
    *layers = false;
    return false;
  }
  for (int i = 0; i < 4; ++i) myTopViewport[i] = viewport[i];
  glBindFramebuffer(GL_FRAMEBUFFER, myTop.Framebuffer());
  glViewport(0, 0, viewport[2], viewport[3]);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  myPainter.SetIntoLayer(true);
  for (std::size_t i = from; i < frame.size(); ++i) myPainter.Issue(frame[i]);
  myPainter.SetIntoLayer(false);
  // Where the layer is opaque it is laid over the frame without blending,
  // where it is clear not at all.
  std::vector<unsigned char> picture(static_cast<std::size_t>(viewport[2]) * viewport[3] * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, viewport[2], viewport[3], GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
  myTopPatches = PicturePatches(picture.data(), viewport[2], viewport[3], kLayerTile);
  glBindFramebuffer(GL_FRAMEBUFFER, myPainter.Target());
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  if (glGetError() != GL_NO_ERROR) {
    Delete();
    return false;
  }
  myTopQuads.assign(frame.begin() + static_cast<std::ptrdiff_t>(from), frame.end());
  return true;
}

// The layer over the frame: its opaque patches without blending, the
// translucent ones blended (its pixels keep their cover already).
void COpenGLTopLayer::Draw() {
  myPainter.EndQuads();
  glBindTexture(GL_TEXTURE_2D, myTop.Texture());
  glEnable(GL_TEXTURE_2D);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  // Patch rows count from the viewport's bottom row.
  const SOpenGLView& view = myPainter.View();
  const float ux = static_cast<float>(view.internalWidth) / myTopViewport[2];
  const float uy = static_cast<float>(view.internalHeight) / myTopViewport[3];
  const float h = static_cast<float>(view.internalHeight);
  for (bool opaque : {true, false}) {
    if (!opaque) glEnable(GL_BLEND);
    for (const SOpenGLPatch& p : myTopPatches) {
      if (p.opaque != opaque) continue;
      COpenGLStatistics::CountQuad(!opaque,
                                   static_cast<double>(p.right - p.left) * (p.bottom - p.top));
      const float left = p.left * ux, right = p.right * ux;
      const float top = h - p.bottom * uy, bottom = h - p.top * uy;
      glBegin(GL_TRIANGLE_STRIP);
      for (const IOpenGLDriver::SVertex& corner :
           {view.ViewportCorner(left, top), view.ViewportCorner(left, bottom),
            view.ViewportCorner(right, top), view.ViewportCorner(right, bottom)}) {
        glTexCoord2f(corner.u, corner.v);
        glVertex2f(corner.x, corner.y);
      }
      glEnd();
    }
  }
  glDisable(GL_BLEND);
  glDisable(GL_TEXTURE_2D);
}

void COpenGLTopLayer::Delete() {
  myTop.Delete();
  myTopQuads.clear();
  myTopPatches.clear();
}

void COpenGLTopLayer::Forget() {
  myTop.Forget();
  myTopQuads.clear();
  myTopPatches.clear();
  myLongerTops = 0;
  myStillTops = 0;
  myTopHeld = 0;
  myTopBroken = false;
  for (int& v : myTopViewport) v = 0;
}

}  // namespace impl

std::vector<SOpenGLPatch> PicturePatches(const unsigned char* rgba, int width, int height,
                                         int tile) {
  std::vector<SOpenGLPatch> patches;
  if (rgba == nullptr || width <= 0 || height <= 0 || tile < 1) return patches;
  // The patches still open at the bottom of the tile row before.
  std::vector<std::size_t> open;
  for (int top = 0; top < height; top += tile) {
    const int bottom = std::min(height, top + tile);
    std::vector<SOpenGLPatch> row;
    for (int left = 0; left < width; left += tile) {
      const int right = std::min(width, left + tile);
      bool opaque = true;
      bool clear = true;
      for (int y = top; y < bottom && (opaque || clear); ++y) {
        const unsigned char* pixel = rgba + (static_cast<std::size_t>(y) * width + left) * 4 + 3;
        for (int x = left; x < right; ++x, pixel += 4) {
          opaque = opaque && *pixel == 255;
          clear = clear && *pixel == 0;
        }
      }
      if (clear) continue;
      if (!row.empty() && row.back().right == left && row.back().opaque == opaque) {
        row.back().right = right;
      } else {
        row.push_back(SOpenGLPatch{left, top, right, bottom, opaque});
      }
    }
    std::vector<std::size_t> nowOpen;
    for (const SOpenGLPatch& run : row) {
      std::size_t joined = patches.size();
      for (std::size_t i : open) {
        const SOpenGLPatch& above = patches[i];
        if (above.left == run.left && above.right == run.right && above.opaque == run.opaque &&
            above.bottom == top) {
          joined = i;
          break;
        }
      }
      if (joined < patches.size()) {
        patches[joined].bottom = bottom;
      } else {
        patches.push_back(run);
      }
      nowOpen.push_back(joined);
    }
    open.swap(nowOpen);
  }
  return patches;
}

}  // namespace vemo

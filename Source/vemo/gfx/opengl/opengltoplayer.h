// COpenGLTopLayer: the layer the real OpenGL driver keeps of the still run at
// the top of its frames: the trailing quads that are the same as in the
// frame before (the main menu's paper edges, buttons and texts above its
// drifting clouds; a menu's sheet over its backdrops), at least a few of
// them, drawn once into a framebuffer texture that keeps each pixel's cover
// and laid over the frame from there in tiles (PicturePatches): its opaque
// tiles without blending, its clear ones not at all. What moves between the
// still start and this run is drawn as it comes, so the order of the quads
// is kept. A run that keeps changing soon after it was drawn is left
// without a layer until it has stood still for a while. COpenGLDriverReal
// asks Start for each frame drawn whole, and Forget when the context goes.
// Main thread only.
#pragma once

#include <cstddef>
#include <vector>

#include "vemo/gfx/opengl/opengldrawntexture.h"
#include "vemo/gfx/opengl/opengldriver.h"
#include "vemo/gfx/opengl/openglquadpainter.h"
#include "vemo/gfx/opengl/openglquadqueue.h"

namespace vemo {
namespace impl {

class COpenGLTopLayer {
 public:
  explicit COpenGLTopLayer(COpenGLQuadPainter& painter) : myPainter(painter) {}

  // The still run at the top of the queue's frame (none of it before
  // `first`): where the layer of it holds, the layer stands for it; a long
  // enough run gets a layer (`layers`: framebuffers may be used; turned off
  // when one cannot be made). Gives where the quads drawn as they come end;
  // when that is before the frame's end, Draw lays the layer over them.
  std::size_t Start(const COpenGLQuadQueue& queue, std::size_t first, bool* layers);
  void Draw();
  // The layer is forgotten without an OpenGL call (the context may be gone).
  void Forget();

 private:
  bool Holds(const std::vector<SQueuedQuad>& frame, std::size_t first) const;
  bool Build(const std::vector<SQueuedQuad>& frame, std::size_t from, bool* layers);
  void Delete();

  COpenGLQuadPainter& myPainter;
  // The layer's quads, the rectangles of window pixels it is laid over, its
  // texture and framebuffer, and the viewport it was drawn for.
  std::vector<SQueuedQuad> myTopQuads;
  std::vector<SOpenGLPatch> myTopPatches;
  COpenGLDrawnTexture myTop;
  int myTopViewport[4] = {0, 0, 0, 0};
  int myLongerTops = 0;
  // Frames in a row that end in a still run long enough for a layer, the
  // frames the layer has held since it was drawn, and whether the last
  // layer was given up soon after it was drawn.
  int myStillTops = 0;
  int myTopHeld = 0;
  bool myTopBroken = false;
};

}  // namespace impl
}  // namespace vemo

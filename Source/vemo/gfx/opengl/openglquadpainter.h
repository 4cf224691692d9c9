// COpenGLQuadPainter: draws the real OpenGL driver's quads. Each blended
// quad is first cut to what shows of its texture and split round its opaque
// interior (COpenGLInteriors); each piece is counted (COpenGLStatistics) and
// drawn into the framebuffer drawn into (0: the window), cut to a box of
// the kept picture or into a layer when so set. It also holds the view the
// frame is drawn in, which every unit of the driver reads. While a frame is
// drawn in one go (KeepState) the quads leave texturing and their blending
// on for the next, as a state change costs software OpenGL a revalidation
// at the next quad; whatever draws otherwise calls EndQuads first.
// COpenGLDriverReal and its units call it. Main thread only.
#pragma once

#include <cstdint>

#include "vemo/gfx/opengl/openglinteriors.h"
#include "vemo/gfx/opengl/openglquadqueue.h"

namespace vemo {
namespace impl {

class COpenGLQuadPainter {
 public:
  explicit COpenGLQuadPainter(const COpenGLInteriors& interiors) : myInteriors(interiors) {}

  // The quad as it shows: cut, in pieces round its interior, or whole.
  void Issue(const SQueuedQuad& quad);
  // The quad as it is.
  void IssueWhole(const SQueuedQuad& quad);
  // Blending and texturing off again after quads drawn with them kept on.
  void EndQuads();

  void SetKeepState(bool keep) { myKeepState = keep; }
  // Into a layer that keeps each pixel's cover (separate alpha blending).
  void SetIntoLayer(bool intoLayer) { myIntoLayer = intoLayer; }
  // The box of viewport pixels a redraw is cut to (null: none); the caller
  // keeps it while it is set and sets the scissor itself.
  void SetCut(const SOpenGLPixelBox* box) { myCut = box; }
  // The framebuffer drawn into (0: the window).
  uint32_t Target() const { return myTarget; }
  void SetTarget(uint32_t target) { myTarget = target; }

  const SOpenGLView& View() const { return myView; }
  void SetViewportSize(int width, int height) {
    myView.viewportWidth = width;
    myView.viewportHeight = height;
  }
  void SetInternalSize(int width, int height) {
    myView.internalWidth = width;
    myView.internalHeight = height;
  }

 private:
  // The window pixels a quad covers, inside the box it is cut to.
  double CutPixels(const SQueuedQuad& quad) const;

  const COpenGLInteriors& myInteriors;
  SOpenGLView myView;
  enum class EBlend { kOff, kOver, kIntoLayer };
  bool myKeepState = false;
  bool myTextureOn = false;
  EBlend myBlend = EBlend::kOff;
  bool myIntoLayer = false;
  const SOpenGLPixelBox* myCut = nullptr;
  uint32_t myTarget = 0;
};

}  // namespace impl
}  // namespace vemo

// COpenGLStillCopy: the copy the real OpenGL driver keeps of the still start
// of its frames. The leading quads that are the same as in the frame before
// (a level's backdrop, page, drawings and bodies at rest; the paused level
// under a menu) are drawn once and their picture copied into a texture of
// the viewport's size, then drawn from there, one quad without blending, as
// long as the frames start with them. Translucent white layers over the
// whole window right after them (the menu's darkening and its drifting
// backdrops) are mixed with the copy in the same pass, as many as there are
// texture units for. COpenGLDriverReal calls Draw for each frame it draws
// whole, and Forget when the context goes. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vemo/gfx/opengl/opengldrawntexture.h"
#include "vemo/gfx/opengl/openglinteriors.h"
#include "vemo/gfx/opengl/openglquadpainter.h"
#include "vemo/gfx/opengl/openglquadqueue.h"

namespace vemo {
namespace impl {

class COpenGLStillCopy {
 public:
  COpenGLStillCopy(COpenGLQuadPainter& painter, const COpenGLInteriors& interiors)
      : myPainter(painter), myInteriors(interiors) {}

  // Texture units a pass over the copy may use (1: no mixing).
  void SetTextureUnits(std::size_t units) { myTextureUnits = units; }

  // Draws the frame's still start: its quads from `start` (nothing under
  // it shows) that are as in the frame before (up to `same`), from the copy
  // where it holds, copied anew where it is worth it, with the window layers
  // over it that can be mixed in; `layers`: framebuffers may be used for the
  // mix. Gives where the quads still to be drawn begin. `failed` is set when
  // OpenGL could not copy the picture: nothing the driver keeps is then to
  // be trusted, as when the context goes.
  std::size_t Draw(const std::vector<SQueuedQuad>& frame, std::size_t start, std::size_t same,
                   bool layers, bool* failed);
  // The copy is forgotten without an OpenGL call (the context may be gone).
  void Forget();

 private:
  bool Holds(const std::vector<SQueuedQuad>& frame, std::size_t start) const;
  std::size_t DrawAndCopy(const std::vector<SQueuedQuad>& frame, std::size_t start, std::size_t end,
                          bool* failed);
  bool Copy(bool* failed);
  void DrawCopy();
  std::size_t MixableOverCopy(const std::vector<SQueuedQuad>& frame, std::size_t first) const;
  bool DrawUnderMix(const std::vector<SQueuedQuad>& frame, std::size_t first, std::size_t count);
  void DrawUnder(const std::vector<SQueuedQuad>& frame, std::size_t first, std::size_t count,
                 bool layers);

  COpenGLQuadPainter& myPainter;
  const COpenGLInteriors& myInteriors;
  // The picture of the still part, the quads that made it, and the
  // viewport it was taken of.
  uint32_t myCopy = 0;
  int myCopyViewport[4] = {0, 0, 0, 0};
  std::vector<SQueuedQuad> myCopiedQuads;
  // Frames in a row whose still part went past the copy.
  int myLongerFrames = 0;
  // The mix of window layers at their textures' size.
  COpenGLDrawnTexture myMix;
  std::size_t myTextureUnits = 1;
};

}  // namespace impl
}  // namespace vemo

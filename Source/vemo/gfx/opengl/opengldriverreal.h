// COpenGLDriverReal: the OpenGL driver installed unless a test installs its
// own (GetOpenGLDriver); it issues the calls in the current SDL/OpenGL
// context. It draws a frame's quads when the frame is presented, not when
// they come, so that it can leave out what the frame covers again, and it
// runs a frame's life through its units, one job each:
//  - COpenGLQuadQueue holds the frame's quads and the frame before, and
//    tells where they differ (the damage boxes). A quad is the same when its
//    texture, the texture's content (every upload counts), its colour,
//    corners, texture corners and blending are, so nothing kept ever shows
//    what has changed;
//  - COpenGLKeptPicture skips a frame like the one the window shows, and
//    keeps the frame's picture, where a frame that differs in small boxes is
//    drawn only there;
//  - nothing under the last opaque quad that fills the window is drawn;
//  - COpenGLStillCopy draws the leading quads alike in the frame before from
//    a copy of their picture, with the window layers over it mixed in;
//  - COpenGLTopLayer lays the trailing quads alike in the frame before over
//    the frame from a layer of their own; what moves between the two still
//    runs is drawn as it comes, so the order of the quads is kept;
//  - COpenGLQuadPainter draws each quad, and COpenGLInteriors lets it blend
//    only where the quad may show through.
// A texture that changes during a frame draws what came before at once, and
// the rest of that frame goes out as it comes. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vemo/gfx/opengl/opengldriver.h"
#include "vemo/gfx/opengl/openglinteriors.h"
#include "vemo/gfx/opengl/openglkeptpicture.h"
#include "vemo/gfx/opengl/openglquadpainter.h"
#include "vemo/gfx/opengl/openglquadqueue.h"
#include "vemo/gfx/opengl/openglstillcopy.h"
#include "vemo/gfx/opengl/opengltoplayer.h"

namespace vemo {
namespace impl {

class COpenGLDriverReal : public IOpenGLDriver {
 public:
  bool IsContextAlive() override;
  uint32_t GenTexture() override;
  void DeleteTexture(uint32_t name) override;
  void DefineTexture(uint32_t name, int width, int height, const void* rgba) override;
  void UploadRect(uint32_t name, int x, int y, int width, int height, const void* rgba) override;
  bool ReadTexture(uint32_t name, int width, int height, void* rgba) override;
  void DrawQuad(uint32_t name, const float colour[4], const SVertex corners[4],
                bool blended) override;
  void ClearFrame() override;
  void DrawPolygons() override;
  void DrawLineLoop(const float colour[4], const SVertex* points, int count) override;
  void SwapBuffers() override;
  void RedrawNextFrame() override { myKept.RedrawNextFrame(); }
  void SetupDevice(int x, int y, int width, int height, int internalWidth,
                   int internalHeight) override;
  void ContextLost() override;

 private:
  // A texture's pixels change: the quads queued so far show it as it was,
  // so they are drawn now, and so is the rest of the frame.
  void TextureChanges(uint32_t name);
  // Draws the queued quads as they came; the next frame then has nothing
  // to compare with.
  void DrawQueued();
  void FinishFrame();
  // The frame's quads drawn after all: something else goes over them.
  void DrawingBeyondTheQuads();
  void DrawFrame();
  // The frame drawn whole, from its still parts' copies where they hold.
  void DrawWhole();
  bool BindPicture();
  void ShowPicture();
  // The window's viewport as it is when the frame is drawn: a new video
  // mode sets it without a new device, and the frame's picture, the places
  // of its quads and what the frame before drew there go by its size.
  void FollowViewport();
  // The copies and what the frames looked like are forgotten (without an
  // OpenGL call: the context may be gone).
  void ForgetKept();

  COpenGLQuadQueue myQueue;
  COpenGLInteriors myInteriors;
  COpenGLQuadPainter myPainter{myInteriors};
  COpenGLKeptPicture myKept{myPainter};
  COpenGLStillCopy myStillCopy{myPainter, myInteriors};
  COpenGLTopLayer myTopLayer{myPainter};
  // Framebuffers and separate alpha blending, which the kept picture, the
  // top layer and the mix over the still copy need.
  bool myLayers = false;
};

}  // namespace impl
}  // namespace vemo

// COpenGLDrawnTexture: a texture the real OpenGL driver draws into through a
// framebuffer of its own: the frame's kept picture (COpenGLKeptPicture), the
// layer of the still run at the top of a frame (COpenGLTopLayer) and the mix
// of window layers over the still copy (COpenGLStillCopy). Ready makes it;
// the caller then binds Framebuffer and draws. Forget lets go of it without
// an OpenGL call, for when its context has gone. Main thread only, in the
// driver's context.
#pragma once

#include <cstdint>

namespace vemo {
namespace impl {

class COpenGLDrawnTexture {
 public:
  // A new texture name, bound, with that OpenGL filter and clamped edges.
  static uint32_t NewTexture(int filter);

  bool Fits(int width, int height) const {
    return myFramebuffer != 0 && myWidth == width && myHeight == height;
  }
  // Makes it of that size and filter (anew when its size differs), then
  // binds `target` (the framebuffer being drawn into, 0: the window) again;
  // false, with nothing kept, when it cannot be drawn into. What is drawn
  // into it stays so.
  bool Ready(int width, int height, int filter, uint32_t target);
  void Delete();
  // Without an OpenGL call: its context may be gone.
  void Forget() { *this = COpenGLDrawnTexture(); }

  uint32_t Framebuffer() const { return myFramebuffer; }
  uint32_t Texture() const { return myTexture; }

 private:
  uint32_t myFramebuffer = 0;
  uint32_t myTexture = 0;
  int myWidth = 0;
  int myHeight = 0;
};

}  // namespace impl
}  // namespace vemo

// COpenGLKeptPicture: what the real OpenGL driver keeps of the frames it has
// drawn. First, whether the back buffer and the window show the frame
// before as its quads alone draw it: a frame whose quads are all as in the
// frame the window shows is then neither drawn nor swapped (the frame is
// skipped and the window keeps it), unless more is drawn over it; and the
// back buffer is cleared only once a frame is drawn after all. Second, the
// frame's picture, kept between frames in a texture of the viewport's size:
// a frame that differs from the one before in a few small boxes is drawn
// into it only there (Redraw), and the picture is then shown in the window.
// COpenGLDriverReal drives it through a frame's life; RedrawNextFrame is its
// answer to a window whose pixels may be lost. Main thread only.
#pragma once

#include "vemo/gfx/opengl/opengldrawntexture.h"
#include "vemo/gfx/opengl/openglquadpainter.h"
#include "vemo/gfx/opengl/openglquadqueue.h"

namespace vemo {
namespace impl {

class COpenGLKeptPicture {
 public:
  explicit COpenGLKeptPicture(COpenGLQuadPainter& painter) : myPainter(painter) {}

  // A frame begins: its back buffer is cleared when it is drawn.
  void FrameBegins() {
    myUnchanged = false;
    myClearPending = true;
  }
  void ClearIfPending();
  // The frame is like the one the window shows: left out.
  void SkipFrame() { myUnchanged = true; }
  // Whether the frame was left out, which it no longer is: the caller
  // draws it after all or leaves the window as it is.
  bool TakeSkipped() {
    const bool skipped = myUnchanged;
    myUnchanged = false;
    return skipped;
  }
  bool WindowShowsLast() const { return myWindowShowsLast; }
  // Something other than the frame's quads goes into the back buffer.
  void DrawnBeyondTheQuads() {
    ClearIfPending();
    myBackShowsLast = false;
  }
  // The back buffer shows the frame's quads alone.
  void FrameDrawn() { myBackShowsLast = true; }
  // The back buffer went to the window.
  void Swapped() {
    myWindowShowsLast = myBackShowsLast;
    myBackShowsLast = false;
  }
  // The window's pixels may be lost: the next frame is drawn and swapped.
  void RedrawNextFrame() { myWindowShowsLast = false; }
  // The viewport's size changed: nothing kept shows what the next frame
  // would draw.
  void ViewportChanged() {
    myPictureValid = false;
    myWindowShowsLast = false;
  }

  // Whether the picture shows the frame before.
  bool IsPictureValid() const { return myPictureValid; }
  void SetPictureValid(bool valid) { myPictureValid = valid; }
  // Draws into the picture from here (made or remade at the viewport's
  // size); false when there can be none, and framebuffers are not to be
  // used again.
  bool BindPicture();
  // The picture into the window's viewport, which is drawn into again;
  // false when that failed, and framebuffers are not to be used again.
  bool ShowPicture();
  // The part of the picture in the box drawn anew: cleared, then every
  // quad of the frame that reaches into it, in order, cut to the box.
  void Redraw(const SOpenGLPixelBox& box, const COpenGLQuadQueue& queue);

  // Everything kept is forgotten without an OpenGL call (the context may
  // be gone).
  void Forget();

 private:
  COpenGLQuadPainter& myPainter;
  // The back buffer is still to be cleared for the frame.
  bool myClearPending = false;
  // The frame is like the one the window shows and is neither drawn nor
  // swapped (unless more is drawn over it).
  bool myUnchanged = false;
  // The back buffer, and the window, show the frame before as drawn from
  // its quads alone.
  bool myBackShowsLast = false;
  bool myWindowShowsLast = false;
  COpenGLDrawnTexture myPicture;
  bool myPictureValid = false;
  int myWindowViewport[4] = {0, 0, 0, 0};
};

}  // namespace impl
}  // namespace vemo

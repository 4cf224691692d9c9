/*
 * Repaints parts of a viewport-sized texture and copies the whole of it to the window. BindPicture
 * saves the window's viewport and turns drawing to the texture, Redraw repaints one box, and
 * ShowPicture blits the result and turns drawing back to framebuffer 0, so they are called in that
 * order. The painter's target changes together with the bound framebuffer.
 */
#include "vemo/gfx/opengl/openglkeptpicture.h"

#include <GL/glew.h>

namespace vemo {
namespace impl {

void COpenGLKeptPicture::ClearIfPending() {
  if (!myClearPending) return;
  myClearPending = false;
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool COpenGLKeptPicture::BindPicture() {
  const SOpenGLView& view = myPainter.View();
  if (!myPicture.Fits(view.viewportWidth, view.viewportHeight)) {
    // A remade texture holds nothing of the frame before, whether or not making it succeeds.
    myPictureValid = false;
    if (!myPicture.Ready(view.viewportWidth, view.viewportHeight, GL_NEAREST, myPainter.Target()))
      return false;
  }
  // Read before the viewport changes below: ShowPicture needs the window's own rectangle as blit
  // target and to restore it.
  glGetIntegerv(GL_VIEWPORT, myWindowViewport);
  glBindFramebuffer(GL_FRAMEBUFFER, myPicture.Framebuffer());
  glViewport(0, 0, view.viewportWidth, view.viewportHeight);
  myPainter.SetTarget(myPicture.Framebuffer());
  return true;
}

bool COpenGLKeptPicture::ShowPicture() {
  const SOpenGLView& view = myPainter.View();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, myPicture.Framebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  const GLint* v = myWindowViewport;
  glBlitFramebuffer(0, 0, view.viewportWidth, view.viewportHeight, v[0], v[1], v[0] + v[2],
                    v[1] + v[3], GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(v[0], v[1], v[2], v[3]);
  myPainter.SetTarget(0);
  if (glGetError() == GL_NO_ERROR) return true;
  myPicture.Delete();
  myPictureValid = false;
  return false;
}

void COpenGLKeptPicture::Redraw(const SOpenGLPixelBox& box, const COpenGLQuadQueue& queue) {
  // The scissor bounds the clear as well as the quads, so pixels outside the box keep the earlier
  // picture.
  glScissor(box.left, box.bottom, box.right - box.left, box.top - box.bottom);
  glEnable(GL_SCISSOR_TEST);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  myPainter.SetCut(&box);
  const SOpenGLView& view = myPainter.View();
  const std::vector<SQueuedQuad>& frame = queue.Frame();
  for (std::size_t i = queue.ShownStart(view); i < frame.size(); ++i)
    if (view.BoxOf(frame[i]).Meets(box)) myPainter.Issue(frame[i]);
  // The painter holds a pointer to the caller's box, which must not outlast this call.
  myPainter.SetCut(nullptr);
  glDisable(GL_SCISSOR_TEST);
}

void COpenGLKeptPicture::Forget() {
  myPicture.Forget();
  myPictureValid = false;
  myWindowShowsLast = false;
}

}  // namespace impl
}  // namespace vemo

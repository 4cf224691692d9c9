/*
 * Queues a frame's quads and paints them through OpenGL as late as it can, or not at all.
 * ClearFrame opens the queue and DrawQuad fills it; FinishFrame, reached from SwapBuffers,
 * DrawPolygons and DrawLineLoop, closes it and either skips the frame or hands it to DrawFrame.
 * Once the queue is closed, by that or by a texture change, quads are painted as they arrive until
 * the next ClearFrame. The painter, the kept picture and the copies share one OpenGL state, so the
 * order of calls matters throughout.
 */
#include "vemo/gfx/opengl/opengldriverreal.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <SDL/SDL.h>

#include <algorithm>
#include <vector>

#include "vemo/gfx/opengl/opengldrawntexture.h"
#include "vemo/gfx/opengl/openglstatistics.h"
#include "vemo/platform/globalopengl.h"

namespace vemo {
namespace impl {

bool COpenGLDriverReal::IsContextAlive() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  // SDL gives no surface before a video mode is set, and a surface without SDL_OPENGL has no
  // OpenGL context behind it.
  const SDL_Surface* screen = SDL_GetVideoSurface();
  return screen != nullptr && (screen->flags & SDL_OPENGL) != 0;
}

uint32_t COpenGLDriverReal::GenTexture() {
  return COpenGLDrawnTexture::NewTexture(GL_LINEAR);
}

void COpenGLDriverReal::DeleteTexture(uint32_t name) {
  TextureChanges(name);
  myInteriors.Forget(name);
  const GLuint glName = name;
  glDeleteTextures(1, &glName);
}

void COpenGLDriverReal::DefineTexture(uint32_t name, int width, int height, const void* rgba) {
  // Must come before the interiors and the pixels change: it may paint queued quads, which still
  // need the old content and the old opaque area.
  TextureChanges(name);
  myInteriors.Define(name, width, height, static_cast<const unsigned char*>(rgba));
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void COpenGLDriverReal::UploadRect(uint32_t name, int x, int y, int width, int height,
                                   const void* rgba) {
  TextureChanges(name);
  myInteriors.NoteUpload(name, x, y, width, height, static_cast<const unsigned char*>(rgba));
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glDisable(GL_TEXTURE_2D);
}

bool COpenGLDriverReal::ReadTexture(uint32_t name, int, int, void* rgba) {
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // The size arguments are ignored: all of level 0 is written, so the buffer must hold texture
  // width * height * 4 bytes.
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return glGetError() == GL_NO_ERROR;
}

void COpenGLDriverReal::DrawQuad(uint32_t name, const float colour[4], const SVertex corners[4],
                                 bool blended) {
  SQueuedQuad quad;
  quad.name = name;
  // The version ties the quad to the texture's present content, so the same name after an upload
  // does not compare as the same quad.
  quad.version = myQueue.Version(name);
  for (int i = 0; i < 4; ++i) {
    quad.colour[i] = colour[i];
    quad.corners[i] = corners[i];
  }
  quad.blended = blended;
  if (myQueue.IsQueueing()) {
    myQueue.Add(quad);
  } else {
    DrawingBeyondTheQuads();
    myPainter.Issue(quad);
  }
}

void COpenGLDriverReal::ClearFrame() {
  // Quads are still here if the last frame was never presented; they are painted before a new
  // frame starts.
  if (!myQueue.Frame().empty()) DrawQueued();
  myQueue.SetQueueing(true);
  // Cleared when the frame is drawn: a frame like the one before is not.
  myKept.FrameBegins();
}

void COpenGLDriverReal::DrawPolygons() {
  FinishFrame();
  CGlobalOpenGL::CPolygonQueue& queue = CGlobalOpenGL::GetSingletonPtr()->myPolygonQueue;
  // Returning before DrawingBeyondTheQuads lets a skipped frame stay skipped when there are no
  // polygons.
  if (queue.IsEmpty()) return;
  DrawingBeyondTheQuads();
  queue.DrawAll();
}

void COpenGLDriverReal::DrawLineLoop(const float colour[4], const SVertex* points, int count) {
  FinishFrame();
  DrawingBeyondTheQuads();
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(colour[0], colour[1], colour[2], colour[3]);
  glBegin(GL_LINE_LOOP);
  for (int i = 0; i < count; ++i) glVertex2f(points[i].x, points[i].y);
  glEnd();
  glDisable(GL_BLEND);
}

void COpenGLDriverReal::SwapBuffers() {
  FinishFrame();
  myQueue.SetQueueing(false);
  const bool unchanged = myKept.TakeSkipped();
  COpenGLStatistics::CountFrame(unchanged);
  // The window shows this frame already.
  if (unchanged) return;
  myKept.ClearIfPending();
  SDL_GL_SwapBuffers();
  myKept.Swapped();
}

void COpenGLDriverReal::SetupDevice(int x, int y, int width, int height, int internalWidth,
                                    int internalHeight) {
  // A new device: the copy is of the old one (and its texture may be gone
  // with the old context).
  ForgetKept();
  myKept.RedrawNextFrame();
  myPainter.SetViewportSize(width, height);
  myPainter.SetInternalSize(internalWidth, internalHeight);
  glShadeModel(GL_SMOOTH);
  glViewport(x, y, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Bottom comes before top, so y grows downwards from the top left corner. With an internal size
  // of 640x480 in a 1280x960 viewport, one unit covers 2x2 pixels.
  gluOrtho2D(0, internalWidth, internalHeight, 0);
  // Without the extensions only the mixing over the copy is missed.
  const bool glew = glewInit() == GLEW_OK;
  std::size_t textureUnits = 1;
  if (glew && GLEW_VERSION_1_3) {
    GLint units = 1;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    // Kept within 1 to 8: a driver reporting 32 units gives 8, and one reporting 0 gives 1.
    textureUnits = static_cast<std::size_t>(std::clamp(units, 1, 8));
  }
  myStillCopy.SetTextureUnits(textureUnits);
  // The GLEW flags are read only after glewInit succeeds. Each new device decides this afresh,
  // even if BindPicture or ShowPicture had turned it off.
  myLayers = glew && GLEW_VERSION_1_4 && (GLEW_ARB_framebuffer_object || GLEW_VERSION_3_0);
}

void COpenGLDriverReal::ContextLost() {
  ForgetKept();
  myKept.RedrawNextFrame();
}

void COpenGLDriverReal::TextureChanges(uint32_t name) {
  myQueue.NewVersion(name);
  if (!myQueue.IsQueueing()) return;
  DrawQueued();
  myQueue.SetQueueing(false);
}

void COpenGLDriverReal::DrawQueued() {
  myKept.DrawnBeyondTheQuads();
  myKept.SetPictureValid(false);
  for (const SQueuedQuad& quad : myQueue.Frame()) myPainter.Issue(quad);
  myQueue.ForgetFrames();
}

void COpenGLDriverReal::FinishFrame() {
  if (!myQueue.IsQueueing()) return;
  myQueue.SetQueueing(false);
  myPainter.SetKeepState(true);
  // Runs before the comparison below, since a frame drawn for another viewport size cannot stand
  // in for this one.
  FollowViewport();
  // Every quad as in the frame the window shows: it draws the same
  // pixels, unless something else is drawn over it before the swap.
  if (myKept.WindowShowsLast() && myQueue.IsLikeLast()) {
    myKept.SkipFrame();
    // The list can go because the last frame's is equal; DrawingBeyondTheQuads gets it back with
    // TakeLast if the frame must be drawn after all.
    myQueue.ClearFrame();
    return;
  }
  DrawFrame();
}

void COpenGLDriverReal::DrawingBeyondTheQuads() {
  if (myKept.TakeSkipped()) {
    myQueue.TakeLast();
    DrawFrame();
  }
  myKept.DrawnBeyondTheQuads();
}

void COpenGLDriverReal::DrawFrame() {
  myKept.ClearIfPending();
  std::vector<SOpenGLPixelBox> damage;
  const bool small = myLayers && myQueue.Damage(myPainter.View(), &damage);
  // The picture is updated only if it holds the frame before. After a frame drawn straight into
  // the window it does not, so the next small change draws the picture whole and the one after
  // that redraws only its boxes. If binding fails here, the next branch tries once more before the
  // window is used.
  if (small && myKept.IsPictureValid() && BindPicture()) {
    for (const SOpenGLPixelBox& box : damage) myKept.Redraw(box, myQueue);
    ShowPicture();
  } else if (small && BindPicture()) {
    DrawWhole();
    myKept.SetPictureValid(true);
    ShowPicture();
  } else {
    // Most of the window changes: drawn straight into it.
    myKept.SetPictureValid(false);
    DrawWhole();
  }
  myPainter.EndQuads();
  myPainter.SetKeepState(false);
  myQueue.FrameDrawn();
  myKept.FrameDrawn();
}

void COpenGLDriverReal::DrawWhole() {
  // A target other than 0 is the kept picture, which may hold an older frame; the window's own
  // clear was dealt with in DrawFrame.
  if (myPainter.Target() != 0) {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  const std::vector<SQueuedQuad>& quads = myQueue.Frame();
  bool copyFailed = false;
  // The quads fall into runs by index. Say there are 10, the shown ones start at 2, the copy
  // returns 5 and the top layer starts at 8: 0-1 are left out, 2-4 come through the copy, 5-7 are
  // issued singly and 8-9 come from the top layer, drawn last so that it lies over the rest.
  const std::size_t next = myStillCopy.Draw(quads, myQueue.ShownStart(myPainter.View()),
                                            myQueue.AlikeStart(), myLayers, &copyFailed);
  if (copyFailed) ForgetKept();
  const std::size_t end = myTopLayer.Start(myQueue, next, &myLayers);
  for (std::size_t i = next; i < end; ++i) myPainter.Issue(quads[i]);
  if (end < quads.size()) myTopLayer.Draw();
}

bool COpenGLDriverReal::BindPicture() {
  if (myKept.BindPicture()) return true;
  // With this off, DrawFrame no longer counts a change as small and draws later frames straight
  // into the window.
  myLayers = false;
  return false;
}

void COpenGLDriverReal::ShowPicture() {
  if (!myKept.ShowPicture()) myLayers = false;
}

void COpenGLDriverReal::FollowViewport() {
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  // An empty viewport, or a query that wrote nothing and left the zeros, keeps the size already
  // known.
  if (viewport[2] <= 0 || viewport[3] <= 0) return;
  const SOpenGLView& view = myPainter.View();
  if (viewport[2] == view.viewportWidth && viewport[3] == view.viewportHeight) return;
  myPainter.SetViewportSize(viewport[2], viewport[3]);
  myKept.ViewportChanged();
}

void COpenGLDriverReal::ForgetKept() {
  myStillCopy.Forget();
  myKept.Forget();
  // Points the painter back at the window, as the framebuffer it was drawing into may be among
  // what is forgotten.
  myPainter.SetTarget(0);
  myTopLayer.Forget();
  myQueue.ForgetLast();
}

}  // namespace impl
}  // namespace vemo

/*
 * Drives clearing and presenting from one flag that says whether the current frame has begun.
 * BeginFrame, also reached through UpdateRect, raises the flag and clears the back buffer; Flip
 * lowers it, draws the queued polygons and swaps. The pixel, copy and save operations touch no
 * pixels: they log an error and return the surface itself or a fixed value.
 */
#include "vemo/gfx/opengl/pixelscreenopengl.h"

#include <ostream>

#include "vemo/gfx/opengl/opengldriver.h"
#include "vemo/platform/globalopengl.h"
#include "vemo/utils/log/log.h"

namespace vemo {

namespace {

void NotImplemented(const char* operation) {
  CLog::GetSingletonPtr()->Error()
      << "CPixelScreenOpenGL::" << operation << "() : not implemented!" << std::endl;
}

}  // namespace

CPixelScreenOpenGL::CPixelScreenOpenGL() : myFrameStarted(new bool(false)) {}

CPixelScreenOpenGL::~CPixelScreenOpenGL() {
  delete myFrameStarted;
}

void CPixelScreenOpenGL::PutPixel(int, int, const CColor<unsigned char>&) {
  // Called once per pixel by whoever paints the screen directly: one line a
  // run says it all.
  static bool reported = false;
  // The flag is a function static, so all instances share it, while the other unsupported
  // operations log on each call.
  if (reported) return;
  reported = true;
  NotImplemented("PutPixel");
}

CColor<unsigned char> CPixelScreenOpenGL::GetPixel(int, int) const {
  NotImplemented("GetPixel");
  return CColor<unsigned char>(0, 0, 0, 0);
}

void CPixelScreenOpenGL::Clean(const CRect<int>&) {
  NotImplemented("Clean");
}

IPixel* CPixelScreenOpenGL::Resize(int, int) {
  NotImplemented("Resize");
  return this;
}

IPixel* CPixelScreenOpenGL::Rotate(float) {
  NotImplemented("Rotate");
  return this;
}

IPixel* CPixelScreenOpenGL::SetAlpha(unsigned char) {
  NotImplemented("SetAlpha");
  return this;
}

IPixel* CPixelScreenOpenGL::Clone() {
  NotImplemented("Clone");
  return this;
}

bool CPixelScreenOpenGL::BlitTo(IPixel*) {
  NotImplemented("BlitTo");
  return true;
}

bool CPixelScreenOpenGL::BlitTo(IPixel*, const CRect<int>&, const CRect<int>&) {
  NotImplemented("BlitTo");
  return true;
}

bool CPixelScreenOpenGL::SaveTo(const std::string&) {
  NotImplemented("SaveTo");
  return false;
}

bool CPixelScreenOpenGL::BeginFrame() {
  // Later blits of the same frame stop here; clearing again would erase what the earlier ones
  // drew.
  if (*myFrameStarted) return true;
  *myFrameStarted = true;
  GetOpenGLDriver()->ClearFrame();
  return true;
}

void CPixelScreenOpenGL::UpdateRect(const CRect<int>&) {
  BeginFrame();
}

void CPixelScreenOpenGL::Flip() {
  if (!*myFrameStarted) return;
  *myFrameStarted = false;
  impl::CGlobalOpenGL::GetSingletonPtr();
  IOpenGLDriver* driver = GetOpenGLDriver();
  // The queue must be drawn before the swap to appear in this frame, on top of the sprites.
  driver->DrawPolygons();
  driver->SwapBuffers();
}

}  // namespace vemo

/*
 * Hands out the installed driver or, while that pointer is null, one real driver constructed on
 * first need and kept until exit.
 */
#include "vemo/gfx/opengl/opengldriver.h"

#include "vemo/gfx/opengl/opengldriverreal.h"

namespace vemo {

namespace {

impl::COpenGLDriverReal& RealDriver() {
  static impl::COpenGLDriverReal driver;
  return driver;
}

IOpenGLDriver* g_driver = nullptr;

}  // namespace

IOpenGLDriver* GetOpenGLDriver() {
  return g_driver != nullptr ? g_driver : &RealDriver();
}

void SetOpenGLDriver(IOpenGLDriver* driver) {
  g_driver = driver;
}

}  // namespace vemo

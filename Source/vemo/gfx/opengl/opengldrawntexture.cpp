/*
 * Pairs an empty texture with a framebuffer that draws into it, and rebuilds both when the
 * requested size differs. The size is stored last, so a failed attempt leaves zeros and the next
 * Ready tries again.
 */
#include "vemo/gfx/opengl/opengldrawntexture.h"

#include <GL/glew.h>

namespace vemo {
namespace impl {

uint32_t COpenGLDrawnTexture::NewTexture(int filter) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return name;
}

bool COpenGLDrawnTexture::Ready(int width, int height, int filter, uint32_t target) {
  // The filter is not compared: on a size match the texture keeps the filter it was made with, and
  // no binding changes.
  if (Fits(width, height)) return true;
  Delete();
  myTexture = NewTexture(filter);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glGenFramebuffers(1, &myFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, myFramebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, myTexture, 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  // Running out of texture memory is reported through glGetError, so completeness alone is not
  // enough.
  if (!complete || glGetError() != GL_NO_ERROR) {
    Delete();
    return false;
  }
  myWidth = width;
  myHeight = height;
  return true;
}

void COpenGLDrawnTexture::Delete() {
  if (myFramebuffer != 0) glDeleteFramebuffers(1, &myFramebuffer);
  if (myTexture != 0) glDeleteTextures(1, &myTexture);
  Forget();
}

}  // namespace impl
}  // namespace vemo

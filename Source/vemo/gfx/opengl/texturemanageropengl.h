// The program's texture manager: image files shared as OpenGL textures by
// exact file name (texturemanager.h), and COpenGLTextureReleaser, which tells
// it how OpenGL textures are loaded, deleted and wrapped in surfaces.
#pragma once

#include <string>

#include "vemo/gfx/opengl/opengltexture.h"
#include "vemo/gfx/opengl/texturemanager.h"

namespace vemo {

class IPixel;

class COpenGLTextureReleaser {
 public:
  static COpenGLTexture* Load(const std::string& fileName);
  static void Delete(COpenGLTexture* texture);
  static IPixel* NewSurface(COpenGLTexture* texture, const CColor<unsigned char>& key,
                            const std::string& fileName);
  static bool HasSurfaces(COpenGLTexture* texture);
  static IPixel* NullSurface();
};

using CTextureManagerOpenGL = CTextureManager<COpenGLTexture*, COpenGLTextureReleaser>;

}  // namespace vemo

// CGfxFactoryOpenGL: the graphics factory behind the Gfx functions while the
// OpenGL graphics task runs. Image files come from the texture manager (one
// shared texture per file name, a new surface per call); buffers are new
// blank textures, transparent black whatever colour is asked for.
// NewBufferFrom gives a second surface over the same texture (counted as one
// more use), or, for a surface of another kind, a buffer holding a copy of its
// pixels. FreeImage deletes every surface but the null surface.
// Main thread only.
#pragma once

#include "vemo/gfx/gfxfactory.h"

namespace vemo {

class CGfxFactoryOpenGL : public CGfxFactory {
 public:
  CGfxFactoryOpenGL() = default;

  IPixel* NewBufferWithColor(int width, int height, const CColor<unsigned char>& color) override;
  IPixel* NewBuffer(int width, int height) override;
  IPixel* LoadImage(const std::string& fileName, const CColor<unsigned char>& colorKey) override;
  IPixel* NewBufferFrom(IPixel* surface) override;
  void* SpareQuery(void*) override { return nullptr; }
  void PreloadImage(const std::string& fileName) override;
  void UnloadImage(const std::string& fileName) override;
  void FreeImage(IPixel* surface) override;
  void SpareNotify(void*) override {}
};

}  // namespace vemo

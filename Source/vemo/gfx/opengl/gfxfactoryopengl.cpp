/*
 * Carries out the factory operations with OpenGL surfaces. Files go through the texture manager,
 * and blank buffers come from OpenGL_NewBuffer. Duplicating a surface shares its texture where it
 * can and copies pixels otherwise. The shared null surface stands in when there is nothing to
 * duplicate, and FreeImage leaves it alone.
 */
#include "vemo/gfx/opengl/gfxfactoryopengl.h"

#include "vemo/gfx/opengl/opengltexture.h"
#include "vemo/gfx/opengl/pixelopengl.h"
#include "vemo/gfx/opengl/screenword.h"
#include "vemo/gfx/opengl/texturemanageropengl.h"
#include "vemo/gfx/pixelnull.h"

namespace vemo {

IPixel* CGfxFactoryOpenGL::NewBufferWithColor(int width, int height, const CColor<unsigned char>&) {
  return NewBuffer(width, height);
}

IPixel* CGfxFactoryOpenGL::NewBuffer(int width, int height) {
  return OpenGL_NewBuffer(width, height);
}

IPixel* CGfxFactoryOpenGL::LoadImage(const std::string& fileName,
                                     const CColor<unsigned char>& colorKey) {
  return CTextureManagerOpenGL::GetPointer(fileName, colorKey);
}

IPixel* CGfxFactoryOpenGL::NewBufferFrom(IPixel* surface) {
  if (surface == nullptr || surface->IsNullPixel()) return CPixelNull::GetInstance();
  auto* openGL = dynamic_cast<CPixelOpenGL*>(surface);
  // The screen and surfaces without a texture have nothing to share, so they take the copying path
  // below, as do surfaces of other classes.
  if (openGL != nullptr && !openGL->IsScreen() && openGL->GetTexture() != nullptr) {
    COpenGLTexture* texture = openGL->GetTexture();
    // The texture gets one more use for the second surface that will refer to it. No pixels are
    // copied; both surfaces name the same texture.
    CTextureManagerOpenGL::AddUse(texture);
    auto* shared = new CPixelOpenGL(texture, kColorKey, openGL->GetFilename());
    shared->SetRect(openGL->GetRect());
    return shared;
  }
  // Another kind of surface: its pixels, copied into a new buffer.
  const CArray2D<CColor<unsigned char>> image = surface->GetImage();
  // An image without width or height cannot fill a buffer, so the null surface is returned before
  // one is made.
  if (image.GetWidth() <= 0 || image.GetHeight() <= 0) return CPixelNull::GetInstance();
  CPixelOpenGL* copy = OpenGL_NewBuffer(image.GetWidth(), image.GetHeight());
  // The copy is written to the texture's image in memory, each colour converted to a screen word.
  // If no such image can be had, the new buffer is returned without the pixels.
  if (CRamImage* ram = OpenGL_EnsureRamImage(copy->GetTexture())) {
    for (int y = 0; y < image.GetHeight(); ++y)
      for (int x = 0; x < image.GetWidth(); ++x)
        ram->pixels.At(x, y) = ScreenWordFromColor(image.At(x, y));
    // The loop writes straight into the pixel array, so the whole area has to be marked as changed
    // separately.
    ram->MarkDirty(CRect<int>(0, 0, image.GetWidth(), image.GetHeight()));
  }
  return copy;
}

void CGfxFactoryOpenGL::PreloadImage(const std::string& fileName) {
  CTextureManagerOpenGL::PreloadFile(fileName);
}

void CGfxFactoryOpenGL::UnloadImage(const std::string& fileName) {
  CTextureManagerOpenGL::UnloadFile(fileName);
}

void CGfxFactoryOpenGL::FreeImage(IPixel* surface) {
  // The null surface is a shared instance that other callers may still hold, so it must not reach
  // the delete.
  if (surface == nullptr || surface->IsNullPixel()) return;
  delete surface;
}

}  // namespace vemo

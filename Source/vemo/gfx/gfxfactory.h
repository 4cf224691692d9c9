// CGfxFactory: the maker of pixel surfaces behind the Gfx functions. One
// factory is installed at a time (Gfx::SetFactory); the platform's graphics
// task installs the OpenGL one at start-up. The operations are declared in
// their fixed slot order; those with a body give the base behaviour.
//
// What an implementer must know: making operations never return null (hand
// out the null surface instead), and FreeImage must skip every surface whose
// IsNullPixel is true.
#pragma once

#include <string>

#include "vemo/utils/color/color.h"

namespace vemo {

class IPixel;

class CGfxFactory {
 public:
  virtual ~CGfxFactory() = default;

  virtual IPixel* NewBufferWithColor(int width, int height,
                                     const CColor<unsigned char>& color) = 0;
  virtual IPixel* NewBuffer(int width, int height) = 0;
  virtual IPixel* LoadImage(const std::string& fileName,
                            const CColor<unsigned char>& colorKey) = 0;
  // A new surface that shows the same image as `surface`.
  virtual IPixel* NewBufferFrom(IPixel* surface) = 0;
  virtual void* SpareQuery(void* query) = 0;
  virtual void PreloadImage(const std::string&) {}
  virtual void UnloadImage(const std::string&) {}
  virtual void FreeImage(IPixel* surface) = 0;
  virtual void SpareNotify(void* notice) = 0;
};

}  // namespace vemo

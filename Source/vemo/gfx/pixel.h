// IPixel: the pixel surface. Every image the engine draws, every blank drawing
// buffer and the screen itself is one: sprites draw surfaces onto surfaces,
// brushes stamp into them, fonts cut glyphs from them. Surfaces are made and
// freed only through the Gfx functions (vemo/gfx/gfx.h); whoever receives one
// owns it and gives it back with Gfx::FreeImage. Where no surface can be made
// the null surface (CPixelNull) stands in, never a null pointer.
//
// Two rectangles: the image rectangle is the whole image the surface owns or
// shows; the source rectangle (GetRect) is the part the surface stands for (a
// sprite-sheet cell, a glyph strip, or the whole image). Width, height,
// drawing and blitting refer to the source rectangle, and rectangles handed
// to the blit operations are relative to its top-left corner. Coordinates are
// whole pixels, x to the right and y down from the top-left.
//
// What an implementer must know:
// - The virtual operations are declared in their fixed slot order; operations
//   with a body here give the base behaviour, the rest are required.
// - Resize, Rotate and SetAlpha return the surface the caller must use from
//   then on; the engine's surfaces change themselves and return themselves.
// - BlitTo is overloaded: a class that overrides one form writes
//   `using IPixel::BlitTo;` so that the other stays visible.
// - SetProperty numbers: kPropertyUseCamera (128, bool), kPropertyColor (129, a
//   CColor<unsigned char>: red, green and blue factors byte / 255),
//   kPropertyIntFirst and kPropertyIntSecond (130, 131, int). Others are
//   ignored.
// Kind numbers (GetType): 0 the null surface, 3 the OpenGL surfaces; code that
// tests kinds treats 2 and 3 alike. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "vemo/gfx/brushblittinginterface.h"
#include "vemo/gfx/pixeldata.h"
#include "vemo/utils/color/color.h"
#include "vemo/utils/containers/anycontainer.h"
#include "vemo/utils/containers/array2d.h"
#include "vemo/utils/math/vector2.h"
#include "vemo/utils/rect/rect.h"

namespace vemo {

class IPixel {
 public:
  enum Kind { kKindNull = 0, kKindOpenGL = 3 };
  enum Property {
    kPropertyUseCamera = 128,
    kPropertyColor = 129,
    kPropertyIntFirst = 130,
    kPropertyIntSecond = 131,
  };

  virtual ~IPixel() = default;

  virtual bool IsNullPixel() const { return false; }
  virtual int GetType() const = 0;
  // Nothing to show.
  virtual bool IsEmpty() const = 0;
  virtual void PutPixel(int x, int y, const CColor<unsigned char>& color) = 0;
  virtual CColor<unsigned char> GetPixel(int x, int y) const = 0;
  // Clears the rectangle (relative to the source rectangle) to transparent.
  virtual void Clean(const CRect<int>& rect) = 0;
  // Source rectangle width and height.
  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
  virtual IPixel* Resize(int width, int height) = 0;
  virtual void SetScale(float, float) {}
  virtual CVector2<float> GetScale() const { return CVector2<float>(1.0f, 1.0f); }
  virtual IPixel* Rotate(float degrees) = 0;
  // Sets the alpha colour factor to alpha / 255.
  virtual IPixel* SetAlpha(unsigned char alpha) = 0;
  virtual IPixel* Clone() = 0;
  // The pixels as colours.
  virtual CArray2D<CColor<unsigned char>> GetImage() = 0;
  // The surface's own in-memory pixels, not a copy, or null. With forWriting
  // the whole image is first marked changed, so what the caller writes shows.
  virtual CPixelData* GetPixelBuffer(bool) { return nullptr; }
  // Copies the record's window row by row into the top-left corner of the
  // in-memory pixels and marks the whole image changed.
  virtual void CopyPixelsFrom(const CPixelData*) {}
  // The whole source rectangle onto the target at the target's (0, 0).
  virtual bool BlitTo(IPixel* target) = 0;
  virtual bool BlitTo(IPixel* target, const CRect<int>& source, const CRect<int>& destination) = 0;
  // Base: the rectangle form of BlitTo; the centre is dropped.
  virtual bool BlitToAround(IPixel* target, const CRect<int>& source,
                            const CRect<int>& destination, const CVector2<float>& centre);
  virtual IBrushBlittingInterface* GetBrushBlittingInterface() = 0;
  // Selects the source rectangle.
  virtual void SetRect(const CRect<int>& rect) = 0;
  virtual CRect<int> GetRect() const = 0;
  // The source rectangle differs from the image rectangle.
  virtual bool IsSubImage() const = 0;
  virtual int GetImageWidth() const = 0;
  virtual int GetImageHeight() const = 0;
  virtual int GetRectX() const = 0;
  virtual int GetRectY() const = 0;
  virtual void SetProperty(int, const CAnyContainer&) {}
  virtual bool SaveTo(const std::string&) { return false; }
  virtual std::string GetFilename() const { return std::string(); }
  // Colour factors red, green, blue, alpha in 0..1; empty when none are kept.
  virtual std::vector<float> GetColor() const { return std::vector<float>(); }
  virtual void SetColor(const std::vector<float>&) {}
  // Presents a finished frame (the screen only).
  virtual void Flip() {}
  // Told of each screen rectangle a screen layer has just redrawn.
  virtual void UpdateRect(const CRect<int>&) {}
};

}  // namespace vemo

// CPixelNull: the do-nothing surface that stands in wherever no real surface
// can be made (no graphics factory, an empty file name, an image that cannot
// be loaded). It is empty and 0 x 0: drawing it does nothing and answers false,
// Resize, Rotate, SetAlpha and Clone give the null surface itself back, and
// GetPixel answers the colour key (magenta) everywhere.
//
// There is one, made on first use and destroyed at program exit. Nobody else
// deletes it: Gfx::FreeImage and the graphics factories skip every surface
// whose IsNullPixel is true, so it may be given back freely.
#pragma once

#include "vemo/gfx/pixel.h"

namespace vemo {

class CPixelNull : public IPixel {
 public:
  static CPixelNull* GetInstance();

  bool IsNullPixel() const override { return true; }
  int GetType() const override { return kKindNull; }
  bool IsEmpty() const override { return true; }
  void PutPixel(int, int, const CColor<unsigned char>&) override {}
  CColor<unsigned char> GetPixel(int, int) const override { return kColorKey; }
  void Clean(const CRect<int>&) override {}
  int GetWidth() const override { return 0; }
  int GetHeight() const override { return 0; }
  IPixel* Resize(int, int) override { return this; }
  IPixel* Rotate(float) override { return this; }
  IPixel* SetAlpha(unsigned char) override { return this; }
  IPixel* Clone() override { return this; }
  CArray2D<CColor<unsigned char>> GetImage() override { return CArray2D<CColor<unsigned char>>(); }
  bool BlitTo(IPixel*) override { return false; }
  bool BlitTo(IPixel*, const CRect<int>&, const CRect<int>&) override { return false; }
  IBrushBlittingInterface* GetBrushBlittingInterface() override { return nullptr; }
  void SetRect(const CRect<int>&) override {}
  CRect<int> GetRect() const override { return CRect<int>(); }
  bool IsSubImage() const override { return false; }
  int GetImageWidth() const override { return 0; }
  int GetImageHeight() const override { return 0; }
  int GetRectX() const override { return 0; }
  int GetRectY() const override { return 0; }
  void SetProperty(int, const CAnyContainer&) override {}
  bool SaveTo(const std::string&) override { return false; }
  std::string GetFilename() const override { return std::string(); }
  void Flip() override {}
  void UpdateRect(const CRect<int>&) override {}

 private:
  CPixelNull() = default;
};

}  // namespace vemo

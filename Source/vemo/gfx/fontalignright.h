// CFontAlignRight: lines that end at the rectangle's right edge (a wrapped
// line's trailing spaces count in its width).
#pragma once

#include "vemo/gfx/fontalign.h"

namespace vemo {

class CFontAlignRight : public IFontAlign {
 public:
  CVector2<int> DrawText(CFont* font, IPixel* target, const std::string& text,
                         const CRect<int>& rect) override;
  int GetAlignType() const override { return kAlignRight; }

 protected:
  int LineX(const CRect<int>& rect) const override { return rect.x + rect.w - myLineWidth; }
};

}  // namespace vemo

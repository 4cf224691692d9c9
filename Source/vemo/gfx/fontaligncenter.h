// CFontAlignCenter: lines centred in the rectangle. A wrapped line keeps the
// spaces after its last word, so it sits half a space width left of an
// unwrapped line of the same words.
#pragma once

#include "vemo/gfx/fontalign.h"

namespace vemo {

class CFontAlignCenter : public IFontAlign {
 public:
  CVector2<int> DrawText(CFont* font, IPixel* target, const std::string& text,
                         const CRect<int>& rect) override;
  int GetAlignType() const override { return kAlignCenter; }

 protected:
  int LineX(const CRect<int>& rect) const override {
    return rect.x + (rect.w - 1 - myLineWidth) / 2;
  }
};

}  // namespace vemo

// CFontAlignJustify: wrapped lines stretched so that their words end flush
// with the rectangle's right edge, the room shared out evenly between the
// spaces of the line. The last line of a paragraph (ended by a newline) and of
// the text stays left-aligned, as does a line of one word.
#pragma once

#include "vemo/gfx/fontalign.h"

namespace vemo {

class CFontAlignJustify : public IFontAlign {
 public:
  CVector2<int> DrawText(CFont* font, IPixel* target, const std::string& text,
                         const CRect<int>& rect) override;
  int GetAlignType() const override { return kAlignJustify; }
};

}  // namespace vemo

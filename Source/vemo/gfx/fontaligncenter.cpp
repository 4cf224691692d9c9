/*
 * Passes the text on to the shared line stacking, which calls back LineX to centre each line.
 */
#include "vemo/gfx/fontaligncenter.h"

#include "vemo/gfx/font.h"

namespace vemo {

CVector2<int> CFontAlignCenter::DrawText(CFont* font, IPixel* target, const std::string& text,
                                         const CRect<int>& rect) {
  if (font == nullptr) return CVector2<int>(rect.x, rect.y);
  std::string expanded;
  // The expanded text holds no tab, so this recursion goes one level deep.
  if (ExpandTabs(text, &expanded)) return DrawText(font, target, expanded, rect);
  return DrawStackedLines(font, target, text, rect);
}

}  // namespace vemo

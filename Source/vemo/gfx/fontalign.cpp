#include "vemo/gfx/fontalign.h"

#include <algorithm>

#include "vemo/gfx/font.h"
#include "vemo/gfx/fontaligncenter.h"
#include "vemo/gfx/fontalignjustify.h"
#include "vemo/gfx/fontalignleft.h"
#include "vemo/gfx/fontalignright.h"
#include "vemo/utils/string/stringutils.h"

namespace vemo {

IFontAlign* IFontAlign::Create(int kind) {
  switch (kind) {
    case kAlignLeft:
      return new CFontAlignLeft();
    case kAlignCenter:
      return new CFontAlignCenter();
    case kAlignRight:
      return new CFontAlignRight();
    case kAlignJustify:
      return new CFontAlignJustify();
    default:
      return nullptr;
  }
}

bool IFontAlign::ExpandTabs(const std::string& text, std::string* expanded) {
  if (text.find('\t') == std::string::npos) return false;
  *expanded = StringReplace("\t", "    ", text, -1);
  return true;
}

int IFontAlign::FindLineEnd(CFont* font, const std::string& text, const CRect<int>& rect,
                            int start) {
  myLineWidth = 0;
  myLineComplete = false;
  const int length = static_cast<int>(text.size());
  if (start < 0) start = 0;
  const std::size_t newline = text.find('\n', static_cast<std::size_t>(std::min(start, length)));
  const int limit = newline == std::string::npos ? length : static_cast<int>(newline);

  int b = start;
  int width = 0;
  for (;;) {
    std::size_t found =
        b < length ? text.find_first_of(" \n", static_cast<std::size_t>(b)) : std::string::npos;
    const int e = found == std::string::npos ? length : static_cast<int>(found);
    const int w = width + (e > b ? font->GetTextWidth(text.substr(b, e - b)) : 0);
    if (w > rect.w) {
      // The word that does not fit begins the next line.
      myLineWidth = width;
      return b - start;
    }
    width = w;
    if (e < length && text[e] == ' ') {
      width += font->GetSpaceWidth();
      b = e + 1;
      if (b < limit) continue;
    } else {
      b = e + 1;
    }
    break;
  }
  b = std::min(b, length);
  myLineComplete = true;
  myLineWidth = width;
  return b - start;
}

CVector2<int> IFontAlign::DrawStackedLines(CFont* font, IPixel* target, const std::string& text,
                                           const CRect<int>& rect) {
  int y = rect.y;
  if (text.empty() || rect.h <= 0) return CVector2<int>(rect.x, y);
  const int length = static_cast<int>(text.size());
  const int lineHeight = font->GetLineHeight();
  int pos = 0;
  int used = 0;
  for (;;) {
    const int n = FindLineEnd(font, text, rect, pos);
    if (n > 0) font->DrawAt(target, text.substr(pos, n), LineX(rect), y);
    pos += n;
    y += lineHeight;
    if (pos >= length) break;
    // Without a positive line height the height is never used up.
    if (n == 0 && lineHeight <= 0) break;
    used += lineHeight;
    if (used >= rect.h) break;
  }
  return CVector2<int>(rect.x, y);
}

}  // namespace vemo

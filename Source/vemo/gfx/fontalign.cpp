/*
 * Breaks a text into lines and walks them down a rectangle. DrawStackedLines runs the loop:
 * FindLineEnd measures one line, LineX turns the width left behind into an x, the line is drawn,
 * and CLineWalk decides whether another follows. The results of FindLineEnd sit in member fields
 * that its next call overwrites, so they have to be used before that.
 */
#include "vemo/gfx/fontalign.h"

#include <algorithm>
#include <climits>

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

// A text without tabs returns false and leaves `expanded` untouched, so callers go on with the
// original and copy nothing.
bool IFontAlign::ExpandTabs(const std::string& text, std::string* expanded) {
  if (text.find('\t') == std::string::npos) return false;
  *expanded = StringReplace("\t", "    ", text, -1);
  return true;
}

// Adds word after word while the sum stays within rect.w. With characters and spaces 10 wide and a
// rectangle of 45, "ab cd" gives 20, then 30 with the space, then 50: the result is 3 and the
// width left behind is 30.
int IFontAlign::FindLineEnd(CFont* font, const std::string& text, const CRect<int>& rect,
                            int start) {
  myLineWidth = 0;
  myLineComplete = false;
  const int length = static_cast<int>(text.size());
  if (start < 0) start = 0;
  const std::size_t newline = text.find('\n', static_cast<std::size_t>(std::min(start, length)));
  const int limit = newline == std::string::npos ? length : static_cast<int>(newline);

  int b = start;
  std::int64_t width = 0;
  for (;;) {
    std::size_t found =
        b < length ? text.find_first_of(" \n", static_cast<std::size_t>(b)) : std::string::npos;
    const int e = found == std::string::npos ? length : static_cast<int>(found);
    const std::int64_t w = width + (e > b ? font->GetTextWidth(text.substr(b, e - b)) : 0);
    if (w > rect.w) {
      // The word that does not fit begins the next line.
      myLineWidth = static_cast<int>(width);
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
  // When the last word ends the text, b stands at length + 1; this takes the extra one back.
  b = std::min(b, length);
  myLineComplete = true;
  myLineWidth = static_cast<int>(std::min<std::int64_t>(width, INT_MAX));
  return b - start;
}

bool IFontAlign::CLineWalk::Next(int taken, bool textDone) {
  y += myLineHeight;
  if (textDone) return false;
  if (taken == 0) {
    // Every later pass would start at the same word, take nothing again and
    // only move down a line until the height is used up: go there at once.
    if (myLineHeight > 0) {
      // With height 35, line height 10 and nothing used, y has already moved 10 and 25 are left,
      // rounded up to 30. That ends 40 below the top, just where four ordinary lines would.
      const std::int64_t left = myHeight - (myUsed + myLineHeight);
      if (left > 0) y += (left + myLineHeight - 1) / myLineHeight * myLineHeight;
    }
    return false;
  }
  myUsed += myLineHeight;
  return myUsed < myHeight;
}

int IFontAlign::CLineWalk::Y() const {
  return static_cast<int>(std::clamp<std::int64_t>(y, INT_MIN, INT_MAX));
}

CVector2<int> IFontAlign::DrawStackedLines(CFont* font, IPixel* target, const std::string& text,
                                           const CRect<int>& rect) {
  if (text.empty() || rect.h <= 0) return CVector2<int>(rect.x, rect.y);
  const int length = static_cast<int>(text.size());
  CLineWalk walk(rect.y, font->GetLineHeight(), rect.h);
  int pos = 0;
  for (;;) {
    const int n = FindLineEnd(font, text, rect, pos);
    if (n > 0) font->DrawAt(target, text.substr(pos, n), LineX(rect), walk.Y());
    pos += n;
    // A pass that continues has taken at least one character, so the loop ends with the text at
    // the latest.
    if (!walk.Next(n, pos >= length)) break;
  }
  return CVector2<int>(rect.x, walk.Y());
}

}  // namespace vemo

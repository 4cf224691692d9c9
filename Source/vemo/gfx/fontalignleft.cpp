/*
 * Draws left-aligned text and maps between text indexes and points for the cursor and the mouse.
 * Each operation first asks IsSingleLine, then either works on the scrolled window that starts at
 * myFirstVisible or walks the wrapped lines with FindLineEnd. Drawing is what updates
 * myFirstVisible; the cursor and hit-test operations just read it, so they match the screen after
 * a draw with the same text and rectangle.
 */
#include "vemo/gfx/fontalignleft.h"

#include <algorithm>

#include "vemo/gfx/font.h"

namespace vemo {

namespace {

// The characters from `from`, at most `count` of them (all with -1), never
// reaching outside the text.
std::string Part(const std::string& text, int from, int count = -1) {
  const int length = static_cast<int>(text.size());
  if (from < 0) from = 0;
  if (from >= length) return std::string();
  if (count < 0 || from + count > length) count = length - from;
  return text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(count));
}

int Clamp(int value, int low, int high) {
  return std::max(low, std::min(value, high));
}

}  // namespace

bool CFontAlignLeft::IsSingleLine(const std::string& text) const {
  return mySingleLine || text.find(' ') == std::string::npos;
}

CVector2<int> CFontAlignLeft::DrawText(CFont* font, IPixel* target, const std::string& text,
                                       const CRect<int>& rect) {
  if (font == nullptr) return CVector2<int>(rect.x, rect.y);
  std::string expanded;
  if (ExpandTabs(text, &expanded)) return DrawText(font, target, expanded, rect);
  if (IsSingleLine(text)) return DrawSingleLine(font, target, text, rect);
  return DrawStackedLines(font, target, text, rect);
}

// Shows the whole text if it fits, else the window around the cursor, else, with no valid cursor,
// the end of the text. The result is the rectangle's corner, not the end of the text.
CVector2<int> CFontAlignLeft::DrawSingleLine(CFont* font, IPixel* target, const std::string& text,
                                             const CRect<int>& rect) {
  const int length = static_cast<int>(text.size());
  if (font->GetTextWidth(text) < rect.w) {
    font->DrawAt(target, text, rect.x, rect.y);
    myFirstVisible = 0;
    return CVector2<int>(rect.x, rect.y);
  }
  if (myCursorIndex >= 0 && myCursorIndex <= length) {
    int f = myFirstVisible;
    // The old window stays as long as the cursor lies behind its first character and the text
    // between them is narrower than the rectangle, so small cursor moves do not scroll.
    const bool keep = f >= 0 && f < length && f < myCursorIndex &&
                      font->GetTextWidth(Part(text, f, myCursorIndex - f)) < rect.w;
    if (!keep) f = myFirstVisible = ScrollPosition(font, text, rect, myCursorIndex);
    int o = 1;
    bool stoppedOnWidth = false;
    // Grows the piece by one character while it fits. Running out of text instead of width means
    // that the whole rest is drawn, including the last character, which this loop does not
    // measure.
    while (f + o + 1 < length) {
      if (font->GetTextWidth(Part(text, f, o + 1)) > rect.w) {
        stoppedOnWidth = true;
        break;
      }
      ++o;
    }
    font->DrawAt(target, stoppedOnWidth ? Part(text, f, o) : Part(text, f), rect.x, rect.y);
  } else {
    // Dropping characters from the front finds the longest tail that fits. The initial cursor
    // index of -1 leads here.
    for (int i = 0; i < length; ++i) {
      const std::string tail = Part(text, i);
      if (font->GetTextWidth(tail) < rect.w) {
        font->DrawAt(target, tail, rect.x, rect.y);
        break;
      }
    }
  }
  return CVector2<int>(rect.x, rect.y);
}

// Steps from the old window start until the text from there to the cursor fits. With characters 10
// wide, a width of 50 and the cursor at 10, a start of 0 goes to 4 (60, too wide) and then 8 (20,
// fits). Going back from 10 to a cursor at 3 it passes 6 and stops at 2.
int CFontAlignLeft::ScrollPosition(CFont* font, const std::string& text, const CRect<int>& rect,
                                   int cursor) const {
  const int length = static_cast<int>(text.size());
  const int last = length - 1;
  int b = std::max(0, std::min(myFirstVisible, last));
  const int a = std::max(0, std::min(cursor, last));
  const int step = a >= b ? 4 : -4;
  while (b >= 0 && b < length) {
    if (a >= b && font->GetTextWidth(Part(text, b, a - b)) < rect.w) break;
    b += step;
  }
  // A step of 4 can jump past either end of the text; for an empty text, last is -1 and the result
  // is 0.
  return std::max(0, std::min(b, last));
}

CVector2<int> CFontAlignLeft::GetCursorPosition(CFont* font, const std::string& text,
                                                const CRect<int>& rect) {
  if (font == nullptr) return CVector2<int>(rect.x, rect.y);
  const int length = static_cast<int>(text.size());
  if (IsSingleLine(text)) {
    const int f = Clamp(myFirstVisible, 0, length);
    // A cursor before the window gives e = f, an empty piece, and so the rectangle's left edge.
    const int e = std::max(f, std::min(myCursorIndex, length));
    return CVector2<int>(rect.x + font->GetTextWidth(Part(text, f, e - f)), rect.y);
  }
  const int c = Clamp(myCursorIndex, 0, length);
  const int lineHeight = font->GetLineHeight();
  int pos = 0;
  int y = rect.y;
  for (;;) {
    const int n = FindLineEnd(font, text, rect, pos);
    // An index on the border of two lines belongs to the upper one, because that is tested first:
    // after a first line of 3 characters, index 3 lies at its end.
    if (pos <= c && c <= pos + n)
      return CVector2<int>(rect.x + font->GetTextWidth(Part(text, pos, c - pos)), y);
    pos += n;
    y += lineHeight;
    // A line that takes nothing will take nothing the next time either.
    if (pos >= length || n == 0) return CVector2<int>(rect.x, y);
  }
}

int CFontAlignLeft::GetIndexAt(const CVector2<int>& point, CFont* font, const std::string& text,
                               const CRect<int>& rect) {
  const int px = point.x;
  const int py = point.y;
  if (font == nullptr || px < rect.x || py < rect.y || px > rect.x + rect.w || py > rect.y + rect.h)
    return 0;
  const int length = static_cast<int>(text.size());
  if (IsSingleLine(text)) {
    const int f = std::max(0, std::min(myFirstVisible, length - 1));
    // With at most one character from the window's start on, there is nothing to tell apart.
    if (f + 1 >= length) return length;
    for (int o = 1; f + o < length; ++o) {
      const int left = rect.x + font->GetTextWidth(Part(text, f, o - 1));
      const int right = rect.x + font->GetTextWidth(Part(text, f, o));
      // Character f + o - 1 spans left to right. If it covers 0 to 10, a point at 3 gives its own
      // index and one at 8 the next; the exact middle counts as the left half.
      if (left <= px && px <= right) return px - left <= right - px ? f + o - 1 : f + o;
    }
    return length;
  }
  if (text.empty()) return 0;
  const int lineHeight = font->GetLineHeight();
  int pos = 0;
  int top = rect.y;
  for (;;) {
    const int n = FindLineEnd(font, text, rect, pos);
    // Both edges are included, so a point on the border of two lines goes to the upper one.
    if (top <= py && py <= top + lineHeight) {
      const std::string line = Part(text, pos, n);
      const int lineLength = static_cast<int>(line.size());
      if (lineLength <= 1) return pos + n;
      for (int o = 1; o <= lineLength - 1; ++o) {
        const int right = rect.x + font->GetTextWidth(line.substr(0, o));
        const int left = rect.x + font->GetTextWidth(line.substr(0, o - 1));
        // No test against left is needed: the passes before have ruled out everything further
        // left.
        if (px <= right) return px - left <= right - px ? pos + o - 1 : pos + o;
      }
      return pos + n;
    }
    pos += n;
    top += lineHeight;
    if (pos >= length) return length;
    // Nothing below a line that takes no characters is laid out.
    if (n == 0) return pos;
  }
}

}  // namespace vemo

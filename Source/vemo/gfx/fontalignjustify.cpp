/*
 * Draws wrapped lines word by word, widening the gaps until the line fills the rectangle, and
 * draws complete lines in one piece. It runs its own loop over FindLineEnd and CLineWalk because a
 * stretched line needs several draw calls at one y.
 */
#include "vemo/gfx/fontalignjustify.h"

#include "vemo/gfx/font.h"

namespace vemo {

CVector2<int> CFontAlignJustify::DrawText(CFont* font, IPixel* target, const std::string& text,
                                          const CRect<int>& rect) {
  if (font == nullptr) return CVector2<int>(rect.x, rect.y);
  std::string expanded;
  if (ExpandTabs(text, &expanded)) return DrawText(font, target, expanded, rect);

  float penX = static_cast<float>(rect.x);
  CLineWalk walk(rect.y, font->GetLineHeight(), rect.h);
  // The stretch of the last stretched line, kept for a line without spaces.
  float extra = 0.0f;
  if (!text.empty() && rect.h > 0) {
    const int length = static_cast<int>(text.size());
    const int spaceWidth = font->GetSpaceWidth();
    int pos = 0;
    for (;;) {
      const int y = walk.Y();
      const int n = FindLineEnd(font, text, rect, pos);
      if (n > 0) {
        if (IsLineComplete()) {
          font->DrawAt(target, text.substr(pos, n), rect.x, y);
        } else {
          std::string line = text.substr(pos, n);
          int lineWidth = GetLineWidth();
          // The space at which the line wrapped must not count as a gap, or the last word would
          // stop short of the right edge.
          if (line.back() == ' ') {
            line.pop_back();
            lineWidth -= spaceWidth;
          }
          int spaces = 0;
          for (std::size_t i = 1; i < line.size(); ++i) spaces += line[i] == ' ' ? 1 : 0;
          // A width of 100, a line of 82 and 3 spaces give 18 / 3 = 6 more per gap.
          if (spaces > 0)
            extra = static_cast<float>(rect.w - lineWidth) / static_cast<float>(spaces);
          penX = static_cast<float>(rect.x);
          while (!line.empty()) {
            const std::size_t space = line.find(' ');
            const std::size_t p = space == std::string::npos ? line.size() : space;
            // The pen stays a float and is rounded just for drawing, so fractions of a pixel do
            // not add up along the line.
            const int drawX = static_cast<int>(penX + 0.5f);
            int advanced = 0;
            if (p > 0) advanced = font->DrawAt(target, line.substr(0, p), drawX, y).x - drawX;
            penX += static_cast<float>(advanced + spaceWidth) + extra;
            line.erase(0, std::min(line.size(), p + 1));
          }
        }
      }
      pos += n;
      if (!walk.Next(n, pos >= length)) break;
    }
  }
  // Complete lines do not move penX: x comes from the last stretched line, or is rect.x if there
  // was none.
  return CVector2<int>(static_cast<int>(penX + 0.5f), walk.Y());
}

}  // namespace vemo

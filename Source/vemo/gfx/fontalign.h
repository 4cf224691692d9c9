// IFontAlign: lays a text out inside a rectangle for a bitmap font (CFont).
// It breaks the text into lines at spaces and newlines so that each line fits
// the rectangle's width and draws each line at the x position of its kind:
// left, centred, right-aligned or justified. Every font owns at most one,
// made by Create through CFont::SetAlign; the font's aligned drawing, cursor
// and hit-test operations forward to it.
//
// What a caller must know:
// - All measuring goes through CFont::GetTextWidth and all drawing through
//   CFont::DrawAt, so a null target lays out without drawing.
// - DrawText expands every tab to four spaces first; the cursor and hit-test
//   operations take the text as it is.
// - FindLineEnd leaves the width of the line it found and whether the line
//   ended at a newline or the end of the text (not by wrapping) behind.
// - A line that takes no characters (a word wider than the rectangle) ends the
//   stacked and justified layouts at once: nothing from that word on is drawn,
//   and the end point lies where the rest of the rectangle's height, used up
//   line by line, would put it. So a tall rectangle costs no more than the
//   lines it holds, and a font with a line height of 0 or less cannot make a
//   layout run forever. Heights and widths are summed in 64 bits; end points
//   beyond the int range are clamped to it.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "vemo/utils/math/vector2.h"
#include "vemo/utils/rect/rect.h"

namespace vemo {

class CFont;
class IPixel;

class IFontAlign {
 public:
  enum align_type { kAlignLeft = 0, kAlignCenter = 1, kAlignRight = 2, kAlignJustify = 3 };

  // A new object of that kind, owned by the caller; null for other numbers.
  static IFontAlign* Create(int kind);

  virtual ~IFontAlign() = default;

  // Draws the laid-out text onto the target (may be null) and returns the end
  // point of the layout.
  virtual CVector2<int> DrawText(CFont* font, IPixel* target, const std::string& text,
                                 const CRect<int>& rect) = 0;
  virtual int GetAlignType() const = 0;
  virtual void SetSingleLine(bool) {}
  virtual void SetCursorIndex(int) {}
  virtual CVector2<int> GetCursorPosition(CFont*, const std::string&, const CRect<int>&) {
    return CVector2<int>(0, 0);
  }
  virtual int GetIndexAt(const CVector2<int>&, CFont*, const std::string&, const CRect<int>&) {
    return 0;
  }
  // The number of characters of the line that begins at `start`.
  virtual int FindLineEnd(CFont* font, const std::string& text, const CRect<int>& rect, int start);

  // Results of the last FindLineEnd.
  int GetLineWidth() const { return myLineWidth; }
  bool IsLineComplete() const { return myLineComplete; }

 protected:
  // When the text holds a tab: the text with every tab replaced by four
  // spaces in `expanded`, and true.
  static bool ExpandTabs(const std::string& text, std::string* expanded);
  // The vertical walk of the stacked and justified layouts: the y of the
  // current line and the height used above it.
  struct CLineWalk {
    CLineWalk(int top, int lineHeight, int height)
        : y(top), myLineHeight(lineHeight), myHeight(height) {}
    // Moves below a line that took `taken` characters; false once the layout
    // ends (the text is done, a line took nothing, or the height is used up).
    bool Next(int taken, bool textDone);
    // The current y, clamped to the int range.
    int Y() const;

    std::int64_t y;

   private:
    std::int64_t myLineHeight;
    std::int64_t myHeight;
    std::int64_t myUsed = 0;
  };

  // Draws the lines one below the other, each at LineX of its own width.
  CVector2<int> DrawStackedLines(CFont* font, IPixel* target, const std::string& text,
                                 const CRect<int>& rect);
  // The x of a stacked line whose width FindLineEnd has just left behind.
  virtual int LineX(const CRect<int>& rect) const { return rect.x; }

  int myLineWidth = 0;
  bool myLineComplete = false;
};

}  // namespace vemo

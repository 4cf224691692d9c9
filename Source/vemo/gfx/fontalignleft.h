// CFontAlignLeft: lines that start at the rectangle's x, and the single-line
// text field. A text is wrapped when single-line mode is off and it holds a
// space; otherwise it is one line (so a text without spaces never wraps),
// shown through a scrolling window when it is wider than the rectangle.
//
// The window follows the text cursor in steps of four characters: the first
// visible character moves forward by 4 while the cursor lies past the right
// edge and back by 4 while it lies before the window. It is kept between
// calls and recomputed only while drawing (a text sprite lays its text out
// with a null target whenever its cursor is set), and reset to 0 whenever
// the whole line fits.
//
// The hit test gives the index of the character under a point, or the next
// index on a character's right half; the last character of a line is never
// tested, so a point over it or beyond gives the line's end.
#pragma once

#include "vemo/gfx/fontalign.h"

namespace vemo {

class CFontAlignLeft : public IFontAlign {
 public:
  CVector2<int> DrawText(CFont* font, IPixel* target, const std::string& text,
                         const CRect<int>& rect) override;
  int GetAlignType() const override { return kAlignLeft; }
  void SetSingleLine(bool singleLine) override { mySingleLine = singleLine; }
  void SetCursorIndex(int index) override { myCursorIndex = index; }
  CVector2<int> GetCursorPosition(CFont* font, const std::string& text,
                                  const CRect<int>& rect) override;
  int GetIndexAt(const CVector2<int>& point, CFont* font, const std::string& text,
                 const CRect<int>& rect) override;

  int GetFirstVisible() const { return myFirstVisible; }

 private:
  bool IsSingleLine(const std::string& text) const;
  CVector2<int> DrawSingleLine(CFont* font, IPixel* target, const std::string& text,
                               const CRect<int>& rect);
  // The first visible index that shows the cursor `cursor`.
  int ScrollPosition(CFont* font, const std::string& text, const CRect<int>& rect,
                     int cursor) const;

  bool mySingleLine = false;
  int myCursorIndex = -1;
  int myFirstVisible = -1;
};

}  // namespace vemo

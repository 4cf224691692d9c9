// CFont: the engine's bitmap font. One image holds the glyphs; each of the 256
// byte values has a source rectangle in it (text is a byte string, each byte
// indexing the table directly). A font has a line height, letter spacing and
// space width in pixels, a drawing scale, a shaking mode in which every glyph
// is drawn slightly displaced and turned, and an owned alignment object
// (IFontAlign) that lays a text out inside a rectangle.
//
// A font is made empty and filled by a loader (COgfFontLoader for an ".ogf"
// description, CSystemFontLoader for the built-in font), or made from a
// glyph-width file and a 16 x 16 grid image. Text sprites own one each.
//
// What a caller must know:
// - The font owns its image (freed with Gfx::FreeImage) and its alignment.
// - Every drawing operation accepts a null target: nothing is drawn, and the
//   layout, the returned points and the advances are computed as usual.
// - Drawing one glyph and measuring round differently when the scale is not 1:
//   an advance scales the letter spacing and truncates per glyph, a width adds
//   the spacing unscaled and applies the image scale once to the sum.
// - SetScale hands half the scale to the image, for glyph sheets drawn at
//   twice their size: SetScale(2.0) gives the image the scale 1.0.
// - In shaking mode the shake pattern is renewed at most once every 175 ms of
//   application time (CGlobalAppTimer), and only while the font draws.
// Main thread only.
#pragma once

#include <string>

#include "vemo/gfx/fontalign.h"
#include "vemo/utils/math/vector2.h"
#include "vemo/utils/rect/rect.h"

namespace vemo {

class IPixel;

class CFont {
 public:
  static constexpr int kGlyphCount = 256;

  CFont();
  // A 16 x 16 grid font: the width file holds 256 bytes, each a glyph's width
  // minus 1; the image is a grid of 16 x 16 cells. Left-aligned, line height 16.
  CFont(const std::string& widthFile, const std::string& imageFile);
  virtual ~CFont();

  CFont(const CFont&) = delete;
  CFont& operator=(const CFont&) = delete;

  // A copy with its own image showing the same glyphs, a new shake seed and,
  // when this font has one, a fresh alignment object of the same kind.
  virtual CFont* Clone();
  virtual CVector2<int> Draw(IPixel* target, const std::string& text);
  // The text with the top of its first line at y, no layout. Returns the end
  // of the last line; an empty text gives (0, 0).
  virtual CVector2<int> DrawAt(IPixel* target, const std::string& text, int x, int y);
  virtual CVector2<int> DrawInRect(IPixel* target, const std::string& text, const CRect<int>& rect);
  // Through the alignment object when there is one (the start point is then
  // unused), otherwise DrawAt at the start point.
  virtual CVector2<int> DrawAligned(IPixel* target, const std::string& text, const CRect<int>& rect,
                                    const CVector2<int>& start);
  // Replaces the alignment object; a kind other than 0 to 3 leaves none.
  virtual IFontAlign* SetAlign(int kind);
  virtual IFontAlign* GetAlign();
  // Draws one glyph standing on the bottom of the line; returns its advance.
  virtual int DrawChar(IPixel* target, unsigned char c, int x, int y);
  virtual int GetTextWidth(const std::string& text);

  // Frees the old image, keeps the new one.
  void SetImage(IPixel* image);
  IPixel* GetImage() const { return myImage; }
  void SetScale(float scale);
  float GetScale() const { return myScale; }
  // The line height in drawn pixels (times the image's vertical scale).
  int GetLineHeight() const;
  void SetSingleLine(bool singleLine);
  bool IsSingleLine() const { return mySingleLine; }
  void SetCursorIndex(int index);
  int GetCursorIndex() const { return myCursorIndex; }
  int GetIndexAt(const CVector2<int>& point, const std::string& text, const CRect<int>& rect);
  CVector2<int> GetCursorPosition(int index, const std::string& text, const CRect<int>& rect);

  // Metrics and glyphs, as loaders fill them.
  void SetGlyph(unsigned char c, const CRect<int>& rect) { myGlyphs[c] = rect; }
  const CRect<int>& GetGlyph(unsigned char c) const { return myGlyphs[c]; }
  void SetLineHeightPixels(int height) { myLineHeight = height; }
  int GetLineHeightPixels() const { return myLineHeight; }
  void SetLetterSpacing(int spacing) { myLetterSpacing = spacing; }
  int GetLetterSpacing() const { return myLetterSpacing; }
  void SetSpaceWidth(int width) { mySpaceWidth = width; }
  int GetSpaceWidth() const { return mySpaceWidth; }

  void SetShaking(bool shaking) { myShaking = shaking; }
  bool IsShaking() const { return myShaking; }
  int GetShakeSeed() const { return myShakeSeed; }
  void SetShakeInterval(int milliseconds) { myShakeInterval = milliseconds; }

  // The file the font came from.
  const std::string& GetName() const { return myName; }
  void SetName(const std::string& name) { myName = name; }

 private:
  // The image's scale, (1, 1) without an image.
  CVector2<float> ImageScale() const;

  IPixel* myImage = nullptr;
  CRect<int> myGlyphs[kGlyphCount];
  IFontAlign* myAlign = nullptr;
  int myLineHeight = 0;
  int myLetterSpacing = 0;
  int mySpaceWidth = 0;
  float myScale = 1.0f;
  bool myShaking = false;
  int myShakeSeed;
  int myShakeTime = 0;
  int myShakeInterval = 175;
  int myCursorIndex = -1;
  bool mySingleLine = false;
  std::string myName;
};

}  // namespace vemo

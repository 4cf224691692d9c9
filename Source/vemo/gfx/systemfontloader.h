// CSystemFontLoader: fills a font with the engine's built-in font, so that
// text can be shown without any file: the developer console, the frame
// counter and text sprites whose font file is "nothing" use it.
//
// The glyphs are one strip of 1789 x 15 pixels held in the program as a
// run-length list (opaque white, or a given ink, on transparent black); bytes 33 to 254 are
// 8 x 15 cells from x = 6 on, the other glyph rectangles are left as they
// are, so space and control characters draw nothing. Space advances 8, the
// line height is 15, letter spacing 0. The strip is written pixel by pixel
// (IPixel::PutPixel) into a blank buffer, so it shows only on surfaces whose
// single-pixel writes take effect.
#pragma once

#include "vemo/gfx/fontloader.h"
#include "vemo/utils/color/color.h"

namespace vemo {

class CSystemFontLoader : public IFontLoader {
 public:
  static constexpr int kStripWidth = 1789;
  static constexpr int kStripHeight = 15;
  static constexpr int kFirstGlyph = 33;
  static constexpr int kLastGlyph = 254;

  // Loads at once; the text is not used, a null font does nothing.
  CSystemFontLoader(CFont* font, const std::string& text = std::string());
  // The same with the glyphs in the given ink in place of white.
  CSystemFontLoader(CFont* font, const CColor<unsigned char>& ink);

  std::string GetKind() const override { return "system"; }
  void Load(CFont* font, const std::string& text) override;

 private:
  CColor<unsigned char> m_ink{255, 255, 255, 255};
};

}  // namespace vemo

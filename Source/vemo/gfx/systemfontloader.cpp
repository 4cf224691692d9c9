/*
 * Unpacks a run-length list into one image strip, then gives the font its glyph cells, image and
 * spacing. Both constructors call Load, which reads the ink from m_ink, so the ink must be set
 * before that call.
 */
#include "vemo/gfx/systemfontloader.h"

#include <vector>

#include "vemo/gfx/font.h"
#include "vemo/gfx/gfx.h"
#include "vemo/gfx/pixel.h"
#include "vemo/utils/string/stringutils.h"

namespace vemo {

namespace {

#include "vemo/gfx/systemfontglyphs.inc"

constexpr int kCellWidth = 8;
constexpr int kStripLeft = 6;
constexpr int kSpaceWidth = 8;

}  // namespace

CSystemFontLoader::CSystemFontLoader(CFont* font, const std::string& text) {
  Load(font, text);
}

CSystemFontLoader::CSystemFontLoader(CFont* font, const CColor<unsigned char>& ink) : m_ink(ink) {
  Load(font, std::string());
}

void CSystemFontLoader::Load(CFont* font, const std::string&) {
  if (font == nullptr) return;
  const std::vector<int> runs = UnpackIntegers(kSystemFontRuns);
  IPixel* image = Gfx::NewBuffer(kStripWidth, kStripHeight);

  const CColor<unsigned char> clear(0, 0, 0, 0);
  const CColor<unsigned char> ink = m_ink;
  std::size_t run = 0;
  // The first run is clear. If the list began 3, 2, pixels 0 to 2 would be clear and 3 to 5 inked.
  // Runs carry on across row ends.
  int counter = runs.empty() ? kStripWidth * kStripHeight : runs[0];
  bool inked = false;
  for (int y = 0; y < kStripHeight; ++y) {
    for (int x = 0; x < kStripWidth; ++x) {
      --counter;
      if (counter < 0) {
        // The pixel that ends a run starts the next one and is not counted.
        inked = !inked;
        ++run;
        // Past the end of the list the counter covers the whole strip, so the colour no longer
        // changes.
        counter = run < runs.size() ? runs[run] : kStripWidth * kStripHeight;
      }
      image->PutPixel(x, y, inked ? ink : clear);
    }
  }

  // Byte 65 gets the cell at x = 6 + 8 * 32 = 262.
  for (int c = kFirstGlyph; c <= kLastGlyph; ++c)
    font->SetGlyph(
        static_cast<unsigned char>(c),
        CRect<int>(kStripLeft + kCellWidth * (c - kFirstGlyph), 0, kCellWidth, kStripHeight));
  font->SetImage(image);
  font->SetLetterSpacing(0);
  font->SetLineHeightPixels(kStripHeight);
  font->SetSpaceWidth(kSpaceWidth);
}

}  // namespace vemo

// IFontLoader: fills an existing CFont with an image, glyph rectangles and
// metrics. Loaders are short-lived: constructing one loads at once, and the
// loader is then thrown away; the caller picks the class (COgfFontLoader for
// an OGF description, CSystemFontLoader for the built-in font). A load
// replaces the font's image, line height, letter spacing and space width and
// the rectangles of the glyphs it names; scale, alignment, shaking and the
// cursor state stay. Failures are logged, never reported to the caller.
#pragma once

#include <string>

namespace vemo {

class CFont;

class IFontLoader {
 public:
  virtual ~IFontLoader() = default;

  virtual std::string GetKind() const = 0;
  virtual void Load(CFont* font, const std::string& source) = 0;
};

}  // namespace vemo

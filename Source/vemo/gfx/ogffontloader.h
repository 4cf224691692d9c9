// COgfFontLoader: reads a font from an OGF description and the glyph image it
// names. The description is the first line of a text file, split at ";" with
// empty fields dropped:
//   OGF;columns;rows;cell width;cell height;N;tint;characters;widths;image
// The character list may hold ";" itself (not first, last or doubled): while
// it is shorter than N the next field is joined on. The widths are two digits
// per character, each a glyph's width in 64ths of a cell. The tint is a
// hexadecimal "0x..." value (bytes red, green, blue, alpha from the lowest),
// a decimal "r,g,b" triple or three digits 0 to 8 in eighths; "888" and
// 0xFFFFFFFF mean no tint. Cells are cut from the image in its own pixels;
// an image of another size than columns x cell width by rows x cell height is
// resized to that, so a sheet drawn at twice the size shows at half scale.
//
// The font's name becomes the path first of all. A description that cannot
// be read or is refused leaves the rest of the font as it was and logs one
// line naming the file: a missing file, an empty first line, a first field
// other than "OGF", too few fields, a column or row count of 0 or less, a
// negative cell size or a sheet side above 16384 drawn pixels, a
// three-digit tint shorter than three characters, a character list longer
// than N, a width list of another length than 2 x N or holding anything but
// digits, or an image that cannot be loaded (a warning). A carriage return ending the image name (a
// description saved with CR LF) is dropped. The line height is at least 1.
#pragma once

#include "vemo/gfx/fontloader.h"

namespace vemo {

class COgfFontLoader : public IFontLoader {
 public:
  // Loads at once; `font` must not be null.
  COgfFontLoader(CFont* font, const std::string& path);

  std::string GetKind() const override { return "ogf"; }
  void Load(CFont* font, const std::string& path) override;
};

}  // namespace vemo

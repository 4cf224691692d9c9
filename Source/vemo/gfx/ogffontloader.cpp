/*
 * Reads one line of text, checks its fields in order and only then loads the image and fills the
 * font. The checks build on each other: the field count makes the fixed indexes valid, the
 * character list decides where the widths and the image name stand, and the width check allows
 * plain digit arithmetic later. Apart from the name, the font is not touched until the image has
 * loaded, so a refusal at any check leaves its glyphs alone.
 */
#include "vemo/gfx/ogffontloader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "vemo/gfx/font.h"
#include "vemo/gfx/gfx.h"
#include "vemo/gfx/pixel.h"
#include "vemo/utils/color/color.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"

namespace vemo {

namespace {

// Fields 0 to 6, the character list, the width list and the image name.
constexpr std::size_t kMinimumFields = 10;
// The largest sheet side in drawn pixels; beyond it no texture would hold it.
constexpr std::int64_t kLargestSheet = 16384;

// A decimal int by the stream rules: leading white space skipped, reading
// stops at the first character that is no part of the number, 0 without one.
int ReadInt(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const long value = std::strtol(begin, &end, 10);
  if (end == begin) return 0;
  // A long may be wider than an int, so the value is limited before the cast instead of wrapping:
  // 9999999999 becomes 2147483647.
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int>(value);
}

// Holds the tint twice: the factors do the colouring, while the bytes serve to recognise plain
// white, which means no tint. The defaults are that white.
struct CTint {
  float red = 1.0f;
  float green = 1.0f;
  float blue = 1.0f;
  CColor<unsigned char> bytes = CColor<unsigned char>(255, 255, 255, 255);
};

// Cuts the fraction off, so 0.5 gives 127. The factor must already lie between 0 and 1.
unsigned char ByteOf(float factor) {
  return static_cast<unsigned char>(factor * 255.0f);
}

// Colour factors are 0 to 1: a digit above 8, a letter or a decimal above 255
// would otherwise ask for bytes that do not exist.
float ClampFactor(float factor) {
  return std::max(0.0f, std::min(factor, 1.0f));
}

// False for a three-digit field shorter than three characters.
bool ReadTint(const std::string& field, CTint* tint) {
  if (field.find("0x") != std::string::npos) {
    const std::uint32_t v =
        field.size() > 2 ? static_cast<std::uint32_t>(std::strtoul(field.c_str() + 2, nullptr, 16))
                         : 0u;
    // The lowest byte is red, so 0xFF0000FF is opaque red: red 255, green 0, blue 0, alpha 255.
    // The masks keep each factor within 0 to 1, so this branch needs no clamping.
    tint->red = static_cast<float>(v & 255u) / 255.0f;
    tint->green = static_cast<float>((v >> 8) & 255u) / 255.0f;
    tint->blue = static_cast<float>((v >> 16) & 255u) / 255.0f;
    tint->bytes =
        CColor<unsigned char>(v & 255u, (v >> 8) & 255u, (v >> 16) & 255u, (v >> 24) & 255u);
    return true;
  }
  if (field.find(',') != std::string::npos) {
    const std::vector<std::string> parts = Split(",", field);
    // A list with fewer than three parts is not refused but gives a black tint.
    if (parts.size() < 3) {
      tint->red = tint->green = tint->blue = 0.0f;
    } else {
      tint->red = static_cast<float>(ReadInt(parts[0])) / 255.0f;
      tint->green = static_cast<float>(ReadInt(parts[1])) / 255.0f;
      tint->blue = static_cast<float>(ReadInt(parts[2])) / 255.0f;
    }
  } else {
    if (field.size() < 3) return false;
    // Each digit counts eighths: "840" gives 1.0, 0.5 and 0, which become the bytes 255, 127 and
    // 0.
    tint->red = static_cast<float>(field[0] - '0') * 0.125f;
    tint->green = static_cast<float>(field[1] - '0') * 0.125f;
    tint->blue = static_cast<float>(field[2] - '0') * 0.125f;
  }
  tint->red = ClampFactor(tint->red);
  tint->green = ClampFactor(tint->green);
  tint->blue = ClampFactor(tint->blue);
  tint->bytes =
      CColor<unsigned char>(ByteOf(tint->red), ByteOf(tint->green), ByteOf(tint->blue), 255);
  return true;
}

void TintImage(IPixel* image, const CTint& tint) {
  // Surfaces of these two kinds take the tint as a colour property and their pixels stay as they
  // are; for others the loop below rewrites each pixel.
  if (image->GetType() == 2 || image->GetType() == IPixel::kKindOpenGL) {
    image->SetProperty(IPixel::kPropertyColor,
                       CAnyContainer(CColor<unsigned char>(ByteOf(tint.red), ByteOf(tint.green),
                                                           ByteOf(tint.blue), 255)));
    return;
  }
  // Red, green and blue are scaled and cut to whole numbers, alpha is kept: a channel of 201 with
  // factor 0.5 becomes 100.
  const float factors[3] = {tint.red, tint.green, tint.blue};
  for (int y = 0; y < image->GetHeight(); ++y) {
    for (int x = 0; x < image->GetWidth(); ++x) {
      CColor<unsigned char> c = image->GetPixel(x, y);
      unsigned char* channels[3] = {&c.r, &c.g, &c.b};
      for (int i = 0; i < 3; ++i)
        *channels[i] = static_cast<unsigned char>(static_cast<float>(*channels[i]) / 255.0f *
                                                  factors[i] * 255.0f);
      image->PutPixel(x, y, c);
    }
  }
}

void Refuse(const std::string& path, const std::string& why) {
  *CLog::GetSingletonPtr() << EscapeControlCharacters(path) << " Error, " << why << std::endl;
}

}  // namespace

// During construction a virtual call reaches this class's own Load, even when a derived class
// overrides it.
COgfFontLoader::COgfFontLoader(CFont* font, const std::string& path) {
  Load(font, path);
}

void COgfFontLoader::Load(CFont* font, const std::string& path) {
  if (font == nullptr) return;
  font->SetName(path);
  CLog& log = *CLog::GetSingletonPtr();

  std::string line;
  {
    // The inner scope closes the file as soon as its first line is read. A failed read leaves the
    // line empty, which the next test catches.
    std::ifstream file(path);
    if (!file.is_open()) {
      log << "Could not open ogf file: " << EscapeControlCharacters(path) << " for loading" << std::endl;
      return;
    }
    std::getline(file, line);
  }
  if (line.empty()) {
    log << "Could not open ogf file: " << EscapeControlCharacters(path) << " for loading" << std::endl;
    return;
  }

  const std::vector<std::string> fields = Split(";", line);
  // A line made only of separators splits into no fields, so emptiness is tested before the first
  // field is read.
  if (fields.empty() || fields[0] != "OGF") {
    log << EscapeControlCharacters(path) << " is probably not a ogf file" << std::endl;
    return;
  }
  // From here on the indexes 0 to 9 are valid.
  if (fields.size() < kMinimumFields) {
    Refuse(path, "the ogf description has too few fields");
    return;
  }
  const int columns = ReadInt(fields[1]);
  const int rows = ReadInt(fields[2]);
  const int cellWidth = ReadInt(fields[3]);
  const int cellHeight = ReadInt(fields[4]);
  const int count = ReadInt(fields[5]);
  if (columns <= 0 || rows <= 0) {
    Refuse(path, "the column and row counts of the ogf description must be above 0");
    return;
  }
  // The sheet is drawn at columns x cell width by rows x cell height.
  const std::int64_t nominalWidth = static_cast<std::int64_t>(columns) * cellWidth;
  const std::int64_t nominalHeight = static_cast<std::int64_t>(rows) * cellHeight;
  // The products are made in 64 bits because two large int fields could overflow an int. Once they
  // are within the limit, the later casts to int for Resize lose nothing.
  if (cellWidth < 0 || cellHeight < 0 || nominalWidth > kLargestSheet ||
      nominalHeight > kLargestSheet) {
    Refuse(path, "the cell size of the ogf description is out of range");
    return;
  }
  CTint tint;
  if (!ReadTint(fields[6], &tint)) {
    Refuse(path, "the tint colour of the ogf description needs three digits");
    return;
  }

  std::string characters = fields[7];
  std::size_t next = 8;
  // Joins back a list that was split at its own ";". With N = 3 and the list "a;b", field 7 is
  // "a"; adding ";" and field 8 makes three characters, and next becomes 9, the index of the
  // widths.
  while (static_cast<int>(characters.size()) < count && next < fields.size()) {
    characters += ";" + fields[next];
    ++next;
  }
  // Also catches a join that overshoots N, and a negative N, which any list exceeds.
  if (static_cast<int>(characters.size()) > count) {
    log << EscapeControlCharacters(path) << "Error, the char count (" << count << ") and numbers of charachters ("
        << characters.size() << ") don't match" << std::endl;
    return;
  }
  // Both the widths and the image name must still be there. A list that never reached N has used
  // up all the fields and is refused here too, so past this point the list holds exactly N
  // characters.
  if (next + 1 >= fields.size()) {
    Refuse(path, "the ogf description has too few fields");
    return;
  }
  const std::string& widths = fields[next];
  // Doubled in 64 bits, since twice a large N could overflow an int.
  if (static_cast<std::int64_t>(widths.size()) != 2 * static_cast<std::int64_t>(count)) {
    log << EscapeControlCharacters(path) << " Error, the number of character width's ( " << widths.size()
        << ") doesn't match the number of characters (" << count << ") times two" << std::endl;
    return;
  }
  // A sign or a letter would make a negative or wild glyph width.
  if (widths.find_first_not_of("0123456789") != std::string::npos) {
    Refuse(path, "the character widths of the ogf description must be digits");
    return;
  }
  std::string imageName = fields[next + 1];
  // Reading a line stops at the line feed and may leave the carriage return before it, which would
  // become part of the file name.
  if (!imageName.empty() && imageName.back() == '\r') imageName.pop_back();

  IPixel* image = Gfx::LoadImage(imageName, kColorKey);
  // A failed load can arrive as the null surface instead of null, so emptiness is tested as well.
  // FreeImage accepts both.
  if (image == nullptr || image->IsEmpty()) {
    Gfx::FreeImage(image);
    log.Warning() << "Could not load image " << EscapeControlCharacters(imageName) << std::endl;
    return;
  }

  // Taken from the loaded image and not from the described cell size, so glyph rectangles are in
  // the image's own pixels. They must be computed before the resize below.
  const int cw = image->GetWidth() / columns;
  const int ch = image->GetHeight() / rows;
  for (int i = 0; i < count && i < static_cast<int>(characters.size()); ++i) {
    const int n = (widths[2 * i] - '0') * 10 + (widths[2 * i + 1] - '0');
    const unsigned char c = static_cast<unsigned char>(characters[i]);
    // Cells run left to right, then down: with 16 columns and 32x32 cells, character 17 starts at
    // (32, 32). Its width rounds to the nearest pixel: digits "48" give 48 * 32 / 64 = 24, and
    // "33" gives 16.5, rounded to 17.
    font->SetGlyph(c, CRect<int>((i % columns) * cw, (i / columns) * ch,
                                 static_cast<int>(static_cast<float>(n * cw) / 64.0f + 0.5f), ch));
  }
  if (tint.bytes != CColor<unsigned char>(255, 255, 255, 255)) TintImage(image, tint);
  // The surface that Resize returns replaces the pointer, so it is the one the font receives.
  if (image->GetWidth() != nominalWidth || image->GetHeight() != nominalHeight)
    image = image->Resize(static_cast<int>(nominalWidth), static_cast<int>(nominalHeight));

  font->SetImage(image);
  font->SetLetterSpacing(0);
  font->SetLineHeightPixels(cellHeight > 0 ? cellHeight : 1);
  // Must follow the glyph loop, because the space width is read from the glyph just set for the
  // space character.
  font->SetSpaceWidth(font->GetGlyph(' ').w);
}

}  // namespace vemo

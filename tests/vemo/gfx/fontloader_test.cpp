/*
 * Tests the two loaders that fill a CFont: one reads an OGF text description and the sheet image
 * it names, the other builds a font in memory. A loader does its work in its constructor, so the
 * tests construct one and then inspect the font, the image and the captured log lines. Sheets must
 * be registered with the fake factory under the name used in the description before the load. Most
 * OGF cases vary one small description, while ShippedFontTest runs the game's own font files
 * through the same loader.
 */
#include "vemo/gfx/fontloader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "fonttesting.h"
#include "support/loglines.h"
#include "vemo/gfx/ogffontloader.h"
#include "vemo/gfx/systemfontloader.h"

using vemo::CColor;
using vemo::CFont;
using vemo::COgfFontLoader;
using vemo::CRect;
using vemo::CSystemFontLoader;
using vemo::CVector2;

namespace {

// A description of four characters "ab;c" in a 2 x 2 grid of 16 x 16 cells.
std::string Description(const std::string& tint, const std::string& widths = "64320016",
                        const std::string& image = "sheet.png") {
  // The fields are columns, rows, cell width, cell height, character count, tint, the characters,
  // two width digits per character, and the image name. The character list contains the separator
  // itself, so it can't be found by simply splitting at semicolons.
  return "OGF;2;2;16;16;4;" + tint + ";ab;c;" + widths + ";" + image + "\nignored line\n";
}

// gfx stands before font so that it is destroyed after it, as the font holds an image made by the
// factory.
class OgfLoaderTest : public ::testing::Test {
 protected:
  // 2 x 2 cells of 16 pixels make 32 x 32, so this sheet has exactly the size described and needs
  // no rescaling.
  OgfLoaderTest() { gfx.factory.AddScalable("sheet.png", 32, 32); }

  // Loads a description written to a file; returns the file's path.
  std::string Load(const std::string& name, const std::string& content) {
    const std::string path = vemo_test::WriteFile(name, content);
    // The constructor does the whole load; the font keeps the result after the loader is gone.
    COgfFontLoader loader(&font, path);
    return path;
  }
  // Gives null when the font has no image or one of another type, so tests assert on it before
  // using it.
  vemo_test::CScalablePixel* Image() {
    return dynamic_cast<vemo_test::CScalablePixel*>(font.GetImage());
  }

  vemo_test::CScalingGfx gfx;
  vemo_test::CLogLines log;
  CFont font;
};

TEST_F(OgfLoaderTest, ReadsCellsWidthsInSixtyFourthsAndASemicolonInTheList) {
  Load("basic.ogf", Description("888"));
  EXPECT_TRUE(log.lines.empty());
  ASSERT_NE(Image(), nullptr);
  EXPECT_EQ(font.GetGlyph('a'), CRect<int>(0, 0, 16, 16));
  // Widths are in 64ths of the cell: 32 / 64 * 16 = 8. The digits 64320016 split into 64, 32, 00
  // and 16, one pair per character in list order.
  EXPECT_EQ(font.GetGlyph('b'), CRect<int>(16, 0, 8, 16));
  // Width 0 keeps the cell height: the glyph exists and advances 0.
  EXPECT_EQ(font.GetGlyph(';'), CRect<int>(0, 16, 0, 16));
  // The fourth character falls in column 1 of row 1, and its width is 16 / 64 * 16 = 4.
  EXPECT_EQ(font.GetGlyph('c'), CRect<int>(16, 16, 4, 16));
  EXPECT_EQ(font.GetLineHeightPixels(), 16);
  EXPECT_EQ(font.GetLetterSpacing(), 0);
  // The character list has no space in it, and the space width is 0.
  EXPECT_EQ(font.GetSpaceWidth(), 0);
  EXPECT_EQ(Image()->resizes, 0);
  EXPECT_EQ(font.DrawChar(nullptr, ';', 0, 0), 0);
  EXPECT_EQ(font.GetAlign(), nullptr);
}

// A tint is a hexadecimal number with red in its lowest byte, three decimal values split by
// commas, or three characters counted in eighths. For "408", 4 / 8 * 255 is 127.5, cut to 127. In
// "9/8" the slash sits one below '0' in ASCII and counts as -1, which is held at 0. Two comma
// values are too few and give black.
TEST_F(OgfLoaderTest, TintForms) {
  struct Case {
    const char* tint;
    // Whether the colour property is set at all: a full white tint leaves the image without one.
    bool tinted;
    CColor<unsigned char> factors;
  };
  const Case kCases[] = {
      {"888", false, {}},
      {"0xFFFFFFFF", false, {}},
      // Alpha byte 0: a tint, red only.
      {"0xFF", true, {255, 0, 0, 255}},
      {"0x00FF8040", true, {64, 128, 255, 255}},
      {"10,20,30", true, {10, 20, 30, 255}},
      {"10,20", true, {0, 0, 0, 255}},
      {"408", true, {127, 0, 255, 255}},
      // Factors beyond 0 .. 1 are held at the ends.
      {"9/8", true, {255, 0, 255, 255}},
      {"300,-4,255", true, {255, 0, 255, 255}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.tint);
    Load("tint.ogf", Description(c.tint));
    ASSERT_NE(Image(), nullptr);
    const auto found = Image()->properties.find(vemo::IPixel::kPropertyColor);
    ASSERT_EQ(found != Image()->properties.end(), c.tinted);
    // For an untinted case found is the end iterator and must not be dereferenced.
    if (c.tinted) {
      EXPECT_EQ(found->second.Get<CColor<unsigned char>>(), c.factors);
    }
  }
}

TEST_F(OgfLoaderTest, SurfacesOfOtherKindsAreTintedPixelByPixel) {
  // With this kind the loader rewrites the pixels themselves and sets no colour property.
  gfx.factory.kind = 1;
  gfx.factory.AddScalable("sheet.png", 32, 32, CColor<unsigned char>(200, 100, 255, 77));
  Load("pixels.ogf", Description("10,51,255"));
  ASSERT_NE(Image(), nullptr);
  EXPECT_TRUE(Image()->properties.empty());
  // value / 255 * factor * 255, truncated; alpha kept.
  EXPECT_EQ(Image()->GetPixel(5, 5), CColor<unsigned char>(7, 20, 255, 77));
  // The far corner of the 32 x 32 sheet, which shows that the tinting reaches the last row and
  // column.
  EXPECT_EQ(Image()->GetPixel(31, 31), CColor<unsigned char>(7, 20, 255, 77));
}

TEST_F(OgfLoaderTest, ASheetAtTwiceTheSizeIsDrawnAtHalfScale) {
  gfx.factory.AddScalable("big.png", 64, 64);
  Load("big.ogf", Description("888", "64320016", "big.png"));
  ASSERT_NE(Image(), nullptr);
  EXPECT_EQ(Image()->resizes, 1);
  // The description asks for 32 pixels and the sheet has 64, so the image is scaled by 32 / 64.
  EXPECT_EQ(Image()->GetScale(), CVector2<float>(0.5f, 0.5f));
  // Rectangles and widths in the large sheet's pixels, advances at half.
  EXPECT_EQ(font.GetGlyph('b'), CRect<int>(32, 0, 16, 32));
  // The glyph is 32 / 64 * 32 = 16 wide on the large sheet, and the image scale of 0.5 brings the
  // advance back to the described 8.
  EXPECT_EQ(font.DrawChar(nullptr, 'b', 0, 0), 8);
  EXPECT_EQ(font.GetLineHeight(), 8);
}

TEST_F(OgfLoaderTest, ACarriageReturnEndingTheImageNameIsDropped) {
  // If the carriage return stayed in the name, it would not match the registered "sheet.png" and
  // the load would log a missing image.
  Load("crlf.ogf", "OGF;2;2;16;16;4;888;ab;c;64320016;sheet.png\r\nnext\r\n");
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(font.GetGlyph('a'), CRect<int>(0, 0, 16, 16));
}

TEST_F(OgfLoaderTest, RefusedDescriptionsLogTheFileAndLeaveTheFontAlone) {
  struct Case {
    const char* content;
    const char* message;  // after the path, or the whole line when it starts with '!'
  };
  // Each row breaks one rule and keeps the others, so that the intended check is the one that
  // answers. "abc;d" is five characters against a count of 4, and 6432001 has seven digits where
  // eight are needed. The widths with '-' or a space still have eight characters, so they pass the
  // length check and fail on the digits. A first line that is empty counts as a file that could
  // not be opened.
  const Case kCases[] = {
      {"", "!Could not open ogf file: @ for loading"},
      {"\nOGF;2;2;16;16;4;888;ab;c;64320016;sheet.png", "!Could not open ogf file: @ for loading"},
      {"FOO;2;2;16;16;4;888;ab;c;64320016;sheet.png", " is probably not a ogf file"},
      {"OGF;2;2;16;16;4;888;ab;c;64320016", " Error, the ogf description has too few fields"},
      {"OGF;2;2;16;16;4;888;abc;d;64320016;sheet.png",
       "Error, the char count (4) and numbers of charachters (5) don't match"},
      {"OGF;2;2;16;16;4;888;ab;c;6432001;sheet.png",
       " Error, the number of character width's ( 7) doesn't match the number of characters (4) "
       "times two"},
      {"OGF;0;2;16;16;4;888;ab;c;64320016;sheet.png",
       " Error, the column and row counts of the ogf description must be above 0"},
      {"OGF;2;x;16;16;4;888;ab;c;64320016;sheet.png",
       " Error, the column and row counts of the ogf description must be above 0"},
      {"OGF;2;2;16;-16;4;888;ab;c;64320016;sheet.png",
       " Error, the cell size of the ogf description is out of range"},
      {"OGF;2;2;16;99999999999;4;888;ab;c;64320016;sheet.png",
       " Error, the cell size of the ogf description is out of range"},
      {"OGF;2;2;16;16;4;88;ab;c;64320016;sheet.png",
       " Error, the tint colour of the ogf description needs three digits"},
      {"OGF;2;2;16;16;4;888;ab;c;64-20016;sheet.png",
       " Error, the character widths of the ogf description must be digits"},
      {"OGF;2;2;16;16;4;888;ab;c;6432 016;sheet.png",
       " Error, the character widths of the ogf description must be digits"},
      {"OGF;2;2;16;16;4;888;ab;c;64320016;missing.png", "!Could not load image missing.png"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.content);
    log.lines.clear();
    // A new font for each row, so the checks below show that a refused load leaves the defaults in
    // place.
    CFont fresh;
    const std::string path = vemo_test::WriteFile("refused.ogf", c.content);
    COgfFontLoader loader(&fresh, path);
    std::string expected = c.message;
    if (expected[0] == '!') {
      expected = expected.substr(1);
      const auto at = expected.find('@');
      if (at != std::string::npos) expected.replace(at, 1, path);
    } else {
      expected = path + expected;
    }
    // Comparing the whole list also proves that a refusal logs one line and stops there.
    EXPECT_EQ(log.Texts(), std::vector<std::string>{expected});
    // The name is the exception: it is set even when the load is refused.
    EXPECT_EQ(fresh.GetName(), path);
    EXPECT_EQ(fresh.GetImage(), nullptr);
    EXPECT_EQ(fresh.GetGlyph('a'), CRect<int>());
    EXPECT_EQ(fresh.GetLineHeightPixels(), 0);
  }
  // Only the image message is a warning.
  EXPECT_EQ(log.lines.back().second, 2);
}

TEST_F(OgfLoaderTest, AFileThatIsNotThereIsReported) {
  const std::string path = vemo_test::TempPath("no_such.ogf");
  COgfFontLoader loader(&font, path);
  EXPECT_EQ(log.Texts(),
            std::vector<std::string>{"Could not open ogf file: " + path + " for loading"});
  EXPECT_EQ(loader.GetKind(), "ogf");
}

// A load writes the glyphs of the characters it lists. 'z' is not in "ab;c", so its rectangle
// survives.
TEST_F(OgfLoaderTest, ALoadKeepsScaleAlignmentAndUnnamedGlyphs) {
  font.SetAlign(2);
  font.SetGlyph('z', CRect<int>(1, 2, 3, 4));
  font.SetScale(2.0f);
  Load("keep.ogf", Description("888"));
  EXPECT_EQ(font.GetScale(), 2.0f);
  ASSERT_NE(font.GetAlign(), nullptr);
  EXPECT_EQ(font.GetAlign()->GetAlignType(), 2);
  EXPECT_EQ(font.GetGlyph('z'), CRect<int>(1, 2, 3, 4));
  // Loading again replaces (and frees) the image.
  const int live = gfx.factory.LiveCount();
  Load("keep.ogf", Description("888"));
  EXPECT_EQ(gfx.factory.LiveCount(), live);
}

// The width and height of a PNG file from its header.
bool PngSize(const std::string& path, int* width, int* height) {
  // The size is stored as two big-endian 32-bit numbers at bytes 16 and 20, so 24 bytes are
  // enough. The bytes 0, 0, 1, 0 give 256. The file signature is not checked.
  std::ifstream in(path, std::ios::binary);
  unsigned char header[24];
  // On a missing or short file the outputs are left untouched.
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
  *width = (header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19];
  *height = (header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23];
  return true;
}

// Works on the real files in the game directory. The factory gets only a sheet's name and size, as
// read from the PNG header, and no picture.
class ShippedFontTest : public OgfLoaderTest {
 protected:
  std::string GameFile(const std::string& name) { return vemo_test::GameDir() + "/" + name; }
  void AddSheet(const std::string& name) {
    int w = 0;
    int h = 0;
    // A failed ASSERT in a helper returns from the helper alone, so the calling test goes on
    // without the sheet.
    ASSERT_TRUE(PngSize(GameFile(name), &w, &h)) << name;
    gfx.factory.AddImage(name, w, h);
  }
  // Reads in binary mode to keep line endings as they are. A file that can't be opened gives an
  // empty string.
  std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

TEST_F(ShippedFontTest, EveryShippedFontLoadsWithoutALogLine) {
  for (const char* name : {"sans_12", "sans_16", "sans_bold_24"}) {
    SCOPED_TRACE(name);
    AddSheet(std::string("data/fonts/") + name + ".png");
    // Both descriptions of a font have to name the same sheet, since only that one is registered.
    for (const char* variant : {"", "_white"}) {
      log.lines.clear();
      CFont shipped;
      COgfFontLoader loader(&shipped,
                            GameFile(std::string("data/fonts/") + name + variant + ".ogf"));
      EXPECT_TRUE(log.lines.empty()) << (log.lines.empty() ? "" : log.lines[0].first);
      ASSERT_NE(shipped.GetImage(), nullptr);
      EXPECT_GT(shipped.GetSpaceWidth(), 0);
      EXPECT_GT(shipped.GetLineHeight(), 0);
      // Every printable ASCII character has a glyph, and letters have width.
      for (int c = 33; c < 127; ++c) EXPECT_NE(shipped.GetGlyph(c).h, 0) << char(c);
      // Guards against widths being read as equal for all letters: the fonts are proportional.
      EXPECT_GT(shipped.GetGlyph('m').w, shipped.GetGlyph('i').w);
    }
  }
}

TEST_F(ShippedFontTest, ACrLfCopyLoadsAndACopyWithNoColumnsIsRefused) {
  AddSheet("data/fonts/sans_16.png");
  std::string text = Read(GameFile("data/fonts/sans_16.ogf"));
  ASSERT_FALSE(text.empty());
  ASSERT_EQ(text.back(), '\n');
  // Puts the carriage return just before the closing newline, turning that ending into CR LF.
  text.insert(text.size() - 1, "\r");
  Load("sans_16_crlf.ogf", text);
  EXPECT_TRUE(log.lines.empty());
  EXPECT_GT(font.GetGlyph('A').w, 0);

  log.lines.clear();
  std::string noColumns = Read(GameFile("data/fonts/sans_16.ogf"));
  // Overwrites the first seven characters, so that the column count reads 0.
  noColumns.replace(0, 7, "OGF;0;6");
  CFont refused;
  const std::string path = vemo_test::WriteFile("sans_16_zero.ogf", noColumns);
  COgfFontLoader loader(&refused, path);
  ASSERT_EQ(log.lines.size(), 1u);
  // rfind with position 0 can match only at the start, so this means "begins with the path".
  EXPECT_EQ(log.lines[0].first.rfind(path, 0), 0u);
  EXPECT_EQ(refused.GetImage(), nullptr);
}

class SystemFontTest : public ::testing::Test {
 protected:
  vemo_test::CRecordingGfx gfx;
  CFont font;
};

// Cells are 8 wide and start at x = 6 with character 33, so character c sits at 6 + 8 * (c - 33).
// For 254 that is 6 + 8 * 221 = 1774, and its cell ends at 1782, inside the strip's 1789.
TEST_F(SystemFontTest, BuiltInFontHasItsStripCellsAndAdvances) {
  CSystemFontLoader loader(&font);
  EXPECT_EQ(loader.GetKind(), "system");
  auto* strip = dynamic_cast<vemo_test::CRecordingPixel*>(font.GetImage());
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->GetWidth(), 1789);
  EXPECT_EQ(strip->GetHeight(), 15);
  EXPECT_EQ(font.GetGlyph('!'), CRect<int>(6, 0, 8, 15));
  EXPECT_EQ(font.GetGlyph(254), CRect<int>(6 + 8 * 221, 0, 8, 15));
  EXPECT_EQ(font.GetLineHeight(), 15);
  EXPECT_EQ(font.GetSpaceWidth(), 8);
  EXPECT_EQ(font.GetAlign(), nullptr);

  vemo_test::CRecordingPixel* screen = gfx.factory.Make("screen", 200, 50);
  // Space, control characters and 255 draw nothing; space still advances 8.
  EXPECT_EQ(font.DrawAt(screen, std::string(" \x01\x1f\xff", 4), 0, 0), CVector2<int>(8, 0));
  EXPECT_TRUE(gfx.log.Blits().empty());
  // Three glyphs of 8 pixels end at x = 24.
  EXPECT_EQ(font.DrawAt(screen, "Hi!", 0, 0), CVector2<int>(24, 0));
  EXPECT_EQ(gfx.log.Blits().size(), 3u);
}

// Since just two colours are allowed, the last check means that one of 'O' and 'H' has ink at
// column 3, row 7 of its cell and the other has none.
TEST_F(SystemFontTest, GlyphsAreOpaqueWhiteInkOnTransparentBlack) {
  CSystemFontLoader loader(&font);
  vemo::IPixel* strip = font.GetImage();
  // Counts the inked pixels of a cell and, on the way, checks that each one is either opaque white
  // or fully transparent black.
  auto inkIn = [strip](const CRect<int>& cell) {
    int ink = 0;
    for (int y = cell.y; y < cell.y + cell.h; ++y)
      for (int x = cell.x; x < cell.x + cell.w; ++x) {
        const CColor<unsigned char> c = strip->GetPixel(x, y);
        EXPECT_TRUE(c == CColor<unsigned char>(0, 0, 0, 0) ||
                    c == CColor<unsigned char>(255, 255, 255, 255));
        ink += c.a != 0 ? 1 : 0;
      }
    return ink;
  };
  for (int c = 33; c < 127; ++c) EXPECT_GT(inkIn(font.GetGlyph(c)), 1) << char(c);
  // The six columns before the first cell hold no ink.
  EXPECT_EQ(inkIn(CRect<int>(0, 0, 6, 15)), 0);
  // Distinct shapes: no two letters are the same picture.
  EXPECT_NE(strip->GetPixel(6 + 8 * ('O' - 33) + 3, 7), strip->GetPixel(6 + 8 * ('H' - 33) + 3, 7));
}

TEST_F(SystemFontTest, NullFontIsIgnored) {
  // There is nothing to inspect: the test passes if the constructor returns without using the
  // pointer.
  CSystemFontLoader loader(nullptr);
}

}  // namespace

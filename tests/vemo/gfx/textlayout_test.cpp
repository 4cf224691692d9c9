// One paragraph in the shipped sans_16 font, laid out left, centred, right and
// justified in four 300 x 120 rectangles side by side, drawn onto a memory
// surface; each line is then checked by its ink columns. The memory surfaces
// fill every glyph rectangle, so ink spans whole glyph boxes here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fonttesting.h"
#include "support/recordingpixel.h"
#include "vemo/gfx/font.h"
#include "vemo/gfx/ogffontloader.h"
#include "vemo/gfx/sprite.h"
#include "vemo/gfx/textsprite.h"

using vemo::CRect;

namespace {

const char kParagraph[] =
    "Draw a line with the mouse and it falls into the world. Every stroke becomes a body, "
    "a rope or a pin. Touch every star with the ball to finish the level.";

struct CInkSpan {
  int top;
  int left;
  int right;  // one past the last ink column
};

// The ink of each line band (rows top .. top + lineHeight - 1) inside `area`.
std::vector<CInkSpan> InkLines(vemo::IPixel* surface, const CRect<int>& area, int lineHeight) {
  std::vector<CInkSpan> spans;
  for (int top = area.y; top + lineHeight <= area.y + area.h + lineHeight; top += lineHeight) {
    CInkSpan span{top, area.x + area.w, area.x};
    for (int y = top; y < top + lineHeight; ++y)
      for (int x = area.x; x < area.x + area.w; ++x)
        if (surface->GetPixel(x, y).a != 0) {
          span.left = std::min(span.left, x);
          span.right = std::max(span.right, x + 1);
        }
    if (span.right > span.left) spans.push_back(span);
  }
  return spans;
}

// Writes the surface's alpha as a grey picture (PGM) for a look at a failure.
std::string SavePicture(vemo::IPixel* surface, const std::string& name) {
  const char* dir = std::getenv("TMPDIR");
  const std::string path = std::string(dir != nullptr ? dir : "/tmp") + "/" + name;
  std::ofstream out(path, std::ios::binary);
  out << "P5 " << surface->GetWidth() << " " << surface->GetHeight() << " 255\n";
  for (int y = 0; y < surface->GetHeight(); ++y)
    for (int x = 0; x < surface->GetWidth(); ++x)
      out.put(static_cast<char>(surface->GetPixel(x, y).a));
  return path;
}

int PngDimension(const std::string& path, int offset) {
  std::ifstream in(path, std::ios::binary);
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  return (header[offset] << 24) | (header[offset + 1] << 16) | (header[offset + 2] << 8) |
         header[offset + 3];
}

TEST(TextLayoutTest, AParagraphInFourAlignmentsHasTheRightInkColumns) {
  const std::string game = vemo_test::GameDir();
  const std::string sheet = game + "/data/fonts/sans_16.png";
  vemo_test::CRecordingGfx gfx;
  gfx.factory.AddImage("data/fonts/sans_16.png", PngDimension(sheet, 16), PngDimension(sheet, 20));
  vemo_test::CRecordingPixel* screen = gfx.MakeScreen(1320, 200);
  vemo::CSprite target(screen);

  const int kinds[] = {0, 1, 2, 3};
  std::vector<std::unique_ptr<vemo::CTextSprite>> sprites;
  for (int kind : kinds) {
    auto font = std::make_unique<vemo::CFont>();
    vemo::COgfFontLoader loader(font.get(), game + "/data/fonts/sans_16.ogf");
    // Without the font there is no line height to walk the picture by.
    ASSERT_TRUE(font->GetImage() != nullptr && font->GetLineHeight() > 0)
        << "the shipped font did not load from " << game;
    font->SetAlign(kind);
    auto sprite = std::make_unique<vemo::CTextSprite>(font.release(), 300, 120);
    sprite->SetPosition(10 + 330 * kind, 20);
    sprite->SetText(kParagraph);
    sprite->Draw(&target);
    sprites.push_back(std::move(sprite));
  }
  vemo::CFont* font = sprites[0]->GetFont();
  const int lineHeight = font->GetLineHeight();
  const int space = font->GetSpaceWidth();
  int widest = 0;
  for (int c = 33; c < 127; ++c) widest = std::max(widest, font->GetGlyph(c).w);

  const std::string picture = SavePicture(screen, "tazzle_text_layout.pgm");
  SCOPED_TRACE("picture: " + picture);
  for (int kind : kinds) {
    SCOPED_TRACE(kind);
    const CRect<int> box(10 + 330 * kind, 20, 300, 120);
    const std::vector<CInkSpan> lines = InkLines(screen, box, lineHeight);
    ASSERT_GE(lines.size(), 4u);
    ASSERT_LE(lines.size(), 7u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE(i);
      const CInkSpan& line = lines[i];
      const bool last = i + 1 == lines.size();
      EXPECT_GE(line.left, box.x);
      EXPECT_LE(line.right, box.x + box.w);
      switch (kind) {
        case 0:
          EXPECT_EQ(line.left, box.x);
          break;
        case 1: {
          const int leftMargin = line.left - box.x;
          const int rightMargin = box.x + box.w - line.right;
          EXPECT_LE(std::abs(leftMargin - rightMargin), widest);
          break;
        }
        case 2:
          // A wrapped line keeps its trailing space inside the edge.
          EXPECT_GE(line.right, box.x + box.w - (last ? 0 : space));
          break;
        case 3:
          EXPECT_EQ(line.left, box.x);
          if (!last) {
            EXPECT_GE(line.right, box.x + box.w - 1);
          }
          break;
      }
    }
  }
}

}  // namespace

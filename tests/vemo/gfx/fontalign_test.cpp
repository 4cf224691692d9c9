#include "vemo/gfx/fontalign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>

#include "fonttesting.h"
#include "vemo/gfx/fontaligncenter.h"
#include "vemo/gfx/fontalignjustify.h"
#include "vemo/gfx/fontalignleft.h"
#include "vemo/gfx/fontalignright.h"

using vemo::CFont;
using vemo::CRect;
using vemo::CVector2;
using vemo::IFontAlign;

namespace {

// Glyphs are 10 wide, space 10, line height 12 (see fonttesting.h).
class FontAlignTest : public ::testing::Test {
 protected:
  FontAlignTest()
      : font(vemo_test::MakeTestFont(&gfx)), screen(gfx.factory.Make("screen", 800, 600)) {}

  // Lays the text out with the given kind and returns the drawn lines.
  std::string Lines(int kind, const std::string& text, const CRect<int>& rect,
                    CVector2<int>* end = nullptr) {
    font->SetAlign(kind);
    gfx.log.Clear();
    const CVector2<int> e = font->DrawInRect(screen, text, rect);
    if (end != nullptr) *end = e;
    return vemo_test::LinesDrawn(gfx.log);
  }

  vemo_test::CScalingGfx gfx;
  std::unique_ptr<CFont> font;
  vemo_test::CRecordingPixel* screen;
};

TEST_F(FontAlignTest, CreateMakesTheFourKindsAndNothingElse) {
  for (int kind = 0; kind < 4; ++kind) {
    std::unique_ptr<IFontAlign> align(IFontAlign::Create(kind));
    ASSERT_TRUE(align != nullptr);
    EXPECT_EQ(align->GetAlignType(), kind);
  }
  EXPECT_EQ(IFontAlign::Create(4), nullptr);
}

TEST_F(FontAlignTest, LinesOfEachKind) {
  struct Case {
    int kind;
    const char* text;
    CRect<int> rect;
    const char* lines;
  };
  const CRect<int> wide(100, 50, 200, 100);
  const CRect<int> narrow(100, 50, 100, 100);
  const Case kCases[] = {
      // A tab is four spaces for every kind.
      {0, "a\tb", wide, "50@100:a    b"},
      {1, "a\tb", wide, "50@169:a    b"},
      {2, "a\tb", wide, "50@240:a    b"},
      {3, "a\tb", wide, "50@100:a    b"},
      // The first word with its space, an empty line, the second word.
      {0, "abc \ndef", wide, "50@100:abc | 74@100:def"},
      {2, "abc \ndef", wide, "50@260:abc | 74@270:def"},
      // A wrapped line keeps its trailing space: centred half a space left
      // of the same words unwrapped.
      {1, "aaa bbb ccc", narrow, "50@109:aaa bbb | 62@134:ccc"},
      {1, "aaa bbb", narrow, "50@114:aaa bbb"},
      {2, "aaa bbb ccc", narrow, "50@120:aaa bbb | 62@170:ccc"},
      {0, "aaa bbb ccc", narrow, "50@100:aaa bbb | 62@100:ccc"},
      // Text without spaces is one line for the left kind, even too wide:
      // without a cursor its longest tail that fits is shown.
      {0, "abcdefghijkl", narrow, "50@100:defghijkl"},
      {0, "abcdefghi", narrow, "50@100:abcdefghi"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + c.text);
    EXPECT_EQ(Lines(c.kind, c.text, c.rect), c.lines);
  }
}

TEST_F(FontAlignTest, ARectangleNarrowerThanTheFirstWordDrawsNothing) {
  for (int kind = 0; kind < 4; ++kind) {
    SCOPED_TRACE(kind);
    CVector2<int> end;
    EXPECT_EQ(Lines(kind, "abc de", CRect<int>(5, 7, 25, 30), &end), "");
    // y moves down by whole lines until the height is used up.
    EXPECT_EQ(end.y, 7 + 3 * 12);
    if (kind != 3) {
      EXPECT_EQ(end.x, 5);
    }
  }
}

// Counts the line searches of a layout.
template <class Align>
class CCountingAlign : public Align {
 public:
  int FindLineEnd(CFont* font, const std::string& text, const CRect<int>& rect,
                  int start) override {
    ++searches;
    return Align::FindLineEnd(font, text, rect, start);
  }
  int searches = 0;
};

// A word wider than the rectangle ends the layout at its line: however tall
// the rectangle, the lines above it cost one search each and the word one
// more; the end point is where using up the height would put it, clamped to
// the int range instead of overflowing.
template <class Align>
void ExpectAWideWordEndsTheLayout(CFont* font, vemo_test::CScalingGfx* gfx,
                                  vemo_test::CRecordingPixel* screen) {
  struct Case {
    CRect<int> rect;
    const char* lines;
    int endY;
  };
  const Case cases[] = {
      {CRect<int>(5, 7, 30, 30), "7@5:ab | 19@5:cd", 7 + 3 * 12},
      {CRect<int>(5, 7, 30, 37), "7@5:ab | 19@5:cd", 7 + 4 * 12},
      {CRect<int>(5, 7, 30, INT_MAX), "7@5:ab | 19@5:cd", INT_MAX},
      {CRect<int>(5, INT_MAX - 40, 30, INT_MAX), "2147483607@5:ab | 2147483619@5:cd", INT_MAX},
      {CRect<int>(5, INT_MIN, 30, 30), "-2147483648@5:ab | -2147483636@5:cd", INT_MIN + 36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rect.h);
    CCountingAlign<Align> align;
    gfx->log.Clear();
    const CVector2<int> end = align.DrawText(font, screen, "ab cd efghij kl", c.rect);
    EXPECT_EQ(align.searches, 3);
    EXPECT_EQ(end.y, c.endY);
    // Justified lines are stretched: only their first glyph is compared.
    const std::string lines = vemo_test::LinesDrawn(gfx->log);
    if (align.GetAlignType() == IFontAlign::kAlignJustify) {
      EXPECT_EQ(lines.substr(0, lines.find(':') + 2),
                std::string(c.lines).substr(0, std::string(c.lines).find(':') + 2));
    } else if (align.GetAlignType() == IFontAlign::kAlignLeft) {
      EXPECT_EQ(lines, c.lines);
    } else {
      EXPECT_EQ(std::count(lines.begin(), lines.end(), '@'), 2) << lines;
    }
  }
}

TEST_F(FontAlignTest, AWideWordEndsTheLayoutOfATallRectangleAtOnce) {
  ExpectAWideWordEndsTheLayout<vemo::CFontAlignLeft>(font.get(), &gfx, screen);
  ExpectAWideWordEndsTheLayout<vemo::CFontAlignCenter>(font.get(), &gfx, screen);
  ExpectAWideWordEndsTheLayout<vemo::CFontAlignRight>(font.get(), &gfx, screen);
  ExpectAWideWordEndsTheLayout<vemo::CFontAlignJustify>(font.get(), &gfx, screen);
}

TEST_F(FontAlignTest, TheLastLineMayReachBelowTheRectangle) {
  EXPECT_EQ(Lines(0, "aa bb cc", CRect<int>(0, 0, 30, 13)), "0@0:aa | 12@0:bb");
  EXPECT_EQ(Lines(0, "aa bb cc", CRect<int>(0, 0, 30, 0)), "");
}

TEST_F(FontAlignTest, JustifiedLinesEndFlushExceptTheLastOfEachParagraph) {
  const CRect<int> rect(20, 0, 75, 200);
  Lines(3, "aa bb cc dd ee\nff gg hh ii", rect);
  const auto glyphs = vemo_test::GlyphsDrawn(gfx.log);
  std::map<int, std::pair<int, int>> extent;  // y -> first x, last glyph end
  for (const auto& g : glyphs) {
    auto& e = extent.emplace(g.y, std::make_pair(g.x, 0)).first->second;
    e.second = g.x + vemo_test::kGlyphWidth;
  }
  ASSERT_EQ(extent.size(), 5u);
  const int right = rect.x + rect.w;
  // "aa bb", "cc dd" stretched; "ee" ends the paragraph; "ff gg" stretched;
  // "hh ii" ends the text.
  EXPECT_EQ(extent[0], std::make_pair(20, right));
  EXPECT_EQ(extent[12], std::make_pair(20, right));
  EXPECT_EQ(extent[24], std::make_pair(20, 40));
  EXPECT_EQ(extent[36], std::make_pair(20, right));
  EXPECT_EQ(extent[48], std::make_pair(20, 70));
}

TEST_F(FontAlignTest, JustifyDrawsALineOfOneWordAtTheLeft) {
  EXPECT_EQ(Lines(3, "abcdefg hi", CRect<int>(20, 0, 75, 100)), "0@20:abcdefg | 12@20:hi");
  // Doubled spaces are empty words, each worth a space and a share.
  EXPECT_EQ(Lines(3, "a  b cc", CRect<int>(0, 0, 60, 100)), "0@0:a    b | 12@0:cc");
}

TEST_F(FontAlignTest, FindLineEndCountsTrailingSpacesAndNewlines) {
  struct Case {
    const char* text;
    int start;
    int width;
    int length;
    int lineWidth;
    bool complete;
  };
  const Case kCases[] = {
      {"ab cd", 0, 100, 5, 50, true},  {"ab cd", 0, 40, 3, 30, false},
      {"ab\ncd", 0, 100, 3, 20, true}, {"ab \ncd", 0, 100, 3, 30, true},
      {"ab \ncd", 3, 100, 1, 0, true}, {"abcdef", 0, 40, 0, 0, false},
      {"ab cd", 3, 100, 2, 20, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.text) + " from " + std::to_string(c.start));
    IFontAlign* align = font->SetAlign(0);
    EXPECT_EQ(align->FindLineEnd(font.get(), c.text, CRect<int>(0, 0, c.width, 50), c.start),
              c.length);
    EXPECT_EQ(align->GetLineWidth(), c.lineWidth);
    EXPECT_EQ(align->IsLineComplete(), c.complete);
  }
}

TEST_F(FontAlignTest, SingleLineScrollsByFourCharactersWithTheCursor) {
  font->SetAlign(0);
  font->SetSingleLine(true);
  auto* left = static_cast<vemo::CFontAlignLeft*>(font->GetAlign());
  const std::string text = "abcdefghijklmnopqrst";
  const CRect<int> rect(0, 0, 55, 12);
  struct Step {
    int cursor;
    int firstVisible;
    const char* shown;
  };
  const Step kSteps[] = {
      {0, 0, "abcde"},  {5, 0, "abcde"}, {6, 4, "efghi"}, {9, 4, "efghi"},
      {10, 8, "ijklm"}, {7, 4, "efghi"}, {3, 0, "abcde"}, {20, 16, "qrst"},
  };
  for (const Step& s : kSteps) {
    SCOPED_TRACE(s.cursor);
    font->SetCursorIndex(s.cursor);
    gfx.log.Clear();
    font->DrawInRect(screen, text, rect);
    EXPECT_EQ(left->GetFirstVisible(), s.firstVisible);
    EXPECT_EQ(vemo_test::LinesDrawn(gfx.log), std::string("0@0:") + s.shown);
    EXPECT_EQ(font->GetCursorPosition(s.cursor, text, rect),
              CVector2<int>(10 * (s.cursor - s.firstVisible), 0));
  }
  // A line that fits shows whole and resets the window.
  gfx.log.Clear();
  font->DrawInRect(screen, "abc", rect);
  EXPECT_EQ(left->GetFirstVisible(), 0);
  // Without a cursor the longest tail that fits is shown.
  font->SetCursorIndex(-1);
  gfx.log.Clear();
  font->DrawInRect(screen, text, rect);
  EXPECT_EQ(vemo_test::LinesDrawn(gfx.log), "0@0:pqrst");
}

TEST_F(FontAlignTest, HitTestGivesTheCharacterOrTheNextIndexByHalves) {
  font->SetAlign(0);
  struct Case {
    const char* text;
    CVector2<int> point;
    int index;
  };
  const CRect<int> rect(100, 50, 30, 60);
  const Case kCases[] = {
      {"abcd", {103, 55}, 0},
      {"abcd", {105, 55}, 0},
      {"abcd", {106, 55}, 1},
      {"abcd", {125, 55}, 2},
      {"abcd", {126, 55}, 3},
      {"abcd", {135, 55}, 0},  // outside
      {"abcd", {130, 50}, 3},
      {"abcd", {99, 55}, 0},
      {"a", {101, 51}, 1},
      // Wrapped: "ab " over "cd"; the last character of a line gives its end.
      {"ab cd", {103, 70}, 3},
      {"ab cd", {108, 70}, 4},
      {"ab cd", {115, 70}, 5},
      {"ab cd", {103, 55}, 0},
      {"ab cd", {128, 55}, 3},
      {"ab cd", {103, 100}, 5},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.point.x) + "," +
                 std::to_string(c.point.y));
    EXPECT_EQ(font->GetIndexAt(c.point, c.text, rect), c.index);
  }
}

TEST_F(FontAlignTest, WrappedCursorAtALineEndStaysOnThatLine) {
  font->SetAlign(0);
  const CRect<int> rect(100, 50, 30, 60);
  EXPECT_EQ(font->GetCursorPosition(3, "ab cd", rect), CVector2<int>(130, 50));
  EXPECT_EQ(font->GetCursorPosition(4, "ab cd", rect), CVector2<int>(110, 62));
  EXPECT_EQ(font->GetCursorPosition(99, "ab cd", rect), CVector2<int>(120, 62));
  EXPECT_EQ(font->GetCursorPosition(0, "", rect), CVector2<int>(100, 50));
}

TEST_F(FontAlignTest, LayoutsEndWithoutALineHeight) {
  font->SetLineHeightPixels(0);
  const CRect<int> rect(0, 0, 25, 30);
  for (int kind = 0; kind < 4; ++kind) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(Lines(kind, "abc de", rect), "");
  }
  font->SetAlign(0);
  EXPECT_EQ(font->GetCursorPosition(5, "abc de", rect), CVector2<int>(0, 0));
  EXPECT_EQ(font->GetIndexAt(CVector2<int>(5, 5), "abc de", rect), 0);
  // With a line height, a cursor beyond a line that takes nothing ends too.
  font->SetLineHeightPixels(12);
  EXPECT_EQ(font->GetCursorPosition(4, "abc de", rect), CVector2<int>(0, 12));
}

}  // namespace

/*
 * Tests CFont through the end positions it returns, the widths it measures and the blits it causes
 * on a recording graphics layer. The drawing tests read the log back as text lines or as
 * destination rectangles. ShakingFontTest puts a fake clock behind the global timer, so that the
 * age of a shake pattern can be stepped by the millisecond. The remaining tests cover fonts that
 * lack an image or alignment, replacing an alignment, copying a font, and building one from a file
 * of glyph widths.
 */
#include "vemo/gfx/font.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fonttesting.h"
#include "vemo/utils/timer/fakeclock.h"
#include "vemo/utils/timer/globalapptimer.h"
#include "vemo/utils/timer/globaltimerimpl.h"

using vemo::CFont;
using vemo::CRect;
using vemo::CVector2;
using vemo_test::CDrawRecord;

namespace {

// gfx is declared first because font and screen are made from it: members are built in declaration
// order and destroyed in reverse, so it outlives the font. screen is a plain pointer from the
// factory, and the fixture does not delete it.
class FontTest : public ::testing::Test {
 protected:
  FontTest() : font(vemo_test::MakeTestFont(&gfx)), screen(gfx.factory.Make("screen", 640, 480)) {}

  vemo_test::CScalingGfx gfx;
  std::unique_ptr<CFont> font;
  vemo_test::CRecordingPixel* screen;
};

TEST_F(FontTest, DrawAtWalksSpacesTabsNewlinesAndMissingGlyphs) {
  struct Case {
    // A byte escape followed by a letter is split into two literals, since \x01b would be read as
    // the single byte 0x1b.
    const char* text;
    CVector2<int> end;
    // One entry per drawn line as y@x:text, joined by " | ". A newline takes the pen back to the
    // starting x and down 12, so "cd e" starts at 5 on y = 19 and ends at 5 + 4 * 10 = 45.
    const char* lines;
  };
  // Byte 1 has no glyph: nothing drawn, no advance.
  const Case kCases[] = {
      {"ab", {25, 7}, "7@5:ab"},
      {"a b", {35, 7}, "7@5:a b"},
      {"a\tb", {65, 7}, "7@5:a    b"},
      {"ab\ncd e", {45, 19}, "7@5:ab | 19@5:cd e"},
      {"a\x01"
       "b",
       {25, 7},
       "7@5:ab"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    gfx.log.Clear();
    EXPECT_EQ(font->DrawAt(screen, c.text, 5, 7), c.end);
    EXPECT_EQ(vemo_test::LinesDrawn(gfx.log), c.lines);
    // A null target lays out the same way.
    EXPECT_EQ(font->DrawAt(nullptr, c.text, 5, 7), c.end);
  }
}

// Empty text returns (0, 0), not the pen position (30, 40) that was passed in.
TEST_F(FontTest, EmptyTextEndsAtTheOriginAndMeasuresZero) {
  EXPECT_EQ(font->DrawAt(screen, "", 30, 40), CVector2<int>(0, 0));
  EXPECT_EQ(font->GetTextWidth(""), 0);
  EXPECT_TRUE(gfx.log.Blits().empty());
}

TEST_F(FontTest, WidthMatchesTheDrawnAdvanceButCountsATabAsItsOwnGlyph) {
  EXPECT_EQ(font->GetTextWidth("ab cd"), font->DrawAt(nullptr, "ab cd", 0, 0).x);
  // The tab has no glyph here and measures 0, leaving 2 * 10. Drawing advances it by four spaces
  // instead: 10 + 40 + 10 = 60.
  EXPECT_EQ(font->GetTextWidth("a\tb"), 20);
  EXPECT_EQ(font->DrawAt(nullptr, "a\tb", 0, 0).x, 60);
}

TEST_F(FontTest, GlyphsStandOnTheLineBottomAndTallOnesStartAtThePen) {
  // A glyph is moved down by the line height less its own height, 12 - 6 = 6, so 's' lands at y =
  // 106. For 't' that would be 12 - 20 = -8, which is held at 0, so it reaches below the line
  // rather than above the pen.
  font->SetGlyph('s', CRect<int>(0, 0, 10, 6));
  font->SetGlyph('t', CRect<int>(0, 0, 10, 20));
  font->DrawChar(screen, 's', 0, 100);
  font->DrawChar(screen, 't', 0, 100);
  const auto blits = gfx.log.Blits();
  ASSERT_EQ(blits.size(), 2u);
  EXPECT_EQ(blits[0].destinationRect, CRect<int>(0, 106, 10, 6));
  EXPECT_EQ(blits[1].destinationRect, CRect<int>(0, 100, 10, 20));
}

TEST_F(FontTest, ScaleHalvesOntoTheImageAndScalesAdvances) {
  auto* image = static_cast<vemo_test::CScalablePixel*>(font->GetImage());
  // SetScale gives the image half of the font's scale, and an advance is the glyph width times
  // both: 10 * 2 * 1 = 20 here, 10 * 1 * 0.5 = 5 further down.
  font->SetScale(2.0f);
  EXPECT_EQ(image->GetScale(), CVector2<float>(1.0f, 1.0f));
  EXPECT_EQ(font->DrawChar(nullptr, 'a', 0, 0), 20);
  EXPECT_EQ(font->GetLineHeight(), 12);
  font->SetScale(1.0f);
  EXPECT_EQ(image->GetScale(), CVector2<float>(0.5f, 0.5f));
  // The image's half scale halves advances, widths and the line height.
  EXPECT_EQ(font->DrawChar(nullptr, 'a', 0, 0), 5);
  EXPECT_EQ(font->GetTextWidth("ab"), 10);
  EXPECT_EQ(font->GetLineHeight(), 6);
}

TEST_F(FontTest, LetterSpacingScalesInAdvancesButNotInWidths) {
  font->SetLetterSpacing(3);
  font->SetScale(1.5f);
  // Must follow SetScale, which has just set the image to 0.75. At 1 the font's own scale is the
  // only factor left in the sums below.
  font->GetImage()->SetScale(1.0f, 1.0f);
  // Advance: trunc(3 * 1.5) + trunc(10 * 1.5) = 4 + 15; width: trunc(15 + 3).
  EXPECT_EQ(font->DrawChar(nullptr, 'a', 0, 0), 19);
  EXPECT_EQ(font->GetTextWidth("a"), 18);
}

class ShakingFontTest : public FontTest {
 protected:
  ShakingFontTest() : clock(vemo::testing::InstallFakeClock(5000)) { font->SetShaking(true); }
  // The clock is installed globally, so it is taken out here rather than left in place for the
  // tests that follow.
  ~ShakingFontTest() override { vemo::SetGlobalTimerImpl(nullptr); }

  // The log is cleared first, so the result holds this draw alone, one record per glyph.
  std::vector<CDrawRecord> DrawText() {
    gfx.log.Clear();
    font->DrawAt(screen, "abc", 40, 60);
    return gfx.log.Blits();
  }
  vemo::testing::CFakeClock* clock;
};

TEST_F(ShakingFontTest, PatternHoldsFor175MillisecondsOfApplicationTime) {
  DrawText();  // the first draw takes a seed
  const int seed = font->GetShakeSeed();
  const auto first = DrawText();
  clock->Advance(175);
  const auto second = DrawText();
  EXPECT_EQ(font->GetShakeSeed(), seed);
  ASSERT_EQ(first.size(), 3u);
  ASSERT_EQ(second.size(), 3u);
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].destinationRect, second[i].destinationRect);
    EXPECT_EQ(first[i].rotation, second[i].rotation);
    // Shaking moves the picture by up to 2 pixels each way but not the pen, which still advances
    // 10 per glyph: 40, 50, 60.
    const int pen = 40 + 10 * static_cast<int>(i);
    EXPECT_GE(first[i].destinationRect.x, pen - 2);
    EXPECT_LE(first[i].destinationRect.x, pen + 2);
    EXPECT_GE(first[i].destinationRect.y, 58);
    EXPECT_LE(first[i].destinationRect.y, 62);
    EXPECT_GE(first[i].rotation, -15.0f);
    EXPECT_LE(first[i].rotation, 15.0f);
  }
  // The limit is inclusive: the pattern still holds at 175 ms and is renewed at 176.
  clock->Advance(1);
  DrawText();
  // A new seed (the generator repeating itself is a 1 in 99000 chance).
  EXPECT_NE(font->GetShakeSeed(), seed);
  // The image is upright again after every glyph.
  EXPECT_EQ(static_cast<vemo_test::CRecordingPixel*>(font->GetImage())->GetRotation(), 0.0f);
}

// The seed is renewed by drawing, not by time passing: 1000 ms is far beyond the 175 ms limit, yet
// measuring leaves the seed as it was.
TEST_F(ShakingFontTest, SeedIsNotRenewedWhileTheFontDoesNotDraw) {
  DrawText();
  const int seed = font->GetShakeSeed();
  clock->Advance(1000);
  font->GetTextWidth("abc");
  EXPECT_EQ(font->GetShakeSeed(), seed);
}

TEST_F(FontTest, FontWithoutImageOrAlignmentStillLaysOut) {
  CFont bare;
  bare.SetGlyph('a', CRect<int>(0, 0, 7, 9));
  bare.SetLineHeightPixels(9);
  EXPECT_EQ(bare.GetAlign(), nullptr);
  // Without an alignment the rectangle is ignored and the text starts at the given point: 3 + 2 *
  // 7 = 17.
  EXPECT_EQ(bare.DrawAligned(screen, "aa", CRect<int>(0, 0, 5, 5), CVector2<int>(3, 4)),
            CVector2<int>(17, 4));
  EXPECT_EQ(bare.GetTextWidth("aa"), 14);
  EXPECT_EQ(bare.GetCursorPosition(1, "aa", CRect<int>()), CVector2<int>(0, 0));
  EXPECT_EQ(bare.GetIndexAt(CVector2<int>(1, 1), "aa", CRect<int>(0, 0, 50, 50)), 0);
  EXPECT_TRUE(gfx.log.Blits().empty());
}

TEST_F(FontTest, SetAlignReplacesTheAlignmentAndRefusesUnknownKinds) {
  EXPECT_EQ(font->SetAlign(3)->GetAlignType(), 3);
  // Kinds run from 0 to 3. An unknown kind does not keep the previous alignment: the font is left
  // with none.
  EXPECT_EQ(font->SetAlign(4), nullptr);
  EXPECT_EQ(font->GetAlign(), nullptr);
  EXPECT_EQ(font->SetAlign(-1), nullptr);
}

TEST_F(FontTest, CloneCopiesGlyphsAndMetricsWithItsOwnImageAndFreshAlignment) {
  font->SetAlign(vemo::IFontAlign::kAlignRight);
  font->SetName("fonts/test.ogf");
  font->SetLetterSpacing(2);
  font->SetSingleLine(true);
  std::unique_ptr<CFont> copy(font->Clone());
  EXPECT_NE(copy->GetImage(), font->GetImage());
  EXPECT_TRUE(gfx.factory.IsLive(copy->GetImage()));
  EXPECT_EQ(copy->GetGlyph('q'), font->GetGlyph('q'));
  EXPECT_EQ(copy->GetLineHeightPixels(), 12);
  EXPECT_EQ(copy->GetSpaceWidth(), 10);
  EXPECT_EQ(copy->GetLetterSpacing(), 2);
  EXPECT_TRUE(copy->IsSingleLine());
  EXPECT_EQ(copy->GetName(), "fonts/test.ogf");
  ASSERT_NE(copy->GetAlign(), nullptr);
  EXPECT_NE(copy->GetAlign(), font->GetAlign());
  EXPECT_EQ(copy->GetAlign()->GetAlignType(), vemo::IFontAlign::kAlignRight);
  // A chain of copies, each replacing the last, leaks nothing.
  const int live = gfx.factory.LiveCount();
  // reset gets its argument first, so each copy is cloned from the previous one before that one is
  // deleted.
  for (int i = 0; i < 5; ++i) copy.reset(copy->Clone());
  EXPECT_EQ(gfx.factory.LiveCount(), live);
}

TEST_F(FontTest, GridFontReadsOneWidthBytePerGlyph) {
  gfx.factory.AddImage("grid.png", 256, 256);
  // A glyph's width is its byte plus one: 7 gives 8, and the 3 stored for the space gives 4.
  std::string widths(256, '\x07');
  widths[' '] = 3;
  const std::string full = vemo_test::WriteFile("grid_widths", widths);
  CFont grid(full, "grid.png");
  EXPECT_EQ(grid.GetName(), full);
  // The 256 x 256 image holds 16 x 16 cells in code order. 'A' is 65 = 4 * 16 + 1, so row 4,
  // column 1.
  EXPECT_EQ(grid.GetGlyph('A'), CRect<int>(16, 64, 8, 16));
  EXPECT_EQ(grid.GetSpaceWidth(), 4);
  EXPECT_EQ(grid.GetLineHeightPixels(), 16);
  ASSERT_NE(grid.GetAlign(), nullptr);
  EXPECT_EQ(grid.GetAlign()->GetAlignType(), 0);

  // A short file: the missing bytes read as 255, glyphs 256 wide.
  CFont shortGrid(vemo_test::WriteFile("grid_short", "\x01\x02"), "grid.png");
  // Glyph 1 takes the second byte, 2, and is 3 wide; the file ends before glyph 2.
  EXPECT_EQ(shortGrid.GetGlyph(1), CRect<int>(16, 0, 3, 16));
  EXPECT_EQ(shortGrid.GetGlyph(2), CRect<int>(32, 0, 256, 16));

  CFont missing(vemo_test::TempPath("no_such_widths"), "grid.png");
  EXPECT_EQ(missing.GetGlyph('A'), CRect<int>());
  EXPECT_EQ(missing.GetSpaceWidth(), 0);
}

}  // namespace

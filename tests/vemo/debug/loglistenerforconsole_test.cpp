// The console log listener: which lines it keeps, how it measures them, when
// it repaints, where it paints, and lines that arrive from another thread
// while the main thread paints.
#include "vemo/debug/loglistenerforconsole.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "support/recordingpixel.h"
#include "vemo/gfx/font.h"
#include "vemo/gfx/systemfontloader.h"
#include "vemo/utils/log/log.h"

namespace {

using vemo::CLogListenerForConsole;
using vemo::CRect;

constexpr int kLine = 15;  // the built-in font's line height

class ConsoleListenerTest : public ::testing::Test {
 protected:
  void SetUp() override { vemo::CSystemFontLoader loader(&font); }

  std::vector<int> Heights() {
    std::vector<int> heights;
    for (const auto& line : listener.GetLines()) heights.push_back(line.height);
    return heights;
  }
  std::vector<int> Tops() {
    std::vector<int> tops;
    for (const auto& line : listener.GetLines()) tops.push_back(line.y);
    return tops;
  }
  // The rows of the surface that hold any ink.
  static std::vector<bool> InkRows(vemo::IPixel* surface) {
    std::vector<bool> rows(surface->GetHeight(), false);
    for (int y = 0; y < surface->GetHeight(); ++y)
      for (int x = 0; x < surface->GetWidth() && !rows[y]; ++x)
        rows[y] = surface->GetPixel(x, y).a != 0;
    return rows;
  }

  vemo_test::CRecordingGfx gfx;
  vemo::CFont font;
  CLogListenerForConsole listener;
};

TEST_F(ConsoleListenerTest, KeepsDebugAndHigherLinesAndDropsGroupMarkers) {
  struct KeepCase {
    int minimum;
    int type;
    bool kept;
  };
  const KeepCase kCases[] = {
      {0, -2, false}, {0, -1, false}, {0, 0, true},  {0, 1, true},
      {0, 2, true},   {0, 3, true},   {2, 1, false}, {2, 2, true},
  };
  for (const KeepCase& c : kCases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " from " + std::to_string(c.minimum));
    CLogListenerForConsole fresh;
    fresh.SetMinimumType(c.minimum);
    fresh.OnLog("line\n", c.type);
    ASSERT_EQ(fresh.GetLines().size(), c.kept ? 1u : 0u);
    if (c.kept) {
      EXPECT_EQ(fresh.GetLines()[0].text, "line\n") << "kept as received";
      EXPECT_EQ(fresh.GetLines()[0].type, c.type);
    }
  }
}

TEST_F(ConsoleListenerTest, LinesCountOnePixelWithoutAFontAndAreMeasuredAgainWithOne) {
  listener.OnLog("one\n", 1);
  listener.OnLog("two\n", 3);
  listener.OnLog("three\n", 0);
  EXPECT_EQ(Heights(), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(listener.GetTotalHeight(), 3);

  listener.SetFont(&font);
  EXPECT_EQ(Heights(), (std::vector<int>{kLine, kLine, kLine}));
  EXPECT_EQ(Tops(), (std::vector<int>{0, kLine, 2 * kLine}));
  EXPECT_EQ(listener.GetTotalHeight(), 3 * kLine);

  listener.SetFont(nullptr);
  EXPECT_EQ(listener.GetTotalHeight(), 3);
}

TEST_F(ConsoleListenerTest, ALineMeasuredZeroHighHidesNoOtherLine) {
  listener.SetFont(&font);
  // Without a line end the font's pen does not move down: 0 rows.
  listener.OnLog("no end", 1);
  listener.OnLog("next\n", 1);
  listener.OnLog("two\nrows\n", 1);
  ASSERT_EQ(listener.GetLines().size(), 3u);
  EXPECT_EQ(Heights(), (std::vector<int>{1, kLine, 2 * kLine}));
  EXPECT_EQ(Tops(), (std::vector<int>{0, 1, 1 + kLine}));
  EXPECT_EQ(listener.GetLines()[1].text, "next\n");
}

TEST_F(ConsoleListenerTest, DrawPaintsOnlyOnAChangeOrWhenForced) {
  listener.SetFont(&font);
  listener.OnLog("alpha\n", 1);
  vemo::IPixel* surface = gfx.factory.NewBuffer(200, 60);
  const CRect<int> view(0, kLine - 60, 200, 60);

  struct DrawCase {
    const char* what;
    CRect<int> view;
    bool force;
    bool painted;
  };
  const DrawCase kCases[] = {
      {"first", view, false, true},
      {"same view", view, false, false},
      {"forced", view, true, true},
      {"same view again", view, false, false},
      {"moved view", CRect<int>(0, 0, 200, 60), false, true},
  };
  for (const DrawCase& c : kCases) {
    SCOPED_TRACE(c.what);
    gfx.log.Clear();
    EXPECT_EQ(listener.Draw(surface, c.view, c.force), c.painted);
    EXPECT_EQ(gfx.log.Count(vemo_test::CDrawRecord::kClean), c.painted ? 1 : 0);
    EXPECT_FALSE(listener.IsDirty());
  }
  gfx.factory.FreeImage(surface);
}

TEST_F(ConsoleListenerTest, ALineLoggedIntoTheShownPartMakesItDirtyAndOneFarBelowDoesNot) {
  listener.SetFont(&font);
  for (int i = 0; i < 40; ++i) listener.OnLog("line " + std::to_string(i) + "\n", 1);
  vemo::IPixel* surface = gfx.factory.NewBuffer(200, 60);

  // The view ends at the end of the text: the next line lies in it.
  const CRect<int> atEnd(0, 40 * kLine - 60, 200, 60);
  listener.Draw(surface, atEnd, false);
  listener.OnLog("new at the end\n", 1);
  EXPECT_TRUE(listener.IsDirty());
  EXPECT_TRUE(listener.Draw(surface, CRect<int>(0, 41 * kLine - 60, 200, 60), false));

  // A view at the top: the new line is far below it.
  const CRect<int> atTop(0, 0, 200, 60);
  listener.Draw(surface, atTop, false);
  listener.OnLog("far below\n", 1);
  EXPECT_FALSE(listener.IsDirty());
  EXPECT_FALSE(listener.Draw(surface, atTop, false));
  gfx.factory.FreeImage(surface);
}

TEST_F(ConsoleListenerTest, AChangedViewWidthMeasuresEveryLineAgain) {
  font.SetAlign(0);  // left-aligned: lines with spaces wrap at the width
  listener.SetFont(&font);
  listener.OnLog("aaaa bbbb cccc dddd\n", 1);
  listener.OnLog("short\n", 1);
  vemo::IPixel* surface = gfx.factory.NewBuffer(400, 100);
  listener.Draw(surface, CRect<int>(0, 0, 400, 100), false);
  const std::vector<int> wide = Heights();
  listener.Draw(surface, CRect<int>(0, 0, 50, 100), false);
  const std::vector<int> narrow = Heights();
  EXPECT_GT(narrow[0], wide[0]) << "the long line wraps in the narrow view";
  EXPECT_EQ(Tops()[1], narrow[0]);
  EXPECT_EQ(listener.GetTotalHeight(), narrow[0] + narrow[1]);
  EXPECT_EQ(listener.GetLastView().w, 50);
  gfx.factory.FreeImage(surface);
}

TEST_F(ConsoleListenerTest, ShortTextSitsAtTheBottomAndTallTextShowsItsEnd) {
  listener.SetFont(&font);
  vemo::IPixel* surface = gfx.factory.NewBuffer(120, 60);
  listener.OnLog("first\n", 1);
  listener.OnLog("second\n", 1);
  // Two lines in a 60-row view: its top is 30 rows above the text.
  listener.Draw(surface, CRect<int>(0, 2 * kLine - 60, 120, 60), true);
  std::vector<bool> rows = InkRows(surface);
  for (int y = 0; y < 30; ++y) EXPECT_FALSE(rows[y]) << y;
  EXPECT_TRUE(std::find(rows.begin() + 30, rows.begin() + 45, true) != rows.begin() + 45);
  EXPECT_TRUE(std::find(rows.begin() + 45, rows.end(), true) != rows.end());

  // Ten lines: the view at the end shows the last four, the top rows too.
  for (int i = 0; i < 8; ++i) listener.OnLog("more\n", 1);
  listener.Draw(surface, CRect<int>(0, 10 * kLine - 60, 120, 60), false);
  rows = InkRows(surface);
  for (int band = 0; band < 4; ++band)
    EXPECT_TRUE(std::find(rows.begin() + band * kLine, rows.begin() + (band + 1) * kLine, true) !=
                rows.begin() + (band + 1) * kLine)
        << band;
  gfx.factory.FreeImage(surface);
}

// The view's top falls inside a line (the view's bottom is the text's end):
// that line is left out, so the top shows a whole line and not the lower
// half of one.
TEST_F(ConsoleListenerTest, ALineCutByTheViewsTopIsLeftOutAndTheRestMovesUp) {
  listener.SetFont(&font);
  vemo::IPixel* surface = gfx.factory.NewBuffer(120, 50);
  for (int i = 0; i < 10; ++i) listener.OnLog("Mgq\n", 1);
  // 150 rows of text, 50 shown: the view starts 10 rows into the seventh.
  listener.Draw(surface, CRect<int>(0, 10 * kLine - 50, 120, 50), true);
  const std::vector<bool> rows = InkRows(surface);
  for (int y = 0; y < 3; ++y) EXPECT_FALSE(rows[y]) << y;
  for (int band = 0; band < 3; ++band)
    EXPECT_TRUE(std::find(rows.begin() + band * kLine, rows.begin() + (band + 1) * kLine, true) !=
                rows.begin() + (band + 1) * kLine)
        << band;
  for (int y = 3 * kLine; y < 50; ++y) EXPECT_FALSE(rows[y]) << y;
  gfx.factory.FreeImage(surface);
}

TEST_F(ConsoleListenerTest, AViewBelowTheTextOrWithoutHeightPaintsNothing) {
  listener.SetFont(&font);
  listener.OnLog("only\n", 1);
  vemo::IPixel* surface = gfx.factory.NewBuffer(120, 60);
  EXPECT_TRUE(listener.Draw(surface, CRect<int>(0, 500, 120, 60), false));
  EXPECT_TRUE(listener.Draw(surface, CRect<int>(0, 0, 120, 0), true));
  for (bool ink : InkRows(surface)) EXPECT_FALSE(ink);
  gfx.factory.FreeImage(surface);
}

// Lines logged by another thread while the main thread paints all arrive, in
// the order the log finished them.
TEST_F(ConsoleListenerTest, LinesFromAnotherThreadArriveWholeAndInOrderWhilePainting) {
  listener.SetFont(&font);
  vemo::CLog* log = vemo::CLog::GetSingletonPtr();
  log->AddListener(&listener);
  vemo::IPixel* surface = gfx.factory.NewBuffer(300, 180);
  constexpr int kCount = 10000;
  std::thread writer([log] {
    for (int i = 0; i < kCount; ++i) *log << "worker " << i << std::endl;
  });
  int paints = 0;
  for (;;) {
    const int total = listener.GetTotalHeight();
    listener.Draw(surface, CRect<int>(0, total - 180, 300, 180), false);
    ++paints;
    gfx.log.Clear();
    const auto& lines = listener.GetLines();
    const bool done =
        !lines.empty() && lines.back().text == "worker " + std::to_string(kCount - 1) + "\n";
    if (done) break;
    std::this_thread::yield();
  }
  writer.join();
  log->RemoveListener(&listener);

  int next = 0;
  for (const auto& line : listener.GetLines()) {
    if (line.text.rfind("worker ", 0) != 0) continue;
    ASSERT_EQ(line.text, "worker " + std::to_string(next) + "\n");
    ++next;
  }
  EXPECT_EQ(next, kCount);
  EXPECT_GT(paints, 0);
  gfx.factory.FreeImage(surface);
}

TEST(ConsoleWrap, RowsBreakAtTheLastBlankOrInsideAWordWiderThanTheRow) {
  // Every glyph 10 wide, a blank 10: a row of 45 holds four characters.
  vemo::CFont font;
  for (int c = 'a'; c <= 'z'; ++c) font.SetGlyph(static_cast<unsigned char>(c), CRect<int>(0, 0, 10, 10));
  font.SetSpaceWidth(10);
  struct Case {
    const char* text;
    int width;
    const char* wrapped;
  };
  const Case kCases[] = {
      {"abcd", 45, "abcd"},
      {"ab cd ef\n", 45, "ab\ncd\nef\n"},
      {"abc defgh\n", 45, "abc\ndefg\nh\n"},
      {"abcdefghij", 45, "abcd\nefgh\nij"},
      {"ab\ncd ef gh", 55, "ab\ncd ef\ngh"},
      {"ab  cd", 45, "ab \ncd"},
      {"a", 5, "a"},
      {"abc", 5, "a\nb\nc"},
      {"abc def", 0, "abc def"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(vemo::WrapToWidth(font, c.text, c.width), c.wrapped);
  }
  // A long line of the console: no row wider than the width.
  const std::string line(200, 'm');
  const std::string wrapped = vemo::WrapToWidth(font, line, 395);
  size_t start = 0;
  int rows = 0;
  while (start <= wrapped.size()) {
    const size_t end = std::min(wrapped.find('\n', start), wrapped.size());
    EXPECT_LE(font.DrawAt(nullptr, wrapped.substr(start, end - start), 0, 0).x, 395);
    ++rows;
    start = end + 1;
  }
  EXPECT_EQ(rows, 6);
  font.SetAlign(0);
  EXPECT_EQ(vemo::WrapToWidth(font, "ab cd ef", 45), "ab cd ef") << "the alignment lays it out";
}

}  // namespace

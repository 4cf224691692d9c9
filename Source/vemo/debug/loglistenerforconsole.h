// CLogListenerForConsole: the developer console's copy of the log. One
// instance (GetConsoleLogListener) is registered with the log before main
// runs and lives until exit; it keeps every line of type 0 (debug) or more,
// measures each in the console font, and, as the drawer of the console
// widget's text sprite, paints the lines that lie in the sprite's view.
//
// What a caller must know:
//  - Any thread may log. OnLog only queues the line under a lock of its own;
//    the main thread takes the queued lines in the order the log finished
//    them before it measures, paints or answers anything. Everything but
//    OnLog is main-thread only.
//  - No kept line is lost: lines stay in arrival order and each is at least
//    one pixel row high (a line that measures 0 does not hide the next).
//  - The font is not owned; the console widget sets it and clears it before
//    it deletes the font. Without a font every line counts one pixel and
//    nothing is painted.
//  - Lines are laid out 4 pixels in from the view's left and right edges.
//  - When the whole text is shorter than the view, the lines are painted at
//    the bottom of the view, as they stand once the text is taller.
#pragma once

#include <array>

#include <atomic>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "vemo/gfx/lotsatextsprite.h"
#include "vemo/utils/log/loglistener.h"
#include "vemo/utils/rect/rect.h"

namespace vemo {

class CFont;
class IPixel;

// The pen advance of each byte as a font draws it (MeasureGlyphAdvances).
using CGlyphAdvances = std::array<int, 256>;

class CLogListenerForConsole : public ILogListener, public ILotsATextDrawer {
 public:
  struct CLine {
    int y = 0;       // top of the line in the text, 0 for the first line
    int height = 1;  // pixels, at least 1
    int type = 0;    // the log type
    std::string text;
  };

  CLogListenerForConsole() = default;
  ~CLogListenerForConsole() override = default;

  CLogListenerForConsole(const CLogListenerForConsole&) = delete;
  CLogListenerForConsole& operator=(const CLogListenerForConsole&) = delete;

  // Any thread: queues one finished log line unless its type is too low.
  void OnLog(const std::string& text, int type) override;
  int GetTotalHeight() override;
  bool Draw(IPixel* surface, const CRect<int>& view, bool force) override;
  // Stores the font (null allowed) and measures every line again.
  virtual void SetFont(CFont* font);

  void Relayout();
  CFont* GetFont() const { return myFont; }
  void SetMinimumType(int type) { myMinimumType = type; }
  int GetMinimumType() const { return myMinimumType; }

  // The kept lines and state, with the queued lines taken first.
  const std::vector<CLine>& GetLines();
  bool IsDirty();
  CRect<int> GetLastView() const { return myLastView; }

  // Main thread: moves the queued lines into the kept ones.
  void TakeQueuedLines();

 private:
  void Keep(std::string text, int type);
  int Measure(const std::string& text) const;
  // The text wrapped at `width` in the font (as it is for an aligned font).
  std::string Wrapped(const std::string& text, int width) const;
  // The index of the first line to paint for a view whose top is `top`:
  // the line that holds it, 0 when the top lies above the text, the line
  // count when below.
  size_t FirstLineAt(int top) const;

  std::atomic<int> myMinimumType{0};
  bool myDirty = true;
  CRect<int> myLastView;
  CFont* myFont = nullptr;
  // Measured once per font: wrapping runs for every drawn line.
  CGlyphAdvances myAdvances{};
  std::vector<CLine> myLines;
  int myTotalHeight = 0;

  std::mutex myQueueMutex;
  std::vector<std::pair<std::string, int>> myQueue;
};

// The console log listener of the process (made before main runs; null after
// the exit handler removed it).
CLogListenerForConsole* GetConsoleLogListener();

// The text with line breaks put in so that no row drawn in `font` (without
// an alignment) is wider than `width`: at the last blank before the edge,
// or inside a word that is wider than the row by itself. Rows hold at least
// one character; the text's own breaks stay. Without a width (no view yet),
// or for a font with an alignment (which lays its rows out itself), the
// text comes back as it is.
std::string WrapToWidth(CFont& font, const std::string& text, int width);

CGlyphAdvances MeasureGlyphAdvances(CFont& font);
// WrapToWidth with the advances measured beforehand (a font with an
// alignment is not wrapped by the caller).
std::string WrapToWidth(const CGlyphAdvances& advances, const std::string& text, int width);

}  // namespace vemo

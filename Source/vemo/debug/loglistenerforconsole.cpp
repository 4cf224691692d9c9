#include "vemo/debug/loglistenerforconsole.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "vemo/gfx/font.h"
#include "vemo/gfx/pixel.h"
#include "vemo/utils/log/log.h"

namespace vemo {

namespace {

// A laid-out line is measured in a rectangle this tall.
constexpr int kLayoutHeight = 200;
// Lines keep this many pixels from the left and right edges of the view, so
// that they stand clear of the window's frame.
constexpr int kSideMargin = 4;

int TextWidth(int viewWidth) {
  return std::max(0, viewWidth - 2 * kSideMargin);
}

CLogListenerForConsole* g_consoleListener = nullptr;

void RemoveConsoleListenerAtExit() {
  CLogListenerForConsole* listener = g_consoleListener;
  g_consoleListener = nullptr;
  // Only a log that still exists is told; asking for one would make it anew.
  if (CLog::HasInstance()) CLog::GetSingletonPtr()->RemoveListener(listener);
  delete listener;
}

struct SConsoleListenerRegistration {
  SConsoleListenerRegistration() {
    if (g_consoleListener != nullptr) return;
    g_consoleListener = new CLogListenerForConsole;
    CLog::GetSingletonPtr()->AddListener(g_consoleListener);
    std::atexit(&RemoveConsoleListenerAtExit);
  }
};

const SConsoleListenerRegistration s_registration;

int ClampToInt(long long value) {
  return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, value)));
}

}  // namespace

CGlyphAdvances MeasureGlyphAdvances(CFont& font) {
  CGlyphAdvances advances{};
  for (int c = 0; c < 256; ++c) {
    const std::string one(1, static_cast<char>(c));
    advances[c] = c == '\n' ? 0 : std::max(0, font.DrawAt(nullptr, one, 0, 0).x);
  }
  return advances;
}

std::string WrapToWidth(CFont& font, const std::string& text, int width) {
  if (width <= 0 || font.GetAlign() != nullptr) return text;
  return WrapToWidth(MeasureGlyphAdvances(font), text, width);
}

std::string WrapToWidth(const CGlyphAdvances& advances, const std::string& text, int width) {
  if (width <= 0) return text;
  std::string wrapped;
  wrapped.reserve(text.size() + text.size() / 16);
  size_t lineStart = 0;  // in `wrapped`
  long long lineWidth = 0;
  // The last blank of the current row in `wrapped`.
  size_t blank = std::string::npos;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\n') {
      wrapped += ch;
      lineStart = wrapped.size();
      lineWidth = 0;
      blank = std::string::npos;
      continue;
    }
    const int advance = advances[c];
    const bool isBlank = c == ' ' || c == '\t';
    if (lineWidth + advance > width && wrapped.size() > lineStart && !isBlank) {
      if (blank != std::string::npos) {
        // Break at the last blank: the word moves down whole.
        wrapped[blank] = '\n';
        lineStart = blank + 1;
        lineWidth = 0;
        for (size_t i = lineStart; i < wrapped.size(); ++i)
          lineWidth += advances[static_cast<unsigned char>(wrapped[i])];
      } else {
        // A word wider than the row is cut where it reaches the edge.
        wrapped += '\n';
        lineStart = wrapped.size();
        lineWidth = 0;
      }
      blank = std::string::npos;
    }
    if (isBlank && wrapped.size() > lineStart) blank = wrapped.size();
    // Blanks at the start of a wrapped row are kept: they may be indentation.
    wrapped += ch;
    lineWidth += advance;
  }
  return wrapped;
}

CLogListenerForConsole* GetConsoleLogListener() {
  return g_consoleListener;
}

void CLogListenerForConsole::OnLog(const std::string& text, int type) {
  if (type < myMinimumType) return;
  std::lock_guard<std::mutex> lock(myQueueMutex);
  myQueue.emplace_back(text, type);
}

void CLogListenerForConsole::TakeQueuedLines() {
  std::vector<std::pair<std::string, int>> queued;
  {
    std::lock_guard<std::mutex> lock(myQueueMutex);
    queued.swap(myQueue);
  }
  // Measuring may log (a font's warning); that line is queued for the next
  // call, since the lock is no longer held.
  for (auto& line : queued) Keep(std::move(line.first), line.second);
}

int CLogListenerForConsole::Measure(const std::string& text) const {
  if (myFont == nullptr) return 1;
  const int width = TextWidth(myLastView.w);
  const CVector2<int> end = myFont->DrawInRect(nullptr, Wrapped(text, width),
                                               CRect<int>(kSideMargin, 0, width, kLayoutHeight));
  return std::max(1, end.y);
}

void CLogListenerForConsole::Keep(std::string text, int type) {
  const int height = Measure(text);
  if (myTotalHeight >= myLastView.y &&
      static_cast<long long>(myTotalHeight) <= static_cast<long long>(myLastView.y) + myLastView.h)
    myDirty = true;
  CLine line;
  line.y = myTotalHeight;
  line.height = height;
  line.type = type;
  line.text = std::move(text);
  myLines.push_back(std::move(line));
  myTotalHeight = ClampToInt(static_cast<long long>(myTotalHeight) + height);
}

int CLogListenerForConsole::GetTotalHeight() {
  TakeQueuedLines();
  return myTotalHeight;
}

const std::vector<CLogListenerForConsole::CLine>& CLogListenerForConsole::GetLines() {
  TakeQueuedLines();
  return myLines;
}

bool CLogListenerForConsole::IsDirty() {
  TakeQueuedLines();
  return myDirty;
}

void CLogListenerForConsole::SetFont(CFont* font) {
  TakeQueuedLines();
  myFont = font;
  if (myFont != nullptr) myAdvances = MeasureGlyphAdvances(*myFont);
  Relayout();
}

std::string CLogListenerForConsole::Wrapped(const std::string& text, int width) const {
  if (myFont == nullptr || myFont->GetAlign() != nullptr) return text;
  return WrapToWidth(myAdvances, text, width);
}

void CLogListenerForConsole::Relayout() {
  long long top = 0;
  for (CLine& line : myLines) {
    line.height = Measure(line.text);
    line.y = ClampToInt(top);
    top += line.height;
  }
  myTotalHeight = ClampToInt(top);
  myDirty = true;
}

size_t CLogListenerForConsole::FirstLineAt(int top) const {
  if (myLines.empty() || top < myLines.front().y) return 0;
  // The last line whose top is at or above `top`; lines are in order and at
  // least one row high, so their tops rise strictly.
  auto after = std::upper_bound(myLines.begin(), myLines.end(), top,
                                [](int y, const CLine& line) { return y < line.y; });
  const size_t index = static_cast<size_t>(after - myLines.begin()) - 1;
  const CLine& line = myLines[index];
  if (static_cast<long long>(top) >= static_cast<long long>(line.y) + line.height)
    return myLines.size();
  return index;
}

bool CLogListenerForConsole::Draw(IPixel* surface, const CRect<int>& view, bool force) {
  TakeQueuedLines();
  if (view.w != myLastView.w) {
    myLastView.w = view.w;
    Relayout();
  }
  if (!myDirty && view == myLastView && !force) return false;
  if (surface != nullptr)
    surface->Clean(CRect<int>(0, 0, surface->GetWidth(), surface->GetHeight()));
  myLastView = view;

  size_t index = FirstLineAt(view.y);
  if (index >= myLines.size() || view.h <= 0) {
    myDirty = false;
    return true;
  }
  // A line the view's top edge cuts is left out: the text starts with a
  // whole line and everything under it moves up by the cut part (leaving at
  // most one line's rows free at the bottom).
  long long origin = view.y;
  if (myLines[index].y < view.y && index + 1 < myLines.size()) {
    ++index;
    origin = myLines[index].y;
  }
  bool heightChanged = false;
  const long long viewBottom = origin + view.h;
  for (; index < myLines.size(); ++index) {
    CLine& line = myLines[index];
    const int top = ClampToInt(static_cast<long long>(line.y) - origin);
    int bottom = top + 1;
    if (myFont != nullptr) {
      const CRect<int> area(view.x + kSideMargin, top, TextWidth(view.w), kLayoutHeight);
      bottom = myFont->DrawInRect(surface, Wrapped(line.text, area.w), area).y;
      const int painted = std::max(1, ClampToInt(static_cast<long long>(bottom) - top));
      if (painted != line.height) {
        line.height = painted;
        heightChanged = true;
      }
    }
    if (static_cast<long long>(bottom) + origin >= viewBottom) break;
  }
  myDirty = false;
  if (heightChanged) Relayout();
  return true;
}

}  // namespace vemo

// CLotsATextSprite: a sprite that shows one window of a text far taller than
// itself, such as the whole log of a run. It owns a surface of exactly its own
// size and lets a drawer (ILotsATextDrawer) paint the visible part of the text
// into it. It is also a fake thread: at most every 100 ms (while the program
// window has the focus) it asks the drawer to repaint, and the drawer paints
// only when something it shows changed. Resizing and a new scroll position
// repaint at once.
//
// What a caller must know:
//  - The drawer is not owned and must outlive the sprite or be replaced
//    (SetDrawer(nullptr)) before it dies.
//  - The sprite is drawn in screen coordinates (no camera).
//  - Delete it like any sprite; its job leaves the scheduler with it.
// Main thread only.
#pragma once

#include "vemo/gfx/sprite.h"
#include "vemo/tasks/fakethread.h"
#include "vemo/utils/rect/rect.h"

namespace vemo {

class IPixel;

class ILotsATextDrawer {
 public:
  virtual ~ILotsATextDrawer() = default;
  // The height in pixels of all the text the drawer holds.
  virtual int GetTotalHeight() = 0;
  // Paints the part of the text inside `view` (text coordinates, y = 0 at the
  // top of the first line) onto `surface` (may be null). True when it
  // painted, false when it left the surface alone because nothing changed.
  virtual bool Draw(IPixel* surface, const CRect<int>& view, bool force) = 0;
};

class CLotsATextSprite : public CSprite, public CFakeThread {
 public:
  static constexpr int kRepaintInterval = 100;

  CLotsATextSprite(int width, int height);
  ~CLotsATextSprite() override;

  // Replaces the surface by a new one of the new size and repaints it.
  void Resize(int w, int h) override;
  // The job's step: RedrawText.
  void Update() override;
  // Asks the drawer to paint the view; marks the sprite dirty when it did.
  virtual void RedrawText();

  void SetDrawer(ILotsATextDrawer* drawer) { myDrawer = drawer; }
  ILotsATextDrawer* GetDrawer() const { return myDrawer; }
  // 1.0 shows the end of the text, 0 its start; a new value repaints at once.
  void SetScrollPosition(float position);
  float GetScrollPosition() const { return myScrollPosition; }
  // The window of the text shown: the sprite's size, its top from the scroll
  // position; a negative top when the whole text is shorter than the sprite.
  CRect<int> GetView();

 private:
  // The surface to paint, or null when the sprite has none to paint on.
  IPixel* Surface() const;

  ILotsATextDrawer* myDrawer = nullptr;
  float myScrollPosition = 1.0f;
};

}  // namespace vemo

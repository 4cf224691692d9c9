// CDesktopWidget: the root of the widget tree and the entry point of every ui
// event. The UI task makes it on first use, sizes it, hands it every mouse
// and key event and calls UpdateKeyRepeat once per frame; screens make their
// top-level widgets as its children.
//
// Beyond the widget base it
//  - sends mouse moves, presses and releases to the dragged widgets first,
//    wherever the pointer is;
//  - routes key events to the keyboard holder and repeats held keys to it
//    (after 650 ms, at most one pass every 26 ms);
//  - turns a left press into a focus request, and takes the focus away when
//    the press found no widget that takes focus;
//  - keeps its children inside its rectangle while clamping is on.
//
// What a caller must know:
//  - One instance at most (a static singleton); deleting it deletes the
//    whole widget tree, and the next use makes a fresh, empty desktop.
//  - While widgets do not use screen coordinates the desktop is a fixed
//    20480 x 15360 area at (-10240, -7680), and Resize does nothing.
//  - The held keys are the occupied key slots: a key-up without a key-down
//    changes nothing, and ReleaseHeldKeys forgets them all (the UI task
//    calls it when the window loses the focus, as key releases are not seen
//    then).
// Main thread only.
#pragma once

#include "vemo/designpatterns/singleton/staticsingleton.h"
#include "vemo/ui/widget.h"
#include "vemo/utils/timer/timer.h"

namespace vemo::ui {

class CDesktopWidget : public CWidget, public CStaticSingleton<CDesktopWidget> {
 public:
  static constexpr int kWorldX = -10240;
  static constexpr int kWorldY = -7680;
  static constexpr int kWorldWidth = 20480;
  static constexpr int kWorldHeight = 15360;

  class CKeyRepeat {
   public:
    static constexpr int kKeySlotCount = 324;

    struct CKeySlot {
      bool held = false;
      int downTime = 0;
      unsigned char character = 0;
    };

    CKeySlot keySlots[kKeySlotCount];
    CTimer timer;
    int lastRepeat = 0;
    int repeatStep = 25;
    int repeatDelay = 650;
    int heldCount = 0;
    bool clampChildren = true;
  };

  CDesktopWidget();
  ~CDesktopWidget() override;

  bool HandleEvent(IEvent& event) override;
  void ResizeXY(int width, int height) override;
  void Resize(const CVector2<int>& size) override;
  CRect<int> ConstrainChildRect(const CRect<int>& rect) override;

  // Sends the repeats of the keys held long enough; one pass at most every
  // repeat step.
  void UpdateKeyRepeat();
  // Milliseconds until UpdateKeyRepeat next looks at the held keys; ~0u
  // while no key is held.
  unsigned int MillisecondsUntilKeyRepeat() const;
  // Forgets every held key: none repeats until it goes down again.
  void ReleaseHeldKeys();
  int GetHeldKeyCount() const { return myKeyRepeat->heldCount; }
  void SetClampChildren(bool clamp) { myKeyRepeat->clampChildren = clamp; }

 private:
  void OnKeyDown(int key, unsigned char character);
  void OnKeyUp(int key);

  CKeyRepeat* myKeyRepeat;
};

// `rect` moved inside `bounds` (its size kept): left and top first, so a
// rectangle larger than the bounds ends on the right and bottom bounds.
CRect<int> ClampRectInside(const CRect<int>& rect, const CRect<int>& bounds);

}  // namespace vemo::ui

// CButtonWidget: the toolkit's push button. It shows its state through four
// named looks of its sprite ("mouse_over", "mouse_out", "mouse_button_down",
// "mouse_button_up"), reports a click when a press that began on it is
// released over it, a double click at a second press within 300 ms, and drags.
//
// A drag never moves the button: every pointer move reports through onDrag
// (dx, dy) the offset by which the button would have to move to keep the
// grabbed point under the pointer, and the release of a drag button reports
// onDragEnd. Whoever is connected moves the button (or its window).
//
// What a caller must know:
//  - onDrag takes a slot of two ints; onClick, onDragEnd and onDoubleClick
//    take slots without arguments.
//  - During a drag the button is in the dragged list and gets every mouse
//    move, press and release wherever the pointer is; deleting it takes it
//    out (the receiver base's destructor).
//  - A mask of 0 switches the matching behaviour off.
// Main thread only.
#pragma once

#include <string>

#include "vemo/ui/widget.h"
#include "vemo/utils/signalslot/signal.h"
#include "vemo/utils/timer/timer.h"

namespace vemo::ui {

class CButtonWidget : public CWidget {
 public:
  // Presses at most this long after the arming press complete a double click.
  static constexpr unsigned int kDoubleClickMilliseconds = 299;

  CButtonWidget();
  CButtonWidget(CWidget* parent, const CRect<int>& rect, bool relative, const std::string& name,
                const std::string& spriteFile);
  ~CButtonWidget() override;

  void OnMouseEvent(CMouseEvent& event) override;

  void SetClickButtons(unsigned int buttons) { clickButtons = buttons; }
  unsigned int GetClickButtons() const { return clickButtons; }
  void SetDoubleClickEnabled(bool enabled) { doubleClickEnabled = enabled; }
  bool IsDoubleClickEnabled() const { return doubleClickEnabled; }
  void SetDoubleClickButtons(unsigned int buttons) { doubleClickButtons = buttons; }
  unsigned int GetDoubleClickButtons() const { return doubleClickButtons; }
  void SetDraggable(bool draggable) { this->draggable = draggable; }
  bool IsDraggable() const { return draggable; }
  void SetDragButtons(unsigned int buttons) { dragButtons = buttons; }
  unsigned int GetDragButtons() const { return dragButtons; }
  void SetTag(const std::string& tag) { this->tag = tag; }
  std::string GetTag() const { return tag; }

  CSignal onClick;
  CSignal onDrag;
  CSignal onDragEnd;
  CSignal onDoubleClick;

 protected:
  // Plays the look on the sprite; nothing without one.
  void PlayLook(const char* look);
  // The event position in widget coordinates (through the camera unless
  // widgets use screen coordinates).
  static CVector2<int> PointerPosition(const CMouseEvent& event);
  // The drag offset for a move to `pointer`.
  CVector2<int> DragOffset(const CVector2<int>& pointer) const;
  // The drag start of a press; true when the press started a drag.
  void StartDragIfGrabbed(const CVector2<int>& pointer, unsigned int buttons);
  // The double-click rule of a press: true when it completes a double click.
  bool TakeDoubleClickPress(unsigned int buttons);
  // The drag end of a release; true when onDragEnd is to be emitted.
  bool EndDragOnRelease(unsigned int buttons);

  std::string tag;
  unsigned int clickButtons = 1;
  bool pressed = false;
  bool doubleClickEnabled = true;
  unsigned int doubleClickButtons = 1;
  CTimer doubleClickTimer;
  bool doubleClickArmed = false;
  bool draggable = false;
  unsigned int dragButtons = 1;
  bool dragging = false;
  int grabOffsetX = 0;
  int grabOffsetY = 0;
};

}  // namespace vemo::ui

/*
 * Turns mouse events into sprite looks and into click, double-click and drag signals. A press arms
 * the click, may start a drag and feeds the double-click timer; a release finishes what the press
 * began. Leaving the button cancels a pending click or double click but not a drag.
 */
#include "vemo/ui/buttonwidget.h"

#include "vemo/gfx/camera.h"
#include "vemo/ui/mouseevent.h"
#include "vemo/ui/uistate.h"

namespace vemo::ui {

CButtonWidget::CButtonWidget() {
  myLayoutMode = 2;
}

CButtonWidget::CButtonWidget(CWidget* parent, const CRect<int>& rect, bool relative,
                             const std::string& name, const std::string& spriteFile)
    : CWidget(parent, rect, relative, name, spriteFile) {
  myLayoutMode = 2;
}

CButtonWidget::~CButtonWidget() = default;

void CButtonWidget::PlayLook(const char* look) {
  if (mySprite) mySprite->PlayAnimation(look);
}

CVector2<int> CButtonWidget::PointerPosition(const CMouseEvent& event) {
  const CVector2<int> point(event.x, event.y);
  if (UsesScreenCoordinates()) return point;
  return Gfx::GetCamera()->InverseTransform(point);
}

CVector2<int> CButtonWidget::DragOffset(const CVector2<int>& pointer) const {
  // The grab offset is the button's position minus the pointer's at the press. Grabbed at x 130
  // with the button at 100, it is -30; a move to 150 gives -30 + 150 - 100 = 20. Once the owner
  // has moved the button to 120, the same pointer position gives 0, so offsets do not add up.
  return CVector2<int>(grabOffsetX + pointer.x - myRect.x, grabOffsetY + pointer.y - myRect.y);
}

void CButtonWidget::StartDragIfGrabbed(const CVector2<int>& pointer, unsigned int buttons) {
  if (!draggable || (buttons & dragButtons) == 0) return;
  dragging = true;
  grabOffsetX = myRect.x - pointer.x;
  grabOffsetY = myRect.y - pointer.y;
  AddDraggedWidget(this);
}

bool CButtonWidget::TakeDoubleClickPress(unsigned int buttons) {
  if (!doubleClickEnabled || (buttons & doubleClickButtons) == 0) return false;
  if (doubleClickArmed) {
    // The second press disarms whether or not it came in time, so three quick presses give one
    // double click and the third arms a new pair.
    doubleClickArmed = false;
    return doubleClickTimer.GetMilliseconds() <= kDoubleClickMilliseconds;
  }
  doubleClickTimer.Reset();
  doubleClickTimer.Resume();
  doubleClickArmed = true;
  return false;
}

bool CButtonWidget::EndDragOnRelease(unsigned int buttons) {
  if (!draggable || (buttons & dragButtons) == 0) return false;
  dragging = false;
  RemoveDraggedWidget(this);
  return true;
}

void CButtonWidget::OnMouseEvent(CMouseEvent& event) {
  const auto buttons = static_cast<unsigned int>(event.buttons);
  switch (event.type) {
    case IEvent::event_mouse_move:
      if (dragging) {
        const CVector2<int> offset = DragOffset(PointerPosition(event));
        onDrag.Emit(offset.x, offset.y);
      }
      break;
    case IEvent::event_mouse_leave:
      PlayLook("mouse_out");
      // Coming back before the release does not restore the click; it takes a new press.
      pressed = false;
      doubleClickArmed = false;
      break;
    case IEvent::event_mouse_enter:
      PlayLook("mouse_over");
      break;
    case IEvent::event_mouse_button_down:
      if ((buttons & clickButtons) != 0) {
        PlayLook("mouse_button_down");
        pressed = true;
      }
      StartDragIfGrabbed(PointerPosition(event), buttons);
      // Emitted last, when the press and drag state is already settled and no member is touched
      // afterwards.
      if (TakeDoubleClickPress(buttons)) onDoubleClick.Emit();
      break;
    case IEvent::event_mouse_button_up: {
      // A click slot may delete the button (a close button closing its
      // window); nothing of it is touched after that.
      const CWidgetGuard guard(*this);
      // The verdict is taken before the flag is cleared, so click slots already find the button
      // unpressed.
      const bool click = pressed && (buttons & clickButtons) != 0;
      pressed = false;
      if (click) {
        PlayLook("mouse_button_up");
        onClick.Emit();
        if (!guard.IsAlive()) return;
      }
      // One release can do both: with the default masks, a click on a draggable button emits
      // onClick first and then onDragEnd.
      if (EndDragOnRelease(buttons)) onDragEnd.Emit();
      break;
    }
    default:
      break;
  }
}

}  // namespace vemo::ui

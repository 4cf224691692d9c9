/*
 * Turns pointer events into looks and signals. A press with one of clickButtons sets pressed, and
 * a leave or a release clears it, so a click needs both ends over the button with no leave
 * between. The selected flag picks only the over and out looks; the press and release looks are
 * the same in both states.
 */
#include "vemo/ui/modifiedbuttonwidget.h"

#include "vemo/ui/mouseevent.h"

namespace vemo::ui {

CModifiedButtonWidget::CModifiedButtonWidget() = default;

CModifiedButtonWidget::CModifiedButtonWidget(CWidget* parent, const CRect<int>& rect, bool relative,
                                             const std::string& name, const std::string& spriteFile,
                                             const int& id)
    : CButtonWidget(parent, rect, relative, name, spriteFile), id(id) {}

CModifiedButtonWidget::~CModifiedButtonWidget() = default;

void CModifiedButtonWidget::SetSelected(bool selected) {
  // A change plays an out look even while the pointer is over the button; the over look comes with
  // the next enter.
  if (selected == this->selected) return;
  this->selected = selected;
  PlayLook(selected ? "select_mouse_out" : "mouse_out");
}

void CModifiedButtonWidget::OnMouseEvent(CMouseEvent& event) {
  const auto buttons = static_cast<unsigned int>(event.buttons);
  switch (event.type) {
    case IEvent::event_mouse_move:
      if (dragging) {
        // Two values, so that the two-int slots of a plain button's drag
        // reach these offsets too.
        const CVector2<int> offset = DragOffset(PointerPosition(event));
        onDrag.Emit(offset.x, offset.y);
      }
      break;
    case IEvent::event_mouse_leave:
      PlayLook(selected ? "select_mouse_out" : "mouse_out");
      // Coming back before the release does not revive the click. A running drag is left alone and
      // goes on outside the button.
      pressed = false;
      doubleClickArmed = false;
      onMouseOut.Emit(id);
      break;
    case IEvent::event_mouse_enter:
      PlayLook(selected ? "select_mouse_over" : "mouse_over");
      onMouseOver.Emit(id);
      break;
    case IEvent::event_mouse_button_down: {
      // Every slot may delete the button; nothing of it is touched after that.
      const CWidgetGuard guard(*this);
      if ((buttons & clickButtons) != 0) {
        PlayLook("mouse_button_down");
        pressed = true;
        onMouseDown.Emit(id);
        if (!guard.IsAlive()) return;
      }
      StartDragIfGrabbed(PointerPosition(event), buttons);
      if (TakeDoubleClickPress(buttons)) onDoubleClick.Emit(id);
      break;
    }
    case IEvent::event_mouse_button_up: {
      const CWidgetGuard guard(*this);
      // Worked out before pressed is cleared. The release of any button clears it, so with two
      // buttons held the first release decides whether there is a click.
      const bool click = pressed && (buttons & clickButtons) != 0;
      pressed = false;
      if (click) {
        PlayLook("mouse_button_up");
        onClick.Emit(id);
        if (!guard.IsAlive()) return;
        onMouseUp.Emit(id);
        if (!guard.IsAlive()) return;
      }
      if (EndDragOnRelease(buttons)) onDragEnd.Emit();
      break;
    }
    default:
      break;
  }
}

}  // namespace vemo::ui

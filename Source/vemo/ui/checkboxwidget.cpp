/*
 * Turns a press and release on the box into a change of its checked state. The release emits
 * onClick, whose own slot Toggle goes through SetChecked; that stores the state, updates the look
 * and emits onChange.
 */
#include "vemo/ui/checkboxwidget.h"

#include "vemo/ui/mouseevent.h"

namespace vemo::ui {

CCheckboxWidget::CCheckboxWidget() {
  myLayoutMode = 2;
  ConnectToggle();
  UpdateLook();
}

CCheckboxWidget::CCheckboxWidget(CWidget* parent, const CRect<int>& rect, bool relative,
                                 const std::string& name, const std::string& spriteFile,
                                 bool checked)
    : CWidget(parent, rect, relative, name, spriteFile), checked(checked) {
  myLayoutMode = 2;
  ConnectToggle();
  // Set directly, because SetChecked would return early for a state that is already stored.
  UpdateLook();
}

CCheckboxWidget::~CCheckboxWidget() = default;

void CCheckboxWidget::ConnectToggle() {
  onClick.Connect(this, &CCheckboxWidget::Toggle, mySlotHolder);
}

void CCheckboxWidget::PlayLook(const char* look) {
  if (mySprite) mySprite->PlayAnimation(look);
}

void CCheckboxWidget::SetChecked(bool checked) {
  // This early return also ends echoes: two boxes that copy each other's state through onChange
  // stop once both agree.
  if (checked == this->checked) return;
  this->checked = checked;
  UpdateLook();
  // Emitted last, so a slot that asks IsChecked gets the new state.
  onChange.Emit(checked);
}

void CCheckboxWidget::Toggle() {
  SetChecked(!checked);
}

void CCheckboxWidget::UpdateLook() {
  PlayLook(checked ? "check_true" : "check_false");
}

void CCheckboxWidget::OnMouseEvent(CMouseEvent& event) {
  const auto buttons = static_cast<unsigned int>(event.buttons);
  switch (event.type) {
    case IEvent::event_mouse_leave:
      PlayLook("mouse_out");
      pressed = false;
      break;
    case IEvent::event_mouse_enter:
      PlayLook("mouse_over");
      break;
    case IEvent::event_mouse_button_down:
      if ((buttons & buttonMask) != 0) {
        PlayLook("mouse_button_down");
        pressed = true;
      }
      break;
    case IEvent::event_mouse_button_up: {
      // Read before the flag is cleared in the next step, which must happen before the emit
      // because a slot may delete the box.
      const bool click = pressed && (buttons & buttonMask) != 0;
      pressed = false;
      if (click) {
        // Played before the emit because Toggle then replaces it: an unchecked box gets this look
        // first and "check_true" right after.
        PlayLook("mouse_button_up");
        // A click slot may delete the box: nothing of it is touched after.
        onClick.Emit();
        return;
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace vemo::ui

/*
 * Each event passes through two stages: first the receivers that hold the pointer or the keyboard,
 * then the ordinary dispatch down the tree. Key events also fill and empty a table of slots
 * indexed by key code, which UpdateKeyRepeat reads to make further key-down events. Those repeats
 * go to the keyboard holder without passing OnKeyDown, so a repeat does not restart its own delay.
 * heldCount follows the number of occupied slots and lets both repeat functions return early.
 */
#include "vemo/ui/desktopwidget.h"

#include "vemo/ui/focusevent.h"
#include "vemo/ui/keyboardevent.h"
#include "vemo/ui/mouseevent.h"
#include "vemo/ui/uistate.h"

namespace vemo::ui {

CDesktopWidget::CDesktopWidget() : myKeyRepeat(new CKeyRepeat) {
  if (!UsesScreenCoordinates()) {
    // The base Resize is named outright because this class's own Resize does nothing in this mode.
    CWidget::Resize(CVector2<int>(kWorldWidth, kWorldHeight));
    MoveToXY(kWorldX, kWorldY);
  }
}

CDesktopWidget::~CDesktopWidget() {
  delete myKeyRepeat;
}

bool CDesktopWidget::HandleEvent(IEvent& event) {
  // A slot run by a dragged widget, the keyboard holder or the widget under
  // the pointer may end the UI task and with it this desktop.
  const CWidgetGuard guard(*this);
  switch (event.type) {
    case IEvent::event_mouse_move:
    case IEvent::event_mouse_button_down:
    case IEvent::event_mouse_button_up:
      SendToDraggedWidgets(static_cast<CMouseEvent&>(event));
      break;
    case IEvent::event_key_down: {
      auto& key = static_cast<CKeyboardEvent&>(event);
      OnKeyDown(key.key, key.character);
      SendToKeyboardHolder(key);
      break;
    }
    case IEvent::event_key_up: {
      auto& key = static_cast<CKeyboardEvent&>(event);
      OnKeyUp(key.key);
      SendToKeyboardHolder(key);
      break;
    }
    default:
      break;
  }

  if (!guard.IsAlive()) return true;
  const bool answer = CWidget::HandleEvent(event);
  if (!guard.IsAlive()) return answer;

  // The press has already run its slots when the focus moves. The request re-enters HandleEvent,
  // where its type skips the first stage and is no button press, so the recursion ends after one
  // level.
  if (event.type == IEvent::event_mouse_button_down &&
      (static_cast<CMouseEvent&>(event).buttons & 1) != 0) {
    const auto& press = static_cast<CMouseEvent&>(event);
    CFocusEvent request(IEvent::event_focus_gained, press.x, press.y);
    HandleEvent(request);
    CWidget* focused = GetFocusedWidget();
    if (!request.handled && focused != nullptr) {
      if (!focused->IsEventIgnored(IEvent::event_focus_lost)) {
        CFocusEvent lost(IEvent::event_focus_lost);
        focused->OnFocusEvent(lost);
      }
      SetFocusedWidget(nullptr);
    }
  }
  return answer;
}

void CDesktopWidget::OnKeyDown(int key, unsigned char character) {
  if (key < 0 || key >= CKeyRepeat::kKeySlotCount) return;
  CKeyRepeat::CKeySlot& slot = myKeyRepeat->keySlots[key];
  if (!slot.held) {
    slot.held = true;
    ++myKeyRepeat->heldCount;
  }
  // A second key-down of a held key leaves heldCount alone but restarts the delay and takes the
  // new character.
  slot.downTime = static_cast<int>(myKeyRepeat->timer.GetMilliseconds());
  slot.character = character;
}

void CDesktopWidget::OnKeyUp(int key) {
  if (key < 0 || key >= CKeyRepeat::kKeySlotCount) return;
  CKeyRepeat::CKeySlot& slot = myKeyRepeat->keySlots[key];
  if (!slot.held) return;
  slot = CKeyRepeat::CKeySlot();
  --myKeyRepeat->heldCount;
}

void CDesktopWidget::ReleaseHeldKeys() {
  for (auto& slot : myKeyRepeat->keySlots) slot = CKeyRepeat::CKeySlot();
  myKeyRepeat->heldCount = 0;
}

void CDesktopWidget::UpdateKeyRepeat() {
  CKeyRepeat& repeat = *myKeyRepeat;
  if (repeat.heldCount <= 0) return;
  const int now = static_cast<int>(repeat.timer.GetMilliseconds());
  if (now - repeat.lastRepeat <= repeat.repeatStep) return;
  // Stamped before the keys are looked at, so a pass that finds no key past its delay still uses
  // up the step.
  repeat.lastRepeat = now;
  for (int key = 0; key < CKeyRepeat::kKeySlotCount; ++key) {
    const CKeyRepeat::CKeySlot& slot = repeat.keySlots[key];
    // A key that went down at 1000 is skipped up to 1650 and repeats from 1651 on.
    if (!slot.held || now - slot.downTime <= repeat.repeatDelay) continue;
    CKeyboardEvent again(IEvent::event_key_down, key, slot.character);
    SendToKeyboardHolder(again);
  }
}

unsigned int CDesktopWidget::MillisecondsUntilKeyRepeat() const {
  CKeyRepeat& repeat = *myKeyRepeat;
  if (repeat.heldCount <= 0) return ~0u;
  // With a step of 25, 10 ms since the last pass give 25 + 1 - 10 = 16.
  const int since = static_cast<int>(repeat.timer.GetMilliseconds()) - repeat.lastRepeat;
  // UpdateKeyRepeat acts once more than a repeat step has passed.
  return since > repeat.repeatStep ? 0 : static_cast<unsigned int>(repeat.repeatStep + 1 - since);
}

void CDesktopWidget::ResizeXY(int width, int height) {
  CWidget::ResizeXY(width, height);
}

void CDesktopWidget::Resize(const CVector2<int>& size) {
  if (UsesScreenCoordinates()) CWidget::Resize(size);
}

CRect<int> CDesktopWidget::ConstrainChildRect(const CRect<int>& rect) {
  if (!myKeyRepeat->clampChildren) return rect;
  return ClampRectInside(rect, myRect);
}

CRect<int> ClampRectInside(const CRect<int>& rect, const CRect<int>& bounds) {
  CRect<int> clamped = rect;
  // Within bounds (0, 0, 100, 100), a rectangle at x -20 of width 150 first gets x 0, then 100 -
  // 150 = -50.
  if (clamped.x < bounds.x) clamped.x = bounds.x;
  if (clamped.y < bounds.y) clamped.y = bounds.y;
  if (clamped.x + clamped.w > bounds.x + bounds.w) clamped.x = bounds.x + bounds.w - clamped.w;
  if (clamped.y + clamped.h > bounds.y + bounds.h) clamped.y = bounds.y + bounds.h - clamped.h;
  return clamped;
}

}  // namespace vemo::ui

/*
 * Supplies the defaults of a key event: it fires on presses only, runs Fire whatever the key, and
 * lets the events behind it have their turn.
 */
#include "vemo/input/keyevent.h"

namespace vemo {

bool IKeyEvent::FiresOnKeyUp() const {
  return false;
}

bool IKeyEvent::FiresOnKeyDown() const {
  return true;
}

void IKeyEvent::OnKeyDown(int /*keyCode*/) {
  Fire();
}

void IKeyEvent::OnKeyUp(int /*keyCode*/) {
  Fire();
}

int IKeyEvent::GetPriority() const {
  return m_priority;
}

bool IKeyEvent::ConsumesKey() const {
  return false;
}

void IKeyEvent::SetPriority(int priority) {
  m_priority = priority;
}

void IKeyEvent::SetKeyState(const bool* /*keyStates*/) {}

}  // namespace vemo

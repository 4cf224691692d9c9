// CMultiKeyEvent: a key event for a combination of keys ("left_ctrl s"). The
// keyboard registers it under every key of the combination and hands it the
// table of held keys; while every key of the combination is down it consumes
// the transition, so the events bound behind it on that key do not fire.
// Without a table it never consumes; a combination of no keys always does.
// Fire does nothing here: derived classes act, and fire on key down only
// unless they say otherwise.
#pragma once

#include <vector>

#include "vemo/input/keyevent.h"

namespace vemo {

class CMultiKeyEvent : public IKeyEvent {
 public:
  CMultiKeyEvent() = default;
  explicit CMultiKeyEvent(std::vector<int> keyCodes);

  void Fire() override;
  bool ConsumesKey() const override;
  void SetKeyState(const bool* keyStates) override;

 protected:
  // Whether the table has been handed over and every key of the combination
  // is down in it; codes outside the table count as up.
  bool AllKeysDown() const;
  bool HasKeyState() const { return m_keyStates != nullptr; }

  const bool* m_keyStates = nullptr;
  std::vector<int> m_keyCodes;
};

}  // namespace vemo

/*
 * Checks a list of key codes against a table of held keys to decide whether a key is consumed.
 */
#include "vemo/input/multikeyevent.h"

#include <utility>

#include "vemo/input/keynames.h"

namespace vemo {

CMultiKeyEvent::CMultiKeyEvent(std::vector<int> keyCodes) : m_keyCodes(std::move(keyCodes)) {}

void CMultiKeyEvent::Fire() {}

bool CMultiKeyEvent::ConsumesKey() const {
  if (m_keyStates == nullptr) return false;
  return AllKeysDown();
}

void CMultiKeyEvent::SetKeyState(const bool* keyStates) {
  // Only the pointer is kept: the table must outlive its use here, and later changes show without
  // another call.
  m_keyStates = keyStates;
}

bool CMultiKeyEvent::AllKeysDown() const {
  if (m_keyStates == nullptr) return false;
  for (int code : m_keyCodes) {
    if (code < 0 || code >= kKeyCodeCount || !m_keyStates[code]) return false;
  }
  return true;
}

}  // namespace vemo

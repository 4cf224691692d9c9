// CKeyboardEvent: a key going down (also each repeat of a held key) or up.
// The key is the engine's key code (0 to 322); the character is the one the
// key produced, 0 when it produced none.
#pragma once

#include "vemo/ui/event.h"

namespace vemo::ui {

class CKeyboardEvent : public IEvent {
 public:
  CKeyboardEvent(int type, int key, unsigned char character)
      : IEvent(type), key(key), character(character) {}

  int key;
  unsigned char character;
};

}  // namespace vemo::ui

/*
 * Takes a key listener out of the event bridge on destruction.
 */
#include "vemo/tasks/keyboardlistener.h"

#include "vemo/tasks/eventbridge.h"

namespace vemo {

IKeyboardListener::~IKeyboardListener() {
  CEventBridge::GetSingletonPtr()->RemoveKeyboardListener(this);
}

}  // namespace vemo

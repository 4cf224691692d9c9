/*
 * Unregisters a destroyed mouse listener; relative moves are ignored unless a subclass overrides
 * the handler.
 */
#include "vemo/tasks/mouselistener.h"

#include "vemo/tasks/eventbridge.h"

namespace vemo {

IMouseListener::~IMouseListener() {
  CEventBridge::GetSingletonPtr()->RemoveMouseListener(this);
}

void IMouseListener::OnMouseMoveRelative(int, int) {}

}  // namespace vemo

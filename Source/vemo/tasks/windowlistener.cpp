/*
 * Unregisters a dying listener from the bridge and lets subclasses ignore file drops.
 */
#include "vemo/tasks/windowlistener.h"

#include "vemo/tasks/eventbridge.h"

namespace vemo {

IWindowListener::~IWindowListener() {
  CEventBridge::GetSingletonPtr()->RemoveWindowListener(this);
}

void IWindowListener::OnFileDrop(const std::string&) {}

}  // namespace vemo

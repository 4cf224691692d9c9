/*
 * Supplies empty default handlers, so a receiver overrides only those it needs, and a destructor
 * that undoes its registrations.
 */
#include "vemo/ui/eventbase.h"

#include "vemo/ui/uistate.h"

namespace vemo::ui {

IEventBase::~IEventBase() {
  RemoveDraggedWidget(this);
  ReleaseKeyboardHolder(this);
}

void IEventBase::OnMouseEvent(CMouseEvent&) {}
void IEventBase::OnKeyboardEvent(CKeyboardEvent&) {}
void IEventBase::OnFocusEvent(CFocusEvent&) {}

}  // namespace vemo::ui

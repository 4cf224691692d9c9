#include "vemo/input/mouseable.h"

#include "vemo/input/mouse.h"

namespace vemo {

IMouseable::~IMouseable() {
  // Without a mouse state object no list or record can name this object.
  if (CMouse::HasInstance()) CMouse::GetSingletonPtr()->ForgetMouseable(this);
}

}  // namespace vemo

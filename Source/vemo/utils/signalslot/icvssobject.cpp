#include "vemo/utils/signalslot/icvssobject.h"

namespace vemo {

ICVSSObject::ICVSSObject() = default;

// The holder member goes first, cutting the connections, and the object
// leaves the registry after it.
ICVSSObject::~ICVSSObject() = default;

}  // namespace vemo

/*
 * Keeps the version text as a literal, which callers must not free.
 */
#include "vemo/version.h"

namespace vemo {

const char* GetVersionText() { return "Vemo version 0.3.0"; }

}  // namespace vemo

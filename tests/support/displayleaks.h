// The sanitizer settings of a display test program: include this header in
// exactly one source file of the program. Xlib, SDL and Mesa's software
// renderer keep allocations of their own until the process ends (visual
// lists, input-method names, the driver's state); those are not this
// program's leaks. The suppressions are the ones the program runs under
// Xvfb get (tests/support/lsan_display.supp, made into a string at configure
// time): they name the libraries' own functions, so a leak of the program's
// own code, on any thread, is still reported. The sanitizer build unloads no
// library before the leak check at exit (cmake/keepmodules.c), so a driver's
// frames keep their names. The sanitizer's default options come from
// cmake/keepmodules.c as well.
#pragma once

#include "support/lsan_display_suppressions.h"

extern "C" const char* __lsan_default_suppressions() {
  return kLsanDisplaySuppressions;
}

// The sanitizer settings of a display test program: include this header in
// exactly one source file of the program. Xlib, SDL and Mesa's
// software renderer keep allocations of their own until the process ends
// (visual lists, atom names, the driver's state); those are not this
// program's leaks. The suppressions below match a leak by the library of
// one of its frames; the sanitizer build unloads no library before the leak
// check at exit (cmake/keepmodules.c), so a driver's frames keep their name.
// The sanitizer's default options come from cmake/keepmodules.c as well.
#pragma once

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libX11.so\n"
         "leak:libxcb.so\n"
         "leak:libGLX_mesa.so\n"
         "leak:libGLX.so\n"
         "leak:libGL.so\n"
         "leak:swrast_dri.so\n"
         "leak:libgallium\n"
         "leak:libLLVM\n"
         "leak:libSDL-1.2.so\n"
         "leak:libdrm.so\n"
         "leak:libglapi.so\n";
}

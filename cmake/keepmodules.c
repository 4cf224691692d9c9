/* The sanitizer build's dlclose, linked into every executable of that build
 * and exported from it (see the top-level CMakeLists.txt), so that the calls
 * of the libraries bind to it rather than to libc's: it unloads nothing.
 *
 * The leak checker runs at exit and names each frame of a leak by the module
 * mapped at its address then, and it scans only the globals of modules still
 * loaded. Mesa unloads its driver (swrast_dri.so) when the window closes, so
 * what the driver keeps would show as a leak of "<unknown module>" (or of a
 * library mapped later at the same address), which no suppression can match.
 * With every module kept until the end, the driver's frames keep its name. */
int dlclose(void* handle);

int dlclose(void* handle) {
  (void)handle;
  return 0;
}

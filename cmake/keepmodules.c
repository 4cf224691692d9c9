/* What every executable of the sanitizer build links (see the top-level
 * CMakeLists.txt): a dlclose that unloads nothing, and the sanitizer's
 * default options.
 *
 * The sanitizer build's dlclose, linked into every executable of that build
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

/* The leak checker's scan of each thread's dynamic TLS blocks, which it learns
 * of by intercepting __tls_get_addr, can be handed a block that is an offset
 * rather than an address under Debian 12's glibc: with llvmpipe's threads
 * alive at exit the scan then crashes ("Tracer caught signal 11" in
 * ScanRangeForPointers) and the run fails without a report. Those blocks are
 * the libraries' own; without the interception the scan leaves them out, and
 * every leak of the program's own heap is still found. ASAN_OPTIONS, when
 * set, is read after these defaults. */
const char* __asan_default_options(void);

const char* __asan_default_options(void) {
  return "intercept_tls_get_addr=0";
}

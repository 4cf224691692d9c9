#include "Common/rbSettings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "vemo/utils/log/log.h"

namespace {
bool s_pairOverflow = false;
}

void* rbAlloc(int32_t size) {
  // A zero-byte request still yields a distinct block, so callers can free it.
  void* mem = std::malloc(size > 0 ? static_cast<size_t>(size) : 1);
  if (!mem) {
    // The engine has no way to report this to its callers; carrying on with a
    // null block would only move the crash somewhere harder to read.
    std::fprintf(stderr, "rbAlloc: out of memory (%d bytes)\n", static_cast<int>(size));
    std::abort();
  }
  return mem;
}

void rbFree(void* mem) {
  if (mem) std::free(mem);
}

void rbSetPairOverflow(bool flag) {
  s_pairOverflow = flag;
}

bool rbGetPairOverflow() {
  return s_pairOverflow;
}

void rbLogDebug(const char* line) {
  vemo::CLog::GetSingletonPtr()->Debug() << (line ? line : "") << std::endl;
}

void rbLogDebugOnce(int32_t* count, const char* line) {
  if (count == nullptr) return;
  if (*count < INT32_MAX) ++*count;
  if (*count == 1) rbLogDebug(line);
}

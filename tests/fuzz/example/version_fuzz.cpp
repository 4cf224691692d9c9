// Smoke target that keeps the fuzzer build honest until real targets exist.
#include <cstddef>
#include <cstdint>
#include <string>

#include "vemo/version.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  return input == vemo::GetVersionText() ? 0 : 0;
}

// Archive headers come from files of unknown origin: reading one must never
// crash, read past the input, or keep an entry that does not fit the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "vemo/utils/archive/filepacker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool homeSet = [] {
    char pattern[] = "/tmp/archiveheader_fuzz_XXXXXX";
    if (mkdtemp(pattern) != nullptr) setenv("HOME", pattern, 1);
    return true;
  }();
  (void)homeSet;
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::istringstream in(input);
  vemo::CFilePacker packer;
  if (packer.ReadHeader(in)) {
    for (const auto& entry : packer.GetEntries()) {
      if (entry.size < 0 || entry.name.size() > 1024) std::abort();
    }
  } else if (!packer.GetEntries().empty()) {
    std::abort();
  }
  return 0;
}

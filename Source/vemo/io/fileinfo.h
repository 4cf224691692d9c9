// CFileInfo: what a file-system implementation answers about a path. The two
// integers are the implementation's own (the basic one leaves them 0); the
// exists flag says the file is there and may be opened. All zero is the empty
// answer.
#pragma once

#include <cstdint>

namespace vemo {

class CFileInfo {
 public:
  std::int32_t first = 0;
  std::int32_t second = 0;
  bool exists = false;
};

}  // namespace vemo

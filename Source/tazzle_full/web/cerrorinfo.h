// CErrorInfo: how a request or a file reader reports its failure to its caller:
// a flag and a message fit to show the player. Made cleared; the functions
// that fill one only ever set it. A plain value, copied between threads under
// whatever lock guards the record that holds it.
#pragma once

#include <string>

namespace tazzle {

struct CErrorInfo {
  bool failed = false;
  std::string message;

  void Clear() {
    failed = false;
    message.clear();
  }
};

}  // namespace tazzle

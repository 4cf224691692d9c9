// ILogListener: a receiver of the log's finished lines (see log.h). The log
// calls OnLog for every line, with the line's text ending in "\n" and its line
// type, and with an empty text for a group begin (-2) or end (-1). Calls come
// from whichever thread finished the line, one at a time, with the log's lock
// held: a listener must not wait for another thread that logs.
#pragma once

#include <string>

namespace vemo {

class ILogListener {
 public:
  virtual ~ILogListener() {}
  virtual void OnLog(const std::string& text, int type) = 0;
};

}  // namespace vemo

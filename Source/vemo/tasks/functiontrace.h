// CFunctionTrace: a scope object for tracing calls in the log. It writes the
// debug line "<name> [TRACE]" and opens a log group when made, and closes the
// group and writes "</name> [TRACE]" when it goes, so the lines logged in
// between are indented in the log file. Keep it on the stack of one thread.
#pragma once

#include <string>

namespace vemo {

class CFunctionTrace {
 public:
  explicit CFunctionTrace(const std::string& name);
  ~CFunctionTrace();

 private:
  CFunctionTrace(const CFunctionTrace&) = delete;
  CFunctionTrace& operator=(const CFunctionTrace&) = delete;

  std::string m_name;
};

}  // namespace vemo

/*
 * Brackets a scope with an opening and a closing log line, both written outside the group so that
 * they stand at the same depth.
 */
#include "vemo/tasks/functiontrace.h"

#include <ostream>

#include "vemo/utils/log/log.h"

namespace vemo {

CFunctionTrace::CFunctionTrace(const std::string& name) : m_name(name) {
  CLog* log = CLog::GetSingletonPtr();
  log->Debug() << "<" + m_name + "> [TRACE]" << std::endl;
  log->BeginGroup();
}

CFunctionTrace::~CFunctionTrace() {
  CLog* log = CLog::GetSingletonPtr();
  log->EndGroup();
  log->Debug() << "</" + m_name + "> [TRACE]" << std::endl;
}

}  // namespace vemo

// CLogBridge: a complete log (with its own file listener) plus a second set of
// listeners that Forward reaches before the log's own. Removal swaps the last
// extra listener into the freed place, so the extra listeners' order is not
// kept. The extra listeners are not owned. Guarded like the log itself.
#pragma once

#include <string>
#include <vector>

#include "vemo/utils/log/log.h"

namespace vemo {

class CLogBridge : public CLog {
 public:
  CLogBridge();
  virtual ~CLogBridge();

  // Returns the number of extra listeners afterwards.
  int Add(ILogListener* listener);
  void Remove(ILogListener* listener);
  void Forward(const std::string& text, int type);

 private:
  std::vector<ILogListener*> m_extra;
  std::recursive_mutex m_extraMutex;
};

}  // namespace vemo

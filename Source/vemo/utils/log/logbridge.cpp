/*
 * Add and Remove edit one vector under a recursive lock; Forward walks it under that lock, then
 * releases its hold before calling Dispatch.
 */
#include "vemo/utils/log/logbridge.h"

namespace vemo {

CLogBridge::CLogBridge() = default;

CLogBridge::~CLogBridge() = default;

int CLogBridge::Add(ILogListener* listener) {
  std::lock_guard<std::recursive_mutex> lock(m_extraMutex);
  if (m_extra.size() == m_extra.capacity()) m_extra.reserve(m_extra.size() + 5);
  m_extra.push_back(listener);
  return static_cast<int>(m_extra.size());
}

void CLogBridge::Remove(ILogListener* listener) {
  std::lock_guard<std::recursive_mutex> lock(m_extraMutex);
  for (size_t i = 0; i < m_extra.size();) {
    if (m_extra[i] == listener) {
      // The index stays put so the swapped-in entry is tested too: removing A from [A, B, A]
      // leaves [B].
      m_extra[i] = m_extra.back();
      m_extra.pop_back();
    } else {
      ++i;
    }
  }
}

void CLogBridge::Forward(const std::string& text, int type) {
  {
    std::lock_guard<std::recursive_mutex> lock(m_extraMutex);
    // Indexed, with the size read afresh, because a listener may call Add from OnLog and
    // reallocate the vector.
    for (size_t i = 0; i < m_extra.size(); ++i)
      if (m_extra[i] != nullptr) m_extra[i]->OnLog(text, type);
  }
  Dispatch(text, type);
}

}  // namespace vemo

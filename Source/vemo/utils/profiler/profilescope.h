// CProfileScope: opens a named profiling scope for its lifetime. While a
// profile handler is installed, making a scope enters an entry and destroying
// it leaves that entry with the milliseconds in between; with none installed a
// scope only runs its timer. Scopes must close in the reverse order of their
// opening, so make them as locals. A scope made without a name takes the name
// of the last named one. The handler is not owned; uninstall it before it
// dies. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "vemo/utils/profiler/profilehandlerinterface.h"
#include "vemo/utils/timer/timer.h"

namespace vemo {

class CProfileScope {
 public:
  CProfileScope();
  explicit CProfileScope(const std::string& name);
  CProfileScope(const std::string& name, std::int32_t number);
  ~CProfileScope();
  CProfileScope(const CProfileScope&) = delete;
  CProfileScope& operator=(const CProfileScope&) = delete;

 private:
  void Open(const std::string& extra);

  IProfileHandler::EntryHandle m_handle = nullptr;
  // The handler the scope entered, so that a handler installed or removed in
  // between never gets an unmatched Leave.
  IProfileHandler* m_handler = nullptr;
  CTimer m_timer;
};

void SetProfileHandler(IProfileHandler* handler);
IProfileHandler* GetProfileHandler();

}  // namespace vemo

/*
 * Ties the lifetime of a scope to the installed handler: construction enters, destruction leaves
 * with the timer's reading. A name is stored even while no handler is installed, so a later
 * unnamed scope still picks it up.
 */
#include "vemo/utils/profiler/profilescope.h"

namespace vemo {

namespace {

IProfileHandler* g_handler = nullptr;

// The key parts every scope passes. Nothing sets the context, so it stays
// empty and 0.
std::string& CurrentScopeName() {
  // Built on the first call, so a scope made during another file's static initialisation finds a
  // constructed string.
  static std::string name;
  return name;
}
std::string& ContextText() {
  static std::string text;
  return text;
}
std::int32_t g_contextNumber = 0;

}  // namespace

CProfileScope::CProfileScope() {
  Open(std::string());
}

CProfileScope::CProfileScope(const std::string& name) {
  CurrentScopeName() = name;
  Open(std::string());
}

CProfileScope::CProfileScope(const std::string& name, std::int32_t number) {
  CurrentScopeName() = name;
  Open(std::to_string(number));
}

void CProfileScope::Open(const std::string& extra) {
  m_handler = g_handler;
  if (m_handler != nullptr)
    m_handle = m_handler->Enter(ContextText(), g_contextNumber, CurrentScopeName(), extra);
}

CProfileScope::~CProfileScope() {
  if (m_handler != nullptr && m_handler == g_handler)
    m_handler->Leave(m_handle, 0, m_timer.GetMilliseconds());
}

void SetProfileHandler(IProfileHandler* handler) {
  g_handler = handler;
}

IProfileHandler* GetProfileHandler() {
  return g_handler;
}

}  // namespace vemo

/*
 * Keeps a name-sorted map of commands and a list of the consoles they were copied into. Attach and
 * Detach walk the map and change both the console and the list.
 */
#include "vemo/tasks/cmdlib.h"

#include <algorithm>

#include "vemo/tasks/console.h"

namespace vemo {

CCmdLib::CCmdLib() : m_name("unknown") {}

CCmdLib::CCmdLib(const std::string& name) : m_name(name) {}

CCmdLib::~CCmdLib() = default;

void CCmdLib::AddCommand(const std::string& name, CConsoleCommand* command) {
  m_commands.emplace(name, command);
}

void CCmdLib::Attach(CConsole* console) {
  if (console == nullptr) return;
  // Without this step the console would be listed twice, and a single Detach would leave one entry
  // behind.
  if (IsAttached(console)) Detach(console);
  m_consoles.push_back(console);
  for (const auto& entry : m_commands) console->AddCommand(entry.first, entry.second);
}

void CCmdLib::Detach(CConsole* console) {
  const auto found = std::find(m_consoles.begin(), m_consoles.end(), console);
  if (found == m_consoles.end()) return;
  for (const auto& entry : m_commands) console->RemoveCommand(entry.first);
  m_consoles.erase(found);
}

bool CCmdLib::IsAttached(const CConsole* console) const {
  return std::find(m_consoles.begin(), m_consoles.end(), console) != m_consoles.end();
}

}  // namespace vemo

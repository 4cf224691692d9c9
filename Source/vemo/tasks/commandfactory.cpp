/*
 * Maps library names to heap-allocated libraries and forwards commands and consoles to them.
 */
#include "vemo/tasks/commandfactory.h"

#include "vemo/tasks/cmdlib.h"

namespace vemo {

CCommandFactory::CCommandFactory() = default;

CCommandFactory::~CCommandFactory() {
  for (auto& entry : m_libraries) delete entry.second;
  m_libraries.clear();
}

void CCommandFactory::AddCommand(const std::string& libraryName, const std::string& commandName,
                                 CConsoleCommand* command) {
  // The reference points into the map: a new name starts as null, and the assignment below stores
  // the library in that same slot.
  CCmdLib*& library = m_libraries[libraryName];
  if (library == nullptr) library = new CCmdLib(libraryName);
  library->AddCommand(commandName, command);
}

void CCommandFactory::AttachLibrary(const std::string& libraryName, CConsole* console) {
  CCmdLib* library = GetLibrary(libraryName);
  if (library != nullptr) library->Attach(console);
}

void CCommandFactory::DetachConsole(CConsole* console) {
  for (auto& entry : m_libraries) entry.second->Detach(console);
}

CCmdLib* CCommandFactory::GetLibrary(const std::string& libraryName) {
  // Uses find, not operator[], which would insert a null entry that DetachConsole would then
  // dereference.
  const auto found = m_libraries.find(libraryName);
  return found == m_libraries.end() ? nullptr : found->second;
}

}  // namespace vemo

/*
 * Creates consoles through one maker object and keeps the shared one until tear-down. The first
 * GetConsole call builds it and attaches the basic commands; later calls return the same pointer.
 */
#include "vemo/tasks/applicationfactory.h"

#include "vemo/tasks/basiccommands.h"
#include "vemo/tasks/commandfactory.h"
#include "vemo/tasks/consolebridge.h"
#include "vemo/utils/log/log.h"

namespace vemo {

CApplicationFactory::CApplicationFactory() : m_consoleMaker(new CConsoleMaker<CConsoleBridge>) {}

CApplicationFactory::~CApplicationFactory() {
  delete m_consoleMaker;
  m_consoleMaker = nullptr;
  if (m_console != nullptr) {
    // The libraries would otherwise keep the address of a dead console, which
    // a later console could be given.
    if (CCommandFactory::HasInstance())
      CCommandFactory::GetSingletonPtr()->DetachConsole(m_console);
    delete m_console;
    m_console = nullptr;
  }
  // The log goes last, and HasInstance is asked first because GetSingletonPtr would make a missing
  // log.
  if (CLog::HasInstance()) delete CLog::GetSingletonPtr();
}

CConsole* CApplicationFactory::GetConsole() {
  if (m_console != nullptr) return m_console;
  m_console = m_consoleMaker->Create();
  // Registration must come first: AttachLibrary skips a name that has no library yet.
  RegisterBasicCommands();
  CCommandFactory::GetSingletonPtr()->AttachLibrary("basic", m_console);
  return m_console;
}

CConsole* CApplicationFactory::CreateConsole() {
  return m_consoleMaker->Create();
}

}  // namespace vemo

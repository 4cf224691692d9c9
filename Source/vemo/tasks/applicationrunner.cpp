#include "vemo/tasks/applicationrunner.h"

#include <iostream>

#include "vemo/tasks/applicationfactory.h"
#include "vemo/tasks/console.h"
#include "vemo/tasks/kernel.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/tasks/terminaterequest.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"

namespace vemo {

namespace {

// Only a regular file is a script: a device such as /dev/zero or a FIFO would
// block the start or stream without end.
bool CanOpenForReading(const std::string& path) {
  return CConsole::IsReadableScript(path);
}

}  // namespace

CApplicationRunner::CApplicationRunner(const std::vector<std::string>& arguments)
    : m_kernel(nullptr), m_scriptName(arguments.empty() ? "autoexec.txt" : arguments.front()) {
  // Before main, the first task class's registration makes the log and then
  // the task factory, whose constructor makes the kernel and the application
  // factory. A program without task classes gets that order here. After an
  // earlier runner's tear-down the factory is still there, so the kernel and
  // the application factory below are made anew by the runner itself.
  // Before the script starts SDL (which keeps handlers it finds in place).
  InstallTerminateHandlers();
  CLog::GetSingletonPtr();
  CTaskFactory::GetSingletonPtr();
  m_kernel = CKernel::GetSingletonPtr();
  CApplicationFactory* applications = CApplicationFactory::GetSingletonPtr();
  CConsole* console = applications->GetConsole();

  if (!CanOpenForReading(m_scriptName)) {
    m_scriptFailed = true;
    const std::string message =
        "Unable to open start-up script: " + EscapeControlCharacters(m_scriptName);
    CLog::GetSingletonPtr()->Error() << message << std::endl;
    std::cerr << message << std::endl;
    return;
  }
  console->ExecuteFile(m_scriptName);
}

CApplicationRunner::~CApplicationRunner() {
  if (CKernel::HasInstance()) delete CKernel::GetSingletonPtr();
  m_kernel = nullptr;
  if (CApplicationFactory::HasInstance()) delete CApplicationFactory::GetSingletonPtr();
}

bool CApplicationRunner::ScriptFailed() const {
  return m_scriptFailed || m_startupFailed;
}

int CApplicationRunner::Run() {
  const int result = CKernel::GetSingletonPtr()->Run();
  if (CKernel::GetSingletonPtr()->HasFailed()) m_startupFailed = true;
  return result;
}

bool CApplicationRunner::RunOnce() {
  CKernel* kernel = CKernel::GetSingletonPtr();
  const bool more = kernel->UpdateOnce();
  if (kernel->HasFailed()) m_startupFailed = true;
  return more;
}

}  // namespace vemo

#include "vemo/tasks/consolebridge.h"

#include "vemo/tasks/taskfactory.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"

namespace vemo {

std::string CConsoleBridge::Execute(const std::string& line, bool echo) {
  if (!echo) return CConsole::Execute(line, false);
  CLog* log = CLog::GetSingletonPtr();
  // Typed or scripted text: a carriage return or NUL in it must not cut the
  // entry into several log lines.
  log->Write(EscapeControlCharacters(line) + "\n");
  const std::string result = CConsole::Execute(line, false);
  if (!result.empty()) log->Write(result + "\n");
  return result;
}

std::string CConsoleBridge::ExecuteInNamespace(const std::string& nameSpace,
                                               const std::string& rest) {
  // The routed line's answer is the line's result, so that an echoed line
  // shows it ("Window::GetFullscreen()" answers its mode).
  std::string answer;
  if (CTaskFactory::GetSingletonPtr()->ExecuteInNamespace(nameSpace, rest, &answer)) return answer;
  return "No namespace named space\n";
}

}  // namespace vemo

// CConsoleCmdNamedTask: what the basic commands "pausetask", "resumetask" and
// "stoptask" share. Each is called with a task name and hands it to one
// operation of the task factory; a missing or wrongly typed first argument
// gives the command's usage text as its result and does nothing else. A name
// that belongs to no task is the task factory's to report (in the log), so a
// call with a name always returns the empty text.
//
// A derived command only names its usage text and its factory operation.
#pragma once

#include <string>

#include "vemo/tasks/consolecommand.h"

namespace vemo {

class CTaskFactory;

class CConsoleCmdNamedTask : public CConsoleCommand {
 public:
  // The usage text.
  std::string Execute() override;
  std::string ExecuteWithParameters(CParameterList* parameters) override;

 protected:
  using TaskOperation = void (CTaskFactory::*)(const std::string& taskName);

  // `usage` must be a text of static storage (a literal).
  CConsoleCmdNamedTask(const char* usage, TaskOperation operation);

 private:
  const char* m_usage;
  TaskOperation m_operation;
};

}  // namespace vemo

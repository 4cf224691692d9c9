// CConsoleCmdPauseTask: the basic command "pausetask": pauses the task of the
// name given. Registered in the "basic" command library (see basiccommands.h);
// the argument handling is CConsoleCmdNamedTask's.
#pragma once

#include "vemo/tasks/consolecmdnamedtask.h"

namespace vemo {

class CConsoleCmdPauseTask : public CConsoleCmdNamedTask {
 public:
  CConsoleCmdPauseTask();
};

}  // namespace vemo

// CConsoleCmdResumeTask: the basic command "resumetask": resumes the task of
// the name given. Registered in the "basic" command library (see
// basiccommands.h); the argument handling is CConsoleCmdNamedTask's.
#pragma once

#include "vemo/tasks/consolecmdnamedtask.h"

namespace vemo {

class CConsoleCmdResumeTask : public CConsoleCmdNamedTask {
 public:
  CConsoleCmdResumeTask();
};

}  // namespace vemo

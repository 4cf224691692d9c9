// CConsoleCmdStopTask: the basic command "stoptask": stops (kills) the task of
// the name given; it stays registered. Registered in the "basic" command
// library (see basiccommands.h); the argument handling is CConsoleCmdNamedTask's.
#pragma once

#include "vemo/tasks/consolecmdnamedtask.h"

namespace vemo {

class CConsoleCmdStopTask : public CConsoleCmdNamedTask {
 public:
  CConsoleCmdStopTask();
};

}  // namespace vemo

// CTesterTask, the task type "unittest": each start runs every registered
// self-check once and writes the report to the log (RunAllTests), then parks
// the task in the kernel's paused list. It never ends by itself; stoptask or
// the program's end removes it.
#pragma once

#include "vemo/tasks/task.h"

namespace vemo {
namespace tester {

class CTesterTask : public CTask {
 public:
  CTesterTask() = default;
  ~CTesterTask() override = default;

  // Runs the report; false, so the kernel keeps the task paused.
  bool Init() override;
  void Update() override {}
};

}  // namespace tester
}  // namespace vemo

// A test program built like tazzle (the engine core and the platform layer
// linked whole, the same start-up runner) with one more task type,
// "steplogger": a timed task that logs "Step N" at each of its steps, every
// 20 ms of the global time, and ends the program after the fifth. With the
// global time standing still it would never be due, and the program would
// never end.
#include <ostream>
#include <string>

#include "support/testprogram.h"
#include "vemo/tasks/kernel.h"
#include "vemo/tasks/task.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/timer/globaltimerimpl.h"

namespace {

class CStepLogger : public vemo::CTask {
 public:
  CStepLogger() { SetSleepTime(20); }
  void Update() override {
    ++mySteps;
    *vemo::CLog::GetSingletonPtr()
        << "Step " << mySteps << " at " << vemo::GetGlobalTime() << std::endl;
    if (mySteps == 5) vemo::CKernel::GetSingletonPtr()->Quit();
  }

 private:
  int mySteps = 0;
};

const vemo::CTaskPlugFactory::RegisterMaker<CStepLogger> kStepLogger("steplogger");

}  // namespace

int main(int argc, char** argv) {
  return vemo_test::RunTestProgram(argc, argv);
}

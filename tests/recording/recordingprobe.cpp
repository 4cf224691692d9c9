// A test program built like tazzle (the engine core and the platform layer
// linked whole, the same start-up runner) with one more task type,
// "mouselogger": a mouse listener of the event bridge that logs every mouse
// event it sees as "Mouse <kind> <values> at <global ms>", and at its first
// update one number of the engine's random generator as "Random <value>".
#include <ostream>
#include <string>

#include "support/testprogram.h"
#include "vemo/tasks/eventbridge.h"
#include "vemo/tasks/mouselistener.h"
#include "vemo/tasks/task.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/random/random.h"
#include "vemo/utils/timer/globaltimerimpl.h"

namespace {

class CMouseLogger : public vemo::CTask, public vemo::IMouseListener {
 public:
  bool Init() override {
    vemo::CEventBridge::GetSingletonPtr()->AddMouseListener(this);
    return true;
  }
  void Update() override {
    if (myDrewRandom) return;
    myDrewRandom = true;
    *vemo::CLog::GetSingletonPtr() << "Random " << vemo::RandomUnit() << std::endl;
  }
  void Exit() override { vemo::CEventBridge::GetSingletonPtr()->RemoveMouseListener(this); }

  void OnMouseMove(int x, int y) override {
    Note("mm " + std::to_string(x) + " " + std::to_string(y));
  }
  void OnMouseButtonDown(int mask) override { Note("md " + std::to_string(mask)); }
  void OnMouseButtonUp(int mask) override { Note("mu " + std::to_string(mask)); }

 private:
  static void Note(const std::string& event) {
    *vemo::CLog::GetSingletonPtr()
        << "Mouse " << event << " at " << vemo::GetGlobalTime() << std::endl;
  }
  bool myDrewRandom = false;
};

const vemo::CTaskPlugFactory::RegisterMaker<CMouseLogger> kMouseLogger("mouselogger");

}  // namespace

int main(int argc, char** argv) {
  return vemo_test::RunTestProgram(argc, argv);
}

/*
 * Runs the whole self-check report inside Init, so the start returns only once the checks have
 * finished.
 */
#include "vemo/tester/testertask.h"

#include <string>

#include "vemo/tasks/taskfactory.h"
#include "vemo/tester/tester.h"

namespace vemo {
namespace tester {

namespace {
const CTaskPlugFactory::RegisterMaker<CTesterTask> s_testerMaker("unittest");
}  // namespace

bool CTesterTask::Init() {
  RunAllTests();
  return false;
}

}  // namespace tester
}  // namespace vemo

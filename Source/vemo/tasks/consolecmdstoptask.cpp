/*
 * Supplies the usage text and CTaskFactory::StopTask to the base class, which does the rest.
 */
#include "vemo/tasks/consolecmdstoptask.h"

#include "vemo/tasks/taskfactory.h"

namespace vemo {

CConsoleCmdStopTask::CConsoleCmdStopTask()
    : CConsoleCmdNamedTask("Error: StopTask( taskname ) requires atleast one parameter.",
                           &CTaskFactory::StopTask) {}

}  // namespace vemo

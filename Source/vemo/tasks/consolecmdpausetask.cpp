/*
 * Supplies the usage text and CTaskFactory::PauseTask to the base class, which does the rest.
 */
#include "vemo/tasks/consolecmdpausetask.h"

#include "vemo/tasks/taskfactory.h"

namespace vemo {

CConsoleCmdPauseTask::CConsoleCmdPauseTask()
    : CConsoleCmdNamedTask("Error: PauseTask( taskname ) requires atleast one parameter.",
                           &CTaskFactory::PauseTask) {}

}  // namespace vemo

/*
 * Supplies the usage text and CTaskFactory::ResumeTask to the base class, which does the rest.
 */
#include "vemo/tasks/consolecmdresumetask.h"

#include "vemo/tasks/taskfactory.h"

namespace vemo {

CConsoleCmdResumeTask::CConsoleCmdResumeTask()
    : CConsoleCmdNamedTask("Error: ResumeTask( taskname ) requires atleast one parameter.",
                           &CTaskFactory::ResumeTask) {}

}  // namespace vemo

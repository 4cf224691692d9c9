// The "opengl" task library: the platform's window, event and graphics
// tasks. Its unit enters the list in the task-library
// registry before main, so that "taskload(opengl)" makes the tasks startable
// in any program that links the platform layer whole (tazzle). A program that
// links it as a plain library refers to OpenGLTaskClasses to pull the
// registration in.
#pragma once

#include <vector>

#include "vemo/tasks/tasklibrary.h"

namespace vemo {

// The library's task classes, one entry per class.
const std::vector<CTaskLibraryEntry>& OpenGLTaskClasses();

}  // namespace vemo

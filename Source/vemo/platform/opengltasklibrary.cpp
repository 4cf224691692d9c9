// The "opengl" task library: the platform's window and event tasks (and the
// graphics task once it exists), entered in the task-library registry before
// main so that a script's "taskload(opengl)" makes them startable. One line
// per task class in kOpenGLTasks.
#include "vemo/platform/taskeventopengl.h"
#include "vemo/platform/taskwindowopengl.h"
#include "vemo/tasks/tasklibrary.h"

namespace vemo {

namespace {

const CTaskLibraryEntry kOpenGLTasks[] = {
    {"window", CTaskPlugFactory::NewMaker<CTaskWindowOpenGL>},
    {"event", CTaskPlugFactory::NewMaker<CTaskEventOpenGL>},
};

struct SRegisterOpenGLLibrary {
  SRegisterOpenGLLibrary() {
    RegisterTaskLibrary("opengl", std::vector<CTaskLibraryEntry>(std::begin(kOpenGLTasks),
                                                                 std::end(kOpenGLTasks)));
  }
};
const SRegisterOpenGLLibrary kRegisterOpenGLLibrary;

}  // namespace

}  // namespace vemo

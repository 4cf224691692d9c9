// A display test's engine: its own X server, a temporary HOME (holding the
// log's file too), software OpenGL, and the platform tasks started through
// the shared console the way a start-up script starts them. The tasks are
// stepped by hand (Pump), so the test decides when events are read; at the
// end the kernel's run ends them all, the window (paused) included, and the
// ended tasks are deleted, so the next test's tasks of the same names are the
// ones the kernel finds.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/xvfbsession.h"
#include "vemo/io/temphome.h"
#include "vemo/io/userfolders.h"
#include "vemo/platform/opengltasklibrary.h"
#include "vemo/platform/taskeventopengl.h"
#include "vemo/platform/taskwindowopengl.h"
#include "vemo/tasks/applicationfactory.h"
#include "vemo/tasks/console.h"
#include "vemo/tasks/kernel.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/memory/sanitizers.h"

#if defined(VEMO_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>
#endif

namespace vemo_test {

// While it lives, allocations on this thread are not leak-checked. Mesa keeps
// part of an old context's state when SDL 1.2 makes a new one at a video-mode
// change, in a driver module whose frames the leak checker cannot name (so no
// suppression can match them); wrap such calls in this.
class CIgnoreDriverLeaks {
 public:
#if defined(VEMO_ADDRESS_SANITIZER)
  CIgnoreDriverLeaks() {
    __lsan_disable();
  }
  ~CIgnoreDriverLeaks() {
    __lsan_enable();
  }
#endif
};

class CPlatformSession {
 public:
  CPlatformSession() {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    if (xvfb.IsRunning()) setenv("DISPLAY", xvfb.Display().c_str(), 1);
    // The log opened its file under the HOME it first saw in the process;
    // this session's lines go to its own HOME.
    vemo::CLog::GetSingletonPtr()->SetLogFile(vemo::GetWritePath("log.txt"));
    vemo::OpenGLTaskClasses();
  }
  ~CPlatformSession() { EndTasks(); }

  // Ends every task as the program's end does and deletes them: Run leaves
  // the ended tasks listed (the paused window in the kernel's paused list,
  // the names in the factory).
  void EndTasks() {
    vemo::CKernel* kernel = vemo::CKernel::GetSingletonPtr();
    kernel->Quit();
    kernel->Run();
    vemo::CTaskFactory::GetSingletonPtr()->CleanDeadTasks();
  }

  std::string Execute(const std::string& line) {
    return vemo::CApplicationFactory::GetSingletonPtr()->GetConsole()->Execute(line);
  }
  vemo::CTaskWindowOpenGL* Window(const std::string& name = "Window") {
    return dynamic_cast<vemo::CTaskWindowOpenGL*>(vemo::CKernel::GetSingletonPtr()->FindTask(name));
  }
  vemo::CTaskEventOpenGL* Events(const std::string& name = "Event") {
    return dynamic_cast<vemo::CTaskEventOpenGL*>(vemo::CKernel::GetSingletonPtr()->FindTask(name));
  }
  // Steps the event task (when there is one) until `done`, for at most
  // `seconds`.
  template <class Condition>
  bool PumpUntil(Condition done, double seconds = 10.0) {
    return WaitUntil(
        [&] {
          if (vemo::CTaskEventOpenGL* events = Events()) events->Update();
          return done();
        },
        seconds);
  }

  CXvfbSession xvfb;
  CTempHome home;
};

}  // namespace vemo_test

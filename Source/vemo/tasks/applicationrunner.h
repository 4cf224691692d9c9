// CApplicationRunner: the start-up object that main builds. Its constructor
// makes the engine's singletons (log, task factory, kernel, application
// factory) where they do not exist yet and runs the start-up script through
// the shared console; Run then steps the tasks the script started until none
// is left; its destructor tears the engine down (the kernel, then the
// application factory with the shared console and the log).
//
// What a caller must know:
//  - The start-up script is the first argument, or "autoexec.txt"; further
//    arguments are ignored.
//  - A script that cannot be opened is reported in the log and on standard
//    error, and ScriptFailed() then says so, so that main can exit non-zero.
//    ScriptFailed() is also true once a task the start-up script started has
//    ended the program as failed (CKernel::QuitWithFailure: the window could
//    not be opened), so main's non-zero exit covers both.
//  - The constructor takes SIGTERM and SIGINT over (terminaterequest.h)
//    before the script starts SDL; main does so even earlier.
//  - Make one runner per process, on the main thread.
#pragma once

#include <string>
#include <vector>

namespace vemo {

class CKernel;

class CApplicationRunner {
 public:
  // `arguments` are the command-line arguments after the program name.
  explicit CApplicationRunner(const std::vector<std::string>& arguments);
  ~CApplicationRunner();

  // The kernel's main loop; its result (0).
  int Run();
  // One pass of the loop; whether running tasks remain.
  bool RunOnce();

  const std::string& GetScriptName() const { return m_scriptName; }
  // Whether the start-up script could not be opened.
  bool ScriptFailed() const;

 private:
  CApplicationRunner(const CApplicationRunner&) = delete;
  CApplicationRunner& operator=(const CApplicationRunner&) = delete;

  CKernel* m_kernel;
  std::string m_scriptName;
  bool m_scriptFailed = false;
  bool m_startupFailed = false;
};

}  // namespace vemo

// CTask: the base of everything the program does each frame. The kernel
// steps a running task's Update once per pass, in priority order (lower
// values first); a task with a non-zero sleep time is a timed task, stepped
// by the kernel's timed-task container whenever its sleep time has passed.
//
// What a subclass and its owner must know:
//  - Init (or InitWithParameters) runs once, when the task is added to the
//    kernel; false parks the task in the paused list. Exit runs once, when
//    the task is killed. Resuming never calls Init again.
//  - The kernel never deletes a task; whoever made it does (the task factory
//    for the tasks it starts). Destroying a task kills it through the kernel
//    (the subclass's Exit does not run then, its part being gone) and takes
//    it out of every kernel list.
//  - SetPriority does not move a task that is already listed.
// Main thread only.
#pragma once

#include <string>

namespace vemo {

class CParameterList;

class CTask {
 public:
  explicit CTask(int priority = 10, const std::string& name = "AnonymousTask");
  virtual ~CTask();

  // Run order: by sleep time for a timed task, else by priority.
  virtual bool Precedes(const CTask* other) const;
  virtual bool Init();
  // The parameters are the start request's; they must not be kept.
  virtual bool InitWithParameters(CParameterList* parameters);
  virtual void Update() = 0;
  virtual void Exit();
  virtual void OnPause();
  virtual void OnResume();
  virtual void SetPriority(int priority);
  virtual int GetPriority() const;
  virtual bool IsDead() const;
  virtual void SetDead(bool dead);
  virtual std::string GetName() const;
  virtual void SetName(const std::string& name);
  // A console line routed to this task's namespace; true when handled.
  virtual bool ExecuteCommand(const std::string& line);
  virtual bool IsTimed() const;
  virtual void SetSleepTime(unsigned int milliseconds);
  virtual unsigned int GetSleepTime() const;
  // Whether the kernel pauses the task while the window has no focus.
  virtual bool PauseOnFocusLoss() const;
  // ExecuteCommand that also hands back the line's answer (a task's private
  // console's result) for the console that routed it; `answer` is left as
  // it is when the task has none. The base runs ExecuteCommand.
  virtual bool ExecuteCommandWithAnswer(const std::string& line, std::string* answer);

  // How long, in milliseconds from now, the main loop may wait before this
  // task needs its next Update. The kernel asks every running task after
  // each pass and waits for the least answer (waking early on input); 0, the
  // base's answer, keeps the loop going at once, as for a task that polls
  // something. kNoDeadline: nothing is due by the task's own clocks, so only
  // input or another task's deadline needs to wake the loop.
  static constexpr unsigned int kNoDeadline = ~0u;
  // For a task whose Update reads timers in many places: every timer counts
  // whole milliseconds, so a pass in each millisecond sees every reading a
  // loop that never waits would see.
  static constexpr unsigned int kEveryMillisecond = 1;
  virtual unsigned int MillisecondsUntilWork() const;
  // For a step that runs once more than `step` ms have passed since the
  // last: the wait until it runs, `elapsed` ms after the last.
  static unsigned int UntilStep(unsigned int elapsed, unsigned int step) {
    return elapsed > step ? 0 : step + 1 - elapsed;
  }

 private:
  CTask(const CTask&) = delete;
  CTask& operator=(const CTask&) = delete;

  std::string m_name;
  int m_priority;
  bool m_dead = false;
  unsigned int m_sleepTime = 0;
};

}  // namespace vemo

// CKernel: the one scheduler of the process. It steps every live running task
// once per pass, on the main thread, in priority order (lower values first; of
// equal priorities the task added later runs first), then runs one sweep of
// the fake threads while the window has the focus. Run loops until the
// running list is empty; a quit request kills every running task at the end
// of the pass it was made in.
//
// What a caller must know:
//  - The kernel holds plain pointers and deletes no task. A destroyed task
//    takes itself out of every kernel list (CTask's destructor).
//  - A task may pause, kill or resume itself or others, start new tasks, or
//    receive focus events in the middle of a pass: the walk continues with
//    the entry that follows the current one as the list stands after its
//    Update returns (with the entry that followed it, if it left the list).
//  - A killed task gets Exit once and stays listed until the start of the
//    next pass; paused tasks are never killed by a quit.
//  - When Run ends (no running task is left), every paused task that is not
//    dead gets Exit too, after the running ones, so that a task parked in the
//    paused list (the window) still releases what it holds (the video mode,
//    the platform's libraries) at the program's end.
//  - Each pass begins by turning a stop request (SIGTERM or SIGINT, see
//    terminaterequest.h) into a quit, whenever the signal came.
//  - Between passes Run waits while no running task has work: after a pass
//    it asks every running task how long it may wait
//    (CTask::MillisecondsUntilWork) and, while the fake threads run, when
//    the next of them is due, and waits for the least of these, never
//    longer than kLongestIdleWait. Any task answering 0 keeps the loop going
//    at once. The wait is the installed IIdleWait's (the platform's wakes
//    early on input), a plain sleep without one.
// Main thread only.
#pragma once

#include <list>
#include <string>

#include "vemo/designpatterns/singleton/staticsingleton.h"
#include "vemo/tasks/tasktimedtasks.h"
#include "vemo/tasks/windowlistener.h"

namespace vemo {

class CParameterList;
class CTask;

class CKernel : public CStaticSingleton<CKernel> {
 public:
  // Pauses and resumes the tasks that ask for it when the window loses and
  // regains the input focus.
  class CWindowFocusHandler : public IWindowListener {
   public:
    void OnResize(int, int) override {}
    void OnFocus(bool hasFocus) override;
    bool HasFocus() const { return m_hasFocus; }

   private:
    friend class CKernel;
    bool m_hasFocus = true;
    CKernel* m_kernel = nullptr;
  };

  using TaskList = std::list<CTask*>;

  // What Run waits with between passes.
  class IIdleWait {
   public:
    virtual ~IIdleWait() = default;
    // Waits for at most `milliseconds` (more than 0); may return earlier,
    // when input arrives for example.
    virtual void Wait(unsigned int milliseconds) = 0;
  };

  // The longest wait between two passes: a stop signal that comes just
  // before a wait is seen this late at most.
  static constexpr unsigned int kLongestIdleWait = 50;

  CKernel();
  ~CKernel() override;

  // Starts `task`: Init (InitWithParameters when `parameters` is given) puts
  // it in the running list when true, the paused list when false. A timed
  // task goes to the timed-task container instead.
  void AddTask(CTask* task, CParameterList* parameters = nullptr);
  void KillTask(CTask* task);
  void StopTask(CTask* task);
  void PauseTask(CTask* task);
  void ResumeTask(CTask* task);
  // First task of that name in the running, then the paused list.
  CTask* FindTask(const std::string& name) const;
  void Quit();
  // Quit, and the program's end counts as a failure (a task that the program
  // cannot run without could not start): Run then returns 1.
  void QuitWithFailure();
  bool HasFailed() const { return m_failed; }
  // The main loop; returns 0 once the running list is empty (1 after
  // QuitWithFailure).
  int Run();
  // One pass without the yield; whether running tasks remain.
  bool UpdateOnce();
  void KillAllTasks();
  // Kills (Exit once) every paused task, in list order; the program's end.
  void KillPausedTasks();
  void RemoveDeadTasks();
  void InsertByPriority(CTask* task);
  void PauseForFocusLoss();
  void ResumeAfterFocusLoss();
  void SetPauseOnFocusLoss(bool pause);
  bool GetPauseOnFocusLoss() const;
  // Installs what Run waits with (not owned; null: a plain sleep). The
  // installer takes it away again before it goes.
  void SetIdleWait(IIdleWait* wait);
  IIdleWait* GetIdleWait() const { return m_idleWait; }
  // How long Run would wait after a pass now: 0 when the running list is
  // empty or a quit is under way.
  unsigned int IdleMilliseconds() const;
  // The plain wait: sleeps `milliseconds`, less when a signal comes.
  static void Sleep(unsigned int milliseconds);

  // Takes every entry of `task` out of the kernel's lists and the timed-task
  // container's; called by a task's destructor.
  void ForgetTask(CTask* task);

  const TaskList& GetRunningList() const { return m_running; }
  const TaskList& GetPausedList() const { return m_paused; }
  const TaskList& GetFocusPausedList() const { return m_focusPaused; }
  CTaskTimedTasks& GetTimedTasks() { return m_timedTasks; }
  bool IsQuitRequested() const { return m_quitRequested; }

 private:
  // One walk over the running list (nested walks chain through `outer`).
  struct Walk {
    TaskList::iterator position;
    // The entry at `position` replaced a visited entry that left the list.
    bool positionAdvanced;
    Walk* outer;
  };

  void Pass();
  void UpdateRunningTasks();
  void WaitIdle(unsigned int milliseconds);
  // Erases a running-list entry, moving any walk that stands on it on.
  TaskList::iterator EraseRunning(TaskList::iterator entry);

  TaskList m_running;
  TaskList m_paused;
  TaskList m_focusPaused;
  CWindowFocusHandler* m_focusHandler;
  bool m_taskDied = false;
  bool m_quitRequested = false;
  bool m_failed = false;
  bool m_runFakeThreads = true;
  bool m_pauseOnFocusLoss = true;
  Walk* m_activeWalk = nullptr;
  IIdleWait* m_idleWait = nullptr;
  bool m_destroying = false;
  // Declared last: its destructor (a task's) still finds the fields above.
  CTaskTimedTasks m_timedTasks;
};

}  // namespace vemo

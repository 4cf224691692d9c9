// Short-lived worker threads over SDL's threads. StartThread runs
// entry(data) on a new thread and returns at once; nobody waits for a worker
// while the program runs. Threads that have ended are reaped when the next one
// starts, and WaitForThreads gives the end of the run a bounded wait for those
// still running (a worker that outlasts it is left to the process's exit).
//
// Called from the main thread; the workers themselves may not start threads.
#pragma once

namespace vemo {

// False when no thread could be made; the data is then still the caller's.
bool StartThread(int (*entry)(void*), void* data);
// Waits up to the time for every started thread to end; true when none runs.
bool WaitForThreads(unsigned timeoutMilliseconds);
// Threads started and not yet ended.
int RunningThreadCount();

}  // namespace vemo

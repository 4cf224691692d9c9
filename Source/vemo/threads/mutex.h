// CMutex: the engine's mutex, an SDL mutex. Made by Create, which gives null
// when SDL cannot make one, so a holder can tell "no lock" from a lock. Lock
// and Unlock report failure instead of hiding it. Not recursive. Any thread;
// the mutex must outlive every thread that may still take it.
#pragma once

namespace vemo {

class CMutex {
 public:
  static CMutex* Create();
  ~CMutex();

  bool Lock();
  bool Unlock();

 private:
  explicit CMutex(void* sdlMutex) : mySdlMutex(sdlMutex) {}
  CMutex(const CMutex&) = delete;
  CMutex& operator=(const CMutex&) = delete;

  void* mySdlMutex;
};

}  // namespace vemo

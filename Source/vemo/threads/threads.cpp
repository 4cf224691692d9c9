/*
 * Starts worker threads and keeps a registry of them, so that each ended SDL thread is waited for
 * and its resources are freed. A worker runs through RunLaunch, which sets a shared flag once the
 * entry function returns. Starting, waiting and counting all reap flagged threads first, under the
 * registry lock.
 */
#include "vemo/threads/threads.h"

#include <SDL.h>
#include <SDL_thread.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vemo {

namespace {

struct CStartedThread {
  SDL_Thread* thread;
  // A quick worker may finish and free its CLaunch before StartThread has stored this entry;
  // shared ownership keeps the flag alive for both sides.
  std::shared_ptr<std::atomic<bool>> ended;
};

struct CLaunch {
  int (*entry)(void*);
  void* data;
  std::shared_ptr<std::atomic<bool>> ended;
};

std::mutex& RegistryLock() {
  static std::mutex lock;
  return lock;
}

std::vector<CStartedThread>& Registry() {
  static std::vector<CStartedThread> started;
  return started;
}

int RunLaunch(void* launchData) {
  // Takes over the record StartThread allocated and frees it on return.
  std::unique_ptr<CLaunch> launch(static_cast<CLaunch*>(launchData));
  const int result = launch->entry(launch->data);
  launch->ended->store(true);
  return result;
}

// Waits for (and so frees) every thread that has ended. Registry lock held.
void ReapEnded() {
  std::vector<CStartedThread>& started = Registry();
  for (size_t i = 0; i < started.size();) {
    if (started[i].ended->load()) {
      // The flag is set at the very end of RunLaunch, so this wait is short although the registry
      // lock is held.
      SDL_WaitThread(started[i].thread, nullptr);
      // The next entry slides into slot i, so i advances only when nothing was erased.
      started.erase(started.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
}

}  // namespace

bool StartThread(int (*entry)(void*), void* data) {
  if (entry == nullptr) return false;
  std::lock_guard<std::mutex> hold(RegistryLock());
  ReapEnded();
  auto ended = std::make_shared<std::atomic<bool>>(false);
  CLaunch* launch = new CLaunch{entry, data, ended};
  SDL_Thread* thread = SDL_CreateThread(&RunLaunch, launch);
  if (thread == nullptr) {
    // RunLaunch never ran, so nobody else frees the record.
    delete launch;
    return false;
  }
  Registry().push_back(CStartedThread{thread, ended});
  return true;
}

bool WaitForThreads(unsigned timeoutMilliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
  for (;;) {
    {
      // Scoped so that the lock is released before the sleep below.
      std::lock_guard<std::mutex> hold(RegistryLock());
      ReapEnded();
      if (Registry().empty()) return true;
    }
    // Tested after the reap, so a timeout of 0 still makes one full pass.
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

int RunningThreadCount() {
  std::lock_guard<std::mutex> hold(RegistryLock());
  ReapEnded();
  return static_cast<int>(Registry().size());
}

}  // namespace vemo

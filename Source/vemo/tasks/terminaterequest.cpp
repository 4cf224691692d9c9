/*
 * Keeps the stop request in a single flag that signal handlers and ordinary code both set, and
 * that stays set until cleared.
 */
#include "vemo/tasks/terminaterequest.h"

#include <signal.h>

#include <csignal>

namespace vemo {

namespace {

volatile std::sig_atomic_t g_terminateRequested = 0;

extern "C" void OnTerminateSignal(int) {
  g_terminateRequested = 1;
}

}  // namespace

void InstallTerminateHandlers() {
  struct sigaction action = {};
  action.sa_handler = OnTerminateSignal;
  sigemptyset(&action.sa_mask);
  // System calls interrupted by the signal are restarted where possible instead of failing with
  // EINTR.
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

bool IsTerminateRequested() {
  return g_terminateRequested != 0;
}

void RequestTerminate() {
  g_terminateRequested = 1;
}

void ClearTerminateRequest() {
  g_terminateRequested = 0;
}

}  // namespace vemo

#include "vemo/utils/timer/globaltimerimpl.h"

namespace vemo {

namespace {
// Constant-initialised, so it is valid for static initialisers of any unit.
IGlobalTimerImpl* g_installedSource = nullptr;
}  // namespace

void SetGlobalTimerImpl(IGlobalTimerImpl* impl) {
  if (impl == g_installedSource) return;
  IGlobalTimerImpl* previous = g_installedSource;
  g_installedSource = impl;
  delete previous;
}

IGlobalTimerImpl* ExchangeGlobalTimerImpl(IGlobalTimerImpl* impl) {
  IGlobalTimerImpl* previous = g_installedSource;
  g_installedSource = impl;
  return previous;
}

IGlobalTimerImpl* GetGlobalTimerImpl() {
  return g_installedSource;
}

unsigned int GetGlobalTime() {
  return g_installedSource != nullptr ? g_installedSource->GetTicks() : 0u;
}

}  // namespace vemo

// The global time source: what the root timer, and everything that reads the
// global time directly (timed tasks, input recording and playback), count
// from. The engine core installs none, so the global time reads 0 until the
// platform layer installs its clock at start-up; tests install a fake one.
// The engine owns the installed source: installing another deletes the old
// one, so a caller must never delete a source it has handed over.
#pragma once

namespace vemo {

class IGlobalTimerImpl {
 public:
  virtual ~IGlobalTimerImpl() = default;
  // The source's current time in milliseconds.
  virtual unsigned int GetTicks() = 0;
};

// Installs `impl` as the time source; when it differs from the installed one,
// the installed one is deleted first. Null uninstalls (and deletes) the source.
void SetGlobalTimerImpl(IGlobalTimerImpl* impl);

// Installs `impl` and hands the source installed before it back to the
// caller, undeleted: the caller owns it from then on (and usually installs it
// again later, as the mouse playback does with the clock it borrows).
IGlobalTimerImpl* ExchangeGlobalTimerImpl(IGlobalTimerImpl* impl);

// The installed source, or null while none is installed.
IGlobalTimerImpl* GetGlobalTimerImpl();

// The global time: the installed source's ticks, 0 when none is installed.
unsigned int GetGlobalTime();

}  // namespace vemo

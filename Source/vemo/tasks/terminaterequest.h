// The process's stop request: SIGTERM and SIGINT set one process-wide flag
// that the kernel reads at the start of every pass and turns into a quit.
// The handlers are installed first thing in main, before SDL starts (SDL 1.2
// then keeps them instead of installing its own, which push a quit event
// that can be lost), so a request that comes at any moment of the start-up,
// before the main loop runs, is kept until the loop's first pass.
//
// What a caller must know:
//  - The flag stays set once a signal came; work that runs long inside one
//    pass (a level load) may poll IsTerminateRequested and cut itself short.
//  - The handler only stores the flag: nothing else is safe in a signal.
//  - Installing again (SDL's video start replaced nothing, but a test may
//    have) puts the same handler back; it never clears the flag.
#pragma once

namespace vemo {

// SIGTERM and SIGINT set the flag from now on.
void InstallTerminateHandlers();
// Whether a stop was asked for (by a signal or RequestTerminate).
bool IsTerminateRequested();
// Sets the flag as a signal would.
void RequestTerminate();
// Clears the flag; for tests that send a signal to their own process.
void ClearTerminateRequest();

}  // namespace vemo

// The X display, looked for before anything that needs one starts.
//
// PrepareForTheDisplay runs first in main, before the dialog toolkit's
// application object and before SDL. It tries the X display that DISPLAY
// names (a loaded server can refuse a new connection for a moment, so up to
// kDisplayTries times over about two seconds and a half, as the window task
// tries SDL's video start; once when DISPLAY is not set) and gives the toolkit (Qt, which only serves the desktop's file
// dialogs and web pages) a list of platforms that cannot end the process:
// a platform that cannot start (no server at the display, or one that stops
// answering before the toolkit connects, a plugin that is not installed)
// would otherwise end it with SIGABRT. With a display the list is xcb, then
// offscreen: the game's window is an X11 window, so the dialogs go where it
// is. Without one it is offscreen alone. A platform the player named is
// kept only when it is xcb (with its options), offscreen or minimal; others
// (wayland, eglfs, ...) are set aside with a log line.
//
// SDL 1.2, left to choose, would try its text-mode drivers and write terminal
// control sequences: it is given its X11 driver unless the player named one.
// Without a display the window task then fails to open its window, reports it
// in the log and on standard error, and the program ends with its own
// non-zero status.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vemo {

// How many times a display that DISPLAY names is tried before it is taken as
// absent: the check here, and SDL's video start in the window task.
constexpr int kDisplayTries = 6;

// The wait after `failedTries` failed tries: 100, 200, 400, 800, 800 ms.
int DisplayRetryWaitMs(int failedTries);

// What TryTheDisplay did: whether a try worked, how many were made and how
// long they took.
struct SDisplayTries {
  bool worked = false;
  int tries = 0;
  long elapsedMs = 0;
};

// Runs `tryOnce` until it returns true, up to kDisplayTries times while
// DISPLAY is set (once when it is not), with DisplayRetryWaitMs between the
// tries; a SIGTERM stops them. `beforeWait` (when given) hears of each failed
// try that is followed by another, with the try's number and the wait.
SDisplayTries TryTheDisplay(const std::function<bool()>& tryOnce,
                            const std::function<void(int failed, int waitMs)>& beforeWait = {});

// Whether an X server answers at DISPLAY (one try).
bool CanOpenXDisplay();

// The value for QT_QPA_PLATFORM: from the one named (null or empty: none)
// and whether an X display answers, as described above. The named entries
// left out, but xcb without a display, go to `setAside` when given.
std::string ToolkitPlatforms(const char* named, bool hasXDisplay,
                             std::vector<std::string>* setAside = nullptr);

// As above; true when there is a display. The log says which try found it
// when the first did not; when there is none, one line in the log and on
// standard error says so. A SIGTERM stops the tries.
bool PrepareForTheDisplay();

}  // namespace vemo

// The X display, looked for before anything that needs one starts.
//
// PrepareForTheDisplay runs first in main, before the dialog toolkit's
// application object and before SDL. It tries the X display that DISPLAY
// names and gives the toolkit (Qt, which only serves the desktop's file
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

#include <string>
#include <vector>

namespace vemo {

// Whether an X server answers at DISPLAY.
bool CanOpenXDisplay();

// The value for QT_QPA_PLATFORM: from the one named (null or empty: none)
// and whether an X display answers, as described above. The named entries
// left out, but xcb without a display, go to `setAside` when given.
std::string ToolkitPlatforms(const char* named, bool hasXDisplay,
                             std::vector<std::string>* setAside = nullptr);

// As above; true when there is a display. Also logs (and writes to standard
// error) one line when there is none.
bool PrepareForTheDisplay();

}  // namespace vemo

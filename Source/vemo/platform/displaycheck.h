// The X display, looked for before anything that needs one starts.
//
// PrepareForTheDisplay runs first in main, before the dialog toolkit's
// application object and before SDL. It tries the X display that DISPLAY
// names. Without one, the toolkit would end the process with SIGABRT
// ("could not connect to display"), and SDL 1.2, left to choose, would try
// its text-mode drivers and write terminal control sequences: so the toolkit
// is given its offscreen platform (it only serves the desktop's file dialogs
// and web pages) and SDL its X11 driver, unless the player named one. The
// window task then fails to open its window, reports it in the log and on
// standard error, and the program ends with its own non-zero status.
#pragma once

namespace vemo {

// Whether an X server answers at DISPLAY.
bool CanOpenXDisplay();

// As above; true when there is a display. Also logs (and writes to standard
// error) one line when there is none.
bool PrepareForTheDisplay();

}  // namespace vemo

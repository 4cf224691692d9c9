#include "vemo/platform/displaycheck.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"

namespace vemo {

namespace {

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

}  // namespace

bool CanOpenXDisplay() {
  if (!IsSet("DISPLAY")) return false;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  XCloseDisplay(display);
  return true;
}

bool PrepareForTheDisplay() {
  // The game's window is an X11 window; SDL's other drivers draw on a text
  // terminal or a frame buffer.
  if (!IsSet("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "x11", 1);
  if (CanOpenXDisplay()) return true;
  const char* qtPlatform = std::getenv("QT_QPA_PLATFORM");
  if (qtPlatform == nullptr || qtPlatform[0] == '\0' || std::strncmp(qtPlatform, "xcb", 3) == 0)
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const char* named = std::getenv("DISPLAY");
  const std::string line =
      named == nullptr || named[0] == '\0'
          ? std::string("No X display: DISPLAY is not set.")
          : "No X display: none answers at DISPLAY " + EscapeControlCharacters(named) + ".";
  CLog::GetSingletonPtr()->Error() << line << std::endl;
  std::cerr << line << std::endl;
  return false;
}

}  // namespace vemo

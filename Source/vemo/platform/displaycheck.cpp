/*
 * Decides at start-up whether an X display answers, and sets the environment variables that SDL
 * and Qt read to match. PrepareForTheDisplay drives it: TryTheDisplay repeats CanOpenXDisplay with
 * growing waits, and ToolkitPlatforms turns the result and the player's own setting into a
 * platform list. The results pass on through the process environment, so this has to run before
 * either library reads its variable.
 */
#include "vemo/platform/displaycheck.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "vemo/tasks/terminaterequest.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"

namespace vemo {

namespace {

// An empty variable counts as not set. The setenv for SDL_VIDEODRIVER therefore has to overwrite:
// without that flag an empty value would stay in place.
bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

// The platform's name in a list entry ("xcb:option=1" is xcb).
std::string PlatformName(const std::string& entry) {
  return entry.substr(0, entry.find(':'));
}

// Splits at ";" and drops empty entries: "xcb;;offscreen" gives xcb and offscreen, and an empty
// list gives none. The step past the end of the text is what stops the loop.
std::vector<std::string> Entries(const std::string& list) {
  std::vector<std::string> entries;
  size_t from = 0;
  while (from <= list.size()) {
    size_t end = list.find(';', from);
    if (end == std::string::npos) end = list.size();
    if (end > from) entries.push_back(list.substr(from, end - from));
    from = end + 1;
  }
  return entries;
}

}  // namespace

// Doubles from 100 for each failure after the first: 3 failures give 200, then 400. The loop ends
// once 800 is reached, so a large count cannot overflow; 0 or less gives 100.
int DisplayRetryWaitMs(int failedTries) {
  int wait = 100;
  for (int i = 1; i < failedTries && wait < 800; ++i) wait *= 2;
  return wait < 800 ? wait : 800;
}

SDisplayTries TryTheDisplay(const std::function<bool()>& tryOnce,
                            const std::function<void(int failed, int waitMs)>& beforeWait) {
  const auto start = std::chrono::steady_clock::now();
  const int most = IsSet("DISPLAY") ? kDisplayTries : 1;
  SDisplayTries result;
  // The count goes up only when another try follows, so after the break it is the number of tries
  // made.
  for (result.tries = 1;; ++result.tries) {
    result.worked = tryOnce();
    // Tested after the try, so at least one is always made, and no wait follows the last one. Six
    // failures wait 2300 ms in all, besides the time the tries take.
    if (result.worked || result.tries >= most || IsTerminateRequested()) break;
    const int waitMs = DisplayRetryWaitMs(result.tries);
    if (beforeWait) beforeWait(result.tries, waitMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
  }
  result.elapsedMs = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::steady_clock::now() - start)
                                           .count());
  return result;
}

bool CanOpenXDisplay() {
  if (!IsSet("DISPLAY")) return false;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  XCloseDisplay(display);
  return true;
}

// With a display, "wayland;xcb" becomes "xcb;offscreen" and wayland is set aside; without one, the
// same text gives "offscreen" alone.
std::string ToolkitPlatforms(const char* named, bool hasXDisplay,
                             std::vector<std::string>* setAside) {
  std::vector<std::string> kept;
  bool hasFallback = false;
  for (const std::string& entry : Entries(named != nullptr ? named : "")) {
    const std::string name = PlatformName(entry);
    // Platforms that draw nowhere always start.
    const bool drawsNowhere = name == "offscreen" || name == "minimal";
    if (!drawsNowhere && !(hasXDisplay && name == "xcb")) {
      // Without a display the missing display is the news, not xcb.
      if (setAside != nullptr && name != "xcb") setAside->push_back(entry);
      continue;
    }
    bool twice = false;
    // Whole entries are compared, so "xcb" and "xcb:option=1" both stay, in the order named.
    for (const std::string& other : kept) twice = twice || other == entry;
    if (twice) continue;
    kept.push_back(entry);
    hasFallback = hasFallback || drawsNowhere;
  }
  // Only an empty list gets xcb: a player who named just offscreen keeps just that, even with a
  // display.
  if (kept.empty() && hasXDisplay) kept.push_back("xcb");
  if (!hasFallback) kept.push_back("offscreen");
  std::string list;
  for (const std::string& entry : kept) list += (list.empty() ? "" : ";") + entry;
  return list;
}

bool PrepareForTheDisplay() {
  // The game's window is an X11 window; SDL's other drivers draw on a text
  // terminal or a frame buffer.
  if (!IsSet("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "x11", 1);
  const SDisplayTries check = TryTheDisplay(&CanOpenXDisplay);
  const bool hasXDisplay = check.worked;
  if (hasXDisplay && check.tries > 1) {
    *CLog::GetSingletonPtr() << "The X display answered on try " << check.tries << " of "
                             << kDisplayTries << ", after " << check.elapsedMs << " ms"
                             << std::endl;
  }
  const char* named = std::getenv("QT_QPA_PLATFORM");
  std::vector<std::string> setAside;
  const std::string platforms = ToolkitPlatforms(named, hasXDisplay, &setAside);
  // Qt tries the entries in order and takes the first that starts: xcb gives
  // way to offscreen also when the display stops answering after the check.
  for (const std::string& entry : setAside) {
    CLog::GetSingletonPtr()->Warning()
        << "QT_QPA_PLATFORM: \"" << EscapeControlCharacters(entry) << "\" is not used ("
        << (hasXDisplay ? "the game's window is on X11" : "there is no X display")
        << "); the dialogs' toolkit tries \"" << platforms << "\"" << std::endl;
  }
  // Replaces the player's value, so it comes after the last use of the pointer that getenv
  // returned for it.
  setenv("QT_QPA_PLATFORM", platforms.c_str(), 1);
  if (hasXDisplay) return true;
  const char* display = std::getenv("DISPLAY");
  const std::string line =
      display == nullptr || display[0] == '\0'
          ? std::string("No X display: DISPLAY is not set.")
          : "No X display: none answers at DISPLAY " + EscapeControlCharacters(display) + " (" +
                std::to_string(check.tries) + (check.tries == 1 ? " try" : " tries") + " in " +
                std::to_string(check.elapsedMs) + " ms).";
  CLog::GetSingletonPtr()->Error() << line << std::endl;
  std::cerr << line << std::endl;
  return false;
}

}  // namespace vemo

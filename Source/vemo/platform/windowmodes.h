// CWindowModes: the window's size and fullscreen bookkeeping, kept apart from
// SDL so that it is checked without a display. The window task holds one and
// asks it what to do; it sets the video modes itself.
//
// Fullscreen modes: 0 window, 1 fullscreen at the window size, 2 fullscreen
// at the desktop size. Going to 2 keeps the window's size as the windowed
// size and takes the desktop size; going from 2 to 0 takes the windowed size
// back; 0 <-> 1 keep the current size; 2 -> 1 keeps the desktop size. While in
// mode 2 a resize request only updates the kept windowed size.
//
// Also here: the centred 4:3 viewport of a window size, the aspect check and
// the names of SDL's video flags.
#pragma once

#include <cstdint>
#include <string>

namespace vemo {

class CWindowModes {
 public:
  // The largest 4:3 area centred in a window, in window pixels. `y` is the
  // height of the bar below (and above) it: the OpenGL viewport's y.
  struct SViewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const SViewport& other) const {
      return x == other.x && y == other.y && width == other.width && height == other.height;
    }
  };

  // Computed in floating point, truncated toward zero at the end. A width or
  // height below 1 gives an empty viewport.
  static SViewport ComputeViewport(int width, int height);
  // Whether the viewport's ratio differs from internal width / height by
  // 0.0001 or more; `fittingWidth` gets the internal width that would fill it.
  static bool IsWeirdAspect(const SViewport& viewport, int internalWidth, int internalHeight,
                            int* fittingWidth);
  // " " followed by the name and a blank of each SDL video flag that is set.
  static std::string FlagsToString(std::uint32_t flags);
  // The flags of a video mode: the base flags plus SDL_FULLSCREEN in modes 1
  // and 2, plus SDL_RESIZABLE in mode 0.
  static std::uint32_t VideoModeFlags(std::uint32_t baseFlags, int fullscreenMode);

  // A resize request: in mode 2 only the windowed size follows (false: set no
  // video mode); otherwise the size is taken (true: set the video mode).
  bool Resize(int width, int height);
  // Changes the mode (0, 1 or 2) with the size rules above; the caller sets
  // the video mode afterwards. An equal mode changes nothing but the last
  // fullscreen mode (when it is not 0).
  void SetFullscreen(int mode);
  // The mode ToggleFullscreen goes to: the window from a fullscreen mode, the
  // last fullscreen mode from the window.
  int ToggleTarget() const { return myFullscreenMode != 0 ? 0 : myLastFullscreenMode; }

  int myWidth = 640;
  int myHeight = 480;
  int myDesktopWidth = 0;
  int myDesktopHeight = 0;
  int myFullscreenMode = 0;
  int myLastFullscreenMode = 2;
  int myWindowedWidth = 640;
  int myWindowedHeight = 480;
};

}  // namespace vemo

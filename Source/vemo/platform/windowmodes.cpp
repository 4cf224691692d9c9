/*
 * Works out window sizes, viewports and video flags without calling SDL, from which it takes only
 * the flag constants. Resize and SetFullscreen alter the object's fields and leave the video mode
 * itself to the caller. The viewport, aspect and flag functions depend on their arguments alone,
 * so they can be asked about a size or mode before it is in force.
 */
#include "vemo/platform/windowmodes.h"

#include <SDL/SDL_video.h>

#include <cmath>

namespace vemo {

CWindowModes::SViewport CWindowModes::ComputeViewport(int width, int height) {
  SViewport viewport;
  if (width < 1 || height < 1) return viewport;
  const double w = width;
  const double h = height;
  // A window wider than 4:3 gets bars at the sides: 1920 x 1080 gives width 1440 and x = 240.
  // Otherwise they lie above and below: 1280 x 1024 gives height 960 and y = 32.
  if (w / h > 4.0 / 3.0) {
    viewport.x = static_cast<int>((w - 4.0 / 3.0 * h) / 2.0);
    viewport.y = 0;
    viewport.width = static_cast<int>(4.0 / 3.0 * h);
    viewport.height = height;
  } else {
    viewport.x = 0;
    viewport.y = static_cast<int>((h - 3.0 / 4.0 * w) / 2.0);
    viewport.width = width;
    viewport.height = static_cast<int>(3.0 / 4.0 * w);
  }
  return viewport;
}

bool CWindowModes::IsWeirdAspect(const SViewport& viewport, int internalWidth, int internalHeight,
                                 int* fittingWidth) {
  if (viewport.height < 1) return false;
  const float ratio = static_cast<float>(viewport.width) / static_cast<float>(viewport.height);
  const float internalRatio =
      static_cast<float>(internalWidth) / static_cast<float>(internalHeight);
  // The tolerance absorbs float rounding. For a 1440 x 1080 viewport and an internal 1280 x 720
  // the ratios are 1.333 and 1.778, so the fitting width is 720 * 1.333 = 960. When the ratios
  // agree, *fittingWidth is left untouched.
  if (std::fabs(ratio - internalRatio) < 0.0001f) return false;
  if (fittingWidth != nullptr) *fittingWidth = static_cast<int>(internalHeight * ratio);
  return true;
}

std::string CWindowModes::FlagsToString(std::uint32_t flags) {
  struct SFlagName {
    std::uint32_t flag;
    const char* name;
  };
  static const SFlagName kNames[] = {
      {SDL_ASYNCBLIT, "SDL_ASYNCBLIT "},   {SDL_ANYFORMAT, "SDL_ANYFORMAT "},
      {SDL_HWPALETTE, "SDL_HWPALETTE "},   {SDL_DOUBLEBUF, "SDL_DOUBLEBUF "},
      {SDL_FULLSCREEN, "SDL_FULLSCREEN "}, {SDL_OPENGL, "SDL_OPENGL "},
      {SDL_OPENGLBLIT, "SDL_OPENGLBLIT "}, {SDL_RESIZABLE, "SDL_RESIZABLE "},
      {SDL_NOFRAME, "SDL_NOFRAME "},
  };
  std::string text = " ";
  // SDL_OPENGLBLIT includes SDL_OPENGL's bit: all of a flag's bits must be set.
  for (const SFlagName& entry : kNames) {
    if ((flags & entry.flag) == entry.flag) text += entry.name;
  }
  return text;
}

std::uint32_t CWindowModes::VideoModeFlags(std::uint32_t baseFlags, int fullscreenMode) {
  std::uint32_t flags = baseFlags;
  if (fullscreenMode == 1 || fullscreenMode == 2) flags |= SDL_FULLSCREEN;
  if (fullscreenMode == 0) flags |= SDL_RESIZABLE;
  return flags;
}

bool CWindowModes::Resize(int width, int height) {
  if (myFullscreenMode == 2) {
    // In mode 2 myWidth and myHeight hold the desktop size, so a side equal to it says nothing
    // about the window and must not replace the kept one. Each side is judged alone.
    if (width != myWidth) myWindowedWidth = width;
    if (height != myHeight) myWindowedHeight = height;
    return false;
  }
  myWidth = width;
  myHeight = height;
  return true;
}

void CWindowModes::SetFullscreen(int mode) {
  const int old = myFullscreenMode;
  // Leaving early matters for mode 2: a second pass would save the desktop size as the windowed
  // size and lose the real one.
  if (mode == old) {
    if (mode != 0) myLastFullscreenMode = mode;
    return;
  }
  if (mode == 2) {
    myWindowedWidth = myWidth;
    myWindowedHeight = myHeight;
    myWidth = myDesktopWidth;
    myHeight = myDesktopHeight;
  }
  if (mode != 0) {
    myFullscreenMode = mode;
    myLastFullscreenMode = mode;
    return;
  }
  // Only mode 2 saved a windowed size on entry; coming from mode 1 those fields may be out of
  // date.
  if (old == 2) {
    myWidth = myWindowedWidth;
    myHeight = myWindowedHeight;
  }
  myFullscreenMode = 0;
}

}  // namespace vemo

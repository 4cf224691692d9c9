// The window's pure rules: the centred 4:3 viewport, the aspect check, the
// fullscreen mode table with its size rules, and the flag names.
#include "vemo/platform/windowmodes.h"

#include <SDL/SDL_video.h>
#include <gtest/gtest.h>

namespace vemo {
namespace {

TEST(WindowModes, ViewportIsTheLargestCentredFourByThreeArea) {
  struct Case {
    int width, height;
    CWindowModes::SViewport expected;
  };
  // The side that limits the picture is kept and the other follows from 4:3. For 1280 x 1024 the
  // height is 1280 * 3 / 4 = 960, which leaves (1024 - 960) / 2 = 32 above. For 1280 x 800 the
  // exact width is 1066.67, so the width is cut to 1066 and the offset of 106.67 to 106; halving
  // the space left by the already cut width would give 107. A zero side gives an empty viewport.
  const Case kCases[] = {
      {640, 480, {0, 0, 640, 480}},     {1280, 720, {160, 0, 960, 720}},
      {1280, 1024, {0, 32, 1280, 960}}, {480, 640, {0, 140, 480, 360}},
      {1280, 800, {106, 0, 1066, 800}}, {1024, 768, {0, 0, 1024, 768}},
      {0, 480, {0, 0, 0, 0}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const CWindowModes::SViewport v = CWindowModes::ComputeViewport(c.width, c.height);
    EXPECT_EQ(v.x, c.expected.x);
    EXPECT_EQ(v.y, c.expected.y);
    EXPECT_EQ(v.width, c.expected.width);
    EXPECT_EQ(v.height, c.expected.height);
  }
}

TEST(WindowModes, OnlyAViewportOffFourByThreeIsWeirdAndGivesTheFittingWidth) {
  // Starts at a value that no width can have, so an output left unwritten would show.
  int fitting = -1;
  EXPECT_TRUE(
      CWindowModes::IsWeirdAspect(CWindowModes::ComputeViewport(1280, 800), 1024, 768, &fitting));
  // The cut width makes the viewport slightly too narrow: 1066 * 768 / 800 = 1023.36, which
  // becomes 1023 instead of 1024.
  EXPECT_EQ(fitting, 1023);
  for (int width : {640, 1280, 1024}) {
    const int height = width == 1280 ? 720 : width * 3 / 4;
    // The output pointer may be null when only the answer matters. These three sizes all give an
    // exact 4:3 viewport; 1280 x 720, for one, gives 960 x 720.
    EXPECT_FALSE(CWindowModes::IsWeirdAspect(CWindowModes::ComputeViewport(width, height), 1024,
                                             768, nullptr))
        << width;
  }
}

struct Sizes {
  int mode, width, height, windowedWidth, windowedHeight;
};

Sizes SizesOf(const CWindowModes& m) {
  return {m.myFullscreenMode, m.myWidth, m.myHeight, m.myWindowedWidth, m.myWindowedHeight};
}

TEST(WindowModes, FullscreenTableKeepsTheWindowedSizeAroundTheDesktopMode) {
  // From a 1024 x 768 window on a 1920 x 1080 desktop, to every mode and back.
  struct Case {
    int from, to;
    Sizes expected;
  };
  // Mode 2 takes the desktop size, and mode 0 brings back the windowed size. Going from 2 to 1
  // keeps 1920 x 1080, because mode 1 uses whatever size is in force, while the windowed 1024 x
  // 768 stays recorded for the way back.
  const Case kCases[] = {
      {0, 0, {0, 1024, 768, 1024, 768}},  {0, 1, {1, 1024, 768, 1024, 768}},
      {0, 2, {2, 1920, 1080, 1024, 768}}, {1, 0, {0, 1024, 768, 1024, 768}},
      {1, 1, {1, 1024, 768, 1024, 768}},  {1, 2, {2, 1920, 1080, 1024, 768}},
      {2, 0, {0, 1024, 768, 1024, 768}},  {2, 1, {1, 1920, 1080, 1024, 768}},
      {2, 2, {2, 1920, 1080, 1024, 768}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    CWindowModes modes;
    modes.myWidth = modes.myWindowedWidth = 1024;
    modes.myHeight = modes.myWindowedHeight = 768;
    modes.myDesktopWidth = 1920;
    modes.myDesktopHeight = 1080;
    // The starting state is reached through the same rules, so a row from 2 begins at 1920 x 1080
    // with 1024 x 768 still recorded.
    modes.SetFullscreen(c.from);
    modes.SetFullscreen(c.to);
    const Sizes got = SizesOf(modes);
    EXPECT_EQ(got.mode, c.expected.mode);
    EXPECT_EQ(got.width, c.expected.width);
    EXPECT_EQ(got.height, c.expected.height);
    EXPECT_EQ(got.windowedWidth, c.expected.windowedWidth);
    EXPECT_EQ(got.windowedHeight, c.expected.windowedHeight);
  }
}

TEST(WindowModes, ResizeAtDesktopSizeOnlyRecordsTheWindowedSize) {
  CWindowModes modes;
  modes.myDesktopWidth = 1920;
  modes.myDesktopHeight = 1080;
  EXPECT_TRUE(modes.Resize(800, 600));
  modes.SetFullscreen(2);
  // The sides are treated separately. The height equals the desktop's 1080, so the recorded 600
  // stays, while the width of 1280 is recorded. The false result goes with a size in force that
  // did not change.
  EXPECT_FALSE(modes.Resize(1280, 1080));
  EXPECT_EQ(modes.myWidth, 1920);
  EXPECT_EQ(modes.myWindowedWidth, 1280);
  EXPECT_EQ(modes.myWindowedHeight, 600);
  modes.SetFullscreen(0);
  EXPECT_EQ(modes.myWidth, 1280);
  EXPECT_EQ(modes.myHeight, 600);
}

TEST(WindowModes, ToggleGoesToTheLastFullscreenModeAndBack) {
  CWindowModes modes;
  EXPECT_EQ(modes.ToggleTarget(), 2);  // never fullscreen yet
  modes.SetFullscreen(1);
  EXPECT_EQ(modes.ToggleTarget(), 0);
  // Leaving fullscreen must not erase which mode was used: the next target is 1, not the initial
  // 2.
  modes.SetFullscreen(modes.ToggleTarget());
  EXPECT_EQ(modes.ToggleTarget(), 1);
}

TEST(WindowModes, FlagNamesFollowTheFixedOrderAndModesAddFullscreenOrResizable) {
  const std::uint32_t window = SDL_ANYFORMAT | SDL_OPENGL | SDL_RESIZABLE;
  EXPECT_EQ(CWindowModes::FlagsToString(window), " SDL_ANYFORMAT SDL_OPENGL SDL_RESIZABLE ");
  EXPECT_EQ(CWindowModes::FlagsToString(0), " ");
  // In SDL the value of SDL_OPENGLBLIT includes the SDL_OPENGL bit, so this one constant gives
  // both names.
  EXPECT_EQ(CWindowModes::FlagsToString(SDL_OPENGLBLIT), " SDL_OPENGL SDL_OPENGLBLIT ");
  EXPECT_EQ(CWindowModes::VideoModeFlags(SDL_OPENGL, 0), SDL_OPENGL | SDL_RESIZABLE);
  EXPECT_EQ(CWindowModes::VideoModeFlags(SDL_OPENGL, 1), SDL_OPENGL | SDL_FULLSCREEN);
  EXPECT_EQ(CWindowModes::VideoModeFlags(SDL_OPENGL, 2), SDL_OPENGL | SDL_FULLSCREEN);
}

}  // namespace
}  // namespace vemo

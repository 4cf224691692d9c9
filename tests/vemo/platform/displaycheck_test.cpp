// The dialog toolkit's platform list: whatever QT_QPA_PLATFORM named, the list
// ends on a platform that always starts, and with an X display xcb comes
// first unless a platform that draws nowhere was named.
#include "vemo/platform/displaycheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vemo {
namespace {

TEST(DisplayCheck, ToolkitPlatformsEndOnOneThatAlwaysStarts) {
  struct Case {
    const char* named;  // null: not set
    bool hasXDisplay;
    const char* expected;
    std::vector<std::string> setAside;
  };
  const Case kCases[] = {
      {nullptr, true, "xcb;offscreen", {}},
      {"", true, "xcb;offscreen", {}},
      {nullptr, false, "offscreen", {}},
      {"xcb", true, "xcb;offscreen", {}},
      {"xcb", false, "offscreen", {}},
      {"xcb:nomitshm", true, "xcb:nomitshm;offscreen", {}},
      // A test or a server run that wants no window at all keeps it.
      {"offscreen", true, "offscreen", {}},
      {"minimal", false, "minimal", {}},
      {"wayland", true, "xcb;offscreen", {"wayland"}},
      {"wayland", false, "offscreen", {"wayland"}},
      {"eglfs", true, "xcb;offscreen", {"eglfs"}},
      {"wayland;xcb", true, "xcb;offscreen", {"wayland"}},
      {"xcb;;xcb;eglfs", true, "xcb;offscreen", {"eglfs"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.named != nullptr ? c.named : "(not set)") +
                 (c.hasXDisplay ? ", with a display" : ", without"));
    std::vector<std::string> setAside;
    EXPECT_EQ(ToolkitPlatforms(c.named, c.hasXDisplay, &setAside), c.expected);
    EXPECT_EQ(setAside, c.setAside);
  }
}

}  // namespace
}  // namespace vemo

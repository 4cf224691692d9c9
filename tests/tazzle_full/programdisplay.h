// What the tazzle program's display tests share: a window with the event
// pump alone, and a test with an X server and a temporary HOME of its own
// that writes the program's start-up script.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/xvfbsession.h"
#include "tazzle_full/support/shippedgame.h"
#include "vemo/io/temphome.h"

namespace tazzle_test {

// A 640 x 480 window and the event pump, no other task.
inline std::string WindowAndEvents() {
  SPlatformTasks tasks;
  tasks.keepRunningWithoutFocus = false;
  tasks.mouse = false;
  tasks.gfx = false;
  return PlatformTasks(tasks);
}

inline bool Contains(const std::string& text, const std::string& needle) {
  return text.find(needle) != std::string::npos;
}

class CProgramOnDisplay : public ::testing::Test {
 protected:
  // The start-up script, "$HOME/start.txt".
  void Script(const std::string& text) { vemo_test::WriteFile(home.Path() + "/start.txt", text); }

  vemo_test::CXvfbSession xvfb;
  vemo_test::CTempFolder home;
};

}  // namespace tazzle_test

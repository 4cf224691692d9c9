// Support for the tests of the input tasks: a fixture with a temporary HOME,
// a recorded log, the shared console holding a recording command "Mark" (each
// call lands in `marks`) and a fresh keyboard state, plus a fake mouse
// hardware that writes down every request it gets.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "vemo/input/keyboard.h"
#include "vemo/io/temphome.h"
#include "vemo/tasks/applicationfactory.h"
#include "vemo/tasks/console.h"
#include "vemo/tasks/consoletestsupport.h"
#include "vemo/tasks/eventbridge.h"
#include "vemo/tasks/kernel.h"
#include "vemo/tasks/mousehardware.h"
#include "vemo/tasks/recordingcommand.h"
#include "vemo/utils/log/log.h"

namespace vemo::testing {

class CRecordingMouseHardware : public IMouseHardware {
 public:
  void ShowCursor() override { calls.Add("show"); }
  void HideCursor() override { calls.Add("hide"); }
  void SetCursor(int cursorType) override { calls.Add("cursor" + std::to_string(cursorType)); }
  void GrabInput(bool on) override { calls.Add(on ? "grab" : "release"); }

  CCallRecord calls;
};

class InputTaskFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    CLog::GetSingletonPtr()->AddListener(&log);
    console = CApplicationFactory::GetSingletonPtr()->GetConsole();
    console->AddCommand("Mark", &mark);
    CKeyboard::SetSingletonPtr(nullptr);
  }
  void TearDown() override {
    CEventBridge::GetSingletonPtr()->ClearMouseHardware();
    console->RemoveCommand("Mark");
    CLog::GetSingletonPtr()->RemoveListener(&log);
  }

  // Runs `line` in the shared console as a script line runs.
  std::string Run(const std::string& line) { return console->Execute(line, false); }

  // The recorded log lines of one type, joined.
  std::string LogLinesOfType(int type) const {
    std::string text;
    for (const auto& line : log.lines)
      if (line.second == type) text += line.first;
    return text;
  }

  vemo_test::CTempHome home;
  CLogRecorder log;
  CCallRecord marks;
  CRecordingCommand mark{&marks, "Mark", ""};
  CConsole* console = nullptr;
};

}  // namespace vemo::testing

// The mouse task and its cursor commands, against a recording fake of the
// platform's mouse hardware installed in the event bridge.
#include "vemo/input/mousetask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "inputtestsupport.h"
#include "vemo/input/mousetaskcommands.h"
#include "vemo/tasks/console.h"
#include "vemo/tasks/eventbridge.h"
#include "vemo/tasks/kernel.h"
#include "vemo/tasks/taskfactory.h"

namespace {

// The adjacent literals join into one string, so the expected answer ends in "text... )". Execute
// must give it back character for character.
const char* const kNeedsCursor =
    "[ERROR] Needs a parameter to define to what we change our cursor( like arrow, cross, text... "
    ")";
const char* const kUnknownCursor = "[ERROR] Could not recognize your cursor type";
// The same answer serves a missing, an empty and a non-numeric argument: CaptureInput,
// CaptureInput() and CaptureInput(on).
const char* const kNeedsNumber = "[ERROR] Input need to be of number";

// Offers two ways in: own.Execute runs a command directly and shows its answer, while the
// inherited Run goes through the console that can start a task and route lines to it by name.
class MouseTaskTest : public vemo::testing::InputTaskFixture {
 protected:
  void SetUp() override {
    InputTaskFixture::SetUp();
    // The bridge is given this fixture's own fake, so whatever a command sends to the mouse ends
    // up in hardware.calls.
    vemo::CEventBridge::GetSingletonPtr()->SetMouseHardware(&hardware);
    own.AddCommand("CursorHide", &cursorHide);
    own.AddCommand("CursorShow", &cursorShow);
    own.AddCommand("CursorChangeTo", &cursorChangeTo);
    own.AddCommand("CaptureInput", &captureInput);
  }

  vemo::testing::CRecordingMouseHardware hardware;
  vemo::CConsole own;
  vemo::CConsoleCommandCursorHide cursorHide;
  vemo::CConsoleCommandCursorShow cursorShow;
  vemo::CConsoleCommandCursorChangeTo cursorChangeTo;
  vemo::CConsoleCommandCaptureInput captureInput;
};

TEST_F(MouseTaskTest, CommandsAnswerAndReachTheHardware) {
  struct CommandCase {
    const char* line;
    const char* answer;
    const char* hardwareCalls;
  };
  // A bad cursor argument ends in one of two ways. Cursor_Hand differs only in case, yet counts as
  // unknown text: the answer stays empty and cursor 0 is set. The number 3 is refused and nothing
  // is sent. CaptureInput cuts the fraction off before testing for zero, so 0.9 and -0.9 become 0
  // and release, while 2.7 becomes 2 and grabs. Command names, unlike cursor names, ignore case,
  // and surplus arguments are ignored.
  const CommandCase kCases[] = {
      {"CursorChangeTo(cursor_hand)", "", "cursor4"},
      {"CursorChangeTo(\"cursor_resize_diagonal2\")", "", "cursor9"},
      {"CursorChangeTo(Cursor_Hand)", "", "cursor0"},
      {"CursorChangeTo(3)", kUnknownCursor, ""},
      {"CursorChangeTo()", kUnknownCursor, ""},
      {"CursorChangeTo", kNeedsCursor, ""},
      {"CaptureInput(0.9)", "", "release"},
      {"CaptureInput(-0.9)", "", "release"},
      {"CaptureInput(0)", "", "release"},
      {"CaptureInput(-1)", "", "grab"},
      {"CaptureInput(2.7)", "", "grab"},
      {"CaptureInput(on)", kNeedsNumber, ""},
      {"CaptureInput()", kNeedsNumber, ""},
      {"CaptureInput", kNeedsNumber, ""},
      {"CursorHide(5)", "", "hide"},
      {"CursorHide", "", "hide"},
      {"CursorShow(x, y)", "", "show"},
      {"cursorshow", "", "show"},
  };
  for (const CommandCase& c : kCases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(own.Execute(c.line), c.answer);
    // Take also empties the record, so a row sees its own calls only; an empty expectation proves
    // that a refused line never reached the mouse.
    EXPECT_EQ(hardware.calls.Take(), c.hardwareCalls);
  }
}

TEST_F(MouseTaskTest, TheTenCursorNamesGiveTheirNumbersAndAnyOtherTextWarns) {
  const char* const kNames[] = {
      "cursor_none",
      "cursor_arrow",
      "cursor_cross",
      "cursor_text",
      "cursor_hand",
      "cursor_busy",
      "cursor_resize_horizontal",
      "cursor_resize_vertical",
      "cursor_resize_diagonal1",
      "cursor_resize_diagonal2",
  };
  // The index in kNames is the expected number, so the order of that table matters.
  for (int type = 0; type < 10; ++type) {
    SCOPED_TRACE(kNames[type]);
    EXPECT_EQ(vemo::CursorTypeFromName(kNames[type]), type);
  }
  // Checked before an unknown name is tried, so the empty result shows that the ten lookups above
  // were silent.
  EXPECT_EQ(LogLinesOfType(vemo::CLog::MESSAGE_WARNING), "");

  // Without its prefix the name is unknown. The answer looks like success, so the warning is the
  // only sign of the fallback to 0.
  EXPECT_EQ(own.Execute("CursorChangeTo(hand)"), "");
  EXPECT_EQ(hardware.calls.Take(), "cursor0");
  EXPECT_EQ(LogLinesOfType(vemo::CLog::MESSAGE_WARNING),
            "CursorChangeTo: \"hand\" is no cursor name; using cursor_none\n");

  // A name from outside reaches the log with its control bytes written out:
  // one warning, one line.
  log.lines.clear();
  // The input holds a real carriage return and escape byte; the doubled backslashes below expect
  // them as visible text.
  EXPECT_EQ(own.Execute("CursorChangeTo(\"ha\rnd\x1b[2J\")"), "");
  EXPECT_EQ(LogLinesOfType(vemo::CLog::MESSAGE_WARNING),
            "CursorChangeTo: \"ha\\rnd\\x1b[2J\" is no cursor name; using cursor_none\n");
}

TEST_F(MouseTaskTest, WithoutHardwareEveryCommandAnswersAsIfItHadWorked) {
  vemo::CEventBridge::GetSingletonPtr()->ClearMouseHardware();
  for (const char* line :
       {"CursorHide", "CursorShow", "CursorChangeTo(cursor_text)", "CaptureInput(1)"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(own.Execute(line), "");
  }
  EXPECT_EQ(hardware.calls.Take(), "");
}

TEST_F(MouseTaskTest, StartedTaskStaysPausedAndCarriesOutRoutedLinesDroppingTheAnswers) {
  ASSERT_EQ(Run("starttask(mouse, Mouse, 10)"), "mouse started");
  vemo::CTask* task = vemo::CTaskFactory::GetSingletonPtr()->GetTask("Mouse");
  // The cast proves that the type word "mouse" built a CTaskMouse; the second argument, "Mouse",
  // is the name it is found by.
  ASSERT_NE(dynamic_cast<vemo::CTaskMouse*>(task), nullptr);
  const auto& paused = vemo::CKernel::GetSingletonPtr()->GetPausedList();
  EXPECT_NE(std::find(paused.begin(), paused.end(), task), paused.end());

  EXPECT_EQ(Run("Mouse::CursorChangeTo(cursor_hand)"), "");
  // Executed directly, this line answers with kNeedsNumber; routed through the task, the error is
  // lost and nothing reaches the hardware.
  EXPECT_EQ(Run("Mouse::CaptureInput(on)"), "");
  // Two lines joined by a semicolon give one line break each, even though both answers are empty.
  EXPECT_EQ(Run("Mouse::CaptureInput(1); Mouse::CursorHide"), "\n\n");
  EXPECT_EQ(hardware.calls.Take(), "cursor4 grab hide");
  // Routed lines are not logged by the task's console.
  EXPECT_EQ(log.Text().find("CursorChangeTo"), std::string::npos) << log.Text();
}

TEST_F(MouseTaskTest, StoppedTaskTakesNoMoreLines) {
  ASSERT_EQ(Run("starttask(mouse, Mouse, 10)"), "mouse started");
  vemo::CTask* task = vemo::CTaskFactory::GetSingletonPtr()->GetTask("Mouse");
  ASSERT_NE(task, nullptr);
  // The pointer is used again below, so the test relies on KillTask not deleting the task within
  // the call.
  vemo::CKernel::GetSingletonPtr()->KillTask(task);
  EXPECT_FALSE(task->ExecuteCommand("CursorHide"));
  EXPECT_EQ(hardware.calls.Take(), "");
}

}  // namespace

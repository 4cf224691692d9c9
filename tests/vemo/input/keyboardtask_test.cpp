// The keyboard task: its bind commands' answers, and what the lines bound
// through it do when keys go down and up, with the task started and stepped
// as a start-up script and the kernel do it.
#include "vemo/input/keyboardtask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "inputtestsupport.h"
#include "vemo/input/keyboard.h"
#include "vemo/tasks/console.h"
#include "vemo/tasks/eventbridge.h"
#include "vemo/tasks/kernel.h"
#include "vemo/tasks/taskfactory.h"

namespace {

using vemo::CTaskKeyboard;

// Drives the keyboard task from console line to key transition. The fixture starts the task with a
// script line, lines routed through "Keyboard::" bind keys, and Press hands transitions to the
// event bridge before a single kernel pass replays them. Each bound line leaves its trace in
// marks, so a test reads there which lines ran and in what order. The bindings belong to the
// CKeyboard singleton and not to the task, which is why tests swap that singleton to begin without
// bindings.
class KeyboardTaskTest : public vemo::testing::InputTaskFixture {
 protected:
  void SetUp() override {
    InputTaskFixture::SetUp();
    // Later lines address the task as "Keyboard::", so a failed start must be fatal here: gtest
    // then skips the test body.
    ASSERT_EQ(Run("starttask(keyboard, Keyboard, 10)"), "keyboard started");
  }

  // "+115" sends key 115 down, "-115" up; one kernel pass replays them.
  void Press(const std::string& transitions) {
    std::istringstream words(transitions);
    for (std::string word; words >> word;) {
      // The sign is cut off before the conversion, so "-115" gives key 115 going up and no
      // negative code.
      const int key = std::stoi(word.substr(1));
      if (word[0] == '+')
        vemo::CEventBridge::GetSingletonPtr()->SendKeyDown(key, 0);
      else
        vemo::CEventBridge::GetSingletonPtr()->SendKeyUp(key, 0);
    }
    // The pass comes after the whole loop, so "+97 -97" is a press and a release replayed in one
    // pass, in the order written.
    vemo::CKernel::GetSingletonPtr()->UpdateOnce();
  }
};

TEST_F(KeyboardTaskTest, BindCommandsAnswerTheOneErrorTextForCallsThatBindNothing) {
  // A console of its own calls the three commands directly, without routing through the task. They
  // are stack objects, so the console must not delete them.
  vemo::CConsole own;
  CTaskKeyboard::CCommandBind bind;
  CTaskKeyboard::CCommandBindOnDown bindOnDown;
  CTaskKeyboard::CCommandBindOnUp bindOnUp;
  own.AddCommand("Bind", &bind);
  own.AddCommand("BindOnDown", &bindOnDown);
  own.AddCommand("BindOnUp", &bindOnUp);

  const std::string error = CTaskKeyboard::kBindErrorText;
  struct AnswerCase {
    const char* line;
    std::string answer;
  };
  // An empty answer means the call was accepted, not that a key anyone can press was bound: -5 and
  // 400 pass, while 323, one past the highest named code 322, is refused. Numbers too large for an
  // int must get an answer too, as key and as priority.
  const AnswerCase kCases[] = {
      {"Bind", error},
      {"BindOnDown", error},
      {"BindOnUp", error},
      {"Bind()", error},
      {"Bind(a)", error},
      {"BindOnUp(a, 5)", error},
      {"BindOnDown(\"\", \"Mark(x)\")", error},
      {"Bind(323, \"Mark(x)\")", error},
      {"Bind(a, \"Mark(x)\")", ""},
      {"Bind(\" \", \"Mark(x)\")", ""},
      {"Bind(-5, \"Mark(x)\")", ""},
      {"Bind(400, \"Mark(x)\")", ""},
      {"Bind(99999999999999999999, \"Mark(x)\", -99999999999999999999)", ""},
      {"bindonup(a, \"Mark(x)\", high)", ""},
  };
  for (const AnswerCase& c : kCases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(own.Execute(c.line), c.answer);
  }

  // None of the failed calls bound anything to a key that can be pressed.
  vemo::CKeyboard::SetSingletonPtr(nullptr);
  // The accepted rows above bound Mark(x) to key a, so the check needs the new keyboard and
  // repeats refused calls only.
  for (const char* line : {"Bind(a)", "Bind(\"\", \"Mark(x)\")", "Bind(323, \"Mark(x)\")"})
    own.Execute(line);
  Press("+97 -97 +323");
  EXPECT_EQ(marks.Take(), "");
}

struct SBindingCase {
  const char* what;
  std::vector<const char*> binds;  // routed to the task as "Keyboard::" + line
  const char* transitions;
  const char* marks;
};

TEST_F(KeyboardTaskTest, BoundLinesRunInTheSharedConsoleOnTheirKeysTransitions) {
  // Lower priorities run first, and among equal ones the newer line. That makes the truncation
  // visible: 5.9 becomes 5 and, being newer, runs before five, where 6 would run after it; -1.5
  // becomes -1 and runs after minustwo, where -2 would run before it. A combination silences a
  // single-key line that was bound earlier, but not one bound later.
  const SBindingCase kCases[] = {
      {"the number 32 binds the space key", {"Bind(32, \"Mark(space)\")"}, "+32", "Mark['space']"},
      {"32.9 binds it as well", {"Bind(32.9, \"Mark(space)\")"}, "+32", "Mark['space']"},
      {"the text 32 is no key name and binds code 0",
       {"Bind(\"32\", \"Mark(x)\")"},
       "+32 +0",
       "Mark['x']"},
      {"a key bound twice runs both lines, the newer first",
       {"Bind(a, \"Mark(one)\")", "Bind(a, \"Mark(two)\")"},
       "+97",
       "Mark['two'] Mark['one']"},
      {"a number as third argument is the priority, truncated toward zero",
       {"Bind(a, \"Mark(five)\", 5)", "Bind(a, \"Mark(fivenine)\", 5.9)",
        "Bind(a, \"Mark(minustwo)\", -2)", "Bind(a, \"Mark(minusonefive)\", -1.5)"},
       "+97",
       "Mark['minustwo'] Mark['minusonefive'] Mark['fivenine'] Mark['five']"},
      {"a text as third argument leaves the priority 10",
       {"Bind(a, \"Mark(nine)\", 9)", "Bind(a, \"Mark(eleven)\", 11)",
        "Bind(a, \"Mark(text)\", high)"},
       "+97",
       "Mark['nine'] Mark['text'] Mark['eleven']"},
      {"BindOnUp runs at the release, Bind and BindOnDown at the press",
       {"BindOnUp(a, \"Mark(up)\")", "Bind(a, \"Mark(bind)\")", "BindOnDown(a, \"Mark(down)\")"},
       "+97 -97",
       "Mark['down'] Mark['bind'] Mark['up']"},
      {"two blanks between two names give a combination of the two",
       {"Bind(\"left_ctrl  s\", \"Mark(both)\")"},
       "+306 +115",
       "Mark['both']"},
      {"a combination runs at the press of whichever of its keys comes last",
       {"Bind(\"left_ctrl s\", \"Mark(both)\")"},
       "+115 +306",
       "Mark['both']"},
      {"s, then left_ctrl s: s alone runs the first, with left_ctrl only the second",
       {"Bind(s, \"Mark(s)\")", "Bind(\"left_ctrl s\", \"Mark(ctrl_s)\")"},
       "+115 -115 +306 +115",
       "Mark['s'] Mark['ctrl_s']"},
      {"left_ctrl s, then s: with left_ctrl held both run, the single key's first",
       {"Bind(\"left_ctrl s\", \"Mark(ctrl_s)\")", "Bind(s, \"Mark(s)\")"},
       "+306 +115",
       "Mark['s'] Mark['ctrl_s']"},
      {"a combination bound with BindOnUp never runs",
       {"BindOnUp(\"left_ctrl s\", \"Mark(never)\")"},
       "+306 +115 -115 -306",
       ""},
      {"a key text of one blank is a combination of no keys, under no key",
       {"Bind(\" \", \"Mark(never)\")"},
       "+32 +0",
       ""},
  };
  for (const SBindingCase& c : kCases) {
    SCOPED_TRACE(c.what);
    // Cases share keys such as a and space; without a new keyboard, lines bound by an earlier case
    // would add their marks.
    vemo::CKeyboard::SetSingletonPtr(nullptr);
    for (const char* line : c.binds) EXPECT_EQ(Run(std::string("Keyboard::") + line), "");
    Press(c.transitions);
    EXPECT_EQ(marks.Take(), c.marks);
  }
}

TEST_F(KeyboardTaskTest, BoundLinesAreNotLoggedAndTheTaskLogsNothingForAGoodBind) {
  // Counted after SetUp, so lines logged while the task started don't matter.
  const size_t before = log.lines.size();
  Run("Keyboard::Bind(q, \"Mark(q)\")");
  Press("+113 -113");
  EXPECT_EQ(marks.Take(), "Mark['q']");
  EXPECT_EQ(log.lines.size(), before) << log.Text();
}

TEST_F(KeyboardTaskTest, KeyTextsThatNameNoKeyWarnAndStillBind) {
  EXPECT_EQ(Run("Keyboard::Bind(Escape, \"Mark(x)\")"), "");
  // Only the unknown part is replaced: left_ctrl keeps 306, and the binding becomes the
  // combination of 306 and 0.
  EXPECT_EQ(Run("Keyboard::Bind(\"left_ctrl zz\", \"Mark(y)\")"), "");
  EXPECT_EQ(LogLinesOfType(vemo::CLog::MESSAGE_WARNING),
            "Keyboard: \"Escape\" is no key name; the binding gets key code 0, which belongs "
            "to no named key\n"
            "Keyboard: \"zz\" is no key name; the binding gets key code 0, which belongs to no "
            "named key\n");
  // 27 is the real escape key; the capital letter kept the text from matching, so its press must
  // run nothing.
  Press("+27");
  EXPECT_EQ(marks.Take(), "");
  // Code 0 is what the platform sends for a key it has no symbol for.
  Press("+0 +306");
  // The press of 0 runs x at once, while y waits for 306 to complete its combination.
  EXPECT_EQ(marks.Take(), "Mark['x'] Mark['y']");
  // Control bytes of the text are written out: one warning, one line.
  log.lines.clear();
  EXPECT_EQ(Run("Keyboard::Bind(\"z\rz\x1b[2J\", \"Mark(z)\")"), "");
  EXPECT_EQ(LogLinesOfType(vemo::CLog::MESSAGE_WARNING),
            "Keyboard: \"z\\rz\\x1b[2J\" is no key name; the binding gets key code 0, which "
            "belongs to no named key\n");
}

TEST_F(KeyboardTaskTest, TaskRunsWithItsCommandsAndBindingsOutliveIt) {
  vemo::CTask* task = vemo::CTaskFactory::GetSingletonPtr()->GetTask("Keyboard");
  ASSERT_NE(dynamic_cast<CTaskKeyboard*>(task), nullptr);
  const auto& running = vemo::CKernel::GetSingletonPtr()->GetRunningList();
  EXPECT_NE(std::find(running.begin(), running.end(), task), running.end());
  EXPECT_FALSE(task->PauseOnFocusLoss());

  // Command names are found in any letter case.
  Run("Keyboard::BIND(b, \"Mark(b)\")");
  Run("stoptask(Keyboard)");
  vemo::CKernel::GetSingletonPtr()->UpdateOnce();
  vemo::CEventBridge::GetSingletonPtr()->SendKeyDown(98, 'b');
  // Called directly in place of a kernel pass: the mark then shows that the keyboard object runs
  // the binding without the task.
  vemo::CKeyboard::GetSingletonPtr()->Update();
  EXPECT_EQ(marks.Take(), "Mark['b']");
}

}  // namespace

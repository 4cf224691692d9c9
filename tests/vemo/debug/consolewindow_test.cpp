// The developer console window: what it builds, Enter running the line
// through the shared console, the history under Up and Down, closing and
// reopening, and the console widget's hold on the listener's font.
#include "vemo/debug/consolewindow.h"

#include <gtest/gtest.h>

#include <string>

#include "support/recordingpixel.h"
#include "vemo/debug/loglistenerforconsole.h"
#include "vemo/gfx/lotsatextsprite.h"
#include "vemo/tasks/applicationfactory.h"
#include "vemo/tasks/console.h"
#include "vemo/tasks/consolecommand.h"
#include "vemo/tasks/consoletestsupport.h"
#include "vemo/ui/consolewidget.h"
#include "vemo/ui/textinputwidget.h"
#include "vemo/ui/uitesting.h"
#include "vemo/ui/windowwidget.h"

namespace {

using vemo::CConsoleWindow;
using vemo::CRect;
using vemo::ui::CConsoleWidget;

// Answers "0" and counts its calls.
class CAnswerCommand : public vemo::CConsoleCommand {
 public:
  std::string Execute() override {
    ++calls;
    return "0";
  }
  std::string ExecuteWithParameters(vemo::CParameterList*) override { return Execute(); }
  int calls = 0;
};

// Toggles the console it is given, as "Debug::ToggleConsole()" does.
class CToggleCommand : public vemo::CConsoleCommand {
 public:
  std::string Execute() override {
    window->Toggle();
    return std::string();
  }
  std::string ExecuteWithParameters(vemo::CParameterList*) override { return Execute(); }
  CConsoleWindow* window = nullptr;
};

class ConsoleWindowTest : public vemo_test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    vemo::ui::CDesktopWidget::GetSingletonPtr()->ResizeXY(1024, 768);
    vemo::CLog::GetSingletonPtr()->AddListener(&log);
    console = vemo::CApplicationFactory::GetSingletonPtr()->GetConsole();
    console->AddCommand("Answer", &answer);
    console->AddCommand("ToggleTheConsole", &toggle);
    toggle.window = &window;
  }
  void TearDown() override {
    console->RemoveCommand("Answer");
    console->RemoveCommand("ToggleTheConsole");
    vemo::CLog::GetSingletonPtr()->RemoveListener(&log);
    UiFixture::TearDown();
  }

  CConsoleWidget* ConsoleWidget() const {
    return dynamic_cast<CConsoleWidget*>(window.GetWindow()->FindByName("Dev-tool: console"));
  }
  void Enter(const std::string& text) {
    window.GetInput()->SetText(text);
    window.GetInput()->onEnter.Emit();
  }
  // What the debug task does with the typed lines at its update.
  void RunTypedLines() {
    for (const std::string& line : window.TakeTypedLines()) console->Execute(line, true);
  }
  std::string Shown() const { return window.GetInput()->GetText(); }

  vemo_test::CRecordingGfx gfx;
  vemo::testing::CLogRecorder log;
  CAnswerCommand answer;
  CToggleCommand toggle;
  vemo::CConsole* console = nullptr;
  CConsoleWindow window;
};

TEST_F(ConsoleWindowTest, BuildsTheDevToolWindowWithTheConsoleAboveTheInputLine) {
  window.Toggle();
  vemo::ui::CWindowWidget* devTool = window.GetWindow();
  ASSERT_NE(devTool, nullptr);
  EXPECT_EQ(devTool->GetName(), "Dev-tool");
  EXPECT_EQ(devTool->GetRect(), CRect<int>(10, 10, 400, 200));
  EXPECT_EQ(devTool->GetParent(), vemo::ui::CDesktopWidget::GetSingletonPtr());
  EXPECT_EQ(sprites.made.count("data/gui/background.png"), 1u);
  EXPECT_EQ(sprites.made.count("data/gui/text_input.xml"), 1u);

  const CRect<int> client = devTool->GetClientArea()->GetRect();
  CConsoleWidget* shown = ConsoleWidget();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->GetRect(), CRect<int>(client.x, client.y, client.w, client.h - 20));
  ASSERT_NE(window.GetInput(), nullptr);
  EXPECT_EQ(window.GetInput()->GetName(), "Dev-tool: input");
  EXPECT_EQ(window.GetInput()->GetRect(),
            CRect<int>(client.x, client.y + client.h - 20, client.w, 20));

  // The console's text sprite is its widget's size and draws the listener.
  vemo::CLotsATextSprite* text = shown->GetTextSprite();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetRect(), shown->GetRect());
  EXPECT_EQ(text->GetDrawer(), vemo::GetConsoleLogListener());

  // The layout follows the window.
  devTool->ResizeXY(500, 300);
  const CRect<int> bigger = devTool->GetClientArea()->GetRect();
  EXPECT_EQ(shown->GetRect(), CRect<int>(bigger.x, bigger.y, bigger.w, bigger.h - 20));
  EXPECT_EQ(text->GetRect(), shown->GetRect());
  EXPECT_EQ(window.GetInput()->GetRect().y, bigger.y + bigger.h - 20);

  window.Toggle();
  EXPECT_EQ(window.GetWindow(), nullptr);
  EXPECT_EQ(window.GetInput(), nullptr);
}

TEST_F(ConsoleWindowTest, EnterRunsTheLineInTheSharedConsoleAndTheLogGetsLineAndAnswer) {
  window.Toggle();
  Enter("Answer()");
  // Kept for the debug task's update, not run under the key's handling.
  EXPECT_EQ(answer.calls, 0);
  EXPECT_EQ(window.TakeTypedLines(), (std::vector<std::string>{"Answer()"}));
  EXPECT_TRUE(window.TakeTypedLines().empty());
  Enter("Answer()");
  RunTypedLines();
  EXPECT_EQ(answer.calls, 1);
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(window.GetHistory(), (std::vector<std::string>{"Answer()", "Answer()"}));
  const std::string logged = log.Text();
  const auto line = logged.find("Answer()");
  ASSERT_NE(line, std::string::npos) << logged;
  EXPECT_NE(logged.find("0\n", line), std::string::npos) << logged;

  // The console keeps both lines.
  std::string kept;
  for (const auto& l : vemo::GetConsoleLogListener()->GetLines()) kept += l.text;
  EXPECT_NE(kept.find("Answer()"), std::string::npos);

  // An empty line is entered and run too.
  Enter("");
  EXPECT_EQ(window.GetHistory(), (std::vector<std::string>{"Answer()", "Answer()", ""}));
  EXPECT_EQ(window.TakeTypedLines(), (std::vector<std::string>{""}));
}

TEST_F(ConsoleWindowTest, UpAndDownBrowseTheHistoryAndUpSavesTheUnsentLine) {
  window.Toggle();
  // Nothing entered yet: Up and Down change nothing.
  window.GetInput()->onUp.Emit();
  window.GetInput()->onDown.Emit();
  EXPECT_EQ(Shown(), "");
  EXPECT_TRUE(window.GetHistory().empty());

  for (const char* line : {"a", "b", "c"}) Enter(line);
  struct Step {
    const char* key;
    const char* shown;
    unsigned int index;
  };
  const Step kSteps[] = {
      {"up", "b", 1},   {"up", "a", 2},   {"up", "a", 2},
      {"down", "b", 1}, {"down", "c", 0}, {"down", "c", 0},
  };
  for (const Step& s : kSteps) {
    SCOPED_TRACE(std::string(s.key) + " to " + s.shown);
    if (std::string(s.key) == "up")
      window.GetInput()->onUp.Emit();
    else
      window.GetInput()->onDown.Emit();
    EXPECT_EQ(Shown(), s.shown);
    EXPECT_EQ(window.GetHistoryIndex(), s.index);
    EXPECT_EQ(window.GetInput()->GetCursorIndex(), 1) << "the cursor at the line's end";
  }

  Enter("c");
  window.GetInput()->SetText("x");
  window.GetInput()->onUp.Emit();
  EXPECT_EQ(Shown(), "c");
  EXPECT_EQ(window.GetHistory().back(), "x");
  window.GetInput()->onDown.Emit();
  EXPECT_EQ(Shown(), "x");
}

TEST_F(ConsoleWindowTest, TheHistoryOutlivesClosingAndBrowsingStartsAgainFromTheNewest) {
  window.Toggle();
  for (const char* line : {"one", "two", "three"}) Enter(line);
  window.GetInput()->onUp.Emit();
  window.GetInput()->onUp.Emit();
  EXPECT_EQ(Shown(), "one");
  window.Toggle();
  window.Toggle();
  EXPECT_EQ(window.GetHistoryIndex(), 0u);
  EXPECT_EQ(window.GetHistory().size(), 3u);
  window.GetInput()->onUp.Emit();
  EXPECT_EQ(Shown(), "two");
}

TEST_F(ConsoleWindowTest, CloseRequestsComeFromTheCloseButtonAndALineThatTogglesTheConsoleClosesIt) {
  EXPECT_FALSE(window.IsCloseRequested());
  window.Toggle();
  EXPECT_FALSE(window.IsCloseRequested());
  window.GetWindow()->RequestClose();
  EXPECT_TRUE(window.IsCloseRequested());
  window.Toggle();
  EXPECT_FALSE(window.IsCloseRequested());

  // A line that closes the console closes it when it runs, after the key's
  // handling is over.
  window.Toggle();
  Enter("ToggleTheConsole()");
  ASSERT_NE(window.GetWindow(), nullptr);
  RunTypedLines();
  EXPECT_EQ(window.GetWindow(), nullptr);
  window.Toggle();
  EXPECT_FALSE(window.IsCloseRequested());
}

TEST_F(ConsoleWindowTest, AWindowDeletedWithTheDesktopCountsAsClosed) {
  window.Toggle();
  delete vemo::ui::CDesktopWidget::GetSingletonPtr();
  EXPECT_EQ(window.GetWindow(), nullptr);
  EXPECT_EQ(window.GetInput(), nullptr);
  EXPECT_FALSE(window.IsCloseRequested());
  window.Toggle();
  EXPECT_NE(window.GetWindow(), nullptr);
}

TEST_F(ConsoleWindowTest, TheConsoleWidgetLendsItsFontToTheListenerWhileItLives) {
  vemo::CLogListenerForConsole* listener = vemo::GetConsoleLogListener();
  ASSERT_NE(listener, nullptr);
  window.Toggle();
  ASSERT_NE(ConsoleWidget(), nullptr);
  EXPECT_EQ(listener->GetFont(), ConsoleWidget()->GetFont());
  EXPECT_NE(listener->GetFont(), nullptr);
  window.Toggle();
  EXPECT_EQ(listener->GetFont(), nullptr);

  // A widget made without a parent (the factory's) has neither font nor
  // sprite and leaves the listener alone.
  window.Toggle();
  {
    CConsoleWidget bare;
    EXPECT_EQ(bare.GetFont(), nullptr);
    EXPECT_EQ(bare.GetTextSprite(), nullptr);
  }
  EXPECT_NE(listener->GetFont(), nullptr);
}

}  // namespace

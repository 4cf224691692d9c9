// The developer console window: what it builds, Enter running the line
// through the shared console, the history under Up and Down, closing and
// reopening, and the console widget's hold on the listener's font.
#include "vemo/debug/consolewindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/recordingpixel.h"
#include "vemo/debug/loglistenerforconsole.h"
#include "vemo/gfx/font.h"
#include "vemo/gfx/lotsatextsprite.h"
#include "vemo/gfx/systemfontloader.h"
#include "vemo/gfx/textsprite.h"
#include "vemo/input/mouse.h"
#include "vemo/input/mouseableimpl.h"
#include "vemo/tasks/eventbridge.h"
#include "vemo/ui/keyboardevent.h"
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

// The widget sprites of the fixture, but a real text sprite (built-in font)
// for the input line, so that its text and layout can be read back.
class CTextLineSprites : public vemo::ui::IWidgetSpriteSource {
 public:
  explicit CTextLineSprites(vemo_test::CStubSpriteFactory* stubs) : stubs(stubs) {}
  vemo::CSmartPtr<vemo::CSprite> LoadSprite(const std::string& fileName) override {
    if (fileName != "data/gui/text_input.xml") return stubs->LoadSprite(fileName);
    auto* font = new vemo::CFont;
    vemo::CSystemFontLoader loader(font);
    return vemo::CSmartPtr<vemo::CSprite>(new vemo::CTextSprite(font, 256, 20));
  }
  vemo_test::CStubSpriteFactory* stubs;
};

// Counts the presses that reach it: the level, the editor or the map on the
// mouse's global list.
class CLevelStandIn : public vemo::CMouseableImpl {
 public:
  void OnMouseButtonDown(int) override { ++presses; }
  void OnMouseButtonUp(int) override { ++releases; }
  int presses = 0;
  int releases = 0;
};

class ConsoleInputLineTest : public ConsoleWindowTest {
 protected:
  void SetUp() override {
    ConsoleWindowTest::SetUp();
    vemo::ui::SetWidgetSpriteSource(&lines);
    window.Toggle();
    // Clicked into, as a developer does before typing.
    window.GetInput()->SetFocus(window.GetInput());
  }
  vemo::CTextSprite* Text() const {
    return dynamic_cast<vemo::CTextSprite*>(window.GetInput()->GetSprite().Get());
  }
  void Key(unsigned char character) {
    window.GetInput()->InsertChar(character);
  }
  CTextLineSprites lines{&sprites};
};

TEST_F(ConsoleInputLineTest, EachTypedKeyShowsAtOnceInTheInputLine) {
  ASSERT_NE(Text(), nullptr);
  std::string typed;
  for (const char c : std::string("Debug::Fps()")) {
    Key(static_cast<unsigned char>(c));
    typed += c;
    EXPECT_EQ(Text()->GetText(), typed);
  }
  // The text is drawn in the console's ink font, one scrolling row.
  ASSERT_NE(Text()->GetFont(), nullptr);
  EXPECT_TRUE(Text()->GetFont()->IsSingleLine());
}

TEST_F(ConsoleInputLineTest, TheTypedLineStaysInsideTheWindowAtEverySizeAndLength) {
  ASSERT_NE(Text(), nullptr);
  vemo::ui::CWindowWidget* devTool = window.GetWindow();
  struct Case {
    int width;
    int length;
  };
  // The window as built, widened and narrowed; lines short, as long as the
  // row and far longer, typed to the end.
  const Case cases[] = {{400, 5}, {400, 60}, {400, 300}, {700, 300}, {250, 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE("width " + std::to_string(c.width) + ", length " + std::to_string(c.length));
    devTool->ResizeXY(c.width, 200);
    window.GetInput()->SetText(std::string());
    for (int i = 0; i < c.length; ++i) Key(static_cast<unsigned char>('a' + i % 26));
    const CRect<int> line = window.GetInput()->GetRect();
    const CRect<int> client = devTool->GetClientArea()->GetRect();
    ASSERT_GE(line.x, client.x);
    ASSERT_LE(line.x + line.w, client.x + client.w);
    // The text's rectangle, in screen positions, keeps a margin inside the
    // line on both sides, and the cursor stays in it.
    const CRect<int> font = Text()->GetFontRect();
    const int left = line.x + font.x;
    EXPECT_GT(left, line.x);
    EXPECT_LT(left + font.w, line.x + line.w);
    const int cursor = window.GetInput()->GetCursorSprite()->GetRect().x;
    EXPECT_GE(cursor, left);
    EXPECT_LE(cursor, left + font.w);
  }
}

TEST_F(ConsoleWindowTest, TheOpenWindowHoldsTheMouseAwayFromTheGameBeneath) {
  delete vemo::CMouse::GetSingletonPtr();
  CLevelStandIn level;
  vemo::CMouse::GetSingletonPtr()->AddGlobalMouseable(&level);
  vemo::CEventBridge* bridge = vemo::CEventBridge::GetSingletonPtr();
  const auto click = [&](int x, int y) {
    bridge->SendMouseMove(x, y, 0, 0);
    bridge->SendMouseButtonDown(1);
    bridge->SendMouseButtonUp(1);
  };
  struct Case {
    const char* what;
    int x;
    int y;
    bool reaches;
  };
  const Case open[] = {{"the title bar", 100, 15, false},   {"the log", 200, 100, false},
                       {"the input line", 200, 198, false}, {"the last pixel", 409, 209, false},
                       {"beside it", 410, 100, true},       {"below it", 200, 210, true}};
  window.Toggle();
  for (const Case& c : open) {
    SCOPED_TRACE(c.what);
    level.presses = level.releases = 0;
    click(c.x, c.y);
    EXPECT_EQ(level.presses, c.reaches ? 1 : 0);
    EXPECT_EQ(level.releases, c.reaches ? 1 : 0);
  }
  // Grown, it covers its new rectangle.
  window.GetWindow()->ResizeXY(600, 300);
  level.presses = 0;
  click(500, 250);
  EXPECT_EQ(level.presses, 0) << "the grown window";
  // Closed, it covers nothing.
  window.Toggle();
  level.presses = 0;
  click(200, 100);
  EXPECT_EQ(level.presses, 1) << "after closing";
  vemo::CMouse::GetSingletonPtr()->RemoveMouseable(&level);
}

TEST_F(ConsoleWindowTest, EveryPartOfTheWindowDrawsInFrontOfTheGamesPictures) {
  // The game's front-most pictures (the logo, the fades, the popups) stand at
  // z -60 and behind; the console's every sprite stands well in front.
  window.Toggle();
  int parts = 0;
  std::function<void(vemo::ui::CWidget*)> walk = [&](vemo::ui::CWidget* widget) {
    if (widget->GetSprite()) {
      ++parts;
      EXPECT_LT(widget->GetSprite()->GetZ(), -100) << widget->GetName();
    }
    for (vemo::ui::CWidget* child : widget->GetChildren()) walk(child);
  };
  walk(window.GetWindow());
  EXPECT_GE(parts, 4) << "the frame, its bar, the console and the input line";
  // Focused, the input line's cursor too.
  window.GetInput()->SetFocus(window.GetInput());
  ASSERT_TRUE(window.GetInput()->GetCursorSprite());
  EXPECT_LT(window.GetInput()->GetCursorSprite()->GetZ(), -100) << "the cursor";
}

}  // namespace

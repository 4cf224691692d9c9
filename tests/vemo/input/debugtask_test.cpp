// The debug task: its private console's four commands, the frame count, the
// console window hook and the input device it steps.
#include "vemo/debug/debugtask.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "inputtestsupport.h"
#include "support/recordingpixel.h"
#include "vemo/debug/consolewindow.h"
#include "vemo/debug/debugconsolewindow.h"
#include "vemo/gfx/font.h"
#include "vemo/gfx/pixel.h"
#include "vemo/gfx/screenlayer.h"
#include "vemo/gfx/textsprite.h"
#include "vemo/input/playbackmouse.h"
#include "vemo/input/recordmouse.h"
#include "vemo/tasks/kernel.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/ui/desktopwidget.h"
#include "vemo/ui/keyboardevent.h"
#include "vemo/ui/textinputwidget.h"
#include "vemo/ui/uistate.h"
#include "vemo/ui/windowwidget.h"
#include "vemo/utils/timer/globaltimerimpl.h"

namespace {

// Drives one vemo::CTaskDebug through text commands and Update calls, then checks its log lines,
// input device, frame count, console window and rate box. Time moves only when a test writes to
// the fake clock, and the fake console window keeps its counts in the global g_window. SetUp
// installs the clock and resets g_window before Init, and TearDown calls Exit before it removes
// the window maker and the clock. Commands go to the debug task started last, so tests that start
// another one, or stop theirs, call task.Init() at the end.
class CFakeClock : public vemo::IGlobalTimerImpl {
 public:
  unsigned int GetTicks() override { return now; }
  unsigned int now = 0;
};

// Kept outside the fake window because the task deletes that object; the counts must still be
// readable afterwards.
struct SWindowState {
  int made = 0;
  int toggles = 0;
  int deleted = 0;
  bool open = false;
  bool closeRequested = false;
};
SWindowState g_window;

class CFakeConsoleWindow : public vemo::IDebugConsoleWindow {
 public:
  CFakeConsoleWindow() { ++g_window.made; }
  ~CFakeConsoleWindow() override { ++g_window.deleted; }
  // Clears the close request along with flipping the state, so one request leads to one toggle and
  // not to another at each later Update.
  void Toggle() override {
    ++g_window.toggles;
    g_window.open = !g_window.open;
    g_window.closeRequested = false;
  }
  // A request counts only while the window is open, so a closed window never asks to be toggled,
  // which would open it again.
  bool IsCloseRequested() override { return g_window.open && g_window.closeRequested; }
};

// A plain function, since SetConsoleWindowMaker takes a function pointer. The caller owns the
// result: the task deletes it in Exit.
vemo::IDebugConsoleWindow* MakeFakeWindow() {
  return new CFakeConsoleWindow;
}

class DebugTaskTest : public vemo::testing::InputTaskFixture {
 protected:
  void SetUp() override {
    InputTaskFixture::SetUp();
    clock = new CFakeClock;
    vemo::SetGlobalTimerImpl(clock);
    g_window = SWindowState();
    task.Init();
  }
  // Exit comes first because it still deletes the console window and works with the task's state;
  // the process-wide maker and timer are put back after it, so the next test inherits neither.
  void TearDown() override {
    task.Exit();
    vemo::CTaskDebug::SetConsoleWindowMaker(nullptr);
    vemo::SetGlobalTimerImpl(nullptr);
    InputTaskFixture::TearDown();
  }
  std::string Errors() const { return LogLinesOfType(vemo::CLog::MESSAGE_ERROR); }

  CFakeClock* clock = nullptr;
  vemo::CTaskDebug task;
};

const char* const kBanUsage =
    "BanAsserts - command, need atleast on parameter. 1 = ban assert dialog box, 0 = allow "
    "assert dialog box.\n";

// The number is cut towards zero and any non-zero result bans: 2.7 becomes 2 and bans, 0.9 and
// -0.5 become 0 and allow, -3 bans. A text argument bans as well but also writes the usage line,
// while a line without brackets leaves the flag as it was.
TEST_F(DebugTaskTest, BanAssertsSetsTheFlagFromTheTruncatedNumber) {
  struct BanCase {
    const char* line;
    // In the rows that change the flag this is the opposite of `after`, so a command that did
    // nothing could not pass.
    bool before;
    bool after;
    const char* error;
  };
  const BanCase kCases[] = {
      {"BanAsserts(0)", true, false, ""},
      {"BanAsserts(1)", false, true, ""},
      {"BanAsserts(2.7)", false, true, ""},
      {"BanAsserts(0.9)", true, false, ""},
      {"BanAsserts(-0.5)", true, false, ""},
      {"BanAsserts(-3)", false, true, ""},
      {"BanAsserts(\"yes\")", false, true, kBanUsage},
      {"BanAsserts", true, true, kBanUsage},
      {"BanAsserts", false, false, kBanUsage},
      {"BanAsserts()", false, false, ""},
      {"banasserts(1)", false, true, ""},
  };
  for (const BanCase& c : kCases) {
    SCOPED_TRACE(std::string(c.line) + (c.before ? " from banned" : " from allowed"));
    // Errors() joins everything recorded so far, so the lines of the previous row have to go
    // before this one runs.
    log.lines.clear();
    vemo::CTaskDebug::SetAssertDialogBanned(c.before);
    // True means that the line was taken, not that its arguments were good: the rows that end in a
    // usage error return it too.
    EXPECT_TRUE(task.ExecuteCommand(c.line));
    EXPECT_EQ(vemo::CTaskDebug::IsAssertDialogBanned(), c.after);
    EXPECT_EQ(Errors(), c.error);
  }
}

// A number is no file name, so RecordInput(5) is treated like a call without arguments. No device
// may be created on this path.
TEST_F(DebugTaskTest, DeviceCommandsWithoutATextArgumentWriteTheirUsageLine) {
  const std::string record =
      "RecordInput -command, requires atleast one parameter, the file recording is saved to.\n";
  const std::string playback =
      "PlaybackInput -command, requires atleast one parameter, the file recording is saved to.\n";
  struct UsageCase {
    const char* line;
    std::string error;
  };
  const UsageCase kCases[] = {
      {"RecordInput", record},     {"RecordInput()", record},     {"RecordInput(5)", record},
      {"PlaybackInput", playback}, {"PlaybackInput()", playback}, {"PlaybackInput(5)", playback},
  };
  for (const UsageCase& c : kCases) {
    SCOPED_TRACE(c.line);
    log.lines.clear();
    EXPECT_TRUE(task.ExecuteCommand(c.line));
    EXPECT_EQ(Errors(), c.error);
    EXPECT_EQ(task.GetInputDevice(), nullptr);
  }
}

// Follows one event from the bridge into the recording and back out through a player that reads
// the same file name.
TEST_F(DebugTaskTest, RecordInputWritesThePerUserFileAndPlaybackReplacesTheRecorder) {
  EXPECT_TRUE(task.ExecuteCommand("RecordInput(\"rec.txt\")"));
  EXPECT_NE(dynamic_cast<vemo::CRecordMouse*>(task.GetInputDevice()), nullptr);
  const std::string path = home.Path() + "/.Tazzle/rec.txt";
  // The file is there as soon as recording starts, before the first event arrives.
  EXPECT_TRUE(std::filesystem::exists(path));
  clock->now = 700;
  // The only event sent while the recorder runs, so the player must find exactly one record.
  vemo::CEventBridge::GetSingletonPtr()->SendMouseButtonDown(1);

  // The second argument is accepted and has no effect; only the first one names the file.
  EXPECT_TRUE(task.ExecuteCommand("PlaybackInput(\"rec.txt\", ignored)"));
  auto* player = dynamic_cast<vemo::CPlaybackMouse*>(task.GetInputDevice());
  ASSERT_NE(player, nullptr);
  // The recorder ended before the player read the file: one record, no more.
  EXPECT_EQ(player->GetPendingCount(), 1u);
  EXPECT_EQ(Errors(), "");
}

// Refuses absolute paths, an empty name and names that climb out of the per-user folder. In
// "a/../../b.txt" the first ".." only cancels "a" and the second leaves the folder, so a check of
// the start of the name alone would miss it.
TEST_F(DebugTaskTest, RefusedNamesWriteAnErrorLineAndKeepTheCurrentDevice) {
  ASSERT_TRUE(task.ExecuteCommand("RecordInput(\"keep.txt\")"));
  // Compared by address below: a refused line must neither end this recorder nor swap it for a new
  // one.
  vemo::ITaskRecordingDeviceImpl* const kept = task.GetInputDevice();
  const char* const kLines[] = {
      "RecordInput(\"/tmp/tazzle_refused_rec.txt\")",
      "RecordInput(\"../outside.txt\")",
      "RecordInput(\"\")",
      "PlaybackInput(\"/etc/passwd\")",
      "PlaybackInput(\"a/../../b.txt\")",
  };
  for (const char* line : kLines) {
    SCOPED_TRACE(line);
    log.lines.clear();
    EXPECT_TRUE(task.ExecuteCommand(line));
    EXPECT_NE(Errors().find("is refused"), std::string::npos) << Errors();
    EXPECT_EQ(task.GetInputDevice(), kept);
  }
  EXPECT_FALSE(std::filesystem::exists("/tmp/tazzle_refused_rec.txt"));
  EXPECT_FALSE(std::filesystem::exists(home.Path() + "/outside.txt"));
}

// The temporary home holds no demo.txt in its .Tazzle folder, so the name can only be found in the
// working directory, which stands for the installed game here.
TEST_F(DebugTaskTest, PlaybackFallsBackToTheInstalledFileOfThatName) {
  const std::string installed = home.Path() + "/game";
  vemo_test::WriteFile(installed + "/demo.txt", "5\n100 md 1\n200 mu 1\n");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(installed);
  EXPECT_TRUE(task.ExecuteCommand("PlaybackInput(\"demo.txt\")"));
  // Restored before the ASSERT, which returns from the test on failure and would leave the whole
  // process in a folder that goes away with the temporary home.
  std::filesystem::current_path(before);
  auto* player = dynamic_cast<vemo::CPlaybackMouse*>(task.GetInputDevice());
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->GetPendingCount(), 2u);
}

// Pending records go from 2 to 1 to 0. A second step within one Update would already show 0 at the
// first check.
TEST_F(DebugTaskTest, TheInputDeviceIsSteppedOncePerUpdate) {
  vemo_test::WriteFile(home.Path() + "/.Tazzle/steps.txt", "5\n100 md 1\n200 mu 1\n");
  clock->now = 1000;  // both records lie behind: one time stamp per step
  ASSERT_TRUE(task.ExecuteCommand("PlaybackInput(\"steps.txt\")"));
  auto* player = dynamic_cast<vemo::CPlaybackMouse*>(task.GetInputDevice());
  ASSERT_NE(player, nullptr);
  task.Update();
  EXPECT_EQ(player->GetPendingCount(), 1u);
  task.Update();
  EXPECT_EQ(player->GetPendingCount(), 0u);
}

// A span ends at the first update that finds at least 1000 ms gone, and that update is counted in
// it. With 16 ms steps, 62 updates make 992 ms and the 63rd makes 1008, so 63 is shown. With 10 ms
// steps the 100th update ends the span at 1000 ms, and the 101st already belongs to the next one.
TEST_F(DebugTaskTest, FrameRateIsTheCountOfTheLastSpanOfAtLeastASecond) {
  struct FrameCase {
    unsigned int stepMs;
    int updates;
    unsigned int shown;
  };
  const FrameCase kCases[] = {
      {1500, 1, 1},  // a long gap shows the span's count, not a rate
      {10, 99, 0},   // not yet a whole second since the start
      {10, 101, 100},
      {16, 63, 63},
  };
  // Past any time an earlier test left the root timer at.
  clock->now = 100000000;
  for (const FrameCase& c : kCases) {
    SCOPED_TRACE(std::to_string(c.stepMs) + " ms x " + std::to_string(c.updates));
    // A new task for each row, so that neither its count nor its shown rate carries over. The
    // clock is never set back between rows.
    vemo::CTaskDebug fresh;
    fresh.Init();
    for (int i = 0; i < c.updates; ++i) {
      clock->now += c.stepMs;
      fresh.Update();
    }
    EXPECT_EQ(fresh.GetFrameRate(), c.shown);
    fresh.Exit();
    task.Init();  // the commands follow the last task started
  }
}

// Without an installed maker the task uses its own CConsoleWindow. That object outlives the window
// it shows: closing only makes GetWindow() null, and the next toggle opens a window through the
// same object.
TEST_F(DebugTaskTest, ToggleConsoleOpensTheDevToolWindowAndTheCloseButtonClosesItNextUpdate) {
  EXPECT_TRUE(task.ExecuteCommand("ToggleConsole()"));
  auto* console = dynamic_cast<vemo::CConsoleWindow*>(task.GetConsoleWindow());
  ASSERT_NE(console, nullptr);
  ASSERT_NE(console->GetWindow(), nullptr);
  EXPECT_EQ(console->GetWindow()->GetName(), "Dev-tool");
  // Only leaves a request; the window goes when the task's Update sees it.
  console->GetWindow()->RequestClose();
  task.Update();
  EXPECT_EQ(console->GetWindow(), nullptr);
  task.ExecuteCommand("ToggleConsole");
  EXPECT_NE(console->GetWindow(), nullptr);
  // Deletes the console object, so `console` must not be used from here on.
  task.Exit();
  EXPECT_EQ(task.GetConsoleWindow(), nullptr);
  EXPECT_FALSE(vemo::ui::CDesktopWidget::GetSingletonPtr()->FindByName("Dev-tool"));
  // The desktop is a process-wide singleton; it is deleted after Exit has taken the window off it,
  // so later tests do not inherit it.
  delete vemo::ui::CDesktopWidget::GetSingletonPtr();
  task.Init();
}

TEST_F(DebugTaskTest, ToggleConsoleUsesTheInstalledWindowAndTheCloseButtonClosesItNextUpdate) {
  // Set after Init and still in time, because the window is made by the first toggle and not when
  // the task starts.
  vemo::CTaskDebug::SetConsoleWindowMaker(&MakeFakeWindow);
  task.ExecuteCommand("ToggleConsole");
  EXPECT_TRUE(g_window.open);
  task.ExecuteCommand("ToggleConsole(any, list)");
  EXPECT_FALSE(g_window.open);
  // The second line closed the window made by the first instead of making another.
  EXPECT_EQ(g_window.made, 1);

  task.ExecuteCommand("toggleconsole()");
  g_window.closeRequested = true;
  EXPECT_TRUE(g_window.open);
  task.Update();
  EXPECT_FALSE(g_window.open);
  task.Update();
  // Three toggles came from command lines and the fourth from the Update that saw the request. The
  // second Update adds none, since Toggle cleared the request.
  EXPECT_EQ(g_window.toggles, 4);

  task.Exit();
  EXPECT_EQ(g_window.deleted, 1);
  EXPECT_EQ(task.GetConsoleWindow(), nullptr);
}

TEST_F(DebugTaskTest, TheRateBoxShowsTheFrameCountOnceTheGraphicsFactoryExists) {
  // No factory at Init: no box yet, and none is made until one exists.
  clock->now = 200000000;
  EXPECT_EQ(task.GetRateText(), nullptr);
  task.Update();
  EXPECT_EQ(task.GetRateText(), nullptr);

  // The update that finds the factory builds the box; after a gap of 1500 ms
  // it shows the one update of that span.
  auto gfx = std::make_unique<vemo_test::CRecordingGfx>();
  clock->now += 1500;
  task.Update();
  vemo::CTextSprite* text = task.GetRateText();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetZ(), -6);
  EXPECT_EQ(text->GetLayer(), vemo::CScreenLayer::GetSingletonPtr());
  ASSERT_NE(text->GetBackdrop(), nullptr);
  EXPECT_EQ(text->GetBackdrop()->GetZ(), -5);
  EXPECT_EQ(text->GetBackdrop()->GetAlpha(), 128);
  // The text is written in red ink, readable on the game's light pages and on
  // a dark screen: every pixel of its glyphs is red.
  const vemo::IPixel* glyphs = text->GetFont()->GetImage();
  ASSERT_NE(glyphs, nullptr);
  // Counted as well, because an empty glyph image would have no pixel of another colour and would
  // pass the colour check alone.
  int inked = 0;
  int other = 0;
  for (int y = 0; y < glyphs->GetHeight(); ++y)
    for (int x = 0; x < glyphs->GetWidth(); ++x) {
      const vemo::CColor<unsigned char> p = glyphs->GetPixel(x, y);
      // Fully transparent pixels show no ink, so their colour does not matter.
      if (p.a == 0) continue;
      ++inked;
      if (!(p.r > 150 && p.g < 80 && p.b < 80)) ++other;
    }
  EXPECT_GT(inked, 100);
  EXPECT_EQ(other, 0);

  EXPECT_EQ(text->GetText(), "Fps: 1");
  // At 40 ms a step, the 25th update completes 1000 ms and sets the rate to 25. The last five make
  // only 200 ms of the next span and leave the text alone.
  for (int i = 0; i < 30; ++i) {
    clock->now += 40;
    task.Update();
  }
  EXPECT_EQ(text->GetText(), "Fps: 25");

  const int surfaces = gfx->factory.LiveCount();
  task.Exit();
  EXPECT_EQ(task.GetRateText(), nullptr);
  EXPECT_LT(gfx->factory.LiveCount(), surfaces) << "the box's surfaces are freed";
  task.Init();
  EXPECT_NE(task.GetRateText(), nullptr) << "a factory at Init builds the box at once";
  // Exit has to come before the factory goes, so that the box gives its surfaces back while the
  // factory that made them still exists. The Init after that runs without graphics, as in SetUp.
  task.Exit();
  gfx.reset();
  task.Init();
}

TEST_F(DebugTaskTest, TheRateBoxStandsWholeOnTheScreenWhateverTheCamera) {
  auto gfx = std::make_unique<vemo_test::CRecordingGfx>();
  task.Update();
  vemo::CTextSprite* text = task.GetRateText();
  ASSERT_NE(text, nullptr);
  // Drawn in screen positions, backdrop and all: a level's camera does not
  // carry it off the window.
  EXPECT_FALSE(text->GetUseCamera());
  ASSERT_NE(text->GetBackdrop(), nullptr);
  EXPECT_FALSE(text->GetBackdrop()->GetUseCamera());
  // A few pixels in from the corner, the backdrop with it.
  const vemo::CRect<int> box = text->GetRect();
  EXPECT_GT(box.x, 0);
  EXPECT_GT(box.y, 0);
  EXPECT_EQ(text->GetBackdrop()->GetRect().x, box.x);
  EXPECT_EQ(text->GetBackdrop()->GetRect().y, box.y);
  task.Exit();
  gfx.reset();
  task.Init();
}

// The box shows from the start unless the program said before the task
// started that it is not wanted; ShowFrameRate removes it and brings it
// back, a removed box is not rebuilt by the next update, and the frame count
// goes on without it. No console line reaches the box.
TEST_F(DebugTaskTest, TheBoxShowsAsTheProgramSaidAtTheStartAndNoLineReachesIt) {
  auto gfx = std::make_unique<vemo_test::CRecordingGfx>();
  task.Update();
  EXPECT_NE(task.GetRateText(), nullptr);
  EXPECT_TRUE(vemo::CTaskDebug::IsFrameRateShownAtStart());
  // The three spellings cover a call with an argument, one with empty brackets and a bare
  // lower-case name; the box must stay through the Update after each.
  for (const char* line : {"ShowFrameRate(0)", "ShowFrameRate()", "showframerate"}) {
    SCOPED_TRACE(line);
    task.ExecuteCommand(line);
    task.Update();
    EXPECT_TRUE(task.IsFrameRateShown());
  }

  // Process-wide and read when a task starts, so it must be set before quiet.Init() and put back
  // before the closing task.Init().
  vemo::CTaskDebug::SetFrameRateShownAtStart(false);
  {
    vemo::CTaskDebug quiet;
    quiet.Init();
    for (int i = 0; i < 3; ++i) {
      clock->now += 1000;
      quiet.Update();
    }
    EXPECT_FALSE(quiet.IsFrameRateShown());
    EXPECT_EQ(quiet.GetRateText(), nullptr);
    EXPECT_GT(quiet.GetFrameRate(), 0u);
    quiet.ExecuteCommand("ShowFrameRate(1)");
    quiet.Update();
    EXPECT_EQ(quiet.GetRateText(), nullptr);
    // Builds the box within the call, with no Update in between, as the factory already exists.
    quiet.ShowFrameRate(true);
    EXPECT_NE(quiet.GetRateText(), nullptr);
    quiet.ShowFrameRate(false);
    quiet.Update();
    EXPECT_EQ(quiet.GetRateText(), nullptr);
    quiet.Exit();
  }
  vemo::CTaskDebug::SetFrameRateShownAtStart(true);
  task.Exit();
  gfx.reset();
  task.Init();
}

// After Exit the line is still reported as handled, but the command behind it is gone, so the flag
// keeps the value set here.
TEST_F(DebugTaskTest, LinesRoutedAfterExitAreStillHandled) {
  vemo::CTaskDebug::SetAssertDialogBanned(false);
  task.Exit();
  EXPECT_TRUE(task.ExecuteCommand("BanAsserts(1)"));
  EXPECT_FALSE(vemo::CTaskDebug::IsAssertDialogBanned());
}

TEST_F(DebugTaskTest, TheTaskTypeDebugTakesLinesRoutedToItsName) {
  vemo::CTaskDebug::SetAssertDialogBanned(false);
  ASSERT_TRUE(
      vemo::CTaskFactory::GetSingletonPtr()->StartTask("debug", "DebugUnderTest", 10, nullptr));
  // The part before "::" picks the task by name; the rest reaches its ExecuteCommand. The empty
  // result means that the console has nothing to report.
  EXPECT_EQ(Run("DebugUnderTest::BanAsserts(1)"), "");
  EXPECT_TRUE(vemo::CTaskDebug::IsAssertDialogBanned());
  vemo::CTaskFactory::GetSingletonPtr()->StopTask("DebugUnderTest");
  task.Init();
}

TEST_F(DebugTaskTest, LinesTypedIntoTheConsoleMayStopTheDebugOrTheUiTask) {
  // Typed and sent with Return through the desktop, as the player does; the
  // line runs at the debug task's next update. Under the sanitizer build a
  // line run under the key's handling would free the window or the desktop
  // while they still handle it.
  auto* factory = vemo::CTaskFactory::GetSingletonPtr();
  // The first pass stops the UI task, which takes the desktop and the console window with it; the
  // second stops the debug task while its own Update is running the line.
  for (const bool stopDebug : {false, true}) {
    const std::string suffix = stopDebug ? "2" : "1";
    const std::string ui = "UIUnderTest" + suffix;
    const std::string debugName = "DebugUnderTest" + suffix;
    const std::string stopped = stopDebug ? debugName : ui;
    SCOPED_TRACE(stopped);
    ASSERT_TRUE(factory->StartTask("ui", ui, 30, nullptr));
    ASSERT_TRUE(factory->StartTask("debug", debugName, 1, nullptr));
    auto* debug = static_cast<vemo::CTaskDebug*>(factory->GetTask(debugName));
    Run(debugName + "::ToggleConsole()");
    auto* console = dynamic_cast<vemo::CConsoleWindow*>(debug->GetConsoleWindow());
    ASSERT_NE(console, nullptr);
    ASSERT_NE(console->GetInput(), nullptr);
    // The desktop hands key events to the focused widget, so without this Return would not reach
    // the input line.
    vemo::ui::SetFocusedWidget(console->GetInput());
    console->GetInput()->SetText("stoptask(" + stopped + ")");
    vemo::ui::CKeyboardEvent enter(vemo::ui::IEvent::event_key_down,
                                   vemo::ui::CTextInputWidget::kKeyEnter, 13);
    vemo::ui::CDesktopWidget::GetSingletonPtr()->HandleEvent(enter);
    EXPECT_FALSE(factory->GetTask(stopped)->IsDead()) << "nothing ran under the key";

    debug->Update();
    // A stopped task is only marked dead and stays registered until the clean-up below, which is
    // why it and `debug` can still be asked here.
    EXPECT_TRUE(factory->GetTask(stopped)->IsDead());
    EXPECT_NE(log.Text().find("stoptask(" + stopped + ")"), std::string::npos);
    if (!debug->IsDead()) {
      EXPECT_EQ(console->GetWindow(), nullptr) << "gone with the desktop";
      // One more step with the window already gone, which the task has to survive.
      debug->Update();
    }
    factory->StopTask(ui);
    factory->StopTask(debugName);
    // Deleted, so that no listener of theirs hears the later tests' events.
    vemo::CKernel::GetSingletonPtr()->RemoveDeadTasks();
    factory->CleanDeadTasks();
  }
  task.Init();
}

}  // namespace

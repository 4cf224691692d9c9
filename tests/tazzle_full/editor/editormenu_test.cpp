// The editor's pause menu with a fake clock and a fake file dialog (its
// timeline, its actions and the once-only choice), and the level file
// dialogs over a fake window task (the ".png" rule, full screen left and
// restored, "My Levels" made).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tazzle_full/editor/ceditormenu.h"
#include "tazzle_full/editor/ceditormousecontroller.h"
#include "tazzle_full/editor/cleveleditor.h"
#include "tazzle_full/editor/cleveleditorimpl.h"
#include "tazzle_full/editor/cleveleditortask.h"
#include "tazzle_full/editor/editorsupport.h"
#include "tazzle_full/editor/leveldialogs.h"
#include "tazzle_full/gameplay/ctazzlegameplaycommands.h"
#include "tazzle_full/level/cundoqueue.h"
#include "tazzle_full/menus/cmainmenuwidget.h"
#include "tazzle_full/options/coptionsgame.h"
#include "tazzle_full/support/popupscene.h"
#include "vemo/gfx/sprite.h"
#include "vemo/tasks/parameterlist.h"
#include "vemo/tasks/task.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/ui/buttonwidget.h"
#include "vemo/ui/desktopwidget.h"

namespace tazzle_test {
namespace {

namespace fs = std::filesystem;

// The one window mode in these tests: the fake window task flips it, the options' fullscreen
// provider reads it, and the fake dialog writes it into each question.
int g_fullscreen = 0;
// Lines sent to the window task, in order of arrival, so a test can check the sequence as well as
// the contents.
std::vector<std::string> g_windowLines;

// The window task as far as the dialogs see it.
struct CFakeWindowTask : public vemo::CTask {
  void Update() override {}
  // Accepts every line, but only the toggle has an effect. Two toggles around a dialog take the
  // mode from 1 to 0 and back to 1.
  bool ExecuteCommand(const std::string& line) override {
    g_windowLines.push_back(line);
    if (line == "ToggleFullscreen()") g_fullscreen = g_fullscreen != 0 ? 0 : 1;
    return true;
  }
};
vemo::CTaskPlugFactory::RegisterMaker<CFakeWindowTask> s_fakeWindowMaker("menu_test_window");

// Stands in for the file dialog: it keeps each question in `asked` and returns the prepared
// `answers` in order, without blocking.
struct CFakeDialog : public tazzle::IOpenFileDialog {
  std::string GetOpenFileName(const std::string& caption, const std::string& folder,
                              const std::string& filter) override {
    // The mode is noted at the moment of the question. Checking it after the call would not show
    // whether full screen was left before the dialog opened.
    asked.push_back(caption + "|" + folder + "|" + filter + "|fullscreen " +
                    std::to_string(g_fullscreen));
    return Next();
  }
  std::string GetSaveFileName(const std::string& caption, const std::string& proposed,
                              const std::string& filter) override {
    asked.push_back(caption + "|" + proposed + "|" + filter + "|fullscreen " +
                    std::to_string(g_fullscreen));
    return Next();
  }
  // Each answer is used once. An empty queue gives an empty string, the same as a player who
  // cancels, so a test that prepares nothing tests the cancel.
  std::string Next() {
    if (answers.empty()) return std::string();
    const std::string answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
  std::vector<std::string> answers;
  std::vector<std::string> asked;
};

class EditorMenuTest : public ::testing::Test {
 protected:
  // The task object already exists here through its member initialiser, but it is given its level
  // only in the last step, once the dialog, the provider and the window task are in place.
  EditorMenuTest() {
    g_fullscreen = 0;
    g_windowLines.clear();
    tazzle::SetOpenFileDialog(&dialog);
    tazzle::COptionsGame::SetFullscreenProvider([] { return g_fullscreen; });
    vemo::CTaskFactory::GetSingletonPtr()->StartTask("menu_test_window", "Window", 10, nullptr);
    vemo::CParameterList parameters;
    parameters.PushString(tazzle::kEditorEmptyLevelFile);
    task->InitWithParameters(&parameters);
  }
  // The editor task goes first, while the window task and the dialog still exist. The desktop
  // widget is a singleton and would otherwise carry over into the next test. The dialog is
  // unhooked last because the member it points to dies right after this body.
  ~EditorMenuTest() override {
    task.reset();
    vemo::CTaskFactory::GetSingletonPtr()->StopTask("Window");
    vemo::CTaskFactory::GetSingletonPtr()->CleanDeadTasks();
    if (vemo::ui::CDesktopWidget::HasInstance()) delete vemo::ui::CDesktopWidget::GetSingletonPtr();
    tazzle::SetOpenFileDialog(nullptr);
  }
  tazzle::CEditorMenu* Menu() const { return task->GetMenu(); }
  // Emits the button's signal directly, so neither mouse position nor hit testing plays a part. A
  // failed ASSERT here leaves only this helper; the calling test goes on.
  void Click(int slot) {
    ASSERT_NE(Menu(), nullptr);
    ASSERT_NE(Menu()->menuWidget->buttons[slot], nullptr);
    Menu()->menuWidget->buttons[slot]->onClick.Emit();
  }
  // Task frames, `ms` apart.
  void Frames(int count, unsigned ms = 18) {
    for (int i = 0; i < count; ++i) {
      // Time moves before the update, so the first frame already sees `ms` elapsed.
      clock.clock->Advance(ms);
      task->Update();
    }
  }

  // Declaration order matters: the surroundings and the clock are built before the editor task and
  // destroyed after it.
  EditorEnvironment surroundings;
  CFakeAppClock clock;
  CFakeDialog dialog;
  std::unique_ptr<tazzle::CLevelEditorTask> task{new tazzle::CLevelEditorTask()};
};

// Slots of the editor menu.
enum { kClose = 0, kLoad = 2, kQuit = 4, kClear = 5, kSave = 6, kUpload = 7 };

// Runs three cycles of 65 frames. The counter must read 64 after the first 64 frames of every
// cycle, so the 65th has to start it again from 0.
TEST_F(EditorMenuTest, TheBackdropStopsAt175AndTheFadersLandOnTheirTargetsAtStep64) {
  task->ExecuteCommand("EscPressed()");
  ASSERT_NE(Menu(), nullptr);
  ASSERT_TRUE(Menu()->backdrop);
  ASSERT_EQ(Menu()->faders.size(), 4u);
  EXPECT_EQ(Menu()->backdrop->GetAlpha(), 0);
  int highest = 0;
  for (int cycle = 0; cycle < 3; ++cycle) {
    Frames(64);
    ASSERT_EQ(Menu()->stepCounter, 64);
    // A copy, because the frame that lands the faders may also choose the next targets in the
    // menu's own list.
    const std::vector<int> targets = Menu()->faderTargets;
    Frames(1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Menu()->faders[i]->GetAlpha(), targets[i]);
    // These are the targets after the landing frame, so the range is checked for the following
    // cycle.
    for (int target : Menu()->faderTargets) {
      EXPECT_GE(target, 0);
      EXPECT_LE(target, 96);
    }
    highest = std::max<int>(highest, Menu()->backdrop->GetAlpha());
  }
  EXPECT_EQ(highest, 175);
  EXPECT_FALSE(Menu()->backdrop->GetUseCamera());
  EXPECT_EQ(Menu()->backdrop->GetZ(), Menu()->menuWidget->GetTopZ());
}

TEST_F(EditorMenuTest, ASecondEscClosesWithoutAnActionAndInputReturnsAfter1500Ms) {
  const std::string before = LevelText(task->GetEditor()->GetPhysicsTask());
  task->ExecuteCommand("EscPressed()");
  task->GetEditor()->OnMouseMove(300, 300);
  task->ExecuteCommand("AddTheBall()");  // lines still work; the mouse does not
  Frames(3);
  task->ExecuteCommand("EscPressed()");
  ASSERT_TRUE(Menu()->IsClosing());
  task->ExecuteCommand("EscPressed()");
  // The second Esc has already made the choice, so neither another Esc nor this click may add an
  // action during the closing time.
  Click(kClear);
  Frames(80);  // 1440 ms
  ASSERT_NE(Menu(), nullptr);
  EXPECT_NE(LevelText(task->GetEditor()->GetPhysicsTask()), before) << "no clear: the ball stays";
  // 84 closing frames of 18 ms make 1512 ms, just past the limit; the 80 before made 1440 ms and
  // the menu was still there.
  Frames(4);
  EXPECT_EQ(Menu(), nullptr);
}

TEST_F(EditorMenuTest, QuitLeavesForTheMainMenuAfterMoreThan1400Ms) {
  task->ExecuteCommand("EscPressed()");
  Click(kQuit);
  Click(kClear);  // closing: no second action
  Frames(77, 18);  // 1386 ms
  // The clock is moved by hand because another 18 ms frame would jump from 1386 to 1404 ms and
  // miss the boundary: at 1400 the editor must remain, at 1401 it must be gone.
  clock.clock->Advance(14);  // 1400 ms: not yet
  task->Update();
  EXPECT_NE(task->GetEditor(), nullptr);
  clock.clock->Advance(1);
  task->Update();
  EXPECT_EQ(task->GetEditor(), nullptr) << "left through Game::StartSubTask( Menu )";
}

TEST_F(EditorMenuTest, LoadAndSaveAskTheDialogAndACancelKeepsTheMenuOpen) {
  task->ExecuteCommand("EscPressed()");
  // No answer is prepared, so the dialog returns an empty name.
  Click(kLoad);
  EXPECT_FALSE(Menu()->IsClosing()) << "cancelled";
  ASSERT_EQ(dialog.asked.size(), 1u);

  // A folder is no level file.
  dialog.answers = {surroundings.env.Path()};
  Click(kLoad);
  EXPECT_FALSE(Menu()->IsClosing());

  dialog.answers = {"My Levels/first"};
  Click(kSave);
  ASSERT_TRUE(Menu()->IsClosing());
  // The click only fixes the choice and starts the closing; the file is looked for after one
  // frame.
  Frames(1);
  EXPECT_TRUE(fs::exists("My Levels/first.png")) << "saved on the first closing frame";
  EXPECT_EQ(task->GetEditor()->GetLevelFileName(), "My Levels/first.png");
  // 90 frames are 1620 ms, enough for the menu to close so that the next Esc opens a new one.
  Frames(90);
  ASSERT_EQ(Menu(), nullptr);

  task->ExecuteCommand("EscPressed()");
  dialog.answers = {"data/editor/empty_level.xml"};
  Click(kSave);
  EXPECT_FALSE(Menu()->IsClosing()) << "never into the installed game";
  dialog.answers = {"My Levels/first.png"};
  // Moves the editor off the saved level first, so the last check cannot pass on the name left by
  // the earlier save.
  task->GetEditor()->LoadLevel(tazzle::kEditorEmptyLevelFile);
  Click(kLoad);
  Frames(1);
  EXPECT_EQ(task->GetEditor()->GetLevelFileName(), "My Levels/first.png");
}

// A save the menu asked for that is refused tells the player in the error
// box, once, and leaves what stands under the name as it was.
TEST_F(EditorMenuTest, ARefusedSaveFromTheMenuTellsThePlayer) {
  vemo::CTaskFactory::GetSingletonPtr()->StartTask("popup_line_recorder", "Game", 10, nullptr);
  fs::create_directories("My Levels");
  // A named pipe occupies the name without being a regular file. Simply opening it for writing
  // would block with no reader, and its type shows afterwards whether it was replaced.
  ASSERT_EQ(mkfifo("My Levels/held.png", 0600), 0);
  RoutedLines().clear();
  task->ExecuteCommand("EscPressed()");
  dialog.answers = {"My Levels/held.png"};
  Click(kSave);
  // The menu closes even though the save will be refused, since the refusal comes only with the
  // next frame.
  ASSERT_TRUE(Menu()->IsClosing());
  Frames(1);
  EXPECT_EQ(RoutedLines()["Game"],
            std::vector<std::string>{"OpenPopUp(\"popup_messagebox\", \"LOL_LEVEL_NOT_SAVED held.png\", "
                                     "\"Game::ClosePopUp();\", \"LOL_ERROR\", \"\")"});
  EXPECT_EQ(fs::status("My Levels/held.png").type(), fs::file_type::fifo);
  // Runs out the closing time to show that later frames neither repeat the save nor its message.
  Frames(90);
  EXPECT_EQ(Menu(), nullptr);
  EXPECT_EQ(RoutedLines()["Game"].size(), 1u);
  vemo::CTaskFactory::GetSingletonPtr()->StopTask("Game");
  vemo::CTaskFactory::GetSingletonPtr()->CleanDeadTasks();
}

// Here Esc ends the simulation and returns to editing instead of opening the menu.
TEST_F(EditorMenuTest, EscWhileSimulatingOpensNoMenu) {
  task->ExecuteCommand("ToggleSimulation()");
  task->ExecuteCommand("EscPressed()");
  EXPECT_EQ(Menu(), nullptr);
  EXPECT_TRUE(task->GetEditor()->IsEditing());
}

// Esc over a stroke still being drawn puts it down before the menu opens, as
// a save or a try-out does: the stroke is made (one undo step), and nothing
// is left held while the menu freezes the editor.
TEST_F(EditorMenuTest, EscWithAStrokeHeldPutsItDownFirst) {
  tazzle::CLevelEditor* editor = task->GetEditor();
  tazzle::CEditorMouseController* controller = editor->GetEditorMouseController();
  ASSERT_NE(controller, nullptr);
  // Counted beforehand, so the test does not depend on what loading put into the queue.
  const std::size_t steps = editor->GetImpl()->undoQueue->undoList.size();
  editor->OnMouseMove(400, 300);
  // No button release follows, so the stroke is still held when Esc arrives; its ten moves must
  // end up as a single undo step.
  editor->OnMouseButtonDown(1);
  for (int i = 1; i <= 10; ++i) editor->OnMouseMove(400 + 10 * i, 300 + 8 * i);
  ASSERT_TRUE(controller->IsBusy());

  task->ExecuteCommand("EscPressed()");
  EXPECT_NE(Menu(), nullptr);
  EXPECT_FALSE(controller->IsBusy());
  EXPECT_EQ(editor->GetImpl()->undoQueue->undoList.size(), steps + 1);
}

TEST_F(EditorMenuTest, TheSaveDialogAppendsPngOnlyWithoutAnExtension) {
  struct Case {
    const char* answer;
    const char* result;
  };
  // A cancel stays empty rather than becoming ".png", an existing extension is kept whatever its
  // case or kind, and the dot in "x.d" belongs to the folder, so that name still gets ".png".
  const Case cases[] = {{"", ""},
                        {"/tmp/x/level", "/tmp/x/level.png"},
                        {"/tmp/x/level.PNG", "/tmp/x/level.PNG"},
                        {"/tmp/x/level.xml", "/tmp/x/level.xml"},
                        {"/tmp/x.d/level", "/tmp/x.d/level.png"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    dialog.answers = {c.answer};
    EXPECT_EQ(tazzle::SaveFileDialog(), c.result);
  }
}

TEST_F(EditorMenuTest, FullScreenIsLeftForADialogAndRestoredAndTheWindowTakesTheKeyboardBack) {
  const std::string myLevels = surroundings.env.Path() + "/Tazzle/My Levels/";
  // Without this, the directory check at the end of the loop would not show that the first dialog
  // made the folder.
  ASSERT_FALSE(fs::exists(myLevels));
  struct Case {
    int fullscreen;
    bool save;
    const char* answer;
  };
  // Cancelled dialogs are included because the mode and the keyboard must come back after them
  // too.
  const Case cases[] = {{1, true, "/tmp/a.png"}, {1, true, ""},   {1, false, "/tmp/a.png"},
                        {1, false, ""},          {0, true, "/a"}, {0, false, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fullscreen) + (c.save ? " save " : " open ") + c.answer);
    g_fullscreen = c.fullscreen;
    g_windowLines.clear();
    dialog.asked.clear();
    dialog.answers = {c.answer};
    if (c.save)
      tazzle::SaveFileDialog();
    else
      tazzle::OpenFileDialog();
    EXPECT_EQ(g_fullscreen, c.fullscreen) << "the window mode as before";
    // Out of full screen and back around the dialog; last, the window takes
    // the keyboard back from the closed dialog.
    const std::vector<std::string> lines =
        c.fullscreen != 0
            ? std::vector<std::string>{"ToggleFullscreen()", "ToggleFullscreen()", "TakeFocus()"}
            : std::vector<std::string>{"TakeFocus()"};
    EXPECT_EQ(g_windowLines, lines);
    ASSERT_EQ(dialog.asked.size(), 1u);
    // The question must read "fullscreen 0" even when the case starts at 1. Saving proposes a file
    // name, while opening passes just the folder.
    EXPECT_EQ(dialog.asked[0],
              c.save ? "Save File|" + myLevels + "untitled.png|Tazzle Level (*.png)|fullscreen 0"
                     : "Open File|" + myLevels +
                           "|Tazzle Level (*.png);;All Files (*.*)|fullscreen 0");
    EXPECT_TRUE(fs::is_directory(myLevels));
  }
}

}  // namespace
}  // namespace tazzle_test

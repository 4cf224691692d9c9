// The editor task: its routed lines, the save without a dialog that never
// writes into the installed data, leaving for the game at the next frame with
// the level file as a value of its own, and a task after Exit.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tazzle_full/cleveleditor.h"
#include "tazzle_full/cleveleditorimpl.h"
#include "tazzle_full/cleveleditortask.h"
#include "tazzle_full/cphysicstask.h"
#include "tazzle_full/cphysicstaskimpl.h"
#include "tazzle_full/ctazzletask.h"
#include "tazzle_full/cundoqueue.h"
#include "tazzle_full/editor/editorsupport.h"
#include "vemo/tasks/parameterlist.h"

namespace tazzle_test {
namespace {

std::vector<std::string> g_requests;

void RecordRequest(vemo::CParameterList* request) {
  std::string text;
  for (int i = 0; i < request->GetCount(); ++i)
    text += (i > 0 ? "|" : "") + (request->IsType(i, 1) ? request->GetString(i)
                                                         : std::to_string(static_cast<int>(request->GetNumber(i))));
  g_requests.push_back(text);
}

class EditorTaskTest : public ::testing::Test {
 protected:
  EditorTaskTest() {
    g_requests.clear();
    tazzle::SetSubTaskSwitcher(&RecordRequest);
  }
  ~EditorTaskTest() override {
    task.reset();
    tazzle::SetSubTaskSwitcher(nullptr);
  }
  void Start(const std::string& level) {
    vemo::CParameterList parameters;
    parameters.PushString(level);
    task->InitWithParameters(&parameters);
  }
  tazzle::CLevelEditor* Editor() const { return task->GetEditor(); }
  size_t Stars() const { return Editor()->GetPhysicsTask()->GetImpl()->collectables.size(); }

  EditorEnvironment surroundings;
  std::unique_ptr<tazzle::CLevelEditorTask> task{new tazzle::CLevelEditorTask()};
};

TEST_F(EditorTaskTest, RoutedLinesBecomeEditorOperationsComparedExactly) {
  Start(tazzle::kEditorEmptyLevelFile);
  ASSERT_NE(Editor(), nullptr);
  Editor()->OnMouseMove(300, 300);
  EXPECT_TRUE(task->ExecuteCommand("AddCollectable()"));
  EXPECT_TRUE(task->ExecuteCommand("addcollectable()"));
  EXPECT_TRUE(task->ExecuteCommand("AddCollectable( )"));
  EXPECT_EQ(Stars(), 1u) << "only the exact line";
  task->ExecuteCommand("Undo()");
  EXPECT_EQ(Stars(), 0u);
  task->ExecuteCommand("Redo()");
  EXPECT_EQ(Stars(), 1u);
  task->ExecuteCommand("ToggleSimulation()");
  EXPECT_FALSE(Editor()->IsEditing());
  task->ExecuteCommand("EscPressed()");
  EXPECT_TRUE(Editor()->IsEditing()) << "Esc stops a run";
  task->ExecuteCommand("ToggleDrawingToBackground()");
  EXPECT_TRUE(Editor()->IsDrawingToBackground());
  task->ExecuteCommand("ToggleDrawingStatic()");
  EXPECT_TRUE(Editor()->IsDrawingStatic());
  task->ExecuteCommand("NextDrawingColor()");  // through to the editor
}

TEST_F(EditorTaskTest, SavingWithoutADialogNeverWritesIntoTheInstalledData) {
  Start(tazzle::kEditorEmptyLevelFile);
  const std::string installed = ReadBytes(tazzle::kEditorEmptyLevelFile);
  Editor()->OnMouseMove(300, 300);
  task->ExecuteCommand("AddTheBall()");
  task->ExecuteCommand("SaveToFileWithoutDialog()");
  EXPECT_EQ(ReadBytes(tazzle::kEditorEmptyLevelFile), installed);
  EXPECT_EQ(surroundings.log.Count("CLevelEditorTask - not saved: the level has no file of its "
                                   "own yet (data/editor/empty_level.xml)"),
            1);

  ASSERT_TRUE(Editor()->SaveLevel("My Levels/mine.png"));
  task->ExecuteCommand("AddCollectable()");
  task->ExecuteCommand("SaveToFileWithoutDialog()");
  tazzle::CLevelEditor reopened("My Levels/mine.png");
  EXPECT_EQ(reopened.GetPhysicsTask()->GetImpl()->collectables.size(), 1u);
}

TEST_F(EditorTaskTest, PlayingTheLevelLeavesAtTheNextFrameWithTheFileAsOneValue) {
  const std::string odd = "My Levels/a, b); Game::Quit(.png";
  Start(tazzle::kEditorEmptyLevelFile);
  ASSERT_TRUE(Editor()->SaveLevel(odd));
  task->ExecuteCommand("ToggleSimulation()");
  task->ExecuteCommand("SwapToBetweenEditorAndGame()");
  EXPECT_TRUE(g_requests.empty()) << "not at once";
  task->Update();
  ASSERT_EQ(g_requests.size(), 1u);
  EXPECT_EQ(g_requests[0], "Game|" + odd + "|1");
  EXPECT_EQ(Editor(), nullptr) << "the editor went before the request";
  EXPECT_TRUE(task->ExecuteCommand("Undo()"));
  task->Update();
  EXPECT_EQ(g_requests.size(), 1u);
}

TEST_F(EditorTaskTest, ANumberForTheLevelStartsEmptyAndASecondExitDoesNothing) {
  vemo::CParameterList parameters;
  parameters.PushNumber(3);
  task->InitWithParameters(&parameters);
  ASSERT_NE(Editor(), nullptr);
  EXPECT_EQ(Editor()->GetLevelFileName(), "");
  EXPECT_EQ(Editor()->GetImpl()->undoQueue->undoList.size(), 0u);
  EXPECT_TRUE(Editor()->GetImpl()->undoQueue->current) << "one snapshot of the empty level";
  task->Exit();
  task->Exit();
  EXPECT_EQ(Editor(), nullptr);
  EXPECT_TRUE(task->ExecuteCommand("AddTheBall()"));
  EXPECT_TRUE(task->PauseOnFocusLoss());
}

}  // namespace
}  // namespace tazzle_test

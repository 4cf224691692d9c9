// The editor task: its routed lines, the save without a dialog that never
// writes into the installed data, leaving for the game at the next frame with
// the level file as a value of its own, and a task after Exit.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/loglines.h"
#include "tazzle_full/editor/ceditormousecontroller.h"
#include "tazzle_full/editor/ceditortoolbar.h"
#include "tazzle_full/editor/ceditortoolbars.h"
#include "tazzle_full/editor/cleveleditor.h"
#include "tazzle_full/editor/cleveleditorimpl.h"
#include "tazzle_full/editor/cleveleditortask.h"
#include "tazzle_full/editor/editorsupport.h"
#include "tazzle_full/gameplay/ctazzletask.h"
#include "tazzle_full/level/ceditorselection.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/level/cphysicstaskimpl.h"
#include "tazzle_full/level/cundoqueue.h"
#include "tazzle_full/support/popupscene.h"
#include "vemo/tasks/parameterlist.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/ui/desktopwidget.h"
#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlparser.h"

namespace tazzle_test {
namespace {

// The tests run an editor task inside the test process: they hand it text lines and mouse events,
// then read the outcome from the editor's own objects, its files and the log. The fixture lays out
// the data folders, builds the task and catches its requests to leave. A test starts the editor
// with one parameter, a level file or a number, before it touches anything the editor owns.
// RecordRequest adds to the list below, which is shared by the whole process, so the fixture
// empties it before a test begins.
std::vector<std::string> g_requests;

// Flattens a request into one string with "|" between the values, so a test can compare the whole
// request at once. Values that are not of type 1 are read as numbers and cut to whole ones: two
// strings and a 1 become "Game|file|1".
void RecordRequest(vemo::CParameterList* request) {
  std::string text;
  for (int i = 0; i < request->GetCount(); ++i)
    text += (i > 0 ? "|" : "") + (request->IsType(i, 1) ? request->GetString(i)
                                                         : std::to_string(static_cast<int>(request->GetNumber(i))));
  g_requests.push_back(text);
}

class EditorTaskTest : public ::testing::Test {
 protected:
  // The members are already built when this body runs. The list outlives a test, so requests left
  // by an earlier one must go before the recorder is installed.
  EditorTaskTest() {
    g_requests.clear();
    tazzle::SetSubTaskSwitcher(&RecordRequest);
  }
  // The order matters: the task goes while the desktop widget and the surroundings still exist,
  // and the widget is deleted only if one was made. Left to the member destructors, the task would
  // end after the widget.
  ~EditorTaskTest() override {
    task.reset();
    tazzle::SetSubTaskSwitcher(nullptr);
    if (vemo::ui::CDesktopWidget::HasInstance()) delete vemo::ui::CDesktopWidget::GetSingletonPtr();
  }
  // The controller belongs to the editor, so the pointer must not be kept past Exit or past
  // leaving for the game.
  tazzle::CMouseController* Mouse() const { return Editor()->GetImpl()->mouseController.get(); }
  // The channels are unsigned char; to_string widens them to int, so they come out as numbers and
  // not as characters.
  std::string Color() const {
    const vemo::CColor<unsigned char> c = Mouse()->GetDrawingColor();
    return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + " " +
           std::to_string(c.a);
  }
  void Start(const std::string& level) {
    vemo::CParameterList parameters;
    parameters.PushString(level);
    task->InitWithParameters(&parameters);
  }
  // Null again after Exit, and after the Update that leaves for the game.
  tazzle::CLevelEditor* Editor() const { return task->GetEditor(); }
  size_t Stars() const { return Editor()->GetPhysicsTask()->GetImpl()->collectables.size(); }

  // Declared before the task, so the working folder and the recording surfaces are there when the
  // task is built and are destroyed after it.
  EditorEnvironment surroundings;
  std::unique_ptr<tazzle::CLevelEditorTask> task{new tazzle::CLevelEditorTask()};
};

TEST_F(EditorTaskTest, RoutedLinesBecomeEditorOperationsComparedExactly) {
  Start(tazzle::kEditorEmptyLevelFile);
  ASSERT_NE(Editor(), nullptr);
  Editor()->OnMouseMove(300, 300);
  // The return value does not tell whether a line did anything: all three give true, and only the
  // number of stars shows that the two variants were ignored.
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
  // No dialog installed: the installed level asks for a name and gets none.
  task->ExecuteCommand("SaveToFileWithoutDialog()");
  EXPECT_EQ(ReadBytes(tazzle::kEditorEmptyLevelFile), installed);

  ASSERT_TRUE(Editor()->SaveLevel("My Levels/mine.png"));
  // The star is added after the save under the new name, so finding one star in the reopened file
  // proves that the save without a dialog wrote it.
  task->ExecuteCommand("AddCollectable()");
  task->ExecuteCommand("SaveToFileWithoutDialog()");
  tazzle::CLevelEditor reopened("My Levels/mine.png");
  EXPECT_EQ(reopened.GetPhysicsTask()->GetImpl()->collectables.size(), 1u);
}

// What the player must know of gets the message box (the log line stays):
// a save that was refused (the level's file became a FIFO), and a level
// picture that holds no level, whether the editor starts on it or loads it.
TEST_F(EditorTaskTest, ARefusedSaveAndAPictureWithoutALevelTellThePlayer) {
  // The recorder runs under the name "Game", so lines routed to the game are found in
  // RoutedLines()["Game"].
  vemo::CTaskFactory::GetSingletonPtr()->StartTask("popup_line_recorder", "Game", 10, nullptr);
  // Exactly one expected line: a second message box would make the comparison fail as well.
  auto box = [](const std::string& text) {
    return std::vector<std::string>{"OpenPopUp(\"popup_messagebox\", \"" + text +
                                    "\", \"Game::ClosePopUp();\", \"LOL_ERROR\", \"\")"};
  };
  Start(tazzle::kEditorEmptyLevelFile);
  ASSERT_TRUE(Editor()->SaveLevel("My Levels/mine.png"));
  RoutedLines().clear();
  task->ExecuteCommand("SaveToFileWithoutDialog()");
  EXPECT_TRUE(RoutedLines()["Game"].empty()) << "a save that worked";

  // mkfifo fails on a path that exists, so the saved picture has to go first.
  std::filesystem::remove("My Levels/mine.png");
  ASSERT_EQ(mkfifo("My Levels/mine.png", 0600), 0);
  vemo_test::CLogLines log;
  task->ExecuteCommand("SaveToFileWithoutDialog()");
  // The message names the file without its folder.
  EXPECT_EQ(RoutedLines()["Game"], box("LOL_LEVEL_NOT_SAVED mine.png"));
  int refusals = 0;
  for (const std::string& line : log.Texts())
    refusals += line.rfind("Refused to save ", 0) == 0 ? 1 : 0;
  EXPECT_EQ(refusals, 1);
  EXPECT_EQ(std::filesystem::status("My Levels/mine.png").type(), std::filesystem::file_type::fifo);

  // The temporary stream closes at the end of this statement, so the text is in the file before
  // the editor reads it.
  std::ofstream("My Levels/nothing.png") << "no picture at all";
  RoutedLines().clear();
  EXPECT_FALSE(Editor()->LoadLevel("My Levels/nothing.png"));
  EXPECT_EQ(RoutedLines()["Game"], box("LOL_UNKNOWN_FILE_FORMAT!SORRY"));
  // Emptied once more, so that the box checked next can only come from the constructor.
  RoutedLines().clear();
  tazzle::CLevelEditor started("My Levels/nothing.png");
  EXPECT_EQ(RoutedLines()["Game"], box("LOL_UNKNOWN_FILE_FORMAT!SORRY"));
  // One line from LoadLevel and one from the constructor.
  EXPECT_EQ(log.CountOf("CLevelEditor - the picture carries no level: My Levels/nothing.png"), 2);
}

TEST_F(EditorTaskTest, PlayingTheLevelLeavesAtTheNextFrameWithTheFileAsOneValue) {
  // The comma, bracket and semicolon would split a command line if the name were pasted into one;
  // it has to arrive as a single value.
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
  // With the editor gone a line is still accepted, and another Update sends no second request.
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
  // The first snapshot is held as the current state and not in the list, so a fresh queue has size
  // 0.
  EXPECT_EQ(Editor()->GetImpl()->undoQueue->undoList.size(), 0u);
  EXPECT_TRUE(Editor()->GetImpl()->undoQueue->current) << "one snapshot of the empty level";
  task->Exit();
  task->Exit();
  EXPECT_EQ(Editor(), nullptr);
  EXPECT_TRUE(task->ExecuteCommand("AddTheBall()"));
  EXPECT_TRUE(task->PauseOnFocusLoss());
}

TEST_F(EditorTaskTest, SetDrawingColorTakesNumbersCutToEightBitsAndAlphaZero) {
  Start(tazzle::kEditorEmptyLevelFile);
  struct Case {
    const char* line;
    const char* color;
  };
  // 300 keeps its low eight bits, 300 - 256 = 44. A quoted number counts as 0, 9.9 is cut to 9,
  // and missing values are 0.
  const Case cases[] = {{"SetDrawingColor(255, 0, 0)", "255 0 0 0"},
                        {"SetDrawingColor(300)", "44 0 0 0"},
                        {"SetDrawingColor(\"255\", 7, 9.9)", "0 7 9 0"},
                        {"SetDrawingColor()", "0 0 0 0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    task->ExecuteCommand(c.line);
    EXPECT_EQ(Color(), c.color);
  }
  // A known colour first, so that the line without brackets can be seen to change nothing, whereas
  // empty brackets set zeros.
  task->ExecuteCommand("SetDrawingColor(1, 2, 3)");
  task->ExecuteCommand("SetDrawingColor");  // the error reply, dropped
  EXPECT_EQ(Color(), "1 2 3 0");
}

TEST_F(EditorTaskTest, DrawingRopeForcesTheRopeToolOnEveryLineUntilItIsCleared) {
  Start(tazzle::kEditorEmptyLevelFile);
  tazzle::CEditorDrawingToolbar& drawing = *Editor()->GetImpl()->toolbars->drawingToolbar;
  task->ExecuteCommand("drawingRope = 1");
  EXPECT_TRUE(Editor()->IsRopeTool());
  // A toolbar click changes the tool at once, but the variable is applied again with the next
  // line. The Undo() lines in this test serve only as such a next line.
  drawing.OnDrawClicked(0);
  EXPECT_FALSE(Editor()->IsRopeTool());
  task->ExecuteCommand("Undo()");
  EXPECT_TRUE(Editor()->IsRopeTool()) << "forced again by the next line";
  task->ExecuteCommand("drawingRope = 0");
  EXPECT_FALSE(Editor()->IsRopeTool()) << "the toolbar's draw tool";

  // The moving tool of the toolbar survives lines while movingObjects is clear.
  drawing.OnMoveClicked(0);
  task->ExecuteCommand("Undo()");
  EXPECT_TRUE(Editor()->IsMovingTool());
  // movingObjects forces it whatever the toolbar shows.
  task->ExecuteCommand("movingObjects = 1");
  drawing.OnDrawClicked(0);
  task->ExecuteCommand("Undo()");
  EXPECT_TRUE(Editor()->GetEditorMouseController()->IsMovingTool());
  task->ExecuteCommand("movingObjects = 0");
  // The toolbar was last set to draw, so nothing keeps the moving tool once the variable is
  // cleared.
  EXPECT_FALSE(Editor()->GetEditorMouseController()->IsMovingTool());
  task->ExecuteCommand("ToggleDrawingStatic()");
  task->ExecuteCommand("Undo()");
  EXPECT_TRUE(Editor()->IsDrawingStatic()) << "the key line sets the variable";
}

TEST_F(EditorTaskTest, ExportObjectWritesOnlyBelowThePerUserFolderAndImportBringsItBack) {
  Start(tazzle::kEditorEmptyLevelFile);
  tazzle::CEditorMouseController* controller = Editor()->GetEditorMouseController();
  ASSERT_NE(controller, nullptr);
  Editor()->GetPhysicsTask()->AddCollectable({-4.0f, 0.0f});
  Editor()->GetPhysicsTask()->AddCollectable({4.0f, 0.0f});
  Editor()->GetImpl()->toolbars->drawingToolbar->OnMoveClicked(0);
  controller->SetMovingShiftDown(true);
  // The clicks fall on the two stars at 32 pixels a unit: x = -4 is at 512 - 128 = 384 and x = 4
  // at 640. With shift down the second click adds to the selection.
  for (float x : {512.0f - 128.0f, 512.0f + 128.0f}) {
    Editor()->OnMouseMove(x, 584);
    Editor()->OnMouseButtonDown(1);
    Editor()->OnMouseButtonUp(1);
  }
  // Shift is set through the script variable too, since lines apply such variables to the editor
  // and the selection is still needed by the export.
  task->ExecuteCommand("movingShiftDown = 1");
  ASSERT_NE(controller->GetSelection(), nullptr);
  ASSERT_EQ(controller->GetSelection()->draggables.size(), 2u);

  task->ExecuteCommand("ExportObject(sel.xml)");
  const std::string exported = surroundings.env.UserFile("sel.xml");
  // The parsed tree belongs to the caller and is deleted below once it has been checked.
  vemo::CXmlNode* root = vemo::XmlParseFileToTree(exported);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetName(), "Draggable");
  ASSERT_TRUE(root->HasAttribute("type"));
  EXPECT_EQ(root->GetAttribute("type")->ToString(), "6");
  vemo::CXmlNode::DeleteNode(root);

  // One path climbs out of the folder, the other is absolute.
  for (const char* refused : {"ExportObject(../x.xml)", "ExportObject(\"/tmp/x.xml\")"}) {
    SCOPED_TRACE(refused);
    task->ExecuteCommand(refused);
  }
  // The climbing path could be taken from either folder, so both places are looked at.
  EXPECT_FALSE(std::filesystem::exists(surroundings.env.Path() + "/x.xml"));
  EXPECT_FALSE(std::filesystem::exists(surroundings.env.UserFile("../x.xml")));

  task->ExecuteCommand("DeleteSelection()");
  Editor()->OnMouseMove(512, 300);
  task->ExecuteCommand("ImportObject(sel.xml)");
  EXPECT_EQ(Stars(), 4u) << "the exported pair came back";
}

}  // namespace
}  // namespace tazzle_test

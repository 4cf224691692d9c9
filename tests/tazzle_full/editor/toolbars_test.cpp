// The editor's toolbars and their panel over a fake command set and a fake
// clock: the pin type from the press point, the tool buttons and their
// looks, the slides of the advanced toolbar and the stop window, and what
// the pointer over a toolbar does to the editor's presses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tazzle_full/editor/ceditormousecontroller.h"
#include "tazzle_full/editor/ceditortoolbar.h"
#include "tazzle_full/editor/ceditortoolbars.h"
#include "tazzle_full/editor/cleveleditor.h"
#include "tazzle_full/editor/cleveleditorimpl.h"
#include "tazzle_full/editor/cleveleditorstopmenuwindow.h"
#include "tazzle_full/editor/editorsupport.h"
#include "tazzle_full/editor/ileveleditorcommandset.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/level/cphysicstaskimpl.h"
#include "tazzle_full/level/cundoqueue.h"
#include "tazzle_full/menus/ccheapmousecontroller.h"
#include "tazzle_full/menus/ccheapwidget.h"
#include "vemo/gfx/animatedsprite.h"
#include "vemo/gfx/sprite.h"
#include "vemo/ui/desktopwidget.h"
#include "vemo/utils/timer/fakeclock.h"

namespace tazzle_test {
namespace {

using tazzle::CEditorToolbars;

// Stands in for the editor behind the toolbars. Each command becomes one text in `calls`, in call
// order, so a test can compare a whole sequence as one string. The three Is...Tool queries answer
// false whatever was set, so no test can read the current tool back from here.
class CRecordingCommandSet : public tazzle::ILevelEditorCommandSet {
 public:
  void AddBallOnDrag(int x, int y) override { Note("Ball", x, y); }
  void AddCollectableOnDrag(int x, int y) override { Note("Star", x, y); }
  void AddWallPinOnDrag(int x, int y, int type) override { Note("WallPin", x, y, type); }
  void AddGamePinOnDrag(int x, int y, int number) override { Note("GamePin", x, y, number); }
  void ImportObjectOnDrag(const std::string& file) override { calls.push_back("Import " + file); }
  void SetDrawingTool(bool on) override { Note("Draw", on); }
  void SetMovingTool(bool on) override { Note("Move", on); }
  void SetRopeTool(bool on) override { Note("Rope", on); }
  bool IsDrawingTool() override { return false; }
  bool IsMovingTool() override { return false; }
  bool IsRopeTool() override { return false; }
  void StartSimulation() override { calls.push_back("Start"); }
  void StopSimulation() override { calls.push_back("Stop"); }

  // Joins the recorded calls with single spaces and empties the list, so a check sees just the
  // calls since the last Take. With nothing recorded it returns an empty string, which tests use
  // to show that no command came through.
  std::string Take() {
    std::string text;
    for (const std::string& call : calls) text += (text.empty() ? "" : " ") + call;
    calls.clear();
    return text;
  }
  std::vector<std::string> calls;

 private:
  // The casts give the braced list one element type, which the range loop needs, and turn a bool
  // into 0 or 1: SetMovingTool(true) is noted as "Move 1". At least one value must be passed, as
  // an empty list would not compile; StartSimulation and StopSimulation therefore push their text
  // themselves.
  template <class... Ints>
  void Note(const char* name, Ints... values) {
    std::string text = name;
    for (int v : {static_cast<int>(values)...}) text += " " + std::to_string(v);
    calls.push_back(text);
  }
};

class ToolbarTest : public ::testing::Test {
 protected:
  // Runs after the member initialisers, so the fake clock is already installed when the panel is
  // built. The panel gets a pointer to `commands`, which is declared before it and outlives it.
  ToolbarTest() {
    panel.reset(new CEditorToolbars());
    panel->SetCommandSet(&commands);
  }
  ~ToolbarTest() override {
    // The panel goes first, while the desktop widget and the fake clock are still there. Deleting
    // the desktop singleton and clearing the global timer keeps both from leaking into the next
    // test.
    panel.reset();
    if (vemo::ui::CDesktopWidget::HasInstance()) delete vemo::ui::CDesktopWidget::GetSingletonPtr();
    vemo::SetGlobalTimerImpl(nullptr);
  }
  // `count` panel steps, `ms` apart.
  void Steps(int count, unsigned ms = CEditorToolbars::kStepMs) {
    for (int i = 0; i < count; ++i) {
      // The clock moves before the update, so each Update sees a full `ms` gone by since the one
      // before. With the default step, Steps(5) makes five updates over 90 ms.
      clock->Advance(ms);
      panel->Update();
    }
  }
  float StopY() const { return panel->stopMenuWindow->current.y; }
  float AdvancedY() const { return panel->advancedToolbar->current.y; }
  static std::string Look(tazzle::CCheapWidget* button) {
    // The cast gives null for a sprite without animations. The text returned then matches no look,
    // so a comparison fails with a readable message instead of a crash.
    auto* animated = dynamic_cast<vemo::CAnimatedSprite*>(button->sprite.Get());
    return animated != nullptr ? animated->GetCurrentAnimation() : "(not animated)";
  }

  // Declaration order matters here: the environment comes first and is therefore destroyed last,
  // after everything that was built inside it.
  EditorEnvironment surroundings;
  vemo::testing::CFakeClock* clock = vemo::testing::InstallFakeClock(1000);
  CRecordingCommandSet commands;
  std::unique_ptr<CEditorToolbars> panel;
};

TEST_F(ToolbarTest, APressOnThePinsButtonTakesTheTypeOfTheNearestHead) {
  struct Case {
    int x, y, type;
  };
  const Case cases[] = {{76, 830, 3}, {70, 812, 2}, {45, 819, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    EXPECT_EQ(tazzle::WallPinTypeAt(c.x, c.y), c.type);
    // The same point now goes through the button's signal, so the recorded text proves that both
    // the press point and the type worked out from it reach the command set.
    panel->basicToolbar->pinsButton->onPress.Emit(c.x, c.y);
    EXPECT_EQ(commands.Take(),
              "WallPin " + std::to_string(c.x) + " " + std::to_string(c.y) + " " +
                  std::to_string(c.type));
  }
  // Ties go to the lower type. (53, 797) lies 697 (squared) from heads 1
  // and 2 and 2248 from head 3; no whole-pixel point lies as far from head 3
  // as from either other head (the sums of their bisectors come out odd).
  EXPECT_EQ(tazzle::WallPinTypeAt(53, 797), 1);
  // One pixel off the tie, either way.
  EXPECT_EQ(tazzle::WallPinTypeAt(54, 797), 2);
  EXPECT_EQ(tazzle::WallPinTypeAt(52, 797), 1);
}

TEST_F(ToolbarTest, ButtonsReachTheCommandSetOnlyOnceItIsSet) {
  tazzle::CEditorBasicToolbar& basic = *panel->basicToolbar;
  tazzle::CEditorAdvancedToolbar& advanced = *panel->advancedToolbar;
  basic.ballButton->onDrag.Emit(10, 20);
  basic.starButton->onDrag.Emit(30, 40);
  advanced.userPinsButton->onPress.Emit(1, 2);
  advanced.rocketButton->onPress.Emit(1, 2);
  advanced.forceButton->onPress.Emit(1, 2);
  panel->playToolbar->playButton->onClick.Emit(0);
  // The user pins button passes number 1 after its point (1, 2). The rocket and force buttons turn
  // a press into an import of a fixed file, and the press point does not appear in that call.
  EXPECT_EQ(commands.Take(),
            "Ball 10 20 Star 30 40 GamePin 1 2 1 Import data/editor/objects/rocket.xml "
            "Import data/editor/objects/force.xml Start");
  for (tazzle::CCheapWidget* b : {basic.pinsButton, basic.ballButton, basic.starButton,
                                  advanced.userPinsButton, advanced.rocketButton,
                                  advanced.forceButton})
    EXPECT_TRUE(b->draggable);
  EXPECT_FALSE(panel->playToolbar->playButton->draggable);

  // The recorder itself stays alive, so the empty text at the end shows that the panel let go of
  // it. The clicks must also get through without a command set to call.
  panel->SetCommandSet(nullptr);
  panel->playToolbar->playButton->onClick.Emit(0);
  basic.ballButton->onDrag.Emit(10, 20);
  panel->drawingToolbar->moveButton->onClick.Emit(0);
  EXPECT_EQ(commands.Take(), "");
}

TEST_F(ToolbarTest, AToolClickSetsTheToolsInOrderAndSwapsTheLooks) {
  tazzle::CEditorDrawingToolbar& drawing = *panel->drawingToolbar;
  EXPECT_EQ(Look(drawing.drawButton), "selected_mouse_out") << "the draw tool at first";
  EXPECT_EQ(Look(drawing.moveButton), "mouse_out");

  drawing.moveButton->onClick.Emit(drawing.moveButton->id);
  // One click sends all three setters, in the order draw, move, rope, with a single 1 among them.
  // The command set is thus told which tools are off as well as which is on.
  EXPECT_EQ(commands.Take(), "Draw 0 Move 1 Rope 0");
  EXPECT_EQ(Look(drawing.moveButton), "selected_mouse_out");
  EXPECT_EQ(Look(drawing.drawButton), "mouse_out");

  // The current tool once more: the calls again, no look played.
  drawing.moveButton->sprite->PlayAnimation("mouse_over");
  // The look planted just before serves as a marker: had this click played the selected look
  // again, "mouse_over" would be gone.
  drawing.moveButton->onClick.Emit(drawing.moveButton->id);
  EXPECT_EQ(commands.Take(), "Draw 0 Move 1 Rope 0");
  EXPECT_EQ(Look(drawing.moveButton), "mouse_over");

  // Selecting a tool picks its look by whether the pointer is over the button, hence the
  // `_mouse_over` variant here. The move button loses its selection and falls back to the plain
  // `mouse_out` look.
  drawing.ropeButton->pointerOver = true;
  drawing.ropeButton->onClick.Emit(drawing.ropeButton->id);
  EXPECT_EQ(commands.Take(), "Draw 0 Move 0 Rope 1");
  EXPECT_EQ(Look(drawing.ropeButton), "selected_mouse_over");
  EXPECT_EQ(Look(drawing.moveButton), "mouse_out");
}

TEST_F(ToolbarTest, TheStopWindowSlidesInByHalvingTheDistanceAndStopsExactly) {
  ASSERT_NE(panel->stopMenuWindow, nullptr);
  // 768 is the place where the window is hidden while editing; ShowStopMenu below sends it to 662.
  EXPECT_EQ(StopY(), 768.0f);
  panel->ShowStopMenu();
  commands.Take();
  // Each step covers half the distance left to 662: (768 + 662) / 2 = 715, then (715 + 662) / 2 =
  // 688.5, and so on. The window's rectangle drops the fraction, so 688.5 is placed at 688.
  const float expected[] = {715.0f, 688.5f, 675.25f, 668.625f};
  for (float y : expected) {
    Steps(1);
    EXPECT_FLOAT_EQ(StopY(), y);
    EXPECT_EQ(panel->stopMenuWindow->GetRect().y, static_cast<int>(y));
  }
  // Steps closer than 18 ms apart do nothing.
  clock->Advance(CEditorToolbars::kStepMs - 1);
  panel->Update();
  EXPECT_FLOAT_EQ(StopY(), 668.625f);
  Steps(20);
  // Compared exactly and not as nearly equal: the slide has to land on its target, and only then
  // is it marked as settled in the shown state.
  EXPECT_EQ(StopY(), 662.0f);
  EXPECT_EQ(panel->stopSlide.settled, CEditorToolbars::kShown);
  EXPECT_EQ(panel->stopMenuWindow->GetRect().y, 662);
}

TEST_F(ToolbarTest, TheAdvancedToolbarRisesAtOnceAndFallsOnly101MsAfterThePointerLeft) {
  tazzle::CEditorAdvancedToolbar& advanced = *panel->advancedToolbar;
  // Taken while the toolbar is still up at 772, so that the sprite's shift can be compared with
  // the toolbar's own 100 pixels down to 872.
  const int spriteY = advanced.background->GetRect().y;
  // After construction it waits, then hides.
  Steps(5);
  EXPECT_EQ(AdvancedY(), 772.0f) << "90 ms after construction";
  // Seven steps make 126 ms, past the 101 ms wait, so the toolbar is on its way but not yet at
  // 872.
  Steps(2);
  EXPECT_LT(AdvancedY(), 872.0f);
  EXPECT_GT(AdvancedY(), 772.0f);
  Steps(20);
  EXPECT_EQ(AdvancedY(), 872.0f);
  EXPECT_EQ(advanced.background->GetRect().y, spriteY + 100) << "the sprites move with it";

  // Its place at the shown height counts, wherever it is.
  panel->TrackMouse(vemo::CVector2<int>(advanced.rectX + 5, 772 + advanced.rectH - 1));
  Steps(1);
  // One step with no wait: halfway from 872 to 772 is 822.
  EXPECT_FLOAT_EQ(AdvancedY(), 822.0f) << "up at once";
  Steps(20);
  EXPECT_EQ(AdvancedY(), 772.0f);

  // One row lower than the point before, which is just outside, since the rectangle's bottom edge
  // does not belong to it.
  panel->TrackMouse(vemo::CVector2<int>(advanced.rectX + 5, 772 + advanced.rectH));
  Steps(5);
  EXPECT_EQ(AdvancedY(), 772.0f) << "still up 90 ms after the pointer left";
  // The sixth step brings the time since the pointer left to 108 ms, over the 101 ms limit, and so
  // makes the first half step down, from 772 to 822.
  Steps(1);
  EXPECT_FLOAT_EQ(AdvancedY(), 822.0f);
}

TEST_F(ToolbarTest, WhileSimulatingThePointerNearTheBottomRightBringsTheStopWindowIn) {
  // Set directly, without a click, so that nothing is recorded yet. Leaving editing mode must then
  // put the draw tool back and tell the command set.
  panel->drawingToolbar->currentTool = tazzle::CEditorDrawingToolbar::kRope;
  panel->SetEditingMode(false);
  EXPECT_EQ(panel->drawingToolbar->currentTool, tazzle::CEditorDrawingToolbar::kDraw);
  EXPECT_EQ(commands.Take(), "Draw 1 Move 0 Rope 0");
  EXPECT_EQ(panel->stopMenuWindow->target.y, 718.0f) << "peeking";
  struct Case {
    int x, y;
    float target;
  };
  // The targets change back and forth between 662 (fully in) and 718 (peeking), so the pointer's
  // leaving is tested as well as its coming. On row 608 the edge lies between x 924 and 925.
  const Case cases[] = {{800, 760, 662.0f}, {950, 700, 718.0f}, {1023, 777, 662.0f},
                        {924, 608, 662.0f}, {925, 608, 718.0f}, {699, 760, 718.0f},
                        {700, 743, 662.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    panel->TrackMouse(vemo::CVector2<int>(c.x, c.y));
    // The target is set by TrackMouse itself, so no clock step is needed before the check.
    EXPECT_EQ(panel->stopMenuWindow->target.y, c.target);
  }
  panel->SetEditingMode(true);
  EXPECT_EQ(panel->stopMenuWindow->target.y, 768.0f);
  // Drops whatever the return to editing recorded, so that the next check sees the stop click
  // alone.
  commands.Take();
  panel->stopMenuWindow->OnStopClicked();
  EXPECT_EQ(commands.Take(), "Stop");
}

TEST_F(ToolbarTest, ThePointerOverAToolbarIsNotedOnlyWhileEditing) {
  const vemo::CRect<int> basic = panel->basicToolbar->background->GetRect();
  const vemo::CVector2<int> over(basic.x + 3, basic.y + 3);
  EXPECT_TRUE(panel->IsOverToolbar(over));
  // One row above the background's top edge, so no longer over the toolbar.
  EXPECT_FALSE(panel->IsOverToolbar(vemo::CVector2<int>(basic.x + 3, basic.y - 1)));
  panel->TrackMouse(over);
  EXPECT_TRUE(panel->pointerOverToolbar);
  panel->TrackMouse(vemo::CVector2<int>(300, 300));
  EXPECT_FALSE(panel->pointerOverToolbar);
  // The flag is false at this point, so the last check shows that a move over the toolbar no
  // longer sets it during a simulation.
  panel->SetEditingMode(false);
  panel->TrackMouse(over);
  EXPECT_FALSE(panel->pointerOverToolbar);
}

// The editor itself: a press over a toolbar stays out of the level once a
// move has put the pointer there.
TEST(EditorToolbarPress, APressOverAToolbarDrawsNothingAfterAMoveThere) {
  EditorEnvironment surroundings;
  {
    // The inner block ends the editor's life before the desktop widget is deleted below it.
    tazzle::CLevelEditor editor("data/editor/empty_level.xml");
    tazzle::CEditorToolbars* panel = editor.GetImpl()->toolbars.get();
    ASSERT_NE(panel, nullptr);
    const vemo::CRect<int> basic = panel->basicToolbar->background->GetRect();
    const float x = static_cast<float>(basic.x + basic.w - 4);
    const float y = static_cast<float>(basic.y + 4);
    // No move over the toolbar yet: the press reaches the level.
    editor.GetImpl()->mouseController->MoveTo(vemo::CVector2<float>(x, y));
    editor.OnMouseButtonDown(1);
    // Busy means the press started something in the level. MoveTo above placed the pointer in the
    // mouse controller alone, so the panel never heard of it and its flag did not hold the press
    // back.
    EXPECT_TRUE(editor.GetEditorMouseController()->IsBusy());
    editor.OnMouseButtonUp(1);
    // This time the move goes through the editor, which passes it on to the panel and so sets the
    // flag the next press depends on.
    editor.OnMouseMove(x, y);
    EXPECT_TRUE(panel->pointerOverToolbar);
    editor.OnMouseButtonDown(1);
    EXPECT_FALSE(editor.GetEditorMouseController()->IsBusy());
    editor.OnMouseButtonUp(1);
    // Switching the simulation on must take the panel out of editing mode, and switching it off
    // must bring it back.
    editor.ToggleSimulation();
    EXPECT_FALSE(panel->IsEditingMode());
    editor.ToggleSimulation();
    EXPECT_TRUE(panel->IsEditingMode());
  }
  if (vemo::ui::CDesktopWidget::HasInstance()) delete vemo::ui::CDesktopWidget::GetSingletonPtr();
}

// The editor with its toolbars, fed the mouse as the mouse state object
// feeds both (the toolbar buttons here take scene pixels as they are).
class EditorDragOutTest : public ::testing::Test {
 protected:
  // The editor is built by its member initialiser, so Panel() can already be used here.
  EditorDragOutTest() { Panel()->mouseController->cameraTransform = false; }
  ~EditorDragOutTest() override {
    // The editor and its toolbars go before the desktop widget, and `surroundings`, declared
    // first, outlives both.
    editor.reset();
    if (vemo::ui::CDesktopWidget::HasInstance()) delete vemo::ui::CDesktopWidget::GetSingletonPtr();
  }
  CEditorToolbars* Panel() const { return editor->GetImpl()->toolbars.get(); }
  tazzle::CPhysicsTask* Task() const { return editor->GetPhysicsTask(); }
  // The number of steps that can be undone; the tests use it to tell one drag from several edits.
  size_t Snapshots() const { return editor->GetImpl()->undoQueue->undoList.size(); }
  void Move(int x, int y) {
    // The editor hears of each event before the toolbar's controller, for moves and buttons alike,
    // and is updated once both have it. A drag out depends on the two working together, so keep
    // this order.
    editor->OnMouseMove(static_cast<float>(x), static_cast<float>(y));
    Panel()->mouseController->OnMouseMove(x, y);
    editor->Update();
  }
  void Button(int button, bool down) {
    if (down) {
      editor->OnMouseButtonDown(button);
      Panel()->mouseController->OnMouseButtonDown(button);
    } else {
      editor->OnMouseButtonUp(button);
      Panel()->mouseController->OnMouseButtonUp(button);
    }
    editor->Update();
  }
  // A press just inside the button's top edge, a first move of (dx, dy),
  // then moves to (x, y) and the release there.
  void DragOut(tazzle::CCheapWidget* button, int dx, int dy, int x, int y) {
    const vemo::CRect<int> r = button->sprite->GetRect();
    const int cx = r.x + r.w / 2, cy = r.y + 3;
    // Two moves onto the button before the press, so that the editor knows the pointer is over a
    // toolbar and the press itself does not draw in the level.
    Move(cx - 1, cy - 1);
    Move(cx, cy);
    Button(1, true);
    Move(cx + dx, cy + dy);
    // Six equal parts of the way, in whole pixels. Multiplying before dividing makes the last one,
    // i = 6, land exactly on (x, y), which the tests' drop position relies on.
    for (int i = 1; i <= 6; ++i) Move(cx + dx + (x - cx - dx) * i / 6, cy + dy + (y - cy - dy) * i / 6);
    Button(1, false);
  }

  EditorEnvironment surroundings;
  std::unique_ptr<tazzle::CLevelEditor> editor{new tazzle::CLevelEditor("data/editor/empty_level.xml")};
};

TEST_F(EditorDragOutTest, ADragOutIsOneUndoStepWhateverItsFirstMove) {
  tazzle::CEditorBasicToolbar& basic = *Panel()->basicToolbar;
  struct Case {
    const char* thing;
    tazzle::CCheapWidget* button;
    const char* marker;
    int dx, dy;  // the first move after the press: 25 pixels leave the button
    bool movingTool = false;  // the new thing is dragged as a selection
  };
  // The press is 3 pixels below the button's top edge, so a first move of 25 up ends 22 pixels
  // above it, while (1, -1) stays inside. The diagonal 18, -18 is about 25 pixels long.
  const Case kCases[] = {
      {"ball, small first move", basic.ballButton, "da_ball", 1, -1},
      {"ball, flick", basic.ballButton, "da_ball", 0, -25},
      {"star, flick", basic.starButton, "<Collectable ", 18, -18},
      {"wall pin, flick", basic.pinsButton, "<WallPin ", 0, -25},
      {"star, moving tool", basic.starButton, "<Collectable ", 0, -25, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.thing);
    // All cases share one editor, so the level and its undo list must start afresh for "one step"
    // to count this drag alone.
    editor->ReloadLevel();
    editor->SetMovingTool(c.movingTool);
    const std::string before = LevelText(Task());
    DragOut(c.button, c.dx, c.dy, 400, 300);
    // Scene (400, 300) is world ((400 - 512) / 32, (300 - 584) / 32).
    const std::string dropped = "<Position x=\"-3.5\" y=\"-8.875\" >";
    const std::string placed = LevelText(Task());
    EXPECT_NE(placed.find(c.marker), std::string::npos) << "placed";
    EXPECT_NE(placed.find(dropped), std::string::npos) << placed;
    EXPECT_EQ(Snapshots(), 1u) << "one step";
    // The text must match the level from before the press in full, so neither the new thing nor a
    // half-way position may be left behind.
    editor->Undo();
    EXPECT_EQ(LevelText(Task()), before) << "one undo takes it away";
    editor->Redo();
    EXPECT_NE(LevelText(Task()).find(dropped), std::string::npos) << "redo: where it was dropped";
  }
}

TEST_F(EditorDragOutTest, AThingDraggedOutAndDroppedBackOnTheToolbarLeavesNoStep) {
  const std::string before = LevelText(Task());
  // (216, 828) is a point on the toolbar, so the release there takes the new star away again.
  DragOut(Panel()->basicToolbar->starButton, 1, -1, 216, 828);
  EXPECT_EQ(LevelText(Task()), before);
  EXPECT_EQ(Snapshots(), 0u);
  // With no step recorded, undo has nothing to take back and must leave the level as it is.
  editor->Undo();
  EXPECT_EQ(LevelText(Task()), before);
}

// The advanced toolbar's rocket and force files are objects the editor reads.
TEST(EditorToolbarObjects, TheRocketAndTheForceFilesBringABodyAndAnArrow) {
  EditorEnvironment surroundings;
  // The imports below name files in this folder, so it has to be copied into the test's
  // surroundings first.
  CopyShippedFolder(&surroundings.gfx, "data/editor/objects");
  {
    tazzle::CLevelEditor editor("data/editor/empty_level.xml");
    tazzle::CPhysicsTask* task = editor.GetPhysicsTask();
    const size_t bodies = task->GetBodies().size();
    // The pointer is placed first, then the import starts a drag there, and the button's release
    // ends it; no press is needed in between.
    editor.OnMouseMove(400, 300);
    editor.GetImpl()->ImportObjectOnDrag(tazzle::CEditorAdvancedToolbar::kRocketFile);
    editor.OnMouseButtonUp(1);
    // Counted against the number before the import, so bodies already in the level do not matter.
    EXPECT_EQ(task->GetBodies().size(), bodies + 1);
    editor.OnMouseMove(600, 300);
    editor.GetImpl()->ImportObjectOnDrag(tazzle::CEditorAdvancedToolbar::kForceFile);
    editor.OnMouseButtonUp(1);
    EXPECT_EQ(task->GetImpl()->forceObjects.size(), 1u);
  }
  if (vemo::ui::CDesktopWidget::HasInstance()) delete vemo::ui::CDesktopWidget::GetSingletonPtr();
}

}  // namespace
}  // namespace tazzle_test

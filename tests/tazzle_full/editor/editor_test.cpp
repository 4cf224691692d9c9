// The editor's mouse controller and facade over a real physics task: the
// rotation handle, drops below the scene, the undo threshold of a drag, the
// moving tool with shift, the rope tool, background strokes, the world point
// of the mouse, the edit/simulate switch, the colour steps, and undo and redo
// while the mouse holds a thing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Dynamics/rbBody.h"
#include "tazzle_full/drawing/ctazzledrawingdata.h"
#include "tazzle_full/editor/ceditormousecontroller.h"
#include "tazzle_full/editor/ceditortoolbar.h"
#include "tazzle_full/editor/ceditortoolbars.h"
#include "tazzle_full/editor/cleveleditor.h"
#include "tazzle_full/editor/cleveleditorimpl.h"
#include "tazzle_full/editor/editorsupport.h"
#include "tazzle_full/level/ceditorselection.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/level/cphysicstaskimpl.h"
#include "tazzle_full/level/cundoqueue.h"
#include "tazzle_full/level/cwallpin.h"
#include "tazzle_full/level/physicstesting.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/presentation/ctazzlegraphicsbridge.h"
#include "vemo/io/temphome.h"

namespace tazzle_test {
namespace {

using tazzle::CEditorMouseController;
using tazzle::CLevelEditor;
using Vec = vemo::CVector2<float>;

// Drives a real CLevelEditor by mouse calls in scene pixels and reads the outcome from the physics
// task in world metres. The tests turn one into the other with scene = (512 + 32 x, 584 + 32 y), y
// growing downwards, so world (0, 3) is scene (512, 680).
class EditorTest : public ::testing::Test {
 protected:
  EditorTest() : editor(new CLevelEditor("")) {}
  // The editor goes first, while the surroundings it was built in still stand.
  ~EditorTest() override { editor.reset(); }

  tazzle::CPhysicsTask* Task() const { return editor->GetPhysicsTask(); }
  CEditorMouseController* Controller() const { return editor->GetEditorMouseController(); }
  CLevelEditor::CLevelEditorImpl* Impl() const { return editor->GetImpl(); }
  // The undo list's length. Tests take it before an act and check the difference, so that steps
  // recorded by the setup do not count.
  size_t Snapshots() const { return Impl()->undoQueue->undoList.size(); }
  size_t Stars() const { return Task()->GetImpl()->collectables.size(); }

  void Move(float x, float y) { editor->OnMouseMove(x, y); }
  // The button call carries no position, so the move has to come first. That move happens before
  // the button is down and is therefore no part of a drag's move count.
  void Press(float x, float y, int button = 1) {
    Move(x, y);
    editor->OnMouseButtonDown(button);
  }
  // Moves to (x, y) in `moves` equal steps, then releases.
  void DragTo(float x, float y, int moves, int button = 1) {
    // The way starts at the controller's own mouse position, so a Press or Move before this sets
    // the start.
    const Vec from = Controller()->GetMousePosition();
    for (int i = 1; i <= moves; ++i) {
      // t ends at exactly 1, so the last move lands on (x, y). From y 680 to 700 in two moves the
      // mouse passes 690 and then 700. Each step is one mouse move of its own, which is what the
      // undo thresholds of a drag count.
      const float t = static_cast<float>(i) / static_cast<float>(moves);
      Move(from.x + (x - from.x) * t, from.y + (y - from.y) * t);
    }
    editor->OnMouseButtonUp(button);
  }
  // A 2 x 2 m box at the world point; static boxes stay where they are.
  rbBody* Box(float x, float y, bool isStatic = true) {
    // The point is the box's centre: Box(0, 0) covers scene x 480 to 544 and y 552 to 616. The box
    // goes in through the task and not through an editor command, so a test that needs it in the
    // undo history has to see to that itself.
    return Task()->AddBox({x, y}, 0.0f, {2.0f, 2.0f}, 0, {}, isStatic, true,
                          BoxOutline(2.0f, 2.0f));
  }

  // Declared before the editor, because members are built in this order: the surroundings must be
  // in place when the constructor makes the editor.
  EditorEnvironment surroundings;
  std::unique_ptr<CLevelEditor> editor;
};

// The reach of the handle is a strict limit: 9.9 pixels turns the selection, exactly 10 does not.
// The press at x 600 is clear of the box, which ends at x 544, so only the handle can answer it.
TEST_F(EditorTest, APressNearerThanTenPixelsToTheHandleTurnsTheSelection) {
  Box(0.0f, 0.0f);
  editor->SetMovingTool(true);
  Press(512, 584);
  editor->OnMouseButtonUp(1);
  ASSERT_NE(Controller()->GetSelection(), nullptr);
  struct Case {
    float handleY;
    bool turns;
  };
  // The press lands on (600, 510): 9.9 and 10 pixels below the handle.
  for (const Case& c : {Case{500.1f, true}, Case{500.0f, false}}) {
    SCOPED_TRACE(c.handleY);
    // A press on empty ground can drop the selection, so a case that finds none picks the box
    // again.
    if (Controller()->GetSelection() == nullptr) {
      Press(512, 584);
      editor->OnMouseButtonUp(1);
    }
    // The handle is put in place by hand, so the distance to the press does not depend on the
    // box's size or on where the editor would draw the handle.
    Controller()->GetSelection()->rotateSpritePoint = Vec(600.0f, c.handleY);
    Press(600, 510);
    EXPECT_EQ(Controller()->IsRotatingSelection(), c.turns);
    editor->OnMouseButtonUp(1);
  }
}

// Each case drags a star down or nearly in place and counts both what is left of it and the undo
// steps the drag made.
TEST_F(EditorTest, AThingDroppedBelowTheSceneIsDeletedAndADragRecordsAfterTwoMoves) {
  struct Case {
    float dropY;
    int moves;
    size_t stars;
    size_t snapshots;
  };
  // The first two cases close in on the lower limit: a drop at y 770 keeps the star, one at 770.5
  // deletes it. The last two do the same for the move count: two moves to y 700 record nothing,
  // three record one step.
  const Case kCases[] = {
      {770.0f, 3, 1, 1},
      {770.5f, 3, 0, 2},  // the erase and the drag
      {700.0f, 2, 1, 0},
      {700.0f, 3, 1, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.dropY) + " " + std::to_string(c.moves));
    Task()->ClearLevel();
    editor->ReloadLevel();
    Task()->AddCollectable(rbVec2(0.0f, 3.0f));  // scene (512, 680)
    // Counted after the clearing, the reload and the new star, so that only the drag and a
    // possible erase are in the difference.
    const size_t before = Snapshots();
    Press(512, 680);
    ASSERT_TRUE(Controller()->IsDragging());
    DragTo(512, c.dropY, c.moves);
    EXPECT_FALSE(Controller()->IsDragging());
    EXPECT_EQ(Stars(), c.stars);
    EXPECT_EQ(Snapshots() - before, c.snapshots);
  }
}

// Goes through one selection's life: built up with shift, kept on empty ground, dragged as a
// whole, then cleared without shift.
TEST_F(EditorTest, ShiftKeepsTheSelectionOnEmptyGroundAndAPressOnAMemberDragsAll) {
  Box(-4.0f, 0.0f);
  Box(4.0f, 0.0f);
  const size_t bodies = Task()->GetBodies().size();
  editor->SetMovingTool(true);
  Controller()->SetMovingShiftDown(true);
  // 128 pixels are 4 m, so the two presses land on the centres of the boxes at world x -4 and 4.
  Press(512 - 128, 584);
  editor->OnMouseButtonUp(1);
  Press(512 + 128, 584);
  editor->OnMouseButtonUp(1);
  ASSERT_NE(Controller()->GetSelection(), nullptr);
  EXPECT_EQ(Controller()->GetSelection()->draggables.size(), 2u);
  // Scene (512, 300) is world (0, -8.875), well above both boxes.
  Press(512, 300);
  editor->OnMouseButtonUp(1);
  ASSERT_NE(Controller()->GetSelection(), nullptr) << "shift: empty ground keeps it";

  Controller()->SetMovingShiftDown(false);
  // With shift up, a press on a thing already selected must keep the other one selected too;
  // otherwise only the left box would move in the drag below.
  Press(512 - 128, 584);
  EXPECT_TRUE(Controller()->IsDraggingSelection());
  // 64 pixels up are 2 m, so both boxes go from world y 0 to -2, although the mouse held only the
  // left one.
  DragTo(512 - 128, 584 - 64, 4);
  for (rbBody* body : Task()->GetBodies()) {
    // Bodies without a graphics bridge are passed over; they are not the boxes placed here and
    // need not have moved.
    if (tazzle::CTazzleGraphicsBridge::OfBody(body) == nullptr) continue;
    EXPECT_NEAR(body->m_position.y, -2.0f, 0.05f);
  }

  Press(512, 300);
  editor->OnMouseButtonUp(1);
  EXPECT_EQ(Controller()->GetSelection(), nullptr) << "no shift: empty ground clears it";
  EXPECT_EQ(Task()->GetBodies().size(), bodies) << "clearing never removes things";
}

// The same press on the same star, at world (0, 0), is a pick-up with the rope tool off and the
// start of a stroke with it on. The release ends either one before the next turn.
TEST_F(EditorTest, TheRopeToolTurnsAPressOnABodyIntoAStroke) {
  Task()->AddCollectable(rbVec2(0.0f, 0.0f));
  for (bool rope : {false, true}) {
    SCOPED_TRACE(rope);
    editor->SetRopeTool(rope);
    EXPECT_EQ(editor->GetImpl()->IsDrawingTool(), !rope);
    Press(512, 584);
    EXPECT_EQ(Controller()->IsDragging(), !rope);
    EXPECT_EQ(Controller()->IsDrawing(), rope);
    editor->OnMouseButtonUp(1);
  }
}

TEST_F(EditorTest, ABackgroundStrokeOnABodyBecomesItsDrawingAndMovesWithIt) {
  rbBody* body = Box(0.0f, 0.0f);
  editor->SetDrawingToBackground(true);
  ASSERT_TRUE(editor->IsDrawingToBackground());
  const size_t before = Snapshots();
  // From (500, 580) to (530, 590) the stroke stays inside the box, which covers x 480 to 544 and y
  // 552 to 616.
  Press(500, 580);
  DragTo(530, 590, 8);
  EXPECT_FALSE(Controller()->IsBackgroundStroke());
  EXPECT_EQ(Snapshots(), before + 1);
  tazzle::CTazzleGraphicsBridge* bridge = tazzle::CTazzleGraphicsBridge::OfBody(body);
  ASSERT_NE(bridge, nullptr);
  ASSERT_NE(bridge->drawingData, nullptr);
  ASSERT_EQ(bridge->drawingData->Children.size(), 1u);
  // The body keeps it (in its own frame, so it moves with the body), not the
  // background.
  const tazzle::CTazzleDrawingDataCollection* backdrop =
      Task()->GetBackgroundHandler()->GetBackgroundDrawingData();
  // No background drawing at all and an empty one both mean that the stroke did not go there as
  // well.
  EXPECT_TRUE(backdrop == nullptr || backdrop->Children.empty());

  // Off the body the stroke goes to the background.
  Press(100, 100);
  DragTo(150, 120, 8);
  ASSERT_NE(Task()->GetBackgroundHandler()->GetBackgroundDrawingData(), nullptr);
  EXPECT_EQ(Task()->GetBackgroundHandler()->GetBackgroundDrawingData()->Children.size(), 1u);
}

// The fractions are cut off before the conversion: 600.7 counts as 600, and (600 - 512) / 32 =
// 2.75, where the uncut value would give about 2.77. Likewise (300 - 584) / 32 = -8.875.
TEST_F(EditorTest, TheMouseGivesTheWorldPointOfItsWholePixels) {
  Move(600.7f, 300.2f);
  const Vec world = Impl()->MouseWorldPoint();
  EXPECT_FLOAT_EQ(world.x, 2.75f);
  EXPECT_FLOAT_EQ(world.y, -8.875f);
  Impl()->AddBallOnDrag(3, 4);
  EXPECT_EQ(surroundings.log.Count("AddBallOnDrag(3, 4) - called!"), 1);
  EXPECT_TRUE(Controller()->IsDragging()) << "the new ball is grabbed at once";
  // While the first ball is held, a second call must return before it logs or adds anything, so
  // the count of log lines stays at one.
  Impl()->AddBallOnDrag(3, 4);
  EXPECT_EQ(surroundings.log.Count("AddBallOnDrag(3, 4) - called!"), 1) << "busy: nothing";
  editor->OnMouseButtonUp(1);
}

// The level's text stands for its whole state here: equal text before and after a run means that
// nothing of the run got into the edited level.
TEST_F(EditorTest, TryingTheLevelOutChangesNothingOfItAndResetRestartsTheRun) {
  // The static box reaches from x -1 to 1 and the two loose ones from 2 to 4 on either side, so
  // they fall past it and the run has something to change.
  Box(0.0f, 4.0f);
  Box(-3.0f, -2.0f, false);
  Box(3.0f, -2.0f, false);
  Task()->AddCollectable(rbVec2(5.0f, 5.0f));
  const std::string before = LevelText(Task());

  editor->ToggleSimulation();
  ASSERT_FALSE(editor->IsEditing());
  // Forty steps of 0.016 s are 0.64 s of falling, enough for the level's text to differ from the
  // one kept at the start of the run.
  for (int i = 0; i < 40; ++i) Task()->Update(0.016f);
  EXPECT_NE(LevelText(Task()), Impl()->savedLevel ? vemo::XmlTreeToString(Impl()->savedLevel.Get(), true) : "");
  editor->ExecuteCommand("Reset()");
  EXPECT_FALSE(editor->IsEditing()) << "a reset stays in the run";
  // A reset goes back to the level kept when the run began, not to the file.
  EXPECT_EQ(LevelText(Task()), vemo::XmlTreeToString(Impl()->savedLevel.Get(), true));

  for (int i = 0; i < 40; ++i) Task()->Update(0.016f);
  // An erase and an undo during the run must leave no trace either: the stop below has to bring
  // back the text taken before the run.
  Task()->EraseObjectAt(rbVec2(-3.0f, -2.0f));
  editor->Undo();  // the queue is off while the level runs
  editor->ToggleSimulation();
  EXPECT_TRUE(editor->IsEditing());
  EXPECT_EQ(LevelText(Task()), before);
}

// Stepping back from index 0 of three colours gives index 2, and stepping on from there gives 0
// again.
TEST_F(EditorTest, TheColourStepsWrapAndAnEmptySchemeGivesBlack) {
  Controller()->colors.colors = {{1, 2, 3, 255}, {4, 5, 6, 255}, {7, 8, 9, 255}};
  Controller()->colors.current = 0;
  Impl()->PrevDrawingColor();
  EXPECT_EQ(Controller()->colors.current, 2);
  EXPECT_EQ(Controller()->GetDrawingColor(), (vemo::CColor<unsigned char>(7, 8, 9, 255)));
  Impl()->NextDrawingColor();
  EXPECT_EQ(Controller()->colors.current, 0);
  // Starting and stopping a run each step the colour, in opposite directions, so the pair has to
  // end where it began.
  editor->ToggleSimulation();
  editor->ToggleSimulation();
  EXPECT_EQ(Controller()->colors.current, 0) << "a switch steps there and back";

  // With no colours there is no count to wrap round, so the step must cope with an empty list and
  // the drawing colour falls back to opaque black.
  Controller()->colors.colors.clear();
  Impl()->NextDrawingColor();
  EXPECT_EQ(Controller()->GetDrawingColor(), (vemo::CColor<unsigned char>(0, 0, 0, 255)));
}

TEST_F(EditorTest, UndoAndRedoWalkThePlacedThings) {
  EXPECT_EQ(Snapshots(), 0u) << "the loaded level is the first state";
  // Three stars placed one by one make three undo steps: two undos leave one star and a redo
  // brings back the second.
  for (int i = 0; i < 3; ++i) {
    Move(200.0f + 100.0f * i, 300.0f);
    editor->AddCollectableAtMouse();
  }
  EXPECT_EQ(Stars(), 3u);
  editor->Undo();
  editor->Undo();
  EXPECT_EQ(Stars(), 1u);
  editor->Redo();
  EXPECT_EQ(Stars(), 2u);
  // One redo is still open here, for the third star. Placing the ball has to drop it, or the redo
  // below would bring the count to 3.
  editor->AddBallAtMouse();
  editor->Redo();
  EXPECT_EQ(Stars(), 2u) << "an edit after an undo empties redo";
}

}  // namespace
}  // namespace tazzle_test

namespace tazzle_test {
namespace {

// The loose box shows that the run really moves bodies, so the other one staying put can be
// credited to its pin.
TEST_F(EditorTest, AWallPinHoldsItsBodyWhileTheLevelIsTriedOut) {
  // A falling box, and a second one pinned through its middle.
  rbBody* loose = Box(-6.0f, 0.0f, false);
  rbBody* pinned = Box(6.0f, 0.0f, false);
  // The pin is given in scene pixels: 512 + 6 * 32 = 704 is world x 6, the middle of the second
  // box.
  Task()->AddWallPin(new tazzle::CWallPin(512 + 6 * 32, 584, 2));
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "try" : "reset during the try");
    // The second turn resets the run the first one started, so the pin has to take hold both in a
    // fresh run and in a restarted one.
    if (run == 0)
      editor->ToggleSimulation();
    else
      editor->ExecuteCommand("Reset()");
    ASSERT_FALSE(editor->IsEditing());
    for (int i = 0; i < 60; ++i) Task()->Update(0.017f);
    // The run reads the level afresh: the bodies are new ones.
    loose = nullptr;
    pinned = nullptr;
    for (rbBody* body : Task()->GetBodies()) {
      // Only bodies with a graphics bridge are looked at, and the sign of x tells the two boxes
      // apart, since falling straight down does not change their sides.
      if (tazzle::CTazzleGraphicsBridge::OfBody(body) == nullptr) continue;
      (body->m_position.x < 0.0f ? loose : pinned) = body;
    }
    ASSERT_NE(loose, nullptr);
    ASSERT_NE(pinned, nullptr);
    // y grows downwards, so a fall makes it larger. 60 steps of 0.017 s are about one second.
    EXPECT_GT(loose->m_position.y, 1.0f) << "the loose box falls";
    EXPECT_NEAR(pinned->m_position.y, 0.0f, 0.05f) << "the pinned box hangs on its pin";
  }
}

TEST_F(EditorTest, ASmallStrokeOnABodyIsAWallPinThatOneUndoTakesAway) {
  Box(0.0f, 0.0f);
  // Box goes round the undo queue, so the level with the box is recorded by hand; the undo below
  // then has that state to return to.
  Task()->UpdateUndoState();
  const std::string before = LevelText(Task());
  const size_t snapshots = Snapshots();
  // World y -5 is above the box, which reaches from -1 to 1. The refused pin must record nothing
  // either: the count below allows one new step for both calls.
  EXPECT_FALSE(Controller()->AddPinAt(Vec(0.0f, -5.0f), {})) << "no body there";
  ASSERT_TRUE(Controller()->AddPinAt(Vec(0.0f, 0.0f), {}));
  EXPECT_NE(LevelText(Task()).find("<WallPin "), std::string::npos);
  EXPECT_EQ(Snapshots(), snapshots + 1);
  editor->Undo();
  EXPECT_EQ(LevelText(Task()), before);
}

// A selection drag is recorded from its second move on, one move sooner than the drag of a single
// star. Here the end of the drag is the tool going off while the button is still down.
TEST_F(EditorTest, TurningTheMovingToolOffRecordsASelectionDragOfMoreThanOneMove) {
  struct Case {
    int moves;
    size_t snapshots;
  };
  for (const Case& c : {Case{1, 0}, Case{2, 1}}) {
    SCOPED_TRACE(c.moves);
    Task()->ClearLevel();
    editor->ReloadLevel();
    Box(0.0f, 0.0f);
    editor->SetMovingTool(true);
    Press(512, 584);
    ASSERT_TRUE(Controller()->IsDraggingSelection());
    const size_t before = Snapshots();
    for (int i = 1; i <= c.moves; ++i) Move(512.0f + 10.0f * i, 584.0f);
    editor->SetMovingTool(false);
    EXPECT_FALSE(Controller()->IsDraggingSelection());
    EXPECT_EQ(Controller()->GetSelection(), nullptr);
    EXPECT_EQ(Snapshots() - before, c.snapshots);
    // The button is let go only now, after the counts are checked, so that the next case starts
    // with it up.
    editor->OnMouseButtonUp(1);
  }
}

TEST_F(EditorTest, TheWheelStepsTheDrawingColourOverTheLevelAndOverAToolbar) {
  const vemo::CColor<unsigned char> kColours[] = {{1, 2, 3, 255}, {4, 5, 6, 255}, {7, 8, 9, 255}};
  Controller()->colors.colors.assign(std::begin(kColours), std::end(kColours));
  struct Case {
    int button;  // 8 up, 16 down
    int colour;
  };
  // From the first colour: up, up, up wraps round, down, down wraps back.
  const Case kTurns[] = {{8, 1}, {8, 2}, {8, 0}, {16, 2}, {16, 1}};
  // Taken from the toolbar's own rectangle, so the point five pixels inside its corner is on it
  // wherever the layout puts it.
  const vemo::CRect<int> basic = Impl()->toolbars->basicToolbar->background->GetRect();
  for (bool overToolbar : {false, true}) {
    SCOPED_TRACE(overToolbar ? "over a toolbar" : "over the level");
    Controller()->colors.current = 0;
    if (overToolbar)
      Move(static_cast<float>(basic.x + 5), static_cast<float>(basic.y + 5));
    else
      Move(300, 300);
    ASSERT_EQ(Impl()->toolbars->pointerOverToolbar, overToolbar);
    for (const Case& c : kTurns) {
      // The editor steps the ink at the press; the release leaves it.
      editor->OnMouseButtonDown(c.button);
      // Checked after the press and again after the release: a step on both would move two colours
      // for one turn of the wheel.
      EXPECT_EQ(Controller()->GetDrawingColor(), kColours[c.colour]);
      editor->OnMouseButtonUp(c.button);
      EXPECT_EQ(Controller()->GetDrawingColor(), kColours[c.colour]);
    }
    EXPECT_FALSE(Controller()->IsBusy()) << "a turn draws nothing";
  }
}

// An editor over a colour scheme of four inks, made again with another seed
// of the start-up draw until every ink has been the first one. The wheel
// steps the ink once per turn (press and release) from there, and trying the
// level out and stopping keeps it.
TEST_F(EditorTest, TheWheelStepsOneInkPerTurnFromEveryStartInkAndATryOutKeepsIt) {
  using Color = vemo::CColor<unsigned char>;
  const Color kInks[] = {{10, 20, 30, 255}, {40, 50, 60, 255}, {70, 80, 90, 255},
                         {100, 110, 120, 255}};
  const int n = 4;
  // The old editor goes before the scheme is written; the one made below reads the new inks as it
  // starts.
  editor.reset();
  {
    // The stream lives in a block of its own, so the file is closed and complete before an editor
    // reads it.
    std::ofstream scheme("data/editor/editor_colors.xml", std::ios::trunc);
    scheme << "<ColorScheme><CurrentColor>0</CurrentColor>";
    for (const Color& c : kInks)
      scheme << "<Color r=\"" << int(c.r) << "\" g=\"" << int(c.g) << "\" b=\"" << int(c.b)
             << "\" a=\"255\"/>";
    scheme << "</ColorScheme>";
  }
  // The place of the drawing colour in kInks, or -1 if it is none of them.
  const auto shown = [&]() -> int {
    const Color c = Controller()->GetDrawingColor();
    for (int i = 0; i < n; ++i)
      if (c == kInks[i]) return i;
    return -1;
  };
  const auto turn = [&](int button) {
    editor->OnMouseButtonDown(button);
    editor->OnMouseButtonUp(button);
  };
  struct Step {
    const char* what;
    int button;  // 8 up, 16 down, 0 a try-out (space, then stop)
    int offset;  // the ink after the step, counted from the start ink
  };
  // The offsets add up from the start ink and are not single steps: up, up, down gives 1, 2, 1. A
  // try-out repeats the offset before it, because it must not change the ink.
  const Step kSteps[] = {{"up", 8, 1},     {"up", 8, 2},   {"down", 16, 1},
                         {"try-out", 0, 1}, {"up", 8, 2},   {"down", 16, 1},
                         {"down", 16, 0},  {"down", 16, -1}, {"try-out", 0, -1},
                         {"up", 8, 0}};
  bool started[n] = {false, false, false, false};
  int inksStarted = 0;
  // Fixed seeds make the draw repeatable on one platform. The loop ends as soon as all four inks
  // have come first, and 200 seeds are the limit if one never does.
  for (unsigned seed = 1; seed <= 200 && inksStarted < n; ++seed) {
    std::srand(seed);
    editor.reset(new CLevelEditor(""));
    const int start = shown();
    ASSERT_GE(start, 0) << "the editor starts on an ink of its scheme";
    if (started[start]) continue;
    started[start] = true;
    ++inksStarted;
    SCOPED_TRACE("start ink " + std::to_string(start));
    Move(300, 300);
    for (const Step& step : kSteps) {
      SCOPED_TRACE(step.what);
      if (step.button == 0) {
        editor->ToggleSimulation();
        ASSERT_FALSE(editor->IsEditing());
        Impl()->StopSimulation();  // the stop button
        ASSERT_TRUE(editor->IsEditing());
      } else {
        turn(step.button);
      }
      // In C++ the remainder of a negative number is negative, hence the added n: start 0 with
      // offset -1 gives -1, then 3, the last ink.
      EXPECT_EQ(shown(), ((start + step.offset) % n + n) % n);
    }
  }
  for (int i = 0; i < n; ++i) EXPECT_TRUE(started[i]) << "no seed started on ink " << i;
}

// One thing of each kind the editor's eraser takes, each at its own place
// (world metres; the scene pixel is 512 + 32 x, 584 + 32 y).
const char kOneOfEachLevel[] = R"(<Level version="1.8.0">
  <Collectables>
    <Collectable gfx_file="data/gfx/collectable.xml"><Position x="-10" y="-10"/><Radius>1</Radius></Collectable>
  </Collectables>
  <WallPins><WallPin><Position x="-5" y="-10"/></WallPin></WallPins>
  <ForceObjects><ForceObject><ForcePosition x="0" y="-10"/><ForceDirection x="0" y="-3"/></ForceObject></ForceObjects>
  <UserPins>
    <UserPin gfx_file="data/gfx/game_pin_02.xml"><Position x="5" y="-10"/><Radius>0.35</Radius></UserPin>
  </UserPins>
  <World><Bodies>
    <Body><Position x="-10" y="0"/><Rotation>0</Rotation>
      <Shapes><Shape shape_type="0"><LocalPosition x="0" y="0"/><Density>1</Density><Radius>0.75</Radius></Shape></Shapes>
      <Gfx shape="1" reset_phys_pos="1" type="file"><GameSpecificData>da_ball</GameSpecificData>
        <GfxFilename>data/gfx/the_ball.xml</GfxFilename></Gfx></Body>
    <Body><Position x="0" y="0"/><Rotation>0</Rotation>
      <Shapes><Shape shape_type="2"><LocalPosition x="0" y="0"/><Density>0</Density>
        <Vertices><Vertex x="-1" y="-1"/><Vertex x="1" y="-1"/><Vertex x="1" y="1"/><Vertex x="-1" y="1"/></Vertices>
      </Shape></Shapes>
      <Gfx shape="-1"><GameSpecificData>crate</GameSpecificData></Gfx></Body>
  </Bodies></World>
</Level>
)";

// Each kind, by a text only its saved form holds, and the scene pixel
// where the right button takes it.
struct EraseCase {
  const char* kind;
  // The blank or the closing bracket at the end matters: "<WallPin " does not match the list
  // element "<WallPins>", which can be there with no pin in it.
  const char* marker;
  float x, y;
};
const EraseCase kErased[] = {
    {"star", "<Collectable ", 192, 264},     {"wall pin", "<WallPin ", 352, 264},
    {"force", "<ForceObject>", 512, 264},    {"game pin", "<UserPin ", 672, 264},
    {"ball", "da_ball", 192, 584},           {"body", "crate", 512, 584},
    {"rope", "da_rope", 800, 584},
};

// Each kind is erased from a full level, and the check is made after a save and a load, so the
// thing must be gone from the file and not just from the screen.
TEST_F(EditorTest, TheRightButtonTakesEachKindOutOfTheSavedAndReloadedLevel) {
  vemo_test::WriteFile("one_of_each.xml", kOneOfEachLevel);
  for (const EraseCase& c : kErased) {
    SCOPED_TRACE(c.kind);
    ASSERT_TRUE(editor->LoadLevel("one_of_each.xml"));
    // A rope of four pieces from world (8, 0) to (11, 0).
    Task()->CreateRope({8.0f, 0.0f}, 0.0f, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {}, false, true,
                       {0, 0, 0, 255});
    const std::string before = LevelText(Task());
    // All seven things must be there before the erase; otherwise a missing marker afterwards would
    // prove nothing.
    for (const EraseCase& other : kErased)
      ASSERT_NE(before.find(other.marker), std::string::npos) << other.kind;
    Press(c.x, c.y, 4);
    editor->OnMouseButtonUp(4);
    ASSERT_TRUE(editor->SaveLevel("erased.png"));
    ASSERT_TRUE(editor->LoadLevel("erased.png"));
    const std::string after = LevelText(Task());
    // Both loops run over the same array, so equal addresses mean the erased kind. Its marker must
    // be gone and the other six must still be found, which also catches an erase that takes too
    // much.
    for (const EraseCase& other : kErased)
      EXPECT_EQ(after.find(other.marker) == std::string::npos, &other == &c) << other.kind;
  }
}

}  // namespace
}  // namespace tazzle_test

namespace tazzle_test {
namespace {

// Undo and redo must do nothing while a thing is held, and work again once it is let go.
TEST_F(EditorTest, UndoAndRedoWaitWhileTheMouseHoldsAThing) {
  enum class Held { kBallFromItsButton, kStar, kSelection };
  struct Case {
    const char* what;
    Held held;
  };
  const Case kCases[] = {
      {"a ball dragged out of its toolbar button", Held::kBallFromItsButton},
      {"a star picked up", Held::kStar},
      {"the selection of the moving tool", Held::kSelection},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    editor->SetMovingTool(false);
    Task()->ClearLevel();
    editor->ReloadLevel();
    // The star and the box go in before the two stars placed at the mouse, so the steps recorded
    // for those contain them and the undo below does not take them away.
    Task()->AddCollectable(rbVec2(0.0f, 3.0f));  // scene (512, 680)
    Box(-5.0f, 0.0f);                           // scene (352, 584)
    for (float x : {200.0f, 300.0f}) {
      Move(x, 200.0f);
      editor->AddCollectableAtMouse();
    }
    editor->Undo();  // something to undo and something to redo
    const std::string before = LevelText(Task());

    switch (c.held) {
      case Held::kBallFromItsButton:
        Move(600, 300);
        Impl()->AddBallOnDrag(600, 300);
        break;
      case Held::kStar:
        Press(512, 680);
        break;
      case Held::kSelection:
        editor->SetMovingTool(true);
        // 160 pixels are 5 m, so the press lands on the box at world x -5.
        Press(512 - 160, 584);
        break;
    }
    ASSERT_TRUE(Controller()->IsDragging() || Controller()->IsDraggingSelection());
    Move(640, 400);
    // Both have a step to go to, so a call that was not held back would change the level under the
    // mouse.
    editor->Undo();
    editor->Redo();
    EXPECT_TRUE(Controller()->IsDragging() || Controller()->IsDraggingSelection());
    // With the move to (640, 400) the drag has four moves, enough to be recorded for a single
    // thing as well as for a selection.
    DragTo(660, 420, 3);
    const std::string dropped = LevelText(Task());
    EXPECT_NE(dropped, before) << "the drop moved or added the thing";

    editor->Undo();
    EXPECT_EQ(LevelText(Task()), before) << "once let go, one undo takes the drag back";
  }
}

}  // namespace
}  // namespace tazzle_test

namespace tazzle_test {
namespace {

// Both ways of leaving the edited level end the drag first. After a try-out the ball belongs to
// the level; after a reload the file's content replaces it, ball and all.
TEST_F(EditorTest, TryingTheLevelOutOrReloadingItPutsTheHeldThingDownFirst) {
  enum class Switch { kTryOutAndBack, kReload };
  const struct {
    const char* what;
    Switch action;
    int balls;  // after the switch
  } kCases[] = {{"tried out and back", Switch::kTryOutAndBack, 1},
                {"the level read again", Switch::kReload, 0}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Task()->ClearLevel();
    editor->ReloadLevel();
    const size_t before = Snapshots();
    Move(600, 300);
    Impl()->AddBallOnDrag(600, 300);
    Move(640, 400);
    ASSERT_TRUE(Controller()->IsDragging());
    if (c.action == Switch::kTryOutAndBack) {
      editor->ToggleSimulation();
      editor->ToggleSimulation();
    } else {
      // The unnamed stream is closed at the end of the statement, so the file is complete when the
      // reload reads it.
      std::ofstream("one_star.xml")
          << "<Level><Collectables><Collectable><Position x=\"0\" y=\"0\"/></Collectable>"
             "</Collectables></Level>";
      Impl()->levelFileName = "one_star.xml";
      editor->ReloadLevel();
      EXPECT_EQ(Stars(), 1u);
      Impl()->levelFileName.clear();
    }
    EXPECT_FALSE(Controller()->IsDragging());
    EXPECT_EQ(Task()->FindBodyByName("da_ball") != nullptr ? 1 : 0, c.balls);
    if (c.action == Switch::kTryOutAndBack) {
      EXPECT_EQ(Snapshots() - before, 1u) << "the drop is the drag-out's one undo step";
    }
    // The rest of the gesture reaches nothing of the earlier level.
    DragTo(660, 420, 3);
    // Same count as before the rest of the drag: the late moves and the release neither add a ball
    // nor take one away.
    EXPECT_EQ(Task()->FindBodyByName("da_ball") != nullptr ? 1 : 0, c.balls);
  }
}

}  // namespace
}  // namespace tazzle_test

namespace tazzle_test {
namespace {

TEST_F(EditorTest, ARopeStrokeFromPinToPinIsOneUndoStep) {
  tazzle::CGlobalOptions::GetSingletonPtr()->gameplayOptions->ropeInUse = true;
  for (float x : {400.0f, 600.0f}) {
    Move(x, 300.0f);
    editor->AddGamePinAtMouse();
  }
  // Taken with both pins in place, so the single undo must remove the rope and leave the pins.
  const std::string before = LevelText(Task());
  const size_t snapshots = Snapshots();
  editor->SetRopeTool(true);
  Press(402, 300);
  // The stroke runs from x 402 to 598, as the last move is 4 pixels short: 402 + 200 - 4. Both
  // ends are thus 2 pixels from a pin. y swings between 300 and 303, so the stroke is not
  // perfectly straight.
  for (int i = 1; i <= 20; ++i)
    Move(402.0f + 10.0f * i - (i == 20 ? 4.0f : 0.0f), 300.0f + (i % 2) * 3.0f);
  editor->OnMouseButtonUp(1);
  ASSERT_NE(LevelText(Task()).find("da_rope"), std::string::npos) << "the stroke is a rope";
  EXPECT_EQ(Snapshots(), snapshots + 1);
  editor->Undo();
  EXPECT_EQ(LevelText(Task()), before) << "one undo takes the rope away";
}

// A save must not catch a thing in mid-air: it ends the drag, and the level in memory and the file
// then have to agree.
TEST_F(EditorTest, ASaveWhileAThingIsHeldPutsItDownFirstAndSavesWhatTheLevelHolds) {
  enum class Held { kBallFromItsButton, kStar };
  const struct {
    const char* what;
    Held held;
  } kCases[] = {{"a ball dragged out of its button", Held::kBallFromItsButton},
                {"a star picked up", Held::kStar}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // Keeps a file name from the case before out of the reload that follows.
    Impl()->levelFileName.clear();
    Task()->ClearLevel();
    editor->ReloadLevel();
    if (c.held == Held::kBallFromItsButton) {
      Move(600, 300);
      Impl()->AddBallOnDrag(600, 300);
    } else {
      Task()->AddCollectable(rbVec2(0.0f, 3.0f));  // scene (512, 680)
      Press(512, 680);
    }
    Move(640, 400);
    ASSERT_TRUE(Controller()->IsDragging());
    // The DragTo after this save ends at y 780, beyond the limit at which a held thing is deleted,
    // so a save that left the drag going would lose the thing from the level.
    ASSERT_TRUE(editor->SaveLevel("held.xml"));
    EXPECT_FALSE(Controller()->IsDragging()) << "the save put it down";
    // The rest of the gesture drops nothing on the toolbars below the
    // scene, where a held thing goes away.
    DragTo(640, 780, 3);
    // The level and the file hold the same: the thing, where it was put down.
    for (bool fromFile : {false, true}) {
      SCOPED_TRACE(fromFile ? "the file" : "the level");
      if (fromFile) {
        ASSERT_TRUE(editor->LoadLevel("held.xml"));
      }
      const rbBody* ball = Task()->FindBodyByName("da_ball");
      EXPECT_EQ(ball != nullptr, c.held == Held::kBallFromItsButton);
      // Scene x 640 is world x 4.
      if (ball != nullptr) {
        // Half a metre is 16 pixels, room for a grab that is not exactly at the ball's centre.
        EXPECT_NEAR(ball->m_position.x, 4.0f, 0.5f);
      }
      EXPECT_EQ(Stars(), c.held == Held::kStar ? 1u : 0u);
    }
  }
}

}  // namespace
}  // namespace tazzle_test

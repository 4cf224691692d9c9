// The editor's selection over fake draggables: sameness, duplicates, the
// centre, the rotation drag's smallest turn, resizing, and the handles.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tazzle_full/level/ceditorselection.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/support/gametestenv.h"

namespace tazzle_test {
namespace {

using tazzle::CEditorSelection;
using tazzle::IDraggableInterface;
using Vec = vemo::CVector2<float>;

// A thing at a point with an id (equal ids are the same thing) that notes
// what was done to it.
class CFakeDraggable : public IDraggableInterface {
 public:
  // Keeps only a pointer to the note list, so fakes given the same list write one common sequence
  // and a test can check order across members.
  CFakeDraggable(int id, Vec at, bool rotates, bool resizes, std::vector<std::string>* notes)
      : id(id), at(at), rotates(rotates), resizes(resizes), notes(notes) {}
  int GetType() const override { return kBody; }
  bool IsSameAs(const IDraggableInterface* other) const override {
    // The cast gives null both for a null argument and for a draggable of another class, so either
    // counts as different.
    auto* fake = dynamic_cast<const CFakeDraggable*>(other);
    return fake != nullptr && fake->id == id;
  }
  Vec GetScreenPosition() const override { return at; }
  void DragTo(const Vec& p) override { at = p; }
  void EndDrag() override { Note("end"); }
  // Notes the angle in whole thousandths of a radian, rounded because a plain cast could turn
  // 69.99 into 69: 0.07 is noted as "turn 70". The fake's own position stays as it is.
  void RotateAround(const Vec&, float angle) override {
    Note("turn " + std::to_string(static_cast<int>(std::lround(angle * 1000))));
  }
  void SetHighlight(bool on) override { Note(on ? "lit" : "unlit"); }
  bool CanRotate() const override { return rotates; }
  // The fixed offset of 40 to the right lets a test tell whose handle it got: a fake at (200, 100)
  // answers (240, 100).
  Vec GetRotationHandle() const override { return Vec(at.x + 40.0f, at.y); }
  bool CanResize() const override { return resizes; }
  void ResizeTo(const Vec&, const Vec&) override { Note("resize"); }
  void Serialize(vemo::CXmlSerializer*) override {}
  void Note(const std::string& what) { notes->push_back(std::to_string(id) + " " + what); }

  int id;
  Vec at;
  bool rotates;
  bool resizes;
  std::vector<std::string>* notes;
};

class SelectionTest : public ::testing::Test {
 protected:
  CFakeDraggable* Fake(int id, float x, float y, bool rotates = false, bool resizes = false) {
    return new CFakeDraggable(id, Vec(x, y), rotates, resizes, &notes);
  }

  // Members are built in this order and destroyed in reverse, so the environment and the log are
  // there before the task and the selection, and outlive them.
  CGameTestEnvironment env;
  CLogRecorder log;
  tazzle::CPhysicsTask task;
  CEditorSelection selection{&task, nullptr};
  std::vector<std::string> notes;
};

TEST_F(SelectionTest, IsNeverTheSameAsAnythingAndKeepsOneOfEachMember) {
  EXPECT_FALSE(selection.IsSameAs(&selection));
  CEditorSelection other(&task, nullptr);
  EXPECT_FALSE(selection.IsSameAs(&other));

  selection.AddDraggable(Fake(1, 100, 100));
  selection.AddDraggable(Fake(2, 300, 50));
  // A second object with the id of the first: it is turned away through IsSameAs, not by comparing
  // pointers.
  selection.AddDraggable(Fake(1, 100, 100));
  selection.AddDraggable(nullptr);
  EXPECT_EQ(selection.draggables.size(), 2u);
  EXPECT_EQ(notes, (std::vector<std::string>{"1 lit", "2 lit"})) << "the copy was never lit";
  EXPECT_EQ(selection.centerPoint, Vec(100, 100)) << "the first member's place";

  // The centre goes from (100, 100) to (110, 90), a shift of (10, -10), which takes the second
  // member from (300, 50) to (310, 40).
  selection.DragTo(Vec(110, 90));
  EXPECT_EQ(static_cast<CFakeDraggable*>(selection.draggables[1])->at, Vec(310, 40));
  selection.ReleaseDraggable(true);
  EXPECT_TRUE(selection.draggables.empty());
  EXPECT_EQ(notes.back(), "2 unlit");
}

TEST_F(SelectionTest, MouseTurnsOfTheSmallestStepOrLessWaitUntilTheyAddUp) {
  selection.AddDraggable(Fake(1, 0, 0, true));
  // Drops the "1 lit" from adding, so that an empty list means no turn.
  notes.clear();
  const float r = 100.0f;
  auto At = [r](float angle) { return Vec(r * std::cos(angle), r * std::sin(angle)); };
  selection.lastMousePos = At(0.0f);
  selection.RotateByMouse(At(0.05f));
  // An ignored move must leave lastMousePos at angle 0. If it moved along to 0.049, the next step
  // would be just 0.021 and would not turn either.
  selection.RotateByMouse(At(0.049f));
  EXPECT_TRUE(notes.empty()) << "0.05 rad is not over the step";
  selection.RotateByMouse(At(0.07f));
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0], "1 turn 70") << "the whole change at once";
  EXPECT_NEAR(selection.lastMousePos.y, At(0.07f).y, 1e-4);
}

TEST_F(SelectionTest, ResizesOnlyWhileEveryMemberCanAndOneRotates) {
  struct Case {
    std::vector<std::pair<bool, bool>> members;  // rotates, resizes
    bool resized;
    bool rotationHandle;
  };
  const Case kCases[] = {
      {{{true, true}, {true, true}}, true, true},
      {{{true, true}, {true, false}}, false, true},
      {{{false, true}}, false, false},
      {{{false, false}, {false, false}}, false, false},
  };
  int id = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(id);
    // The cases share the fixture's selection, so each starts by emptying it; ids keep counting
    // up, so no member repeats an earlier one.
    selection.ReleaseDraggable(false);
    for (const auto& m : c.members) {
      ++id;
      selection.AddDraggable(Fake(id, 10.0f * id, 0, m.first, m.second));
    }
    notes.clear();
    // The mouse stays where it was, so the resizing seen here does not depend on a turn.
    selection.RotateByMouse(selection.lastMousePos);
    int resizes = 0;
    for (const std::string& note : notes) resizes += note.find("resize") != std::string::npos;
    EXPECT_EQ(resizes, c.resized ? static_cast<int>(c.members.size()) : 0);
    EXPECT_EQ(selection.canResize, c.resized);
  }
}

TEST_F(SelectionTest, TheRotationHandleComesFromTheFirstMemberThatRotates) {
  selection.AddDraggable(Fake(1, 0, 0, false));
  selection.AddDraggable(Fake(2, 200, 100, true));
  selection.AddDraggable(Fake(3, 500, 100, true));
  // From the second member, 200 + 40; the third one, which rotates too, would give 540.
  EXPECT_EQ(selection.rotateSpritePoint, Vec(240, 100));
  // A quarter turn about the origin takes (x, y) to (-y, x), so the handle at (240, 100) lands on
  // (-100, 240).
  selection.RotateAround(Vec(0, 0), 3.14159265f / 2.0f);
  EXPECT_NEAR(selection.rotateSpritePoint.x, -100.0f, 1e-3);
  EXPECT_NEAR(selection.rotateSpritePoint.y, 240.0f, 1e-3);
}

TEST_F(SelectionTest, WithoutAPhysicsTaskTheMembersStayAndTheErrorIsLogged) {
  CEditorSelection orphan(nullptr, nullptr);
  orphan.AddDraggable(Fake(1, 0, 0));
  orphan.ReleaseDraggable(true);
  EXPECT_EQ(orphan.draggables.size(), 1u);
  EXPECT_EQ(log.Count("CEditorSelection::ReleaseDraggable() - myPhysicsTask == NULL"), 1);
}

}  // namespace
}  // namespace tazzle_test

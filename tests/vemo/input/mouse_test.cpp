#include "vemo/input/mouse.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "vemo/input/mouseableimpl.h"
#include "vemo/tasks/eventbridge.h"

using vemo::CMouse;
using vemo::CRect;

namespace {

std::string g_calls;

// A mouseable that writes every call it gets into g_calls ("A.move(3,4)").
class CProbe : public vemo::CMouseableImpl {
 public:
  CProbe(const char* name, CRect<int> rect, bool blocking)
      : myName(name), myRect(rect), myBlocking(blocking) {}

  void OnMouseMove(int x, int y) override { Note("move(" + Pair(x, y) + ")"); }
  void OnMouseMoveRelative(int dx, int dy) override { Note("rel(" + Pair(dx, dy) + ")"); }
  void OnMouseLeave(int x, int y) override { Note("leave(" + Pair(x, y) + ")"); }
  void OnMouseButtonDown(int b) override {
    Note("down(" + std::to_string(b) + ")");
    if (onDown) onDown();
  }
  void OnMouseButtonUp(int b) override {
    Note("up(" + std::to_string(b) + ")");
    if (onUp) onUp();
  }
  bool IsBlocking() override { return myBlocking; }
  CRect<int> GetRect() override { return myRect; }

  std::function<void()> onDown;
  std::function<void()> onUp;

 private:
  static std::string Pair(int a, int b) { return std::to_string(a) + "," + std::to_string(b); }
  void Note(const std::string& what) { g_calls += (g_calls.empty() ? "" : " ") + myName + "." + what; }

  std::string myName;
  CRect<int> myRect;
  bool myBlocking;
};

// A fresh mouse state object per test, fed through the event bridge.
class MouseTest : public ::testing::Test {
 protected:
  MouseTest() {
    delete CMouse::GetSingletonPtr();
    mouse = CMouse::GetSingletonPtr();
    g_calls.clear();
  }
  ~MouseTest() override { delete CMouse::GetSingletonPtr(); }

  std::string Move(int x, int y) {
    g_calls.clear();
    vemo::CEventBridge::GetSingletonPtr()->SendMouseMove(x, y, 1, 1);
    return g_calls;
  }
  std::string Down(int b = 1) {
    g_calls.clear();
    vemo::CEventBridge::GetSingletonPtr()->SendMouseButtonDown(b);
    return g_calls;
  }
  std::string Up(int b = 1) {
    g_calls.clear();
    vemo::CEventBridge::GetSingletonPtr()->SendMouseButtonUp(b);
    return g_calls;
  }

  CMouse* mouse;
};

const CRect<int> kLeft(0, 0, 10, 10);
const CRect<int> kRight(20, 0, 10, 10);

TEST_F(MouseTest, GlobalObjectsGetEverythingFirstAndRelativeMovesGoOnlyToThem) {
  CProbe global("G", CRect<int>(), false);
  CProbe hit("H", kLeft, true);
  mouse->AddMouseable(&hit);
  mouse->AddGlobalMouseable(&global);
  EXPECT_EQ(Move(5, 5), "G.move(5,5) H.move(5,5) G.rel(1,1)");
  EXPECT_EQ(Down(4), "G.down(4) H.down(4)");
  EXPECT_EQ(Up(4), "G.up(4) H.up(4)");
  EXPECT_EQ(Move(50, 50), "G.move(50,50) H.leave(50,50) G.rel(1,1)");
}

TEST_F(MouseTest, HitTestsExcludeTheRightAndBottomEdgesAndEmptyRectangles) {
  CProbe box("B", CRect<int>(10, 10, 5, 5), true);
  CProbe empty("E", CRect<int>(10, 10, 0, 5), true);
  mouse->AddMouseable(&empty);
  mouse->AddMouseable(&box);
  struct Case {
    int x, y;
    bool inside;
  };
  const Case cases[] = {{10, 10, true}, {14, 14, true}, {15, 10, false}, {10, 15, false}, {9, 12, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    const std::string calls = Move(c.x, c.y);
    EXPECT_EQ(calls.find("B.move") != std::string::npos, c.inside);
    EXPECT_EQ(calls.find("E."), std::string::npos);
  }
}

TEST_F(MouseTest, TheFirstBlockingObjectTakesTheEventAndNonBlockingOnesBeforeItShareIt) {
  CProbe passer("P", kLeft, false);
  CProbe first("A", kLeft, true);
  CProbe second("B", kLeft, true);
  mouse->AddMouseable(&passer);
  mouse->AddMouseable(&first);
  mouse->AddMouseable(&second);
  EXPECT_EQ(Move(5, 5), "P.move(5,5) A.move(5,5)");
  EXPECT_EQ(mouse->GetHovered(), &first);
  EXPECT_EQ(Down(), "P.down(1) A.down(1)");
  EXPECT_EQ(mouse->GetPressed(), &first);
  EXPECT_EQ(Up(), "P.up(1) A.up(1)");
}

TEST_F(MouseTest, LeaveComesAfterTheNewObjectsMoveAndOnlyWhenTheHoveredOneChanges) {
  CProbe a("A", kLeft, true);
  CProbe b("B", kRight, true);
  mouse->AddMouseable(&a);
  mouse->AddMouseable(&b);
  Move(5, 5);
  EXPECT_EQ(Move(25, 5), "B.move(25,5) A.leave(25,5)");
  EXPECT_EQ(Move(26, 6), "B.move(26,6)");
  EXPECT_EQ(Move(50, 5), "B.leave(50,5)");
  EXPECT_EQ(mouse->GetHovered(), nullptr);
}

TEST_F(MouseTest, APressBeforeAnyMoveIsHitTestedAtTheOrigin) {
  CProbe a("A", kLeft, true);
  CProbe b("B", kRight, true);
  mouse->AddMouseable(&b);
  mouse->AddMouseable(&a);
  EXPECT_EQ(Down(), "A.down(1)");
}

TEST_F(MouseTest, ThePressedObjectGetsItsReleaseOnceWhereverThePointerIs) {
  CProbe a("A", kLeft, true);
  mouse->AddMouseable(&a);
  Move(5, 5);
  Down();
  Move(50, 50);
  EXPECT_EQ(Up(), "A.up(1)");
  EXPECT_EQ(mouse->GetPressed(), nullptr);
  // Press and release on A: one release from the hit walk, and the record is
  // done with, so a release after a press on empty space reaches nobody.
  Move(5, 5);
  Down();
  EXPECT_EQ(Up(), "A.up(1)");
  EXPECT_EQ(mouse->GetPressed(), nullptr);
  Move(50, 50);
  EXPECT_EQ(Down(), "");
  EXPECT_EQ(Up(), "");
}

TEST_F(MouseTest, AGlobalObjectRemovingItselfInItsPressEndsTheGlobalWalkButNotTheHitWalk) {
  CProbe quitter("Q", CRect<int>(), false);
  CProbe later("L", CRect<int>(), false);
  CProbe hit("H", kLeft, true);
  quitter.onDown = [&] { mouse->RemoveMouseable(&quitter); };
  mouse->AddGlobalMouseable(&quitter);
  mouse->AddGlobalMouseable(&later);
  mouse->AddMouseable(&hit);
  EXPECT_EQ(Down(), "Q.down(1) H.down(1)");
  EXPECT_EQ(Down(), "L.down(1) H.down(1)");
}

TEST_F(MouseTest, AHitObjectRemovingItselfInItsPressEndsThePressAndKeepsTheRecord) {
  CProbe keeper("K", kLeft, true);
  CProbe quitter("Q", kRight, true);
  CProbe behind("B", kRight, true);
  mouse->AddMouseable(&keeper);
  mouse->AddMouseable(&quitter);
  mouse->AddMouseable(&behind);
  Move(5, 5);
  Down();  // K is pressed and, with no release yet, stays the record
  Move(25, 5);
  quitter.onDown = [&] { mouse->RemoveMouseable(&quitter); };
  EXPECT_EQ(Down(), "Q.down(1)");
  EXPECT_EQ(mouse->GetPressed(), &keeper);
  EXPECT_EQ(Down(), "B.down(1)");
  EXPECT_EQ(mouse->GetPressed(), &behind);
}

TEST_F(MouseTest, DestroyingAHoveredOrPressedObjectClearsTheRecords) {
  auto* hovered = new CProbe("A", kLeft, true);
  mouse->AddMouseable(hovered);
  Move(5, 5);
  Down();
  EXPECT_EQ(mouse->GetPressed(), hovered);
  delete hovered;
  EXPECT_EQ(mouse->GetHovered(), nullptr);
  EXPECT_EQ(mouse->GetPressed(), nullptr);
  EXPECT_EQ(Move(50, 50), "");
  EXPECT_EQ(Up(), "");
}

TEST_F(MouseTest, ObjectsDestroyedOrAddedDuringAWalkAreHandledSafely) {
  CProbe* doomed = new CProbe("D", kLeft, true);
  CProbe global("G", CRect<int>(), false);
  CProbe late("L", CRect<int>(), false);
  CProbe after("A", kLeft, true);
  mouse->AddGlobalMouseable(&global);
  mouse->AddMouseable(doomed);
  mouse->AddMouseable(&after);
  // Destroyed in its own release: not asked whether it blocks, the walk goes on.
  doomed->onUp = [&] { delete doomed; };
  Move(5, 5);
  Down();
  EXPECT_EQ(Up(), "G.up(1) D.up(1) A.up(1)");
  EXPECT_EQ(Move(6, 6), "G.move(6,6) A.move(6,6) G.rel(1,1)");
  // A global object that adds another during the walk: the new one is reached.
  global.onDown = [&] { mouse->AddGlobalMouseable(&late); };
  EXPECT_EQ(Down(), "G.down(1) L.down(1) A.down(1)");
  global.onDown = nullptr;
  // Removed from the global list (as a drag ends) during its own release.
  global.onUp = [&] { mouse->RemoveGlobalMouseable(&global); };
  EXPECT_EQ(Up(), "G.up(1) L.up(1) A.up(1)");
  mouse->RemoveMouseable(&late);
}

TEST_F(MouseTest, AnObjectAddedTwiceGetsEventsTwiceAndOneRemovalTakesOneEntry) {
  CProbe twice("T", kLeft, false);
  mouse->AddMouseable(&twice);
  mouse->AddMouseable(&twice);
  EXPECT_EQ(Move(5, 5), "T.move(5,5) T.move(5,5)");
  mouse->RemoveMouseable(&twice);
  EXPECT_EQ(Move(6, 6), "T.move(6,6)");
  // Destroyed while still listed twice: no entry is left behind.
  auto* doubled = new CProbe("D", kLeft, false);
  mouse->AddGlobalMouseable(doubled);
  mouse->AddGlobalMouseable(doubled);
  mouse->AddMouseable(doubled);
  delete doubled;
  EXPECT_EQ(Move(7, 7), "T.move(7,7)");
  mouse->RemoveMouseable(&twice);
}

TEST_F(MouseTest, RemovingAnUnknownObjectAndDeletingTheMouseAreHarmless) {
  CProbe stranger("S", kLeft, true);
  mouse->RemoveMouseable(&stranger);
  mouse->RemoveGlobalMouseable(&stranger);
  delete CMouse::GetSingletonPtr();
  EXPECT_FALSE(CMouse::HasInstance());
  vemo::CEventBridge::GetSingletonPtr()->SendMouseMove(1, 1, 0, 0);  // no listener left
  mouse = CMouse::GetSingletonPtr();
  EXPECT_EQ(mouse->GetX(), 0);
}

}  // namespace

// A screen area laid over the mouseables, as the developer console's window.
class CCover : public vemo::IMouseCover {
 public:
  explicit CCover(CRect<int> rect) : rect(rect) {}
  CRect<int> GetCoverRect() const override { return rect; }
  CRect<int> rect;
};

TEST_F(MouseTest, ACoverHoldsPressesAndTheirReleasesAwayFromEveryMouseable) {
  // The game on the global list; a button under the cover and one beside it.
  CProbe game("G", CRect<int>(0, 0, 0, 0), false);
  CProbe under("U", CRect<int>(0, 0, 30, 30), true);
  mouse->AddGlobalMouseable(&game);
  mouse->AddMouseable(&under);
  CCover cover(CRect<int>(10, 10, 20, 20));
  mouse->AddCover(&cover);

  struct Step {
    const char* what;
    std::function<std::string()> act;
    const char* calls;
  };
  const Step steps[] = {
      // Beside the cover everything reaches the mouseables as before.
      {"move beside", [&] { return Move(5, 5); }, "G.move(5,5) U.move(5,5) G.rel(1,1)"},
      {"press beside", [&] { return Down(); }, "G.down(1) U.down(1)"},
      {"release beside", [&] { return Up(); }, "G.up(1) U.up(1)"},
      // Over the cover: the global list still follows the pointer, the
      // hit-tested object beneath is left, presses and releases reach no one.
      {"move over", [&] { return Move(15, 15); }, "G.move(15,15) U.leave(15,15) G.rel(1,1)"},
      {"press over", [&] { return Down(); }, ""},
      {"release over", [&] { return Up(); }, ""},
      // A press over the cover released beside it: its release is held too.
      {"right press over", [&] { return Down(4); }, ""},
      {"move out", [&] { return Move(5, 5); }, "G.move(5,5) U.move(5,5) G.rel(1,1)"},
      {"right release beside", [&] { return Up(4); }, ""},
      // A press beside it (a stroke) released over the cover: the release
      // ends the stroke.
      {"press beside again", [&] { return Down(); }, "G.down(1) U.down(1)"},
      {"drag over", [&] { return Move(20, 20); }, "G.move(20,20) U.leave(20,20) G.rel(1,1)"},
      {"release over", [&] { return Up(); }, "G.up(1) U.up(1)"},
  };
  for (const Step& step : steps) EXPECT_EQ(step.act(), step.calls) << step.what;

  // The cover's rectangle is asked anew: moved away, it covers nothing there.
  cover.rect = CRect<int>(100, 100, 5, 5);
  EXPECT_FALSE(mouse->IsCovered(15, 15));
  EXPECT_TRUE(mouse->IsCovered(100, 104));
  EXPECT_FALSE(mouse->IsCovered(105, 100)) << "the right edge is outside";
  Move(15, 15);
  EXPECT_EQ(Down(), "G.down(1) U.down(1)");
  EXPECT_EQ(Up(), "G.up(1) U.up(1)");

  // Removed (added twice, kept once), it covers nothing.
  cover.rect = CRect<int>(10, 10, 20, 20);
  mouse->AddCover(&cover);
  mouse->RemoveCover(&cover);
  EXPECT_FALSE(mouse->IsCovered(15, 15));
  EXPECT_EQ(Down(), "G.down(1) U.down(1)");
}

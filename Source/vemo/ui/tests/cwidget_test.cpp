// Self-check of the widget toolkit: deep and wide trees, rectangles in both
// layout modes under moves and resizes, drawing order with bring-to-front,
// layout expressions, and mouse, hover and focus dispatch down to the real
// desktop widget, including deleting the widget under the pointer.
#include <string>

#include "vemo/tester/tester.h"
#include "vemo/ui/desktopwidget.h"
#include "vemo/ui/focusevent.h"
#include "vemo/ui/mouseevent.h"
#include "vemo/ui/widget.h"

namespace vemo {
namespace ui {
namespace test {

// Keeps the types of the last two events it received.
class CWidgetTester : public CWidget {
 public:
  // `mode` 1 makes the position relative to the parent; any other value leaves it absolute.
  CWidgetTester(CWidget* parent, int x, int y, int w, int h, int mode = 0)
      : CWidget(parent, CRect<int>(x, y, w, h), mode == 1, std::string(), std::string()) {}

  void OnMouseEvent(CMouseEvent& event) override { Keep(event.type); }
  void OnFocusEvent(CFocusEvent& event) override { Keep(event.type); }

  int last = 0;
  int beforeLast = 0;
  // Stays true once set, whereas last and beforeLast hold just two events and later ones push a
  // gained focus out.
  bool sawFocusGained = false;

 private:
  void Keep(int type) {
    beforeLast = last;
    last = type;
    if (type == IEvent::event_focus_gained) sawFocusGained = true;
  }
};

namespace {

using Tester = CWidgetTester;

bool RectIs(const CWidget* widget, int x, int y, int w, int h) {
  return widget->GetRect() == CRect<int>(x, y, w, h);
}

void Send(CWidget* root, int type, int x, int y, int buttons) {
  // The event is routed from `root` downwards, so sending to a child would leave its parents out
  // of the dispatch.
  CMouseEvent event(type, x, y, buttons, nullptr);
  root->HandleEvent(event);
}

const int kMove = IEvent::event_mouse_move;
const int kDown = IEvent::event_mouse_button_down;
const int kUp = IEvent::event_mouse_button_up;

void Trees(tester::CCheck& check) {
  delete new Tester(nullptr, 0, 0, 0, 0);
  Tester* wide = new Tester(nullptr, 0, 0, 0, 0);
  // The pointers are not kept: a parent deletes its children, so deleting the root frees them all.
  for (int i = 0; i < 8; ++i) new Tester(wide, 0, 0, 0, 0);
  check.Expect(wide->GetChildren().size() == 8);
  delete wide;
  Tester* root = new Tester(nullptr, 0, 0, 0, 0);
  CWidget* deepest = root;
  // Each new widget becomes the child of the last one, which makes a chain of nine with one child
  // per link.
  for (int i = 0; i < 8; ++i) deepest = new Tester(deepest, 0, 0, 0, 0);
  check.Expect(deepest->GetChildren().empty() && root->GetChildren().size() == 1);
  delete root;
}

void RectanglesMovesAndResizes(tester::CCheck& check) {
  delete new Tester(nullptr, 0, 1, 2, 3);
  {
    Tester* a = new Tester(nullptr, 10, 10, 20, 20);
    Tester* b = new Tester(a, 11, 12, 13, 14);
    Tester* c = new Tester(b, 21, 22, 3, 4);
    // Absolute rectangles are stored as given, without the parents' positions added.
    check.Expect(RectIs(b, 11, 12, 13, 14) && RectIs(c, 21, 22, 3, 4));
    delete a;
  }
  for (int moved = 0; moved < 2; ++moved) {
    Tester* a = new Tester(nullptr, 10, 10, 20, 20);
    // Relative positions add up to the rectangles of the absolute case: b at 10 + 1, 10 + 2 and c
    // at 11 + 10, 12 + 10.
    Tester* b = new Tester(a, 1, 2, 13, 14, 1);
    Tester* c = new Tester(b, 10, 10, 3, 4, 1);
    check.Expect(RectIs(b, 11, 12, 13, 14) && RectIs(c, 21, 22, 3, 4));
    if (moved == 1) {
      // From (10, 10) to (0, 0) and on by (5, 5) is a net shift of -5 on both axes, so b goes from
      // (11, 12) to (6, 7).
      a->MoveTo(CVector2<int>(0, 0));
      a->MoveByXY(5, 5);
      // The subtree moves with its root.
      check.Expect(RectIs(a, 5, 5, 20, 20) && RectIs(b, 6, 7, 13, 14) && RectIs(c, 16, 17, 3, 4));
    }
    delete a;
  }
  Tester* a = new Tester(nullptr, 0, 0, 100, 1000);
  a->ResizeXY(1000, 10000);
  check.Expect(RectIs(a, 0, 0, 1000, 10000));
  Tester* b = new Tester(a, 0, 0, 10, 11, 1);
  b->Resize(CVector2<int>(100, 1000));
  // The parent is made smaller and larger than its child in turn. Only its own final rectangle and
  // the number of its children are checked, not where the children end up.
  a->ResizeXY(1000, 100);
  b->ResizeXY(100, 100);
  a->ResizeXY(100, 100);
  a->ResizeXY(100, 1000);
  a->ResizeXY(1000, 1000);
  // This child ends exactly on the parent's right and bottom edges, 900 + 100 and 100 + 900, just
  // before the parent shrinks to 100 x 100.
  new Tester(a, 900, 100, 100, 900, 1);
  a->ResizeXY(100, 100);
  new Tester(b, 1, 2, 3, 4, 1);
  a->ResizeXY(1000, 1000);
  check.Expect(RectIs(a, 0, 0, 1000, 1000) && a->GetChildren().size() == 2);
  delete a;
}

void DrawingOrder(tester::CCheck& check) {
  {
    Tester* a = new Tester(nullptr, 0, 0, 1, 1);
    Tester* b = new Tester(a, 0, 0, 1, 1);
    new Tester(a, 0, 0, 1, 1);
    new Tester(b, 0, 0, 1, 1);
    delete a;
  }
  {
    Tester* a = new Tester(nullptr, 0, 0, 1, 1);
    // A deleted child has to leave its parent's list, or deleting the parent would reach a dead
    // widget.
    delete new Tester(a, 0, 0, 1, 1);
    check.Expect(a->GetChildren().empty());
    Tester* b2 = new Tester(a, 0, 0, 1, 1);
    Tester* c = new Tester(a, 0, 0, 1, 1);
    new Tester(b2, 0, 0, 1, 1);
    delete b2;
    check.Expect(a->GetChildren().size() == 1 && a->GetChildren().front() == c);
    delete a;
  }
  Tester* a = new Tester(nullptr, 0, 0, 1, 1);
  Tester* b = new Tester(a, 0, 0, 1, 1);
  Tester* c = new Tester(a, 0, 0, 1, 1);
  b->BringToFront();
  // Repeating the call on the widget already in front must change nothing; the front of the list
  // is the child brought forward last.
  b->BringToFront();
  check.Expect(a->GetChildren().front() == b);
  c->BringToFront();
  check.Expect(a->GetChildren().front() == c);
  Tester* d = new Tester(b, 0, 0, 1, 1);
  // Each parent keeps its own order: d comes to the front of b's list, then b to the front of a's.
  d->BringToFront();
  b->BringToFront();
  a->BringToFront();  // no parent: nothing happens
  check.Expect(a->GetChildren().front() == b && b->GetChildren().front() == d);
  delete a;
}

void LayoutExpressions(tester::CCheck& check) {
  Tester* p = new Tester(nullptr, 0, 0, 100, 100);
  Tester* c = new Tester(p, 1, 2, 3, 4);
  // The parent is (0, 0, 100, 100), so this gives 0 + 10, 0 + 11, 100 / 10 and 100 / 10 in place
  // of the constructor's rectangle.
  c->SetLayout("parent.x + 10", "parent.y + 11", "parent.w / 10", "parent.h / 10");
  check.Expect(RectIs(c, 10, 11, 10, 10));
  // 100 / 2 - 5 = 45 centres a box of 10; plain numbers may stand beside expressions.
  c->SetLayout("parent.x + (parent.w / 2 - 5)", "parent.y + (parent.h / 2 - 5)", "10", "10");
  check.Expect(RectIs(c, 45, 45, 10, 10));
  // The size is 100 * 0.9 = 90 and the position 100 / 2 - 90 / 2 = 5. Blanks inside the
  // parentheses must not matter.
  c->SetLayout("parent.x + ( parent.w / 2 - ( parent.w * 0.9 / 2 ) )",
               "parent.y + ( parent.h / 2 - ( parent.h * 0.9 / 2 ) )", "parent.w * 0.9",
               "parent.h * 0.9");
  check.Expect(RectIs(c, 5, 5, 90, 90));
  c->SetLayout("parent.x + 1", "parent.y + 2", "parent.w - 3", "parent.h - 4");
  check.Expect(RectIs(c, 1, 2, 97, 96));
  // The expressions outlive the call and follow the parent. Only its last position counts: 10 + 1
  // and 10 + 2, with the size unchanged.
  p->MoveToXY(10, 10);
  p->MoveByXY(1, 2);
  p->MoveToXY(0, 1);
  p->MoveToXY(10, 10);
  check.Expect(RectIs(c, 11, 12, 97, 96));
  p->ResizeXY(10, 10);
  // 10 - 3 = 7 and 10 - 4 = 6.
  check.Expect(RectIs(c, 11, 12, 7, 6));
  p->ResizeXY(100, 10);
  p->ResizeXY(10, 100);
  p->ResizeXY(100, 100);
  // The size has to come back from the expressions, 100 - 3 and 100 - 4, not from the shrunken
  // rectangle.
  check.Expect(RectIs(c, 11, 12, 97, 96));
  delete p;
}

void Events(tester::CCheck& check) {
  {
    Tester* w = new Tester(nullptr, 0, 0, 100, 100);
    Send(w, kDown, 10, 10, 1);
    Send(w, kUp, 10, 10, 1);
    Send(w, kMove, 10, 10, 1);
    check.Expect(w->last == kMove);
    delete w;
  }
  {
    Tester* p = new Tester(nullptr, 0, 0, 100, 100);
    Tester* c1 = new Tester(p, 10, 10, 80, 80);
    Tester* c2 = new Tester(c1, 20, 20, 10, 10);
    Send(p, kMove, 5, 5, 0);
    Send(p, kMove, 10, 10, 0);
    // c1 covers 10 to 90 and c2 starts at 20, so the pointer passes from p to c1 to c2. c1 gets a
    // leave although the point is still inside its rectangle, and c2 gets the enter before the
    // move itself.
    Send(p, kMove, 20, 20, 0);
    check.Expect(c2->last == kMove && c2->beforeLast == IEvent::event_mouse_enter);
    check.Expect(c1->last == IEvent::event_mouse_leave);
    Send(p, kMove, 5, 5, 0);
    check.Expect(c2->last == IEvent::event_mouse_leave);

    const int hoverTypes[] = {kMove, IEvent::event_mouse_leave, IEvent::event_mouse_enter};
    for (int type : hoverTypes) c2->SetEventIgnored(type, true);
    const int before = c2->last;
    Send(p, kMove, 20, 20, 0);
    // Transparent for moves: the widget below it takes them.
    check.Expect(c2->last == before && c1->last == kMove);
    // Ignoring is per event type: the press at the same point still reaches c2.
    Send(p, kDown, 20, 20, 0);
    check.Expect(c2->last == kDown);
    for (int type : hoverTypes) c2->SetEventIgnored(type, false);
    Send(p, kMove, 20, 20, 0);
    delete p;
  }

  CDesktopWidget* desktop = CDesktopWidget::GetSingletonPtr();
  // The desktop is a singleton that outlives this test, so its size is put back at the end.
  const CRect<int> kept = desktop->GetRect();
  desktop->Resize(CVector2<int>(500, 500));
  Tester* f = new Tester(desktop, 0, 0, 100, 100);
  // The desktop tells a widget of a lost focus only if the widget does not ignore that event, so
  // both types are let through.
  f->SetEventIgnored(IEvent::event_focus_gained, false);
  f->SetEventIgnored(IEvent::event_focus_lost, false);
  Send(desktop, kMove, 5, 5, 0);
  Send(desktop, kDown, 10, 10, 1);
  // This point lies outside f, which ends at 100, so the press takes the focus away from f.
  Send(desktop, kDown, 101, 101, 1);
  // The widget under the last move and press goes; the desktop forgets it.
  delete f;
  // No expectation follows; these two sends only have to get through without reaching the deleted
  // widget.
  Send(desktop, kMove, 5, 5, 0);
  Send(desktop, kDown, 10, 10, 1);

  Tester* g = new Tester(desktop, 0, 0, 100, 100);
  Tester* h = new Tester(g, 10, 10, 50, 50);
  h->SetEventIgnored(IEvent::event_focus_gained, false);
  h->SetEventIgnored(IEvent::event_focus_lost, false);
  // (5, 5) hits g but not h, which starts at 10; (11, 11) hits h.
  Send(desktop, kDown, 5, 5, 1);
  Send(desktop, kDown, 11, 11, 1);
  check.Expect(h->sawFocusGained);
  Send(desktop, kDown, 5, 5, 1);
  // The desktop dispatches the press before it moves the focus, so the loss is the last event h
  // sees even if a leave came first.
  check.Expect(h->last == IEvent::event_focus_lost);
  desktop->ResizeXY(kept.w, kept.h);
  check.Expect(desktop->GetRect().w == kept.w && desktop->GetRect().h == kept.h);
  // h goes with its parent, while the desktop itself stays.
  delete g;
}

}  // namespace

int CWidgetTest() {
  // One check gathers the expectations of all parts, and its result is the test's return value.
  tester::CCheck check;
  Trees(check);
  RectanglesMovesAndResizes(check);
  DrawingOrder(check);
  LayoutExpressions(check);
  Events(check);
  return check.Result();
}

namespace {
// A static object, so its constructor hands the test over without any call from here.
const tester::CTester s_widgetTest(&CWidgetTest, "CWidgetTest", VEMO_SOURCE_FILE);
}  // namespace

}  // namespace test
}  // namespace ui
}  // namespace vemo

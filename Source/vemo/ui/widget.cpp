/*
 * Implements a tree of rectangles in absolute coordinates, through which events travel down and
 * geometry changes spread. A parent owns its children and lists them front to back; that order
 * decides which child an event reaches first. Moves and resizes pass through the parent's
 * ConstrainChildRect, then SetRect stores the result and updates the sprite, and then the children
 * are moved or told of the old size. Mouse and focus dispatch work with the shared hovered and
 * focused pointers of the UI state, which the destructor clears when they name the dying widget.
 */
#include "vemo/ui/widget.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <sstream>

#include "vemo/gfx/camera.h"
#include "vemo/ui/depthcontext.h"
#include "vemo/ui/focusevent.h"
#include "vemo/ui/layoutexpressions.h"
#include "vemo/ui/mouseevent.h"
#include "vemo/ui/uistate.h"
#include "vemo/ui/widgetdepth.h"
#include "vemo/ui/widgetspritesource.h"
#include "vemo/utils/calculator/calculator.h"
#include "vemo/utils/math/numbers.h"

namespace vemo::ui {

namespace {

// The event position as widgets see it: through the camera while widgets do
// not use screen coordinates.
CVector2<int> MapPosition(int x, int y) {
  const CVector2<int> point(x, y);
  if (UsesScreenCoordinates()) return point;
  return Gfx::GetCamera()->InverseTransform(point);
}


// Read as a formatted stream read of an int does; no number gives 0.
int ReadLayoutNumber(const std::string& text) {
  std::istringstream in(text);
  int value = 0;
  // Trailing text is ignored, so "12px" gives 12. A number too large for an int also fails the
  // read and gives 0.
  if (!(in >> value)) return 0;
  return value;
}

// Shared by every widget; lives to program exit.
CCalculator<double>& LayoutCalculator() {
  static CCalculator<double> calculator;
  return calculator;
}

// Only sends the event. The focused pointer still names the old widget afterwards, and the caller
// replaces it.
void SendFocusLostToFocused() {
  CWidget* focused = GetFocusedWidget();
  if (focused == nullptr || focused->IsEventIgnored(IEvent::event_focus_lost)) return;
  CFocusEvent lost(IEvent::event_focus_lost);
  focused->OnFocusEvent(lost);
}

}  // namespace

// Created on first use, which is also when the screen-coordinate flag is copied into it. The
// static pointer keeps ownership, so callers must not delete the result.
CDepthContext* GetDefaultDepthContext() {
  static std::unique_ptr<CDepthContext> context;
  if (!context) {
    context.reset(new CDepthContext);
    context->screenCoordinates = UsesScreenCoordinates();
  }
  return context.get();
}

CWidget::CWidget() : myDepthContext(GetDefaultDepthContext()), myDepth(new CWidgetDepth(this)) {
  IgnoreFocusEvents();
}

// Places the widget before it joins the parent's list, so the parent's depth reassignment meets a
// widget that already has its sprite and rectangle. Subclass overrides are not active yet:
// UpdateSprite here is CWidget's own.
CWidget::CWidget(CWidget* parent, const CRect<int>& rect, bool relative, const std::string& name,
                 const std::string& spriteFile)
    : myDepthContext(parent != nullptr ? parent->myDepthContext : GetDefaultDepthContext()),
      myParent(parent),
      myName(name),
      myDepth(new CWidgetDepth(this)) {
  mySprite = LoadWidgetSprite(spriteFile);
  if (mySprite && myDepthContext->screenCoordinates) mySprite->SetUseCamera(false);

  CRect<int> placed = rect;
  // Turns a parent-relative position into an absolute one: (10, 20) in a parent at (100, 50)
  // becomes (110, 70).
  if (relative && parent != nullptr) {
    placed.x += parent->myRect.x;
    placed.y += parent->myRect.y;
  }
  if (parent != nullptr) placed = parent->ConstrainChildRect(placed);
  myRect = placed;
  UpdateSprite();

  if (parent != nullptr) parent->AddChild(this);
  IgnoreFocusEvents();
}

// Takes over the flag that the widget's destructor clears, so a caller can still ask after a slot
// has run whether the widget exists, without touching the widget.
CWidgetGuard::CWidgetGuard(const CWidget& widget) : myAlive(widget.myAlive) {}

CWidget::~CWidget() {
  *myAlive = false;
  if (GetHoveredWidget() == this) SetHoveredWidget(nullptr);
  // This also clears the keyboard holder, and sends no focus-lost event to the half-destroyed
  // widget.
  if (GetFocusedWidget() == this) SetFocusedWidget(nullptr);

  // Each child takes itself out of the list as it dies.
  while (!myChildren.empty()) delete myChildren.front();

  if (myParent != nullptr) myParent->RemoveChild(this);

  delete myLayoutExpressions;
  // Must come after the children are gone, because each dying child calls RemoveChild here, which
  // uses myDepth.
  delete myDepth;
}

// The casts rely on the type value matching the event's class. Keyboard events are not routed
// through the tree; they fall to the default and return false.
bool CWidget::HandleEvent(IEvent& event) {
  switch (event.type) {
    case IEvent::event_mouse_move:
    case IEvent::event_mouse_button_down:
    case IEvent::event_mouse_button_up:
      return DispatchMouseEvent(static_cast<CMouseEvent&>(event));
    case IEvent::event_focus_gained:
      return DispatchFocusRequest(static_cast<CFocusEvent&>(event));
    default:
      return false;
  }
}

// Offers the event to the frontmost child under the point, then to the ones behind it, and to this
// widget last. A child that ignores the event type is skipped together with its own children. The
// first one that does not ignore it decides the result, even if it returns false.
bool CWidget::DispatchMouseEvent(CMouseEvent& event) {
  const CVector2<int> point = MapPosition(event.x, event.y);
  CWidget* target = FindChildAt(point, nullptr);
  while (true) {
    if (target == nullptr) return false;
    if (!target->IgnoresEvent(event)) break;
    if (target == this) return false;
    target = FindChildAt(point, target);
  }
  if (target != this) return target->HandleEvent(event);

  // The leave and enter slots (a modified button's) may delete this widget.
  const CWidgetGuard guard(*this);
  CWidget* hovered = GetHoveredWidget();
  if (hovered != this) {
    if (hovered != nullptr && !hovered->IsEventIgnored(IEvent::event_mouse_leave)) {
      CMouseEvent leave(IEvent::event_mouse_leave, event.x, event.y, event.buttons, event.mouse);
      hovered->OnMouseEvent(leave);
      if (!guard.IsAlive()) return true;
    }
    if (!IsEventIgnored(IEvent::event_mouse_enter)) {
      CMouseEvent enter(IEvent::event_mouse_enter, event.x, event.y, event.buttons, event.mouse);
      OnMouseEvent(enter);
      if (!guard.IsAlive()) return true;
    }
  }
  // Stored before the event is delivered, since OnMouseEvent may delete this widget. Its
  // destructor then clears the pointer, whereas storing it afterwards would leave a dangling one.
  SetHoveredWidget(this);
  OnMouseEvent(event);
  return true;
}

// Searches front to back like the mouse dispatch, but also descends into children that ignore
// focus, so a focusable field inside a plain panel is found. A child that accepts focus takes it
// before its own children are asked.
bool CWidget::DispatchFocusRequest(CFocusEvent& event) {
  const CVector2<int> point = MapPosition(event.x, event.y);
  CWidget* target = FindChildAt(point, nullptr);
  while (target != nullptr) {
    // A widget that already has the focus gets neither a lost nor a gained event.
    if (target == GetFocusedWidget()) {
      event.handled = true;
      return true;
    }
    if (!target->IsEventIgnored(IEvent::event_focus_gained)) {
      // The old widget hears of its loss first, then the new one of its gain. During both calls
      // GetFocusedWidget still returns the old widget.
      SendFocusLostToFocused();
      target->OnFocusEvent(event);
      SetFocusedWidget(target);
      event.handled = true;
      return true;
    }
    if (target != this) {
      // The result is read from event.handled, which the nested call sets when a descendant took
      // the focus.
      target->HandleEvent(event);
      if (event.handled) return true;
    }
    target = FindChildAt(point, target);
  }
  return event.handled;
}

bool CWidget::HasNoChildren() const {
  return myChildren.empty();
}

void CWidget::MoveTo(const CVector2<int>& position) {
  MoveBy(CVector2<int>(position.x - myRect.x, position.y - myRect.y));
}

void CWidget::MoveBy(const CVector2<int>& offset) {
  if (offset.x == 0 && offset.y == 0) return;
  CRect<int> moved(myRect.x + offset.x, myRect.y + offset.y, myRect.w, myRect.h);
  if (myParent != nullptr) moved = myParent->ConstrainChildRect(moved);
  // The parent may cut the move short, and the children must follow the real distance: a move from
  // x 90 by 20 that is held at x 100 shifts them by 10.
  const CVector2<int> actual(moved.x - myRect.x, moved.y - myRect.y);
  if (actual.x == 0 && actual.y == 0) return;
  SetRect(moved);
  // A child may be deleted by a subclass's reaction; walk a copy.
  const std::list<CWidget*> children = myChildren;
  for (CWidget* child : children) child->MoveBy(actual);
}

void CWidget::ResizeXY(int width, int height) {
  Resize(CVector2<int>(width, height));
}

void CWidget::Resize(const CVector2<int>& size) {
  if (size.x == myRect.w && size.y == myRect.h) return;
  CRect<int> resized(myRect.x, myRect.y, size.x, size.y);
  if (myParent != nullptr) resized = myParent->ConstrainChildRect(resized);
  if (resized.w == myRect.w && resized.h == myRect.h) return;
  // SetRect overwrites myRect, and the children need the former size to work out their scale.
  const CRect<int> old = myRect;
  SetRect(resized);
  const std::list<CWidget*> children = myChildren;
  for (CWidget* child : children) child->OnParentResized(old);
}

int CWidget::GetLayoutMode() const {
  return myLayoutMode;
}

bool CWidget::IsEventIgnored(int eventType) const {
  return std::find(myIgnoredEvents.begin(), myIgnoredEvents.end(), eventType) !=
         myIgnoredEvents.end();
}

void CWidget::SetEventIgnored(int eventType, bool ignore) {
  auto found = std::find(myIgnoredEvents.begin(), myIgnoredEvents.end(), eventType);
  if (ignore) {
    // Each type is stored at most once, so erasing a single entry is enough to accept the event
    // again.
    if (found == myIgnoredEvents.end()) myIgnoredEvents.push_back(eventType);
  } else if (found != myIgnoredEvents.end()) {
    myIgnoredEvents.erase(found);
  }
}

// Gives the focus without a search and without asking whether the widget ignores focus events. A
// null widget changes nothing, so this cannot be used to clear the focus.
void CWidget::SetFocus(CWidget* widget) {
  if (widget == nullptr) return;
  SendFocusLostToFocused();
  CFocusEvent gained(IEvent::event_focus_gained);
  widget->OnFocusEvent(gained);
  SetFocusedWidget(widget);
}

// Allows any rectangle. It is the point where a parent can limit the children that are
// constructed, moved, resized or attached under it.
CRect<int> CWidget::ConstrainChildRect(const CRect<int>& rect) {
  return rect;
}

// Stores the rectangle as given and refreshes the sprite. It neither asks the parent nor touches
// the children; MoveBy and Resize do that around it.
void CWidget::SetRect(const CRect<int>& rect) {
  myRect = rect;
  UpdateSprite();
}

void CWidget::UpdateSprite() {
  if (!mySprite) return;
  mySprite->SetPosition(myRect.x, myRect.y);
  // Animated sprites' frames keep their own size.
  if (mySprite->GetSpriteType() != CSprite::kSpriteAnimated) mySprite->Resize(myRect.w, myRect.h);
}

void CWidget::UpdateSpriteDepth() {
  if (!mySprite) return;
  mySprite->SetZ(myDepthContext->baseZ + myDepth->depth);
}

// Called after the parent's rectangle has changed, with the rectangle it had before. Layout
// expressions take precedence over the layout mode. Mode 0 only applies the parent's limits again,
// mode 1 scales position and size, mode 2 moves the centre in proportion and keeps the size, and
// other modes leave the widget as it is.
void CWidget::OnParentResized(const CRect<int>& old) {
  if (myParent == nullptr) return;
  const CRect<int>& parent = myParent->myRect;

  if (myLayoutExpressions != nullptr) {
    // The four values are worked out before the widget moves, so they see the same rectangle.
    const int x = EvaluateExpression(myLayoutExpressions->x, this, myParent);
    const int y = EvaluateExpression(myLayoutExpressions->y, this, myParent);
    const int w = EvaluateExpression(myLayoutExpressions->w, this, myParent);
    const int h = EvaluateExpression(myLayoutExpressions->h, this, myParent);
    MoveBy(CVector2<int>(x - myRect.x, y - myRect.y));
    ResizeXY(w, h);
    return;
  }

  const int mode = GetLayoutMode();
  if ((mode == 1 || mode == 2) && (old.w == 0 || old.h == 0)) {
    // A parent without an old size gives no ratio to scale by.
    ConstrainAgain();
    return;
  }
  switch (mode) {
    case 0:
      ConstrainAgain();
      break;
    case 1: {
      // For a parent widened from 200 to 300 the factor is 1.5: a child at relative x 10 with
      // width 50 goes to 15 and 75.
      const double sx = static_cast<double>(parent.w) / old.w;
      const double sy = static_cast<double>(parent.h) / old.h;
      const int newHeight = TruncateToInt(myRect.h * sy);
      const int newWidth = TruncateToInt(myRect.w * sx);
      const CRect<int> relative = GetRelativeRect();
      const int newRelativeY = TruncateToInt(relative.y * sy);
      const int newRelativeX = TruncateToInt(relative.x * sx);
      MoveBy(CVector2<int>(newRelativeX - relative.x, newRelativeY - relative.y));
      ResizeXY(newWidth, newHeight);
      break;
    }
    case 2: {
      // The centre relative to the parent. With the parent widened from 200 to 300, a child at
      // relative x 80 and width 40 has its centre at 100, which scales to 150, so it moves by 50.
      const int cx = myRect.w / 2 + (myRect.x - parent.x);
      const int cy = myRect.h / 2 + (myRect.y - parent.y);
      const double scaledX = static_cast<double>(cx) * parent.w / old.w;
      const double scaledY = static_cast<double>(cy) * parent.h / old.h;
      MoveBy(CVector2<int>(TruncateToInt(scaledX - cx), TruncateToInt(scaledY - cy)));
      break;
    }
    default:
      break;
  }
}

// Needs a parent; OnParentResized has checked that before calling. Going through MoveBy and
// ResizeXY carries the children along.
void CWidget::ConstrainAgain() {
  const CRect<int> constrained = myParent->ConstrainChildRect(myRect);
  MoveBy(CVector2<int>(constrained.x - myRect.x, constrained.y - myRect.y));
  ResizeXY(constrained.w, constrained.h);
}

CRect<int> CWidget::GetRelativeRect() const {
  if (myParent == nullptr) return myRect;
  return CRect<int>(myRect.x - myParent->myRect.x, myRect.y - myParent->myRect.y, myRect.w,
                    myRect.h);
}

// Keeps the absolute position apart from the new parent's limits. The widget leaves the old list
// first, so it is never in two lists and cannot be deleted by two parents. With null it has no
// parent left to delete it.
void CWidget::SetParent(CWidget* parent) {
  if (myParent != nullptr) myParent->RemoveChild(this);
  myParent = parent;
  SetRect(parent != nullptr ? parent->ConstrainChildRect(myRect) : myRect);
  if (parent != nullptr) parent->AddChild(this);
}

void CWidget::AddChild(CWidget* child) {
  if (child == nullptr) return;
  // The front of the list is the topmost child, so a new child is hit before its older siblings.
  myChildren.push_front(child);
  myDepth->Reassign(false, true);
}

// Only unlinks: the child is not deleted and its myParent is unchanged, which is why SetParent
// sets that itself.
void CWidget::RemoveChild(CWidget* child) {
  auto found = std::find(myChildren.begin(), myChildren.end(), child);
  if (found == myChildren.end()) return;
  myChildren.erase(found);
  myDepth->Reassign(false, true);
}

void CWidget::BringToFront() {
  if (myParent == nullptr) return;
  auto& siblings = myParent->myChildren;
  auto found = std::find(siblings.begin(), siblings.end(), this);
  if (found == siblings.end()) return;
  siblings.erase(found);
  siblings.push_front(this);
  myParent->myDepth->Reassign(false, false);
}

// Lets callers step through the candidates under a point. With children A and B both hit, null
// gives A, A gives B, B gives this widget, and this widget gives null, which ends the search.
// Changing the list between steps can lose the place.
CWidget* CWidget::FindChildAt(const CVector2<int>& point, CWidget* startAfter) {
  if (!myRect.Contains(point.x, point.y)) return nullptr;
  bool skipping = startAfter != nullptr;
  for (CWidget* child : myChildren) {
    if (skipping) {
      if (child == startAfter) skipping = false;
      continue;
    }
    if (child->myRect.Contains(point.x, point.y)) return child;
  }
  return startAfter == this ? nullptr : this;
}

// Follows the frontmost hit child at each level, whatever events it ignores. A part of a child
// that sticks out of its parent is not found.
CWidget* CWidget::FindDeepestAt(const CVector2<int>& point) {
  if (!myRect.Contains(point.x, point.y)) return nullptr;
  CWidget* reached = this;
  while (true) {
    CWidget* next = nullptr;
    for (CWidget* child : reached->myChildren) {
      if (child->myRect.Contains(point.x, point.y)) {
        next = child;
        break;
      }
    }
    if (next == nullptr) return reached;
    reached = next;
  }
}

// Checks this widget, then each child's whole subtree from front to back, so with duplicate names
// the first in that order wins.
CWidget* CWidget::FindByName(const std::string& name) {
  if (myName == name) return this;
  for (CWidget* child : myChildren) {
    if (CWidget* found = child->FindByName(name)) return found;
  }
  return nullptr;
}

bool CWidget::IgnoresEvent(const IEvent& event) const {
  return IsEventIgnored(event.type);
}

void CWidget::IgnoreFocusEvents() {
  SetEventIgnored(IEvent::event_focus_lost, true);
  SetEventIgnored(IEvent::event_focus_gained, true);
}

void CWidget::SetSprite(const CSmartPtr<CSprite>& sprite) {
  // The same sprite is not assigned again, but its position and z are still refreshed below.
  // SetDepth relies on this to apply a new context.
  if (sprite.Get() != mySprite.Get()) mySprite = sprite;
  if (!mySprite) return;
  UpdateSprite();
  UpdateSpriteDepth();
}

void CWidget::SetDepth(CDepthContext* context) {
  if (context == nullptr) return;
  myDepthContext = context;
  SetSprite(mySprite);
}

int CWidget::GetDepth() const {
  return myDepth->depth;
}
int CWidget::GetDepthSpan() const {
  return myDepth->span;
}

void CWidget::SetLayout(const std::string& x, const std::string& y, const std::string& w,
                        const std::string& h) {
  CRect<int> rect;
  // One expression among the four is enough to keep them all as expressions for later parent
  // resizes. Four plain numbers drop the stored ones, and the layout mode applies again.
  if (!IsLayoutExpression(x) && !IsLayoutExpression(y) && !IsLayoutExpression(w) &&
      !IsLayoutExpression(h)) {
    delete myLayoutExpressions;
    myLayoutExpressions = nullptr;
    rect = CRect<int>(ReadLayoutNumber(x), ReadLayoutNumber(y), ReadLayoutNumber(w),
                      ReadLayoutNumber(h));
  } else {
    if (myLayoutExpressions == nullptr) myLayoutExpressions = new CLayoutExpressions;
    *myLayoutExpressions = CLayoutExpressions{x, y, w, h};
    // Every text sees the rectangle from before this call.
    rect = CRect<int>(EvaluateExpression(x, this, myParent), EvaluateExpression(y, this, myParent),
                      EvaluateExpression(w, this, myParent), EvaluateExpression(h, this, myParent));
  }
  SetRect(rect);
}

// Replaces the names by current numbers in the text and calculates the result, cutting off the
// fraction: "parent.w/3" with a parent width of 200 gives 66. With a null parent or widget its
// names stay in the formula.
int CWidget::EvaluateExpression(const std::string& text, const CWidget* widget,
                                const CWidget* parent) {
  std::string formula = text;
  if (parent != nullptr) {
    formula = ReplaceVariable(formula, "parent.x", parent->myRect.x);
    formula = ReplaceVariable(formula, "parent.y", parent->myRect.y);
    formula = ReplaceVariable(formula, "parent.w", parent->myRect.w);
    formula = ReplaceVariable(formula, "parent.h", parent->myRect.h);
  }
  if (widget != nullptr) {
    formula = ReplaceVariable(formula, "this.x", widget->myRect.x);
    formula = ReplaceVariable(formula, "this.y", widget->myRect.y);
    formula = ReplaceVariable(formula, "this.w", widget->myRect.w);
    formula = ReplaceVariable(formula, "this.h", widget->myRect.h);
  }
  if (formula.empty()) return 0;
  return TruncateToInt(LayoutCalculator().Calculate(formula));
}

}  // namespace vemo::ui

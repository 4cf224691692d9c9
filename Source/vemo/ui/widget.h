// CWidget: the base of every widget. A widget is a rectangle in desktop
// coordinates (absolute, not relative to the parent) with a parent, an
// ordered list of children (front-most first, owned), a name, an optional
// sprite that shows it, a depth that orders the sprites of the tree on
// screen (widgetdepth.h), the event types it ignores, and optional layout
// expressions over its parent's and its own geometry.
//
// The base dispatches mouse events to the deepest widget under the pointer
// along the front-most path (a widget that ignores a type is transparent for
// it), sends leave and enter events as the hovered widget changes, moves the
// focus on focus requests, moves and resizes whole subtrees under the
// parent's constraint, and keeps every sprite at its widget's place, size and
// z. Widgets have no drawing code: subclasses play named animations of their
// sprite.
//
// What a caller must know:
//  - Deleting a widget deletes its subtree and takes it out of its parent and
//    of the global UI state.
//  - Operations call one another through the virtual slots, so overrides
//    (the desktop's Resize and ConstrainChildRect) take part everywhere.
//  - A widget without a parent keeps depth 25 and gets no z until SetSprite
//    or SetDepth applies it.
//  - A slot that a widget's signal calls may delete the widget, or its
//    parent with it. Code that goes on after an emit takes a CWidgetGuard
//    first and stops when the guard reports the widget gone.
// Main thread only.
#pragma once

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "vemo/gfx/sprite.h"
#include "vemo/ui/eventbase.h"
#include "vemo/utils/math/vector2.h"
#include "vemo/utils/rect/rect.h"
#include "vemo/utils/signalslot/slotholder.h"
#include "vemo/utils/smartptr/smartptr.h"

namespace vemo::ui {

struct CDepthContext;
struct CLayoutExpressions;
class CWidgetDepth;

class CWidget;

// Tells whether a widget still lives: taken before code that may delete it
// (an emit whose slots close the widget's window), asked after it. The
// widget's destructor clears the flag the guard shares.
class CWidgetGuard {
 public:
  explicit CWidgetGuard(const CWidget& widget);
  bool IsAlive() const { return *myAlive; }

 private:
  std::shared_ptr<const bool> myAlive;
};

class CWidget : public IEventBase {
 public:
  CWidget();
  CWidget(CWidget* parent, const CRect<int>& rect, bool relative, const std::string& name,
          const std::string& spriteFile);
  ~CWidget() override;

  bool HandleEvent(IEvent& event) override;

  virtual bool HasNoChildren() const;
  virtual void MoveTo(const CVector2<int>& position);
  virtual void MoveBy(const CVector2<int>& offset);
  virtual void ResizeXY(int width, int height);
  virtual void Resize(const CVector2<int>& size);
  virtual int GetLayoutMode() const;
  virtual bool IsEventIgnored(int eventType) const;
  virtual void SetEventIgnored(int eventType, bool ignore);
  // Moves the focus to `widget` (nothing for null); this widget plays no part.
  virtual void SetFocus(CWidget* widget);
  // The rectangle a child may take; the base leaves it as it is.
  virtual CRect<int> ConstrainChildRect(const CRect<int>& rect);
  // Sets the rectangle and places the sprite; no constraint, children stay.
  virtual void SetRect(const CRect<int>& rect);
  virtual void UpdateSprite();
  virtual void UpdateSpriteDepth();
  // Follows the parent's new size; `oldParentRect` is its rectangle before.
  virtual void OnParentResized(const CRect<int>& oldParentRect);

  const CRect<int>& GetRect() const { return myRect; }
  CRect<int> GetRelativeRect() const;
  void MoveToXY(int x, int y) { MoveTo(CVector2<int>(x, y)); }
  void MoveByXY(int dx, int dy) { MoveBy(CVector2<int>(dx, dy)); }
  CWidget* GetParent() const { return myParent; }
  void SetParent(CWidget* parent);
  void AddChild(CWidget* child);
  void RemoveChild(CWidget* child);
  // Front-most first.
  const std::list<CWidget*>& GetChildren() const { return myChildren; }
  void BringToFront();
  // One level of hit testing: the first child after `startAfter` that holds
  // the point, else this widget (null when it is `startAfter`), and null when
  // the point is outside this widget.
  CWidget* FindChildAt(const CVector2<int>& point, CWidget* startAfter);
  CWidget* FindDeepestAt(const CVector2<int>& point);
  CWidget* FindByName(const std::string& name);
  std::string GetName() const { return myName; }
  bool IgnoresEvent(const IEvent& event) const;
  void IgnoreFocusEvents();
  CSmartPtr<CSprite> GetSprite() const { return mySprite; }
  void SetSprite(const CSmartPtr<CSprite>& sprite);
  void SetDepth(CDepthContext* context);
  CDepthContext* GetDepthContext() const { return myDepthContext; }
  int GetDepth() const;
  int GetDepthSpan() const;
  CWidgetDepth* GetWidgetDepth() const { return myDepth; }

  // Plain numbers set the rectangle once; when one text is an expression all
  // four are kept and evaluated again on every parent resize.
  void SetLayout(const std::string& x, const std::string& y, const std::string& w,
                 const std::string& h);
  bool HasLayoutExpressions() const { return myLayoutExpressions != nullptr; }
  // The text with "parent.*" and "this.*" substituted, evaluated and
  // truncated toward zero; 0 for an empty text.
  static int EvaluateExpression(const std::string& text, const CWidget* widget,
                                const CWidget* parent);

 protected:
  CSlotHolder mySlotHolder;
  int myLayoutMode = 1;
  CDepthContext* myDepthContext;
  CRect<int> myRect;
  CWidget* myParent = nullptr;
  std::list<CWidget*> myChildren;
  std::string myName;
  std::vector<int> myIgnoredEvents;
  CSmartPtr<CSprite> mySprite;
  CLayoutExpressions* myLayoutExpressions = nullptr;
  CWidgetDepth* myDepth;

 private:
  friend class CWidgetGuard;

  // True from construction to the destructor; shared with the guards.
  std::shared_ptr<bool> myAlive = std::make_shared<bool>(true);

  bool DispatchMouseEvent(CMouseEvent& event);
  bool DispatchFocusRequest(CFocusEvent& event);
  // Moves and resizes the widget to the parent's constraint of its rectangle.
  void ConstrainAgain();
};

}  // namespace vemo::ui

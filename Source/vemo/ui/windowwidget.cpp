/*
 * Builds a window's frame and turns mouse input into raising, resizing and maximizing. BuildParts
 * connects the frame buttons' signals to the window's methods, so clicks on them arrive as slot
 * calls. Border drags go through OnMouseEvent instead: a press stores the edges and the grab
 * offset, each move hands a target to ResizeToPoint, and the release ends the drag. Maximizing
 * clears resizable, which keeps new drags from starting until the window is restored.
 */
#include "vemo/ui/windowwidget.h"

#include "vemo/gfx/camera.h"
#include "vemo/ui/buttonwidget.h"
#include "vemo/ui/mouseevent.h"
#include "vemo/ui/uimouse.h"
#include "vemo/ui/uistate.h"

namespace vemo::ui {

namespace {

// The cursor types of the mouse task's cursor names.
constexpr int kCursorArrow = 1;
constexpr int kCursorResizeHorizontal = 6;
constexpr int kCursorResizeVertical = 7;
constexpr int kCursorResizeDiagonal1 = 8;
constexpr int kCursorResizeDiagonal2 = 9;

// The border band that starts a resize, and the band near a corner that
// counts as the corner.
constexpr int kBorderBand = 3;
constexpr int kCornerBand = 20;

// Gives the pointer in the same coordinates as myRect: the event's own when the UI uses screen
// coordinates, otherwise mapped back through the camera.
CVector2<int> PointerPosition(const CMouseEvent& event) {
  const CVector2<int> point(event.x, event.y);
  if (UsesScreenCoordinates()) return point;
  return Gfx::GetCamera()->InverseTransform(point);
}

// The edge bits of the bands of `band` pixels inside `rect`. In 64 bits, so
// that no rectangle near the int range's end overflows.
int EdgesInBand(const CVector2<int>& p, const CRect<int>& rect, int band) {
  const long long left = rect.x;
  const long long top = rect.y;
  const long long right = left + rect.w;
  const long long bottom = top + rect.h;
  // A rectangle narrower than two bands can set opposite bits together. At the minimum height of
  // 50, two corner bands of 20 still leave 10 pixels between them.
  int edges = 0;
  if (p.x < left + band) edges |= CWindowWidget::kEdgeLeft;
  if (p.x >= right - band) edges |= CWindowWidget::kEdgeRight;
  if (p.y < top + band) edges |= CWindowWidget::kEdgeTop;
  if (p.y >= bottom - band) edges |= CWindowWidget::kEdgeBottom;
  return edges;
}

}  // namespace

CWindowWidget::CWindowWidget() {
  BuildParts();
  myLayoutMode = 0;
}

CWindowWidget::CWindowWidget(CWidget* parent, const CRect<int>& rect, bool relative,
                             const std::string& name, const std::string& spriteFile)
    : CWidget(parent, rect, relative, name, spriteFile) {
  BuildParts();
  myLayoutMode = 0;
}

CWindowWidget::~CWindowWidget() = default;

// The parts start as 1 x 1 placeholders and get their real rectangles from SetLayout. For a window
// at (10, 20) sized 300 x 200, the title bar is at (12, 22) sized 296 x 20, the maximize button at
// x 260, the close button at x 285, and the client area at (12, 42) sized 296 x 176, which leaves
// 2 pixels free at the bottom.
void CWindowWidget::BuildParts() {
  const CRect<int> unit(0, 0, 1, 1);
  titleBar = new CButtonWidget(this, unit, false, "", "data/gui/titlebar.png");
  titleBar->SetLayout("parent.x + 2", "parent.y + 2", "parent.w - 4", "20");

  maximizeButton = new CButtonWidget(this, unit, false, "", "data/gui/maximize.png");
  maximizeButton->SetLayout("parent.x + parent.w - 50", "parent.y + 2", "20", "20");
  maximizeButton->SetDraggable(false);
  maximizeButton->SetDoubleClickEnabled(false);

  closeButton = new CButtonWidget(this, unit, false, "", "data/gui/close.png");
  closeButton->SetLayout("parent.x + parent.w - 25", "parent.y + 2", "20", "20");
  closeButton->SetDraggable(false);
  closeButton->SetDoubleClickEnabled(false);

  clientArea = new CWidget(this, unit, false, "", "");
  clientArea->SetLayout("parent.x + 2", "parent.y + 22", "parent.w - 4", "parent.h - 24");

  using Slot0 = void (CWindowWidget::*)();
  using Slot2 = void (CWindowWidget::*)(int, int);
  // The cast turns the base class's member pointer into one of CWindowWidget, the class of the
  // receiver passed with it.
  titleBar->onClick.Connect(this, static_cast<Slot0>(&CWidget::BringToFront), mySlotHolder);
  // Reached only if the title bar is made draggable; it is not, so the window
  // does not move by it.
  titleBar->onDrag.Connect(this, static_cast<Slot2>(&CWidget::MoveByXY), mySlotHolder);
  titleBar->onDoubleClick.Connect(this, &CWindowWidget::ToggleMaximize, mySlotHolder);
  maximizeButton->onClick.Connect(this, &CWindowWidget::ToggleMaximize, mySlotHolder);
  closeButton->onClick.Connect(this, &CWindowWidget::RequestClose, mySlotHolder);
}

CWidget* CWindowWidget::GetClientArea() {
  return clientArea;
}

bool CWindowWidget::HandleEvent(IEvent& event) {
  // Raised before the dispatch, so it happens even when a child takes the press, and no member is
  // touched after a slot that may delete the window.
  if (event.type == IEvent::event_mouse_button_down) BringToFront();
  return CWidget::HandleEvent(event);
}

void CWindowWidget::OnParentResized(const CRect<int>& oldParentRect) {
  CWidget::OnParentResized(oldParentRect);
}

// The narrow band decides whether the point is on the border at all, the wide one which edges it
// means. In a 200 x 100 window at the origin, (1, 10) gives left and top, (1, 50) only left, and
// (10, 10) gives 0.
int CWindowWidget::EdgesAt(const CVector2<int>& point) const {
  const long long right = static_cast<long long>(myRect.x) + myRect.w;
  const long long bottom = static_cast<long long>(myRect.y) + myRect.h;
  if (point.x < myRect.x || point.x >= right || point.y < myRect.y || point.y >= bottom) return 0;
  if (EdgesInBand(point, myRect, kBorderBand) == 0) return 0;
  return EdgesInBand(point, myRect, kCornerBand);
}

int CWindowWidget::CursorAt(const CVector2<int>& point) const {
  switch (EdgesAt(point)) {
    case kEdgeLeft:
    case kEdgeRight:
      return kCursorResizeHorizontal;
    case kEdgeTop:
    case kEdgeBottom:
      return kCursorResizeVertical;
    case kEdgeTop | kEdgeLeft:
    case kEdgeBottom | kEdgeRight:
      return kCursorResizeDiagonal1;
    case kEdgeTop | kEdgeRight:
    case kEdgeBottom | kEdgeLeft:
      return kCursorResizeDiagonal2;
    default:
      return 0;
  }
}

// Sets the arrow only if this window changed the cursor, so a plain move across its inside does
// not override a cursor set elsewhere.
void CWindowWidget::RestoreCursor(CMouseEvent& event) {
  if (!cursorSet) return;
  if (event.mouse != nullptr) event.mouse->SetCursor(kCursorArrow);
  cursorSet = false;
}

void CWindowWidget::OnMouseEvent(CMouseEvent& event) {
  const CVector2<int> pointer = PointerPosition(event);
  const auto buttons = static_cast<unsigned int>(event.buttons);
  switch (event.type) {
    case IEvent::event_mouse_move:
      if (resizing) {
        // Adding the grab offset gives the place where the window's origin would be if the whole
        // window followed the pointer.
        ResizeToPoint(resizeEdges, CVector2<int>(pointer.x + grabOffsetX, pointer.y + grabOffsetY));
      } else if (EdgesAt(pointer) == 0) {
        RestoreCursor(event);
      } else {
        if (event.mouse != nullptr) event.mouse->SetCursor(CursorAt(pointer));
        cursorSet = true;
      }
      break;
    case IEvent::event_mouse_leave:
      // A fast drag can take the pointer off the window, so the resize cursor stays until the
      // button is released.
      if (!resizing) RestoreCursor(event);
      break;
    case IEvent::event_mouse_button_down: {
      const int edges = EdgesAt(pointer);
      if (!resizable || (buttons & resizeButtons) == 0 || edges == 0) break;
      resizing = true;
      grabOffsetX = myRect.x - pointer.x;
      grabOffsetY = myRect.y - pointer.y;
      AddDraggedWidget(this);
      resizeEdges = edges;
      break;
    }
    case IEvent::event_mouse_button_up:
      if (resizable && (buttons & resizeButtons) != 0) {
        resizing = false;
        RemoveDraggedWidget(this);
      }
      RestoreCursor(event);
      break;
    default:
      break;
  }
}

// The target is the origin for a left or top drag; taking the grab offset off again gives the
// pointer for a right or bottom drag. With x 100 and width 200, a left target of 90 gives x 90 and
// width 210, so the right edge stays at 300.
void CWindowWidget::ResizeToPoint(int edges, const CVector2<int>& target) {
  const CRect<int> old = myRect;
  CRect<int> r = old;
  if ((edges & kEdgeLeft) != 0) r.x = target.x;
  if ((edges & kEdgeTop) != 0) r.y = target.y;
  if ((edges & kEdgeRight) != 0) r.w = target.x - grabOffsetX - r.x;
  if ((edges & kEdgeBottom) != 0) r.h = target.y - grabOffsetY - r.y;
  if (r.w < minWidth) r.w = minWidth;
  if (r.h < minHeight) r.h = minHeight;
  // Moving the left or top edge keeps the right or bottom edge in place.
  r.w += old.x - r.x;
  r.h += old.y - r.y;
  if (myParent != nullptr) r = myParent->ConstrainChildRect(r);
  // Checked again because moving the left edge or the parent's constraint can shrink the size
  // after the first clamp. With x 100 and width 200, a left target of 250 leaves width 50; x then
  // goes back to 200 and width to 100, with the right edge still at 300.
  if (r.w < minWidth) {
    r.x -= minWidth - r.w;
    r.w = minWidth;
  }
  if (r.h < minHeight) {
    r.y -= minHeight - r.h;
    r.h = minHeight;
  }
  MoveToXY(r.x, r.y);
  ResizeXY(r.w, r.h);
}

void CWindowWidget::ToggleMaximize() {
  maximized = !maximized;
  if (maximized) {
    // Saved before the move below overwrites myRect. Without a parent the rectangle stays as it is
    // and only the flags and the layout mode change.
    restoreRect = myRect;
    resizable = false;
    myLayoutMode = 1;
    if (myParent != nullptr) {
      const CRect<int> parent = myParent->GetRect();
      MoveToXY(parent.x, parent.y);
      ResizeXY(parent.w, parent.h);
    }
  } else {
    resizable = true;
    myLayoutMode = 0;
    // Shrinks before moving, the reverse of maximizing, so the window is never at its restored
    // place while still at its maximized size.
    ResizeXY(restoreRect.w, restoreRect.h);
    MoveToXY(restoreRect.x, restoreRect.y);
  }
  if (myParent != nullptr) OnParentResized(myParent->GetRect());
}

}  // namespace vemo::ui

/*
 * Passes the event bridge's mouse events to registered objects: first to the global ones, wherever
 * the pointer is, then, for moves and buttons, to those under the pointer in list order until one
 * blocks. Buttons act at the position the last move recorded. Handlers may remove objects during a
 * walk, so removals then only null the list entry, and EndWalk unlinks it later. myCurrentTarget
 * and myCallee tell a walk whether the object it just called has been removed.
 */
#include "vemo/input/mouse.h"

#include <algorithm>

#include "vemo/input/mouseable.h"
#include "vemo/tasks/eventbridge.h"

namespace vemo {

namespace {

// The right and bottom edges lie outside: x 10 with width 5 holds 10 to 14. A width or height of
// zero holds nothing.
bool Holds(IMouseable* object, int x, int y) {
  const CRect<int> r = object->GetRect();
  return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

}  // namespace

CMouse::CMouse() { CEventBridge::GetSingletonPtr()->AddMouseListener(this); }

CMouse::~CMouse() = default;

void CMouse::AddMouseable(IMouseable* object) { myMouseables.push_back(object); }

void CMouse::AddGlobalMouseable(IMouseable* object) { myGlobalMouseables.push_back(object); }

// Takes out one entry only, so an object added twice stays in once. During a walk the entry is
// nulled, because erasing it could invalidate the iterator standing on it.
void CMouse::RemoveFirst(List* list, IMouseable* object) {
  if (object == nullptr) return;
  auto found = std::find(list->begin(), list->end(), object);
  if (found == list->end()) return;
  if (myWalkDepth > 0)
    *found = nullptr;
  else
    list->erase(found);
}

void CMouse::RemoveGlobalMouseable(IMouseable* object) { RemoveFirst(&myGlobalMouseables, object); }

// Takes one entry from each list and clears every record of the object. A cleared myCurrentTarget
// or myCallee is what the running walk checks before it touches the object again.
void CMouse::RemoveMouseable(IMouseable* object) {
  if (object == nullptr) return;
  RemoveFirst(&myMouseables, object);
  RemoveGlobalMouseable(object);
  if (myPressed == object) myPressed = nullptr;
  if (myHovered == object) myHovered = nullptr;
  if (myCurrentTarget == object) myCurrentTarget = nullptr;
  if (myCallee == object) myCallee = nullptr;
}

void CMouse::ForgetMouseable(IMouseable* object) {
  if (object == nullptr) return;
  while (std::find(myMouseables.begin(), myMouseables.end(), object) != myMouseables.end() ||
         std::find(myGlobalMouseables.begin(), myGlobalMouseables.end(), object) !=
             myGlobalMouseables.end())
    RemoveMouseable(object);
  // Clears the records of an object that was in neither list, for which the loop does not run.
  RemoveMouseable(object);
}

// Walks can nest when a handler triggers another event; only the outermost one may unlink, since
// the outer iterators may stand on nulled entries.
void CMouse::EndWalk() {
  if (--myWalkDepth > 0) return;
  myMouseables.remove(nullptr);
  myGlobalMouseables.remove(nullptr);
}

void CMouse::AddCover(IMouseCover* cover) {
  if (cover == nullptr || std::find(myCovers.begin(), myCovers.end(), cover) != myCovers.end())
    return;
  myCovers.push_back(cover);
}

void CMouse::RemoveCover(IMouseCover* cover) { myCovers.remove(cover); }

bool CMouse::IsCovered(int x, int y) const {
  for (const IMouseCover* cover : myCovers) {
    const CRect<int> r = cover->GetCoverRect();
    if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
  }
  return false;
}

void CMouse::HideCursor() { CEventBridge::GetSingletonPtr()->HideCursor(); }

void CMouse::ShowCursor() { CEventBridge::GetSingletonPtr()->ShowCursor(); }

void CMouse::OnMouseMove(int x, int y) {
  BeginWalk();
  for (auto it = myGlobalMouseables.begin(); it != myGlobalMouseables.end(); ++it)
    if (*it != nullptr) (*it)->OnMouseMove(x, y);

  IMouseable* newHovered = nullptr;
  // Under a cover no object becomes hovered, so the one hovered before gets its leave call below.
  const bool covered = IsCovered(x, y);
  for (auto it = myMouseables.begin(); !covered && it != myMouseables.end(); ++it) {
    IMouseable* object = *it;
    if (object == nullptr || !Holds(object, x, y)) continue;
    myCallee = object;
    object->OnMouseMove(x, y);
    // An object that removed itself (or died) in its handler is not asked.
    if (myCallee == nullptr) continue;
    myCallee = nullptr;
    // A non-blocking object gets the move but is not recorded as hovered, and the objects behind
    // it get the move too.
    if (object->IsBlocking()) {
      newHovered = object;
      break;
    }
  }
  // Recorded before the leave call, so that a leave handler that removes the
  // new hovered object clears the record.
  IMouseable* left = myHovered != newHovered ? myHovered : nullptr;
  myHovered = newHovered;
  myLastX = x;
  myLastY = y;
  if (left != nullptr) left->OnMouseLeave(x, y);
  EndWalk();
}

void CMouse::OnMouseMoveRelative(int dx, int dy) {
  BeginWalk();
  for (auto it = myGlobalMouseables.begin(); it != myGlobalMouseables.end(); ++it)
    if (*it != nullptr) (*it)->OnMouseMoveRelative(dx, dy);
  EndWalk();
}

void CMouse::WalkGlobalButtons(int button, bool down) {
  for (auto it = myGlobalMouseables.begin(); it != myGlobalMouseables.end(); ++it) {
    IMouseable* object = *it;
    if (object == nullptr) continue;
    myCurrentTarget = object;
    if (down)
      object->OnMouseButtonDown(button);
    else
      object->OnMouseButtonUp(button);
    // RemoveMouseable clears the target, RemoveGlobalMouseable does not. A cleared target ends the
    // global walk only; the caller goes on with the objects under the pointer.
    const bool removed = myCurrentTarget == nullptr;
    myCurrentTarget = nullptr;
    if (removed) return;
    if (std::none_of(myGlobalMouseables.begin(), myGlobalMouseables.end(),
                     [](IMouseable* o) { return o != nullptr; }))
      return;
  }
}

void CMouse::OnMouseButtonDown(int button) {
  if (IsCovered(myLastX, myLastY)) {
    // Buttons are kept as bits, so the release that belongs to this press is swallowed too, even
    // if the cover is gone or the pointer has left it by then.
    myCoveredButtons |= button;
    return;
  }
  BeginWalk();
  WalkGlobalButtons(button, true);
  for (auto it = myMouseables.begin(); it != myMouseables.end(); ++it) {
    IMouseable* object = *it;
    if (object == nullptr || !Holds(object, myLastX, myLastY)) continue;
    myCurrentTarget = object;
    // Read before the call, because the handler may delete the object.
    const bool blocking = object->IsBlocking();
    object->OnMouseButtonDown(button);
    // An object that removes itself on a press ends the walk and is not recorded as pressed.
    if (myCurrentTarget == nullptr) break;
    myCurrentTarget = nullptr;
    if (blocking) {
      myPressed = object;
      break;
    }
  }
  myCurrentTarget = nullptr;
  EndWalk();
}

void CMouse::OnMouseButtonUp(int button) {
  if ((myCoveredButtons & button) != 0) {
    myCoveredButtons &= ~button;
    return;
  }
  BeginWalk();
  WalkGlobalButtons(button, false);
  bool pressedReached = false;
  for (auto it = myMouseables.begin(); it != myMouseables.end(); ++it) {
    IMouseable* object = *it;
    if (object == nullptr || !Holds(object, myLastX, myLastY)) continue;
    if (object == myPressed) pressedReached = true;
    myCallee = object;
    object->OnMouseButtonUp(button);
    // Unlike a press, a release goes on to the objects behind one that removed itself.
    if (myCallee == nullptr) continue;
    myCallee = nullptr;
    if (object->IsBlocking()) break;
  }
  // The release has reached the pressed object or is sent to it now; either
  // way the record is done with.
  IMouseable* pressed = myPressed;
  // There is one record for all buttons, so the first release that gets here ends it. If the
  // pressed object was removed during the walk, the record is already null and no call follows.
  myPressed = nullptr;
  // An object pressed and then left by the pointer still learns of the release, even though it no
  // longer holds the position.
  if (pressed != nullptr && !pressedReached) pressed->OnMouseButtonUp(button);
  EndWalk();
}

}  // namespace vemo

// CMouse: the mouse state object. A mouse listener of the event bridge (it
// registers itself when made) that hands every mouse event to the mouse-aware
// objects (IMouseable) registered with it:
// - the global list gets every move, relative move, press and release, first;
// - the hit-tested list then gets moves, presses and releases while the
//   pointer lies inside an object's rectangle, in list order, until an object
//   that blocks has taken the event. Relative moves go to the global list only.
// Presses and releases carry no position: they are hit-tested at the last
// move's position, (0, 0) before the first move.
//
// Records: the hovered object (the blocking object that stopped the last
// move's hit test; it gets OnMouseLeave when the pointer leaves it) and the
// pressed object (the blocking object that took the last press; it gets the
// release even when the pointer has moved away). The pressed record is cleared
// once the release has reached the pressed object, so every press is followed
// by at most one release for it.
//
// What a caller must know:
// - Lists may hold an object twice; it then gets each event twice, and one
//   RemoveMouseable takes out one entry of each list.
// - Objects may add and remove objects (themselves included) and be destroyed
//   during any walk: an object removed during a walk gets no further call in
//   it; objects added during a walk are reached by that walk when they are
//   appended behind the current position. A press ends as soon as the object
//   it is calling is removed.
// - Covers (IMouseCover) are screen areas laid over everything the mouseables
//   show, such as the developer console's window: a press made while the
//   pointer lies in a cover reaches no mouseable, and neither does the release
//   of that button; the hit-tested objects get no moves there (the hovered
//   one is left). The global list still gets every move, so a press made
//   outside keeps following the pointer over a cover and gets its release
//   there.
// - The singleton is made on first use and lives until deleted; it owns none
//   of the listed objects. Main thread only.
#pragma once

#include <list>

#include "vemo/designpatterns/singleton/staticsingleton.h"
#include "vemo/tasks/mouselistener.h"
#include "vemo/utils/rect/rect.h"

namespace vemo {

class IMouseable;

// A screen area that holds the mouse's presses away from the mouseables; its
// rectangle (in the positions of the mouse events) is asked for anew at every
// event.
class IMouseCover {
 public:
  virtual ~IMouseCover() = default;
  virtual CRect<int> GetCoverRect() const = 0;
};

class CMouse : public CStaticSingleton<CMouse>, public IMouseListener {
 public:
  CMouse();
  ~CMouse() override;

  void OnMouseMove(int x, int y) override;
  void OnMouseMoveRelative(int dx, int dy) override;
  void OnMouseButtonDown(int button) override;
  void OnMouseButtonUp(int button) override;

  void AddMouseable(IMouseable* object);
  void AddGlobalMouseable(IMouseable* object);
  // First occurrence in the global list only.
  void RemoveGlobalMouseable(IMouseable* object);
  // First occurrence in each list, and every record naming the object.
  void RemoveMouseable(IMouseable* object);
  // Every entry and record of the object: what a dying object needs, since an
  // object listed twice must not leave an entry behind.
  void ForgetMouseable(IMouseable* object);

  // A cover is not owned; it must be removed before it dies. Adding one
  // twice keeps one entry.
  void AddCover(IMouseCover* cover);
  void RemoveCover(IMouseCover* cover);
  // Whether (x, y) lies in a cover.
  bool IsCovered(int x, int y) const;

  void HideCursor();
  void ShowCursor();

  int GetX() const { return myLastX; }
  int GetY() const { return myLastY; }
  IMouseable* GetPressed() const { return myPressed; }
  IMouseable* GetHovered() const { return myHovered; }

 private:
  using List = std::list<IMouseable*>;

  // Removal during a walk leaves a null entry behind, swept when the
  // outermost walk ends, so that no walk holds an invalid position.
  void RemoveFirst(List* list, IMouseable* object);
  void BeginWalk() { ++myWalkDepth; }
  void EndWalk();
  // The global walk of a press or release; false when it ended early.
  void WalkGlobalButtons(int button, bool down);

  List myMouseables;
  std::list<IMouseCover*> myCovers;
  // The buttons pressed over a cover, whose releases are held back too.
  int myCoveredButtons = 0;
  List myGlobalMouseables;
  IMouseable* myPressed = nullptr;
  IMouseable* myHovered = nullptr;
  IMouseable* myCurrentTarget = nullptr;
  // The object a move or release hit walk is calling; cleared by its removal.
  IMouseable* myCallee = nullptr;
  int myLastX = 0;
  int myLastY = 0;
  int myWalkDepth = 0;
};

}  // namespace vemo

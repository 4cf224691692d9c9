// CGuiElement: wraps a sprite and makes it draggable with the left mouse
// button. It is a sprite (whose own part is drawn nowhere; only the wrapped
// sprite is seen) and a mouseable object that the mouse state object
// (CMouse) hit-tests by the wrapped sprite's rectangle; it blocks, so what
// lies below never gets the events it takes. The debug task wraps its
// frame-rate text in one.
//
// A left-button press starts a drag and puts the element into CMouse's
// global list, so that it gets every move wherever the pointer goes; the
// wrapped sprite then keeps its offset from the pointer. The left-button
// release ends the drag and takes the element out of the global list again.
//
// What a caller must know: the element owns the wrapped sprite and deletes
// it when it dies, after taking itself out of CMouse. Made around a sprite it
// registers itself with CMouse; the default-constructed element is in
// neither list and gets no events. Main thread only.
#pragma once

#include "vemo/gfx/sprite.h"
#include "vemo/input/mouseableimpl.h"

namespace vemo {
namespace lugui {

class CGuiElement : public CSprite, public CMouseableImpl {
 public:
  CGuiElement();
  // Owns `sprite`, is draggable and joins CMouse's hit-tested list.
  explicit CGuiElement(CSprite* sprite);
  ~CGuiElement() override;

  // The wrapped sprite's z and rectangle; 0 and an empty rectangle without one.
  int GetZ() const override;
  CRect<int> GetRect() const override;

  void OnMouseMove(int x, int y) override;
  void OnMouseLeave(int x, int y) override;
  void OnMouseButtonDown(int button) override;
  void OnMouseButtonUp(int button) override;
  bool IsBlocking() override;

  // The mouseable face answers with the sprite face.
  CRect<int> GetRect() override { return static_cast<const CGuiElement*>(this)->GetRect(); }
  int GetZ() override { return static_cast<const CGuiElement*>(this)->GetZ(); }

  CSprite* GetSprite() const { return mySprite; }
  bool IsDragging() const { return myDragging; }
  void SetDraggable(bool draggable) { myDraggable = draggable; }
  bool IsDraggable() const { return myDraggable; }

 private:
  CSprite* mySprite = nullptr;
  bool myDragging = false;
  int myDragOffsetX = 0;
  int myDragOffsetY = 0;
  bool myDraggable = false;
};

}  // namespace lugui
}  // namespace vemo

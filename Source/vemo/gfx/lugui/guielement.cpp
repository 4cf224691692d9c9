/*
 * Turns left-button presses, moves and releases into a drag of the wrapped sprite. The press
 * stores the offset between sprite and pointer and joins the global list, moves apply that offset,
 * and the release leaves the list. Hit tests read the wrapped sprite's rectangle, so they follow
 * it as it moves.
 */
#include "vemo/gfx/lugui/guielement.h"

#include "vemo/input/mouse.h"

namespace vemo {
namespace lugui {

namespace {
constexpr int kLeftButton = 1;
}  // namespace

CGuiElement::CGuiElement() = default;

CGuiElement::CGuiElement(CSprite* sprite) : mySprite(sprite), myDraggable(true) {
  CMouse::GetSingletonPtr()->AddMouseable(this);
}

CGuiElement::~CGuiElement() {
  // Leaves the list before the sprite is deleted, since GetRect and GetZ read it. The instance
  // test covers an element that outlives the mouse object.
  if (CMouse::HasInstance()) CMouse::GetSingletonPtr()->RemoveMouseable(this);
  delete mySprite;
  mySprite = nullptr;
}

int CGuiElement::GetZ() const {
  return mySprite != nullptr ? mySprite->GetZ() : 0;
}

CRect<int> CGuiElement::GetRect() const {
  return mySprite != nullptr ? mySprite->GetRect() : CRect<int>();
}

void CGuiElement::OnMouseMove(int x, int y) {
  if (!myDragging || mySprite == nullptr) return;
  mySprite->SetPosition(x + myDragOffsetX, y + myDragOffsetY);
}

// Leaving the rectangle does not end a drag; only the button release does.
void CGuiElement::OnMouseLeave(int, int) {}

void CGuiElement::OnMouseButtonDown(int button) {
  if (!myDraggable || button != kLeftButton || mySprite == nullptr) return;
  // A second press during a drag must not list the element twice.
  if (myDragging) return;
  CMouse* mouse = CMouse::GetSingletonPtr();
  myDragging = true;
  // With the sprite at (100, 50) and the pointer at (110, 60) the offset is (-10, -10); a move to
  // (200, 100) then puts the sprite at (190, 90).
  myDragOffsetX = mySprite->GetX() - mouse->GetX();
  myDragOffsetY = mySprite->GetY() - mouse->GetY();
  mouse->AddGlobalMouseable(this);
}

void CGuiElement::OnMouseButtonUp(int button) {
  if (!myDraggable || button != kLeftButton) return;
  myDragging = false;
  CMouse::GetSingletonPtr()->RemoveGlobalMouseable(this);
}

bool CGuiElement::IsBlocking() {
  return true;
}

}  // namespace lugui
}  // namespace vemo

/*
 * Draws the whole list from back to front instead of tracking which areas changed. Calls that
 * alter the layer set myChanged, which stays set, so from then on each Update draws everything
 * again. mySprites is kept in ascending z with the frontmost sprite first, so drawing walks it in
 * reverse. Hidden sprites wait in a second list and return through AddSprite.
 */
#include "vemo/gfx/screenlayerimmediatemode.h"

#include <algorithm>
#include <vector>

#include "vemo/gfx/gfx.h"
#include "vemo/gfx/screenlayer.h"
#include "vemo/gfx/sprite.h"

namespace vemo {

namespace {

// The layer whose hidden-layer links name this strategy's hidden sprites.
CSpriteLayer* OwningScreenLayer() {
  // The screen layer is made on first use, so asking for it without this test could create one
  // during teardown.
  return CScreenLayer::HasInstance() ? CScreenLayer::GetSingletonPtr() : nullptr;
}

}  // namespace

CScreenLayerImmediateMode::CScreenLayerImmediateMode()
    : myScreen(Gfx::ScreenSurface), myTarget(new CSprite(Gfx::ScreenSurface)) {}

CScreenLayerImmediateMode::~CScreenLayerImmediateMode() {
  delete myTarget;
  // Both lists are copied and emptied before the sprites are told, so a call back into
  // RemoveSprite or ForgetSprite finds nothing and cannot disturb the walk.
  const std::list<CSprite*> sprites = mySprites;
  mySprites.clear();
  for (CSprite* sprite : sprites) sprite->SetLayer(nullptr);
  const std::list<CSprite*> hidden = myHiddenSprites;
  myHiddenSprites.clear();
  if (CSpriteLayer* owner = OwningScreenLayer())
    for (CSprite* sprite : hidden) sprite->ForgetHiddenLayer(owner);
}

bool CScreenLayerImmediateMode::IsEmpty() const { return mySprites.empty(); }

void CScreenLayerImmediateMode::AddSprite(CSprite* sprite) {
  myChanged = true;
  if (sprite == nullptr) return;
  const int z = sprite->GetZ();
  // The sprite goes before the first one with an equal or larger z. Adding z 5 to 1, 5, 9 puts it
  // ahead of the old 5, so it is drawn later and covers it.
  auto it = std::find_if(mySprites.begin(), mySprites.end(),
                         [z](const CSprite* s) { return s->GetZ() >= z; });
  mySprites.insert(it, sprite);
}

void CScreenLayerImmediateMode::NoteEmptied() {
  if (mySprites.empty()) myClearPending = true;
}

void CScreenLayerImmediateMode::RemoveSprite(CSprite* sprite) {
  myChanged = true;
  auto found = std::find(mySprites.begin(), mySprites.end(), sprite);
  if (found == mySprites.end()) return;
  mySprites.erase(found);
  NoteEmptied();
}

void CScreenLayerImmediateMode::SortSprites() {
  myChanged = true;
  // Sorted through a vector because std::stable_sort needs random access; sprites with equal z
  // keep their order.
  std::vector<CSprite*> ordered(mySprites.begin(), mySprites.end());
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const CSprite* a, const CSprite* b) { return a->GetZ() < b->GetZ(); });
  mySprites.assign(ordered.begin(), ordered.end());
}

void CScreenLayerImmediateMode::HideSprite(CSprite* sprite) {
  myChanged = true;
  auto found = std::find(mySprites.begin(), mySprites.end(), sprite);
  if (found != mySprites.end()) {
    mySprites.erase(found);
    NoteEmptied();
  }
  // A sprite that was not in the drawing list is recorded too, so ShowSprite can add it later.
  myHiddenSprites.push_back(sprite);
}

void CScreenLayerImmediateMode::ShowSprite(CSprite* sprite) {
  myChanged = true;
  auto found = std::find(myHiddenSprites.begin(), myHiddenSprites.end(), sprite);
  if (found == myHiddenSprites.end()) return;
  myHiddenSprites.erase(found);
  // The place is found from the sprite's present z, which may have changed while it was hidden.
  AddSprite(sprite);
}

void CScreenLayerImmediateMode::ForgetSprite(CSprite* sprite) { myHiddenSprites.remove(sprite); }

void CScreenLayerImmediateMode::InvalidateSprite(CSprite*) { myChanged = true; }
void CScreenLayerImmediateMode::InvalidateFromZ(int) { myChanged = true; }
void CScreenLayerImmediateMode::MarkDirty() { myChanged = true; }
void CScreenLayerImmediateMode::InvalidateAll() { myChanged = true; }

void CScreenLayerImmediateMode::SetTarget(CSprite*) {}

CSprite* CScreenLayerImmediateMode::GetTarget() { return myTarget; }

bool CScreenLayerImmediateMode::Redraw(CSprite* target) { return DrawAll(target); }

bool CScreenLayerImmediateMode::DrawAll(CSprite* target) {
  if (mySprites.empty()) return false;
  // A copy: a sprite's Draw must not be able to pull the list from under us.
  const std::vector<CSprite*> back_to_front(mySprites.rbegin(), mySprites.rend());
  for (CSprite* sprite : back_to_front) sprite->Draw(target);
  if (myScreen != nullptr) myScreen->UpdateRect(myScreen->GetRect());
  return true;
}

void CScreenLayerImmediateMode::Update() {
  myScreen = Gfx::ScreenSurface;
  const CRect<int> screenRect = myScreen != nullptr ? myScreen->GetRect() : CRect<int>();
  if (screenRect != myTarget->GetRect()) {
    myTarget->SetImage(myScreen);
    myTarget->SetRect(screenRect);
    myChanged = true;
    DrawAll(myTarget);
  } else if (myChanged) {
    DrawAll(myTarget);
  }
  // The last sprite went: one blank frame is cleared and presented, so the
  // removed sprites do not stay on the screen.
  if (myClearPending) {
    myClearPending = false;
    // If a sprite was added after the list ran empty, DrawAll above has already reported the
    // screen and no blank frame is needed.
    if (mySprites.empty() && myScreen != nullptr) myScreen->UpdateRect(myScreen->GetRect());
  }
}

}  // namespace vemo

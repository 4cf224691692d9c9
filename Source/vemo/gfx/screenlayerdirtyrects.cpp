/*
 * Draws in passes bounded by a depth mark, myRedrawZ: sprites with a z at or below it are due, and
 * a finished pass leaves the mark one below the smallest z, so nothing is due until the mark rises
 * again. Each frame Update picks Redraw for what is due, or DrawAll when the screen rectangle
 * changed or myForceFull is set. Both go through RedrawOne, from the end of mySprites, the back of
 * the picture, to its front.
 */
#include "vemo/gfx/screenlayerdirtyrects.h"

#include <ostream>

#include "vemo/gfx/gfx.h"
#include "vemo/gfx/screenlayer.h"
#include "vemo/utils/log/log.h"

namespace vemo {

CScreenLayerDirtyRects::CScreenLayerDirtyRects() : myScreen(Gfx::ScreenSurface) {
  myTarget = new CSprite(Gfx::ScreenSurface);
}

CScreenLayerDirtyRects::~CScreenLayerDirtyRects() {
  CSprite* target = myTarget;
  myTarget = nullptr;
  delete target;
  // The sprites' hidden-layer links name the screen layer, not this strategy.
  if (CScreenLayer::HasInstance()) {
    CSpriteLayer* owner = CScreenLayer::GetSingletonPtr();
    for (CSprite* sprite : myHiddenSprites) sprite->ForgetHiddenLayer(owner);
  }
  DetachAll();
}

bool CScreenLayerDirtyRects::IsEmpty() const { return CSpriteLayer::IsEmpty(); }
void CScreenLayerDirtyRects::AddSprite(CSprite* sprite) { CSpriteLayer::AddSprite(sprite); }
void CScreenLayerDirtyRects::SortSprites() { CSpriteLayer::SortSprites(); }
void CScreenLayerDirtyRects::InvalidateSprite(CSprite* sprite) {
  CSpriteLayer::InvalidateSprite(sprite);
}
void CScreenLayerDirtyRects::InvalidateFromZ(int z) { CSpriteLayer::InvalidateFromZ(z); }
void CScreenLayerDirtyRects::ShowSprite(CSprite* sprite) { CSpriteLayer::ShowSprite(sprite); }

void CScreenLayerDirtyRects::RemoveSprite(CSprite* sprite) {
  // The whole screen is reported, not just the sprite's own area, even for a sprite that is not in
  // the list.
  if (myScreen != nullptr) myScreen->UpdateRect(myScreen->GetRect());
  CSpriteLayer::RemoveSprite(sprite);
}

void CScreenLayerDirtyRects::HideSprite(CSprite* sprite) {
  if (myScreen != nullptr) myScreen->UpdateRect(myScreen->GetRect());
  CSpriteLayer::HideSprite(sprite);
}

void CScreenLayerDirtyRects::ForgetSprite(CSprite* sprite) { myHiddenSprites.remove(sprite); }

void CScreenLayerDirtyRects::SetTarget(CSprite*) {}
CSprite* CScreenLayerDirtyRects::GetTarget() { return myTarget; }
void CScreenLayerDirtyRects::MarkDirty() {}
void CScreenLayerDirtyRects::InvalidateAll() { myForceFull = true; }
void CScreenLayerDirtyRects::SetLayer(CSpriteLayer*) {}

void CScreenLayerDirtyRects::Update() {
  myScreen = Gfx::ScreenSurface;
  const CRect<int> screenRect = myScreen != nullptr ? myScreen->GetRect() : CRect<int>();
  if (screenRect == myTarget->GetRect() && !myForceFull) {
    Redraw(myTarget);
    return;
  }
  myForceFull = false;
  myTarget->SetImage(myScreen);
  myTarget->SetRect(screenRect);
  DrawAll(myTarget);
}

void CScreenLayerDirtyRects::RedrawOne(CSprite* sprite, CSprite* target) {
  if (myScreen != nullptr) {
    // The dirty state serves as the count of rectangles: 2 reports both GetDrawRect(0) and
    // GetDrawRect(1).
    const int rects = sprite->GetDirtyState();
    for (int i = 0; i < rects; ++i) myScreen->UpdateRect(sprite->GetDrawRect(i));
  }
  sprite->Redraw(target);
  myRedrawZ = sprite->GetZ();
}

bool CScreenLayerDirtyRects::Redraw(CSprite* target) {
  if (mySprites.empty()) return false;
  if (myRedrawZ < mySprites.front()->GetZ()) return false;
  // With sprites at z 1, 5 and 9 and a mark of 5, 9 is skipped, 5 and 1 are drawn, and the mark
  // falls to 1 and then 0; the next call returns false at once, as 0 < 1.
  for (auto it = mySprites.rbegin(); it != mySprites.rend(); ++it) {
    if ((*it)->GetZ() > myRedrawZ) continue;
    RedrawOne(*it, target);
  }
  --myRedrawZ;
  return true;
}

bool CScreenLayerDirtyRects::DrawAll(CSprite* target) {
  *CLog::GetSingletonPtr() << "drawing all" << std::endl;
  if (mySprites.empty()) return false;
  // The last sprite has the largest z, so invalidating it reaches the whole list before the
  // redraw.
  CSpriteLayer::InvalidateSprite(mySprites.back());
  for (auto it = mySprites.rbegin(); it != mySprites.rend(); ++it) RedrawOne(*it, target);
  myRedrawZ = mySprites.front()->GetZ() - 1;
  return true;
}

}  // namespace vemo

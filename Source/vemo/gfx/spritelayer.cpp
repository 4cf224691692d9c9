/*
 * Keeps child sprites sorted by z, smallest (nearest the viewer) first, and repaints just the part
 * of the stack that changed. A change erases children from the front down to the affected depth
 * and raises myRedrawZ to that depth; Redraw later paints from the back, starting at that mark.
 * Erasing uses the sprite given to SetTarget, while drawing uses Redraw's argument. Hidden sprites
 * wait in a second list that is neither erased nor drawn.
 */
#include "vemo/gfx/spritelayer.h"

#include <algorithm>
#include <vector>

#include "vemo/gfx/screenlayer.h"

namespace vemo {

// The layer deletes no sprite; it cuts the links so that none keeps a pointer to a dead layer.
CSpriteLayer::~CSpriteLayer() { DetachAll(); }

void CSpriteLayer::DetachAll() {
  // SetLayer(nullptr) forgets the layer without telling it.
  const std::list<CSprite*> children = mySprites;
  mySprites.clear();
  for (CSprite* child : children) child->SetLayer(nullptr);
  const std::list<CSprite*> hidden = myHiddenSprites;
  myHiddenSprites.clear();
  for (CSprite* sprite : hidden) sprite->ForgetHiddenLayer(this);
}

int CSpriteLayer::GetSpriteType() const { return kSpriteLayer; }

bool CSpriteLayer::IsEmpty() const { return mySprites.empty(); }

void CSpriteLayer::EraseChild(CSprite* child) { child->Erase(myTarget); }

void CSpriteLayer::RaiseMark(int z) { myRedrawZ = std::max(myRedrawZ, z); }

void CSpriteLayer::InsertSorted(CSprite* sprite) {
  const int z = sprite->GetZ();
  auto it = mySprites.begin();
  // Stops at the first child of equal or greater z, so a newcomer lands in front of its equals.
  // Adding z 50 to 10, 50, 100 erases the 10, gives 10, new 50, 50, 100 and raises the mark to at
  // least 50.
  while (it != mySprites.end() && (*it)->GetZ() < z) {
    EraseChild(*it);
    ++it;
  }
  mySprites.insert(it, sprite);
  RaiseMark(z);
}

void CSpriteLayer::AddSprite(CSprite* sprite) {
  if (sprite == nullptr) return;
  MarkDirty();
  InsertSorted(sprite);
}

void CSpriteLayer::ShowSprite(CSprite* sprite) {
  MarkDirty();
  auto found = std::find(myHiddenSprites.begin(), myHiddenSprites.end(), sprite);
  if (found == myHiddenSprites.end() || sprite == nullptr) return;
  myHiddenSprites.erase(found);
  InsertSorted(sprite);
}

void CSpriteLayer::RemoveSprite(CSprite* sprite) {
  MarkDirty();
  CSprite* inFront = nullptr;
  for (auto it = mySprites.begin(); it != mySprites.end(); ++it) {
    EraseChild(*it);
    if (*it == sprite) {
      mySprites.erase(it);
      // The sprite is gone, so the deepest child that was erased and must be repainted is its
      // neighbour in front.
      if (inFront != nullptr) RaiseMark(inFront->GetZ());
      return;
    }
    inFront = *it;
  }
  // Not found: the walk erased every child, so the repaint must start at the farthest.
  if (!mySprites.empty()) RaiseMark(mySprites.back()->GetZ());
}

void CSpriteLayer::HideSprite(CSprite* sprite) {
  MarkDirty();
  CSprite* inFront = nullptr;
  bool found = false;
  for (auto it = mySprites.begin(); it != mySprites.end(); ++it) {
    EraseChild(*it);
    if (*it == sprite) {
      mySprites.erase(it);
      found = true;
      break;
    }
    inFront = *it;
  }
  if (sprite == nullptr) return;
  myHiddenSprites.push_back(sprite);
  // A free sprite hidden here directly is linked, so that it leaves the
  // hidden list when it dies.
  if (sprite->myLayer == nullptr && sprite->myHiddenLayer == nullptr) sprite->myHiddenLayer = this;
  if (found)
    RaiseMark(inFront != nullptr ? inFront->GetZ() : sprite->GetZ());
  else if (!mySprites.empty())
    RaiseMark(mySprites.back()->GetZ());
}

void CSpriteLayer::InvalidateSprite(CSprite* sprite) {
  MarkDirty();
  if (sprite == nullptr) return;
  if (myRedrawZ > sprite->GetZ()) sprite->Erase(myTarget);
  for (CSprite* child : mySprites) {
    EraseChild(child);
    if (child == sprite) {
      RaiseMark(sprite->GetZ());
      return;
    }
  }
  if (!mySprites.empty()) myRedrawZ = mySprites.back()->GetZ();
}

void CSpriteLayer::InvalidateFromZ(int z) {
  MarkDirty();
  for (CSprite* child : mySprites) {
    // Stopping early relies on the list being sorted.
    if (child->GetZ() > z) break;
    EraseChild(child);
  }
  RaiseMark(z);
}

void CSpriteLayer::SortSprites() {
  std::vector<CSprite*> ordered(mySprites.begin(), mySprites.end());
  // A stable sort keeps the order of children with equal z. Nothing is erased or marked here.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const CSprite* a, const CSprite* b) { return a->GetZ() < b->GetZ(); });
  mySprites.assign(ordered.begin(), ordered.end());
}

bool CSpriteLayer::Redraw(CSprite* target) {
  if (mySprites.empty()) return false;
  for (auto it = mySprites.rbegin(); it != mySprites.rend(); ++it) {
    CSprite* child = *it;
    // With children at 10, 50 and 100 and the mark at 50, the 100 is skipped, 50 and 10 are drawn,
    // and the mark ends at 9. The next call then draws nothing until a change raises the mark.
    if (child->GetZ() > myRedrawZ) continue;
    child->Redraw(target);
    myRedrawZ = child->GetZ();
  }
  --myRedrawZ;
  return true;
}

void CSpriteLayer::SetTarget(CSprite* target) { myTarget = target; }

CSprite* CSpriteLayer::GetTarget() { return myTarget; }

void CSpriteLayer::ForgetHiddenSprite(CSprite* sprite) {
  myHiddenSprites.remove(sprite);
  sprite->ForgetHiddenLayer(this);
  // The screen layer keeps its hidden sprites in its strategy.
  if (CScreenLayer* screen = dynamic_cast<CScreenLayer*>(this))
    if (screen->GetImpl() != nullptr) screen->GetImpl()->ForgetSprite(sprite);
}

}  // namespace vemo

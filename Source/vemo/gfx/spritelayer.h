// CSpriteLayer: a sprite that holds other sprites, its children, in drawing
// order (ascending z: the first child is the nearest), plus the children that
// are hidden, and a target sprite on whose image children are erased. It keeps
// the engine's dirty-rectangle bookkeeping: when a child changes, the children
// in front of it and the child itself are erased, nearest first, and the
// redraw mark remembers the farthest depth that must be drawn again; the next
// Redraw draws from that depth forward, farthest first.
//
// What a caller must know:
// - Children join and leave through their own operations (CSprite::SetLayer,
//   SetVisible, SetZ, MarkDirty), which call the layer operations below.
// - The layer owns neither its children nor its target. When it dies, each
//   child is detached (SetLayer(nullptr)) and each sprite still hidden in it
//   loses its hidden-layer link, so showing it later does nothing; a sprite
//   that dies while hidden takes itself out of its layer's hidden list.
// - Draw of a layer draws only its own image; only Redraw reaches the children.
// - The virtual operations after CSprite's are declared in their slot order.
// Main thread only.
#pragma once

#include <list>

#include "vemo/gfx/sprite.h"

namespace vemo {

class CSpriteLayer : public CSprite {
 public:
  CSpriteLayer() = default;
  ~CSpriteLayer() override;

  int GetSpriteType() const override;
  bool IsEmpty() const override;
  bool Redraw(CSprite* target) override;

  virtual void AddSprite(CSprite* sprite);
  virtual void RemoveSprite(CSprite* sprite);
  virtual void SortSprites();
  virtual void InvalidateSprite(CSprite* sprite);
  virtual void InvalidateFromZ(int z);
  virtual void SetTarget(CSprite* target);
  virtual CSprite* GetTarget();
  virtual void HideSprite(CSprite* sprite);
  virtual void ShowSprite(CSprite* sprite);

  // Takes every entry of `sprite` out of the hidden list (a dying sprite).
  void ForgetHiddenSprite(CSprite* sprite);

  const std::list<CSprite*>& GetSprites() const { return mySprites; }
  const std::list<CSprite*>& GetHiddenSprites() const { return myHiddenSprites; }
  int GetRedrawZ() const { return myRedrawZ; }

 protected:
  void EraseChild(CSprite* child);
  // Inserts before the first child whose z is not smaller, erasing the
  // children passed on the way, and raises the mark to the sprite's z.
  void InsertSorted(CSprite* sprite);
  void RaiseMark(int z);
  // Detaches the children and the hidden sprites linked to this layer.
  void DetachAll();

  std::list<CSprite*> myHiddenSprites;
  std::list<CSprite*> mySprites;
  CSprite* myTarget = nullptr;
  int myRedrawZ = 0;
};

}  // namespace vemo

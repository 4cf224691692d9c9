// IScreenLayer: a drawing strategy of the screen layer (CScreenLayer forwards
// every layer operation to its strategy). Strategies keep the screen's sprites
// and draw them onto the screen surface (Gfx::ScreenSurface) once per frame in
// Update, from the largest z to the smallest. Sprites added or shown go in
// front of those of equal z.
//
// The operations are declared in their fixed slot order. ForgetSprite, the
// last, is the engine's addition: the screen layer calls it when a sprite
// hidden in it dies, so that no hidden list keeps a freed sprite.
#pragma once

namespace vemo {

class CSprite;

class IScreenLayer {
 public:
  virtual ~IScreenLayer() = default;

  // Every strategy answers 2 (sprite_screenlayer).
  virtual int GetSpriteType() const = 0;
  virtual bool IsEmpty() const = 0;
  virtual void AddSprite(CSprite* sprite) = 0;
  virtual void RemoveSprite(CSprite* sprite) = 0;
  virtual void SortSprites() = 0;
  virtual void InvalidateSprite(CSprite* sprite) = 0;
  virtual void InvalidateFromZ(int z) = 0;
  virtual void SetTarget(CSprite* target) = 0;
  virtual CSprite* GetTarget() = 0;
  virtual bool Redraw(CSprite* target) = 0;
  virtual bool DrawAll(CSprite* target) = 0;
  virtual void ShowSprite(CSprite* sprite) = 0;
  virtual void HideSprite(CSprite* sprite) = 0;
  virtual void Update() = 0;
  virtual void MarkDirty() = 0;
  virtual void InvalidateAll() = 0;
  // Takes every entry of a dying sprite out of the hidden list.
  virtual void ForgetSprite(CSprite*) {}
};

}  // namespace vemo

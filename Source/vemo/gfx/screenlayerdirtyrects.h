// CScreenLayerDirtyRects: the strategy that erases only what changed and
// redraws from the changed depth forward, for a screen that keeps its content
// between frames. It is a sprite layer of its own: a change erases the sprites
// from the front up to the changed depth (restoring their saved backgrounds),
// and Update redraws from the redraw mark forward, reporting each redrawn
// rectangle (two for a sprite that moved) to the screen surface. It draws
// everything, logging "drawing all", when the screen's size changed or after
// InvalidateAll. The platform layer does not install it.
//
// Its target sprite wraps the screen surface and is owned by the strategy; its
// own layer never joins another layer (SetLayer does nothing). Main thread only.
#pragma once

#include "vemo/gfx/screenlayerinterface.h"
#include "vemo/gfx/spritelayer.h"

namespace vemo {

class IPixel;

class CScreenLayerDirtyRects : public IScreenLayer, public CSpriteLayer {
 public:
  CScreenLayerDirtyRects();
  ~CScreenLayerDirtyRects() override;

  int GetSpriteType() const override { return 2; }
  bool IsEmpty() const override;
  void AddSprite(CSprite* sprite) override;
  void RemoveSprite(CSprite* sprite) override;
  void SortSprites() override;
  void InvalidateSprite(CSprite* sprite) override;
  void InvalidateFromZ(int z) override;
  void SetTarget(CSprite* target) override;
  CSprite* GetTarget() override;
  bool Redraw(CSprite* target) override;
  bool DrawAll(CSprite* target) override;
  void ShowSprite(CSprite* sprite) override;
  void HideSprite(CSprite* sprite) override;
  void Update() override;
  void MarkDirty() override;
  void InvalidateAll() override;
  void ForgetSprite(CSprite* sprite) override;
  void SetLayer(CSpriteLayer* layer) override;

 private:
  // Reports the sprite's dirty rectangles, redraws it and moves the mark to it.
  void RedrawOne(CSprite* sprite, CSprite* target);

  bool myForceFull = false;
  IPixel* myScreen = nullptr;
};

}  // namespace vemo
